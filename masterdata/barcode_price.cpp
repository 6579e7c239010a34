/*
 * Keeps one query, query_, and fills the list from it; a search, its cancelling and a header click
 * each replace query_ and read the list again. Adding or editing unlocks the boxes, locks the list
 * and leaves only save and cancel enabled until the entry ends. bAdding tells the save whether to
 * write a new row or to update editingRow_, the row as it was read. Buttons are addressed by
 * position, so the toolbar's order is part of this logic. The combo of barcodes is filled apart
 * from the list and refreshed after writes.
 */
#include "masterdata/barcode_price.h"

#include "masterdata/entry_keys.h"
#include "masterdata/member.h"
#include "masterdata/window_parts.h"
#include "platform/db/database.h"
#include "platform/db/failure.h"
#include "platform/report/control.h"
#include "shell/connections.h"
#include "shell/entry_boxes.h"
#include "shell/formats.h"
#include "shell/keyed_toolbar.h"
#include "shell/module1.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace masterdata {

namespace {
// A blank price stays blank instead of turning into a formatted zero.
QString money(const QString& stored) { return stored.trimmed().isEmpty() ? QString() : fmtMoney(numVal(stored)); }

// The values are model columns: they must keep the order of the grid's headings and of the items
// appended in vRequeryPriceList.
enum Column { cBarcode, cName, cCost, cPrice, cDiscount };
} // namespace

Barcode_Price::Barcode_Price(QWidget* parent) : QWidget(parent), list_(shell::productDb(), shell::mainDb())
{
    setAttribute(Qt::WA_DeleteOnClose);
    buildWindow();
    Form_Load();
}

