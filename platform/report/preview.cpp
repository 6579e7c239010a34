/*
 * Shows a started report and lets the user print it, save it as a PDF or change its paper.
 * printer_ holds the page layout in force: the preview is laid out on it, and printing and saving
 * start from a copy of that layout. While opening_ is set, every change of the preview returns to
 * the top of the first page; the user's first action clears it, and from then on the view stays
 * where the user puts it.
 */
#include "platform/report/preview.h"

#include "platform/msgbox/file_dialogs.h"
#include "platform/msgbox/msgbox.h"
#include "platform/report/document.h"
#include "platform/report/errors.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsView>
#include <QScrollBar>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QToolBar>

namespace report {

PreviewWindow::PreviewWindow(std::shared_ptr<const ReportDocument> doc, std::function<void()> onNoPrinter,
                             QWidget* parent)
    : QMainWindow(parent), doc_(std::move(doc)), onNoPrinter_(std::move(onNoPrinter)),
      printer_(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("report_preview"));
    // Closing the window deletes it, so it must be created with new, and pointers to it end with
    // the close.
    setAttribute(Qt::WA_DeleteOnClose);
    const QString name = doc_->tpl.title.isEmpty() ? QFileInfo(doc_->reportFile).fileName() : doc_->tpl.title;
    setWindowTitle(QStringLiteral("打印预览 - %1").arg(name));

    // The preview lays out exactly as the PDF does, whatever printer is
    // the system's default.
    printer_->setOutputFormat(QPrinter::PdfFormat);
    setUpPrinter(*printer_, doc_->tpl);
    view_ = new QPrintPreviewWidget(printer_.get(), this);
    view_->setObjectName(QStringLiteral("preview"));
    // The widget asks for its pages through this signal, on updatePreview() for instance, so the
    // report is laid out again for the page layout printer_ has at that moment.
    connect(view_, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* p) { doc_->print(*p); });
    connect(view_, &QPrintPreviewWidget::previewChanged, this, &PreviewWindow::showPageNumber);
    connect(view_, &QPrintPreviewWidget::previewChanged, this, [this] {
        if (opening_) showTopOfFirstPage();
    });
    setCentralWidget(view_);
    // Must come before updatePreview(): the previewChanged it causes runs showPageNumber(), which
    // uses pageBox_ and pagesLabel_.
    buildToolbar();
    // Laid out now, so the page count is there before the window shows.
    view_->updatePreview();
    view_->fitToWidth();
    // actionTriggered reports what the user does with a scroll bar and is not emitted by
    // setValue(), so showTopOfFirstPage() does not clear opening_ by moving the bars itself.
    if (auto* pages = view_->findChild<QGraphicsView*>())
        for (QScrollBar* bar : {pages->verticalScrollBar(), pages->horizontalScrollBar()})
            connect(bar, &QAbstractSlider::actionTriggered, this, [this] { opening_ = false; });
}

void PreviewWindow::showTopOfFirstPage()
{
    // The page comes first because changing it scrolls the view; the bars are then set to their
    // minimum, which in a graphics view need not be 0.
    view_->setCurrentPage(1);
    if (auto* pages = view_->findChild<QGraphicsView*>())
        for (QScrollBar* bar : {pages->verticalScrollBar(), pages->horizontalScrollBar()}) bar->setValue(bar->minimum());
}

