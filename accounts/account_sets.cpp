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
    const QString name = rawName.trimmed();
    if (const QString p = checkNewName(name); !p.isEmpty()) return p;
    const db::AccountSetFiles files = db::accountSetFiles(folder_, name);
    // A folder left from elsewhere is not adopted: its data would become the new set's.
    if (QFileInfo::exists(files.folder)) return kFolderExists;
    try {
        db::Transaction tx(base_);
        base_.exec(QStringLiteral("INSERT INTO zhangtao (name, path, date, password, flag) VALUES (?, ?, ?, ?, '')"),
                   {name, name, shell::today().toString(Qt::ISODate), setPasswordHash});
        db::createAccountSetFiles(folder_, name);
        {
            db::Database main(files.mainDb);
            Users(main).addAdministrator(adminPasswordHash);
        }
        tx.commit();
    } catch (const std::exception& e) {
        std::error_code ignored;
        fs::remove_all(toPath(files.folder), ignored);
        return failed(QStringLiteral("新建账套失败："), e);
    }
    return logDone(QStringLiteral("新建账套"), name);
}

QString AccountSets::rename(const QString& rawName, const QString& rawNewName, const QString& setPassword)
{
    const QString name = storedName(rawName);
    if (name.isEmpty()) return kNoSuchSet;
    if (inUse(name)) return kSetInUse;
    if (!checkSetPassword(name, setPassword)) return kWrongSetPassword;
    const QString newName = rawNewName.trimmed();
    if (const QString p = checkNewName(newName, name); !p.isEmpty()) return p;
    if (newName == name) return {};
    if (!nameShapeProblem(name).isEmpty()) return kNameInvalid; // a tampered row: its folder is not touched

    const db::AccountSetFiles from = db::accountSetFiles(folder_, name);
    const db::AccountSetFiles to = db::accountSetFiles(folder_, newName);
    const bool caseOnly = name.compare(newName, Qt::CaseInsensitive) == 0;
    if (!caseOnly && QFileInfo::exists(to.folder)) return kFolderExists;
    // Ours until the folder has its new name: nobody opens it meanwhile.
    const db::SetClaim claim(from.folder);
    if (!claim.claimed()) return setInUseMessage(claim.holders(), kCannotChange);
    // The main file takes the new name, with its journal files if a crash left any.
    std::vector<std::pair<fs::path, fs::path>> files;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const QString tail = QFileInfo(from.mainDb).fileName() + QLatin1String(suffix);
        files.emplace_back(toPath(QDir(to.folder).filePath(tail)), toPath(to.mainDb + QLatin1String(suffix)));
    }
    bool folderMoved = false;
    std::vector<std::pair<fs::path, fs::path>> moved;
    try {
        db::Transaction tx(base_);
        base_.exec(QStringLiteral("UPDATE zhangtao SET name = ?, path = ? WHERE name = ?"), {newName, newName, name});
        fs::rename(toPath(from.folder), toPath(to.folder));
        folderMoved = true;
        for (const auto& [oldFile, newFile] : files) {
            if (!fs::exists(oldFile)) continue;
            fs::rename(oldFile, newFile);
            moved.emplace_back(oldFile, newFile);
        }
        tx.commit();
    } catch (const std::exception& e) {
        std::error_code ignored;
        for (const auto& [oldFile, newFile] : moved) fs::rename(newFile, oldFile, ignored);
        if (folderMoved) fs::rename(toPath(to.folder), toPath(from.folder), ignored);
        return failed(QStringLiteral("修改账套失败："), e);
    }
    return logDone(QStringLiteral("修改账套名称为 ") + newName, name);
}

QString AccountSets::remove(const QString& rawName, const QString& setPassword)
{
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
        db::Transaction tx(base_);
        base_.exec(QStringLiteral("DELETE FROM zhangtao WHERE name = ?"), {name});
        if (ownFolder) fs::remove_all(toPath(folder));
        tx.commit();
    } catch (const std::exception& e) {
        return failed(QStringLiteral("删除账套失败："), e);
    }
    return logDone(QStringLiteral("删除账套"), name);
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
