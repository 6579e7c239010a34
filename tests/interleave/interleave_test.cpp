// Two programs on one account set, interleaved at every point where the
// first may be overtaken. This process is the first program: it runs an
// operation A of the table as its window runs it, and at its n-th pause
// point (a statement begun while none of its connections holds a write
// transaction, or a question while it is up) the second program runs an
// operation B to its end; then A goes on. What is stored and what each
// clerk was shown must then be what B then A gives, or else A was refused
// and stored nothing; once A has committed a write before the pause, A then
// B (or B refused) is right too. That one rule holds the invariants: stock and
// pending as the documents book them, payments within what is due unless
// the question was asked, sets whole in their folders, each program's grid
// and print its own, no success for a change that changed nothing.
#include "tests/interleave/operations.h"

#include "platform/db/database.h"
#include "platform/db/statement_trace.h"
#include "shell/connections.h"
#include "shell/formats.h"
#include "testkit/books.h"
#include "testkit/cells.h"
#include "testkit/fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QCoreApplication>
#include <QProcess>
#include <QThread>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <set>

using namespace interleave;

namespace {

// The pairs CI runs: every pair of operations on the same document,
// payment, row or set; INTERLEAVE_ALL=1 runs every pair of the table,
// INTERLEAVE_B=name each A against that one B.
const std::map<QString, QStringList>& ciPairs()
{
    static const QStringList documents{"line", "merge", "correction", "line-delete", "document-delete",
                                       "remark", "post", "import"};
    static const std::map<QString, QStringList> pairs = [] {
        std::map<QString, QStringList> p;
        for (const QString& a : documents) p[a] = documents;
        for (const char* kind : {"delivery", "transfer"}) {
            const QString k = QString::fromLatin1(kind);
            const QStringList entered{k + "-line", k + "-line-delete", k + "-delete", k + "-post", k + "-import"};
            for (const QString& a : entered) p[a] = entered + QStringList{k + "-reversal"};
        }
        // An article taken off the price list under a line or an import.
        for (const char* a : {"delivery-line", "import", "delivery-import"}) p[a] << "price-list-delete";
        // A delivery's reversal takes back from counter 7 what a transfer may send on.
        p["delivery-reversal"] = {"delivery-reversal", "delivery-post", "transfer-line", "transfer-post", "transfer-reversal"};
        p["transfer-reversal"] = {"transfer-reversal", "transfer-post", "delivery-reversal"};
        p["reversal"] = {"reversal", "payment-save", "payment-change", "payment-delete", "settle", "set-clear"};
        const QStringList payments{"payment-save", "payment-change", "payment-delete", "settle"};
        for (const QString& a : payments) p[a] = payments + QStringList{"reversal"};
        p["settle"] = payments;
        p["price-list-save"] = {"price-list-save", "price-list-delete", "line"};
        p["price-list-add"] = {"price-list-add", "price-list-delete", "barcode-structure-save"};
        p["price-list-delete"] = {"price-list-save", "price-list-delete", "line"};
        p["barcode-structure-save"] = {"barcode-structure-save", "price-list-add"};
        p["supplier-save"] = {"supplier-save"};
        p["supplier-change"] = {"supplier-change", "supplier-delete"};
        p["supplier-delete"] = {"supplier-change", "supplier-delete"};
        p["counter-add"] = {"counter-add"};
        p["counter-change"] = {"till-import"};
        p["counter-delete"] = {"counter-delete", "profit-run"};
        p["profit-run"] = {"profit-run", "counter-delete"};
        for (const char* c : {"code-table-add", "code-table-edit", "code-table-delete"})
            p[c] = {"code-table-add", "code-table-edit", "code-table-delete"};
        p["user-add"] = {"user-add"};
        p["user-change"] = {"user-change", "user-delete"};
        p["user-delete"] = {"user-change", "user-delete"};
        const QStringList openingStock{"opening-stock-add", "opening-stock-edit", "opening-stock-delete", "opening-stock-carry"};
        for (const QString& a : openingStock) p[a] = openingStock;
        const QStringList safety{"safety-save", "safety-modify", "safety-delete"};
        for (const QString& a : safety) p[a] = safety;
        p["company-record-save"] = {"company-record-save"};
        p["document-new"] = {"document-new", "set-clear"};
        for (const char* a : {"document-party", "document-date"}) p[a] = {"document-party", "document-date", "post", "document-delete"};
        p["opening-stock-import"] = {"opening-stock-import", "opening-stock-edit", "opening-stock-carry"};
        const QStringList priceRecords{"price-records-open", "price-records-fill", "price-records-discount", "price-records-save",
                                       "price-records-send"};
        for (const QString& a : priceRecords) p[a] = priceRecords;
        const QStringList vip{"vip-add", "vip-change", "vip-delete"};
        for (const QString& a : vip) p[a] = vip;
        p["till-import"] = {"till-import", "counter-change", "tillvex-sales"};
        p["tillvex-sales"] = {"till-import", "set-clear", "counter-change"};
        p["stock-run"] = {"stock-run", "stocktaking", "refresh", "line-query", "post"};
        p["stocktaking"] = {"stock-run", "stocktaking", "refresh", "import"};
        p["refresh"] = {"stock-run", "stocktaking"};
        for (const char* q : {"line-query", "combined-query", "ranking"})
            p[q] = {"line-query", "combined-query", "ranking", "stock-run", "post"};
        p["set-create"] = {"set-create", "set-rename", "set-delete"};
        p["set-rename"] = {"set-create", "set-rename", "set-delete", "set-password"};
        p["set-delete"] = {"set-rename", "set-delete", "set-password"};
        p["set-password"] = {"set-rename", "set-delete", "set-password"};
        p["set-clear"] = {"post", "reversal", "set-clear"};
        // A clear by another program under every document window's action.
        QStringList documentActions = documents + QStringList{"document-new", "document-party", "document-date"};
        for (const char* kind : {"delivery", "transfer"})
            for (const char* action : {"-line", "-line-delete", "-delete", "-post", "-reversal", "-import"})
                documentActions << QString::fromLatin1(kind) + QString::fromLatin1(action);
        for (const QString& a : documentActions)
            if (!p[a].contains(QStringLiteral("set-clear"))) p[a] << QStringLiteral("set-clear");
        return p;
    }();
    return pairs;
}

// Pairs that fail for a fault outside this test's reach, filed in the
// issue's findings: they run and are reported, and fail once INTERLEAVE_STRICT
// is set or once they pass (then the entry goes). "" = not listed.
QString knownOpen(const QString& a, const QString& b)
{
    // A: ({B, ...} or {} for every B, the fault).
    static const std::map<QString, std::pair<QStringList, QString>> open{};
    const auto it = open.find(a);
    if (it == open.end()) return {};
    const QStringList& partners = it->second.first;
    return partners.isEmpty() || partners.contains(b) ? it->second.second : QString();
}

QStringList partnersOf(const QString& a)
{
    if (const QString only = qEnvironmentVariable("INTERLEAVE_B"); !only.isEmpty()) return {only};
    if (qEnvironmentVariableIntValue("INTERLEAVE_ALL")) {
        QStringList all;
        for (const Operation& o : operations()) all << o.name;
        return all;
    }
    const auto it = ciPairs().find(a);
    return it == ciPairs().end() ? QStringList{} : it->second;
}

// What a run left: each program's outcome and what is stored.
struct Result {
    Outcome a, b;
    testkit::Tables data;
    QStringList files;
    int points = 0;      // pause points A passed
    QString pausedAt;    // where B ran ("" = not inside A)
    bool aWroteFirst = false; // A had committed a write when B ran
    QString stock;            // what of the books moved otherwise than their movements since seed()
};

class Interleaving : public testkit::TovalinTest, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override
    {
        fx.messages().fallback = msgbox::Answer::Yes;
        fx.messages().whileUp = [this] { pausePoint(QStringLiteral("question: ") + fx.messages().last()); };
        setServerSet(testkit::kSetName);
        seed();
        seeded_ = testkit::Books::read(shell::mainDb());
        shell::closeDatabases();
        copyFolder(dataFolder(), snapshot_.path());
        reset();
    }

