#include "pos_transfer/tcpserver.h"

#include "pos_transfer/logfile.h"
#include "pos_transfer/trace.h"

#include <QPointer>
#include <QStringDecoder>
#include <QTcpSocket>

#include <algorithm>
#include <limits>

#include <poll.h>
#include <sys/socket.h>

namespace pos {

namespace {
QString peerText(const QTcpSocket* s)
{
    QHostAddress a = s->peerAddress();
    bool isV4 = false;
    const quint32 v4 = a.toIPv4Address(&isV4);
    if (isV4) a = QHostAddress(v4);
    return a.toString();
}
} // namespace

TcpServer::TcpServer(LogFile* log, QObject* parent) : QObject(parent), log_(log)
{
    connect(&server_, &QTcpServer::newConnection, this, &TcpServer::onNewConnection);
}

TcpServer::~TcpServer() { closeAll(); }

void TcpServer::log(const QString& text)
{
    if (log_) log_->print(text);
}

bool TcpServer::listen(quint16 port, const QHostAddress& address)
{
    if (server_.isListening()) {
        trace(QStringLiteral("TCPServer:Alread Listen"));
        return false;
    }
    listenFailure_.clear();
    listenReserved_ = false;
    if (!server_.listen(address, port)) {
        trace(QStringLiteral("TCP2:Error on bind(): %1").arg(server_.errorString()));
        log(QStringLiteral("cannot listen on port %1: %2").arg(port).arg(server_.errorString()));
        // The toolkit's words for a refused port ("这个地址被保护了") tell the
        // clerk nothing: a port below 1024 is the system's own.
        listenReserved_ = server_.serverError() == QAbstractSocket::SocketAccessError;
        listenFailure_ = listenReserved_
                             ? QStringLiteral("无法监听端口 %1: 1024 以下的端口由系统保留，普通用户不能使用").arg(port)
                             : QStringLiteral("无法监听端口 %1: %2").arg(port).arg(server_.errorString());
        return false;
    }
    return true;
}

QList<TcpServer::Shop> TcpServer::shops() const
{
    QList<Shop> out;
    for (const auto& c : clients_) out.append({c->id, c->descriptor, c->peer, c->name});
    return out;
}

void TcpServer::onNewConnection()
{
    while (QTcpSocket* s = server_.nextPendingConnection()) {
        const QString peer = peerText(s);
        // A refused till is closed at once, so accepting goes on for the
        // others and resumes as soon as a place is free.
        QString refusal;
        if (!allowed_.isEmpty() && !allowed_.contains(peer))
            refusal = QStringLiteral("not in the allowed till list");
        else if (!hasFreePlace())
            refusal = QStringLiteral("%1 shops already connected").arg(kMaxClients);
        if (!refusal.isEmpty()) {
            log(QStringLiteral("<TCPIP Server: refused %1: %2").arg(peer, refusal));
            s->close();
            s->deleteLater();
            continue;
        }
        s->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
        // The socket fetches no more than a byte by itself: everything else
        // is read by readClient(), which asks the gate first, so that what
        // the server cannot journal stays with the system.
        s->setReadBufferSize(1);
        // The receive buffer is left to the system, which grows it while a
        // till sends fast: a small fixed one holds a till to a few records
        // per round trip (on loopback, per delayed acknowledgement).
        s->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, 65536);
        log(QStringLiteral("< TCPIP Server:SendBuf=%1K").arg(65536 / 1024));
        log(QStringLiteral("<TCPIP Server: when WriteLen > %1 Bytes, then Send to All").arg(PendingSend::kFlushThreshold));
        auto client = std::make_unique<Client>();
        client->socket = s;
        client->id = nextId_++;
        client->descriptor = s->socketDescriptor();
        client->peer = peer;
        Client* c = client.get();
        clients_.push_back(std::move(client));
        connect(s, &QTcpSocket::readyRead, this, [this, s] {
            if (Client* listed = find(s)) readClient(listed);
        });
        connect(s, &QTcpSocket::disconnected, this, [this, s] {
            // Bytes that came with the close are still taken.
            if (Client* listed = find(s)) readClient(listed, std::numeric_limits<int>::max());
            if (Client* listed = find(s)) removeClient(listed, true);
        });
        trace(QStringLiteral("<TCPIP Server: Accept %1 (socket=%2)!!").arg(peer).arg(c->descriptor));
        emit shopAccepted(c->descriptor);
    }
}

