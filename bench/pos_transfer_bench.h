// What the Tillvex benchmarks share: the tills' sale lines, a program
// folder with its settings and product database, the tillvex program
// started and its journals.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace tillvexbench {

std::string saleLine(int till, int n);
void writeIni(const QString& folder, const QString& productDb, int port1, int port2);
QString freshProductDb(const QString& folder);
// Runs the event loop as the program does, looking every 10 ms whether
// the work is done.
bool pumpUntil(const std::function<bool()>& done, int timeoutMs);
// Starts the server program `exe` on the ports the system chooses; the
// two it listens on, {0, 0} when it told none within 15 s.
std::array<std::uint16_t, 2> startServer(const QString& folder, qint64& pid,
                                         const QString& exe = QStringLiteral(TILLVEX_EXE));
QStringList journalFiles(const QString& folder);
// Bytes the system holds between the tills and a server listening on
// `ports`, -1 when it cannot be read.
long long bytesInSocketBuffers(const std::array<std::uint16_t, 2>& ports);

} // namespace tillvexbench
