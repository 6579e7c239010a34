// The scanned-file import of an n-line collector file into one purchase
// (n = 10,000 and 100,000), and the purchase combined query over 500,000
// and 1,000,000 lines, each against the bare SQL that makes the same rows in
// one transaction (statements prepared once, values bound, no layers). Each
// side runs to its commit from the same data, and the tables both wrote are
// compared after the first round.
// The query window's first screen (the run, then the grid's
// model reading its first chunk and formatting one screen of cells) is set
// beside the bare run and the bare SELECT of that first chunk.
// The log-in (the main window's check and compaction of
// both databases) is set beside the bare opening of the two files.
//
//   tovalin-bench-import-query [--benchmark_...]
// prints ours_ms, bare_ms and ratio (ours / bare) per benchmark.
#include "bench/bare_segments.h"
#include "bench/compare.h"
#include "bench/generator.h"
#include "documents/collector_file.h"
#include "documents/combined_query.h"
#include "documents/document_service.h"
#include "documents/import_kinds.h"
#include "documents/purchase.h"
#include "documents/query_kinds.h"
#include "documents/import_service.h"
#include "platform/db/database.h"
#include "platform/db/files.h"
#include "platform/db/query_model.h"
#include "shell/connections.h"
#include "shell/gridcells.h"
#include "shell/module1.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <memory>

using namespace documents;

namespace {

constexpr int kArticles = 10000;
constexpr int kLinesPerHead = 100;
const QDate kToday(2026, 6, 1);

struct World {
    QTemporaryDir dir;
    QString file;      // the collector file
    qint64 target = 0; // the purchase the file is imported into

