// document_form: the operations of the main toolbar on the current head.
#include "documents/document_form.h"
#include "documents/document_form_parts.h"

#include "documents/sql_frm.h"
#include "platform/db/database.h"
#include "platform/db/failure.h"
#include "platform/msgbox/msgbox.h"
#include "shell/clock.h"
#include "shell/connections.h"
#include "shell/entry_boxes.h"
#include "shell/gridcells.h"
#include "shell/module1.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include <algorithm>

namespace documents {

using namespace form_parts;

// ---------------------------------------------------------------------------
// Messages

bool document_form::showGuard(const Guard& g)
{
    if (!g.pass && !g.text.isEmpty()) msgbox::info(g.text, g.icon);
    return g.pass;
}

void document_form::reportFailure(const QString& what, const std::exception& e)
{
    if (const auto* changed = dynamic_cast<const DocumentChanged*>(&e)) {
        showGuard(changed->guard);
        showDocumentAsItIs();
        return;
    }
    if (const auto* dbe = dynamic_cast<const db::DbError*>(&e)) return db::showFailure(what, *dbe);
    msgbox::info(what + QStringLiteral("\n") + QString::fromUtf8(e.what()), msgbox::Icon::Critical);
}

void document_form::showDocumentAsItIs()
{
    // The document left entry (posted or deleted elsewhere): so does the window.
    const qint64 no1 = currentNo1();
    applyMode(Mode::Browse);
    vClearLineBoxes();
    rereadHeads({}, no1);
    vShowDocumentLines();
}

// ---------------------------------------------------------------------------
// Head operations

void document_form::vNewDocument()
{
    vRefreshDocumentList();
    {
        const QSignalBlocker block(datetxt); // setting today writes no head
        datetxt->setDate(shell::today());
    }
    if (!msgbox::ask(kind_.messages.newQuestion, msgbox::Icon::None)) return;
    qint64 no1 = 0;
    try {
        no1 = svc_->vNewDocument(datetxt->date());
    } catch (const db::DbError& e) {
        reportFailure(QStringLiteral("添加单据失败。"), e);
        return;
    }
    loadHeads(HeadFilter::All, no1);
    vShowDocumentLines();
    add_frame->setEnabled(true);
    applyMode(Mode::NewEntry);
}

void document_form::vEditDocument()
{
    if (!stillShown()) return;
    if (!showGuard(DocumentService::guardEdit(currentHead(), kind_.messages))) return;
    applyMode(Mode::EditEntry);
}

void document_form::vSaveDocument()
{
    if (!stillShown()) return;
    // A typed text that named no party of the list left the head without one.
    const std::optional<Head> h = currentHead();
    if (kind_.party.present() &&
        (Combo_id->currentText().trimmed().isEmpty() || (h && h->party.trimmed().isEmpty()))) {
        msgbox::info(kind_.messages.saveNoParty, kind_.messages.saveNoPartyIcon);
        Combo_id->setFocus();
        return;
    }
    if (Combo_id1 && (Combo_id1->currentText().trimmed().isEmpty() || (h && h->party1.trimmed().isEmpty()))) {
        msgbox::info(kind_.messages.saveNoParty1, kind_.messages.saveNoPartyIcon);
        Combo_id1->setFocus();
        return;
    }
    if (!msgbox::ask(kind_.messages.saveQuestion, msgbox::Icon::None)) return;
    if (!barcodetxt->text().trimmed().isEmpty() || !amounttxt->text().trimmed().isEmpty()) {
        if (msgbox::ask(kind_.messages.unfinishedQuestion, msgbox::Icon::None)) return;
    }
    if (memotxt && !writeMemo()) return;
    applyMode(Mode::Browse);
    DBGrid1->setFocus();
}

void document_form::vCancelDocument()
{
    if (!msgbox::ask(kind_.messages.cancelQuestion, msgbox::Icon::None)) return;
    DBGrid->setFocus();
    if (const std::optional<Head> shown = shownHead()) {
        try {
            svc_->deleteDocument(*shown);
        } catch (const db::DbError& e) {
            reportFailure(QStringLiteral("放弃单据失败，单据保持不变。"), e);
            return;
        }
    }
    loadHeads(HeadFilter::All, std::nullopt);
    vShowDocumentLines();
    applyMode(Mode::Browse);
}

void document_form::vDeleteDocument()
{
    if (!stillShown()) return;
    if (!showGuard(DocumentService::guardDelete(currentHead(), kind_.messages))) return;
    if (!msgbox::ask(kind_.messages.deleteQuestion, msgbox::Icon::None)) return;
    const int row = shell::currentRow(DBGrid1);
    try {
        svc_->deleteDocument(*shownHead());
    } catch (const db::DbError& e) {
        reportFailure(QStringLiteral("删除单据失败，单据保持不变。"), e);
        return;
    }
    // The list moves to the previous row, or to its last when there is none.
    heads_->removeRowAt(row);
    if (heads_->rowCount() > 0) shell::setCurrentRow(DBGrid1, row > 0 ? row - 1 : heads_->rowCount() - 1);
    vShowDocumentLines();
}

void document_form::vLeaveEntryMode()
{
    applyMode(Mode::Browse);
    DBGrid1->setFocus();
}

void document_form::vCloseForm() { close(); }

void document_form::cmdrefash_Click() { vShowDocumentLines(); }

// The query frame locks the toolbar while it is open.
void document_form::vOpenQueryFrame()
{
    for (const auto& k : kToolbar) toolbarButton(QString::fromLatin1(k.key))->setEnabled(false);
    sqlFrame->open();
}

void document_form::vRestoreBrowseToolbar()
{
    for (const auto& k : kToolbar) toolbarButton(QString::fromLatin1(k.key))->setEnabled(true);
    toolbarButton("save")->setEnabled(false);
    toolbarButton("cancel")->setEnabled(false);
    vApplyReversalRight();
}

// ---------------------------------------------------------------------------
// Posting, reversal, printing

void document_form::vPostDocument()
{
    if (!stillShown()) return;
    if (!showGuard(svc_->guardPostDocument(currentHead(), lineCount()))) return;
    if (!msgbox::ask(kind_.messages.postQuestion, msgbox::Icon::None)) return;
    const qint64 no1 = currentNo1();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        svc_->vPostDocument(*shownHead());
    } catch (const db::DbError& e) {
        QApplication::restoreOverrideCursor();
        reportFailure(QStringLiteral("记帐失败，单据和库存保持不变。"), e);
        return;
    }
    QApplication::restoreOverrideCursor();
    // The list keeps the rows its filter or query chose; the head shows its new flag.
    rereadHeads({}, no1);
}

