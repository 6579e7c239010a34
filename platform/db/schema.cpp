#include "platform/db/schema.h"

#include "platform/db/identity.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <optional>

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

// True when the file holds every table and index of the template: reading
// sqlite_master takes no lock that a writer in another program holds.
bool holdsTemplate(Database& db, Template t)
{
    const std::optional<QStringList> names = createdNames(schemaScript(t));
    if (!names) return false;
    QSet<QString> present;
    for (const QVariantList& r : db.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'index')")))
        present << r.at(0).toString().toCaseFolded();
    for (const QString& n : *names)
        if (!present.contains(n)) return false;
    return true;
}

void setFileVersion(Database& db, int version)
{
    // A pragma takes no bound value; the number is ours.
    db.run(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

// The template on a new file, or on one made before files carried a
// version: its statements are idempotent, so an old file gains the tables
// added to the template since it was made and keeps what it holds.
void applyTemplate(Database& db, Template t, int target)
{
    Transaction tx(db);
    const int now = fileVersion(db);
    if (now > target) throw NewerFile(db.path(), now, target);
    if (now < kTemplateVersion) {
        db.execScript(schemaScript(t));
        setFileVersion(db, kTemplateVersion);
    }
    tx.commit();
}

// One step, when the file is still at the version before it: another
// program may have run it while this one waited for the lock.
void applyStep(Database& db, const UpgradeStep& step, int to, int target)
{
    Transaction tx(db);
    const int now = fileVersion(db);
    if (now > target) throw NewerFile(db.path(), now, target);
    if (now == to - 1) {
        step.run(db);
        setFileVersion(db, to);
    }
    tx.commit();
}

} // namespace

UpgradeStep scriptStep(const QString& script)
{
    return {[script](Database& db) { db.execScript(script); }};
}

namespace {

// The head tables of the documents a settlement window settles.
const char* const kSettledHeads[] = {"cycg_head",          "work_head",       "zhuangui_head",
                                     "zhuangui_head_sale", "saler_head",      "saler_head_sale"};

UpgradeStep postedNumberIndexes()
{
    QString script;
    for (const char* head : kSettledHeads)
        script += QStringLiteral("CREATE INDEX IF NOT EXISTS %1_table1_flag ON %1(table1, flag);\nDROP INDEX IF EXISTS %1_table1;\n")
                      .arg(QLatin1String(head));
    return scriptStep(script);
}

} // namespace

const std::vector<UpgradeStep>& upgradeSteps(Template t)
{
    // A new column, table or index, or data moved, goes here as the next
    // step of its file, never into data/bak_null/*.sql: the templates stay
    // version 1, so a new file and an upgraded one get the same columns in
    // the same order (tables copied with INSERT ... SELECT * rely on it).
    static const std::vector<UpgradeStep> base, product;
    static const std::vector<UpgradeStep> main{
        // Version 2: a settlement window finds a document's group by number
        // and keeps its posted heads; with the flag beside the number in the
        // index it reads the index alone, never the head rows. The number's
        // own index is a prefix of the new one and goes.
        postedNumberIndexes(),
    };
    return t == Template::Base ? base : t == Template::Main ? main : product;
}

int programVersion(Template t) { return kTemplateVersion + int(upgradeSteps(t).size()); }

NewerFile::NewerFile(const QString& path, int fileVersion, int programVersion)
    : DbError(QStringLiteral("数据库文件 %1 由较新版本的程序建立（文件版本 %2，本程序只认识到版本 %3），"
                             "本程序不能打开，请用新版本的程序打开。")
                  .arg(path)
                  .arg(fileVersion)
                  .arg(programVersion),
              Cause::Told)
{
}

QString schemaScript(Template t)
{
    const char* name = t == Template::Base ? ":/bak_null/base.sql"
                     : t == Template::Main ? ":/bak_null/maindata.sql"
                                           : ":/bak_null/product.sql";
    QFile f(QString::fromLatin1(name));
    if (!f.open(QIODevice::ReadOnly)) throw DbError(QStringLiteral("schema template missing: %1").arg(name));
    return QString::fromUtf8(f.readAll());
}

int fileVersion(Database& db) { return db.value(QStringLiteral("PRAGMA user_version")).toInt(); }

void applySchema(Database& db, Template t) { applySchema(db, t, upgradeSteps(t)); }

void applySchema(Database& db, Template t, const std::vector<UpgradeStep>& steps)
{
    // Entering a set opens its files while other programs may be posting:
    // a file at the program's version is only read, so the entry never
    // waits for their write lock. An older one takes it, a step at a time.
    const int target = kTemplateVersion + int(steps.size());
    const int found = fileVersion(db);
    if (found > target) throw NewerFile(db.path(), found, target);
    // A file made before files carried a version that holds the whole
    // template is of version 1: with no step to run it is only read, and
    // the first step stamps it.
    if (found < kTemplateVersion && !(target == kTemplateVersion && holdsTemplate(db, t))) applyTemplate(db, t, target);
    for (int to = std::max(found, kTemplateVersion) + 1; to <= target; ++to)
        applyStep(db, steps[size_t(to - kTemplateVersion - 1)], to, target);
    // A product database gets its identity when it is made; one made by
    // an older version when it is first opened.
    if (t == Template::Product) identity(db);
}

} // namespace db
