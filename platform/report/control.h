// The report control the printing windows drive: a data file, a template
// file, a window state and a start. Started, it reads the template's tables
// from the data file and shows the pages in a print preview, from which the
// user prints or saves a PDF. In headless mode (tests, scenarios) it writes
// the pages straight into a PDF file instead.
//
// Every start is remembered (lastReport), so a test or a scenario can ask
// what the last report said and how many pages it had.
#pragma once

#include <QDate>
#include <QPointer>
#include <QString>
#include <functional>

namespace report {

class PreviewWindow;

class ReportControl {
public:
    enum WindowState { Normal = 0, Minimized = 1, Maximized = 2 };

    // Data file 0: the database the template reads (main or product).
    void setDataFile(const QString& path) { dataFile_ = path; }
    // The template file; templateFile() finds it.
    void setReportFileName(const QString& path) { reportFile_ = path; }
    void setWindowState(int state) { windowState_ = state; }
    // What the print does when the user prints and no printer is
    // installed (error 20526); without a handler nothing is shown.
    void setNoPrinterHandler(std::function<void()> handler) { onNoPrinter_ = std::move(handler); }

    // Starts the report. A missing or faulty template or data file shows a
    // message naming the file and returns false; nothing opens then.
    bool start();

    // The preview of the last start (null once closed, and in headless mode).
    PreviewWindow* preview() const;

private:
    QString dataFile_;
    QString reportFile_;
    int windowState_ = Normal;
    std::function<void()> onNoPrinter_;
    QPointer<PreviewWindow> preview_;
};

// Headless mode: every start writes "<folder>/<n>-<template>.pdf" and opens
// no window. An empty folder switches back to the preview.
void setHeadless(const QString& pdfFolder);
bool headless();

struct Rendered {
    QString reportFile; // the template
    QString pdfFile;    // the PDF written, "" when shown in a preview
    int pages = 0;
    QString text;       // every printed text, one per line, in page order
};
// The last report started successfully since the program began (or since
// clearLastReport); reportFile is "" when there was none.
const Rendered& lastReport();
void clearLastReport();

// Where a template is found: the program folder's report folder when the
// file is there (a user's own layout wins), else the report folder that
// comes with the program (beside the executable). When neither has it, the
// program folder's path, so that the message names where it was expected.
QString templateFile(const QString& programFolder, const QString& name);
QString installedTemplateFolder();
// Sets a control up as every print of the program starts: the template
// found by templateFile over the given data file, previewed maximised, a
// missing printer told in a plain box.
void preparePreview(ReportControl& control, const QString& dataFile, const QString& programFolder,
                    const QString& name);
// Tests point this at the build's copy of the templates.
void setInstalledTemplateFolder(const QString& folder);

// The day a report prints as its print date, asked at each start: the
// program hands in its own clock, so that a day it fixes holds for the
// reports too. Without one the print date stays empty.
void setPrintDate(std::function<QDate()> today);

} // namespace report
