/*
 * Builds the exchange window as two layers in one grid cell: the conditions with the allowance
 * grid, and a goods panel that stays hidden until the exchange key opens it. Toolbar keys go
 * through toolbar_ButtonClick to handlers, which pass the box texts to svc_ and then reload a
 * table model or a list. A rejected input comes back as an ExchangeRefusal, which refuse() turns
 * into a message and a focus move. The allowance and returned-goods grids show scratch tables of
 * the main database, so a handler must call select() after the service has written to them.
 */
#include "documents/saler_huanhuo.h"

#include "documents/document_query_form.h"
#include "documents/stock_book.h"
#include "platform/db/database.h"
#include "platform/msgbox/msgbox.h"
#include "shell/clock.h"
#include "shell/connections.h"
#include "shell/entry_boxes.h"
#include "shell/formats.h"
#include "shell/gridcells.h"
#include "shell/guarded.h"
#include "shell/keyed_toolbar.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlTableModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>
#include <set>

namespace documents {

namespace {

// A scratch table in a grid whose cells the user may edit; the money
// columns show "￥##,##0.00".
class ScratchModel : public QSqlTableModel {
public:
    ScratchModel(const QString& table, const QStringList& captions, std::set<int> money, QObject* parent)
        : QSqlTableModel(parent, shell::mainDb().handle()), money_(std::move(money))
    {
        // setTable comes first because it gives the model its columns, and setHeaderData refuses a
        // section the model does not have. No rows are read here, so a grid stays empty until
        // select() is called. Captions and money indexes count from 0 in the table's own column
        // order and must follow any change to it.
        setTable(table);
        // An edited cell goes to the database as soon as its edit is committed; there is no
        // separate submit step.
        setEditStrategy(QSqlTableModel::OnFieldChange);
        for (int c = 0; c < captions.size(); ++c) setHeaderData(c, Qt::Horizontal, captions[c]);
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // For money columns just the display and alignment roles are taken over. The edit role
        // passes through, so an editor opens on the raw number and not on the text with the
        // currency sign.
        if (!money_.count(index.column()) || (role != Qt::DisplayRole && role != Qt::TextAlignmentRole))
            return QSqlTableModel::data(index, role);
        // The value is fetched under DisplayRole even for an alignment request, since asking the
        // base class for the alignment role would not return the number.
        return cellData(QSqlTableModel::data(index, Qt::DisplayRole), CellFormat::Money, role);
    }

private:
    std::set<int> money_;
};

QTableView* scratchGrid(const char* name, QAbstractItemModel* model, QWidget* parent)
{
    auto* grid = new QTableView(parent);
    grid->setObjectName(QLatin1String(name));
    grid->setModel(model);
    // Plain typing and a single click are left out, so a cell is not changed by accident while the
    // user moves through the grid.
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    shell::fitColumns(grid);
    shell::keepColumnsFitted(grid);
    return grid;
}

QLineEdit* textBox(const char* name, QWidget* parent, QLineEdit* box = nullptr)
{
    // A caller that needs a special box, such as a PriceBox, creates it with its own parent and
    // passes it in; the parent argument is then not used.
    if (!box) box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

QPushButton* button(const char* name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// The object names of one goods area of the exchange panel.
struct GoodsArea {
    // The names are filled in by position, so this order must match the brace lists in
    // buildReturnedArea and buildReceivedArea. They all have the same type, so a swapped pair
    // still compiles.
    const char *area, *caption, *findFrame, *barcodeBox, *nameCombo, *addFrame, *barcodeCombo, *numberBox, *keys,
        *select, *add, *change, *remove, *grid;
};

// A goods area: its search boxes, its add boxes, its four buttons and its grid.
QGroupBox* goodsArea(const GoodsArea& n, QAbstractItemModel* model, QWidget* parent)
{
    auto* area = new QGroupBox(QString::fromUtf8(n.caption), parent);
    area->setObjectName(QLatin1String(n.area));
    auto* v = new QVBoxLayout(area);
    const struct {
        const char *frame, *caption, *box, *boxCaption, *combo, *comboCaption;
        bool comboFirst;
    } rows[] = {{n.findFrame, "查询条件", n.barcodeBox, "条码", n.nameCombo, "名称", false},
                {n.addFrame, "添加区域", n.numberBox, "数量", n.barcodeCombo, "条码", true}};
    for (const auto& r : rows) {
        auto* frame = new QGroupBox(QString::fromUtf8(r.caption), area);
        frame->setObjectName(QLatin1String(r.frame));
        auto* form = new QFormLayout(frame);
        QWidget* box = textBox(r.box, frame);
        QWidget* combo = shell::criterionBox(QLatin1String(r.combo), frame);
        if (r.comboFirst) form->addRow(QString::fromUtf8(r.comboCaption), combo);
        form->addRow(QString::fromUtf8(r.boxCaption), box);
        if (!r.comboFirst) form->addRow(QString::fromUtf8(r.comboCaption), combo);
        v->addWidget(frame);
    }
    auto* keysFrame = new QWidget(area);
    keysFrame->setObjectName(QLatin1String(n.keys));
    auto* keys = new QHBoxLayout(keysFrame);
    auto* select = button(n.select, QStringLiteral("查询(&S)"), keysFrame);
    select->setToolTip(QStringLiteral("查询出满足条件的所有条码(产品)，将其加进添加区域的条码组合框"));
    keys->addWidget(select);
    keys->addWidget(button(n.add, QStringLiteral("添加(&A)"), keysFrame));
    keys->addWidget(button(n.change, QStringLiteral("修改(&X)"), keysFrame));
    keys->addWidget(button(n.remove, QStringLiteral("删行(&D)"), keysFrame));
    v->addWidget(keysFrame);
    // The grid is the one item with a stretch factor, so it takes the spare height while the
    // frames and buttons keep their size.
    v->addWidget(scratchGrid(n.grid, model, area), 1);
    return area;
}

// Replaces a combo's list; its text is left empty, not set to the first item.
void setList(QComboBox* combo, const QStringList& items)
{
    combo->clear();
    combo->addItems(items);
    // QComboBox selects the first item when items are added to an empty list. Without this reset
    // the first entry would look like a choice the user had made.
    combo->setCurrentIndex(-1);
    combo->clearEditText();
}

// Enter in `from` moves the focus to `to`.
void enterMovesTo(QLineEdit* from, QWidget* to)
{
    // The target is the context object of the connection, so the connection ends when either
    // widget is destroyed and the lambda is not run with a dead pointer.
    QObject::connect(from, &QLineEdit::returnPressed, to, [to] { to->setFocus(); });
}

} // namespace

saler_huanhuo::saler_huanhuo(QWidget* parent) : QWidget(parent), svc_(shell::mainDb())
{
    setObjectName(QStringLiteral("saler_huanhuo"));
    setWindowTitle(QStringLiteral("经销商换货"));
    // close() destroys the window, so it must be created on the heap and no pointer to it may be
    // used after closing.
    setAttribute(Qt::WA_DeleteOnClose);

    // The exchange panel is drawn over the conditions and the allowance.
    auto* stack = new QGridLayout(this);
    auto* Frame1 = new QWidget(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    stack->addWidget(Frame1, 0, 0);
    // The load steps at the end of the constructor use the combos, boxes and labels made here, so
    // this call must stay ahead of them.
    buildConditions(Frame1);
    stack->addWidget(buildPanel(this), 0, 0);
    resize(960, 640);

    // Load: the allowance of an earlier use is gone, the lists are filled.
    shell::guarded([this] { svc_.clearAllowance(); });
    vResetExchangeConditions();
    // The distributors and order numbers come from the main database, the barcodes from the
    // product database. Each fill catches its own DbError, so one missing table does not stop the
    // other lists.
    vFillComboFromTable(shell::mainDb(), QStringLiteral("saler_base"), QStringLiteral("name"), combo_Saler);
    vFillComboFromTable(shell::productDb(), QStringLiteral("bar"), QStringLiteral("Barcode"), combo_Barcode);
    vFillComboFromTable(shell::mainDb(), QStringLiteral("saler_head"), QStringLiteral("table1"), combo_OrderNo);
    // Runs after clearAllowance() so that the label starts from the cleared allowance.
    vShowExchangeTotals();
}

void saler_huanhuo::buildConditions(QWidget* Frame1)
{
    auto* outer = new QVBoxLayout(Frame1);

    auto* Frame2 = new QWidget(Frame1);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* header = new QHBoxLayout(Frame2);
    auto* labhead = new QLabel(QStringLiteral("经销商换货"), Frame2);
    labhead->setObjectName(QStringLiteral("labhead"));
    header->addWidget(labhead);
    // The first string of each entry is the key that toolbar_ButtonClick compares, so a renamed
    // key has to be changed in both places.
    toolbar = shell::keyedToolbar(QStringLiteral("toolbar"),
                                  {{"save", "保存", "保存本次换货情况"},
                                   {"cancel", "放弃", "放弃保存"},
                                   {"exchange", "换货", "经销商换货"},
                                   {"sql", "查询", "查询给定经销商在给定时间段内给定换货率时的可换货情况"},
                                   {"reflash", "刷新", "刷新"},
                                   {"exit", "返回", "返回"}},
                                  Frame2, [this](const QString& key) { toolbar_ButtonClick(key); });
    header->addWidget(toolbar);
    header->addStretch();
    outer->addWidget(Frame2);

    Frame_tiaojian = new QGroupBox(Frame1);
    Frame_tiaojian->setObjectName(QStringLiteral("Frame_tiaojian"));
    auto* conditions = new QHBoxLayout(Frame_tiaojian);
    combo_Saler = shell::criterionBox("combo_Saler", Frame_tiaojian);
    combo_OrderNo = shell::criterionBox("combo_OrderNo", Frame_tiaojian);
    combo_Barcode = shell::criterionBox("combo_Barcode", Frame_tiaojian);
    shell::readFullWidthDigits(combo_Barcode);
    for (auto [caption, box] : {std::pair{"经销商", combo_Saler}, {"订单号", combo_OrderNo}, {"条形码", combo_Barcode}}) {
        conditions->addWidget(new QLabel(QString::fromUtf8(caption), Frame_tiaojian));
        conditions->addWidget(box, 1);
    }
    outer->addWidget(Frame_tiaojian);

    Frame_shifou = new QGroupBox(Frame1);
    Frame_shifou->setObjectName(QStringLiteral("Frame_shifou"));
    auto* settings = new QHBoxLayout(Frame_shifou);
    txtHuolv = textBox("txtHuolv", Frame_shifou, new shell::PriceBox(0, Frame_shifou));
    txtTime = textBox("txtTime", Frame_shifou, new shell::DigitsBox(0, Frame_shifou));
    Option_Yes = new QRadioButton(QStringLiteral("允许"), Frame_shifou);
    Option_Yes->setObjectName(QStringLiteral("Option_Yes"));
    Option_No = new QRadioButton(QStringLiteral("不允许"), Frame_shifou);
    Option_No->setObjectName(QStringLiteral("Option_No"));
    settings->addWidget(new QLabel(QStringLiteral("换货率"), Frame_shifou));
    settings->addWidget(txtHuolv);
    settings->addWidget(new QLabel(QStringLiteral("时间段"), Frame_shifou));
    settings->addWidget(txtTime);
    settings->addWidget(new QLabel(QStringLiteral("天"), Frame_shifou));
    settings->addWidget(new QLabel(QStringLiteral("连续进货时是否允许换货："), Frame_shifou));
    settings->addWidget(Option_Yes);
    settings->addWidget(Option_No);
    settings->addStretch();
    outer->addWidget(Frame_shifou);

    // Enter walks through the conditions in reading order: distributor, order number, barcode,
    // rate, days. lineEdit() is null on a combo that is not editable, so the chain relies on
    // criterionBox returning editable ones.
    enterMovesTo(combo_Saler->lineEdit(), combo_OrderNo);
    enterMovesTo(combo_OrderNo->lineEdit(), combo_Barcode);
    enterMovesTo(combo_Barcode->lineEdit(), txtHuolv);
    enterMovesTo(txtHuolv, txtTime);

    auto* gridBox = new QGroupBox(QStringLiteral("可供换货明细表"), Frame1);
    // Indexes 2 and 3 are the purchase amount and the theoretical exchange amount. The window is
    // the parent of the model because QTableView::setModel takes no ownership.
    allowance_ = new ScratchModel(QStringLiteral("saler_huanhuo_body"),
                                  {QStringLiteral("条码"), QStringLiteral("产品名称"), QStringLiteral("统计进货金额"),
                                   QStringLiteral("理论换货金额"), QStringLiteral("备注")},
                                  {2, 3}, this);
    DBGrid_huanhuo = scratchGrid("DBGrid_huanhuo", allowance_, gridBox);
    (new QVBoxLayout(gridBox))->addWidget(DBGrid_huanhuo);
    outer->addWidget(gridBox, 1);

    auto* Frame3 = new QWidget(Frame1);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    auto* totals = new QHBoxLayout(Frame3);
    SumMonenyLab = new QLabel(Frame3);
    SumMonenyLab->setObjectName(QStringLiteral("SumMonenyLab"));
    SumMonenyLab_s = new QLabel(Frame3);
    SumMonenyLab_s->setObjectName(QStringLiteral("SumMonenyLab_s"));
    totals->addWidget(new QLabel(QStringLiteral("理论换货金额统计："), Frame3));
    totals->addWidget(SumMonenyLab);
    totals->addStretch();
    totals->addWidget(new QLabel(QStringLiteral("剩余换货金额统计："), Frame3));
    totals->addWidget(SumMonenyLab_s);
    outer->addWidget(Frame3);
}

QWidget* saler_huanhuo::buildPanel(QWidget* parent)
{
    Frame_huanhuo = new QWidget(parent);
    Frame_huanhuo->setObjectName(QStringLiteral("Frame_huanhuo"));
    // A child widget does not paint its background by default, so without this the conditions in
    // the same cell would show through the panel.
    Frame_huanhuo->setAutoFillBackground(true);
    auto* panel = new QVBoxLayout(Frame_huanhuo);

    auto* top = new QHBoxLayout;
    auto* Frame_saler = new QGroupBox(Frame_huanhuo);
    Frame_saler->setObjectName(QStringLiteral("Frame_saler"));
    auto* card = new QHBoxLayout(Frame_saler);
    txtsaler = textBox("txtsaler", Frame_saler);
    txttele = textBox("txttele", Frame_saler);
    txtfax = textBox("txtfax", Frame_saler);
    txtaddress = textBox("txtaddress", Frame_saler);
    for (auto [caption, box] : {std::pair{"经销商", txtsaler}, {"电话", txttele}, {"传真", txtfax}, {"地址", txtaddress}}) {
        card->addWidget(new QLabel(QString::fromUtf8(caption), Frame_saler));
        card->addWidget(box, 1);
    }
    top->addWidget(Frame_saler, 1);
    auto* cmdexit = button("cmdexit", QStringLiteral("返回(&E)"), Frame_huanhuo);
    connect(cmdexit, &QPushButton::clicked, this, &saler_huanhuo::cmdexit_Click);
    top->addWidget(cmdexit);
    panel->addLayout(top);

    auto* areas = new QHBoxLayout;
    areas->addWidget(buildReturnedArea(Frame_huanhuo));
    areas->addWidget(buildReceivedArea(Frame_huanhuo));
    panel->addLayout(areas, 1);
    // Qt remembers an explicit hide(), so showing the window later does not bring up the panel
    // together with its siblings.
    Frame_huanhuo->hide();
    return Frame_huanhuo;
}

QGroupBox* saler_huanhuo::buildReturnedArea(QWidget* parent)
{
    // The price at index 2 and the amount at index 4 are money; the quantity at index 3 stays a
    // plain number.
    returned_ = new ScratchModel(QStringLiteral("saler_huanhuo_tui_temp"),
                                 {QStringLiteral("条码"), QStringLiteral("产品名称"), QStringLiteral("单价"),
                                  QStringLiteral("数量"), QStringLiteral("金额")},
                                 {2, 4}, this);
    QGroupBox* area = goodsArea({"Frame_tuihuo", "经销商退货区", "Frame4", "txtbarcode_tui", "combo_name_tui", "Frame5",
                                 "combo_barcode_tui", "txtnumber_tui", "Frame6", "cmdSelect_tui", "cmdAdd_tui",
                                 "cmdXiugai_tui", "cmdDel_tui", "DBGrid_tui"},
                                returned_, parent);
    // goodsArea() returns just the outer frame, so the widgets are fetched by object name. The
    // strings must equal those in the list above, because a name that does not match yields null
    // and the code below relies on finding each widget.
    txtbarcode_tui = area->findChild<QLineEdit*>(QStringLiteral("txtbarcode_tui"));
    combo_name_tui = area->findChild<QComboBox*>(QStringLiteral("combo_name_tui"));
    combo_barcode_tui = area->findChild<QComboBox*>(QStringLiteral("combo_barcode_tui"));
    shell::readFullWidthDigits(txtbarcode_tui);
    shell::readFullWidthDigits(combo_barcode_tui);
    txtnumber_tui = area->findChild<QLineEdit*>(QStringLiteral("txtnumber_tui"));
    connect(area->findChild<QPushButton*>(QStringLiteral("cmdSelect_tui")), &QPushButton::clicked, this,
            &saler_huanhuo::cmdSelect_tui_Click);
    connect(area->findChild<QPushButton*>(QStringLiteral("cmdAdd_tui")), &QPushButton::clicked, this,
            &saler_huanhuo::cmdAdd_tui_Click);
    auto* sum = new QHBoxLayout;
    auto* lblmoneny_tui = new QLabel(area);
    lblmoneny_tui->setObjectName(QStringLiteral("lblmoneny_tui"));
    sum->addWidget(new QLabel(QStringLiteral("金额统计："), area));
    sum->addWidget(lblmoneny_tui, 1);
    // The cast holds because goodsArea() gives its frame a QVBoxLayout; a different layout there
    // means changing this line too. The sum row lands below the grid.
    static_cast<QVBoxLayout*>(area->layout())->addLayout(sum);
    return area;
}

// Laid out like the returned-goods area; nothing in it works yet.
QGroupBox* saler_huanhuo::buildReceivedArea(QWidget* parent)
{
    auto* none = new QStandardItemModel(0, 5, this);
    // Empty captions replace the section numbers that a QStandardItemModel shows by default.
    for (int c = 0; c < 5; ++c) none->setHeaderData(c, Qt::Horizontal, QString());
    QGroupBox* area = goodsArea({"Frame_jinhuo", "经销商进货区", "Frame7", "txtbarcode_jin", "combo_name_jin", "Frame8",
                                 "combo_barcode_jin", "txtnumber_jin", "Frame9", "Command4", "Command3", "Command2",
                                 "Command1", "DBGrid_jin"},
                                none, parent);
    combo_name_jin = area->findChild<QComboBox*>(QStringLiteral("combo_name_jin"));
    combo_barcode_jin = area->findChild<QComboBox*>(QStringLiteral("combo_barcode_jin"));
    shell::readFullWidthDigits(combo_barcode_jin);
    return area;
}

void saler_huanhuo::refuse(const ExchangeRefusal& r)
{
    msgbox::info(r.message);
    if (r.focus.isEmpty()) return;
    // The focus target is an object name searched among the window's children, so renaming a
    // widget can break the match with the refusals of ExchangeService. Without a match the user
    // still gets the message and the focus stays where it is.
    auto* box = findChild<QWidget*>(r.focus);
    if (!box) return;
    box->setFocus();
    if (!r.selectAll) return;
    // A combo keeps its text in an inner line edit, so the two types are tried separately; a
    // widget matches at most one of them.
    if (auto* e = qobject_cast<QLineEdit*>(box)) e->selectAll();
    if (auto* c = qobject_cast<QComboBox*>(box)) c->lineEdit()->selectAll();
}

void saler_huanhuo::toolbar_ButtonClick(const QString& key)
{
    if (key == QLatin1String("save") || key == QLatin1String("cancel")) vShowUnfinishedNotice();
    else if (key == QLatin1String("exchange")) vOpenExchangePanel();
    else if (key == QLatin1String("sql")) vRunAllowanceQuery();
    else if (key == QLatin1String("exit")) close();
}

// A list fill that fails (a table or column missing) leaves the list empty.
void saler_huanhuo::vFillComboFromTable(db::Database& db, const QString& table, const QString& field, QComboBox* combo)
{
    // Declared outside the try so that a failure still reaches setList, which then removes the old
    // items as well.
    QStringList values;
    try {
        values = distinctColumnValues(db, table, field, field);
    } catch (const db::DbError&) {
    }
    setList(combo, values);
}

void saler_huanhuo::vResetExchangeConditions()
{
    // This clears the typed text; the lists behind the combos remain.
    for (QComboBox* c : {combo_Saler, combo_Barcode, combo_OrderNo}) c->setEditText(QString());
    txtHuolv->clear();
    txtTime->clear();
    // The two radio buttons share one parent, so checking this one unchecks Option_Yes.
    Option_No->setChecked(true);
}

void saler_huanhuo::vShowExchangeTotals()
{
    // Stays 0 when the sum cannot be read, so the label then shows a zero amount without an error
    // message.
    double total = 0;
    try {
        total = svc_.allowanceTotal();
    } catch (const db::DbError&) {
    }
    SumMonenyLab->setText(fmtMoney(total));
    // No remaining allowance is computed yet.
    SumMonenyLab_s->setText(fmtMoney(0));
}

void saler_huanhuo::vShowUnfinishedNotice() { msgbox::info(QStringLiteral("本换货系统还未完成！")); }

void saler_huanhuo::vRunAllowanceQuery()
{
    // The texts are taken once, so the check and the calculation see the same input.
    const AllowanceConditions c{txtHuolv->text(), txtTime->text(), combo_Saler->currentText(),
                                combo_OrderNo->currentText(), combo_Barcode->currentText()};
    // The check comes before the wait cursor is set, so this early return has nothing to restore.
    if (auto r = ExchangeService::checkAllowance(c)) return refuse(*r);
    // Override cursors stack in Qt, so this call needs its one restore below. The result of
    // guarded() is not tested, so the restore, the reload and the total also follow a run that
    // reports failure.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    shell::guarded([&] { svc_.runAllowance(c, shell::today()); });
    QApplication::restoreOverrideCursor();
    allowance_->select();
    vShowExchangeTotals();
}

void saler_huanhuo::setConditionsEnabled(bool enabled)
{
    // The list type is spelled out because the four pointers have different classes and no common
    // type would be deduced. With the toolbar in the list, neither a second opening nor a query
    // can be started from it while the panel is open.
    for (QWidget* w : std::initializer_list<QWidget*>{Frame_tiaojian, Frame_shifou, DBGrid_huanhuo, toolbar})
        w->setEnabled(enabled);
}

void saler_huanhuo::vOpenExchangePanel()
{
    ExchangeService::Lookup found;
    // A failed or refused look-up returns before anything has changed, so the panel stays closed
    // and the conditions remain usable.
    if (!shell::guarded([&] { found = svc_.findDistributor(combo_Saler->currentText()); })) return;
    if (found.refusal) return refuse(*found.refusal);
    // A name that several distributors carry leaves the card as it was.
    if (found.card) {
        const std::pair<QLineEdit*, QString> card[] = {{txtsaler, found.card->name},
                                                        {txttele, found.card->tele},
                                                        {txtfax, found.card->fax},
                                                        {txtaddress, found.card->address}};
        for (const auto& [box, value] : card)
            if (!value.isEmpty()) box->setText(value);
    }
    // The conditions are locked before the panel covers them, since covered widgets could still be
    // reached by keyboard. cmdexit_Click undoes both steps.
    setConditionsEnabled(false);
    Frame_huanhuo->show();
    Frame_huanhuo->raise();
    db::Database& main = shell::mainDb();
    // The lists are read again at each opening, so they follow the current stock: the
    // distributor's for the goods it returns, the company's for the goods it receives. A fill also
    // clears the text left in its combo.
    vFillComboFromTable(main, StockBook::stockTable(Book::Distributor), QStringLiteral("Barcode"), combo_barcode_tui);
    vFillComboFromTable(main, StockBook::stockTable(Book::Company), QStringLiteral("Barcode"), combo_barcode_jin);
    vFillComboFromTable(main, StockBook::stockTable(Book::Distributor), QStringLiteral("m_huohao"), combo_name_tui);
    vFillComboFromTable(main, StockBook::stockTable(Book::Company), QStringLiteral("m_huohao"), combo_name_jin);
    // The returned-goods grid shows the emptied table at the next add.
    shell::guarded([this] { svc_.clearExchangeGoods(); });
}

void saler_huanhuo::cmdexit_Click()
{
    setConditionsEnabled(true);
    // The panel is hidden, not destroyed, so the card and the number box keep their contents until
    // the next opening.
    Frame_huanhuo->hide();
}

void saler_huanhuo::cmdSelect_tui_Click()
{
    // Stays empty when the search fails, so the combo does not keep the barcodes of an earlier
    // search. A successful search replaces the full list that was filled when the panel opened.
    QStringList barcodes;
    shell::guarded([&] { barcodes = svc_.returnedBarcodes(txtbarcode_tui->text(), combo_name_tui->currentText()); });
    setList(combo_barcode_tui, barcodes);
}

void saler_huanhuo::cmdAdd_tui_Click()
{
    // Two outcomes are kept apart: false from guarded() means the call did not finish, while a
    // filled optional is the service's answer that the input is not acceptable.
    std::optional<ExchangeRefusal> refused;
    if (!shell::guarded([&] {
            // The distributor is read from the card and not from combo_Saler, so the service works
            // with the name the panel shows.
            refused = svc_.addReturned(combo_barcode_tui->currentText(), txtnumber_tui->text(), txtsaler->text());
        }))
        return;
    if (refused) return refuse(*refused);
    // Reached when nothing was refused, so a rejected add leaves the grid as it was.
    returned_->select();
}

} // namespace documents
