// What the posting benches' bares share (bench/documents_bench.cpp): text
// and number helpers, the row-by-row look-ups of counters, costs and stock,
// and the rounds the set-based bares take a document's lines in.
#pragma once

#include "bench/lite.h"
#include "bench/table_check.h"

#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace docbench {

using bench::lite::Connection;
using bench::lite::Null;
using bench::lite::Statement;

inline std::string trimmed(std::string_view s)
{
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return std::string(s);
}

// A number carried as decimal text of 15 significant digits and read back.
inline double cut15(double x)
{
    if (std::fabs(x) < 1e15 && x == std::trunc(x)) return x; // a whole number is its own text
    char text[40];
    std::snprintf(text, sizeof text, "%.15g", x);
    return std::strtod(text, nullptr);
}

// The same, as an SQL function of the set-based bares' connection.
inline void addCut15(Connection& c)
{
    sqlite3_create_function_v2(
        c.handle(), "cut15", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
        [](sqlite3_context* ctx, int, sqlite3_value** v) {
            if (sqlite3_value_type(v[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
            sqlite3_result_double(ctx, cut15(sqlite3_value_double(v[0])));
        },
        nullptr, nullptr, nullptr);
}

inline std::string str(qint64 n) { return std::to_string(n); }

// A column of a line "only when not empty": an empty text stays Null (a
// blank is a value).
inline std::string given(const std::string& column) { return "CASE WHEN " + column + " <> '' THEN " + column + " END"; }
// A number column of a line, 0 when empty.
inline std::string orZero(const std::string& column) { return "CASE WHEN " + column + " <> '' THEN " + column + " ELSE 0 END"; }

inline const char* const kAttrs[] = {"m_huohao", "m_year",    "m_month",   "m_type",   "m_ling",
                              "m_sehao",  "m_chima",   "m_define1", "m_define2", "m_define3"};

// "a, b, c" of the attribute columns, each through `f`.
inline std::string attrs(const std::function<std::string(const std::string&)>& f = [](const std::string& c) { return c; })
{
    std::string out;
    for (const char* a : kAttrs) out += (out.empty() ? "" : ", ") + f(a);
    return out;
}

// The columns of a table, comma-separated.
inline std::string columnList(Connection& c, const std::string& table)
{
    std::string out;
    for (const std::string& col : bench::tableColumns(c.handle(), table)) out += (out.empty() ? "" : ", ") + col;
    return out;
}

// "l.a, l.b" of "a, b".
inline std::string prefixed(const std::string& columns)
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
inline std::vector<Line> readLines(Connection& c, const std::string& table, const std::string& no, const std::string& party = "''",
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
// The rounds of the set-based bares

// The set-based bares take a document's lines in rounds: a line's round is
// its place among the lines of its trimmed barcode (letters folded as the
// tables fold them), so that within a round no two lines reach one row and
// each line's rows can be looked up once, before anything moves. The lines
// are copied once, unsorted under their rowid, with the columns the rounds
// read (their own values, `party` and `party1` expressions of the line),
// into temp.round_lines, all in round 1; only the lines of keys that come
// again are numbered, by a window over them alone (found through an index
// on the key), and reached by a partial index on their round. Returns the
// number of rounds.
inline int sortRounds(Connection& c, const std::string& table, const std::string& no, const std::string& party = "NULL",
               const std::string& party1 = "NULL")
{
    c.exec("CREATE TEMP TABLE IF NOT EXISTS round_lines (r INTEGER PRIMARY KEY, k INTEGER NOT NULL DEFAULT 1, "
           "key TEXT COLLATE NOCASE, barcode COLLATE NOCASE, amount1, price, idname COLLATE NOCASE, idname1 COLLATE NOCASE); "
           "DROP INDEX IF EXISTS temp.round_lines_k; DROP INDEX IF EXISTS temp.round_lines_key; DELETE FROM temp.round_lines");
    c.run("INSERT INTO temp.round_lines (r, key, barcode, amount1, price, idname, idname1) SELECT rowid, trim(barcode), "
          "barcode, amount1, price, " + party + ", " + party1 + " FROM " + table + " WHERE no1 = ?1",
          no);
    if (sqlite3_changes(c.handle()) == 0) return 0;
    c.exec("CREATE INDEX temp.round_lines_key ON round_lines (key); "
           "UPDATE temp.round_lines SET k = w.k FROM (SELECT r, row_number() OVER (PARTITION BY key ORDER BY r) AS k "
           "FROM temp.round_lines WHERE key IN (SELECT key FROM temp.round_lines GROUP BY key HAVING count(*) > 1)) w "
           "WHERE round_lines.r = w.r AND w.k > 1; "
           "CREATE INDEX temp.round_lines_k ON round_lines (k) WHERE k > 1");
    return std::max(1, int(c.number("SELECT coalesce(max(k), 1) FROM temp.round_lines WHERE k > 1")));
}

// An empty temp.set_line: a round's lines, each with the rows it reaches.
inline void clearSetLines(Connection& c)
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
    // Round 1 reads the lines whole, in rowid order; a later round its few
    // lines through the index on their round.
    RoundFill(Connection& c, const std::string& columns, const std::string& select, const std::string& joins = {})
        : clear((clearSetLines(c), c.prepare("DELETE FROM temp.set_line"))),
          first(c.prepare("INSERT INTO temp.set_line (" + columns + ") " + select + " FROM temp.round_lines l " + joins +
                          " WHERE l.k = 1")),
          later(c.prepare("INSERT INTO temp.set_line (" + columns + ") " + select + " FROM temp.round_lines l " + joins +
                          " WHERE l.k = ?1 AND l.k > 1"))
    {
    }
    void operator()(int round)
    {
        clear.run();
        round == 1 ? first.run() : later.run(round);
    }

private:
    Statement clear, first, later;
};

// The first row of line l's (trimmed) barcode in `table`, of the party `party` names when given.
inline std::string firstRow(const std::string& table, const std::string& party = {}, bool trim = false)
{
    return "(SELECT rowid FROM " + table + " WHERE barcode = " + (trim ? "trim(l.barcode)" : "l.barcode") +
           (party.empty() ? "" : " AND idname = " + party) + " LIMIT 1)";
}

// Counters set-wise: raised (made when missing) or lowered, on the rows
// set_line.`row` names.
inline void setRaise(Connection& c, const std::string& table, const std::string& row, const std::string& party)
{
    c.exec("UPDATE " + table + " SET amountkc = amountkc + t.q FROM temp.set_line t WHERE " + table + ".rowid = t." + row);
    c.exec("INSERT INTO " + table + " (barcode, idname, amountkc, amount1) SELECT trim(barcode), " + party +
           ", 0 + q, 0 FROM temp.set_line WHERE " + row + " IS NULL ORDER BY r");
}
inline void setLower(Connection& c, const std::string& table, const std::string& row, const std::string& sign = "-")
{
    c.exec("UPDATE " + table + " SET amountkc = amountkc " + sign + " t.q, amount1 = amount1 " + sign +
           " t.q FROM temp.set_line t WHERE " + table + ".rowid = t." + row);
}

// The head's party id, trimmed.
inline std::string headParty(Connection& c, const std::string& head, qint64 no1, const std::string& column = "id")
{
    Statement h = c.prepare("SELECT trim(" + column + ") FROM " + head + " WHERE no1 = ?1");
    const std::string id = h.first(no1) ? h.text(0) : std::string();
    h.done();
    return id;
}

// A party's posting begins so: its head marked posted, its lines copied
// to the table of posted lines.
inline void markPosted(Connection& c, const std::string& head, const std::string& posted, const std::string& line, qint64 no1)
{
    c.run("UPDATE " + head + " SET flag = '是' WHERE no1 = ?1", no1);
    c.run("INSERT INTO " + posted + " SELECT * FROM " + line + " WHERE no1 = ?1", str(no1));
}

inline void attachProduct(Connection& c, const std::string& productPath) { c.run("ATTACH DATABASE ?1 AS p", productPath); }

} // namespace docbench
