// document_form: line entry, the scanned-file import, and the keys and
// focus of the entry boxes.
#include "documents/document_form.h"
#include "documents/document_form_parts.h"

#include "documents/txtform_commands.h"
#include "platform/db/database.h"
#include "platform/db/query_model.h"
#include "platform/msgbox/msgbox.h"
#include "shell/changed_elsewhere.h"
#include "shell/entry_boxes.h"
#include "shell/formats.h"
#include "shell/gridcells.h"
#include "shell/windowregistry.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace documents {

using namespace form_parts;

// ---------------------------------------------------------------------------
// Line entry

LineEntry document_form::enteredLine() const
{
    return {Combo_id->currentText(), barcodetxt->text(), pricetxt->text(), amounttxt->text(),
            discounttxt ? discounttxt->text() : QString(), Combo_id1 ? Combo_id1->currentText() : QString(),
            lineMemotxt ? lineMemotxt->text() : QString()};
}

void document_form::barcodetxt_LostFocus() { vLookUpBarcode(false); }

void document_form::vLookUpBarcode(bool onEnter)
{
    if (const int empty = emptyPartyBox(); empty >= 0) {
        // A member that checks the party on entering the box said so there.
        if (!kind_.messages.barcodeNoParty.isEmpty() || empty == 1) barcodetxt->clear();
        else msgbox::info(kind_.messages.partyNotChosen, msgbox::Icon::None);
        return;
    }
    const QString barcode = barcodetxt->text().trimmed();
    if (barcode.isEmpty()) return;
    QString price;
    try {
        price = svc_->proposedPrice(barcode);
    } catch (const db::DbError& e) {
        reportFailure(QStringLiteral("条码查询失败。"), e);
        return;
    }
    if (price.isNull()) {
        const Messages& m = kind_.messages;
        if (m.unknownBarcodeZeroesPrice) pricetxt->setText(QStringLiteral("0.00"));
        if (m.unknownBarcodeEmptiesEntry) {
            for (QLineEdit* box : std::initializer_list<QLineEdit*>{pricetxt, amounttxt, discounttxt})
                if (box) box->clear();
            for (QLabel* label : {PriceLab, amountlab, amountlab1})
                if (label) label->clear();
        }
        msgbox::info(onEnter ? m.unknownBarcodeOnEnter : m.unknownBarcode, msgbox::Icon::Warning);
        if (m.unknownBarcodeEmptiesEntry) barcodetxt->setFocus();
        return;
    }
    pricetxt->setText(price);
    if (discounttxt) discounttxt->setText(QStringLiteral("1"));
    if (onEnter && kind_.proposesQuantity) amounttxt->setText(QStringLiteral("1"));
    if (PriceLab) PriceLab->setText(cellText(price, kind_.priceLab.format));
    try {
        const auto labels = svc_->stockLabels(currentNo1(), barcode);
        amountlab->setText(labels.first);
        amountlab1->setText(labels.second);
    } catch (const db::DbError& e) {
        reportFailure(QStringLiteral("条码查询失败。"), e);
        return;
    }
    shownBarcode_ = barcode;
    amounttxt->setFocus();
}

void document_form::vClearStockLabels()
{
    amountlab->clear();
    amountlab1->clear();
    shownBarcode_.clear();
}

void document_form::vClearLineBoxes()
{
    barcodetxt->clear();
    pricetxt->clear();
    amounttxt->clear();
    if (discounttxt) discounttxt->clear();
    if (lineMemotxt) lineMemotxt->clear();
    vClearStockLabels();
}

double document_form::listPrice()
{
    try {
        return numVal(svc_->proposedPrice(barcodetxt->text().trimmed()));
    } catch (const db::DbError&) {
        return 0;
    }
}

