// The stock windows' bulk work against the bare SQL of the same row
// changes in one transaction, in a world of n barcodes:
// - a stocktaking of n counted barcodes against n statistics rows (book
//   fill, marks, totals), n = 10,000 and 100,000;
// - carrying n staging rows into company stock and the archive, half of
//   them new to stock, n = 10,000 and 100,000, also against a set-based
//   bare;
// - the company alarm run over n/5 stock rows with 2n sales lines in the
//   period, at 500,000 and 1,000,000 sales lines.
// Each side runs to its commit from the same data; the tables both wrote
// are compared.
//
//   tovalin-bench-kucun [--benchmark_...]
// prints ours_ms, bare_ms and ratio (ours / bare) per benchmark.
#include "bench/bare_segments.h"
#include "bench/compare.h"
#include "controls/stockalarm/advice.h"
#include "controls/stockalarm/rudivuzudctrl.h"
#include "platform/db/database.h"
#include "platform/db/files.h"
#include "shell/connections.h"
#include "shell/formats.h"
#include "shell/procedures.h"
#include "stock/opening_stock_service.h"
#include "stock/stock_window_alarm.h"
#include "stock/stock_window_dispatch.h"
#include "stock/stock_window_taking.h"

#include <QTemporaryDir>
#include <cmath>

using namespace stock;

namespace {

const QDate kToday(2026, 6, 30);

QString barcode(int i) { return QStringLiteral("B%1").arg(i, 7, 10, QLatin1Char('0')); }

struct World {
    QTemporaryDir dir;

    explicit World(int n)
    {
        const int kTaking = n, kCarry = n, kStock = n / 5, kSalesLines = 2 * n;
        shell::setProgramFolder(dir.path());
        db::createAccountSetFiles(dir.path(), "bench");
        shell::enterAccountSet("bench");
        db::Database& main = shell::mainDb();
        db::Database& product = shell::productDb();
        {
            db::Transaction tx(product);
            for (int i = 0; i < kCarry; ++i)
                product.run("INSERT INTO bar (Barcode, Name, Price) VALUES (?, ?, 10)", {barcode(i), QStringLiteral("品名")});
            tx.commit();
        }
        db::Transaction tx(main);
        main.run("INSERT INTO config (barcodelen, chima, chimalen, sehao, sehaolen) VALUES (8, 2, 2, 4, 2)");
        // Stocktaking: every barcode booked and counted, a third of them off by one.
        for (int i = 0; i < kTaking; ++i) {
            main.run("INSERT INTO company_kc (barcode, amount1) VALUES (?, ?)", {barcode(i), 5});
            main.run("INSERT INTO company_padian (barcode, amount, memo) VALUES (?, ?, 'x')", {barcode(i), 5 + i % 3 - 1});
        }
        // Carry: staging for every barcode, stock for the even ones.
        for (int i = 0; i < kCarry; ++i) {
            main.run("INSERT INTO company_init_kc (barcode, price, amount1, summoneny) VALUES (?, 10, 2, 20)", {barcode(i)});
            if (i % 2 == 0)
                main.run("INSERT INTO company_kc_body (no1, barcode, price, amount1, summoneny) VALUES ('1', ?, 8, 4, 32)",
                         {barcode(i)});
        }
        // Alarm: the first kStock stock rows have settings by the default row;
        // sales lines spread over them within the period.
        main.run("INSERT INTO setsafe_company (name, barcode, maxkucuen, safekucuen, dateprv, indate) "
                 "VALUES ('0', '0', 100, 5, 10, 20)");
        main.run("DELETE FROM company_kc_body WHERE rowid > ?", {kStock});
        for (int h = 1; h <= kSalesLines / 10; ++h) {
            main.run("INSERT INTO zhuangui_head (no1, flag, buydate) VALUES (?, '是', '2026-06-20')", {h});
            for (int l = 0; l < 10; ++l)
                main.run("INSERT INTO zhuangui_body (no1, barcode, amount1) VALUES (?, ?, 1)",
                         {QString::number(h), barcode(((h * 10 + l) % (kStock / 2)) * 2)});
        }
        tx.commit();
    }
};

World& world(int n) { return bench::worldOf<World>(n); }

// Both bares' book: each counted barcode's booked quantity by the barcode
// index, and booked barcodes nobody counted get a row of their own.
void bookFromStock(db::Database& main)
{
    main.run("UPDATE company_padian SET l_amount = (SELECT SUM(COALESCE(s.amount1, 0)) FROM company_kc s "
             "WHERE s.barcode = company_padian.barcode)");
    main.run("INSERT INTO company_padian (barcode, l_amount) SELECT barcode, SUM(COALESCE(amount1, 0)) "
             "FROM company_kc k WHERE NOT EXISTS (SELECT 1 FROM company_padian p WHERE p.barcode = k.barcode) "
             "GROUP BY barcode");
}

void BM_Stocktaking(benchmark::State& state)
{
    world(int(state.range(0)));
    db::Database& main = shell::mainDb();
    bench::compare(
        state, {[&] { benchmark::DoNotOptimize(Stocktaking(main, company_kc_form()).refresh()); },
        [&] {
            bookFromStock(main);
            main.run("UPDATE company_padian SET memo = '盘亏' WHERE amount < l_amount");
            main.run("UPDATE company_padian SET memo = '盘盈' WHERE amount > l_amount");
            main.run("UPDATE company_padian SET memo = 'ok' WHERE amount = l_amount");
            benchmark::DoNotOptimize(main.first("SELECT SUM(amount), SUM(l_amount) FROM company_padian"));
        },
        // Set-wise: the book by the barcode index in one UPDATE (faster here
        // than joining a grouped book), the missing rows, the marks in one pass.
        [&] {
            bookFromStock(main);
            main.run("UPDATE company_padian SET memo = CASE WHEN amount < l_amount THEN '盘亏' "
                     "WHEN amount > l_amount THEN '盘盈' ELSE 'ok' END WHERE amount IS NOT NULL AND l_amount IS NOT NULL");
            benchmark::DoNotOptimize(main.first("SELECT SUM(amount), SUM(l_amount) FROM company_padian"));
        },
        {QStringLiteral("company_padian")}});
}

// The carried rows' name and segment texts, as both carry bares find them:
// the price list's name ("unkown" without a row), the code tables' texts.
struct CarriedTexts {
    bench::BareSegments segments;
    QString columns; // m_huohao and the segments' columns, comma-separated

