// The server without its window: settings from "Vandrel.INI", the daily
// logs, the two TCP servers, the received-record queue with the record
// writer, and the rebroadcast to the first port's shops. The main window
// owns one; tests and the benchmark run it headless.
#pragma once

#include "pos_transfer/inifile.h"
#include "pos_transfer/instance.h"
#include "pos_transfer/journal.h"
#include "pos_transfer/logfile.h"
#include "pos_transfer/publisher.h"
#include "pos_transfer/recordqueue.h"
#include "pos_transfer/seen_databases.h"
#include "pos_transfer/workers.h"

#include <QAtomicInt>
#include <QHostAddress>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace pos {

class TcpServer;
class WriterThread;
class RebroadcastThread;

class Engine : public QObject {
    Q_OBJECT
public:
    // `programFolder` holds "Vandrel.INI", "Receive.txt" and "JRQLOG".
    explicit Engine(const QString& programFolder, QObject* parent = nullptr);
    ~Engine() override;

    const QString& programFolder() const { return folder_; }
    const ServerSettings& settings() const { return settings_; }

    // Brings the POS tables of the product database up to date, lets both
    // servers listen and starts the worker threads. Ports that cannot be
    // opened are logged and the rest runs on.
    void start(const QHostAddress& bindAddress = QHostAddress::AnyIPv4);
    // Stops accepting, reads what the tills have sent and closes their
    // connections, then stops the workers; the records queued are written
    // first.
    void stop(int drainLimitMs = 30000);
    // How long the writer's statements wait for another writer before the
    // batch counts as failed and is retried (set before start).
    void setWriterBusyTimeout(int ms) { writerBusyTimeoutMs_ = ms; }

    // How many received records may wait in memory; the journal holds the
    // rest (set before start).
    void setQueueMemoryLimit(std::size_t records) { queueMemoryLimit_ = records; }
    static constexpr std::size_t kQueueMemoryLimit = 4096;

    std::size_t queuedCount() const { return queue_.size(); }
    std::size_t queuedInMemory() const { return queue_.inMemory(); }
    quint64 storedCount() const;
    // The journals of earlier runs found at the start that cannot be read
    // (their records wait until they can), by file name; one that could
    // not be opened leaves the list once the writer has read it.
    const QStringList& keptJournals() const { return keptJournals_; }
    // Records received from the tills (hellos apart) since the start.
    quint64 receivedCount() const { return received_; }
    TcpServer* server1() const { return server1_.get(); }
    TcpServer* server2() const { return server2_.get(); }
    // Publishes the server's address for the tills (started by the program,
    // not by start(), so that headless runs publish nothing).
    AddressPublisher& publisher() { return publisher_; }

    // What a server does with the payloads of one read, from the connection
    // `connection`: hellos only name the shop, payloads of kinds stored
    // nowhere are dropped (counted, not logged one by one); the others are
    // journaled (with one write), queued for the writer in the connection's
    // lane and written to "Receive.txt".
    using Connection = TillConnection;
    void queueReceivedPayloads(const QList<QByteArray>& payloads, LogFile* log, Connection connection = {},
                               const QString& peer = {});

    // How many bytes of a connection may be read now: a whole read block,
    // as fast as the till sends, while the journal has room and
    // "Receive.txt" took every line; none otherwise. Fairness between the
    // tills is the writer's: it takes their records in turn.
    qint64 readRoom() const;
    // Why the tills are not read now; empty while they are. `forRoom`,
    // when given, tells whether it is for want of room on a disk.
    QString readingHeldBecause(bool* forRoom = nullptr) const;
    // Whether the writer cannot store now (another program holds the
    // database): what the tills send waits in the journal meanwhile.
    bool storingHeld() const;
    // Why, each cause its own (the database busy, not found, not a
    // database, none set, its disk full).
    StoreHold storingHeldBecause() const;
    // Why "Receive.txt" cannot be written, when it is not for want of room
    // (it cannot be opened): the tills are read and stored all the same.
    // Empty while it is written.
    const QString& receiveLogFailure() const { return receiveLogFailure_; }
    // This run's journal could not be made for a cause other than room.
    bool journalUnmade() const { return journal_ && journal_->unmadeButForRoom(); }

    // How long a stop goes on reading the tills: until none has sent
    // anything for kStopQuietMs, or kStopReadLimitMs at most.
    static constexpr int kStopQuietMs = 200;
    static constexpr int kStopReadLimitMs = 5000;

