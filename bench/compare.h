// Timing our operation against bare SQL making the same row changes. Each
// side runs to its COMMIT inside the timing (ours through its own
// transactions, the bare in one), from the same data: a case that changes
// the world saves the account set's files before its first round and puts
// them back before each side runs and after the case. After the first round
// the tables the case names are compared side by side (ours, bare, and the
// set-based bare where there is one), every value exactly; a difference
// fails the case loudly (its label names the tables; the figures stay).
// Each side starts on an empty write-ahead log and ends by writing its pages
// back into the database file, inside the timing. A benchmark reports ours_ms,
// bare_ms and ratio, set_ms and set_ratio where a set-based bare exists (each
// figure the median of the rounds), and peak_mb, bare_peak_mb and
// set_peak_mb: each side's own peak memory (below).
//
// Sizes come from the environment: TOVALIN_BENCH_SIZES="10000,100000"
// replaces the sizes a program registers by default. TOVALIN_BENCH_TABLE
// names a file that receives one tab-separated line per case (bench/run-all
// prints them as one table); TOVALIN_BENCH_DUMP a folder that receives the
// compared tables' rows of each side; TOVALIN_BENCH_SIDES=ours runs the
// program's side alone (for a profiler), TOVALIN_BENCH_SIDES=set the
// program's and the set-based bare's, checked against each other (a
// million-line posting's row-by-row bare takes a third of the run).
#pragma once

#include "bench/lite.h"
#include "bench/table_check.h"
#include "platform/db/database.h"
#include "platform/db/scratch.h"
#include "shell/connections.h"

#include <malloc.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace bench {

// ---------------------------------------------------------------------------
// Sizes

// The sizes TOVALIN_BENCH_SIZES gives, else the defaults.
inline std::vector<int64_t> sizesOr(std::vector<int64_t> defaults)
{
    const QString env = qEnvironmentVariable("TOVALIN_BENCH_SIZES");
    if (env.trimmed().isEmpty()) return defaults;
    std::vector<int64_t> out;
    for (const auto& part : env.split(u',', Qt::SkipEmptyParts)) out.push_back(part.trimmed().toLongLong());
    return out;
}
inline std::vector<int64_t> postingSizes() { return sizesOr({10000, 100000}); }
inline std::vector<int64_t> querySizes() { return sizesOr({500000, 1000000}); }

// How often a query case runs its sizes in turn (TOVALIN_BENCH_ALTERNATIONS,
// default 1). The growth from one size to the next is then measured minutes
// apart at most, in one process: between processes this machine's speed
// drifts by more than the growth a query is allowed.
inline int alternations() { return std::max(1, qEnvironmentVariableIntValue("TOVALIN_BENCH_ALTERNATIONS")); }

// Registration helpers (->Apply): every size of the family. A query case
// runs every size, then every size again (alternations), before its next
// second argument: ->Apply(bench::queriesWith<0, 1>).
inline void postings(benchmark::internal::Benchmark* b) { b->ArgsProduct({postingSizes()}); }
inline void queries(benchmark::internal::Benchmark* b, const std::vector<int64_t>& seconds)
{
    for (int64_t second : seconds)
        for (int turn = 0; turn < alternations(); ++turn)
            for (int64_t size : querySizes()) b->Args({size, second});
}
template <int64_t... Seconds> void queriesWith(benchmark::internal::Benchmark* b) { queries(b, {Seconds...}); }
inline void queries(benchmark::internal::Benchmark* b)
{
    for (int turn = 0; turn < alternations(); ++turn)
        for (int64_t size : querySizes()) b->Args({size});
}

// ---------------------------------------------------------------------------
// The world's files

// The account set's two files, for the bares' own connections.
inline std::string mainPath() { return shell::mainDb().path().toStdString(); }
inline std::string productPath() { return shell::productDb().path().toStdString(); }

