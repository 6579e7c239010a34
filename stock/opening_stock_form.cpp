/*
 * Runs the opening-stock window for whichever side its member describes: a grid over the staging
 * table, an entry frame and a query frame floating above it, and a toolbar. The window holds no
 * data of its own: entries, deletions, queries and the carry go through service_, after which
 * vShowOpeningTotals reads grid and totals again under filter_. cmdbl1 tells cmdok_Click whether
 * the entry frame adds or edits, and editedRow_ keeps the row an edit began on. Opening a frame
 * locks the toolbar, so each way out of a frame has to unlock it. The party boxes exist just for
 * sides with a party master and are null for the company.
 */
#include "shell/entry_boxes.h"
#include "shell/keyed_toolbar.h"
#include "stock/opening_stock_form.h"

#include "documents/document_query_form.h"
#include "documents/txtform_commands.h"
#include "platform/db/database.h"
#include "platform/db/query_model.h"
#include "platform/msgbox/msgbox.h"
#include "shell/changed_elsewhere.h"
#include "shell/connections.h"
#include "shell/gridcells.h"
#include "shell/windowregistry.h"
#include "shell/work_progress.h"
#include "stock/form_parts.h"
#include "stock/frame_drag.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace stock {

namespace {

// Adds the button to the given layout and hands it back, so that the caller can connect it in the
// same expression.
QPushButton* button(const char* name, const QString& caption, QWidget* parent, QLayout* layout)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    layout->addWidget(b);
    return b;
}

} // namespace