void Barcode_Price::buildWindow()
{
    setObjectName(QStringLiteral("Barcode_Price"));
    setWindowTitle(QStringLiteral("条码价格对照表"));
    auto* outer = new QVBoxLayout(this);
    auto* frame4 = new QWidget(this);
    frame4->setObjectName(QStringLiteral("Frame4"));
    auto* titleRow = new QHBoxLayout(frame4);
    titleRow->addWidget(titleLabel(QStringLiteral("Barcode-Price对照表"), QStringLiteral("labhead"), frame4));
    outer->addWidget(frame4);

    auto* body = new QHBoxLayout;
    outer->addLayout(body, 1);
    auto* addFrm = new QGroupBox(QStringLiteral("添加"), this);
    addFrm->setObjectName(QStringLiteral("addFrm"));
    auto* side = new QVBoxLayout(addFrm);
    auto* form = new QFormLayout;
    side->addLayout(form);
    // The object name is more than a label: vSavePriceRecord finds the box to focus by the name
    // that list_.check returns.
    auto box = [&](const char* name, const char* label, const char* labelName) {
        auto* e = new QLineEdit(addFrm);
        e->setObjectName(QString::fromLatin1(name));
        auto* l = new QLabel(QString::fromUtf8(label), addFrm);
        l->setObjectName(QString::fromLatin1(labelName));
        form->addRow(l, e);
        return e;
    };
    txtBarcode = box("txtBarcode", "条    码", "Label1");
    shell::readFullWidthDigits(txtBarcode);
    TxtName = box("TxtName", "名    称", "Label2");
    costPrice = box("costPrice", "成本价格", "Label3");
    txtprice = box("txtprice", "销售价格", "Label4");
    discounttxt = box("discounttxt", "扣    率", "Label5");
    // The discount is kept by the tills' price records; this window shows no box for it.
    form->setRowVisible(discounttxt, false);

    sqlfrm = new QGroupBox(QStringLiteral("查询"), addFrm);
    sqlfrm->setObjectName(QStringLiteral("sqlfrm"));
    auto* sqlForm = new QFormLayout(sqlfrm);
    sqlbarcode = shell::readFullWidthDigits(shell::criterionBox(QStringLiteral("sqlbarcode"), sqlfrm));
    auto* label6 = new QLabel(QStringLiteral("条    码"), sqlfrm);
    label6->setObjectName(QStringLiteral("Label6"));
    sqlForm->addRow(label6, sqlbarcode);
    cmdsql = new QPushButton(QStringLiteral("查询(&S)"), sqlfrm);
    cmdsql->setObjectName(QStringLiteral("cmdsql"));
    cmdsqlcancel = new QPushButton(QStringLiteral("返回(E)"), sqlfrm);
    cmdsqlcancel->setObjectName(QStringLiteral("cmdsqlcancel"));
    auto* sqlButtons = new QHBoxLayout;
    sqlButtons->addWidget(cmdsql);
    sqlButtons->addWidget(cmdsqlcancel);
    sqlForm->addRow(sqlButtons);
    side->addWidget(sqlfrm);
    side->addStretch(1);
    connect(cmdsql, &QPushButton::clicked, this, &Barcode_Price::cmdsql_Click);
    connect(cmdsqlcancel, &QPushButton::clicked, this, &Barcode_Price::cmdsqlcancel_Click);

    Toolbar2 = shell::keyedToolbar(QStringLiteral("Toolbar2"),
                                   {{"save", "保存"}, {"cancel", "取消"}, {"add", "增加"}, {"edit", "修改"},
                                    {"del", "删除"}, {"print", "打印"}, {"sql", "查询"}, {"exit", "返回"}},
                                   addFrm, [this](const QString& k) { Toolbar2_ButtonClick(k); });
    // Positions 0 and 1 are save and cancel, and 2 onwards the other commands. setButtons,
    // Form_Load and cmdsqlcancel_Click rely on this, so a new key belongs after the first two.
    buttons_ = Toolbar2->actions();
    side->addWidget(Toolbar2);
    body->addWidget(addFrm);

    auto* frame1 = new QGroupBox(this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto* gridBox = new QVBoxLayout(frame1);
    DBGrid1 = listGrid({"条码", "名称", "成本价格", "销售价格", "扣率"}, &model_, frame1,
                       {CellFormat::Text, CellFormat::Text, CellFormat::Money, CellFormat::Money, CellFormat::Number});
    // A header emits sectionClicked only while its sections are clickable, so sorting depends on
    // this line.
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, &Barcode_Price::DBGrid1_HeadClick);
    gridBox->addWidget(DBGrid1);
    body->addWidget(frame1, 1);

    // Enter moves on only from a filled box. The chain runs barcode, name, cost, selling price,
    // and Enter in the last one saves.
    auto nextIfFilled = [](QLineEdit* self, std::function<void()> then) {
        return [self, then] {
            if (!self->text().trimmed().isEmpty()) then();
        };
    };
    auto focus = [](QWidget* w) { return [w] { w->setFocus(Qt::OtherFocusReason); }; };
    using A = KeyRule::Accept;
    installKeyRule(txtBarcode, {A::Every, 0, false, true, nextIfFilled(txtBarcode, focus(TxtName))});
    installKeyRule(TxtName, {A::Every, 0, false, true, nextIfFilled(TxtName, focus(costPrice))});
    installKeyRule(costPrice, {A::DigitsPoint, 0, false, false, nextIfFilled(costPrice, focus(txtprice))});
    installKeyRule(txtprice, {A::DigitsPoint, 0, false, false, nextIfFilled(txtprice, [this] { vSavePriceRecord(); })});
    installKeyRule(sqlbarcode, {A::Every, 0, false, true, [this] { cmdsql_Click(); }});
    // TxtName is left out because eventFilter treats every watched box other than the barcode as a
    // price and would format the name as a number.
    for (QLineEdit* e : {txtBarcode, costPrice, txtprice}) e->installEventFilter(this);
    resize(980, 520);
}

// Leaving a box: the barcode is looked up, the prices take the form "#0.00".
// Focus lost because another window (a message box) became active is not
// the user leaving the box.
bool Barcode_Price::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (watched == txtBarcode) txtBarcode_LostFocus();
            else if (auto* box = qobject_cast<QLineEdit*>(watched)) box->setText(formatPrice(box->text()));
        }
    }
    return QWidget::eventFilter(watched, e);
}

void Barcode_Price::Form_Load()
{
    // The default query must be in place before the list is read. The combo comes after it but
    // reads the whole price list by itself.
    query_ = PriceListQuery{};
    vRequeryPriceList();
    fillCombo();
    vClearPriceBoxes();
    setBoxesEnabled(false);
    sqlfrm->hide();
    buttons_[0]->setEnabled(false);
    buttons_[1]->setEnabled(false);
    // Without the price right the whole toolbar is off, and its buttons stay off whatever state
    // setButtons gives the single actions.
    Toolbar2->setEnabled(module1().gRightPrice);
}

