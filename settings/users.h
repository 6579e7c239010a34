// The user requests the users page hands over, and the administrator check.
// The page writes nothing itself: it sets one pending flag of the shared
// state and opens the rights-password prompt `zhangtaopassfrm` of the
// accounts side, which carries the request out with the user dialogs.
#pragma once

#include <QString>

namespace settings {

enum class UserRequest { Add, Modify, Delete };

// The administrator's row, whatever the case of its ID ("admin", "Admin").
bool isAdministratorId(const QString& id);

} // namespace settings
