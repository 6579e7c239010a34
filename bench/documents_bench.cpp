// Posting and reversing one purchase of n lines (n = 10,000 and 100,000),
// and posting one document of n lines of every other stock-moving kind
// (deliveries, employee purchase, sales, returns, transfers), each against
// the bare SQL that makes the same row changes: SQLite's C interface on a
// connection of its own, every statement prepared once and bound, stepped
// and reset per row, in one transaction. Each side runs to its commit from
// the same saved world, and every table of the main database is compared,
// every value exactly, after the first round. Every case is also set beside
// a set-based bare: a temporary table of the document's lines and a few
// statements per table, the same tables after.
//
// Every document is rough the way real ones are: about a fifth of its lines
// find no stock row, counter or cost row (the posting makes them), some
// barcodes stand twice, once in capitals and once in small letters, and
// some lines take more than the stock holds, so it goes below zero.
//
//   tovalin-bench-documents [--benchmark_...]
// prints ours_ms, bare_ms and ratio (ours / bare) per benchmark.
#include "bench/compare.h"
#include "bench/generator.h"
#include "bench/lite.h"
#include "documents/company_return.h"
#include "documents/counter_return.h"
#include "documents/counter_sale.h"
#include "documents/counter_transfer.h"
#include "documents/delivery.h"
#include "documents/distributor_return.h"
#include "documents/distributor_transfer.h"
#include "documents/document_service.h"
#include "documents/employee_purchase.h"
#include "documents/purchase.h"
#include "platform/db/database.h"
#include "platform/db/files.h"
#include "shell/connections.h"

#include <QHash>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

using namespace documents;
using bench::lite::Cell;
using bench::lite::Connection;
using bench::lite::Null;
using bench::lite::Statement;

namespace {

const QDate kToday(2026, 6, 1);
const char* const kDay = "2026-06-01";

// ---------------------------------------------------------------------------
// The worlds

// A document made rough: every 25th line's barcode becomes an article new
// to the books spelled in capitals ("...K"; half of them in the price list
// with a cost), and a second line of it in small letters follows at the
// end; every 9th line takes `many` pieces, more than any stock row holds;
// and of every 5th line's barcode the rows of `missing` are deleted (each
// a table, or "table WHERE condition").
void roughen(const QString& lineTable, qint64 no1, double many, const QStringList& missing)
{
    db::Database& main = shell::mainDb();
    db::Database& product = shell::productDb();
    const QString no = QString::number(no1);
    db::Transaction tx(main);
    main.run(QStringLiteral("UPDATE %1 SET amount1 = ?, summoneny = price * ? WHERE no1 = ? AND rowid % 9 = 4").arg(lineTable),
             {many, many, no});
    const QString fifth = QStringLiteral("SELECT barcode FROM %1 WHERE no1 = ? AND rowid % 5 = 0").arg(lineTable);
    for (const QString& t : missing) {
        const QString where = t.contains(u' ') ? t.section(QStringLiteral(" WHERE "), 1) + QStringLiteral(" AND ") : QString();
        main.run(QStringLiteral("DELETE FROM %1 WHERE %2barcode IN (%3)").arg(t.section(u' ', 0, 0), where, fifth), {no});
    }
    main.run(QStringLiteral("UPDATE %1 SET barcode = barcode || 'K' WHERE no1 = ? AND rowid % 25 = 7").arg(lineTable), {no});
    const auto made = main.rows(QStringLiteral("SELECT barcode FROM %1 WHERE no1 = ? AND rowid % 50 = 7").arg(lineTable), {no});
    main.run(QStringLiteral("CREATE TEMP TABLE twice AS SELECT * FROM %1 WHERE no1 = ? AND rowid % 25 = 7").arg(lineTable), {no});
    main.run("UPDATE temp.twice SET barcode = lower(barcode)");
    main.run(QStringLiteral("INSERT INTO %1 SELECT * FROM temp.twice").arg(lineTable));
    main.run("DROP TABLE temp.twice");
    tx.commit();
    db::Transaction ptx(product);
    for (const auto& r : made)
        product.run("INSERT OR IGNORE INTO bar (Barcode, Name, Price, costprice) VALUES (?, '新款', '30', '7.5')", {r.at(0)});
    ptx.commit();
}

struct World {
    QTemporaryDir dir;
    int lines = 0;
    qint64 unposted = 0; // a purchase of `lines` lines
    qint64 posted = 0;   // a purchase of `lines` other barcodes, posted
    QHash<QString, qint64> documents; // further documents, made when a case first asks

    explicit World(int n) : lines(n)
    {
        shell::setProgramFolder(dir.path());
        const auto files = db::createAccountSetFiles(dir.path(), "bench");
        bench::Volume v;
        v.articles = 2 * n;
        bench::generateMasterData(files.mainDb, files.productDb, 1, v);
        shell::enterAccountSet("bench");
        db::Database& main = shell::mainDb();
        DocumentService svc(main, shell::productDb(), purchaseKind());
        const auto barcodes = shell::productDb().rows("SELECT Barcode FROM bar ORDER BY Barcode LIMIT ?", {2 * n});
        db::Transaction tx(main);
        unposted = svc.vNewDocument(kToday);
        posted = svc.vNewDocument(kToday);
        for (int i = 0; i < 2 * n; ++i) {
            const QVariant b = barcodes[size_t(i)].at(0);
            const double q = 1 + i % 5, p = 10.0 + i % 7;
            // Lines as entry writes them (entry itself is not measured here).
            main.exec("INSERT INTO cycg_input (no1, barcode, idname, price, amount1, summoneny, m_huohao, m_sehao) "
                      "VALUES (?, ?, '1', ?, ?, ?, 'x', ?)",
                      {QString::number(i < n ? unposted : posted), b, p, q, p * q, i % 3 ? QVariant("c") : QVariant("")});
            // The books of the barcodes: stock, counter and cost, each
            // missing for some (the fifth roughen takes away aside).
            if (i % 7 != 3) main.exec("INSERT INTO company_kc_body (no1, barcode, price, amount1, summoneny) VALUES ('0', ?, 9, 4, 36)", {b});
            if (i % 11 != 5) main.exec("INSERT INTO company_amount (barcode, amountkc, amount1) VALUES (?, 4, 0)", {b});
            if (i % 13 != 6) main.exec("INSERT INTO price_table (barcode, price, amount1, date) VALUES (?, 9, 4, '2026-01-01')", {b});
        }
        tx.commit();
        // A purchase's rough lines give back 4 or 30 pieces: the cost's
        // quantity reaches 0 or goes below it.
        roughen("cycg_input", unposted, -4, {"company_kc_body", "company_amount", "price_table"});
        roughen("cycg_input", posted, -30, {"company_kc_body", "company_amount", "price_table"});
        svc.vPostDocument(posted, kToday);
        // After it was posted a fifth of its stock rows and counters went.
        db::Transaction gone(main);
        for (const char* t : {"company_kc_body", "company_amount"})
            main.run(QStringLiteral("DELETE FROM %1 WHERE barcode IN (SELECT barcode FROM cycg_input WHERE no1 = ? "
                                    "AND rowid % 5 = 2)")
                         .arg(QLatin1String(t)),
                     {QString::number(posted)});
        gone.commit();
    }
};

World* current = nullptr;

World& world(int lines)
{
    current = &bench::worldOf<World>(lines);
    return *current;
}
World& world() { return *current; }
int lineCount() { return world().lines; }

// The first n barcodes of the price list: the unposted purchase's.
std::vector<QVariantList> documentBarcodes()
{
    return shell::productDb().rows("SELECT Barcode FROM bar ORDER BY Barcode LIMIT ?", {lineCount()});
}

// A document of the current world, made by `make` the first time it is asked for.
qint64 document(const QString& name, const std::function<qint64()>& make)
{
    auto& docs = world().documents;
    if (!docs.contains(name)) docs.insert(name, make());
    return docs.value(name);
}

using Bare = std::function<void(const std::string& mainPath, const std::string& productPath)>;

// Our side and the bares of a posting, every table compared. The bares
// open their own connections and commit their own transactions.
// The CPU time a side spends on this thread, beside the wall time compare
// takes: on a machine others load, the wall time of one side can double
// while its CPU time stays put.
// A round's CPU time includes its commit's, not its wait for the disk.
struct CpuTime {
    std::vector<double> rounds;
    static double now()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
    }
    std::function<void()> timing(std::function<void()> work)
    {
        return [this, work = std::move(work)] {
            const double t0 = now();
            work();
            rounds.push_back(now() - t0);
        };
    }
    // The median round, as compare gives the wall times.
    double ms() const { return bench::median(rounds) * 1000; }
};

