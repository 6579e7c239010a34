// The distributor-sales member's own: its numbers, its entry refusals and
// boxes, and corrections and a change of distributor moving the pending
// quantities. What it shares with the counter sale, posting and reversal
// among it, is party_sale_test.cpp.
#include "documents/counter_sale.h"
#include "documents/document_service.h"
#include "platform/db/database.h"
#include "testkit/fixture.h"

#include <tuple>

using namespace documents;

namespace {

const QDate kToday(2026, 5, 20);
const QString kSeller = QStringLiteral("12|北方商贸");
const QString kOverStock = QStringLiteral("出货数量大于库存数，不能出货！");
const QString kChoose = QStringLiteral("请选择经销商！");

class DistributorSaleTest : public testkit::TovalinTest {
protected:
    void SetUp() override
    {
        fx.addArticle("S1", "外套", "100.00", "40.00");
        fx.addArticle("S2", "长裤", "80.00", "30.00");
        fx.main().exec("INSERT INTO saler_base (saler_id, name) VALUES (12, '北方商贸'), (7, '南方商贸')");
        // Distributor 12 holds 10 of S1, its row priced 95 (its own price, kept by sales).
        fx.main().exec("INSERT INTO saler_kc_body (no1, barcode, idname, price, x_price, discount, amount1, summoneny) "
                       "VALUES ('0', 'S1', '12', 95, 95, 1, 10, 950)");
        fx.main().exec("INSERT INTO saler_amount (barcode, idname, amountkc, amount1) VALUES ('S1', '12', 10, 0)");
        // The next sales head is no1 7, "JXSXS00007".
        fx.main().exec("INSERT INTO saler_head_sale (no1) VALUES (6)");
        fx.main().exec("DELETE FROM saler_head_sale");
    }
    qint64 sale(const QString& seller = kSeller)
    {
        const qint64 no1 = svc.vNewDocument(QDate(2026, 3, 1));
        svc.setParty(no1, seller);
        return no1;
    }
    // Distributor 12's stock row of a barcode and its counters.
    QVariantList books(const char* barcode = "S1")
    {
        return fx.row("SELECT k.amount1, k.summoneny, a.amountkc, a.amount1 FROM saler_kc_body k, saler_amount a "
                   "WHERE k.barcode = ? AND k.idname = '12' AND a.barcode = ? AND a.idname = '12'",
                   {barcode, barcode});
    }
    void setStock(const char* barcode, double qty, double price)
    {
        fx.main().exec("DELETE FROM saler_kc_body WHERE barcode = ?", {barcode});
        fx.main().exec("DELETE FROM saler_amount WHERE barcode = ?", {barcode});
        fx.main().exec("INSERT INTO saler_kc_body (no1, barcode, idname, price, x_price, discount, amount1, summoneny) "
                       "VALUES ('0', ?, '12', ?, ?, 1, ?, ?)",
                       {barcode, price, price, qty, price * qty});
        fx.main().exec("INSERT INTO saler_amount (barcode, idname, amountkc, amount1) VALUES (?, '12', ?, 0)",
                       {barcode, qty});
    }

    DocumentService svc{fx.main(), fx.product(), distributorSaleKind()};
};

TEST_F(DistributorSaleTest, TablesAndNumbers)
{
    const qint64 doc = sale();
    EXPECT_EQ(svc.head(doc)->table1, "JXSXS00007");
    EXPECT_EQ(svc.head(doc)->party, "12");
}

// A missing quantity and an unknown barcode are warnings; the stock refusal
// is a plain box. A document without a distributor is neither saved nor posted.
TEST_F(DistributorSaleTest, EntryRefusalsShowTheirBoxesAndADocumentNeedsItsDistributor)
{
    const qint64 doc = sale();
    for (const auto& [qty, barcode, icon] : {std::tuple{"0", "S2", msgbox::Icon::Warning},
                                            std::tuple{"1", "NOPE", msgbox::Icon::Warning},
                                            std::tuple{"11", "S1", msgbox::Icon::None}})
        EXPECT_EQ(svc.checkEntry({kSeller, barcode, "100", qty}, doc).icon, icon) << barcode << " " << qty;
    EXPECT_EQ(svc.kind().messages.saveNoParty, kChoose);
    EXPECT_EQ(svc.guardPostDocument(svc.head(svc.vNewDocument(kToday)), 1).text, kChoose);
}

TEST_F(DistributorSaleTest, CorrectionAndDistributorChangeMovePendingQuantities)
{
    setStock("S1", 5, 100);
    fx.main().exec("INSERT INTO saler_amount (barcode, idname, amountkc, amount1) VALUES ('S1', '7', 0, 0)");
    const auto pending = [this](const char* seller) {
        return fx.main().value("SELECT amount1 FROM saler_amount WHERE barcode = 'S1' AND idname = ?", {seller})
            .toDouble();
    };
    const qint64 doc = sale();
    const qint64 line = svc.writeLine(doc, {kSeller, "S1", "100", "5"});
    // A loaded 5 with stock 5: 3 taken (pending falls by 2), 6 refused.
    EXPECT_EQ(svc.checkEntry({kSeller, "S1", "100", "6"}, doc, line).text, kOverStock);
    ASSERT_TRUE(svc.checkEntry({kSeller, "S1", "100", "3"}, doc, line).pass);
    svc.overwriteLine(line, {kSeller, "S1", "100", "3", "1"});
    EXPECT_EQ(pending("12"), 3);
    // A new distributor takes over the lines and their pending quantities.
    ASSERT_TRUE(svc.setParty(doc, "7|南方商贸"));
    EXPECT_EQ(pending("12"), 0);
    EXPECT_EQ(pending("7"), 3);
    EXPECT_EQ(fx.main().value("SELECT idname FROM saler_body_sale WHERE rowid = ?", {line}).toString(), "7");

    // Cancelling a document gives each line's quantity back to its distributor.
    setStock("S2", 9, 80);
    const qint64 other = sale();
    svc.writeLine(other, {kSeller, "S1", "100", "2"});
    svc.writeLine(other, {kSeller, "S2", "80", "5"});
    EXPECT_EQ(pending("12"), 2);
    EXPECT_EQ(books("S2").at(3).toDouble(), 5);
    svc.deleteDocument(other);
    EXPECT_EQ(pending("12"), 0);
    EXPECT_EQ(books("S2").at(3).toDouble(), 0);
}

} // namespace
