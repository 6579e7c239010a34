// Settlement figures on 1,000,000 document lines under 100,000 posted
// heads, each with one payment, for the company's purchases and for the
// counters' sales: choosing 1,000 documents in turn (group, payment list,
// both totals) against the bare SQL of their two sums, and settling 1,000
// groups against one bare UPDATE each.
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

// The settlement windows measured, by benchmark argument.
const SettlementMember& measured(int64_t i)
{
    return i == 0 ? companyInCwnew() : zhuanguiYskSaler();
}

QString number(const SettlementMember& m, int no1)
{
    return m.kind->prefix + QStringLiteral("%1").arg(no1, 5, 10, QLatin1Char('0'));
}

// Posted heads of the member's kind, their lines and one payment each.
void fill(db::Database& main, const SettlementMember& m)
{
    const auto& k = *m.kind;
    const QString head = QStringLiteral("INSERT INTO %1 (no1, table1, flag, %2, %3) VALUES (?, ?, '是', '2026-06-01', '1')")
                             .arg(k.headTable, k.dateColumn, k.party.headColumn);
    const QString line = QStringLiteral("INSERT INTO %1 (no1, summoneny) VALUES (?, ?)").arg(k.lineTable);
    const QString pay = QStringLiteral("INSERT INTO %1 (no1, \"table\", y_moneny) VALUES (?, ?, 50)").arg(m.paymentTable);
    db::Transaction tx(main);
    for (int i = 1; i <= kHeads; ++i) {
        main.run(head, {i, number(m, i)});
        for (int l = 0; l < kLinesPerHead; ++l) main.run(line, {QString::number(i), 10.5 + l});
        main.run(pay, {QString::number(i), number(m, i)});
    }
    tx.commit();
}

struct World {
    QTemporaryDir dir;

    World()
    {
        shell::setProgramFolder(dir.path());
        db::createAccountSetFiles(dir.path(), "bench");
        shell::enterAccountSet("bench");
        for (int i = 0; i < 2; ++i) fill(shell::mainDb(), measured(i));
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
    const SettlementMember& m = measured(state.range(0));
    state.SetLabel(m.window.toStdString());
    SettlementService service(main, m);
    const QString paidSum = QStringLiteral("SELECT SUM(y_moneny) FROM %1 WHERE no1 = ?").arg(m.paymentTable);
    const QString dueSum = QStringLiteral("SELECT SUM(summoneny) FROM %1 WHERE no1 = ?").arg(m.kind->lineTable);
    bench::compare(
        state,
        [&] {
            for (int i = 0; i < kChosen; ++i) {
                const GroupTotals t = service.totals(number(m, chosen(i)));
                const Source s = service.payments(t.no1s);
                main.rows(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(s.columns.join(u','), s.from, s.orderBy), s.args);
                benchmark::DoNotOptimize(t.due);
            }
        },
        [&] {
            for (int i = 0; i < kChosen; ++i) {
                const QString no1 = QString::number(chosen(i));
                benchmark::DoNotOptimize(main.value(paidSum, {no1}));
                benchmark::DoNotOptimize(main.value(dueSum, {no1}));
            }
        });
}
BENCHMARK(BM_ChooseDocuments)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SettleGroups(benchmark::State& state)
{
    world();
    db::Database& main = shell::mainDb();
    const SettlementMember& m = measured(state.range(0));
    state.SetLabel(m.window.toStdString());
    SettlementService service(main, m);
    const GroupTotals paid; // both totals 0: the mark is "T"
    const QString bare = QStringLiteral("UPDATE %1 SET %2 = '是', %3 = 'T' WHERE no1 = ?")
                             .arg(m.kind->headTable, m.settledColumn, m.markColumn);
    bench::compare(
        state,
        [&] {
            for (int i = 0; i < kChosen; ++i) service.settle(number(m, chosen(i)), paid);
        },
        [&] {
            for (int i = 0; i < kChosen; ++i) main.run(bare, {chosen(i)});
        });
}
BENCHMARK(BM_SettleGroups)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv);
}
