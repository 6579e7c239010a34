// The check of the tables two sides wrote: a table's rows as a multiset,
// every value taken exactly as SQLite holds it: its storage class, an
// integer's 64 bits, a real's 64 bits (one unit in the last place is a
// difference), a text's and a blob's bytes (a letter's case, a trailing
// blank, an invisible character are differences). Only the order of the
// rows does not count: they are sorted on every column, bytewise.
#pragma once

#include "bench/lite.h"

#include <QCryptographicHash>
#include <QByteArray>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace bench {

// The columns of `table` in the database `schema` of the connection ("main", "p", ...).
inline std::vector<std::string> tableColumns(sqlite3* db, const std::string& table, const std::string& schema = "main")
{
    lite::Statement info(db, "SELECT name FROM pragma_table_info(?1, ?2) ORDER BY cid");
    std::vector<std::string> out;
    info.bind(table, schema);
    while (info.step()) out.push_back(info.text(0));
    return out;
}

// The fingerprint of a table's rows. With `dump`, the rows also go there as
// text, one a line in the order hashed, each value led by its storage class
// (reals with 17 significant digits, which tell any two doubles apart).
inline QByteArray tableFingerprint(sqlite3* db, const std::string& table, std::FILE* dump = nullptr)
{
    std::string order;
    for (const std::string& c : tableColumns(db, table)) order += (order.empty() ? "\"" : ", \"") + c + "\" COLLATE BINARY";
    lite::Statement rows(db, "SELECT * FROM \"" + table + "\" ORDER BY " + order);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    rows.bind();
    while (rows.step()) {
        for (int i = 0; i < rows.columns(); ++i) {
            sqlite3_value* v = rows.cell(i).value;
            const int type = sqlite3_value_type(v);
            const char tag = "?IRTBN"[type];
            hash.addData(QByteArrayView(&tag, 1));
            std::string shown;
            switch (type) {
            case SQLITE_INTEGER: {
                const int64_t n = sqlite3_value_int64(v);
                hash.addData(QByteArrayView(reinterpret_cast<const char*>(&n), sizeof n));
                if (dump) shown = std::to_string(n);
                break;
            }
            case SQLITE_FLOAT: {
                const double d = sqlite3_value_double(v);
                hash.addData(QByteArrayView(reinterpret_cast<const char*>(&d), sizeof d));
                if (dump) {
                    char text[40];
                    std::snprintf(text, sizeof text, "%.17g", d);
                    shown = text;
                }
                break;
            }
            case SQLITE_TEXT:
            case SQLITE_BLOB: {
                const void* p = type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(v)) : sqlite3_value_blob(v);
                const int64_t size = sqlite3_value_bytes(v);
                hash.addData(QByteArrayView(reinterpret_cast<const char*>(&size), sizeof size));
                hash.addData(QByteArrayView(static_cast<const char*>(p), size));
                if (dump) shown.assign(static_cast<const char*>(p), size_t(size));
                break;
            }
            default: break;
            }
            if (dump) std::fprintf(dump, "%c:%s\t", tag, shown.c_str());
        }
        hash.addData(QByteArrayView("\n", 1));
        if (dump) std::fputc('\n', dump);
    }
    return hash.result();
}

} // namespace bench
