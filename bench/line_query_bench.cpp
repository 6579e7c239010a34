// Two line queries over 500,000 and 1,000,000 document lines, each against
// the one hand-written INSERT ... SELECT that copies the same rows with the
// same stamps (no layers, the statement prepared once): company purchases
// by barcode with an empty criterion (every line, stamped with the head's
// date and the supplier's name) and counter sales of one counter (stamped
// with the date and the counter's id). Each side runs to its commit on a
// write-ahead log of its own, the figures are the medians of the rounds, and
// the work tables both wrote are compared. The window's way to its first
// screen (the run, the totals, the grid's model reading its first chunk and
// one screen of cells formatted) is set beside the bare statement and the
// bare SELECT of that chunk.
//
//   tovalin-bench-line-query [--benchmark_...]
// prints ours_ms, bare_ms and ratio (ours / bare) per benchmark.
#include "bench/compare.h"
#include "bench/query_world.h"
#include "platform/db/database.h"
#include "platform/db/query_model.h"
#include "queries/line_query.h"
#include "shell/connections.h"
#include "shell/gridcells.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <ctime>

using namespace queries;
using bench::exec;

namespace {

constexpr int kLinesPerHead = 50;
constexpr int kCounter = 7; // the counter of the one-counter query

// `lines` purchase lines and as many counter-sale lines, under heads of
// three months, four suppliers and fifty counters, half of them posted.
struct World {
    QTemporaryDir dir;

