// The posting benches' world (bench/documents_bench.cpp): a generated
// account set of a size, its rough documents made when a case first asks,
// and the comparison of a posting with its bares.
#pragma once

#include "bench/compare.h"
#include "bench/generator.h"
#include "bench/lite.h"
#include "documents/document_service.h"
#include "documents/purchase.h"
#include "platform/db/database.h"
#include "platform/db/files.h"
#include "shell/connections.h"
#include "testkit/books.h"

#include <QHash>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace docbench {

using namespace documents;
using bench::lite::Cell;
using bench::lite::Connection;
using bench::lite::Null;
using bench::lite::Statement;

const QDate kToday(2026, 6, 1);
const char* const kDay = "2026-06-01";

// ---------------------------------------------------------------------------
// The worlds

// A document made rough: every 25th line's barcode becomes an article new
// to the books spelled in capitals ("...K"; half of them in the price list
// with a cost), and a second line of it in small letters follows at the
// end; every 9th line takes `many` pieces, more than any stock row holds;
// and of every 5th line's barcode the rows of `missing` are deleted (each
// a table, or "table WHERE condition").
inline void roughen(const QString& lineTable, qint64 no1, double many, const QStringList& missing)
{
    db::Database& main = shell::mainDb();
    db::Database& product = shell::productDb();
    const QString no = QString::number(no1);
    db::Transaction tx(main);
    main.run(QStringLiteral("UPDATE %1 SET amount1 = ?, summoneny = price * ? WHERE no1 = ? AND rowid % 9 = 4").arg(lineTable),
             {many, many, no});
    const QString fifth = QStringLiteral("SELECT barcode FROM %1 WHERE no1 = ? AND rowid % 5 = 0").arg(lineTable);
    for (const QString& t : missing) {
        const QString where = t.contains(u' ') ? t.section(QStringLiteral(" WHERE "), 1) + QStringLiteral(" AND ") : QString();
        main.run(QStringLiteral("DELETE FROM %1 WHERE %2barcode IN (%3)").arg(t.section(u' ', 0, 0), where, fifth), {no});
    }
    main.run(QStringLiteral("UPDATE %1 SET barcode = barcode || 'K' WHERE no1 = ? AND rowid % 25 = 7").arg(lineTable), {no});
    const auto made = main.rows(QStringLiteral("SELECT barcode FROM %1 WHERE no1 = ? AND rowid % 50 = 7").arg(lineTable), {no});
    main.run(QStringLiteral("CREATE TEMP TABLE twice AS SELECT * FROM %1 WHERE no1 = ? AND rowid % 25 = 7").arg(lineTable), {no});
    main.run("UPDATE temp.twice SET barcode = lower(barcode)");
    main.run(QStringLiteral("INSERT INTO %1 SELECT * FROM temp.twice").arg(lineTable));
    main.run("DROP TABLE temp.twice");
    tx.commit();
    db::Transaction ptx(product);
    for (const auto& r : made)
        product.run("INSERT OR IGNORE INTO bar (Barcode, Name, Price, costprice) VALUES (?, '新款', '30', '7.5')", {r.at(0)});
    ptx.commit();
}

struct World {
    QTemporaryDir dir;
    int lines = 0;
    qint64 unposted = 0; // a purchase of `lines` lines
    qint64 posted = 0;   // a purchase of `lines` other barcodes, posted
    QHash<QString, qint64> documents; // further documents, made when a case first asks

    explicit World(int n) : lines(n)
    {
        shell::setProgramFolder(dir.path());
        const auto files = db::createAccountSetFiles(dir.path(), "bench");
        bench::Volume v;
        v.articles = 2 * n;
        bench::generateMasterData(files.mainDb, files.productDb, 1, v);
        shell::enterAccountSet("bench");
        db::Database& main = shell::mainDb();
        DocumentService svc(main, shell::productDb(), purchaseKind());
        const auto barcodes = shell::productDb().rows("SELECT Barcode FROM bar ORDER BY Barcode LIMIT ?", {2 * n});
        db::Transaction tx(main);
        unposted = svc.vNewDocument(kToday);
        posted = svc.vNewDocument(kToday);
        for (int i = 0; i < 2 * n; ++i) {
            const QVariant b = barcodes[size_t(i)].at(0);
            const double q = 1 + i % 5, p = 10.0 + i % 7;
            // Lines as entry writes them (entry itself is not measured here).
            main.exec("INSERT INTO cycg_input (no1, barcode, idname, price, amount1, summoneny, m_huohao, m_sehao) "
                      "VALUES (?, ?, '1', ?, ?, ?, 'x', ?)",
                      {QString::number(i < n ? unposted : posted), b, p, q, p * q, i % 3 ? QVariant("c") : QVariant("")});
            // The books of the barcodes: stock, counter and cost, each
            // missing for some (the fifth roughen takes away aside).
            if (i % 7 != 3) main.exec("INSERT INTO company_kc_body (no1, barcode, price, amount1, summoneny) VALUES ('0', ?, 9, 4, 36)", {b});
            if (i % 11 != 5) main.exec("INSERT INTO company_amount (barcode, amountkc, amount1) VALUES (?, 4, 0)", {b});
            if (i % 13 != 6) main.exec("INSERT INTO price_table (barcode, price, amount1, date) VALUES (?, 9, 4, '2026-01-01')", {b});
        }
        tx.commit();
        // A purchase's rough lines give back 4 or 30 pieces: the cost's
        // quantity reaches 0 or goes below it.
        roughen("cycg_input", unposted, -4, {"company_kc_body", "company_amount", "price_table"});
        roughen("cycg_input", posted, -30, {"company_kc_body", "company_amount", "price_table"});
        svc.vPostDocument(posted, kToday);
        // After it was posted a fifth of its stock rows and counters went.
        db::Transaction gone(main);
        for (const char* t : {"company_kc_body", "company_amount"})
            main.run(QStringLiteral("DELETE FROM %1 WHERE barcode IN (SELECT barcode FROM cycg_input WHERE no1 = ? "
                                    "AND rowid % 5 = 2)")
                         .arg(QLatin1String(t)),
                     {QString::number(posted)});
        gone.commit();
    }
};