// m_ and service_ refer to the member rather than to a copy made here, so the descriptor must
// outlive the window; the static ones behind openingStockMembers do.
opening_stock_form::opening_stock_form(const OpeningStockMember& member, QWidget* parent)
    : QWidget(parent), m_(member), service_(shell::mainDb(), shell::productDb(), member)
{
    setObjectName(m_.window);
    setWindowTitle(m_.caption);
    setAttribute(Qt::WA_DeleteOnClose);
    const PartyMaster* party = m_.side().party;
    auto* root = new QVBoxLayout(this);
    labhead = new QLabel(m_.caption, this);
    labhead->setObjectName("labhead");
    labhead->setAlignment(Qt::AlignCenter);
    root->addWidget(labhead);

    model_ = new db::QueryModel(shell::mainDb(), this);
    // In the column order of vShowOpeningTotals: barcode, price, quantity, subtotal. A party side
    // puts the name in front in both places; if just one of them did, each format would land one
    // column off.
    QList<CellFormat> formats{CellFormat::Text, CellFormat::Price, CellFormat::Text, CellFormat::Money};
    if (party) formats.prepend(CellFormat::Text);
    model_->setFormatter(shell::cellFormatter(formats));
    DBGrid1 = shell::makeGridView("DBGrid1", model_, this);
    root->addWidget(DBGrid1, 1);

    QStringList barcodes, parties;
    // The lists are a help for typing, so a failed read does not keep the window from opening. The
    // barcodes are read first and survive a failure on the party names.
    try {
        barcodes = documents::distinctColumnValues(shell::productDb(), "bar", "Barcode", "Barcode");
        if (party) parties = documents::distinctColumnValues(shell::mainDb(), party->table, "name");
    } catch (const db::DbError&) {
    }
    // The entry frame.
    Frame2 = new QGroupBox(this);
    Frame2->setObjectName("Frame2");
    auto* entry = new QFormLayout(Frame2);
    if (party) {
        namecom = shell::criterionBox("namecom", parties, Frame2);
        entry->addRow(party->word + QStringLiteral("名称"), namecom);
        namecom->installEventFilter(this);
    }
    barcodecom = shell::criterionBox("barcodecom", barcodes, Frame2);
    shell::readFullWidthDigits(barcodecom);
    barcodecom->installEventFilter(this);
    pricetxt = new QLineEdit(Frame2);
    pricetxt->setObjectName("pricetxt");
    pricetxt->setReadOnly(true);
    // Whole pieces only: digits pass (full-width ones as digits), every other key is dropped.
    amounttxt = new shell::QuantityBox(0, Frame2);
    amounttxt->setObjectName("amounttxt");
    entry->addRow(QStringLiteral("条码"), barcodecom);
    entry->addRow(QStringLiteral("价格"), pricetxt);
    entry->addRow(QStringLiteral("数量"), amounttxt);
    auto* entryButtons = new QHBoxLayout;
    connect(button("cmdok", QStringLiteral("确定(&Q)"), Frame2, entryButtons), &QPushButton::clicked, this,
            &opening_stock_form::cmdok_Click);
    connect(button("cmdcancel", QStringLiteral("放弃(&E)"), Frame2, entryButtons), &QPushButton::clicked, this,
            &opening_stock_form::cmdcancel_Click);
    entry->addRow(entryButtons);
    connect(amounttxt, &QLineEdit::returnPressed, this, &opening_stock_form::cmdok_Click);

    // The query frame.
    sqlfrm = new QGroupBox(this);
    sqlfrm->setObjectName("sqlfrm");
    auto* query = new QFormLayout(sqlfrm);
    barcodecom1 = shell::criterionBox("barcodecom1", barcodes, sqlfrm);
    shell::readFullWidthDigits(barcodecom1);
    query->addRow(QStringLiteral("条码"), barcodecom1);
    if (party) {
        namecom2 = shell::criterionBox("namecom2", parties, sqlfrm);
        query->addRow(party->word + QStringLiteral("名称"), namecom2);
    }
    auto* queryButtons = new QHBoxLayout;
    connect(button("sqlcmd", party ? QStringLiteral("确定") : QStringLiteral("确定(&Y)"), sqlfrm, queryButtons),
            &QPushButton::clicked, this, &opening_stock_form::sqlcmd_Click);
    connect(button("sqlcancel", party ? QStringLiteral("返回") : QStringLiteral("返回(&F)"), sqlfrm, queryButtons),
            &QPushButton::clicked, this, &opening_stock_form::sqlcancel_Click);
    query->addRow(queryButtons);
    // Both frames float over the grid, where the user can drag them.
    for (QGroupBox* frame : {Frame2, sqlfrm}) {
        // The frames are children of the window but in no layout, so nothing else gives them a
        // size that fits their boxes.
        frame->adjustSize();
        dragOntoGrid(frame, DBGrid1);
    }

    auto* bottom = new QHBoxLayout;
    Toolbar2 = shell::keyedToolbar(QStringLiteral("Toolbar2"),
                                   {{"add", "新增", "新增", [this] { vBeginAddEntry(); }},
                                    {"edit", "修改", "修改", [this] { vBeginEditEntry(); }},
                                    {"del", "删除", "删除", [this] { vDeleteEntry(); }},
                                    {"sql", "查询", "查询", [this] { vOpenQueryFrame(); }},
                                    {"reflash", "刷新", "刷新", [this] { cmdreflash_click(); }},
                                    {"caiji", "采集", "采集器输入", [this] { vImportCollectorData(); }},
                                    {"print", "打印", "打印"},
                                    {"daoru", "导入", m_.importTip, [this] { vTransferOpeningStock(); }},
                                    {"exit", "返回", "返回", [this] { close(); }}},
                                   this);
    bottom->addWidget(Toolbar2, 1);
    SumAmountLab = new QLabel(this);
    SumAmountLab->setObjectName("SumAmountLab");
    SumMonenyLab = new QLabel(this);
    SumMonenyLab->setObjectName("SumMonenyLab");
    bottom->addWidget(new QLabel(QStringLiteral("数量总计:"), this));
    bottom->addWidget(SumAmountLab);
    bottom->addWidget(new QLabel(QStringLiteral("金额总计:"), this));
    bottom->addWidget(SumMonenyLab);
    root->addLayout(bottom);

    // The entry boxes stay disabled until vBeginAddEntry or vBeginEditEntry enables them.
    for (QWidget* w : {static_cast<QWidget*>(barcodecom), static_cast<QWidget*>(pricetxt), static_cast<QWidget*>(amounttxt)})
        w->setEnabled(false);
    pricetxt->setText(QStringLiteral(" "));
    amounttxt->setText(QStringLiteral(" "));
    Frame2->hide();
    sqlfrm->hide();
    resize(760, 560);
    // Comes last because it fills the model and both total labels, which must exist by now.
    vShowOpeningTotals();
}

void opening_stock_form::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Every resize brings the entry frame back to the middle; the query frame sits where it does.
    centreInParent(Frame2);
    sqlfrm->move(Frame2->pos());
}

QAction* opening_stock_form::toolbarButton(const QString& key) const { return shell::toolbarKey(Toolbar2, key); }

void opening_stock_form::setToolbar(bool enabled)
{
    // Takes in every action directly under the toolbar, "返回" too: while a frame is open, its own
    // buttons are the way on.
    for (QAction* a : Toolbar2->findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly)) a->setEnabled(enabled);
}

bool opening_stock_form::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter walks through the entry: party, barcode, quantity, and from there
            // returnPressed saves. For the company namecom is null and matches no watched object.
            if (watched == namecom) barcodecom->setFocus();
            if (watched == barcodecom) barcodecom_LostFocus();
            // Enter is used up here, so the combo box does not act on it as well.
            if (watched == namecom || watched == barcodecom) return true;
        }
    } else if (event->type() == QEvent::FocusOut && watched == barcodecom) {
        barcodecom_LostFocus();
    }
    return QWidget::eventFilter(watched, event);
}

