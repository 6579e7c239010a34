// The record view's queries against the bare SQL for the same rows:
//
//   build/bench/tillvex-bench-view
//
// 销售记录: every line of 100,000 Sale rows, through the view (query, grid
// fill, count) and as the bare statement reading the same nine columns.
// VIP销售: 20,000 Sale_VIP rows, each naming one of those lines, through
// the view's one joined statement and as the bare join. Each prints
// ours_ms, bare_ms and ratio (at most 3 is the aim).
#include "platform/db/database.h"
#include "platform/db/schema.h"
#include "pos_transfer/engine.h"
#include "pos_transfer/tillvexview.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

constexpr int kSales = 100000;
constexpr int kVipSales = 20000;

struct Data {
    QTemporaryDir dir;
    QString db;
    Data()
    {
        db = QDir(dir.path()).filePath(QStringLiteral("product.db"));
        db::Database d(db);
        db::applySchema(d, db::Template::Product);
        db::Transaction tx(d);
        for (int i = 0; i < kSales; ++i)
            d.run(QStringLiteral("INSERT INTO Sale (Barcode, \"Date\", Name, nID, Number, Price, Discount, \"Sum\", Shop) "
                                 "VALUES (?, ?, ?, ?, '1', '99', '1', '99', ?)"),
                  {QStringLiteral("69%1").arg(i % 5000, 11, 10, QLatin1Char('0')),
                   QStringLiteral("2026-12-%1 10:20:00").arg(1 + i % 28, 2, 10, QLatin1Char('0')), QStringLiteral("衬衫"), i,
                   QStringLiteral("%1").arg(i % 20, 4, 10, QLatin1Char('0'))});
        for (int k = 0; k < kVipSales; ++k) {
            const int i = k * (kSales / kVipSales);
            d.run(QStringLiteral("INSERT INTO Sale_VIP (Zh_No, ID, CardNo, Cent, \"Date\") VALUES (?, ?, ?, '1', '2026-12-16')"),
                  {QStringLiteral("%1").arg(i % 20, 4, 10, QLatin1Char('0')), QString::number(i), QStringLiteral("V%1").arg(k % 300)});
        }
        tx.commit();
        QFile ini(QDir(dir.path()).filePath(QStringLiteral("Vandrel.INI")));
        ini.open(QIODevice::WriteOnly);
        ini.write(QStringLiteral("[DATABASE]\nProductDatabase=%1\n").arg(db).toUtf8());
    }
};

Data& data()
{
    static Data d;
    return d;
}

double seconds(const std::function<void()>& work)
{
    const auto t0 = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The bare statement, reading every column of every row as text.
int bare(const QString& sql)
{
    int rows = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bare"));
        db.setDatabaseName(data().db);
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

void run(benchmark::State& state, bool vip, const QString& bareSql, int expected)
{
    pos::Engine engine(data().dir.path());
    pos::CTillvexView view(engine);
    if (vip) view.findChild<QAbstractButton*>(QStringLiteral("id1035"))->click();
    double ours = 0, plain = 0;
    int n = 0;
    for (auto _ : state) {
        ours += seconds([&] { view.OnQuery(); });
        int rows = 0;
        plain += seconds([&] { rows = bare(bareSql); });
        if (view.gridRows() - 1 != expected || rows != expected) state.SkipWithError("wrong number of rows");
        ++n;
    }
    state.counters["rows"] = expected;
    state.counters["ours_ms"] = ours / n * 1000;
    state.counters["bare_ms"] = plain / n * 1000;
    state.counters["ratio"] = ours / plain;
}

void BM_SalesQuery(benchmark::State& state)
{
    run(state, false,
        QStringLiteral("SELECT Shop, nID, Barcode, Name, Price, Number, Discount, \"Sum\", \"Date\" FROM Sale"), kSales);
}
BENCHMARK(BM_SalesQuery)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_VipSalesQuery(benchmark::State& state)
{
    run(state, true,
        QStringLiteral("SELECT s.Shop, s.nID, s.Barcode, s.Name, s.Price, s.Number, s.Discount, s.\"Sum\", s.\"Date\" "
                       "FROM Sale_VIP v JOIN Sale s ON s.nID = CAST(v.ID AS INTEGER) AND s.Shop = v.Zh_No"),
        kVipSales);
}
BENCHMARK(BM_VipSalesQuery)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
