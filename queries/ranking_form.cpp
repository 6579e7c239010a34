/*
 * Builds one ranking window from a RankingMember and runs its ranking. The constructor lays out
 * the criteria, the grid, the totals and the toolbar, then Form_Load sets the opening state. The
 * criteria boxes are found again by object name, so the names given when they are built must match
 * those that criteria() reads. vRunRanking takes the texts once, hands them to runRanking and
 * moves the window's state (sort_, shown_, the view and last_run_criteria) only according to how
 * the run ended. Printing later works from that kept state, not from the boxes.
 */
#include "queries/ranking_form.h"

#include "documents/segment_grid.h"
#include "platform/db/database.h"
#include "platform/db/query_model.h"
#include "queries/line_query_form.h"
#include "shell/connections.h"
#include "shell/datepicker.h"
#include "shell/entry_boxes.h"
#include "shell/formats.h"
#include "shell/help.h"
#include "shell/procedures.h"
#include "shell/windowregistry.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace queries {

namespace {

// The object names of the two date boxes. buildCriteria names the boxes through this pair and
// criteria() reads them through it, so a return ranking uses the backdatecom/backtocombo boxes at
// both ends.
QString fromBox(const RankingMember& m) { return m.returnDates ? QStringLiteral("backdatecom") : QStringLiteral("datecom"); }
QString toBox(const RankingMember& m) { return m.returnDates ? QStringLiteral("backtocombo") : QStringLiteral("tocom"); }

// The segment criteria of the company returns: label, combo, code table, segment.
struct SegmentCriterion {
    const char* label;
    const char* box;
    const char* table;
    documents::Segment segment;
};
const SegmentCriterion kSegmentCriteria[] = {{"领", "lingcom", "m_ling", documents::Segment::Ling},
                                             {"款式", "typecom", "m_type", documents::Segment::Type},
                                             {"年份", "yearcom", "m_year", documents::Segment::Year},
                                             {"季节", "monthcom", "m_month", documents::Segment::Month}};

} // namespace

ranking_form::ranking_form(const RankingMember& member, QWidget* parent)
    : query_result_form({member.window, member.caption, member.source, {}, member.reportTemplate,
                         member.resetTopNOnActivate, {}},
                        parent),
      member_(member)
{
    view_ = {-1, 0}; // copy order until a run names one
    auto* root = new QVBoxLayout(this);
    root->addWidget(labhead, 0, Qt::AlignHCenter);

    auto* body = new QHBoxLayout;
    root->addLayout(body, 1);
    // The criteria scroll when the window is too low for all of them.
    auto* scroll = new QScrollArea(this);
    // The width is fixed from the criteria's size hint, which counts only once buildCriteria has
    // put the rows in; the resizable setting lets the criteria fill that width.
    scroll->setWidgetResizable(true);
    scroll->setWidget(buildCriteria());
    scroll->setFixedWidth(scroll->widget()->sizeHint().width() + 24);
    body->addWidget(scroll);

    auto* right = new QVBoxLayout;
    body->addLayout(right, 1);
    buildGrid();
    if (QWidget* panel = buildPartyPanel()) right->addWidget(panel);
    right->addWidget(DBGrid1, 1);
    right->addWidget(buildTotals());

    buildToolbar(QStringLiteral("统计"), member.clearCaption, member.clearTip);
    root->addWidget(Toolbar2);
    if (member.helpTopic > 0) shell::setHelpTopic(this, member.helpTopic);
    resize(1024, 680);
    // Comes last because it sets the combos, the option button and the grid that the steps above
    // put in place.
    Form_Load();
}

// A failed read is reported and gives an empty list, so one unreadable table costs its own combo
// the items and the window still opens.
QStringList ranking_form::list(db::Database& db, const QString& table, const QString& column, ListFill form)
{
    try {
        return listFromTable(db, table, column, form);
    } catch (const db::DbError& e) {
        showError(e);
        return {};
    }
}

// Enters the combo in two registers: texts_, so that clearing empties it, and comboLabels_ under
// its object name, so that a hidden criterion can take its label along.
QComboBox* ranking_form::addCombo(QFormLayout* form, const QString& label, const QString& name, const QStringList& items)
{
    QComboBox* c = criterionBox(name, items, form->parentWidget());
    auto* l = new QLabel(label, form->parentWidget());
    form->addRow(l, c);
    texts_ << c;
    comboLabels_.insert(name, l);
    return c;
}