// Defined here, where QPrinter is a complete type, as unique_ptr needs in order to delete
// printer_.
PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::buildToolbar()
{
    QToolBar* bar = addToolBar(QStringLiteral("打印预览"));
    bar->setObjectName(QStringLiteral("toolbar"));
    bar->setMovable(false);
    // Makes one toolbar button. `slot` may be a member function or a lambda, and an empty shortcut
    // leaves the default tooltip.
    auto key = [&](const char* objectName, const QString& caption, QKeySequence shortcut, auto slot) {
        QAction* a = bar->addAction(caption);
        a->setObjectName(QString::fromLatin1(objectName));
        a->setShortcut(shortcut);
        if (!shortcut.isEmpty()) a->setToolTip(caption + QStringLiteral(" (") + shortcut.toString(QKeySequence::NativeText) + u')');
        // Connected before the slot, as slots run in the order of connection. With opening_ still
        // set, a previewChanged caused by the "last" key would send the view back to page 1.
        connect(a, &QAction::triggered, this, [this] { opening_ = false; });
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    key("print", QStringLiteral("打印"), QKeySequence::Print, &PreviewWindow::printReport);
    key("pdf", QStringLiteral("保存PDF"), QKeySequence::Save, &PreviewWindow::askAndSavePdf);
    key("pagesetup", QStringLiteral("页面设置"), {}, &PreviewWindow::pageSetup);
    bar->addSeparator();
    key("first", QStringLiteral("首页"), Qt::Key_Home, [this] { view_->setCurrentPage(1); });
    key("previous", QStringLiteral("上页"), Qt::Key_PageUp, [this] { view_->setCurrentPage(currentPage() - 1); });
    pageBox_ = new QSpinBox(bar);
    pageBox_->setObjectName(QStringLiteral("page"));
    pageBox_->setMinimum(1);
    bar->addWidget(pageBox_);
    pagesLabel_ = new QLabel(bar);
    pagesLabel_->setObjectName(QStringLiteral("pages"));
    bar->addWidget(pagesLabel_);
    // Same order as in key(): the flag is cleared before the page changes.
    connect(pageBox_, &QSpinBox::valueChanged, this, [this] { opening_ = false; });
    connect(pageBox_, &QSpinBox::valueChanged, view_, &QPrintPreviewWidget::setCurrentPage);
    key("next", QStringLiteral("下页"), Qt::Key_PageDown, [this] { view_->setCurrentPage(currentPage() + 1); });
    key("last", QStringLiteral("末页"), Qt::Key_End, [this] { view_->setCurrentPage(pageCount()); });
    bar->addSeparator();
    key("zoomin", QStringLiteral("放大"), QKeySequence::ZoomIn, [this] { view_->zoomIn(); });
    key("zoomout", QStringLiteral("缩小"), QKeySequence::ZoomOut, [this] { view_->zoomOut(); });
    key("fitwidth", QStringLiteral("适合宽度"), {}, [this] { view_->fitToWidth(); });
    key("fitpage", QStringLiteral("整页"), {}, [this] { view_->fitInView(); });
    bar->addSeparator();
    key("exit", QStringLiteral("返回"), Qt::Key_Escape, &QWidget::close);
}

int PreviewWindow::pageCount() const { return view_->pageCount(); }

int PreviewWindow::currentPage() const { return view_->currentPage(); }

void PreviewWindow::showPageNumber()
{
    // Without the blocker, setMaximum() and setValue() could emit valueChanged, which would clear
    // opening_ though the user did nothing, and set the page once more.
    const QSignalBlocker block(pageBox_);
    // With no pages yet the maximum stays 1, matching the box's minimum.
    pageBox_->setMaximum(std::max(1, pageCount()));
    pageBox_->setValue(currentPage());
    pagesLabel_->setText(QStringLiteral(" / %1 页 ").arg(pageCount()));
}

void PreviewWindow::printReport()
{
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        if (onNoPrinter_) onNoPrinter_();
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    // Starts the dialog with the paper chosen in the preview. The user may change printer and
    // paper there, and print() then lays out for the result, so page breaks can differ from those
    // on screen.
    printer.setPageLayout(printer_->pageLayout());
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    try {
        doc_->print(printer);
    } catch (const ReportError& e) {
        msgbox::detailed(e.message(), e.details(), msgbox::Icon::Warning);
    }
}

bool PreviewWindow::savePdf(const QString& path)
{
    try {
        // Uses the preview's current paper, not the template's, so a page setup made in the window
        // also reaches the file.
        doc_->writePdf(path, printer_->pageLayout());
        return true;
    } catch (const ReportError& e) {
        msgbox::detailed(e.message(), e.details(), msgbox::Icon::Warning);
        return false;
    }
}

QString PreviewWindow::proposedPdfPath() const
{
    // Takes the first that is not empty: the name from the data, the template's title, the report
    // file's name. A name of "A/12:3" is proposed as "A_12_3.pdf".
    QString name = doc_->data.name;
    if (name.isEmpty()) name = doc_->tpl.title;
    if (name.isEmpty()) name = QFileInfo(doc_->reportFile).completeBaseName();
    // A number may hold characters a file name cannot.
    name.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("_"));
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(folder.isEmpty() ? QDir::homePath() : folder).filePath(name + QStringLiteral(".pdf"));
}

void PreviewWindow::askAndSavePdf()
{
    const QString path = msgbox::chooseFileToSave(this, QStringLiteral("保存PDF"), proposedPdfPath(), QStringLiteral("PDF (*.pdf)"));
    if (!path.isEmpty()) savePdf(path);
}

void PreviewWindow::pageSetup()
{
    // The dialog works on a separate printer, so cancelling it leaves printer_ untouched.
    QPrinter chosen(QPrinter::HighResolution);
    chosen.setOutputFormat(QPrinter::PdfFormat);
    chosen.setPageLayout(printer_->pageLayout());
    QPageSetupDialog dialog(&chosen, this);
    if (dialog.exec() == QDialog::Accepted) applyPageLayout(chosen.pageLayout());
}

void PreviewWindow::applyPageLayout(const QPageLayout& page)
{
    // Paper too small for the column heads and a row keeps the pages as they were.
    QPrinter trial(QPrinter::HighResolution);
    trial.setOutputFormat(QPrinter::PdfFormat);
    trial.setPageLayout(page);
    try {
        // Run just for the ReportError it may throw; the pages are discarded. printer_ takes the
        // new layout after this has passed, so a refused paper does not reach the preview, a later
        // print or a saved PDF.
        layOut(doc_->tpl, doc_->data, trial);
    } catch (const ReportError& e) {
        msgbox::detailed(e.message(), e.details(), msgbox::Icon::Warning);
        return;
    }
    printer_->setPageLayout(page);
    view_->updatePreview();
}

} // namespace report
