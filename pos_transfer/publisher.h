// Publishes the server's address so that the tills can find it: a run
// lists the host's IPv4 addresses in "Tillnet.txt", picks the last one
// that is neither loopback nor excluded by [OUT] IP1, IP2, ... of
// "Vandrel.INI", and writes it in a 20-byte block to the file [PROXY]
// Directory on the FTP server [PROXY] ProxyServer. Runs go on a thread of
// their own, one at a time, and are retried on a timer until one succeeds;
// at exit the remote file is overwritten with 20 zero bytes.
#pragma once

#include "platform/ftp/ftp.h"
#include "pos_transfer/logfile.h"

#include <QHostAddress>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QTimer>
#include <atomic>
#include <functional>
#include <thread>

namespace pos {

// The publication state; every read and write goes through its lock.
struct Publication {
    QString address;        // chosen by the last run that found one
    bool published = false; // the last run wrote its block
    bool idle = false;      // no run is working
};

// The host's IPv4 addresses in their order: those its name resolves to, or,
// when none of them lies outside 127.0.0.0/8 (Debian resolves the host name
// to 127.0.1.1), those of the interfaces that are up.
QList<QHostAddress> hostAddresses();

class AddressPublisher : public QObject {
    Q_OBJECT
public:
    using AddressSource = std::function<QList<QHostAddress>()>;
    static constexpr int kRetryMs = 20000;
    static constexpr int kBlockBytes = 20;
    static constexpr int kExcludedChars = 19;
    static inline const QString kAddressListName = QStringLiteral("Tillnet.txt");

    explicit AddressPublisher(const QString& programFolder, QObject* parent = nullptr);
    // Ends a run in progress at once (its transfer is aborted).
    ~AddressPublisher() override;

    void setAddressSource(AddressSource source) { source_ = std::move(source); }
    void setRetryInterval(int ms) { timer_.setInterval(ms); }
    void setLimits(const ftp::Limits& limits) { limits_ = limits; }

    // The first run, and the timer that starts another while nothing is
    // published and no run is working.
    void start();
    Publication state() const;
    // One run on the calling thread; true when the address was written.
    bool PublishServerAddress();
    // Writes 20 zero bytes to the remote file when a run has published,
    // after ending a run in progress. Window thread, at exit.
    void clearAtExit();

    // Writes `bytes` to `path` on `host` with the login read from
    // "Vandrel.INI" now; the bytes written, 0 on failure.
    ftp::Result FtpTransferFile(const QString& host, const QString& path, const QByteArray& bytes);

signals:
    // The FTP server refused the remote file (a message for the operator).
    void fileRefused();
    // A run has ended (on the window thread, after the state was set).
    void runFinished(bool published);

private:
    void onTimer();
    void startRun();
    void joinRun();
    // Every way out of a run: the state set and the cause logged.
    bool finishRun(bool published, const QString& logLine);
    void warnIfIniIsPublic();

    QString folder_;
    LogFile log_;
    AddressSource source_ = hostAddresses;
    ftp::Limits limits_;
    QTimer timer_;
    mutable QMutex mutex_; // the publication lock: guards state_ only
    Publication state_;
    std::thread run_;
    std::atomic<bool> abort_{false};
    std::atomic<bool> warnedIni_{false};
};

} // namespace pos
