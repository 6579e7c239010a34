/*
 * Answers FTP clients from one background thread that lives as long as the object. serve() accepts
 * one client at a time and gives it to session(), which cuts the control stream into lines,
 * records each, looks for a scripted refusal and only then acts on the verb. An upload needs EPSV
 * or PASV first, which opens a second listening socket, and then STOR, which takes one connection
 * from it. The test's thread shares the refusals, commands and uploads with the server thread
 * under mutex_, while stop_ and silent_ are atomics.
 */
#include "ftp_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ftptest {

namespace {

// The address is left with port 0, so the system picks a free one and getsockname reads it back
// into *port. On failure the result is -1 and *port is unchanged; otherwise the caller owns the
// descriptor.
int listenLoopback(std::uint16_t* port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), len) != 0 || ::listen(fd, 4) != 0) return -1;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    *port = ntohs(a.sin_port);
    return fd;
}

// Waits up to `ms` for `fd` to be readable; false on time-out or stop.
bool readable(int fd, int ms, const std::atomic<bool>& stop)
{
    // The wait is cut into slices of 20 ms so that a stop is noticed soon: 100 ms are at most five
    // polls.
    for (int waited = 0; waited < ms && !stop; waited += 20) {
        pollfd p{fd, POLLIN, 0};
        // A closed or broken connection also makes poll return more than 0, and the recv that
        // follows then reports the end.
        if (::poll(&p, 1, 20) > 0) return true;
    }
    return false;
}

// An absolute name is taken as it is. The root is a case of its own because "/" joined with "/a"
// would give "//a". Parts such as ".." are not resolved.
std::string joinPath(const std::string& cwd, const std::string& name)
{
    if (!name.empty() && name[0] == '/') return name;
    return cwd == "/" ? "/" + name : cwd + "/" + name;
}

} // namespace

// The thread starts last, when the socket and port_ are set, so port() can be used as soon as the
// constructor returns.
ScriptedFtpServer::ScriptedFtpServer(std::string user, std::string password)
    : user_(std::move(user)), password_(std::move(password))
{
    listenFd_ = listenLoopback(&port_);
    thread_ = std::thread([this] { serve(); });
}

// The thread must have ended before the socket is closed, as it polls that descriptor until it
// sees stop_.
ScriptedFtpServer::~ScriptedFtpServer()
{
    stop_ = true;
    thread_.join();
    ::close(listenFd_);
}

// The verb is compared exactly, case included. A second call for the same verb replaces the first
// one's reply and count, and a count of 0 lifts the refusal.
void ScriptedFtpServer::refuse(const std::string& verb, const std::string& reply, int times)
{
    std::lock_guard lock(mutex_);
    refusals_[verb] = {reply, times};
}

// Returns a copy made under the lock, so a test can look through it while a session still adds to
// the list.
std::vector<ScriptedFtpServer::Upload> ScriptedFtpServer::uploads() const
{
    std::lock_guard lock(mutex_);
    return uploads_;
}

std::vector<std::string> ScriptedFtpServer::commands() const
{
    std::lock_guard lock(mutex_);
    return commands_;
}

bool ScriptedFtpServer::reply(int fd, const std::string& line)
{
    const std::string out = line + "\r\n";
    // MSG_NOSIGNAL turns a write to a client that has gone into an error; without it SIGPIPE would
    // end the whole test program.
    return ::send(fd, out.data(), out.size(), MSG_NOSIGNAL) == ssize_t(out.size());
}

void ScriptedFtpServer::serve()
{
    while (!stop_) {
        if (!readable(listenFd_, 100, stop_)) continue;
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        session(fd);
        ::close(fd);
    }
}

