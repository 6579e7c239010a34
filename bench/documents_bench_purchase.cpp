// The purchase's posting and reversal against their bares
// (bench/documents_bench.cpp).
#include "bench/documents_bench_bares.h"
#include "bench/documents_bench_world.h"
#include "documents/purchase.h"

#include <string>
#include <vector>

namespace docbench {
namespace {

// The moving-average cost: the barcode's latest cost row, the new one
// appended; returns the new average.
struct AverageCost {
    Statement last, add;
    explicit AverageCost(Connection& c)
        : last(c.prepare("SELECT price, amount1 FROM price_table WHERE barcode = ?1 ORDER BY no1 DESC LIMIT 1")),
          add(c.prepare("INSERT INTO price_table (barcode, price, amount1, date) VALUES (?1, ?2, ?3, ?4)"))
    {
    }
    double record(const std::string& barcode, double q, double p)
    {
        const std::string b = trimmed(barcode);
        double n = cut15(q), a = p;
        if (last.first(b)) {
            const double P = last.real(0), Q = last.real(1);
            n = cut15(q + Q);
            a = n != 0 ? (p * q + P * Q) / n : 0;
        }
        last.done();
        a = cut15(a);
        add.run(b, a, n, kDay);
        return a;
    }
};

// A barcode without a stock row gets a copy of the line being booked, in
// every kind that copies lines: a statement copying every line of the
// barcode would give a barcode written twice (in two letter cases) two
// stock rows.
void barePost(const std::string& mainPath, const std::string&, qint64 no1)
{
    Connection c(mainPath);
    const std::string no = str(no1);
    bench::lite::inTransaction(c, [&] {
        Counters counters(c, "company_amount");
        AverageCost cost(c);
        Stock stock(c, "company_kc_body");
        Statement set = c.prepare("UPDATE company_kc_body SET price = ?1, amount1 = ?2, summoneny = ?3 WHERE rowid = ?4");
        Statement copy = c.prepare("INSERT INTO company_kc_body (" + columnList(c, "cycg_input") + ") SELECT " +
                                   columnList(c, "cycg_input") + " FROM cycg_input WHERE rowid = ?1");
        c.run("UPDATE cycg_head SET flag = '是' WHERE no1 = ?1", no1);
        for (const Line& l : readLines(c, "cycg_input", no)) {
            counters.addStock(l.barcode, l.q, "");
            const double a = cost.record(l.barcode, l.q, l.p);
            if (const auto row = stock.first(l.barcode)) {
                const double price = a != 0 ? a : l.p, amount = row->amount + l.q;
                set.run(price, amount, price * amount, row->rowid);
            } else {
                copy.run(l.rowid);
            }
        }
    });
}

// The barcode's latest cost row h, for line l (its barcode trimmed).
const std::string kLatestCost = "LEFT JOIN price_table h ON h.no1 = (SELECT no1 FROM price_table WHERE barcode = "
                                "trim(l.barcode) ORDER BY no1 DESC LIMIT 1)";

// A line's new moving average and cumulative quantity over h, of its price
// and quantity: "a, n".
std::string averageOf(const std::string& price, const std::string& qty)
{
    const std::string n = "cut15(" + qty + " + h.amount1)";
    return "CASE WHEN h.amount1 IS NULL THEN cut15(" + price + ") WHEN " + n + " <> 0 THEN cut15((" + price + " * " + qty +
           " + h.price * h.amount1) / " + n + ") ELSE 0 END, CASE WHEN h.amount1 IS NULL THEN cut15(" + qty + ") ELSE " + n +
           " END";
}

// A purchase's round: each line with its counter and stock rows (the
// stock row found by the barcode as stored, or trimmed), its new moving
// average a and quantity n over the barcode's latest cost row.
RoundFill averagedRound(Connection& c, bool trimmedStock)
{
    return RoundFill(c, "r, barcode, q, p, counter, stock, a, n",
                     "SELECT l.r, l.barcode, l.amount1, l.price, " + firstRow("company_amount", {}, true) + ", " +
                         firstRow("company_kc_body", {}, trimmedStock) + ", " + averageOf("l.price", "l.amount1"),
                     kLatestCost);
}

// The round's cost rows.
void setCostRows(Connection& c)
{
    c.run("INSERT INTO price_table (barcode, price, amount1, date) SELECT trim(barcode), a, n, ?1 FROM temp.set_line ORDER BY r",
          kDay);
}

// The stock rows the lines of `lines` reach take their average (the line's
// price without one) and their pieces; `also` narrows the lines.
void setAveragedStock(Connection& c, const std::string& lines, const std::string& also = {})
{
    c.exec("UPDATE company_kc_body SET price = CASE WHEN t.a <> 0 THEN t.a ELSE t.p END, amount1 = amount1 + t.q, "
           "summoneny = CASE WHEN t.a <> 0 THEN t.a ELSE t.p END * (amount1 + t.q) FROM " + lines +
           " t WHERE company_kc_body.rowid = t.stock" + also);
}

// The purchase's lines read once, in one statement, into temp.purchase_lines
// with their round (one more than the lines of their barcode before them in
// the document: a seek of the barcode index inside the document's rowid
// range) and the rows and cost each reaches; the lines of later rounds look
// theirs up again when their round comes, through a partial index on it.
// A barcode with blanks about it is not found so by its other spellings:
// such a document takes its rounds from sortRounds. Returns the number of
// rounds, 0 for those.
int readPurchaseLines(Connection& c, const std::string& no)
{
    c.exec("CREATE TEMP TABLE IF NOT EXISTS purchase_lines (r INTEGER PRIMARY KEY, k INTEGER, barcode TEXT COLLATE NOCASE, "
           "q REAL, p REAL, counter INTEGER, stock INTEGER, a REAL, n REAL); "
           "DROP INDEX IF EXISTS temp.purchase_lines_k; DELETE FROM temp.purchase_lines");
    const auto first = int64_t(c.number("SELECT min(rowid) FROM cycg_input WHERE no1 = ?1", no));
    c.run("INSERT INTO temp.purchase_lines (r, k, barcode, q, p, counter, stock, a, n) SELECT l.rowid, 1 + (SELECT count(*) "
          "FROM cycg_input x WHERE x.barcode = l.barcode AND x.rowid >= ?2 AND x.rowid < l.rowid AND x.no1 = ?1), "
          "l.barcode, l.amount1, l.price, " + firstRow("company_amount", {}, true) + ", " + firstRow("company_kc_body") + ", " +
              averageOf("l.price", "l.amount1") + " FROM cycg_input l " + kLatestCost + " WHERE l.no1 = ?1",
          no, first);
    if (c.number("SELECT count(*) FROM (SELECT 1 FROM temp.purchase_lines WHERE barcode <> trim(barcode) LIMIT 1)") > 0)
        return 0;
    c.exec("CREATE INDEX temp.purchase_lines_k ON purchase_lines (k) WHERE k > 1");
    return std::max(1, int(c.number("SELECT coalesce(max(k), 1) FROM temp.purchase_lines WHERE k > 1")));
}

// A round of the purchase's lines booked: counters, cost rows, stock rows.
void bookPurchaseRound(Connection& c, int k, const std::string& cols)
{
    const std::string round = " AND t.k = " + std::to_string(k);
    if (k > 1)
        c.exec("UPDATE temp.purchase_lines AS l SET counter = " + firstRow("company_amount", {}, true) + ", stock = " +
               firstRow("company_kc_body") + ", (a, n) = (SELECT " + averageOf("l.p", "l.q") +
               " FROM (SELECT 1) " + kLatestCost + ") WHERE l.k = " + std::to_string(k));
    c.exec("UPDATE company_amount SET amountkc = amountkc + t.q FROM temp.purchase_lines t WHERE company_amount.rowid = "
           "t.counter" + round);
    c.exec("INSERT INTO company_amount (barcode, idname, amountkc, amount1) SELECT trim(barcode), NULL, 0 + q, 0 FROM "
           "temp.purchase_lines t WHERE counter IS NULL" + round + " ORDER BY r");
    c.run("INSERT INTO price_table (barcode, price, amount1, date) SELECT trim(barcode), a, n, ?1 FROM temp.purchase_lines t "
          "WHERE 1" + round + " ORDER BY r",
          kDay);
    setAveragedStock(c, "temp.purchase_lines", round);
    c.exec("INSERT INTO company_kc_body (" + cols + ") SELECT " + prefixed(cols) + " FROM temp.purchase_lines t "
           "JOIN cycg_input l ON l.rowid = t.r WHERE t.stock IS NULL" + round + " ORDER BY t.r");
}

void windowedPost(Connection& c, const std::string& no, const std::string& cols);

void setBasedPost(const std::string& mainPath, const std::string&, qint64 no1)
{
    Connection c(mainPath);
    addCut15(c);
    const std::string no = str(no1), cols = columnList(c, "cycg_input");
    bench::lite::inTransaction(c, [&] {
        c.run("UPDATE cycg_head SET flag = '是' WHERE no1 = ?1", no1);
        const int n = readPurchaseLines(c, no);
        if (n == 0) return windowedPost(c, no, cols);
        for (int k = 1; k <= n; ++k) bookPurchaseRound(c, k, cols);
    });
}

// The purchase by rounds numbered by a window over a copy of its lines:
// the bare before readPurchaseLines, kept beside it.
void windowedPost(Connection& c, const std::string& no, const std::string& cols)
{
    const int n = sortRounds(c, "cycg_input", no);
    RoundFill fill = averagedRound(c, false);
    for (int k = 1; k <= n; ++k) {
        fill(k);
        setRaise(c, "company_amount", "counter", "NULL");
        setCostRows(c);
        setAveragedStock(c, "temp.set_line");
        c.exec("INSERT INTO company_kc_body (" + cols + ") SELECT " + prefixed(cols) + " FROM temp.set_line t "
               "JOIN cycg_input l ON l.rowid = t.r WHERE t.stock IS NULL ORDER BY t.r");
    }
}

void windowedSetBasedPost(const std::string& mainPath, const std::string&, qint64 no1)
{
    Connection c(mainPath);
    addCut15(c);
    const std::string no = str(no1), cols = columnList(c, "cycg_input");
    bench::lite::inTransaction(c, [&] {
        c.run("UPDATE cycg_head SET flag = '是' WHERE no1 = ?1", no1);
        windowedPost(c, no, cols);
    });
}

// The reversal: the reversal document's head and the copy's, each made
// from the reversed head (a value whose trimmed text is empty kept as
// Null, as the program keeps every empty text; the reversal's money negated, 0 when empty; the copy keeps
// the document's own), numbered as the steps say.
struct ReversalHeads {
    Statement add, number;
    explicit ReversalHeads(Connection& c)
        : add(c.prepare("INSERT INTO cycg_head (table1, date, saler_id, name, memo, flag, w_moneny, f_moneny) "
                        "SELECT ?2, k(date), k(saler_id), k(name), k(memo), ?3, "
                        "CASE WHEN ?3 IS NULL THEN w_moneny ELSE -coalesce(w_moneny, 0) END, "
                        "CASE WHEN ?3 IS NULL THEN f_moneny ELSE -coalesce(f_moneny, 0) END FROM cycg_head WHERE no1 = ?1")),
          number(c.prepare("UPDATE cycg_head SET table1 = printf('GSJH%05d', no1) WHERE no1 = ?1"))
    {
    }
};

// k(x): the head value as the reversal keeps it.
void addKept(Connection& c)
{
    sqlite3_create_function_v2(
        c.handle(), "k", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
        [](sqlite3_context* ctx, int, sqlite3_value** v) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(v[0]));
            const std::string text = t ? std::string(t, size_t(sqlite3_value_bytes(v[0]))) : std::string();
            if (trimmed(text).empty()) return sqlite3_result_null(ctx);
            sqlite3_result_value(ctx, v[0]);
        },
        nullptr, nullptr, nullptr);
}

