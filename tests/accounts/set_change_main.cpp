// A second program for the set-change tests: makes, renames or deletes an
// account set as the chooser does and, as its n-th step begins, kills itself
// (SIGKILL) or stops (SIGSTOP, after printing "paused") until it is
// continued. A step is an SQL statement on the list's database or a file or
// folder being made, renamed or removed. 0: never. Prints the answer ("ok"
// or the message shown) and then the count of steps taken.
//
//   set_change PROGRAM_FOLDER kill|stop N rename NAME NEW_NAME
//   set_change PROGRAM_FOLDER kill|stop N delete NAME
//   set_change PROGRAM_FOLDER kill|stop N create NAME
//   set_change PROGRAM_FOLDER kill|stop N clear NAME
//   set_change PROGRAM_FOLDER kill|stop N choose NAME
//
// A clear enters the set first and counts the statements on its two files
// too; its administrator's password hash is "cleared-hash". The sets have
// no password.
#include "accounts/account_sets.h"
#include "accounts/clear_data.h"
#include "rename_calls.h"
#include "platform/db/database.h"
#include "shell/connections.h"

#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <iostream>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

bool counting = false;
bool stopInstead = false;
int stepAt = 0;
int steps = 0;

void step()
{
    if (!counting || ++steps != stepAt) return;
    if (!stopInstead) std::raise(SIGKILL);
    std::cout << "paused" << std::endl;
    std::raise(SIGSTOP);
}

int countStatement(unsigned, void*, void*, void*)
{
    step();
    return 0;
}

} // namespace

// Every way the program and its libraries rename or remove a file passes
// through these (the executable's own definitions come first); the renames
// through rename_calls.h.
void beforeRename() { step(); }

extern "C" {
int unlink(const char* path)
{
    step();
    static const auto f = realCall<int (*)(const char*)>("unlink");
    return f(path);
}
int unlinkat(int dir, const char* path, int flags)
{
    step();
    static const auto f = realCall<int (*)(int, const char*, int)>("unlinkat");
    return f(dir, path, flags);
}
int rmdir(const char* path)
{
    step();
    static const auto f = realCall<int (*)(const char*)>("rmdir");
    return f(path);
}
int remove(const char* path)
{
    step();
    static const auto f = realCall<int (*)(const char*)>("remove");
    return f(path);
}
int mkdir(const char* path, mode_t mode)
{
    step();
    static const auto f = realCall<int (*)(const char*, mode_t)>("mkdir");
    return f(path, mode);
}
int mkdirat(int dir, const char* path, mode_t mode)
{
    step();
    static const auto f = realCall<int (*)(int, const char*, mode_t)>("mkdirat");
    return f(dir, path, mode);
}
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 5) return 64;
    const QString what = args[3];
    const bool renaming = what == QLatin1String("rename");
    if (args.size() != (renaming ? 6 : 5)) return 64;
    stopInstead = args[1] == QLatin1String("stop");
    stepAt = args[2].toInt();

    shell::setProgramFolder(args[0]);
    db::Database& base = shell::baseDb();
    accounts::AccountSets sets(base, args[0]);
    std::vector<db::Database*> counted{&base};
    const bool clearing = what == QLatin1String("clear");
    if (clearing) {
        if (const QString m = sets.choose(args[4]); !m.isEmpty()) {
            std::cout << m.toStdString() << "\n0" << std::endl;
            return 0;
        }
        counted.push_back(&shell::mainDb());
        counted.push_back(&shell::productDb());
    }
    for (db::Database* d : counted) sqlite3_trace_v2(db::sqliteHandle(d->handle()), SQLITE_TRACE_STMT, countStatement, nullptr);
    counting = true;
    QString answer;
    if (renaming) answer = sets.rename(args[4], args[5], {});
    else if (what == QLatin1String("create")) answer = sets.createHashed(args[4], {}, QStringLiteral("admin-hash"));
    else if (what == QLatin1String("choose")) answer = sets.choose(args[4]);
    else if (clearing)
        answer = accounts::clearHeldAccountSet(shell::accountSetUsage(), shell::mainDb(), shell::productDb(),
                                               QStringLiteral("cleared-hash"));
    else answer = sets.remove(args[4], {});
    counting = false;
    std::cout << (answer.isEmpty() ? std::string("ok") : answer.toStdString()) << '\n' << steps << std::endl;
    return 0;
}
