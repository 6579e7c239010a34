/*
 * Reads and writes the user rows of the `admin` table, trimming the IDs callers give before they
 * are looked up or stored. A dialog first asks check() for the first objection to its entry, then
 * calls add() or update(). Those two test the ID again inside their own transaction, because
 * another program may have stored it since. The rights travel as an array whose order has to match
 * the right columns.
 */
#include "accounts/users.h"

#include "accounts/user_password.h"
#include "platform/db/database.h"

#include <QSqlRecord>
#include <QStringList>

namespace accounts {

namespace {
constexpr int kShortPassword = 6;

QString trimmedId(const QString& id) { return id.trimmed(); }
} // namespace

// Ok falls out of the switch and gives an empty string, so a caller tests the value for Ok rather
// than showing the text.
QString userCheckMessage(UserCheck c)
{
    switch (c) {
    case UserCheck::GroupEmpty: return QStringLiteral("用户组不能为空！");
    case UserCheck::IdEmpty: return QStringLiteral("ID号不能为空！");
    case UserCheck::ShortPassword: return kShortPasswordQuestion;
    case UserCheck::PasswordsDiffer: return QStringLiteral("密码不对,请核实！");
    case UserCheck::IdExists: return QStringLiteral("该ID号已存在，请重定！");
    case UserCheck::AdminRenamed: return QStringLiteral("管理员admin的ID号不能修改！");
    case UserCheck::Ok: break;
    }
    return {};
}

Users::Users(db::Database& main) : db_(main) {}

// A missing administrator row is told apart from a wrong password, since no typed password could
// succeed without that row.
Users::RightsPassword Users::checkRightsPassword(const QString& typed)
{
    const auto row = db_.first(QStringLiteral("SELECT PASSWORD FROM admin WHERE ID = ?"), {kAdminId});
    if (!row) return RightsPassword::NoAdmin;
    return userPasswordMatches(typed, row->value(0).toString()) ? RightsPassword::Right : RightsPassword::Wrong;
}

std::optional<UserRecord> Users::find(const QString& id)
{
    const auto row = db_.first(QStringLiteral("SELECT * FROM admin WHERE ID = ?"), {trimmedId(id)});
    if (!row) return std::nullopt;
    // The columns are read by name because SELECT * fixes no order here; the whole row goes to
    // rightsOf(), which needs the right columns as well.
    return UserRecord{row->value(QStringLiteral("ID")).toString(), row->value(QStringLiteral("NAME")).toString(),
                      row->value(QStringLiteral("group")).toString(), rightsOf(*row)};
}

bool Users::idTaken(const QString& id, const QString& except)
{
    const QString wanted = trimmedId(id);
    // A row does not collide with itself: with `except` "Anna", the wanted ID " anna " is free
    // without a query. An empty `except`, as on an add, leaves nothing out.
    if (!except.isEmpty() && wanted.compare(except.trimmed(), Qt::CaseInsensitive) == 0) return false;
    return db_.value(QStringLiteral("SELECT COUNT(*) FROM admin WHERE ID = ?"), {wanted}).toInt() > 0;
}

int Users::count() { return db_.value(QStringLiteral("SELECT COUNT(*) FROM admin")).toInt(); }

UserCheck Users::check(const UserEntry& e, bool isAdd, const QString& selectedId, bool shortPasswordAccepted)
{
    if (e.group.trimmed().isEmpty()) return UserCheck::GroupEmpty;
    if (trimmedId(e.id).isEmpty()) return UserCheck::IdEmpty;
    const QString password = keptPassword(e.password);
    // An empty password skips the length test. "abc" confirmed as "abd" first gives ShortPassword;
    // once that is accepted, the next call gives PasswordsDiffer.
    if (!password.isEmpty() && password.size() < kShortPassword && !shortPasswordAccepted)
        return UserCheck::ShortPassword;
    if (password != keptPassword(e.confirm)) return UserCheck::PasswordsDiffer;
    // The same test on an edit, so that a rename cannot make two rows of one ID.
    if (idTaken(e.id, isAdd ? QString() : selectedId)) return UserCheck::IdExists;
    if (!isAdd && selectedId.trimmed().compare(kAdminId, Qt::CaseInsensitive) == 0
        && trimmedId(e.id).compare(kAdminId, Qt::CaseInsensitive) != 0)
        return UserCheck::AdminRenamed;
    return UserCheck::Ok;
}

void Users::add(const UserRecord& u, const QString& password)
{
    // The values bind by position: the four fixed columns first, then one 0 or 1 per right, so
    // rightColumnList() must name the rights in array order.
    QVariantList values{trimmedId(u.id), u.name, hashUserPassword(password), u.group};
    QString marks;
    for (bool r : u.rights) {
        values << int(r);
        marks += QStringLiteral(",?");
    }
    db::Transaction tx(db_);
    // Tested after the transaction has begun and before the insert; the throw leaves it
    // uncommitted, with nothing written.
    if (idTaken(u.id)) throw UserRefused(UserCheck::IdExists);
    db_.exec(QStringLiteral("INSERT INTO admin (ID, NAME, PASSWORD, \"group\", %1) VALUES (?,?,?,?%2)")
                 .arg(rightColumnList(), marks),
             values);
    tx.commit();
}

bool Users::update(const QString& selectedId, const UserRecord& u, const QString& password,
                   const std::optional<UserRecord>& read)
{
    db::Transaction tx(db_);
    const auto stored = find(selectedId);
    // The comparison covers ID, name, group and rights, the fields of UserRecord. It runs in the
    // same transaction as the update, so it judges the row about to be overwritten.
    if (!stored || (read && *stored != *read)) return false;
    if (idTaken(u.id, selectedId)) throw UserRefused(UserCheck::IdExists);
    // `sets` and `values` grow in step, one mark per value. With name and password left empty, the
    // statement binds kRightCount + 3 values: the new ID, the group, the rights and the selected
    // ID.
    QStringList sets{QStringLiteral("ID = ?")};
    QVariantList values{trimmedId(u.id)};
    if (!u.name.isEmpty()) {
        sets << QStringLiteral("NAME = ?");
        values << u.name;
    }
    if (!keptPassword(password).isEmpty()) {
        sets << QStringLiteral("PASSWORD = ?");
        values << hashUserPassword(password);
    }
    sets << QStringLiteral("\"group\" = ?");
    values << u.group;
    for (std::size_t i = 0; i < kRightCount; ++i) {
        sets << QString::fromLatin1(kRights[i].column) + QStringLiteral(" = ?");
        values << int(u.rights[i]);
    }
    // Bound last because the mark in WHERE follows those in SET. It is the old ID, under which the
    // row is still stored when the ID itself changes.
    values << trimmedId(selectedId);
    db_.exec(QStringLiteral("UPDATE admin SET %1 WHERE ID = ?").arg(sets.join(QStringLiteral(", "))), values);
    tx.commit();
    return true;
}

// True means that the delete ran, even if no row had the ID.
bool Users::remove(const QString& id)
{
    if (trimmedId(id).compare(kAdminId, Qt::CaseInsensitive) == 0) return false;
    db_.exec(QStringLiteral("DELETE FROM admin WHERE ID = ?"), {trimmedId(id)});
    return true;
}

// Takes a finished hash and stores it as given, whereas add() hashes a plain password.
void Users::addAdministrator(const QString& passwordHash)
{
    QVariantList values{kAdminId, QStringLiteral("管理员"), passwordHash, kAdminGroup};
    QString marks;
    for (std::size_t i = 0; i < kRightCount; ++i) {
        values << 1;
        marks += QStringLiteral(",?");
    }
    db_.exec(QStringLiteral("INSERT INTO admin (ID, NAME, PASSWORD, \"group\", %1) VALUES (?,?,?,?%2)")
                 .arg(rightColumnList(), marks),
             values);
}

} // namespace accounts