TcpServer::Client* TcpServer::find(QTcpSocket* s)
{
    for (const auto& c : clients_)
        if (c->socket == s) return c.get();
    return nullptr;
}

qint64 TcpServer::readClient(Client* c, int maxBlocks)
{
    // A handler of the payloads may drop the connection (a failed send):
    // it is looked up again after each block.
    QTcpSocket* s = c->socket;
    block_.resize(std::size_t(kReadBlock));
    char* block = block_.data();
    qint64 total = 0;
    c->heldBack = false;
    qint64 room = kReadBlock;
    const auto mayRead = [this, &c, &room] {
        room = gate_ ? std::min(gate_(c->id), kReadBlock) : kReadBlock;
        c->heldBack = room <= 0;
        return !c->heldBack;
    };
    // First what the socket has fetched already, then straight from the
    // system until it has nothing more, so that a till sending fast is not
    // held to one block per notification. The system's bytes come after
    // the fetched one: none is taken while that waits, even when the gate
    // opens between two asks (the writer stores on its own thread).
    while (s->bytesAvailable() > 0) {
        if (!mayRead()) return total;
        const qint64 n = s->read(block, kReadBlock);
        if (n <= 0) return total;
        total += n;
        takeBlock(c, block, n);
        if (!(c = find(s))) return total;
    }
    for (int k = 0; k < maxBlocks && !c->ended && c->descriptor >= 0 && mayRead(); ++k) {
        const ssize_t n = ::recv(int(c->descriptor), block, std::size_t(room), MSG_DONTWAIT);
        if (n == 0) c->ended = true;
        if (n <= 0) break;
        total += n;
        takeBlock(c, block, n);
        if (!(c = find(s))) return total;
    }
    return total;
}

void TcpServer::resumeReading()
{
    // Also those with bytes waiting that the socket layer has not told of
    // (its notice is off while the byte it fetched waits to be taken).
    std::vector<QPointer<QTcpSocket>> held;
    for (const auto& c : clients_) {
        pollfd p{int(c->descriptor), POLLIN, 0};
        if (c->heldBack || (!c->ended && c->descriptor >= 0 && ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN)))
            held.emplace_back(c->socket);
    }
    for (const QPointer<QTcpSocket>& s : held)
        if (Client* c = s ? find(s) : nullptr) readClient(c);
}

bool TcpServer::anyHeldBack() const
{
    return std::any_of(clients_.begin(), clients_.end(), [](const auto& c) { return c->heldBack; });
}

void TcpServer::takeBlock(Client* c, const char* bytes, qint64 size)
{
    c->cutter.append(std::string_view(bytes, std::size_t(size)));
    QList<QByteArray> payloads;
    takeFrames(c, payloads);
    if (!payloads.isEmpty()) emit payloadsReceived(payloads, c->peer, c->id);
}

qint64 TcpServer::readWaiting()
{
    std::vector<QPointer<QTcpSocket>> sockets;
    for (const auto& c : clients_) sockets.emplace_back(c->socket);
    qint64 total = 0;
    for (const QPointer<QTcpSocket>& s : sockets)
        if (Client* c = s ? find(s) : nullptr) total += readClient(c);
    return total;
}

std::vector<int> TcpServer::openDescriptors() const
{
    std::vector<int> out;
    for (const auto& c : clients_)
        if (!c->ended && c->descriptor >= 0) out.push_back(int(c->descriptor));
    return out;
}

void TcpServer::closeAll()
{
    while (!clients_.empty()) removeClient(clients_.front().get(), false);
}

bool TcpServer::peerHasClosed(const Client& c)
{
    if (c.socket->state() != QAbstractSocket::ConnectedState) return true;
    // The close may wait behind this accept in the event queue: ask the
    // system, which knows it already (also with unread bytes before it).
    pollfd p{int(c.descriptor), POLLRDHUP, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR));
}

bool TcpServer::hasFreePlace()
{
    if (int(clients_.size()) < kMaxClients) return true;
    dropClosedClients();
    return int(clients_.size()) < kMaxClients;
}