// The picker's name is the box's name with a 1 added: datecom gets datecom1. Only the text box
// enters texts_, so clearing empties the box and leaves the picker's day alone, and only the box's
// text reaches the criteria.
void ranking_form::addDateRow(QFormLayout* form, const QString& label, const QString& name)
{
    QWidget* parent = form->parentWidget();
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    QDateEdit* picker = shell::datePicker(name + u'1', parent);
    // The picker writes the day picked; what is typed into the box stays as typed.
    shell::onDatePicked(picker, box, [box](const QDate& d) { box->setText(isoDate(d)); });
    auto* row = new QHBoxLayout;
    row->addWidget(box);
    row->addWidget(picker);
    form->addRow(label, row);
    texts_ << box;
}

QWidget* ranking_form::buildCriteria()
{
    auto* frmQuery = new QGroupBox(member_.frameCaption ? QStringLiteral("综合查询") : QString());
    frmQuery->setObjectName("frmQuery");
    auto* form = new QFormLayout(frmQuery);
    auto& main = shell::mainDb();
    const auto& kind = *member_.source.kind;
    const ListFill fill = member_.listFill;
    addCombo(form, QStringLiteral("色号"), "sehaocom", list(main, "m_sehao", "memo", fill));
    addCombo(form, QStringLiteral("尺码"), "chimacom", list(main, "m_chima", "memo", fill));
    shell::readFullWidthDigits(
        addCombo(form, QStringLiteral("条码"), "barcodecom", listOf(shell::productDb(), "bar", "Barcode", "Barcode")));
    // Article names come from the product database; empty ones add nothing.
    addCombo(form, QStringLiteral("名称"), "Huohaocom", list(shell::productDb(), "bar", "Name", ListFill::Skipping));
    addCombo(form, member_.numberLabel, "nocom", list(main, kind.headTable, "table1", fill));
    // Without a party label neither party combo exists, whatever party1Label says; text() then
    // yields an empty string for idcom and idcom1. Both combos share one list of names, read once.
    if (!member_.partyLabel.isEmpty()) {
        const QStringList names = list(main, kind.party.table, kind.party.name, fill);
        addCombo(form, member_.partyLabel, "idcom", names);
        if (!member_.party1Label.isEmpty()) addCombo(form, member_.party1Label, "idcom1", names);
    }
    addDateRow(form, member_.dateLabel, fromBox(member_));
    addDateRow(form, member_.toLabel, toBox(member_));

    buildSortAndPosting(frmQuery);
    // These two rows bypass addCombo and so stay out of texts_: clearing the criteria leaves the
    // order and the posting choice as they are.
    form->addRow(QStringLiteral("排序"), sortcombo);
    form->addRow(QStringLiteral("是否记帐"), jizhangtxt);
    if (member_.segmentCriteria)
        for (const auto& s : kSegmentCriteria)
            addCombo(form, QString::fromUtf8(s.label), QLatin1String(s.box), list(main, QLatin1String(s.table), "memo", fill));
    form->addRow(buildTopNFrame(frmQuery));
    return frmQuery;
}

QWidget* ranking_form::buildTopNFrame(QWidget* parent)
{
    auto* Frame3 = new QGroupBox(parent);
    Frame3->setObjectName("Frame3");
    auto* row = new QHBoxLayout(Frame3);
    for (QWidget* w : buildTopN(Frame3)) row->addWidget(w);
    return Frame3;
}

// The opening state: empty table, blank criteria, first order, first posting item and all rows.
void ranking_form::Form_Load()
{
    showEmptyWorkTable();
    vClearQueryCriteria();
    sortcombo->setCurrentIndex(0);
    jizhangtxt->setCurrentIndex(0);
    Option1->setChecked(true);
    // Checking a button from code emits no clicked signal, so the handler is called directly.
    Option1_Click();
    documents::vSetupSegmentColumns(DBGrid1, member_.source.grid);
    vSetupSegmentCriteria();
}

