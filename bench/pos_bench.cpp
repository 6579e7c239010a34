// The till sales import of 10,000 Sale rows (20 counters, 500 barcodes)
// and the VIP purchase query over 100,000 Sale and 20,000 Sale_VIP rows,
// each beside the bare SQL that writes the same rows in one transaction
// (statements prepared once, values bound, no layers).
//
// The import commits a transaction per counter with the product database
// attached, so it cannot run inside an outer transaction that is rolled
// back: each iteration first puts the data back (untimed), then times ours
// and the bare SQL from the same state.
//
//   tovalin-bench-pos [--benchmark_...]
// prints ours_ms, bare_ms and ratio (ours / bare) per benchmark.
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

constexpr int kSaleRows = 10000, kCounters = 20, kBarcodes = 500;
constexpr int kQuerySales = 100000, kQueryVipSales = 20000;

struct World {
    QTemporaryDir dir;
    World()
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
        for (int i = 0; i < kSaleRows; ++i)
            product.run("INSERT INTO Sale (nID, Shop, Barcode, Number, \"Sum\", Price, \"Date\") "
                        "VALUES (?, ?, ?, '1', '90', '100', '2026-03-01 10:00:00')",
                        {i, QStringLiteral("%1").arg(1 + i % kCounters, 4, 10, QLatin1Char('0')),
                         barcodes[size_t((i / kCounters) % kBarcodes)].at(0)});
        tx.commit();
    }
};

World& world()
{
    static std::unique_ptr<World> w;
    if (!w) w = std::make_unique<World>();
    return *w;
}

// Puts the import's data back: no sales document, every row unmarked.
void resetImport()
{
    db::Database& main = shell::mainDb();
    main.exec("DELETE FROM zhuangui_head_sale");
    main.exec("DELETE FROM zhuangui_body_sale");
    main.exec("DELETE FROM sqlite_sequence WHERE name = 'zhuangui_head_sale'");
    shell::productDb().exec("UPDATE Sale SET mark1 = NULL");
}

double seconds(const std::function<void()>& work)
{
    const auto t0 = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The same rows by hand: per counter a head, per row its line found or
// added (with the article's name and segment texts), the pending quantity,
// and the counter's marks.
void bareImport()
{
    db::Database& main = shell::mainDb();
    main.run("ATTACH DATABASE ? AS p", {shell::productDb().path()});
    // The segments in use and their code tables, read once.
    struct Segment {
        QString column;
        int start, length;
    };
    std::vector<Segment> segments;
    const auto config = main.first("SELECT chima, chimalen, sehao, sehaolen, type, typelen, ling, linglen, year, yearlen, "
                                   "month, monthlen, define1, define1len, define2, define2len, define3, define3len FROM config");
    const char* columns[] = {"m_chima", "m_sehao", "m_type", "m_ling", "m_year", "m_month", "m_define1", "m_define2", "m_define3"};
    for (int i = 0; i < 9; ++i)
        if (config && config->value(2 * i).toInt() > 0)
            segments.push_back({QLatin1String(columns[i]), config->value(2 * i).toInt(), config->value(2 * i + 1).toInt()});
    {
        db::Transaction tx(main);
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
                    for (const Segment& s : segments) {
                        const QVariant memo = main.value(QStringLiteral("SELECT memo FROM %1 WHERE id = ?").arg(s.column),
                                                         {barcode.mid(s.start - 1, s.length)});
                        cols << s.column, values << (memo.isNull() ? QVariant(QStringLiteral("unknown")) : memo);
                    }
                    main.run(QStringLiteral("INSERT INTO zhuangui_body_sale (%1) VALUES (%2)")
                                 .arg(cols.join(u','), QStringLiteral("?,").repeated(cols.size()).chopped(1)),
                             values);
                }
                main.run("UPDATE zhuangui_amount SET amount1 = amount1 + ? WHERE barcode = ? AND idname = ?", {qty, barcode, id});
            }
            main.run("UPDATE p.Sale SET mark1 = ? WHERE Shop = ? AND mark1 IS NULL", {QStringLiteral("是"), c[1].toString().trimmed()});
        }
        tx.commit();
    }
    main.run("DETACH DATABASE p");
}

void BM_TillSalesImport(benchmark::State& state)
{
    world();
    double ours = 0, bare = 0;
    int n = 0;
    for (auto _ : state) {
        resetImport();
        const double o = seconds([] { pos::TillSalesImport(shell::mainDb(), shell::productDb()).run(); });
        resetImport();
        bare += seconds(bareImport);
        state.SetIterationTime(o);
        ours += o;
        ++n;
    }
    bench::setRatioCounters(state, ours, bare, n);
}
BENCHMARK(BM_TillSalesImport)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void fillQueryData()
{
    db::Database& product = shell::productDb();
    if (product.value("SELECT count(*) FROM Sale_VIP").toInt() == kQueryVipSales) return;
    db::Transaction tx(product);
    product.exec("DELETE FROM Sale");
    for (int i = 0; i < kQuerySales; ++i)
        product.run("INSERT INTO Sale (nID, Shop, Barcode, Name, Number, \"Sum\", Price, Discount, \"Date\") "
                    "VALUES (?, ?, ?, 'n', '1', '90', '100', '0.9', '2026-03-01 10:00:00')",
                    {i / 2, QStringLiteral("%1").arg(1 + i % kCounters, 4, 10, QLatin1Char('0')), QStringLiteral("B%1").arg(i % 997)});
    for (int i = 0; i < kQueryVipSales; ++i)
        product.run("INSERT INTO Sale_VIP (Zh_No, ID, CardNo, Cent, \"Date\") VALUES ('0001', ?, ?, '1', '2026-03-01')",
                    {QString::number(i * 2), QStringLiteral("V%1").arg(i % 300)});
    tx.commit();
}

void BM_VipPurchaseQuery(benchmark::State& state)
{
    world();
    fillQueryData();
    db::Database& product = shell::productDb();
    const QString bareSql = QStringLiteral("INSERT INTO sale_sort (Barcode, CardNo, shop, Name, Price, Number, Discount, \"Sum\", \"Date\") "
                                           "SELECT DISTINCT s.Barcode, v.CardNo, s.Shop, s.Name, s.Price, s.Number, s.Discount, s.\"Sum\", s.\"Date\" "
                                           "FROM Sale_VIP v JOIN Sale s ON s.nID = CAST(v.ID AS REAL)");
    double ours = 0, bare = 0;
    int n = 0;
    for (auto _ : state) {
        const double o = seconds([] { pos::VipPurchases(shell::mainDb(), shell::productDb()).run({}); });
        bare += seconds([&] {
            db::Transaction tx(product);
            product.run("DELETE FROM sale_sort");
            product.run(bareSql);
            tx.commit();
        });
        state.SetIterationTime(o);
        ours += o;
        ++n;
    }
    state.counters["rows"] = product.value("SELECT count(*) FROM sale_sort").toDouble();
    bench::setRatioCounters(state, ours, bare, n);
}
BENCHMARK(BM_VipPurchaseQuery)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
