#include "masterdata/print_form.h"

#include "masterdata/print_form1.h"
#include "masterdata/entry_keys.h"
#include "masterdata/window_parts.h"
#include "shell/connections.h"
#include "shell/entry_boxes.h"
#include "shell/formats.h"
#include "shell/keyed_toolbar.h"
#include "shell/windowregistry.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace masterdata {

PrintForm::PrintForm(QWidget* parent) : QWidget(parent), list_(shell::productDb(), shell::mainDb())
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("PrintForm"));
    setWindowTitle(QStringLiteral("打印吊牌"));
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(titleLabel(QStringLiteral("打印吊牌"), QStringLiteral("labhead"), this));

    DBGrid1 = listGrid({"条码", "名称", "价格"}, &model_, this, {CellFormat::Text, CellFormat::Text, CellFormat::Money});
    outer->addWidget(DBGrid1, 1);

    auto button = [this](QWidget* parent, const char* name, const QString& caption, void (PrintForm::*slot)()) {
        auto* b = new QPushButton(caption, parent);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    Frame2 = new QGroupBox(QStringLiteral("查询"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* q = new QFormLayout(Frame2);
    barcodecom = shell::readFullWidthDigits(shell::criterionBox(QStringLiteral("barcodecom"), Frame2));
    namecom = shell::criterionBox(QStringLiteral("namecom"), Frame2);
    pricetxt = new QLineEdit(Frame2);
    pricetxt->setObjectName(QStringLiteral("pricetxt"));
    q->addRow(QStringLiteral("条码"), barcodecom);
    q->addRow(QStringLiteral("名称"), namecom);
    q->addRow(QStringLiteral("价格"), pricetxt);
    auto* qb = new QHBoxLayout;
    qb->addWidget(button(Frame2, "cmdok", QStringLiteral("确定(&Q)"), &PrintForm::cmdok_Click));
    qb->addWidget(button(Frame2, "cmdcancel", QStringLiteral("放弃(&E)"), &PrintForm::cmdcancel_Click));
    q->addRow(qb);
    outer->addWidget(Frame2);

    Frame3 = new QGroupBox(this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    auto* pf = new QFormLayout(Frame3);
    amounttxt = new QLineEdit(Frame3);
    amounttxt->setObjectName(QStringLiteral("amounttxt"));
    pf->addRow(QStringLiteral("数量"), amounttxt);
    auto* pb = new QHBoxLayout;
    pb->addWidget(button(Frame3, "cmdPrintOk", QStringLiteral("确定(&Y)"), &PrintForm::cmdPrintOk_Click));
    pb->addWidget(button(Frame3, "cmdPrintCancel", QStringLiteral("放弃(&F)"), &PrintForm::cmdPrintCancel_Click));
    pf->addRow(pb);
    outer->addWidget(Frame3);

    toolbar = shell::keyedToolbar(QStringLiteral("toolbar"), {{"sql", "查询"}, {"print", "打印"}, {"exit", "返回"}}, this,
                                  [this](const QString& k) { toolbar_ButtonClick(k); });
    buttons_ = toolbar->actions();
    outer->addWidget(toolbar);
    installKeyRule(pricetxt, {KeyRule::Accept::DigitsPoint, 0, false, false, [this] { cmdok_Click(); }});
    resize(640, 480);
    Form_Load();
}

PrintForm1* PrintForm::tag() { return qobject_cast<PrintForm1*>(shell::findWindow(QStringLiteral("PrintForm1"))); }

void PrintForm::Form_Load()
{
    showList(list_.rows({PriceListQuery::Order::Table, std::nullopt}));
    for (const PriceRow& r : rows_) {
        barcodecom->addItem(r.barcode);
        namecom->addItem(r.name);
    }
    vResetPrintForm();
}

void PrintForm::showList(const std::vector<PriceRow>& rows)
{
    rows_ = rows;
    model_->removeRows(0, model_->rowCount());
    for (const PriceRow& r : rows_) {
        const QString price = r.price.trimmed().isEmpty() ? QString() : fmtMoney(numVal(r.price));
        model_->appendRow({new QStandardItem(r.barcode), new QStandardItem(r.name), new QStandardItem(price)});
    }
}

void PrintForm::vResetPrintForm()
{
    Frame2->hide();
    pricetxt->clear();
    barcodecom->setEditText(QString());
    namecom->setEditText(QString());
    Frame3->hide();
    amounttxt->clear();
}

void PrintForm::setToolbarEnabled(bool on)
{
    for (QAction* a : buttons_) a->setEnabled(on);
}

void PrintForm::toolbar_ButtonClick(const QString& key)
{
    if (key == u"sql") vOpenQueryFrame();
    else if (key == u"print") vOpenPrintFrame();
    else if (key == u"exit") close();
}

void PrintForm::vOpenQueryFrame()
{
    setToolbarEnabled(false);
    Frame2->show();
}

void PrintForm::vOpenPrintFrame()
{
    Frame3->show();
    amounttxt->clear();
    setToolbarEnabled(false);
}

void PrintForm::cmdok_Click()
{
    showList(list_.tagRows(barcodecom->currentText(), namecom->currentText(), pricetxt->text()));
    barcodecom->setEditText(QString());
    namecom->setEditText(QString());
    pricetxt->clear();
    Frame2->hide();
    setToolbarEnabled(true);
}

void PrintForm::cmdcancel_Click()
{
    barcodecom->setEditText(QString());
    namecom->setEditText(QString());
    pricetxt->clear();
    Frame2->hide();
    setToolbarEnabled(true);
}

void PrintForm::cmdPrintCancel_Click()
{
    setToolbarEnabled(true);
    Frame3->hide();
}

void PrintForm::cmdPrintOk_Click()
{
    setToolbarEnabled(true);
    Frame3->hide();
    if (rows_.empty()) return;
    // The tag window's single instance, made when needed and shown modeless.
    auto* t = qobject_cast<PrintForm1*>(shell::openWindow(QStringLiteral("PrintForm1")));
    if (!t) return;
    // Every listed article passes through the tag; it is left showing the last.
    for (const PriceRow& r : rows_) t->showArticle(r);
}

} // namespace masterdata
