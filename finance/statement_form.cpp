/*
 * Builds the statement window and runs its queries through service_, which works on the same
 * result table the grid reads. The constructor creates the controls, then loads the lists and the
 * first totals. A query copies the criteria boxes into a StatementCriteria, lets the service run
 * it, then refreshes the grid, the party boxes and the totals in turn. Moving through the grid
 * looks up the party of the current row. Each resize recomputes geometry_ and places the controls
 * by object name.
 */
#include "finance/statement_form.h"

#include "finance/form_controls.h"

#include "platform/db/database.h"
#include "platform/db/failure.h"
#include "platform/db/query_model.h"
#include "platform/msgbox/msgbox.h"
#include "shell/connections.h"
#include "shell/datepicker.h"
#include "shell/entry_boxes.h"
#include "shell/formats.h"
#include "shell/gridcells.h"
#include "shell/keyed_toolbar.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTableView>
#include <QToolBar>

namespace finance {

namespace {

// The date pickers show this day until the user picks one.
const QDate kPickerStart(2002, 9, 23);

// A date box with its picker button at its right end: the picker writes
// its day into the box, the box is wide enough for a whole date.
QHBoxLayout* dateRow(QLineEdit* box, QDateEdit*& picker, const QString& pickerName, QWidget* parent)
{
    shell::fitDateBox(box);
    picker = shell::datePicker(pickerName, parent);
    // Limits only what the picker offers; the text box beside it still takes whatever is typed.
    picker->setMinimumDate(QDate(1601, 1, 1));
    // Set before the handler below is connected, so the start day is not written into the box and
    // an untouched date criterion stays empty.
    picker->setDate(kPickerStart);
    shell::onDatePicked(picker, box, [box](const QDate& day) { box->setText(isoDate(day)); });
    auto* row = new QHBoxLayout;
    row->addWidget(box);
    row->addWidget(picker);
    return row;
}

} // namespace

// Keeps a reference to the member, not a copy, so the member must outlive the window. The controls
// must exist before Form_Load, which fills them without null checks.
statement_form::statement_form(const StatementMember& member, QWidget* parent)
    : QWidget(parent), member_(member), service_(shell::mainDb(), member), geometry_(statementDesign())
{
    setObjectName(member.window);
    setWindowTitle(member.caption);
    // Closing deletes the window, so it must be created with new and not be used after close().
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
    Form_Load();
}

QAction* statement_form::toolbarButton(const QString& key) const { return shell::toolbarKey(Toolbar2, key); }

void statement_form::buildControls()
{
    // The object names given here and below are the keys of geometry_; resizeEvent finds the
    // widgets by them, so a renamed control would no longer be placed.
    auto* frame1 = named(new QWidget(this), "Frame1");
    auto* frame4 = named(new QWidget(frame1), "Frame4");
    labhead = named(new QLabel(member_.title, frame4), "labhead");
    labhead->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 16pt;"));
    buildCriteria(frame1);

    result_ = new db::QueryModel(shell::mainDb(), this);
    // The formats go by position and must match the column order in showResult: Table as text,
    // Moneny and Y_Moneny as money, Date and Type as text.
    result_->setFormatter(shell::cellFormatter(
        {CellFormat::Text, CellFormat::Money, CellFormat::Money, CellFormat::Text, CellFormat::Text}));
    DBGrid1 = shell::makeGridView("DBGrid1", result_, frame1);
    // Connected once the grid has its model, because a view gets a new selection model with each
    // setModel and a connection to the former one would be lost.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { vStatementGridRowChanged(); });

    auto* frame5 = named(new QGroupBox(frame1), "Frame5");
    auto* totals = new QHBoxLayout(frame5);
    monenylabys = named(new QLabel(frame5), "monenylabys");
    monenylabsf = named(new QLabel(frame5), "monenylabsf");
    totals->addWidget(new QLabel(member_.wording->dueTotal, frame5));
    totals->addWidget(monenylabys);
    totals->addWidget(new QLabel(member_.wording->paidTotal, frame5));
    totals->addWidget(monenylabsf);

    Toolbar2 = shell::keyedToolbar(QStringLiteral("Toolbar2"),
                                   {{"sql", "查询", "查询出满足条件的所有纪录"},
                                    {"null", "清空", "清空查询条件"},
                                    {"print", "打印", "打印查询出的结果"},
                                    {"exit", "返回", "返回"}},
                                   frame1);
    connect(toolbarButton(QStringLiteral("sql")), &QAction::triggered, this, &statement_form::vBuildStatement);
    connect(toolbarButton(QStringLiteral("null")), &QAction::triggered, this, &statement_form::vClearQueryCriteria);
    connect(toolbarButton(QStringLiteral("exit")), &QAction::triggered, this, &QWidget::close);
}

// The criteria and the party's details; the party rows are hidden where
// the member has no party.
QWidget* statement_form::buildCriteria(QWidget* parent)
{
    auto* panel = named(new QGroupBox(parent), "frmQuery");
    auto* form = new QFormLayout(panel);
    nocom = shell::criterionBox("nocom", panel);
    form->addRow(QStringLiteral("单据号"), nocom);
    idcom_name = shell::criterionBox("idcom_name", panel);
    form->addRow(member_.partyLabel, idcom_name);
    backdatecom = named(new QLineEdit(panel), "backdatecom");
    prordatecom = named(new QLineEdit(panel), "prordatecom");
    // From and to on rows of their own, so that each box holds a whole date.
    form->addRow(member_.wording->date, dateRow(backdatecom, backdatecom1, QStringLiteral("backdatecom1"), panel));
    form->addRow(QStringLiteral("至"), dateRow(prordatecom, backtocombo1, QStringLiteral("backtocombo1"), panel));
    jizhangtxt = shell::criterionBox("jizhangtxt", panel);
    jizhangtxt->addItems({QStringLiteral("全部"), QStringLiteral("已记帐"), QStringLiteral("未记帐")});
    form->addRow(QStringLiteral("是否记帐"), jizhangtxt);
    nametxt = named(new QLineEdit(panel), "nametxt");
    teletxt = named(new QLineEdit(panel), "teletxt");
    addresstxt = named(new QLineEdit(panel), "addresstxt");
    form->addRow(QStringLiteral("名称"), nametxt);
    form->addRow(QStringLiteral("联系电话"), teletxt);
    form->addRow(QStringLiteral("地址"), addresstxt);
    // The party controls are created for every member and merely hidden here, so the code that
    // clears or fills them needs no null checks.
    if (!member_.hasParty())
        for (QWidget* w : std::initializer_list<QWidget*>{idcom_name, nametxt, teletxt, addresstxt}) form->setRowVisible(w, false);
    return panel;
}

void statement_form::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // Works on the places left by the previous resize, so a width or height that would now be
    // negative keeps its last value. Keys without a widget are skipped below.
    layoutStatement(geometry_, toTwips(width()), toTwips(height()));
    for (auto it = geometry_.cbegin(); it != geometry_.cend(); ++it)
        if (auto* w = findChild<QWidget*>(it.key())) w->setGeometry(toPixels(it.value()));
}

