/*
 * Joins the steps of a report: open() gathers the template and the data, print() lays them out and
 * paints them. Both writePdf() overloads end in print(); the one without a page takes its paper
 * from the template and hands it to the other. Each call lays out anew, because positions are in
 * the device units of the printer at hand.
 */
#include "platform/report/document.h"

#include "platform/db/database.h"
#include "platform/db/failure.h"
#include "platform/db/scratch.h"
#include "platform/report/errors.h"

#include <QFileInfo>
#include <QPainter>
#include <QPrinter>

namespace report {

ReportDocument ReportDocument::open(const QString& reportFile, const QString& dataFile, const QDate& printDate)
{
    ReportDocument d;
    d.reportFile = reportFile;
    d.tpl = loadTemplate(reportFile);
    // Opening a missing file would create an empty database.
    if (dataFile.isEmpty() || !QFileInfo(dataFile).isFile())
        throw ReportError(Error::DataFailed, QStringLiteral("报表的数据文件不存在：%1").arg(dataFile));
    try {
        // The print tables this program filled are seen through its own
        // connection only.
        if (db::Database* own = db::privateCopiesHolder(dataFile)) {
            d.data = readData(*own, d.tpl);
        } else {
            db::Database data(dataFile);
            d.data = readData(data, d.tpl);
        }
        // Set after readData(), whose result replaces the whole of d.data and would wipe a date
        // set earlier.
        d.data.printDate = printDate;
    } catch (const db::DbError& e) {
        throw ReportError(Error::DataFailed, db::failureLogged(kDataUnread, e), e.message());
    }
    return d;
}

Layout ReportDocument::print(QPrinter& printer) const
{
    // Laid out before the painter begins, so a template that does not fit the paper throws before
    // any output is started.
    Layout l = layOut(tpl, data, printer);
    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError(Error::OutputFailed, QStringLiteral("报表输出失败：%1").arg(printer.outputFileName()));
    paintPages(l, painter, printer);
    painter.end();
    return l;
}

Layout ReportDocument::layOutPdf() const
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    setUpPrinter(printer, tpl);
    return layOut(tpl, data, printer);
}

Layout ReportDocument::writePdf(const QString& path) const
{
    QPrinter printer(QPrinter::HighResolution);
    setUpPrinter(printer, tpl);
    // Just the page layout of this printer is used; the other overload makes the one that writes.
    return writePdf(path, printer.pageLayout());
}

Layout ReportDocument::writePdf(const QString& path, const QPageLayout& page) const
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setDocName(tpl.title.isEmpty() ? QFileInfo(reportFile).completeBaseName() : tpl.title);
    printer.setPageLayout(page);
    return print(printer);
}

} // namespace report
