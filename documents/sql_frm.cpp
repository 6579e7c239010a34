/*
 * Turns the clerk's typed criteria into a filtered head list. open() shows the frame and tops up
 * its drop-down lists; the OK button copies the boxes into a HeadCriteria, vFilterHeads joins them
 * into one SQL condition for listHeads, and the heads go out by the filtered signal. Both buttons
 * end in resetFrame, which hides the frame and emits closed. The kind's descriptor supplies
 * labels, tables, columns and matching rule and is held by reference, so it must outlive the
 * frame.
 */
#include "documents/sql_frm.h"

#include "documents/combined_query.h"
#include "documents/document_query_form.h"
#include "documents/document_service.h"
#include "platform/db/database.h"
#include "platform/msgbox/msgbox.h"
#include "shell/connections.h"
#include "shell/datepicker.h"
#include "shell/entry_boxes.h"
#include "shell/formats.h"
#include "shell/guarded.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace documents {

namespace {
// The value a head's party column must hold for a typed name ("" = no condition).
QString headPartyCondition(db::Database& main, const Party& p, const QString& typed, QueryFrameText::PartyMatch match)
{
    // An empty id and "-2" go back unchanged: the caller drops the condition for the first and
    // compares the head column with -2 for the second.
    if (match == QueryFrameText::PartyMatch::Contains) {
        const QString id = partyConditionByName(main, p.table, p.key, typed);
        // A head that keeps names is matched by the name of the one party found.
        if (!p.headHoldsName || id.isEmpty() || id == QLatin1String("-2")) return id;
        return main.value(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(p.name, p.table, p.key), {id})
            .toString()
            .trimmed();
    }
    // Exact: a name no party has drops the condition, as does a blank box.
    if (typed.isEmpty()) return {};
    // The caller has trimmed the typed name, so trim() on the column lets names stored with blanks
    // match too. Where two parties share a name, the lowest key wins.
    const auto r = main.first(QStringLiteral("SELECT %1, %2 FROM %3 WHERE trim(%2) = ? ORDER BY %1 LIMIT 1")
                                  .arg(p.key, p.name, p.table),
                              {typed});
    if (!r) return {};
    return p.headHoldsName ? r->value(1).toString().trimmed() : r->value(0).toString().trimmed();
}
} // namespace

// Conditions and args must grow in step, since the ? marks are bound by position. Number A1 with
// blank parties and date and posted false gives "table1 = ? AND (flag IS NULL OR flag = '')" with
// args [A1]. The posting state is added either way, so the condition is never empty.
std::vector<Head> vFilterHeads(db::Database& main, const DocumentFormMember& kind, const HeadCriteria& typed)
{
    QStringList where;
    QVariantList args;
    const QString number = typed.number.trimmed(), date = typed.date.trimmed();
    if (!number.isEmpty()) where << QStringLiteral("table1 = ?"), args << number;
    // A role the kind does not have has no party criterion.
    const QString typedParties[] = {typed.party.trimmed(), typed.party1.trimmed()};
    for (int r = 0; r < 2; ++r) {
        const Party& p = kind.role(r);
        if (!p.present()) continue;
        const QString value = headPartyCondition(main, p, typedParties[r], kind.queryFrame.partyMatch);
        if (!value.isEmpty()) where << QStringLiteral("%1 = ?").arg(p.headColumn), args << value;
    }
    if (!date.isEmpty()) where << QStringLiteral("%1 = ?").arg(kind.dateColumn), args << date;
    where << (typed.posted ? QStringLiteral("(flag IS NOT NULL AND flag <> '')")
                           : QStringLiteral("(flag IS NULL OR flag = '')"));
    return listHeads(main, kind, where.join(QStringLiteral(" AND ")), args);
}

