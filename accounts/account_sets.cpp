#include "accounts/account_sets.h"

#include "accounts/login.h"
#include "accounts/operation_log.h"
#include "accounts/user_password.h"
#include "accounts/users.h"
#include "platform/db/database.h"
#include "platform/db/files.h"
#include "platform/db/set_usage.h"
#include "platform/secret/secret.h"
#include "shell/clock.h"
#include "shell/connections.h"
#include "shell/module1.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace accounts {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxNameLength = 64;

// Whether the name can be a single folder name under the data folder.
QString nameShapeProblem(const QString& name)
{
    if (name.isEmpty()) return kNameEmpty;
    if (name.size() > kMaxNameLength) return kNameTooLong;
    if (name == u"." || name.contains(QStringLiteral("..")) || name.contains(u'/') || name.contains(u'\\')
        || name.contains(u':'))
        return kNameInvalid;
    for (QChar c : name)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format) return kNameInvalid;
    return {};
}

fs::path toPath(const QString& s) { return fs::path(s.toStdString()); }

QString failed(const QString& what, const std::exception& e)
{
    return what + QString::fromUtf8(e.what());
}

// Moves a set's files from one name to the other, as far as they have not
// moved yet: the folder, then the main file's journals and the main file
// last, so that a main file under the new name always has its journals
// beside it. Run again after a kill, it does the rest.
void moveSetFiles(const QString& programFolder, const QString& from, const QString& to)
{
    const db::AccountSetFiles a = db::accountSetFiles(programFolder, from);
    const db::AccountSetFiles b = db::accountSetFiles(programFolder, to);
    if (QFileInfo::exists(a.folder) && !QFileInfo::exists(b.folder)) fs::rename(toPath(a.folder), toPath(b.folder));
    const QString oldMain = QDir(b.folder).filePath(QFileInfo(a.mainDb).fileName());
    for (const char* suffix : {"-wal", "-shm", "-journal", ""}) {
        const QString oldFile = oldMain + QLatin1String(suffix);
        const QString newFile = b.mainDb + QLatin1String(suffix);
        if (QFileInfo::exists(oldFile) && !QFileInfo::exists(newFile)) fs::rename(toPath(oldFile), toPath(newFile));
    }
}

// The set's folder locked wherever it is among `folders` (a rename moves it
// from the last name to the first meanwhile). Null when another program has
// it: the one changing it, still at work, or one in the set. A claim without
// a folder when there is none.
std::unique_ptr<db::SetClaim> claimWhereItIs(const QStringList& folders)
{
    std::unique_ptr<db::SetClaim> claim;
    for (int round = 0; round < 3; ++round) {
        for (const QString& folder : folders) {
            claim = std::make_unique<db::SetClaim>(folder);
            if (!claim->claimed()) return nullptr;
            if (claim->hasFolder()) return claim;
        }
    }
    return claim;
}

} // namespace

QString setInUseMessage(const std::vector<db::SetHolder>& holders, const QString& refused)
{
    if (holders.empty()) return QStringLiteral("该账套正在使用中，") + refused;
    QStringList who;
    for (const db::SetHolder& h : holders) who << QStringLiteral("%1 (进程 %2)").arg(h.program).arg(h.pid);
    return QStringLiteral("该账套正在被 %1 使用，").arg(who.join(u'、')) + refused;
}

AccountSets::AccountSets(db::Database& base, QString programFolder) : base_(base), folder_(std::move(programFolder)) {}

QString AccountSets::checkNewName(const QString& name, const QString& except)
{
    if (const QString p = nameShapeProblem(name); !p.isEmpty()) return p;
    if (db::mainFileIsProductFile(name)) return kNameReserved;
    const QString same = storedName(name);
    if (!same.isEmpty() && same.compare(except, Qt::CaseInsensitive) != 0) return kNameExists;
    return {};
}

std::vector<AccountSet> AccountSets::list()
{
    finishInterrupted();
    std::vector<AccountSet> out;
    for (const QVariantList& r : base_.rows(QStringLiteral("SELECT name, date, flag FROM zhangtao ORDER BY rowid")))
        out.push_back({r[0].toString(), r[1].toString(), r[2].toString() == kChosenFlag});
    return out;
}

QString AccountSets::chosen()
{
    return base_.value(QStringLiteral("SELECT name FROM zhangtao WHERE flag = ? ORDER BY rowid"), {kChosenFlag}).toString();
}

bool AccountSets::exists(const QString& name) { return !storedName(name).isEmpty(); }

QString AccountSets::storedName(const QString& name)
{
    return base_.value(QStringLiteral("SELECT name FROM zhangtao WHERE name = ?"), {name.trimmed()}).toString();
}

bool AccountSets::inUse(const QString& name) const
{
    return !module1().gSetName.isEmpty() && module1().gSetName.compare(name, Qt::CaseInsensitive) == 0;
}

bool AccountSets::checkSetPassword(const QString& name, const QString& typed)
{
    const QString stored = base_.value(QStringLiteral("SELECT password FROM zhangtao WHERE name = ?"), {name}).toString();
    if (stored.isEmpty()) return typed.isEmpty();
    return secret::verifyPassword(typed, stored);
}

