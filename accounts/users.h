// The users of an account set (`admin` in its main database) and the checks
// the user dialogs make before a change. IDs compare without regard to
// case; the administrator row "admin" holds the rights password.
#pragma once

#include "accounts/rights.h"

#include <QString>
#include <optional>

#include "platform/db/database.h"

namespace accounts {

inline const QString kAdminId = QStringLiteral("admin");

struct UserRecord {
    QString id;
    QString name;
    QString group;
    UserRights rights{};
    bool operator==(const UserRecord&) const = default;
};

// What the user dialog holds when OK is pressed.
struct UserEntry {
    QString id;
    QString name;
    QString password;
    QString confirm;
    QString group;
};

// The user dialog's checks, in the order they are made.
enum class UserCheck { Ok, GroupEmpty, IdEmpty, ShortPassword, PasswordsDiffer, IdExists, AdminRenamed };
QString userCheckMessage(UserCheck c);

inline const QString kShortPasswordQuestion =
    QStringLiteral("为了您的密码不易被他人破解，密码最好不要少于六位！是否重设密码？");
inline const QString kShortPasswordTitle = QStringLiteral("友情提示...");

// A user write that its checks refuse inside its transaction (another
// administrator stored the ID meanwhile): the message is the dialog's text.
class UserRefused : public db::DbError {
public:
    explicit UserRefused(UserCheck c) : db::DbError(userCheckMessage(c), db::Cause::Told), check(c) {}
    UserCheck check;
};

class Users {
public:
    explicit Users(db::Database& main);

    enum class RightsPassword { NoAdmin, Wrong, Right };
    // The typed rights password against the administrator's hash, both
    // without leading and trailing blanks (user_password.h).
    RightsPassword checkRightsPassword(const QString& typed);

    std::optional<UserRecord> find(const QString& id);
    // Whether another row than `except` has the ID.
    bool idTaken(const QString& id, const QString& except = {});
    int count();

    // `shortPasswordAccepted`: the user answered No to the short-password
    // question, so that check is passed. For an edit, `selectedId` is the row
    // being changed.
    UserCheck check(const UserEntry& e, bool isAdd, const QString& selectedId, bool shortPasswordAccepted);

    // Adds a row; the password is stored as its hash (an empty one too, so
    // that the user logs in with an empty password). Throws UserRefused when
    // the ID is taken by then.
    void add(const UserRecord& u, const QString& password);
    // Writes the row whose ID is `selectedId`; an empty name or password
    // keeps the stored one. False when there is no such row, or when it is
    // no longer stored as `read` (the dialog's read; nothing: not compared);
    // UserRefused when another row has taken the new ID by then.
    bool update(const QString& selectedId, const UserRecord& u, const QString& password,
                const std::optional<UserRecord>& read = std::nullopt);
    // Removes a user; the administrator row is never removed (false then).
    bool remove(const QString& id);

    // Adds the administrator "admin" with every right.
    void addAdministrator(const QString& passwordHash);

private:
    db::Database& db_;
};

} // namespace accounts