void TcpServer::dropClosedClients()
{
    std::vector<QPointer<QTcpSocket>> closed;
    for (const auto& c : clients_)
        if (peerHasClosed(*c)) closed.emplace_back(c->socket);
    for (const QPointer<QTcpSocket>& s : closed) {
        // What the till sent before closing is still taken, to its end; one
        // held back keeps its place until it is.
        if (Client* c = s ? find(s) : nullptr) readClient(c, std::numeric_limits<int>::max());
        if (Client* c = s ? find(s) : nullptr; c && !c->heldBack) removeClient(c, true);
    }
}

void TcpServer::takeFrames(Client* c, QList<QByteArray>& payloads)
{
    std::string payload;
    for (;;) {
        const FrameCutter::Result result = c->cutter.next(payload);
        const FrameCutter::Skipped& skipped = c->cutter.skipped();
        // Counted, the first logged: a peer of bad headers fills no disk.
        if (skipped.tooLongLength && c->tooLong++ == 0)
            log(QStringLiteral("TCP Client %1: frame length %2 too long, skipped as garbage (further ones are counted)")
                    .arg(c->peer)
                    .arg(skipped.tooLongLength));
        if (skipped.garbageBytes && tracing())
            trace(QStringLiteral("TCPS:Not fount, %1 bytes skipped from %2").arg(skipped.garbageBytes).arg(c->peer));
        if (result == FrameCutter::Result::NeedMore) return;
        const QByteArray bytes(payload.data(), qsizetype(payload.size()));
        if (payloadCode(payload) == CmdClientHello) {
            bool cut = false;
            const std::string name = helloName(payload, &cut);
            c->name = QStringDecoder("GB18030").decode(QByteArrayView(name.data(), qsizetype(name.size())));
            if (cut) log(QStringLiteral("shop name from %1 cut to %2 bytes").arg(c->peer).arg(kClientNameBytes));
            emit shopHello(c->descriptor, c->name);
            emit shopNamed(c->id);
        }
        emit payloadReceived(bytes, c->peer);
        payloads.append(bytes);
    }
}

void TcpServer::removeClient(Client* c, bool notify)
{
    const qintptr descriptor = c->descriptor;
    const quint64 id = c->id;
    QTcpSocket* s = c->socket;
    trace(QStringLiteral("Delete Node %1 %2").arg(descriptor).arg(c->peer));
    if (c->tooLong > 1) log(QStringLiteral("TCP Client %1 closed: %2 frames too long skipped").arg(c->peer).arg(c->tooLong));
    auto it = std::find_if(clients_.begin(), clients_.end(), [c](const auto& p) { return p.get() == c; });
    if (it != clients_.end()) clients_.erase(it);
    s->disconnect(this);
    s->flush(); // a rebroadcast written last is not left in the socket's buffer
    s->close();
    s->deleteLater();
    if (!notify) return; // the server is going
    emit shopClosed(descriptor);
    emit shopRemoved(id);
}

bool TcpServer::sendTo(quint64 id, const QByteArray& bytes)
{
    auto it = std::find_if(clients_.begin(), clients_.end(), [id](const auto& c) { return c->id == id; });
    if (it == clients_.end()) return false;
    Client* c = it->get();
    // A till that stops reading would make the server hold ever more.
    const bool stuck = c->socket->bytesToWrite() + bytes.size() > kMaxWaiting;
    if (stuck || c->socket->write(bytes) != bytes.size()) {
        log(QStringLiteral("<<TCPServer: send to %1(socket=%2) %3, connection closed")
                .arg(c->peer)
                .arg(c->descriptor)
                .arg(stuck ? QStringLiteral("has more than 64 KiB waiting") : QStringLiteral("failed")));
        removeClient(c, true);
        return false;
    }
    return true;
}

void TcpServer::broadcast(const QByteArray& bytes)
{
    std::vector<Client*> failed;
    for (const auto& c : clients_) {
        const qint64 written = c->socket->write(bytes);
        if (written != bytes.size()) {
            log(QStringLiteral("<<TCPServer:(Real Time) Send to %1(socket=%2) Fail (Len=%3)!!")
                    .arg(c->peer)
                    .arg(c->descriptor)
                    .arg(bytes.size()));
            failed.push_back(c.get());
        }
    }
    for (Client* c : failed) removeClient(c, true);
}

} // namespace pos
