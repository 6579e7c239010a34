/*
 * Reads a user's rights by walking kRights, so the table alone decides which columns count.
 */
#include "accounts/rights.h"

#include <QSqlRecord>
#include <QVariant>
#include <QStringList>

namespace accounts {

QString rightColumnList()
{
    QStringList cols;
    for (const RightDescriptor& r : kRights) cols << QString::fromLatin1(r.column);
    return cols.join(u',');
}

UserRights rightsOf(const QSqlRecord& row)
{
    UserRights out{};
    // The stored values without their gates; NULL counts as not granted.
    for (std::size_t i = 0; i < kRightCount; ++i) out[i] = row.value(QString::fromLatin1(kRights[i].column)).toInt() != 0;
    return out;
}

void applyRights(const QSqlRecord& row, Module1& m)
{
    const auto has = [&](const char* col) { return row.value(QString::fromLatin1(col)).toInt() != 0; };
    // With jxs = 1 and baselook = 0 the flag becomes false, although rightsOf still reports jxs as
    // set.
    for (const RightDescriptor& r : kRights) m.*(r.flag) = has(r.column) && (!r.gate || has(r.gate));
    m.gIsAdmin = row.value(QStringLiteral("group")).toString().trimmed() == kAdminGroup
              || row.value(QStringLiteral("NAME")).toString().trimmed() == kSuperUserName;
}

} // namespace accounts
