// The multi-barcode query of company purchases with 100 listed barcodes over
// 500,000 and 1,000,000 document lines, against the one hand-written
// INSERT ... SELECT with the IN list that copies the same lines with the
// same stamps (the head's date, the supplier's name) in the same order, on
// the plan a person would choose: the listed lines by the barcode index,
// each line's head by its key. Each side runs to its commit on a
// write-ahead log of its own, the figures are the medians of the rounds, and
// the work tables both wrote are compared.
//
//   tovalin-bench-multi-barcode [--benchmark_...]
// prints ours_ms, bare_ms and ratio (ours / bare) per size; compare ours_ms
// of the two sizes for the growth.
#include "bench/compare.h"
#include "bench/query_world.h"
#include "platform/db/database.h"
#include "queries/line_query.h"
#include "queries/multi_barcode_member.h"
#include "shell/connections.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace queries;
using bench::exec;

namespace {

constexpr int kLinesPerHead = 50;
constexpr int kListed = 100;

// `lines` purchase lines over 10,000 articles under heads of three months
// and four suppliers, half of them posted; the list holds every 100th
// article's barcode.
struct World {
    QTemporaryDir dir;
    QStringList listed;

    explicit World(int lines)
    {
        const auto barcodes = bench::enterGeneratedSet(dir.path(), 10000);
        db::Database& main = shell::mainDb();
        for (size_t i = 0; i < barcodes.size() && listed.size() < kListed; i += barcodes.size() / kListed)
            listed << barcodes[i].at(0).toString();
        db::Transaction tx(main);
        QSqlQuery head(main.handle()), line(main.handle());
        head.prepare("INSERT INTO cycg_head (table1, date, saler_id, flag) VALUES (?, ?, ?, ?)");
        line.prepare("INSERT INTO cycg_input (no1, barcode, idname, price, amount1, summoneny, m_huohao, m_sehao, "
                     "m_chima) VALUES (?, ?, ?, ?, 2, ?, 'x', 'c', 'm')");
        for (int h = 0; h < lines / kLinesPerHead; ++h) {
            const QString date = bench::headDate(h);
            const QVariant flag = bench::headFlag(h);
            exec(head, {QStringLiteral("GSJH%1").arg(h + 1, 5, 10, QLatin1Char('0')), date,
                        QString::number(1 + h % 4), flag});
            for (int l = 0; l < kLinesPerHead; ++l) {
                const QVariant b = barcodes[size_t((h * kLinesPerHead + l) % barcodes.size())].at(0);
                const double price = 5 + (h + l) % 40;
                exec(line, {QString::number(h + 1), b, QString::number(1 + h % 4), price, price * 2});
            }
        }
        tx.commit();
        main.run("ANALYZE");
    }
};

World& world(int lines) { return bench::worldOf<World>(lines); }

// The bare statements: empty the work table, copy the listed lines with
// their stamps.
void bare(bench::lite::Connection& c, const QStringList& listed)
{
    std::string marks;
    for (int i = 1; i <= listed.size(); ++i) marks += (i > 1 ? ",?" : "?") + std::to_string(i);
    c.exec("DELETE FROM cg_query_sort");
    bench::lite::Statement fill = c.prepare(
        "INSERT INTO cg_query_sort (" + bench::sharedColumns(c, "cycg_input", "cg_query_sort") +
        ", rkdate, supplier_name) SELECT " + bench::sharedColumns(c, "cycg_input", "cg_query_sort", bench::fromLine) +
        ", h.date, s.name FROM cycg_input l JOIN cycg_head h ON h.no1 = CAST(l.no1 AS INTEGER) "
        "LEFT JOIN supplier_base s ON s.supplier_id = CAST(h.saler_id AS INTEGER) WHERE l.barcode IN (" + marks +
        ") ORDER BY h.no1, l.rowid");
    fill.bind();
    for (int i = 0; i < listed.size(); ++i) fill.set(i + 1, listed.at(i).toStdString());
    while (fill.step()) {
    }
}

// Argument: lines.
void BM_MultiBarcodeRun(benchmark::State& state)
{
    World& w = world(int(state.range(0)));
    const MultiBarcodeMember member = companyPurchaseBarcodesMember();
    LineQueryRunner runner(shell::mainDb(), *member.source, member.money);
    int rows = 0;
    const auto ours = [&] { runner.run({Criterion::BarcodeList, w.listed, "全部"}); };
    // The bare's connection stays open from round to round, as the program's does.
    bench::BareConnection c(bench::mainPath(), {QStringLiteral("cg_query_sort")});
    const auto bareSide = [&] {
        bench::lite::inTransaction(c, [&] { bare(c, w.listed); });
        rows = int(c.number("SELECT count(*) FROM cg_query_sort"));
    };
    bench::compare(state, bench::withScratch(bench::Sides{ours, bareSide, {}, bench::everyTable(), false, true}, c));
    state.counters["rows"] = rows;
}

BENCHMARK(BM_MultiBarcodeRun)
    ->Apply(bench::queries)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15); // tens of milliseconds: a round another process slowed is outvoted

} // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
