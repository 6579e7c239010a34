/*
 * Builds a query window from its member, runs the query on demand and keeps what the print needs.
 * Construction goes through build(), which calls the virtual hooks in a fixed order and ends in
 * Form_Load. criteria_ ties the parts together: buildCriteria fills it, and typedTexts and
 * printTexts read it by position. A run passes the typed texts to runner_, shows the work table
 * through showRun and, if heads were found, stores the print texts. fillPrintTables later works
 * from those and view_ by default, not from the controls, so typing after a run does not alter the
 * print.
 */
#include "queries/line_query_form.h"

#include "documents/segment_grid.h"
#include "platform/db/database.h"
#include "platform/db/failure.h"
#include "platform/db/query_model.h"
#include "platform/msgbox/msgbox.h"
#include "shell/clock.h"
#include "shell/connections.h"
#include "shell/entry_boxes.h"
#include "shell/procedures.h"
#include "shell/windowregistry.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace queries {

namespace {

// The to-picker's name differs in two members.
QString toPickerName(const LineQueryMember& member)
{
    // Members with the Transfer layout get "tocom" too, whatever their window name.
    const QString& window = member.window;
    return window == QStringLiteral("zhuangui_in_month") || window == QStringLiteral("saler_in_month") ||
                   member.source->layout == Layout::Transfer
               ? QStringLiteral("tocom")
               : QStringLiteral("dateto");
}

} // namespace

// While this constructor runs, virtual calls reach only this class's versions of the hooks. A
// derived design therefore uses the Deferred constructor and calls build() from its own.
line_query_form::line_query_form(const LineQueryMember& member, QWidget* parent)
    : line_query_form(member, parent, Deferred{})
{
    build();
}

// Keeps a reference to member, so the member has to outlive the window, and its source must not be
// null since it is dereferenced here.
line_query_form::line_query_form(const LineQueryMember& member, QWidget* parent, Deferred)
    : query_result_form({member.window, member.caption(), *member.source, member.money, member.reportTemplate, true,
                         member.panelIdLabel},
                        parent),
      member_(member)
{
}

// buildGrid has to precede the event filter and arrange, which use DBGrid1; Form_Load comes last
// because it works on the finished controls.
void line_query_form::build()
{
    auto* frmQuery = new QGroupBox(this);
    frmQuery->setObjectName("frmQuery");
    buildCriteria(frmQuery);

    buildGrid();
    QWidget* panel = buildPartyPanel();
    if (panel && member_.refreshPanelOnGridLeave) DBGrid1->installEventFilter(this);
    QWidget* totals = buildTotals();
    buildToolbar(QStringLiteral("查询"), member_.clearCaption, member_.clearTip);
    arrange(frmQuery, panel, totals);
    resize(1024, 680);
    Form_Load();
}

void line_query_form::arrange(QWidget* frmQuery, QWidget* panel, QWidget* totals)
{
    auto* root = new QVBoxLayout(this);
    root->addWidget(labhead, 0, Qt::AlignHCenter);
    root->addWidget(frmQuery);
    auto* body = new QHBoxLayout;
    root->addLayout(body, 1);
    body->addWidget(DBGrid1, 1);
    if (panel) body->addWidget(panel);
    root->addWidget(totals);
    root->addWidget(Toolbar2);
}

