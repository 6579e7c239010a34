// document_form: the head list, the current document shown beside it, and
// the three modes.
#include "documents/document_form.h"
#include "documents/document_form_parts.h"

#include "documents/segment_grid.h"
#include "platform/db/database.h"
#include "platform/db/query_model.h"
#include "shell/entry_boxes.h"
#include "shell/formats.h"
#include "shell/gridcells.h"
#include "shell/module1.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolBar>

namespace documents {

using namespace form_parts;

// ---------------------------------------------------------------------------
// Head list, display

void document_form::loadHeads(HeadFilter filter, std::optional<qint64> select)
{
    // The query runs before showHeads changes anything, so a DbError thrown here leaves the rows
    // and shownHeads_ as they were. filterHeads counts on that.
    showHeads(svc_->heads(filter), select);
}

// Replaces the grid rows and shownHeads_ together, so that a row's key always finds its Head.
// Row-change handling is held off by filling_ meanwhile, so a caller that needs the lines beside
// the new current head calls vShowDocumentLines itself.
void document_form::showHeads(const std::vector<Head>& heads, std::optional<qint64> select)
{
    const Filling filling(filling_);
    std::vector<QVariantList> rows;
    QVariantList keys;
    shownHeads_.clear();
    // With three heads this starts at 2 and stays there when `select` is empty or not among them.
    // An empty list gives -1, and no row is made current.
    int selectRow = int(heads.size()) - 1; // the last row unless told otherwise
    for (const Head& h : heads) {
        // Values are looked up by column name, so the member's headGrid alone decides which
        // columns appear and in what order. A field without an entry here gives an empty cell.
        QHash<QString, QString> values{{"flag", h.flag},  {"table1", h.table1}, {kind_.dateColumn, h.date},
                                       {kind_.party.headColumn, h.party}, {"name", h.name}, {"memo", h.memo}};
        if (kind_.party1.present()) values.insert(kind_.party1.headColumn, h.party1);
        QVariantList row;
        for (const auto& c : kind_.headGrid) row << values.value(c.field);
        // The row is not pushed yet, so rows.size() is the index it is about to get.
        if (select && h.no1 == *select) selectRow = int(rows.size());
        rows.push_back(row);
        keys << h.no1;
        shownHeads_.insert(h.no1, h);
    }
    heads_->setRows(std::move(rows), keys);
    if (selectRow >= 0) shell::setCurrentRow(DBGrid1, selectRow);
}

void document_form::rereadHeads(const std::vector<qint64>& added, std::optional<qint64> select, qint64 addedListedUpTo)
{
    std::vector<qint64> rows;
    for (int r = 0; r < heads_->rowCount(); ++r) rows.push_back(heads_->key(r).toLongLong());
    for (qint64 no1 : added)
        if (std::find(rows.begin(), rows.end(), no1) == rows.end()) rows.push_back(no1);
    std::vector<Head> heads;
    for (qint64 no1 : rows) {
        // One look-up per head, so a document deleted meanwhile simply drops out. If it was the
        // one to select, showHeads falls back to the last row.
        auto h = svc_->head(no1);
        if (!h) continue;
        // A re-read adds none of the heads another program wrote meanwhile:
        // each row still shows only the reversals its listing showed.
        const auto shown = shownHeads_.constFind(no1);
        // shownHeads_ still holds the previous listing at this point; showHeads clears it only
        // afterwards.
        h->listedUpTo = shown != shownHeads_.constEnd() ? shown->listedUpTo : addedListedUpTo;
        heads.push_back(*h);
    }
    showHeads(heads, select);
}

qint64 document_form::currentNo1() const
{
    return heads_->key(shell::currentRow(DBGrid1)).toLongLong();
}

// Reads the head from the service anew, so the result is empty both for an empty list and for a
// listed document that no longer exists. shownHead gives the remembered copy instead, and
// stillShown hands that copy to the guard.
std::optional<Head> document_form::currentHead()
{
    const qint64 no1 = currentNo1();
    return no1 ? svc_->head(no1) : std::nullopt;
}

std::optional<Head> document_form::shownHead() const
{
    const auto it = shownHeads_.constFind(currentNo1());
    return it == shownHeads_.constEnd() ? std::nullopt : std::optional<Head>(*it);
}

bool document_form::stillShown()
{
    if (showGuard(svc_->guardShown(shownHead()))) return true;
    showDocumentAsItIs();
    return false;
}

qint64 document_form::currentLineRowid() const
{
    // A record set always stands on a row: the first when none is current.
    return lines_->raw(std::max(shell::currentRow(DBGrid), 0), kRowid).toLongLong();
}

// The model reads its lines a chunk at a time, so the count is taken from totalRows() and not from
// the rows loaded so far.
int document_form::lineCount() const { return lines_->totalRows(); }

void document_form::vRefreshDocumentList()
{
    // Every head again; the chosen list option stays chosen.
    loadHeads(HeadFilter::All, std::nullopt);
    vShowDocumentLines();
}

void document_form::filterHeads(HeadFilter filter)
{
    // Override cursors stack: this one needs exactly one restore, which is why a DbError is caught
    // before it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        loadHeads(filter, std::nullopt);
        vShowDocumentLines();
    } catch (const db::DbError&) {
        // The filter leaves the list as it was when the database fails.
    }
    QApplication::restoreOverrideCursor();
}

