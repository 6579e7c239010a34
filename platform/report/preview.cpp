#include "platform/report/preview.h"

#include "platform/msgbox/msgbox.h"
#include "platform/report/document.h"
#include "platform/report/errors.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QToolBar>

namespace report {

PreviewWindow::PreviewWindow(std::shared_ptr<const ReportDocument> doc, std::function<void()> onNoPrinter,
                             QWidget* parent)
    : QMainWindow(parent), doc_(std::move(doc)), onNoPrinter_(std::move(onNoPrinter)),
      printer_(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("report_preview"));
    setAttribute(Qt::WA_DeleteOnClose);
    const QString name = doc_->tpl.title.isEmpty() ? QFileInfo(doc_->reportFile).fileName() : doc_->tpl.title;
    setWindowTitle(QStringLiteral("打印预览 - %1").arg(name));

    // The preview lays out exactly as the PDF does, whatever printer is
    // the system's default.
    printer_->setOutputFormat(QPrinter::PdfFormat);
    setUpPrinter(*printer_, doc_->tpl);
    view_ = new QPrintPreviewWidget(printer_.get(), this);
    view_->setObjectName(QStringLiteral("preview"));
    connect(view_, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* p) { doc_->print(*p); });
    setCentralWidget(view_);

    QToolBar* bar = addToolBar(QStringLiteral("打印预览"));
    bar->setObjectName(QStringLiteral("toolbar"));
    bar->setMovable(false);
    auto key = [&](const char* objectName, const QString& caption, auto slot) {
        QAction* a = bar->addAction(caption);
        a->setObjectName(QString::fromLatin1(objectName));
        connect(a, &QAction::triggered, this, slot);
    };
    key("print", QStringLiteral("打印"), &PreviewWindow::printReport);
    key("pdf", QStringLiteral("保存PDF"), &PreviewWindow::askAndSavePdf);
    key("zoomin", QStringLiteral("放大"), [this] { view_->zoomIn(); });
    key("zoomout", QStringLiteral("缩小"), [this] { view_->zoomOut(); });
    key("exit", QStringLiteral("返回"), &QWidget::close);
}

PreviewWindow::~PreviewWindow() = default;

int PreviewWindow::pageCount() const { return view_->pageCount(); }

void PreviewWindow::printReport()
{
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        if (onNoPrinter_) onNoPrinter_();
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    setUpPrinter(printer, doc_->tpl);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    try {
        doc_->print(printer);
    } catch (const ReportError& e) {
        msgbox::info(e.message(), msgbox::Icon::Warning);
    }
}

bool PreviewWindow::savePdf(const QString& path)
{
    try {
        doc_->writePdf(path);
        return true;
    } catch (const ReportError& e) {
        msgbox::info(e.message(), msgbox::Icon::Warning);
        return false;
    }
}

void PreviewWindow::askAndSavePdf()
{
    const QString suggested = QFileInfo(doc_->reportFile).completeBaseName() + QStringLiteral(".pdf");
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("保存PDF"), suggested,
                                                      QStringLiteral("PDF (*.pdf)"));
    if (!path.isEmpty()) savePdf(path);
}

} // namespace report
