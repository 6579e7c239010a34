// One started report: its template and the data read for it. A preview
// window keeps it, so the preview, a later print and a saved PDF all show
// the data as it was when the report was started.
#pragma once

#include "platform/report/data.h"
#include "platform/report/layout.h"
#include "platform/report/template.h"

#include <QString>

class QPrinter;

namespace report {

struct ReportDocument {
    QString reportFile;
    Template tpl;
    ReportData data;

    // Loads the template and reads its tables from the data file (an
    // SQLite file that must exist); the pages print `printDate`. Throws
    // ReportError.
    static ReportDocument open(const QString& reportFile, const QString& dataFile, const QDate& printDate);

    // Lays the pages out on a printer that is already set up (the preview's,
    // or the one the user chose) and draws them.
    Layout print(QPrinter& printer) const;
    // Lays the pages out as they come out in a PDF, without writing one.
    Layout layOutPdf() const;
    // Writes the report into a PDF file, on the template's paper or on the
    // one given (a preview's page setup). Throws ReportError (OutputFailed).
    Layout writePdf(const QString& path) const;
    Layout writePdf(const QString& path, const QPageLayout& page) const;
};

} // namespace report