void document_form::vHeadGridRowChanged()
{
    DBGrid->hide();
    vShowDocumentLines();
    DBGrid->show();
}

void document_form::vShowDocumentLines()
{
    const qint64 no1 = currentNo1();
    const std::optional<Head> h = currentHead();
    // Set before fillLineGrid and vShowDocumentTotals run, since both read it to tell a list
    // emptied later from one empty at load.
    if (h) headShown_ = true;
    notxt->setText(no1 ? QString::number(no1) : QString());
    Text1->setText(h ? h->date : QString());
    if (h) {
        // Without the blocker, showing a stored date would look like a date being entered, and
        // entered dates are written to the document.
        const QSignalBlocker block(datetxt);
        const QDate d = QDate::fromString(h->date, Qt::ISODate);
        if (d.isValid()) datetxt->setDate(d);
    }
    if (memotxt) memotxt->setText(h ? h->memo : QString());
    fillLineGrid(no1);
    vShowPartyDetails();
    vShowDocumentTotals();
}

void document_form::fillLineGrid(qint64 no1)
{
    const Filling filling(filling_);
    // Until a head has been current (an empty list at load) the grid covers
    // every line of the kind; a list emptied by a filter shows none.
    const QStringList fields = fieldsOf(kind_.lineGrid), captions = captionsOf(kind_.lineGrid);
    if (no1)
        lines_->setQuery(fields, captions, kind_.lineTable + QStringLiteral(" WHERE no1 = ?"), {QString::number(no1)},
                         kRowid, {kRowid});
    else if (!headShown_)
        lines_->setQuery(fields, captions, kind_.lineTable, {}, kRowid, {kRowid});
    else
        lines_->clear();
    if (lines_->rowCount() > 0) shell::setCurrentRow(DBGrid, 0);
}

void document_form::vShowDocumentTotals()
{
    const qint64 no1 = currentNo1();
    // The same three cases as in fillLineGrid, and they must stay in step: a current head gives
    // its own totals, a list emptied later gives zeros, and an empty list at load gives the totals
    // of every line.
    const Totals t = no1 ? svc_->totals(no1) : headShown_ ? Totals{0, 0, fmtQty(0), fmtMoney(0)} : svc_->totalsOfAllLines();
    Sumnumlab->setText(t.quantityText);
    SumMonenyLab->setText(t.moneyText);
}

// The qualifier is needed: inside the class the plain name finds this member, which takes no
// arguments.
void document_form::vSetupSegmentColumns() { documents::vSetupSegmentColumns(DBGrid, kind_.lineGrid); }

void document_form::vClearEntryBoxes()
{
    notxt->clear();
    barcodetxt->clear();
    pricetxt->clear();
    amounttxt->clear();
}

void document_form::vApplyReversalRight() { toolbarButton("chonghong")->setEnabled(module1().gRightCh); }

// ---------------------------------------------------------------------------
// Modes