    QString dataFolder() const { return QDir(fx.programFolder()).filePath(QStringLiteral("data")); }

    static void copyFolder(const QString& from, const QString& to)
    {
        QDir().mkpath(to);
        QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString target = to + path.mid(from.size());
            if (it.fileInfo().isDir()) QDir().mkpath(target);
            else QFile::copy(path, target);
        }
    }

    // The world as seed() left it, entered again.
    void reset()
    {
        shell::closeDatabases();
        QDir(dataFolder()).removeRecursively();
        copyFolder(snapshot_.path(), dataFolder());
        shell::enterAccountSet(testkit::kSetName);
        fx.messages().clear();
    }

    // Counts the statements of every connection the program has open now;
    // with `opened`, also of those it opens meanwhile (the POS server opens
    // its own, on its writer's thread).
    void trace(bool on, bool opened = false)
    {
        std::lock_guard<std::recursive_mutex> lock(handlesMutex_);
        if (!on) {
            sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&hookOpened));
            tracing_ = nullptr;
            for (sqlite3* h : handles_) {
                db::giveTraceBack(h);
                sqlite3_commit_hook(h, nullptr, nullptr);
            }
            handles_.clear();
            return;
        }
        handles_.clear();
        for (db::Database* d : {&shell::mainDb(), &shell::productDb(), &shell::baseDb()}) hook(db::sqliteHandle(d->handle()), 0);
        if (opened) {
            tracing_ = this;
            sqlite3_auto_extension(reinterpret_cast<void (*)()>(&hookOpened));
        }
    }

    void hook(sqlite3* h, unsigned alsoTraced)
    {
        handles_.push_back(h);
        sqlite3_trace_v2(h, SQLITE_TRACE_STMT | alsoTraced, traced, this);
        sqlite3_commit_hook(h, committed, this);
    }

    inline static Interleaving* tracing_ = nullptr;
    static int hookOpened(sqlite3* h, const char**, const void*)
    {
        if (Interleaving* t = tracing_) {
            std::lock_guard<std::recursive_mutex> lock(t->handlesMutex_);
            t->hook(h, SQLITE_TRACE_CLOSE);
        }
        return SQLITE_OK;
    }

    static int traced(unsigned type, void* self, void* p, void*)
    {
        auto* t = static_cast<Interleaving*>(self);
        if (type == SQLITE_TRACE_CLOSE) {
            std::lock_guard<std::recursive_mutex> lock(t->handlesMutex_);
            std::erase(t->handles_, static_cast<sqlite3*>(p));
            return 0;
        }
        db::handWriteOn(p); // the suite's net over writes keeps seeing them
        t->pausePoint(QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(p))).simplified().left(100));
        return 0;
    }

    static int committed(void* self)
    {
        ++static_cast<Interleaving*>(self)->commits_;
        return 0;
    }

    // Inside a write transaction the second program would only wait.
    bool holdsWriteLock()
    {
        std::lock_guard<std::recursive_mutex> lock(handlesMutex_);
        for (sqlite3* h : handles_)
            if (sqlite3_txn_state(h, nullptr) == SQLITE_TXN_WRITE) return true;
        return false;
    }

    void pausePoint(const QString& where)
    {
        if (!counting_ || holdsWriteLock()) return;
        if (++points_ == pauseAt_) {
            pausedAt_ = where;
            wroteBeforePause_ = commits_ > 0;
            second_ = other(second_name_);
            // Paused on one of the server's threads, the others go on: what
            // they committed while the second program ran came before it.
            if (QThread::currentThread() != qApp->thread()) wroteBeforePause_ = commits_ > 0;
        }
    }

    // The second program's run of an operation, to its end.
    Outcome other(const QString& name)
    {
        const bool was = counting_;
        counting_ = false;
        QProcess p;
        p.start(QStringLiteral(SECOND_PROGRAM_EXE), {fx.programFolder(), testkit::kSetName, name});
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
            counting_ = was;
            return Outcome::failed(QStringLiteral("the second program did not end"));
        }
        counting_ = was;
        const QString out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
        if (p.exitCode() != 0 || p.exitStatus() != QProcess::NormalExit)
            return Outcome::failed(QStringLiteral("exit %1: %2").arg(p.exitCode()).arg(QString::fromUtf8(p.readAllStandardError())));
        return Outcome::fromLine(out.section(u'\n', -1));
    }

    // Runs A with B at pause point `at` (0: B after A; -1: B before A; no
    // B when `b` is empty).
    Result run(const Operation& a, const QString& b, int at)
    {
        reset();
        Result r;
        second_name_ = b;
        second_ = {};
        pausedAt_.clear();
        points_ = commits_ = 0;
        wroteBeforePause_ = false;
        pauseAt_ = at > 0 ? at : -1;
        if (at < 0 && !b.isEmpty()) r.b = other(b);
        trace(true, a.ofServer || a.opensConnections);
        counting_ = true;
        r.a = a.run();
        counting_ = false;
        trace(false);
        r.points = points_;
        r.pausedAt = pausedAt_;
        r.aWroteFirst = wroteBeforePause_;
        if (at > 0 && !pausedAt_.isEmpty()) r.b = second_;
        else if (at >= 0 && !b.isEmpty()) r.b = other(b);
        r.data = stored();
        r.files = files();
        r.stock = testkit::Books::read(shell::mainDb()).movedOtherwiseSince(seeded_);
        return r;
    }

    // A password hash is salted anew by every run, a file's identity drawn
    // anew: what they stand for is that one is there.
    static testkit::Cells withoutSalt(testkit::Cells c)
    {
        static const QRegularExpression identity(QStringLiteral("^[0-9a-f]{32}$"));
        for (auto& row : c.rows)
            for (QVariant& v : row) {
                if (v.typeId() != QMetaType::QString) continue;
                if (v.toString().startsWith(QLatin1String("$argon2"))) v = QStringLiteral("(a password hash)");
                else if (identity.match(v.toString()).hasMatch()) v = QStringLiteral("(an identity)");
            }
        return c;
    }

    // Every row the programs keep, scratch tables apart.
    testkit::Tables stored()
    {
        testkit::Tables all = testkit::readTables(
            {{"main", &shell::mainDb()}, {"product", &shell::productDb()}, {"base", &shell::baseDb()}});
        testkit::Tables kept;
        for (auto it = all.begin(); it != all.end(); ++it)
            if (!isScratchTable(it.key().section(u'.', 1))) kept.insert(it.key(), withoutSalt(it.value()));
        return kept;
    }

    // What is stored and the folders, as they are now.
    Result now()
    {
        Result r;
        r.data = stored();
        r.files = files();
        return r;
    }

    // The program folder's data files (SQLite's own side files apart).
    QStringList files()
    {
        QStringList out;
        QDirIterator it(dataFolder(), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString p = it.next().mid(dataFolder().size());
            if (!p.endsWith(QLatin1String("-wal")) && !p.endsWith(QLatin1String("-shm")) &&
                !p.endsWith(QLatin1String("-journal")))
                out << p;
        }
        out.sort();
        return out;
    }

    static QString differences(const Result& x, const Result& y)
    {
        QString d = testkit::differences(x.data, y.data, "interleaved", "serial");
        if (x.files != y.files)
            d += QStringLiteral("\nfiles: interleaved [%1], serial [%2]").arg(x.files.join(u','), y.files.join(u','));
        return d;
    }
    static bool sameData(const Result& x, const Result& y) { return differences(x, y).isEmpty(); }
    static bool sameRun(const Result& x, const Result& y) { return sameData(x, y) && x.a == y.a && x.b == y.b; }

    // A's and B's runs alone, once per operation.
    const Result& alone(const Operation& a)
    {
        auto it = aloneA_.find(a.name);
        if (it == aloneA_.end()) it = aloneA_.emplace(a.name, run(a, {}, 0)).first;
        return it->second;
    }
    const Result& aloneSecond(const QString& b)
    {
        auto it = aloneB_.find(b);
        if (it == aloneB_.end()) {
            reset();
            Result r;
            r.b = other(b);
            r.data = stored();
            r.files = files();
            it = aloneB_.emplace(b, r).first;
        }
        return it->second;
    }

    // Checks A against B at every pause point; returns the points run.
    // Checks A against B at every pause point: the faults found (the
    // first in full, the other points by number) and the points run.
    QStringList checkPair(const Operation& a, const QString& b, int* points)
    {
        const std::string pair = "A " + a.name.toStdString() + ", B " + b.toStdString();
        QStringList faults;
        const Result ab = run(a, b, 0), ba = run(a, b, -1);
        for (const Result* serial : {&ab, &ba}) {
            const char* order = serial == &ab ? "A then B" : "B then A";
            if (!serial->stock.isEmpty()) faults << QStringLiteral("%1: the stock is not what the documents book: %2").arg(order, serial->stock);
            for (const Outcome* o : {&serial->a, &serial->b})
                if (o->status == QLatin1String("failed")) faults << QStringLiteral("%1: %2 failed: %3").arg(order, o == &serial->a ? "A" : "B", o->describe());
        }
        int n = 1;
        QStringList alsoFailing;
        for (; n <= ab.points + 1; ++n) {
            const Result r = run(a, b, n);
            if (r.pausedAt.isEmpty()) break; // A took a shorter way: every point was run
            const QString where = QStringLiteral("paused at point %1 (%2)").arg(n).arg(r.pausedAt);
            if (!r.stock.isEmpty()) faults << where + QStringLiteral(": the stock is not what the documents book: ") + r.stock;
            const bool aRefused = r.a.status == QLatin1String("refused") && r.b == aloneSecond(b).b &&
                                  sameData(r, aloneSecond(b));
            const bool bRefused = r.b.status == QLatin1String("refused") && r.a == alone(a).a && sameData(r, alone(a));
            // Until A has committed anything, B came first: what A read
            // before is stale, and A either acts on what B left or refuses.
            // B may be refused while A holds what it changes. A reader
            // reads one snapshot, which may be from before B.
            if (sameRun(r, ba) || aRefused || bRefused || ((r.aWroteFirst || a.reads) && sameRun(r, ab))) continue;
            if (!alsoFailing.isEmpty()) {
                alsoFailing << QStringLiteral("%1 (%2)").arg(n).arg(r.pausedAt.left(40));
                continue;
            }
            const Result& closest = (r.aWroteFirst || a.reads) && differences(r, ab).size() < differences(r, ba).size() ? ab : ba;
            alsoFailing << QString();
            faults << where + QStringLiteral(": matches no serial order\n  A shown: %1\n  B shown: %2\n  serial %3: A %4, B %5"
                                             "\n  stored, against that order:\n%6")
                                  .arg(r.a.describe(), r.b.describe(), &closest == &ab ? "A then B" : "B then A",
                                       closest.a.describe(), closest.b.describe(), differences(r, closest).left(2500));
        }
        if (alsoFailing.size() > 1) faults << QStringLiteral("also at points ") + alsoFailing.mid(1).join(QStringLiteral(", "));
        *points = n - 1;
        return faults;
    }

    QTemporaryDir snapshot_;
    testkit::Books seeded_; // the books as seed() wrote them, stock rows and counters straight
    std::recursive_mutex handlesMutex_;
    std::vector<sqlite3*> handles_;
    bool counting_ = false;
    int points_ = 0, pauseAt_ = -1, commits_ = 0;
    bool wroteBeforePause_ = false;
    QString pausedAt_, second_name_;
    Outcome second_;
    std::map<QString, Result> aloneA_, aloneB_;
};

