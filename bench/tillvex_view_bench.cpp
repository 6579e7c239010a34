// The record view at scale against the bare SQL for the same rows:
//
//   build/bench/tillvex-bench-view            (1,000,000 Sale rows)
//   TILLVEX_VIEW_ROWS=100000 build/bench/tillvex-bench-view
//
// 销售记录, nothing ticked: every Sale row. first_screen_ms is the time from
// 查询 until the grid has drawn its first screen (rows read and shown); the
// bare reads the same screen's rows with one statement. all_found_ms is
// the time until the whole list is known (the grid is usable meanwhile).
// peak_mb is the process's peak resident memory after the runs: the rows
// are made by a child process, so it counts the view's work alone.
// VIP销售: 20,000 Sale_VIP rows, each naming one line, through the view
// until every line is found, and as the bare join reading the same rows.
#include "platform/db/database.h"
#include "platform/db/schema.h"
#include "pos_transfer/engine.h"
#include "pos_transfer/tillvexview.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kVipSales = 20000;

int saleRows()
{
    const int n = qEnvironmentVariableIntValue("TILLVEX_VIEW_ROWS");
    return n > 0 ? n : 1000000;
}

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

QString productDb() { return QDir(folder().path()).filePath(QStringLiteral("product.db")); }

void makeRows()
{
    const int sales = saleRows();
    db::Database d(productDb());
    db::applySchema(d, db::Template::Product);
    db::Transaction tx(d);
    for (int i = 0; i < sales; ++i)
        d.run(QStringLiteral("INSERT INTO Sale (Barcode, \"Date\", Name, nID, Number, Price, Discount, \"Sum\", Shop) "
                             "VALUES (?, ?, ?, ?, '1', '99', '1', '99', ?)"),
              {QStringLiteral("69%1").arg(i % 5000, 11, 10, QLatin1Char('0')),
               QStringLiteral("2026-12-%1 10:20:00").arg(1 + i % 28, 2, 10, QLatin1Char('0')), QStringLiteral("衬衫"), i,
               QStringLiteral("%1").arg(i % 20, 4, 10, QLatin1Char('0'))});
    for (int k = 0; k < kVipSales; ++k) {
        const int i = k * (sales / kVipSales);
        d.run(QStringLiteral("INSERT INTO Sale_VIP (Zh_No, ID, CardNo, Cent, \"Date\") VALUES (?, ?, ?, '1', '2026-12-16')"),
              {QStringLiteral("%1").arg(i % 20, 4, 10, QLatin1Char('0')), QString::number(i), QStringLiteral("V%1").arg(k % 300)});
    }
    tx.commit();
}

// In a child process, so that the making's page cache and buffers do not
// count in the view's peak memory.
bool makeWorld()
{
    if (!folder().isValid()) return false; // made here, so that the child fills the same folder
    const pid_t child = ::fork();
    if (child == 0) {
        makeRows();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    QFile ini(QDir(folder().path()).filePath(QStringLiteral("Vandrel.INI")));
    ini.open(QIODevice::WriteOnly);
    ini.write(QStringLiteral("[DATABASE]\nProductDatabase=%1\n").arg(productDb()).toUtf8());
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double peakMb()
{
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;
}

double seconds(const std::function<void()>& work)
{
    const auto t0 = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The bare statement, reading every column of its rows as text.
int bare(const QString& sql)
{
    int rows = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bare"));
        db.setDatabaseName(productDb());
        db.open();
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.exec(sql);
        while (q.next()) {
            for (int c = 0; c < 9; ++c) benchmark::DoNotOptimize(q.value(c).toString());
            ++rows;
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bare"));
    return rows;
}

void waitFor(const std::function<bool()>& done)
{
    while (!done()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

struct Shown {
    pos::Engine engine{folder().path()};
    pos::CTillvexView view{engine};
    Shown()
    {
        view.resize(1024, 700);
        view.show();
        QCoreApplication::processEvents();
    }
    // The rows the grid shows on its first screen.
    int screenRows() const { return view.grid()->viewport()->height() / view.grid()->rowHeight(0) + 1; }
};

void BM_SalesFirstScreen(benchmark::State& state)
{
    Shown s;
    double first = 0, all = 0, plain = 0;
    int n = 0, screen = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        s.view.OnQuery();
        waitFor([&] { return s.view.gridRows() > 1; });
        s.view.grid()->grab(); // draws the screen: its rows are read
        first += clock.nsecsElapsed() / 1e9;
        waitFor([&] { return !s.view.isQuerying(); });
        all += clock.nsecsElapsed() / 1e9;
        screen = s.screenRows();
        plain += seconds([&] {
            bare(QStringLiteral("SELECT Shop, nID, Barcode, Name, Price, Number, Discount, \"Sum\", \"Date\" FROM Sale "
                                "ORDER BY ID LIMIT %1")
                     .arg(screen));
        });
        if (s.view.gridRows() - 1 != saleRows()) state.SkipWithError("wrong number of rows");
        ++n;
    }
    state.counters["rows"] = saleRows();
    state.counters["screen_rows"] = screen;
    state.counters["first_screen_ms"] = first / n * 1000;
    state.counters["bare_ms"] = plain / n * 1000;
    state.counters["ratio"] = first / plain;
    state.counters["all_found_ms"] = all / n * 1000;
    state.counters["peak_mb"] = peakMb();
}
BENCHMARK(BM_SalesFirstScreen)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_VipSalesQuery(benchmark::State& state)
{
    Shown s;
    s.view.findChild<QAbstractButton*>(QStringLiteral("id1035"))->click();
    double ours = 0, plain = 0;
    int n = 0, rows = 0;
    for (auto _ : state) {
        ours += seconds([&] {
            s.view.OnQuery();
            waitFor([&] { return !s.view.isQuerying(); });
            s.view.grid()->grab();
        });
        plain += seconds([&] {
            rows = bare(QStringLiteral("SELECT s.Shop, s.nID, s.Barcode, s.Name, s.Price, s.Number, s.Discount, s.\"Sum\", s.\"Date\" "
                                       "FROM Sale_VIP v JOIN Sale s ON s.nID = CAST(v.ID AS INTEGER) AND s.Shop = v.Zh_No"));
        });
        if (s.view.gridRows() - 1 != kVipSales || rows != kVipSales) state.SkipWithError("wrong number of rows");
        ++n;
    }
    state.counters["rows"] = kVipSales;
    state.counters["ours_ms"] = ours / n * 1000;
    state.counters["bare_ms"] = plain / n * 1000;
    state.counters["ratio"] = ours / plain;
    state.counters["peak_mb"] = peakMb();
}
BENCHMARK(BM_VipSalesQuery)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (!makeWorld()) return 1; // before any thread starts
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
