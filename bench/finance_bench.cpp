// Settlement figures on n document lines (n = 500,000 and 1,000,000) under
// n/10 posted heads, each with one payment, for the company's purchases and
// for the counters' sales: choosing 1,000 documents in turn (group, payment
// list, both totals) against the bare SQL of their two sums, and settling
// 1,000 groups against one bare UPDATE of each group's heads; each choice
// and settlement stands alone on both sides, as the clicks that make them
// (set_ms/set_ratio: the same bare with all 1,000 in one transaction). Then a
// statement over n/10 and 2n/10 payments against one bare INSERT ... SELECT
// of the same rows in the same order with its totals, and a counter profit
// run over 10,000 and 20,000 sales lines against 200,000 purchase lines,
// against one bare INSERT ... SELECT of the same rows. Each side runs to its
// commit from the same saved world; the tables both wrote are compared.
//
//   tovalin-bench-finance [--benchmark_...]
// prints ours_ms, bare_ms and ratio (ours / bare) per benchmark.
#include "bench/compare.h"
#include "finance/profit_service.h"
#include "finance/settlement_service.h"
#include "finance/statement_service.h"
#include "platform/db/database.h"
#include "platform/db/files.h"
#include "shell/connections.h"

#include <QTemporaryDir>

using namespace finance;

namespace {

constexpr int kLinesPerHead = 10;
int heads = 0; // of the current world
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
    for (int i = 1; i <= heads; ++i) {
        main.run(head, {i, number(m, i)});
        for (int l = 0; l < kLinesPerHead; ++l) main.run(line, {QString::number(i), 10.5 + l});
        main.run(pay, {QString::number(i), number(m, i)});
    }
    tx.commit();
}

constexpr int kBarcodes = 2000;
constexpr int kPurchaseLines = 200000; // the first ones get the counted barcodes
constexpr int kSalesLines = 20000;

// A second payment on every purchase, a day later, so that a statement
// reads 100,000 or 200,000 payments by its date range; barcodes on the
// first purchase lines with their cost rows; counter 1 sold 10,000 lines
// and counter 2 20,000.
void fillStatementsAndProfit(db::Database& main)
{
    db::Transaction tx(main);
    main.run("INSERT INTO company_in_cwtable (no1, Name, \"table\", moneny, y_moneny, date, type)"
             " SELECT no1, '1', \"table\", 100, 25, '2026-06-02', '现金' FROM company_in_cwtable");
    main.run("UPDATE company_in_cwtable SET date = '2026-06-01', moneny = 100 WHERE date IS NULL");
    main.run("UPDATE cycg_input SET barcode = 'B' || (rowid % ?), amount1 = 1 + rowid % 7, price = 10 + rowid % 5"
             " WHERE rowid <= ?",
             {kBarcodes, kPurchaseLines});
    for (int b = 0; b < kBarcodes; ++b)
        main.run("INSERT INTO price_table (barcode, amount1, price) VALUES (?, 400, 12)", {QStringLiteral("B%1").arg(b)});
    main.run("INSERT INTO zhuangui_base (zhuangui_id, name) VALUES (1, '半柜'), (2, '整柜')");
    for (int i = 0; i < kSalesLines; ++i)
        for (int counter : {1, 2})
            if (counter == 2 || i < kSalesLines / 2)
                main.run("INSERT INTO zhuangui_kc_body_sale (idname, barcode, amount1, summoneny) VALUES (?, ?, 2, 50)",
                         {QString::number(counter), QStringLiteral("B%1").arg(i % kBarcodes)});
    tx.commit();
}

struct World {
    QTemporaryDir dir;

    explicit World(int lines)
    {
        shell::setProgramFolder(dir.path());
        db::createAccountSetFiles(dir.path(), "bench");
        shell::enterAccountSet("bench");
        for (int i = 0; i < 2; ++i) fill(shell::mainDb(), measured(i));
        fillStatementsAndProfit(shell::mainDb());
    }
};

World& world(int lines)
{
    heads = lines / kLinesPerHead;
    return bench::worldOf<World>(lines);
}

