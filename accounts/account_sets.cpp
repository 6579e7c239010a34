#include "accounts/account_sets.h"

#include "accounts/clear_data.h"
#include "accounts/login.h"
#include "accounts/operation_log.h"
#include "accounts/user_password.h"
#include "accounts/users.h"
#include "platform/db/database.h"
#include "platform/db/failure.h"
#include "platform/db/files.h"
#include "platform/db/set_usage.h"
#include "platform/secret/secret.h"
#include "shell/clock.h"
#include "shell/connections.h"
#include "shell/module1.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>
#include <unistd.h>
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

// `what` ends in a colon, after which a failure of another kind (a file
// system's) names itself; a database's is told by its cause.
QString failed(const QString& what, const std::exception& e)
{
    if (const auto* dbe = dynamic_cast<const db::DbError*>(&e)) return db::failureLogged(what.chopped(1) + u'。', *dbe);
    return what + QString::fromUtf8(e.what());
}

// Thrown when a folder of the name a set is to move to is there already and
// is not the set's own: it is another's, and never taken over.
class FolderTaken : public db::DbError {
public:
    FolderTaken() : db::DbError(kFolderExists, db::Cause::Told) {}
};

bool sameFolder(const QString& a, const QString& b)
{
    std::error_code ignored;
    return fs::equivalent(toPath(a), toPath(b), ignored);
}

// Renames a folder unless the new name is taken, in one step: a folder made
// under that name meanwhile is never replaced, not even an empty one.
void moveFolder(const QString& from, const QString& to)
{
    if (::renameat2(AT_FDCWD, QFile::encodeName(from).constData(), AT_FDCWD, QFile::encodeName(to).constData(),
                    RENAME_NOREPLACE)
        == 0)
        return;
    const int error = errno;
    if (error == EEXIST) throw FolderTaken();
    throw fs::filesystem_error("cannot move the set's folder", toPath(from), toPath(to),
                               std::error_code(error, std::generic_category()));
}

