// Load and fault benchmark of the POS data-transfer server.
//
//   build/bench/tillvex-bench                      both benchmarks
//   build/bench/tillvex-bench --benchmark_filter=Load
//
// Load: 8 simulated tills (4 on each port) each send 2,000 sale lines as fast
// as they can, in random fragment sizes, then close at once. Every line must
// be stored exactly once. Printed beside the server's rate: the bare-SQL rate
// of inserting the same rows in one transaction on the same kind of
// database, and the peak memory.
//
// The same load again while an address publication run waits on a silent
// FTP server: its rate beside the plain run's (stuck_ftp_share).
//
// Read rate: one till, then eight, sending back to back; the records read
// and journaled a second.
//
// Writer beside bare insert: the same lines through the record writer and
// through a bare prepared INSERT, in turns; the writer's share of the bare
// rate.
//
// Killed: the tillvex program is killed with SIGKILL in the middle of a
// stream from two tills and started again. It compares what the tills sent,
// what the server logged as received ("Receive.txt") and what is stored
// after the restart, and fails on any record received but not stored (or
// stored twice, or stored without being received). Records sent but never
// received were still in the system's socket buffers at the kill.
//
// Junk flood: three good tills send a sale every 5 ms for 4 s beside a
// peer that sends as fast as it can: nothing (the reference run), empty
// frames, payloads of an unused kind ("7;x;"), valid sales (a runaway
// till) or oversized frames (a 65,535-byte header before each sale).
// Printed: the good tills' 95th-percentile delay from send to stored
// (p95_ms; p95_vs_no_peer when the reference ran first, and a run over 5x
// of it fails) and the records journaled beyond the sales (junk_journaled,
// 0 is the aim). The
// read rate prints the server's CPU per record read (cpu_us_per_record:
// reading, journaling and storing, the tills' threads left out).
//
// The kill under another connection's write lock and the junk peer on a
// small disk are in pos_transfer_bench_faults.cpp.
//
// Frame cutter: one read block of 64 KiB and of 256 KiB made only of bad
// headers (a marker announcing more than 255 bytes) or only of empty
// frames, cut in one go as the server cuts a block; its time per byte
// (ns_per_byte) stays the same from one size to the other when the cutter
// is linear in the bytes (quadratic, it quadruples).
#include "bench/generator.h"
#include "bench/pos_transfer_bench.h"
#include "platform/db/database.h"
#include "platform/db/files.h"
#include "platform/db/schema.h"
#include "pos_transfer/engine.h"
#include "pos_transfer/recordqueue.h"
#include "pos_transfer/recordwriter.h"
#include "pos_transfer/workers.h"
#include "pos_transfer/tcpserver.h"
#include "ftp_server.h"
#include "till_simulator.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QEventLoop>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <ctime>
#include <benchmark/benchmark.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sys/resource.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/statvfs.h>
#include <thread>

