// The distributor transfer: goods moved from one distributor's stock into
// another's. Its numbers, entry against the sender's stock less its
// unposted transfer lines, and the line's two distributors and merge.
// Posting, reversal and the pending counters through every operation,
// which it shares with the counter transfer, are party_transfer_test.cpp.
#include "documents/distributor_transfer.h"
#include "documents/document_service.h"
#include "platform/db/database.h"
#include "testkit/fixture.h"


using namespace documents;

namespace {

const QString kS = QStringLiteral("1|甲"), kR = QStringLiteral("2|乙"), kT = QStringLiteral("3|丙");

class DistributorTransferTest : public testkit::TovalinTest {
protected:
    void SetUp() override
    {
        fx.addArticle("B1", "衬衫", "199.00");
        fx.addArticle("B3", "外套", "80.00");
        fx.addArticle("B2", "袜子", "0");
        db::Database& m = fx.main();
        m.exec("INSERT INTO saler_base (saler_id, name, tele, fax, address) VALUES "
               "(1, '甲', '021-1', '021-11', '北路1号'), (2, '乙', '021-2', '021-22', '南路2号'), (3, '丙', '', '', '')");
        // The sender holds 10 of B1 worth 1000 and 6 of B3; every
        // distributor has a counter row for both.
        m.exec("INSERT INTO saler_kc_body (no1, barcode, idname, price, discount, amount1, summoneny, m_huohao) VALUES "
               "('K7', 'B1', '1', 100, 1, 10, 1000, '衬衫'), ('K8', 'B3', '1', 80, 1, 6, 480, '外套')");
        for (const char* id : {"1", "2", "3"})
            for (const char* b : {"B1", "B3"})
                m.exec("INSERT INTO saler_amount (barcode, idname, amountkc, amount1) VALUES (?, ?, "
                       "(SELECT COALESCE(SUM(amount1), 0) FROM saler_kc_body WHERE barcode = ? AND idname = ?), 0)",
                       {b, id, b, id});
    }

    qint64 transfer(const QString& from = kS, const QString& to = kR)
    {
        const qint64 no1 = svc.vNewDocument(QDate(2026, 3, 1));
        svc.setParty(no1, from, 0);
        svc.setParty(no1, to, 1);
        return no1;
    }
    LineEntry line(const char* barcode, const char* qty, const char* price = "50", const QString& from = kS,
                   const QString& to = kR)
    {
        return {from, barcode, price, qty, {}, to};
    }

    DocumentService svc{fx.main(), fx.product(), distributorTransferKind()};
};

TEST_F(DistributorTransferTest, TablesAndNumbers)
{
    EXPECT_EQ(svc.head(transfer())->table1, "JXSDH00001");
    EXPECT_EQ(DocumentService::documentNumber(distributorTransferKind().prefix, 123456), "JXSDH123456");
}

TEST_F(DistributorTransferTest, EntryTestsTheSendersStockLessItsUnpostedTransfers)
{
    // Four pieces already on an unposted transfer from the same sender.
    svc.writeLine(transfer(kS, kT), line("B1", "4", "50", kS, kT));
    const qint64 doc = transfer();
    const struct {
        const char* what;
        LineEntry entry;
        QString refusal;
    } cases[] = {
        {"need equals stock", line("B1", "6"), ""},
        {"need over stock", line("B1", "7"), "库存不足，不能调货"},
        {"same distributor twice", line("B1", "1", "50", kS, kS), "不能在同经销商调货！"},
        {"nothing looked up", line("", "1"), "没有库存不能调货"},
        {"sender holds none", line("B2", "1"), "没有库存不能调货"},
        {"no price", line("B1", "1", ""), "价格不能为空！"},
        {"no quantity", line("B1", ""), "请输入调货数量"},
        {"zero quantity", line("B1", "00"), "请输入调货数量"},
    };
    for (const auto& c : cases) EXPECT_EQ(svc.checkEntry(c.entry, doc).text, c.refusal) << c.what;

    // A loaded line of 5 corrected to 8 counts 8 against the stock, not 13.
    const qint64 five = svc.writeLine(doc, line("B1", "5", "50", kS, kR));
    EXPECT_EQ(svc.checkEntry(line("B1", "6"), doc, five).text, "");
    EXPECT_EQ(svc.checkEntry(line("B1", "7"), doc, five).text, "库存不足，不能调货");
}

TEST_F(DistributorTransferTest, LineKeepsBothDistributorsAndMergesAtItsPrice)
{
    const qint64 doc = transfer();
    svc.writeLine(doc, line("B1", "2", "159.2"));
    svc.writeLine(doc, line("B1", "1", "10"));
    svc.writeLine(doc, line("B2", "1", "50"));
    const auto rows = fx.main().rows("SELECT barcode, idname, idtxt, idname1, idtxt1, price, discount, amount1, summoneny"
                                     " FROM saler_diaohuo_body ORDER BY rowid");
    ASSERT_EQ(rows.size(), 2u);
    QStringList b1;
    for (const QVariant& v : rows[0])
        b1 << (v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 12) : v.toString());
    EXPECT_EQ(b1.join('/'), "B1/1/甲/2/乙/159.2/0.8/3/477.6");
    // A list price of 0 gives the rate 0.
    EXPECT_EQ(rows[1][6].toDouble(), 0.0);
}

} // namespace
