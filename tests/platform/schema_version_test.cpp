// Upgrading an account set made by an earlier version (the fixture under
// fixtures/set-v1, made by version 1 before files carried their version) with
// a test step of the kind a new version brings: every row kept, the version
// bumped once, a kill inside the step leaving the file whole at the version
// before, a second program opening meanwhile, a newer file refused.
#include "platform/db/database.h"
#include "platform/db/files.h"
#include "platform/db/identity.h"
#include "platform/db/schema.h"
#include "tests/platform/set_holder.h"
#include "tests/platform/upgrade_step.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <thread>

namespace {

using Rows = std::vector<QVariantList>;

// Every row of every table (the given columns of `narrowed`), table by table.
std::map<QString, Rows> contents(db::Database& d, const QString& narrowed = {}, const QStringList& columns = {})
{
    std::map<QString, Rows> all;
    for (const QVariantList& t : d.rows("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'")) {
        const QString name = t.at(0).toString();
        const QString cols = name == narrowed ? columns.join(',') : QStringLiteral("*");
        all[name] = d.rows(QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY rowid").arg(cols, name));
    }
    return all;
}

class SchemaVersionTest : public ::testing::Test {
protected:
    void SetUp() override { freshCopy(); }
    // A copy of the fixture's data folder in a folder of its own.
    void freshCopy()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QDirIterator it(QStringLiteral(SCHEMA_FIXTURE_DIR), QDir::Files, QDirIterator::Subdirectories);
        const QDir from(QStringLiteral(SCHEMA_FIXTURE_DIR));
        while (it.hasNext()) {
            const QString f = it.next();
            const QString to = QDir(data()).filePath(from.relativeFilePath(f));
            QDir().mkpath(QFileInfo(to).absolutePath());
            ASSERT_TRUE(QFile::copy(f, to));
            QFile(to).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
    }
    QString programFolder() const { return dir_->path(); }
    QString data() const { return dir_->filePath("data"); }
    QString mainFile() const { return db::accountSetFiles(programFolder(), "s1").mainDb; }
    QString productFile() const { return db::accountSetFiles(programFolder(), "s1").productDb; }

    // The counters' columns of version 1.
    const QStringList v1Counter{"zhuangui_id", "zhuanguiNo", "name", "tele", "fax", "address", "memo"};
    // What the test step moves: counter 1's telephone and fax.
    const Rows moved{{1, "tele", "0755-1"}, {1, "fax", "0755-2"}};

    std::unique_ptr<QTemporaryDir> dir_;
};

TEST_F(SchemaVersionTest, AnEarlierSetOpensUpgradedWithEveryRowKept)
{
    struct {
        const char* what;
        int stamped; // the version written into the fixture first; 0 leaves it as made
    } cases[] = {{"as version 1 made it, without a version", 0}, {"carrying version 1", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freshCopy();
        std::map<QString, Rows> before;
        {
            db::Database d(mainFile());
            if (c.stamped) d.run(QStringLiteral("PRAGMA user_version = %1").arg(c.stamped));
            before = contents(d);
        }
        int runs = 0;
        const auto counted = upgradetest::mainSteps([&](int i) { runs += i == 0; });
        for (int open = 0; open < 2; ++open) {
            db::Database d(mainFile());
            db::applySchema(d, db::Template::Main, counted);
            EXPECT_EQ(db::fileVersion(d), db::kTemplateVersion + int(counted.size()));
            const std::map<QString, Rows> after = contents(d, "zhuangui_base", v1Counter);
            EXPECT_EQ(after.at("zhuangui_phone"), moved);
            for (const auto& [table, rows] : before) EXPECT_EQ(after.at(table), rows) << table.toStdString();
            EXPECT_EQ(d.rows("SELECT contact FROM zhuangui_base"), (Rows{{"无"}, {"无"}}));
        }
        EXPECT_EQ(runs, 1) << "the step ran again on an upgraded file";

        // The list and the product database carry their own version.
        for (auto [file, t] : {std::pair{db::baseDbPath(programFolder()), db::Template::Base},
                               std::pair{productFile(), db::Template::Product}}) {
            db::Database d(file);
            const auto kept = contents(d);
            db::applySchema(d, t);
            // Without a step to run, a file that holds the whole template is only read.
            EXPECT_EQ(db::fileVersion(d), db::upgradeSteps(t).empty() ? 0 : db::programVersion(t));
            // Every row kept; a file without a version may gain tables.
            const auto after = contents(d);
            for (const auto& [table, rows] : kept)
                if (table != "DatabaseIdentity") {
                    EXPECT_EQ(after.at(table), rows) << table.toStdString();
                }
        }
    }
}

// Entering a set opens its files while another program may be posting: a
// file with nothing to upgrade, with or without its version, is only read,
// so the entry never waits for that program's write lock.
TEST_F(SchemaVersionTest, AFileWithNothingToUpgradeOpensUnderAnotherProgramsWriteLock)
{
    {
        // The product file carries its version and, as every opened one, its identity.
        db::Database stamped(productFile());
        stamped.run("PRAGMA user_version = 1");
        db::identity(stamped);
        // The main file has had its steps.
        db::Database upgraded(mainFile());
        db::applySchema(upgraded, db::Template::Main);
    }
    for (auto [file, t] : {std::pair{db::baseDbPath(programFolder()), db::Template::Base},
                           std::pair{mainFile(), db::Template::Main}, std::pair{productFile(), db::Template::Product}}) {
        db::Database other(file);
        db::Transaction writing(other);
        other.run("PRAGMA user_version = user_version"); // holds the write lock
        db::Database hurried(file, 50);
        EXPECT_NO_THROW(db::applySchema(hurried, t)) << file.toStdString();
    }
}

// Killed as each statement of the step begins and once its last is done
// (before the version is written): the file is whole at the version before
// the step (the shipped steps done), and the next program upgrades it as if
// nothing had happened.
TEST_F(SchemaVersionTest, AKillInsideTheStepLeavesTheFileWholeAtTheVersionBefore)
{
    std::map<QString, Rows> before;
    {
        db::Database d(mainFile());
        before = contents(d);
    }
    for (int at = 0; at <= upgradetest::kStatements.size(); ++at) {
        SCOPED_TRACE(at);
        {
            settest::SetHolderProcess upgrader({mainFile(), QString::number(at)}, QStringLiteral(SCHEMA_UPGRADER_EXE));
            ASSERT_EQ(upgrader.firstLine(), "paused");
            upgrader.kill();
        }
        db::Database d(mainFile());
        EXPECT_EQ(db::fileVersion(d), db::programVersion(db::Template::Main));
        EXPECT_FALSE(d.tableExists("zhuangui_phone"));
        EXPECT_FALSE(d.columns("zhuangui_base").contains("contact"));
        EXPECT_EQ(contents(d), before);
    }
    db::Database d(mainFile());
    db::applySchema(d, db::Template::Main, upgradetest::mainSteps());
    EXPECT_EQ(d.rows("SELECT * FROM zhuangui_phone"), moved);
}

// While one program is inside the step: a program of the old version reads
// the old version as it stood, without waiting; one of the new version waits
// for the lock and finds the step done rather than running it again; the
// old one, opening the file again afterwards, is refused.
TEST_F(SchemaVersionTest, ASecondProgramOpeningMeanwhileWaitsOrReadsTheOldVersion)
{
    settest::SetHolderProcess upgrader({mainFile(), "3"}, QStringLiteral(SCHEMA_UPGRADER_EXE));
    ASSERT_EQ(upgrader.firstLine(), "paused");

    {
        db::Database old(mainFile());
        db::applySchema(old, db::Template::Main);
        EXPECT_EQ(db::fileVersion(old), db::programVersion(db::Template::Main));
        EXPECT_FALSE(old.tableExists("zhuangui_phone"));
        EXPECT_EQ(old.value("SELECT count(*) FROM zhuangui_base").toInt(), 2);
    }

    std::atomic<bool> opened = false;
    int runs = 0;
    QString failure;
    std::thread newer([&] {
        try {
            db::Database d(mainFile());
            db::applySchema(d, db::Template::Main, upgradetest::mainSteps([&](int i) { runs += i == 0; }));
        } catch (const db::DbError& e) {
            failure = e.message();
        }
        opened = true;
    });
    // It waits for the upgrader's lock (no event tells when it starts to).
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(opened);
    upgrader.say("go");
    newer.join();
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(upgrader.nextLine(), QStringLiteral("done %1").arg(db::programVersion(db::Template::Main) + 1));

    db::Database d(mainFile());
    EXPECT_EQ(d.rows("SELECT * FROM zhuangui_phone"), moved);
    EXPECT_THROW(db::applySchema(d, db::Template::Main), db::NewerFile);
}

// The templates make version 1 as it was: a change of the schema is the
// next upgrade step (platform/db/schema.cpp), or an older file would never
// gain it, and a new file and an upgraded one would differ.
TEST_F(SchemaVersionTest, TheTemplatesStillMakeVersionOne)
{
    const auto schema = [](const QString& file) {
        db::Database d(file);
        return d.rows("SELECT type, name, tbl_name, sql FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' ORDER BY name");
    };
    for (auto [file, t] : {std::pair{db::baseDbPath(programFolder()), db::Template::Base},
                           std::pair{mainFile(), db::Template::Main}, std::pair{productFile(), db::Template::Product}}) {
        const QString fresh = dir_->filePath(QStringLiteral("fresh.db"));
        QFile::remove(fresh);
        {
            db::Database d(fresh);
            db::applySchema(d, t, {});
        }
        EXPECT_TRUE(schema(fresh) == schema(file))
            << "data/bak_null no longer makes what " << file.toStdString()
            << " holds: write the change as an upgrade step instead";
    }
}

// A main file of version 1, made before files carried a version or by the
// release before this one, opens with the shipped steps done: the same
// tables and indexes as a set made now, at the program's version.
TEST_F(SchemaVersionTest, AMainFileOfVersionOneOpensWithTheShippedSteps)
{
    const auto schema = [](db::Database& d) {
        return d.rows("SELECT type, name, tbl_name, sql FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' ORDER BY name");
    };
    Rows made;
    {
        const db::AccountSetFiles now = db::createAccountSetFiles(dir_->filePath("now"), "now");
        db::Database d(now.mainDb);
        EXPECT_EQ(db::fileVersion(d), db::programVersion(db::Template::Main));
        made = schema(d);
    }
    const QString templateOnly = dir_->filePath("v1.db");
    {
        db::Database d(templateOnly);
        db::applySchema(d, db::Template::Main, {});
        ASSERT_EQ(db::fileVersion(d), db::kTemplateVersion);
    }
    for (const QString& file : {mainFile(), templateOnly}) {
        SCOPED_TRACE(file.toStdString());
        db::Database d(file);
        db::applySchema(d, db::Template::Main);
        EXPECT_EQ(db::fileVersion(d), db::programVersion(db::Template::Main));
        EXPECT_TRUE(schema(d) == made);
        // The number's index carries the posted flag, and the one it replaces is gone.
        EXPECT_EQ(d.value("SELECT group_concat(name) FROM pragma_index_info('cycg_head_table1_flag')").toString(),
                  "table1,flag");
        EXPECT_EQ(d.value("SELECT count(*) FROM sqlite_master WHERE name = 'cycg_head_table1'").toInt(), 0);
    }
}

TEST_F(SchemaVersionTest, AFileOfANewerVersionIsRefusedInChineseAndLeftAsItIs)
{
    for (auto [file, t] : {std::pair{db::baseDbPath(programFolder()), db::Template::Base},
                           std::pair{mainFile(), db::Template::Main},
                           std::pair{productFile(), db::Template::Product}}) {
        db::Database d(file);
        const int newer = db::programVersion(t) + 1;
        d.run(QStringLiteral("PRAGMA user_version = %1").arg(newer));
        const auto kept = contents(d);
        try {
            db::applySchema(d, t);
            ADD_FAILURE() << "opened " << file.toStdString();
        } catch (const db::NewerFile& e) {
            EXPECT_TRUE(e.message().contains("较新版本的程序")) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(file));
        }
        EXPECT_EQ(db::fileVersion(d), newer);
        EXPECT_EQ(contents(d), kept);
    }
}

} // namespace
