// Tovalin: the desktop program.
#include "app/programwindows.h"

#include <QApplication>
#include <csignal>

int main(int argc, char* argv[])
{
    // A write past a file size limit fails with EFBIG, told as a full disk,
    // instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication application(argc, argv);
    return app::runProgram(application);
}
