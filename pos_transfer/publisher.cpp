#include "pos_transfer/publisher.h"

#include "pos_transfer/inifile.h"

#include <QFileDevice>
#include <QFileInfo>
#include <QHostInfo>
#include <QMutexLocker>
#include <QNetworkInterface>

namespace pos {

namespace {

bool isLoopback(const QHostAddress& a) { return a.isInSubnet(QHostAddress(QStringLiteral("127.0.0.0")), 8); }

QList<QHostAddress> ipv4Only(const QList<QHostAddress>& all)
{
    QList<QHostAddress> out;
    for (const QHostAddress& a : all)
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !out.contains(a)) out << a;
    return out;
}

bool anyOutsideLoopback(const QList<QHostAddress>& list)
{
    return std::any_of(list.begin(), list.end(), [](const QHostAddress& a) { return !isLoopback(a); });
}

QStringList excludedAddresses(const IniFile& ini)
{
    QStringList out;
    for (int i = 1;; ++i) {
        const QString v = ini.getString(QStringLiteral("OUT"), QStringLiteral("IP%1").arg(i), {},
                                        AddressPublisher::kExcludedChars);
        if (v.isEmpty()) return out;
        out << v;
    }
}

} // namespace

QList<QHostAddress> hostAddresses()
{
    const QList<QHostAddress> resolved = ipv4Only(QHostInfo::fromName(QHostInfo::localHostName()).addresses());
    if (anyOutsideLoopback(resolved)) return resolved;
    QList<QHostAddress> up;
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        if (!(i.flags() & QNetworkInterface::IsUp)) continue;
        for (const QNetworkAddressEntry& e : i.addressEntries()) up << e.ip();
    }
    up = ipv4Only(up);
    return up.isEmpty() ? resolved : up;
}

AddressPublisher::AddressPublisher(const QString& programFolder, QObject* parent)
    : QObject(parent), folder_(programFolder), log_(programFolder, QStringLiteral("JRQLOG/JRQP"))
{
    timer_.setInterval(kRetryMs);
    connect(&timer_, &QTimer::timeout, this, &AddressPublisher::onTimer);
}

AddressPublisher::~AddressPublisher()
{
    abort_ = true;
    joinRun();
}

void AddressPublisher::start()
{
    startRun();
    timer_.start();
}

Publication AddressPublisher::state() const
{
    QMutexLocker lock(&mutex_);
    return state_;
}

void AddressPublisher::onTimer()
{
    const Publication p = state();
    if (!p.published && p.idle) startRun();
}

void AddressPublisher::startRun()
{
    joinRun(); // the last run has ended (idle) or none has started
    {
        QMutexLocker lock(&mutex_);
        state_.idle = false;
    }
    run_ = std::thread([this] { PublishServerAddress(); });
}

void AddressPublisher::joinRun()
{
    if (run_.joinable()) run_.join();
}

bool AddressPublisher::finishRun(bool published, const QString& logLine)
{
    {
        QMutexLocker lock(&mutex_);
        state_.idle = true;
        state_.published = published;
    }
    log_.print(logLine);
    emit runFinished(published);
    return published;
}

void AddressPublisher::warnIfIniIsPublic()
{
    const IniFile settings(folder_, kIniName);
    const QFileInfo ini(settings.path());
    if (!ini.exists() || warnedIni_.exchange(true)) return;
    // Only a login is worth hiding: the rest of the file is no secret.
    const bool holdsLogin = !settings.getString(QStringLiteral("PROXY"), QStringLiteral("UserName"), {}).isEmpty() ||
                            !settings.getString(QStringLiteral("PROXY"), QStringLiteral("Password"), {}).isEmpty();
    if (holdsLogin && (ini.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther)))
        log_.print(QStringLiteral("%1 can be read by other users of this computer, and it holds the FTP login: "
                                  "make it readable by its owner only")
                       .arg(ini.fileName()));
}

bool AddressPublisher::PublishServerAddress()
{
    {
        QMutexLocker lock(&mutex_);
        state_.idle = false;
    }
    warnIfIniIsPublic();
    const QList<QHostAddress> addresses = source_ ? source_() : QList<QHostAddress>{};
    if (addresses.isEmpty()) return finishRun(false, QStringLiteral("publish: this computer has no IPv4 address"));

    const IniFile ini(folder_, kIniName);
    const QStringList excluded = excludedAddresses(ini);
    IniFile list(folder_, kAddressListName);
    list.clearSection(QStringLiteral("ENUM_IP"));
    QString chosen;
    for (int i = 0; i < addresses.size(); ++i) {
        const QString text = addresses[i].toString();
        list.writeString(QStringLiteral("ENUM_IP"), QStringLiteral("IP%1").arg(i + 1), text);
        // Loopback addresses are listed but useless to a till.
        if (!excluded.contains(text) && !isLoopback(addresses[i])) chosen = text;
    }
    // Publishing an old address, or none, would send the tills nowhere:
    // the run fails and is retried instead.
    if (chosen.isEmpty())
        return finishRun(false, QStringLiteral("publish: every address of this computer (%1) is loopback or excluded")
                                    .arg(list.getString(QStringLiteral("ENUM_IP"), QStringLiteral("IP1"))));
    {
        QMutexLocker lock(&mutex_);
        state_.address = chosen;
    }
    const QString host = ini.getString(QStringLiteral("PROXY"), QStringLiteral("ProxyServer"), {}, 49);
    const QString path = ini.getString(QStringLiteral("PROXY"), QStringLiteral("Directory"), {}, 254);
    QByteArray block = chosen.toLatin1();
    block.resize(kBlockBytes, '\0');
    const ftp::Result r = FtpTransferFile(host, path, block);
    if (r.fileRefused) emit fileRefused();
    return finishRun(r.written > 0, r.written > 0
                                        ? QStringLiteral("publish: %1 written to %2 on %3").arg(chosen, path, host)
                                        : QStringLiteral("publish: %1 not written to \"%2\" on \"%3\": %4")
                                              .arg(chosen, path, host, r.error));
}

ftp::Result AddressPublisher::FtpTransferFile(const QString& host, const QString& path, const QByteArray& bytes)
{
    const IniFile ini(folder_, kIniName);
    const ftp::Target target{host, path, ini.getString(QStringLiteral("PROXY"), QStringLiteral("UserName"), {}, 49),
                             ini.getString(QStringLiteral("PROXY"), QStringLiteral("Password"), {}, 49)};
    return ftp::transferFile(target, bytes, limits_, &abort_);
}

void AddressPublisher::clearAtExit()
{
    timer_.stop();
    abort_ = true;
    joinRun();
    abort_ = false;
    if (!state().published) return;
    const IniFile ini(folder_, kIniName);
    const QString host = ini.getString(QStringLiteral("PROXY"), QStringLiteral("ProxyServer"), {}, 49);
    const QString path = ini.getString(QStringLiteral("PROXY"), QStringLiteral("Directory"), {}, 254);
    const ftp::Result r = FtpTransferFile(host, path, QByteArray(kBlockBytes, '\0'));
    log_.print(r.written > 0 ? QStringLiteral("publish: address cleared in %1 on %2").arg(path, host)
                             : QStringLiteral("publish: address not cleared in \"%1\" on \"%2\": %3").arg(path, host, r.error));
}

} // namespace pos