void document_form::pricetxt_LostFocus()
{
    if (kind_.priceKeptOffList) {
        if (pricetxt->text().trimmed().isEmpty()) pricetxt->setText(QStringLiteral("0"));
        const double list = listPrice(), price = numVal(pricetxt->text());
        if (list == 0 && price != 0) return; // no rate to a list price of 0
        if (discounttxt && price != list) discounttxt->setText(QString::number(list != 0 ? price / list : 0.0, 'f', 2));
        pricetxt->setText(fmtTyped(pricetxt->text()));
        return;
    }
    if (discounttxt) {
        // An article listed at 0 has no rate, nor has an empty price.
        const double list = listPrice();
        const bool priceGiven = !pricetxt->text().trimmed().isEmpty();
        if ((list == 0 || !priceGiven) && !kind_.noRateDiscount.isEmpty())
            discounttxt->setText(kind_.noRateDiscount);
        else if (priceGiven)
            discounttxt->setText(QString::number(list != 0 ? numVal(pricetxt->text()) / list : 0.0, 'f', 2));
    }
    if (!pricetxt->text().isEmpty()) pricetxt->setText(fmtTyped(pricetxt->text()));
}

void document_form::discounttxt_LostFocus()
{
    if (kind_.discountBoxFormatted) discounttxt->setText(fmtTyped(discounttxt->text()));
    if (discounttxt->text().trimmed().isEmpty()) return;
    const QString price = QString::number(numVal(discounttxt->text()) * listPrice(), 'f', 2);
    // A price the box cannot hold whole is refused, never cut to fit.
    // Both boxes are emptied, so leaving the discount box again asks nothing.
    if (!pricetxt->fits(price)) {
        pricetxt->clear();
        discounttxt->clear();
        msgbox::info(QStringLiteral("扣率过大，价格超出单价的位数，请重新输入扣率！"), msgbox::Icon::None);
        discounttxt->setFocus();
        return;
    }
    pricetxt->setText(price);
}

void document_form::vAddDocumentLine()
{
    amounttxt->setFocus();
    if (!stillShown()) return;
    const LineEntry e = enteredLine();
    // A member that shows stock figures books only the barcode they were
    // shown for: a changed box is looked up again before it can be confirmed.
    if (!bLineLoaded_ && !amountlab->text().isEmpty() && e.barcode.trimmed() != shownBarcode_) {
        barcodetxt_LostFocus();
        return;
    }
    const Guard g = svc_->checkEntry(e, currentNo1(), bLineLoaded_ ? loadedRowid_ : 0);
    if (!showGuard(g)) {
        // A refusal for want of source stock leaves the focus where it is,
        // even where it is also the no-party refusal (returns).
        if (!kind_.messages.noSourceStock.isEmpty() && g.text == kind_.messages.noSourceStock) {
        } else if (Combo_id1 && !g.text.isEmpty() &&
                   (g.text == kind_.messages.lineNoParty1 || g.text == kind_.messages.samePartyTwice)) {
            // Asked first: the transfers say "the same party twice" for a
            // missing party too, and send the clerk to the receiving box.
            Combo_id1->setFocus();
        } else if (g.text == kind_.messages.lineNoParty) Combo_id->setFocus();
        else if (e.barcode.trimmed().isEmpty()) amounttxt->setFocus();
        else if (!parsePrice(e.price, nullptr)) pricetxt->setFocus();
        return;
    }
    const QString question = svc_->entryQuestion(e, currentNo1(), bLineLoaded_ ? loadedRowid_ : 0);
    if (!question.isEmpty() && !msgbox::ask(question, msgbox::Icon::None)) return;
    try {
        if (bEntryMode_ && bLineLoaded_) {
            svc_->confirmCorrection(loadedRowid_, e);
            bLineLoaded_ = false;
            loadedRowid_ = 0;
            barcodetxt->setEnabled(true);
            addbarcodecmd->setEnabled(true);
            vClearLineBoxes();
            vShowDocumentLines();
            return;
        }
        const qint64 rowid = svc_->confirmLine(currentNo1(), e);
        vShowDocumentLines();
        const Filling filling(filling_);
        for (int r = 0; r < lines_->rowCount(); ++r)
            if (lines_->raw(r, kRowid).toLongLong() == rowid) shell::setCurrentRow(DBGrid, r);
    } catch (const StockTakenMeanwhile& ex) {
        showGuard(ex.guard); // refused as the entry test refuses: the boxes stay
        return;
    } catch (const db::DbError& ex) {
        reportFailure(QStringLiteral("数据行没有写入。"), ex);
        return;
    }
    vClearLineBoxes();
    if (PriceLab) PriceLab->setText(kind_.priceLab.afterLine);
    barcodetxt->setFocus();
}

