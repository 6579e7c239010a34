// What a document window needs from the rest of the program and reaches
// through these hooks, so that the documents library does not depend on the
// main window or the report layer: the main window's line menu ("删行"),
// the price-list picker, and the report runner. The program fills them in
// when it starts; a hook left empty does nothing.
#pragma once

#include <QPoint>
#include <QString>
#include <functional>

namespace documents {

class document_form;

struct DocumentWindowServices {
    // Pops up the main window's menu pop1 at a screen position; its "删行"
    // calls vDelColData of the window whose code gPopupFormCode holds.
    std::function<void(document_form&, QPoint)> showLinePopup;
    // Opens the price-list picker (addbarcode) for the window's barcode box.
    std::function<void(document_form&)> openBarcodePicker;
    // Shows a report template over report_head/report_body (maximised
    // preview). Returns false when no printer is installed.
    std::function<bool(const QString& templatePath)> runReport;
};

DocumentWindowServices& documentWindowServices();

} // namespace documents
