// The product database's record of what has been stored from each journal
// of received records (pos_transfer/journal.h): kept in the writer's own
// transactions beside the rows it stores, so that a record is stored once
// however often its journal is read back.
#pragma once

#include <QString>
#include <map>
#include <optional>

namespace db {
class Database;
}

namespace pos {

namespace storedmark {
// Creates its table when missing (inside the caller's transaction).
void prepare(db::Database& db);
// Number of the last record stored from the journal `id`; 0 for none.
quint64 load(db::Database& db, const QString& id);
// The same, nothing when none is stored (a journal may begin at 0).
std::optional<quint64> find(db::Database& db, const QString& id);
void save(db::Database& db, const QString& id, quint64 number);

// What is stored from one journal: every record up to a number, and runs
// above it. The writer takes the connections' records in turn, so a
// till's sale may be stored before a flood's records journaled ahead of it.
struct Set {
    quint64 upTo = 0;
    std::map<quint64, quint64> above; // first, last: apart, and not touching upTo
    bool known = false;               // read from the database
    bool contains(quint64 n) const;
    void add(quint64 first, quint64 last);
    // The journal holds nothing below `first`: none of it waits.
    void startAt(quint64 first)
    {
        if (first > upTo + 1) add(upTo + 1, first - 1);
    }
};
// Both parts (inside the caller's transaction).
Set loadSet(db::Database& db, const QString& id);
// Writes what `after` adds to `before`, and forgets the runs now below its mark.
void save(db::Database& db, const QString& id, const Set& before, const Set& after);
} // namespace storedmark

} // namespace pos
