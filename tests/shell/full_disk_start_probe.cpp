// Starts the program on a disk with no room left for the set list's log
// index (a set list made at an earlier start), as a user who waits for the
// splash and reads the box that comes up. The program must show its box,
// in Chinese with the cause, and then end of itself; it must not stand
// without a window. The status is the test's.
#include "app/programwindows.h"
#include "probe_program.h"
#include "shell/connections.h"
#include "testkit/room.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>

int main(int, char* argv[])
{
    ProbeProgram probe(argv[0]);
    QApplication application(probe.count, probe.args.data());
    shell::setProgramFolder(probe.folder.path());
    shell::baseDb();
    shell::closeDatabases(); // its index goes with its last connection

    QString told;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && box->isVisible()) {
            told = box->text();
            box->close();
            return;
        }
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == QLatin1String("frmsplash"))
                if (auto* t = w->findChild<QTimer*>(QStringLiteral("Timer1"))) t->start(0);
    });
    user.start(20);
    QTimer::singleShot(20000, &application, [] { QApplication::exit(3); });

    int code = 0;
    {
        const testkit::RoomUpTo room(16 * 1024); // the index takes 32 KB
        code = app::runProgram(application);
    }
    const QString expected = QStringLiteral("账套列表无法打开，程序将退出。\n磁盘已满，账套无法写入，请腾出磁盘空间后再试一次。");
    if (told != expected) {
        std::fprintf(stderr, "the box said \"%s\"\n", qPrintable(told));
        return 2;
    }
    if (code == 3) {
        std::fputs("the program did not end after its box\n", stderr);
        return 3;
    }
    return code == 0 ? 4 : 0; // ended for its failure, not as after a normal session
}
