/*
 * Computes a profit run for a counter and lets the user browse the stored runs with their rows and
 * totals. The two grids are linked by the current row: a row change in DBGrid2 leads to
 * DBGrid2_RowColChange, which loads that run's lines through showRows(). A new run takes the same
 * path: vRunProfitStatistics refreshes the runs and makes the last one current, and the signal
 * does the rest. shown_ holds the selection whose totals are displayed.
 */
#include "finance/zhuangui_moneny_tongji.h"

#include "finance/form_controls.h"

#include "platform/db/database.h"
#include "platform/db/failure.h"
#include "platform/db/query_model.h"
#include "platform/msgbox/msgbox.h"
#include "shell/clock.h"
#include "shell/connections.h"
#include "shell/entry_boxes.h"
#include "shell/gridcells.h"
#include "shell/keyed_toolbar.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace finance {

namespace {

// No run is named -1: the lines grid starts empty.
const ProfitSelection kNoRows{QStringLiteral("zhuangui_moneny WHERE zhuangui_name = ?"), {QStringLiteral("-1")}};

} // namespace

zhuangui_moneny_tongji::zhuangui_moneny_tongji(QWidget* parent) : QWidget(parent), service_(shell::mainDb())
{
    setObjectName(QStringLiteral("zhuangui_moneny_tongji"));
    setWindowTitle(QStringLiteral("专柜销售利润统计"));
    // Closing destroys the window together with its models and grids, which are its children.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* query = new QGroupBox(this);
    query->setObjectName(QStringLiteral("frmQuery"));
    auto* left = new QVBoxLayout(query);
    left->addWidget(new QLabel(QStringLiteral("选择专柜"), query));
    namecom = shell::criterionBox("namecom", query);
    left->addWidget(namecom);
    runs_ = new db::QueryModel(shell::mainDb(), this);
    DBGrid2 = shell::makeGridView("DBGrid2", runs_, query);
    left->addWidget(DBGrid2);
    Toolbar2 = shell::keyedToolbar(QStringLiteral("Toolbar2"), {{"tongji", "统计"}, {"print", "打印"}, {"exit", "返回"}}, query);
    left->addWidget(Toolbar2);

    auto* right = new QVBoxLayout;
    auto* labhead = new QLabel(QStringLiteral("专柜销售利润统计"), this);
    labhead->setObjectName(QStringLiteral("labhead"));
    right->addWidget(labhead);
    lines_ = new db::QueryModel(shell::mainDb(), this);
    lines_->setFormatter(shell::cellFormatter(profitColumns(true).formats));
    DBGrid1 = shell::makeGridView("DBGrid1", lines_, this);
    right->addWidget(DBGrid1);
    auto* frame = new QGroupBox(this);
    totals_ = makeProfitTotalLabels(frame);
    right->addWidget(frame);
    auto* main = new QHBoxLayout(this);
    main->addWidget(query, 1);
    main->addLayout(right, 3);

    connect(toolbarButton(QStringLiteral("tongji")), &QAction::triggered, this, &zhuangui_moneny_tongji::vRunProfitStatistics);
    connect(toolbarButton(QStringLiteral("exit")), &QAction::triggered, this, &QWidget::close);
    // The selection model comes with the view's model, so this connection is made after
    // makeGridView; giving DBGrid2 another model would lose it.
    connect(DBGrid2->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &zhuangui_moneny_tongji::DBGrid2_RowColChange);
    Form_Load();
}

QAction* zhuangui_moneny_tongji::toolbarButton(const QString& key) const { return shell::toolbarKey(Toolbar2, key); }

void zhuangui_moneny_tongji::Form_Load()
{
    try {
        for (const auto& r : shell::mainDb().rows(QStringLiteral("SELECT name FROM zhuangui_base ORDER BY zhuangui_id")))
            namecom->addItem(r.at(0).toString());
        // Otherwise the first counter added would stand in the box as if chosen.
        namecom->setEditText(QString());
        // no1 is not among the shown columns but is named at the end so DBGrid2_RowColChange can
        // read it. Sorting by it matters too: the last row is taken for the newest run.
        runs_->setQuery({QStringLiteral("Table1"), QStringLiteral("zhuangui_name"), QStringLiteral("Date")},
                        {QStringLiteral("统计单号"), QStringLiteral("专柜名称"), QStringLiteral("统计日期")},
                        QStringLiteral("zhuangui_moneny_head"), {}, QStringLiteral("no1"), {QStringLiteral("no1")});
        showRows(kNoRows);
    } catch (const db::DbError& e) {
        db::showFailure(db::kQueryFailed, e, msgbox::Icon::Warning);
    }
    resize(900, 600);
}

void zhuangui_moneny_tongji::showRows(const ProfitSelection& s)
{
    const ProfitColumns c = profitColumns(true);
    // Kept together with the grid query so the totals are computed over the rows on display.
    shown_ = s;
    lines_->setQuery(c.columns, c.captions, s.from, s.args, QStringLiteral("rowid"));
    vShowProfitTotals(service_, shown_, totals_);
}

// The chosen run's rows and totals; with no run left, no rows and the
// totals as they were.
void zhuangui_moneny_tongji::DBGrid2_RowColChange()
{
    const QModelIndex i = DBGrid2->currentIndex();
    try {
        if (runs_->totalRows() == 0 || !i.isValid()) {
            // Loads the empty selection directly instead of through showRows(), which would also
            // replace shown_ and the totals.
            const ProfitColumns c = profitColumns(true);
            lines_->setQuery(c.columns, c.captions, kNoRows.from, kNoRows.args, QStringLiteral("rowid"));
            return;
        }
        // Looks the run up by its key no1, not by the displayed run number.
        showRows(ProfitService::runRows(runs_->raw(i.row(), QStringLiteral("no1")).toString()));
    } catch (const db::DbError& e) {
        db::showFailure(db::kQueryFailed, e, msgbox::Icon::Warning);
    }
}

void zhuangui_moneny_tongji::vRunProfitStatistics()
{
    ProfitRun run;
    try {
        run = service_.run(namecom->currentText(), shell::today());
    } catch (const db::DbError& e) {
        // Nothing below runs after a failure, so both grids keep what they showed.
        db::showFailure(QStringLiteral("统计失败，没有保存任何数据。"), e, msgbox::Icon::Warning);
        return;
    }
    switch (run.outcome) {
    case ProfitRun::Outcome::NoCounterChosen: msgbox::info(QStringLiteral("请先选择要统计的专柜"), msgbox::Icon::Warning); return;
    case ProfitRun::Outcome::UnknownCounter: msgbox::info(QStringLiteral("没有此专柜的数据"), msgbox::Icon::Warning); return;
    // Unlike the two cases above, this one goes on to refresh the list.
    case ProfitRun::Outcome::NoSales: msgbox::info(QStringLiteral("没有你需要统计的数据!"), msgbox::Icon::Warning); break;
    case ProfitRun::Outcome::Done: break;
    }
    // The runs again, the last one current: a new run shows its rows.
    runs_->refresh();
    while (runs_->canFetchMore()) runs_->fetchMore();
    // rowCount covers loaded rows only, hence the fetch loop before this: with 300 runs and 100
    // loaded, row 99 would be chosen instead of 299. An empty list selects nothing.
    if (runs_->rowCount() > 0) DBGrid2->setCurrentIndex(runs_->index(runs_->rowCount() - 1, 0));
}

} // namespace finance
