// Fault benchmarks of the POS data-transfer server (part of tillvex-bench):
//
// Killed under lock: 8 tills send 5,000 sales each while another connection
// holds the product database's write lock; the server is killed inside
// the lock and started again. What is lost is counted against what the
// tills sent (what the system took from them), beside what the socket
// buffers held at the kill; with TILLVEX_PREVIOUS_EXE naming an earlier
// build's tillvex, that one runs the same case in turn.
//
// Junk on a small disk: a code-7 peer for 30 s beside a good till, the
// program folder on a 64 MB tmpfs.
#include "bench/pos_transfer_bench.h"
#include "platform/db/database.h"
#include "pos_transfer/codec.h"
#include "pos_transfer/engine.h"
#include "pos_transfer/tcpserver.h"
#include "till_simulator.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/statvfs.h>

namespace tillvexbench {

// Bytes the system holds between the tills and a server listening on
// `ports`: what the server's sockets have not read and what the tills'
// have not had taken (from /proc/net/tcp, loopback).
long long bytesInSocketBuffers(const std::array<std::uint16_t, 2>& ports)
{
    QFile f(QStringLiteral("/proc/net/tcp"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    qlonglong bytes = 0;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QList<QByteArray> cols = line.simplified().split(' ');
        if (cols.size() < 5 || !cols[1].contains(':')) continue;
        const uint local = cols[1].split(':').value(1).toUInt(nullptr, 16);
        const uint remote = cols[2].split(':').value(1).toUInt(nullptr, 16);
        const QList<QByteArray> queues = cols[4].split(':');
        const bool server = local == ports[0] || local == ports[1];
        const bool till = remote == ports[0] || remote == ports[1];
        if (server && queues.size() == 2) bytes += queues[1].toLongLong(nullptr, 16); // received, not read
        else if (till && queues.size() == 2) bytes += queues[0].toLongLong(nullptr, 16); // sent, not taken
    }
    return bytes;
}

// One run of the server program `exe`: 8 tills send 5,000 sales each as
// fast as they can while another connection holds the product database's
// write lock for `lockMs` (a posting in Tovalin); the server is killed
// `killAtMs` into the lock and started again once the lock is gone. Lost is
// counted against what the tills sent (what the system took from them),
// beside what the socket buffers held at the kill.
struct LockedKill {
    qlonglong sent = 0, stored = 0, twice = 0, buffered = 0, readBeforeKill = -1;
    bool restarted = false;
};

LockedKill killUnderLock(const QString& exe, int lockMs, int killAtMs)
{
    constexpr int kLockTills = 8, kSales = 5000;
    LockedKill out;
    QTemporaryDir dir;
    const QString productDb = freshProductDb(dir.path());
    writeIni(dir.path(), productDb, 0, 0);
    qint64 pid = 0;
    const auto ports = startServer(dir.path(), pid, exe);
    if (!ports[0]) return out;
    std::vector<std::unique_ptr<tillsim::TillSimulator>> sims;
    for (int till = 0; till < kLockTills; ++till) {
        sims.push_back(std::make_unique<tillsim::TillSimulator>());
        if (!sims.back()->connectTo(ports[till % 2])) return out;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // all accepted
    db::Database lock(productDb);
    lock.exec(QStringLiteral("BEGIN IMMEDIATE"));
    lock.exec(QStringLiteral("INSERT INTO Bar_Temp (Barcode) VALUES ('posting')"));
    std::atomic<qlonglong> sent{0};
    std::vector<std::thread> tills;
    for (int till = 0; till < kLockTills; ++till)
        tills.emplace_back([&, till] {
            for (int n = 1; n <= kSales; ++n) {
                if (!sims[std::size_t(till)]->sendFrame(saleLine(till, n))) return; // the server is gone
                ++sent;
            }
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(killAtMs));
    const qlonglong sentBefore = sent;
    const qlonglong buffered = bytesInSocketBuffers(ports);
    if (pid > 0) ::kill(pid_t(pid), SIGKILL);
    for (auto& th : tills) th.join();
    // Bytes sent between the look and the kill count as buffered too.
    const qlonglong frame = qlonglong(pos::buildFrame(saleLine(0, 1)).size());
    out.buffered = (buffered < 0 ? 0 : buffered + frame - 1) / frame + (sent - sentBefore) + kLockTills;
    out.sent = sent;
    std::this_thread::sleep_for(std::chrono::milliseconds(std::max(0, lockMs - killAtMs)));
    lock.exec(QStringLiteral("ROLLBACK"));

    const QStringList killed = journalFiles(dir.path());
    const auto again = startServer(dir.path(), pid, exe);
    out.restarted = again[0] != 0;
    QElapsedTimer t;
    t.start();
    const auto left = [&] {
        const QStringList now = journalFiles(dir.path());
        return std::any_of(killed.begin(), killed.end(), [&](const QString& n) { return now.contains(n); });
    };
    while (out.restarted && left() && t.elapsed() < 120000) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    if (pid > 0) ::kill(pid_t(pid), SIGKILL);
    db::Database check(productDb);
    out.stored = check.value(QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT Shop, nID FROM Sale)")).toLongLong();
    out.twice = check.value(QStringLiteral("SELECT COUNT(*) FROM Sale")).toLongLong() - out.stored;
    return out;
}

// The server program of the previous release, when the environment names
// one (TILLVEX_PREVIOUS_EXE): run beside this tree's in turns.
QString previousExe() { return qEnvironmentVariable("TILLVEX_PREVIOUS_EXE"); }

void BM_TillvexKilledUnderLock(benchmark::State& state)
{
    const int lockMs = int(state.range(0)), killAtMs = int(state.range(1));
    for (auto _ : state) {
        const LockedKill now = killUnderLock(QStringLiteral(TILLVEX_EXE), lockMs, killAtMs);
        state.counters["sent"] = double(now.sent);
        state.counters["lost"] = double(now.sent - now.stored);
        state.counters["in_socket_buffers"] = double(now.buffered);
        state.counters["stored_twice"] = double(now.twice);
        std::fprintf(stderr, "lock %d ms, kill at %d ms: this build sent %lld, stored %lld, lost %lld (buffers held %lld)",
                     lockMs, killAtMs, now.sent, now.stored, now.sent - now.stored, now.buffered);
        if (!previousExe().isEmpty()) {
            const LockedKill before = killUnderLock(previousExe(), lockMs, killAtMs);
            state.counters["previous_sent"] = double(before.sent);
            state.counters["previous_lost"] = double(before.sent - before.stored);
            state.counters["previous_in_socket_buffers"] = double(before.buffered);
            std::fprintf(stderr, "; previous release sent %lld, stored %lld, lost %lld (buffers held %lld)", before.sent,
                         before.stored, before.sent - before.stored, before.buffered);
        }
        std::fprintf(stderr, "\n");
        if (!now.restarted) state.SkipWithError("the server did not start again after the kill");
        else if (now.twice) state.SkipWithError("a sale was stored twice");
        else if (now.sent - now.stored > now.buffered) state.SkipWithError("a sale the tills sent was lost beyond the socket buffers");
        // The journal is the buffer: at the kill the system holds no more
        // than a read block a till that the server had not yet come to.
        else if (now.buffered > 8 * pos::TcpServer::kReadBlock / qlonglong(pos::buildFrame(saleLine(0, 1)).size()))
            state.SkipWithError("sales waited in the socket buffers while the journal had room");
    }
}
BENCHMARK(BM_TillvexKilledUnderLock)
    ->ArgNames({"lock_ms", "kill_at_ms"})
    ->Args({2000, 1500})
    ->Args({6000, 3000})
    ->Args({10000, 3000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A peer of code-7 frames for 30 s beside a good till sending a sale every
// 10 ms, the program folder on a 64 MB disk of its own (a tmpfs; skipped
// where none can be mounted): the junk takes neither the journal nor
// Receive.txt nor a log line a frame, so the disk stays free and every
// good sale is stored once. Printed: the good sales sent and stored, the
// sizes of Receive.txt and the logs, the disk's free MB at the end, and
// the log's lines telling that reading stopped for room and resumed.
void BM_TillvexJunkOnASmallDisk(benchmark::State& state)
{
    constexpr int kSeconds = 30, kEveryMs = 10;
    for (auto _ : state) {
        QTemporaryDir small;
        const QByteArray where = QFile::encodeName(small.path());
        if (::mount("tmpfs", where.constData(), "tmpfs", 0, "size=64m,mode=0700") != 0) {
            state.SkipWithError("no small file system can be mounted here");
            return;
        }
        QTemporaryDir dbDir;
        const QString productDb = freshProductDb(dbDir.path());
        writeIni(small.path(), productDb, 0, 0);
        qlonglong goodSent = 0, stored = 0, distinct = 0, receiveBytes = 0, logBytes = 0, stops = 0, resumes = 0;
        double freeMb = 0;
        {
            pos::Engine engine(small.path());
            engine.start(QHostAddress(QHostAddress::LocalHost));
            tillsim::TillSimulator good, junk;
            bool connected = good.connectTo(engine.server1()->port()) && junk.connectTo(engine.server2()->port());
            pumpUntil([&] { return engine.server1()->shopCount() + engine.server2()->shopCount() == 2; }, 5000);
            std::atomic<bool> over{false};
            std::thread flood([&] {
                std::string block;
                for (int k = 0; k < 4000; ++k) block += pos::buildFrame("7;x;");
                while (!over && junk.sendRaw(block)) {
                }
            });
            std::thread till([&] {
                const auto begin = std::chrono::steady_clock::now();
                for (int n = 1; n <= kSeconds * 1000 / kEveryMs; ++n) {
                    std::this_thread::sleep_until(begin + std::chrono::milliseconds(n * kEveryMs));
                    if (good.sendFrame(saleLine(0, n))) ++goodSent;
                }
            });
            pumpUntil([&] { return false; }, kSeconds * 1000 + 100);
            till.join();
            over = true;
            ::shutdown(junk.descriptor(), SHUT_RDWR);
            flood.join();
            pumpUntil([&] { return engine.storedCount() >= quint64(goodSent); }, 30000);
            struct statvfs fs{};
            if (::statvfs(where.constData(), &fs) == 0) freeMb = double(fs.f_bavail) * double(fs.f_frsize) / 1e6;
            engine.stop(5000);
            if (!connected) state.SkipWithError("a till could not connect");
        }
        {
            db::Database check(productDb);
            stored = check.value(QStringLiteral("SELECT COUNT(*) FROM Sale")).toLongLong();
            distinct = check.value(QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT Shop, nID FROM Sale)")).toLongLong();
        }
        receiveBytes = QFileInfo(QDir(small.path()).filePath(QStringLiteral("Receive.txt"))).size();
        for (const QFileInfo& log : QDir(QDir(small.path()).filePath(QStringLiteral("JRQLOG"))).entryInfoList(QDir::Files)) {
            logBytes += log.size();
            QFile f(log.filePath());
            if (!f.open(QIODevice::ReadOnly)) continue;
            const QByteArray text = f.readAll();
            stops += text.count("the tills are read no further");
            resumes += text.count("the tills are read again");
        }
        ::umount2(where.constData(), MNT_DETACH);
        state.counters["good_sent"] = double(goodSent);
        state.counters["good_stored"] = double(stored);
        state.counters["stored_twice"] = double(stored - distinct);
        state.counters["receive_txt_kB"] = double(receiveBytes) / 1024;
        state.counters["logs_kB"] = double(logBytes) / 1024;
        state.counters["disk_free_MB"] = freeMb;
        state.counters["reading_stopped"] = double(stops);
        state.counters["reading_resumed"] = double(resumes);
        if (stored != goodSent || distinct != stored) state.SkipWithError("a good sale was not stored once");
    }
}
BENCHMARK(BM_TillvexJunkOnASmallDisk)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace tillvexbench