// ---------------------------------------------------------------------------
// The bares' own scratch tables
//
// The program's connections keep TEMP copies of the scratch tables
// (platform/db/scratch.h): a query's work table, an alarm's or a trace's
// result and a reversal's scratch are written in memory and never reach
// the file. A bare that fills one does the same on a BareConnection, which
// keeps TEMP copies of the scratch tables it names, made from the file's
// definitions (db::privateCopySql) and starting with the file's rows, as the
// program's copies do after a restore of the world. While it is open the
// check reads the bare's side through it.

class BareConnection;
// The open bare connection with copies, of each file.
inline std::map<std::string, BareConnection*>& bareConnections()
{
    static std::map<std::string, BareConnection*> open;
    return open;
}

class BareConnection : public lite::Connection {
public:
    BareConnection(const std::string& path, const QStringList& scratch)
        : lite::Connection(path), path_(path), scratch_(scratch)
    {
        lite::Statement definitions = prepare("SELECT sql FROM main.sqlite_master WHERE tbl_name = ?1 COLLATE NOCASE "
                                              "AND sql IS NOT NULL ORDER BY type = 'index'");
        for (const QString& t : scratch) {
            const std::string table = t.toStdString();
            definitions.bind(table);
            while (definitions.step()) exec(db::privateCopySql(QString::fromStdString(definitions.text(0))).toStdString());
            exec("INSERT INTO temp.\"" + table + "\" SELECT * FROM main.\"" + table + "\"");
        }
        bareConnections()[path_] = this;
    }
    ~BareConnection()
    {
        const auto it = bareConnections().find(path_);
        if (it != bareConnections().end() && it->second == this) bareConnections().erase(it);
    }
    BareConnection(const BareConnection&) = delete;
    BareConnection& operator=(const BareConnection&) = delete;

    const QStringList& scratch() const { return scratch_; }

private:
    std::string path_;
    QStringList scratch_;
};

// A bare connection that outlives its round, so that the check reads
// through it (a posting's bare opens its connections itself): opened anew
// for each round, closed by the next restore of the world.
inline std::map<std::string, std::unique_ptr<BareConnection>>& keptBareConnections()
{
    static std::map<std::string, std::unique_ptr<BareConnection>> kept;
    return kept;
}
inline BareConnection& keptBareConnection(const std::string& path, const QStringList& scratch)
{
    auto& c = keptBareConnections()[path];
    c.reset();
    c = std::make_unique<BareConnection>(path, scratch);
    return *c;
}
inline void closeKeptBareConnections() { keptBareConnections().clear(); }

// The account set's two files, saved beside themselves and put back.
class SavedWorld {
public:
    // `suffix` names the copies: two saved states of one world need two.
    explicit SavedWorld(const QString& suffix = QStringLiteral(".saved"))
        : paths_{shell::mainDb().path(), shell::productDb().path()}, suffix_(suffix)
    {
        shell::releaseDatabaseFiles();
        for (const QString& p : paths_) copy(p, p + suffix_);
    }
    ~SavedWorld()
    {
        restore();
        for (const QString& p : paths_) QFile::remove(p + suffix_);
    }
    SavedWorld(const SavedWorld&) = delete;
    SavedWorld& operator=(const SavedWorld&) = delete;

    // Our connections open the files again at their next statement.
    void restore()
    {
        closeKeptBareConnections();
        shell::releaseDatabaseFiles();
        for (const QString& p : paths_) {
            QFile::remove(p + QStringLiteral("-wal"));
            QFile::remove(p + QStringLiteral("-shm"));
            copy(p + suffix_, p);
        }
        // The program's scratch tables are copies of its own, made anew and
        // empty with its connection: they take the world's rows again from
        // the file, where the bares read them.
        for (const QString& t : db::mainScratchTables())
            shell::mainDb().run(QStringLiteral("INSERT INTO temp.\"%1\" SELECT * FROM main.\"%1\"").arg(t));
    }

