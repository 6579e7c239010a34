// A party's sale and a party's return, of a counter and of a distributor,
// against their bares (bench/documents_bench.cpp).
#include "bench/documents_bench_bares.h"
#include "bench/documents_bench_world.h"
#include "documents/counter_return.h"
#include "documents/counter_sale.h"
#include "documents/distributor_return.h"

#include <string>

namespace docbench {
namespace {

// ---------------------------------------------------------------------------
// Sales by counter 2 and distributor 2

struct Selling {
    // counters is the table of stock and pending quantities; counter below is the flag that picks
    // the money rule. The names are spliced into SQL, and party is an id and a name divided by a
    // bar.
    std::string base, baseKey, line, counters, stock, party, head, posted;
    bool counter; // a counter's sale (the row re-valued at the line's price), else a distributor's
};
// Filled by position, and nine of the ten values are strings, so a swapped pair would still
// compile. The id in the party text must match the literal 2 that unpostedSale writes.
const Selling kCounterSelling{"zhuangui_base", "zhuangui_id", "zhuangui_body_sale", "zhuangui_amount",
                              "zhuangui_kc_body", "2|二号柜", "zhuangui_head_sale", "zhuangui_kc_body_sale", true};
const Selling kDistributorSelling{"saler_base", "saler_id", "saler_body_sale", "saler_amount", "saler_kc_body",
                                  "2|乙经销商", "saler_head_sale", "saler_kc_body_sale", false};

// A sale of n lines by party 2, unposted: each line's pieces are held as
// pending on the party, which has stock rows for half the barcodes.
qint64 unpostedSale(const DocumentFormMember& kind, const Selling& t)
{
    return document(QString::fromStdString(t.line), [&] {
        db::Database& main = shell::mainDb();
        const QString party = QString::fromStdString(t.party), line = QString::fromStdString(t.line);
        main.exec(QStringLiteral("INSERT OR IGNORE INTO %1 (%2, name) VALUES (2, ?)")
                      .arg(QString::fromStdString(t.base), QString::fromStdString(t.baseKey)),
                  {party.section('|', 1)});
        DocumentService svc(main, shell::productDb(), kind);
        db::Transaction tx(main);
        const qint64 doc = svc.vNewDocument(kToday);
        svc.setParty(doc, party);
        int i = 0;
        for (const auto& b : documentBarcodes()) {
            const double q = 1 + i % 2, list = 20.0 + i % 3;
            main.exec(QStringLiteral("INSERT INTO %1 (no1, barcode, idname, price, x_price, discount, amount1, "
                                     "summoneny, m_huohao, m_sehao) VALUES (?, ?, '2', ?, ?, ?, ?, ?, 'x', ?)")
                          .arg(line),
                      {QString::number(doc), b.at(0), list, list * 0.8, i % 4 ? QVariant(0.8) : QVariant(), q,
                       list * 0.8 * q, i % 3 ? QVariant("c") : QVariant("")});
            // The party holds 4 pieces of the barcode, with this line's quantity pending, so the
            // posting can lower both.
            main.exec(QStringLiteral("INSERT INTO %1 (barcode, idname, amountkc, amount1) VALUES (?, '2', 4, ?)")
                          .arg(QString::fromStdString(t.counters)),
                      {b.at(0), q});
            // Just the even lines have a stock row, 4 pieces worth 80; the odd ones make the
            // posting create a row below zero.
            if (i % 2 == 0)
                main.exec(QStringLiteral("INSERT INTO %1 (no1, barcode, idname, price, amount1, summoneny) "
                                         "VALUES ('0', ?, '2', 20, 4, 80)")
                              .arg(QString::fromStdString(t.stock)),
                          {b.at(0)});
            ++i;
        }
        tx.commit();
        // Just the party's tables are listed, since a sale leaves company stock alone.
        roughen(line, doc, 30, {QString::fromStdString(t.counters), QString::fromStdString(t.stock)});
        return doc;
    });
}

// The row a sale makes when the seller has none: the line's columns when
// given; the price (a counter's) or the prices and discount (a
// distributor's) 0 when empty; the quantity -q, the money -q x the price
// (a counter's) or the charged price (a distributor's).
std::string saleMadeRow(const Selling& t, const std::string& from, const std::string& l)
{
    const auto g = [&](const std::string& a) { return given(l + a); };
    // x_price goes into the column list just for a distributor, so the two SELECT endings below
    // differ in their number of values and must each match this list.
    const std::string head = "INSERT INTO " + t.stock + " (no1, barcode, " + attrs() + ", idname, price, " +
                             (t.counter ? "" : "x_price, ") + "discount, amount1, summoneny) SELECT " + g("no1") + ", " +
                             g("barcode") + ", " + attrs(g) + ", " + g("idname") + ", ";
    // For 2 pieces at price 20 the counter's new row has amount -2 and money -40.
    if (t.counter)
        return head + orZero(l + "price") + ", " + orZero(l + "discount") + ", 0 - " + l + "amount1, 0 - (" +
               orZero(l + "price") + " * " + l + "amount1) " + from;
    // With x_price 16 the same 2 pieces give the distributor -2 and -32. An existing distributor
    // row is instead lowered by quantity x price, so the two cases use different prices.
    return head + orZero(l + "price") + ", " + orZero(l + "x_price") + ", " + orZero(l + "discount") + ", -" + l +
           "amount1, -" + l + "amount1 * " + orZero(l + "x_price") + " " + from;
}

void bareSalePost(const std::string& mainPath, const std::string&, qint64 no1, const Selling& t)
{
    Connection c(mainPath);
    const std::string no = str(no1);
    bench::lite::inTransaction(c, [&] {
        Counters counters(c, t.counters);
        Stock stock(c, t.stock);
        // The head's party selects the stock row; the counters below go by the party read with
        // each line.
        const std::string id = headParty(c, t.head, no1);
        // ?2 is the whole new money for a counter and the amount to take off for a distributor, so
        // the argument chosen in the loop must follow the same flag.
        Statement set = c.prepare("UPDATE " + t.stock + " SET amount1 = ?1, summoneny = " +
                                  (t.counter ? "?2" : "summoneny - ?2") + " WHERE rowid = ?3");
        Statement make = c.prepare(saleMadeRow(t, "FROM " + t.line + " WHERE rowid = ?1", ""));
        markPosted(c, t.head, t.posted, t.line, no1);
        // Each line is finished before the next is handled, so a second line for a barcode starts
        // from the amount its first line left or from the row it made.
        for (const Line& l : readLines(c, t.line, no, "idname")) {
            counters.subStockAndPending(l.barcode, l.q, l.party);
            if (const auto row = stock.first(l.barcode, id)) {
                // From 4 pieces worth 80, a line of 2 at 21 leaves 2 pieces. The counter's are
                // revalued to 42; the distributor's money falls by 42 to 38.
                const double left = row->amount - l.q;
                set.run(left, t.counter ? l.p * left : l.q * l.p, row->rowid);
            } else {
                make.run(l.rowid);
            }
        }
    });
}

// Same results to aim for as bareSalePost, reached with one lookup and three statements per round
// instead of work for each line.
void setBasedSalePost(const std::string& mainPath, const std::string&, qint64 no1, const Selling& t)
{
    Connection c(mainPath);
    const std::string no = str(no1);
    bench::lite::inTransaction(c, [&] {
        const std::string id = headParty(c, t.head, no1);
        markPosted(c, t.head, t.posted, t.line, no1);
        const int n = sortRounds(c, t.line, no, "idname");
        // The names pair with the select by position. p is the line's price, not x_price, so the
        // update below works with the list price for both kinds.
        RoundFill fill(c, "r, barcode, q, p, counter, stock", "SELECT l.r, l.barcode, l.amount1, l.price, " + firstRow(t.counters, "trim(l.idname)", true) + ", " +
                         firstRow(t.stock, "'" + id + "'"));
        for (int k = 1; k <= n; ++k) {
            // Finds the rows again after the previous round, so a stock row made in round 1 is
            // updated in round 2 and not made twice.
            fill(k);
            setLower(c, t.counters, "counter");
            // The old amount1 is read on the right-hand side, hence the repeated subtraction for a
            // counter. Lines with a NULL stock match no rowid and are left to the insert.
            c.exec("UPDATE " + t.stock + " SET amount1 = amount1 - t.q, summoneny = " +
                   (t.counter ? "t.p * (amount1 - t.q)" : "summoneny - t.q * t.p") + " FROM temp.set_line t WHERE " +
                   t.stock + ".rowid = t.stock");
            // The prefix is required: temp.set_line has a barcode column too, and a bare name
            // would be ambiguous. Rows are made in line order.
            c.exec(saleMadeRow(t, "FROM temp.set_line t JOIN " + t.line + " l ON l.rowid = t.r WHERE t.stock IS NULL ORDER BY t.r",
                               "l."));
        }
    });
}

// ---------------------------------------------------------------------------
// Returns from counter 3 and distributor 3

struct Returning {
    // line holds the open document's lines and posted receives their copies on posting; counters
    // and stock are the returning party's own tables. Company stock is named directly in the SQL,
    // as it is the same for both kinds.
    std::string base, baseKey, head, line, posted, counters, stock, party;
    bool counter; // a counter's return, else a distributor's
};
// The id 3 in the party text must match the literals in unpostedReturn. Sales and returns use
// different ids, so their prepared stock does not mix.
const Returning kFromCounter{"zhuangui_base", "zhuangui_id", "zhuangui_back_head", "zhuangui_back_body",
                             "zhuangui_back_body_kc", "zhuangui_amount", "zhuangui_kc_body", "3|三号柜", true};
const Returning kFromDistributor{"saler_base", "saler_id", "saler_back_head", "saler_back_body",
                                 "saler_back_body_kc", "saler_amount", "saler_kc_body", "3|丙经销商", false};

// A return of n lines from party 3, unposted: each line holds its piece as
// pending on the party.
qint64 unpostedReturn(const DocumentFormMember& kind, const Returning& t)
{
    return document(QString::fromStdString(t.line), [&] {
        db::Database& main = shell::mainDb();
        const QString party = QString::fromStdString(t.party), line = QString::fromStdString(t.line);
        // Keeps an existing party with id 3 and adds it with the name after the bar otherwise.
        main.exec(QStringLiteral("INSERT OR IGNORE INTO %1 (%2, name) VALUES (3, ?)")
                      .arg(QString::fromStdString(t.base), QString::fromStdString(t.baseKey)),
                  {party.section('|', 1)});
        DocumentService svc(main, shell::productDb(), kind);
        db::Transaction tx(main);
        const qint64 doc = svc.vNewDocument(kToday);
        svc.setParty(doc, party);
        int i = 0;
        for (const auto& b : documentBarcodes()) {
            // One piece per line, so price and money agree, from 10 to 16. Every fourth discount
            // is NULL and every third m_sehao is empty, which leads the postings through blank
            // columns.
            main.exec(QStringLiteral("INSERT INTO %1 (no1, barcode, idname, price, discount, amount1, summoneny, m_huohao, "
                                     "m_sehao) VALUES (?, ?, '3', ?, ?, 1, ?, 'x', ?)")
                          .arg(line),
                      {QString::number(doc), b.at(0), 10.0 + i % 7, i % 4 ? QVariant(1) : QVariant(), 10.0 + i % 7,
                       i % 3 ? QVariant("c") : QVariant("")});
            main.exec(QStringLiteral("INSERT INTO %1 (barcode, idname, amountkc, amount1) VALUES (?, '3', 4, 1)")
                          .arg(QString::fromStdString(t.counters)),
                      {b.at(0)});
            // Unlike the sale, each barcode gets a party stock row here, 4 pieces worth 80.
            main.exec(QStringLiteral("INSERT INTO %1 (no1, barcode, idname, price, amount1, summoneny) "
                                     "VALUES ('0', ?, '3', 20, 4, 80)")
                          .arg(QString::fromStdString(t.stock)),
                      {b.at(0)});
            ++i;
        }
        tx.commit();
        // company_kc_body is listed as well, because a return changes the company's stock and not
        // just the party's.
        roughen(line, doc, 30, {QString::fromStdString(t.counters), QString::fromStdString(t.stock), "company_kc_body"});
        return doc;
    });
}

// The rows a return makes: the company's from the line's (a distributor's
// from its posted copy, the same), the party's from the line's given
// columns.
std::string returnCompanyRow(const Returning& t)
{
    // The line's quantity and money are copied with their sign unchanged, because the goods arrive
    // here. setBasedReturnFromPartyPost repeats this column list, so a change has to be made in
    // both places.
    const std::string cols = "no1, barcode, m_huohao, m_year, m_sehao, m_month, m_type, m_ling, m_chima, amount1, price, "
                             "summoneny, idname";
    return "INSERT INTO company_kc_body (" + cols + ") SELECT " + cols + " FROM " + t.line + " WHERE rowid = ?1";
}
// The opposite side: the party gives up goods it has no row for, so amount and money are negative.
// One piece at 12 gives -1 and -12. An empty price counts as 0, while the discount just passes
// through given().
std::string returnPartyRow(const Returning& t, const std::string& from, const std::string& l)
{
    const auto g = [&](const std::string& a) { return given(l + a); };
    return "INSERT INTO " + t.stock + " (no1, barcode, " + attrs() + ", price, discount, idname, amount1, summoneny) SELECT " +
           g("no1") + ", " + g("barcode") + ", " + attrs(g) + ", " + orZero(l + "price") + ", " + g("discount") + ", " +
           g("idname") + ", 0 - " + l + "amount1, 0 - " + l + "amount1 * " + orZero(l + "price") + " " + from;
}

// Each line moves goods between two stocks, and each side decides by itself whether to update a
// row or make one.
void bareReturnFromPartyPost(const std::string& mainPath, const std::string&, qint64 no1, const Returning& t)
{
    Connection c(mainPath);
    const std::string no = str(no1);
    bench::lite::inTransaction(c, [&] {
        Counters counters(c, t.counters);
        Stock company(c, "company_kc_body"), party(c, t.stock);
        const std::string id = headParty(c, t.head, no1);
        // The flag affects just the company's side. A company row of 5 pieces worth 50 that gets 1
        // back at 12 becomes 6 pieces: worth 72 from a counter, 62 from a distributor.
        Statement companySet = c.prepare(std::string("UPDATE company_kc_body SET amount1 = ?1, summoneny = ") +
                                         (t.counter ? "?2" : "summoneny + ?2") + " WHERE rowid = ?3");
        Statement companyMake = c.prepare(returnCompanyRow(t));
        // The party's row is revalued at the line's price for both kinds, so no flag is consulted
        // here.
        Statement partySet = c.prepare("UPDATE " + t.stock + " SET amount1 = ?1, summoneny = ?2 WHERE rowid = ?3");
        Statement partyMake = c.prepare(returnPartyRow(t, "FROM " + t.line + " WHERE rowid = ?1", ""));
        markPosted(c, t.head, t.posted, t.line, no1);
        for (const Line& l : readLines(c, t.line, no, "idname")) {
            counters.subStockAndPending(l.barcode, l.q, l.party);
            // Company stock belongs to no party, so the barcode alone finds the row; the party's
            // lookup below also needs the head's id.
            if (const auto row = company.first(l.barcode)) {
                const double now = row->amount + l.q;
                companySet.run(now, t.counter ? l.p * now : l.q * l.p, row->rowid);
            } else {
                companyMake.run(l.rowid);
            }
            if (const auto row = party.first(l.barcode, id)) {
                // From 4 pieces, returning 1 at 12 leaves 3 worth 36, whatever the row's money was
                // before.
                const double left = row->amount - l.q;
                partySet.run(left, left * l.p, row->rowid);
            } else {
                partyMake.run(l.rowid);
            }
        }
    });
}

void setBasedReturnFromPartyPost(const std::string& mainPath, const std::string&, qint64 no1, const Returning& t)
{
    Connection c(mainPath);
    const std::string no = str(no1);
    bench::lite::inTransaction(c, [&] {
        const std::string id = headParty(c, t.head, no1);
        markPosted(c, t.head, t.posted, t.line, no1);
        const int n = sortRounds(c, t.line, no, "idname");
        const std::string cols = "no1, barcode, m_huohao, m_year, m_sehao, m_month, m_type, m_ling, m_chima, amount1, price, "
                                 "summoneny, idname";
        // stock is the party's row and stock1 the company's, both found before anything in the
        // round is written. The statements below use these rowids and do not look the rows up
        // again.
        RoundFill fill(c, "r, barcode, q, p, counter, stock, stock1", "SELECT l.r, l.barcode, l.amount1, l.price, " + firstRow(t.counters, "trim(l.idname)", true) + ", " +
                         firstRow(t.stock, "'" + id + "'") + ", " + firstRow("company_kc_body"));
        for (int k = 1; k <= n; ++k) {
            // A barcode on two lines needs the second lookup to see the company row the first line
            // may have made.
            fill(k);
            setLower(c, t.counters, "counter");
            // Mirrors companySet: the whole new amount at the line's price for a counter, the
            // line's value added for a distributor.
            c.exec("UPDATE company_kc_body SET amount1 = amount1 + t.q, summoneny = " +
                   std::string(t.counter ? "t.p * (amount1 + t.q)" : "summoneny + t.q * t.p") +
                   " FROM temp.set_line t WHERE company_kc_body.rowid = t.stock1");
            // Goes by stock1 and the party's insert by stock, so a line can update one side and
            // make a row on the other.
            c.exec("INSERT INTO company_kc_body (" + cols + ") SELECT " + prefixed(cols) + " FROM temp.set_line t JOIN " +
                   t.line + " l ON l.rowid = t.r WHERE t.stock1 IS NULL ORDER BY t.r");
            // amount1 on the right is still the old amount, so the subtraction appears in both
            // assignments.
            c.exec("UPDATE " + t.stock + " SET amount1 = amount1 - t.q, summoneny = (amount1 - t.q) * t.p "
                   "FROM temp.set_line t WHERE " + t.stock + ".rowid = t.stock");
            c.exec(returnPartyRow(t, "FROM temp.set_line t JOIN " + t.line + " l ON l.rowid = t.r WHERE t.stock IS NULL "
                                     "ORDER BY t.r",
                                  "l."));
        }
    });
}

} // namespace

void postSale(benchmark::State& state, const Selling& t, const DocumentFormMember& kind)
{
    // The three functions are passed as they are, so unpostedSale must keep its kind and table
    // parameters, and the two bares must keep identical signatures.
    postPartyDocument(state, t, kind, unpostedSale, bareSalePost, setBasedSalePost);
}
void BM_PostCounterSale(benchmark::State& state) { postSale(state, kCounterSelling, counterSaleKind()); }
void BM_PostDistributorSale(benchmark::State& state) { postSale(state, kDistributorSelling, distributorSaleKind()); }

void postReturn(benchmark::State& state, const Returning& t, const DocumentFormMember& kind)
{
    // The same driver serves returns because their three functions take the same parameters in the
    // same order, with Returning in place of Selling.
    postPartyDocument(state, t, kind, unpostedReturn, bareReturnFromPartyPost, setBasedReturnFromPartyPost);
}
// The table set and the document kind must describe the same sort of party: the service posts by
// the kind, the bares by the tables.
void BM_PostCounterReturn(benchmark::State& state) { postReturn(state, kFromCounter, counterReturnKind()); }
void BM_PostDistributorReturn(benchmark::State& state) { postReturn(state, kFromDistributor, distributorReturnKind()); }

} // namespace docbench