// The reversal's number: the base (the trimmed number up to its first "_")
// and the count of heads whose number begins with it.
std::string reversalNumber(Connection& c, qint64 no1)
{
    Statement h = c.prepare("SELECT table1 FROM cycg_head WHERE no1 = ?1");
    h.first(no1);
    const std::string number = trimmed(h.text(0));
    h.done();
    const std::string base = number.substr(0, number.find('_'));
    // The range seeks the number index (its case folded: the bound above is
    // the folded base with its last character raised); the exact prefix
    // test follows.
    std::string above = base;
    for (char& ch : above)
        if (ch >= 'A' && ch <= 'Z') ch = char(ch - 'A' + 'a');
    if (!above.empty()) ++above.back();
    const auto count = int64_t(c.number("SELECT count(*) FROM cycg_head WHERE table1 >= ?1 AND table1 < ?2 "
                                        "AND substr(table1, 1, length(?1)) = ?1 COLLATE BINARY",
                                        base, above));
    return count > 0 ? base + "_" + std::to_string(count) : number + "_1";
}

// The reversal's scratch, a copy of the connection's own as the program's
// is (bench::BareConnection).
const QStringList kReversalScratch{QStringLiteral("chonghong_in_company")};

void bareReverse(const std::string& mainPath, const std::string&, qint64 no1)
{
    Connection& c = bench::keptBareConnection(mainPath, kReversalScratch);
    addKept(c);
    bench::lite::inTransaction(c, [&] {
        ReversalHeads heads(c);
        Counters counters(c, "company_amount");
        AverageCost cost(c);
        Stock stock(c, "company_kc_body");
        Statement negate = c.prepare("UPDATE chonghong_in_company SET no1 = ?1, amount1 = -amount1, summoneny = -summoneny");
        Statement toLines = c.prepare("INSERT INTO cycg_input SELECT * FROM chonghong_in_company");
        Statement set = c.prepare("UPDATE company_kc_body SET price = ?1, amount1 = ?2, summoneny = ?3 WHERE rowid = ?4");
        Statement make = c.prepare("INSERT INTO company_kc_body (no1, barcode, idname, " + attrs() +
                                   ", price, amount1, summoneny) SELECT no1, barcode, idname, " + attrs() +
                                   ", ?2, ?3, ?4 FROM chonghong_in_company WHERE rowid = ?1");
        const std::string number = reversalNumber(c, no1);
        c.exec("DELETE FROM chonghong_in_company");
        c.run("INSERT INTO chonghong_in_company SELECT * FROM cycg_input WHERE no1 = ?1", str(no1));
        for (int pass = 0; pass < 2; ++pass) {
            heads.add.run(no1, pass == 0 ? std::optional<std::string>(number) : std::nullopt,
                          pass == 0 ? std::optional<std::string>("冲") : std::nullopt);
            const int64_t id = c.lastRowid();
            if (pass == 1) heads.number.run(id);
            negate.run(str(id));
            if (pass == 1) {
                toLines.run();
                continue;
            }
            const std::vector<Line> rows = readLines(c, "chonghong_in_company", str(id));
            for (const Line& l : rows) counters.addStock(l.barcode, l.q, "");
            toLines.run();
            for (const Line& l : rows) {
                const auto row = stock.first(trimmed(l.barcode));
                const double a = cost.record(l.barcode, l.q, l.p), price = a != 0 ? a : l.p;
                const double amount = (row ? row->amount : 0) + l.q;
                if (row) set.run(price, amount, price * amount, row->rowid);
                else make.run(l.rowid, price, amount, price * amount);
            }
        }
    });
}

