#include "platform/db/sql_text.h"

#include "platform/db/database.h"

#include <vector>

namespace db {

namespace {

bool nameChar(char c, bool first)
{
    return c == '_' || (c >= 'a' && c <= 'z') || (!first && c >= '0' && c <= '9');
}

// The slot name starting at text[from] (just after a '{'), or an empty one
// when no name closed by '}' starts there.
std::string_view nameAt(std::string_view text, size_t from)
{
    size_t end = from;
    while (end < text.size() && nameChar(text[end], end == from)) ++end;
    return end > from && end < text.size() && text[end] == '}' ? text.substr(from, end - from) : std::string_view();
}

// The program's SQL is UTF-8 source text (the flags 是 and 冲 are literals in
// it); a cut at a brace never falls inside a character's bytes.
QString utf8(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

} // namespace

QString filled(std::string_view text, std::initializer_list<Slot> fills)
{
    std::vector<bool> used(fills.size(), false);
    QString out;
    out.reserve(qsizetype(text.size() * 2));
    size_t done = 0;
    for (size_t i = text.find('{'); i != std::string_view::npos; i = text.find('{', i + 1)) {
        const std::string_view name = nameAt(text, i + 1);
        if (name.empty()) continue;
        size_t k = 0;
        while (k < fills.size() && std::data(fills)[k].name != name) ++k;
        if (k == fills.size())
            throw DbError(QStringLiteral("statement slot {%1} not filled: %2").arg(utf8(name), utf8(text)));
        out += utf8(text.substr(done, i - done));
        out += std::data(fills)[k].sql;
        used[k] = true;
        done = i + name.size() + 2;
        i = done - 1;
    }
    out += utf8(text.substr(done));
    for (size_t k = 0; k < fills.size(); ++k)
        if (!used[k])
            throw DbError(QStringLiteral("statement has no slot {%1}: %2").arg(utf8(std::data(fills)[k].name), utf8(text)));
    return out;
}

} // namespace db