QString AccountSets::logDone(const QString& operation, const QString& name)
{
    try {
        OperationLog(folder_).append(operation, name, currentUserId());
    } catch (const std::exception& e) {
        return failed(QStringLiteral("操作已完成，但操作日志无法写入："), e);
    }
    return {};
}

QString AccountSets::create(const NewAccountSet& set)
{
    const QString name = set.name.trimmed();
    if (const QString p = checkNewName(name); !p.isEmpty()) return p;
    if (keptPassword(set.adminPassword).isEmpty()) return kAdminPasswordEmpty;
    return createHashed(name, set.setPassword.isEmpty() ? QString() : secret::hashPassword(set.setPassword),
                        hashUserPassword(set.adminPassword));
}

QString AccountSets::createHashed(const QString& rawName, const QString& setPasswordHash, const QString& adminPasswordHash)
{
    finishInterrupted();
    const QString name = rawName.trimmed();
    if (const QString p = checkNewName(name); !p.isEmpty()) return p;
    const db::AccountSetFiles files = db::accountSetFiles(folder_, name);
    // A folder left from elsewhere is not adopted: its data would become the new set's.
    if (QFileInfo::exists(files.folder)) return kFolderExists;
    bool madeFolder = false;
    try {
        db::Transaction tx(base_);
        base_.exec(QStringLiteral("INSERT INTO zhangtao (name, path, date, password, flag) VALUES (?, ?, ?, ?, '')"),
                   {name, name, shell::today().toString(Qt::ISODate), setPasswordHash});
        // Made here, or it is another's (a set renamed to this name meanwhile).
        if (!QDir().mkdir(files.folder)) throw db::DbError(kFolderExists);
        madeFolder = true;
        db::createAccountSetFiles(folder_, name);
        {
            db::Database main(files.mainDb);
            Users(main).addAdministrator(adminPasswordHash);
        }
        tx.commit();
    } catch (const std::exception& e) {
        std::error_code ignored;
        if (madeFolder) fs::remove_all(toPath(files.folder), ignored);
        return failed(QStringLiteral("新建账套失败："), e);
    }
    return logDone(QStringLiteral("新建账套"), name);
}

QString AccountSets::rename(const QString& rawName, const QString& rawNewName, const QString& setPassword)
{
    finishInterrupted();
    const QString name = storedName(rawName);
    if (name.isEmpty()) return kNoSuchSet;
    if (inUse(name)) return kSetInUse;
    if (!checkSetPassword(name, setPassword)) return kWrongSetPassword;
    const QString newName = rawNewName.trimmed();
    if (const QString p = checkNewName(newName, name); !p.isEmpty()) return p;
    if (newName == name) return {};
    if (!nameShapeProblem(name).isEmpty()) return kNameInvalid; // a tampered row: its folder is not touched

    const db::AccountSetFiles from = db::accountSetFiles(folder_, name);
    const QString toFolder = db::accountSetFiles(folder_, newName).folder;
    const bool caseOnly = name.compare(newName, Qt::CaseInsensitive) == 0;
    if (!caseOnly && QFileInfo::exists(toFolder)) return kFolderExists;
    // Ours until the files have their new names: nobody opens the set
    // meanwhile, and a repair elsewhere leaves it to us.
    const db::SetClaim claim(from.folder);
    if (!claim.claimed()) return setInUseMessage(claim.holders(), kCannotChange);
    try {
        // The list takes the new name with a note that the files are still to
        // move: from here on the rename is finished, by us or, after a kill,
        // by the next program that reads the list.
        db::Transaction tx(base_);
        // Another program may have renamed, deleted or taken a name meanwhile.
        if (const QString p = checkNewName(newName, name); !p.isEmpty()) return p;
        if (base_.run(QStringLiteral("UPDATE zhangtao SET name = ?, path = ? WHERE name = ?"), {newName, newName, name})
                .rowsAffected == 0)
            return kNoSuchSet;
        base_.run(QStringLiteral("INSERT INTO zhangtao_change (name, new_name) VALUES (?, ?)"), {name, newName});
        tx.commit();
        moveSetFiles(folder_, name, newName);
        base_.run(QStringLiteral("DELETE FROM zhangtao_change WHERE name = ? AND new_name = ?"), {name, newName});
    } catch (const std::exception& e) {
        return failed(QStringLiteral("修改账套失败："), e);
    }
    return logDone(QStringLiteral("修改账套名称为 ") + newName, name);
}