namespace tillvexbench {

constexpr int kTills = 8;
constexpr int kLinesPerTill = 2000;

std::string saleLine(int till, int n)
{
    return tillsim::TillSimulator::saleLine(n, "6901234567" + std::to_string(n % 1000), "S" + std::to_string(till),
                                            "2024-05-01 10:30:00");
}

void writeIni(const QString& folder, const QString& productDb, int port1, int port2)
{
    QDir(folder).mkpath(QStringLiteral("JRQLOG"));
    QFile f(QDir(folder).filePath(QStringLiteral("Vandrel.INI")));
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(QStringLiteral("[OUT]\nJRQPort1=%1\nJRQPort2=%2\n[DATABASE]\nProductDatabase=%3\n")
                .arg(port1)
                .arg(port2)
                .arg(productDb)
                .toUtf8());
}

QString freshProductDb(const QString& folder)
{
    const auto files = db::createAccountSetFiles(folder, QStringLiteral("bench"));
    return files.productDb;
}

double bareSqlRate(const QString& folder)
{
    db::Database db(freshProductDb(folder + QStringLiteral("/bare")));
    QElapsedTimer t;
    t.start();
    db::Transaction tx(db);
    QSqlQuery q(db.handle());
    q.prepare(QStringLiteral("INSERT INTO Sale (nID, Barcode, Name, Price, Number, Discount, \"Sum\", Shop, \"Date\") "
                             "VALUES (?, ?, 'Shirt', '100', '1', '1', '100', ?, '2024-05-01 10:30:00')"));
    for (int till = 0; till < kTills; ++till)
        for (int n = 1; n <= kLinesPerTill; ++n) {
            q.addBindValue(n);
            q.addBindValue(QStringLiteral("6901234567%1").arg(n % 1000));
            q.addBindValue(QStringLiteral("S%1").arg(till));
            q.exec();
        }
    tx.commit();
    return kTills * kLinesPerTill / (t.nsecsElapsed() / 1e9);
}

double peakMemoryMb(int who = RUSAGE_SELF)
{
    rusage u{};
    getrusage(who, &u);
    return u.ru_maxrss / 1024.0;
}

// Runs the event loop as the program does (blocking in it), looking every
// 10 ms whether the work is done.
bool pumpUntil(const std::function<bool()>& done, int timeoutMs)
{
    QEventLoop loop;
    QElapsedTimer t;
    t.start();
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done() || t.elapsed() > timeoutMs) loop.quit();
    });
    check.start(10);
    loop.exec();
    return done();
}

// One load run; with `stuckPublisher` an address publication run waits on
// a silent FTP server the whole time. The seconds the load took (a run
// that did not store every line exactly once is reported as an error).
double runLoad(benchmark::State& state, bool stuckPublisher)
{
    {
        QTemporaryDir dir;
        const QString productDb = freshProductDb(dir.path());
        writeIni(dir.path(), productDb, 0, 0);
        ftptest::ScriptedFtpServer ftp("till", "pw");
        ftp.setSilent(true);
        if (stuckPublisher) {
            QFile ini(QDir(dir.path()).filePath(QStringLiteral("Vandrel.INI")));
            ini.open(QIODevice::Append);
            ini.write(QStringLiteral("[PROXY]\nProxyServer=127.0.0.1:%1\nDirectory=a.bin\n").arg(ftp.port()).toUtf8());
        }
        pos::Engine engine(dir.path());
        engine.start(QHostAddress(QHostAddress::LocalHost));
        if (stuckPublisher) {
            engine.publisher().setAddressSource([] { return QList<QHostAddress>{QHostAddress(QStringLiteral("192.0.2.10"))}; });
            engine.publisher().setLimits({120000, 120000});
            engine.publisher().start();
        }
        const std::uint16_t ports[2] = {engine.server1()->port(), engine.server2()->port()};

        std::atomic<int> failed{0};
        QElapsedTimer t;
        t.start();
        std::vector<std::thread> tills;
        for (int till = 0; till < kTills; ++till)
            tills.emplace_back([&, till] {
                tillsim::TillSimulator sim;
                if (!sim.connectTo(ports[till % 2])) {
                    ++failed;
                    return;
                }
                std::string stream = pos::buildFrame(tillsim::TillSimulator::hello("Shop " + std::to_string(till)));
                for (int n = 1; n <= kLinesPerTill; ++n) stream += pos::buildFrame(saleLine(till, n));
                std::mt19937 rng(till + 1);
                if (!sim.sendFragmented(stream, rng, 300)) ++failed;
                sim.close();
            });
        const quint64 total = quint64(kTills) * kLinesPerTill;
        const bool done = pumpUntil([&] { return engine.storedCount() >= total; }, 120000);
        const double seconds = t.nsecsElapsed() / 1e9;
        for (auto& th : tills) th.join();
        engine.stop();

        db::Database check(productDb);
        const qlonglong rows = check.value(QStringLiteral("SELECT COUNT(*) FROM Sale")).toLongLong();
        const qlonglong distinct =
            check.value(QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT Shop, nID FROM Sale)")).toLongLong();
        const bool stillStuck = !stuckPublisher || !engine.publisher().state().idle;
        if (!done || failed || rows != qlonglong(total) || distinct != qlonglong(total))
            state.SkipWithError("not every line was stored exactly once");
        if (!stillStuck) state.SkipWithError("the publication run did not wait on the FTP server");
        state.counters["lines"] = double(rows);
        state.counters["duplicates"] = double(rows - distinct);
        if (!stuckPublisher) state.counters["bare_sql_lines_per_s"] = bareSqlRate(dir.path());
        return seconds;
    }
}

