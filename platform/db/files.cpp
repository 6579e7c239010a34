/*
 * Turns Jet-style names into SQLite paths and builds an account set's two databases. The path
 * functions only compose strings and touch no disk, so a returned path says nothing about whether
 * the file exists. Creation refuses a clashing name, makes the folder, then opens each file and
 * applies its template.
 */
#include "platform/db/files.h"

#include "platform/db/database.h"
#include "platform/db/schema.h"

#include <QDir>
#include <filesystem>

namespace db {

QString dbFile(const QString& folder, const QString& jetName)
{
    QString base = jetName;
    // At most one suffix comes off, whatever its case: "Base.MDB" gives "Base.db", but "a.db.mdb"
    // gives "a.db.db".
    for (const char* ext : {".mdb", ".db"}) {
        if (base.endsWith(QLatin1String(ext), Qt::CaseInsensitive)) {
            base.chop(qsizetype(qstrlen(ext)));
            break;
        }
    }
    return QDir(folder).filePath(base + QStringLiteral(".db"));
}

bool mainFileIsProductFile(const QString& setName)
{
    // Compared without case: on a folder that ignores it (a copy on another
    // file system) "Product.db" is "product.db".
    return dbFile(QString(), setName).compare(dbFile(QString(), QStringLiteral("product")), Qt::CaseInsensitive) == 0;
}

QString dataFolder(const QString& programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("data"));
}

QString baseDbPath(const QString& programFolder)
{
    return dbFile(dataFolder(programFolder), QStringLiteral("base"));
}

AccountSetFiles accountSetFiles(const QString& programFolder, const QString& setName)
{
    AccountSetFiles f;
    f.folder = QDir(dataFolder(programFolder)).filePath(setName);
    f.mainDb = dbFile(f.folder, setName);
    f.productDb = dbFile(f.folder, QStringLiteral("product"));
    return f;
}

AccountSetFiles createAccountSetFiles(const QString& programFolder, const QString& setName)
{
    if (mainFileIsProductFile(setName))
        throw DbError(QStringLiteral("set %1 would keep both databases in one file").arg(setName));
    const QString folder = accountSetFiles(programFolder, setName).folder;
    // An existing folder is no error here; a real failure throws
    // std::filesystem::filesystem_error, which a handler for DbError does not catch.
    std::filesystem::create_directories(folder.toStdString());
    return createAccountSetFilesIn(folder, setName);
}

AccountSetFiles createAccountSetFilesIn(const QString& folder, const QString& setName)
{
    // Checked again because callers may enter here directly; with "Product.mdb" both templates
    // would land in one file.
    if (mainFileIsProductFile(setName))
        throw DbError(QStringLiteral("set %1 would keep both databases in one file").arg(setName));
    AccountSetFiles f;
    f.folder = folder;
    f.mainDb = dbFile(folder, setName);
    f.productDb = dbFile(folder, QStringLiteral("product"));
    {
        // The block ends this connection's object before the product database is opened.
        Database main(f.mainDb);
        applySchema(main, Template::Main);
    }
    {
        Database product(f.productDb);
        applySchema(product, Template::Product);
    }
    return f;
}

} // namespace db
