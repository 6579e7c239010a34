// The print preview of one started report: the pages as they will print,
// with page navigation, zoom, page setup, print, save as PDF and close (Esc).
#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>

class QLabel;
class QPageLayout;
class QPrinter;
class QPrintPreviewWidget;
class QSpinBox;

namespace report {

struct ReportDocument;

class PreviewWindow : public QMainWindow {
    Q_OBJECT
public:
    PreviewWindow(std::shared_ptr<const ReportDocument> doc, std::function<void()> onNoPrinter,
                  QWidget* parent = nullptr);
    ~PreviewWindow() override;

    int pageCount() const;
    int currentPage() const;
    QPrintPreviewWidget* view() const { return view_; }

    // Key "print": asks for a printer and prints; with no printer installed
    // it runs the no-printer handler instead.
    void printReport();
    // Key "pdf" asks for a file name, proposing proposedPdfPath(), and calls
    // this. The PDF has the paper of the page setup. False (with a message)
    // when the file cannot be written.
    bool savePdf(const QString& path);
    // "<document number>.pdf" (else "<title>.pdf") in the user's documents folder.
    QString proposedPdfPath() const;
    // What the page setup dialog applies: the pages are laid out anew.
    void applyPageLayout(const QPageLayout& page);

private:
    void buildToolbar();
    void askAndSavePdf();
    void pageSetup();
    void showPageNumber();
    void showTopOfFirstPage();

    std::shared_ptr<const ReportDocument> doc_;
    std::function<void()> onNoPrinter_;
    std::unique_ptr<QPrinter> printer_; // the preview's own, set up as the template says
    QPrintPreviewWidget* view_ = nullptr;
    QSpinBox* pageBox_ = nullptr;
    QLabel* pagesLabel_ = nullptr;
    // Until the user first moves the view, every fit of the page to the
    // window (the window's first sizes come after it is built) keeps the
    // top of the first page in sight.
    bool opening_ = true;
};

} // namespace report