// A database failure skips the remaining steps, so later lists may stay empty, but the window is
// still sized and shown with what was loaded.
void statement_form::Form_Load()
{
    try {
        service_.clearResult();
        showResult();
        vClearPartyDetails();
        jizhangtxt->setEditText(QStringLiteral("全部"));
        vShowStatementTotals();
        idcom_name->addItems(service_.partyChoices());
        nocom->addItems(service_.numberChoices());
        // Filling an empty combo box selects its first entry; without emptying the text again
        // after the fill, the first query would be narrowed to that party and number.
        idcom_name->setEditText(QString());
        nocom->setEditText(QString());
    } catch (const db::DbError& e) {
        db::showFailure(db::kQueryFailed, e, msgbox::Icon::Warning);
    }
    resize(800, 600);
}

// The criteria and the party's details, emptied at load.
void statement_form::vClearPartyDetails()
{
    for (QComboBox* c : {idcom_name, nocom}) c->setEditText(QString());
    for (QLineEdit* e : {backdatecom, prordatecom, nametxt, teletxt, addresstxt}) e->clear();
}

void statement_form::showResult()
{
    // Columns and headings pair up by position. "Table" is quoted because it is an SQL keyword.
    // Name is fetched as a hidden column, since vStatementGridRowChanged needs it to find the
    // party.
    result_->setQuery({QStringLiteral("\"Table\""), QStringLiteral("Moneny"), QStringLiteral("Y_Moneny"), QStringLiteral("Date"),
                       QStringLiteral("Type")},
                      {QStringLiteral("原单据号"), member_.wording->due, member_.wording->paid, member_.wording->date,
                       member_.wording->method},
                      member_.resultTable(), {}, QStringLiteral("rowid"), {QStringLiteral("Name")});
}

