// document_form: the party boxes, and the date and remark boxes written
// through to the head as a party is.
#include "documents/document_form.h"
#include "documents/document_form_parts.h"

#include "platform/db/database.h"
#include "shell/entry_boxes.h"
#include "shell/formats.h"
#include "shell/gridcells.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

namespace documents {

using namespace form_parts;

// ---------------------------------------------------------------------------
// Party boxes

QComboBox* document_form::newPartyBox(const QString& name, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    if (kind_.partyTyped) {
        // Typed text is judged when the box is left; inline completion
        // would turn a number typed in part into another party.
        shell::keepTyped(box);
    } else {
        // The party is only chosen from the list: a name that comes by an
        // input method or a paste is taken as that choice and moves on as
        // Enter does.
        connect(new shell::ListOnlyRule(box), &shell::ListOnlyRule::chosen, this,
                [this, box] { movePastPartyBox(box); });
    }
    box->installEventFilter(this);
    return box;
}

void document_form::movePastPartyBox(QComboBox* box)
{
    if (box->currentText().trimmed().isEmpty()) return;
    (box == Combo_id && Combo_id1 ? static_cast<QWidget*>(Combo_id1) : barcodetxt)->setFocus();
}

void document_form::vShowPartyDetails()
{
    const std::optional<Head> h = currentHead();
    int r = 0;
    for (QComboBox* box : {Combo_id, Combo_id1}) {
        if (box) {
            const QSignalBlocker block(box);
            box->setCurrentIndex(-1);
            box->setEditText(h ? svc_->shownParty(*h, r) : QString());
        }
        ++r;
    }
}

void document_form::vFillPartyCombo()
{
    int r = 0;
    for (QComboBox* box : {Combo_id, Combo_id1}) {
        if (box) {
            const QSignalBlocker block(box);
            box->clear();
            box->addItems(svc_->partyItems(r));
            box->setCurrentIndex(-1);
        }
        ++r;
    }
}

int document_form::emptyPartyBox() const
{
    if (kind_.party.present() && Combo_id->currentText().trimmed().isEmpty()) return 0;
    if (Combo_id1 && Combo_id1->currentText().trimmed().isEmpty()) return 1;
    return -1;
}

void document_form::Combo_id_LostFocus() { partyBoxLeft(0); }

void document_form::Combo_id1_LostFocus() { partyBoxLeft(1); }

bool document_form::partyBoxLeft(int role)
{
    QComboBox* box = role == 0 ? Combo_id : Combo_id1;
    QString t = box->currentText().trimmed();
    if (t.isEmpty() || currentNo1() == 0) return true;
    if (kind_.partyTyped) {
        // The head's party as shown stays; other text chooses a party by its
        // number or its one name, or is refused: the box shows the head's
        // party again, which the head keeps.
        const std::optional<Head> h = currentHead();
        if (h && t == svc_->shownParty(*h, role)) return true;
        QStringList items;
        for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
        const int i = itemTyped(items, t);
        if (i < 0) {
            vShowPartyDetails();
            return false;
        }
        t = items[i];
    } else if (box->findText(t, Qt::MatchFixedString) < 0) {
        // Only an item of the list names a party; typed text changes nothing.
        return true;
    }
    try {
        // A shown name (no "|") holds no id and leaves the party as it is,
        // unless the box lists names.
        if (!svc_->setParty(currentNo1(), t, role)) return true;
    } catch (const db::DbError& e) {
        reportFailure(QStringLiteral("供应商没有写入。"), e);
        return true;
    }
    // The entry row's figures are those of one party: the line typed for
    // them goes with them, and so do they, so that 确定 says what is then
    // missing. Another party chosen (a transfer's receiver, after the
    // same-party refusal sent the clerk there) leaves the line as typed.
    if (role == svc_->lineFiguresRole()) {
        barcodetxt->clear();
        pricetxt->clear();
        amounttxt->clear();
        if (lineMemotxt) lineMemotxt->clear();
        vClearStockLabels();
    }
    const qint64 no1 = currentNo1();
    loadHeads(HeadFilter::All, no1);
    vShowDocumentLines();
    return true;
}

// ---------------------------------------------------------------------------
// Date and remark

bool document_form::writeMemo()
{
    if (currentNo1() == 0) return true;
    try {
        svc_->setMemo(currentNo1(), memotxt->text());
    } catch (const db::DbError& e) {
        reportFailure(QStringLiteral("备注没有写入。"), e);
        return false;
    }
    for (int c = 0; c < kind_.headGrid.size(); ++c)
        if (kind_.headGrid[c].field == QLatin1String("memo")) heads_->setValue(shell::currentRow(DBGrid1), c, memotxt->text());
    return true;
}

void document_form::memotxt_Change()
{
    if (bEntryMode_) writeMemo();
}

void document_form::datetxt_Change()
{
    if (!bEntryMode_ || currentNo1() == 0) return;
    try {
        svc_->setDate(currentNo1(), datetxt->date());
    } catch (const db::DbError& e) {
        reportFailure(QStringLiteral("日期没有写入。"), e);
        return;
    }
    Text1->setText(isoDate(datetxt->date()));
    for (int c = 0; c < kind_.headGrid.size(); ++c)
        if (kind_.headGrid[c].field == kind_.dateColumn) heads_->setValue(shell::currentRow(DBGrid1), c, Text1->text());
}

} // namespace documents
