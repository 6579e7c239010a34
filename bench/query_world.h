// What the query benchmarks' generated worlds share: an account set with
// generated master data, entered; prepared inserts run with bound values;
// heads spread over three months with every other one posted.
#pragma once

#include "bench/generator.h"
#include "bench/lite.h"
#include "bench/table_check.h"
#include "platform/db/database.h"
#include "platform/db/files.h"
#include "shell/connections.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

// Binds the values in order and runs the prepared statement; a failure throws.
inline void exec(QSqlQuery& q, const QVariantList& args)
{
    for (int i = 0; i < args.size(); ++i) q.bindValue(i, args[i]);
    if (!q.exec()) throw std::runtime_error(q.lastError().text().toStdString());
}

// The bare query statements' column lists: the line table's columns the
// work table holds too (read from the schema), comma-separated, each as
// `as` gives it (the column itself by default).
inline std::string sharedColumns(lite::Connection& c, const std::string& line, const std::string& work,
                                 const std::function<std::string(const std::string&)>& as = {})
{
    const std::vector<std::string> into = tableColumns(c.handle(), work);
    std::string out;
    for (const std::string& col : tableColumns(c.handle(), line))
        if (std::find(into.begin(), into.end(), col) != into.end()) out += (out.empty() ? "" : ",") + (as ? as(col) : col);
    return out;
}
inline std::string fromLine(const std::string& column) { return "l." + column; }

// Makes the account set "bench" in `folder` with `articles` generated
// articles, enters it and gives the price list's barcodes in order.
inline std::vector<QVariantList> enterGeneratedSet(const QString& folder, int articles)
{
    shell::setProgramFolder(folder);
    const auto files = db::createAccountSetFiles(folder, "bench");
    Volume v;
    v.articles = articles;
    generateMasterData(files.mainDb, files.productDb, 1, v);
    shell::enterAccountSet("bench");
    return shell::productDb().rows("SELECT Barcode FROM bar ORDER BY Barcode");
}

// The date and posting state of the h-th generated head.
inline QString headDate(int h) { return QStringLiteral("2026-0%1-%2").arg(3 + h % 3).arg(10 + h % 18); }
inline QVariant headFlag(int h) { return h % 2 ? QVariant(QStringLiteral("是")) : QVariant(); }

} // namespace bench
