// Renaming and deleting a set while other programs run and die. A rename or
// delete killed (SIGKILL, in a second program) as any of its steps begins
// (each statement on the list, each file or folder renamed or removed)
// leaves the set, once the next program has read the list, whole under
// exactly one listed name, or gone. A delete overtaken by another program's
// rename says the set is not there and logs nothing. A server holding the
// data folder itself stops no set change, and a set named like the files
// that say who holds a set keeps its own.
#include "accounts/account_sets.h"
#include "accounts/operation_log.h"
#include "platform/db/database.h"
#include "platform/db/files.h"
#include "shell/connections.h"
#include "testkit/fixture.h"
#include "tests/platform/set_holder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <csignal>

namespace {

using settest::SetHolderProcess;

const QString kOld = QStringLiteral("Shop");
const QString kNew = QStringLiteral("Outlet");
constexpr int kKeptRows = 5;
constexpr int kMostSteps = 60; // far more than either change takes

class SetChangeTest : public testkit::TovalinTest {
protected:
    // "Shop" as a program killed in it left it: 5 rows still in its main
    // file's journal, a dead holder's file. Kept aside, laid again each round.
    void SetUp() override
    {
        ASSERT_EQ(sets.createHashed(kOld, {}, QStringLiteral("admin-hash")), "");
        {
            SetHolderProcess killed({QStringLiteral("tovalin"), fx.programFolder(), kOld});
            ASSERT_EQ(killed.firstLine(), "ready");
            ASSERT_TRUE(killed.write(kKeptRows));
            killed.kill();
        }
        ASSERT_TRUE(QFileInfo::exists(files(kOld).mainDb + QStringLiteral("-wal")));
        ASSERT_TRUE(QDir().rename(files(kOld).folder, kept()));
        shell::baseDb().exec(QStringLiteral("DELETE FROM zhangtao WHERE name = ?"), {kOld});
    }

    db::AccountSetFiles files(const QString& name) const { return db::accountSetFiles(fx.programFolder(), name); }
    QString kept() const { return QDir(fx.programFolder()).filePath(QStringLiteral("kept")); }

    void lay()
    {
        for (const QString& name : {kOld, kNew}) {
            QDir(files(name).folder).removeRecursively();
            shell::baseDb().exec(QStringLiteral("DELETE FROM zhangtao WHERE name = ?"), {name});
        }
        ASSERT_TRUE(QDir().mkdir(files(kOld).folder));
        for (const QString& f : QDir(kept()).entryList(QDir::Files | QDir::Hidden))
            ASSERT_TRUE(QFile::copy(QDir(kept()).filePath(f), QDir(files(kOld).folder).filePath(f)));
        shell::baseDb().exec(
            QStringLiteral("INSERT INTO zhangtao (name, path, date, password, flag) VALUES (?, ?, '2026-12-01', '', '')"),
            {kOld, kOld});
    }

    // Runs the change in a second program, killed or stopped at step n.
    std::unique_ptr<SetHolderProcess> change(const char* how, int n, const QStringList& what) const
    {
        return std::make_unique<SetHolderProcess>(
            QStringList{fx.programFolder(), QString::fromLatin1(how), QString::number(n)} + what,
            QStringLiteral(SET_CHANGE_EXE));
    }

    // The listed sets besides the fixture's, each with its folder, and no
    // other folder: nothing stranded where neither the chooser nor a new
    // set of that name can reach.
    QStringList listed()
    {
        QStringList names;
        for (const accounts::AccountSet& s : accounts::AccountSets(shell::baseDb(), fx.programFolder()).list())
            if (s.name != testkit::kSetName) names << s.name;
        QStringList folders = QDir(db::dataFolder(fx.programFolder())).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        folders.removeAll(testkit::kSetName);
        EXPECT_EQ(folders, names);
        return names;
    }

    // Its main file with the rows and the administrator, its product file.
    void expectWhole(const QString& name)
    {
        SCOPED_TRACE(name.toStdString());
        const db::AccountSetFiles f = files(name);
        ASSERT_TRUE(QFileInfo::exists(f.mainDb));
        ASSERT_TRUE(QFileInfo::exists(f.productDb));
        db::Database main(f.mainDb);
        EXPECT_EQ(main.value(QStringLiteral("SELECT COUNT(*) FROM m_sehao WHERE memo = 'kept'")).toInt(), kKeptRows);
        EXPECT_EQ(main.value(QStringLiteral("SELECT COUNT(*) FROM admin")).toInt(), 1);
        EXPECT_TRUE(db::Database(f.productDb).tableExists(QStringLiteral("bar")));
    }

    int deletesLogged() const
    {
        return int(accounts::OperationLog(fx.programFolder()).text().count(QStringLiteral("删除账套\t") + kOld));
    }

    accounts::AccountSets sets{shell::baseDb(), fx.programFolder()};
};

class HolderNamesTest : public testkit::TovalinTest {};

// Stopped by SIGSTOP: the third field of its stat is "T".
bool stopped(qint64 pid)
{
    for (int i = 0; i < 500; ++i) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (stat.open(QIODevice::ReadOnly) && stat.readAll().split(')').value(1).trimmed().startsWith('T')) return true;
        QThread::msleep(10);
    }
    return false;
}

} // namespace