void ScriptedFtpServer::session(int fd)
{
    // silent_ is looked at once per session, so it must be set before the client connects.
    if (silent_) {
        // Holds the connection and says nothing until the client gives up.
        char sink[256];
        while (readable(fd, 60000, stop_) && ::recv(fd, sink, sizeof sink, 0) > 0) {}
        return;
    }
    reply(fd, "220 scripted FTP ready");
    std::string cwd = "/home/till", buffer, user;
    bool loggedIn = false;
    int dataFd = -1;
    // A read may bring part of a line or several lines, so the buffer keeps what lies behind the
    // line end for the next round.
    for (;;) {
        const size_t eol = buffer.find("\r\n");
        if (eol == std::string::npos) {
            char chunk[512];
            if (!readable(fd, 10000, stop_)) break;
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0) break;
            buffer.append(chunk, size_t(n));
            continue;
        }
        const std::string line = buffer.substr(0, eol);
        buffer.erase(0, eol + 2);
        const size_t space = line.find(' ');
        // Without a space, find returns npos and the verb is the whole line: "PWD" has an empty
        // argument, "CWD in" splits into "CWD" and "in".
        const std::string verb = line.substr(0, space), arg = space == std::string::npos ? "" : line.substr(space + 1);
        std::string scripted;
        {
            std::lock_guard lock(mutex_);
            commands_.push_back(line);
            auto it = refusals_.find(verb);
            if (it != refusals_.end() && it->second.second > 0) {
                scripted = it->second.first;
                --it->second.second;
            }
        }
        // A refused command has no effect: the folder, the login and an open data socket stay as
        // they were, so the client can try again.
        if (!scripted.empty()) {
            reply(fd, scripted);
            continue;
        }
        if (verb == "USER") {
            user = arg;
            reply(fd, "331 password please");
        } else if (verb == "PASS") {
            // The password is checked against the latest USER, and a wrong one also ends an
            // earlier login.
            loggedIn = user == user_ && arg == password_;
            reply(fd, loggedIn ? "230 logged in" : "530 login incorrect");
        } else if (!loggedIn && verb != "QUIT") {
            reply(fd, "530 not logged in");
        } else if (verb == "PWD") {
            reply(fd, "257 \"" + cwd + "\"");
        } else if (verb == "CWD") {
            cwd = joinPath(cwd, arg);
            reply(fd, "250 ok");
        } else if (verb == "TYPE") {
            reply(fd, arg == "I" ? "200 binary" : "504 binary only");
        } else if (verb == "EPSV" || verb == "PASV") {
            std::uint16_t port = 0;
            if (dataFd >= 0) ::close(dataFd);
            dataFd = listenLoopback(&port);
            // PASV sends the port as two bytes, high one first: 50000 becomes 195,80, since 195 *
            // 256 + 80 = 50000.
            reply(fd, verb == "EPSV" ? "229 Entering Extended Passive Mode (|||" + std::to_string(port) + "|)"
                                     : "227 Entering Passive Mode (127,0,0,1," + std::to_string(port >> 8) + "," +
                                           std::to_string(port & 0xff) + ")");
        } else if (verb == "STOR") {
            // The client has to connect to the data port before it sees the 150 reply; if it has
            // not within 5 seconds, it gets 425 and the data socket stays open.
            if (dataFd < 0 || !readable(dataFd, 5000, stop_)) {
                reply(fd, "425 no data connection");
                continue;
            }
            const int conn = ::accept4(dataFd, nullptr, nullptr, SOCK_CLOEXEC);
            reply(fd, "150 send it");
            std::string bytes;
            char chunk[512];
            ssize_t n;
            while (readable(conn, 5000, stop_) && (n = ::recv(conn, chunk, sizeof chunk, 0)) > 0) bytes.append(chunk, size_t(n));
            ::close(conn);
            ::close(dataFd);
            dataFd = -1;
            {
                // The upload is recorded before the 226 goes out, so a test whose client has seen
                // that reply finds it in uploads().
                std::lock_guard lock(mutex_);
                uploads_.push_back({joinPath(cwd, arg), bytes});
            }
            reply(fd, "226 stored");
        } else if (verb == "QUIT") {
            reply(fd, "221 bye");
            break;
        } else {
            reply(fd, "502 not implemented");
        }
    }
    if (dataFd >= 0) ::close(dataFd);
}

} // namespace ftptest
