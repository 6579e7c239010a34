// A running server over a fresh account set: "Vandrel.INI" names the set's
// product database, both servers listen on free loopback ports, "JRQLOG"
// exists, and every payload the servers hand on is recorded.
#pragma once

#include "platform/db/database.h"
#include "pos_transfer/engine.h"
#include "pos_transfer/tcpserver.h"
#include "testkit/fixture.h"
#include "till_simulator.h"

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <string>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace postest {

// Runs the event loop until `done` holds or `timeoutMs` passes.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 3000);
// Runs the event loop for `ms`.
void pump(int ms);

void writeIni(const QString& folder, const QString& productDb, const QString& extra = {});
// Rows of `table`.
qlonglong count(db::Database& db, const QString& table);

// A mode that keeps a file from its owner stops nothing for root. Run by
// an ordinary user, true: the test goes on. Run as root, it runs this very
// test again as "nobody" in a child process, fails where the child fails
// (with what it printed), and returns false: the test ends here.
bool runsAsOrdinaryUser();

// A disk of its own of `megabytes` (a tmpfs, owner only), unmounted at the
// end; where none can be mounted (not root), not mounted(), and why.
class SmallDisk {
public:
    explicit SmallDisk(int megabytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool mounted() const { return mounted_; }
    const std::string& whyNot() const { return whyNot_; }
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
    std::string whyNot_;
};

class ServerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Creates and starts the engine (called by SetUp unless delayed), for
    // the fixture's product database unless another is named.
    void startEngine(const QString& extraIni = {}, int writerBusyTimeoutMs = 5000, const QString& productDb = {});

    std::uint16_t port1() const { return engine->server1()->port(); }
    std::uint16_t port2() const { return engine->server2()->port(); }
    // Lines of "Receive.txt" (without line ends).
    QList<QByteArray> receiveLines() const;
    // Waits until the writer has stored `n` records since the start.
    bool waitStored(quint64 n, int timeoutMs = 5000);
    // Connects a till and waits until the server lists it.
    bool connectTill(tillsim::TillSimulator& till, std::uint16_t port, pos::TcpServer* server);
    qlonglong count(const QString& table);

    virtual bool autoStart() const { return true; }

    testkit::Fixture fx;
    std::unique_ptr<pos::Engine> engine;
    QList<QByteArray> payloads; // every payload handed on, both servers
};

// As root, whom a file's mode does not stop, the calling thread (and the
// threads it starts meanwhile) gives up overriding file modes while this
// lives, so that a file of mode 0400 cannot be opened for writing (nor
// one of mode 000 for reading), as for the ordinary user who runs the
// server after `sudo tillvex` made it.
class NoModeOverride {
public:
    NoModeOverride()
    {
        if (::geteuid() != 0) return;
        if (::syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        lowered_ = ::syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~NoModeOverride()
    {
        if (lowered_) ::syscall(SYS_capset, &header_, saved_);
    }

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool lowered_ = false;
};

} // namespace postest