void document_form::applyMode(Mode m)
{
    mode_ = m;
    const bool browse = m == Mode::Browse;
    for (const auto& k : kToolbar) toolbarButton(QString::fromLatin1(k.key))->setEnabled(browse);
    // These follow the loop so that their own rule wins over it. New entry ends through save or
    // cancel, edit entry through Toolbar2's exit.
    toolbarButton("save")->setEnabled(m == Mode::NewEntry);
    toolbarButton("cancel")->setEnabled(m == Mode::NewEntry);
    // Must come after the loop, which enables buttons without regard to the user's reversal right.
    if (browse) vApplyReversalRight();
    Toolbar1->findChild<QAction*>("del")->setEnabled(!browse);
    Toolbar2->findChild<QAction*>("ok")->setEnabled(!browse);
    Toolbar2->findChild<QAction*>("exit")->setEnabled(m == Mode::EditEntry);
    Combo_id->setEnabled(!browse);
    if (Combo_id1) Combo_id1->setEnabled(!browse);
    datetxt->setEnabled(!browse);
    if (memotxt) memotxt->setEnabled(!browse);
    DBGrid1->setEnabled(browse);
    for (QWidget* w : {static_cast<QWidget*>(Option1), static_cast<QWidget*>(Option2), static_cast<QWidget*>(Label6)})
        w->setEnabled(!browse);
    for (QLabel* l : Label1) l->setEnabled(!browse);
    for (QRadioButton* o : {Option3, Option4, Option5}) o->setEnabled(browse);
    uncheckAll(Option3->group());
    uncheckAll(Option1->group());
    if (!browse) {
        // The option's toggle would run Option1_Click too early, before the entry flags below are
        // settled. The call at the end does it once.
        const QSignalBlocker block(Option1);
        Option1->setChecked(true);
    }
    bEntryMode_ = !browse;
    if (browse) {
        // Leaving entry drops a line loaded for correction with the mode.
        bLineLoaded_ = false;
        // Goes together with bLineLoaded_: the rowid means something only while that flag is set.
        loadedRowid_ = 0;
        vClearLineBoxes();
        barcodetxt->setEnabled(true);
        addbarcodecmd->setEnabled(true);
    }
    // In browse mode neither option is checked, so this shows the entry boxes disabled, the
    // barcode box included, and hides pandian.
    Option1_Click();
}

QList<QWidget*> document_form::entryWidgets() const
{
    QList<QWidget*> w{barcodetxt, pricetxt, amounttxt, amountlab, amountlab1};
    // Boxes the member's kind does not have are null and must stay out of the list, as the callers
    // use each entry unchecked.
    if (discounttxt) w << discounttxt;
    if (lineMemotxt) w << lineMemotxt;
    if (PriceLab) w << PriceLab;
    if (kind_.pricePicker) w << addbarcodecmd;
    return w + QList<QWidget*>(entryLabels.begin(), entryLabels.end());
}

void document_form::Option1_Click()
{
    // The pair's toggles arrive in either order; the chosen option decides.
    if (Option2->isChecked()) return Option2_Click();
    const bool manual = Option1->isChecked();
    for (QWidget* w : entryWidgets()) {
        // Brings back what Option2_Click hid.
        w->setVisible(true);
        w->setEnabled(manual);
    }
    // The loop has just enabled the barcode box again, but a line loaded for correction keeps its
    // barcode, so it is locked once more.
    if (bLineLoaded_) {
        barcodetxt->setEnabled(false);
        addbarcodecmd->setEnabled(false);
    }
    pandian->setVisible(false);
    // For these kinds entryWidgets leaves the button out, so the loop never touches it and it is
    // hidden here.
    if (!kind_.pricePicker) addbarcodecmd->setVisible(false);
}

void document_form::Option2_Click()
{
    // Also runs when the option is switched off. Then only pandian is hidden, and Option1_Click
    // restores the boxes.
    const bool collector = Option2->isChecked();
    if (collector) {
        for (QWidget* w : entryWidgets())
            w->setVisible(false);
        // The remark stays: the imported document can still carry one.
        for (QWidget* w : {static_cast<QWidget*>(lineMemotxt), static_cast<QWidget*>(lineMemoLabel)})
            if (w) w->setVisible(true);
    }
    pandian->setVisible(collector);
}

} // namespace documents
