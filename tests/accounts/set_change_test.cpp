// Making, renaming and deleting a set while other programs run and die. A
// change killed (SIGKILL, in a second program) as any of its steps begins
// (each statement on the list, each file or folder made, renamed or removed)
// leaves, once the next program has read the list, every listed set whole
// in its folder and no folder unlisted. A change paused at any step while
// this program changes or chooses a set named in it: each answers success
// only for what it changed, and neither overtakes the other. A delete
// overtaken by another program's rename, or a rename by its delete, says the
// set is not there and logs nothing. A server holding the data folder itself stops no set change, and
// a set named like the files that say who holds a set keeps its own.
#include "accounts/account_sets.h"
#include "accounts/clear_data.h"
#include "accounts/operation_log.h"
#include "platform/db/database.h"
#include "platform/db/files.h"
#include "platform/db/identity.h"
#include "platform/db/set_usage.h"
#include "shell/connections.h"
#include "shell/module1.h"
#include "testkit/fixture.h"
#include "tests/platform/set_holder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <csignal>
#include <algorithm>
#include <map>
#include <optional>
#include <sqlite3.h>

namespace {

using settest::SetHolderProcess;

const QString kOld = QStringLiteral("Shop");
const QString kNew = QStringLiteral("Outlet");
const QString kThird = QStringLiteral("Depot");
constexpr int kKeptRows = 5;
constexpr int kMostSteps = 100; // far more than any change takes

// A set change as the chooser asks for it, and what it does to the list.
struct Change {
    enum Kind { Create, Rename, Delete, Choose } kind;
    QString name;
    QString to; // a rename's new name

