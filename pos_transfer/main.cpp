// Tillvex, the POS data-transfer server. Its program folder (where
// "Vandrel.INI", "Receive.txt" and the "JRQLOG" logs live) is the
// executable's folder, or the one given with --home DIR. One instance runs
// per program folder.
#include "platform/msgbox/dialogs.h"
#include "platform/msgbox/toolkit_translations.h"
#include "pos_transfer/engine.h"
#include "pos_transfer/instance.h"
#include "pos_transfer/logfile.h"
#include "pos_transfer/mainframe.h"
#include "pos_transfer/tcpserver.h"
#include "pos_transfer/senddatadlg.h"
#include "pos_transfer/tillvexview.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QSaveFile>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

void onStopSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
}

// SIGTERM and SIGINT close the window as "退出(&X)" does after OK: the
// handler only wakes the event loop, which closes the window.
void closeOnStopSignals(pos::MainFrame& window)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &window);
    QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window, notifier] {
        char byte;
        [[maybe_unused]] const ssize_t n = ::read(signalPipe[0], &byte, 1);
        notifier->setEnabled(false);
        window.closeWithoutAsking();
    });
    struct sigaction action = {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

// The ports the two servers got, one a line (0: not listening), written
// whole or not at all: a test lets the system choose free ports (0 in the
// INI file) and reads them here, so no two tests race for one port.
void writePorts(const QString& path, pos::Engine& engine)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return;
    f.write(QStringLiteral("%1\n%2\n").arg(engine.server1()->port()).arg(engine.server2()->port()).toLatin1());
    f.commit();
}

} // namespace

int main(int argc, char* argv[])
{
    // A write past a file size limit fails with EFBIG, told as a full disk,
    // instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    msgbox::useDialogs();
    msgbox::loadToolkitTranslations(app); // the toolkit's own texts in Chinese, as Tovalin's
    QApplication::setApplicationName(pos::kProgramTitle);

    QCommandLineParser args;
    const QCommandLineOption home(QStringLiteral("home"), QStringLiteral("Program folder."), QStringLiteral("DIR"));
    const QCommandLineOption bind(QStringLiteral("bind"), QStringLiteral("Local address to listen on (default: any)."),
                                  QStringLiteral("ADDRESS"));
    const QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                        QStringLiteral("Save a picture of the main window and quit."),
                                        QStringLiteral("PNG"));
    const QCommandLineOption screenshotSend(QStringLiteral("screenshot-send"),
                                            QStringLiteral("Save a picture of the send-data dialog, expanded, and quit."),
                                            QStringLiteral("PNG"));
    const QCommandLineOption portsFile(QStringLiteral("ports-file"),
                                       QStringLiteral("Write the ports listened on into FILE, one a line."),
                                       QStringLiteral("FILE"));
    args.addOptions({home, bind, screenshot, screenshotSend, portsFile});
    args.addHelpOption();
    args.process(app);

    const QString folder = QDir(args.isSet(home) ? args.value(home) : QCoreApplication::applicationDirPath()).absolutePath();
    pos::ServerInstance instance(folder);
    if (!instance.lock()) {
        msgbox::show(QStringLiteral("程序已经在运行!"), msgbox::Buttons::Ok, msgbox::Icon::Warning, pos::kProgramTitle);
        return 0;
    }

    pos::Engine engine(folder);
    // One server a set: the shops of a second would miss the first's card
    // changes and the clerk could not tell where the sales went.
    const auto refuse = [](const QString& refusal) {
        msgbox::show(refusal + QStringLiteral("\n本程序即将退出。"), msgbox::Buttons::Ok, msgbox::Icon::Warning,
                     pos::kProgramTitle);
    };
    if (const QString refusal = engine.takeServedSet(); !refusal.isEmpty()) {
        pos::LogFile(folder, pos::Engine::kLogFolder + QStringLiteral("/JRQW")).print(refusal);
        refuse(refusal);
        return 0;
    }
    instance.announce(engine.settings().productDatabase);
    if (!pos::startServing(engine, args.isSet(bind) ? QHostAddress(args.value(bind)) : QHostAddress(QHostAddress::AnyIPv4)))
        return 1;
    if (args.isSet(portsFile)) writePorts(args.value(portsFile), engine);
    pos::MainFrame window(engine);
    closeOnStopSignals(window);
    // Its folder came later and another server had taken the set by then.
    QObject::connect(&engine, &pos::Engine::servedElsewhere, &window, [&window, refuse](const QString& refusal) {
        refuse(refusal);
        window.closeWithoutAsking();
    });
    // After the window exists, so that it hears of a refused address file.
    engine.publisher().start();
    window.showMaximized();

    if (args.isSet(screenshot)) {
        QTimer::singleShot(300, &window, [&] {
            window.grab().save(args.value(screenshot));
            window.close();
        });
    }
    if (args.isSet(screenshotSend)) {
        pos::CSendDataDlg* dialog = window.view()->sendDialog();
        dialog->ExpandSendPanel(true);
        dialog->show();
        QTimer::singleShot(300, &window, [&, dialog] {
            dialog->grab().save(args.value(screenshotSend));
            window.close();
        });
    }
    return app.exec();
}