// Moves a set's files from one name to the other, as far as they have not
// moved yet: the folder, then the main file's journals and the main file
// last, so that a main file under the new name always has its journals
// beside it. Run again after a kill, it does the rest. A folder under the
// new name beside the old one is another's: FolderTaken.
void moveSetFiles(const QString& programFolder, const QString& from, const QString& to)
{
    const db::AccountSetFiles a = db::accountSetFiles(programFolder, from);
    const db::AccountSetFiles b = db::accountSetFiles(programFolder, to);
    if (QFileInfo::exists(a.folder) && !sameFolder(a.folder, b.folder)) moveFolder(a.folder, b.folder);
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

std::optional<QString> AccountSets::storedPassword(const QString& name)
{
    const auto r = base_.first(QStringLiteral("SELECT password FROM zhangtao WHERE name = ?"), {name});
    if (!r) return std::nullopt;
    return r->value(0).toString();
}

bool AccountSets::checkSetPassword(const QString& name, const QString& typed)
{
    return passwordMatches(storedPassword(name).value_or(QString()), typed);
}

bool AccountSets::passwordMatches(const QString& stored, const QString& typed)
{
    if (stored.isEmpty()) return typed.isEmpty();
    return secret::verifyPassword(typed, stored);
}

QString AccountSets::passwordChangedSince(const QString& name, const QString& read)
{
    const std::optional<QString> now = storedPassword(name);
    if (!now) return kNoSuchSet;
    return *now == read ? QString() : kWrongSetPassword;
}

QString AccountSets::logDone(const QString& operation, const QString& name)
{
    const QString why = OperationLog(folder_).append(operation, name, currentUserId());
    return why.isEmpty() ? QString() : QStringLiteral("操作已完成，但操作日志无法写入：") + why;
}

QString AccountSets::create(const NewAccountSet& set)
{
    const QString name = set.name.trimmed();
    if (const QString p = checkNewName(name); !p.isEmpty()) return p;
    if (keptPassword(set.adminPassword).isEmpty()) return kAdminPasswordEmpty;
    return createHashed(name, set.setPassword.isEmpty() ? QString() : secret::hashPassword(set.setPassword),
                        hashUserPassword(set.adminPassword));
}

// A new set is made in a folder of its own beside the sets, under a name no
// set can have (it begins with ".."), and moved under its name whole.
const QString kAsidePrefix = QStringLiteral("..new-");

namespace {

std::atomic<unsigned> gAsideSeq{0};

// The folder a set is made in, ours until the claim ends: a repair tells
// by the claim whether the program making it is still at work.
struct Aside {
    QString folder;
    std::unique_ptr<db::SetClaim> claim;
};

Aside makeAside(const QString& programFolder)
{
    const QDir data(db::dataFolder(programFolder));
    for (int attempt = 0; attempt < 3; ++attempt) {
        Aside a;
        a.folder = data.filePath(kAsidePrefix + QStringLiteral("%1-%2").arg(::getpid()).arg(++gAsideSeq));
        if (!QDir().mkdir(a.folder)) continue;
        a.claim = std::make_unique<db::SetClaim>(a.folder);
        // Gone already: a repair took it for one a killed program left.
        if (a.claim->hasFolder()) return a;
    }
    throw db::DbError(QStringLiteral("cannot make a folder in %1").arg(data.path()));
}

void removeFolder(const QString& folder) noexcept
{
    std::error_code ignored;
    fs::remove_all(toPath(folder), ignored);
}

} // namespace

bool AccountSets::pending(const QString& name)
{
    return base_.value(QStringLiteral("SELECT COUNT(*) FROM zhangtao_change WHERE name = ? OR new_name = ?"), {name, name})
               .toInt()
        > 0;
}

bool AccountSets::clearPending(const QString& name)
{
    for (const QVariantList& r : base_.rows(QStringLiteral("SELECT new_name FROM zhangtao_change WHERE name = ?"), {name}))
        if (isClearNote(r[0].toString())) return true;
    return false;
}

QString AccountSets::createHashed(const QString& rawName, const QString& setPasswordHash, const QString& adminPasswordHash)
{
    finishInterrupted();
    const QString name = rawName.trimmed();
    if (const QString p = checkNewName(name); !p.isEmpty()) return p;
    if (pending(name)) return kNamePending;
    const db::AccountSetFiles files = db::accountSetFiles(folder_, name);
    // A folder left from elsewhere is not adopted: its data would become the new set's.
    if (QFileInfo::exists(files.folder)) return kFolderExists;
    Aside aside;
    try {
        aside = makeAside(folder_);
        const db::AccountSetFiles made = db::createAccountSetFilesIn(aside.folder, name);
        db::Database main(made.mainDb);
        Users(main).addAdministrator(adminPasswordHash);
    } catch (const std::exception& e) {
        if (!aside.folder.isEmpty()) removeFolder(aside.folder);
        return failed(QStringLiteral("新建账套失败："), e);
    }
    const QString asideName = QFileInfo(aside.folder).fileName();
    try {
        // Listed, with a note that the folder is still to come under the
        // name: after a kill the next program that reads the list removes
        // what we made.
        db::Transaction tx(base_);
        // Another program may have taken the name meanwhile.
        QString refused = checkNewName(name);
        if (refused.isEmpty() && pending(name)) refused = kNamePending;
        if (!refused.isEmpty()) {
            removeFolder(aside.folder);
            return refused;
        }
        base_.exec(QStringLiteral("INSERT INTO zhangtao (name, path, date, password, flag) VALUES (?, ?, ?, ?, '')"),
                   {name, name, shell::today().toString(Qt::ISODate), setPasswordHash});
        base_.exec(QStringLiteral("INSERT INTO zhangtao_change (name, new_name) VALUES (?, ?)"), {asideName, name});
        tx.commit();
    } catch (const std::exception& e) {
        removeFolder(aside.folder);
        return failed(QStringLiteral("新建账套失败："), e);
    }
    try {
        moveFolder(aside.folder, files.folder);
    } catch (const std::exception& e) {
        // Off the list before the folder goes: a kill between leaves only an
        // unnoted folder aside, which the next program removes.
        if (const QString m = undoCreate(asideName, name); !m.isEmpty()) return m;
        removeFolder(aside.folder);
        return dynamic_cast<const FolderTaken*>(&e) ? kFolderExists : failed(QStringLiteral("新建账套失败："), e);
    }
    try {
        base_.exec(QStringLiteral("DELETE FROM zhangtao_change WHERE name = ?"), {asideName});
    } catch (const std::exception& e) {
        qWarning("set %s made, its note left for the next program: %s", qPrintable(name), e.what());
    }
    aside.claim.reset(); // done with the set: it may be entered while we log
    return logDone(QStringLiteral("新建账套"), name);
}

QString AccountSets::undoCreate(const QString& asideName, const QString& name)
{
    try {
        db::Transaction tx(base_);
        base_.exec(QStringLiteral("DELETE FROM zhangtao WHERE name = ?"), {name});
        base_.exec(QStringLiteral("DELETE FROM zhangtao_change WHERE name = ?"), {asideName});
        tx.commit();
    } catch (const std::exception& e) {
        return failed(QStringLiteral("新建账套失败："), e);
    }
    return {};
}

void AccountSets::finishCreate(const QString& asideName, const QString& name)
{
    const QString asideFolder = QDir(db::dataFolder(folder_)).filePath(asideName);
    // Its program is still at work while it holds the folder, aside or moved in.
    const db::SetClaim aside(asideFolder);
    if (!aside.claimed()) return;
    std::optional<db::SetClaim> moved;
    if (!aside.hasFolder()) {
        moved.emplace(db::accountSetFiles(folder_, name).folder);
        if (!moved->claimed()) return;
    }
    db::Transaction tx(base_);
    if (base_.value(QStringLiteral("SELECT COUNT(*) FROM zhangtao_change WHERE name = ?"), {asideName}).toInt() == 0)
        return; // finished meanwhile
    // Moved in whole, the set stays; killed before, what it made goes. (A
    // folder under the name with ours still aside is another's.)
    if (!moved || !moved->hasFolder()) base_.exec(QStringLiteral("DELETE FROM zhangtao WHERE name = ?"), {name});
    base_.exec(QStringLiteral("DELETE FROM zhangtao_change WHERE name = ?"), {asideName});
    tx.commit();
    if (aside.hasFolder()) removeFolder(asideFolder);
}

void AccountSets::removeAbandonedAsides()
{
    const QDir data(db::dataFolder(folder_));
    for (const QString& f : data.entryList({kAsidePrefix + u'*'}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        try {
            // Held while its program makes the set.
            const db::SetClaim claim(data.filePath(f));
            if (!claim.hasFolder()) continue;
            // A noted one was listed: its repair decides, and a dead program notes nothing more.
            if (base_.value(QStringLiteral("SELECT COUNT(*) FROM zhangtao_change WHERE name = ?"), {f}).toInt() > 0)
                continue;
            removeFolder(data.filePath(f));
        } catch (const std::exception& e) {
            qWarning("folder %s left by a killed program not removed: %s", qPrintable(f), e.what());
        }
    }
}

QString AccountSets::rename(const QString& rawName, const QString& rawNewName, const QString& setPassword)
{
    finishInterrupted();
    const QString name = storedName(rawName);
    if (name.isEmpty()) return kNoSuchSet;
    if (inUse(name)) return kSetInUse;
    const QString password = storedPassword(name).value_or(QString());
    if (!passwordMatches(password, setPassword)) return kWrongSetPassword;
    const QString newName = rawNewName.trimmed();
    if (const QString p = checkNewName(newName, name); !p.isEmpty()) return p;
    if (newName == name) return {};
    if (!nameShapeProblem(name).isEmpty()) return kNameInvalid; // a tampered row: its folder is not touched
    if (pending(name) || pending(newName)) return kNamePending;

    const db::AccountSetFiles from = db::accountSetFiles(folder_, name);
    const QString toFolder = db::accountSetFiles(folder_, newName).folder;
    // The folder the new name gives is another's, unless it is this one (a
    // case-only rename where the file system does not tell the spellings apart).
    if (QFileInfo::exists(toFolder) && !sameFolder(from.folder, toFolder)) return kFolderExists;
    // Ours until the files have their new names: nobody opens the set
    // meanwhile, and a repair elsewhere leaves it to us.
    std::optional<db::SetClaim> claim;
    claim.emplace(from.folder);
    if (!claim->claimed()) return setInUseMessage(claim->holders(), kCannotChange);
    // No folder is no free set: there is nothing to rename. Its folder goes
    // with a set another program deleted meanwhile: that set is no more.
    if (!claim->hasFolder()) return storedName(name).isEmpty() ? kNoSuchSet : kFilesMissing;
    try {
        // The list takes the new name with a note that the files are still to
        // move: from here on the rename is finished, by us or, after a kill,
        // by the next program that reads the list.
        db::Transaction tx(base_);
        // Another program may have renamed, deleted or taken a name, or
        // changed the password that was checked, meanwhile.
        if (const QString p = passwordChangedSince(name, password); !p.isEmpty()) return p;
        if (const QString p = checkNewName(newName, name); !p.isEmpty()) return p;
        if (pending(name) || pending(newName)) return kNamePending;
        if (base_.run(QStringLiteral("UPDATE zhangtao SET name = ?, path = ? WHERE name = ?"), {newName, newName, name})
                .rowsAffected == 0)
            return kNoSuchSet;
        base_.run(QStringLiteral("INSERT INTO zhangtao_change (name, new_name) VALUES (?, ?)"), {name, newName});
        tx.commit();
    } catch (const std::exception& e) {
        return failed(QStringLiteral("修改账套失败："), e);
    }
    try {
        moveSetFiles(folder_, name, newName);
    } catch (const FolderTaken&) {
        // Nothing has moved: the list takes the old name back.
        if (const QString m = undoRename(name, newName); !m.isEmpty()) return m;
        return kFolderExists;
    } catch (const std::exception& e) {
        return failed(QStringLiteral("修改账套失败："), e);
    }
    try {
        base_.run(QStringLiteral("DELETE FROM zhangtao_change WHERE name = ? AND new_name = ?"), {name, newName});
    } catch (const std::exception& e) {
        qWarning("set %s renamed, its note left for the next program: %s", qPrintable(newName), e.what());
    }
    claim.reset(); // done with the set: it may be entered while we log
    return logDone(QStringLiteral("修改账套名称为 ") + newName, name);
}

QString AccountSets::undoRename(const QString& name, const QString& newName)
{
    try {
        db::Transaction tx(base_);
        base_.run(QStringLiteral("UPDATE zhangtao SET name = ?, path = ? WHERE name = ?"), {name, name, newName});
        base_.run(QStringLiteral("DELETE FROM zhangtao_change WHERE name = ? AND new_name = ?"), {name, newName});
        tx.commit();
    } catch (const std::exception& e) {
        return failed(QStringLiteral("修改账套失败："), e);
    }
    return {};
}

QString AccountSets::remove(const QString& rawName, const QString& setPassword)
{
    finishInterrupted();
    const QString name = storedName(rawName);
    if (name.isEmpty()) return kNoSuchSet;
    if (inUse(name)) return kSetInUse;
    const QString password = storedPassword(name).value_or(QString());
    if (!passwordMatches(password, setPassword)) return kWrongSetPassword;
    if (pending(name)) return kNamePending;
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
    // A listed set whose folder is gone while no change of its name is under
    // way (checked again below) lost it elsewhere: only its row is left to go.
    const bool hasFolder = claim && claim->hasFolder();
    try {
        // Off the list, with a note that the folder is still to go: a kill
        // from here on leaves the rest to the next program that reads the list.
        db::Transaction tx(base_);
        if (pending(name)) return kNamePending;
        if (const QString p = passwordChangedSince(name, password); !p.isEmpty()) return p;
        // Renamed or deleted by another program since we looked.
        if (base_.run(QStringLiteral("DELETE FROM zhangtao WHERE name = ?"), {name}).rowsAffected == 0) return kNoSuchSet;
        if (hasFolder) base_.run(QStringLiteral("INSERT INTO zhangtao_change (name, new_name) VALUES (?, NULL)"), {name});
        tx.commit();
        if (hasFolder) {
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
            if (c[0].toString().startsWith(kAsidePrefix)) finishCreate(c[0].toString(), c[1].toString());
            else if (isClearNote(c[1].toString())) finishClear(base_, folder_, c[0].toString(), c[1].toString());
            else finishChange(c[0].toString(), c[1]);
        } catch (const std::exception& e) {
            // Tried again the next time the list is read.
            qWarning("set %s: unfinished change not finished: %s", qPrintable(c[0].toString()), e.what());
        }
    }
    removeAbandonedAsides();
    removeStrayClearMarks(base_, folder_);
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
        // No other change can take a name while this note names it, so the
        // list still holds the new name, and the deleted one stays unlisted.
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
    const QString password = storedPassword(name).value_or(QString());
    if (!passwordMatches(password, oldPassword)) return kWrongSetPassword;
    try {
        db::Transaction tx(base_);
        // Renamed, deleted or given another password meanwhile.
        if (const QString p = passwordChangedSince(name, password); !p.isEmpty()) return p;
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
    if (pending(name)) return clearPending(name) ? kClearPending : kFilesPending;
    if (!QFileInfo::exists(db::accountSetFiles(folder_, name).mainDb)) return kFilesMissing;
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
