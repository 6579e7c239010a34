// A small FTP server for the tests, on loopback: it takes a login, changes
// folders, offers passive data connections and records every upload. Its
// replies can be scripted (a command answered with an error a number of
// times) and it can be made silent (it accepts and never answers).
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ftptest {

class ScriptedFtpServer {
public:
    ScriptedFtpServer(std::string user, std::string password);
    ~ScriptedFtpServer();

    std::uint16_t port() const { return port_; }
    // The next `times` uses of `verb` ("STOR", "CWD", ...) get `reply`.
    void refuse(const std::string& verb, const std::string& reply, int times = 1);
    void setSilent(bool silent) { silent_ = silent; }

    struct Upload {
        std::string path; // absolute, the login folder being "/home/till"
        std::string bytes;
    };
    std::vector<Upload> uploads() const;
    // Every command line received, in order (the login included).
    std::vector<std::string> commands() const;

private:
    void serve();
    void session(int fd);
    bool reply(int fd, const std::string& line);

    std::string user_, password_;
    int listenFd_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stop_{false}, silent_{false};
    mutable std::mutex mutex_;
    std::map<std::string, std::pair<std::string, int>> refusals_;
    std::vector<Upload> uploads_;
    std::vector<std::string> commands_;
    std::thread thread_;
};

} // namespace ftptest