void BM_TillvexLoad(benchmark::State& state)
{
    const quint64 total = quint64(kTills) * kLinesPerTill;
    for (auto _ : state) {
        const double plain = runLoad(state, false);
        const double stuck = runLoad(state, true);
        state.counters["server_lines_per_s"] = total / plain;
        state.counters["stuck_ftp_lines_per_s"] = total / stuck;
        state.counters["stuck_ftp_share"] = plain / stuck; // at least 0.9 is the aim
        state.counters["peak_rss_MB"] = peakMemoryMb();
    }
}
BENCHMARK(BM_TillvexLoad)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// CPU time of the process and of the calling thread, in seconds.
double processCpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Reading: tills send their lines back to back as fast as the system takes
// them; the rate is that of the records read and journaled (the writer
// stores them meanwhile). Goals: one till 20,000 a second, eight 50,000.
void BM_TillvexReadRate(benchmark::State& state)
{
    const int tills = int(state.range(0));
    const int perTill = tills == 1 ? 40000 : 20000;
    const quint64 total = quint64(tills) * quint64(perTill);
    for (auto _ : state) {
        QTemporaryDir dir;
        writeIni(dir.path(), freshProductDb(dir.path()), 0, 0);
        pos::Engine engine(dir.path());
        engine.start(QHostAddress(QHostAddress::LocalHost));
        const std::uint16_t ports[2] = {engine.server1()->port(), engine.server2()->port()};
        std::vector<std::string> streams;
        std::vector<std::unique_ptr<tillsim::TillSimulator>> sims;
        bool connected = true;
        for (int till = 0; till < tills; ++till) {
            std::string stream;
            for (int n = 1; n <= perTill; ++n) stream += pos::buildFrame(saleLine(till, n));
            streams.push_back(std::move(stream));
            sims.push_back(std::make_unique<tillsim::TillSimulator>());
            connected &= sims.back()->connectTo(ports[till % 2]);
        }
        pumpUntil([&] { return engine.server1()->shopCount() + engine.server2()->shopCount() == tills; }, 5000);
        std::atomic<int> failed{0};
        std::atomic<double> sendersCpu{0};
        QElapsedTimer t;
        t.start();
        const double cpuBefore = processCpuSeconds();
        std::vector<std::thread> senders;
        for (int till = 0; till < tills; ++till)
            senders.emplace_back([&, till] {
                if (!sims[std::size_t(till)]->sendRaw(streams[std::size_t(till)])) ++failed;
                for (double was = sendersCpu; !sendersCpu.compare_exchange_weak(was, was + threadCpuSeconds());) {
                }
            });
        const bool done = pumpUntil([&] { return engine.receivedCount() >= total; }, 60000);
        const double seconds = t.nsecsElapsed() / 1e9;
        for (auto& th : senders) th.join();
        // The server's own: the tills' threads run in this process too.
        const double serverCpu = processCpuSeconds() - cpuBefore - sendersCpu;
        engine.stop(0);
        if (!connected || failed || !done) state.SkipWithError("not every line was read within 60 s");
        state.counters["records_per_s"] = double(engine.receivedCount()) / seconds;
        state.counters["cpu_us_per_record"] = serverCpu * 1e6 / double(std::max<quint64>(engine.receivedCount(), 1));
        state.counters["goal_per_s"] = tills == 1 ? 20000 : 50000;
    }
}
BENCHMARK(BM_TillvexReadRate)->Arg(1)->Arg(8)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The bare insert of the writer's sale lines: the same values bound into
// one prepared INSERT, committed as often as the writer commits.
double bareInsertSeconds(const QString& productDb, const std::vector<pos::ReceivedRecord>& records)
{
    db::Database db(productDb);
    QSqlQuery q(db.handle());
    QElapsedTimer t;
    t.start();
    q.prepare(QStringLiteral("INSERT INTO Sale (nID, Barcode, Name, Price, Number, Discount, \"Sum\", Shop, \"Date\") "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (std::size_t at = 0; at < records.size(); at += pos::WriterThread::kBatch) {
        db::Transaction tx(db);
        for (std::size_t k = at; k < std::min(records.size(), at + pos::WriterThread::kBatch); ++k) {
            const auto& f = records[k].fields;
            q.bindValue(0, pos::leadingInt(f[0]));
            for (int c = 1; c <= 8; ++c) q.bindValue(c, QString::fromStdString(f[std::size_t(c)]));
            q.exec();
        }
        tx.commit();
    }
    return t.nsecsElapsed() / 1e9;
}

// The record writer beside the bare insert of the same rows, in turns on
// fresh databases of the same kind, so that both see the same machine
// load. Each runs on a thread of its own with its own connection, opened
// before the clock starts: the writer thread stores the records as they
// arrive in its queue, in its batches. The share printed is the median of
// the rounds' shares.
void BM_RecordWriterBesideBareInsert(benchmark::State& state)
{
    constexpr int kRounds = 9;
    std::vector<pos::ReceivedRecord> records;
    for (int till = 0; till < kTills; ++till)
        for (int n = 1; n <= kLinesPerTill; ++n) records.push_back(pos::parsePayload(saleLine(till, n)));
    for (auto _ : state) {
        double writerSeconds = 0, bareSeconds = 0;
        std::vector<double> shares; // of each round, against bursts of the machine's other load
        for (int round = 0; round < kRounds; ++round) {
            const double writerBefore = writerSeconds, bareBefore = bareSeconds;
            {
                QTemporaryDir dir;
                const QString productDb = freshProductDb(dir.path());
                pos::RecordQueue queue;
                std::atomic<qint64> doneAt{0};
                QElapsedTimer t;
                pos::WriterThread writer(productDb, queue, nullptr, nullptr, [&](int, bool) {
                    if (queue.size() == 0) doneAt = t.nsecsElapsed();
                });
                // Timed from the records' arrival, the writer's connection open
                // and waiting as in the server.
                writer.start();
                QThread::msleep(200);
                std::vector<pos::ReceivedRecord> arriving = records;
                t.start();
                queue.push(0, std::move(arriving));
                QElapsedTimer limit;
                limit.start();
                while (!doneAt && limit.elapsed() < 60000) QThread::msleep(1);
                writer.stop(0);
                writer.wait();
                writerSeconds += doneAt / 1e9;
                if (writer.stored() != records.size()) state.SkipWithError("the writer did not store every line");
            }
            {
                QTemporaryDir dir;
                const QString productDb = freshProductDb(dir.path());
                std::thread bare([&] { bareSeconds += bareInsertSeconds(productDb, records); });
                bare.join();
            }
            shares.push_back((bareSeconds - bareBefore) / (writerSeconds - writerBefore));
        }
        std::sort(shares.begin(), shares.end());
        const double lines = double(records.size()) * kRounds;
        state.counters["writer_lines_per_s"] = lines / writerSeconds;
        state.counters["bare_lines_per_s"] = lines / bareSeconds;
        state.counters["writer_share_of_bare"] = shares[shares.size() / 2]; // the median; at least 0.6 is the aim
    }
}
BENCHMARK(BM_RecordWriterBesideBareInsert)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Starts tillvex on the ports the system chooses (JRQPort1=0) and waits for
// the two it listens on: picking a free port here and letting it go until
// the server binds it leaves it free for anyone meanwhile. {0, 0} when the
// server told none within 15 s.
std::array<std::uint16_t, 2> startServer(const QString& folder, qint64& pid, const QString& exe)
{
    const QString portsFile = QDir(folder).filePath(QStringLiteral("ports.txt"));
    QFile::remove(portsFile);
    pid = 0;
    QProcess::startDetached(exe,
                            {QStringLiteral("--home"), folder, QStringLiteral("--bind"), QStringLiteral("127.0.0.1"),
                             QStringLiteral("--ports-file"), portsFile},
                            folder, &pid);
    for (int attempt = 0; attempt < 600; ++attempt) {
        QFile f(portsFile); // written whole, once listening
        if (f.open(QIODevice::ReadOnly)) {
            const QList<QByteArray> lines = f.readAll().split('\n');
            if (lines.size() >= 2) return {lines[0].trimmed().toUShort(), lines[1].trimmed().toUShort()};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return {0, 0};
}

// The sale lines in "Receive.txt", as "shop;nID". A kill may cut the
// server's last write to it (the system stops a write to a file at a page
// when the process is killed): a line that is not one the tills sent is
// counted in `cut`, not taken as a record. Its record was journaled before
// it was logged, so it is stored and counts among those stored but not
// logged.
QSet<QString> receivedRecords(const QString& folder, int& cut)
{
    QSet<QString> out;
    cut = 0;
    QFile f(QDir(folder).filePath(QStringLiteral("Receive.txt")));
    if (!f.open(QIODevice::ReadOnly)) return out;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (!line.startsWith("1;")) continue;
        const std::string text = line.trimmed().toStdString();
        const pos::ReceivedRecord r = pos::parsePayload(text);
        const int till = r.fields[7].size() > 1 ? std::atoi(r.fields[7].c_str() + 1) : -1;
        if (text != saleLine(till, pos::leadingInt(r.fields[0]))) {
            ++cut;
            continue;
        }
        out.insert(QString::fromStdString(r.fields[7] + ";" + r.fields[0]));
    }
    return out;
}

// The journals in the program folder.
QStringList journalFiles(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("Received.*.jnl")}, QDir::Files);
}

// A frame takes 6 bytes at least (header and a one-field payload).
constexpr qlonglong kMostRecordsInABlock = pos::TcpServer::kReadBlock / 6;

void BM_TillvexKilledMidStream(benchmark::State& state)
{
    for (auto _ : state) {
        QTemporaryDir dir;
        const QString productDb = freshProductDb(dir.path());
        writeIni(dir.path(), productDb, 0, 0);
        qint64 pid = 0;
        const auto ports = startServer(dir.path(), pid);
        std::atomic<int> sent{0};
        std::vector<std::thread> tills;
        for (int till = 0; till < 2; ++till)
            tills.emplace_back([&, till] {
                tillsim::TillSimulator sim;
                for (int attempt = 0; attempt < 100 && !sim.connectTo(ports[till]); ++attempt)
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                for (int n = 1; n <= 20000; ++n) {
                    if (!sim.sendFrame(saleLine(till, n))) return; // the server is gone
                    ++sent;
                }
            });
        // Killed once the server is well into the stream.
        {
            db::Database watch(productDb);
            QElapsedTimer t;
            t.start();
            while (watch.value(QStringLiteral("SELECT COUNT(*) FROM Sale")).toLongLong() < 3000 && t.elapsed() < 30000)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        const int sentAtLook = sent;
        const qlonglong buffered = bytesInSocketBuffers(ports);
        if (pid > 0) ::kill(pid_t(pid), SIGKILL);
        for (auto& th : tills) th.join();
        // What the system held between the tills and the server at the
        // kill, in records (and those sent between the look and the kill).
        const qlonglong frame = qlonglong(pos::buildFrame(saleLine(0, 1)).size());
        const qlonglong inBuffers = (std::max<qlonglong>(buffered, 0) + frame - 1) / frame + (sent - sentAtLook) + 2;

        // Started again: the lock of the killed instance must not keep it
        // out, and what it had received but not stored is stored now.
        const QStringList killedJournals = journalFiles(dir.path());
        const auto restartPorts = startServer(dir.path(), pid);
        tillsim::TillSimulator probe;
        bool restarted = false;
        for (int attempt = 0; attempt < 100 && restartPorts[0] && !(restarted = probe.connectTo(restartPorts[0])); ++attempt)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        probe.close();
        int cutLines = 0;
        const QSet<QString> receivedSet = receivedRecords(dir.path(), cutLines);
        // The restarted writer removes each journal of the killed run once
        // every record in it is stored (after the commit): until then the
        // rows are still coming, however slowly, and counting them earlier
        // takes a run half stored for a lost record.
        const auto killedRunsLeft = [&] {
            const QStringList now = journalFiles(dir.path());
            return std::any_of(killedJournals.begin(), killedJournals.end(),
                               [&](const QString& name) { return now.contains(name); });
        };
        bool replayed = false;
        {
            QElapsedTimer t;
            t.start();
            while (restarted && !(replayed = !killedRunsLeft()) && t.elapsed() < 120000)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (pid > 0) ::kill(pid_t(pid), SIGKILL);

        // One reading of the stored rows for every figure.
        QStringList storedRowsList;
        {
            db::Database check(productDb);
            for (const QVariantList& row : check.rows(QStringLiteral("SELECT Shop || ';' || nID FROM Sale")))
                storedRowsList.append(row.value(0).toString());
        }
        const QSet<QString> stored(storedRowsList.begin(), storedRowsList.end());
        const qlonglong storedRows = storedRowsList.size();
        const qlonglong receivedNotStored = (receivedSet - stored).size();
        const qlonglong storedNotReceived = (stored - receivedSet).size();
        if (qEnvironmentVariableIsSet("TILLVEX_BENCH_KEEP")) {
            dir.setAutoRemove(false);
            std::fprintf(stderr, "kept %s (pid %lld)\n", qPrintable(dir.path()), pid);
        }
        state.counters["sent"] = double(sent.load());
        state.counters["received"] = double(receivedSet.size());
        state.counters["stored"] = double(storedRows);
        state.counters["received_not_stored"] = double(receivedNotStored);
        state.counters["stored_not_received"] = double(storedNotReceived);
        state.counters["stored_twice"] = double(storedRows - stored.size());
        state.counters["cut_lines"] = double(cutLines);
        // Counted against what the tills sent (what the system took from
        // them), not against what the server logged.
        state.counters["lost"] = double(sent.load() - stored.size());
        state.counters["in_socket_buffers"] = double(inBuffers);
        std::fprintf(stderr, "killed run: sent %d, received %lld, stored %lld (received but not stored %lld)\n",
                     sent.load(), qlonglong(receivedSet.size()), storedRows, receivedNotStored);
        if (!restarted) state.SkipWithError("the server did not start again after the kill");
        else if (!replayed) state.SkipWithError("the killed run's journal was not stored within 120 s of the restart");
        else if (cutLines > 1) state.SkipWithError("more than the last line of Receive.txt is cut");
        else if (receivedNotStored) state.SkipWithError("a received record was not stored after the restart");
        else if (sent.load() - stored.size() > inBuffers)
            state.SkipWithError("a sale the tills sent was lost beyond what the socket buffers held");
        // The server journals the records of one read block just before it
        // logs them in "Receive.txt": a kill between the two leaves that
        // block's records stored but not logged. More are rows that were
        // never received.
        else if (storedNotReceived > kMostRecordsInABlock) state.SkipWithError("a stored row that was never received");
        else if (storedRows != qlonglong(stored.size())) state.SkipWithError("a received record was stored twice");
        else if (receivedSet.size() > qsizetype(sent.load())) state.SkipWithError("more records received than sent");
    }
}
BENCHMARK(BM_TillvexKilledMidStream)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// One read block of `bytes` bytes: bad headers (kind 0) or empty frames (1).
std::string cutterBlock(std::size_t bytes, int kind)
{
    const std::string unit = kind == 0 ? std::string("\xF1\x2C\xA5\xFF\xFF", 5) : pos::buildFrame({});
    std::string block;
    while (block.size() + unit.size() <= bytes) block += unit;
    return block;
}

// Three good tills beside a flooding peer (see the head of the file).
void BM_TillvexJunkFlood(benchmark::State& state)
{
    enum Peer { None, EmptyFrames, UnusedKind, RunawayTill, OversizedFrames };
    const Peer peer = Peer(state.range(0));
    constexpr int kGood = 3, kSeconds = 4, kEveryMs = 5;
    for (auto _ : state) {
        QTemporaryDir dir;
        const QString productDb = freshProductDb(dir.path());
        writeIni(dir.path(), productDb, 0, 0);
        pos::Engine engine(dir.path());
        engine.start(QHostAddress(QHostAddress::LocalHost));
        std::array<tillsim::TillSimulator, kGood> good;
        tillsim::TillSimulator flooder;
        bool connected = flooder.connectTo(engine.server1()->port());
        for (int k = 0; k < kGood; ++k) connected &= good[std::size_t(k)].connectTo(k % 2 ? engine.server2()->port() : engine.server1()->port());
        pumpUntil([&] { return engine.server1()->shopCount() + engine.server2()->shopCount() == kGood + 1; }, 5000);

        using Clock = std::chrono::steady_clock;
        const int perTill = kSeconds * 1000 / kEveryMs;
        std::vector<std::vector<Clock::time_point>> sentAt(kGood, std::vector<Clock::time_point>(std::size_t(perTill) + 1));
        std::vector<std::vector<double>> delays(kGood);
        std::atomic<bool> over{false};
        std::atomic<qint64> floodSales{0};
        std::thread flood([&] {
            if (peer == None) return;
            std::string block;
            int n = 0;
            for (int k = 0; k < 2000; ++k) {
                if (peer == OversizedFrames) {
                    // A header announcing 65,535 bytes, then a sale of 255
                    // bytes whose barcode is cut: garbage, then a record.
                    block += std::string("\xF1\x2C\xA5\xFF\xFF", 5);
                    std::string barcode(200, 'B');
                    std::string line = tillsim::TillSimulator::saleLine(++n, barcode, "S9", "2024-05-01 10:30:00");
                    barcode.resize(barcode.size() + 255 - line.size(), 'B');
                    block += pos::buildFrame(tillsim::TillSimulator::saleLine(n, barcode, "S9", "2024-05-01 10:30:00"));
                    continue;
                }
                block += pos::buildFrame(peer == EmptyFrames ? std::string() : peer == UnusedKind ? std::string("7;x;")
                                                                                                   : saleLine(9, ++n));
            }
            while (!over && flooder.sendRaw(block))
                if (peer == RunawayTill || peer == OversizedFrames) floodSales += 2000;
        });
        std::vector<std::thread> tills;
        for (int k = 0; k < kGood; ++k)
            tills.emplace_back([&, k] {
                const Clock::time_point begin = Clock::now();
                for (int n = 1; n <= perTill; ++n) {
                    std::this_thread::sleep_until(begin + std::chrono::milliseconds(n * kEveryMs));
                    sentAt[std::size_t(k)][std::size_t(n)] = Clock::now();
                    good[std::size_t(k)].sendFrame(saleLine(k, n));
                }
            });
        // Stored is seen on a connection of its own: each good till's
        // highest sale stored, looked at every millisecond.
        std::thread watcher([&] {
            db::Database db(productDb);
            std::vector<int> seen(kGood, 0);
            const Clock::time_point deadline = Clock::now() + std::chrono::seconds(kSeconds + 30);
            qlonglong lastId = 0; // only the rows stored since the last look are read
            while (true) {
                const auto rows = db.rows(QStringLiteral("SELECT Shop, MAX(nID), MAX(ID) FROM Sale WHERE ID > ? AND Shop IN "
                                                         "('S0', 'S1', 'S2') GROUP BY Shop"),
                                          {lastId});
                const Clock::time_point now = Clock::now();
                bool all = true;
                for (const QVariantList& r : rows) {
                    const int k = r[0].toString().mid(1).toInt();
                    const int upTo = r[1].toInt();
                    for (int n = seen[std::size_t(k)] + 1; n <= upTo; ++n)
                        delays[std::size_t(k)].push_back(std::chrono::duration<double, std::milli>(now - sentAt[std::size_t(k)][std::size_t(n)]).count());
                    seen[std::size_t(k)] = std::max(seen[std::size_t(k)], upTo);
                    lastId = std::max(lastId, r[2].toLongLong());
                }
                for (int k = 0; k < kGood; ++k) all &= seen[std::size_t(k)] == perTill;
                if (all || Clock::now() > deadline) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        pumpUntil([&] { return false; }, kSeconds * 1000 + 200);
        for (auto& th : tills) th.join();
        over = true;
        ::shutdown(flooder.descriptor(), SHUT_RDWR); // ends a send the server holds back
        flood.join();
        flooder.close();
        // The good tills' last sales are waited for, not the flood's.
        pumpUntil([&] { return engine.storedCount() >= engine.receivedCount(); }, 30000);
        watcher.join();
        engine.stop(0);
        std::vector<double> all;
        for (const auto& d : delays) all.insert(all.end(), d.begin(), d.end());
        std::sort(all.begin(), all.end());
        if (!connected || all.size() < std::size_t(kGood * perTill)) state.SkipWithError("a good till's sale was not stored");
        const double p95 = all.empty() ? 0 : all[all.size() * 95 / 100];
        state.counters["p95_ms"] = p95;
        // Beside the run without a peer, when that ran first in this process.
        static double withoutPeer = 0;
        if (peer == None) withoutPeer = p95;
        else if (withoutPeer > 0) {
            state.counters["p95_vs_no_peer"] = p95 / withoutPeer;
            if (p95 > 5 * withoutPeer) state.SkipWithError("the peer holds the good tills' sales back more than 5x");
        }
        state.counters["good_sales"] = double(all.size());
        state.counters["flood_sales_sent"] = double(floodSales);
        // Junk never takes a journal number; a runaway's sales are all stored.
        state.counters["junk_journaled"] = peer == RunawayTill || peer == OversizedFrames
                                               ? 0
                                               : double(engine.receivedCount()) - double(kGood * perTill);
        state.counters["receive_txt_kB"] = double(QFileInfo(QDir(dir.path()).filePath(QStringLiteral("Receive.txt"))).size()) / 1024;
        state.counters["journaled_not_stored"] = double(engine.receivedCount()) - double(engine.storedCount());
    }
}
BENCHMARK(BM_TillvexJunkFlood)
    ->ArgName("peer_none0_empty1_unused2_runaway3_oversized4")
    ->DenseRange(0, 4)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_FrameCutterOneBlock(benchmark::State& state)
{
    const std::size_t bytes = std::size_t(state.range(0)) * 1024;
    const std::string block = cutterBlock(bytes, int(state.range(1)));
    std::size_t frames = 0;
    for (auto _ : state) {
        pos::FrameCutter cutter;
        cutter.append(block);
        std::string payload;
        while (cutter.next(payload) == pos::FrameCutter::Result::Frame) ++frames;
        benchmark::DoNotOptimize(frames);
    }
    state.SetLabel(state.range(1) == 0 ? "bad headers" : "empty frames");
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(block.size()));
    state.counters["ns_per_byte"] = benchmark::Counter(double(block.size()) * 1e-9,
                                                       benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameCutterOneBlock)
    ->ArgsProduct({{64, 256}, {0, 1}})
    ->ArgNames({"KiB", "kind"})
    ->Unit(benchmark::kMicrosecond);

} // namespace tillvexbench

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen"); // the spawned server shows no window
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
