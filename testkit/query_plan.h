// The plan SQLite makes for a statement: the detail column of EXPLAIN QUERY
// PLAN, step by step, with the statement's own values bound.
#pragma once

#include "platform/db/database.h"

#include <QStringList>

namespace testkit {

inline QStringList queryPlan(db::Database& db, const QString& sql, const QVariantList& values = {})
{
    QStringList steps;
    for (const auto& r : db.rows(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, values)) steps << r.at(3).toString();
    return steps;
}

} // namespace testkit
