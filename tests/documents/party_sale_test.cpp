// What the counter sale and the distributor sale share, as one table over
// the two: the entry test against the party's own stock less its unposted
// sales, the stock labels and the question past the stock, a repeated
// barcode averaging the charged price beside the list price, posting out of
// the party's stock (valued each its own way) and reversal back into it.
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
    // A row of 10 worth 1000 (priced 100) after 5 listed at 80 are sold:
    // re-valued at the list price (the counter), or its money less their
    // list worth (the distributor).
    double soldRowMoney;
    // The row made for goods the party never held, from a line charged 60
    // against a list price of 80 at the rate 0.75, 3 pieces worth 180:
    // x_price IS NULL, IFNULL(x_price, 0), discount, amount1, summoneny.
    QVariantList madeRow;
};
void PrintTo(const Selling& s, std::ostream* os) { *os << s.name; }

const Selling kSales[] = {
    {"counter", counterSaleKind, "zhuangui_base", "zhuangui_id", "zhuangui_kc_body", "zhuangui_amount",
     "zhuangui_body_sale", "zhuangui_kc_body_sale", "12|一号柜", "13|二号柜", "专柜未选！", true, 400,
     {1LL, 0.0, 0.75, -3.0, -240.0}},
    {"distributor", distributorSaleKind, "saler_base", "saler_id", "saler_kc_body", "saler_amount", "saler_body_sale",
     "saler_kc_body_sale", "12|北方商贸", "13|南方商贸", "请选择经销商！", false, 600,
     {0LL, 60.0, 0.75, -3.0, -180.0}},
};

