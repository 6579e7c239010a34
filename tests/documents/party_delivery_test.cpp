// What the delivery to a counter and the delivery to a distributor share, as
// one table over the two: the entry test against company stock less the
// receiver's unposted lines, each refusal with its box, the stock labels,
// posting out of company stock into the receiver's (whose row is valued each
// its own way) and reversal back.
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
    const char *stock, *counters; // the receiver's stock rows and counters
    // The receiver's row of 3 worth 30 (priced 10) after 2 more arrive at 12:
    // re-valued at the line's price (the counter), or its money grown by the
    // line's (the distributor).
    double grownMoney;
};
void PrintTo(const Receiving& r, std::ostream* os) { *os << r.name; }

const Receiving kDeliveries[] = {
    {"counter", deliveryKind, "zhuangui_base", "zhuangui_id", "12|一号柜", "13|二号柜", "公司没有库存！不能进货！",
     "数量未输入！", "请选择专柜！", msgbox::Icon::None, "zhuangui_kc_body", "zhuangui_amount", 60},
    {"distributor", distributorDeliveryKind, "saler_base", "saler_id", "12|甲经销商", "13|乙经销商",
     "公司库存没有！不能进货！", "请输入出货的数量", "请选择经销商！", msgbox::Icon::Warning, "saler_kc_body",
     "saler_amount", 54},
};

const QDate kToday(2026, 5, 20);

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
    // The statement with %1 the receiver's stock table, %2 its counters,
    // %3 the lines and %4 the posted lines.
    QString sql(const char* text) const
    {
        return QString::fromUtf8(text)
            .replace("%1", r.stock)
            .replace("%2", r.counters)
            .replace("%3", r.member().lineTable)
            .replace("%4", r.member().postedLineTable);
    }
    // The next head is no1 12.
    void numberFrom12()
    {
        fx.main().exec(QStringLiteral("INSERT INTO %1 (no1) VALUES (11)").arg(r.member().headTable));
        fx.main().exec(QStringLiteral("DELETE FROM %1").arg(r.member().headTable));
    }
    double unposted() { return unpostedQuantity(fx.main(), r.member(), "D1", "12"); }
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