void comparePosting(benchmark::State& state, const std::function<void()>& ours, const Bare& bare, const Bare& setBased)
{
    const std::string mainPath = bench::mainPath(), productPath = bench::productPath();
    CpuTime oursCpu, bareCpu, setCpu;
    bench::compare(state, bench::Sides{oursCpu.timing(ours), bareCpu.timing([&] { bare(mainPath, productPath); }),
                                       setCpu.timing([&] { setBased(mainPath, productPath); }), bench::everyTable(), true,
                                       true, true});
    state.counters["ours_cpu_ms"] = oursCpu.ms();
    state.counters["bare_cpu_ms"] = bareCpu.ms();
    state.counters["set_cpu_ms"] = setCpu.ms();
    if (bareCpu.ms() > 0) state.counters["cpu_ratio"] = oursCpu.ms() / bareCpu.ms();
    if (setCpu.ms() > 0) state.counters["set_cpu_ratio"] = oursCpu.ms() / setCpu.ms();
}

// ---------------------------------------------------------------------------
// What the bares share

std::string trimmed(std::string_view s)
{
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return std::string(s);
}

// A number carried as decimal text of 15 significant digits and read back.
double cut15(double x)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.15g", x);
    return std::strtod(text, nullptr);
}

// The same, as an SQL function of the set-based bares' connection.
void addCut15(Connection& c)
{
    sqlite3_create_function_v2(
        c.handle(), "cut15", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
        [](sqlite3_context* ctx, int, sqlite3_value** v) {
            if (sqlite3_value_type(v[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
            sqlite3_result_double(ctx, cut15(sqlite3_value_double(v[0])));
        },
        nullptr, nullptr, nullptr);
}

std::string str(qint64 n) { return std::to_string(n); }

// A column of a line "only when not empty": an empty text stays Null (a
// blank is a value).
std::string given(const std::string& column) { return "CASE WHEN " + column + " <> '' THEN " + column + " END"; }
// A number column of a line, 0 when empty.
std::string orZero(const std::string& column) { return "CASE WHEN " + column + " <> '' THEN " + column + " ELSE 0 END"; }

const char* const kAttrs[] = {"m_huohao", "m_year",    "m_month",   "m_type",   "m_ling",
                              "m_sehao",  "m_chima",   "m_define1", "m_define2", "m_define3"};

// "a, b, c" of the attribute columns, each through `f`.
std::string attrs(const std::function<std::string(const std::string&)>& f = [](const std::string& c) { return c; })
{
    std::string out;
    for (const char* a : kAttrs) out += (out.empty() ? "" : ", ") + f(a);
    return out;
}

// The columns of a table, comma-separated.
std::string columnList(Connection& c, const std::string& table)
{
    std::string out;
    for (const std::string& col : bench::tableColumns(c.handle(), table)) out += (out.empty() ? "" : ", ") + col;
    return out;
}

// "l.a, l.b" of "a, b".
std::string prefixed(const std::string& columns)
{
    std::string out = "l.";
    for (char ch : columns) out += ch == ' ' ? std::string(" l.") : std::string(1, ch);
    return out;
}

// A line as the row-by-row bares walk it.
struct Line {
    int64_t rowid;
    std::string barcode, party, party1;
    double q, p;
};

// The document's lines in table order: rowid, barcode, amount1, price, and
// the parties named by `party` and `party1` (columns of the line, or '').
std::vector<Line> readLines(Connection& c, const std::string& table, const std::string& no, const std::string& party = "''",
                            const std::string& party1 = "''")
{
    Statement s = c.prepare("SELECT rowid, barcode, amount1, price, " + party + ", " + party1 + " FROM " + table +
                            " WHERE no1 = ?1 ORDER BY rowid");
    std::vector<Line> out;
    s.bind(no);
    while (s.step()) out.push_back({s.integer(0), s.text(1), s.text(4), s.text(5), s.real(2), s.real(3)});
    return out;
}

// The stock counters of one table (barcode, party): posted stock raised,
// its row made first when missing; stock and pending lowered, only on a
// row that exists.
struct Counters {
    Statement any, ofParty, make, raise, lower;
    Counters(Connection& c, const std::string& t)
        : any(c.prepare("SELECT rowid FROM " + t + " WHERE barcode = ?1 LIMIT 1")),
          ofParty(c.prepare("SELECT rowid FROM " + t + " WHERE barcode = ?1 AND idname = ?2 LIMIT 1")),
          make(c.prepare("INSERT INTO " + t + " (barcode, idname, amountkc, amount1) VALUES (?1, ?2, ?3, 0)")),
          raise(c.prepare("UPDATE " + t + " SET amountkc = amountkc + ?1 WHERE rowid = ?2")),
          lower(c.prepare("UPDATE " + t + " SET amountkc = amountkc - ?1, amount1 = amount1 - ?1 WHERE rowid = ?2"))
    {
    }
    std::optional<int64_t> find(const std::string& barcode, const std::string& party)
    {
        Statement& s = party.empty() ? any : ofParty;
        const bool found = party.empty() ? s.first(barcode) : s.first(barcode, party);
        std::optional<int64_t> id;
        if (found) id = s.integer(0);
        s.done();
        return id;
    }
    void addStock(const std::string& barcode, double q, const std::string& party)
    {
        const std::string b = trimmed(barcode), c = trimmed(party);
        if (const auto id = find(b, c)) return raise.run(q, *id);
        make.run(b, c.empty() ? std::optional<std::string>() : c, 0 + q);
    }
    void subStockAndPending(const std::string& barcode, double q, const std::string& party)
    {
        if (const auto id = find(trimmed(barcode), trimmed(party))) lower.run(q, *id);
    }
};


// The barcode's cost: its latest cost row's price, else the price list's
// cost price, else 0.
struct Cost {
    Statement last, article;
    Cost(Connection& main, Connection& product)
        : last(main.prepare("SELECT price FROM price_table WHERE barcode = ?1 ORDER BY no1 DESC LIMIT 1")),
          article(product.prepare("SELECT costprice FROM bar WHERE Barcode = ?1 LIMIT 1"))
    {
    }
    double of(const std::string& barcode)
    {
        const std::string b = trimmed(barcode);
        double cost = 0;
        if (last.first(b)) cost = last.real(0);
        else if (article.first(b)) cost = article.real(0);
        last.done();
        article.done();
        return cost;
    }
};

// A stock table's first row of a barcode (and party), and its changes.
struct Stock {
    Statement find, findParty;
    Stock(Connection& conn, const std::string& t)
        : find(conn.prepare("SELECT rowid, amount1, summoneny, price, no1 FROM " + t + " WHERE barcode = ?1 LIMIT 1")),
          findParty(conn.prepare("SELECT rowid, amount1, summoneny, price, no1 FROM " + t +
                                 " WHERE barcode = ?1 AND idname = ?2 LIMIT 1"))
    {
    }
    struct Row {
        int64_t rowid;
        double amount, money, price;
        std::string no1;
    };
    std::optional<Row> first(const std::string& barcode, const std::optional<std::string>& party = {})
    {
        Statement& s = party ? findParty : find;
        const bool found = party ? s.first(barcode, *party) : s.first(barcode);
        std::optional<Row> r;
        if (found) r = Row{s.integer(0), s.real(1), s.real(2), s.real(3), s.text(4)};
        s.done();
        return r;
    }
};

// ---------------------------------------------------------------------------
// The purchase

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
        double n = q, a = p;
        if (last.first(b)) {
            const double P = last.real(0), Q = last.real(1);
            n = q + Q;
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

// The set-based bares take a document's lines in rounds: a line's round is
// its place among the lines of its trimmed barcode (letters folded as the
// tables fold them), so that within a round no two lines reach one row and
// each line's rows can be looked up once, before anything moves. The lines
// are sorted so once, with the columns the rounds read (their own values,
// `party` and `party1` expressions of the line), into temp.round_lines;
// returns the number of rounds.
int sortRounds(Connection& c, const std::string& table, const std::string& no, const std::string& party = "NULL",
               const std::string& party1 = "NULL")
{
    c.exec("CREATE TEMP TABLE IF NOT EXISTS round_lines (k INTEGER, r INTEGER, barcode COLLATE NOCASE, amount1, price, "
           "idname COLLATE NOCASE, idname1 COLLATE NOCASE, PRIMARY KEY (k, r)) WITHOUT ROWID; DELETE FROM temp.round_lines");
    c.run("INSERT INTO temp.round_lines SELECT row_number() OVER (PARTITION BY trim(barcode) COLLATE NOCASE ORDER BY rowid), "
          "rowid, barcode, amount1, price, " + party + ", " + party1 + " FROM " + table + " WHERE no1 = ?1",
          no);
    return int(c.number("SELECT max(k) FROM temp.round_lines"));
}

// An empty temp.set_line: a round's lines, each with the rows it reaches.
void clearSetLines(Connection& c)
{
    c.exec("CREATE TEMP TABLE IF NOT EXISTS set_line (r INTEGER PRIMARY KEY, barcode TEXT COLLATE NOCASE, "
           "party TEXT COLLATE NOCASE, party1 TEXT COLLATE NOCASE, q REAL, p REAL, counter INTEGER, counter1 INTEGER, "
           "stock INTEGER, stock1 INTEGER, cost REAL, a REAL, n REAL, kept TEXT); DELETE FROM temp.set_line");
}

// A round's lines into temp.set_line in one INSERT: `columns` from
// `select`, which reads the round's lines as `l` from temp.round_lines
// (?1 the round).
class RoundFill {
public:
    RoundFill(Connection& c, const std::string& columns, const std::string& select, const std::string& joins = {})
        : clear((clearSetLines(c), c.prepare("DELETE FROM temp.set_line"))),
          insert(c.prepare("INSERT INTO temp.set_line (" + columns + ") " + select + " FROM temp.round_lines l " + joins +
                           " WHERE l.k = ?1"))
    {
    }
    void operator()(int round)
    {
        clear.run();
        insert.run(round);
    }

private:
    Statement clear, insert;
};

// The first row of line l's (trimmed) barcode in `table`, of the party `party` names when given.
std::string firstRow(const std::string& table, const std::string& party = {}, bool trim = false)
{
    return "(SELECT rowid FROM " + table + " WHERE barcode = " + (trim ? "trim(l.barcode)" : "l.barcode") +
           (party.empty() ? "" : " AND idname = " + party) + " LIMIT 1)";
}

// Counters set-wise: raised (made when missing) or lowered, on the rows
// set_line.`row` names.
void setRaise(Connection& c, const std::string& table, const std::string& row, const std::string& party)
{
    c.exec("UPDATE " + table + " SET amountkc = amountkc + t.q FROM temp.set_line t WHERE " + table + ".rowid = t." + row);
    c.exec("INSERT INTO " + table + " (barcode, idname, amountkc, amount1) SELECT trim(barcode), " + party +
           ", 0 + q, 0 FROM temp.set_line WHERE " + row + " IS NULL ORDER BY r");
}
void setLower(Connection& c, const std::string& table, const std::string& row, const std::string& sign = "-")
{
    c.exec("UPDATE " + table + " SET amountkc = amountkc " + sign + " t.q, amount1 = amount1 " + sign +
           " t.q FROM temp.set_line t WHERE " + table + ".rowid = t." + row);
}

// A purchase's round: each line with its counter and stock rows (the
// stock row found by the barcode as stored, or trimmed), its new moving
// average a and quantity n over the barcode's latest cost row.
RoundFill averagedRound(Connection& c, bool trimmedStock)
{
    return RoundFill(c, "r, barcode, q, p, counter, stock, a, n",
                     "SELECT l.r, l.barcode, l.amount1, l.price, " + firstRow("company_amount", {}, true) + ", " +
                         firstRow("company_kc_body", {}, trimmedStock) +
                         ", CASE WHEN h.amount1 IS NULL THEN cut15(l.price) WHEN l.amount1 + h.amount1 <> 0 THEN "
                         "cut15((l.price * l.amount1 + h.price * h.amount1) / (l.amount1 + h.amount1)) ELSE 0 END, "
                         "l.amount1 + coalesce(h.amount1, 0)",
                     "LEFT JOIN price_table h ON h.no1 = (SELECT no1 FROM price_table WHERE barcode = trim(l.barcode) "
                     "ORDER BY no1 DESC LIMIT 1)");
}

// The round's cost rows.
void setCostRows(Connection& c)
{
    c.run("INSERT INTO price_table (barcode, price, amount1, date) SELECT trim(barcode), a, n, ?1 FROM temp.set_line ORDER BY r",
          kDay);
}

void setBasedPost(const std::string& mainPath, const std::string&, qint64 no1)
{
    Connection c(mainPath);
    addCut15(c);
    const std::string no = str(no1), cols = columnList(c, "cycg_input");
    bench::lite::inTransaction(c, [&] {
        c.run("UPDATE cycg_head SET flag = '是' WHERE no1 = ?1", no1);
        const int n = sortRounds(c, "cycg_input", no);
        RoundFill fill = averagedRound(c, false);
        for (int k = 1; k <= n; ++k) {
            fill(k);
            setRaise(c, "company_amount", "counter", "NULL");
            setCostRows(c);
            c.exec("UPDATE company_kc_body SET price = CASE WHEN t.a <> 0 THEN t.a ELSE t.p END, amount1 = amount1 + t.q, "
                   "summoneny = CASE WHEN t.a <> 0 THEN t.a ELSE t.p END * (amount1 + t.q) FROM temp.set_line t "
                   "WHERE company_kc_body.rowid = t.stock");
            c.exec("INSERT INTO company_kc_body (" + cols + ") SELECT " + prefixed(cols) + " FROM temp.set_line t "
                   "JOIN cycg_input l ON l.rowid = t.r WHERE t.stock IS NULL ORDER BY t.r");
        }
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
    const auto count = int64_t(c.number("SELECT count(*) FROM cycg_head WHERE substr(table1, 1, length(?1)) = ?1", base));
    return count > 0 ? base + "_" + std::to_string(count) : number + "_1";
}

void bareReverse(const std::string& mainPath, const std::string&, qint64 no1)
{
    Connection c(mainPath);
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
    Connection c(mainPath);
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
            c.exec("UPDATE company_kc_body SET price = CASE WHEN t.a <> 0 THEN t.a ELSE t.p END, amount1 = amount1 + t.q, "
                   "summoneny = CASE WHEN t.a <> 0 THEN t.a ELSE t.p END * (amount1 + t.q) FROM temp.set_line t "
                   "WHERE company_kc_body.rowid = t.stock");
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

// ---------------------------------------------------------------------------
// Goods leaving company stock (deliveries, employee purchases): the
// barcode's first stock row lowered and revalued at its own price, or made
// at the barcode's cost with the line's columns.

struct CompanyOut {
    bool trimmedLookup; // the stock row is found by the trimmed barcode
    Stock stock;
    Cost cost;
    Statement set, make;
    CompanyOut(Connection& c, Connection& product, const std::string& lineTable, bool onlyGiven, bool trimLookup)
        : trimmedLookup(trimLookup), stock(c, "company_kc_body"), cost(c, product),
          set(c.prepare("UPDATE company_kc_body SET amount1 = ?1, summoneny = price * ?1 WHERE rowid = ?2")),
          make(c.prepare("INSERT INTO company_kc_body (no1, barcode, " + attrs() + ", price, amount1, summoneny) SELECT " +
                         (onlyGiven ? given("no1") + ", " + given("barcode") + ", " + attrs(given)
                                    : "no1, barcode, " + attrs()) +
                         ", ?2, 0 - ?3, ?2 * (0 - ?3) FROM " + lineTable + " WHERE rowid = ?1"))
    {
    }
    void take(const Line& l)
    {
        if (const auto row = stock.first(trimmedLookup ? trimmed(l.barcode) : l.barcode))
            return set.run(row->amount - l.q, row->rowid);
        make.run(l.rowid, cost.of(l.barcode), l.q);
    }
};

// The head's party id, trimmed.
std::string headParty(Connection& c, const std::string& head, qint64 no1, const std::string& column = "id")
{
    Statement h = c.prepare("SELECT trim(" + column + ") FROM " + head + " WHERE no1 = ?1");
    const std::string id = h.first(no1) ? h.text(0) : std::string();
    h.done();
    return id;
}

// A party's posting begins so: its head marked posted, its lines copied
// to the table of posted lines.
void markPosted(Connection& c, const std::string& head, const std::string& posted, const std::string& line, qint64 no1)
{
    c.run("UPDATE " + head + " SET flag = '是' WHERE no1 = ?1", no1);
    c.run("INSERT INTO " + posted + " SELECT * FROM " + line + " WHERE no1 = ?1", str(no1));
}

// The receiving side of a delivery: its tables and how its stock row's
// money follows an arriving line.
struct Receiving {
    std::string head, line, posted, stock, counter;
    bool addsLineMoney; // money += q x p (distributor) instead of p x new quantity (counter)
};
const Receiving kToCounter{"zhuangui_head", "zhuangui_body", "zhuangui_body_kc", "zhuangui_kc_body", "zhuangui_amount", false};
const Receiving kToDistributor{"saler_head", "saler_body", "saler_body_kc", "saler_kc_body", "saler_amount", true};

void bareDeliveryPost(const std::string& mainPath, const std::string& productPath, qint64 no1, const Receiving& r)
{
    Connection c(mainPath), product(productPath);
    const std::string no = str(no1);
    bench::lite::inTransaction(c, [&] {
        Counters party(c, r.counter), company(c, "company_amount");
        Stock stock(c, r.stock);
        CompanyOut out(c, product, r.line, true, true);
        const std::string cols = columnList(c, r.line), id = headParty(c, r.head, no1);
        Statement set = c.prepare("UPDATE " + r.stock + " SET amount1 = ?1, summoneny = " +
                                  (r.addsLineMoney ? "summoneny + ?2" : "?2") + " WHERE rowid = ?3");
        Statement copy = c.prepare("INSERT INTO " + r.stock + " (" + cols + ") SELECT " + cols + " FROM " + r.line +
                                   " WHERE rowid = ?1");
        c.run("UPDATE " + r.head + " SET flag = '是' WHERE no1 = ?1", no1);
        c.run("INSERT INTO " + r.posted + " SELECT * FROM " + r.line + " WHERE no1 = ?1", no);
        for (const Line& l : readLines(c, r.line, no, "idname")) {
            party.addStock(l.barcode, l.q, l.party);
            company.subStockAndPending(l.barcode, l.q, "");
            if (const auto row = stock.first(l.barcode, id)) {
                const double amount = row->amount + l.q;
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
    std::string columns, select, joins;
};
CompanyOutRound companyOutRound(bool trimmedStock)
{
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
    setLower(c, "company_amount", "counter1");
    c.exec("UPDATE company_kc_body SET amount1 = amount1 - t.q, summoneny = price * (amount1 - t.q) FROM temp.set_line t "
           "WHERE company_kc_body.rowid = t.stock1");
    const auto l = [](const std::string& a) { return "l." + a; };
    c.exec("INSERT INTO company_kc_body (no1, barcode, " + attrs() + ", price, amount1, summoneny) SELECT " +
           (onlyGiven ? given("l.no1") + ", " + given("l.barcode") + ", " + attrs([&](const std::string& a) { return given(l(a)); })
                      : "l.no1, l.barcode, " + attrs(l)) +
           ", t.cost, 0 - t.q, t.cost * (0 - t.q) FROM temp.set_line t JOIN " + lineTable +
           " l ON l.rowid = t.r WHERE t.stock1 IS NULL ORDER BY t.r");
}

void attachProduct(Connection& c, const std::string& productPath) { c.run("ATTACH DATABASE ?1 AS p", productPath); }

void setBasedDeliveryPost(const std::string& mainPath, const std::string& productPath, qint64 no1, const Receiving& r)
{
    Connection c(mainPath);
    attachProduct(c, productPath);
    const std::string no = str(no1);
    bench::lite::inTransaction(c, [&] {
        const std::string cols = columnList(c, r.line), id = headParty(c, r.head, no1);
        c.run("UPDATE " + r.head + " SET flag = '是' WHERE no1 = ?1", no1);
        c.run("INSERT INTO " + r.posted + " SELECT * FROM " + r.line + " WHERE no1 = ?1", no);
        const int n = sortRounds(c, r.line, no, "idname");
        const CompanyOutRound out = companyOutRound(true);
        RoundFill fill(c, "r, barcode, party, q, p, counter, stock, " + out.columns,
                       "SELECT l.r, l.barcode, trim(l.idname), l.amount1, l.price, " +
                           firstRow(r.counter, "trim(l.idname)", true) + ", " + firstRow(r.stock, "'" + id + "'") + ", " +
                           out.select,
                       out.joins);
        for (int k = 1; k <= n; ++k) {
            fill(k);
            setRaise(c, r.counter, "counter", "nullif(party, '')");
            c.exec("UPDATE " + r.stock + " SET amount1 = amount1 + t.q, summoneny = " +
                   (r.addsLineMoney ? "summoneny + t.q * t.p" : "t.p * (amount1 + t.q)") + " FROM temp.set_line t WHERE " +
                   r.stock + ".rowid = t.stock");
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
    return document(QString::fromStdString(r.line), [&] {
        db::Database& main = shell::mainDb();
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
            main.exec(QStringLiteral("INSERT INTO %1 (barcode, idname, amountkc, amount1) VALUES (?, '1', 2, 0)")
                          .arg(QString::fromStdString(r.counter)),
                      {b.at(0)});
            if (i % 2 == 1)
                main.exec(QStringLiteral("INSERT INTO %1 (no1, barcode, idname, price, amount1, summoneny) "
                                         "VALUES ('0', ?, '1', 20, 2, 40)")
                              .arg(QString::fromStdString(r.stock)),
                          {b.at(0)});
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
            const double q = 1 + i % 3;
            main.exec("INSERT INTO work_body (no1, barcode, price, x_price, discount, amount1, summoneny, m_huohao, m_sehao) "
                      "VALUES (?, ?, 30, 24, 0.8, ?, ?, 'x', ?)",
                      {QString::number(doc), b.at(0), q, 24 * q, i % 3 ? QVariant("c") : QVariant("")});
            main.exec("UPDATE company_amount SET amount1 = amount1 + ? WHERE barcode = ?", {q, b.at(0)});
            ++i;
        }
        tx.commit();
        roughen("work_body", doc, 30, {"company_kc_body", "company_amount"});
        return doc;
    });
}

void bareEmployeePurchasePost(const std::string& mainPath, const std::string& productPath, qint64 no1)
{
    Connection c(mainPath), product(productPath);
    const std::string no = str(no1);
    bench::lite::inTransaction(c, [&] {
        Counters company(c, "company_amount");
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
        RoundFill fill(c, "r, barcode, q, " + out.columns, "SELECT l.r, l.barcode, l.amount1, " + out.select, out.joins);
        for (int k = 1; k <= n; ++k) {
            fill(k);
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

void bareReturnPost(const std::string& mainPath, const std::string&, qint64 no1)
{
    Connection c(mainPath);
    const std::string no = str(no1);
    bench::lite::inTransaction(c, [&] {
        Counters company(c, "company_amount");
        Stock stock(c, "company_kc_body");
        Statement set = c.prepare("UPDATE company_kc_body SET amount1 = ?1, summoneny = ?2 WHERE rowid = ?3");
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
        RoundFill fill(c, "r, barcode, q, p, counter, stock", "SELECT l.r, l.barcode, l.amount1, l.price, " + firstRow("company_amount", {}, true) + ", " +
                         firstRow("company_kc_body"));
        for (int k = 1; k <= n; ++k) {
            fill(k);
            setLower(c, "company_amount", "counter");
            c.exec("UPDATE company_kc_body SET amount1 = amount1 - t.q, summoneny = summoneny - t.q * t.p "
                   "FROM temp.set_line t WHERE company_kc_body.rowid = t.stock");
            const auto l = [](const std::string& a) { return given("l." + a); };
            c.exec("INSERT INTO company_kc_body (no1, barcode, " + attrs() + ", price, amount1, summoneny) SELECT " +
                   given("l.no1") + ", " + given("l.barcode") + ", " + attrs(l) + ", " + orZero("l.price") +
                   ", 0 - l.amount1, 0 - l.amount1 * " + orZero("l.price") +
                   " FROM temp.set_line t JOIN company_back_body l ON l.rowid = t.r WHERE t.stock IS NULL ORDER BY t.r");
        }
    });
}

// ---------------------------------------------------------------------------
// Sales by counter 2 and distributor 2

struct Selling {
    std::string base, baseKey, line, counters, stock, party, head, posted;
    bool counter; // a counter's sale (the row re-valued at the line's price), else a distributor's
};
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
            main.exec(QStringLiteral("INSERT INTO %1 (barcode, idname, amountkc, amount1) VALUES (?, '2', 4, ?)")
                          .arg(QString::fromStdString(t.counters)),
                      {b.at(0), q});
            if (i % 2 == 0)
                main.exec(QStringLiteral("INSERT INTO %1 (no1, barcode, idname, price, amount1, summoneny) "
                                         "VALUES ('0', ?, '2', 20, 4, 80)")
                              .arg(QString::fromStdString(t.stock)),
                          {b.at(0)});
            ++i;
        }
        tx.commit();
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
    const std::string head = "INSERT INTO " + t.stock + " (no1, barcode, " + attrs() + ", idname, price, " +
                             (t.counter ? "" : "x_price, ") + "discount, amount1, summoneny) SELECT " + g("no1") + ", " +
                             g("barcode") + ", " + attrs(g) + ", " + g("idname") + ", ";
    if (t.counter)
        return head + orZero(l + "price") + ", " + orZero(l + "discount") + ", 0 - " + l + "amount1, 0 - (" +
               orZero(l + "price") + " * " + l + "amount1) " + from;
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
        const std::string id = headParty(c, t.head, no1);
        Statement set = c.prepare("UPDATE " + t.stock + " SET amount1 = ?1, summoneny = " +
                                  (t.counter ? "?2" : "summoneny - ?2") + " WHERE rowid = ?3");
        Statement make = c.prepare(saleMadeRow(t, "FROM " + t.line + " WHERE rowid = ?1", ""));
        markPosted(c, t.head, t.posted, t.line, no1);
        for (const Line& l : readLines(c, t.line, no, "idname")) {
            counters.subStockAndPending(l.barcode, l.q, l.party);
            if (const auto row = stock.first(l.barcode, id)) {
                const double left = row->amount - l.q;
                set.run(left, t.counter ? l.p * left : l.q * l.p, row->rowid);
            } else {
                make.run(l.rowid);
            }
        }
    });
}

void setBasedSalePost(const std::string& mainPath, const std::string&, qint64 no1, const Selling& t)
{
    Connection c(mainPath);
    const std::string no = str(no1);
    bench::lite::inTransaction(c, [&] {
        const std::string id = headParty(c, t.head, no1);
        markPosted(c, t.head, t.posted, t.line, no1);
        const int n = sortRounds(c, t.line, no, "idname");
        RoundFill fill(c, "r, barcode, q, p, counter, stock", "SELECT l.r, l.barcode, l.amount1, l.price, " + firstRow(t.counters, "trim(l.idname)", true) + ", " +
                         firstRow(t.stock, "'" + id + "'"));
        for (int k = 1; k <= n; ++k) {
            fill(k);
            setLower(c, t.counters, "counter");
            c.exec("UPDATE " + t.stock + " SET amount1 = amount1 - t.q, summoneny = " +
                   (t.counter ? "t.p * (amount1 - t.q)" : "summoneny - t.q * t.p") + " FROM temp.set_line t WHERE " +
                   t.stock + ".rowid = t.stock");
            c.exec(saleMadeRow(t, "FROM temp.set_line t JOIN " + t.line + " l ON l.rowid = t.r WHERE t.stock IS NULL ORDER BY t.r",
                               "l."));
        }
    });
}

// ---------------------------------------------------------------------------
// Returns from counter 3 and distributor 3

struct Returning {
    std::string base, baseKey, head, line, posted, counters, stock, party;
    bool counter; // a counter's return, else a distributor's
};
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
        main.exec(QStringLiteral("INSERT OR IGNORE INTO %1 (%2, name) VALUES (3, ?)")
                      .arg(QString::fromStdString(t.base), QString::fromStdString(t.baseKey)),
                  {party.section('|', 1)});
        DocumentService svc(main, shell::productDb(), kind);
        db::Transaction tx(main);
        const qint64 doc = svc.vNewDocument(kToday);
        svc.setParty(doc, party);
        int i = 0;
        for (const auto& b : documentBarcodes()) {
            main.exec(QStringLiteral("INSERT INTO %1 (no1, barcode, idname, price, discount, amount1, summoneny, m_huohao, "
                                     "m_sehao) VALUES (?, ?, '3', ?, ?, 1, ?, 'x', ?)")
                          .arg(line),
                      {QString::number(doc), b.at(0), 10.0 + i % 7, i % 4 ? QVariant(1) : QVariant(), 10.0 + i % 7,
                       i % 3 ? QVariant("c") : QVariant("")});
            main.exec(QStringLiteral("INSERT INTO %1 (barcode, idname, amountkc, amount1) VALUES (?, '3', 4, 1)")
                          .arg(QString::fromStdString(t.counters)),
                      {b.at(0)});
            main.exec(QStringLiteral("INSERT INTO %1 (no1, barcode, idname, price, amount1, summoneny) "
                                     "VALUES ('0', ?, '3', 20, 4, 80)")
                          .arg(QString::fromStdString(t.stock)),
                      {b.at(0)});
            ++i;
        }
        tx.commit();
        roughen(line, doc, 30, {QString::fromStdString(t.counters), QString::fromStdString(t.stock), "company_kc_body"});
        return doc;
    });
}

// The rows a return makes: the company's from the line's (a distributor's
// from its posted copy, the same), the party's from the line's given
// columns.
std::string returnCompanyRow(const Returning& t)
{
    const std::string cols = "no1, barcode, m_huohao, m_year, m_sehao, m_month, m_type, m_ling, m_chima, amount1, price, "
                             "summoneny, idname";
    return "INSERT INTO company_kc_body (" + cols + ") SELECT " + cols + " FROM " + t.line + " WHERE rowid = ?1";
}
std::string returnPartyRow(const Returning& t, const std::string& from, const std::string& l)
{
    const auto g = [&](const std::string& a) { return given(l + a); };
    return "INSERT INTO " + t.stock + " (no1, barcode, " + attrs() + ", price, discount, idname, amount1, summoneny) SELECT " +
           g("no1") + ", " + g("barcode") + ", " + attrs(g) + ", " + orZero(l + "price") + ", " + g("discount") + ", " +
           g("idname") + ", 0 - " + l + "amount1, 0 - " + l + "amount1 * " + orZero(l + "price") + " " + from;
}

void bareReturnFromPartyPost(const std::string& mainPath, const std::string&, qint64 no1, const Returning& t)
{
    Connection c(mainPath);
    const std::string no = str(no1);
    bench::lite::inTransaction(c, [&] {
        Counters counters(c, t.counters);
        Stock company(c, "company_kc_body"), party(c, t.stock);
        const std::string id = headParty(c, t.head, no1);
        Statement companySet = c.prepare(std::string("UPDATE company_kc_body SET amount1 = ?1, summoneny = ") +
                                         (t.counter ? "?2" : "summoneny + ?2") + " WHERE rowid = ?3");
        Statement companyMake = c.prepare(returnCompanyRow(t));
        Statement partySet = c.prepare("UPDATE " + t.stock + " SET amount1 = ?1, summoneny = ?2 WHERE rowid = ?3");
        Statement partyMake = c.prepare(returnPartyRow(t, "FROM " + t.line + " WHERE rowid = ?1", ""));
        markPosted(c, t.head, t.posted, t.line, no1);
        for (const Line& l : readLines(c, t.line, no, "idname")) {
            counters.subStockAndPending(l.barcode, l.q, l.party);
            if (const auto row = company.first(l.barcode)) {
                const double now = row->amount + l.q;
                companySet.run(now, t.counter ? l.p * now : l.q * l.p, row->rowid);
            } else {
                companyMake.run(l.rowid);
            }
            if (const auto row = party.first(l.barcode, id)) {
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
        RoundFill fill(c, "r, barcode, q, p, counter, stock, stock1", "SELECT l.r, l.barcode, l.amount1, l.price, " + firstRow(t.counters, "trim(l.idname)", true) + ", " +
                         firstRow(t.stock, "'" + id + "'") + ", " + firstRow("company_kc_body"));
        for (int k = 1; k <= n; ++k) {
            fill(k);
            setLower(c, t.counters, "counter");
            c.exec("UPDATE company_kc_body SET amount1 = amount1 + t.q, summoneny = " +
                   std::string(t.counter ? "t.p * (amount1 + t.q)" : "summoneny + t.q * t.p") +
                   " FROM temp.set_line t WHERE company_kc_body.rowid = t.stock1");
            c.exec("INSERT INTO company_kc_body (" + cols + ") SELECT " + prefixed(cols) + " FROM temp.set_line t JOIN " +
                   t.line + " l ON l.rowid = t.r WHERE t.stock1 IS NULL ORDER BY t.r");
            c.exec("UPDATE " + t.stock + " SET amount1 = amount1 - t.q, summoneny = (amount1 - t.q) * t.p "
                   "FROM temp.set_line t WHERE " + t.stock + ".rowid = t.stock");
            c.exec(returnPartyRow(t, "FROM temp.set_line t JOIN " + t.line + " l ON l.rowid = t.r WHERE t.stock IS NULL "
                                     "ORDER BY t.r",
                                  "l."));
        }
    });
}

// ---------------------------------------------------------------------------
// Transfers between two counters and between two distributors

struct Transferring {
    std::string base, baseKey, head, line, posted, counters, stock;
};
const Transferring kCounterTransfer{"zhuangui_base", "zhuangui_id", "zhuangui_diaohuo_head", "zhuangui_diaohuo_body",
                                    "zhuangui_diaohuo_body_kc", "zhuangui_amount", "zhuangui_kc_body"};
const Transferring kDistributorTransfer{"saler_base", "saler_id", "saler_diaohuo_head", "saler_diaohuo_body",
                                        "saler_diaohuo_body_kc", "saler_amount", "saler_kc_body"};

// A transfer of n lines between two parties, unposted: each line holds
// its piece as pending on both; the sender has a stock row of every
// barcode, the receiver of half of them.
qint64 unpostedTransfer(const DocumentFormMember& kind, const Transferring& t)
{
    return document(QString::fromStdString(t.line), [&] {
        db::Database& main = shell::mainDb();
        const QString line = QString::fromStdString(t.line);
        QString from, to, fromName, toName;
        if (t.base == "zhuangui_base") {
            // Counters 6 and 7 of the generated ones, chosen by their names.
            from = QStringLiteral("6");
            to = QStringLiteral("7");
            fromName = main.value("SELECT name FROM zhuangui_base WHERE zhuangui_id = 6").toString().trimmed();
            toName = main.value("SELECT name FROM zhuangui_base WHERE zhuangui_id = 7").toString().trimmed();
        } else {
            fromName = QStringLiteral("调出经销商甲");
            toName = QStringLiteral("调入经销商乙");
            from = main.run("INSERT INTO saler_base (name) VALUES (?)", {fromName}).lastInsertId.toString();
            to = main.run("INSERT INTO saler_base (name) VALUES (?)", {toName}).lastInsertId.toString();
        }
        const bool counters = t.base == "zhuangui_base";
        DocumentService svc(main, shell::productDb(), kind);
        db::Transaction tx(main);
        const qint64 doc = svc.vNewDocument(kToday);
        svc.setParty(doc, counters ? fromName : from + u'|' + fromName, 0);
        svc.setParty(doc, counters ? toName : to + u'|' + toName, 1);
        int i = 0;
        for (const auto& b : documentBarcodes()) {
            const double p = 10.0 + i % 7;
            main.exec(QStringLiteral("INSERT INTO %1 (no1, barcode, idname, idtxt, idname1, idtxt1, price, discount, "
                                     "amount1, summoneny, m_huohao, m_sehao) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, ?, 'x', ?)")
                          .arg(line),
                      {QString::number(doc), b.at(0), from, fromName, to, toName, p, i % 4 ? QVariant(1) : QVariant(), p,
                       i % 3 ? QVariant("c") : QVariant("")});
            main.exec(QStringLiteral("INSERT INTO %1 (barcode, idname, amountkc, amount1) VALUES (?, ?, 4, 1), (?, ?, 2, -1)")
                          .arg(QString::fromStdString(t.counters)),
                      {b.at(0), from, b.at(0), to});
            main.exec(QStringLiteral("INSERT INTO %1 (no1, barcode, idname, price, amount1, summoneny) VALUES ('0', ?, ?, 20, 4, 80)")
                          .arg(QString::fromStdString(t.stock)),
                      {b.at(0), from});
            if (i % 2 == 0)
                main.exec(QStringLiteral("INSERT INTO %1 (no1, barcode, idname, price, amount1, summoneny) "
                                         "VALUES ('0', ?, ?, 20, 2, 40)")
                              .arg(QString::fromStdString(t.stock)),
                          {b.at(0), to});
            ++i;
        }
        tx.commit();
        roughen(line, doc, 30, {QString::fromStdString(t.counters), QString::fromStdString(t.stock)});
        return doc;
    });
}

// A transfer's party: the id, as text, of the first party whose name is
// the head's (trimmed); empty when none is.
std::string transferParty(Connection& c, const Transferring& t, qint64 no1, const std::string& column)
{
    Statement s = c.prepare("SELECT CAST(b." + t.baseKey + " AS TEXT) FROM " + t.head + " h JOIN " + t.base +
                            " b ON b.rowid = (SELECT rowid FROM " + t.base + " WHERE name = trim(h." + column +
                            ") ORDER BY rowid LIMIT 1) WHERE h.no1 = ?1");
    const std::string id = s.first(no1) ? s.text(0) : std::string();
    s.done();
    return id;
}

// The party a line's stock row is booked under: the line's own (trimmed),
// the head's when the line keeps none.
std::string ownParty(const std::string& line, const std::string& head)
{
    const std::string own = trimmed(line);
    return own.empty() ? head : own;
}

// The rows a transfer makes: the sender's (no1 the line's) and the
// receiver's (no1 the sender's row's), each the trimmed barcode, the
// party `party` names, the line's price, discount and attribute columns,
// at 0 before the line moves it (?3 the sign of the move).
std::string transferMadeRow(const Transferring& t, const std::string& from, const std::string& no1,
                            const std::string& party)
{
    return "INSERT INTO " + t.stock + " (no1, barcode, idname, price, discount, " + attrs() + ", amount1, summoneny) SELECT " +
           no1 + ", trim(l.barcode), " + party + ", l.price, l.discount, " +
           attrs([](const std::string& a) { return "l." + a; }) + ", 0 + ?3 * l.amount1, 0 + ?3 * l.amount1 * l.price " + from;
}

void bareTransferPost(const std::string& mainPath, const std::string&, qint64 no1, const Transferring& t)
{
    Connection c(mainPath);
    const std::string no = str(no1);
    bench::lite::inTransaction(c, [&] {
        Counters counters(c, t.counters);
        Stock stock(c, t.stock);
        const std::string from = transferParty(c, t, no1, "id"), to = transferParty(c, t, no1, "id1");
        Statement move = c.prepare("UPDATE " + t.stock + " SET amount1 = amount1 + ?1, summoneny = summoneny + ?2 "
                                   "WHERE rowid = ?3");
        Statement senderMake = c.prepare(transferMadeRow(t, "FROM " + t.line + " l WHERE l.rowid = ?1", "l.no1", "?2"));
        Statement receiverMake = c.prepare(transferMadeRow(t, "FROM " + t.line + " l WHERE l.rowid = ?1", "?4", "?2"));
        markPosted(c, t.head, t.posted, t.line, no1);
        Statement lineNo = c.prepare("SELECT no1 FROM " + t.line + " WHERE rowid = ?1");
        for (const Line& l : readLines(c, t.line, no, "idname", "idname1")) {
            const std::string sender = ownParty(l.party, from), receiver = ownParty(l.party1, to);
            counters.subStockAndPending(l.barcode, l.q, l.party);
            std::string kept; // the no1 of the sender's row
            if (const auto row = stock.first(l.barcode, sender)) {
                kept = row->no1;
                move.run(-l.q, -l.q * l.p, row->rowid);
            } else {
                senderMake.run(l.rowid, sender, -1.0);
                lineNo.first(l.rowid);
                kept = lineNo.text(0);
                lineNo.done();
            }
            counters.subStockAndPending(l.barcode, -l.q, l.party1);
            if (const auto row = stock.first(l.barcode, receiver)) move.run(l.q, l.q * l.p, row->rowid);
            else receiverMake.run(l.rowid, receiver, 1.0, kept);
        }
    });
}

// Set-wise, the receiver's row is looked up again only for a line within
// one party whose sender's row was just made: the one row it may then
// reach that was not there when its round was filled. The rounds are
// sorted once, by round and then by trimmed barcode, with only what they
// read (the lines' own parties, trimmed, for the counters; the parties
// their rows are booked under), and each round is filled in that order, so
// its look-ups and changes walk the indexes of the counters and the stock
// from one end to the other; a made row takes its attributes from its line.
void setBasedTransferPost(const std::string& mainPath, const std::string&, qint64 no1, const Transferring& t)
{
    Connection c(mainPath);
    const std::string no = str(no1);
    bench::lite::inTransaction(c, [&] {
        const std::string from = transferParty(c, t, no1, "id"), to = transferParty(c, t, no1, "id1");
        markPosted(c, t.head, t.posted, t.line, no1);
        c.exec("CREATE TEMP TABLE IF NOT EXISTS transfer_rounds (k INTEGER, key TEXT COLLATE NOCASE, r INTEGER, "
               "barcode TEXT COLLATE NOCASE, q REAL, p REAL, own TEXT COLLATE NOCASE, own1 TEXT COLLATE NOCASE, "
               "party TEXT COLLATE NOCASE, party1 TEXT COLLATE NOCASE, PRIMARY KEY (k, key, r)) WITHOUT ROWID; "
               "DELETE FROM temp.transfer_rounds");
        c.run("INSERT INTO temp.transfer_rounds SELECT row_number() OVER (PARTITION BY trim(barcode) COLLATE NOCASE "
              "ORDER BY rowid), trim(barcode), rowid, barcode, amount1, price, coalesce(trim(idname), ''), "
              "coalesce(trim(idname1), ''), coalesce(nullif(trim(idname), ''), ?2), coalesce(nullif(trim(idname1), ''), ?3) "
              "FROM " + t.line + " WHERE no1 = ?1",
              no, from, to);
        const int n = int(c.number("SELECT max(k) FROM temp.transfer_rounds"));
        c.exec("CREATE TEMP TABLE IF NOT EXISTS transfer_line (o INTEGER PRIMARY KEY, r INTEGER, barcode TEXT COLLATE NOCASE, "
               "party TEXT COLLATE NOCASE, party1 TEXT COLLATE NOCASE, q REAL, p REAL, counter INTEGER, counter1 INTEGER, "
               "stock INTEGER, stock1 INTEGER, kept TEXT)");
        // The first counter row of the line's own party, of any party where it names none.
        const auto counter = [&](const std::string& own) {
            const std::string of = "(SELECT min(rowid) FROM " + t.counters + " WHERE barcode = l.key";
            return "CASE WHEN " + own + " = '' THEN " + of + ") ELSE " + of + " AND idname = " + own + ") END";
        };
        const std::string row = "(SELECT rowid FROM " + t.stock + " WHERE barcode = l.barcode AND idname = ";
        Statement clear = c.prepare("DELETE FROM temp.transfer_line");
        Statement fill = c.prepare("INSERT INTO temp.transfer_line (r, barcode, party, party1, q, p, counter, counter1, "
                                   "stock, stock1, kept) SELECT l.r, l.barcode, l.party, l.party1, l.q, l.p, " +
                                   counter("l.own") + ", " + counter("l.own1") + ", s.rowid, " + row +
                                   "l.party1 LIMIT 1), s.no1 FROM temp.transfer_rounds l LEFT JOIN " + t.stock +
                                   " s ON s.rowid = " + row + "l.party LIMIT 1) WHERE l.k = ?1 ORDER BY l.key, l.r");
        Statement senderMade = c.prepare(transferMadeRow(t, "FROM temp.transfer_line t JOIN " + t.line +
                                                                " l ON l.rowid = t.r WHERE t.stock IS NULL",
                                                            "l.no1", "t.party"));
        Statement receiverMade = c.prepare(transferMadeRow(t, "FROM temp.transfer_line t JOIN " + t.line +
                                                                  " l ON l.rowid = t.r WHERE t.stock1 IS NULL",
                                                              "CASE WHEN t.stock IS NULL THEN l.no1 ELSE t.kept END", "t.party1"));
        const std::string lower = "UPDATE " + t.counters + " SET amountkc = amountkc - t.q, amount1 = amount1 - t.q FROM "
                                  "temp.transfer_line t WHERE " + t.counters + ".rowid = t.counter";
        const std::string raise = "UPDATE " + t.counters + " SET amountkc = amountkc + t.q, amount1 = amount1 + t.q FROM "
                                  "temp.transfer_line t WHERE " + t.counters + ".rowid = t.counter1";
        for (int k = 1; k <= n; ++k) {
            clear.run();
            fill.run(k);
            c.exec(lower);
            c.exec(raise);
            c.exec("UPDATE " + t.stock + " SET amount1 = amount1 - t.q, summoneny = summoneny - t.q * t.p FROM "
                   "temp.transfer_line t WHERE " + t.stock + ".rowid = t.stock");
            senderMade.run(0, Null{}, -1.0);
            c.exec("UPDATE temp.transfer_line SET stock1 = (SELECT rowid FROM " + t.stock + " WHERE barcode = "
                   "transfer_line.barcode AND idname = transfer_line.party1 LIMIT 1) WHERE stock IS NULL AND party = party1");
            c.exec("UPDATE " + t.stock + " SET amount1 = amount1 + t.q, summoneny = summoneny + t.q * t.p FROM "
                   "temp.transfer_line t WHERE " + t.stock + ".rowid = t.stock1");
            receiverMade.run(0, Null{}, 1.0);
        }
    });
}

// A counter transfer from counter 8 to counter 9 whose lines must be
// booked in turns: a fifth lie within one party (8 to 8, or 9 to 9, their
// two legs on one row), a tenth have a leading blank and no rows (the row
// a line makes, with the trimmed barcode, is one its own barcode does not
// find but a later line's does: every other such barcode comes again,
// plain, at the end). The rest go from 8 to 9 as in the other transfer.
// Made rough as the other documents are.
qint64 turnsTransfer()
{
    return document(QStringLiteral("turnsTransfer"), [] {
        db::Database& main = shell::mainDb();
        const QString id[] = {QStringLiteral("8"), QStringLiteral("9")};
        const QString name[] = {main.value("SELECT name FROM zhuangui_base WHERE zhuangui_id = 8").toString().trimmed(),
                                main.value("SELECT name FROM zhuangui_base WHERE zhuangui_id = 9").toString().trimmed()};
        DocumentService svc(main, shell::productDb(), counterTransferKind());
        db::Transaction tx(main);
        const qint64 doc = svc.vNewDocument(kToday);
        svc.setParty(doc, name[0], 0);
        svc.setParty(doc, name[1], 1);
        const QString line = QStringLiteral("INSERT INTO zhuangui_diaohuo_body (no1, barcode, idname, idtxt, idname1, "
                                            "idtxt1, price, discount, amount1, summoneny, m_huohao, m_sehao) "
                                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, ?, 'x', ?)");
        QVariantList again; // barcodes that come again, plain, at the end
        int i = 0;
        for (const auto& b : documentBarcodes()) {
            const double p = 10.0 + i % 7;
            const bool blankLed = i % 10 == 3;
            // 8 to 9, or within 8 (i % 10 == 1) or within 9 (i % 10 == 6).
            const int s = i % 10 == 6 ? 1 : 0, r = i % 10 == 1 ? 0 : 1;
            main.exec(line, {QString::number(doc), blankLed ? QVariant(u' ' + b.at(0).toString()) : b.at(0), id[s], name[s],
                             id[r], name[r], p, i % 4 ? QVariant(1) : QVariant(), p, i % 3 ? QVariant("c") : QVariant("")});
            if (blankLed) {
                if (i % 20 == 3) again << b.at(0);
            } else {
                main.exec("INSERT INTO zhuangui_amount (barcode, idname, amountkc, amount1) VALUES (?, '8', 4, 1), (?, '9', 2, -1)",
                          {b.at(0), b.at(0)});
                // A party's row of every barcode on the sender, of half on the receiver; none of
                // every other barcode kept within 8.
                if (i % 20 != 1)
                    main.exec("INSERT INTO zhuangui_kc_body (no1, barcode, idname, price, amount1, summoneny) "
                              "VALUES ('0', ?, '8', 20, 4, 80)",
                              {b.at(0)});
                if (i % 2 == 0)
                    main.exec("INSERT INTO zhuangui_kc_body (no1, barcode, idname, price, amount1, summoneny) "
                              "VALUES ('0', ?, '9', 20, 2, 40)",
                              {b.at(0)});
            }
            ++i;
        }
        for (const QVariant& b : again)
            main.exec(line, {QString::number(doc), b, id[0], name[0], id[1], name[1], 12.0, 1, 12.0, "c"});
        tx.commit();
        roughen(QStringLiteral("zhuangui_diaohuo_body"), doc, 30, {QStringLiteral("zhuangui_amount"), QStringLiteral("zhuangui_kc_body")});
        return doc;
    });
}

// ---------------------------------------------------------------------------
// The cases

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

void BM_ReversePurchase(benchmark::State& state)
{
    World& w = world(int(state.range(0)));
    DocumentService svc(shell::mainDb(), shell::productDb(), purchaseKind());
    const qint64 doc = w.posted;
    comparePosting(
        state, [&] { svc.vReverseDocument(doc, kToday); },
        [&](const std::string& m, const std::string& p) { bareReverse(m, p, doc); },
        [&](const std::string& m, const std::string& p) { setBasedReverse(m, p, doc); });
}

void postDelivery(benchmark::State& state, const Receiving& r, const DocumentFormMember& kind, const QString& base,
                  const QString& party)
{
    world(int(state.range(0)));
    const qint64 doc = delivery(r, kind, base, party);
    DocumentService svc(shell::mainDb(), shell::productDb(), kind);
    comparePosting(
        state, [&] { svc.vPostDocument(doc, kToday); },
        [&](const std::string& m, const std::string& p) { bareDeliveryPost(m, p, doc, r); },
        [&](const std::string& m, const std::string& p) { setBasedDeliveryPost(m, p, doc, r); });
}
void BM_PostDelivery(benchmark::State& state)
{
    postDelivery(state, kToCounter, deliveryKind(), QStringLiteral("zhuangui_base"), QStringLiteral("1|一号柜"));
}
void BM_PostDistributorDelivery(benchmark::State& state)
{
    postDelivery(state, kToDistributor, distributorDeliveryKind(), QStringLiteral("saler_base"), QStringLiteral("1|甲经销商"));
}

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

// A party's document of one kind posted by the program, its bare and its
// set-based bare: the sales, the returns from a party and the transfers.
template <class Table>
void postPartyDocument(benchmark::State& state, const Table& t, const DocumentFormMember& kind,
                       qint64 (*unposted)(const DocumentFormMember&, const Table&),
                       void (*bare)(const std::string&, const std::string&, qint64, const Table&),
                       void (*setBased)(const std::string&, const std::string&, qint64, const Table&))
{
    world(int(state.range(0)));
    const qint64 doc = unposted(kind, t);
    DocumentService svc(shell::mainDb(), shell::productDb(), kind);
    comparePosting(
        state, [&] { svc.vPostDocument(doc, kToday); },
        [&](const std::string& m, const std::string& p) { bare(m, p, doc, t); },
        [&](const std::string& m, const std::string& p) { setBased(m, p, doc, t); });
}
void postSale(benchmark::State& state, const Selling& t, const DocumentFormMember& kind)
{
    postPartyDocument(state, t, kind, unpostedSale, bareSalePost, setBasedSalePost);
}
void BM_PostCounterSale(benchmark::State& state) { postSale(state, kCounterSelling, counterSaleKind()); }
void BM_PostDistributorSale(benchmark::State& state) { postSale(state, kDistributorSelling, distributorSaleKind()); }

void postReturn(benchmark::State& state, const Returning& t, const DocumentFormMember& kind)
{
    postPartyDocument(state, t, kind, unpostedReturn, bareReturnFromPartyPost, setBasedReturnFromPartyPost);
}
void BM_PostCounterReturn(benchmark::State& state) { postReturn(state, kFromCounter, counterReturnKind()); }
void BM_PostDistributorReturn(benchmark::State& state) { postReturn(state, kFromDistributor, distributorReturnKind()); }

void postTransfer(benchmark::State& state, const Transferring& t, const DocumentFormMember& kind)
{
    postPartyDocument(state, t, kind, unpostedTransfer, bareTransferPost, setBasedTransferPost);
}
void BM_PostCounterTransfer(benchmark::State& state) { postTransfer(state, kCounterTransfer, counterTransferKind()); }
void BM_PostDistributorTransfer(benchmark::State& state) { postTransfer(state, kDistributorTransfer, distributorTransferKind()); }

// The transfer whose lines are booked in turns, against the same bares.
qint64 transferInTurns(const DocumentFormMember&, const Transferring&) { return turnsTransfer(); }
void BM_PostTransferInTurns(benchmark::State& state)
{
    postPartyDocument(state, kCounterTransfer, counterTransferKind(), transferInTurns, bareTransferPost, setBasedTransferPost);
}

#define POSTING(name) BENCHMARK(name)->Apply(bench::postings)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3)
POSTING(BM_PostPurchase);
POSTING(BM_ReversePurchase);
POSTING(BM_PostDelivery);
POSTING(BM_PostDistributorDelivery);
POSTING(BM_PostEmployeePurchase);
POSTING(BM_PostCompanyReturn);
POSTING(BM_PostCounterSale);
POSTING(BM_PostDistributorSale);
POSTING(BM_PostCounterReturn);
POSTING(BM_PostDistributorReturn);
POSTING(BM_PostCounterTransfer);
POSTING(BM_PostDistributorTransfer);
// While booking in turns costs time quadratic in the lines, a round of it
// at 100,000 lines takes minutes: one round a process (run-all runs three).
BENCHMARK(BM_PostTransferInTurns)->Apply(bench::postings)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
