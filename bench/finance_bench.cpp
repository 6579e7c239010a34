// Settlement figures on 1,000,000 purchase lines under 100,000 posted
// heads, each with one payment: choosing 1,000 documents in turn (group,
// payment list, both totals) against the bare SQL of their two sums, and
// settling 1,000 groups against one bare UPDATE each.
//
//   tovalin-bench-finance [--benchmark_...]
// prints ours_ms, bare_ms and ratio (ours / bare) per benchmark.
#include "bench/compare.h"
#include "finance/settlement_service.h"
#include "platform/db/database.h"
#include "platform/db/files.h"
#include "shell/connections.h"

#include <QTemporaryDir>

using namespace finance;

namespace {

constexpr int kHeads = 100000;
constexpr int kLinesPerHead = 10;
constexpr int kChosen = 1000;

QString number(int no1)
{
    return QStringLiteral("GSJH%1").arg(no1, 5, 10, QLatin1Char('0'));
}

struct World {
    QTemporaryDir dir;

    World()
    {
        shell::setProgramFolder(dir.path());
        db::createAccountSetFiles(dir.path(), "bench");
        shell::enterAccountSet("bench");
        db::Database& main = shell::mainDb();
        db::Transaction tx(main);
        for (int i = 1; i <= kHeads; ++i) {
            main.run("INSERT INTO cycg_head (no1, table1, flag, date, saler_id) VALUES (?, ?, '是', '2026-06-01', '1')",
                     {i, number(i)});
            for (int l = 0; l < kLinesPerHead; ++l)
                main.run("INSERT INTO cycg_input (no1, summoneny) VALUES (?, ?)", {QString::number(i), 10.5 + l});
            main.run("INSERT INTO company_in_cwtable (no1, \"table\", y_moneny) VALUES (?, ?, 50)", {QString::number(i), number(i)});
        }
        tx.commit();
    }
};

World& world()
{
    static World w;
    return w;
}

// The documents chosen: spread over the whole list.
int chosen(int i)
{
    return 1 + i * (kHeads / kChosen);
}

void BM_ChooseDocuments(benchmark::State& state)
{
    world();
    db::Database& main = shell::mainDb();
    SettlementService service(main, companyInCwnew());
    bench::compare(
        state,
        [&] {
            for (int i = 0; i < kChosen; ++i) {
                const GroupTotals t = service.totals(number(chosen(i)));
                const Source s = service.payments(t.no1s);
                main.rows(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(s.columns.join(u','), s.from, s.orderBy), s.args);
                benchmark::DoNotOptimize(t.due);
            }
        },
        [&] {
            for (int i = 0; i < kChosen; ++i) {
                const QString no1 = QString::number(chosen(i));
                benchmark::DoNotOptimize(main.value("SELECT SUM(y_moneny) FROM company_in_cwtable WHERE no1 = ?", {no1}));
                benchmark::DoNotOptimize(main.value("SELECT SUM(summoneny) FROM cycg_input WHERE no1 = ?", {no1}));
            }
        });
}
BENCHMARK(BM_ChooseDocuments)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SettleGroups(benchmark::State& state)
{
    world();
    db::Database& main = shell::mainDb();
    SettlementService service(main, companyInCwnew());
    const GroupTotals paid; // both totals 0: the mark is "T"
    bench::compare(
        state,
        [&] {
            for (int i = 0; i < kChosen; ++i) service.settle(number(chosen(i)), paid);
        },
        [&] {
            for (int i = 0; i < kChosen; ++i)
                main.run("UPDATE cycg_head SET flag1 = '是', mark = 'T' WHERE no1 = ?", {chosen(i)});
        });
}
BENCHMARK(BM_SettleGroups)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv);
}
