// txtform: the scanned-barcode file import as the windows start it. A
// calling window fills the import request of the shared state (gImportKind,
// gImportDocNo, the tables and gImportFile), then calls Command1_Click,
// which runs ImportService over the collector file, calls the window back
// and says "导入完毕！".
#pragma once

#include "documents/import_service.h"

#include <QString>
#include <functional>

class QWidget;

namespace documents {

namespace txtform {

// Runs the import of the request in the shared state; then, for document
// kinds, the callback before "导入完毕！", for the others after it. A failed
// import is reported and the caller still refreshed.
void Command1_Click();

// The file dialog "选择文件" (*.txt). Tests and the scenario runner install
// a chooser that answers instead of the dialog; an empty answer is a
// cancelled dialog.
QString chooseFile(QWidget* parent);
void setFileChooser(std::function<QString()> chooser);

// The calling protocol of every import command, after the window's own
// checks: the request from the kind's row and docNo, the file, the import.
void vImportCollectorData(const QString& kind, qint64 docNo, QWidget* parent);

} // namespace txtform

} // namespace documents