// The documents chosen: spread over the whole list.
int chosen(int i)
{
    return 1 + i * (heads / kChosen);
}

void BM_ChooseDocuments(benchmark::State& state)
{
    world(int(state.range(0)));
    db::Database& main = shell::mainDb();
    const SettlementMember& m = measured(state.range(1));
    state.SetLabel(m.window.toStdString());
    SettlementService service(main, m);
    const QString paidSum = QStringLiteral("SELECT SUM(y_moneny) FROM %1 WHERE no1 = ?").arg(m.paymentTable);
    const QString dueSum = QStringLiteral("SELECT SUM(summoneny) FROM %1 WHERE no1 = ?").arg(m.kind->lineTable);
    // Choosing a document also lists its payments, so the bare work reads them too.
    const QString paidRows =
        QStringLiteral("SELECT \"table\", y_moneny, moneny, date, type, TableName, memo FROM %1 WHERE no1 = ? ORDER BY rowid")
            .arg(m.paymentTable);
    // The bare's connection and statements stay from round to round, as the
    // program's do.
    bench::lite::Connection c(bench::mainPath());
    bench::lite::Statement paid = c.prepare(paidSum.toStdString()), due = c.prepare(dueSum.toStdString()),
                           rows = c.prepare(paidRows.toStdString());
    // What the clerk clicks, made before the timing: the window takes the
    // number from its list, the bare the head's key.
    std::vector<QString> numbers;
    std::vector<std::string> keys;
    for (int i = 0; i < kChosen; ++i) numbers.push_back(number(m, chosen(i))), keys.push_back(std::to_string(chosen(i)));
    const auto bare = [&] {
        for (int i = 0; i < kChosen; ++i) {
            const std::string& no1 = keys[size_t(i)];
            for (bench::lite::Statement* sum : {&paid, &due}) {
                if (sum->first(no1)) benchmark::DoNotOptimize(sum->real(0));
                sum->done();
            }
            rows.bind(no1);
            while (rows.step())
                for (int col = 0; col < rows.columns(); ++col) benchmark::DoNotOptimize(rows.text(col));
        }
    };
    // Each choice is a click of its own: the bare's statements run on their
    // own as well; the same bare in one transaction is the second figure.
    bench::Sides sides{[&] {
                           // What the window reads at a choice: the totals and the list in one snapshot.
                           for (int i = 0; i < kChosen; ++i) {
                               const Choice c = service.choose(numbers[size_t(i)]);
                               benchmark::DoNotOptimize(c.totals.due);
                               benchmark::DoNotOptimize(c.payments.data());
                           }
                       },
                       bare, [&] { bench::lite::inTransaction(c, bare); }, {}};
    sides.changesWorld = false;
    sides.bareCommits = sides.setCommits = true;
    bench::compare(state, sides);
}
// A round takes about 15 ms: fifteen of them, so that a round another
// process slowed is outvoted.
BENCHMARK(BM_ChooseDocuments)->Apply(bench::queriesWith<0, 1>)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