    // The files put back on the disk, not only in the system's cache: a
    // real log-in finds them there, where a side timed right after restore()
    // met a copy not yet written, whose pages its checkpoint overwrote and
    // its truncation dropped before they ever reached the disk.
    void flush() const
    {
        for (const QString& p : paths_) {
            QFile f(p);
            if (!f.open(QIODevice::ReadOnly) || ::fsync(f.handle()) != 0)
                throw std::runtime_error(("cannot flush " + p).toStdString());
        }
    }

private:
    static void copy(const QString& from, const QString& to)
    {
        QFile::remove(to);
        if (!QFile::copy(from, to)) throw std::runtime_error(("cannot copy " + from + " to " + to).toStdString());
    }
    QStringList paths_;
    QString suffix_;
};

// ---------------------------------------------------------------------------
// Checking the tables

// The fingerprints of the tables given (bench/table_check.h: every value
// exactly): of the main database, or of the product database when named
// "product:<table>", each read from the file on a connection of its own
// (the program's scratch tables too, which it leaves as they were). Of the
// scratch tables of `scratch`, the copy the side filled is read as well,
// through its own connection (the program's, or the bare's open
// BareConnection of the file). When TOVALIN_BENCH_DUMP names a
// folder, each table's rows are also written there as <table>.<side>, for a
// diff of what differs.
inline std::vector<QByteArray> fingerprints(const QStringList& tables, const QString& side, const QStringList& scratch = {})
{
    const QString product = QStringLiteral("product:");
    const QString folder = qEnvironmentVariable("TOVALIN_BENCH_DUMP");
    lite::Connection main(mainPath()), products(productPath());
    const bool ours = side == QLatin1String("ours");
    const auto own = [&](const std::string& path, db::Database& program) -> sqlite3* {
        if (ours) return db::sqliteHandle(program.handle());
        const auto it = bareConnections().find(path);
        if (it == bareConnections().end()) throw std::runtime_error("no bare connection holds the scratch tables of " + path);
        return it->second->handle();
    };
    std::vector<QByteArray> out;
    for (const QString& t : tables) {
        std::FILE* dump = nullptr;
        if (!folder.isEmpty())
            dump = std::fopen((folder + u'/' + QString(t).replace(u':', u'_') + u'.' + side).toLocal8Bit().constData(), "w");
        const bool inProduct = t.startsWith(product);
        const std::string name = (inProduct ? t.mid(product.size()) : t).toStdString();
        sqlite3* file = inProduct ? products.handle() : main.handle();
        out.push_back(tableFingerprint(file, name, dump));
        if (scratch.contains(QString::fromStdString(name), Qt::CaseInsensitive))
            out.back() += tableFingerprint(inProduct ? own(productPath(), shell::productDb()) : own(mainPath(), shell::mainDb()),
                                           name, dump);
        if (dump) std::fclose(dump);
    }
    return out;
}

// Every table of both databases (the product database's as
// "product:<table>"): an operation's row changes anywhere show.
inline QStringList everyTable()
{
    QStringList out;
    const QString tables = QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    for (const auto& r : shell::mainDb().rows(tables)) out << r.at(0).toString();
    for (const auto& r : shell::productDb().rows(tables)) out << QStringLiteral("product:") + r.at(0).toString();
    return out;
}

// The names of the tables whose fingerprints differ.
inline QStringList differing(const QStringList& tables, const std::vector<QByteArray>& a,
                             const std::vector<QByteArray>& b)
{
    QStringList out;
    for (int i = 0; i < tables.size(); ++i)
        if (a[size_t(i)] != b[size_t(i)]) out << tables.at(i);
    return out;
}

// ---------------------------------------------------------------------------
// Peak memory
//
// A side's peak is the process's peak resident size while it ran, counted
// from a heap given back to the system first: what building the world, the
// checks and the other sides freed no longer counts as the side's (a world
// of 1,000,000 lines left 800 MB of free heap behind, more than a posting
// of it takes). What stays counted is the process's own (code, Qt) and what
// is still held, as the program's connections between two query rounds.

// The peak resident size is counted again from now (Linux: clear_refs 5),
// the free heap given back first.
inline void resetPeakMemory()
{
    malloc_trim(0);
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}
// The peak resident size since the last reset, in MB.
inline double peakMemoryMb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// ---------------------------------------------------------------------------
// The comparison