void Barcode_Price::vRequeryPriceList()
{
    // Removing the rows keeps the headings, which clearing the model would drop. The current row
    // is lost with them, so the first row becomes current again below.
    model_->removeRows(0, model_->rowCount());
    for (const PriceRow& r : list_.rows(query_)) {
        model_->appendRow({new QStandardItem(r.barcode), new QStandardItem(r.name), new QStandardItem(money(r.costprice)),
                           new QStandardItem(money(r.price)), new QStandardItem(r.discount)});
    }
    if (model_->rowCount() > 0) DBGrid1->setCurrentIndex(model_->index(0, 0));
}

void Barcode_Price::fillCombo()
{
    // Clearing the combo also empties its edit text, and the first item added would take its
    // place, so what the user typed is kept here and put back last.
    const QString typed = sqlbarcode->currentText();
    sqlbarcode->clear();
    for (const PriceRow& r : list_.rows({PriceListQuery::Order::Barcode, std::nullopt})) sqlbarcode->addItem(r.barcode);
    sqlbarcode->setEditText(typed);
}

void Barcode_Price::vClearPriceBoxes()
{
    for (QLineEdit* e : {TxtName, txtBarcode, txtprice, costPrice, discounttxt}) e->clear();
}

void Barcode_Price::setBoxesEnabled(bool on)
{
    for (QLineEdit* e : {txtBarcode, TxtName, costPrice, txtprice}) e->setEnabled(on);
}

void Barcode_Price::setButtons(bool entry)
{
    // With entry true, positions 0 and 1 are enabled and 2 onwards disabled; with false it is the
    // other way round.
    for (int i = 0; i < buttons_.size(); ++i) buttons_[i]->setEnabled(i < 2 ? entry : !entry);
}

void Barcode_Price::setQueryControlsEnabled(bool on)
{
    // The casts give the braced list one element type; three different pointer types would not
    // compile here.
    for (QWidget* w : {static_cast<QWidget*>(sqlbarcode), static_cast<QWidget*>(cmdsql), static_cast<QWidget*>(cmdsqlcancel)})
        w->setEnabled(on);
}

int Barcode_Price::currentRow() const { return DBGrid1->currentIndex().row(); }

PriceRow Barcode_Price::rowAt(int r)
{
    // The shown prices are formatted; the stored row is read again by its barcode.
    const QString barcode = model_->index(r, cBarcode).data().toString();
    // The barcode is compared once more, so that only an exact match is taken, whatever the query
    // returns. If the row has gone meanwhile, the result carries the barcode and empty fields.
    for (const PriceRow& p : list_.rows({PriceListQuery::Order::Table, barcode}))
        if (p.barcode == barcode) return p;
    return PriceRow{barcode, {}, {}, {}, {}};
}

void Barcode_Price::Toolbar2_ButtonClick(const QString& key)
{
    if (key == u"save") vSavePriceRecord();
    else if (key == u"cancel") vCancelPriceEntry();
    else if (key == u"add") vBeginAddPrice();
    else if (key == u"edit") vBeginEditPrice();
    else if (key == u"del") vDeletePriceRecord();
    else if (key == u"sql") vOpenQueryFrame();
    else if (key == u"print") rpt();
    else if (key == u"exit") vCloseForm();
}

void Barcode_Price::vBeginAddPrice()
{
    // Must come before setButtons(true): closing the query frame turns save and cancel off and the
    // other buttons on. It also removes the filter, so an add starts from the whole list.
    if (sqlfrm->isVisible()) cmdsqlcancel_Click();
    setBoxesEnabled(true);
    setButtons(true);
    // With the list locked, neither the current row nor the sort order can be changed by the user
    // during the entry.
    DBGrid1->setEnabled(false);
    txtBarcode->setFocus(Qt::OtherFocusReason);
    bAdding = true;
}

