/*
 * Gives a program its own TEMP copies of the scratch tables and tracks who last filled the ones
 * that stay in the file. makePrivateCopies reads each table's definition from the file, has
 * privateCopySql rewrite it and runs the result, then registers the connection in a process-wide
 * map that privateCopiesHolder searches by path and forgetPrivateCopies clears. For the kept
 * tables, markFilledHere writes this process's id to scratch_fill and filledHere compares it with
 * thisProgram. A mutex guards the map, while the marks live in the database and are shared between
 * programs.
 */
#include "platform/db/scratch.h"

#include "platform/db/database.h"

#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QUuid>

namespace db {

// makePrivateCopies throws on a name the file lacks, so a table added to this list must exist in
// the main database too.
const QStringList& mainScratchTables()
{
    static const QStringList tables = {
        // print tables
        QStringLiteral("report_head"), QStringLiteral("report_body"),
        // reversal scratch
        QStringLiteral("chonghong_in_company"), QStringLiteral("chonghong_in_zgorsaler"),
        QStringLiteral("chonghong_out_zgorsaler"), QStringLiteral("chonghong_out_company"),
        QStringLiteral("chonghong_back_zgorsaler"), QStringLiteral("chonghong_diaohuo_zgorsaler"),
        // combined queries and the transfer reference
        QStringLiteral("cg_query"), QStringLiteral("query_zhuangui"), QStringLiteral("query_saler"),
        QStringLiteral("query_zhuangui_sale"), QStringLiteral("query_saler_sale"), QStringLiteral("query_work"),
        QStringLiteral("query_company_back"), QStringLiteral("query_zhuangui_back"), QStringLiteral("query_saler_back"),
        QStringLiteral("query_zhuangui_diaohuo"), QStringLiteral("query_saler_diaohuo"),
        QStringLiteral("zhuangui_reference"),
        // line queries, multi-barcode queries and rankings
        QStringLiteral("cg_query_sort"), QStringLiteral("query_zhuangui_sort"), QStringLiteral("query_saler_sort"),
        QStringLiteral("query_work_sort"), QStringLiteral("query_zhuangui_sale_sort"),
        QStringLiteral("query_saler_sale_sort"), QStringLiteral("company_back_sort"),
        QStringLiteral("zhuangui_back_sort"), QStringLiteral("saler_back_sort"),
        QStringLiteral("query_zhuangui_diaohuo_sort"), QStringLiteral("query_saler_diaohuo_sort"),
        // trend charts
        QStringLiteral("cycg_temp_report_in"), QStringLiteral("zhuangui_temp_report_in"),
        QStringLiteral("saler_temp_report_in"), QStringLiteral("zhuangui_temp_report_sale"),
        QStringLiteral("work_temp_report_sale"), QStringLiteral("saler_temp_report_sale"),
        QStringLiteral("zhuangui_diaohuo_temp_report"), QStringLiteral("saler_diaohuo_temp_report"),
        QStringLiteral("zhuangui_temp_report_back"), QStringLiteral("saler_temp_report_back"),
        QStringLiteral("company_temp_report_back"),
        // stock statistics, barcode traces, the settings query
        QStringLiteral("company_kc"), QStringLiteral("zhuangui_kc"), QStringLiteral("saler_kc"),
        QStringLiteral("history_query"), QStringLiteral("zhuangui_kc_sale"), QStringLiteral("safesetquery"),
        QStringLiteral("safequery"),
        // statements
        QStringLiteral("company_in_cwtable_sort"), QStringLiteral("company_ysk_zhuangui_sort"),
        QStringLiteral("company_ysk_saler_sort"), QStringLiteral("company_ysk_work_sort"),
        QStringLiteral("zhuangui_yfk_company_sort"), QStringLiteral("zhuangui_ysk_saler_sort"),
        QStringLiteral("saler_yfk_company_sort"), QStringLiteral("saler_ysk_sale_sort"),
        // the distributor exchange window
        QStringLiteral("saler_huanhuo_body"), QStringLiteral("saler_huanhuo_tui_temp"),
        QStringLiteral("saler_huanhuo_jin_temp"),
    };
    return tables;
}

const QStringList& productScratchTables()
{
    // The VIP purchase query's result and today's birthday members; the
    // POS server reads neither.
    static const QStringList tables = {QStringLiteral("sale_sort"), QStringLiteral("shengri_name")};
    return tables;
}

namespace {

QMutex gHoldersLock;
// The pointers are not owned: an entry must be removed before its connection goes away.
QHash<QString, Database*> gHolders; // by the file's absolute path

// Makes relative and absolute spellings of a path meet in one key; symbolic links are not
// resolved.
QString fileKey(const QString& path) { return QFileInfo(path).absoluteFilePath(); }

} // namespace

// Only the anchored head of the statement is replaced, so the name, columns and collations pass
// through untouched. A statement matching neither pattern comes back unchanged.
QString privateCopySql(const QString& createSql)
{
    static const QRegularExpression table(QStringLiteral("^\\s*CREATE\\s+TABLE\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression index(
        QStringLiteral("^\\s*CREATE\\s+(UNIQUE\\s+)?INDEX\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?"),
        QRegularExpression::CaseInsensitiveOption);
    QString out = createSql;
    if (table.match(out).hasMatch()) return out.replace(table, QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS "));
    // CREATE UNIQUE INDEX i ON t(a) becomes CREATE UNIQUE INDEX IF NOT EXISTS temp.i ON t(a); for
    // a plain index \1 is empty. The schema goes on the index name because SQLite looks for the
    // indexed table in that same schema, here the TEMP copy.
    return out.replace(index, QStringLiteral("CREATE \\1INDEX IF NOT EXISTS temp."));
}

void makePrivateCopies(Database& db, const QStringList& tables)
{
    for (const QString& table : tables) {
        // SQLite lists TEMP tables in a catalog of their own, so main.sqlite_master still gives
        // the file's definition once a copy of the same name exists.
        const QVariant sql = db.value(
            QStringLiteral("SELECT sql FROM main.sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"), {table});
        if (sql.isNull()) throw DbError(QStringLiteral("scratch table %1 missing from %2").arg(table, db.path()));
        db.run(privateCopySql(sql.toString()));
        // Indexes that SQLite builds itself for PRIMARY KEY and UNIQUE have a null sql; the copied
        // CREATE TABLE makes them again.
        for (const QVariantList& index :
             db.rows(QStringLiteral("SELECT sql FROM main.sqlite_master WHERE type = 'index' AND tbl_name = ? "
                                    "COLLATE NOCASE AND sql IS NOT NULL"),
                     {table}))
            db.run(privateCopySql(index.at(0).toString()));
    }
    // Registered only after the loop, so a throw above adds no entry. A later connection to the
    // same file replaces the earlier one.
    QMutexLocker lock(&gHoldersLock);
    gHolders.insert(fileKey(db.path()), &db);
}

void forgetPrivateCopies(Database* db)
{
    QMutexLocker lock(&gHoldersLock);
    // Searches by pointer, not path, and never dereferences it, so a connection being destroyed
    // can be passed.
    for (auto it = gHolders.begin(); it != gHolders.end();)
        it = it.value() == db ? gHolders.erase(it) : std::next(it);
}

Database* privateCopiesHolder(const QString& path)
{
    QMutexLocker lock(&gHoldersLock);
    // The lock covers the lookup alone; the result is usable only while that connection lives.
    return gHolders.value(fileKey(path));
}

const QString& thisProgram()
{
    static const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return id;
}

const QStringList& keptScratchTables()
{
    static const QStringList tables = {QStringLiteral("company_padian"), QStringLiteral("zhuangui_padian"),
                                       QStringLiteral("saler_padian"), QStringLiteral("Bar_Temp")};
    return tables;
}

void markFilledHere(Database& db, const QString& table)
{
    if (!keptScratchTables().contains(table, Qt::CaseInsensitive)) return;
    // The upsert keeps one row per table, naming its last filler, and needs scratch to be unique.
    // The name is lowercased here and in filledHere, so Bar_Temp and bar_temp share a mark.
    db.run(QStringLiteral("INSERT INTO scratch_fill (scratch, program) VALUES (?, ?) "
                          "ON CONFLICT (scratch) DO UPDATE SET program = excluded.program"),
           {table.toLower(), thisProgram()});
}

bool filledHere(Database& db, const QString& table)
{
    // A table without a mark gives an empty string, which never equals the id, so the answer is
    // false.
    return db.value(QStringLiteral("SELECT program FROM scratch_fill WHERE scratch = ?"), {table.toLower()}).toString() ==
           thisProgram();
}

} // namespace db