    static inline const QString kLogFolder = QStringLiteral("JRQLOG");

    // One server a set: takes the served set for this program folder (its
    // "..served-by-tillvex"), before start(); "" when taken, or when its
    // folder is not there yet (the writer takes it once the folder comes,
    // before it stores anything), else the refusal naming the server that
    // serves it.
    QString takeServedSet();

signals:
    // Reading stopped (`why`) or resumed (empty), storing held or resumed.
    // `forRoom`: for want of room on a disk.
    void intakeChanged(const QString& readingHeldBecause, bool forRoom, bool storingHeld);

    // The set's folder came after the start, and another server had taken
    // the set by then: this one stores nothing into it (the records wait in
    // its journal) and should end.
    void servedElsewhere(const QString& refusal);

    // A journal named by keptJournals() has been read since the start.
    void keptJournalsChanged();

private:
    // On the writer's thread, once the database is open: whether this
    // server holds its set (taken now if need be).
    bool holdServedSet();
    // Begins this run's journal for the database of `identity` (empty when
    // it could not be read) and hands those earlier runs left to the writer,
    // which stores the served database's first and keeps the others.
    void openJournals(const QString& identity, const FileIdentity& file);
    // With no file at the path named, serves the one beside it that is the
    // file last read there (the set renamed), when there is exactly one.
    void findRenamedSet();
    // Holds the file at the served path open (its identity could not be
    // read), so that the records received meanwhile are named by it.
    void holdFile();
    void readWhatTheTillsSent();
    struct Unjournaled;
    // Journals one read block's records and queues them; false when the
    // journal could not take them.
    bool journal(Unjournaled& read);
    // Journals what waits for room; true when nothing waits any more.
    bool journalWhatWaits();
    // Reads the connections held back that may be read again, and tells
    // when reading or storing stops and resumes.
    void resumeReading();
    void tellIntakeState();
    // Writes the lines of "Receive.txt" not written yet; false while the
    // file cannot take them for want of room on its disk, which holds the
    // reading (a file that cannot be opened holds nothing).
    bool writeReceiveLog();
    void connectionEnded(Connection connection, LogFile* log);

    // What a connection cost beyond its records: counted, logged once
    // when first seen and in sum when it ends, so that a peer of junk
    // cannot fill the disk through the logs.
    struct Tally {
        QString peer;
        quint64 dropped = 0;   // payloads of kinds stored nowhere
        quint64 cut = 0;       // records with a field cut
        quint64 hellos = 0;
    };
    // Records read while the journal could not take them: held (one read
    // block a connection at most, as that connection is read no further)
    // until it can.
    struct Unjournaled {
        Connection connection;
        QList<QByteArray> payloads;
        std::vector<ReceivedRecord> records;
    };

    QString folder_;
    ServerSettings settings_;
    LogFile log1_, log2_, writerLog_;
    // This run's journal, and those earlier runs left (handed to the
    // writer at the start).
    std::unique_ptr<ReceivedJournal> journal_;
    std::vector<std::unique_ptr<ReceivedJournal>> backlog_;
    QStringList keptJournals_;
    QStringList unopenedJournals_; // of those, the ones tried again as the server runs (paths)
    RecordQueue queue_;
    std::size_t queueMemoryLimit_ = kQueueMemoryLimit;
    std::unique_ptr<TcpServer> server1_, server2_;
    std::unique_ptr<WriterThread> writer_;
    std::unique_ptr<RebroadcastThread> rebroadcast_;
    int writerBusyTimeoutMs_ = 5000;
    quint64 received_ = 0;
    std::map<Connection, Tally> tallies_;
    QByteArray receivePending_; // lines "Receive.txt" has not taken yet
    QString heldBecause_;       // last told: why reading stops
    StoreHold storingHeld_ = StoreHold::None; // last told
    QString receiveLogFailure_; // why "Receive.txt" cannot be written, but for want of room
    QString receiveLogTold_;    // last told of it
    std::vector<Unjournaled> unjournaled_;
    bool stopping_ = false;
    bool journalFailing_ = false;
    bool awaitIdentity_ = false; // the tills wait until the writer has read it
    int heldFile_ = -1;          // the file at the path, while its identity cannot be read
    FileIdentity lockedFile_;    // which file that is
    QTimer resumeTimer_;
    SeenDatabases seen_;
    ServedSet served_; // the main thread's until start(), the writer's after
    AddressPublisher publisher_;
};

} // namespace pos
