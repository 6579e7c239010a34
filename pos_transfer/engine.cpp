#include "pos_transfer/engine.h"

#include "platform/db/database.h"
#include "platform/db/identity.h"
#include "platform/db/schema.h"
#include "platform/db/set_usage.h"
#include "pos_transfer/tcpserver.h"
#include "pos_transfer/trace.h"
#include "pos_transfer/workers.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMetaObject>

#include <poll.h>

namespace pos {

Engine::Engine(const QString& programFolder, QObject* parent)
    : QObject(parent),
      folder_(programFolder),
      settings_(ServerSettings::read(IniFile(programFolder, kIniName))),
      log1_(programFolder, kLogFolder + QStringLiteral("/JRQ1")),
      log2_(programFolder, kLogFolder + QStringLiteral("/JRQ2")),
      writerLog_(programFolder, kLogFolder + QStringLiteral("/JRQW")),
      server1_(std::make_unique<TcpServer>(&log1_)),
      server2_(std::make_unique<TcpServer>(&log2_)),
      seen_(programFolder),
      publisher_(programFolder)
{
    for (auto [server, log] : {std::pair{server1_.get(), &log1_}, std::pair{server2_.get(), &log2_}}) {
        server->setAllowedPeers(settings_.allowedTills);
        connect(server, &TcpServer::payloadsReceived, this,
                [this, log](const QList<QByteArray>& payloads, const QString&) { queueReceivedPayloads(payloads, log); });
    }
}

Engine::~Engine() { stop(0); }

void Engine::start(const QHostAddress& bindAddress)
{
    // The office program creates the tables too; doing it here as well lets
    // the server start on a product database the office has not opened yet.
    // The set stays held from here on, so that it cannot be cleared,
    // deleted or renamed between reading its identity and storing into it.
    db::SetUsage held;
    QString identity;
    if (!settings_.productDatabase.isEmpty()) {
        try {
            held = db::SetUsage(QFileInfo(settings_.productDatabase).absolutePath(), kProgramName);
            makePrivate(settings_.productDatabase);
            db::Database db(settings_.productDatabase);
            try {
                db::applySchema(db, db::Template::Product);
            } catch (const db::DbError& e) {
                writerLog_.print(QStringLiteral("cannot prepare the product database: %1").arg(e.message()));
            }
            identity = db::storedIdentity(db);
        } catch (const db::DbError& e) {
            writerLog_.print(QStringLiteral("cannot prepare the product database: %1").arg(e.message()));
        }
    }
    openJournals(identity);
    endCutReceiveLine(folder_); // a kill may have cut its last write
    // What earlier runs left in their journals is stored first, by the
    // writer; this run's records wait in a journal of its own.
    if (journal_->isOpen()) queue_.attach(journal_.get(), queueMemoryLimit_);
    else writerLog_.print(QStringLiteral("received records are kept in memory only: %1").arg(journal_->error()));
    server1_->listen(quint16(settings_.port1), bindAddress);
    server2_->listen(quint16(settings_.port2), bindAddress);

    TcpServer* shops = server1_.get();
    writer_ = std::make_unique<WriterThread>(settings_.productDatabase, queue_, journal_.get(), &writerLog_,
                                             [this](int, bool rebroadcast) {
                                                 if (rebroadcast && rebroadcast_) rebroadcast_->wake();
                                             });
    // Sockets are written on their own (the window) thread only.
    rebroadcast_ = std::make_unique<RebroadcastThread>(settings_.productDatabase, &writerLog_, [shops](QByteArray bytes) {
        QMetaObject::invokeMethod(shops, [shops, bytes] { shops->broadcast(bytes); }, Qt::QueuedConnection);
    });
    writer_->setBusyTimeout(writerBusyTimeoutMs_);
    writer_->setSeen(&seen_);
    writer_->setBacklog(std::move(backlog_));
    writer_->holdSet(std::move(held));
    writer_->start();
    rebroadcast_->start();
}

void Engine::openJournals(const QString& identity)
{
    const QString served = ReceivedJournal::databaseKey(settings_.productDatabase);
    // Unread (another program holds it locked), the file is still known,
    // and so is the identity an earlier start read from it.
    const FileIdentity file = FileIdentity::of(settings_.productDatabase);
    QString named = identity;
    if (identity.isEmpty()) named = seen_.identityAt(served, file);
    else seen_.remember(served, file, identity);
    quint64 next = 1;
    for (std::unique_ptr<ReceivedJournal>& j : ReceivedJournal::openAll(folder_)) {
        if (!j->damage().isEmpty()) writerLog_.print(j->damage());
        if (j->nextNumber() == j->firstNumber()) { // every record it had is stored
            j->remove();
            continue;
        }
        // Which of them are the served database's the writer tells once it
        // has that database open and knows its identity.
        next = std::max(next, j->nextNumber());
        backlog_.push_back(std::move(j));
    }
    journal_ = ReceivedJournal::begin(folder_, named, served, next, !identity.isEmpty());
    writerLog_.print(QStringLiteral("%1 journals the records received for %2")
                         .arg(journal_->fileName(), served.isEmpty() ? QStringLiteral("no product database") : served));
    if (identity.isEmpty() && !named.isEmpty())
        writerLog_.print(QStringLiteral("%1 cannot be read now: %2 names it by the identity read from it before")
                             .arg(served, journal_->fileName()));
}

void Engine::stop(int drainLimitMs)
{
    // A card change taken from Transmit_Temp once the shops are closed
    // would reach none of them: the rebroadcast ends first, what it handed
    // over goes out, and what the writer still stores waits in the table
    // for the next start.
    if (rebroadcast_) {
        rebroadcast_->stop();
        rebroadcast_->wait();
        QCoreApplication::sendPostedEvents(server1_.get(), QEvent::MetaCall);
    }
    readWhatTheTillsSent();
    if (writer_) {
        writer_->stop(drainLimitMs);
        writer_->wait();
        // Everything in it stored: nothing is left for a later start, which
        // would find it in a database cleared or made anew meanwhile.
        if (journal_ && journal_->isOpen() && writer_->storedAllOfJournal() && journal_->remove())
            writerLog_.print(QStringLiteral("%1: every record in it is stored; removed").arg(journal_->fileName()));
    }
}

void Engine::readWhatTheTillsSent()
{
    // The tills count what the system accepted as delivered: it is read and
    // journaled before the connections close.
    server1_->stopAccepting();
    server2_->stopAccepting();
    QElapsedTimer sinceStop, quiet;
    sinceStop.start();
    quiet.start();
    for (;;) {
        if (server1_->readWaiting() + server2_->readWaiting() > 0) quiet.restart();
        std::vector<pollfd> open;
        for (TcpServer* server : {server1_.get(), server2_.get()})
            for (int fd : server->openDescriptors()) open.push_back({fd, POLLIN, 0});
        const qint64 left = std::min(kStopQuietMs - quiet.elapsed(), kStopReadLimitMs - sinceStop.elapsed());
        if (open.empty() || left <= 0) break;
        ::poll(open.data(), nfds_t(open.size()), int(left));
    }
    server1_->closeAll();
    server2_->closeAll();
}

quint64 Engine::storedCount() const { return writer_ ? writer_->stored() : 0; }

void Engine::queueReceivedPayloads(const QList<QByteArray>& payloads, LogFile* log)
{
    QList<QByteArray> toJournal;
    std::vector<ReceivedRecord> records;
    for (const QByteArray& payload : payloads) {
        const std::string_view bytes(payload.constData(), std::size_t(payload.size()));
        if (payloadCode(bytes) == CmdClientHello) continue;
        ReceivedRecord record = parsePayload(bytes);
        if (record.cut && log) log->print(QStringLiteral("record of kind %1: a field cut to %2 bytes").arg(record.code).arg(kFieldBytes));
        toJournal.append(payload);
        records.push_back(std::move(record));
    }
    if (!records.empty()) {
        // Journaled first: from here on a kill cannot lose them.
        const quint64 first = journal_ ? journal_->append(toJournal) : 0;
        if (first == 0 && journal_ && journal_->isOpen())
            writerLog_.print(QStringLiteral("cannot write %1: %2 records kept in memory only")
                                 .arg(journal_->fileName())
                                 .arg(records.size()));
        received_ += records.size();
        queue_.push(first, std::move(records));
    }
    appendReceiveLog(folder_, payloads);
}

} // namespace pos