TEST_P(Interleaving, EveryPauseMatchesASerialOrderOrRefusesTheOvertaken)
{
    const Operation* a = findOperation(QString::fromStdString(GetParam()));
    ASSERT_TRUE(a);
    QElapsedTimer clock;
    clock.start();
    int pairs = 0, points = 0;
    for (const QString& b : partnersOf(a->name)) {
        int n = 0;
        const QStringList faults = checkPair(*a, b, &n);
        const QString pair = QStringLiteral("A %1, B %2").arg(a->name, b);
        const QString open = knownOpen(a->name, b);
        if (open.isEmpty() || qEnvironmentVariableIntValue("INTERLEAVE_STRICT")) {
            for (const QString& f : faults) ADD_FAILURE() << (pair + u' ' + f).toStdString();
        } else if (faults.isEmpty()) {
            ADD_FAILURE() << pair.toStdString() << " is listed as open (" << open.toStdString()
                          << ") but passes now: take it off knownOpen()";
        } else {
            std::cout << "known open, " << open.toStdString() << ": " << pair.toStdString() << ' '
                      << faults.first().left(600).toStdString() << std::endl;
        }
        points += n;
        ++pairs;
    }
    RecordProperty("pairs", pairs);
    RecordProperty("points", points);
    std::cout << a->name.toStdString() << ": " << pairs << " pairs, " << points << " pause points, "
              << clock.elapsed() << " ms" << std::endl;
}