void BM_SettleGroups(benchmark::State& state)
{
    world(int(state.range(0)));
    db::Database& main = shell::mainDb();
    const SettlementMember& m = measured(state.range(1));
    state.SetLabel(m.window.toStdString());
    SettlementService service(main, m);
    // A group: the posted heads numbered as the document or as its reversals
    // (number_...). A settlement reads the document's flag and the group's
    // paid and due cents as they are now, then marks the group.
    const QString group = QStringLiteral("flag IN ('是', '冲') AND (table1 = ? OR (table1 > ? || '_' AND table1 < ? || '`'))");
    const QString bare = QStringLiteral("UPDATE %1 SET %2 = '是', %3 = ? WHERE %4")
                             .arg(m.kind->headTable, m.settledColumn, m.markColumn, group);
    const QString flag = QStringLiteral("SELECT %1 FROM %2 WHERE table1 = ?").arg(m.settledColumn, m.kind->headTable);
    const QString heads = QStringLiteral("SELECT CAST(no1 AS TEXT) FROM %1 WHERE %2").arg(m.kind->headTable, group);
    // Every value of the sums is the number: ?1 throughout.
    const QString headsOf = QString(heads).replace(u'?', QStringLiteral("?1"));
    const QString sums = QStringLiteral("SELECT (SELECT COALESCE(SUM(ROUND(y_moneny * 100)), 0) FROM %1 WHERE no1 IN (%3)), "
                                        "(SELECT COALESCE(SUM(ROUND(summoneny * 100)), 0) FROM %2 WHERE no1 IN (%3))")
                             .arg(m.paymentTable, m.kind->lineTable, headsOf);
    // The world is put back before each round: the bare opens its file anew.
    const std::string path = bench::mainPath();
    const auto bareSettle = [&](bool oneTransaction) {
        bench::lite::Connection c(path);
        bench::lite::Statement settle = c.prepare(bare.toStdString()), settled = c.prepare(flag.toStdString()),
                               cents = c.prepare(sums.toStdString());
        if (oneTransaction) c.exec("BEGIN");
        for (int i = 0; i < kChosen; ++i) {
            const std::string n = number(m, chosen(i)).toStdString();
            if (!oneTransaction) c.exec("BEGIN IMMEDIATE");
            if (settled.first(n)) benchmark::DoNotOptimize(settled.text(0));
            settled.done();
            std::string mark = "F";
            if (cents.first(n) && cents.integer(0) == cents.integer(1)) mark = "T";
            cents.done();
            settle.run(mark, n, n, n);
            if (!oneTransaction) c.exec("COMMIT");
        }
        if (oneTransaction) c.exec("COMMIT");
    };
    // Each settlement is a click of its own and commits: so does each bare
    // UPDATE; the same UPDATEs in one transaction are the second figure.
    bench::Sides sides{[&] {
                           for (int i = 0; i < kChosen; ++i) service.settle(number(m, chosen(i)));
                       },
                       [&] { bareSettle(false); }, [&] { bareSettle(true); }, {m.kind->headTable}};
    sides.bareCommits = sides.setCommits = true;
    bench::compare(state, sides);
}
BENCHMARK(BM_SettleGroups)->Apply(bench::queriesWith<0, 1>)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Arguments: lines; 1: the first day's payments, 2: both days'.
void BM_Statement(benchmark::State& state)
{
    world(int(state.range(0)));
    db::Database& main = shell::mainDb();
    StatementService service(main, companyYskCwquery());
    const QString to = state.range(1) == 1 ? QStringLiteral("2026-06-01") : QStringLiteral("2026-06-02");
    StatementRun run;
    bench::BareConnection c(bench::mainPath(), {QStringLiteral("company_in_cwtable_sort")});
    bench::compare(
        state, bench::withScratch(bench::Sides{[&] { run = service.run({"", "", "2026-06-01", to, QStringLiteral("全部")}); },
        [&] {
            bench::lite::inTransaction(c, [&] {
                c.exec("DELETE FROM company_in_cwtable_sort");
                c.run("INSERT INTO company_in_cwtable_sort SELECT p.Name, p.moneny, p.y_moneny, p.\"table\", p.date, p.type"
                      " FROM company_in_cwtable p JOIN cycg_head h ON h.no1 = CAST(p.no1 AS INTEGER)"
                      " WHERE p.date >= ?1 AND p.date <= ?2 AND h.flag IN ('是', '冲')"
                      " ORDER BY p.\"table\" COLLATE BINARY, p.rowid",
                      "2026-06-01", to.toStdString());
            });
            benchmark::DoNotOptimize(c.number("SELECT sum(CAST(round(Moneny * 100) AS INTEGER)) + "
                                              "sum(CAST(round(Y_Moneny * 100) AS INTEGER)) FROM company_in_cwtable_sort"));
        },
        {}, bench::everyTable(), false, true}, c));
    state.counters["payments"] = run.rows;
}
BENCHMARK(BM_Statement)->Apply(bench::queriesWith<1, 2>)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);