void ranking_form::Form_Activate()
{
    vSetupSegmentCriteria();
    query_result_form::Form_Activate();
}

// Runs at load and again at each activation, so a segment that has gone out of use in the meantime
// loses its criterion too. A start position of 0 marks the segment as unused.
void ranking_form::vSetupSegmentCriteria()
{
    if (!member_.segmentCriteria) return;
    // A criterion of an unused segment goes with its label, for good.
    for (const auto& s : kSegmentCriteria) {
        if (documents::segmentStart(s.segment) != 0) continue;
        if (auto* box = findChild<QComboBox*>(QLatin1String(s.box))) box->hide();
        if (QLabel* l = comboLabels_.value(QLatin1String(s.box))) l->hide();
    }
}

// A name with no combo and no line edit gives an empty text. This is how criteria a member does
// not have, such as the segments, reach the run as blank.
QString ranking_form::text(const QString& name) const
{
    if (auto* c = findChild<QComboBox*>(name)) return c->currentText();
    if (auto* e = findChild<QLineEdit*>(name)) return e->text();
    return {};
}

RankingCriteria ranking_form::criteria() const
{
    RankingCriteria c;
    c.number = text("nocom");
    c.party = text("idcom");
    c.party1 = text("idcom1");
    c.from = text(fromBox(member_));
    c.to = text(toBox(member_));
    c.posting = jizhangtxt->currentText();
    c.colour = text("sehaocom");
    c.size = text("chimacom");
    c.name = text("Huohaocom");
    c.barcode = text("barcodecom");
    c.ling = text("lingcom");
    c.type = text("typecom");
    c.year = text("yearcom");
    c.month = text("monthcom");
    c.sort = sortcombo->currentText();
    return c;
}

// Runs the ranking with the texts as they stood at the start; the same copy later becomes the
// printed criteria.
void ranking_form::vRunRanking()
{
    const RankingCriteria c = criteria();
    std::optional<QString> topN;
    // Leaving topN unset means all rows. An empty box under Option2 is still a set value and is
    // judged as N.
    if (Option2->isChecked()) topN = tongjishutxt->text();
    RankingOutcome out;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        out = runRanking(shell::mainDb(), runner_, member_, c, topN, sort_);
    } catch (const db::DbError& e) {
        // The run was rolled back: the grid still shows what the table holds.
        QApplication::restoreOverrideCursor();
        vAgentStopAndPlay(QStringLiteral("decline"));
        showError(e);
        return;
    }
    QApplication::restoreOverrideCursor();
    const RankingEndSignal end = endSignal(member_, out.end);
    // Returns before sort_, the view or shown_ change, so a bad N leaves the previous result in
    // force and puts the focus on the box to correct.
    if (out.end == RankingEnd::BadTopN) {
        say(end.message, msgbox::Icon::Warning);
        tongjishutxt->setFocus();
        return;
    }
    sort_ = out.sort;
    showRun(out.view);
    shown_ = out.end == RankingEnd::Rows;
    // With NoHead the criteria of the run before are kept, while Empty and Rows both replace them.
    if (out.end != RankingEnd::NoHead) last_run_criteria = lastRunCriteria(member_, c);
    for (const QString& a : end.animations) vAgentStopAndPlay(a);
    if (!end.message.isEmpty()) say(end.message);
    if (end.focusGrid) DBGrid1->setFocus();
}

void ranking_form::vClearQueryCriteria()
{
    // Combos lose only their edit text; their item lists stay, so no table has to be read again.
    for (QWidget* w : texts_) {
        if (auto* c = qobject_cast<QComboBox*>(w)) c->setEditText(QString());
        else if (auto* e = qobject_cast<QLineEdit*>(w)) e->clear();
    }
}

void ranking_form::fillPrintTables()
{
    // The totals are taken for view_, the same view that is passed for the lines, so both cover
    // the same rows.
    runner_.fillPrintTables(view_, last_run_criteria, runner_.totals(view_));
}

void registerRankingWindows()
{
    // The lambda and the form both hold a reference to the member. That works because
    // rankingMembers() returns a static list that outlives the windows.
    for (const auto& m : rankingMembers())
        shell::registerWindow(m.window, [&m] { return new ranking_form(m); });
}

} // namespace queries
