// The article texts a line carries, as bare SQL finds them: the barcode
// structure read once from config, then per barcode each used segment's
// code looked up in its code table (a prepared statement per table, each
// code once: a run over many barcodes meets few codes). A code no row has
// reads "unknown", a row without a text Null. For set-based statements,
// codes() copies each code table into a temporary table keyed by its code
// (a code's first row), and joined() gives the texts as joins on them: one
// index probe per segment and row.
#pragma once

#include "bench/lite.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bench {

class BareSegments {
public:
    using Text = std::optional<std::string>;

    explicit BareSegments(lite::Connection& main)
    {
        lite::Statement config = main.prepare(
            "SELECT chima, chimalen, sehao, sehaolen, type, typelen, ling, linglen, year, yearlen, month, monthlen, "
            "define1, define1len, define2, define2len, define3, define3len FROM config");
        const char* names[] = {"m_chima", "m_sehao",   "m_type",    "m_ling",   "m_year",
                               "m_month", "m_define1", "m_define2", "m_define3"};
        if (!config.first()) return;
        for (int i = 0; i < 9; ++i) {
            const int start = int(config.integer(2 * i)), length = int(config.integer(2 * i + 1));
            if (start <= 0) continue;
            segments_.push_back({names[i], start, length});
        }
        config.done();
        for (Segment& s : segments_)
            s.find.emplace(main.prepare("SELECT memo FROM " + s.column + " WHERE id = ?1 ORDER BY rowid LIMIT 1"));
    }

    std::vector<std::string> columns() const
    {
        std::vector<std::string> out;
        for (const auto& s : segments_) out.push_back(s.column);
        return out;
    }
    // ", a, b, ..." of columns().
    std::string list() const
    {
        std::string out;
        for (const auto& s : segments_) out += ", " + s.column;
        return out;
    }

    // The texts of columns() for this (trimmed) barcode.
    std::vector<Text> memos(const std::string& barcode)
    {
        std::vector<Text> out;
        for (auto& s : segments_) {
            // Characters, not bytes: substr() of SQL counts them too.
            const std::string code = characters(barcode, s.start - 1, s.length);
            auto it = s.seen.find(code);
            if (it == s.seen.end()) it = s.seen.emplace(code, lookUp(s, code)).first;
            out.push_back(it->second);
        }
        return out;
    }

    // Each used code table as temp.code_<column> (code PRIMARY KEY, memo): a
    // code's first row, its text trimmed.
    void codes(lite::Connection& c) const
    {
        for (const auto& s : segments_)
            c.exec("DROP TABLE IF EXISTS temp.code_" + s.column + "; CREATE TEMP TABLE code_" + s.column +
                   " (code TEXT PRIMARY KEY, memo TEXT); INSERT OR IGNORE INTO temp.code_" + s.column +
                   " SELECT id, trim(memo) FROM " + s.column + " ORDER BY rowid");
    }

    // The texts set-wise for rows whose barcode is the expression `barcode`:
    // the select list of columns() (each led by a comma, named as the
    // column it fills) and the LEFT JOINs of the tables codes() made.
    // `set` is the same as assignments for an UPDATE (each led by a comma).
    struct Joined {
        std::string select, joins, set;
    };
    Joined joined(const std::string& barcode) const
    {
        Joined j;
        for (size_t i = 0; i < segments_.size(); ++i) {
            const Segment& s = segments_[i];
            const std::string a = "seg" + std::to_string(i);
            const std::string text = "CASE WHEN " + a + ".code IS NULL THEN 'unknown' ELSE " + a + ".memo END";
            j.select += ", " + text + " AS " + s.column;
            j.set += ", " + s.column + " = " + text;
            j.joins += " LEFT JOIN temp.code_" + s.column + " " + a + " ON " + a + ".code = substr(" + barcode + ", " +
                       std::to_string(s.start) + ", " + std::to_string(s.length) + ")";
        }
        return j;
    }

private:
    struct Segment {
        std::string column;
        int start, length;
        std::optional<lite::Statement> find{};
        std::map<std::string, Text> seen{}; // texts by code
    };
    static std::string characters(const std::string& s, int from, int count)
    {
        size_t i = 0;
        auto skip = [&](int n) {
            while (n-- > 0 && i < s.size()) {
                ++i;
                while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
            }
        };
        skip(from);
        const size_t begin = i;
        skip(count);
        return s.substr(begin, i - begin);
    }
    static std::string trimmedText(const std::string& t)
    {
        size_t b = 0, e = t.size();
        while (b < e && t[b] == ' ') ++b;
        while (e > b && t[e - 1] == ' ') --e;
        return t.substr(b, e - b);
    }
    static Text lookUp(Segment& s, const std::string& code)
    {
        Text text = std::string("unknown");
        if (s.find->first(code)) text = s.find->null(0) ? Text() : Text(trimmedText(s.find->text(0)));
        s.find->done();
        return text;
    }
    std::vector<Segment> segments_;
};

} // namespace bench