void line_query_form::buildCriteria(QWidget* frame)
{
    auto* rows = new QHBoxLayout(frame);
    auto& main = shell::mainDb();
    const KindSource& s = *member_.source;
    // Labels and places a control and appends it to criteria_. The order of the add calls is the
    // order of the texts, so number stays before name, the giving party before the receiving one,
    // and the from date before the to date.
    auto add = [&](const QString& label, QWidget* w) {
        rows->addWidget(new QLabel(label, frame));
        rows->addWidget(w);
        criteria_ << w;
    };
    const QString tableOrder = QStringLiteral("rowid");
    auto list = [this](db::Database& db, const QString& table, const QString& field, const QString& order) {
        return listOf(db, table, field, order);
    };
    const auto& party = s.kind->party;
    switch (member_.criterion) {
    case Criterion::BarcodePrefix:
        add(QStringLiteral("条码"), shell::readFullWidthDigits(criterionBox(
                                       "barcodecom", list(shell::productDb(), "bar", "Barcode", "Barcode"), frame)));
        break;
    case Criterion::Size:
        add(QStringLiteral("尺码"), criterionBox("chimacom", list(main, "m_chima", "memo", tableOrder), frame));
        break;
    case Criterion::Colour:
        add(QStringLiteral("色号"), criterionBox("sehaocom", list(main, "m_sehao", "memo", tableOrder), frame));
        break;
    case Criterion::NumberAndName:
        add(s.numberLabel, criterionBox("nocom", list(main, s.kind->headTable, "table1", tableOrder), frame));
        add(QStringLiteral("名称"), criterionBox("Huohaocom", list(shell::productDb(), "bar", "Name", tableOrder), frame));
        break;
    case Criterion::Party:
        add(s.partyNoun, criterionBox(s.partyBox, list(main, party.table, party.name, tableOrder), frame));
        break;
    case Criterion::TransferParties: {
        const QStringList names = list(main, party.table, party.name, tableOrder);
        add(QStringLiteral("调出") + s.partyNoun, criterionBox(s.partyBox, names, frame));
        add(QStringLiteral("调入") + s.partyNoun, criterionBox(s.partyBox + u'1', names, frame));
        break;
    }
    case Criterion::DateRange:
        // Both pickers start at today, so an untouched form spans that one day. The label is
        // chosen by name, hence only the first may be called datecom.
        for (const QString& name : {QStringLiteral("datecom"), toPickerName(member_)}) {
            auto* d = new QDateEdit(shell::today(), frame);
            d->setObjectName(name);
            d->setCalendarPopup(true);
            add(name == QStringLiteral("datecom") ? QStringLiteral("日期 从：") : QStringLiteral("到："), d);
        }
        break;
    case Criterion::BarcodeList: break; // a design of its own: multi_barcode_query_form
    }
    buildCommonControls(frame, rows);
}

void line_query_form::buildCommonControls(QWidget* frame, QBoxLayout* rows)
{
    // One group per line when the criteria stand in a column.
    const bool stacked = rows->direction() == QBoxLayout::TopToBottom;
    auto group = [&](const QList<QWidget*>& widgets) {
        QBoxLayout* line = rows;
        if (stacked) rows->addLayout(line = new QHBoxLayout);
        for (QWidget* w : widgets) line->addWidget(w);
    };
    buildSortAndPosting(frame);
    group({new QLabel(QStringLiteral("排序"), frame), sortcombo});
    group({new QLabel(QStringLiteral("是否记帐"), frame), jizhangtxt});
    group(buildTopN(frame));
    Option1->setChecked(true);
}

bool line_query_form::eventFilter(QObject* watched, QEvent* e)
{
    // Only watches: the event still reaches the grid, because the base filter returns false.
    if (watched == DBGrid1 && e->type() == QEvent::FocusOut) vResultGridRowChanged();
    return QWidget::eventFilter(watched, e);
}

void line_query_form::Form_Load()
{
    showEmptyWorkTable();
    vResetQueryForm();
    documents::vSetupSegmentColumns(DBGrid1, member_.source->grid);
}

// Dates go out in ISO form, where text order equals date order. A control that is neither a combo
// box nor a date edit would add no text and shift the positions after it.
CriterionTexts line_query_form::typedTexts() const
{
    CriterionTexts out;
    for (QWidget* w : criteria_) {
        // As typed: the criterion decides whether blanks count.
        if (auto* c = qobject_cast<QComboBox*>(w)) out << c->currentText();
        else if (auto* d = qobject_cast<QDateEdit*>(w)) out << d->date().toString(QStringLiteral("yyyy-MM-dd"));
    }
    return out;
}