void Barcode_Price::vBeginEditPrice()
{
    if (model_->rowCount() == 0) return;
    if (const int r = currentRow(); r >= 0) {
        const PriceRow row = rowAt(r);
        // Kept until the save, where write gets it as the row being changed. The boxes are filled
        // from the stored values, not from the formatted cells.
        editingRow_ = row;
        txtBarcode->setText(row.barcode);
        TxtName->setText(row.name);
        txtprice->setText(row.price);
        costPrice->setText(row.costprice);
    }
    setButtons(true);
    setBoxesEnabled(true);
    TxtName->setFocus(Qt::OtherFocusReason);
    DBGrid1->setEnabled(false);
    // Unlike an add, an edit leaves the query frame open with its filter, so the edited row stays
    // listed. The frame is only locked, so that no search replaces the rows under the entry.
    if (sqlfrm->isVisible()) setQueryControlsEnabled(false);
    bAdding = false;
}

void Barcode_Price::vSavePriceRecord()
{
    // The entry is a copy of the boxes, so it can still be used for the cells after focus changes
    // or clearing.
    const PriceEntry e{txtBarcode->text(), TxtName->text(), costPrice->text(), txtprice->text()};
    try {
        // A refusal names its message, icon and box. The entry stays open with everything typed,
        // and nothing has been written.
        if (const auto r = list_.check(e)) {
            msgbox::info(r->message, r->icon);
            if (QLineEdit* box = findChild<QLineEdit*>(r->focus)) box->setFocus(Qt::OtherFocusReason);
            return;
        }
        // No row means insert; otherwise the row read at the start of the edit goes along, so that
        // a change made elsewhere can end in RowChangedMeanwhile.
        list_.write(e, bAdding ? std::nullopt : std::optional<PriceRow>(editingRow_));
    } catch (const RowChangedMeanwhile& changed) {
        // Another program renamed, changed or deleted the row: the entry
        // ends and the list shows what is stored.
        msgbox::info(changed.refusal, msgbox::Icon::Information);
        endEntry();
        vRequeryPriceList();
        return;
    } catch (const db::DbError& failed) {
        // The boxes stay filled and unlocked after a failed write, so the user can save again or
        // cancel.
        db::showFailure(kWriteFailed, failed, msgbox::Icon::Information);
        return;
    }
    if (bAdding) {
        // Reading the list again puts the new row where the current order has it. The first row
        // becomes current, not the new one.
        vRequeryPriceList();
    } else if (const int r = currentRow(); r >= 0) {
        // The edited row stays current and shows what was stored.
        const QString b = e.barcode.trimmed();
        model_->item(r, cBarcode)->setText(b);
        model_->item(r, cName)->setText(e.name.trimmed());
        model_->item(r, cCost)->setText(money(formatPrice(e.costPrice)));
        model_->item(r, cPrice)->setText(money(formatPrice(e.price)));
        model_->item(r, cDiscount)->setText(QStringLiteral("1"));
    }
    endEntry();
    // An add or a changed barcode alters the choices for a search, so the combo is filled again.
    fillCombo();
}

void Barcode_Price::endEntry()
{
    // Emptied before they are locked: disabling the focused box makes it lose the focus, and with
    // the barcode already gone txtBarcode_LostFocus has nothing to look up.
    vClearPriceBoxes();
    setBoxesEnabled(false);
    setButtons(false);
    DBGrid1->setEnabled(true);
    // Only an edit can have locked an open query frame, since vBeginAddPrice closes it.
    if (!bAdding && sqlfrm->isVisible()) setQueryControlsEnabled(true);
}

void Barcode_Price::vCancelPriceEntry()
{
    // Answering no leaves the entry as it was. Nothing is written before a save, so the list needs
    // no new read after a cancel.
    if (!msgbox::ask(QStringLiteral("确定要取消吗？"))) return;
    vClearPriceBoxes();
    setBoxesEnabled(false);
    setButtons(false);
    DBGrid1->setEnabled(true);
    if (sqlfrm->isVisible()) setQueryControlsEnabled(true);
}

