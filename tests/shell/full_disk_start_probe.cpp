// Starts the program on a disk with no room left for the set list's log
// index (a set list made at an earlier start), as a user who waits for the
// splash and reads the box that comes up. The program must show its box,
// in Chinese with the cause, and then end of itself; it must not stand
// without a window. The status is the test's.
//
// On a real X server (run through on_x11.sh) the splash runs its own time
// and the box must come up in sight within 10 s: no window stacked above
// it covers its centre, as the window manager keeps the stack. With
// TOVALIN_BOTTOM_PANEL set, on a desktop with a panel of that height along
// the bottom of the screen. With TOVALIN_START_FAULT set the set list is
// not short of room but made by a newer program ("newer") or not a
// database at all ("damaged"): the same box, with that cause, and the file
// left as it was.
#include "app/programwindows.h"
#include "probe_program.h"
#include "platform/db/files.h"
#include "shell/connections.h"
#include "testkit/room.h"
#include "x11_input.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <optional>

namespace {

// What covers the centre of `box`: the shown windows of ours stacked above it.
QString coveredBy(const QWidget* box)
{
    const QList<unsigned long> stack = x11input::stackingOrder();
    const qsizetype at = stack.indexOf(box->winId());
    if (at < 0) return QStringLiteral("(the box is not among the managed windows)");
    const QPoint centre = box->frameGeometry().center();
    QStringList over;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != box && w->isVisible() && stack.indexOf(w->winId()) > at && w->frameGeometry().contains(centre))
            over << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
    return over.join(QStringLiteral(", "));
}

} // namespace

int main(int, char* argv[])
{
    ProbeProgram probe(argv[0]);
    QApplication application(probe.count, probe.args.data());
    shell::setProgramFolder(probe.folder.path());
    const QString fault = qEnvironmentVariable("TOVALIN_START_FAULT");
    shell::baseDb();
    if (fault == QLatin1String("newer")) shell::baseDb().run(QStringLiteral("PRAGMA user_version = 999"));
    shell::closeDatabases(); // its index goes with its last connection
    const QString setList = db::baseDbPath(probe.folder.path());
    if (fault == QLatin1String("damaged")) {
        QFile f(setList);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 6;
        f.write(QByteArray(8192, 'x'));
    }
    QByteArray before;
    if (QFile f(setList); f.open(QIODevice::ReadOnly)) before = f.readAll();
    const bool onX11 = QGuiApplication::platformName() == QLatin1String("xcb");
    if (onX11 && !x11input::available()) {
        std::fputs("the X server tells no stacking: skipped\n", stderr);
        return 77;
    }
    std::optional<x11input::BottomPanel> panel;
    if (onX11 && qEnvironmentVariableIntValue("TOVALIN_BOTTOM_PANEL") > 0)
        panel.emplace(qEnvironmentVariableIntValue("TOVALIN_BOTTOM_PANEL"));

    QString told;
    QString covered;
    QElapsedTimer since;
    since.start();
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && box->isVisible()) {
            if (onX11) {
                user.stop();
                const bool late = since.elapsed() > 9300;
                QTimer::singleShot(700, box, [&, box, late] { // the window manager has placed and stacked it
                    covered = late ? QStringLiteral("(nothing: it came up after 10 s)") : coveredBy(box);
                    told = box->text();
                    box->close();
                });
                return;
            }
            told = box->text();
            box->close();
            return;
        }
        if (onX11) return; // the splash runs its own time
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == QLatin1String("frmsplash"))
                if (auto* t = w->findChild<QTimer*>(QStringLiteral("Timer1"))) t->start(0);
    });
    user.start(20);
    QTimer::singleShot(20000, &application, [] { QApplication::exit(3); });

    int code = 0;
    {
        std::optional<testkit::RoomUpTo> room;
        if (fault.isEmpty()) room.emplace(16 * 1024); // the index takes 32 KB
        code = app::runProgram(application);
    }
    const QString expected = fault.isEmpty() ? QStringLiteral("账套列表无法打开，程序将退出。\n磁盘已满，账套无法写入，请腾出磁盘空间后再试一次。")
                           : fault == QLatin1String("newer") ? QStringLiteral("数据库文件 ") // its own whole sentence
                                                             : QStringLiteral("账套列表无法打开，程序将退出。\n");
    if (fault.isEmpty() ? told != expected : !told.startsWith(expected) || told.size() == expected.size()) {
        std::fprintf(stderr, "the box said \"%s\"\n", qPrintable(told));
        return 2;
    }
    if (!covered.isEmpty()) {
        std::fprintf(stderr, "the box is hidden under %s\n", qPrintable(covered));
        return 5;
    }
    if (QFile f(setList); !fault.isEmpty() && (!f.open(QIODevice::ReadOnly) || f.readAll() != before)) {
        std::fputs("the set list it could not read was written over\n", stderr);
        return 7;
    }
    if (code == 3) {
        std::fputs("the program did not end after its box\n", stderr);
        return 3;
    }
    return code == 0 ? 4 : 0; // ended for its failure, not as after a normal session
}
