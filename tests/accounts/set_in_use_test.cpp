// A set another program has open (a second Tovalin, or Tillvex serving its
// product database) is neither deleted, renamed nor cleared: the refusal
// says where it is open, and the other program's writes before and after
// all stay in the set. Once it has gone the same step goes through.
#include "accounts/account_sets.h"
#include "accounts/clear_data_form.h"
#include "app/programwindows.h"
#include "platform/db/database.h"
#include "platform/db/files.h"
#include "platform/secret/secret.h"
#include "shell/connections.h"
#include "shell/windowregistry.h"
#include "testkit/fixture.h"
#include "testkit/windows.h"
#include "tests/platform/set_holder.h"
#include "ui.h"

#include <QDir>
#include <QFileInfo>

namespace {

enum class Step { Delete, Rename, Clear };
enum class Holder { Tovalin, Tillvex };

class SetInUseTest : public testkit::TovalinTest {
protected:
    void SetUp() override { app::registerProgramWindows(); }

    accounts::AccountSets sets{shell::baseDb(), fx.programFolder()};
    db::AccountSetFiles shop() const { return db::accountSetFiles(fx.programFolder(), QStringLiteral("Shop")); }

    QStringList holderArgs(Holder h) const
    {
        if (h == Holder::Tovalin) return {QStringLiteral("tovalin"), fx.programFolder(), QStringLiteral("Shop")};
        return {QStringLiteral("tillvex"), shop().productDb};
    }
    // The rows the holder wrote, where it wrote them (under the set's new
    // name after a rename).
    int written(Holder h, const QString& setName = QStringLiteral("Shop")) const
    {
        const db::AccountSetFiles f = db::accountSetFiles(fx.programFolder(), setName);
        db::Database d(h == Holder::Tovalin ? f.mainDb : f.productDb);
        return d.value(h == Holder::Tovalin ? QStringLiteral("SELECT COUNT(*) FROM m_sehao WHERE memo = 'kept'")
                                            : QStringLiteral("SELECT COUNT(*) FROM bar WHERE Name = 'kept'"))
            .toInt();
    }

    // Runs the step as a user of this program would; "" when it went through.
    QString run(Step s)
    {
        switch (s) {
        case Step::Delete: return sets.remove(QStringLiteral("Shop"), QStringLiteral("setpw"));
        case Step::Rename: return sets.rename(QStringLiteral("Shop"), QStringLiteral("Outlet"), QStringLiteral("setpw"));
        case Step::Clear: {
            // Clearing is of the set this program is in.
            shell::enterAccountSet(QStringLiteral("Shop"));
            QWidget* form = accounts::ClearDataForm::open();
            ui::type(form, "passtxt", QStringLiteral("setpw"));
            ui::type(form, "newpasstxt", QStringLiteral("fresh123"));
            ui::type(form, "newpasstxt2", QStringLiteral("fresh123"));
            fx.messages().answerYes();
            ui::click(form, "cmdclear");
            ui::click(form, "cmdexit");
            ui::settle();
            shell::enterAccountSet(testkit::kSetName);
            const QString shown = fx.messages().last();
            return shown == QStringLiteral("数据库已清空！") ? QString() : shown;
        }
        }
        return {};
    }
};

} // namespace

TEST_F(SetInUseTest, ASetOpenInAnotherProgramIsRefusedWithWhereItIsOpenAndItsWritesAllStay)
{
    static const QString setHash = secret::hashPassword(QStringLiteral("setpw"));
    testkit::openWindow("frmMain");
    const struct {
        Step step;
        Holder holder;
        const char* program;
        const char* refused;
    } cases[] = {
        {Step::Delete, Holder::Tovalin, "Tovalin", "不能删除或修改！"},
        {Step::Delete, Holder::Tillvex, "Tillvex", "不能删除或修改！"},
        {Step::Rename, Holder::Tovalin, "Tovalin", "不能删除或修改！"},
        {Step::Rename, Holder::Tillvex, "Tillvex", "不能删除或修改！"},
        {Step::Clear, Holder::Tovalin, "Tovalin", "不能清空！"},
        {Step::Clear, Holder::Tillvex, "Tillvex", "不能清空！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.program << " holds, step " << int(c.step));
        ASSERT_EQ(sets.createHashed(QStringLiteral("Shop"), setHash, setHash), "");
        {
            settest::SetHolderProcess other(holderArgs(c.holder));
            ASSERT_EQ(other.firstLine(), "ready");
            ASSERT_TRUE(other.write(10));

            EXPECT_EQ(run(c.step), QStringLiteral("该账套正在被 %1 (进程 %2) 使用，%3")
                                       .arg(QLatin1String(c.program))
                                       .arg(other.pid())
                                       .arg(QString::fromUtf8(c.refused)));

            ASSERT_TRUE(other.write(10));
            other.quit();
        }
        EXPECT_TRUE(sets.exists(QStringLiteral("Shop")));
        EXPECT_EQ(written(c.holder), 20);

        // With the other program gone the step goes through.
        ASSERT_EQ(run(c.step), "");
        switch (c.step) {
        case Step::Delete: EXPECT_FALSE(QFileInfo::exists(shop().folder)); break;
        case Step::Rename:
            EXPECT_EQ(written(c.holder, QStringLiteral("Outlet")), 20);
            ASSERT_EQ(sets.remove(QStringLiteral("Outlet"), QStringLiteral("setpw")), "");
            break;
        case Step::Clear:
            EXPECT_EQ(written(c.holder), 0);
            ASSERT_EQ(sets.remove(QStringLiteral("Shop"), QStringLiteral("setpw")), "");
            break;
        }
    }
}

// Two holders at once are both named.
TEST_F(SetInUseTest, EveryProgramThatHasTheSetOpenIsNamed)
{
    ASSERT_EQ(sets.create({"Shop", "setpw", "adminpw"}), "");
    settest::SetHolderProcess tovalin(holderArgs(Holder::Tovalin));
    settest::SetHolderProcess tillvex(holderArgs(Holder::Tillvex));
    ASSERT_EQ(tovalin.firstLine(), "ready");
    ASSERT_EQ(tillvex.firstLine(), "ready");
    const bool tovalinFirst = tovalin.pid() < tillvex.pid();
    const QString a = QStringLiteral("Tovalin (进程 %1)").arg(tovalin.pid());
    const QString b = QStringLiteral("Tillvex (进程 %1)").arg(tillvex.pid());
    EXPECT_EQ(sets.remove(QStringLiteral("Shop"), QStringLiteral("setpw")),
              QStringLiteral("该账套正在被 %1、%2 使用，不能删除或修改！").arg(tovalinFirst ? a : b, tovalinFirst ? b : a));
}