void Barcode_Price::vDeletePriceRecord()
{
    if (model_->rowCount() == 0) return;
    if (!msgbox::ask(QStringLiteral("确定要删除当前的记录吗？"))) return;
    const int r = currentRow();
    if (r < 0) return;
    try {
        // False means that no such row was left to delete, which is not a database failure; that
        // one arrives as an exception.
        if (!list_.remove(model_->index(r, cBarcode).data().toString())) {
            // Another program deleted or renamed it: show what is stored.
            vRequeryPriceList();
            fillCombo();
            return;
        }
    } catch (const db::DbError& failed) {
        db::showFailure(kWriteFailed, failed, msgbox::Icon::Information);
        return;
    }
    // Taking out the one row saves a new read and keeps the user's place. With five rows, deleting
    // row 2 makes the old row 3 current at index 2; deleting row 4 leaves four rows, 4 < 4 fails
    // and none is current.
    model_->removeRow(r);
    // The following row becomes current; after the last row there is none.
    DBGrid1->setCurrentIndex(r < model_->rowCount() ? model_->index(r, 0) : QModelIndex());
    fillCombo();
}

void Barcode_Price::vOpenQueryFrame()
{
    sqlfrm->show();
    setQueryControlsEnabled(true);
    sqlbarcode->setFocus(Qt::OtherFocusReason);
}

void Barcode_Price::cmdsql_Click()
{
    // A search replaces the whole query, so an order chosen by a header click goes back to the
    // table's own.
    query_ = PriceListQuery{PriceListQuery::Order::Table, sqlbarcode->currentText().trimmed()};
    vRequeryPriceList();
}

void Barcode_Price::cmdsqlcancel_Click()
{
    sqlfrm->hide();
    sqlbarcode->setEditText(QString());
    // No barcode in the query means no filter. The button states set below are those of
    // setButtons(false).
    query_ = PriceListQuery{PriceListQuery::Order::Table, std::nullopt};
    vRequeryPriceList();
    buttons_[0]->setEnabled(false);
    buttons_[1]->setEnabled(false);
    for (int i = 2; i < buttons_.size(); ++i) buttons_[i]->setEnabled(true);
}

void Barcode_Price::DBGrid1_HeadClick(int column)
{
    using O = PriceListQuery::Order;
    // Left unset on purpose of the switch: each case that goes on assigns it, and the default
    // returns before it is read.
    O order;
    switch (column) {
    case cBarcode: order = O::Barcode; break;
    case cName: order = O::Name; break;
    case cPrice: order = O::Price; break;
    case cDiscount: order = O::Discount; break;
    default: return; // 成本价格 leaves the order as it is
    }
    // Sorting carries no barcode over, so a click on a header lists every row again even after a
    // search.
    query_ = PriceListQuery{order, std::nullopt};
    vRequeryPriceList();
}

void Barcode_Price::txtBarcode_LostFocus()
{
    const QString b = txtBarcode->text().trimmed();
    if (b.isEmpty() || !txtBarcode->isEnabled()) return;
    try {
        // This is only an early notice and does not hold the user in the box; list_.check decides
        // at the save. A failed lookup is passed over for the same reason.
        if (list_.exists(b)) msgbox::info(QStringLiteral("该条码已定义过！"), msgbox::Icon::None);
    } catch (const db::DbError&) {
    }
}

// Element 0 of the window's report control array.
report::ReportControl& Barcode_Price::Report1()
{
    // Made at the first print and reused by later ones.
    if (!report_) report_ = std::make_unique<report::ReportControl>();
    return *report_;
}

// Defined here, where ReportControl is a complete type; the header only declares it, and
// unique_ptr could not delete it there.
Barcode_Price::~Barcode_Price() = default;

void Barcode_Price::rpt()
{
    if (model_->rowCount() == 0) {
        msgbox::info(QStringLiteral("没有可打印的单！"), msgbox::Icon::None);
        return;
    }
    // The template reads the price list from the product database itself:
    // neither the query frame's filter nor the sort order reaches the print.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The data file, template and window state are set before start(). The wait cursor covers only
    // this setup, and each override needs its own restore.
    report::ReportControl& r = Report1();
    r.setDataFile(module1().gProductDbPath);
    r.setReportFileName(report::templateFile(shell::programFolder(), QStringLiteral("barcode_price.rpt")));
    r.setWindowState(report::ReportControl::Maximized);
    QApplication::restoreOverrideCursor();
    r.start();
}

void Barcode_Price::vCloseForm() { close(); }

} // namespace masterdata
