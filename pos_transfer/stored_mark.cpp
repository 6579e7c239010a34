#include "pos_transfer/stored_mark.h"

#include "platform/db/database.h"

#include <QVariant>
#include <algorithm>
#include <iterator>

namespace pos {

namespace storedmark {

void prepare(db::Database& db)
{
    db.run(QStringLiteral("CREATE TABLE IF NOT EXISTS PosJournal (Journal TEXT PRIMARY KEY, Stored INTEGER NOT NULL)"));
    db.run(QStringLiteral("CREATE TABLE IF NOT EXISTS PosJournalAbove (Journal TEXT NOT NULL, First INTEGER NOT NULL, "
                          "Last INTEGER NOT NULL, PRIMARY KEY (Journal, First))"));
}

Set loadSet(db::Database& db, const QString& id)
{
    Set set;
    set.upTo = load(db, id);
    set.known = true;
    for (const QVariantList& row :
         db.rows(QStringLiteral("SELECT First, Last FROM PosJournalAbove WHERE Journal = ? AND Last > ?"), {id, set.upTo}))
        set.add(row.value(0).toULongLong(), row.value(1).toULongLong());
    return set;
}

void save(db::Database& db, const QString& id, const Set& before, const Set& after)
{
    if (after.upTo != before.upTo || !before.known) save(db, id, after.upTo);
    for (const auto& [first, last] : after.above) {
        const auto was = before.above.find(first);
        if (was != before.above.end() && was->second == last) continue;
        db.run(QStringLiteral("INSERT INTO PosJournalAbove (Journal, First, Last) VALUES (?, ?, ?) "
                              "ON CONFLICT (Journal, First) DO UPDATE SET Last = excluded.Last"),
               {id, first, last});
    }
    if (after.upTo != before.upTo)
        db.run(QStringLiteral("DELETE FROM PosJournalAbove WHERE Journal = ? AND Last <= ?"), {id, after.upTo});
}

bool Set::contains(quint64 n) const
{
    if (n <= upTo) return true;
    auto it = above.upper_bound(n);
    if (it == above.begin()) return false;
    --it;
    return n <= it->second;
}

void Set::add(quint64 first, quint64 last)
{
    if (last <= upTo) return;
    first = std::max(first, upTo + 1);
    // Joined with the runs it meets or touches.
    auto it = above.upper_bound(first);
    if (it != above.begin() && std::prev(it)->second + 1 >= first) --it;
    while (it != above.end() && it->first <= last + 1) {
        first = std::min(first, it->first);
        last = std::max(last, it->second);
        it = above.erase(it);
    }
    above.emplace(first, last);
    while (!above.empty() && above.begin()->first == upTo + 1) {
        upTo = above.begin()->second;
        above.erase(above.begin());
    }
}

quint64 load(db::Database& db, const QString& id) { return find(db, id).value_or(0); }

std::optional<quint64> find(db::Database& db, const QString& id)
{
    const QVariant stored = db.value(QStringLiteral("SELECT Stored FROM PosJournal WHERE Journal = ?"), {id});
    if (stored.isNull()) return std::nullopt;
    return stored.toULongLong();
}

void save(db::Database& db, const QString& id, quint64 number)
{
    db.run(QStringLiteral("INSERT INTO PosJournal (Journal, Stored) VALUES (?, ?) "
                          "ON CONFLICT (Journal) DO UPDATE SET Stored = excluded.Stored"),
           {id, number});
}

} // namespace storedmark

} // namespace pos
