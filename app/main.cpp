// Tovalin: the desktop program.
#include "app/programwindows.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    return app::runProgram(application);
}