struct Sides {
    std::function<void()> ours;     // the program's way, committing itself
    std::function<void()> bare;     // the row-by-row bare SQL, run in one transaction unless it has its own
    std::function<void()> setBased; // postings: a temporary table and a few statements (may be empty)
    QStringList tables;             // the main database's tables both sides write
    bool changesWorld = true;       // false: each side starts by emptying what it writes (queries)
    bool bareCommits = false;       // the bare opens and commits its transactions itself
    bool setCommits = false;        // the same for the set-based bare
    // The scratch tables the case fills (each side its own copies of them:
    // the program's, the bare's BareConnection); see fingerprints().
    QStringList scratch{};
    // Each side starts on an empty write-ahead log (emptied untimed): the
    // automatic checkpoint then never lands on one side for the pages the
    // other wrote, which in a case of a few hundred pages decides its figure
    // by whose commit happens to cross the threshold.
    bool ownLog = true;
    // The figures are the medians of the rounds, not their means: a round
    // that another process slowed does not move a case's figure.
    bool medians = true;
    // Checks of the program's first round, untimed: `before` runs on the
    // fresh world, `after` once the program's side is done and says what
    // is wrong ("" for nothing); the case fails with it as with differing tables.
    std::function<void()> before{};
    std::function<QString()> after{};
};

// The sides of a case whose bare fills its scratch tables on `bare`.
inline Sides withScratch(Sides sides, const BareConnection& bare)
{
    sides.scratch = bare.scratch();
    return sides;
}

// Writes the main database's log back into its file; the next commit writes
// the log from its start.
inline void checkpoint() { shell::mainDb().exec(QStringLiteral("PRAGMA wal_checkpoint(RESTART)")); }

// A side's work and then the write-back of the pages it wrote into the log.
// SQLite writes the log back at the first commit that finds it over 1,000
// pages, so without this a side that wrote 900 pages left its write-back to
// whoever commits next and one that wrote 1,100 paid for it in full: a work
// table of 100,000 rows cost 7 ms to commit and one of 200,000 rows 45 ms,
// and a case's growth between two sizes measured that step.
inline std::function<void()> writingBack(const std::function<void()>& work)
{
    return [work] {
        work();
        for (db::Database* db : {&shell::mainDb(), &shell::productDb()})
            db->exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
    };
}

inline double median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// The process's CPU time so far, in seconds: on a machine other programs
// load, the wall time of a side grows with the load and its CPU time much
// less, so both are reported.
inline double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}
// The CPU time of the last seconds() call.
inline double& lastCpuSeconds()
{
    static double cpu = 0;
    return cpu;
}

inline double seconds(const std::function<void()>& work)
{
    const double c0 = cpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    work();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    lastCpuSeconds() = cpuSeconds() - c0;
    return wall;
}

// The bare's work: in one transaction, unless it opens and commits its own.
inline std::function<void()> committing(const std::function<void()>& bare, bool commits)
{
    if (commits) return bare;
    return [bare] {
        db::Transaction tx(shell::mainDb());
        bare();
        tx.commit();
    };
}

// The figures of a case that times its sides itself.
inline void setRatioCounters(benchmark::State& state, double oursTotal, double bareTotal, int n)
{
    state.counters["ours_ms"] = oursTotal / n * 1000;
    state.counters["bare_ms"] = bareTotal / n * 1000;
    state.counters["ratio"] = bareTotal > 0 ? oursTotal / bareTotal : 0;
}
// The same of the sides' CPU times.
inline void setCpuCounters(benchmark::State& state, double oursCpu, double bareCpu, int n)
{
    state.counters["ours_cpu_ms"] = oursCpu / n * 1000;
    state.counters["bare_cpu_ms"] = bareCpu / n * 1000;
    state.counters["cpu_ratio"] = bareCpu > 0 ? oursCpu / bareCpu : 0;
}
// Every round's time of each side (ours_ms_1, bare_ms_1, ...): a round
// apart from the others shows beside them, not only inside their mean.
inline void setRoundCounters(benchmark::State& state, const std::vector<double>& ours, const std::vector<double>& bare)
{
    for (std::size_t i = 0; i < ours.size(); ++i) state.counters["ours_ms_" + std::to_string(i + 1)] = ours[i] * 1000;
    for (std::size_t i = 0; i < bare.size(); ++i) state.counters["bare_ms_" + std::to_string(i + 1)] = bare[i] * 1000;
}

