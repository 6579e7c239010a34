/*
 * Moves between two states: browsing the result grid, and entering criteria in Frame2 while the
 * grid and button bar are disabled. sqlcmd_Click opens that panel; cmdok_Click runs the criteria
 * through VipPurchases and, when rows were found, reloads grid, total and counter boxes before it
 * returns to browsing. The result rows stay in the database table sale_sort, so a change to them
 * shows only after refreshGrid. Calls into VipPurchases run inside shell::guarded, and where its
 * false result is tested, the window keeps what it showed.
 */
#include "pos/viprecord.h"

#include "platform/db/database.h"
#include "platform/db/query_model.h"
#include "platform/msgbox/msgbox.h"
#include "platform/report/control.h"
#include "pos/renminbi.h"
#include "pos/vip_purchases.h"
#include "shell/connections.h"
#include "shell/entry_boxes.h"
#include "shell/formats.h"
#include "shell/gridcells.h"
#include "shell/guarded.h"
#include "shell/module1.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace pos {

namespace {

// Entry i belongs to entry i of kCaptions, so both lists must change together. The constructor's
// formatter also relies on these positions, counted from 0 (4 is Price, 7 is "Sum"), and
// showCounter finds the shop column by its name.
const QStringList kColumns{"Barcode", "CardNo", "shop", "Name", "Price", "Number", "Discount", "\"Sum\"", "\"Date\""};
const QStringList kCaptions{"条码", "卡号", "专柜", "名称", "单价", "数量", "扣率", "小计", "购买日期"};

// Each call builds a new object, so nothing held in a VipPurchases carries over from one action to
// the next.
VipPurchases purchases() { return VipPurchases(shell::mainDb(), shell::productDb()); }

QPushButton* button(const QString& name, const QString& caption, const QString& tip, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    return b;
}

} // namespace

