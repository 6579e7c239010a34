/*
 * Exercises accounts::AccountSets on the fixture's program folder, which already holds one set,
 * testkit::kSetName, chosen and entered. An operation answers with a message, empty on success;
 * the tests compare it with the accounts::k... texts and then look for the effect in the zhangtao
 * rows of the base database, in the data folder and in the operation log. Sets come mostly from
 * make(), whose shared hash makes "setpw" the password that later removes or renames them.
 * Refusals are tried before the success in several tests, so that the success also shows the
 * refused calls changed nothing.
 */
#include "accounts/account_sets.h"
#include "accounts/operation_log.h"
#include "platform/db/database.h"
#include "platform/db/files.h"
#include "platform/secret/secret.h"
#include "shell/clock.h"
#include "shell/connections.h"
#include "shell/module1.h"
#include "testkit/fixture.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

using accounts::AccountSets;

namespace {

// Hashing is slow on purpose: the tests share one hash of "setpw".
const QString& setHash()
{
    // Computed on the first call and kept for the process. The same hash serves as set password
    // and administrator password in make().
    static const QString h = secret::hashPassword(QStringLiteral("setpw"));
    return h;
}

// The base class is constructed before sets, so fx and the base database connection are ready when
// sets takes them.
class AccountSetsTest : public testkit::TovalinTest {
protected:
    AccountSets sets{shell::baseDb(), fx.programFolder()};
    QString dataDir() const { return db::dataFolder(fx.programFolder()); }
    // Sorted by name, so a result can be compared with a written list: {"Shop2",
    // testkit::kSetName} has to be in that order.
    QStringList folders() const { return QDir(dataDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name); }
    // ASSERT_EQ leaves only this helper when it fails: the calling test is marked failed but runs
    // on without the set.
    void make(const QString& name) { ASSERT_EQ(sets.createHashed(name, setHash(), setHash()), ""); }
};

} // namespace

TEST_F(AccountSetsTest, CreateMakesTheFolderBothDatabasesTheAdministratorAndTheLogLine)
{
    // The two passwords differ, so hashes stored in each other's place would fail the
    // verifications below.
    ASSERT_EQ(sets.create({"总店2024", "setpass", "adminpass"}), "");

    const db::AccountSetFiles f = db::accountSetFiles(fx.programFolder(), "总店2024");
    EXPECT_TRUE(QFileInfo::exists(f.mainDb));
    EXPECT_TRUE(QFileInfo::exists(f.productDb));
    db::Database main(f.mainDb);
    const auto admin = main.first("SELECT * FROM admin WHERE ID = 'admin'");
    ASSERT_TRUE(admin);
    EXPECT_EQ(admin->value("group").toString(), "系统管理员");
    EXPECT_EQ(admin->value("user").toInt(), 1);
    EXPECT_TRUE(secret::verifyPassword("adminpass", admin->value("PASSWORD").toString()));

    const auto row = shell::baseDb().first("SELECT * FROM zhangtao WHERE name = '总店2024'");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->value("date").toString(), shell::today().toString(Qt::ISODate));
    EXPECT_TRUE(secret::verifyPassword("setpass", row->value("password").toString()));

    const accounts::OperationLog log(fx.programFolder());
    EXPECT_TRUE(log.text().contains("新建账套\t总店2024")) << log.text().toStdString();
    EXPECT_TRUE(QFileInfo::exists(log.datedCopyPath(shell::today())));
    // Neither the log nor the stored password may hold the plain text of either password.
    for (const char* secretText : {"setpass", "adminpass"}) {
        EXPECT_FALSE(log.text().contains(secretText));
        EXPECT_FALSE(row->value("password").toString().contains(secretText));
    }
}

