// Two more line queries over 500,000 and 1,000,000 document lines, each
// against the one hand-written INSERT ... SELECT that copies the same rows
// with the same stamps: company returns of one supplier (the supplier's name
// in idname, the return date) and counter transfers of one sending counter
// (the transfer date). Each side runs to its commit on a write-ahead log of
// its own, the figures are the medians of the rounds, and the work tables
// both wrote are compared.
//
//   tovalin-bench-line-query-returns [--benchmark_...]
// prints ours_ms, bare_ms and ratio (ours / bare) per benchmark.
#include "bench/compare.h"
#include "bench/query_world.h"
#include "platform/db/database.h"
#include "queries/line_query.h"
#include "shell/connections.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace queries;
using bench::exec;

namespace {

constexpr int kLinesPerHead = 50;
constexpr int kSupplier = 4; // of the four with returns; no other name contains its name
constexpr int kCounter = 7;  // of fifty

QString counterName(int id)
{
    return shell::mainDb().value("SELECT name FROM zhuangui_base WHERE zhuangui_id = ?", {id}).toString();
}

// `lines` company-return lines and as many counter-transfer lines, under
// heads of three months, four suppliers and fifty counters, half posted.
struct World {
    QTemporaryDir dir;

    explicit World(int lines)
    {
        const auto barcodes = bench::enterGeneratedSet(dir.path(), 10000);
        db::Database& main = shell::mainDb();
        QStringList counters;
        for (int c = 1; c <= 50; ++c) counters << counterName(c);
        db::Transaction tx(main);
        QSqlQuery back(main.handle()), backLine(main.handle()), move(main.handle()), moveLine(main.handle());
        back.prepare("INSERT INTO company_back_head (table1, date, saler_id, flag) VALUES (?, ?, ?, ?)");
        backLine.prepare("INSERT INTO company_back_body (no1, barcode, idname, price, amount1, summoneny, m_huohao) "
                         "VALUES (?, ?, ?, ?, 1, ?, 'x')");
        move.prepare("INSERT INTO zhuangui_diaohuo_head (table1, date, id, id1, flag) VALUES (?, ?, ?, ?, ?)");
        moveLine.prepare("INSERT INTO zhuangui_diaohuo_body (no1, barcode, idname, idtxt, idname1, idtxt1, price, "
                         "amount1, summoneny, m_huohao) VALUES (?, ?, ?, ?, ?, ?, ?, 1, ?, 'x')");
        for (int h = 0; h < lines / kLinesPerHead; ++h) {
            const QString date = bench::headDate(h);
            const QVariant flag = bench::headFlag(h);
            const QString number = QString::number(h + 1);
            const int from = h % 50, to = (h + 1) % 50;
            exec(back, {QStringLiteral("GSTH%1").arg(h + 1, 5, 10, QLatin1Char('0')), date,
                        QString::number(1 + h % 4), flag});
            exec(move, {QStringLiteral("ZGDH%1").arg(h + 1, 5, 10, QLatin1Char('0')), date, counters[from],
                        counters[to], flag});
            for (int l = 0; l < kLinesPerHead; ++l) {
                const QVariant b = barcodes[size_t((h * kLinesPerHead + l) % barcodes.size())].at(0);
                const double price = 5 + (h + l) % 40;
                exec(backLine, {number, b, QString::number(1 + h % 4), price, price});
                exec(moveLine, {number, b, QString::number(from + 1), counters[from], QString::number(to + 1),
                                counters[to], price, price});
            }
        }
        tx.commit();
        main.run("ANALYZE");
    }
};

World& world(int lines) { return bench::worldOf<World>(lines); }

// The bare statements: empty the work table, copy the lines with their stamps.
void bareOneSupplier(bench::lite::Connection& c)
{
    c.exec("DELETE FROM company_back_sort");
    c.run("INSERT INTO company_back_sort (" + bench::sharedColumns(c, "company_back_body", "company_back_sort") +
              ", backdate) SELECT " +
              bench::sharedColumns(c, "company_back_body", "company_back_sort",
                                   [](const std::string& col) { return col == "idname" ? std::string("s.name") : "l." + col; }) +
              ", h.date FROM company_back_head h JOIN company_back_body l ON l.no1 = CAST(h.no1 AS TEXT) "
              "LEFT JOIN supplier_base s ON s.supplier_id = CAST(h.saler_id AS INTEGER) WHERE h.saler_id = ?1",
          std::to_string(kSupplier));
}

void bareOneSender(bench::lite::Connection& c)
{
    c.exec("DELETE FROM query_zhuangui_diaohuo_sort");
    c.run("INSERT INTO query_zhuangui_diaohuo_sort (" +
              bench::sharedColumns(c, "zhuangui_diaohuo_body", "query_zhuangui_diaohuo_sort") + ", dhdate) SELECT " +
              bench::sharedColumns(c, "zhuangui_diaohuo_body", "query_zhuangui_diaohuo_sort", bench::fromLine) +
              ", h.date FROM zhuangui_diaohuo_head h JOIN zhuangui_diaohuo_body l ON l.no1 = CAST(h.no1 AS TEXT) "
              "WHERE h.id = ?1",
          counterName(kCounter).toStdString());
}

struct Query {
    const KindSource* source;
    RunRequest request;
    void (*bare)(bench::lite::Connection&);
};

Query query(int which)
{
    if (which == 0) {
        const QString name =
            shell::mainDb().value("SELECT name FROM supplier_base WHERE supplier_id = ?", {kSupplier}).toString();
        return {&companyReturnSource(), {Criterion::Party, {name}, "全部"}, &bareOneSupplier};
    }
    return {&counterTransferSource(), {Criterion::TransferParties, {counterName(kCounter), QString()}, "全部"},
            &bareOneSender};
}

// Arguments: lines, query (0 company_back_supplier, 1 zhuangui_diaohuo_zhuangui).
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

// A supplier's returns take a few hundred milliseconds (five rounds), a
// counter's transfers tens: those get fifteen rounds, so that a round
// another process slowed is outvoted. (bench/run-all runs one size per
// process, so each world is made once.)
BENCHMARK(BM_LineQueryRun)
    ->Apply(bench::queriesWith<0>)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_LineQueryRun)
    ->Apply(bench::queriesWith<1>)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);

} // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
