// The barcode history traces over n sales and purchase lines and n/5 stock
// rows (n = 500,000 and 1,000,000): the trace by segments with every box
// empty, and the list trace of 1,000 barcodes, each against hand-written SQL
// that fills the same two trace tables in one transaction. Each side runs to
// its commit; the trace tables both wrote are compared.
//
//   tovalin-bench-stock [--benchmark_...]
// prints ours_ms, bare_ms and ratio (ours / bare) per benchmark.
#include "bench/compare.h"
#include "platform/db/database.h"
#include "platform/db/files.h"
#include "shell/connections.h"
#include "stock/barcode_history.h"

#include <QTemporaryDir>

namespace {

constexpr int kBarcodes = 20000;
constexpr int kListed = 1000;

// n rows of `select` (over the integer i from 1 to n) appended to `table`.
void fill(db::Database& main, const QString& table, const QString& columns, const QString& select, int n)
{
    main.run(QStringLiteral("WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < %1) "
                            "INSERT INTO %2 (%3) SELECT %4 FROM s")
                 .arg(n)
                 .arg(table, columns, select));
}

struct World {
    QTemporaryDir dir;
    QStringList listed;

    explicit World(int lines)
    {
        const auto part = [lines](int ofAMillion) { return int(qint64(ofAMillion) * lines / 1000000); };
        shell::setProgramFolder(dir.path());
        db::createAccountSetFiles(dir.path(), "bench");
        shell::enterAccountSet("bench");
        db::Database& main = shell::mainDb();
        db::Transaction tx(main);
        const QString barcode = QStringLiteral("printf('B%05d', i % %1)").arg(kBarcodes);
        const QString attrs = QStringLiteral("CASE i % 3 WHEN 0 THEN '红' WHEN 1 THEN '蓝' ELSE '黑' END, "
                                             "CASE i % 4 WHEN 0 THEN 'S' WHEN 1 THEN 'M' WHEN 2 THEN 'L' ELSE 'XL' END, "
                                             "printf('款%d', i % 500)");
        const QString lineCols = QStringLiteral("no1, barcode, idname, amount1, m_sehao, m_chima, m_huohao");
        fill(main, "zhuangui_base", "name", "printf('柜%d', i)", 20);
        fill(main, "saler_base", "name", "printf('商%d', i)", 20);
        fill(main, "cycg_head", "flag", "CASE i % 3 WHEN 0 THEN '是' WHEN 1 THEN NULL ELSE '冲' END", 10000);
        fill(main, "cycg_input", lineCols, "CAST(1 + i % 10000 AS TEXT), " + barcode + ", '', 1 + i % 5, " + attrs, part(400000));
        fill(main, "zhuangui_body_sale", lineCols, "'', " + barcode + ", CAST(1 + i % 20 AS TEXT), 1, " + attrs, part(300000));
        fill(main, "saler_body_sale", lineCols, "'', " + barcode + ", CAST(1 + i % 20 AS TEXT), 2, " + attrs, part(200000));
        fill(main, "work_body_kc", lineCols, "'', " + barcode + ", '', 1, " + attrs, part(100000));
        fill(main, "company_kc_body", lineCols, "'0', " + barcode + ", '', 7, " + attrs, part(20000));
        fill(main, "zhuangui_kc_body", lineCols, "'0', " + barcode + ", CAST(1 + i % 20 AS TEXT), 3, " + attrs, part(100000));
        fill(main, "saler_kc_body", lineCols, "'0', " + barcode + ", CAST(1 + i % 20 AS TEXT), 4, " + attrs, part(80000));
        tx.commit();
        main.run("ANALYZE");
        for (int i = 0; i < kListed; ++i) listed << QStringLiteral("B%1").arg(i * (kBarcodes / kListed), 5, 10, QChar('0'));
    }
};

World& world(int lines) { return bench::worldOf<World>(lines); }

const QStringList kTraceTables{"history_query", "zhuangui_kc_sale"};

void bareNames(bench::lite::Connection& c)
{
    c.exec("UPDATE zhuangui_kc_sale SET name = (SELECT name FROM zhuangui_base WHERE zhuangui_id = "
             "CAST(zhuangui_kc_sale.zhuangui_id AS INTEGER)) WHERE zhuangui_id IS NOT NULL");
    c.exec("UPDATE zhuangui_kc_sale SET name = (SELECT name FROM saler_base WHERE saler_id = "
             "CAST(zhuangui_kc_sale.saler_id AS INTEGER)) WHERE saler_id IS NOT NULL");
}

void BM_SegmentTraceEverything(benchmark::State& state)
{
    world(int(state.range(0)));
    db::Database& main = shell::mainDb();
    // The bare's connection stays open from round to round, as the program's does.
    bench::BareConnection c(bench::mainPath(), kTraceTables);
    bench::compare(
        state, bench::withScratch(bench::Sides{[&] { stock::traceSegments(main, {}); },
        [&] {
            bench::lite::inTransaction(c, [&] {
                c.exec("DELETE FROM history_query");
                c.exec("DELETE FROM zhuangui_kc_sale");
                c.exec("INSERT INTO history_query (barcode, inputamt, companykc, zhuanguikc, salerkc, zgsale, salersale, "
                         "worksale) SELECT '', (SELECT SUM(i.amount1) FROM cycg_input i JOIN cycg_head h "
                         "ON h.no1 = CAST(i.no1 AS INTEGER) WHERE h.flag = '是'), (SELECT SUM(amount1) FROM company_kc_body), "
                         "(SELECT SUM(amount1) FROM zhuangui_kc_body), (SELECT SUM(amount1) FROM saler_kc_body), "
                         "(SELECT SUM(amount1) FROM zhuangui_body_sale), (SELECT SUM(amount1) FROM saler_body_sale), "
                         "(SELECT SUM(amount1) FROM work_body_kc) WHERE EXISTS (SELECT 1 FROM cycg_input)");
                c.exec("INSERT INTO zhuangui_kc_sale (zhuangui_id, barcode, kc, sale) SELECT idname, '', SUM(kc), SUM(sale) FROM "
                         "(SELECT idname, amount1 AS kc, 0 AS sale FROM zhuangui_kc_body UNION ALL "
                         "SELECT idname, 0, amount1 FROM zhuangui_body_sale) GROUP BY idname");
                c.exec("INSERT INTO zhuangui_kc_sale (saler_id, barcode, kc, sale) SELECT idname, '', SUM(kc), SUM(sale) FROM "
                         "(SELECT idname, amount1 AS kc, 0 AS sale FROM saler_kc_body UNION ALL "
                         "SELECT idname, 0, amount1 FROM saler_body_sale) GROUP BY idname");
                bareNames(c);
            });
        },
        {}, kTraceTables, false, true}, c));
}
BENCHMARK(BM_SegmentTraceEverything)->Apply(bench::queries)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ListTrace1000(benchmark::State& state)
{
    World& w = world(int(state.range(0)));
    db::Database& main = shell::mainDb();
    bench::BareConnection c(bench::mainPath(), kTraceTables);
    bench::compare(
        state, bench::withScratch(bench::Sides{[&] { stock::traceBarcodes(main, w.listed); },
        [&] {
            bench::lite::inTransaction(c, [&] {
                c.exec("DELETE FROM history_query");
                c.exec("DELETE FROM zhuangui_kc_sale");
                c.exec("CREATE TEMP TABLE IF NOT EXISTS bare_list (b TEXT)");
                c.exec("DELETE FROM temp.bare_list");
                bench::lite::Statement list = c.prepare("INSERT INTO temp.bare_list (b) VALUES (?1)");
                for (const QString& b : w.listed) list.run(b.toStdString());
                c.exec("INSERT INTO history_query (barcode, inputamt, companykc, zhuanguikc, salerkc, zgsale, salersale, "
                         "worksale) SELECT l.b, (SELECT COALESCE(SUM(CASE WHEN h.flag = '是' THEN i.amount1 END), 0) "
                         "FROM cycg_input i LEFT JOIN cycg_head h ON h.no1 = CAST(i.no1 AS INTEGER) WHERE i.barcode = l.b), "
                         "(SELECT COALESCE(SUM(amount1), 0) FROM company_kc_body WHERE barcode = l.b), "
                         "(SELECT COALESCE(SUM(amount1), 0) FROM zhuangui_kc_body WHERE barcode = l.b), "
                         "(SELECT COALESCE(SUM(amount1), 0) FROM saler_kc_body WHERE barcode = l.b), "
                         "(SELECT COALESCE(SUM(amount1), 0) FROM zhuangui_body_sale WHERE barcode = l.b), "
                         "(SELECT COALESCE(SUM(amount1), 0) FROM saler_body_sale WHERE barcode = l.b), "
                         "(SELECT COALESCE(SUM(amount1), 0) FROM work_body_kc WHERE barcode = l.b) "
                         "FROM temp.bare_list l WHERE EXISTS (SELECT 1 FROM cycg_input WHERE barcode = l.b)");
                for (const auto& [id, stockTable, salesTable] :
                     {std::tuple{"zhuangui_id", "zhuangui_kc_body", "zhuangui_body_sale"},
                      std::tuple{"saler_id", "saler_kc_body", "saler_body_sale"}})
                    c.exec(QStringLiteral("INSERT INTO zhuangui_kc_sale (%1, barcode, kc, sale) "
                                            "SELECT idname, b, SUM(kc), SUM(sale) FROM ("
                                            "SELECT x.idname, l.b, x.amount1 AS kc, 0 AS sale FROM temp.bare_list l "
                                            "JOIN %2 x ON x.barcode = l.b UNION ALL "
                                            "SELECT x.idname, l.b, 0, x.amount1 FROM temp.bare_list l "
                                            "JOIN %3 x ON x.barcode = l.b) GROUP BY idname, b")
                                 .arg(QLatin1String(id), QLatin1String(stockTable), QLatin1String(salesTable))
                                 .toStdString());
                bareNames(c);
            });
        },
        {}, kTraceTables, false, true}, c));
}
BENCHMARK(BM_ListTrace1000)->Apply(bench::queries)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv);
}
