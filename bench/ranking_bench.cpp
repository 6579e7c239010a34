// The counter sales ranking (every criterion empty, 前 100 by "金额降序↓")
// over 500,000 and 1,000,000 sale lines, against the hand-written SQL for
// the same result: one INSERT ... SELECT copying the lines with their
// stamps (the head's date and counter), then the ordered top-N SELECT with
// ties (every row whose amount reaches the 100th amount) and the totals of
// those rows. Ours is the run as the window does it: the ranking run (its
// copy and its count of the shown rows), the totals and every shown row
// read in order. Each side runs to its commit, and the work tables both
// wrote are compared.
//
//   tovalin-bench-ranking [--benchmark_...]
// prints ours_ms, bare_ms and ratio (ours / bare) per size.
#include "bench/compare.h"
#include "bench/query_world.h"
#include "platform/db/database.h"
#include "queries/ranking.h"
#include "shell/connections.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace queries;
using bench::exec;

namespace {

constexpr int kLinesPerHead = 50;
constexpr int kTopN = 100;

// `lines` counter-sale lines under heads of three months and fifty
// counters, half of them posted; amounts repeat, so the 100th ties.
struct World {
    QTemporaryDir dir;

    explicit World(int lines)
    {
        const auto barcodes = bench::enterGeneratedSet(dir.path(), 10000);
        db::Database& main = shell::mainDb();
        db::Transaction tx(main);
        QSqlQuery sale(main.handle()), saleLine(main.handle());
        sale.prepare("INSERT INTO zhuangui_head_sale (table1, date, id, flag) VALUES (?, ?, ?, ?)");
        saleLine.prepare("INSERT INTO zhuangui_body_sale (no1, barcode, idname, price, x_price, discount, amount1, "
                         "summoneny, m_huohao) VALUES (?, ?, ?, ?, ?, 0.9, 1, ?, 'x')");
        for (int h = 0; h < lines / kLinesPerHead; ++h) {
            const QString date = bench::headDate(h);
            const QVariant flag = bench::headFlag(h);
            exec(sale, {QStringLiteral("ZGXS%1").arg(h + 1, 6, 10, QLatin1Char('0')), date,
                        QString::number(1 + h % 50), flag});
            for (int l = 0; l < kLinesPerHead; ++l) {
                const QVariant b = barcodes[size_t((h * kLinesPerHead + l) % barcodes.size())].at(0);
                const double price = 5 + (h * 7 + l) % 400;
                exec(saleLine, {QString::number(h + 1), b, QString::number(1 + h % 50), price, price * 0.9, price * 0.9});
            }
        }
        tx.commit();
        main.run("ANALYZE");
    }
};

World& world(int lines) { return bench::worldOf<World>(lines); }

// The bare statements: empty the work table, copy the lines with their
// stamps, then read the top N with ties in order.
int bare(bench::lite::Connection& c)
{
    const std::string cols = bench::sharedColumns(c, "zhuangui_body_sale", "query_zhuangui_sale_sort");
    bench::lite::inTransaction(c, [&] {
        c.exec("DELETE FROM query_zhuangui_sale_sort; INSERT INTO query_zhuangui_sale_sort (" + cols +
               ", buydate, zhuangui_id) SELECT " +
               bench::sharedColumns(c, "zhuangui_body_sale", "query_zhuangui_sale_sort", bench::fromLine) +
               ", h.date, h.id FROM zhuangui_head_sale h JOIN zhuangui_body_sale l ON l.no1 = CAST(h.no1 AS TEXT)");
    });
    const std::string cut = "(SELECT summoneny FROM query_zhuangui_sale_sort ORDER BY summoneny DESC LIMIT 1 OFFSET ?1)";
    benchmark::DoNotOptimize(c.number("SELECT total(amount1) + total(summoneny) FROM query_zhuangui_sale_sort WHERE "
                                      "summoneny >= " + cut,
                                      int64_t(kTopN - 1)));
    bench::lite::Statement top =
        c.prepare("SELECT " + cols + " FROM query_zhuangui_sale_sort WHERE summoneny >= " + cut + " ORDER BY summoneny DESC");
    top.bind(int64_t(kTopN - 1));
    int rows = 0;
    while (top.step()) {
        for (int i = 0; i < top.columns(); ++i) benchmark::DoNotOptimize(top.text(i));
        ++rows;
    }
    return rows;
}

int ours(const RankingMember& m)
{
    LineQueryRunner runner(shell::mainDb(), m.source);
    RankingCriteria c;
    c.sort = QStringLiteral("金额降序↓");
    const RankingOutcome out = runRanking(shell::mainDb(), runner, m, c, QString::number(kTopN), -1);
    benchmark::DoNotOptimize(runner.totals(out.view));
    const Condition v = runner.viewSelect(out.view);
    QSqlQuery q(shell::mainDb().handle());
    q.prepare(v.sql);
    exec(q, v.values);
    int rows = 0;
    const int columns = int(m.source.workColumns().size()) + 1;
    while (q.next()) {
        for (int c = 0; c < columns; ++c) benchmark::DoNotOptimize(q.value(c));
        ++rows;
    }
    return rows;
}

void BM_CounterSalesRanking(benchmark::State& state)
{
    world(int(state.range(0)));
    const RankingMember& m = *findRankingMember(QStringLiteral("zhuangui_salesort"));
    int oursRows = 0, bareRows = 0;
    // The bare's connection stays open from round to round, as the program's does.
    bench::BareConnection c(bench::mainPath(), {QStringLiteral("query_zhuangui_sale_sort")});
    bench::compare(state, bench::withScratch(bench::Sides{[&] { oursRows = ours(m); }, [&] { bareRows = bare(c); }, {},
                                       bench::everyTable(), false, true}, c));
    if (oursRows != bareRows) state.SkipWithError("ours and bare show different rows");
    state.counters["rows"] = oursRows;
}

BENCHMARK(BM_CounterSalesRanking)
    ->Apply(bench::queries)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
