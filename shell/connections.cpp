#include "shell/connections.h"

#include "platform/db/database.h"
#include "platform/db/files.h"
#include "platform/db/schema.h"
#include "shell/module1.h"

#include <QDir>
#include <QStandardPaths>
#include <filesystem>
#include <memory>

namespace shell {

namespace {
QString gProgramFolder;

struct Open {
    std::unique_ptr<db::Database> db;
};
Open gMain, gProduct, gBase;

db::Database& ensure(Open& slot, const QString& path, db::Template t)
{
    if (path.isEmpty()) throw db::DbError(QStringLiteral("no account set has been entered"));
    if (!slot.db || slot.db->path() != path) {
        slot.db.reset();
        std::filesystem::create_directories(QFileInfo(path).absolutePath().toStdString());
        auto d = std::make_unique<db::Database>(path);
        db::applySchema(*d, t);
        slot.db = std::move(d);
    }
    return *slot.db;
}
} // namespace

QString programFolder()
{
    if (gProgramFolder.isEmpty())
        gProgramFolder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    return gProgramFolder;
}

void setProgramFolder(const QString& folder)
{
    closeDatabases();
    gProgramFolder = QDir(folder).absolutePath();
}

db::Database& mainDb() { return ensure(gMain, module1().gMainDbPath, db::Template::Main); }
db::Database& productDb() { return ensure(gProduct, module1().gProductDbPath, db::Template::Product); }
db::Database& baseDb() { return ensure(gBase, db::baseDbPath(programFolder()), db::Template::Base); }

void closeDatabases()
{
    gMain.db.reset();
    gProduct.db.reset();
    gBase.db.reset();
}

void enterAccountSet(const QString& setName)
{
    const db::AccountSetFiles f = db::accountSetFiles(programFolder(), setName);
    Module1& m = module1();
    m.gSetName = setName;
    m.gSetFolder = f.folder;
    m.gMainDbPath = f.mainDb;
    m.gProductDbPath = f.productDb;
}

} // namespace shell
