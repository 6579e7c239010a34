#include "pos_transfer/engine.h"

#include "platform/db/database.h"
#include "platform/db/identity.h"
#include "platform/db/log_lines.h"
#include "platform/db/schema.h"
#include "platform/db/set_usage.h"
#include "pos_transfer/tcpserver.h"
#include "pos_transfer/trace.h"
#include "pos_transfer/workers.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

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
    int index = 0;
    for (auto [server, log] : {std::pair{server1_.get(), &log1_}, std::pair{server2_.get(), &log2_}}) {
        const int n = ++index;
        server->setAllowedPeers(settings_.allowedTills);
        server->setReadGate([this, n](quint64 id) {
            return !stopping_ && queue_.farAhead({n, id}) && writer_ && !writer_->blocked() ? 0 : readRoom();
        });
        connect(server, &TcpServer::payloadsReceived, this,
                [this, log, n](const QList<QByteArray>& payloads, const QString& peer, quint64 id) {
                    queueReceivedPayloads(payloads, log, {n, id}, peer);
                });
        connect(server, &TcpServer::shopRemoved, this, [this, log, n](quint64 id) { connectionEnded({n, id}, log); });
    }
    resumeTimer_.setInterval(10);
    connect(&resumeTimer_, &QTimer::timeout, this, &Engine::resumeReading);
    findRenamedSet();
}

void Engine::findRenamedSet()
{
    const QString named = settings_.productDatabase;
    if (named.isEmpty() || QFileInfo::exists(named)) return;
    const FileIdentity last = seen_.lastFileAt(ReceivedJournal::databaseKey(named));
    if (!last.valid) return;
    // A set renamed (its folder moved) beside the others: the file last
    // read at the path, under the same name in a folder next to it. A copy
    // (a backup) has the same identity but is another file: it is never
    // taken for the set, locked or not.
    const QFileInfo file(named);
    const QDir sets = QFileInfo(file.absolutePath()).dir();
    QStringList found;
    for (const QString& set : sets.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString candidate = QDir(sets.filePath(set)).filePath(file.fileName());
        if (FileIdentity::of(candidate) == last) found << candidate;
    }
    if (found.size() != 1) return;
    writerLog_.print(QStringLiteral("%1 is not there; the database last read there is now %2 (its set was renamed or "
                                    "moved): it is served instead")
                         .arg(named, found.first()));
    settings_.productDatabase = found.first();
}

Engine::~Engine()
{
    stop(0);
    if (heldFile_ >= 0) ::close(heldFile_);
}

