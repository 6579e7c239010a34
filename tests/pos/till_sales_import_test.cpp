// The till sales import on a small account set: rows of the POS server's
// Sale table become one counter sales document per counter, written and
// posted like a typed one, the whole run at once or not at all.
#include "documents/counter_sale.h"
#include "documents/document_service.h"
#include "platform/db/database.h"
#include "pos/till_sales_import.h"
#include "pos_transfer/codec.h"
#include "pos_transfer/recordwriter.h"
#include "testkit/fixture.h"

#include <atomic>
#include <thread>

using namespace pos;

namespace {

struct SaleRow {
    const char* shop;
    const char* barcode;
    const char* number;
    const char* sum;
    const char* price;
    const char* date = "2026-03-01 10:00:00";
};

class TillSalesImportTest : public testkit::TovalinTest {
protected:
    void SetUp() override
    {
        fx.addArticle("X1", "外套", "100.00");
        fx.main().exec("INSERT INTO zhuangui_base (zhuangui_id, name, zhuanguiNo) VALUES "
                       "(12, '一号柜', '0001'), (13, '二号柜', ' 0002 ')");
    }
    void addSales(std::initializer_list<SaleRow> rows)
    {
        for (const SaleRow& r : rows)
            fx.product().exec("INSERT INTO Sale (Shop, Barcode, Number, \"Sum\", Price, \"Date\") VALUES (?,?,?,?,?,?)",
                              {r.shop, r.barcode, r.number, r.sum, r.price, r.date});
    }
    // Rows as "a|b|c" texts, Null as "-".
    QStringList texts(const std::vector<QVariantList>& rows)
    {
        QStringList out;
        for (const QVariantList& r : rows) {
            QStringList cells;
            for (const QVariant& v : r) cells << (v.isNull() ? QStringLiteral("-") : v.toString());
            out << cells.join(u'|');
        }
        return out;
    }
    TillImportResult runImport() { return TillSalesImport(fx.main(), fx.product()).run(); }
    int count(db::Database& d, const QString& sql) { return d.value(sql).toInt(); }
    int unmarked() { return count(fx.product(), "SELECT count(*) FROM Sale WHERE mark1 IS NULL"); }
    QVariantList line(const QString& barcode)
    {
        const auto r = fx.main().first("SELECT amount1, summoneny, price, x_price, discount, m_huohao, idname "
                                       "FROM zhuangui_body_sale WHERE barcode = ?",
                                       {barcode});
        QVariantList out;
        if (r)
            for (int i = 0; i < r->count(); ++i) out << r->value(i);
        return out;
    }
    // Counter 12 holds 10 of X1 with nothing pending.
    void setCounterStock()
    {
        fx.main().exec("INSERT INTO zhuangui_kc_body (no1, barcode, idname, price, x_price, discount, amount1, summoneny) "
                       "VALUES ('0', 'X1', '12', 100, 100, 1, 10, 1000)");
        fx.main().exec("INSERT INTO zhuangui_amount (barcode, idname, amountkc, amount1) VALUES ('X1', '12', 10, 0)");
    }
    QVariantList counterBooks()
    {
        const auto r = fx.main().first("SELECT k.amount1, a.amountkc, a.amount1 FROM zhuangui_kc_body k, zhuangui_amount a "
                                       "WHERE k.barcode = 'X1' AND k.idname = '12' AND a.barcode = 'X1' AND a.idname = '12'");
        return r ? QVariantList{r->value(0).toDouble(), r->value(1).toDouble(), r->value(2).toDouble()} : QVariantList{};
    }
};

TEST_F(TillSalesImportTest, RowsOfOneBarcodeMergeIntoOneLine)
{
    struct Case {
        const char* name;
        std::vector<SaleRow> rows;
        double amount, money, price, xPrice, discount;
    } cases[] = {
        {"the till's list price of the last row, the charged one from the money",
         {{"0001", " X1", "1", "100", "100"}, {"0001", "X1 ", "2", "180", "90"}, {"0001", "X1", "-1", "-100", "100"}},
         2, 180, 100, 90, 0.9},
        {"quantities adding up to 0", {{"0001", "X1", "1", "100", "100"}, {"0001", "X1", "-1", "-80", "100"}},
         0, 20, 100, 0, 0},
        {"a price reading 0 gives discount 0", {{"0001", "X1", "2", "50", "abc"}}, 2, 50, 0, 25, 0},
        {"empty texts read 0", {{"0001", "X1", "", "", "100"}}, 0, 0, 100, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fx.main().exec("DELETE FROM zhuangui_body_sale");
        fx.product().exec("DELETE FROM Sale");
        for (const SaleRow& r : c.rows) addSales({r});
        ASSERT_EQ(runImport().status, TillImportResult::Status::Completed);
        EXPECT_EQ(count(fx.main(), "SELECT count(*) FROM zhuangui_body_sale"), 1);
        const QVariantList l = line("X1");
        ASSERT_EQ(l.size(), 7);
        EXPECT_DOUBLE_EQ(l[0].toDouble(), c.amount);
        EXPECT_DOUBLE_EQ(l[1].toDouble(), c.money);
        EXPECT_DOUBLE_EQ(l[2].toDouble(), c.price);
        EXPECT_DOUBLE_EQ(l[3].toDouble(), c.xPrice);
        EXPECT_DOUBLE_EQ(l[4].toDouble(), c.discount);
        EXPECT_EQ(l[5].toString(), "外套");
        EXPECT_EQ(l[6].toString(), "12");
        EXPECT_EQ(unmarked(), 0);
    }
}

// Counter 0001's later sale stored first, as when its till reconnected
// behind its own backlog: the document takes the earliest sale's date.
TEST_F(TillSalesImportTest, OneDocumentPerCounterDatedByItsEarliestSale)
{
    addSales({{"0002", "X1", "1", "100", "100", "2026-03-05 09:00:00"},
              {"0001", "X1", "1", "100", "100", "2026-03-02 18:00:00"},
              {"0001", "X1", "1", "100", "100", "2026-03-01 08:00:00"},
              {"9999", "X1", "1", "100", "100"}});
    const TillImportResult r = runImport();
    EXPECT_EQ(r.status, TillImportResult::Status::Completed);
    EXPECT_EQ(r.documents, QStringList({"ZGXS00001", "ZGXS00002"}));
    EXPECT_EQ(texts(fx.main().rows("SELECT table1, \"date\", id, flag FROM zhuangui_head_sale ORDER BY no1")),
              QStringList({"ZGXS00001|2026-03-01|12|-", "ZGXS00002|2026-03-05|13|-"}));
    // The unknown shop stays unmarked, and a second run writes nothing.
    EXPECT_EQ(fx.product().value("SELECT Shop FROM Sale WHERE mark1 IS NULL").toString(), "9999");
    EXPECT_EQ(count(fx.product(), "SELECT count(*) FROM Sale WHERE mark1 = '是'"), 3);
    EXPECT_TRUE(runImport().documents.isEmpty());
    EXPECT_EQ(count(fx.main(), "SELECT count(*) FROM zhuangui_head_sale"), 2);
}

TEST_F(TillSalesImportTest, ACounterWithAnEarlierCountersShopTakesNothing)
{
    fx.main().exec("INSERT INTO zhuangui_base (zhuangui_id, name, zhuanguiNo) VALUES (14, '三号柜', '0001')");
    addSales({{"0001", "X1", "1", "100", "100"}, {"0001", "X1", "2", "200", "100"}});
    EXPECT_EQ(runImport().documents, QStringList({"ZGXS00001"}));
    EXPECT_EQ(texts(fx.main().rows("SELECT idname, amount1 FROM zhuangui_body_sale")), QStringList({"12|3"}));
    EXPECT_EQ(count(fx.main(), "SELECT count(*) FROM till_import_batch"), 2);
    EXPECT_EQ(unmarked(), 0);
}

TEST_F(TillSalesImportTest, NoCounterWritesNothing)
{
    fx.main().exec("DELETE FROM zhuangui_base");
    addSales({{"0001", "X1", "1", "100", "100"}});
    EXPECT_EQ(runImport().status, TillImportResult::Status::NoCounters);
    EXPECT_EQ(unmarked(), 1);
    EXPECT_EQ(count(fx.main(), "SELECT count(*) FROM zhuangui_head_sale"), 0);
}

TEST_F(TillSalesImportTest, ArticleAndSegmentTextsAsTypedLinesGetThem)
{
    fx.setBarcodeStructure({{"barcodelen", 4}, {"chima", 3}, {"chimalen", 2}});
    fx.addCode("m_chima", "01", "S");
    addSales({{"0001", "ZZ01", "1", "10", "10"}, {"0001", "X199", "1", "10", "10"}});
    runImport();
    EXPECT_EQ(texts(fx.main().rows("SELECT barcode, m_huohao, m_chima, m_sehao FROM zhuangui_body_sale ORDER BY rowid")),
              QStringList({"ZZ01|unkown|S|-", "X199|unkown|unknown|-"}));
}

TEST_F(TillSalesImportTest, PendingIsBookedAndPostingGivesItBack)
{
    setCounterStock();
    addSales({{"0001", "X1", "3", "300", "100"}, {"0001", "X1", "-1", "-100", "100"}});
    runImport();
    EXPECT_EQ(counterBooks(), QVariantList({10.0, 10.0, 2.0}));
    documents::DocumentService svc(fx.main(), fx.product(), documents::counterSaleKind());
    svc.vPostDocument(svc.heads().front().no1);
    EXPECT_EQ(counterBooks(), QVariantList({8.0, 8.0, 0.0}));
}

TEST_F(TillSalesImportTest, AFailureAnywhereLeavesBothFilesAsTheyWere)
{
    setCounterStock();
    // At every statement in turn: no head, no line, no mark, no pending and
    // no batch listed, in either file, until the run completes.
    for (int at = 0;; ++at) {
        SCOPED_TRACE(at);
        for (const char* t : {"zhuangui_head_sale", "zhuangui_body_sale", "till_import_batch"})
            fx.main().exec(QStringLiteral("DELETE FROM ") + t);
        fx.main().exec("UPDATE zhuangui_amount SET amount1 = 0");
        fx.product().exec("DELETE FROM Sale");
        fx.product().exec("DELETE FROM till_import_batch");
        addSales({{"0001", "X1", "1", "100", "100"}, {"0001", "X2", "1", "50", "50"}, {"0002", "X1", "1", "90", "100"}});
        fx.main().failAfter(at);
        const TillImportResult r = runImport();
        fx.main().failAfter(-1);
        const int heads = count(fx.main(), "SELECT count(*) FROM zhuangui_head_sale");
        const int listed = count(fx.main(), "SELECT count(*) FROM till_import_batch") +
                           count(fx.product(), "SELECT count(*) FROM till_import_batch");
        if (r.status == TillImportResult::Status::Completed) {
            EXPECT_EQ(heads, 2);
            EXPECT_EQ(count(fx.main(), "SELECT count(*) FROM zhuangui_body_sale"), 3);
            EXPECT_EQ(unmarked(), 0);
            EXPECT_EQ(listed, 6);
            break;
        }
        EXPECT_FALSE(r.error.isEmpty());
        EXPECT_TRUE(r.documents.isEmpty());
        EXPECT_EQ(heads, 0);
        EXPECT_EQ(count(fx.main(), "SELECT count(*) FROM zhuangui_body_sale"), 0);
        EXPECT_EQ(unmarked(), 3);
        EXPECT_EQ(listed, 0);
        EXPECT_DOUBLE_EQ(counterBooks().value(2).toDouble(), 0);
    }
}

// What a crash between the two files' commits leaves: one file as the
// run's transaction committed it, the other as before it. Kept on the
// file's own connection, in temporary copies of every table.
class FileState {
public:
    explicit FileState(db::Database& d) : d_(d)
    {
        for (const QVariantList& t : d_.rows("SELECT name FROM main.sqlite_master WHERE type = 'table'")) {
            const QString name = t[0].toString();
            tables_ << name;
            d_.exec(QStringLiteral("DROP TABLE IF EXISTS temp.\"snap_%1\"").arg(name));
            d_.exec(QStringLiteral("CREATE TEMP TABLE \"snap_%1\" AS SELECT * FROM main.\"%1\"").arg(name));
        }
    }
    void restore()
    {
        for (const QString& name : tables_) {
            d_.exec(QStringLiteral("DELETE FROM main.\"%1\"").arg(name));
            d_.exec(QStringLiteral("INSERT INTO main.\"%1\" SELECT * FROM temp.\"snap_%1\"").arg(name));
        }
    }

private:
    db::Database& d_;
    QStringList tables_;
};

TEST_F(TillSalesImportTest, ACrashBetweenTheTwoFilesCommitsTakesEverySaleExactlyOnce)
{
    setCounterStock();
    struct Case {
        const char* name;
        bool mainKept; // which file's commit survived the crash
    } cases[] = {
        {"documents kept, marks lost", true},
        {"marks kept, documents lost", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* t : {"zhuangui_head_sale", "zhuangui_body_sale", "till_import_batch"})
            fx.main().exec(QStringLiteral("DELETE FROM ") + t);
        fx.main().exec("UPDATE zhuangui_amount SET amount1 = 0");
        fx.product().exec("DELETE FROM Sale");
        fx.product().exec("DELETE FROM till_import_batch");
        // A barcode per sale: each must end in exactly one line.
        addSales({{"0001", "S1", "1", "10", "10"}, {"0002", "S2", "1", "10", "10"}, {"0001", "S3", "1", "10", "10"},
                  {"0002", "S4", "1", "10", "10"}});
        // A first clean run, so that a batch of an earlier import lies in both files.
        ASSERT_EQ(runImport().documents.size(), 2);
        addSales({{"0001", "S5", "1", "10", "10"}, {"0002", "S6", "1", "10", "10"}, {"0001", "S7", "1", "10", "10"}});

        TillSalesImport crashing(fx.main(), fx.product());
        FileState lostFile(c.mainKept ? fx.product() : fx.main());
        crashing.setAfterCommit([&] {
            lostFile.restore();
            throw db::DbError(QStringLiteral("crash"));
        });
        ASSERT_EQ(crashing.run().status, TillImportResult::Status::Failed);
        addSales({{"0002", "S8", "1", "10", "10"}}); // the till sells on meanwhile

        EXPECT_EQ(runImport().status, TillImportResult::Status::Completed);
        EXPECT_TRUE(runImport().documents.isEmpty());
        QStringList lines;
        for (int i = 1; i <= 8; ++i) lines << QStringLiteral("S%1|1|1").arg(i);
        EXPECT_EQ(texts(fx.main().rows("SELECT barcode, count(*), sum(amount1) FROM zhuangui_body_sale "
                                       "GROUP BY barcode ORDER BY barcode")),
                  lines);
        EXPECT_EQ(unmarked(), 0);
        EXPECT_EQ(count(fx.main(), "SELECT count(*) FROM zhuangui_head_sale h WHERE NOT EXISTS "
                                   "(SELECT 1 FROM zhuangui_body_sale l WHERE l.no1 = CAST(h.no1 AS TEXT))"),
                  0);
    }
}

// Two imports at once, each with its own connections, and the POS server's
// writer storing sale lines meanwhile: every row ends in exactly one line,
// none is lost.
TEST_F(TillSalesImportTest, ConcurrentImportsAndServerWritesTakeEachRowOnce)
{
    const QString mainPath = fx.main().path(), productPath = fx.product().path();
    constexpr int kRecords = 200;
    std::atomic<bool> serverDone{false};
    std::thread server([&] {
        db::Database product(productPath, 20000);
        RecordWriter writer(product);
        for (int i = 0; i < kRecords; ++i) {
            ReceivedRecord r;
            r.code = 1;
            r.fields = {std::to_string(i), "X1", "", "100", "1", "1", "100", i % 2 ? "0001" : "0002",
                        "2026-03-01 10:00:00", "", "", ""};
            writer.write({r});
        }
        serverDone = true;
    });
    auto importer = [&] {
        db::Database main(mainPath, 20000), product(productPath, 20000);
        do
            TillSalesImport(main, product).run();
        while (!serverDone);
        TillSalesImport(main, product).run();
    };
    std::thread a(importer), b(importer);
    server.join();
    a.join();
    b.join();
    EXPECT_EQ(count(fx.product(), "SELECT count(*) FROM Sale"), kRecords);
    EXPECT_EQ(unmarked(), 0);
    EXPECT_DOUBLE_EQ(fx.main().value("SELECT sum(amount1) FROM zhuangui_body_sale").toDouble(), kRecords);
}

} // namespace