    explicit CarriedTexts(db::Database& main)
        : segments(main), columns(QStringList(QStringList{"m_huohao"} + segments.columns()).join(u','))
    {
    }
};

void BM_CarryIntoStock(benchmark::State& state)
{
    world(int(state.range(0)));
    db::Database& main = shell::mainDb();
    bench::compare(
        state,
        {[&] {
            const Said s = OpeningStock(main, shell::productDb(), company_in_kc(), kToday).carry();
            if (!s.ok()) state.SkipWithError(s.text.toStdString().c_str());
        },
        // Row by row: each staging row's name and texts looked up, its stock
        // row grown or made, its archive row written.
        [&] {
            CarriedTexts texts(main);
            const QString marks = QStringLiteral(", ?").repeated(texts.segments.columns().size() + 1);
            const QString makeRow = QStringLiteral("INSERT INTO company_kc_body (no1, barcode, price, amount1, summoneny, "
                                                   "%1) VALUES ('0', ?, ?, ?, ?%2)")
                                        .arg(texts.columns, marks);
            const QString archive = QStringLiteral("INSERT INTO company_init_kc_all (no1, barcode, price, amount1, "
                                                   "summoneny, rkdate, %1) VALUES ('0', ?, ?, ?, ?, '2026-06-30'%2)")
                                        .arg(texts.columns, marks);
            // The price list read in one read transaction, as the program reads it.
            QSqlDatabase product = shell::productDb().handle();
            product.transaction();
            QSqlQuery article(product);
            article.prepare("SELECT Name FROM bar WHERE Barcode = ?");
            for (const auto& r : main.rows("SELECT barcode, price, amount1, summoneny FROM company_init_kc ORDER BY rowid")) {
                article.bindValue(0, r[0]);
                article.exec();
                const QVariantList row = QVariantList{r[0], r[1], r[2], r[3],
                                                      article.next() ? article.value(0).toString().trimmed()
                                                                     : QStringLiteral("unkown")} +
                                         texts.segments.memos(r[0].toString());
                article.finish();
                if (main.run("UPDATE company_kc_body SET amount1 = amount1 + ?, summoneny = summoneny + ? "
                             "WHERE barcode = ?",
                             {r[2], r[3], r[0]})
                        .rowsAffected == 0)
                    main.run(makeRow, row);
                main.run(archive, row);
            }
            product.commit();
            main.run("DELETE FROM company_init_kc");
        },
        // Set-based: each row's name and texts joined once into a temporary
        // table in list order; the rows in stock grow, the others are made,
        // the archive takes every row.
        [&] {
            main.run("ATTACH DATABASE ? AS p", {shell::productDb().path()});
            {
                CarriedTexts texts(main);
                const bench::BareSegments::Joined segments = texts.segments.joined("c.barcode");
                db::Transaction tx(main);
                main.run(QStringLiteral("CREATE TEMP TABLE carried AS SELECT c.barcode, c.price, c.amount1, c.summoneny, "
                                        "CASE WHEN b.rowid IS NULL THEN 'unkown' ELSE trim(b.Name) END AS m_huohao%1 "
                                        "FROM company_init_kc c LEFT JOIN p.bar b ON b.Barcode = c.barcode%2 ORDER BY c.rowid")
                             .arg(segments.select, segments.joins));
                main.run("UPDATE company_kc_body SET amount1 = company_kc_body.amount1 + c.amount1, "
                         "summoneny = company_kc_body.summoneny + c.summoneny FROM company_init_kc c "
                         "WHERE company_kc_body.barcode = c.barcode");
                main.run(QStringLiteral("INSERT INTO company_kc_body (no1, barcode, price, amount1, summoneny, %1) "
                                        "SELECT '0', barcode, price, amount1, summoneny, %1 FROM carried c "
                                        "WHERE NOT EXISTS (SELECT 1 FROM company_kc_body s WHERE s.barcode = c.barcode) "
                                        "ORDER BY rowid")
                             .arg(texts.columns));
                main.run(QStringLiteral("INSERT INTO company_init_kc_all (no1, barcode, price, amount1, summoneny, rkdate, "
                                        "%1) SELECT '0', barcode, price, amount1, summoneny, '2026-06-30', %1 "
                                        "FROM carried ORDER BY rowid")
                             .arg(texts.columns));
                main.run("DELETE FROM company_init_kc");
                main.run("DROP TABLE carried");
                tx.commit();
            }
            main.run("DETACH DATABASE p");
        },
        {QStringLiteral("company_kc_body"), QStringLiteral("company_init_kc_all"), QStringLiteral("company_init_kc")},
        true, false, true});
}

// Argument: sales lines.
void BM_AlarmRun(benchmark::State& state)
{
    world(int(state.range(0) / 2));
    db::Database& main = shell::mainDb();
    stockalarm::CRudivuzudCtrl control;
    DispatchedAlarm alarm(control);
    bench::compare(
        state, [&] { benchmark::DoNotOptimize(AlarmRun(main, company_kc_form(), kToday).run(alarm).alarms); },
        [&] {
            main.run("DELETE FROM safequery");
            const auto rows = main.rows(
                "SELECT s.barcode, s.amount1, COALESCE(q.sold, 0) FROM company_kc_body s LEFT JOIN "
                "(SELECT l.barcode b, SUM(l.amount1) sold FROM zhuangui_head h JOIN zhuangui_body l "
                "ON l.no1 = CAST(h.no1 AS TEXT) WHERE h.flag <> '' AND h.buydate >= '2026-05-31' GROUP BY l.barcode) q "
                "ON q.b = s.barcode");
            stockalarm::AdviceCalc calc;
            for (const auto& r : rows) {
                const stockalarm::Figures f{r[1].toInt(), 5, 100, 10, 20, 30, r[2].toInt()};
                const int advice = calc.advanceInNumber(f);
                if (calc.alarmFlag())
                    main.run("INSERT INTO safequery (name, barcode, advanceshu, nowshu, maxshu, safeshu, saleshu) "
                             "VALUES ('公司库存', ?, ?, ?, 100, 5, ?)",
                             {r[0], advice, r[1], r[2]});
            }
        },
        {QStringLiteral("safequery")});
}

} // namespace

BENCHMARK(BM_Stocktaking)->Apply(bench::postings)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CarryIntoStock)->Apply(bench::postings)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AlarmRun)->Apply(bench::queries)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
