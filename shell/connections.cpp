#include "shell/connections.h"

#include "platform/activex/registry.h"
#include "platform/db/database.h"
#include "platform/db/failure.h"
#include "platform/db/files.h"
#include "platform/db/maintenance.h"
#include "platform/db/schema.h"
#include "platform/db/scratch.h"
#include "platform/db/set_usage.h"
#include "shell/clock.h"
#include "shell/module1.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QStandardPaths>
#include <filesystem>
#include <memory>

namespace shell {

namespace {
QString gProgramFolder;

// The open databases. Qt SQL's connection registry is gone by the time
// static objects are destroyed, so the handles belong to an object the
// application destroys (after its windows); on aboutToQuit the files are
// let go already.
struct Connections : QObject {
    std::unique_ptr<db::Database> main, product, base;
    // The entered set, held so that no other program deletes, renames or
    // clears it while we work in it.
    db::SetUsage usage;

    explicit Connections(QCoreApplication* app) : QObject(app)
    {
        if (app) connect(app, &QCoreApplication::aboutToQuit, this, [this] { closeAll(); });
    }
    void closeAll()
    {
        for (auto* d : {&main, &product, &base}) {
            try {
                if (*d) (*d)->close();
            } catch (const db::DbError&) {
                // Inside a transaction it stays open; compaction skips its file.
            }
        }
    }
};

Connections& connections()
{
    static QPointer<Connections> owner;
    // Without an application (a tool, a plain test) they live to the end.
    static Connections detached(nullptr);
    if (!QCoreApplication::instance()) return detached;
    if (!owner) owner = new Connections(QCoreApplication::instance());
    return *owner;
}

db::Database& ensure(std::unique_ptr<db::Database>& slot, const QString& path, db::Template t)
{
    if (path.isEmpty()) throw db::DbError(QStringLiteral("no account set has been entered"));
    if (!slot || slot->path() != path) {
        slot.reset();
        std::filesystem::create_directories(QFileInfo(path).absolutePath().toStdString());
        auto d = std::make_unique<db::Database>(path);
        db::applySchema(*d, t);
        // What this program's runs empty and refill is its own.
        if (t == db::Template::Main) d->keepPrivateCopies(db::mainScratchTables());
        if (t == db::Template::Product) d->keepPrivateCopies(db::productScratchTables());
        slot = std::move(d);
    }
    return *slot;
}
} // namespace

namespace {
// The failure log stands beside the operation log, in the program folder.
void useFolder(const QString& folder)
{
    gProgramFolder = folder;
    db::setFailureLog(QDir(folder).filePath(kFailureLog), &now);
}
} // namespace

QString programFolder()
{
    if (gProgramFolder.isEmpty()) useFolder(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));
    return gProgramFolder;
}

void setProgramFolder(const QString& folder)
{
    closeDatabases();
    useFolder(QDir(folder).absolutePath());
}

db::Database& mainDb() { return ensure(connections().main, module1().gMainDbPath, db::Template::Main); }
db::Database& productDb() { return ensure(connections().product, module1().gProductDbPath, db::Template::Product); }
db::Database& baseDb() { return ensure(connections().base, db::baseDbPath(programFolder()), db::Template::Base); }

void closeDatabases()
{
    Connections& c = connections();
    c.main.reset();
    c.product.reset();
    c.base.reset();
}

void releaseDatabaseFiles() { connections().closeAll(); }

QStringList databaseFiles()
{
    QStringList out;
    const Module1& m = module1();
    for (const QString& path : {m.gMainDbPath, m.gProductDbPath})
        if (!path.isEmpty() && QFileInfo::exists(path)) out << path;
    return out;
}

QString databaseFileName(const QString& path)
{
    const Module1& m = module1();
    const QString which = path == m.gProductDbPath ? QStringLiteral("商品数据文件") : QStringLiteral("数据文件");
    return QStringLiteral("账套“%1”的%2").arg(m.gSetName, which);
}

namespace {
FileFailures eachFile(const QStringList& paths, db::MaintenanceResult (*step)(const QString&))
{
    FileFailures failed;
    for (const QString& path : paths) {
        const db::MaintenanceResult r = step(path);
        if (r.outcome == db::MaintenanceResult::Outcome::Failed) failed.append({path, r});
    }
    return failed;
}
} // namespace

FileFailures maintainDatabases()
{
    releaseDatabaseFiles();
    return eachFile(databaseFiles(), db::compactIfWorthwhile);
}

FileFailures checkDatabases(const QStringList& paths) { return eachFile(paths, db::checkIntegrity); }

db::SetUsage& accountSetUsage() { return connections().usage; }

void enterAccountSet(const QString& setName)
{
    const db::AccountSetFiles f = db::accountSetFiles(programFolder(), setName);
    // Held before the paths are set: the set cannot go from under them.
    db::SetUsage usage(f.folder, QStringLiteral("Tovalin"));
    Connections& c = connections();
    // The set left behind is let go, its files with it: once no longer held
    // it may be deleted, or another made under its name, and a connection
    // kept by path would write into that.
    if (usage.folder() != c.usage.folder()) {
        c.main.reset();
        c.product.reset();
    }
    c.usage = std::move(usage);
    Module1& m = module1();
    m.gSetName = setName;
    m.gSetFolder = f.folder;
    m.gMainDbPath = f.mainDb;
    m.gProductDbPath = f.productDb;
    // The stock-alarm control reaches the product database as "products".
    activex::setDataSource(QStringLiteral("products"), f.productDb);
}

} // namespace shell
