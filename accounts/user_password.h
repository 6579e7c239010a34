// A user's password as the program keeps it: without leading and trailing
// blanks. The login, the rights prompt and every dialog that sets a
// password (user dialog, new account set, clearing the data) go through
// these, so a password typed with blanks around it matches everywhere.
#pragma once

#include <QString>

namespace accounts {

QString keptPassword(const QString& typed);
QString hashUserPassword(const QString& typed);
bool userPasswordMatches(const QString& typed, const QString& hash);

inline const QString kPasswordBlanksRule = QStringLiteral("密码前后的空格不计入密码。");

} // namespace accounts
