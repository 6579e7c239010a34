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
#include "controls/stockalarm/rudivuzudctrl.h"
#include "platform/db/database.h"
#include "platform/db/files.h"
#include "platform/db/scratch.h"
#include "shell/connections.h"
#include "shell/formats.h"
#include "shell/procedures.h"
#include "stock/opening_stock_service.h"
#include "stock/stock_window_alarm.h"
#include "stock/stock_window_dispatch.h"
#include "stock/stock_window_taking.h"

#include <QTemporaryDir>
#include <cmath>
#include <string>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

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
        // Stocktaking: barcodes booked and counted, a third of them off by
        // one; a fifth booked in small letters, a seventh counted so; every
        // 30th booked and not counted, every 30th counted and not booked,
        // every 40th counted twice, once in each letter case.
        for (int i = 0; i < kTaking; ++i) {
            const QString b = barcode(i);
            if (i % 30 != 11)
                main.run("INSERT INTO company_kc (barcode, amount1) VALUES (?, ?)", {i % 5 == 2 ? b.toLower() : b, 5});
            if (i % 30 != 17)
                main.run("INSERT INTO company_padian (barcode, amount, memo) VALUES (?, ?, 'x')",
                         {i % 7 == 4 ? b.toLower() : b, 5 + i % 3 - 1});
            if (i % 40 == 3)
                main.run("INSERT INTO company_padian (barcode, amount, memo) VALUES (?, 2, 'x')", {b.toLower()});
        }
        // Carry: staging for every barcode, stock for the even ones.
        for (int i = 0; i < kCarry; ++i) {
            main.run("INSERT INTO company_init_kc (barcode, price, amount1, summoneny) VALUES (?, 10, 2, 20)", {barcode(i)});
            if (i % 2 == 0)
                main.run("INSERT INTO company_kc_body (no1, barcode, price, amount1, summoneny) VALUES ('1', ?, 8, 4, 32)",
                         {barcode(i)});
        }
        // Alarm: the first kStock stock rows have settings by the default
        // row, every 97th its own; sales lines spread over them within the
        // period, their barcodes in either letter case, a few in heads
        // before the period or unposted, some in the other two sources.
        main.run("INSERT INTO setsafe_company (name, barcode, maxkucuen, safekucuen, dateprv, indate) "
                 "VALUES ('0', '0', 100, 5, 10, 20)");
        for (int i = 0; i < kStock; i += 97)
            main.run("INSERT INTO setsafe_company (name, barcode, maxkucuen, safekucuen, dateprv, indate) "
                     "VALUES ('0', ?, 40, 3, 5, 10)",
                     {barcode(i)});
        main.run("DELETE FROM company_kc_body WHERE rowid > ?", {kStock});
        for (int h = 1; h <= kSalesLines / 10; ++h) {
            const char* source = h % 23 == 0 ? "work" : h % 29 == 0 ? "saler" : "zhuangui";
            main.run(QStringLiteral("INSERT INTO %1_head (no1, flag, buydate) VALUES (?, ?, ?)").arg(QLatin1String(source)),
                     {h, h % 19 == 0 ? QVariant() : QVariant("是"), h % 17 == 0 ? "2026-05-30" : "2026-06-20"});
            for (int l = 0; l < 10; ++l) {
                const QString b = barcode(((h * 10 + l) % (kStock / 2)) * 2);
                main.run(QStringLiteral("INSERT INTO %1_body (no1, barcode, amount1) VALUES (?, ?, ?)").arg(QLatin1String(source)),
                         {QString::number(h), l % 3 == 1 ? b.toLower() : b, 1 + l % 3});
            }
        }
        // The rows written above into scratch tables went into this
        // program's own copies; the bares read the file, so it gets them too.
        for (const QString& t : db::mainScratchTables())
            main.run(QStringLiteral("INSERT INTO main.\"%1\" SELECT * FROM temp.\"%1\"").arg(t));
        // The counts are this program's, as after its own import.
        db::markFilledHere(main, QStringLiteral("company_padian"));
        tx.commit();
    }
};

World& world(int n) { return bench::worldOf<World>(n); }