TEST_P(PartyDeliveryTest, PostingMovesStockFromTheCompanyToTheReceiver)
{
    numberFrom12();
    const qint64 doc = delivery(r.party);
    ASSERT_EQ(svc.head(doc)->table1, r.member().prefix + "00012");
    svc.writeLine(doc, {r.party, "D1", "10.00", "3"});
    const Guard ready = svc.guardPostDocument(svc.head(doc), 1);
    ASSERT_TRUE(ready.pass);
    EXPECT_EQ(ready.text, "");
    svc.vPostDocument(doc, kToday);

    EXPECT_EQ(svc.head(doc)->flag, "是");
    const QString no1 = QString::number(doc);
    const struct {
        const char* what;
        QVariantList got, want;
    } cases[] = {
        {"the receiver's new row is a copy of the line",
         fx.row(sql("SELECT no1, idname, price, discount, amount1, summoneny, m_huohao FROM %1 WHERE barcode = 'D1'")),
         {no1, "12", 10.0, 0.5, 3.0, 30.0, "外套"}},
        {"company row 10 / 80 less 3 at its cost",
         fx.row("SELECT amount1, summoneny FROM company_kc_body WHERE barcode = 'D1'"), {7.0, 56.0}},
        {"receiver's counters", fx.row(sql("SELECT idname, amountkc, amount1 FROM %2 WHERE barcode = 'D1'")), {"12", 3.0, 0.0}},
        {"company counters", fx.row("SELECT amountkc, amount1 FROM company_amount WHERE barcode = 'D1'"), {7.0, 0.0}},
        {"the posted line", fx.row(sql("SELECT no1, amount1, summoneny FROM %4")), {no1, 3.0, 30.0}},
        {"posted once", fx.row(sql("SELECT COUNT(*), SUM(amount1) FROM %4")), {1, 3.0}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
    EXPECT_DOUBLE_EQ(unposted(), 0);

    // A second delivery of the barcode adds to the one row, which keeps its price.
    const qint64 next = delivery(r.party);
    svc.writeLine(next, {r.party, "D1", "12.00", "2"});
    svc.vPostDocument(next, kToday);
    EXPECT_EQ(fx.row(sql("SELECT COUNT(*), price, amount1, summoneny FROM %1")), (QVariantList{1, 10.0, 5.0, r.grownMoney}));
    EXPECT_EQ(fx.row(sql("SELECT COUNT(*), SUM(amount1) FROM %4")), (QVariantList{2, 5.0}));

    EXPECT_EQ(svc.guardPostDocument(svc.head(doc), 1).text, "此单据号已经记帐过");
    EXPECT_THROW(svc.vPostDocument(doc, kToday), db::DbError);
}

TEST_P(PartyDeliveryTest, MissingCompanyRowsAreValuedAtTheLatestCostAndMissingCountersLeftAlone)
{
    const struct {
        const char* name;
        const char* costHistory; // "" = none
        const char* costprice;
        double price;
    } cases[] = {{"price history", "6.5", "5.00", 6.5},
                 {"article cost", "", "5.00", 5},
                 {"nothing", "", "", 0},
                 // A cost price that is more than digits is read as numVal reads it.
                 {"article cost with blanks", "", " 1 2.5 ", 12.5},
                 {"article cost with a d exponent", "", "5d1", 50},
                 {"article cost followed by text", "", "7.25kg", 7.25},
                 {"article cost with two points", "", "3.5.1", 3.5}};
    for (const auto& c : cases) {
        fx.main().exec("DELETE FROM company_kc_body");
        fx.main().exec("DELETE FROM company_amount");
        fx.main().exec("DELETE FROM price_table");
        fx.product().exec("UPDATE bar SET costprice = ? WHERE Barcode = 'D1'",
                          {*c.costprice ? QVariant(c.costprice) : QVariant()});
        if (*c.costHistory)
            fx.main().exec("INSERT INTO price_table (barcode, price, amount1, date) VALUES ('D1', ?, 1, '2026-01-01')",
                           {c.costHistory});
        const qint64 doc = delivery(r.party);
        fx.main().exec(sql("INSERT INTO %3 (no1, barcode, idname, price, amount1, summoneny) VALUES (?, 'D1', '12', 10, 2, 20)"),
                       {QString::number(doc)});
        // The article's cost is read with the product file's cache kept
        // small; the connection keeps its own cache size after.
        const QVariant cache = fx.product().value("PRAGMA cache_size");
        svc.vPostDocument(doc, kToday);
        EXPECT_EQ(fx.row("SELECT price, amount1, summoneny FROM company_kc_body WHERE barcode = 'D1'"),
                  (QVariantList{c.price, -2.0, -2 * c.price}))
            << c.name;
        EXPECT_EQ(fx.main().value("SELECT COUNT(*) FROM company_amount").toInt(), 0) << c.name;
        EXPECT_EQ(fx.product().value("PRAGMA cache_size"), cache) << c.name;
    }
}

TEST_P(PartyDeliveryTest, ReversalBooksTheGoodsBackAndReissuesACopy)
{
    numberFrom12();
    const qint64 doc = delivery(r.party);
    svc.writeLine(doc, {r.party, "D1", "10.00", "3"});
    svc.vPostDocument(doc, kToday);
    ASSERT_EQ(fx.row("SELECT amount1, summoneny FROM company_kc_body"), (QVariantList{7.0, 56.0}));

    const ReversalResult rr = svc.vReverseDocument(doc, kToday);
    const Head rev = *svc.head(rr.reversalNo1);
    const Head copy = *svc.head(rr.copyNo1);
    const QString prefix = r.member().prefix;
    EXPECT_EQ(rev.table1, prefix + "00012_1");
    EXPECT_EQ(rev.flag, "冲");
    EXPECT_EQ(rev.party, "12");
    EXPECT_EQ(rev.date, "2026-03-01");
    EXPECT_EQ(copy.table1, QStringLiteral("%1%2").arg(prefix).arg(rr.copyNo1, 5, 10, QLatin1Char('0')));
    EXPECT_TRUE(copy.flag.isEmpty());
    EXPECT_EQ(svc.head(doc)->flag, "是");

    const auto lineOf = [&](const QString& table, qint64 no1) {
        return fx.row(QStringLiteral("SELECT amount1, summoneny, idname FROM %1 WHERE no1 = ?").arg(table),
                   {QString::number(no1)});
    };
    const QString lines = r.member().lineTable, posted = r.member().postedLineTable;
    EXPECT_EQ(lineOf(lines, rr.reversalNo1), (QVariantList{-3.0, -30.0, "12"}));
    EXPECT_EQ(lineOf(posted, rr.reversalNo1), (QVariantList{-3.0, -30.0, "12"}));
    EXPECT_EQ(lineOf(lines, rr.copyNo1), (QVariantList{3.0, 30.0, "12"}));
    EXPECT_TRUE(lineOf(posted, rr.copyNo1).isEmpty());

    EXPECT_EQ(fx.row(sql("SELECT amount1, summoneny FROM %1 WHERE barcode = 'D1'")), (QVariantList{0.0, 0.0}));
    EXPECT_EQ(fx.row("SELECT amount1, summoneny FROM company_kc_body WHERE barcode = 'D1'"), (QVariantList{10.0, 80.0}));
    EXPECT_EQ(fx.row(sql("SELECT amountkc FROM %2 WHERE barcode = 'D1'")), (QVariantList{0.0}));
    // The company's posted counter is back where it was before the posting;
    // the copy holds its three pieces as pending.
    EXPECT_EQ(fx.row("SELECT amountkc, amount1 FROM company_amount WHERE barcode = 'D1'"), (QVariantList{10.0, 3.0}));
    EXPECT_DOUBLE_EQ(unposted(), 3);

    EXPECT_EQ(svc.head(svc.vReverseDocument(doc, kToday).reversalNo1)->table1, prefix + "00012_2");
    EXPECT_EQ(DocumentService::guardReverse(rev, 1, true).text, "冲红单不能冲红！");
    EXPECT_TRUE(DocumentService::guardEdit(svc.head(rr.copyNo1)).pass);
}

TEST_P(PartyDeliveryTest, ReversalMakesAMissingReceiverRowFromTheLineAlone)
{
    // Two lines of one barcode for the receiver: a missing row is made from
    // the walked line only, so no piece is counted twice.
    const qint64 doc = delivery(r.party);
    svc.writeLine(doc, {r.party, "D1", "10.00", "3"});
    fx.main().exec(sql("INSERT INTO %3 (no1, barcode, idname, price, discount, amount1, summoneny) "
                       "VALUES (?, 'D1', '12', 10, 0.5, 1, 10)"),
                   {QString::number(doc)});
    svc.vPostDocument(doc, kToday);
    EXPECT_EQ(fx.row(sql("SELECT COUNT(*), amount1, summoneny FROM %1")), (QVariantList{1, 4.0, 40.0}));
    fx.main().exec(sql("DELETE FROM %1"));
    svc.vReverseDocument(doc, kToday);
    EXPECT_EQ(fx.row(sql("SELECT COUNT(*), idname, price, discount, amount1, summoneny FROM %1")),
              (QVariantList{1, "12", 10.0, 0.5, -4.0, -40.0}));
}

INSTANTIATE_TEST_SUITE_P(Deliveries, PartyDeliveryTest, ::testing::ValuesIn(kDeliveries),
                         [](const ::testing::TestParamInfo<Receiving>& info) { return std::string(info.param.name); });

} // namespace