// Times every side alternately, each from the same data, and checks the
// tables after the first round.
inline void compare(benchmark::State& state, const Sides& given)
{
    // TOVALIN_BENCH_SIDES=ours times the program's side alone, unchecked:
    // for a profiler's run.
    Sides sides = given;
    const QString only = qEnvironmentVariable("TOVALIN_BENCH_SIDES");
    // Without its row-by-row bare a case is checked against its set-based one.
    const bool bareRuns = !(only == QLatin1String("set") && sides.setBased);
    if (only == QLatin1String("ours")) {
        sides.bare = [] {};
        sides.setBased = {};
        sides.tables.clear();
        sides.bareCommits = true;
    }
    std::unique_ptr<SavedWorld> saved;
    if (sides.changesWorld) saved = std::make_unique<SavedWorld>();
    lite::Profile& profile = lite::Profile::current();
    auto fresh = [&] {
        if (saved) saved->restore();
        if (sides.ownLog) checkpoint();
        profile.print(nullptr);
    };
    double oursTotal = 0, bareTotal = 0, setTotal = 0, peak = 0, barePeak = 0, setPeak = 0;
    std::vector<double> oursRounds, bareRounds, setRounds, oursCpu, bareCpu;
    std::string differs; // the failed check: the case still gets its figures, and fails
    int n = 0;
    for (auto _ : state) {
        fresh();
        resetPeakMemory();
        if (n == 0 && sides.before) sides.before();
        for (db::Database* db : {&shell::mainDb(), &shell::productDb()}) profile.trace(db::sqliteHandle(db->handle()));
        const double o = seconds(writingBack(sides.ours));
        profile.print(n == 0 ? "the program" : nullptr);
        oursRounds.push_back(o);
        oursCpu.push_back(lastCpuSeconds());
        peak = std::max(peak, peakMemoryMb());
        const auto oursTables = n == 0 ? fingerprints(sides.tables, QStringLiteral("ours"), sides.scratch) : std::vector<QByteArray>{};
        const QString oursWrong = n == 0 && sides.after ? sides.after() : QString();
        QStringList wrong;
        if (bareRuns) {
            fresh();
            resetPeakMemory();
            bareRounds.push_back(seconds(writingBack(committing(sides.bare, sides.bareCommits))));
            profile.print(n == 0 ? "the bare" : nullptr);
            bareCpu.push_back(lastCpuSeconds());
            barePeak = std::max(barePeak, peakMemoryMb());
            bareTotal += bareRounds.back();
            if (n == 0)
                wrong = differing(sides.tables, oursTables, fingerprints(sides.tables, QStringLiteral("bare"), sides.scratch));
        }
        if (sides.setBased) {
            fresh();
            resetPeakMemory();
            setRounds.push_back(seconds(writingBack(committing(sides.setBased, sides.setCommits))));
            profile.print(n == 0 ? "the set-based bare" : nullptr);
            setPeak = std::max(setPeak, peakMemoryMb());
            setTotal += setRounds.back();
            if (n == 0)
                for (const QString& t : differing(sides.tables, oursTables, fingerprints(sides.tables, QStringLiteral("set"), sides.scratch)))
                    wrong << QStringLiteral("%1 (set-based)").arg(t);
        }
        state.SetIterationTime(o);
        oursTotal += o;
        ++n;
        if (!oursWrong.isEmpty()) wrong << oursWrong;
        if (!wrong.isEmpty()) {
            differs = "tables differ from the program's: " + wrong.join(QStringLiteral(", ")).toStdString();
            std::fprintf(stderr, "%s\n", differs.c_str());
        }
    }
    if (saved) saved.reset(); // puts the world back for the next case
    if (n == 0) return;
    if (sides.medians) {
        n = 1; // each median stands for one round
        oursTotal = median(oursRounds);
        bareTotal = median(bareRounds);
        setTotal = median(setRounds);
    }
    setRatioCounters(state, oursTotal, bareTotal, n);
    if (sides.medians) setCpuCounters(state, median(oursCpu), median(bareCpu), 1);
    else setCpuCounters(state, std::accumulate(oursCpu.begin(), oursCpu.end(), 0.0),
                        std::accumulate(bareCpu.begin(), bareCpu.end(), 0.0), n);
    if (sides.setBased) {
        state.counters["set_ms"] = setTotal / n * 1000;
        state.counters["set_ratio"] = oursTotal / setTotal;
        state.counters["set_peak_mb"] = setPeak;
    }
    state.counters["peak_mb"] = peak;
    state.counters["bare_peak_mb"] = barePeak;
    if (!differs.empty()) state.SetLabel(differs);
}