viprecord::viprecord(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("VIP购买记录"));
    resize(900, 560);
    auto* outer = new QVBoxLayout(this);

    Frame2 = new QGroupBox(QStringLiteral("查询"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* criteria = new QFormLayout(Frame2);
    barcodecom = shell::readFullWidthDigits(shell::criterionBox(QStringLiteral("barcodecom"), Frame2));
    cardNocom = shell::criterionBox(QStringLiteral("cardNocom"), Frame2);
    Shopcom = shell::criterionBox(QStringLiteral("Shopcom"), Frame2);
    criteria->addRow(QStringLiteral("条码"), barcodecom);
    criteria->addRow(QStringLiteral("卡号"), cardNocom);
    criteria->addRow(QStringLiteral("专柜"), Shopcom);
    cmdok = button(QStringLiteral("cmdok"), QStringLiteral("确定(&Q)"), QStringLiteral("开始查询并显示结果"), Frame2);
    cmdcancel = button(QStringLiteral("cmdcancel"), QStringLiteral("放弃(&E)"), QStringLiteral("放弃查询"), Frame2);
    auto* okRow = new QHBoxLayout;
    okRow->addWidget(cmdok);
    okRow->addWidget(cmdcancel);
    criteria->addRow(okRow);
    outer->addWidget(Frame2);

    model_ = new db::QueryModel(shell::productDb(), this);
    model_->setFormatter([](int column, const QVariant& v, int role) {
        const bool money = column == 4 || column == 7;
        return cellData(v, money ? CellFormat::Money : CellFormat::Text, role);
    });
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(model_);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    shell::keepColumnsFitted(DBGrid1);
    outer->addWidget(DBGrid1, 1);

    auto* totalRow = new QHBoxLayout;
    totalRow->addWidget(new QLabel(QStringLiteral("合计人民币（大写）："), this));
    lblHeji = new QLabel(this);
    lblHeji->setObjectName(QStringLiteral("lblHeji"));
    totalRow->addWidget(lblHeji, 1);
    outer->addLayout(totalRow);

    auto* Frame4 = new QGroupBox(QStringLiteral("当前纪录对应的专柜信息"), this);
    auto* counter = new QFormLayout(Frame4);
    // The three arrays run in step; this one holds the addresses of the members, so the loop
    // stores each new line edit where showCounter and cmdCls_Click find it.
    QLineEdit** boxes[] = {&TxtName, &txttele, &txtfax, &txtaddress};
    const char* names[] = {"TxtName", "txttele", "txtfax", "txtaddress"};
    const char* labels[] = {"专柜", "电话", "传真", "地址"};
    for (int i = 0; i < 4; ++i) {
        *boxes[i] = new QLineEdit(Frame4);
        (*boxes[i])->setObjectName(QLatin1String(names[i]));
        (*boxes[i])->setReadOnly(true);
        counter->addRow(QString::fromUtf8(labels[i]), *boxes[i]);
    }
    outer->addWidget(Frame4);

    auto* bar = new QHBoxLayout;
    cmdCls = button(QStringLiteral("cmdCls"), QStringLiteral("清空(&C)"), QStringLiteral("清空信息显示区域"), this);
    sqlcmd = button(QStringLiteral("sqlcmd"), QStringLiteral("查询(&S)"), QStringLiteral("据给定的条件查询VIP购买纪录"), this);
    printcmd = button(QStringLiteral("printcmd"), QStringLiteral("打印(&P)"), QStringLiteral("打印查询出的VIP购买纪录"), this);
    cmdexit = button(QStringLiteral("cmdexit"), QStringLiteral("退出(&E)"), QStringLiteral("退出VIP购买记录查询"), this);
    for (QPushButton* b : {cmdCls, sqlcmd, printcmd, cmdexit}) bar->addWidget(b);
    outer->addLayout(bar);

    connect(sqlcmd, &QPushButton::clicked, this, &viprecord::sqlcmd_Click);
    connect(cmdok, &QPushButton::clicked, this, &viprecord::cmdok_Click);
    connect(cmdcancel, &QPushButton::clicked, this, &viprecord::cmdcancel_Click);
    connect(cmdCls, &QPushButton::clicked, this, &viprecord::cmdCls_Click);
    connect(printcmd, &QPushButton::clicked, this, &viprecord::printcmd_Click);
    connect(cmdexit, &QPushButton::clicked, this, &viprecord::cmdexit_Click);
    // eventFilter compares the watched object with these inner line edits. lineEdit() is null for
    // a combo box that is not editable, so all three must stay editable.
    for (QComboBox* c : {barcodecom, cardNocom, Shopcom}) c->lineEdit()->installEventFilter(this);

    // Form_Load
    shell::guarded([] { purchases().clear(); });
    refreshGrid();
    // setModel gives the view a new selection model, so the connection has to come after it. It
    // comes before vShowPurchaseTotal so that a first row selected there also reaches showCounter.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { showCounter(); });
    vHideQueryPanel();
    vShowPurchaseTotal();
}

// The pos:: prefix picks the free function; without it the name would find this member and call
// itself without end. The non-const reference means that callers must pass a variable, not a
// temporary.
QString viprecord::Renminbi(QString& amount) { return pos::Renminbi(amount); }
QString viprecord::Xiaoda(const QString& character) { return pos::Xiaoda(character); }

void viprecord::refreshGrid()
{
    model_->setQuery(kColumns, kCaptions, QStringLiteral("sale_sort"), {}, QStringLiteral("rowid"));
}

// Making the first row current sets off currentChanged and so showCounter. With no rows nothing is
// selected, and if the total cannot be read the label keeps its old text.
void viprecord::vShowPurchaseTotal()
{
    QString caption;
    if (shell::guarded([&] { caption = purchases().totalCaption(); })) lblHeji->setText(caption);
    if (model_->rowCount() > 0) DBGrid1->setCurrentIndex(model_->index(0, 0));
}

// Also empties the criteria, so cmdok_Click may call this only after run() has taken the texts.
void viprecord::vHideQueryPanel()
{
    Frame2->hide();
    for (QComboBox* c : {barcodecom, cardNocom, Shopcom}) c->setEditText(QString());
}

// The buttons cmdok and cmdcancel are left out because they are the way back from the panel.
// Whatever hides the panel after a query must also call setBrowsing(true), or the grid and the bar
// stay disabled.
void viprecord::setBrowsing(bool browsing)
{
    for (QWidget* w : std::initializer_list<QWidget*>{DBGrid1, sqlcmd, cmdCls, printcmd, cmdexit}) w->setEnabled(browsing);
}

void viprecord::showCounter()
{
    const QModelIndex current = DBGrid1->currentIndex();
    if (!current.isValid()) return;
    std::optional<Counter> c;
    if (!shell::guarded([&] { c = purchases().counter(model_->raw(current.row(), QStringLiteral("shop")).toString()); })) return;
    // A row whose counter is not exactly one shows none, rather than the one before.
    TxtName->setText(c ? c->name : QString());
    txttele->setText(c ? c->tele : QString());
    txtfax->setText(c ? c->fax : QString());
    txtaddress->setText(c ? c->address : QString());
}

void viprecord::sqlcmd_Click()
{
    Frame2->show();
    setBrowsing(false);
    shell::guarded([this] {
        VipPurchases p = purchases();
        // All three lists are read before the first box is touched, so a read that throws leaves
        // the boxes unchanged.
        const std::pair<QComboBox*, QStringList> lists[] = {
            {barcodecom, p.barcodes()}, {Shopcom, p.counterNames()}, {cardNocom, p.cardNumbers()}};
        for (const auto& [box, items] : lists) {
            // Adding items to an emptied combo box selects the first one, which would then count
            // as a criterion. Putting the earlier text back, even an empty one, prevents that.
            const QString typed = box->currentText();
            box->clear();
            box->addItems(items);
            box->setEditText(typed);
        }
    });
    barcodecom->setFocus();
}

void viprecord::cmdok_Click()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    PurchaseRun r;
    // The order is barcode, card, counter. All three are plain strings, so a swap would still
    // compile.
    const bool ran = shell::guarded([&] { r = purchases().run({barcodecom->currentText(), cardNocom->currentText(), Shopcom->currentText()}); });
    QApplication::restoreOverrideCursor();
    if (!ran) return;
    using O = PurchaseRun::Outcome;
    // Outcomes that only show a message leave the panel open with its criteria, so the user can
    // correct them. With no rows the user chooses: yes keeps the panel, no leaves it as
    // cmdcancel_Click does. Only Filled goes on to the reload below.
    switch (r.outcome) {
    case O::NoShop:
    case O::ManyShops: msgbox::info(r.message); return;
    case O::NoRows:
        if (msgbox::ask(QStringLiteral("没有查询记录！请重新给定查询条件或者放弃查询，是重新给定查询条件吗？"))) return;
        vHideQueryPanel();
        setBrowsing(true);
        return;
    case O::ManyNames:
        msgbox::info(r.message);
        return;
    case O::Filled: break;
    }
    refreshGrid();
    vShowPurchaseTotal();
    vHideQueryPanel();
    setBrowsing(true);
    showCounter();
}