TEST_F(SetChangeTest, ARenameOrDeleteKilledAtAnyStepLeavesTheSetWholeUnderOneListedNameOrGone)
{
    const struct {
        const char* name;
        QStringList what;
        QStringList after; // the names listed once it has gone through
    } cases[] = {
        {"rename", {QStringLiteral("rename"), kOld, kNew}, {kNew}},
        {"delete", {QStringLiteral("delete"), kOld}, {}},
    };
    for (const auto& c : cases) {
        int killedBefore = 0, killedAfter = 0;
        bool wentThrough = false;
        for (int n = 1; n <= kMostSteps && !wentThrough; ++n) {
            SCOPED_TRACE(testing::Message() << c.name << " killed at step " << n);
            lay();
            const auto program = change("kill", n, c.what);
            const bool done = program->endsByItself();
            const QStringList names = listed();
            if (names.isEmpty()) {
                EXPECT_TRUE(c.after.isEmpty());
            } else {
                ASSERT_EQ(names.size(), 1);
                expectWhole(names[0]);
            }
            if (done) {
                wentThrough = true;
                EXPECT_EQ(program->nextLine(), "ok");
                EXPECT_EQ(names, c.after);
                continue;
            }
            ++(names == c.after ? killedAfter : killedBefore);
        }
        EXPECT_TRUE(wentThrough) << c.name;
        // Both sides of the change were met by a kill.
        EXPECT_GT(killedBefore, 0) << c.name;
        EXPECT_GT(killedAfter, 0) << c.name;
    }
}

TEST_F(SetChangeTest, ADeleteOvertakenByAnotherProgramsRenameSaysTheSetIsNotThereAndLogsNothing)
{
    int overtaken = 0;
    for (int n = 1; n <= kMostSteps; ++n) {
        SCOPED_TRACE(testing::Message() << "delete stopped at step " << n);
        lay();
        const int logged = deletesLogged();
        const auto deleting = change("stop", n, {QStringLiteral("delete"), kOld});
        const QString first = deleting->firstLine();
        if (first != QLatin1String("paused")) {
            EXPECT_EQ(first, "ok");
            break;
        }
        ASSERT_TRUE(stopped(deleting->pid()));
        const QString renamed = sets.rename(kOld, kNew, {});
        ::kill(pid_t(deleting->pid()), SIGCONT);
        const QString deleted = deleting->nextLine();
        if (renamed.isEmpty()) {
            ++overtaken;
            EXPECT_EQ(deleted, accounts::kNoSuchSet);
            EXPECT_EQ(listed(), QStringList{kNew});
            expectWhole(kNew);
            EXPECT_EQ(deletesLogged(), logged);
        } else {
            EXPECT_EQ(deleted, "ok");
            EXPECT_TRUE(listed().isEmpty());
            EXPECT_EQ(deletesLogged(), logged + 1);
        }
        EXPECT_TRUE(deleting->endsByItself());
    }
    EXPECT_GT(overtaken, 0);
}

// Tillvex serving a database that lies in the data folder itself holds that
// folder as its set; every set's folder is below it.
TEST_F(SetChangeTest, AServerHoldingTheDataFolderItselfNeitherStopsNorRefusesASetChange)
{
    lay();
    SetHolderProcess server({QStringLiteral("tillvex"), QDir(db::dataFolder(fx.programFolder())).filePath("pos.db")});
    ASSERT_EQ(server.firstLine(), "ready");
    for (const QStringList& what : {QStringList{QStringLiteral("rename"), kOld, kNew}, QStringList{QStringLiteral("delete"), kNew}}) {
        SCOPED_TRACE(what.join(u' ').toStdString());
        const auto program = change("kill", 0, what);
        const bool done = program->endsByItself(10000);
        if (!done) server.kill(); // lets a program that waits for it go
        ASSERT_TRUE(done);
        EXPECT_EQ(program->nextLine(), "ok");
    }
    EXPECT_TRUE(listed().isEmpty());
}

// Two programs entering a set named like a holder's file, one after the
// other, keep its main file, its administrator and every write.
TEST_F(HolderNamesTest, ASetNamedLikeTheGuardsFilesKeepsItsMainFileWhenEntered)
{
    accounts::AccountSets sets(shell::baseDb(), fx.programFolder());
    for (const char* raw : {".held-by-1", ".HELD-BY-Shop", ".Held-By-2-7"}) {
        const QString name = QString::fromLatin1(raw);
        SCOPED_TRACE(raw);
        ASSERT_EQ(sets.createHashed(name, {}, QStringLiteral("admin-hash")), "");
        {
            const QStringList enter{QStringLiteral("tovalin"), fx.programFolder(), name};
            SetHolderProcess first(enter);
            ASSERT_EQ(first.firstLine(), "ready");
            ASSERT_TRUE(first.write(10));
            SetHolderProcess second(enter);
            ASSERT_EQ(second.firstLine(), "ready");
            ASSERT_TRUE(second.write(10));
            ASSERT_TRUE(first.write(10));
            first.quit();
            second.quit();
        }
        db::Database main(db::accountSetFiles(fx.programFolder(), name).mainDb);
        EXPECT_EQ(main.value(QStringLiteral("SELECT COUNT(*) FROM m_sehao WHERE memo = 'kept'")).toInt(), 30);
        EXPECT_EQ(main.value(QStringLiteral("SELECT COUNT(*) FROM admin")).toInt(), 1);
    }
}
