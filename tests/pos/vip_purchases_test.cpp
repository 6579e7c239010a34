// The VIP purchase query: the join on the sale number's numeric value,
// literal contains, counter names, and the total in words.
#include "platform/db/database.h"
#include "pos/vip_purchases.h"
#include "testkit/fixture.h"

using namespace pos;

namespace {

class VipPurchasesTest : public testkit::TovalinTest {
protected:
    void SetUp() override
    {
        fx.main().exec("INSERT INTO zhuangui_base (zhuangui_id, name, zhuanguiNo, tele, fax, address) VALUES "
                       "(1, '一号柜', '0001', 't1', 'f1', 'a1'), (2, '二号柜', '0002', 't2', 'f2', 'a2'), "
                       "(3, '重名柜', '0003', '', '', ''), (4, '重名柜', '0004', '', '', ''), "
                       "(5, '同号柜', '0005', '', '', ''), (6, '同号柜', '0005', '', '', '')");
        // nID, barcode, shop, sum
        const std::vector<QVariantList> sales{{7, "A%1", "0001", "100"},   {7, "A%1", "0001", "100"},
                                              {8, "b22", "0002", "50.5x"}, {9, "C3", "0009", ""},
                                              {10, "D4", "00015", "20"},   {11, "E5", "0001", "1"}};
        for (const auto& s : sales)
            fx.product().exec("INSERT INTO Sale (nID, Barcode, Shop, \"Sum\", Name, \"Date\") VALUES (?,?,?,?, 'n', "
                              "'2026-03-01 10:00:00')",
                              s);
        // ID text read by its leading number; 7 carried by two cards, 8 twice by one card.
        for (const auto& v : std::vector<QVariantList>{{"7", "V1"}, {" 7.0", "V2"}, {"8abc", "V1"}, {"8", "V1"},
                                                       {"9", "V3"}, {"10", "v4"}, {"1", "V9"}})
            fx.product().exec("INSERT INTO Sale_VIP (ID, CardNo, Zh_No) VALUES (?, ?, '0001')", v);
    }
    QStringList rows()
    {
        QStringList out;
        for (const auto& r : fx.product().rows("SELECT Barcode, CardNo, shop FROM sale_sort ORDER BY Barcode, CardNo"))
            out << r[0].toString() + "/" + r[1].toString() + "/" + r[2].toString();
        return out;
    }
    VipPurchases q{fx.main(), fx.product()};
};

TEST_F(VipPurchasesTest, Criteria)
{
    using O = PurchaseRun::Outcome;
    struct Case {
        const char* name;
        PurchaseCriteria criteria;
        O outcome;
        QStringList rows;
        const char* total;
    } cases[] = {
        {"all blank: every VIP line, identical ones once, one per card",
         {},
         O::Filled,
         {"A%1/V1/一号柜", "A%1/V2/一号柜", "b22/V1/二号柜", "C3/V3/0009", "D4/v4/00015"},
         "贰佰柒拾元伍角整"},
        {"barcode contains, case-insensitive", {" B2 ", "", ""}, O::Filled, {"b22/V1/二号柜"}, "伍拾元伍角整"},
        {"a typed % is literal", {"%", "", ""}, O::Filled, {"A%1/V1/一号柜", "A%1/V2/一号柜"}, "贰佰元整"},
        {"a typed * is literal", {"A*", "", ""}, O::NoRows, {}, ""},
        {"card contains", {"", "v4", ""}, O::Filled, {"D4/v4/00015"}, "贰拾元整"},
        {"counter by name: its shop code contained in Shop", {"", "", "一号柜"}, O::Filled,
         {"A%1/V1/一号柜", "A%1/V2/一号柜", "D4/v4/00015"}, "贰佰贰拾元整"},
        {"counters of one name and one code count as one", {"", "", "同号柜"}, O::NoRows, {}, ""},
        {"no counter of that name", {"", "", "无此柜"}, O::NoShop, {}, ""},
        {"several codes for one name", {"", "", "重名柜"}, O::ManyShops, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        q.run({"", "V1", ""}); // a previous result
        const QStringList before = this->rows();
        const PurchaseRun r = q.run(c.criteria);
        EXPECT_EQ(r.outcome, c.outcome);
        if (c.outcome == O::Filled) {
            EXPECT_EQ(this->rows(), c.rows);
            EXPECT_EQ(q.totalCaption(), QString::fromUtf8(c.total));
        } else {
            EXPECT_EQ(this->rows(), before);
        }
    }
}

TEST_F(VipPurchasesTest, TotalsAndCounterDetails)
{
    q.clear();
    EXPECT_EQ(q.totalCaption(), "零元整");
    fx.product().exec("INSERT INTO sale_sort (Barcode, shop, \"Sum\") VALUES ('A', '一号柜', '5'), ('B', 'x', '-5')");
    EXPECT_EQ(q.totalCaption(), "");
    fx.product().exec("UPDATE sale_sort SET \"Sum\" = '999999999.999' WHERE Barcode = 'A'");
    fx.product().exec("UPDATE sale_sort SET \"Sum\" = '' WHERE Barcode = 'B'");
    EXPECT_EQ(q.totalCaption(), "");
    EXPECT_EQ(fx.messages().last(), "数值过大！程序需要修改。");

    EXPECT_EQ(q.counter(" 一号柜 ")->tele, "t1");
    EXPECT_FALSE(q.counter("重名柜"));
    EXPECT_FALSE(q.counter("0009"));
}

TEST_F(VipPurchasesTest, AShopCodeOfSeveralNamesStopsTheNaming)
{
    fx.main().exec("UPDATE zhuangui_base SET zhuanguiNo = '0001' WHERE zhuangui_id = 2");
    const PurchaseRun r = q.run({});
    EXPECT_EQ(r.outcome, PurchaseRun::Outcome::ManyNames);
    EXPECT_EQ(r.message, "与给定的专柜号相匹配的专柜由多个，请检查专柜信息的正确性！");
    EXPECT_EQ(fx.product().value("SELECT count(*) FROM sale_sort WHERE shop = '0001'").toInt(), 2);
}

} // namespace
