// Tovalin: the desktop program.
#include "shell/programwindows.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    return shell::runProgram(app);
}