inline World* current = nullptr;

inline World& world(int lines)
{
    current = &bench::worldOf<World>(lines);
    return *current;
}
inline World& world() { return *current; }
inline int lineCount() { return world().lines; }

// The first n barcodes of the price list: the unposted purchase's.
inline std::vector<QVariantList> documentBarcodes()
{
    return shell::productDb().rows("SELECT Barcode FROM bar ORDER BY Barcode LIMIT ?", {lineCount()});
}

// A document of the current world, made by `make` the first time it is asked for.
inline qint64 document(const QString& name, const std::function<qint64()>& make)
{
    auto& docs = world().documents;
    if (!docs.contains(name)) docs.insert(name, make());
    return docs.value(name);
}

using Bare = std::function<void(const std::string& mainPath, const std::string& productPath)>;

// Our side and the bares of a posting, every table compared. The bares
// open their own connections and commit their own transactions.
// The CPU time a side spends on this thread, beside the wall time compare
// takes: on a machine others load, the wall time of one side can double
// while its CPU time stays put.
// A round's CPU time includes its commit's, not its wait for the disk.
struct CpuTime {
    std::vector<double> rounds;
    static double now()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
    }
    std::function<void()> timing(std::function<void()> work)
    {
        return [this, work = std::move(work)] {
            const double t0 = now();
            work();
            rounds.push_back(now() - t0);
        };
    }
    // The median round, as compare gives the wall times.
    double ms() const { return bench::median(rounds) * 1000; }
};

// `scratch`: the scratch tables the posting fills (bench::Sides::scratch).
inline void comparePosting(benchmark::State& state, const std::function<void()>& ours, const Bare& bare, const Bare& setBased,
                           const QStringList& scratch = {})
{
    const std::string mainPath = bench::mainPath(), productPath = bench::productPath();
    CpuTime oursCpu, bareCpu, setCpu;
    bench::Sides sides{oursCpu.timing(ours), bareCpu.timing([&] { bare(mainPath, productPath); }),
                       setCpu.timing([&] { setBased(mainPath, productPath); }), bench::everyTable(), true, true, true};
    sides.scratch = scratch;
    // The program's books after its posting are what the documents say.
    testkit::Books books;
    sides.before = [&] { books = testkit::Books::read(shell::mainDb()); };
    sides.after = [&] {
        const QString wrong = testkit::Books::read(shell::mainDb()).movedOtherwiseSince(books);
        return wrong.isEmpty() ? QString() : QStringLiteral("the books (ours): ") + wrong;
    };
    bench::compare(state, sides);
    state.counters["ours_cpu_ms"] = oursCpu.ms();
    state.counters["bare_cpu_ms"] = bareCpu.ms();
    state.counters["set_cpu_ms"] = setCpu.ms();
    if (bareCpu.ms() > 0) state.counters["cpu_ratio"] = oursCpu.ms() / bareCpu.ms();
    if (setCpu.ms() > 0) state.counters["set_cpu_ratio"] = oursCpu.ms() / setCpu.ms();
}

// A party's document of one kind posted by the program, its bare and its
// set-based bare: the sales, the returns from a party and the transfers.
template <class Table>
void postPartyDocument(benchmark::State& state, const Table& t, const DocumentFormMember& kind,
                       qint64 (*unposted)(const DocumentFormMember&, const Table&),
                       void (*bare)(const std::string&, const std::string&, qint64, const Table&),
                       void (*setBased)(const std::string&, const std::string&, qint64, const Table&))
{
    world(int(state.range(0)));
    const qint64 doc = unposted(kind, t);
    DocumentService svc(shell::mainDb(), shell::productDb(), kind);
    comparePosting(
        state, [&] { svc.vPostDocument(doc, kToday); },
        [&](const std::string& m, const std::string& p) { bare(m, p, doc, t); },
        [&](const std::string& m, const std::string& p) { setBased(m, p, doc, t); });
}

// The cases, each in its document's file; documents_bench.cpp registers them.
void BM_PostPurchase(benchmark::State& state);
void BM_PurchaseSetBares(benchmark::State& state);
void BM_ReversePurchase(benchmark::State& state);
void BM_PostDelivery(benchmark::State& state);
void BM_PostDistributorDelivery(benchmark::State& state);
void BM_PostEmployeePurchase(benchmark::State& state);
void BM_PostCompanyReturn(benchmark::State& state);
void BM_PostCounterSale(benchmark::State& state);
void BM_PostDistributorSale(benchmark::State& state);
void BM_PostCounterReturn(benchmark::State& state);
void BM_PostDistributorReturn(benchmark::State& state);
void BM_PostCounterTransfer(benchmark::State& state);
void BM_PostDistributorTransfer(benchmark::State& state);
void BM_PostTransferInTurns(benchmark::State& state);

} // namespace docbench