// The reversal set-wise: the heads and the scratch as above, then the
// counters, cost rows and stock rows by rounds of the scratch's lines.
void setBasedReverse(const std::string& mainPath, const std::string&, qint64 no1)
{
    Connection& c = bench::keptBareConnection(mainPath, kReversalScratch);
    addKept(c);
    addCut15(c);
    bench::lite::inTransaction(c, [&] {
        ReversalHeads heads(c);
        const std::string number = reversalNumber(c, no1);
        c.exec("DELETE FROM chonghong_in_company");
        c.run("INSERT INTO chonghong_in_company SELECT * FROM cycg_input WHERE no1 = ?1", str(no1));
        heads.add.run(no1, number, "冲");
        const std::string id = str(c.lastRowid());
        c.run("UPDATE chonghong_in_company SET no1 = ?1, amount1 = -amount1, summoneny = -summoneny", id);
        c.exec("INSERT INTO cycg_input SELECT * FROM chonghong_in_company");
        const int n = sortRounds(c, "chonghong_in_company", id);
        RoundFill fill = averagedRound(c, true);
        for (int k = 1; k <= n; ++k) {
            fill(k);
            setRaise(c, "company_amount", "counter", "NULL");
            setCostRows(c);
            setAveragedStock(c, "temp.set_line");
            c.exec("INSERT INTO company_kc_body (no1, barcode, idname, " + attrs() + ", price, amount1, summoneny) SELECT " +
                   attrs([](const std::string& a) { return "l." + a; }).insert(0, "l.no1, l.barcode, l.idname, ") +
                   ", CASE WHEN t.a <> 0 THEN t.a ELSE t.p END, 0 + t.q, CASE WHEN t.a <> 0 THEN t.a ELSE t.p END * (0 + t.q) "
                   "FROM temp.set_line t JOIN chonghong_in_company l ON l.rowid = t.r WHERE t.stock IS NULL ORDER BY t.r");
        }
        heads.add.run(no1, Null{}, Null{});
        const int64_t copy = c.lastRowid();
        heads.number.run(copy);
        c.run("UPDATE chonghong_in_company SET no1 = ?1, amount1 = -amount1, summoneny = -summoneny", str(copy));
        c.exec("INSERT INTO cycg_input SELECT * FROM chonghong_in_company");
    });
}

} // namespace