void viprecord::cmdcancel_Click()
{
    if (!msgbox::ask(QStringLiteral("确定要放弃本次查询吗?"))) return;
    vHideQueryPanel();
    setBrowsing(true);
}

void viprecord::cmdCls_Click()
{
    for (QLineEdit* b : {TxtName, txttele, txtfax, txtaddress}) b->clear();
    lblHeji->setText(QStringLiteral("零元整"));
    shell::guarded([] { purchases().clear(); });
    // Has to follow the clear, as the grid would otherwise load the old rows again.
    refreshGrid();
}

void viprecord::printcmd_Click()
{
    int rows = 0;
    // The count comes from VipPurchases and not from the grid, as the report too reads the
    // database file and not the window.
    if (!shell::guarded([&] { rows = purchases().rowCount(); })) return;
    if (rows == 0) {
        msgbox::info(QStringLiteral("没有可打印的单！"));
        return;
    }
    report::ReportControl rep;
    rep.setDataFile(module1().gProductDbPath);
    rep.setReportFileName(report::templateFile(shell::programFolder(), QStringLiteral("sale_vip_sort.rpt")));
    rep.setWindowState(report::ReportControl::Maximized);
    rep.start();
}

void viprecord::cmdexit_Click()
{
    // Closing gives the main window back (openDependentWindow), as the close box does.
    if (msgbox::ask(QStringLiteral("确定要退出VIP购买纪录查询吗？"))) close();
}

bool viprecord::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    auto* edit = qobject_cast<QLineEdit*>(watched);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Every key first removes the selected part of the text.
    if (edit && edit->hasSelectedText()) edit->del();
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        // Enter walks from barcode to card to counter to cmdok, and returning true keeps the line
        // edit from handling the key as well. The casts give the conditional expression one common
        // pointer type.
        QWidget* next = watched == barcodecom->lineEdit() ? static_cast<QWidget*>(cardNocom)
                        : watched == cardNocom->lineEdit() ? static_cast<QWidget*>(Shopcom)
                                                           : static_cast<QWidget*>(cmdok);
        next->setFocus();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace pos
