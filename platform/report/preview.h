// The print preview of one started report: the pages as they will print,
// with keys to print on a chosen printer, save a PDF, zoom and close.
#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>

class QPrinter;
class QPrintPreviewWidget;

namespace report {

struct ReportDocument;

class PreviewWindow : public QMainWindow {
    Q_OBJECT
public:
    PreviewWindow(std::shared_ptr<const ReportDocument> doc, std::function<void()> onNoPrinter,
                  QWidget* parent = nullptr);
    ~PreviewWindow() override;

    int pageCount() const;

    // Key "print": asks for a printer and prints; with no printer installed
    // it runs the no-printer handler instead.
    void printReport();
    // Key "pdf" asks for a file name and calls this. False (with a message)
    // when the file cannot be written.
    bool savePdf(const QString& path);

private:
    void askAndSavePdf();

    std::shared_ptr<const ReportDocument> doc_;
    std::function<void()> onNoPrinter_;
    std::unique_ptr<QPrinter> printer_; // the preview's own, set up as the template says
    QPrintPreviewWidget* view_ = nullptr;
};

} // namespace report