void document_form::vLoadLineForEdit()
{
    if (!bEntryMode_ || lineCount() == 0) return;
    loadedRowid_ = currentLineRowid();
    const auto line = svc_->storedLine(loadedRowid_);
    if (!line) {
        // Another program deleted the line since the grid showed it.
        msgbox::info(shell::kChangedElsewhere, msgbox::Icon::Warning);
        loadedRowid_ = 0;
        vShowDocumentLines();
        return;
    }
    barcodetxt->setText(line->barcode);
    pricetxt->setText(line->price);
    amounttxt->setText(line->quantity);
    if (discounttxt && !line->discount.trimmed().isEmpty()) discounttxt->setText(line->discount);
    if (lineMemotxt) lineMemotxt->setText(line->memo.trimmed().isEmpty() ? QString() : line->memo);
    try {
        const auto labels = svc_->stockLabels(currentNo1(), line->barcode);
        amountlab->setText(labels.first);
        amountlab1->setText(labels.second);
        shownBarcode_ = line->barcode.trimmed();
    } catch (const db::DbError&) {
        vClearStockLabels();
    }
    barcodetxt->setEnabled(false);
    addbarcodecmd->setEnabled(false);
    bLineLoaded_ = true;
    pricetxt->setFocus();
}

void document_form::vLineGridRowChanged()
{
    if (lineCount() > 0 && bEntryMode_ && bLineLoaded_) vLoadLineForEdit();
}

void document_form::vShowLinePopup()
{
    if (!bEntryMode_) return;
    // The main window's pop1: its "删行" comes back to vDelColData.
    shell::vPopupRowDelete(kind_.rowDeleteCode);
}

void document_form::addbarcodecmd_Click()
{
    if (emptyPartyBox() >= 0) {
        msgbox::info(kind_.messages.partyNotChosen, msgbox::Icon::None);
        return;
    }
    // The price-list picker writes the chosen barcode into barcodetxt and
    // calls barcodetxt_LostFocus; the main window waits disabled meanwhile.
    shell::openDependentWindow(QStringLiteral("addbarcode"));
}

void document_form::vDelColData()
{
    if (!stillShown()) return;
    if (!showGuard(DocumentService::guardDeleteLine(currentHead(), lineCount()))) return;
    if (!msgbox::ask(kind_.messages.deleteLineQuestion, msgbox::Icon::None)) return;
    const int row = std::max(shell::currentRow(DBGrid), 0);
    try {
        svc_->deleteLine(currentLineRowid(), lines_->raw(row, QStringLiteral("barcode")).toString());
    } catch (const db::DbError& e) {
        reportFailure(QStringLiteral("删除数据行失败。"), e);
        return;
    }
    if (bLineLoaded_) { // the loaded line may be the one deleted
        bLineLoaded_ = false;
        loadedRowid_ = 0;
        barcodetxt->setEnabled(true);
        addbarcodecmd->setEnabled(true);
    }
    vShowDocumentLines();
    if (const int rows = lines_->rowCount(); rows > 0) {
        const Filling filling(filling_);
        shell::setCurrentRow(DBGrid, row > 0 ? std::min(row - 1, rows - 1) : rows - 1);
    }
}

