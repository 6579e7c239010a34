#include "settings/users.h"

#include "accounts/users.h"

namespace settings {

bool isAdministratorId(const QString& id)
{
    return id.trimmed().compare(accounts::kAdminId, Qt::CaseInsensitive) == 0;
}

} // namespace settings
