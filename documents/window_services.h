// What a document window needs from libraries that sit beside it and
// reaches through these hooks: the price-list picker and the report runner.
// registerDocumentWindows fills them in; a hook left empty does nothing.
#pragma once

#include <QString>
#include <functional>

namespace documents {

class document_form;

struct DocumentWindowServices {
    // Opens the price-list picker (addbarcode) for the window's barcode box.
    std::function<void(document_form&)> openBarcodePicker;
    // Shows a report template over report_head/report_body (maximised
    // preview). Returns false when no printer is installed.
    std::function<bool(const QString& templatePath)> runReport;
};

DocumentWindowServices& documentWindowServices();

} // namespace documents