void BM_PostPurchase(benchmark::State& state)
{
    World& w = world(int(state.range(0)));
    DocumentService svc(shell::mainDb(), shell::productDb(), purchaseKind());
    const qint64 doc = w.unposted;
    comparePosting(
        state, [&] { svc.vPostDocument(doc, kToday); },
        [&](const std::string& m, const std::string& p) { barePost(m, p, doc); },
        [&](const std::string& m, const std::string& p) { setBasedPost(m, p, doc); });
}

// The purchase's two set-based bares side by side: the lines read once
// (setBasedPost, in the place of the program) and by a window over their
// copy (windowedSetBasedPost, in the place of the set-based bare).
void BM_PurchaseSetBares(benchmark::State& state)
{
    World& w = world(int(state.range(0)));
    const qint64 doc = w.unposted;
    const std::string mainPath = bench::mainPath(), productPath = bench::productPath();
    comparePosting(
        state, [&] { setBasedPost(mainPath, productPath, doc); },
        [&](const std::string& m, const std::string& p) { barePost(m, p, doc); },
        [&](const std::string& m, const std::string& p) { windowedSetBasedPost(m, p, doc); });
}

void BM_ReversePurchase(benchmark::State& state)
{
    World& w = world(int(state.range(0)));
    DocumentService svc(shell::mainDb(), shell::productDb(), purchaseKind());
    const qint64 doc = w.posted;
    comparePosting(
        state, [&] { svc.vReverseDocument(doc, kToday); },
        [&](const std::string& m, const std::string& p) { bareReverse(m, p, doc); },
        [&](const std::string& m, const std::string& p) { setBasedReverse(m, p, doc); }, kReversalScratch);
}

} // namespace docbench