CriterionTexts line_query_form::printTexts() const
{
    CriterionTexts out;
    for (QWidget* w : criteria_) {
        if (auto* c = qobject_cast<QComboBox*>(w)) out << c->currentText().trimmed();
        else if (auto* d = qobject_cast<QDateEdit*>(w)) out << QLocale::system().toString(d->date(), QLocale::ShortFormat);
    }
    return out;
}

void line_query_form::vResetQueryForm()
{
    vClearQueryCriteria();
    clearPartyPanel();
}

// Apart from a refused N, a run ends in one of three ways: a database failure, no heads at all, or
// heads found with or without lines. showRun is called even after a failure, so the grid takes up
// the new view either way.
void line_query_form::vRunLineQuery()
{
    // N is checked before anything changes.
    int topN = 0;
    if (Option2->isChecked()) {
        const auto n = parseTopN(tongjishutxt->text());
        if (!n) {
            say(QStringLiteral("请输入要统计的位数！"), msgbox::Icon::Warning);
            tongjishutxt->setFocus();
            return;
        }
        topN = *n;
    }
    const int sort = sortItemIndex(sortcombo->currentText());
    const CriterionTexts texts = typedTexts();
    const QString posting = jizhangtxt->currentText().trimmed();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    int heads = 0;
    // Kept as text and shown further down, once showRun is done and the wait cursor is gone, so
    // the box does not appear under it.
    QString failure;
    try {
        heads = runner_.run({member_.criterion, texts, posting});
    } catch (const db::DbError& e) {
        failure = db::failureLogged(db::kQueryFailed, e);
    }
    // A text equal to no item keeps the previous order.
    showRun({sort >= 0 ? sort : view_.sort, topN});
    QApplication::restoreOverrideCursor();
    // Both early returns below leave this false, and they leave the print texts of the last run
    // that found heads in place.
    shown_ = false;
    if (!failure.isEmpty()) {
        say(failure, msgbox::Icon::Critical);
        return;
    }
    if (heads == 0) {
        vAgentStopAndPlay(QStringLiteral("decline"));
        say(QStringLiteral("没有查询记录！"));
        return;
    }
    // Heads can match without a line surviving the line conditions, so heads > 0 does not prove
    // that rows are shown.
    shown_ = model_->totalRows() > 0;
    printedTexts_ = printTexts();
    printedPosting_ = posting;
    printedSort_ = sortcombo->currentText().trimmed();
    const bool companySide = member_.source->layout == Layout::CompanySide;
    // Without a member's own settings, shown lines give "restpose"; no lines give "decline",
    // except for CompanySide, which plays "restpose" then too.
    QString animation = shown_ || companySide ? QStringLiteral("restpose") : QStringLiteral("decline");
    if (shown_ && !member_.linesAnimation.isEmpty()) animation = member_.linesAnimation;
    if (!shown_ && member_.restposeBeforeDecline) vAgentStopAndPlay(QStringLiteral("restpose"));
    vAgentStopAndPlay(animation);
    // CompanySide ends in a box in both cases; other layouts get one only without lines, and
    // otherwise the focus moves to the grid.
    if (!shown_)
        say(member_.noLinesMessage.isEmpty() ? QStringLiteral("查询结束！") : member_.noLinesMessage);
    else if (companySide)
        say(QStringLiteral("查询结束！"));
    else
        DBGrid1->setFocus();
}

void line_query_form::vClearQueryCriteria()
{
    // The date pickers always hold a date: 清空 leaves them.
    for (QWidget* w : criteria_)
        if (auto* c = qobject_cast<QComboBox*>(w)) c->setEditText(QString());
}

void line_query_form::fillPrintTables()
{
    runner_.fillPrintTables(view_, member_.criterion, textsToPrint(), printedPosting_, printedSort_,
                            runner_.totals(view_));
}

void registerLineQueryWindows()
{
    // The factory holds a reference to m, which stays valid because the list is static and const;
    // a loop over a temporary copy would leave it dangling.
    for (const auto& m : lineQueryMembers())
        shell::registerWindow(m.window, [&m] { return new line_query_form(m); });
}

} // namespace queries