// The books are the owner's alone: every database file a new set brings,
// the account-set list and the files SQLite keeps beside them included, and
// the operation log with its day's copy, also one an older version left
// readable by everyone.
TEST_F(AccountSetsTest, DatabasesAndTheLogAreReadableByTheirOwnerOnly)
{
    const accounts::OperationLog log(fx.programFolder());
    // Append creates the log if there is none yet. The day's copy is removed below, so the one
    // checked later is newly made by the set's creation.
    QFile older(log.path());
    ASSERT_TRUE(older.open(QIODevice::Append));
    older.setPermissions(older.permissions() | QFileDevice::ReadOther | QFileDevice::ReadGroup);
    older.close();
    QFile::remove(log.datedCopyPath(QDate::currentDate()));
    // The umask belongs to the whole process, hence its return right after make(). With 022 a file
    // created with mode 0666 becomes 0644, so the checks pass only if the code narrows the rights
    // itself; a stricter umask inherited from the shell would hide that.
    const mode_t umask = ::umask(022); // the usual one, which leaves new files readable by everyone
    make("分店");
    ::umask(umask);
    const db::AccountSetFiles f = db::accountSetFiles(fx.programFolder(), "分店");
    db::Database main(f.mainDb); // a connection keeps the -wal and -shm files
    // A write through the open connection brings the files beside the database into being. The
    // connection must outlive the loop, as SQLite removes them when the last connection closes.
    main.run("CREATE TABLE IF NOT EXISTS probe (x)");
    const QString base = db::baseDbPath(fx.programFolder());
    for (const QString& path : {base, f.mainDb, f.productDb, f.mainDb + "-wal", f.mainDb + "-shm", log.path(),
                                log.datedCopyPath(QDate::currentDate())}) {
        SCOPED_TRACE(path.toStdString());
        // Checked first because a missing file reports no permissions at all and would pass the
        // comparison below.
        ASSERT_TRUE(QFileInfo::exists(path));
        // The owner's own bits are masked out; what remains must be empty.
        const auto others = QFile::permissions(path) & (QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                        QFileDevice::ReadOther | QFileDevice::WriteOther);
        EXPECT_EQ(others, QFileDevice::Permissions());
    }
}

TEST_F(AccountSetsTest, NamesThatCouldEscapeTheDataFolderOrRepeatAreRefused)
{
    make("Shop");
    const QStringList before = folders();
    // "shop" and "SHOP " both collide with "Shop": names are compared without regard to case or to
    // blanks around them, and a name of blanks alone counts as empty.
    const struct {
        const char* name;
        QString message;
    } cases[] = {
        {"a/b", accounts::kNameInvalid},     {"a\\b", accounts::kNameInvalid},
        {"..", accounts::kNameInvalid},      {"../up", accounts::kNameInvalid},
        {".", accounts::kNameInvalid},       {"c:d", accounts::kNameInvalid},
        {"tab\there", accounts::kNameInvalid}, {"", accounts::kNameEmpty},
        {"   ", accounts::kNameEmpty},       {"shop", accounts::kNameExists},
        {"SHOP ", accounts::kNameExists},    {"测试账套", accounts::kNameExists},
        // Its main file would be its product file.
        {"product", accounts::kNameReserved}, {"Product.db", accounts::kNameReserved},
        {"PRODUCT.MDB", accounts::kNameReserved},
    };
    for (const auto& c : cases) {
        // The folder list is compared after each refusal, so a name refused only after its folder
        // was made would be caught.
        EXPECT_EQ(sets.createHashed(QString::fromUtf8(c.name), setHash(), setHash()), c.message) << c.name;
        EXPECT_EQ(folders(), before) << c.name;
    }
    // The fixture's set and Shop; no refused name left a row.
    EXPECT_EQ(sets.list().size(), 2u);
    EXPECT_EQ(sets.create({"Other", "", ""}), accounts::kAdminPasswordEmpty);
    // The layer below refuses the reserved name by itself, by throwing, even when AccountSets is
    // not asked first.
    EXPECT_THROW(db::createAccountSetFiles(fx.programFolder(), "Product"), db::DbError);
    EXPECT_EQ(folders(), before);
    // A name that only begins with it keeps two files.
    make("products");
    const db::AccountSetFiles products = db::accountSetFiles(fx.programFolder(), "products");
    EXPECT_TRUE(QFileInfo::exists(products.mainDb) && QFileInfo::exists(products.productDb));
    EXPECT_NE(products.mainDb, products.productDb);

    // A folder left behind by something else is not taken over.
    QDir(dataDir()).mkdir("Stray");
    EXPECT_EQ(sets.createHashed("Stray", setHash(), setHash()), accounts::kFolderExists);
    // The refusal also leaves no row in the list.
    EXPECT_FALSE(sets.exists("Stray"));
}

