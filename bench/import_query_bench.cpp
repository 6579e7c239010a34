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
#include <QStringEncoder>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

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
        // Articles whose barcodes hold letters, in capitals: the file
        // scans some of them in small letters.
        {
            db::Database& product = shell::productDb();
            db::Transaction tx(product);
            for (int i = 0; i < kArticles / 10; ++i)
                product.run("INSERT INTO bar (Barcode, Name, Price, costprice) VALUES (?, '字母款', '25', '9')",
                            {QStringLiteral("QX%1A").arg(i, 5, 10, QLatin1Char('0'))});
            tx.commit();
        }
        const auto barcodes = shell::productDb().rows("SELECT Barcode FROM bar ORDER BY Barcode");

        // The file: every barcode scanned ten times, as a named line, blank
        // repeats and party lines, as the collectors write them; a barcode
        // with letters scanned in small letters as often as in capitals;
        // now and then a barcode the price list lacks, in digits or not.
        QString text;
        for (int i = 0; i < kFileLines; ++i) {
            QString b = barcodes[size_t((i / 10) % barcodes.size())].at(0).toString();
            if (i % 20 == 5) b = b.toLower();
            if (i % 70 == 30) b = QStringLiteral("99%1").arg(i);
            if (i % 90 == 40) b = QStringLiteral("zz-%1").arg(i % 500);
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

// A collector file read as its format says: lines end at CR LF or CR, each
// trimmed of blanks; by its count of commas a line is a repeat (none, or
// only a leading one), remark and barcode (1 to 3), or remark, party,
// ignored, barcode (4 or more: only the first four count). Every line is one
// piece of the barcode it names or repeats. The pieces are counted per
// barcode in order of first reading, barcodes compared as the scratch
// table compares them (ASCII letters without case), each with the remark
// of its first reading.
struct Counted {
    std::string barcode, remark;
    double pieces;
};

std::vector<Counted> countPieces(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    QStringDecoder decode("GB18030");
    const QString text = decode(f.readAll());
    std::vector<Counted> out;
    QHash<QString, size_t> index;
    QString barcode, remark;
    qsizetype at = 0;
    while (at < text.size()) {
        qsizetype end = text.indexOf(u'\r', at);
        if (end < 0) end = text.size();
        const QString line = text.mid(at, end - at).trimmed();
        at = end + (end + 1 < text.size() && text[end + 1] == u'\n' ? 2 : 1);
        QStringList fields = line.split(u',');
        const qsizetype commas = fields.size() - 1;
        if (commas > 4) fields = fields.mid(0, 4) << QStringList(fields.mid(4)).join(u',');
        const bool repeat = commas == 0 || (commas == 1 && line.startsWith(u','));
        if (!repeat) {
            remark = fields[0].trimmed();
            barcode = (commas >= 4 ? fields[3] : fields[1]).trimmed();
        }
        QString key = barcode;
        for (QChar& c : key)
            if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
        if (const auto it = index.find(key); it != index.end()) {
            out[*it].pieces += 1;
            continue;
        }
        index.insert(key, out.size());
        out.push_back({barcode.toStdString(), remark.toStdString(), 1});
    }
    return out;
}

// The document's supplier as its lines carry it: the head's saler_id
// trimmed, Null when there is none.
std::optional<std::string> headSupplier(bench::lite::Connection& c, qint64 no1)
{
    bench::lite::Statement head = c.prepare("SELECT trim(saler_id) FROM cycg_head WHERE no1 = ?1");
    std::optional<std::string> id;
    if (head.first(int64_t(no1)) && !head.null(0) && !head.text(0).empty()) id = head.text(0);
    head.done();
    return id;
}

// The counts' mark, as the import leaves it: this program filled them
// (platform/db/scratch.h).
void markCountsFilled(bench::lite::Connection& c)
{
    c.run("INSERT INTO scratch_fill (scratch, program) VALUES ('company_padian', ?1) "
          "ON CONFLICT (scratch) DO UPDATE SET program = excluded.program",
          db::thisProgram().toStdString());
}

// The same rows as the import: the scratch rows of the counted barcodes
// the price list holds, then per scratch row the document's line of its
// barcode grown, or a line added with the article's price. Either way the
// line carries the head's supplier and the article's name and segment
// texts, as a typed line does.
void bareImport(const std::string& mainPath, const std::string& productPath, const QString& file, qint64 no1)
{
    bench::lite::Connection c(mainPath), product(productPath);
    bench::BareSegments segments(c);
    std::string marks, sets;
    for (size_t i = 0; i < segments.columns().size(); ++i) {
        marks += ", ?" + std::to_string(8 + i);
        sets += ", " + segments.columns()[i] + " = ?" + std::to_string(8 + i);
    }
    const std::string no = std::to_string(no1);
    bench::lite::inTransaction(c, [&] {
        const std::optional<std::string> supplier = headSupplier(c, no1);
        bench::lite::Statement article = product.prepare("SELECT Price, Name FROM bar WHERE Barcode = ?1 LIMIT 1");
        bench::lite::Statement scratch = c.prepare("INSERT INTO company_padian (barcode, memo, amount) VALUES (?1, ?2, ?3)");
        bench::lite::Statement rows = c.prepare("SELECT barcode, amount FROM company_padian ORDER BY rowid");
        bench::lite::Statement line = c.prepare("SELECT rowid, price, amount1 FROM cycg_input WHERE no1 = ?1 AND barcode = ?2 LIMIT 1");
        bench::lite::Statement grow = c.prepare("UPDATE cycg_input SET amount1 = ?1, summoneny = ?2, idname = ?3, m_huohao = ?4" +
                                                sets + " WHERE rowid = ?5");
        bench::lite::Statement add = c.prepare("INSERT INTO cycg_input (no1, barcode, amount1, price, summoneny, idname, m_huohao" +
                                               segments.list() + ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7" + marks + ")");
        c.exec("DELETE FROM company_padian");
        markCountsFilled(c);
        product.exec("BEGIN");
        for (const Counted& k : countPieces(file)) {
            const bool known = article.first(k.barcode);
            article.done();
            if (known) scratch.run(k.barcode, k.remark, k.pieces);
        }
        rows.bind();
        while (rows.step()) {
            const std::string barcode = rows.text(0);
            const double pieces = rows.real(1);
            if (!article.first(barcode)) continue;
            bench::lite::Statement* write = &add;
            if (line.first(no, barcode)) {
                const int64_t rowid = line.integer(0);
                const double price = line.real(1), amount = line.real(2) + pieces;
                line.done();
                grow.bind(amount, price * amount, supplier, article.cell(1), rowid);
                write = &grow;
            } else {
                const double price = article.real(0);
                add.bind(no, barcode, pieces, article.cell(0), price * pieces, supplier, article.cell(1));
            }
            int i = 8;
            for (const auto& t : segments.memos(barcode)) write->set(i++, t);
            while (write->step()) {
            }
            article.done();
        }
        product.exec("COMMIT");
    });
}

// The same rows set-wise: the counted barcodes into the scratch table,
// then one UPDATE of the document's first line of each barcode it holds
// and one INSERT of the others, the price list and segment texts joined in.
void setBasedImport(const std::string& mainPath, const std::string& productPath, const QString& file, qint64 no1)
{
    bench::lite::Connection c(mainPath);
    c.run("ATTACH DATABASE ?1 AS p", productPath);
    bench::BareSegments segments(c);
    const bench::BareSegments::Joined texts = segments.joined("x.barcode");
    const std::string no = std::to_string(no1);
    const std::string article = " JOIN p.bar b ON b.rowid = (SELECT rowid FROM p.bar WHERE Barcode = x.barcode LIMIT 1)";
    bench::lite::inTransaction(c, [&] {
        const std::optional<std::string> supplier = headSupplier(c, no1);
        segments.codes(c);
        c.exec("DELETE FROM company_padian");
        markCountsFilled(c);
        bench::lite::Statement scratch = c.prepare("INSERT INTO company_padian (barcode, memo, amount) SELECT ?1, ?2, ?3 "
                                                   "WHERE EXISTS (SELECT 1 FROM p.bar WHERE Barcode = ?1)");
        for (const Counted& k : countPieces(file)) scratch.run(k.barcode, k.remark, k.pieces);
        c.exec("CREATE TEMP TABLE counted AS SELECT c.rowid AS r, c.barcode, c.amount, "
               "(SELECT min(l.rowid) FROM cycg_input l WHERE l.no1 = '" + no + "' AND l.barcode = c.barcode) AS line "
               "FROM company_padian c ORDER BY c.rowid");
        c.run("UPDATE cycg_input SET amount1 = cycg_input.amount1 + x.amount, summoneny = cycg_input.price * "
              "(cycg_input.amount1 + x.amount), idname = ?1, m_huohao = b.Name" + texts.set +
                  " FROM temp.counted x" + article + texts.joins + " WHERE cycg_input.rowid = x.line",
              supplier);
        c.run("INSERT INTO cycg_input (no1, barcode, amount1, price, summoneny, idname, m_huohao" + segments.list() +
                  ") SELECT ?1, x.barcode, x.amount, b.Price, b.Price * x.amount, ?2, b.Name" + texts.select +
                  " FROM temp.counted x" + article + texts.joins + " WHERE x.line IS NULL ORDER BY x.r",
              no, supplier);
        c.exec("DROP TABLE temp.counted");
    });
}

// The same work-table rows and totals as the combined query with blank
// criteria and "全部": one statement, planned for speed: each head's
// stamps (its date, its supplier's name) worked out once, then the heads
// in order, each head's lines through the lines' index on their number.
void bareQuery(bench::lite::Connection& c)
{
    c.exec("DELETE FROM cg_query; WITH h AS MATERIALIZED (SELECT CAST(h.no1 AS TEXT) AS k, h.date, "
           "coalesce(trim(s.name), '') AS name FROM cycg_head h LEFT JOIN supplier_base s "
           "ON s.supplier_id = CAST(h.saler_id AS INTEGER) ORDER BY h.no1) "
           "INSERT INTO cg_query SELECT l.*, h.date, h.name FROM h CROSS JOIN cycg_input l ON l.no1 = h.k");
    benchmark::DoNotOptimize(c.number("SELECT total(amount1) + total(summoneny) FROM cg_query"));
}

// The rows of one screen of the grid: what a user sees before scrolling.
constexpr int kScreenRows = 40;

// The bare SELECT of the grid's first chunk in barcode order, every cell read.
void bareFirstScreen(bench::lite::Connection& c, const QStringList& fields)
{
    bench::lite::Statement q = c.prepare(QStringLiteral("SELECT %1 FROM cg_query ORDER BY barcode ASC LIMIT ?1")
                                             .arg(fields.join(u','))
                                             .toStdString());
    q.bind(int64_t(db::QueryModel::kChunk));
    while (q.step())
        for (int i = 0; i < q.columns(); ++i) benchmark::DoNotOptimize(q.text(i));
}

// ---------------------------------------------------------------------------

using bench::compare;

void BM_ImportCollectorFile(benchmark::State& state)
{
    World& w = world(int(state.range(0)));
    ImportService svc(shell::mainDb(), shell::productDb());
    const ImportKind& kind = *findImportKind("companyin");
    const std::string mainPath = bench::mainPath(), productPath = bench::productPath();
    compare(state, bench::Sides{[&] {
                                    if (svc.run(kind, w.file, w.target).status != ImportResult::Status::Completed)
                                        throw std::runtime_error("import failed");
                                },
                                [&] { bareImport(mainPath, productPath, w.file, w.target); },
                                [&] { setBasedImport(mainPath, productPath, w.file, w.target); },
                                bench::everyTable(),
                                true,
                                true,
                                true});
}

void BM_CombinedQuery(benchmark::State& state)
{
    world(int(state.range(0)));
    CombinedQueryService svc(shell::mainDb(), purchaseQueryKind());
    // The bare's connection stays open from round to round, as the program's
    // does: both read the lines through a warm page cache.
    bench::BareConnection bare(bench::mainPath(), {QStringLiteral("cg_query")});
    QueryCriteria all;
    all.posted = QStringLiteral("全部");
    compare(state, bench::withScratch(bench::Sides{[&] {
                                    svc.run(all);
                                    benchmark::DoNotOptimize(svc.totals());
                                },
                                [&] { bench::lite::inTransaction(bare, [&] { bareQuery(bare); }); },
                                {},
                                bench::everyTable(),
                                false,
                                true}, bare));
}

// The window's path to its first screen: the run with its totals, the grid's
// model counting the work table and reading one chunk, one screen formatted.
void BM_CombinedQueryFirstScreen(benchmark::State& state)
{
    world(int(state.range(0)));
    const QueryKind& kind = purchaseQueryKind();
    CombinedQueryService svc(shell::mainDb(), kind);
    // The bare's connection stays open from round to round, as the program's
    // does: both read the lines through a warm page cache.
    bench::BareConnection bare(bench::mainPath(), {QStringLiteral("cg_query")});
    QueryCriteria all;
    all.posted = QStringLiteral("全部");
    QStringList fields, captions;
    QList<CellFormat> formats;
    for (const auto& c : kind.source.grid) {
        fields << c.field;
        captions << c.caption;
        formats << c.format;
    }
    int held = 0;
    compare(state, bench::withScratch(bench::Sides{[&] {
            svc.run(all);
            benchmark::DoNotOptimize(svc.totals());
            db::QueryModel model(shell::mainDb());
            model.setFormatter(shell::cellFormatter(formats));
            model.setQuery(fields, captions, kind.source.workTable, {}, QStringLiteral("barcode ASC"));
            for (int r = 0; r < kScreenRows && r < model.rowCount(); ++r)
                for (int c = 0; c < model.columnCount(); ++c) benchmark::DoNotOptimize(model.index(r, c).data());
            held = model.rowCount();
        },
        [&] {
            bench::lite::inTransaction(bare, [&] { bareQuery(bare); });
            bareFirstScreen(bare, fields);
        },
        {}, bench::everyTable(), false, true}, bare));
    state.counters["rows_held"] = held;
}

// The main window's start-up work on the databases (compaction when a file
// has more than a fifth of its pages free, the check that goes with it)
// against opening both files and reading from each. With `spaced`, a
// year of documents (as many lines again as the world holds) was entered
// and deleted before: the compaction runs, and the bare does the same
// work in plain SQL (the free share read, the quick check, VACUUM).
void logIn(benchmark::State& state, bool spaced)
{
    world(int(state.range(0)));
    const Module1& m = module1();
    std::unique_ptr<bench::SavedWorld> original, withFreePages;
    if (spaced) {
        original = std::make_unique<bench::SavedWorld>();
        db::Database& main = shell::mainDb();
        db::Transaction tx(main);
        const qint64 offset = main.value("SELECT max(no1) FROM cycg_head").toLongLong();
        main.run("INSERT INTO cycg_head (no1, table1, date, saler_id, flag) SELECT no1 + ?, table1 || 'Y', "
                 "'2025-' || substr(date, 6), saler_id, flag FROM cycg_head",
                 {offset});
        main.run("INSERT INTO cycg_input SELECT CAST(CAST(no1 AS INTEGER) + ? AS TEXT), barcode, idname, price, amount1, "
                 "summoneny, m_huohao, m_year, m_month, m_type, m_ling, m_sehao, m_chima, m_define1, m_define2, m_define3 "
                 "FROM cycg_input",
                 {offset});
        tx.commit();
        db::Transaction gone(main);
        main.run("DELETE FROM cycg_input WHERE no1 IN (SELECT CAST(no1 AS TEXT) FROM cycg_head WHERE date < '2026')");
        main.run("DELETE FROM cycg_head WHERE date < '2026'");
        gone.commit();
        main.exec("PRAGMA wal_checkpoint(TRUNCATE)");
        const double pages = main.value("PRAGMA page_count").toDouble(), free = main.value("PRAGMA freelist_count").toDouble();
        state.counters["free_share"] = free / pages;
        withFreePages = std::make_unique<bench::SavedWorld>(QStringLiteral(".spaced"));
    }
    const std::string mainPath = m.gMainDbPath.toStdString(), productPath = m.gProductDbPath.toStdString();
    double oursTotal = 0, bareTotal = 0, oursCpu = 0, bareCpu = 0;
    std::vector<double> oursRounds, bareRounds;
    // Each side starts from the files as a real log-in finds them: no
    // connection open, no log. The program's connections from building the
    // world, or from the round before, are closed untimed, as the bare's
    // are: closing one writes its log back into the file and syncs it.
    const auto restored = [&] {
        if (withFreePages) {
            withFreePages->restore();
            withFreePages->flush();
        }
        shell::releaseDatabaseFiles();
    };
    const auto ours = [&] {
        restored();
        const double o = bench::seconds([] {
            if (!shell::maintainDatabases().isEmpty()) throw std::runtime_error("check failed");
            benchmark::DoNotOptimize(shell::mainDb().value("SELECT count(*) FROM cycg_head"));
            benchmark::DoNotOptimize(shell::productDb().value("SELECT count(*) FROM bar"));
        });
        oursCpu += bench::lastCpuSeconds();
        state.SetIterationTime(o);
        oursTotal += o;
        oursRounds.push_back(o);
    };
    const auto bare = [&] {
        restored();
        const double b = bench::seconds([&] {
            for (const std::string& path : {mainPath, productPath}) {
                bench::lite::Connection c(path);
                if (c.number("SELECT f.freelist_count * 5 > p.page_count FROM pragma_freelist_count f, pragma_page_count p") != 0) {
                    c.exec("PRAGMA quick_check");
                    c.exec("VACUUM");
                }
            }
            bench::lite::Connection main(mainPath), product(productPath);
            benchmark::DoNotOptimize(main.number("SELECT count(*) FROM cycg_head"));
            benchmark::DoNotOptimize(product.number("SELECT count(*) FROM bar"));
        });
        bareCpu += bench::lastCpuSeconds();
        bareTotal += b;
        bareRounds.push_back(b);
    };
    // Each side goes first in turn (four rounds: each order twice), so that
    // neither always meets the disk busy with the other's writes.
    int n = 0;
    for (auto _ : state) {
        if (n % 2 == 0) ours(), bare();
        else bare(), ours();
        ++n;
    }
    withFreePages.reset();
    original.reset();
    bench::setRatioCounters(state, oursTotal, bareTotal, n);
    bench::setCpuCounters(state, oursCpu, bareCpu, n);
    bench::setRoundCounters(state, oursRounds, bareRounds);
}

void BM_LogIn(benchmark::State& state) { logIn(state, false); }
void BM_LogInCompacting(benchmark::State& state) { logIn(state, true); }

// The check the main window starts in the background once it is up: the
// time from its start to its verdict on both files, against the quick
// check of each file on a connection of its own.
void BM_BackgroundCheck(benchmark::State& state)
{
    world(int(state.range(0)));
    const QStringList paths = shell::databaseFiles();
    const std::string mainPath = bench::mainPath(), productPath = bench::productPath();
    double oursTotal = 0, bareTotal = 0, oursCpu = 0, bareCpu = 0;
    int n = 0;
    for (auto _ : state) {
        shell::releaseDatabaseFiles();
        const double o = bench::seconds([&] {
            if (!shell::checkDatabases(paths).isEmpty()) throw std::runtime_error("check failed");
        });
        oursCpu += bench::lastCpuSeconds();
        bareTotal += bench::seconds([&] {
            for (const std::string& path : {mainPath, productPath}) {
                bench::lite::Connection c(path);
                bench::lite::Statement check = c.prepare("PRAGMA quick_check");
                check.bind();
                while (check.step())
                    if (check.text(0) != "ok") throw std::runtime_error("bare check failed");
            }
        });
        bareCpu += bench::lastCpuSeconds();
        state.SetIterationTime(o);
        oursTotal += o;
        ++n;
    }
    bench::setRatioCounters(state, oursTotal, bareTotal, n);
    bench::setCpuCounters(state, oursCpu, bareCpu, n);
}

BENCHMARK(BM_ImportCollectorFile)->Apply(bench::postings)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CombinedQuery)->Apply(bench::queries)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CombinedQueryFirstScreen)->Apply(bench::queries)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LogIn)->Apply(bench::queries)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LogInCompacting)->Apply(bench::queries)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_BackgroundCheck)->Apply(bench::queries)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
