// Statements written with named slots ({table}, {qty}) instead of chains of
// positional arguments. The slots take pieces of SQL the program itself
// writes (names from the kinds' declarations, expressions over them), never
// a value: values stay bound.
#pragma once

#include <QString>
#include <initializer_list>
#include <string_view>

namespace db {

struct Slot {
    std::string_view name;
    QString sql;
};

// `text` with each {name} replaced by its slot's SQL, in one pass (a slot's
// SQL is not searched for slots again). Throws DbError when the text names
// a slot not given, or a slot given is not in the text. A brace not around
// a name ([a-z_][a-z0-9_]*) stays as it is.
QString filled(std::string_view text, std::initializer_list<Slot> fills);

} // namespace db