sql_frm::sql_frm(const DocumentFormMember& kind, QWidget* parent) : QGroupBox(QStringLiteral("查询"), parent), kind_(kind)
{
    setObjectName("sql_frm");
    const QueryFrameText& t = kind.queryFrame;
    auto* form = new QFormLayout(this);
    nocom = shell::criterionBox(t.numberBox, this);
    datesqltxt = new QLineEdit(this);
    datesqltxt->setObjectName(t.dateBox);
    datesqltxt1 = shell::datePicker(t.datePicker, this);
    // The box takes the day the clerk picks, not one the wheel turns over the button.
    shell::onDatePicked(datesqltxt1, this, [this](const QDate& d) { datesqltxt->setText(isoDate(d)); });
    salercom = shell::criterionBox(t.partyBox, this);
    Check1 = new QCheckBox(this);
    Check1->setObjectName("Check1");
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(datesqltxt);
    dateRow->addWidget(datesqltxt1);
    form->addRow(t.number, nocom);
    form->addRow(t.date, dateRow);
    if (kind_.party.present()) form->addRow(t.party, salercom);
    else salercom->hide();
    // salercom is created for any kind and merely hidden without a party, so the handlers read it
    // untested; salercom1 stays null without a role-1 party, and they test it first.
    if (kind_.party1.present()) {
        salercom1 = shell::criterionBox(t.party1Box, this);
        form->addRow(t.party1, salercom1);
    }
    form->addRow(t.posted, Check1);
    sqlokcmd = new QPushButton(t.ok, this);
    sqlokcmd->setObjectName("sqlokcmd");
    sqlcancelcmd = new QPushButton(t.cancel, this);
    sqlcancelcmd->setObjectName("sqlcancelcmd");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(sqlokcmd);
    buttons->addWidget(sqlcancelcmd);
    form->addRow(buttons);
    connect(sqlokcmd, &QPushButton::clicked, this, &sql_frm::sqlokcmd_Click);
    connect(sqlcancelcmd, &QPushButton::clicked, this, &sql_frm::sqlcancelcmd_Click);
    hide();
}

void sql_frm::open()
{
    show();
    // vFillListFromTable: the lists grow by the values not yet listed; a
    // list failing to fill leaves the frame usable.
    auto append = [](QComboBox* box, const QStringList& values) {
        // Qt makes the first item added to an empty box current, which would replace the typed
        // text, so the text is saved here and put back after the loop.
        const QString typed = box->currentText();
        for (const QString& v : values)
            if (box->findText(v, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0) box->addItem(v);
        box->setEditText(typed);
    };
    try {
        append(nocom, distinctColumnValues(shell::mainDb(), kind_.headTable, "table1", "no1"));
        if (kind_.party.present())
            append(salercom, distinctColumnValues(shell::mainDb(), kind_.party.table, kind_.party.name));
        if (salercom1) append(salercom1, distinctColumnValues(shell::mainDb(), kind_.party1.table, kind_.party1.name));
    } catch (const db::DbError&) {
    }
}

void sql_frm::sqlokcmd_Click()
{
    // The boxes are read before resetFrame empties them, and filtered goes out before closed.
    const HeadCriteria c{nocom->currentText(), datesqltxt->text(), salercom->currentText(), Check1->isChecked(),
                         salercom1 ? salercom1->currentText() : QString()};
    shell::guarded([&] { emit filtered(vFilterHeads(shell::mainDb(), kind_, c)); });
    resetFrame();
}

void sql_frm::sqlcancelcmd_Click() { resetFrame(kind_.queryFrame.cancelKeepsTexts); }

// Either button unticks the posting box. The date follows its own descriptor flag, not keepTexts:
// where it is kept, it takes part in the next query.
void sql_frm::resetFrame(bool keepTexts)
{
    Check1->setChecked(false);
    if (!keepTexts) {
        nocom->setEditText(QString());
        salercom->setEditText(QString());
        if (salercom1) salercom1->setEditText(QString());
    }
    if (kind_.queryFrame.closingEmptiesDate) datesqltxt->clear();
    // Hidden first, so that a slot on closed finds the frame already gone from view.
    hide();
    emit closed();
}

} // namespace documents
