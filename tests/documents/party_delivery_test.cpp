// What the delivery to a counter and the delivery to a distributor share, as
// one table over the two: the entry test against company stock less the
// receiver's unposted lines, each refusal with its box, and the stock labels.
// Each member's postings stay in its own file.
#include "documents/delivery.h"
#include "documents/document_service.h"
#include "platform/db/database.h"
#include "testkit/fixture.h"

using namespace documents;

namespace {

struct Receiving {
    const char* name;
    const DocumentFormMember& (*member)();
    const char *base, *key; // the receivers' master table and its key
    QString party, other;   // "id|name" as the party box gives it
    // The member's own texts: no company stock, no quantity, no receiver.
    QString noStock, noQuantity, choose;
    msgbox::Icon stockIcon; // the box of the stock and quantity refusals
};
void PrintTo(const Receiving& r, std::ostream* os) { *os << r.name; }

const Receiving kDeliveries[] = {
    {"counter", deliveryKind, "zhuangui_base", "zhuangui_id", "12|一号柜", "13|二号柜", "公司没有库存！不能进货！",
     "数量未输入！", "请选择专柜！", msgbox::Icon::None},
    {"distributor", distributorDeliveryKind, "saler_base", "saler_id", "12|甲经销商", "13|乙经销商",
     "公司库存没有！不能进货！", "请输入出货的数量", "请选择经销商！", msgbox::Icon::Warning},
};

class PartyDeliveryTest : public testkit::TovalinTest, public ::testing::WithParamInterface<Receiving> {
protected:
    const Receiving& r = GetParam();
    DocumentService svc{fx.main(), fx.product(), r.member()};

    // D1 in company stock (10), D2 listed without stock; receivers 12 and 13.
    void SetUp() override
    {
        fx.addArticle("D1", "外套", "20.00", "8.00");
        fx.addArticle("D2", "长裤", "30.00", "5.00");
        fx.main().exec(QStringLiteral("INSERT INTO %1 (%2, name) VALUES (12, ?), (13, ?)").arg(r.base, r.key),
                       {r.party.section(u'|', 1), r.other.section(u'|', 1)});
        fx.main().exec("INSERT INTO company_kc_body (no1, barcode, price, amount1, summoneny) VALUES ('0', 'D1', 8, 10, 80)");
        fx.main().exec("INSERT INTO company_amount (barcode, amountkc, amount1) VALUES ('D1', 10, 0)");
    }
    qint64 delivery(const QString& party)
    {
        const qint64 no1 = svc.vNewDocument(QDate(2026, 3, 1));
        svc.setParty(no1, party);
        return no1;
    }
};

TEST_P(PartyDeliveryTest, EntryIsTestedAgainstCompanyStockLessTheReceiversUnpostedLines)
{
    // Six pieces already on an unposted delivery to the same receiver.
    svc.writeLine(delivery(r.party), {r.party, "D1", "20", "6"});
    const qint64 doc = delivery(r.party);
    using I = msgbox::Icon;
    const struct {
        const char* what;
        LineEntry entry;
        QString refusal;
        I icon;
    } cases[] = {
        {"need equals stock", {r.party, "D1", "20", "4"}, "", I::None},
        {"need over stock", {r.party, "D1", "20", "5"}, "公司库存不足！", r.stockIcon},
        {"nothing looked up, before the price", {r.party, "", "", ""}, r.noStock, r.stockIcon},
        {"listed without company stock, before the price", {r.party, "D2", "", "1"}, r.noStock, r.stockIcon},
        {"unknown barcode", {r.party, "NOPE", "20", "1"}, "此条码没有建挡,你需要先输入此条码的相关信息", I::Warning},
        {"no price", {r.party, "D1", "", "1"}, "价格不能为空！", I::None},
        {"no quantity", {r.party, "D1", "20", "0"}, r.noQuantity, r.stockIcon},
        {"no receiver", {"", "D1", "20", "1"}, r.choose, I::None},
    };
    for (const auto& c : cases) {
        const Guard g = svc.checkEntry(c.entry, doc);
        EXPECT_EQ(g.pass, c.refusal.isEmpty()) << c.what;
        EXPECT_EQ(g.text, c.refusal) << c.what;
        EXPECT_EQ(g.icon, c.icon) << c.what;
    }
    // Another receiver's unposted lines do not count for this one.
    EXPECT_TRUE(svc.checkEntry({r.other, "D1", "20", "10"}, delivery(r.other)).pass);
    EXPECT_EQ(svc.stockLabels(doc, "D1"), qMakePair(QStringLiteral("公司库存：10"), QStringLiteral("已进货：6")));
}

INSTANTIATE_TEST_SUITE_P(Deliveries, PartyDeliveryTest, ::testing::ValuesIn(kDeliveries),
                         [](const ::testing::TestParamInfo<Receiving>& info) { return std::string(info.param.name); });

} // namespace