    explicit World(int lines)
    {
        const int heads = lines / kLinesPerHead, kFileLines = lines;
        shell::setProgramFolder(dir.path());
        const auto files = db::createAccountSetFiles(dir.path(), "bench");
        bench::Volume v;
        v.articles = kArticles;
        bench::generateMasterData(files.mainDb, files.productDb, 1, v);
        shell::enterAccountSet("bench");
        db::Database& main = shell::mainDb();
        const auto barcodes = shell::productDb().rows("SELECT Barcode FROM bar ORDER BY Barcode");

        // The file: every barcode scanned ten times, as a named line, blank
        // repeats and party lines, as the collectors write them.
        QString text;
        for (int i = 0; i < kFileLines; ++i) {
            const QString b = barcodes[size_t((i / 10) % barcodes.size())].at(0).toString();
            switch (i % 10) {
            case 0: text += QStringLiteral("货架%1,%2\r\n").arg(i % 97).arg(b); break;
            case 5: text += QStringLiteral("r,1,x,%1,\r\n").arg(b); break;
            default: text += QStringLiteral("\r\n"); break;
            }
        }
        file = dir.filePath("scan.txt");
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        QStringEncoder gbk("GB18030");
        f.write(gbk.encode(text));
        f.close();

        DocumentService svc(main, shell::productDb(), purchaseKind());
        db::Transaction tx(main);
        target = svc.vNewDocument(kToday);
        svc.setParty(target, "1|x");
        // Half the barcodes already have a line in the target document.
        for (int i = 0; i < kArticles; i += 2)
            main.exec("INSERT INTO cycg_input (no1, barcode, idname, price, amount1, summoneny) VALUES (?, ?, '1', 8, 1, 8)",
                      {QString::number(target), barcodes[size_t(i)].at(0)});
        // Heads over three months and four suppliers, half of them posted.
        for (int h = 0; h < heads; ++h) {
            const qint64 no1 = main.run("INSERT INTO cycg_head (table1, date, saler_id, flag) VALUES (?, ?, ?, ?)",
                                        {QStringLiteral("GSJH%1").arg(h + 10, 5, 10, QLatin1Char('0')),
                                         QStringLiteral("2026-0%1-%2").arg(3 + h % 3).arg(10 + h % 18),
                                         QString::number(1 + h % 4), h % 2 ? QVariant(QStringLiteral("是")) : QVariant()})
                                   .lastInsertId.toLongLong();
            for (int l = 0; l < kLinesPerHead; ++l) {
                const QVariant b = barcodes[size_t((h * kLinesPerHead + l) % barcodes.size())].at(0);
                main.run("INSERT INTO cycg_input (no1, barcode, idname, price, amount1, summoneny, m_huohao, m_sehao) "
                         "VALUES (?, ?, ?, 10, 2, 20, 'x', 'c')",
                         {QString::number(no1), b, QString::number(1 + h % 4)});
            }
        }
        tx.commit();
    }
};

World& world(int lines) { return bench::worldOf<World>(lines); }

// ---------------------------------------------------------------------------
// The bare SQL

QSqlQuery prepare(db::Database& db, const char* sql)
{
    QSqlQuery q(db.handle());
    q.prepare(QString::fromUtf8(sql));
    return q;
}

void run(QSqlQuery& q, const QVariantList& args)
{
    for (int i = 0; i < args.size(); ++i) q.bindValue(i, args[i]);
    if (!q.exec()) throw std::runtime_error(q.lastError().text().toStdString());
}


// The file's readings counted per barcode, in order of first reading, each
// with the spelling and remark of its first reading (as the import merges
// them: barcodes compare as the tables do, ASCII letters without case).
std::vector<std::tuple<QString, QString, double>> countReadings(const QStringList& lines)
{
    CollectorParser parser;
    QHash<QString, int> index;
    std::vector<std::tuple<QString, QString, double>> counts;
    for (const QString& line : lines) {
        const CollectorReading r = parser.read(line);
        QString key = r.barcode;
        for (QChar& c : key)
            if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
        if (auto it = index.find(key); it != index.end()) {
            std::get<2>(counts[size_t(*it)]) += 1;
            continue;
        }
        index.insert(key, int(counts.size()));
        counts.emplace_back(r.barcode, r.remark, 1);
    }
    return counts;
}

// The same rows as the import: scratch counts, then the document's lines
// with their article texts.
void bareImport(const QString& path, qint64 no1)
{
    db::Database& main = shell::mainDb();
    db::Database& product = shell::productDb();
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    const QStringList lines = collectorLines(f.readAll());
    QSqlQuery article = prepare(product, "SELECT Name, Price FROM bar WHERE Barcode = ?");
    QSqlQuery clear = prepare(main, "DELETE FROM company_padian");
    QSqlQuery scratch = prepare(main, "INSERT INTO company_padian (barcode, memo, amount) VALUES (?, ?, ?)");
    QSqlQuery findLine = prepare(main, "SELECT rowid, price, amount1 FROM cycg_input WHERE no1 = ? AND barcode = ? LIMIT 1");
    // Both a new and a merged line carry the article's name and segment texts.
    bench::BareSegments segments(main);
    const QString texts = QStringList(QStringList{"m_huohao"} + segments.columns()).join(u',');
    const QString marks = QStringLiteral(", ?").repeated(segments.columns().size() + 1);
    QSqlQuery setLine(main.handle()), addLine(main.handle());
    setLine.prepare(QStringLiteral("UPDATE cycg_input SET (amount1, summoneny, %1) = (?, ?%2) WHERE rowid = ?").arg(texts, marks));
    addLine.prepare(QStringLiteral("INSERT INTO cycg_input (no1, barcode, idname, amount1, price, summoneny, %1) "
                                   "VALUES (?, ?, '1', ?, ?, ?%2)")
                        .arg(texts, marks));
    run(clear, {});
    const std::vector<std::tuple<QString, QString, double>> counts = countReadings(lines);
    const QString no = QString::number(no1);
    for (const auto& [barcode, memo, amount] : counts) run(scratch, {barcode, memo, amount});
    for (const auto& [barcode, memo, amount] : counts) {
        run(article, {barcode});
        article.next();
        const QVariantList attributes = QVariantList{article.value(0).toString().trimmed()} + segments.memos(barcode);
        const double price = article.value(1).toString().toDouble();
        article.finish();
        run(findLine, {no, barcode});
        if (findLine.next()) {
            const QVariant rowid = findLine.value(0);
            const double p = findLine.value(1).toDouble(), q = findLine.value(2).toDouble() + amount;
            findLine.finish();
            run(setLine, QVariantList{q, p * q} + attributes + QVariantList{rowid});
        } else {
            findLine.finish();
            run(addLine, QVariantList{no, barcode, amount, price, price * amount} + attributes);
        }
    }
}

// The same rows set-wise: the file's counts into the scratch table, then
// one UPDATE of the document's first line of each barcode it holds and one
// INSERT of the others, article and segment texts joined in (a purchase
// holds no pending).
void setBasedImport(const QString& path, qint64 no1)
{
    db::Database& main = shell::mainDb();
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    const QStringList lines = collectorLines(f.readAll());
    const std::vector<std::tuple<QString, QString, double>> counts = countReadings(lines);
    main.run("ATTACH DATABASE ? AS p", {shell::productDb().path()});
    bench::BareSegments segments(main);
    const bench::BareSegments::Joined texts = segments.joined("c.barcode");
    const QString columns = QStringList(QStringList{"m_huohao"} + segments.columns()).join(u',');
    const QString no = QString::number(no1);
    {
        db::Transaction tx(main);
        main.run("DELETE FROM company_padian");
        QSqlQuery scratch = prepare(main, "INSERT INTO company_padian (barcode, memo, amount) VALUES (?, ?, ?)");
        for (const auto& [barcode, memo, amount] : counts) run(scratch, {barcode, memo, amount});
        const QString counted = QStringLiteral("SELECT c.rowid r, c.barcode, c.amount, CAST(b.Price AS REAL) price, "
                                               "trim(b.Name) name%1 FROM company_padian c "
                                               "JOIN p.bar b ON b.rowid = (SELECT rowid FROM p.bar WHERE Barcode = c.barcode "
                                               "ORDER BY rowid LIMIT 1)%2")
                                    .arg(texts.select, texts.joins);
        QStringList texted{"x.name"};
        for (const QString& c : segments.columns()) texted << QStringLiteral("x.") + c;
        main.run(QStringLiteral("UPDATE cycg_input SET (amount1, summoneny, %1) = (cycg_input.amount1 + x.amount, "
                                "cycg_input.price * (cycg_input.amount1 + x.amount), %2) FROM (%3) x "
                                "WHERE cycg_input.rowid = (SELECT min(l.rowid) FROM cycg_input l WHERE l.no1 = ? "
                                "AND l.barcode = x.barcode)")
                     .arg(columns, texted.join(u','), counted),
                 {no});
        main.run(QStringLiteral("INSERT INTO cycg_input (no1, barcode, idname, amount1, price, summoneny, %1) "
                                "SELECT ?, x.barcode, '1', x.amount, x.price, x.price * x.amount, %2 FROM (%3) x "
                                "WHERE NOT EXISTS (SELECT 1 FROM cycg_input l WHERE l.no1 = ? AND l.barcode = x.barcode) "
                                "ORDER BY x.r")
                     .arg(columns, texted.join(u','), counted),
                 {no, no});
        tx.commit();
    }
    main.run("DETACH DATABASE p");
}

// The same work-table rows and totals as the combined query with blank
// criteria and "全部": one statement joining heads, lines and suppliers.
void bareQuery()
{
    db::Database& main = shell::mainDb();
    QSqlQuery clear = prepare(main, "DELETE FROM cg_query");
    QSqlQuery fill = prepare(main,
                             "INSERT INTO cg_query SELECT l.*, h.date, coalesce(trim(s.name), '') FROM cycg_head h "
                             "JOIN cycg_input l ON l.no1 = CAST(h.no1 AS TEXT) "
                             "LEFT JOIN supplier_base s ON s.supplier_id = CAST(h.saler_id AS INTEGER)");
    QSqlQuery sums = prepare(main, "SELECT sum(amount1), sum(summoneny) FROM cg_query");
    run(clear, {});
    run(fill, {});
    run(sums, {});
    sums.next();
    benchmark::DoNotOptimize(sums.value(0));
}

// The rows of one screen of the grid: what a user sees before scrolling.
constexpr int kScreenRows = 40;

// The bare SELECT of the grid's first chunk in barcode order, every cell read.
void bareFirstScreen(const QStringList& fields)
{
    QSqlQuery q(shell::mainDb().handle());
    q.prepare(QStringLiteral("SELECT %1 FROM cg_query ORDER BY barcode ASC LIMIT ?").arg(fields.join(u',')));
    run(q, {db::QueryModel::kChunk});
    while (q.next())
        for (int c = 0; c < fields.size(); ++c) benchmark::DoNotOptimize(q.value(c));
}

// ---------------------------------------------------------------------------

using bench::compare;

void BM_ImportCollectorFile(benchmark::State& state)
{
    World& w = world(int(state.range(0)));
    ImportService svc(shell::mainDb(), shell::productDb());
    const ImportKind& kind = *findImportKind("companyin");
    compare(state, bench::Sides{[&] {
                                    if (svc.run(kind, w.file, w.target).status != ImportResult::Status::Completed)
                                        throw std::runtime_error("import failed");
                                },
                                [&] { bareImport(w.file, w.target); },
                                [&] { setBasedImport(w.file, w.target); },
                                bench::everyTable(),
                                true,
                                false,
                                true});
}

void BM_CombinedQuery(benchmark::State& state)
{
    world(int(state.range(0)));
    CombinedQueryService svc(shell::mainDb(), purchaseQueryKind());
    QueryCriteria all;
    all.posted = QStringLiteral("全部");
    compare(
        state,
        [&] {
            svc.run(all);
            benchmark::DoNotOptimize(svc.totals());
        },
        [] { bareQuery(); }, {QStringLiteral("cg_query")});
}

// The window's path to its first screen: the run with its totals, the grid's
// model counting the work table and reading one chunk, one screen formatted.
void BM_CombinedQueryFirstScreen(benchmark::State& state)
{
    world(int(state.range(0)));
    const QueryKind& kind = purchaseQueryKind();
    CombinedQueryService svc(shell::mainDb(), kind);
    QueryCriteria all;
    all.posted = QStringLiteral("全部");
    QStringList fields, captions;
    QList<CellFormat> formats;
    for (const auto& c : kind.grid) {
        fields << c.field;
        captions << c.caption;
        formats << c.format;
    }
    int held = 0;
    compare(
        state,
        [&] {
            svc.run(all);
            benchmark::DoNotOptimize(svc.totals());
            db::QueryModel model(shell::mainDb());
            model.setFormatter(shell::cellFormatter(formats));
            model.setQuery(fields, captions, kind.workTable, {}, QStringLiteral("barcode ASC"));
            for (int r = 0; r < kScreenRows && r < model.rowCount(); ++r)
                for (int c = 0; c < model.columnCount(); ++c) benchmark::DoNotOptimize(model.index(r, c).data());
            held = model.rowCount();
        },
        [&] {
            bareQuery();
            bareFirstScreen(fields);
        },
        {QStringLiteral("cg_query")});
    state.counters["rows_held"] = held;
}

// The main window's start-up work on the databases against opening both
// files and reading from each.
void BM_LogIn(benchmark::State& state)
{
    world(int(state.range(0)));
    const Module1& m = module1();
    auto seconds = [](const std::function<void()>& work) {
        const auto t0 = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    };
    double oursTotal = 0, bareTotal = 0;
    int n = 0;
    for (auto _ : state) {
        const double o = seconds([] {
            if (!shell::maintainDatabases().isEmpty()) throw std::runtime_error("check failed");
            benchmark::DoNotOptimize(shell::mainDb().value("SELECT count(*) FROM cycg_head"));
            benchmark::DoNotOptimize(shell::productDb().value("SELECT count(*) FROM bar"));
        });
        shell::releaseDatabaseFiles();
        bareTotal += seconds([&] {
            db::Database main(m.gMainDbPath), product(m.gProductDbPath);
            benchmark::DoNotOptimize(main.value("SELECT count(*) FROM cycg_head"));
            benchmark::DoNotOptimize(product.value("SELECT count(*) FROM bar"));
        });
        state.SetIterationTime(o);
        oursTotal += o;
        ++n;
    }
    bench::setRatioCounters(state, oursTotal, bareTotal, n);
}

BENCHMARK(BM_ImportCollectorFile)->Apply(bench::postings)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CombinedQuery)->Apply(bench::queries)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CombinedQueryFirstScreen)->Apply(bench::queries)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LogIn)->Apply(bench::queries)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