// The older form: a query-like case that writes only the tables it empties first.
inline void compare(benchmark::State& state, const std::function<void()>& ours, const std::function<void()>& bare,
                    const QStringList& tables = {})
{
    compare(state, Sides{ours, bare, {}, tables, false});
}

// The generated world of a size (World(size) builds the account set "bench"
// in its folder `dir` and enters it). Each size's world is made once and
// kept: a case that asks for another size enters that size's set again.
template <class World> World& worldOf(int size)
{
    static std::map<int, std::unique_ptr<World>> made;
    static int entered = 0;
    if (entered == size) return *made.at(size);
    shell::closeDatabases();
    auto& w = made[size];
    if (w) {
        shell::setProgramFolder(w->dir.path());
        shell::enterAccountSet(QStringLiteral("bench"));
    } else {
        w = std::make_unique<World>(size);
    }
    entered = size;
    return *w;
}

// ---------------------------------------------------------------------------
// main()

// The console output, and one line per case to the file TOVALIN_BENCH_TABLE
// names: case, ours_ms, bare_ms, ratio, set_ms, set_ratio, peak_mb,
// bare_peak_mb, set_peak_mb, check, ours_cpu_ms, bare_cpu_ms, cpu_ratio.
class TableReporter : public benchmark::ConsoleReporter {
public:
    bool failed = false; // a case stopped with an error (tables that differ among them)

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) failed = failed || r.error_occurred || differs(r);
        const QString path = qEnvironmentVariable("TOVALIN_BENCH_TABLE");
        if (path.isEmpty()) return;
        std::ofstream out(path.toStdString(), std::ios::app);
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration) continue;
            auto counter = [&](const char* name) -> std::string {
                const auto it = r.counters.find(name);
                if (it == r.counters.end()) return "-";
                char text[32];
                std::snprintf(text, sizeof text, std::string(name).find("ratio") != std::string::npos ? "%.2f" : "%.0f",
                              double(it->second));
                return text;
            };
            out << r.benchmark_name() << '\t' << counter("ours_ms") << '\t' << counter("bare_ms") << '\t'
                << counter("ratio") << '\t' << counter("set_ms") << '\t' << counter("set_ratio") << '\t'
                << counter("peak_mb") << '\t' << counter("bare_peak_mb") << '\t' << counter("set_peak_mb") << '\t'
                << (r.error_occurred ? r.error_message : differs(r) ? r.report_label : std::string("ok")) << '\t'
                << counter("ours_cpu_ms") << '\t' << counter("bare_cpu_ms") << '\t' << counter("cpu_ratio") << '\n';
        }
    }
    static bool differs(const Run& r) { return r.report_label.rfind("tables differ", 0) == 0; }
};

// main() of a benchmark program: an offscreen application (the services
// expect one; nothing is drawn), then every benchmark asked for. Fails when
// a case failed.
inline int runBenchmarks(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    shell::closeDatabases();
    return reporter.failed ? 1 : 0;
}

} // namespace bench
