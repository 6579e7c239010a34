// What the query benchmarks' generated worlds share: an account set with
// generated master data, entered; prepared inserts run with bound values;
// heads spread over three months with every other one posted.
#pragma once

#include "bench/generator.h"
#include "platform/db/database.h"
#include "platform/db/files.h"
#include "shell/connections.h"

#include <QSqlError>
#include <QSqlQuery>
#include <stdexcept>
#include <vector>

namespace bench {

// Binds the values in order and runs the prepared statement; a failure throws.
inline void exec(QSqlQuery& q, const QVariantList& args)
{
    for (int i = 0; i < args.size(); ++i) q.bindValue(i, args[i]);
    if (!q.exec()) throw std::runtime_error(q.lastError().text().toStdString());
}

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
