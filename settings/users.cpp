#include "settings/users.h"

#include "platform/db/database.h"

namespace settings {

bool isAdministratorId(const QString& id)
{
    return id.trimmed().compare(QLatin1String("admin"), Qt::CaseInsensitive) == 0;
}

bool deleteUser(db::Database& main, const QString& id)
{
    if (isAdministratorId(id)) return false;
    return main.exec(QStringLiteral("DELETE FROM admin WHERE ID = ?"), {id}).numRowsAffected() > 0;
}

} // namespace settings
