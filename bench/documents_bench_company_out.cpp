// Postings that take goods out of company stock or return them to a
// supplier (deliveries to a counter and a distributor, the employee
// purchase, the company return) against their bares
// (bench/documents_bench.cpp).
#include "bench/documents_bench_bares.h"
#include "bench/documents_bench_world.h"
#include "documents/company_return.h"
#include "documents/delivery.h"
#include "documents/employee_purchase.h"

#include <string>
#include <vector>

namespace docbench {
namespace {

// ---------------------------------------------------------------------------
// Goods leaving company stock (deliveries, employee purchases): the
// barcode's first stock row lowered and revalued at its own price, or made
// at the barcode's cost with the line's columns.

struct CompanyOut {
    bool trimmedLookup; // the stock row is found by the trimmed barcode
    Stock stock;
    Cost cost;
    Statement set, make;
    // make binds the line's rowid as ?1, the unit cost as ?2 and the quantity leaving as ?3. With
    // cost 12 and quantity 3 the row made holds amount -3 and money -36. With onlyGiven the line's
    // columns pass through given(); without it they are copied as stored. lineTable is spliced
    // into the SQL, so the object serves just that one table.
    CompanyOut(Connection& c, Connection& product, const std::string& lineTable, bool onlyGiven, bool trimLookup)
        : trimmedLookup(trimLookup), stock(c, "company_kc_body"), cost(c, product),
          set(c.prepare("UPDATE company_kc_body SET amount1 = ?1, summoneny = price * ?1 WHERE rowid = ?2")),
          make(c.prepare("INSERT INTO company_kc_body (no1, barcode, " + attrs() + ", price, amount1, summoneny) SELECT " +
                         (onlyGiven ? given("no1") + ", " + given("barcode") + ", " + attrs(given)
                                    : "no1, barcode, " + attrs()) +
                         ", ?2, 0 - ?3, ?2 * (0 - ?3) FROM " + lineTable + " WHERE rowid = ?1"))
    {
    }
    // Handles one line. It writes an absolute amount worked out from the row just read, so lines
    // must be taken one after another: a row of 10 with lines of 2 and 1 goes to 8, then 7.
    void take(const Line& l)
    {
        // set takes the price from the stock row itself, so the line's price has no effect on the
        // money left in company stock.
        if (const auto row = stock.first(trimmedLookup ? trimmed(l.barcode) : l.barcode))
            return set.run(row->amount - l.q, row->rowid);
        // The cost is looked up just for a barcode without a stock row. The new row starts below
        // zero, which records that more left than the books held.
        make.run(l.rowid, cost.of(l.barcode), l.q);
    }
};

// The receiving side of a delivery: its tables and how its stock row's
// money follows an arriving line.
struct Receiving {
    // Table names, spliced into the SQL text. posted is filled from line with SELECT *, which
    // matches columns by position, so the two tables must keep the same number and order of
    // columns.
    std::string head, line, posted, stock, counter;
    bool addsLineMoney; // money += q x p (distributor) instead of p x new quantity (counter)
};
// Take a stock row of 2 pieces worth 40 and an arriving line of 2 at 21. The counter ends with 4
// pieces worth 21 x 4 = 84, the distributor with 4 pieces worth 40 + 42 = 82.
const Receiving kToCounter{"zhuangui_head", "zhuangui_body", "zhuangui_body_kc", "zhuangui_kc_body", "zhuangui_amount", false};
const Receiving kToDistributor{"saler_head", "saler_body", "saler_body_kc", "saler_kc_body", "saler_amount", true};

// Posts line by line with statements prepared once. The order matters when a barcode repeats: the
// later line has to see the stock row the earlier one changed or made.
void bareDeliveryPost(const std::string& mainPath, const std::string& productPath, qint64 no1, const Receiving& r)
{
    Connection c(mainPath), product(productPath);
    // The head is matched by the integer number, the lines by its text form, so both are kept.
    const std::string no = str(no1);
    // Flag, posted copy, counters and both stocks change in one transaction, so they belong
    // together as one posting.
    bench::lite::inTransaction(c, [&] {
        Counters party(c, r.counter), company(c, "company_amount");
        Stock stock(c, r.stock);
        CompanyOut out(c, product, r.line, true, true);
        // id is the party named on the head and picks the receiving stock row, while the party's
        // counters are found through the party read with each line.
        const std::string cols = columnList(c, r.line), id = headParty(c, r.head, no1);
        // ?2 means different things here: the money to add for a distributor, the whole new money
        // for a counter. The call to set.run in the loop must choose its argument by the same
        // flag.
        Statement set = c.prepare("UPDATE " + r.stock + " SET amount1 = ?1, summoneny = " +
                                  (r.addsLineMoney ? "summoneny + ?2" : "?2") + " WHERE rowid = ?3");
        // The arriving line becomes the stock row as it stands, with its own quantity, price and
        // money, so nothing is computed for a barcode new to the party.
        Statement copy = c.prepare("INSERT INTO " + r.stock + " (" + cols + ") SELECT " + cols + " FROM " + r.line +
                                   " WHERE rowid = ?1");
        c.run("UPDATE " + r.head + " SET flag = '是' WHERE no1 = ?1", no1);
        c.run("INSERT INTO " + r.posted + " SELECT * FROM " + r.line + " WHERE no1 = ?1", no);
        for (const Line& l : readLines(c, r.line, no, "idname")) {
            party.addStock(l.barcode, l.q, l.party);
            // Company counters are addressed by barcode alone, hence the empty party.
            company.subStockAndPending(l.barcode, l.q, "");
            if (const auto row = stock.first(l.barcode, id)) {
                const double amount = row->amount + l.q;
                // The counter's whole stock of the barcode takes the price of the latest line, so
                // its money depends on line order; the distributor's is a running sum.
                set.run(amount, r.addsLineMoney ? l.q * l.p : l.p * amount, row->rowid);
            } else {
                copy.run(l.rowid);
            }
            out.take(l);
        }
    });
}

// Goods leaving company stock set-wise: a round's company counter and
// stock rows (counter1, stock1; the stock row found by the barcode as
// stored, or trimmed) and, where it has no stock row, the barcode's cost
// (which nothing a posting writes changes). The columns, the select's
// columns and its joins.
struct CompanyOutRound {
    // Three pieces of one RoundFill: columns names the targets for the expressions in select, in
    // the same order, and select refers to the alias s1 that joins introduces. Change them
    // together.
    std::string columns, select, joins;
};
// trimmedStock plays the part that trimLookup has in CompanyOut, so a posting must pass the same
// value to both to reach the same stock rows.
CompanyOutRound companyOutRound(bool trimmedStock)
{
    // The cost is the price_table price with the highest no1, else the product's costprice, else
    // 0. It is worked out just where s1 found no row; elsewhere it stays NULL. A barcode without a
    // price_table row and with a costprice of 12.5 gets 12.5. The LEFT JOIN keeps lines that have
    // no stock row, which a plain join would drop.
    return {"counter1, stock1, cost",
            firstRow("company_amount", {}, true) +
                ", s1.rowid, CASE WHEN s1.rowid IS NULL THEN coalesce((SELECT price FROM price_table h WHERE "
                "h.barcode = trim(l.barcode) ORDER BY h.no1 DESC LIMIT 1), (SELECT CAST(costprice AS REAL) FROM p.bar "
                "WHERE Barcode = trim(l.barcode) LIMIT 1), 0) END",
            "LEFT JOIN company_kc_body s1 ON s1.rowid = " + firstRow("company_kc_body", {}, trimmedStock)};
}

// The round's goods leaving company stock.
void setCompanyOut(Connection& c, const std::string& lineTable, bool onlyGiven)
{
    // Works on the rows the last fill left in temp.set_line, so fill(k) must run first, with the
    // columns of companyOutRound among those filled.
    setLower(c, "company_amount", "counter1");
    // Right-hand sides in an UPDATE read the old row, so the money repeats the subtraction instead
    // of using the new amount1. SQLite applies just one matching source row to each target, so a
    // round must not hold two lines for the same stock row. Lines whose stock1 is NULL match
    // nothing here.
    c.exec("UPDATE company_kc_body SET amount1 = amount1 - t.q, summoneny = price * (amount1 - t.q) FROM temp.set_line t "
           "WHERE company_kc_body.rowid = t.stock1");
    // Both joined tables have a barcode column, so the line's columns need their prefix.
    const auto l = [](const std::string& a) { return "l." + a; };
    // stock1 keeps the value found when the round was filled, so a row is made exactly for the
    // lines the update above passed over. The order by line rowid makes the rows in the same
    // sequence as a line-by-line posting, which matters to later lookups of a first row.
    c.exec("INSERT INTO company_kc_body (no1, barcode, " + attrs() + ", price, amount1, summoneny) SELECT " +
           (onlyGiven ? given("l.no1") + ", " + given("l.barcode") + ", " + attrs([&](const std::string& a) { return given(l(a)); })
                      : "l.no1, l.barcode, " + attrs(l)) +
           ", t.cost, 0 - t.q, t.cost * (0 - t.q) FROM temp.set_line t JOIN " + lineTable +
           " l ON l.rowid = t.r WHERE t.stock1 IS NULL ORDER BY t.r");
}

// Posts in rounds: each round's rows are looked up once into temp.set_line, then each table is
// changed by whole statements.
void setBasedDeliveryPost(const std::string& mainPath, const std::string& productPath, qint64 no1, const Receiving& r)
{
    Connection c(mainPath);
    // Makes the product database reachable from this connection as p, the name the cost subquery
    // in companyOutRound uses.
    attachProduct(c, productPath);
    const std::string no = str(no1);
    bench::lite::inTransaction(c, [&] {
        const std::string cols = columnList(c, r.line), id = headParty(c, r.head, no1);
        c.run("UPDATE " + r.head + " SET flag = '是' WHERE no1 = ?1", no1);
        c.run("INSERT INTO " + r.posted + " SELECT * FROM " + r.line + " WHERE no1 = ?1", no);
        // Lines that meet in the same stock row have to fall into different rounds, since one
        // UPDATE can apply just one of them.
        const int n = sortRounds(c, r.line, no, "idname");
        const CompanyOutRound out = companyOutRound(true);
        // The column list and the select pair up by position: counter and stock are the receiving
        // party's rowids, then come the company's counter1, stock1 and cost. The party's stock is
        // looked up with the head's id, its counter with the line's trimmed idname.
        RoundFill fill(c, "r, barcode, party, q, p, counter, stock, " + out.columns,
                       "SELECT l.r, l.barcode, trim(l.idname), l.amount1, l.price, " +
                           firstRow(r.counter, "trim(l.idname)", true) + ", " + firstRow(r.stock, "'" + id + "'") + ", " +
                           out.select,
                       out.joins);
        for (int k = 1; k <= n; ++k) {
            // Filled anew for each round, because rows made or amounts changed by round 1 must be
            // found by round 2. Filling all rounds beforehand would make a second stock row for a
            // repeated new barcode.
            fill(k);
            // An empty party is turned into NULL before it is handed on.
            setRaise(c, r.counter, "counter", "nullif(party, '')");
            // Same two rules for the money as in bareDeliveryPost, written over the old amount1,
            // so the counter's case adds t.q again.
            c.exec("UPDATE " + r.stock + " SET amount1 = amount1 + t.q, summoneny = " +
                   (r.addsLineMoney ? "summoneny + t.q * t.p" : "t.p * (amount1 + t.q)") + " FROM temp.set_line t WHERE " +
                   r.stock + ".rowid = t.stock");
            // Runs after the update and is limited to lines that had no row at the fill, so a line
            // is never both copied and added.
            c.exec("INSERT INTO " + r.stock + " (" + cols + ") SELECT " + prefixed(cols) + " FROM temp.set_line t JOIN " +
                   r.line + " l ON l.rowid = t.r WHERE t.stock IS NULL ORDER BY t.r");
            setCompanyOut(c, r.line, true);
        }
    });
}

// ---------------------------------------------------------------------------
// The other documents of a world: each made the first time a case asks,
// on the books the world holds, then made rough.

// A delivery of n lines to counter 1 or distributor 1, unposted; half of
// the barcodes the party already holds.
qint64 delivery(const Receiving& r, const DocumentFormMember& kind, const QString& base, const QString& party)
{
    // The line table's name is the key, which keeps the counter's and the distributor's deliveries
    // apart as two documents.
    return document(QString::fromStdString(r.line), [&] {
        db::Database& main = shell::mainDb();
        // A party with id 1 that already exists is left as it is. The name is the part after the
        // bar in the party text.
        main.exec(QStringLiteral("INSERT OR IGNORE INTO %1 (%2, name) VALUES (1, ?)")
                      .arg(base, base == "zhuangui_base" ? QStringLiteral("zhuangui_id") : QStringLiteral("saler_id")),
                  {party.section(u'|', 1)});
        DocumentService svc(main, shell::productDb(), kind);
        db::Transaction tx(main);
        const qint64 doc = svc.vNewDocument(kToday);
        svc.setParty(doc, party);
        int i = 0;
        for (const auto& b : documentBarcodes()) {
            const double q = 1 + i % 2, p = 20.0 + i % 3;
            main.exec(QStringLiteral("INSERT INTO %1 (no1, barcode, idname, price, discount, amount1, summoneny, m_huohao, "
                                     "m_sehao) VALUES (?, ?, '1', ?, 1, ?, ?, 'x', ?)")
                          .arg(QString::fromStdString(r.line)),
                      {QString::number(doc), b.at(0), p, q, p * q, i % 3 ? QVariant("c") : QVariant(" ")});
            // The party starts with 2 pieces in stock and none pending for each barcode.
            main.exec(QStringLiteral("INSERT INTO %1 (barcode, idname, amountkc, amount1) VALUES (?, '1', 2, 0)")
                          .arg(QString::fromStdString(r.counter)),
                      {b.at(0)});
            // Just the odd lines find a stock row, so a posting goes through both the update and
            // the copy.
            if (i % 2 == 1)
                main.exec(QStringLiteral("INSERT INTO %1 (no1, barcode, idname, price, amount1, summoneny) "
                                         "VALUES ('0', ?, '1', 20, 2, 40)")
                              .arg(QString::fromStdString(r.stock)),
                          {b.at(0)});
            // Holds the line's pieces as pending on the company, which is what the posting later
            // takes off together with the stock.
            main.exec("UPDATE company_amount SET amount1 = amount1 + ? WHERE barcode = ?", {q, b.at(0)});
            ++i;
        }
        tx.commit();
        roughen(QString::fromStdString(r.line), doc, 30,
                {QString::fromStdString(r.counter), QString::fromStdString(r.stock), "company_kc_body", "company_amount"});
        return doc;
    });
}

// An employee purchase of n lines out of company stock, unposted.
qint64 employeePurchase()
{
    return document(QStringLiteral("employeePurchase"), [] {
        db::Database& main = shell::mainDb();
        DocumentService svc(main, shell::productDb(), employeePurchaseKind());
        db::Transaction tx(main);
        const qint64 doc = svc.vNewDocument(kToday);
        int i = 0;
        for (const auto& b : documentBarcodes()) {
            // Quantities cycle 1, 2, 3 at the charged price of 24, which is 30 x 0.8; a line of 3
            // has money 72.
            const double q = 1 + i % 3;
            main.exec("INSERT INTO work_body (no1, barcode, price, x_price, discount, amount1, summoneny, m_huohao, m_sehao) "
                      "VALUES (?, ?, 30, 24, 0.8, ?, ?, 'x', ?)",
                      {QString::number(doc), b.at(0), q, 24 * q, i % 3 ? QVariant("c") : QVariant("")});
            // As for a delivery, the company must carry the pieces as pending before the posting
            // can lower them.
            main.exec("UPDATE company_amount SET amount1 = amount1 + ? WHERE barcode = ?", {q, b.at(0)});
            ++i;
        }
        tx.commit();
        roughen("work_body", doc, 30, {"company_kc_body", "company_amount"});
        return doc;
    });
}

// The one-sided form of bareDeliveryPost: goods leave the company and no party's stock receives
// them.
void bareEmployeePurchasePost(const std::string& mainPath, const std::string& productPath, qint64 no1)
{
    Connection c(mainPath), product(productPath);
    const std::string no = str(no1);
    bench::lite::inTransaction(c, [&] {
        Counters company(c, "company_amount");
        // Unlike a delivery, the stock row is sought by the barcode as stored, and a row made
        // copies the line's columns unchanged.
        CompanyOut out(c, product, "work_body", false, false);
        c.run("UPDATE work_head SET flag = '是' WHERE no1 = ?1", no1);
        c.run("INSERT INTO work_body_kc SELECT * FROM work_body WHERE no1 = ?1", no);
        for (const Line& l : readLines(c, "work_body", no)) {
            company.subStockAndPending(l.barcode, l.q, "");
            out.take(l);
        }
    });
}

void setBasedEmployeePurchasePost(const std::string& mainPath, const std::string& productPath, qint64 no1)
{
    Connection c(mainPath);
    attachProduct(c, productPath);
    const std::string no = str(no1);
    bench::lite::inTransaction(c, [&] {
        c.run("UPDATE work_head SET flag = '是' WHERE no1 = ?1", no1);
        c.run("INSERT INTO work_body_kc SELECT * FROM work_body WHERE no1 = ?1", no);
        const int n = sortRounds(c, "work_body", no);
        const CompanyOutRound out = companyOutRound(false);
        // Neither the line's price nor a party is filled: company stock is valued at its own price
        // or at cost, never at what the employee pays.
        RoundFill fill(c, "r, barcode, q, " + out.columns, "SELECT l.r, l.barcode, l.amount1, " + out.select, out.joins);
        for (int k = 1; k <= n; ++k) {
            fill(k);
            // The false flags here and in companyOutRound mirror the two passed to CompanyOut in
            // the bare posting; they have to change in step.
            setCompanyOut(c, "work_body", false);
        }
    });
}

// ---------------------------------------------------------------------------
// Company returns

qint64 companyReturn()
{
    return document(QStringLiteral("companyReturn"), [] {
        db::Database& main = shell::mainDb();
        DocumentService svc(main, shell::productDb(), companyReturnKind());
        db::Transaction tx(main);
        const qint64 doc = svc.vNewDocument(kToday);
        int i = 0;
        for (const auto& b : documentBarcodes()) {
            // One piece per line, so price and money are the same number, from 10 to 16: i = 8
            // gives 11 for both.
            main.exec("INSERT INTO company_back_body (no1, barcode, idname, price, amount1, summoneny, m_huohao, m_sehao) "
                      "VALUES (?, ?, '1', ?, 1, ?, 'x', ?)",
                      {QString::number(doc), b.at(0), 10.0 + i % 7, 10.0 + i % 7, i % 3 ? QVariant("c") : QVariant("")});
            main.exec("UPDATE company_amount SET amount1 = amount1 + 1 WHERE barcode = ?", {b.at(0)});
            ++i;
        }
        tx.commit();
        roughen("company_back_body", doc, 30, {"company_kc_body", "company_amount"});
        return doc;
    });
}

// Needs nothing from the product database, because a missing stock row is made at the line's price
// and not at cost.
void bareReturnPost(const std::string& mainPath, const std::string&, qint64 no1)
{
    Connection c(mainPath);
    const std::string no = str(no1);
    bench::lite::inTransaction(c, [&] {
        Counters company(c, "company_amount");
        Stock stock(c, "company_kc_body");
        // Money is lowered by the line's value, not revalued, and the price column stays. A row of
        // 10 pieces worth 100 that returns 1 at 12 is left with 9 pieces worth 88.
        Statement set = c.prepare("UPDATE company_kc_body SET amount1 = ?1, summoneny = ?2 WHERE rowid = ?3");
        // An empty line price counts as 0 here, both in the price column and in the money, so the
        // row made never gets NULL money from it.
        Statement make = c.prepare("INSERT INTO company_kc_body (no1, barcode, " + attrs() + ", price, amount1, summoneny) "
                                   "SELECT " + given("no1") + ", " + given("barcode") + ", " + attrs(given) + ", " +
                                   orZero("price") + ", 0 - amount1, 0 - amount1 * " + orZero("price") +
                                   " FROM company_back_body WHERE rowid = ?1");
        c.run("UPDATE company_back_head SET flag = '是' WHERE no1 = ?1", no1);
        c.run("INSERT INTO company_back_body_kc SELECT * FROM company_back_body WHERE no1 = ?1", no);
        for (const Line& l : readLines(c, "company_back_body", no)) {
            company.subStockAndPending(l.barcode, l.q, "");
            if (const auto row = stock.first(l.barcode)) set.run(row->amount - l.q, row->money - l.q * l.p, row->rowid);
            else make.run(l.rowid);
        }
    });
}

void setBasedReturnPost(const std::string& mainPath, const std::string&, qint64 no1)
{
    Connection c(mainPath);
    const std::string no = str(no1);
    bench::lite::inTransaction(c, [&] {
        c.run("UPDATE company_back_head SET flag = '是' WHERE no1 = ?1", no1);
        c.run("INSERT INTO company_back_body_kc SELECT * FROM company_back_body WHERE no1 = ?1", no);
        const int n = sortRounds(c, "company_back_body", no);
        // No cost and no join are needed. counter and stock are the company's own rows, the stock
        // row being found with firstRow's default barcode match.
        RoundFill fill(c, "r, barcode, q, p, counter, stock", "SELECT l.r, l.barcode, l.amount1, l.price, " + firstRow("company_amount", {}, true) + ", " +
                         firstRow("company_kc_body"));
        // The lookup is repeated after each round's writes, so a barcode returned on two lines
        // lowers the row left by its first line.
        for (int k = 1; k <= n; ++k) {
            fill(k);
            setLower(c, "company_amount", "counter");
            c.exec("UPDATE company_kc_body SET amount1 = amount1 - t.q, summoneny = summoneny - t.q * t.p "
                   "FROM temp.set_line t WHERE company_kc_body.rowid = t.stock");
            const auto l = [](const std::string& a) { return given("l." + a); };
            // temp.set_line just selects which lines lack a stock row; the values come from the
            // line itself, through given() and orZero() as in the bare posting.
            c.exec("INSERT INTO company_kc_body (no1, barcode, " + attrs() + ", price, amount1, summoneny) SELECT " +
                   given("l.no1") + ", " + given("l.barcode") + ", " + attrs(l) + ", " + orZero("l.price") +
                   ", 0 - l.amount1, 0 - l.amount1 * " + orZero("l.price") +
                   " FROM temp.set_line t JOIN company_back_body l ON l.rowid = t.r WHERE t.stock IS NULL ORDER BY t.r");
        }
    });
}

} // namespace

void postDelivery(benchmark::State& state, const Receiving& r, const DocumentFormMember& kind, const QString& base,
                  const QString& party)
{
    // The books must be in place before the document is made, since delivery() writes into the
    // world's current main database.
    world(int(state.range(0)));
    const qint64 doc = delivery(r, kind, base, party);
    // The lambdas below capture doc, svc and r by reference; they stay valid because
    // comparePosting is called within this scope.
    DocumentService svc(shell::mainDb(), shell::productDb(), kind);
    comparePosting(
        state, [&] { svc.vPostDocument(doc, kToday); },
        [&](const std::string& m, const std::string& p) { bareDeliveryPost(m, p, doc, r); },
        [&](const std::string& m, const std::string& p) { setBasedDeliveryPost(m, p, doc, r); });
}
void BM_PostDelivery(benchmark::State& state)
{
    // The id before the bar has to stay 1: delivery() writes that id as a literal into the base,
    // line, counter and stock rows.
    postDelivery(state, kToCounter, deliveryKind(), QStringLiteral("zhuangui_base"), QStringLiteral("1|一号柜"));
}
void BM_PostDistributorDelivery(benchmark::State& state)
{
    postDelivery(state, kToDistributor, distributorDeliveryKind(), QStringLiteral("saler_base"), QStringLiteral("1|甲经销商"));
}

// Prepares one unposted document and hands comparePosting three ways to post it: the service on
// the shell's databases, and the two bares on the database paths they are given.
void BM_PostEmployeePurchase(benchmark::State& state)
{
    world(int(state.range(0)));
    const qint64 doc = employeePurchase();
    DocumentService svc(shell::mainDb(), shell::productDb(), employeePurchaseKind());
    comparePosting(
        state, [&] { svc.vPostDocument(doc, kToday); },
        [&](const std::string& m, const std::string& p) { bareEmployeePurchasePost(m, p, doc); },
        [&](const std::string& m, const std::string& p) { setBasedEmployeePurchasePost(m, p, doc); });
}

// The two bares take a product path to fit the same call, though the return works from the main
// database alone.
void BM_PostCompanyReturn(benchmark::State& state)
{
    world(int(state.range(0)));
    const qint64 doc = companyReturn();
    DocumentService svc(shell::mainDb(), shell::productDb(), companyReturnKind());
    comparePosting(
        state, [&] { svc.vPostDocument(doc, kToday); },
        [&](const std::string& m, const std::string& p) { bareReturnPost(m, p, doc); },
        [&](const std::string& m, const std::string& p) { setBasedReturnPost(m, p, doc); });
}

} // namespace docbench
