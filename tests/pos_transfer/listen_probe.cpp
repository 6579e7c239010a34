// Tillvex's start up to listening, for a test run under another user: the
// engine of the program folder given starts serving as the program does,
// each box's text goes to standard output, and the ports listened on
// follow ("listening P1 P2", 0 for a port not listened on). Exit status 0
// when the program would run, 1 when it would end.
#include "platform/msgbox/msgbox.h"
#include "pos_transfer/engine.h"
#include "pos_transfer/mainframe.h"
#include "pos_transfer/tcpserver.h"

#include <QApplication>
#include <QHostAddress>
#include <cstdio>

namespace {
msgbox::Answer print(const msgbox::Shown& box)
{
    std::printf("box: %s\n", box.text.toUtf8().constData());
    return msgbox::Answer::Ok;
}
} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) return 2;
    msgbox::setPresenter(&print);
    pos::Engine engine(QString::fromLocal8Bit(argv[1]));
    const bool runs = pos::startServing(engine, QHostAddress(QHostAddress::LocalHost));
    std::printf("listening %d %d\n", engine.server1()->isListening() ? int(engine.server1()->port()) : 0,
                engine.server2()->isListening() ? int(engine.server2()->port()) : 0);
    std::fflush(stdout);
    engine.stop(2000);
    return runs ? 0 : 1;
}
