// What the counter sale and the distributor sale share, as one table over
// the two: the entry test against the party's own stock less its unposted
// sales, the stock labels and the question past the stock, and a repeated
// barcode averaging the charged price beside the list price. Each member's
// postings stay in its own file.
#include "documents/counter_sale.h"
#include "documents/document_service.h"
#include "platform/db/database.h"
#include "testkit/fixture.h"

using namespace documents;

namespace {

struct Selling {
    const char* name;
    const DocumentFormMember& (*member)();
    const char *base, *key; // the parties' master table and its key
    const char *stock, *counters, *lines, *postedLines;
    QString party, other; // "id|name" as the party box gives it
    QString choose;       // the refusal without a party
    bool stockFirst;      // a barcode the party holds none of is refused before its price and quantity
};
void PrintTo(const Selling& s, std::ostream* os) { *os << s.name; }

const Selling kSales[] = {
    {"counter", counterSaleKind, "zhuangui_base", "zhuangui_id", "zhuangui_kc_body", "zhuangui_amount",
     "zhuangui_body_sale", "zhuangui_kc_body_sale", "12|一号柜", "13|二号柜", "专柜未选！", true},
    {"distributor", distributorSaleKind, "saler_base", "saler_id", "saler_kc_body", "saler_amount", "saler_body_sale",
     "saler_kc_body_sale", "12|北方商贸", "13|南方商贸", "请选择经销商！", false},
};

const QString kOverStock = QStringLiteral("出货数量大于库存数，不能出货！");

class PartySaleTest : public testkit::TovalinTest, public ::testing::WithParamInterface<Selling> {
protected:
    const Selling& s = GetParam();
    DocumentService svc{fx.main(), fx.product(), s.member()};

    // Articles S1 and S2 listed at 100 and 80; party 12 holds 10 of S1.
    void SetUp() override
    {
        fx.addArticle("S1", "外套", "100.00", "40.00");
        fx.addArticle("S2", "长裤", "80.00", "30.00");
        fx.main().exec(QStringLiteral("INSERT INTO %1 (%2, name) VALUES (12, ?), (13, ?)").arg(s.base, s.key),
                       {s.party.section(u'|', 1), s.other.section(u'|', 1)});
        fx.main().exec(QStringLiteral("INSERT INTO %1 (no1, barcode, idname, price, x_price, discount, amount1, summoneny) "
                                      "VALUES ('0', 'S1', '12', 100, 100, 1, 10, 1000)")
                           .arg(s.stock));
        fx.main().exec(QStringLiteral("INSERT INTO %1 (barcode, idname, amountkc, amount1) VALUES ('S1', '12', 10, 0)").arg(s.counters));
    }
    qint64 sale(const QString& party)
    {
        const qint64 no1 = svc.vNewDocument(QDate(2026, 3, 1));
        svc.setParty(no1, party);
        return no1;
    }
};

TEST_P(PartySaleTest, EntryIsTestedAgainstThePartysStockLessItsUnpostedSales)
{
    // Four pieces already on an unposted sale of the same party.
    svc.writeLine(sale(s.party), {s.party, "S1", "100", "4"});
    const qint64 doc = sale(s.party);
    const struct {
        QString party;
        const char* barcode;
        const char* price;
        const char* qty;
        QString refusal;
    } cases[] = {
        {s.party, "S1", "100", "6", ""},
        {s.party, "S1", "100", "7", kOverStock},
        {s.party, "S2", "80", "1", kOverStock}, // never received
        {"", "S1", "100", "1", s.choose},
        {s.party, "S1", "", "1", "价格不能为空！"},
        {s.party, "S2", "", "1", s.stockFirst ? kOverStock : "价格不能为空！"},
        {s.party, "S1", "100", "0", "请输入出货的数量"},
        {s.party, "S2", "80", "0", s.stockFirst ? kOverStock : "请输入出货的数量"},
        {s.party, "S1", "100", "0.00", "请输入出货的数量"},
        {s.party, "S1", "100", "", "请输入出货的数量"},
        {s.party, "NOPE", "100", "1", "此条码没有建挡,你需要先输入此条码的相关信息"},
        {s.party, "", "100", "1", kOverStock},
    };
    for (const auto& c : cases) {
        const Guard g = svc.checkEntry({c.party, c.barcode, c.price, c.qty}, doc);
        EXPECT_EQ(g.pass, c.refusal.isEmpty()) << c.barcode << " " << c.qty;
        EXPECT_EQ(g.text, c.refusal) << c.barcode << " " << c.qty;
    }
    EXPECT_EQ(svc.stockLabels(doc, "S1"), qMakePair(QStringLiteral("最大库存：10"), QStringLiteral("已销售：4")));
    EXPECT_EQ(svc.stockLabels(doc, "S2"), qMakePair(QStringLiteral("最大库存：0"), QStringLiteral("已销售：0")));
    // Pending past the stock is asked about before writing.
    EXPECT_TRUE(svc.entryQuestion({s.party, "S1", "100", "6"}, doc).isEmpty());
    EXPECT_EQ(svc.entryQuestion({s.party, "S1", "100", "7"}, doc),
              "如果继续操作,该条码未记帐数量将大于实际库存数量，有可能造成库存为负数，继续吗？");
    // Unposted = the party's lines less its posted lines; another party's are not counted.
    fx.main().exec(QStringLiteral("INSERT INTO %1 (no1, barcode, idname, amount1) VALUES ('90', 'S2', '12', 12), "
                                  "('91', 'S2', '13', 5)")
                       .arg(s.lines));
    fx.main().exec(QStringLiteral("INSERT INTO %1 (no1, barcode, idname, amount1) VALUES ('90', 'S2', '12', 9)").arg(s.postedLines));
    EXPECT_EQ(svc.stockLabels(doc, "S2").second, "已销售：3");
    // Another party's stock and sales are not this one's.
    EXPECT_EQ(svc.checkEntry({s.other, "S1", "100", "1"}, sale(s.other)).text, kOverStock);
}

TEST_P(PartySaleTest, RepeatedBarcodeAveragesTheChargedPriceBesideTheListPrice)
{
    const qint64 doc = sale(s.party);
    svc.writeLine(doc, {s.party, "S1", "80", "2"});
    const qint64 line = svc.writeLine(doc, {s.party, "S1", "50", "1"});
    EXPECT_EQ(fx.main().value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(s.lines)).toInt(), 1);
    EXPECT_EQ(fx.main().rows(QStringLiteral("SELECT amount1, summoneny, x_price, discount, price, idname, m_huohao "
                                            "FROM %1 WHERE rowid = ?")
                                 .arg(s.lines),
                             {line}),
              (std::vector<QVariantList>{{3.0, 210.0, 70.0, 0.7, 100.0, "12", "外套"}}));
    // The stock row as it was; its counter holds the three pieces pending.
    EXPECT_EQ(fx.main().rows(QStringLiteral("SELECT k.amount1, k.summoneny, a.amountkc, a.amount1 FROM %1 k, %2 a "
                                            "WHERE k.barcode = 'S1' AND k.idname = '12' AND a.barcode = 'S1' AND a.idname = '12'")
                                 .arg(s.stock, s.counters)),
              (std::vector<QVariantList>{{10.0, 1000.0, 10.0, 3.0}}));
}

INSTANTIATE_TEST_SUITE_P(Sales, PartySaleTest, ::testing::ValuesIn(kSales),
                         [](const ::testing::TestParamInfo<Selling>& info) { return std::string(info.param.name); });

} // namespace