// The profit inputs per barcode as a person would write them for this data:
// the counter's sales per barcode, the first line of the barcode in each
// posted purchase (SQLite takes the other columns from the min() row) with
// the sold quantity beside it, the running quantity before each purchase in
// document order, and the cost of the sold quantity from the purchases
// reached before it is covered.
const char* const kBareProfit = R"(
WITH s AS MATERIALIZED (
    SELECT barcode AS b, MIN(rowid) AS first, SUM(amount1) AS sold, SUM(summoneny) AS money
    FROM zhuangui_kc_body_sale WHERE idname = ? GROUP BY barcode),
lot AS (
    SELECT i.barcode AS b, round(s.sold) AS r, h.no1 AS hno, MIN(i.rowid), i.amount1 AS q, i.price AS p
    FROM s JOIN cycg_input i ON i.barcode = s.b JOIN cycg_head h ON h.no1 = CAST(i.no1 AS INTEGER)
    WHERE h.flag = '是' GROUP BY i.barcode, h.no1),
walk AS (
    SELECT b, r, q, p, SUM(q) OVER (PARTITION BY b ORDER BY hno) - q AS before FROM lot),
cost AS MATERIALIZED (
    SELECT b, SUM(MIN(q, r - before) * p) AS c FROM walk WHERE before < r GROUP BY b)
SELECT l.barcode AS barcode, l.m_huohao AS huohao, t.amount1 AS q, t.price AS p, s.sold, s.money,
       COALESCE(cost.c, 0) AS c
FROM s JOIN zhuangui_kc_body_sale l ON l.rowid = s.first
LEFT JOIN cost ON cost.b = s.b
LEFT JOIN price_table t ON t.no1 = (SELECT MAX(no1) FROM price_table WHERE barcode = s.b)
ORDER BY s.first)";

// Arguments: lines; 1: the counter of 10,000 sales lines, 2: the one of 20,000.
void BM_ProfitRun(benchmark::State& state)
{
    world(int(state.range(0)));
    db::Database& main = shell::mainDb();
    ProfitService service(main);
    const QString counter = state.range(1) == 1 ? QStringLiteral("半柜") : QStringLiteral("整柜");
    const QString id = QString::number(state.range(1));
    ProfitRun run;
    // The world is put back before each round: the bare opens its file anew.
    const std::string path = bench::mainPath();
    bench::compare(
        state, bench::Sides{[&] { run = service.run(counter, QDate(2026, 6, 1)); },
        [&] {
          bench::lite::Connection c(path);
          bench::lite::inTransaction(c, [&] {
            c.run("INSERT INTO zhuangui_moneny_head (zhuangui_name, Date) VALUES (?1, '2026-06-01')", counter.toStdString());
            const int64_t no1 = c.lastRowid();
            c.run("UPDATE zhuangui_moneny_head SET Table1 = 'ZGTJ' || printf('%04d', no1) WHERE no1 = ?1", no1);
            c.run(QStringLiteral(
                         "INSERT INTO zhuangui_moneny (amount, p_price, p_SumMoneny, zhuangui_name, barcode, Sale_amount,"
                         " Sale_Price, Moneny, s_SumMoneny, x_price, x_SumMoneny, tongji_date, no1, X_Moneny, m_huohao,"
                         " price, amount1, summoneny)"
                         " SELECT printf('%.15g', q), printf('%.15g', p), round(q * p, 2), ?, barcode, sold,"
                         " round(money / sold, 2), round(money - p * sold, 2), money, printf('%.15g', x), round(x * q, 2),"
                         " '2026-06-01', ?, round(money - x * sold, 2), huohao, round(money / sold, 2), sold,"
                         " round(money - x * sold, 2)"
                         " FROM (SELECT *, (q * p - c) / (q - sold) AS x FROM (%1))")
                         .arg(QString::fromUtf8(kBareProfit))
                         .toStdString(),
                     counter.toStdString(), std::to_string(no1), id.toStdString());
          });
        },
        {},
        {"zhuangui_moneny_head", "zhuangui_moneny", "sqlite_sequence"},
        true,
        true});
    state.counters["rows"] = run.rows;
}
BENCHMARK(BM_ProfitRun)->Apply(bench::queriesWith<1, 2>)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv);
}
