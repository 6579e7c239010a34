// A second program for the operation log's tests: writes one line of the
// log as a set operation does when it ends, on a disk slow to put a file in
// place (each rename waits SLOW_MS first).
//
//   log_line PROGRAM_FOLDER SET_NAME LATE_MS SLOW_MS
//
// Prints "ready"; when a line comes on stdin, waits LATE_MS and writes its
// line. Ends with 0 once its line is in the log.
#include "accounts/operation_log.h"
#include "rename_calls.h"

#include <QCoreApplication>
#include <QDateTime>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

namespace {
int delayMs = 0;
}

// A file is put in place through a rename: the slow disk's wait.
void beforeRename() { std::this_thread::sleep_for(std::chrono::milliseconds(delayMs)); }

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 4) return 64;
    delayMs = args[3].toInt();
    std::cout << "ready" << std::endl;
    std::string go;
    std::getline(std::cin, go);
    std::this_thread::sleep_for(std::chrono::milliseconds(args[2].toInt()));
    const QString told = accounts::OperationLog(args[0]).append(QStringLiteral("选择账套"), args[1], QStringLiteral("admin"),
                                                                 QDateTime(QDate(2026, 12, 29), QTime(9, 0)));
    return told.isEmpty() ? 0 : 1;
}
