// Where windows open on a real X server with a window manager (run through
// on_x11.sh): working windows opened in a row keep the size they have
// alone, and every window of its own opens centred over the window it
// belongs to, frames included. With TOVALIN_PICTURES set, a picture of the
// screen at each step goes there.
#include "accounts/zhangtaopassfrm.h"
#include "platform/db/failure.h"
#include "program_test.h"
#include "shell/help.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace {

// The toolkit's own texts in Chinese, as the program loads them at start.
class AsTheProgram : public ::testing::Environment {
public:
    void SetUp() override { app::prepareApplication(*qApp); }
};
const auto* const kAsTheProgram = ::testing::AddGlobalTestEnvironment(new AsTheProgram);

class X11Placement : public ProgramTest {
public:
    static void picture(const QString& name)
    {
        const QString dir = qEnvironmentVariable("TOVALIN_PICTURES");
        if (dir.isEmpty()) return;
        QDir().mkpath(dir);
        testkit::settle();
        QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(dir).filePath(name + QStringLiteral(".png")));
    }
protected:
    // Shown, framed and placed by the window manager.
    static void framed(QWidget* w)
    {
        ASSERT_TRUE(w);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        QTest::qWait(300);
        testkit::settle();
    }
    static QMdiSubWindow* childOf(QWidget* w) { return qobject_cast<QMdiSubWindow*>(w->parentWidget()); }
    // The centres of the two frames, a pixel apart at most for the halves.
    static void centredOver(const QWidget* w, const QWidget* owner)
    {
        const QPoint off = w->frameGeometry().center() - owner->frameGeometry().center();
        EXPECT_LE(off.manhattanLength(), 2) << "off by " << off.x() << ", " << off.y() << "; window at "
                                            << w->frameGeometry().x() << ", " << w->frameGeometry().y();
    }
};

TEST_F(X11Placement, NineWindowsInARowEachOpenAtTheSizeTheyHaveAlone)
{
    frmMain* main = openMain();
    framed(main);
    const QStringList names{"company_in_barcode", "zhuangui_Graph", "company_ysk_cwquery", "saler_diaohuo",
                            "zhuangui_kc_form",   "zhuangui_sort",  "company_in_barcodes", "history_query_allcode",
                            "zhuanguisaler"};
    QHash<QString, QSize> alone;
    for (const QString& name : names) {
        QWidget* w = testkit::openWindow(name);
        ASSERT_TRUE(w) << qPrintable(name);
        alone.insert(name, w->size());
        delete w;
        testkit::settle();
    }
    const QSize room = main->mdiArea->viewport()->size();
    for (const QString& name : names) {
        SCOPED_TRACE(qPrintable(name));
        QWidget* w = testkit::openWindow(name);
        testkit::settle();
        const QMdiSubWindow* child = childOf(w);
        ASSERT_TRUE(child);
        const QMargins m = child->contentsMargins();
        const QSize outer = alone.value(name) + QSize(m.left() + m.right(), m.top() + m.bottom());
        if (outer.width() <= room.width() && outer.height() <= room.height()) {
            EXPECT_EQ(w->size(), alone.value(name));
        }
        EXPECT_TRUE(QRect(QPoint(0, 0), room).contains(child->geometry()));
    }
    picture(QStringLiteral("nine-windows"));
}

TEST_F(X11Placement, TheMainWindowsOwnWindowsOpenCentredOverIt)
{
    frmMain* main = openMain();
    framed(main);
    const struct {
        const char* name;
        std::function<QWidget*()> open;
    } windows[] = {
        {"ClearDataForm", [] { return shell::openDependentWindow("ClearDataForm"); }},
        {"zhangtaopassfrm", [] { return accounts::zhangtaopassfrm::open(); }},
        {"userfrm", [] { return shell::openDependentWindow("userfrm"); }},
        {"set_safekucuen", [] { return shell::openDependentWindow("set_safekucuen"); }},
        {"help", [] {
             shell::showHelp();
             return shell::findWindow("helpwin");
         }},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.name);
        QWidget* opened = w.open();
        framed(opened);
        centredOver(opened, main);
        picture(QStringLiteral("centred-") + QString::fromLatin1(w.name));
        opened->close();
        testkit::settle();
    }
}

TEST_F(X11Placement, TheLogInOpensCentredOverTheChooser)
{
    QWidget* chooser = testkit::openWindow("AccountSetChooser");
    framed(chooser);
    chooser->activateWindow();
    testkit::settle();
    QWidget* login = testkit::openWindow("LoginWindow");
    framed(login);
    centredOver(login, chooser);
    picture(QStringLiteral("login-over-chooser"));
}

// A database failure's box as the clerk meets it, its details opened; with
// no test script the program's own dialog shows it.
TEST(X11Boxes, AFailuresBoxShowsItsDetailsOnTheScreen)
{
    QRect at;
    QTimer::singleShot(300, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        for (QAbstractButton* b : box->buttons())
            if (box->buttonRole(b) == QMessageBox::ActionRole) b->click(); // the details button
        QTest::qWait(300);
        at = box->frameGeometry();
        X11Placement::picture(QStringLiteral("failure-box-details"));
        box->button(QMessageBox::Ok)->click();
    });
    const db::DbError busy(QStringLiteral("database is locked Unable to fetch row [BEGIN IMMEDIATE]"), db::Cause::Busy);
    db::showFailure(QStringLiteral("添加记录错误，检查数据是输入正确"), busy);
    ASSERT_TRUE(at.isValid()) << "no box came up";
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(at));
}

} // namespace
