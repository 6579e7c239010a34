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

#include <QTemporaryDir>
#include <chrono>
#include <memory>

namespace {

// Sale rows are spread by index: the counter by i modulo kCounters, the barcode by i / kCounters
// modulo kBarcodes. The LIMIT 500 in World has to give at least kBarcodes rows, because the
// barcode index runs up to kBarcodes - 1.
constexpr int kCounters = 20, kBarcodes = 500;

// An account set in a temporary folder, with master data and saleRows till sales whose mark1 is
// left null, so that the import takes them as new. The files are created and filled before the
// account set is entered, and the shell's product connection is used only after that. The folder
// lives as long as the World does.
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
        // One transaction around the whole fill: without it each of up to 100,000 inserts would
        // commit on its own.
        db::Transaction tx(product);
        // Rows 0 to 19 give one barcode to the shops 0001 to 0020, rows 20 to 39 the next barcode,
        // and row 10,000 is back at the shop and barcode of row 0. So 10,000 rows hold each pair
        // of shop and barcode once, while 100,000 hold it ten times, and the import then also has
        // to find and add to lines it wrote earlier in the run.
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
void bareImport(const std::string& mainPath, const std::string& productPath)
{
    bench::lite::Connection c(mainPath);
    // The main database is this connection's main and the product database is p. The attach has to
    // come before any statement that names p is prepared.
    c.run("ATTACH DATABASE ?1 AS p", productPath);
    bench::BareSegments segments(c);
    std::string marks;
    // The insert of a line has nine fixed parameters, so the segment columns start at ?10: two of
    // them give ", ?10, ?11". Their number and order must match segments.list() in the column list
    // and the texts of segments.memos().
    for (size_t i = 0; i < segments.columns().size(); ++i) marks += ", ?" + std::to_string(10 + i);
    bench::lite::inTransaction(c, [&] {
        // Read before the lists are emptied, or the numbering would start over: after batch 7
        // comes 8, and an empty list gives 1.
        const auto batch = int64_t(c.number("SELECT coalesce(max(batch_no), 0) + 1 FROM till_import_batch"));
        // These deletes also take the write lock of both files, so no other connection can add or
        // mark a sale until the commit.
        c.exec("DELETE FROM main.till_import_batch; DELETE FROM p.till_import_batch");
        bench::lite::Statement counters = c.prepare("SELECT zhuangui_id, trim(zhuanguiNo) FROM zhuangui_base ORDER BY zhuangui_id");
        bench::lite::Statement sales = c.prepare("SELECT ID, substr(\"Date\", 1, 10), trim(Barcode), CAST(Number AS REAL), "
                                                 "CAST(\"Sum\" AS REAL), CAST(Price AS REAL) FROM p.Sale "
                                                 "WHERE Shop = ?1 AND mark1 IS NULL ORDER BY ID");
        bench::lite::Statement head = c.prepare("INSERT INTO zhuangui_head_sale (\"date\", id) VALUES (?1, ?2)");
        bench::lite::Statement number = c.prepare("UPDATE zhuangui_head_sale SET table1 = printf('ZGXS%05d', no1) WHERE no1 = ?1");
        // A line is found by head, barcode and counter, not by price: sales of one barcode at
        // different prices add up in one line, which keeps the last price.
        bench::lite::Statement line = c.prepare("SELECT rowid, amount1, summoneny FROM zhuangui_body_sale "
                                                "WHERE no1 = ?1 AND barcode = ?2 AND idname = ?3 LIMIT 1");
        bench::lite::Statement set = c.prepare("UPDATE zhuangui_body_sale SET amount1 = ?1, summoneny = ?2, price = ?3, "
                                               "x_price = ?4, discount = ?5 WHERE rowid = ?6");
        bench::lite::Statement add = c.prepare("INSERT INTO zhuangui_body_sale (no1, idname, barcode, amount1, summoneny, "
                                               "price, x_price, discount, m_huohao" + segments.list() +
                                               ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9" + marks + ")");
        bench::lite::Statement name = c.prepare("SELECT Name FROM p.bar WHERE Barcode = ?1 LIMIT 1");
        bench::lite::Statement pending = c.prepare("UPDATE zhuangui_amount SET amount1 = amount1 + ?1 WHERE barcode = ?2 AND idname = ?3");
        bench::lite::Statement mark = c.prepare("UPDATE p.Sale SET mark1 = '是' WHERE Shop = ?1 AND mark1 IS NULL");
        bench::lite::Statement listMain = c.prepare("INSERT INTO main.till_import_batch (batch_no, sale_id) VALUES (?1, ?2)");
        bench::lite::Statement listProduct = c.prepare("INSERT INTO p.till_import_batch (batch_no, sale_id) VALUES (?1, ?2)");
        counters.bind();
        // The outer and inner reads stay open while the other statements run. That works because
        // each has a Statement of its own: binding one statement resets only that one.
        while (counters.step()) {
            const int64_t id = counters.integer(0);
            const std::string shop = counters.text(1), idText = std::to_string(id);
            std::vector<int64_t> taken;
            std::string no;
            sales.bind(shop);
            while (sales.step()) {
                // The head is written at the counter's first sale, with that sale's date, so a
                // counter without new sales gets none.
                if (no.empty()) {
                    head.run(sales.cell(1), id);
                    // Read before any line is inserted, as a line's insert changes the last rowid.
                    // The UPDATE that follows does not, so the second call still gives the head's
                    // number; head 12 becomes ZGXS00012.
                    no = std::to_string(c.lastRowid());
                    number.run(c.lastRowid());
                }
                taken.push_back(sales.integer(0));
                const std::string barcode = sales.text(2);
                const double qty = sales.real(3), sum = sales.real(4), price = sales.real(5);
                if (line.first(no, barcode, idText)) {
                    const int64_t rowid = line.integer(0);
                    const double amount = line.real(1) + qty, money = line.real(2) + sum;
                    line.done();
                    // The average price over the whole line, not this row's: 1 for 90 and then 3
                    // for 150 make 4 for 240, so x is 60 and, at a list price of 100, the discount
                    // is 0.6. A zero quantity or list price gives 0 instead of a division by zero.
                    const double x = amount == 0 ? 0 : money / amount;
                    set.run(amount, money, price, x, price == 0 ? 0 : x / price, rowid);
                } else {
                    const double x = qty == 0 ? 0 : sum / qty;
                    // bind() fills ?1 to ?8 and resets the statement; the name and the segment
                    // texts follow through set(), and only the step loop below runs the insert.
                    add.bind(no, idText, barcode, qty, sum, price, x, price == 0 ? 0 : x / price);
                    if (name.first(barcode)) add.set(9, name.cell(0));
                    int i = 10;
                    for (const auto& t : segments.memos(barcode)) add.set(i++, t);
                    while (add.step()) {
                    }
                    name.done();
                }
                // Added per sale row, whether its line was new or found. This is an UPDATE, so a
                // barcode and counter without a row in zhuangui_amount change nothing.
                pending.run(qty, barcode, idText);
            }
            if (taken.empty()) continue;
            // Marked only after the counter's read has ended. The condition is the same as in the
            // read and no other connection can write meanwhile, so exactly the rows in taken are
            // marked.
            mark.run(shop);
            for (bench::lite::Statement* list : {&listMain, &listProduct})
                for (const int64_t sale : taken) list->run(batch, sale);
        }
    });
}

// The same rows set-wise: the unimported rows of every counter into a
// temporary table, then one statement each for the heads, their numbers,
// the lines (grouped per counter and barcode, the last row's list price),
// the pending quantities, the marks and the two files' lists of the rows
// taken.
void setBasedImport(const std::string& mainPath, const std::string& productPath)
{
    bench::lite::Connection c(mainPath);
    c.run("ATTACH DATABASE ?1 AS p", productPath);
    const bench::BareSegments segments(c);
    // The joined texts refer to g.barcode, so the grouped lines in the insert below must keep the
    // alias g.
    const bench::BareSegments::Joined texts = segments.joined("g.barcode");
    bench::lite::inTransaction(c, [&] {
        segments.codes(c);
        // The run's fixed set of sales: all later statements work from ts, not from mark1. Its key
        // is the sale's ID, so min(id) and max(id) find a group's first and last sale, and
        // barcodes that differ only in case fall into one group.
        c.exec("CREATE TEMP TABLE ts (id INTEGER PRIMARY KEY, cid INTEGER, barcode TEXT COLLATE NOCASE, q REAL, m REAL, "
               "lp REAL, d TEXT); "
               "INSERT INTO ts SELECT s.ID, c.zhuangui_id, trim(s.Barcode), CAST(s.Number AS REAL), CAST(s.\"Sum\" AS REAL), "
               "CAST(s.Price AS REAL), s.\"Date\" FROM zhuangui_base c JOIN p.Sale s "
               "ON s.Shop = trim(c.zhuanguiNo) AND s.mark1 IS NULL");
        // The highest head number before the run, 0 for an empty table. The heads added below are
        // then told from older ones of the same counters by no1 > ?1.
        const auto before = int64_t(c.number("SELECT coalesce(max(no1), 0) FROM zhuangui_head_sale"));
        // Each head takes the date of its counter's first sale. The order by counter gives the
        // heads the same numbers as the row-by-row import, which the comparison of the tables
        // relies on.
        c.exec("INSERT INTO zhuangui_head_sale (\"date\", id) SELECT substr(t.d, 1, 10), g.cid "
               "FROM (SELECT cid, min(id) first FROM ts GROUP BY cid) g JOIN ts t ON t.id = g.first ORDER BY g.cid");
        c.run("UPDATE zhuangui_head_sale SET table1 = printf('ZGXS%05d', no1) WHERE no1 > ?1", before);
        const auto cols = segments.list();
        // max(id) is not used by name, but it must stay: with a single max() SQLite takes the bare
        // column lp from the row holding that maximum, here the last sale's list price. The
        // article is joined through one rowid, so a barcode listed twice in bar does not double
        // the line, and a barcode without an article keeps its line with no name.
        c.run("INSERT INTO zhuangui_body_sale (no1, idname, barcode, amount1, summoneny, price, x_price, discount, m_huohao" +
                  cols + ") SELECT CAST(h.no1 AS TEXT), g.cid, g.barcode, g.a, g.m, g.lp, g.x, "
                  "CASE WHEN g.lp = 0 THEN 0 ELSE g.x / g.lp END, b.Name" + texts.select +
                  " FROM (SELECT cid, barcode, a, m, lp, CASE WHEN a = 0 THEN 0 ELSE m / a END x FROM "
                  "(SELECT cid, barcode, sum(q) a, sum(m) m, lp, max(id) FROM ts GROUP BY cid, barcode)) g "
                  "JOIN zhuangui_head_sale h ON h.no1 > ?1 AND h.id = g.cid "
                  "LEFT JOIN p.bar b ON b.rowid = (SELECT rowid FROM p.bar WHERE Barcode = g.barcode LIMIT 1)" + texts.joins,
              before);
        // The quantities are summed before the join because UPDATE ... FROM applies only one
        // matching row per target: two sales of 1 and 3 would otherwise not add 4.
        c.exec("UPDATE zhuangui_amount SET amount1 = amount1 + g.a FROM "
               "(SELECT barcode, cid, sum(q) a FROM ts GROUP BY barcode, cid) g "
               "WHERE zhuangui_amount.barcode = g.barcode AND zhuangui_amount.idname = g.cid; "
               "UPDATE p.Sale SET mark1 = '是' WHERE ID IN (SELECT id FROM ts)");
        // The lists keep the rows the run took, under a new batch number.
        const auto batch = int64_t(c.number("SELECT coalesce(max(batch_no), 0) + 1 FROM till_import_batch"));
        c.exec("DELETE FROM main.till_import_batch; DELETE FROM p.till_import_batch");
        // A schema name cannot be a bound parameter, so it is put into the SQL text; the batch
        // number is bound.
        for (const char* file : {"main", "p"})
            c.run(std::string("INSERT INTO ") + file + ".till_import_batch (batch_no, sale_id) SELECT ?1, id FROM ts", batch);
        c.exec("DROP TABLE ts");
    });
}

void BM_TillSalesImport(benchmark::State& state)
{
    // Called for its effect, ahead of everything that uses the account set's databases. Both bare
    // sides open a connection on every call, so their page cache and prepared statements do not
    // carry over to the next.
    world(int(state.range(0)));
    const std::string mainPath = bench::mainPath(), productPath = bench::productPath();
    bench::compare(state, bench::Sides{[] { pos::TillSalesImport(shell::mainDb(), shell::productDb()).run(); },
                                       [&] { bareImport(mainPath, productPath); },
                                       [&] { setBasedImport(mainPath, productPath); },
                                       bench::everyTable(),
                                       true,
                                       true,
                                       true});
}
BENCHMARK(BM_TillSalesImport)->Apply(bench::postings)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void fillQueryData(int sales)
{
    const int vipSales = sales / 5;
    db::Database& product = shell::productDb();
    // Both tables are filled in one transaction, so the count of Sale_VIP alone tells whether this
    // size is already there.
    if (product.value("SELECT count(*) FROM Sale_VIP").toInt() == vipSales) return;
    db::Transaction tx(product);
    // The World's own sales have nIDs from 0 up as well and would join the VIP rows too.
    product.exec("DELETE FROM Sale");
    // Two rows share each nID, and the VIP rows below name the even nIDs. With 500,000 sales the
    // nIDs run to 249,999 and the 100,000 VIP rows name 0 to 199,998, so each finds two sales and
    // the join gives 200,000 rows.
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
    // The distinct joined sales in one statement, each shop code of one
    // counter named after it on the way in: the names keyed by their code
    // in a temporary table, one probe per distinct row.
    // The bare's connection stays open from round to round, as the
    // program's does.
    bench::BareConnection c(bench::productPath(), {QStringLiteral("sale_sort")});
    // The other way round from the import: the product database is this connection's main, and the
    // counters' names come from the attached m.
    c.run("ATTACH DATABASE ?1 AS m", bench::mainPath());
    const auto bare = [&] {
        bench::lite::inTransaction(c, [&] {
            // A code shared by counters with different names is left out of names, so its sales
            // keep the code itself; for the others min(name) is simply the one name. DISTINCT
            // works on the codes, before the naming, so two codes with the same name stay separate
            // rows. The table is dropped at the end because the connection stays open and the next
            // round creates it again.
            c.exec("CREATE TEMP TABLE names (code TEXT COLLATE NOCASE PRIMARY KEY, name TEXT); "
                   "INSERT INTO temp.names SELECT zhuanguiNo, min(name) FROM m.zhuangui_base GROUP BY zhuanguiNo "
                   "HAVING count(DISTINCT name) = 1; "
                   "DELETE FROM sale_sort; "
                   "INSERT INTO sale_sort (Barcode, CardNo, shop, Name, Price, Number, Discount, \"Sum\", \"Date\") "
                   "SELECT x.Barcode, x.CardNo, coalesce(n.name, x.Shop), x.Name, x.Price, x.Number, x.Discount, x.\"Sum\", "
                   "x.\"Date\" FROM (SELECT DISTINCT s.Barcode, v.CardNo, s.Shop, s.Name, s.Price, s.Number, s.Discount, "
                   "s.\"Sum\", s.\"Date\" FROM Sale_VIP v JOIN Sale s ON s.nID = CAST(v.ID AS REAL)) x "
                   "LEFT JOIN temp.names n ON n.code = x.Shop; DROP TABLE temp.names");
        });
    };
    // The empty third side means there is no separate set-wise version: the bare side already
    // works that way.
    bench::compare(state, bench::withScratch(bench::Sides{[] { pos::VipPurchases(shell::mainDb(), shell::productDb()).run({}); }, bare, {},
                                       bench::everyTable(), false, true}, c));
    state.counters["rows"] = product.value("SELECT count(*) FROM sale_sort").toDouble();
}
BENCHMARK(BM_VipPurchaseQuery)->Apply(bench::queries)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