TEST_F(AccountSetsTest, DeleteRemovesOnlyTheFolderItsNameGives)
{
    make("Shop");
    // A neighbour whose name begins with "Shop": a deletion matching by prefix would take it too.
    make("Shop2");
    // The stored path is never followed, even when it names another folder.
    shell::baseDb().exec("UPDATE zhangtao SET path = ? WHERE name = 'Shop'", {QStringLiteral("..")});

    EXPECT_EQ(sets.remove("Shop", "wrong"), accounts::kWrongSetPassword);
    EXPECT_TRUE(folders().contains("Shop"));
    EXPECT_EQ(sets.remove(testkit::kSetName, ""), accounts::kSetInUse);
    EXPECT_EQ(sets.remove("Nope", "setpw"), accounts::kNoSuchSet);

    // Found in spite of its case; the log line checked below carries the stored spelling, "Shop".
    ASSERT_EQ(sets.remove("shop", "setpw"), "");
    EXPECT_EQ(folders(), (QStringList{"Shop2", testkit::kSetName}));
    EXPECT_FALSE(sets.exists("Shop"));
    EXPECT_TRUE(QFileInfo::exists(db::baseDbPath(fx.programFolder())));
    EXPECT_TRUE(accounts::OperationLog(fx.programFolder()).text().contains("删除账套\tShop"));

    // A row whose name was tampered into a path loses its row, never a folder.
    shell::baseDb().exec("INSERT INTO zhangtao (name, path, date, password, flag) VALUES ('../Shop2', '', '', '', '')");
    // The row's password is empty, so an empty entry passes. Joined to the data folder without a
    // check, the name would lead to a folder outside it.
    ASSERT_EQ(sets.remove("../Shop2", ""), "");
    EXPECT_EQ(folders(), (QStringList{"Shop2", testkit::kSetName}));
}

TEST_F(AccountSetsTest, ChooseMarksTheSetAndEntersIt)
{
    make("Shop");
    EXPECT_EQ(sets.chosen(), testkit::kSetName);
    ASSERT_EQ(sets.choose("SHOP"), "");
    EXPECT_EQ(sets.chosen(), "Shop");
    // Exactly one row stays marked, so choosing Shop took the mark from the fixture's set.
    EXPECT_EQ(shell::baseDb().value("SELECT COUNT(*) FROM zhangtao WHERE flag = '选定'").toInt(), 1);

    const db::AccountSetFiles f = db::accountSetFiles(fx.programFolder(), "Shop");
    // The stored spelling is entered, not the "SHOP" that was asked for.
    EXPECT_EQ(module1().gSetName, "Shop");
    EXPECT_EQ(module1().gSetFolder, f.folder);
    EXPECT_EQ(module1().gMainDbPath, f.mainDb);
    EXPECT_EQ(module1().gProductDbPath, f.productDb);
    EXPECT_EQ(shell::mainDb().value("SELECT COUNT(*) FROM admin").toInt(), 1);
}

TEST_F(AccountSetsTest, RenameMovesTheFolderAndMainFile)
{
    make("Shop");
    ASSERT_EQ(sets.choose("Shop"), ""); // chosen last time, but now entered: the fixture's set is left
    // Entering a set does not move the mark, so Shop is still the chosen one but no longer in use.
    // That permits its rename and lets chosen() show at the end that the mark followed to
    // "Outlet".
    shell::enterAccountSet(testkit::kSetName);

    EXPECT_EQ(sets.rename("Shop", "Outlet", "bad"), accounts::kWrongSetPassword);
    EXPECT_EQ(sets.rename("Shop", "a/b", "setpw"), accounts::kNameInvalid);
    EXPECT_EQ(sets.rename("Shop", testkit::kSetName, "setpw"), accounts::kNameExists);
    EXPECT_EQ(sets.rename("Shop", "product.db", "setpw"), accounts::kNameReserved);
    EXPECT_EQ(sets.rename(testkit::kSetName, "Other", ""), accounts::kSetInUse);
    ASSERT_EQ(sets.rename("Shop", "Outlet", "setpw"), "");

    const db::AccountSetFiles f = db::accountSetFiles(fx.programFolder(), "Outlet");
    EXPECT_TRUE(QFileInfo::exists(f.mainDb));
    EXPECT_TRUE(QFileInfo::exists(f.productDb));
    EXPECT_FALSE(folders().contains("Shop"));
    EXPECT_EQ(sets.chosen(), "Outlet");
    db::Database main(f.mainDb);
    // The administrator's row shows that the old database was moved, not an empty one made under
    // the new name.
    EXPECT_EQ(main.value("SELECT ID FROM admin").toString(), "admin");
}