void document_form::vReverseDocument()
{
    if (!msgbox::ask(kind_.messages.reverseQuestion, msgbox::Icon::None)) return;
    if (!stillShown()) return;
    if (!showGuard(DocumentService::guardReverse(currentHead(), lineCount(), module1().gRightCh))) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const qint64 no1 = currentNo1();
    ReversalResult r;
    try {
        r = svc_->vReverseDocument(*shownHead());
    } catch (const db::DbError& e) {
        QApplication::restoreOverrideCursor();
        reportFailure(QStringLiteral("冲红失败，单据和库存保持不变。"), e);
        return;
    }
    QApplication::restoreOverrideCursor();
    // The reversal went through only while the row showed every reversal
    // made before it; with its own it shows them all, and so do the two
    // new heads, which join the list's rows at its end. The list stands on
    // its last row, the re-issued copy, opened for correction.
    const qint64 shownUpTo = std::max({shownHeads_.value(no1).listedUpTo, r.reversalNo1, r.copyNo1});
    if (const auto it = shownHeads_.find(no1); it != shownHeads_.end()) it->listedUpTo = shownUpTo;
    rereadHeads({r.reversalNo1, r.copyNo1}, std::nullopt, shownUpTo);
    vShowDocumentLines();
    vEditDocument();
}

void document_form::vPrintDocument()
{
    if (heads_->rowCount() == 0) {
        msgbox::info(QStringLiteral("没有可打印的单！"), msgbox::Icon::None);
        return;
    }
    // Never print another document under the listed one's number.
    if (!stillShown()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Module1& m = module1();
    Totals shown;
    shown.quantityText = Sumnumlab->text();
    shown.moneyText = SumMonenyLab->text();
    try {
        svc_->fillPrintTables(currentNo1(), shown, {m.gCompanyName, m.gCompanyTel, m.gCompanyFax, m.gCompanyAddress});
    } catch (const db::DbError& e) {
        // Never print what another print left in the shared tables.
        QApplication::restoreOverrideCursor();
        reportFailure(QStringLiteral("打印数据准备失败，没有打印。"), e);
        return;
    }
    QApplication::restoreOverrideCursor();
    report::preparePreview(Report1, module1().gMainDbPath, shell::programFolder(), kind_.reportTemplate);
    Report1.start();
}

} // namespace documents