// The stocktaking's book and marks, as the steps say: every statistics row
// in barcode order, its (trimmed) barcode's scratch row given the book
// quantity or added with it; then the three marks; then both totals.
void bareStocktaking(const std::string& mainPath)
{
    bench::lite::Connection c(mainPath);
    bench::lite::inTransaction(c, [&] {
        bench::lite::Statement book = c.prepare("SELECT trim(barcode), CASE WHEN trim(amount1) <> '' THEN "
                                                "trim(amount1) ELSE '0' END FROM company_kc ORDER BY barcode");
        bench::lite::Statement find = c.prepare("SELECT rowid FROM company_padian WHERE barcode = ?1 LIMIT 1");
        bench::lite::Statement set = c.prepare("UPDATE company_padian SET l_amount = ?1 WHERE rowid = ?2");
        bench::lite::Statement add = c.prepare("INSERT INTO company_padian (barcode, l_amount) VALUES (?1, ?2)");
        book.bind();
        while (book.step()) {
            const bench::lite::Cell barcode = book.cell(0), quantity = book.cell(1);
            if (find.first(barcode)) {
                const int64_t id = find.integer(0);
                find.done();
                set.run(quantity, id);
            } else {
                add.run(barcode, quantity);
            }
        }
        c.exec("UPDATE company_padian SET memo = '盘亏' WHERE amount < l_amount; "
               "UPDATE company_padian SET memo = '盘盈' WHERE amount > l_amount; "
               "UPDATE company_padian SET memo = 'ok' WHERE amount = l_amount");
        benchmark::DoNotOptimize(c.number("SELECT total(amount) - total(l_amount) FROM company_padian"));
    });
}

// The same set-wise: the book joined into the scratch in one UPDATE, the
// book's barcodes it lacks in one INSERT, the marks in one pass.
void setBasedStocktaking(const std::string& mainPath)
{
    bench::lite::Connection c(mainPath);
    bench::lite::inTransaction(c, [&] {
        c.exec("CREATE TEMP TABLE book AS SELECT trim(barcode) AS barcode, CASE WHEN trim(amount1) <> '' THEN "
               "trim(amount1) ELSE '0' END AS q FROM company_kc WHERE rowid IN (SELECT max(rowid) FROM company_kc "
               "GROUP BY trim(barcode) COLLATE NOCASE); "
               "UPDATE company_padian SET l_amount = b.q FROM temp.book b WHERE company_padian.rowid = "
               "(SELECT min(rowid) FROM company_padian p WHERE p.barcode = b.barcode); "
               "INSERT INTO company_padian (barcode, l_amount) SELECT barcode, q FROM temp.book b "
               "WHERE NOT EXISTS (SELECT 1 FROM company_padian p WHERE p.barcode = b.barcode) ORDER BY barcode; "
               "UPDATE company_padian SET memo = CASE WHEN amount < l_amount THEN '盘亏' WHEN amount > l_amount "
               "THEN '盘盈' ELSE 'ok' END WHERE amount IS NOT NULL AND l_amount IS NOT NULL; DROP TABLE temp.book");
        benchmark::DoNotOptimize(c.number("SELECT total(amount) - total(l_amount) FROM company_padian"));
    });
}

void BM_Stocktaking(benchmark::State& state)
{
    world(int(state.range(0)));
    db::Database& main = shell::mainDb();
    const std::string path = bench::mainPath();
    bench::Sides sides{[&] { benchmark::DoNotOptimize(Stocktaking(main, company_kc_form()).refresh()); },
                       [&] { bareStocktaking(path); }, [&] { setBasedStocktaking(path); }, bench::everyTable()};
    sides.bareCommits = sides.setCommits = true;
    bench::compare(state, sides);
}

// The carried row's texts: the article's name ("unkown" without a price
// list row) and the used segments' texts.
struct Carrying {
    bench::lite::Connection c, product;
    bench::BareSegments segments;
    std::string texts; // m_huohao and the segments' columns, comma-separated
    Carrying(const std::string& mainPath, const std::string& productPath)
        : c(mainPath), product(productPath), segments(c), texts("m_huohao" + segments.list())
    {
    }
};