// vImportCollectorData: the scanned-file import into the current document.
void document_form::pandian_Click()
{
    const ImportKind* k = findImportKind(kind_.import.kind);
    if (!k) return;
    if (!k->noParty.isEmpty() && Combo_id->currentText().trimmed().isEmpty()) {
        msgbox::info(k->noParty);
        if (kind_.import.noPartyFocusesParty) Combo_id->setFocus();
        return;
    }
    if (Combo_id1 && !k->noParty1.isEmpty() && Combo_id1->currentText().trimmed().isEmpty()) {
        msgbox::info(k->noParty1);
        if (kind_.import.noPartyFocusesParty) Combo_id1->setFocus();
        return;
    }
    // Lines need a document to belong to (the sales windows' message).
    if (!currentNo1()) {
        msgbox::info(QStringLiteral("单号未建立！"));
        return;
    }
    if (!stillShown()) return;
    txtform::vImportCollectorData(k->kind, currentNo1(), this);
}

// ---------------------------------------------------------------------------
// Keys and focus

bool document_form::eventFilter(QObject* watched, QEvent* e)
{
    if (closing_) return false;
    if (watched == DBGrid->viewport() && e->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(e);
        if (me->button() == Qt::RightButton) vShowLinePopup();
        return false;
    }
    if (e->type() == QEvent::FocusIn && watched == barcodetxt && !kind_.messages.barcodeNoParty.isEmpty()) {
        // barcodetxt_GotFocus: no barcode before the parties are chosen.
        if (const int empty = emptyPartyBox(); empty >= 0) {
            (empty == 0 ? Combo_id : Combo_id1)->setFocus();
            msgbox::info(empty == 0 ? kind_.messages.barcodeNoParty : kind_.messages.barcodeNoParty1,
                         msgbox::Icon::None);
            return false;
        }
    }
    if (e->type() == QEvent::FocusOut) {
        // Switching to another window or a popup is no leaving of the box.
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
        if (watched == barcodetxt) barcodetxt_LostFocus();
        if (watched == Combo_id) Combo_id_LostFocus();
        if (Combo_id1 && watched == Combo_id1) Combo_id1_LostFocus();
        if (watched == pricetxt) pricetxt_LostFocus();
        if (discounttxt && watched == discounttxt) discounttxt_LostFocus();
        return false;
    }
    if (e->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, e);
    auto* ke = static_cast<QKeyEvent*>(e);
    const bool enter = ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter;
    if (watched == Combo_id || (Combo_id1 && watched == Combo_id1)) {
        // Enter moves on from a chosen party; an empty box keeps the focus,
        // as does a typed text refused. The list-only rule drops typed
        // characters.
        if (enter && (!kind_.partyTyped || partyBoxLeft(watched == Combo_id ? 0 : 1)))
            movePastPartyBox(static_cast<QComboBox*>(watched));
        return enter;
    }
    if (watched == barcodetxt) {
        if (enter) vLookUpBarcode(true);
        return enter;
    }
    if (watched == pricetxt || watched == amounttxt || (discounttxt && watched == discounttxt)) {
        if (enter) {
            if (watched == discounttxt && discounttxt->text().trimmed().isEmpty())
                discounttxt->setText(kind_.emptyDiscountOnEnter);
            if (watched != amounttxt) amounttxt->setFocus();
            else vAddDocumentLine();
            return true;
        }
        // Only typed characters are filtered; editing keys and shortcuts
        // (Backspace, Delete, Ctrl+A) pass.
        const QString t = ke->text();
        if (t.isEmpty() || !t.at(0).isPrint() || (ke->modifiers() & Qt::ControlModifier)) return false;
        if (watched == discounttxt && !kind_.discountKeysFiltered) return false;
        // A full-width digit or point passes: the box reads it as ASCII.
        const QChar c = numbers::halfWidth(t.at(0));
        const bool digit = t.size() == 1 && c >= u'0' && c <= u'9';
        const bool point = t.size() == 1 && (watched != amounttxt || kind_.quantityTakesPoint) && c == u'.';
        return !(digit || point);
    }
    return QWidget::eventFilter(watched, e);
}

} // namespace documents
