// Starting the POS server for the account set in use: the product
// database's path goes into [DATABASE] ProductDatabase of the program
// folder's "Vandrel.INI", then the tillvex program beside tovalin starts,
// detached, with the program folder as its home.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace pos {

// Sets one key of an INI file in place: the file and its section and key
// are found without regard to case, every other byte of the file stays as
// it was, a missing section or key is added. The file is left readable by
// its owner only: it may hold the FTP password.
void setIniValue(const QString& folder, const QString& fileName, const QString& section, const QString& key,
                 const QString& value);

// Starts a program detached; false when it could not be started.
using Launcher = std::function<bool(const QString& program, const QStringList& arguments)>;
// Replaces the launcher (tests); an empty one restores the real start. A
// start through it is taken as started.
void setLauncher(Launcher launcher);
// Starts a program detached and gives its process id (0: not started), so
// that the start waits for the server to say which set it serves (the real
// start does; tests that run the real program give one).
using ProcessLauncher = std::function<qint64(const QString& program, const QStringList& arguments)>;
void setProcessLauncher(ProcessLauncher launcher);

// Writes the key and starts the server. "" when it started and serves
// this set, otherwise the message to show: it names the program's path
// when the start failed, the set whose database a server already running
// serves, when that is another set's (also one started by another clerk at
// the same moment: the key is then put back to the set it serves), or the
// program folder of another server that serves this set.
QString vStartTransferServer(const QString& programFolder, const QString& productDbPath,
                             const QString& executableFolder);

} // namespace pos