void opening_stock_form::vShowOpeningTotals()
{
    const PartyMaster* party = m_.side().party;
    QStringList fields{"barcode", "price", "amount1", "summoneny"};
    QStringList captions{QStringLiteral("条码"), QStringLiteral("价格"), QStringLiteral("数量"), QStringLiteral("小计")};
    if (party) fields.prepend("name"), captions.prepend(party->word + QStringLiteral("名称"));
    // filter_.where is pasted straight behind WHERE and must not be empty; its values travel as
    // arguments in the order of its question marks. The rowid is read along without being a shown
    // column, because shownRow needs it to identify a row, and ordering by it gives a steady list.
    model_->setQuery(fields, captions, m_.side().staging + QStringLiteral(" WHERE ") + filter_.where, filter_.args,
                     QStringLiteral("rowid"), {QStringLiteral("rowid")});
    try {
        // Summed under the same filter as the grid, so after a query the totals are those of the
        // rows found, not of the whole list.
        const StockTotals t = service_.totals(filter_);
        SumAmountLab->setText(fmtQty(t.quantity));
        SumMonenyLab->setText(fmtMoney(t.money));
    } catch (const db::DbError&) {
    }
}

void opening_stock_form::cmdreflash_click()
{
    filter_ = {};
    vShowOpeningTotals();
}

void opening_stock_form::barcodecom_LostFocus()
{
    const QString b = barcodecom->currentText().trimmed();
    // A box that cmdcancel_Click filled with a single space counts as empty here, so leaving it
    // raises no message.
    if (b.isEmpty()) return;
    const auto price = service_.price(b);
    if (!price) {
        pricetxt->setText(QStringLiteral("0"));
        msgbox::info(QStringLiteral("没有此条码的相关信息，请先输入此条码的信息"), msgbox::Icon::Warning);
        return;
    }
    // For display: save looks the price up again and does not take it from this box.
    pricetxt->setText(fmtMoney(*price));
    amounttxt->setFocus();
}

void opening_stock_form::vBeginAddEntry()
{
    // The grid stays enabled while adding, unlike in an edit, since no shown row is tied to the
    // entry.
    cmdbl1 = true;
    setToolbar(false);
    for (QWidget* w : {static_cast<QWidget*>(barcodecom), static_cast<QWidget*>(pricetxt), static_cast<QWidget*>(amounttxt)})
        w->setEnabled(true);
    Frame2->setTitle(QStringLiteral("添加记录"));
    Frame2->show();
    barcodecom->setFocus();
}

void opening_stock_form::vBeginEditEntry()
{
    cmdbl1 = false;
    const int row = shell::currentRow(DBGrid1);
    if (model_->rowCount() == 0 || row < 0) return;
    for (QWidget* w : {static_cast<QWidget*>(barcodecom), static_cast<QWidget*>(pricetxt), static_cast<QWidget*>(amounttxt)})
        w->setEnabled(true);
    // Kept from the raw values, not the formatted cells: save compares them with the stored row
    // and refuses the edit if another program changed or deleted it meanwhile.
    editedRow_ = shownRow(row);
    barcodecom->setEditText(model_->raw(row, "barcode").toString());
    pricetxt->setText(model_->raw(row, "price").toString());
    amounttxt->setText(model_->raw(row, "amount1").toString());
    if (namecom) namecom->setEditText(model_->raw(row, "name").toString());
    Frame2->setTitle(QStringLiteral("修改记录"));
    Frame2->show();
    amounttxt->setFocus();
    // Locked until the edit ends, so that the selection stays on the row being edited; cmdok_Click
    // and cmdcancel_Click release it.
    DBGrid1->setEnabled(false);
    setToolbar(false);
}

OpeningStock::ShownRow opening_stock_form::shownRow(int row) const
{
    return {model_->raw(row, "rowid").toLongLong(), model_->raw(row, "barcode").toString(), model_->raw(row, "amount1"),
            m_.side().party ? model_->raw(row, "name").toString() : QString()};
}

void opening_stock_form::cmdok_Click()
{
    bool added = false;
    // With cmdbl1 set, the quantity is added to a row of the same barcode and party: 5 stored and
    // 3 typed give 8. In an edit the 3 replaces the 5. An addition passes no shown row, because
    // editedRow_ may still hold one from an earlier edit, and save would check against it.
    const Said s = service_.save({cmdbl1, barcodecom->currentText(), amounttxt->text(),
                                  namecom ? namecom->currentText() : QString(),
                                  cmdbl1 ? std::nullopt : editedRow_},
                                 &added);
    if (!s.ok()) {
        msgbox::info(s.text, s.icon);
        if (s.text == shell::kChangedElsewhere) {
            // The row went or changed meanwhile: the grid shows what is stored now.
            cmdcancel_Click();
            vShowOpeningTotals();
        }
        return;
    }
    vShowOpeningTotals();
    barcodecom->setEditText(QString());
    pricetxt->setText(QString());
    amounttxt->setText(QString());
    // Adding goes on with the next barcode in the open frame, and the party name is left standing
    // for it. An edit is done after one row and closes the frame.
    if (cmdbl1) {
        barcodecom->setFocus();
        return;
    }
    Frame2->hide();
    setToolbar(true);
    DBGrid1->setEnabled(true);
}