void Engine::start(const QHostAddress& bindAddress)
{
    // The office program creates the tables too; doing it here as well lets
    // the server start on a product database the office has not opened yet.
    // The set stays held from here on, so that it cannot be cleared,
    // deleted or renamed between reading its identity and storing into it.
    // Taken here when the program has not (a headless run); a refusal is
    // the writer's to tell, as for a folder that comes later.
    if (!served_.holds()) takeServedSet();
    db::SetUsage held;
    QString identity;
    FileIdentity file;
    const bool there = QFileInfo::exists(settings_.productDatabase);
    if (!settings_.productDatabase.isEmpty()) {
        try {
            held = db::SetUsage(QFileInfo(settings_.productDatabase).absolutePath(), kProgramName);
            makePrivate(settings_.productDatabase);
            db::Database db(settings_.productDatabase);
            file = FileIdentity::of(settings_.productDatabase);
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
    // A file that is there but cannot be read now (locked, or its set held
    // by a clear) may have been cleared since it was last read: only
    // reading it tells its identity, but the file itself tells that it is
    // the file at the path (a clear keeps it, a rename moves it, a copy is
    // another), so what the tills send meanwhile is named by it. Held open
    // until the end, so that no other file can take its number meanwhile.
    if (identity.isEmpty() && there) holdFile();
    // Without the file held (it cannot be opened at all) the tills are read
    // once the writer has read its identity (a stop reads them all the
    // same, for the database at the path, rather than close on what they
    // sent).
    awaitIdentity_ = identity.isEmpty() && there && !lockedFile_.valid;
    openJournals(identity, file);
    endCutReceiveLine(folder_); // a kill may have cut its last write
    // What earlier runs left in their journals is stored first, by the
    // writer; this run's records wait in a journal of its own.
    if (journal_->isOpen()) queue_.attach(journal_.get(), queueMemoryLimit_);
    else writerLog_.print(QStringLiteral("%1: the tills are not read until it can be written").arg(journal_->error()));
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
    writer_->setSetTaker([this] { return holdServedSet(); });
    rebroadcast_->setWaitFor([writer = writer_.get()] { return writer->identityRead(); });
    writer_->setSeen(&seen_);
    writer_->setBacklog(std::move(backlog_));
    writer_->setUnopened(unopenedJournals_, [this](const QString& path) {
        QMetaObject::invokeMethod(
            this,
            [this, name = QFileInfo(path).fileName()] {
                keptJournals_.removeAll(name);
                emit keptJournalsChanged();
            },
            Qt::QueuedConnection);
    });
    writer_->holdSet(std::move(held));
    writer_->start();
    rebroadcast_->start();
    // Runs until the stop: what a connection holds is read within its
    // interval whatever the sockets tell.
    resumeTimer_.start();
}

QString Engine::takeServedSet() { return served_.take(settings_.productDatabase, folder_); }

bool Engine::holdServedSet()
{
    if (served_.holds()) return true;
    const QString refusal = takeServedSet();
    if (refusal.isEmpty()) return true; // taken, or no lock can be made there: served as a start would
    writerLog_.print(refusal);
    QMetaObject::invokeMethod(this, [this, refusal] { emit servedElsewhere(refusal); }, Qt::QueuedConnection);
    return false;
}

void Engine::holdFile()
{
    heldFile_ = ::open(QFile::encodeName(settings_.productDatabase).constData(), O_PATH | O_CLOEXEC);
    // O_PATH takes no lock of the file's, so closing it drops none of the
    // writer's.
    if (heldFile_ >= 0) lockedFile_ = FileIdentity::ofDescriptor(heldFile_);
}

void Engine::openJournals(const QString& identity, const FileIdentity& file)
{
    const QString served = ReceivedJournal::databaseKey(settings_.productDatabase);
    QString named = identity;
    FileIdentity namedFile = identity.isEmpty() ? lockedFile_ : file;
    if (!identity.isEmpty()) {
        seen_.remember(served, file, identity);
    } else if (!lockedFile_.valid && !awaitIdentity_) {
        // No file at the path: the records are the database's last read
        // there, wherever it now lies.
        named = seen_.lastAt(served);
        namedFile = seen_.lastFileAt(served);
    }
    quint64 next = 1;
    for (std::unique_ptr<ReceivedJournal>& j : ReceivedJournal::openAll(folder_)) {
        for (const QString& note : j->foundNotes()) writerLog_.print(note);
        if (!j->kept().isEmpty()) {
            // Never taken for no file, nor written over: its records are
            // stored once it can be read, by this run when only its mode
            // kept it out.
            keptJournals_ << j->fileName();
            if (j->unopened()) unopenedJournals_ << j->path();
            continue;
        }
        if (j->nextNumber() == j->firstNumber()) { // every record it had is stored
            j->remove();
            continue;
        }
        // Which of them are the served database's the writer tells once it
        // has that database open and knows its identity.
        next = std::max(next, j->nextNumber());
        backlog_.push_back(std::move(j));
    }
    journal_ = ReceivedJournal::begin(folder_, named, served, next, !identity.isEmpty(), namedFile);
    writerLog_.print(QStringLiteral("%1 journals the records received for %2")
                         .arg(journal_->fileName(), served.isEmpty() ? QStringLiteral("no product database") : served));
    if (identity.isEmpty() && !named.isEmpty())
        writerLog_.print(QStringLiteral("%1 is not there: %2 names the database by the identity last read there")
                             .arg(served, journal_->fileName()));
    if (lockedFile_.valid) {
        writerLog_.print(QStringLiteral("%1 cannot be read now (another program holds it locked): %2 names it by its "
                                        "file, held open meanwhile, and the tills are read")
                             .arg(served, journal_->fileName()));
        // Locked by a clear: what comes now is for the set the clear leaves.
        if (db::clearingMarked(QFileInfo(settings_.productDatabase).absolutePath()))
            writerLog_.print(journal_->markMadeDuringClear()
                                 ? QStringLiteral("%1 is being cleared: the records received now are for it as the "
                                                  "clear leaves it")
                                       .arg(served)
                                 : QStringLiteral("%1 is being cleared, and %2 cannot be marked so (%3): should this "
                                                  "run be killed, its records wait for the set as it was")
                                       .arg(served, journal_->fileName(), qt_error_string()));
    }
    if (awaitIdentity_)
        writerLog_.print(QStringLiteral("%1 cannot be read now: the tills are read once it can be").arg(served));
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
    stopping_ = true;
    readWhatTheTillsSent();
    resumeTimer_.stop();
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
        journalWhatWaits();
        writeReceiveLog();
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
    if (!writeReceiveLog())
        writerLog_.print(QStringLiteral("closing: %1 bytes of received payloads could not be written to %2")
                             .arg(receivePending_.size())
                             .arg(kReceiveLogName));
    // Read but never journaled (the disk stayed full): the writer stores
    // them now if it can; the log says so otherwise.
    for (Unjournaled& u : unjournaled_) {
        received_ += u.records.size();
        queue_.push(0, std::move(u.records));
    }
    unjournaled_.clear();
}

quint64 Engine::storedCount() const { return writer_ ? writer_->stored() : 0; }

void Engine::queueReceivedPayloads(const QList<QByteArray>& payloads, LogFile* log, Connection connection,
                                   const QString& peer)
{
    QList<QByteArray> toJournal;
    std::vector<ReceivedRecord> records;
    Tally& tally = tallies_[connection];
    if (tally.peer.isEmpty()) tally.peer = peer;
    const Tally before = tally;
    int unused = -1;
    for (const QByteArray& payload : payloads) {
        const std::string_view bytes(payload.constData(), std::size_t(payload.size()));
        const int code = payloadCode(bytes);
        if (code == CmdClientHello) {
            // The shop's name, once a connection: a peer repeating it
            // writes no more.
            if (tally.hellos++ == 0) receivePending_ += payload + "\r\n";
            continue;
        }
        // Kinds the writer stores nothing for take neither the journal's
        // room, nor the writer's time, nor a line of "Receive.txt".
        if (code != CmdSaleLine && code != CmdVipSale && code != CmdNewVipCard) {
            unused = code;
            ++tally.dropped;
            continue;
        }
        ReceivedRecord record = parsePayload(bytes);
        if (record.cut && tally.cut++ == 0 && log)
            log->print(QStringLiteral("%1: record of kind %2: a field cut to %3 bytes (further ones are counted)")
                           .arg(peer)
                           .arg(record.code)
                           .arg(kFieldBytes));
        toJournal.append(payload);
        receivePending_ += payload + "\r\n";
        records.push_back(std::move(record));
    }
    if (unused >= 0 && before.dropped == 0 && log)
        log->print(QStringLiteral("%1: payloads of kind %2 (and any other but 1, 2 and 4) are stored nowhere: dropped "
                                  "and counted")
                       .arg(peer)
                       .arg(unused));
    if (!records.empty()) {
        Unjournaled read{connection, std::move(toJournal), std::move(records)};
        // Journaled first: from here on a kill cannot lose them.
        if (!unjournaled_.empty() || !journal(read)) unjournaled_.push_back(std::move(read));
    }
    writeReceiveLog();
}

bool Engine::writeReceiveLog()
{
    if (receivePending_.isEmpty()) return true;
    // A line left cut by a failure that was not the disk's is ended first.
    if (!receiveLogFailure_.isEmpty()) endCutReceiveLine(folder_);
    // What the disk did not take is written before anything after it, so
    // that a line cut by a full disk is carried on, not glued to another.
    const qint64 written = appendReceiveBytes(folder_, receivePending_);
    const int cause = errno;
    if (written == receivePending_.size()) {
        receivePending_.clear();
        receiveLogFailure_.clear();
        return true;
    }
    if (!db::noRoom(cause)) {
        // Not the disk: the file cannot be opened or written (left
        // read-only by a run as another user). It is only a log of what
        // came: the tills are read, journaled and stored all the same, and
        // this is told once, not held against every till.
        receiveLogFailure_ = QStringLiteral("%1 cannot be written (%2): the tills are read and their records stored "
                                            "all the same, without it")
                                 .arg(QDir(folder_).filePath(kReceiveLogName), qt_error_string(cause));
        receivePending_.clear();
        return true;
    }
    // The disk full: the file is no longer what fails, and the line the disk
    // cut is carried on once there is room, not ended where it was cut.
    receiveLogFailure_.clear();
    receivePending_.remove(0, qsizetype(std::max<qint64>(written, 0)));
    return false;
}

void Engine::connectionEnded(Connection connection, LogFile* log)
{
    const auto it = tallies_.find(connection);
    if (it == tallies_.end()) return;
    const Tally& t = it->second;
    if (log && (t.dropped > 1 || t.cut > 1 || t.hellos > 1))
        log->print(QStringLiteral("%1 closed: %2 payloads of kinds stored nowhere dropped, %3 records with a field cut, "
                                  "%4 hellos")
                       .arg(t.peer)
                       .arg(t.dropped)
                       .arg(t.cut)
                       .arg(t.hellos));
    tallies_.erase(it);
}

bool Engine::journal(Unjournaled& read)
{
    const quint64 first = journal_ ? journal_->append(read.payloads) : 0;
    if (first == 0) {
        if (!journalFailing_)
            writerLog_.print(QStringLiteral("cannot write %1: the tills are read no further until it can be written")
                                 .arg(journal_ ? journal_->fileName() : QStringLiteral("the journal")));
        journalFailing_ = true;
        return false;
    }
    if (journalFailing_) writerLog_.print(QStringLiteral("%1 can be written again").arg(journal_->fileName()));
    journalFailing_ = false;
    const std::size_t n = read.records.size();
    received_ += n;
    queue_.push(first, std::move(read.records), read.connection);
    return true;
}

bool Engine::journalWhatWaits()
{
    if (!journal_) return false;
    if (!journal_->hasRoom()) {
        // Its disk full, and everything in it stored meanwhile (the writer
        // may have nothing more to store, and so no reason to start it
        // afresh itself): its room is given back.
        if (writer_)
            if (const QString failed = journal_->restartIfStored(writer_->storedUpTo()); !failed.isEmpty())
                writerLog_.print(failed);
        const bool wasOpen = journal_->isOpen();
        if (!journal_->tryRoom() && unjournaled_.empty()) return false;
        if (!wasOpen && journal_->isOpen()) queue_.attach(journal_.get(), queueMemoryLimit_);
    }
    while (!unjournaled_.empty()) {
        if (!journal(unjournaled_.front())) return false;
        unjournaled_.erase(unjournaled_.begin());
    }
    return journal_->hasRoom();
}

qint64 Engine::readRoom() const
{
    return readingHeldBecause().isEmpty() ? TcpServer::kReadBlock : 0;
}

QString Engine::readingHeldBecause(bool* forRoom) const
{
    if (forRoom) *forRoom = true;
    if (journal_ && journal_->unmadeButForRoom()) {
        if (forRoom) *forRoom = false;
        return QStringLiteral("the journal %1 cannot be made: %2").arg(journal_->fileName(), journal_->error());
    }
    if (!journal_ || !journal_->hasRoom() || !unjournaled_.empty())
        return QStringLiteral("the journal %1 has no room on its disk")
            .arg(journal_ ? journal_->fileName() : QStringLiteral("(none)"));
    if (!receivePending_.isEmpty()) return QStringLiteral("%1 has no room on its disk").arg(kReceiveLogName);
    if (forRoom) *forRoom = false;
    if (awaitIdentity_ && !stopping_ && !(writer_ && writer_->identityRead()))
        return QStringLiteral("the product database cannot be read yet");
    return {};
}

bool Engine::storingHeld() const { return storingHeldBecause() != StoreHold::None; }

StoreHold Engine::storingHeldBecause() const { return writer_ ? writer_->blockedBecause() : StoreHold::None; }

namespace {
QString storeHoldLogText(StoreHold hold, const QString& database)
{
    const QString waits = QStringLiteral(": what the tills send waits in the journal");
    switch (hold) {
    case StoreHold::None: return QStringLiteral("the product database takes records again");
    case StoreHold::Busy: return QStringLiteral("the product database is busy (another program writes it)") + waits;
    case StoreHold::NotFound:
        return QStringLiteral("the product database %1 is not found (its folder gone or not mounted, or the file "
                              "deleted)")
                   .arg(database) +
               waits;
    case StoreHold::NotADatabase: return QStringLiteral("%1 is not a database").arg(database) + waits;
    case StoreHold::NotSet:
        return QStringLiteral("no product database is set ([DATABASE] ProductDatabase in %1)").arg(kIniName) + waits;
    case StoreHold::DiskFull: return QStringLiteral("the disk of the product database %1 is full").arg(database) + waits;
    case StoreHold::Failing: return QStringLiteral("the product database %1 cannot be written").arg(database) + waits;
    }
    return {};
}
} // namespace

void Engine::resumeReading()
{
    journalWhatWaits();
    writeReceiveLog();
    tellIntakeState();
    server1_->resumeReading();
    server2_->resumeReading();
}

void Engine::tellIntakeState()
{
    bool forRoom = false;
    const QString held = readingHeldBecause(&forRoom);
    const StoreHold storing = storingHeldBecause();
    if (held == heldBecause_ && storing == storingHeld_ && receiveLogFailure_ == receiveLogTold_) return;
    if (held != heldBecause_)
        writerLog_.print(held.isEmpty() ? QStringLiteral("the tills are read again")
                                        : QStringLiteral("the tills are read no further: %1").arg(held));
    if (storing != storingHeld_) writerLog_.print(storeHoldLogText(storing, settings_.productDatabase));
    if (receiveLogFailure_ != receiveLogTold_)
        writerLog_.print(receiveLogFailure_.isEmpty() ? QStringLiteral("%1 is written again").arg(kReceiveLogName)
                                                      : receiveLogFailure_);
    heldBecause_ = held;
    storingHeld_ = storing;
    receiveLogTold_ = receiveLogFailure_;
    emit intakeChanged(held, forRoom, storing != StoreHold::None);
}

} // namespace pos
