/*
 * Turns a template and a data file into a laid-out report, then either writes it as a PDF or opens
 * a preview window. The choice, the print date, the template folder and the record of the last
 * report are globals shared by all controls, so they must be set before start() is called.
 * Template lookup prefers the caller's folder over the installed one.
 */
#include "platform/report/control.h"

#include "platform/msgbox/msgbox.h"
#include "platform/report/document.h"
#include "platform/report/errors.h"
#include "platform/report/preview.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <memory>

namespace report {

namespace {
QString gHeadlessFolder;
// Counts on when the folder changes, so numbers are not reused within a run of the program.
int gHeadlessCount = 0;
Rendered gLast;
QString gInstalledFolder;
std::function<QDate()> gToday;

void remember(const QString& reportFile, const QString& pdf, const Layout& l)
{
    gLast.reportFile = reportFile;
    gLast.pdfFile = pdf;
    gLast.pages = int(l.pages.size());
    gLast.text = l.text();
}
} // namespace

// Only a ReportError becomes a message and false; other exceptions reach the caller.
bool ReportControl::start()
{
    try {
        // Shared ownership, because the preview is handed the document and stays open after this
        // call returns.
        auto doc = std::make_shared<const ReportDocument>(ReportDocument::open(reportFile_, dataFile_, gToday ? gToday() : QDate()));
        if (headless()) {
            // The third start with "list.v2.abc" gives "003-list.v2.pdf": only the last suffix is
            // dropped.
            const QString pdf = QDir(gHeadlessFolder)
                                    .filePath(QStringLiteral("%1-%2.pdf")
                                                  .arg(++gHeadlessCount, 3, 10, QLatin1Char('0'))
                                                  .arg(QFileInfo(reportFile_).completeBaseName()));
            remember(reportFile_, pdf, doc->writePdf(pdf));
            return true;
        }
        // Laid out before the old preview is closed, so a ReportError thrown here leaves that
        // window open and the last record unchanged.
        remember(reportFile_, QString(), doc->layOutPdf());
        if (preview_) preview_->close();
        preview_ = new PreviewWindow(doc, onNoPrinter_);
        if (windowState_ == Maximized) preview_->showMaximized();
        else if (windowState_ == Minimized) preview_->showMinimized();
        else preview_->show();
        return true;
    } catch (const ReportError& e) {
        msgbox::detailed(e.message(), e.details(), msgbox::Icon::Warning);
        return false;
    }
}

PreviewWindow* ReportControl::preview() const { return preview_; }

void setHeadless(const QString& pdfFolder)
{
    gHeadlessFolder = pdfFolder;
    if (!pdfFolder.isEmpty()) QDir().mkpath(pdfFolder);
}

bool headless() { return !gHeadlessFolder.isEmpty(); }

// Refers to the shared record itself, so the next successful start changes what the caller sees;
// copy it to compare two reports.
const Rendered& lastReport() { return gLast; }
void clearLastReport() { gLast = Rendered{}; }

QString installedTemplateFolder()
{
    // Worked out on each call rather than stored, as applicationDirPath() needs the application
    // object to exist.
    if (gInstalledFolder.isEmpty())
        return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("report"));
    return gInstalledFolder;
}

void setInstalledTemplateFolder(const QString& folder) { gInstalledFolder = folder; }

void setPrintDate(std::function<QDate()> today) { gToday = std::move(today); }

QString templateFile(const QString& programFolder, const QString& name)
{
    const QString own = QDir(programFolder).filePath(QStringLiteral("report/") + name);
    if (QFileInfo(own).isFile()) return own;
    const QString installed = QDir(installedTemplateFolder()).filePath(name);
    if (QFileInfo(installed).isFile()) return installed;
    return own;
}

// Does not start the report. The template is looked up here, so a file added to the program folder
// afterwards is not noticed until this is called again.
void preparePreview(ReportControl& control, const QString& dataFile, const QString& programFolder,
                    const QString& name)
{
    control.setDataFile(dataFile);
    control.setReportFileName(templateFile(programFolder, name));
    control.setWindowState(ReportControl::Maximized);
    control.setNoPrinterHandler([] { msgbox::info(QStringLiteral("打印机没有安装！"), msgbox::Icon::None); });
}

} // namespace report