// Row by row, as the steps say: per staging row its stock row grown or
// made, its archive row of the day grown or made.
void bareCarry(const std::string& mainPath, const std::string& productPath)
{
    Carrying k(mainPath, productPath);
    bench::lite::Connection& c = k.c;
    const std::string marks = [&] {
        std::string m;
        for (size_t i = 0; i < k.segments.columns().size(); ++i) m += ", ?" + std::to_string(7 + i);
        return m;
    }();
    bench::lite::inTransaction(c, [&] {
        bench::lite::Statement staging = c.prepare("SELECT trim(barcode), price, amount1, summoneny FROM company_init_kc ORDER BY rowid");
        bench::lite::Statement stock = c.prepare("SELECT rowid FROM company_kc_body WHERE barcode = ?1 LIMIT 1");
        bench::lite::Statement grow = c.prepare("UPDATE company_kc_body SET amount1 = amount1 + ?1, summoneny = summoneny + ?2 WHERE rowid = ?3");
        bench::lite::Statement make = c.prepare("INSERT INTO company_kc_body (no1, barcode, price, amount1, summoneny, " + k.texts +
                                                ") VALUES (0, ?1, ?2, ?3, ?4, ?5" + marks + ")");
        bench::lite::Statement archived = c.prepare("SELECT rowid FROM company_init_kc_all WHERE barcode = ?1 AND rkdate = ?2 LIMIT 1");
        bench::lite::Statement archiveGrow = c.prepare("UPDATE company_init_kc_all SET amount1 = amount1 + ?1, summoneny = summoneny + ?2 WHERE rowid = ?3");
        bench::lite::Statement archive = c.prepare("INSERT INTO company_init_kc_all (no1, barcode, price, amount1, summoneny, "
                                                   "rkdate, " + k.texts + ") VALUES (0, ?1, ?2, ?3, ?4, ?6, ?5" + marks + ")");
        bench::lite::Statement name = k.product.prepare("SELECT trim(Name) FROM bar WHERE Barcode = ?1 LIMIT 1");
        k.product.exec("BEGIN"); // the price list read in one read transaction
        staging.bind();
        while (staging.step()) {
            const std::string barcode = staging.text(0);
            const bench::lite::Cell price = staging.cell(1), amount = staging.cell(2), money = staging.cell(3);
            // A made row: the staging row's figures, the article's name, the segments' texts.
            const auto made = [&](bench::lite::Statement& s, bool archived) {
                const std::string article = name.first(barcode) ? name.text(0) : std::string("unkown");
                name.done();
                s.bind(barcode, price, amount, money, article);
                if (archived) s.set(6, "2026-06-30");
                int i = 7;
                for (const auto& t : k.segments.memos(barcode)) s.set(i++, t);
                while (s.step()) {
                }
            };
            if (stock.first(barcode)) {
                const int64_t id = stock.integer(0);
                stock.done();
                grow.run(amount, money, id);
            } else {
                made(make, false);
            }
            if (archived.first(barcode, "2026-06-30")) {
                const int64_t id = archived.integer(0);
                archived.done();
                archiveGrow.run(amount, money, id);
            } else {
                made(archive, true);
            }
        }
        k.product.exec("COMMIT");
        c.exec("DELETE FROM company_init_kc");
    });
}
// Set-wise, as fast as it goes: the code tables keyed by their codes,
// the staging rows with their texts into a temporary table in list order
// (a price list row and each segment one index probe), the rows in stock
// grown, the others made, the day's archive rows likewise.
void setBasedCarry(const std::string& mainPath, const std::string& productPath)
{
    bench::lite::Connection c(mainPath);
    c.run("ATTACH DATABASE ?1 AS p", productPath);
    bench::BareSegments segments(c);
    const bench::BareSegments::Joined texts = segments.joined("c.barcode");
    const std::string columns = "m_huohao" + segments.list();
    bench::lite::inTransaction(c, [&] {
        segments.codes(c);
        c.exec("CREATE TEMP TABLE carried AS SELECT trim(c.barcode) AS barcode, c.price, c.amount1, c.summoneny, "
               "s.rowid AS stock, (SELECT rowid FROM company_init_kc_all a WHERE a.barcode = trim(c.barcode) AND "
               "a.rkdate = '2026-06-30' LIMIT 1) AS archived, coalesce(trim(b.Name), 'unkown') AS m_huohao" + texts.select +
               " FROM company_init_kc c LEFT JOIN p.bar b ON b.Barcode = trim(c.barcode) LEFT JOIN company_kc_body s "
               "ON s.rowid = (SELECT rowid FROM company_kc_body WHERE barcode = trim(c.barcode) LIMIT 1)" + texts.joins +
               " ORDER BY c.rowid; "
               "UPDATE company_kc_body SET amount1 = company_kc_body.amount1 + c.amount1, summoneny = company_kc_body.summoneny + "
               "c.summoneny "
               "FROM temp.carried c WHERE company_kc_body.rowid = c.stock; "
               "INSERT INTO company_kc_body (no1, barcode, price, amount1, summoneny, " + columns + ") SELECT 0, barcode, "
               "price, amount1, summoneny, " + columns + " FROM temp.carried WHERE stock IS NULL ORDER BY rowid; "
               "UPDATE company_init_kc_all SET amount1 = company_init_kc_all.amount1 + c.amount1, summoneny = "
               "company_init_kc_all.summoneny + c.summoneny "
               "FROM temp.carried c WHERE company_init_kc_all.rowid = c.archived; "
               "INSERT INTO company_init_kc_all (no1, barcode, price, amount1, summoneny, rkdate, " + columns + ") "
               "SELECT 0, barcode, price, amount1, summoneny, '2026-06-30', " + columns + " FROM temp.carried "
               "WHERE archived IS NULL ORDER BY rowid; "
               "DELETE FROM company_init_kc; DROP TABLE temp.carried");
    });
}

