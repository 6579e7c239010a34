// Holding an account set across processes: holders share it, a claim has it
// alone or is refused naming them, and a holder that died no longer counts.
#include "platform/db/set_usage.h"
#include "tests/platform/set_holder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <thread>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using db::SetClaim;
using db::SetHolder;
using db::SetUsage;
using settest::SetHolderProcess;

class SetUsageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folder = dir.filePath(QStringLiteral("Shop"));
        ASSERT_TRUE(QDir().mkpath(folder));
    }
    QStringList hold(const QString& program) const { return {QStringLiteral("hold"), folder, program}; }

    QTemporaryDir dir;
    QString folder;
};

TEST_F(SetUsageTest, HoldersShareTheSetAndAClaimIsRefusedNamingEachUntilAllHaveGone)
{
    SetHolderProcess tovalin(hold(QStringLiteral("Tovalin")));
    SetHolderProcess tillvex(hold(QStringLiteral("Tillvex")));
    ASSERT_EQ(tovalin.firstLine(), "ready");
    ASSERT_EQ(tillvex.firstLine(), "ready");
    std::vector<SetHolder> both{{QStringLiteral("Tovalin"), tovalin.pid()}, {QStringLiteral("Tillvex"), tillvex.pid()}};
    std::sort(both.begin(), both.end(), [](const SetHolder& a, const SetHolder& b) { return a.pid < b.pid; });
    EXPECT_EQ(db::setHolders(folder), both);
    {
        SetClaim claim(folder);
        EXPECT_FALSE(claim.claimed());
        EXPECT_EQ(claim.holders(), both);
    }
    // One that quits and one that is killed both let go.
    tovalin.quit();
    tillvex.kill();
    EXPECT_TRUE(db::setHolders(folder).empty());
    SetClaim claim(folder);
    EXPECT_TRUE(claim.claimed());
}

// Tillvex holds its set once for the server and once for each transfer.
TEST_F(SetUsageTest, AProgramHoldingTheSetMoreThanOnceIsNamedOnce)
{
    SetHolderProcess tillvex(hold(QStringLiteral("Tillvex")) << QStringLiteral("2"));
    SetHolderProcess tovalin(hold(QStringLiteral("Tovalin")));
    ASSERT_EQ(tillvex.firstLine(), "ready");
    ASSERT_EQ(tovalin.firstLine(), "ready");
    std::vector<SetHolder> each{{QStringLiteral("Tillvex"), tillvex.pid()}, {QStringLiteral("Tovalin"), tovalin.pid()}};
    std::sort(each.begin(), each.end(), [](const SetHolder& a, const SetHolder& b) { return a.pid < b.pid; });
    EXPECT_EQ(db::setHolders(folder), each);
    EXPECT_EQ(SetClaim(folder).holders(), each);
}

TEST_F(SetUsageTest, AClaimHasTheSetAloneAndAHolderThatWaitedForADeleteOrRenameFindsItGone)
{
    const struct {
        const char* name;
        bool remove; // else renamed
    } cases[] = {{"deleted", true}, {"renamed", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QDir().mkpath(folder));
        auto claim = std::make_unique<SetClaim>(folder);
        ASSERT_TRUE(claim->claimed());
        SetHolderProcess late(hold(QStringLiteral("Tovalin")));
        EXPECT_EQ(late.firstLine(400), ""); // waits while the claim lasts
        if (c.remove) {
            ASSERT_TRUE(QDir(folder).removeRecursively());
        } else {
            ASSERT_TRUE(QDir().rename(folder, dir.filePath(QStringLiteral("Outlet"))));
        }
        claim.reset();
        EXPECT_EQ(late.firstLine(), "gone");
        QDir(dir.filePath(QStringLiteral("Outlet"))).removeRecursively();
    }
}

TEST_F(SetUsageTest, TheHolderItselfClaimsOnlyWhenNoOtherHoldsAndKeepsHoldingThroughout)
{
    SetUsage own(folder, QStringLiteral("Tovalin"));
    {
        SetHolderProcess other(hold(QStringLiteral("Tillvex")));
        ASSERT_EQ(other.firstLine(), "ready");
        SetClaim claim(own);
        EXPECT_FALSE(claim.claimed());
        EXPECT_EQ(claim.holders(), (std::vector<SetHolder>{{QStringLiteral("Tillvex"), other.pid()}}));
    }
    // Still held after the refusal: a delete is refused, naming this process.
    {
        SetClaim del(folder);
        EXPECT_FALSE(del.claimed());
        EXPECT_EQ(del.holders(), (std::vector<SetHolder>{{QStringLiteral("Tovalin"), qint64(::getpid())}}));
    }
    auto claim = std::make_unique<SetClaim>(own);
    ASSERT_TRUE(claim->claimed());
    SetHolderProcess late(hold(QStringLiteral("Tillvex")));
    EXPECT_EQ(late.firstLine(400), ""); // nobody else comes in while it clears
    claim.reset();
    EXPECT_EQ(late.firstLine(), "ready");
    EXPECT_FALSE(SetClaim(folder).claimed()); // shared again, with the latecomer
}

// Two holders clearing the set they both work in at the same moment: a
// refused holder lets go of its lock for an instant while it asks, and the
// other must not take the set alone in that instant.
TEST_F(SetUsageTest, TwoHoldersClaimingTheirSetAtOnceAreBothRefused)
{
    constexpr int kTries = 20000;
    SetUsage first(folder, QStringLiteral("Tovalin")), second(folder, QStringLiteral("Tovalin"));
    std::atomic<int> claimed{0};
    auto tryClaims = [&](SetUsage& own) {
        for (int i = 0; i < kTries && claimed == 0; ++i)
            if (SetClaim(own).claimed()) ++claimed;
    };
    std::thread other([&] { tryClaims(second); });
    tryClaims(first);
    other.join();
    EXPECT_EQ(claimed, 0);
}

TEST_F(SetUsageTest, AMovedUsageKeepsHoldingAndItsFileIsTheOwnersAlone)
{
    SetUsage first(folder, QStringLiteral("Tovalin"));
    SetUsage moved(std::move(first));
    EXPECT_FALSE(first.holds());
    ASSERT_TRUE(moved.holds());
    EXPECT_FALSE(SetClaim(folder).claimed());
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    ASSERT_EQ(files.size(), 1);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(QDir(folder).filePath(files[0])).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    moved = SetUsage();
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(SetClaim(folder).claimed());
}

} // namespace
