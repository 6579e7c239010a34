// A line query (company purchases by barcode, every line), the purchase
// combined query (every head), the company purchase ranking and the company
// stock run over 500,000 and 1,000,000 purchase lines, each beside another
// program's posting under way (its write lock held, a document of 1,000
// lines and its stock written, not yet committed) against the same run
// alone. The rounds alternate: alone, then beside the writer. Here the
// "bare" figures are the run alone, so the ratio reads beside / alone; each
// round's figures must be those of the last commit, the same as alone.
//
//   tovalin-bench-beside-writer [--benchmark_...]
// prints ours_ms (beside the writer), bare_ms (alone) and ratio per run.
#include "bench/compare.h"
#include "bench/query_world.h"
#include "documents/combined_query.h"
#include "documents/query_kinds.h"
#include "platform/db/database.h"
#include "queries/line_query.h"
#include "queries/ranking.h"
#include "queries/ranking_member.h"
#include "shell/connections.h"
#include "stock/stock_window_member.h"
#include "stock/stock_window_run.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>

using bench::exec;

namespace {

constexpr int kLinesPerHead = 50;

// `lines` purchase lines under heads of three months and four suppliers,
// half of them posted, and a company stock row per line's barcode and head.
struct World {
    QTemporaryDir dir;

    explicit World(int lines)
    {
        const auto barcodes = bench::enterGeneratedSet(dir.path(), 10000);
        db::Database& main = shell::mainDb();
        db::Transaction tx(main);
        QSqlQuery head(main.handle()), line(main.handle()), stock(main.handle());
        head.prepare("INSERT INTO cycg_head (table1, date, saler_id, flag) VALUES (?, ?, ?, ?)");
        line.prepare("INSERT INTO cycg_input (no1, barcode, idname, price, amount1, summoneny, m_huohao, m_sehao, m_chima) "
                     "VALUES (?, ?, ?, ?, 2, ?, 'x', 'c', 'm')");
        stock.prepare("INSERT INTO company_kc_body (no1, barcode, price, amount1, summoneny) VALUES (?, ?, ?, 2, ?)");
        for (int h = 0; h < lines / kLinesPerHead; ++h) {
            const QString number = QString::number(h + 1);
            exec(head, {QStringLiteral("GSJH%1").arg(h + 1, 6, 10, QLatin1Char('0')), bench::headDate(h),
                        QString::number(1 + h % 4), bench::headFlag(h)});
            for (int l = 0; l < kLinesPerHead; ++l) {
                const QVariant b = barcodes[size_t((h * kLinesPerHead + l) % barcodes.size())].at(0);
                const double price = 5 + (h + l) % 40;
                exec(line, {number, b, QString::number(1 + h % 4), price, price * 2});
                if (h % 5 == 0) exec(stock, {number, b, price, price * 2});
            }
        }
        tx.commit();
        main.run("ANALYZE");
    }
};

World& world(int lines) { return bench::worldOf<World>(lines); }

// Another program's posting under way: a purchase of 1,000 lines and their
// stock written under its write lock, rolled back when it goes.
class Writer {
public:
    Writer() : db_(std::make_unique<db::Database>(shell::mainDb().path())), tx_(std::make_unique<db::Transaction>(*db_))
    {
        const QVariant no1 =
            db_->run("INSERT INTO cycg_head (table1, date, saler_id, flag) VALUES ('GSJH999999', '2026-04-01', '1', '是')")
                .lastInsertId;
        for (int l = 0; l < 1000; ++l) {
            const QString b = QStringLiteral("W%1").arg(l);
            db_->run("INSERT INTO cycg_input (no1, barcode, price, amount1, summoneny) VALUES (?, ?, 1, 5, 5)",
                     {no1.toString(), b});
            db_->run("INSERT INTO company_kc_body (barcode, price, amount1, summoneny) VALUES (?, 1, 5, 5)", {b});
        }
    }

private:
    std::unique_ptr<db::Database> db_;
    std::unique_ptr<db::Transaction> tx_; // destroyed first: rolled back
};

// Each run to its totals, as its window ends it; returns its quantity.
using Run = std::function<double()>;
const Run& run(int which)
{
    static const Run runs[] = {
        [] {
            queries::LineQueryRunner r(shell::mainDb(), queries::companyPurchaseSource());
            r.run({queries::Criterion::BarcodePrefix, {QString()}});
            return r.totals({}).quantity;
        },
        [] {
            documents::CombinedQueryService q(shell::mainDb(), documents::purchaseQueryKind());
            documents::QueryCriteria c;
            c.posted = QStringLiteral("全部");
            q.run(c);
            return q.totals().quantity;
        },
        [] {
            const queries::RankingMember& m = *queries::findRankingMember(QStringLiteral("company_sort"));
            queries::LineQueryRunner r(shell::mainDb(), m.source);
            queries::RankingCriteria c;
            c.sort = QStringLiteral("金额降序↓");
            const queries::RankingOutcome out = queries::runRanking(shell::mainDb(), r, m, c, QStringLiteral("100"), -1);
            return r.totals(out.view).quantity;
        },
        [] {
            stock::StockRun r(shell::mainDb(), stock::company_kc_form());
            if (r.run({}).status != stock::RunOutcome::Status::Done) throw db::DbError(QStringLiteral("the stock run failed"));
            return r.totals().quantity;
        },
    };
    return runs[which];
}

void BM_BesideAWriter(benchmark::State& state)
{
    world(int(state.range(0)));
    const Run& r = run(int(state.range(1)));
    static const char* names[] = {"line query", "combined query", "ranking", "stock run"};
    state.SetLabel(names[state.range(1)]);
    double alone = 0, beside = 0, aloneCpu = 0, besideCpu = 0;
    int n = 0;
    try {
        for (auto _ : state) {
            double aloneQuantity = 0, besideQuantity = 0;
            alone += bench::seconds([&] { aloneQuantity = r(); });
            aloneCpu += bench::lastCpuSeconds();
            {
                Writer writer;
                const double t = bench::seconds([&] { besideQuantity = r(); });
                besideCpu += bench::lastCpuSeconds();
                beside += t;
                state.SetIterationTime(t);
            }
            ++n;
            if (besideQuantity != aloneQuantity) state.SkipWithError("beside the writer the figures are not the last commit's");
        }
    } catch (const db::DbError& e) {
        state.SkipWithError(e.what());
        return;
    }
    bench::setRatioCounters(state, beside, alone, n);
    bench::setCpuCounters(state, besideCpu, aloneCpu, n);
}

BENCHMARK(BM_BesideAWriter)
    ->Apply(bench::queriesWith<0, 1, 2, 3>)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