const QString kOverStock = QStringLiteral("出货数量大于库存数，不能出货！");
const QDate kToday(2026, 5, 20);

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
    // Party 12's stock row of a barcode: qty pieces at the price, nothing pending.
    void setStock(const char* barcode, double qty, double price)
    {
        fx.main().exec(QStringLiteral("DELETE FROM %1 WHERE barcode = ?").arg(s.stock), {barcode});
        fx.main().exec(QStringLiteral("DELETE FROM %1 WHERE barcode = ?").arg(s.counters), {barcode});
        fx.main().exec(QStringLiteral("INSERT INTO %1 (no1, barcode, idname, price, x_price, discount, amount1, summoneny) "
                                      "VALUES ('0', ?, '12', ?, ?, 1, ?, ?)")
                           .arg(s.stock),
                       {barcode, price, price, qty, price * qty});
        fx.main().exec(QStringLiteral("INSERT INTO %1 (barcode, idname, amountkc, amount1) VALUES (?, '12', ?, 0)").arg(s.counters),
                       {barcode, qty});
    }
    // Party 12's stock row of a barcode (amount1, summoneny) and its counters (amountkc, pending).
    QVariantList books(const char* barcode)
    {
        return fx.row(QStringLiteral("SELECT k.amount1, k.summoneny, a.amountkc, a.amount1 FROM %1 k, %2 a "
                                  "WHERE k.barcode = ? AND k.idname = '12' AND a.barcode = k.barcode AND a.idname = '12'")
                       .arg(s.stock, s.counters),
                   {barcode});
    }
    // The next head is no1 12.
    void numberFrom12()
    {
        fx.main().exec(QStringLiteral("INSERT INTO %1 (no1) VALUES (11)").arg(s.member().headTable));
        fx.main().exec(QStringLiteral("DELETE FROM %1").arg(s.member().headTable));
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

TEST_P(PartySaleTest, PostingTakesTheGoodsOutOfThePartysStock)
{
    fx.addArticle("S3", "帽子", "50.00", "20.00");
    setStock("S2", 10, 100);
    fx.main().exec("INSERT INTO company_kc_body (barcode, price, amount1, summoneny) VALUES ('S1', 40, 50, 2000)");
    const auto company = [this] { return fx.main().rows("SELECT * FROM company_kc_body"); };
    const auto companyBefore = company();
    const qint64 empty = sale(s.party);
    EXPECT_EQ(svc.guardPostDocument(svc.head(empty), 0).text, "空单不能记帐！");

    const qint64 doc = sale(s.party);
    svc.writeLine(doc, {s.party, "S1", "80", "3"});
    svc.writeLine(doc, {s.party, "S2", "70", "5"});
    // Never held by party 12 and no counter row: written as the import would,
    // one with a rate and one without.
    fx.main().exec(QStringLiteral("INSERT INTO %1 (no1, barcode, idname, price, x_price, discount, amount1, summoneny, "
                                  "m_huohao) VALUES (?, 'S4', '12', 80, 60, 0.75, 3, 180, '长裤'), "
                                  "(?, 'S3', '12', 50, 40, NULL, 1, 40, '帽子')")
                       .arg(s.lines),
                   {QString::number(doc), QString::number(doc)});
    ASSERT_TRUE(svc.guardPostDocument(svc.head(doc), 4).pass);
    svc.vPostDocument(doc, kToday);

    EXPECT_EQ(svc.head(doc)->flag, "是");
    const auto stockRow = [this](const char* barcode) {
        return fx.row(QStringLiteral("SELECT price, x_price, discount, amount1, summoneny FROM %1 WHERE barcode = ? "
                                  "AND idname = '12'")
                       .arg(s.stock),
                   {barcode});
    };
    // The held row keeps its prices; its money falls by the list worth of
    // what was sold, whichever rule values it.
    EXPECT_EQ(stockRow("S1"), (QVariantList{100.0, 100.0, 1.0, 7.0, 700.0}));
    EXPECT_EQ(stockRow("S2"), (QVariantList{100.0, 100.0, 1.0, 5.0, s.soldRowMoney}));
    EXPECT_EQ(books("S1"), (QVariantList{7.0, 700.0, 7.0, 0.0}));
    EXPECT_EQ(fx.row(QStringLiteral("SELECT no1, idname, price, m_huohao FROM %1 WHERE barcode = 'S4'").arg(s.stock)),
              (QVariantList{QString::number(doc), "12", 80.0, "长裤"}));
    EXPECT_EQ(fx.row(QStringLiteral("SELECT x_price IS NULL, IFNULL(x_price, 0), discount, amount1, summoneny FROM %1 "
                                 "WHERE barcode = 'S4'")
                      .arg(s.stock)),
              s.madeRow);
    EXPECT_EQ(fx.row(QStringLiteral("SELECT discount, amount1 FROM %1 WHERE barcode = 'S3'").arg(s.stock)),
              (QVariantList{0.0, -1.0}))
        << "a blank rate is 0";
    EXPECT_EQ(fx.main().value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE barcode IN ('S3', 'S4')").arg(s.counters)).toInt(), 0);
    EXPECT_EQ(fx.main().rows(QStringLiteral("SELECT barcode, x_price, amount1, summoneny FROM %1 ORDER BY barcode").arg(s.postedLines)),
              (std::vector<QVariantList>{{"S1", 80.0, 3.0, 240.0}, {"S2", 70.0, 5.0, 350.0}, {"S3", 40.0, 1.0, 40.0},
                                         {"S4", 60.0, 3.0, 180.0}}));
    EXPECT_EQ(company(), companyBefore);
    EXPECT_EQ(svc.guardPostDocument(svc.head(doc), 4).text, "此单据号已经记帐过");
    EXPECT_EQ(svc.stockLabels(sale(s.party), "S1").second, "已销售：0");
}

TEST_P(PartySaleTest, ReversalBooksTheSaleBackAndReissuesItForEntry)
{
    numberFrom12();
    setStock("S2", 10, 100);
    const qint64 doc = sale(s.party);
    svc.writeLine(doc, {s.party, "S1", "80", "3"});
    svc.writeLine(doc, {s.party, "S2", "70", "5"});
    svc.vPostDocument(doc, kToday);
    ASSERT_EQ(books("S1"), (QVariantList{7.0, 700.0, 7.0, 0.0}));
    ASSERT_EQ(books("S2"), (QVariantList{5.0, s.soldRowMoney, 5.0, 0.0}));

    const ReversalResult r = svc.vReverseDocument(doc, kToday);
    const QString prefix = s.member().prefix;
    EXPECT_EQ(svc.head(r.reversalNo1)->table1, prefix + "00012_1");
    EXPECT_EQ(svc.head(r.reversalNo1)->flag, "冲");
    EXPECT_EQ(svc.head(r.copyNo1)->table1, QStringLiteral("%1%2").arg(prefix).arg(r.copyNo1, 5, 10, QLatin1Char('0')));
    const QString rev = QString::number(r.reversalNo1), copy = QString::number(r.copyNo1);
    for (const char* t : {s.lines, s.postedLines})
        EXPECT_EQ(fx.main().rows(QStringLiteral("SELECT barcode, amount1, summoneny FROM %1 WHERE no1 = ? "
                                                "ORDER BY barcode").arg(t),
                                 {rev}),
                  (std::vector<QVariantList>{{"S1", -3.0, -240.0}, {"S2", -5.0, -350.0}}))
            << t;
    EXPECT_EQ(fx.row(QStringLiteral("SELECT SUM(amount1), SUM(summoneny) FROM %1 WHERE barcode = 'S1' AND idname = '12'")
                      .arg(s.postedLines)),
              (QVariantList{0.0, 0.0}));
    EXPECT_EQ(fx.main().rows(QStringLiteral("SELECT barcode, price, x_price, discount, amount1, summoneny FROM %1 "
                                            "WHERE no1 = ? ORDER BY barcode")
                                 .arg(s.lines),
                             {copy}),
              (std::vector<QVariantList>{{"S1", 100.0, 80.0, 0.8, 3.0, 240.0}, {"S2", 80.0, 70.0, 0.875, 5.0, 350.0}}));
    // Stock back by the quantity and the line's money, amountkc back, the copy's quantity pending.
    EXPECT_EQ(books("S1"), (QVariantList{10.0, 940.0, 10.0, 3.0}));
    EXPECT_EQ(books("S2"), (QVariantList{10.0, s.soldRowMoney + 350, 10.0, 5.0}));
    EXPECT_TRUE(DocumentService::guardEdit(svc.head(r.copyNo1)).pass);
    EXPECT_EQ(DocumentService::guardReverse(svc.head(r.reversalNo1), 2, true).text, "冲红单不能冲红！");

    // A party that lost its stock row gets it back from the line, prices and all.
    fx.main().exec(QStringLiteral("DELETE FROM %1").arg(s.stock));
    svc.vPostDocument(r.copyNo1, kToday);
    fx.main().exec(QStringLiteral("DELETE FROM %1").arg(s.stock));
    svc.vReverseDocument(r.copyNo1, kToday);
    EXPECT_EQ(fx.row(QStringLiteral("SELECT idname, price, x_price, discount, amount1, summoneny, m_huohao FROM %1 "
                                 "WHERE barcode = 'S1'")
                      .arg(s.stock)),
              (QVariantList{"12", 100.0, 80.0, 0.8, 3.0, 240.0, "外套"}));
    EXPECT_EQ(svc.head(svc.vReverseDocument(doc, kToday).reversalNo1)->table1, prefix + "00012_2");
}

INSTANTIATE_TEST_SUITE_P(Sales, PartySaleTest, ::testing::ValuesIn(kSales),
                         [](const ::testing::TestParamInfo<Selling>& info) { return std::string(info.param.name); });

} // namespace