QString AccountSets::remove(const QString& rawName, const QString& setPassword)
{
    finishInterrupted();
    const QString name = storedName(rawName);
    if (name.isEmpty()) return kNoSuchSet;
    if (inUse(name)) return kSetInUse;
    if (!checkSetPassword(name, setPassword)) return kWrongSetPassword;
    // Only the folder the name gives, and only for a name that can be one
    // folder under data; a tampered row loses just its row.
    const bool ownFolder = nameShapeProblem(name).isEmpty();
    const QString folder = db::accountSetFiles(folder_, name).folder;
    // Ours until it is gone: nobody opens it meanwhile.
    std::optional<db::SetClaim> claim;
    if (ownFolder) {
        claim.emplace(folder);
        if (!claim->claimed()) return setInUseMessage(claim->holders(), kCannotChange);
    }
    try {
        // Off the list, with a note that the folder is still to go: a kill
        // from here on leaves the rest to the next program that reads the list.
        db::Transaction tx(base_);
        // Renamed or deleted by another program since we looked.
        if (base_.run(QStringLiteral("DELETE FROM zhangtao WHERE name = ?"), {name}).rowsAffected == 0) return kNoSuchSet;
        if (ownFolder) base_.run(QStringLiteral("INSERT INTO zhangtao_change (name, new_name) VALUES (?, NULL)"), {name});
        tx.commit();
        if (ownFolder) {
            fs::remove_all(toPath(folder));
            base_.run(QStringLiteral("DELETE FROM zhangtao_change WHERE name = ? AND new_name IS NULL"), {name});
        }
    } catch (const std::exception& e) {
        return failed(QStringLiteral("删除账套失败："), e);
    }
    return logDone(QStringLiteral("删除账套"), name);
}

void AccountSets::finishInterrupted()
{
    std::vector<QVariantList> changes;
    try {
        changes = base_.rows(QStringLiteral("SELECT name, new_name FROM zhangtao_change"));
    } catch (const std::exception& e) {
        qWarning("unfinished set changes cannot be read: %s", e.what());
        return;
    }
    for (const QVariantList& c : changes) {
        try {
            finishChange(c[0].toString(), c[1]);
        } catch (const std::exception& e) {
            // Tried again the next time the list is read.
            qWarning("set %s: unfinished change not finished: %s", qPrintable(c[0].toString()), e.what());
        }
    }
}

void AccountSets::finishChange(const QString& name, const QVariant& newName)
{
    const bool renamed = !newName.isNull();
    // "" (not Null) for a delete: it is compared with COALESCE(new_name, '').
    const QString to = renamed ? newName.toString() : QStringLiteral("");
    // A name that is no single folder under data never had its files touched.
    const bool hasFiles = nameShapeProblem(name).isEmpty() && (!renamed || nameShapeProblem(to).isEmpty());
    std::unique_ptr<db::SetClaim> claim;
    if (hasFiles) {
        QStringList folders;
        if (renamed) folders << db::accountSetFiles(folder_, to).folder;
        folders << db::accountSetFiles(folder_, name).folder;
        claim = claimWhereItIs(folders);
        if (!claim) return; // its program is still at work on it, or someone is in it
    }
    db::Transaction tx(base_);
    const QVariantList key{name, to};
    const QString matches = QStringLiteral(" FROM zhangtao_change WHERE name = ? AND COALESCE(new_name, '') = ?");
    if (base_.value(QStringLiteral("SELECT COUNT(*)") + matches, key).toInt() == 0) return; // finished meanwhile
    if (claim && claim->hasFolder()) {
        // Never the files of a set that has taken the name since.
        if (renamed && exists(to)) moveSetFiles(folder_, name, to);
        else if (!renamed && !exists(name)) fs::remove_all(toPath(db::accountSetFiles(folder_, name).folder));
    }
    base_.run(QStringLiteral("DELETE") + matches, key);
    tx.commit();
}

QString AccountSets::changePassword(const QString& rawName, const QString& oldPassword, const QString& newPassword)
{
    const QString name = storedName(rawName);
    if (name.isEmpty()) return kNoSuchSet;
    if (!checkSetPassword(name, oldPassword)) return kWrongSetPassword;
    try {
        db::Transaction tx(base_);
        base_.exec(QStringLiteral("UPDATE zhangtao SET password = ? WHERE name = ?"),
                   {newPassword.isEmpty() ? QString() : secret::hashPassword(newPassword), name});
        tx.commit();
    } catch (const std::exception& e) {
        return failed(QStringLiteral("修改账套密码失败："), e);
    }
    return logDone(QStringLiteral("修改账套密码"), name);
}

QString AccountSets::choose(const QString& rawName)
{
    finishInterrupted();
    const QString name = storedName(rawName);
    if (name.isEmpty()) return kNoSuchSet;
    if (!nameShapeProblem(name).isEmpty()) return kNameInvalid;
    if (!QFileInfo::exists(db::accountSetFiles(folder_, name).mainDb))
        return QStringLiteral("该账套的数据库文件不存在！");
    try {
        shell::enterAccountSet(name); // held from here on
    } catch (const db::SetUnavailable& e) {
        if (e.reason() == db::SetUnavailable::Reason::Gone) return kNoSuchSet;
        if (e.reason() == db::SetUnavailable::Reason::Busy) return kSetBusy;
        return failed(QStringLiteral("选择账套失败："), e);
    }
    try {
        db::Transaction tx(base_);
        base_.exec(QStringLiteral("UPDATE zhangtao SET flag = CASE WHEN name = ? THEN ? ELSE '' END"), {name, kChosenFlag});
        tx.commit();
    } catch (const std::exception& e) {
        return failed(QStringLiteral("选择账套失败："), e);
    }
    return logDone(QStringLiteral("选择账套"), name);
}

} // namespace accounts