void BM_CarryIntoStock(benchmark::State& state)
{
    world(int(state.range(0)));
    db::Database& main = shell::mainDb();
    const std::string mainPath = bench::mainPath(), productPath = bench::productPath();
    bench::Sides sides{[&] {
                           const Said s = OpeningStock(main, shell::productDb(), company_in_kc(), kToday).carry();
                           if (!s.ok()) state.SkipWithError(s.text.toStdString().c_str());
                       },
                       [&] { bareCarry(mainPath, productPath); },
                       [&] { setBasedCarry(mainPath, productPath); },
                       bench::everyTable()};
    sides.bareCommits = sides.setCommits = true;
    bench::compare(state, sides);
}

// The alarm control's advice for a stock of C with safety stock S, maximum
// M, lead time L, period P, and Q pieces sold in D days; *alarm when the
// stock left after the lead time's sales falls below the safety stock.
double advice(double C, double S, double M, double L, double P, double D, double Q, bool* alarm)
{
    *alarm = false;
    if (M == 0) return 0;
    const double r = D > 0 ? Q / D : 0, x = (C - S) - L * r;
    *alarm = x < 0;
    double v = !*alarm ? 0 : C != 0 ? std::trunc((L + P) * r - x) : std::trunc((L + P) * r + S);
    if (C + v > M) v = M - C;
    return v;
}