// Another program holds the write lock of every file of the set (and of the
// set list) past this program's wait: each operation either writes nothing
// and says the set is busy in the users' words, or (a reader) goes through
// without writing; a reader always does. Never a success that stored nothing it meant to, never a
// text that blames the clerk's data. The server's records wait in its journal.
TEST_P(Interleaving, AWriteMetByAnotherProgramsHeldLockSaysTheSetIsBusy)
{
    const Operation* a = findOperation(QString::fromStdString(GetParam()));
    ASSERT_TRUE(a);
    const Result aloneRun = alone(*a);
    reset();
    const Result before = now();
    std::vector<std::unique_ptr<db::Database>> holders;
    std::vector<std::unique_ptr<db::Transaction>> held;
    for (db::Database* d : {&shell::mainDb(), &shell::productDb(), &shell::baseDb()}) {
        d->exec(QStringLiteral("PRAGMA busy_timeout = 100"));
        holders.push_back(std::make_unique<db::Database>(d->path()));
        held.push_back(std::make_unique<db::Transaction>(*holders.back()));
    }
    fx.messages().clear();
    const Outcome out = a->run();
    held.clear();
    holders.clear();
    const std::string what = QStringLiteral("A %1 alone: %2; under the lock: %3\n")
                                 .arg(a->name, aloneRun.a.describe(), out.describe())
                                 .toStdString();
    EXPECT_EQ(differences(now(), before), QString()) << what << "stored under another program's write lock";
    if (a->reads) {
        EXPECT_EQ(out.status, QStringLiteral("done")) << what << "a query waited for another program's write lock";
    }
    if (out.status == QLatin1String("done")) {
        // Only a reader may go through: a writer that answers done has stored nothing.
        EXPECT_EQ(differences(aloneRun, before), QString()) << what << "answered done, storing nothing of its own";
    } else if (!a->ofServer) {
        // What the clerk read: the boxes the window put up, or its refusal.
        const QStringList read = fx.messages().texts() << out.text;
        EXPECT_TRUE(std::any_of(read.begin(), read.end(), [](const QString& t) { return t.contains(QStringLiteral("账套正被另一个程序写入")); }))
            << what << "boxes: " << read.join(u'|').toStdString();
    }
}

// CI's sample of the table runs every operation as the first program.
TEST(InterleavingPairs, CiRunsEveryOperationAgainstAPartnerOfTheTable)
{
    for (const Operation& o : operations()) {
        const auto it = ciPairs().find(o.name);
        EXPECT_TRUE(it != ciPairs().end() && !it->second.isEmpty()) << o.name.toStdString() << " has no partner in CI";
        if (it == ciPairs().end()) continue;
        for (const QString& b : it->second) EXPECT_TRUE(findOperation(b)) << o.name.toStdString() << ": no row " << b.toStdString();
    }
}

std::vector<std::string> operationNames()
{
    std::vector<std::string> names;
    for (const Operation& o : operations()) names.push_back(o.name.toStdString());
    return names;
}

INSTANTIATE_TEST_SUITE_P(Operations, Interleaving, ::testing::ValuesIn(operationNames()),
                         [](const auto& info) {
                             std::string n = info.param;
                             std::replace(n.begin(), n.end(), '-', '_');
                             return n;
                         });

} // namespace
