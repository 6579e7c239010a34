#include "platform/db/schema.h"

#include "platform/db/database.h"
#include "platform/db/identity.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace db {

namespace {

// The tables and indexes a script makes, when making them is all it does;
// nullopt for a script holding any other statement.
std::optional<QStringList> createdNames(const QString& script)
{
    static const QRegularExpression comment(QStringLiteral("--[^\n]*"));
    static const QRegularExpression create(
        QStringLiteral("^\\s*CREATE\\s+(?:UNIQUE\\s+)?(?:TABLE|INDEX)\\s+IF\\s+NOT\\s+EXISTS\\s+\"?(\\w+)\"?"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList names;
    for (const QString& statement : QString(script).remove(comment).split(u';')) {
        if (statement.trimmed().isEmpty()) continue;
        const auto m = create.match(statement);
        if (!m.hasMatch()) return std::nullopt;
        names << m.captured(1).toCaseFolded();
    }
    return names;
}

// True when the file holds every table and index of the script: reading
// sqlite_master takes no lock that a writer in another program holds.
bool holdsEverything(Database& db, const QString& script)
{
    const std::optional<QStringList> names = createdNames(script);
    if (!names) return false;
    QSet<QString> present;
    for (const QVariantList& r : db.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'index')")))
        present << r.at(0).toString().toCaseFolded();
    for (const QString& n : *names)
        if (!present.contains(n)) return false;
    return true;
}

} // namespace

QString schemaScript(Template t)
{
    const char* name = t == Template::Base ? ":/bak_null/base.sql"
                     : t == Template::Main ? ":/bak_null/maindata.sql"
                                           : ":/bak_null/product.sql";
    QFile f(QString::fromLatin1(name));
    if (!f.open(QIODevice::ReadOnly)) throw DbError(QStringLiteral("schema template missing: %1").arg(name));
    return QString::fromUtf8(f.readAll());
}

void applySchema(Database& db, Template t)
{
    // Entering a set opens its files while other programs may be posting:
    // a file that already holds its schema is only read, so the entry never
    // waits for their write lock. One that lacks part of it takes the lock.
    const QString script = schemaScript(t);
    if (!holdsEverything(db, script)) {
        Transaction tx(db);
        db.execScript(script);
        tx.commit();
    }
    // A product database gets its identity when it is made; one made by
    // an older version when it is first opened.
    if (t == Template::Product) identity(db);
}

} // namespace db
