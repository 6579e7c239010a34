// Writes one file to an FTP server: passive mode, binary, exactly the bytes
// given, never creating a folder. The login goes to the server as options,
// never inside a URL, and the library's verbose output stays off, so the
// password appears in no log or trace.
#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>

namespace ftp {

struct Target {
    QString host;      // "name" or "name:port"
    QString path;      // relative to the login folder unless it begins with '/'
    QString user;
    QString password;
};

struct Result {
    qint64 written = 0;        // bytes the server took; 0 on failure
    bool fileRefused = false;  // the server answered 400 or more to opening the remote file
    long reply = 0;            // the server's last reply code, 0 when none came
    QString error;             // why it failed, without the login
};

struct Limits {
    int connectMs = 10000;
    int totalMs = 30000;
};

// Splits "host[:port]" (port 21 when none is given); false when the port
// is not a number from 1 to 65535.
bool splitHost(const QString& text, QString* host, int* port);

// The URL of `path` on `host` (no login in it): each segment encoded, and
// an absolute path kept absolute.
QByteArray fileUrl(const QString& host, int port, const QString& path);

// Writes `bytes` to the target's file. `abort` (may be null) ends the
// transfer early when it becomes true.
Result transferFile(const Target& target, const QByteArray& bytes, const Limits& limits = {},
                    const std::atomic<bool>* abort = nullptr);

} // namespace ftp
