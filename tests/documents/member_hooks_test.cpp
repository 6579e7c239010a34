// A member whose lines take goods out: the design consults its stock test
// at entry and its pending leg holds and gives back pending quantities,
// without any code of the design knowing the member.
#include "documents/document_service.h"
#include "documents/purchase.h"
#include "platform/db/database.h"
#include "shell/formats.h"
#include "testkit/fixture.h"

using namespace documents;

namespace {

class OutgoingHooks : public PurchaseHooks {
public:
    Guard stockTest(db::Database& main, const QString& party, const QString& barcode, double qty,
                    double oldQty) const override
    {
        seenParty = party;
        return wouldExceed(main, barcode, qty - oldQty) ? Guard::refuse(QStringLiteral("公司库存不足！"), msgbox::Icon::Warning)
                                                        : Guard::ok();
    }
    QString pendingQuestion(db::Database& main, const QString& party, const QString& barcode, double qty,
                            double oldQty) const override
    {
        askedParty = party;
        return wouldExceed(main, barcode, qty - oldQty) ? QStringLiteral("继续吗？") : QString();
    }
    static bool wouldExceed(db::Database& main, const QString& barcode, double more)
    {
        const double stock = numVal(main.value("SELECT amountkc FROM company_amount WHERE barcode = ?", {barcode}).toString());
        const double pending = numVal(main.value("SELECT amount1 FROM company_amount WHERE barcode = ?", {barcode}).toString());
        return pending + more > stock;
    }
    mutable QString seenParty, askedParty;
};

class MemberHooksTest : public testkit::TovalinTest {
protected:
    void SetUp() override
    {
        kind.hooks = &hooks;
        // Its lines hold company stock as pending until they are posted.
        kind.legs = {{Book::Company, -1, -1, Valuation::UnitCostKept, +1}};
        fx.main().exec("INSERT INTO company_amount (barcode, amountkc, amount1) VALUES ('S1', 10, 0)");
    }
    double pending() { return fx.main().value("SELECT amount1 FROM company_amount WHERE barcode = 'S1'").toDouble(); }

    OutgoingHooks hooks;
    DocumentFormMember kind = purchaseKind();
    DocumentService svc{fx.main(), fx.product(), kind};
};

TEST_F(MemberHooksTest, StockTestAndPendingQuantitiesFollowTheLines)
{
    const qint64 no1 = svc.vNewDocument(QDate(2026, 1, 2));
    svc.setParty(no1, "7|柜");
    const LineEntry six{"7|柜", "S1", "1.00", "6"};
    ASSERT_TRUE(svc.checkEntry(six, no1).pass);
    EXPECT_EQ(hooks.seenParty, "7");
    const qint64 line = svc.writeLine(no1, six);
    EXPECT_DOUBLE_EQ(pending(), 6);

    const Guard refused = svc.checkEntry({"7|柜", "S1", "1.00", "5"}, no1);
    EXPECT_FALSE(refused.pass);
    EXPECT_EQ(refused.text, "公司库存不足！");
    EXPECT_EQ(refused.icon, msgbox::Icon::Warning);
    // The question before writing is asked for the head's party.
    EXPECT_TRUE(svc.entryQuestion({"7|柜", "S1", "1.00", "4"}, no1).isEmpty());
    EXPECT_EQ(svc.entryQuestion({"7|柜", "S1", "1.00", "5"}, no1), "继续吗？");
    EXPECT_EQ(hooks.askedParty, "7");
    // Changing the loaded line counts its old quantity out first.
    EXPECT_TRUE(svc.checkEntry({"7|柜", "S1", "1.00", "10"}, no1, line).pass);
    svc.overwriteLine(line, {"7|柜", "S1", "1.00", "9"});
    EXPECT_DOUBLE_EQ(pending(), 9);

    svc.deleteLine(line);
    EXPECT_DOUBLE_EQ(pending(), 0);
    svc.writeLine(no1, {"7|柜", "S1", "1.00", "4"});
    svc.deleteDocument(no1);
    EXPECT_DOUBLE_EQ(pending(), 0);
}

} // namespace
