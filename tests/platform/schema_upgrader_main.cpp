// A second program for the tests of upgrading: it opens a main database
// with the test's upgrade step, as a newer program would, and can stop
// inside the step to be killed or to let another program try meanwhile.
//
//   schema_upgrader FILE PAUSE_AT   stops before statement PAUSE_AT of the
//                                   step (-1: never), prints "paused" and
//                                   goes on at the next line of stdin
//
// Prints "done N" with the file's version once opened, or "error ...".
#include "tests/platform/upgrade_step.h"

#include <QCoreApplication>
#include <iostream>
#include <string>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 2) return 64;
    const int pauseAt = args[1].toInt();
    try {
        db::Database d(args[0]);
        db::applySchema(d, db::Template::Main, upgradetest::mainSteps([pauseAt](int i) {
                            if (i != pauseAt) return;
                            std::cout << "paused" << std::endl;
                            std::string line;
                            std::getline(std::cin, line);
                        }));
        std::cout << "done " << db::fileVersion(d) << std::endl;
    } catch (const std::exception& e) {
        std::cout << "error " << e.what() << std::endl;
        return 2;
    }
    return 0;
}