    QStringList args() const
    {
        switch (kind) {
        case Create: return {QStringLiteral("create"), name};
        case Rename: return {QStringLiteral("rename"), name, to};
        default: return {QStringLiteral("delete"), name};
        }
    }
};

// The listed sets by name, each marked whether it holds the kept rows (one
// the fixture laid) or is new and empty.
using Listing = std::map<QString, bool>;

std::optional<Listing::iterator> listedAs(Listing& l, const QString& name)
{
    for (auto it = l.begin(); it != l.end(); ++it)
        if (it->first.compare(name, Qt::CaseInsensitive) == 0) return it;
    return std::nullopt;
}

// What the change does to the listing; false when it could not succeed there.
bool apply(Listing& l, const Change& c)
{
    const auto it = listedAs(l, c.name);
    switch (c.kind) {
    case Change::Create:
        if (it) return false;
        l[c.name] = false;
        return true;
    case Change::Rename: {
        if (!it || listedAs(l, c.to)) return false;
        const bool kept = (*it)->second;
        l.erase(*it);
        l[c.to] = kept;
        return true;
    }
    case Change::Delete:
        if (!it) return false;
        l.erase(*it);
        return true;
    case Change::Choose: return bool(it);
    }
    return false;
}

QStringList namesOf(const Listing& l)
{
    QStringList names;
    for (const auto& [name, kept] : l) names << name;
    names.sort();
    return names;
}

// Whether another connection could begin writing the list now.
bool listWritable(const QString& baseFile)
{
    sqlite3* d = nullptr;
    bool ok = sqlite3_open_v2(baseFile.toUtf8().constData(), &d, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
        && sqlite3_exec(d, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (ok) sqlite3_exec(d, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(d);
    return ok;
}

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

    // Only "Shop" listed besides the fixture's set, as it was kept.
    void lay()
    {
        const QDir data(db::dataFolder(fx.programFolder()));
        for (const QString& f : data.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
            if (f != testkit::kSetName) QDir(data.filePath(f)).removeRecursively();
        shell::baseDb().exec(QStringLiteral("DELETE FROM zhangtao WHERE name <> ?"), {testkit::kSetName});
        shell::baseDb().exec(QStringLiteral("DELETE FROM zhangtao_change"));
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
    QStringList listed(const QString& besides = {})
    {
        QStringList names;
        for (const accounts::AccountSet& s : accounts::AccountSets(shell::baseDb(), fx.programFolder()).list())
            if (s.name != testkit::kSetName) names << s.name;
        names.sort();
        QStringList folders = QDir(db::dataFolder(fx.programFolder()))
                                  .entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
        folders.removeAll(testkit::kSetName);
        folders.removeAll(besides);
        EXPECT_EQ(folders, names);
        return names;
    }

    // The listing read back, each set whole as the listing says it is.
    void expectListing(const Listing& expected)
    {
        EXPECT_EQ(listed(), namesOf(expected));
        for (const auto& [name, kept] : expected) kept ? expectWhole(name) : expectNew(name);
    }

    Listing laid() const { return {{kOld, true}}; }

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

    // A set just made: both files, the administrator, no rows.
    void expectNew(const QString& name)
    {
        SCOPED_TRACE(name.toStdString());
        const db::AccountSetFiles f = files(name);
        ASSERT_TRUE(QFileInfo::exists(f.mainDb));
        ASSERT_TRUE(QFileInfo::exists(f.productDb));
        EXPECT_EQ(db::Database(f.mainDb).value(QStringLiteral("SELECT COUNT(*) FROM admin")).toInt(), 1);
        EXPECT_TRUE(db::Database(f.productDb).tableExists(QStringLiteral("bar")));
    }

    // Runs the change here, as this program's chooser does; "" when done.
    QString run(const Change& c)
    {
        switch (c.kind) {
        case Change::Create: return sets.createHashed(c.name, {}, QStringLiteral("admin-hash"));
        case Change::Rename: return sets.rename(c.name, c.to, {});
        case Change::Delete: return sets.remove(c.name, {});
        case Change::Choose: {
            const QString m = sets.choose(c.name);
            if (!m.isEmpty()) return m;
            // What it entered is a set, not a folder that waits for its files.
            EXPECT_EQ(shell::mainDb().value(QStringLiteral("SELECT COUNT(*) FROM admin")).toInt(), 1);
            shell::enterAccountSet(testkit::kSetName); // lets go of it again
            return {};
        }
        }
        return {};
    }

    // The product rows a clear must empty, laid beside the main file's.
    void layProductRows()
    {
        db::Database product(files(kOld).productDb);
        product.run(QStringLiteral("INSERT INTO bar (Barcode, Name) VALUES ('P1', 'kept'), ('P2', 'kept')"));
    }

    // The set laid with its product rows and chosen, then cleared by this
    // program with the product file's first emptying failing: the main file
    // is emptied, the product file not. Returns the product file's identity
    // from before the clear.
    QString clearFailedBetweenItsCommits()
    {
        lay();
        layProductRows();
        const QString identity = db::identityOfFile(files(kOld).productDb).value_or(QString());
        EXPECT_EQ(sets.choose(kOld), "");
        // The identity read, the product's transaction begun, the tables listed; the first emptying fails.
        shell::productDb().failAfter(3);
        EXPECT_THROW(accounts::clearHeldAccountSet(shell::accountSetUsage(), shell::mainDb(), shell::productDb(),
                                                   QStringLiteral("first-hash")),
                     accounts::ClearUnfinished);
        shell::productDb().failAfter(-1);
        return identity;
    }

    // Which of the set's files are emptied, read from the files themselves.
    struct Emptied {
        bool main = false;
        bool product = false;
    };
    Emptied emptied(const QString& name) const
    {
        db::Database main(files(name).mainDb), product(files(name).productDb);
        return {main.value(QStringLiteral("SELECT COUNT(*) FROM m_sehao")).toInt() == 0,
                product.value(QStringLiteral("SELECT COUNT(*) FROM bar")).toInt() == 0};
    }

    // Cleared whole: both files emptied, the administrator made again with
    // `hash`, the product file another database, and no note left.
    void expectCleared(const QString& name, const QString& hash, const QString& identityBefore)
    {
        SCOPED_TRACE(name.toStdString());
        const Emptied e = emptied(name);
        EXPECT_TRUE(e.main);
        EXPECT_TRUE(e.product);
        db::Database main(files(name).mainDb), product(files(name).productDb);
        EXPECT_EQ(main.rows(QStringLiteral("SELECT ID, PASSWORD FROM admin")), (std::vector<QVariantList>{{"admin", hash}}));
        EXPECT_NE(db::storedIdentity(product).toStdString(), identityBefore.toStdString());
        EXPECT_EQ(shell::baseDb().value(QStringLiteral("SELECT COUNT(*) FROM zhangtao_change")).toInt(), 0);
    }

    // What a server starting on the set's product file says: "ready" once it holds the set.
    QString serverStarting()
    {
        SetHolderProcess server({QStringLiteral("tillvex"), files(kOld).productDb});
        const QString answer = server.firstLine();
        server.quit();
        return answer;
    }

    int deletesLogged() const
    {
        return int(accounts::OperationLog(fx.programFolder()).text().count(QStringLiteral("删除账套\t") + kOld));
    }

    int renamesLogged() const
    {
        static const QRegularExpression renamed(QStringLiteral("\t修改账套名称为 [^\t]*\t") + kOld + u'\t');
        return int(accounts::OperationLog(fx.programFolder()).text().count(renamed));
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

TEST_F(SetChangeTest, ACreateRenameOrDeleteKilledAtAnyStepLeavesEveryListedSetWholeAndNoFolderUnlisted)
{
    const Change changes[] = {
        {Change::Rename, kOld, kNew},
        {Change::Delete, kOld, {}},
        {Change::Create, kNew, {}},
    };
    for (const Change& c : changes) {
        Listing after = laid();
        ASSERT_TRUE(apply(after, c));
        int killedBefore = 0, killedAfter = 0;
        bool wentThrough = false;
        for (int n = 1; n <= kMostSteps && !wentThrough; ++n) {
            SCOPED_TRACE(testing::Message() << c.args().join(u' ').toStdString() << " killed at step " << n);
            lay();
            const auto program = change("kill", n, c.args());
            const bool done = program->endsByItself();
            const bool isAfter = listed() == namesOf(after);
            expectListing(isAfter ? after : laid());
            if (done) {
                wentThrough = true;
                EXPECT_EQ(program->nextLine(), "ok");
                EXPECT_TRUE(isAfter);
                continue;
            }
            ++(isAfter ? killedAfter : killedBefore);
            // Whatever the kill left is finished or undone: the name can be
            // made again once nothing lists it.
            if (c.kind == Change::Create && !isAfter) {
                EXPECT_EQ(sets.createHashed(kNew, {}, QStringLiteral("admin-hash")), "");
                expectListing({{kOld, true}, {kNew, false}});
            }
        }
        EXPECT_TRUE(wentThrough) << c.args().join(u' ').toStdString();
        // Both sides of the change were met by a kill.
        EXPECT_GT(killedBefore, 0);
        EXPECT_GT(killedAfter, 0);
    }
}

// A delete overtaken by another program's rename of its set, and a rename
// overtaken by another program's delete of it: the set it named is not
// there (not a set whose files are missing), and nothing is logged.
TEST_F(SetChangeTest, AChangeOvertakenByAnotherProgramsChangeOfItsSetSaysTheSetIsNotThereAndLogsNothing)
{
    const QString kThird = QStringLiteral("Annex");
    const struct {
        const char* what;
        QStringList paused;                        // this program's change, paused at a step
        std::function<QString()> overtaking;       // the other program's, run meanwhile
        QStringList listedOvertaken, listedOtherwise;
    } cases[] = {
        {"a delete overtaken by a rename", {QStringLiteral("delete"), kOld}, [&] { return sets.rename(kOld, kNew, {}); },
         {kNew}, {}},
        {"a rename overtaken by a delete", {QStringLiteral("rename"), kOld, kThird}, [&] { return sets.remove(kOld, {}); },
         {}, {kThird}},
    };
    for (const auto& c : cases) {
        int overtaken = 0;
        for (int n = 1; n <= kMostSteps; ++n) {
            SCOPED_TRACE(testing::Message() << c.what << ", stopped at step " << n);
            lay();
            const int logged = deletesLogged() + renamesLogged();
            const auto changing = change("stop", n, c.paused);
            const QString first = changing->firstLine();
            if (first != QLatin1String("paused")) {
                EXPECT_EQ(first, "ok");
                break;
            }
            ASSERT_TRUE(stopped(changing->pid()));
            const QString other = c.overtaking();
            ::kill(pid_t(changing->pid()), SIGCONT);
            const QString answer = changing->nextLine();
            if (other.isEmpty()) {
                ++overtaken;
                EXPECT_EQ(answer, accounts::kNoSuchSet);
                EXPECT_EQ(listed(), c.listedOvertaken);
                for (const QString& set : c.listedOvertaken) expectWhole(set);
                EXPECT_EQ(deletesLogged() + renamesLogged(), logged + 1); // the other program's change alone
            } else {
                EXPECT_EQ(answer, "ok");
                EXPECT_EQ(listed(), c.listedOtherwise);
                EXPECT_EQ(deletesLogged() + renamesLogged(), logged + 1);
            }
            EXPECT_TRUE(changing->endsByItself());
        }
        EXPECT_GT(overtaken, 0) << c.what;
    }
}

// The second program's change paused as each of its steps begins (where it
// holds the list's write lock this program would only wait, so those steps
// are passed over) while this program changes or chooses a set that change
// names. Afterwards the list is what the changes that answered success make
// of it, in one order or the other, every listed set whole in its folder.
TEST_F(SetChangeTest, AChangePausedAtAnyStepIsNeitherOvertakenNorOvertakesAChangeOfANameItNames)
{
    const Change paused[] = {
        {Change::Rename, kOld, kNew},
        {Change::Delete, kOld, {}},
        {Change::Create, kNew, {}},
    };
    const Change meanwhile[] = {
        {Change::Rename, kNew, kThird}, {Change::Rename, kOld, kThird}, {Change::Delete, kNew, {}},
        {Change::Create, kOld, {}},     {Change::Create, kNew, {}},     {Change::Choose, kNew, {}},
    };
    const QString baseFile = db::baseDbPath(fx.programFolder());
    for (const Change& a : paused) {
        for (const Change& b : meanwhile) {
            int pauses = 0;
            for (int n = 1; n <= kMostSteps; ++n) {
                SCOPED_TRACE(testing::Message() << a.args().join(u' ').toStdString() << " paused at step " << n
                                                << " for " << b.kind << ' ' << b.name.toStdString());
                lay();
                const auto first = change("stop", n, a.args());
                const QString line = first->firstLine();
                if (line != QLatin1String("paused")) {
                    EXPECT_EQ(line, "ok");
                    break;
                }
                ASSERT_TRUE(stopped(first->pid()));
                if (!listWritable(baseFile)) {
                    ::kill(pid_t(first->pid()), SIGCONT);
                    EXPECT_TRUE(first->endsByItself());
                    continue;
                }
                ++pauses;
                const QString second = run(b);
                ::kill(pid_t(first->pid()), SIGCONT);
                const QString firstAnswer = first->nextLine();
                EXPECT_TRUE(first->endsByItself());
                const bool aDone = firstAnswer == QLatin1String("ok"), bDone = second.isEmpty();
                SCOPED_TRACE(testing::Message() << "answers: " << firstAnswer.toStdString() << " / "
                                                << second.toStdString());
                // Each answered success only for a change it made.
                std::vector<Listing> possible;
                const std::pair<Change, bool> x{a, aDone}, y{b, bDone};
                for (const auto& [one, other] : {std::pair{x, y}, std::pair{y, x}}) {
                    Listing l = laid();
                    if ((one.second && !apply(l, one.first)) || (other.second && !apply(l, other.first))) continue;
                    possible.push_back(l);
                }
                const QStringList names = listed();
                const auto match = std::find_if(possible.begin(), possible.end(),
                                                [&](const Listing& l) { return namesOf(l) == names; });
                ASSERT_NE(match, possible.end()) << names.join(u',').toStdString();
                expectListing(*match);
            }
            EXPECT_GT(pauses, 0) << a.args().join(u' ').toStdString();
        }
    }
}

// A rename killed at any step, then a server serving the old folder that
// takes 5 till sales: until it lets go the files wait to be moved, the name
// cannot be changed again and choosing it says why; then they are moved to
// the listed name with the sales.
TEST_F(SetChangeTest, ARenameKilledWhileAServerHoldsTheOldFolderIsFinishedWithItsSalesOnceTheServerLetsGo)
{
    constexpr int kSales = 5;
    bool wentThrough = false;
    int waited = 0;
    for (int n = 1; n <= kMostSteps && !wentThrough; ++n) {
        SCOPED_TRACE(testing::Message() << "rename killed at step " << n);
        lay();
        const auto program = change("kill", n, {QStringLiteral("rename"), kOld, kNew});
        wentThrough = program->endsByItself();
        bool sold = false;
        {
            SetHolderProcess server({QStringLiteral("tillvex"), files(kOld).productDb});
            if (server.firstLine() == QLatin1String("ready")) {
                ASSERT_TRUE(server.write(kSales));
                sold = true;
                if (sets.exists(kNew)) {
                    ++waited;
                    EXPECT_EQ(sets.choose(kNew), accounts::kFilesPending);
                    EXPECT_EQ(sets.rename(kNew, kThird, {}), accounts::kNamePending);
                    EXPECT_EQ(sets.remove(kNew, {}), accounts::kNamePending);
                    EXPECT_EQ(sets.createHashed(kOld, {}, QStringLiteral("admin-hash")), accounts::kNamePending);
                }
            }
            server.quit();
        }
        const QStringList names = listed();
        ASSERT_EQ(names.size(), 1);
        expectWhole(names[0]);
        if (sold) {
            db::Database product(files(names[0]).productDb);
            EXPECT_EQ(product.value(QStringLiteral("SELECT COUNT(*) FROM bar WHERE Name = 'kept'")).toInt(), kSales);
        }
    }
    EXPECT_TRUE(wentThrough);
    EXPECT_GT(waited, 0);
}

// A folder made under the new set's name while the set is being made (by a
// hand, or a program that does not look at the list) stays another's: the
// set is not made into it, and the folder is left as it was.
TEST_F(SetChangeTest, ACreateNeverTakesAFolderMadeUnderItsNameMeanwhile)
{
    int made = 0;
    for (int n = 1; n <= kMostSteps; ++n) {
        SCOPED_TRACE(testing::Message() << "create paused at step " << n);
        lay();
        const auto creating = change("stop", n, {QStringLiteral("create"), kNew});
        const QString line = creating->firstLine();
        if (line != QLatin1String("paused")) break;
        ASSERT_TRUE(stopped(creating->pid()));
        const bool other = QDir().mkdir(files(kNew).folder);
        ::kill(pid_t(creating->pid()), SIGCONT);
        const QString answer = creating->nextLine();
        EXPECT_TRUE(creating->endsByItself());
        if (!other) continue;
        ++made;
        EXPECT_EQ(answer, accounts::kFolderExists);
        EXPECT_TRUE(QDir(files(kNew).folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
        EXPECT_EQ(listed(kNew), QStringList{kOld});
        expectWhole(kOld);
    }
    EXPECT_GT(made, 0);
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

// A clear of a set made by a second program and killed as one of its steps
// begins (each statement on the list or on the set's two files): once the
// next program has entered the set, the set is as it was or cleared whole,
// never one file without the other, and a server does not start on it
// half cleared. Every step of the commits' end is
// tried (the product file's transaction and the main file's commit before
// it) and every 20th of the main file's emptying; some kills fall between
// the two commits, where the main file is emptied and the product file not.
TEST_F(SetChangeTest, AClearKilledAtAnyStepIsFinishedWholeByTheNextProgramThatEntersTheSet)
{
    lay();
    const auto whole = change("kill", 0, {QStringLiteral("clear"), kOld});
    ASSERT_EQ(whole->firstLine(), "ok");
    const int steps = whole->nextLine().toInt();
    ASSERT_TRUE(whole->endsByItself());
    constexpr int kEveryStepOfTheLast = 40;
    ASSERT_GT(steps, kEveryStepOfTheLast);
    int between = 0, killedBefore = 0;
    bool wentThrough = false;
    for (int n = 1; n <= steps + 1 && !wentThrough; ++n) {
        if (n % 20 != 1 && n <= steps - kEveryStepOfTheLast) continue;
        SCOPED_TRACE(testing::Message() << "clear killed at step " << n);
        lay();
        layProductRows();
        const QString identity = db::identityOfFile(files(kOld).productDb).value_or(QString());
        const auto program = change("kill", n, {QStringLiteral("clear"), kOld});
        wentThrough = program->endsByItself();
        if (wentThrough) {
            EXPECT_EQ(program->nextLine(), "ok");
        }
        const Emptied cut = emptied(kOld);
        if (cut.main && !cut.product) {
            ++between;
            EXPECT_EQ(serverStarting(), "busy");
        }
        EXPECT_EQ(run({Change::Choose, kOld, {}}), "");
        const Emptied now = emptied(kOld);
        if (!now.main && !now.product) {
            ++killedBefore;
            EXPECT_FALSE(cut.main);
            expectWhole(kOld);
            continue;
        }
        expectCleared(kOld, QStringLiteral("cleared-hash"), identity);
    }
    EXPECT_TRUE(wentThrough);
    EXPECT_GT(killedBefore, 0);
    EXPECT_GT(between, 0);
}

// This program's clear fails in the product file's transaction (a full
// disk) after the main file's has committed. While it stays in the set a
// second program neither enters the set nor changes its name, and a server
// does not start on it; then the
// clear is finished whole, by a clear tried again here, or by the second
// program once this one has let go of the set.
TEST_F(SetChangeTest, AClearThatFailedBetweenItsCommitsKeepsOthersOutUntilARetryOrTheNextProgramFinishesIt)
{
    for (const bool retry : {true, false}) {
        SCOPED_TRACE(retry ? "tried again" : "finished by the next program");
        const QString identity = clearFailedBetweenItsCommits();
        const Emptied cut = emptied(kOld);
        ASSERT_TRUE(cut.main);
        ASSERT_FALSE(cut.product);

        for (const QStringList& what : {QStringList{QStringLiteral("choose"), kOld},
                                        QStringList{QStringLiteral("rename"), kOld, kNew},
                                        QStringList{QStringLiteral("delete"), kOld}}) {
            const auto second = change("kill", 0, what);
            EXPECT_EQ(second->firstLine(), what[0] == u"choose" ? accounts::kClearPending : accounts::kNamePending)
                << what.join(u' ').toStdString();
            EXPECT_TRUE(second->endsByItself());
        }
        EXPECT_EQ(serverStarting(), "busy");
        EXPECT_FALSE(emptied(kOld).product);

        if (retry) {
            EXPECT_EQ(accounts::clearHeldAccountSet(shell::accountSetUsage(), shell::mainDb(), shell::productDb(),
                                                    QStringLiteral("retry-hash")),
                      "");
            shell::enterAccountSet(testkit::kSetName);
            expectCleared(kOld, QStringLiteral("retry-hash"), identity);
        } else {
            shell::enterAccountSet(testkit::kSetName); // lets go of it
            const auto second = change("kill", 0, {QStringLiteral("choose"), kOld});
            EXPECT_EQ(second->firstLine(), "ok");
            EXPECT_TRUE(second->endsByItself());
            expectCleared(kOld, QStringLiteral("first-hash"), identity);
        }
        EXPECT_EQ(serverStarting(), "ready");
        EXPECT_EQ(listed(), QStringList{kOld});
    }
}

// This program's clear fails between its commits and it lets go of the set;
// the next program's finish of it fails too (the product file stays held
// past its wait). Until a finish succeeds, the set keeps its clearing mark
// beside its note: a server does not start on the half-cleared set, and the
// set is not entered.
TEST_F(SetChangeTest, AClearTheNextProgramFailsToFinishKeepsItsMarkUntilOneFinishesIt)
{
    const QString identity = clearFailedBetweenItsCommits();
    shell::enterAccountSet(testkit::kSetName); // lets go of it
    ASSERT_TRUE(emptied(kOld).main);
    {
        db::Database holder(files(kOld).productDb);
        db::Transaction held(holder);
        EXPECT_EQ(sets.choose(kOld), accounts::kClearPending);
    }
    EXPECT_FALSE(emptied(kOld).product);
    EXPECT_TRUE(db::clearingMarked(files(kOld).folder));
    EXPECT_EQ(serverStarting(), "busy");
    EXPECT_EQ(sets.choose(kOld), "");
    shell::enterAccountSet(testkit::kSetName);
    expectCleared(kOld, QStringLiteral("first-hash"), identity);
    EXPECT_EQ(serverStarting(), "ready");
}
