/*
 * Plays a till over one non-blocking loopback socket, using poll with a time limit wherever it has
 * to wait. Outgoing data passes through sendRaw, whether framed, fragmented or raw; incoming data
 * is gathered in inbox_ by pollSocket, from which takeReceived cuts whole frames. No call here
 * runs an event loop, so a server on the same thread makes progress only between calls.
 */
#include "till_simulator.h"

#include "pos_transfer/codec.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tillsim {

TillSimulator::~TillSimulator() { close(); }

bool TillSimulator::connectTo(std::uint16_t port, int timeoutMs)
{
    close();
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd_ < 0) return false;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A non-blocking connect normally reports EINPROGRESS; the poll below waits for the outcome.
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 && errno != EINPROGRESS) {
        close();
        return false;
    }
    pollfd p{fd_, POLLOUT, 0};
    int err = 0;
    socklen_t len = sizeof err;
    // A failed connection also makes the socket writable, so SO_ERROR has to tell success from
    // refusal.
    if (::poll(&p, 1, timeoutMs) != 1 || ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0) {
        close();
        return false;
    }
    // Without this, small pieces could be held back and merged while earlier ones await
    // acknowledgement.
    const int one = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    peerClosed_ = false;
    // Half a frame left from an earlier connection would garble the first frame of this one.
    inbox_.clear();
    return true;
}

void TillSimulator::close()
{
    if (fd_ >= 0) ::close(fd_);
    // Makes a second close harmless, such as the destructor's after an explicit one. inbox_ stays,
    // so frames already read can still be taken.
    fd_ = -1;
}

bool TillSimulator::sendRaw(std::string_view bytes)
{
    if (fd_ < 0) return false;
    while (!bytes.empty()) {
        // May take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to a closed
        // peer into an error instead of a SIGPIPE that would end the test process.
        const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n > 0) {
            bytes.remove_prefix(std::size_t(n));
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{fd_, POLLOUT, 0};
            if (::poll(&p, 1, 5000) != 1) return false; // bounded: never hang a test
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        return false;
    }
    return true;
}

bool TillSimulator::sendFrame(std::string_view payload) { return sendRaw(pos::buildFrame(payload)); }

bool TillSimulator::sendFragmented(std::string_view bytes, std::mt19937& rng, int maxFragment)
{
    // maxFragment must be at least 1. With 10 bytes, a maximum of 4 and draws of 3, 4 and 4, the
    // pieces are 3, 4 and 3 bytes.
    std::uniform_int_distribution<int> size(1, maxFragment);
    while (!bytes.empty()) {
        const std::size_t n = std::min<std::size_t>(std::size_t(size(rng)), bytes.size());
        if (!sendRaw(bytes.substr(0, n))) return false;
        bytes.remove_prefix(n);
    }
    return true;
}

std::string TillSimulator::hello(std::string_view name) { return "3;" + std::string(name) + ";"; }

std::string TillSimulator::saleLine(int nID, std::string_view barcode, std::string_view shop, std::string_view date,
                                    std::string_view number, std::string_view price)
{
    // The price is written twice and not multiplied by `number`: (7, "A1", "0001", "2024-05-01",
    // "2", "50") gives "1;7;A1;Shirt;50;2;1;50;0001;2024-05-01;".
    std::string s = "1;" + std::to_string(nID) + ";" + std::string(barcode) + ";Shirt;" + std::string(price) + ";" +
                    std::string(number) + ";1;" + std::string(price) + ";" + std::string(shop) + ";" +
                    std::string(date) + ";";
    return s;
}

std::string TillSimulator::vipSale(std::string_view shop, int nID, std::string_view cardNo, std::string_view cent,
                                   std::string_view discount, std::string_view date)
{
    // Here the shop comes before the number, unlike in saleLine. Values go in unescaped, so a ';'
    // inside one would shift the fields after it.
    return "2;" + std::string(shop) + ";" + std::to_string(nID) + ";" + std::string(cardNo) + ";" + std::string(cent) +
           ";" + std::string(discount) + ";" + std::string(date) + ";";
}

std::string TillSimulator::newCard(std::string_view cardNo, std::string_view name, std::string_view date)
{
    return "4;" + std::string(cardNo) + ";" + std::string(name) + ";1990-01-01;F;110101199001011234;010-1234;" +
           "13800000000;100000;Street 1;memo;" + std::string(date) + ";";
}

std::string TillSimulator::saleStream(int count, std::string_view shop)
{
    std::string stream;
    for (int n = 1; n <= count; ++n) stream += pos::buildFrame(saleLine(n, "A1", shop, "2024-05-01"));
    return stream;
}

void TillSimulator::pollSocket()
{
    if (fd_ < 0) return;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::recv(fd_, buf, sizeof buf, MSG_DONTWAIT);
        if (n > 0) {
            inbox_.append(buf, std::size_t(n));
            continue;
        }
        // 0 is an orderly close, and errors such as a reset count as closed too. EAGAIN only means
        // that nothing more has arrived yet.
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) peerClosed_ = true;
        return;
    }
}

std::vector<std::string> TillSimulator::takeReceived()
{
    pollSocket();
    // A new cutter each time: what carries over between calls is the uncut bytes in inbox_.
    pos::FrameCutter cutter;
    cutter.append(inbox_);
    std::vector<std::string> out;
    std::string payload;
    while (cutter.next(payload) == pos::FrameCutter::Result::Frame) out.push_back(payload);
    // Keep only the incomplete rest for the next call.
    inbox_ = inbox_.substr(inbox_.size() - cutter.buffered());
    return out;
}

bool TillSimulator::closedByServer()
{
    // Reads first, so that a close that has just arrived is noticed; data read on the way stays in
    // inbox_ for takeReceived.
    pollSocket();
    return peerClosed_;
}

} // namespace tillsim