void statement_form::vShowStatementTotals()
{
    if (member_.hourglassInTotals) QApplication::setOverrideCursor(Qt::WaitCursor);
    // Override cursors stack, so each set needs one restore; the guard does it even when totals()
    // throws.
    const auto restore = qScopeGuard([this] {
        if (member_.hourglassInTotals) QApplication::restoreOverrideCursor();
    });
    const StatementTotals t = service_.totals();
    monenylabys->setText(picture(t.due, Picture::Yen));
    monenylabsf->setText(picture(t.paid, Picture::Yen));
}

// No party empties the three boxes.
void statement_form::showParty(const std::optional<PartyDetails>& party)
{
    nametxt->setText(party ? party->name : QString());
    teletxt->setText(party ? party->tele : QString());
    addresstxt->setText(party ? party->address : QString());
}

// The boxes show the party of the current row; a row whose party is gone
// leaves them as they are.
void statement_form::vStatementGridRowChanged()
{
    const QModelIndex i = DBGrid1->currentIndex();
    if (!i.isValid() || !member_.hasParty()) return;
    try {
        // Takes the stored value of the hidden Name column, not a formatted cell.
        if (const auto party = service_.partyOf(result_->raw(i.row(), QStringLiteral("Name")))) showParty(party);
    } catch (const db::DbError&) {
        // A failed look-up leaves the boxes as they are.
    }
}

// Empties the criteria only: the party's details, the grid and the totals stay, and the settlement
// state is emptied just for members that ask for it.
void statement_form::vClearQueryCriteria()
{
    for (QComboBox* c : {idcom_name, nocom}) c->setEditText(QString());
    backdatecom->clear();
    prordatecom->clear();
    if (member_.clearingEmptiesState) jizhangtxt->setEditText(QString());
}

void statement_form::vBuildStatement()
{
    const StatementCriteria c{nocom->currentText(), idcom_name->currentText(), backdatecom->text(), prordatecom->text(),
                              jizhangtxt->currentText()};
    // Declared outside the block so that the result outlives the cursor guard, which ends before
    // the outcome is reported.
    StatementRun run;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        try {
            run = service_.run(c);
        } catch (const db::DbError& e) {
            db::showFailure(db::kQueryFailed, e, msgbox::Icon::Warning);
            // Leaves the grid, the party and the totals as they were shown before.
            return;
        }
    }
    if (run.outcome == StatementRun::Outcome::ReversedRange) {
        msgbox::info(member_.reversedRange, msgbox::Icon::Warning);
        return;
    }
    // Unlike a row change, a run without a party empties the boxes.
    if (member_.hasParty()) showParty(run.party);
    result_->refresh();
    // Does not return: the grid is already refreshed and the totals are still read again, so no
    // figures of the previous run remain.
    if (run.outcome == StatementRun::Outcome::NothingFound) msgbox::info(QStringLiteral("没有查询记录！"), msgbox::Icon::None);
    vShowStatementTotals();
}

} // namespace finance