// Sums by barcode, letters folded as the tables fold them (ASCII), in one
// open-addressed table: a line's barcode is hashed and compared in the
// bytes SQLite hands out, and copied (folded) only when first met.
class FoldedSums {
public:
    explicit FoldedSums(size_t expected)
    {
        size_t n = 64;
        while (n < 2 * expected) n *= 2;
        slots_.assign(n, 0);
        entries_.reserve(expected);
    }
    double& operator[](std::string_view key)
    {
        const uint64_t h = hash(key);
        size_t i = probe(key, h);
        if (!slots_[i]) {
            if (2 * (entries_.size() + 1) > slots_.size()) {
                grow();
                i = probe(key, h);
            }
            std::string folded(key);
            for (char& c : folded) c = fold(c);
            entries_.push_back({std::move(folded), h, 0});
            slots_[i] = uint32_t(entries_.size());
        }
        return entries_[slots_[i] - 1].sum;
    }
    double of(std::string_view key) const
    {
        const uint32_t s = slots_[probe(key, hash(key))];
        return s ? entries_[s - 1].sum : 0;
    }

private:
    struct Entry {
        std::string key; // folded
        uint64_t hash;
        double sum;
    };
    static char fold(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
    static uint64_t hash(std::string_view key)
    {
        uint64_t h = 14695981039346656037ull;
        for (char c : key) h = (h ^ uint8_t(fold(c))) * 1099511628211ull;
        return h ^ (h >> 29);
    }
    size_t probe(std::string_view key, uint64_t h) const
    {
        const size_t mask = slots_.size() - 1;
        for (size_t i = h & mask;; i = (i + 1) & mask) {
            const uint32_t s = slots_[i];
            if (!s) return i;
            const Entry& e = entries_[s - 1];
            if (e.hash == h && e.key.size() == key.size() &&
                std::equal(key.begin(), key.end(), e.key.begin(), [](char a, char b) { return fold(a) == b; }))
                return i;
        }
    }
    void grow()
    {
        std::vector<uint32_t> wider(2 * slots_.size(), 0);
        const size_t mask = wider.size() - 1;
        for (uint32_t s : slots_) {
            if (!s) continue;
            size_t i = entries_[s - 1].hash & mask;
            while (wider[i]) i = (i + 1) & mask;
            wider[i] = s;
        }
        slots_.swap(wider);
    }
    std::vector<uint32_t> slots_; // entry + 1; 0 empty
    std::vector<Entry> entries_;
};

// A line's head number, when its text is one as a head's number is written
// (digits, no leading zero): the lines belong to the head whose number
// reads so.
std::optional<int64_t> headNumber(std::string_view text)
{
    if (text.empty() || text.size() > 18 || (text.size() > 1 && text[0] == '0')) return std::nullopt;
    int64_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

// Argument: sales lines.
void BM_AlarmRun(benchmark::State& state)
{
    world(int(state.range(0) / 2));
    db::Database& main = shell::mainDb();
    stockalarm::CRudivuzudCtrl control;
    DispatchedAlarm alarm(control);
    // The bare's connection stays open from round to round, as the
    // program's does.
    bench::BareConnection c(bench::mainPath(), {QStringLiteral("safequery")});
    // Each source's posted heads of the period into a set, its lines read
    // in table order and, when their head is in the set, each line's
    // quantity (the nearest whole number, halves to even) added to its
    // barcode's sum; then each stock row with its settings (its trimmed
    // barcode's row, else the default row "0") and its sales, an alarm row
    // for each row the advice alarms. Barcodes compare as the tables
    // compare them: ASCII letters without case.
    const auto bare = [&] {
        bench::lite::inTransaction(c, [&] {
            c.exec("DELETE FROM safequery");
            FoldedSums sold(size_t(state.range(0) / 5));
            for (const char* source : {"work", "zhuangui", "saler"}) {
                std::unordered_set<int64_t> heads;
                bench::lite::Statement period = c.prepare(std::string("SELECT no1 FROM ") + source +
                                                          "_head WHERE flag IS NOT NULL AND flag <> '' AND buydate >= ?1");
                period.bind("2026-05-31");
                while (period.step()) heads.insert(period.integer(0));
                bench::lite::Statement lines = c.prepare(std::string("SELECT no1, barcode, amount1 FROM ") + source + "_body");
                lines.bind();
                while (lines.step()) {
                    const auto head = headNumber(lines.view(0));
                    if (head && heads.count(*head)) sold[lines.view(1)] += std::nearbyint(lines.real(2));
                }
            }
            struct Settings {
                int64_t max, safe, prv, in;
            };
            std::unordered_map<std::string, Settings> settings;
            bench::lite::Statement set = c.prepare("SELECT lower(trim(barcode)), maxkucuen, safekucuen, dateprv, indate "
                                                   "FROM setsafe_company ORDER BY rowid");
            set.bind();
            while (set.step()) settings.try_emplace(set.text(0), Settings{set.integer(1), set.integer(2), set.integer(3), set.integer(4)});
            const auto fallback = settings.find("0");
            bench::lite::Statement rows = c.prepare("SELECT barcode, CAST(amount1 AS INTEGER), lower(trim(barcode)) "
                                                    "FROM company_kc_body");
            bench::lite::Statement add = c.prepare("INSERT INTO safequery (name, barcode, advanceshu, nowshu, maxshu, "
                                                   "safeshu, saleshu) VALUES ('公司库存', ?1, ?2, ?3, ?4, ?5, ?6)");
            rows.bind();
            while (rows.step()) {
                auto own = settings.find(rows.text(2));
                if (own == settings.end()) own = fallback;
                if (own == settings.end()) continue;
                const Settings& k = own->second;
                bool alarmed = false;
                const int64_t now = rows.integer(1);
                const auto q = int64_t(std::max(0.0, sold.of(rows.view(2))));
                const auto v = int64_t(advice(double(now), double(k.safe), double(k.max), double(k.prv), double(k.in), 30,
                                              double(q), &alarmed));
                if (alarmed) add.run(rows.cell(0), v, now, k.max, k.safe, q);
            }
        });
    };
    bench::compare(state,
                   bench::withScratch(bench::Sides{[&] { benchmark::DoNotOptimize(AlarmRun(main, company_kc_form(), kToday).run(alarm).alarms); },
                                bare,
                                {},
                                bench::everyTable(),
                                false,
                                true}, c));
}

} // namespace

BENCHMARK(BM_Stocktaking)->Apply(bench::postings)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CarryIntoStock)->Apply(bench::postings)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AlarmRun)->Apply(bench::queries)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
