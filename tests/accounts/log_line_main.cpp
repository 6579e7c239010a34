// A second program for the operation log's tests: writes one line of the
// log as a set operation does when it ends, on a disk slow to put a file in
// place (each rename waits SLOW_MS first).
//
//   log_line PROGRAM_FOLDER SET_NAME LATE_MS SLOW_MS
//
// Prints "ready"; when a line comes on stdin, waits LATE_MS and writes its
// line. Ends with 0 once its line is in the log.
#include "accounts/operation_log.h"

#include <QCoreApplication>
#include <QDateTime>
#include <chrono>
#include <cstdio>
#include <dlfcn.h>
#include <iostream>
#include <string>
#include <thread>

namespace {

int delayMs = 0;

void slowDisk() { std::this_thread::sleep_for(std::chrono::milliseconds(delayMs)); }

template <typename F>
F real(const char* name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

} // namespace

// A file is put in place through one of these (the executable's own
// definitions come first, for the shared libraries too).
extern "C" {
int rename(const char* from, const char* to)
{
    slowDisk();
    static const auto f = real<int (*)(const char*, const char*)>("rename");
    return f(from, to);
}
int renameat(int fromDir, const char* from, int toDir, const char* to)
{
    slowDisk();
    static const auto f = real<int (*)(int, const char*, int, const char*)>("renameat");
    return f(fromDir, from, toDir, to);
}
int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags)
{
    slowDisk();
    static const auto f = real<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
    return f(fromDir, from, toDir, to, flags);
}
}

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
