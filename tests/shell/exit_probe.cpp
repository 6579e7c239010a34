// Runs the program from its start to its normal end, as a user who waits
// for the splash and then leaves at the account-set chooser (which has opened
// the account-set list). ctest reads the program's own exit status, so a
// crash while the program winds down fails the test.
#include "app/programwindows.h"
#include "probe_program.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <cstdio>

int main(int, char* argv[])
{
    ProbeProgram probe(argv[0]);
    QApplication application(probe.count, probe.args.data());

    bool leftAtChooser = false;
    bool askedForASet = false;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        // The first start asks for a new account set over the chooser; a
        // user cancels it before reaching the chooser's own buttons.
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) {
            modal->close();
            askedForASet = true;
            return;
        }
        if (!askedForASet) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->objectName() == QLatin1String("frmsplash"))
                    if (auto* t = w->findChild<QTimer*>(QStringLiteral("Timer1"))) t->start(0);
            return;
        }
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible()) continue;
            if (w->objectName() == QLatin1String("frmsplash")) {
                // The splash's own timer, run now instead of after its seconds.
                if (auto* t = w->findChild<QTimer*>(QStringLiteral("Timer1"))) t->start(0);
            } else if (w->objectName() == QLatin1String("AccountSetChooser")) {
                if (auto* exit = w->findChild<QAbstractButton*>(QStringLiteral("cmdexit"))) {
                    leftAtChooser = true;
                    exit->click();
                }
            }
        }
    });
    user.start(20);
    QTimer::singleShot(20000, &application, [] { QApplication::exit(3); });

    const int code = app::runProgram(application);
    if (!leftAtChooser) {
        std::fputs("the account-set chooser never showed\n", stderr);
        return 2;
    }
    return code;
}
