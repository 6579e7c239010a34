/*
 * Collects traced SQL text in a list.
 */
#include "testkit/statement_log.h"

namespace testkit {

// The callback captures this, so statements is declared before trace_ to outlive it.
StatementLog::StatementLog(db::Database& db) : trace_(db, [this](const QString& sql) { statements << sql; }) {}

} // namespace testkit
