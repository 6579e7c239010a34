// The list of account sets (`zhangtao` in data/base.db) and the folders
// they live in. An account set's name becomes a folder name, so it is
// checked before anything is made: every path is derived from the data
// folder and the checked name, never from the stored `path`.
//
// Each operation returns "" when done or the message to show.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

namespace db {
class Database;
struct SetHolder;
}

namespace accounts {

inline const QString kChosenFlag = QStringLiteral("选定");

inline const QString kNameEmpty = QStringLiteral("账套名称不能为空！");
inline const QString kNameInvalid = QStringLiteral("账套名称不能包含“/”、“\\”、“:”、“..”或控制字符！");
inline const QString kNameReserved = QStringLiteral("账套名称不能为“product”！");
inline const QString kNameTooLong = QStringLiteral("账套名称不能超过64个字符！");
inline const QString kNameExists = QStringLiteral("该账套名称已存在，请重定！");
inline const QString kFolderExists = QStringLiteral("该账套的文件夹已存在，请换一个名称！");
inline const QString kNoSuchSet = QStringLiteral("该账套不存在！");
inline const QString kWrongSetPassword = QStringLiteral("账套密码不对，请重新输入！");
inline const QString kSetInUse = QStringLiteral("该账套正在使用中，不能删除或修改！");
inline const QString kSetBusy = QStringLiteral("该账套正在被删除、修改或清空，请稍后再试！");
// A change of that name that another program has begun (or that a killed
// one left and that cannot be finished yet) keeps the name until it is done.
inline const QString kNamePending = QStringLiteral("该账套名称的新建、修改或删除尚未完成，请稍后再试！");
inline const QString kFilesPending = QStringLiteral("该账套的数据库文件正在移动，尚未完成，请稍后再试！");
inline const QString kClearPending = QStringLiteral("该账套的清空尚未完成，请稍后再试！");
inline const QString kFilesMissing = QStringLiteral("该账套的数据库文件不存在！");
inline const QString kCannotChange = QStringLiteral("不能删除或修改！");
inline const QString kCannotClear = QStringLiteral("不能清空！");
inline const QString kPasswordsDiffer = QStringLiteral("密码不对,请核实！");
inline const QString kAdminPasswordEmpty = QStringLiteral("管理员密码不能为空！");

// "该账套正在被 Tovalin (进程 123) 使用，" and what is refused; without a
// named holder "该账套正在使用中，" and what is refused.
QString setInUseMessage(const std::vector<db::SetHolder>& holders, const QString& refused);

struct AccountSet {
    QString name;
    QString date;  // "yyyy-mm-dd" of its creation
    bool chosen = false; // flag "选定": the default next time
};

// What creating a set needs; passwords are hashed before anything is stored.
struct NewAccountSet {
    QString name;
    QString setPassword;   // may be empty: no password
    QString adminPassword; // the first administrator's, "admin"
};

class AccountSets {
public:
    AccountSets(db::Database& base, QString programFolder);

    // "" when `name` can become a new set's name, else the message.
    // `except` is the set being renamed, which may keep its own name.
    QString checkNewName(const QString& name, const QString& except = {});

    // The sets, once any rename or delete that a killed program left
    // part-way is finished.
    std::vector<AccountSet> list();
    // The set marked "选定", or "" when none is.
    QString chosen();
    bool exists(const QString& name);

    // Makes the folder and both databases from the templates, adds the row
    // and the administrator "admin" with every right, and logs it. On any
    // failure everything made is removed again; killed part-way, by the
    // next list().
    QString create(const NewAccountSet& set);
    // The same with the passwords already hashed ("" set hash: no password).
    QString createHashed(const QString& name, const QString& setPasswordHash, const QString& adminPasswordHash);

    // A set is in use while this program has it entered or any program
    // (another Tovalin, a Tillvex serving it) holds its folder. A name that
    // a create, rename or delete under way names (or one a killed program
    // left that cannot be finished yet) is refused by all three: kNamePending.
    // Renames a set that is not in use: its row, its folder and its main file.
    // A set without its folder is not renamed, nor moved onto another folder.
    // Killed part-way, it is finished by the next list().
    QString rename(const QString& name, const QString& newName, const QString& setPassword);
    // Removes a set that is not in use: its row and the folder derived from
    // its name. The caller has asked the user first. Killed part-way, the
    // set is off the list and the next list() removes the rest.
    QString remove(const QString& name, const QString& setPassword);
    QString changePassword(const QString& name, const QString& oldPassword, const QString& newPassword);
    // Marks the set "选定" (and no other), enters it (Module1's paths) and
    // logs it; a set whose files are still to be moved, or whose clear is
    // still to be finished, is not entered. A log that cannot be written is reported after the set is entered.
    QString choose(const QString& name);

    bool checkSetPassword(const QString& name, const QString& typed);

private:
    // The set's stored password (hash, "" for none); nothing when it is not listed.
    std::optional<QString> storedPassword(const QString& name);
    static bool passwordMatches(const QString& stored, const QString& typed);
    // Inside a change's transaction: the refusal when the set is gone or its
    // password is no longer the one `read` and checked before, else "".
    QString passwordChangedSince(const QString& name, const QString& read);
    bool inUse(const QString& name) const;
    // Whether a change under way (or left by a killed program) names it.
    bool pending(const QString& name);
    // Whether what is under way is a clear of the set.
    bool clearPending(const QString& name);
    // Finishes the renames, deletes and clears noted in zhangtao_change
    // whose program was killed part-way and undoes such creates; leaves
    // those still under way. Never throws.
    void finishInterrupted();
    void finishChange(const QString& name, const QVariant& newName);
    void finishCreate(const QString& asideName, const QString& name);
    // Folders a create killed before it listed the set made aside.
    void removeAbandonedAsides();
    QString undoRename(const QString& name, const QString& newName);
    QString undoCreate(const QString& asideName, const QString& name);
    // Logs a completed operation; "" or the message when the log cannot be written.
    QString logDone(const QString& operation, const QString& name);
    QString storedName(const QString& name);

    db::Database& base_;
    QString folder_;
};

} // namespace accounts
