// One of the server's two TCP servers: it accepts at most four shops' tills,
// cuts each connection's byte stream into frames and hands every payload on.
// Runs on the window thread's event loop; the first port's server also
// passes broadcast bytes on to its shops.
#pragma once

#include "pos_transfer/codec.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTcpServer>
#include <functional>
#include <memory>
#include <vector>

class QTcpSocket;

namespace pos {

class LogFile;

class TcpServer : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxClients = 4;
    // A connection is read in blocks as large as its receive buffer
    // commonly grows, one block before the other connections get their
    // turn: a till sending without pause is still read as fast as it sends
    // (its next block is read in the same pass of the event loop), and a
    // sale of another till waits for one block's cutting and journaling at
    // most (about a millisecond), not two. Frames are cut from what is read
    // as it comes.
    static constexpr qint64 kReadBlock = 64 * 1024;
    static constexpr int kBlocksPerTurn = 1;

    // `log` is the server's daily log (may be null: no log).
    explicit TcpServer(LogFile* log, QObject* parent = nullptr);
    ~TcpServer() override;

    // Listens on `port`; false (and logged) when the port cannot be opened.
    bool listen(quint16 port, const QHostAddress& address = QHostAddress::AnyIPv4);
    quint16 port() const { return server_.serverPort(); }
    bool isListening() const { return server_.isListening(); }
    // Why the last listen() failed, for the window ("无法监听端口 81: ..."); empty when it did not.
    const QString& listenFailure() const { return listenFailure_; }
    // Whether it failed for want of the right to a port the system keeps.
    bool listenReserved() const { return listenReserved_; }
    // Addresses allowed to connect; empty: any.
    void setAllowedPeers(const QStringList& peers) { allowed_ = peers; }

    // Asked before each block is read from a connection (by its id): how
    // many bytes may be read now. While it says 0 the connection is not read
    // and what the till sends waits in the system's buffers and the till's
    // own (the server's own buffer for it holds less than a frame).
    using ReadGate = std::function<qint64(quint64 id)>;
    void setReadGate(ReadGate gate) { gate_ = std::move(gate); }
    // Reads the connections held back by the gate that it now lets through,
    // and any with bytes waiting.
    void resumeReading();
    bool anyHeldBack() const;

    struct Shop {
        quint64 id; // never reused, unlike the socket
        qintptr socket;
        QString peer;
        QString name; // from the hello; empty before it
    };
    QList<Shop> shops() const;
    int shopCount() const { return int(clients_.size()); }

    // For a stop: accepts no more tills, reads what every connection has
    // waiting (its payloads are handed on as usual) and tells how many bytes
    // that was; the descriptors of the connections still open to wait on.
    void stopAccepting() { server_.close(); }
    qint64 readWaiting();
    std::vector<int> openDescriptors() const;
    // Closes every connection (the server is going).
    void closeAll();

    // Hands a whole frame to one shop's connection. A shop whose connection
    // fails, or with more than kMaxWaiting bytes not yet taken, is closed
    // and dropped (shopRemoved follows); false then.
    bool sendTo(quint64 id, const QByteArray& bytes);
    static constexpr qint64 kMaxWaiting = 64 * 1024;

public slots:
    // Writes the bytes to every connected shop; a shop that fails is dropped.
    void broadcast(const QByteArray& bytes);

signals:
    // Every payload received, in order of arrival, hello included.
    void payloadReceived(const QByteArray& payload, const QString& peer);
    // The same payloads, those of one read block together, with the id of
    // the connection they came on.
    void payloadsReceived(const QList<QByteArray>& payloads, const QString& peer, quint64 id);
    void shopAccepted(qintptr socket);
    void shopClosed(qintptr socket);
    void shopHello(qintptr socket, const QString& name);
    // The same, by connection id: every removal is told, whatever its cause.
    void shopNamed(quint64 id);
    void shopRemoved(quint64 id);

private:
    struct Client {
        QTcpSocket* socket = nullptr;
        quint64 id = 0;
        qintptr descriptor = -1;
        QString peer;
        QString name;
        FrameCutter cutter;
        bool ended = false; // the till closed its end and everything before it was read
        bool heldBack = false; // the gate said no: read again on resumeReading()
        quint64 tooLong = 0;   // headers announcing more than a frame holds
    };

    void onNewConnection();
    // Takes what the socket holds and what the system has for it; the
    // number of bytes read.
    qint64 readClient(Client* c, int maxBlocks = kBlocksPerTurn);
    void takeBlock(Client* c, const char* bytes, qint64 size);
    void takeFrames(Client* c, QList<QByteArray>& payloads);
    void removeClient(Client* c, bool notify);
    // Whether the till has closed its end (perhaps not yet seen by the socket).
    static bool peerHasClosed(const Client& c);
    // Frees the places of tills that have gone, taking their last records.
    void dropClosedClients();
    // Whether a fifth till may come in, once the places of gone ones are freed.
    bool hasFreePlace();
    Client* find(QTcpSocket* s);
    void log(const QString& text);

    LogFile* log_;
    QTcpServer server_;
    QStringList allowed_;
    QString listenFailure_;
    bool listenReserved_ = false;
    std::vector<std::unique_ptr<Client>> clients_;
    ReadGate gate_;
    std::vector<char> block_; // the read block, shared: every connection is read on this thread
    quint64 nextId_ = 1;
};

} // namespace pos
