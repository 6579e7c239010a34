// What a document window needs from a library that sits beside it and
// reaches through a hook: the price-list picker of the master data. The
// program fills it in; a hook left empty does nothing.
#pragma once

#include <functional>

namespace documents {

class document_form;

struct DocumentWindowServices {
    // Opens the price-list picker (addbarcode) for the window's barcode box.
    std::function<void(document_form&)> openBarcodePicker;
};

DocumentWindowServices& documentWindowServices();

} // namespace documents
