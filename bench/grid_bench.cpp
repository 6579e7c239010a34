// A grid's next chunk near the top of a million rows, read through the
// grid's model alone (QueryModel's setQuery and fetchMore, nothing of the
// queries), so that the same program builds at an earlier commit and
// `bench/compare --this-bench` sets the two side by side: the press of
// Ctrl+End that reads the chunk after the rows shown.
//
// The rows are a line query's work table in small: 40 prices, as many
// amounts, 10,000 barcodes in capitals and small letters (the column folds
// case), every quantity 2; four orders, each ending with the row's key as
// the line queries' do: ties, descending, text, every row tied.
//
//   tovalin-bench-grid [--benchmark_...]
// prints press_cpu_ms (the fastest round's CPU for the one chunk) per
// order and depth.
#include "platform/db/database.h"
#include "platform/db/query_model.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <ctime>
#include <memory>

namespace {

constexpr int kRows = 1000000;
const char* const kOrders[] = {"price ASC, row_", "summoneny DESC, row_", "barcode ASC, row_", "amount1 ASC, row_"};
constexpr int kDepths[] = {256, 2048, 8192};
const QString kFrom = QStringLiteral("(SELECT rowid AS row_, price, amount1, summoneny, barcode FROM lines)");

double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct World {
    QTemporaryDir dir;
    std::unique_ptr<db::Database> db;

    World()
    {
        db = std::make_unique<db::Database>(dir.filePath(QStringLiteral("grid.db")));
        db->exec(QStringLiteral("CREATE TABLE lines (barcode TEXT COLLATE NOCASE, price REAL, amount1 REAL, summoneny REAL)"));
        db::Transaction tx(*db);
        db->run(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                               "INSERT INTO lines SELECT printf('%s%05d', CASE i % 2 WHEN 0 THEN 'b' ELSE 'B' END, "
                               "i * 7919 % 10000), 5 + (i / 50 + i % 50) % 40, 2, 2 * (5 + (i / 50 + i % 50) % 40) FROM n"),
                {kRows - 1});
        tx.commit();
    }
};

World& world()
{
    static World w;
    return w;
}

// Arguments: order (into kOrders), depth (into kDepths).
void BM_GridPress(benchmark::State& state)
{
    db::Database& d = *world().db;
    const QStringList fields{QStringLiteral("barcode"), QStringLiteral("price"), QStringLiteral("amount1"),
                             QStringLiteral("summoneny")};
    double best = 1e300;
    int rows = 0;
    for (auto _ : state) {
        db::QueryModel model(d);
        model.setQuery(fields, fields, kFrom, {}, QString::fromLatin1(kOrders[state.range(0)]), {},
                       QStringLiteral("row_"));
        while (model.rowCount() < kDepths[state.range(1)]) model.fetchMore();
        const double start = cpuMs();
        model.fetchMore();
        const double spent = cpuMs() - start;
        best = std::min(best, spent);
        rows = model.rowCount();
        state.SetIterationTime(spent / 1e3);
    }
    if (rows != kDepths[state.range(1)] + db::QueryModel::kChunk) state.SkipWithError("the press read no whole chunk");
    state.counters["press_cpu_ms"] = best;
}

// Three rounds: each first scrolls to its depth untimed, a chunk at a time.
BENCHMARK(BM_GridPress)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