    explicit World(int lines)
    {
        const auto barcodes = bench::enterGeneratedSet(dir.path(), 10000);
        db::Database& main = shell::mainDb();
        db::Transaction tx(main);
        QSqlQuery purchase(main.handle()), purchaseLine(main.handle()), sale(main.handle()), saleLine(main.handle());
        purchase.prepare("INSERT INTO cycg_head (table1, date, saler_id, flag) VALUES (?, ?, ?, ?)");
        purchaseLine.prepare("INSERT INTO cycg_input (no1, barcode, idname, price, amount1, summoneny, m_huohao, "
                             "m_sehao, m_chima) VALUES (?, ?, ?, ?, 2, ?, 'x', 'c', 'm')");
        sale.prepare("INSERT INTO zhuangui_head_sale (table1, date, id, flag) VALUES (?, ?, ?, ?)");
        saleLine.prepare("INSERT INTO zhuangui_body_sale (no1, barcode, idname, price, x_price, discount, amount1, "
                         "summoneny, m_huohao) VALUES (?, ?, ?, ?, ?, 0.9, 1, ?, 'x')");
        for (int h = 0; h < lines / kLinesPerHead; ++h) {
            const QString date = bench::headDate(h);
            const QVariant flag = bench::headFlag(h);
            const QString number = QString::number(h + 1); // no1 of both heads
            exec(purchase, {QStringLiteral("GSJH%1").arg(h + 1, 5, 10, QLatin1Char('0')), date,
                            QString::number(1 + h % 4), flag});
            exec(sale, {QStringLiteral("ZGXS%1").arg(h + 1, 5, 10, QLatin1Char('0')), date,
                        QString::number(1 + h % 50), flag});
            for (int l = 0; l < kLinesPerHead; ++l) {
                const QVariant b = barcodes[size_t((h * kLinesPerHead + l) % barcodes.size())].at(0);
                const double price = 5 + (h + l) % 40;
                exec(purchaseLine, {number, b, QString::number(1 + h % 4), price, price * 2});
                exec(saleLine, {number, b, QString::number(1 + h % 50), price, price * 0.9, price * 0.9});
            }
        }
        tx.commit();
        main.run("ANALYZE");
    }
};

World& world(int lines) { return bench::worldOf<World>(lines); }

// The bare statements: empty the work table, copy the lines with their stamps.
void barePurchases(bench::lite::Connection& c)
{
    c.exec("DELETE FROM cg_query_sort; INSERT INTO cg_query_sort (" + bench::sharedColumns(c, "cycg_input", "cg_query_sort") +
           ", rkdate, supplier_name) SELECT " + bench::sharedColumns(c, "cycg_input", "cg_query_sort", bench::fromLine) +
           ", h.date, s.name FROM cycg_head h JOIN cycg_input l ON l.no1 = CAST(h.no1 AS TEXT) "
           "LEFT JOIN supplier_base s ON s.supplier_id = CAST(h.saler_id AS INTEGER)");
}

void bareOneCounter(bench::lite::Connection& c)
{
    c.exec("DELETE FROM query_zhuangui_sale_sort");
    c.run("INSERT INTO query_zhuangui_sale_sort (" + bench::sharedColumns(c, "zhuangui_body_sale", "query_zhuangui_sale_sort") +
              ", buydate, zhuangui_id) SELECT " +
              bench::sharedColumns(c, "zhuangui_body_sale", "query_zhuangui_sale_sort", bench::fromLine) +
              ", h.date, h.id FROM zhuangui_head_sale h JOIN zhuangui_body_sale l ON l.no1 = CAST(h.no1 AS TEXT) "
              "WHERE h.id = ?1",
          std::to_string(kCounter));
}

// The bare totals and SELECT of the grid's first chunk in the default
// order, every cell read.
void bareFirstScreen(bench::lite::Connection& c, const KindSource& s)
{
    QStringList fields;
    for (const auto& col : s.grid) fields << col.field;
    benchmark::DoNotOptimize(c.number(QStringLiteral("SELECT total(amount1) + total(summoneny) FROM %1").arg(s.workTable).toStdString()));
    bench::lite::Statement q = c.prepare(
        QStringLiteral("SELECT %1 FROM %2 ORDER BY price ASC LIMIT ?1").arg(fields.join(u','), s.workTable).toStdString());
    q.bind(int64_t(db::QueryModel::kChunk));
    while (q.step())
        for (int i = 0; i < q.columns(); ++i) benchmark::DoNotOptimize(q.text(i));
}

struct Query {
    const KindSource* source;
    RunRequest request;
    void (*bare)(bench::lite::Connection&);
};

Query query(int which)
{
    if (which == 0) return {&companyPurchaseSource(), {Criterion::BarcodePrefix, {QString()}, "全部"}, &barePurchases};
    const QString name =
        shell::mainDb().value("SELECT name FROM zhuangui_base WHERE zhuangui_id = ?", {kCounter}).toString();
    return {&counterSaleSource(), {Criterion::Party, {name}, "全部"}, &bareOneCounter};
}

// Arguments: lines, query (0 company_in_barcode, 1 zhuangui_out_zhuangui).
void BM_LineQueryRun(benchmark::State& state)
{
    world(int(state.range(0)));
    const Query q = query(int(state.range(1)));
    LineQueryRunner runner(shell::mainDb(), *q.source);
    int rows = 0;
    // The bare's connection stays open from round to round, as the program's does.
    bench::BareConnection c(bench::mainPath(), {q.source->workTable});
    const auto bare = [&] {
        bench::lite::inTransaction(c, [&] { q.bare(c); });
        rows = int(c.number(QStringLiteral("SELECT count(*) FROM %1").arg(q.source->workTable).toStdString()));
    };
    bench::compare(state, bench::withScratch(bench::Sides{[&] { runner.run(q.request); }, bare, {}, bench::everyTable(), false, true}, c));
    state.counters["rows"] = rows;
}

// The run, its totals, and the grid's first screen.
void BM_LineQueryFirstScreen(benchmark::State& state)
{
    world(int(state.range(0)));
    const Query q = query(int(state.range(1)));
    LineQueryRunner runner(shell::mainDb(), *q.source);
    QStringList fields, captions;
    QList<CellFormat> formats;
    for (const auto& c : q.source->grid) fields << c.field, captions << c.caption, formats << c.format;
    const auto ours = [&] {
        runner.run(q.request);
        benchmark::DoNotOptimize(runner.totals({}));
        const Condition from = runner.viewSource({});
        db::QueryModel model(shell::mainDb());
        model.setFormatter(shell::cellFormatter(formats));
        model.setQuery(fields, captions, from.sql, from.values, runner.viewOrder({}), {}, QStringLiteral("row_"));
        for (int r = 0; r < 40 && r < model.rowCount(); ++r)
            for (int c = 0; c < model.columnCount(); ++c) benchmark::DoNotOptimize(model.index(r, c).data());
    };
    bench::BareConnection c(bench::mainPath(), {q.source->workTable});
    const auto bare = [&] {
        bench::lite::inTransaction(c, [&] { q.bare(c); });
        bareFirstScreen(c, *q.source);
    };
    bench::compare(state, bench::withScratch(bench::Sides{ours, bare, {}, bench::everyTable(), false, true}, c));
}

// CPU time of this process, in ms.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// A grid's chunk at the start, the middle and the end of the query's rows
// in its first sorted order: the chunk as the model reads it after the row
// before it (that row's order values read beforehand, not timed), and the
// same chunk by the offset form the model falls back to, each round; the
// rows of both must be the same. Figures: CPU ms, fastest rounds.
void BM_GridChunk(benchmark::State& state)
{
    world(int(state.range(0)));
    const Query q = query(int(state.range(1)));
    LineQueryRunner runner(shell::mainDb(), *q.source);
    runner.run(q.request);
    QStringList fields, captions;
    for (const auto& c : q.source->grid) fields << c.field, captions << c.caption;
    const View view(0);
    const Condition from = runner.viewSource(view);
    db::Database& d = shell::mainDb();
    db::QueryModel model(d);
    model.setQuery(fields, captions, from.sql, from.values, runner.viewOrder(view), {}, QStringLiteral("row_"));
    const int total = model.totalRows();
    const int places[] = {0, total / 2, std::max(0, total - db::QueryModel::kChunk)};
    QVariantList keys[3];
    for (int i = 1; i < 3; ++i) {
        QVariantList args = from.values;
        args << places[i] - 1;
        const auto row = d.rows(QStringLiteral("SELECT %1 FROM (SELECT * FROM %2) ORDER BY %3 LIMIT 1 OFFSET ?")
                                    .arg(model.orderValues().join(u','), from.sql, runner.viewOrder(view)),
                                args);
        keys[i] = row.at(0);
    }
    double keyed[3] = {1e300, 1e300, 1e300}, offset[3] = {1e300, 1e300, 1e300};
    bool same = true;
    for (auto _ : state) {
        const double start = cpuMs();
        for (int i = 0; i < 3; ++i) {
            const db::QueryModel::Chunk k = model.chunkQuery(places[i], keys[i], db::QueryModel::Form::AfterRow),
                                        o = model.chunkQuery(places[i], {}, db::QueryModel::Form::ByOffset);
            double t = cpuMs();
            auto byKey = d.rows(k.sql, k.args);
            keyed[i] = std::min(keyed[i], cpuMs() - t);
            t = cpuMs();
            auto byOffset = d.rows(o.sql, o.args);
            offset[i] = std::min(offset[i], cpuMs() - t);
            for (auto& row : byKey) row.resize(fields.size());
            for (auto& row : byOffset) row.resize(fields.size());
            same = same && byKey == byOffset && int(byKey.size()) == std::min(db::QueryModel::kChunk, total - places[i]);
        }
        state.SetIterationTime((cpuMs() - start) / 1e3);
    }
    if (!same) state.SkipWithError("a chunk read after its row differs from the chunk at its offset");
    const char* names[] = {"start", "middle", "end"};
    for (int i = 0; i < 3; ++i) {
        state.counters[std::string(names[i]) + "_cpu_ms"] = keyed[i];
        state.counters[std::string(names[i]) + "_offset_cpu_ms"] = offset[i];
        state.counters[std::string(names[i]) + "_vs_start"] = keyed[i] / keyed[0];
    }
    state.counters["rows"] = total;
}

// The grid's orders of the depth case: ties (40 prices), descending (40
// amounts), text (10,000 barcodes, the column's collation folding case) and
// every row tied (every line's quantity is 2): View sort indices.
constexpr int kDepthOrders[] = {0, 5, 6, 2};
constexpr int kDepths[] = {256, 2048, 8192, 131072, 500000, -1}; // -1: the last chunk

// The chunk at a depth of the company purchases' million rows in each of
// four orders, as the model reads it (its choice of form for that place),
// beside the same chunk read after the row before it and by its offset
// (the one form the model had before it read after rows); the row before
// the chunk is read beforehand, not timed, and the rows of all three must
// be the same. Figures: CPU ms, the fastest of the rounds; vs_cheaper is
// the model's against the cheaper of the two forms.
// Arguments: lines, order (into kDepthOrders), depth (into kDepths).
void BM_GridDepth(benchmark::State& state)
{
    world(int(state.range(0)));
    const Query q = query(0);
    LineQueryRunner runner(shell::mainDb(), *q.source);
    static int ranFor = 0; // the work table is the same for every order
    if (ranFor != state.range(0)) runner.run(q.request), ranFor = int(state.range(0));
    QStringList fields, captions;
    for (const auto& c : q.source->grid) fields << c.field, captions << c.caption;
    const View view(kDepthOrders[state.range(1)]);
    const Condition from = runner.viewSource(view);
    db::Database& d = shell::mainDb();
    db::QueryModel model(d);
    model.setQuery(fields, captions, from.sql, from.values, runner.viewOrder(view), {}, QStringLiteral("row_"));
    const int total = model.totalRows();
    const int depth = kDepths[state.range(2)] < 0 ? total - db::QueryModel::kChunk : kDepths[state.range(2)];
    const QString valuesAt = QStringLiteral("SELECT %1 FROM (SELECT * FROM %2) ORDER BY %3 LIMIT 1 OFFSET ?")
                                 .arg(model.orderValues().join(u','), from.sql, runner.viewOrder(view));
    const QVariantList last = d.rows(valuesAt, from.values + QVariantList{depth - 1}).at(0);
    using Form = db::QueryModel::Form;
    const Form forms[] = {Form::Cheaper, Form::AfterRow, Form::ByOffset};
    double best[3] = {1e300, 1e300, 1e300};
    bool same = true, modelKeyed = false;
    const db::QueryModel::Chunk settle = model.chunkQuery(depth, last, Form::AfterRow);
    for (auto _ : state) {
        // Untimed: a statement after the offset form's sort of half a
        // million rows pays for giving its memory back, whichever it is.
        benchmark::DoNotOptimize(d.rows(settle.sql, settle.args));
        const double start = cpuMs();
        std::vector<QVariantList> read[3];
        for (int f = 0; f < 3; ++f) {
            // The model's choice is timed with it: it may read a sample.
            const double t = cpuMs();
            const db::QueryModel::Chunk c = model.chunkQuery(depth, last, forms[f]);
            if (f == 0) modelKeyed = c.keyed;
            read[f] = d.rows(c.sql, c.args);
            best[f] = std::min(best[f], cpuMs() - t);
            for (auto& row : read[f]) row.resize(fields.size());
        }
        same = same && read[0] == read[1] && read[1] == read[2] &&
               int(read[0].size()) == std::min(db::QueryModel::kChunk, total - depth);
        state.SetIterationTime((cpuMs() - start) / 1e3);
    }
    if (!same) state.SkipWithError("the chunk's three reads differ");
    state.counters["model_cpu_ms"] = best[0];
    state.counters["after_row_cpu_ms"] = best[1];
    state.counters["offset_cpu_ms"] = best[2];
    state.counters["vs_cheaper"] = best[0] / std::min(best[1], best[2]);
    state.counters["vs_offset"] = best[0] / best[2];
    state.counters["model_after_row"] = modelKeyed;
    state.counters["depth"] = depth;
}

void gridDepths(benchmark::internal::Benchmark* b)
{
    for (int64_t size : bench::querySizes())
        for (int64_t order = 0; order < int64_t(std::size(kDepthOrders)); ++order)
            for (int64_t depth = 0; depth < int64_t(std::size(kDepths)); ++depth) b->Args({size, order, depth});
}

// A one-party case takes tens of milliseconds: fifteen rounds, so that a
// round another process slowed is outvoted; every line takes a second, five
// rounds. (bench/run-all runs one size per process, so each world is made
// once.)
constexpr int kEveryLineRounds = 5, kOnePartyRounds = 15;

BENCHMARK(BM_LineQueryRun)
    ->Apply(bench::queriesWith<0>)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kEveryLineRounds);
BENCHMARK(BM_LineQueryRun)
    ->Apply(bench::queriesWith<1>)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kOnePartyRounds);
BENCHMARK(BM_LineQueryFirstScreen)
    ->Apply(bench::queriesWith<0>)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kEveryLineRounds);
BENCHMARK(BM_LineQueryFirstScreen)
    ->Apply(bench::queriesWith<1>)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kOnePartyRounds);

// Three rounds: a chunk takes a tenth of a second, its offset form seconds.
BENCHMARK(BM_GridChunk)->Apply(bench::queriesWith<0>)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
// Three rounds: the deep chunks' offset form takes a second.
BENCHMARK(BM_GridDepth)->Apply(gridDepths)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
