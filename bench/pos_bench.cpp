// The till sales import of n Sale rows (20 counters, 500 barcodes; n =
// 10,000 and 100,000) and the VIP purchase query over n Sale and n/5
// Sale_VIP rows (n = 500,000 and 1,000,000), each beside the bare SQL that
// writes the same rows (statements prepared once, values bound, no layers).
// Each side runs to its commit from the same saved world, and the tables
// both wrote are compared after the first round.
//
//   tovalin-bench-pos [--benchmark_...]
// prints ours_ms, bare_ms and ratio (ours / bare) per benchmark.
#include "bench/bare_segments.h"
#include "bench/compare.h"
#include "bench/generator.h"
#include "platform/db/database.h"
#include "platform/db/files.h"
#include "pos/till_sales_import.h"
#include "pos/vip_purchases.h"
#include "shell/connections.h"
#include "shell/formats.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <chrono>
#include <memory>

namespace {

constexpr int kCounters = 20, kBarcodes = 500;

struct World {
    QTemporaryDir dir;
    explicit World(int saleRows)
    {
        shell::setProgramFolder(dir.path());
        const auto files = db::createAccountSetFiles(dir.path(), "bench");
        bench::Volume v;
        v.articles = 2000;
        v.counters = kCounters;
        bench::generateMasterData(files.mainDb, files.productDb, 1, v);
        shell::enterAccountSet("bench");
        db::Database& product = shell::productDb();
        const auto barcodes = product.rows("SELECT Barcode FROM bar ORDER BY Barcode LIMIT 500");
        db::Transaction tx(product);
        for (int i = 0; i < saleRows; ++i)
            product.run("INSERT INTO Sale (nID, Shop, Barcode, Number, \"Sum\", Price, \"Date\") "
                        "VALUES (?, ?, ?, '1', '90', '100', '2026-03-01 10:00:00')",
                        {i, QStringLiteral("%1").arg(1 + i % kCounters, 4, 10, QLatin1Char('0')),
                         barcodes[size_t((i / kCounters) % kBarcodes)].at(0)});
        tx.commit();
    }
};

World& world(int saleRows) { return bench::worldOf<World>(saleRows); }

// The same rows by hand: per counter a head, per row its line found or
// added (with the article's name and segment texts), the pending quantity,
// the counter's marks, and the rows it took listed in both files under the
// run's batch number.
void bareImport()
{
    db::Database& main = shell::mainDb();
    main.run("ATTACH DATABASE ? AS p", {shell::productDb().path()});
    bench::BareSegments segments(main);
    {
        db::Transaction tx(main);
        const qint64 batch = main.value("SELECT coalesce(max(batch_no), 0) + 1 FROM till_import_batch").toLongLong();
        for (const char* file : {"main", "p"}) main.run(QStringLiteral("DELETE FROM %1.till_import_batch").arg(QLatin1String(file)));
        for (const QVariantList& c : main.rows("SELECT zhuangui_id, zhuanguiNo FROM zhuangui_base ORDER BY zhuangui_id")) {
            const QString id = c[0].toString();
            const auto rows = main.rows("SELECT ID, \"Date\", Barcode, Number, \"Sum\", Price FROM p.Sale "
                                        "WHERE Shop = ? AND mark1 IS NULL ORDER BY ID",
                                        {c[1].toString().trimmed()});
            if (rows.empty()) continue;
            const qint64 no1 = main.run("INSERT INTO zhuangui_head_sale (\"date\", id) VALUES (?, ?)",
                                        {rows.front()[1].toString().left(10), id})
                                   .lastInsertId.toLongLong();
            main.run("UPDATE zhuangui_head_sale SET table1 = ? WHERE no1 = ?", {QStringLiteral("ZGXS%1").arg(no1, 5, 10, QLatin1Char('0')), no1});
            for (const QVariantList& r : rows) {
                const QString barcode = r[2].toString().trimmed();
                const double qty = numVal(r[3].toString()), sum = numVal(r[4].toString()), price = numVal(r[5].toString());
                const auto line = main.first("SELECT rowid, amount1, summoneny FROM zhuangui_body_sale WHERE no1 = ? AND barcode = ? AND idname = ?",
                                             {QString::number(no1), barcode, id});
                const double amount = (line ? line->value(1).toDouble() : 0) + qty;
                const double money = (line ? line->value(2).toDouble() : 0) + sum;
                const double x = amount == 0 ? 0 : money / amount;
                if (line) {
                    main.run("UPDATE zhuangui_body_sale SET amount1 = ?, summoneny = ?, price = ?, x_price = ?, discount = ? WHERE rowid = ?",
                             {amount, money, price, x, price == 0 ? 0 : x / price, line->value(0)});
                } else {
                    QStringList cols{"no1", "idname", "barcode", "amount1", "summoneny", "price", "x_price", "discount", "m_huohao"};
                    QVariantList values{QString::number(no1), id, barcode, amount, money, price, x, price == 0 ? 0 : x / price,
                                        main.value("SELECT Name FROM p.bar WHERE Barcode = ?", {barcode})};
                    cols << segments.columns();
                    values << segments.memos(barcode);
                    main.run(QStringLiteral("INSERT INTO zhuangui_body_sale (%1) VALUES (%2)")
                                 .arg(cols.join(u','), QStringLiteral("?,").repeated(cols.size()).chopped(1)),
                             values);
                }
                main.run("UPDATE zhuangui_amount SET amount1 = amount1 + ? WHERE barcode = ? AND idname = ?", {qty, barcode, id});
            }
            main.run("UPDATE p.Sale SET mark1 = ? WHERE Shop = ? AND mark1 IS NULL", {QStringLiteral("是"), c[1].toString().trimmed()});
            for (const char* file : {"main", "p"}) {
                const QString insert = QStringLiteral("INSERT INTO %1.till_import_batch (batch_no, sale_id) VALUES (?, ?)").arg(QLatin1String(file));
                for (const QVariantList& r : rows) main.run(insert, {batch, r[0]});
            }
        }
        tx.commit();
    }
    main.run("DETACH DATABASE p");
}

// The same rows set-wise: the unimported rows of every counter into a
// temporary table, then one statement each for the heads, their numbers,
// the lines (grouped per counter and barcode, the last row's list price),
// the pending quantities, the marks and the two files' lists of the rows
// taken.
void setBasedImport()
{
    db::Database& main = shell::mainDb();
    main.run("ATTACH DATABASE ? AS p", {shell::productDb().path()});
    const bench::BareSegments segments(main);
    const bench::BareSegments::Joined texts = segments.joined("g.barcode");
    {
        db::Transaction tx(main);
        main.run("CREATE TEMP TABLE ts (id INTEGER PRIMARY KEY, cid INTEGER, barcode TEXT COLLATE NOCASE, q REAL, m REAL, "
                 "lp REAL, d TEXT)");
        main.run("INSERT INTO ts SELECT s.ID, c.zhuangui_id, trim(s.Barcode), CAST(s.Number AS REAL), CAST(s.\"Sum\" AS REAL), "
                 "CAST(s.Price AS REAL), s.\"Date\" FROM zhuangui_base c JOIN p.Sale s "
                 "ON s.Shop = trim(c.zhuanguiNo) AND s.mark1 IS NULL");
        const qint64 before = main.value("SELECT coalesce(max(no1), 0) FROM zhuangui_head_sale").toLongLong();
        main.run("INSERT INTO zhuangui_head_sale (\"date\", id) SELECT substr(t.d, 1, 10), g.cid "
                 "FROM (SELECT cid, min(id) first FROM ts GROUP BY cid) g JOIN ts t ON t.id = g.first ORDER BY g.cid");
        main.run("UPDATE zhuangui_head_sale SET table1 = printf('ZGXS%05d', no1) WHERE no1 > ?", {before});
        main.run(QStringLiteral("INSERT INTO zhuangui_body_sale (no1, idname, barcode, amount1, summoneny, price, x_price, "
                                "discount, m_huohao, %1) "
                                "SELECT CAST(h.no1 AS TEXT), g.cid, g.barcode, g.a, g.m, g.lp, g.x, "
                                "CASE WHEN g.lp = 0 THEN 0 ELSE g.x / g.lp END, trim(b.Name)%2 "
                                "FROM (SELECT cid, barcode, a, m, lp, CASE WHEN a = 0 THEN 0 ELSE m / a END x FROM "
                                "(SELECT cid, barcode, sum(q) a, sum(m) m, lp, max(id) FROM ts GROUP BY cid, barcode)) g "
                                "JOIN zhuangui_head_sale h ON h.no1 > ? AND h.id = g.cid "
                                "LEFT JOIN p.bar b ON b.Barcode = g.barcode%3")
                     .arg(segments.columns().join(u','), texts.select, texts.joins),
                 {before});
        main.run("UPDATE zhuangui_amount SET amount1 = amount1 + g.a FROM "
                 "(SELECT barcode, cid, sum(q) a FROM ts GROUP BY barcode, cid) g "
                 "WHERE zhuangui_amount.barcode = g.barcode AND zhuangui_amount.idname = g.cid");
        main.run("UPDATE p.Sale SET mark1 = ? WHERE ID IN (SELECT id FROM ts)", {QStringLiteral("是")});
        // The lists keep the rows the run took, under a new batch number.
        const qint64 batch = main.value("SELECT coalesce(max(batch_no), 0) + 1 FROM till_import_batch").toLongLong();
        for (const char* file : {"main", "p"}) {
            main.run(QStringLiteral("DELETE FROM %1.till_import_batch").arg(QLatin1String(file)));
            main.run(QStringLiteral("INSERT INTO %1.till_import_batch (batch_no, sale_id) SELECT ?, id FROM ts")
                         .arg(QLatin1String(file)),
                     {batch});
        }
        main.run("DROP TABLE ts");
        tx.commit();
    }
    main.run("DETACH DATABASE p");
}

void BM_TillSalesImport(benchmark::State& state)
{
    world(int(state.range(0)));
    bench::compare(state, bench::Sides{[] { pos::TillSalesImport(shell::mainDb(), shell::productDb()).run(); },
                                       bareImport,
                                       setBasedImport,
                                       bench::everyTable() << QStringLiteral("product:Sale")
                                                           << QStringLiteral("product:till_import_batch"),
                                       true,
                                       true,
                                       true});
}
BENCHMARK(BM_TillSalesImport)->Apply(bench::postings)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void fillQueryData(int sales)
{
    const int vipSales = sales / 5;
    db::Database& product = shell::productDb();
    if (product.value("SELECT count(*) FROM Sale_VIP").toInt() == vipSales) return;
    db::Transaction tx(product);
    product.exec("DELETE FROM Sale");
    for (int i = 0; i < sales; ++i)
        product.run("INSERT INTO Sale (nID, Shop, Barcode, Name, Number, \"Sum\", Price, Discount, \"Date\") "
                    "VALUES (?, ?, ?, 'n', '1', '90', '100', '0.9', '2026-03-01 10:00:00')",
                    {i / 2, QStringLiteral("%1").arg(1 + i % kCounters, 4, 10, QLatin1Char('0')), QStringLiteral("B%1").arg(i % 997)});
    for (int i = 0; i < vipSales; ++i)
        product.run("INSERT INTO Sale_VIP (Zh_No, ID, CardNo, Cent, \"Date\") VALUES ('0001', ?, ?, '1', '2026-03-01')",
                    {QString::number(i * 2), QStringLiteral("V%1").arg(i % 300)});
    tx.commit();
}

void BM_VipPurchaseQuery(benchmark::State& state)
{
    const int sales = int(state.range(0));
    world(sales / 10); // a small world: the query reads only the product database's sales
    fillQueryData(sales);
    db::Database& product = shell::productDb();
    const QString bareSql = QStringLiteral("INSERT INTO sale_sort (Barcode, CardNo, shop, Name, Price, Number, Discount, \"Sum\", \"Date\") "
                                           "SELECT DISTINCT s.Barcode, v.CardNo, s.Shop, s.Name, s.Price, s.Number, s.Discount, s.\"Sum\", s.\"Date\" "
                                           "FROM Sale_VIP v JOIN Sale s ON s.nID = CAST(v.ID AS REAL)");
    bench::compare(state, bench::Sides{[] { pos::VipPurchases(shell::mainDb(), shell::productDb()).run({}); },
                                       [&] {
                                           db::Transaction tx(product);
                                           product.run("DELETE FROM sale_sort");
                                           product.run(bareSql);
                                           // Each shop code of one counter shows as the counter's name.
                                           for (const auto& c : shell::mainDb().rows(
                                                    "SELECT zhuanguiNo, min(name) FROM zhuangui_base GROUP BY zhuanguiNo "
                                                    "HAVING count(DISTINCT name) = 1"))
                                               product.run("UPDATE sale_sort SET shop = ? WHERE shop = ?", {c[1], c[0]});
                                           tx.commit();
                                       },
                                       {},
                                       {"product:sale_sort"},
                                       false,
                                       true});
    state.counters["rows"] = product.value("SELECT count(*) FROM sale_sort").toDouble();
}
BENCHMARK(BM_VipPurchaseQuery)->Apply(bench::queries)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