// A case-only rename on a file system that tells the spellings apart: the
// folder of the new spelling, when there is one, is another's.
TEST_F(AccountSetsTest, ACaseOnlyRenameMovesTheFilesOrIsRefusedWhenTheNewSpellingIsAnotherFolder)
{
    const struct {
        const char* name;
        bool otherFolder;
        QString answer;
        QString listed;
    } cases[] = {
        {"no folder of that spelling", false, "", "SHOP"},
        {"another folder of that spelling", true, accounts::kFolderExists, "Shop"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make("Shop");
        const QString other = QDir(dataDir()).filePath("SHOP");
        if (c.otherFolder) {
            ASSERT_TRUE(QDir().mkdir(other));
            // The marker tells the foreign folder from the set's own: after the refusal it must be
            // the only file there.
            QFile marker(QDir(other).filePath("marker"));
            ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
        }
        EXPECT_EQ(sets.rename("Shop", "SHOP", "setpw"), c.answer);
        EXPECT_EQ(sets.list().back().name, c.listed);
        const db::AccountSetFiles f = db::accountSetFiles(fx.programFolder(), c.listed);
        ASSERT_TRUE(QFileInfo::exists(f.mainDb));
        EXPECT_EQ(db::Database(f.mainDb).value("SELECT ID FROM admin").toString(), "admin");
        if (c.otherFolder) {
            EXPECT_EQ(QDir(other).entryList(QDir::Files), QStringList{"marker"});
        }
        // Both passes start with make("Shop"), so the set has to go first. The foreign folder is
        // no set's and is removed by hand; in the first pass there is nothing left to remove.
        ASSERT_EQ(sets.remove(c.listed, "setpw"), "");
        QDir(other).removeRecursively();
    }
}

TEST_F(AccountSetsTest, PasswordChangeNeedsTheOldOne)
{
    make("Shop");
    EXPECT_EQ(sets.changePassword("Shop", "wrong", "new"), accounts::kWrongSetPassword);
    ASSERT_EQ(sets.changePassword("Shop", "setpw", "newpw"), "");
    EXPECT_FALSE(sets.checkSetPassword("Shop", "setpw"));
    EXPECT_TRUE(sets.checkSetPassword("Shop", "newpw"));
    EXPECT_FALSE(shell::baseDb().value("SELECT password FROM zhangtao WHERE name = 'Shop'").toString().contains("newpw"));
    // No password at all: only an empty entry passes.
    ASSERT_EQ(sets.changePassword("Shop", "newpw", ""), "");
    EXPECT_TRUE(sets.checkSetPassword("Shop", ""));
    // An empty password is still compared: it does not let any entry through.
    EXPECT_FALSE(sets.checkSetPassword("Shop", "x"));
}

TEST_F(AccountSetsTest, ALogThatCannotBeWrittenIsReportedAfterTheOperation)
{
    QDir(fx.programFolder()).mkdir("zhangtaotxt.txt"); // a folder where the log file should be
    // Only the beginning is compared, since the reason that follows depends on the failure. The
    // set stands all the same: a log failure does not undo the creation.
    EXPECT_TRUE(sets.createHashed("Shop", setHash(), setHash()).startsWith("操作已完成，但操作日志无法写入"));
    EXPECT_TRUE(sets.exists("Shop"));
    EXPECT_TRUE(QFileInfo::exists(db::accountSetFiles(fx.programFolder(), "Shop").mainDb));
}
