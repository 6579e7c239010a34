// The trend chart run of the counter sales ("三年" by week, "一年" by day)
// over 500,000 and 1,000,000 sale lines, each against the hand-written
// grouped SELECT that sums the same lines per head date, adds the dates up
// per period and writes the chart table's rows as the run does (one per
// period, newest first, 0 where no line fell). Each side runs to its commit,
// and the chart tables both wrote are compared.
//
//   tovalin-bench-trend [--benchmark_...]
// prints ours_ms, bare_ms and ratio (ours / bare) per benchmark.
#include "bench/compare.h"
#include "bench/lite.h"
#include "bench/query_world.h"
#include "bench/generator.h"
#include "platform/db/database.h"
#include "platform/db/files.h"
#include "queries/trend_run.h"
#include "shell/connections.h"
#include "shell/module1.h"

#include <QHash>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <memory>
#include <utility>
#include <vector>

using namespace queries;

namespace {

constexpr int kLinesPerHead = 50;
const QDate kToday(2026, 6, 1);

struct World {
    QTemporaryDir dir;

    explicit World(int lines)
    {
        shell::setProgramFolder(dir.path());
        const auto files = db::createAccountSetFiles(dir.path(), "bench");
        bench::generateMasterData(files.mainDb, files.productDb, 1, bench::Volume{2000});
        shell::enterAccountSet("bench");
        db::Database& main = shell::mainDb();
        db::Transaction tx(main);
        // Heads spread over four years back from today, one counter each.
        const int heads = lines / kLinesPerHead;
        for (int h = 0; h < heads; ++h) {
            const QString date = kToday.addDays(-(h * 1461LL / heads)).toString(Qt::ISODate);
            const qint64 no1 = main.run("INSERT INTO zhuangui_head_sale (table1, date, id) VALUES (?, ?, ?)",
                                        {QStringLiteral("ZGXS%1").arg(h), date, QString::number(1 + h % 50)})
                                   .lastInsertId.toLongLong();
            for (int l = 0; l < kLinesPerHead; ++l)
                main.run("INSERT INTO zhuangui_body_sale (no1, barcode, idname, price, amount1, summoneny) "
                         "VALUES (?, ?, ?, 10, 1, ?)",
                         {QString::number(no1), QStringLiteral("B%1").arg(l), QString::number(1 + h % 50), 10 + l});
        }
        tx.commit();
    }
};

World& world(int lines) { return bench::worldOf<World>(lines); }

// The grouped SELECT a developer would write for the same periods: the
// lines summed per head date in the order the heads' date index gives, each
// date then added to its period (a week's key is its Sunday).
const char* const kBareSql = "SELECT h.date, sum(l.summoneny) "
                             "FROM zhuangui_head_sale h JOIN zhuangui_body_sale l ON l.no1 = CAST(h.no1 AS TEXT) "
                             "WHERE h.date >= ? AND h.date <= ? GROUP BY h.date";

// A day's period key: the day itself, or the Sunday that starts its week
// (Sunday to Saturday).
QDate keyOf(PeriodMode mode, const QDate& d) { return mode == PeriodMode::Week ? d.addDays(-(d.dayOfWeek() % 7)) : d; }

// The chart's periods going back from today, newest first: a day, or the
// week holding the cursor (labelled with the cursor's day, the cursor then
// going back seven days).
struct BarePeriods {
    std::vector<std::pair<QString, QString>> labelAndKey;
    QString first, last; // the first and last day of them all
};
BarePeriods barePeriods(const QDate& today, PeriodMode mode, int count)
{
    BarePeriods out;
    const int step = mode == PeriodMode::Week ? 7 : 1;
    QDate cursor = today, key;
    for (int i = 0; i < count; ++i, cursor = cursor.addDays(-step)) {
        key = keyOf(mode, cursor);
        out.labelAndKey.emplace_back(cursor.toString(Qt::ISODate), key.toString(Qt::ISODate));
        if (i == 0) out.last = key.addDays(step - 1).toString(Qt::ISODate);
    }
    out.first = key.toString(Qt::ISODate);
    return out;
}

// The bare run: the sums per period key, then the chart table's rows.
void bare(bench::lite::Connection& c, const QString& chart, PeriodMode mode, const BarePeriods& periods)
{
    QHash<QString, double> sums;
    bench::lite::Statement grouped = c.prepare(kBareSql);
    grouped.bind(periods.first.toStdString(), periods.last.toStdString());
    while (grouped.step())
        sums[keyOf(mode, QDate::fromString(QString::fromStdString(grouped.text(0)), Qt::ISODate)).toString(Qt::ISODate)] +=
            grouped.real(1);
    bench::lite::inTransaction(c, [&] {
        c.exec("DELETE FROM " + chart.toStdString());
        bench::lite::Statement add = c.prepare("INSERT INTO " + chart.toStdString() + " (row_, price, date) VALUES (?1, ?2, ?3)");
        int row = 0;
        for (const auto& [label, key] : periods.labelAndKey) add.run(++row, sums.value(key, 0.0), label.toStdString());
    });
}

void trend(benchmark::State& state, PeriodMode mode, int periods)
{
    world(int(state.range(0)));
    const TrendMember& member = *findTrendMember(QStringLiteral("zhuangui_salerGraph"));
    const TrendRequest request{kToday, mode, periods, false, false, {}, QStringLiteral("所有专柜")};
    const BarePeriods bounds = barePeriods(kToday, mode, periods);
    // The bare's connection stays open from round to round, as the program's does.
    bench::BareConnection c(bench::mainPath(), {member.chartTable});
    bench::compare(state, bench::withScratch(bench::Sides{[&] { TrendRunner(shell::mainDb(), member).run(request); },
                                       [&] { bare(c, member.chartTable, mode, bounds); }, {}, bench::everyTable(), false,
                                       true}, c));
}

void BM_ThreeYearsByWeek(benchmark::State& state) { trend(state, PeriodMode::Week, 156); }
void BM_OneYearByDay(benchmark::State& state) { trend(state, PeriodMode::Day, 365); }

BENCHMARK(BM_ThreeYearsByWeek)->Apply(bench::queries)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OneYearByDay)->Apply(bench::queries)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