void opening_stock_form::cmdcancel_Click()
{
    // Blanked before the boxes are disabled: should the barcode box lose the focus on the way, its
    // look-up meets a blank and returns.
    for (QLineEdit* e : {pricetxt, amounttxt}) e->setText(QStringLiteral(" "));
    barcodecom->setEditText(QStringLiteral(" "));
    for (QWidget* w : {static_cast<QWidget*>(barcodecom), static_cast<QWidget*>(pricetxt), static_cast<QWidget*>(amounttxt)})
        w->setEnabled(false);
    if (namecom) namecom->setEditText(QString());
    setToolbar(true);
    Frame2->hide();
    DBGrid1->setEnabled(true);
}

void opening_stock_form::vDeleteEntry()
{
    const int row = shell::currentRow(DBGrid1);
    if (model_->rowCount() == 0 || row < 0) {
        msgbox::info(QStringLiteral("没有可以删除的记录"), msgbox::Icon::Information);
        return;
    }
    if (!msgbox::ask(QStringLiteral("你确定要删除吗?"), msgbox::Icon::None)) return;
    // remove deletes the row only if it is still stored as shown. The grid is read again after a
    // refusal too, so it then shows the present rows.
    if (const Said s = service_.remove(shownRow(row)); !s.ok()) msgbox::info(s.text, s.icon);
    vShowOpeningTotals(); // the totals follow the rows, also when the last one went
}

void opening_stock_form::vOpenQueryFrame()
{
    setToolbar(false);
    sqlfrm->show();
    barcodecom1->setFocus();
}

void opening_stock_form::sqlcmd_Click()
{
    StagingFilter f;
    // query writes f after its own check for a missing barcode, so in the branch below f is unset
    // and filter_ must keep its old value; the frame stays open for another try. Sides that need
    // no barcode may leave both boxes blank, which gives "1 = 1", the whole list.
    const Said s = service_.query(barcodecom1->currentText(), namecom2 ? namecom2->currentText() : QString(), &f);
    if (m_.queryNeedsBarcode && barcodecom1->currentText().trimmed().isEmpty()) {
        msgbox::info(s.text, s.icon);
        barcodecom1->setFocus();
        return;
    }
    // Taken over even when nothing was found: the grid goes empty first, then the message explains
    // it. "刷新" brings the full list back.
    filter_ = f;
    vShowOpeningTotals();
    if (!s.ok()) msgbox::info(s.text, s.icon);
    setToolbar(true);
    sqlfrm->hide();
    if (m_.side().party) {
        barcodecom1->setEditText(QString());
        namecom2->setEditText(QString());
    }
}

void opening_stock_form::sqlcancel_Click()
{
    setToolbar(true);
    sqlfrm->hide();
    if (m_.side().party) {
        barcodecom1->setEditText(QString());
        namecom2->setEditText(QString());
    }
}

void opening_stock_form::vImportCollectorData()
{
    documents::txtform::vImportCollectorData(m_.importKind, 0, this);
    // Drops the filter as well, so that imported rows outside the last query are seen.
    cmdreflash_click();
}

void opening_stock_form::vTransferOpeningStock()
{
    if (!msgbox::ask(QStringLiteral("是否要导入当前数据到库存吗？导入后期初数据将不能修改！"), msgbox::Icon::None)) return;
    // The carry takes the whole staging list whatever the last query was, so the grid goes back to
    // showing everything.
    filter_ = {};
    shell::WorkProgress progress(QStringLiteral("导入库存"), this);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // carry works in one transaction and empties the staging list at its end, so success leaves an
    // empty grid. A false from the callback, asked before the rows are gathered and again
    // afterwards, makes it return before the commit.
    const Said s = service_.carry(progress.callback());
    QApplication::restoreOverrideCursor();
    progress.finish();
    vShowOpeningTotals();
    if (!s.ok()) msgbox::info(s.text, s.icon);
}

void registerOpeningStockWindows()
{
    // The lambda copies the function pointer, not the loop's reference, so it stays valid after
    // this loop. Each opening makes a new window, which deletes itself on closing.
    for (OpeningStockMemberOf member : openingStockMembers())
        shell::registerWindow(member().window, [member] { return new opening_stock_form(member()); });
}

} // namespace stock
