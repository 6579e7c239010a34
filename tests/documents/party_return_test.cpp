// What the counter return and the distributor return share, as one table
// over the two: the stock and pending labels, the entry test against the
// party's stock less its unposted returns, and a change of party moving the
// pending quantities. Each member's own postings stay in its own file.
#include "documents/counter_return.h"
#include "documents/distributor_return.h"
#include "documents/document_service.h"
#include "platform/db/database.h"
#include "testkit/fixture.h"

using namespace documents;

namespace {

struct Returning {
    const char* name;
    const DocumentFormMember& (*member)();
    const char *base, *key;    // the parties' master table and its key
    const char *stock, *counters, *lines, *postedLines;
    QString party, other, otherName; // "id|name" as the party box gives it
    QString noStock, short1;         // the refusals without stock, and of a new line short of it
};
void PrintTo(const Returning& r, std::ostream* os) { *os << r.name; }

const Returning kReturns[] = {
    {"counter", counterReturnKind, "zhuangui_base", "zhuangui_id", "zhuangui_kc_body", "zhuangui_amount",
     "zhuangui_back_body", "zhuangui_back_body_kc", "1|东门", "2|西门", "西门", "专柜没有库存！不能退货！",
     "专柜库存不足！"},
    {"distributor", distributorReturnKind, "saler_base", "saler_id", "saler_kc_body", "saler_amount",
     "saler_back_body", "saler_back_body_kc", "1|华东商贸", "2|南方服饰", "南方服饰", "经销商没有库存！不能退货！",
     "库存不足，请检查输入的退货数量！"},
};

class PartyReturnTest : public testkit::TovalinTest, public ::testing::WithParamInterface<Returning> {
protected:
    const Returning& r = GetParam();
    DocumentService svc{fx.main(), fx.product(), r.member()};

    void SetUp() override
    {
        fx.addArticle("A", "外套", "100.00", "40.00");
        fx.addArticle("B", "长裤", "80.00", "30.00");
        fx.main().exec(QStringLiteral("INSERT INTO %1 (%2, name) VALUES (1, ?), (2, ?)").arg(r.base, r.key),
                       {r.party.section(u'|', 1), r.otherName});
    }
    // The party's stock row and counters of a barcode: qty pieces, nothing pending.
    void partyStock(const char* barcode, double qty, const char* party = "1")
    {
        fx.main().exec(QStringLiteral("INSERT INTO %1 (no1, barcode, idname, price, amount1, summoneny) "
                                      "VALUES ('0', ?, ?, 50, ?, 0)")
                           .arg(r.stock),
                       {barcode, party, qty});
        fx.main().exec(QStringLiteral("INSERT INTO %1 (barcode, idname, amountkc, amount1) VALUES (?, ?, ?, 0)").arg(r.counters),
                       {barcode, party, qty});
    }
    void line(const char* table, const char* no1, const char* barcode, const char* party, double q)
    {
        fx.main().exec(QStringLiteral("INSERT INTO %1 (no1, barcode, idname, amount1) VALUES (?, ?, ?, ?)").arg(table),
                       {no1, barcode, party, q});
    }
    qint64 back()
    {
        const qint64 no1 = svc.vNewDocument(QDate(2026, 3, 1));
        svc.setParty(no1, r.party);
        return no1;
    }
};

TEST_P(PartyReturnTest, StockAndPendingLabelsCountThePartysRowsAndUnpostedLines)
{
    const qint64 doc = back();
    // A: two stock rows 3 + 4; lines 5 + 4 and a posted 6.
    partyStock("A", 3);
    partyStock("A", 4);
    line(r.lines, "90", "A", "1", 5);
    line(r.lines, "91", "A", "1", 4);
    line(r.lines, "92", "A", "1", 6);
    line(r.postedLines, "92", "A", "1", 6);
    // B: posted 6, its reversal -6 and the re-issued copy 6.
    partyStock("B", 8);
    for (double q : {6.0, -6.0, 6.0}) line(r.lines, "93", "B", "1", q);
    for (double q : {6.0, -6.0}) line(r.postedLines, "93", "B", "1", q);
    // Another party's stock and lines count for nothing here.
    partyStock("A", 50, "2");
    line(r.lines, "94", "A", "2", 20);
    const struct {
        const char* barcode;
        QString stock, pending;
    } cases[] = {{"A", "最大库存：7", "已退货：9"}, {"B", "最大库存：8", "已退货：6"}, {"C", "最大库存：0", "已退货：0"}};
    for (const auto& c : cases) EXPECT_EQ(svc.stockLabels(doc, c.barcode), qMakePair(c.stock, c.pending)) << c.barcode;
    EXPECT_EQ(svc.checkEntry({r.party, "B", "10", "1"}, doc).text, "");
    fx.addArticle("C", "帽子", "20.00", "5.00");
    EXPECT_EQ(svc.checkEntry({r.party, "C", "10", "1"}, doc).text, r.noStock);
}

TEST_P(PartyReturnTest, EntryIsTestedAgainstThePartysStockLessItsUnpostedReturns)
{
    partyStock("A", 10);
    line(r.lines, "90", "A", "1", 3);
    const qint64 doc = back();
    const qint64 loaded = svc.writeLine(doc, {r.party, "A", "10", "5"}); // 8 pending with the other 3
    const struct {
        const char* name;
        QString party;
        const char* barcode;
        const char* price;
        const char* qty;
        qint64 loaded;
        QString refusal;
    } cases[] = {
        {"new 2 of 10 with 8 pending", r.party, "A", "10", "2", 0, ""},
        {"new 3", r.party, "A", "10", "3", 0, r.short1},
        {"loaded 5 to 7", r.party, "A", "10", "7", loaded, ""},
        {"loaded 5 to 8", r.party, "A", "10", "8", loaded, "库存不足，请检查输入的退货数量！"},
        {"no stock", r.party, "B", "", "", 0, r.noStock},
        {"nothing looked up", r.party, "", "", "", 0, r.noStock},
        {"unknown", r.party, "NOPE", "10", "1", 0, "此条码没有建挡,你需要先输入此条码的相关信息"},
        {"no party", "", "A", "10", "1", 0, r.noStock},
        {"no price", r.party, "A", "", "1", 0, "价格不能为空！"},
        {"no quantity", r.party, "A", "10", "0", 0, "数量未输入！"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(svc.checkEntry({c.party, c.barcode, c.price, c.qty}, doc, c.loaded).text, c.refusal) << c.name;
}

TEST_P(PartyReturnTest, ChoosingAnotherPartyMovesThePendingQuantities)
{
    partyStock("A", 10);
    partyStock("A", 10, "2");
    const qint64 doc = back();
    svc.writeLine(doc, {r.party, "A", "10", "4"});
    EXPECT_FALSE(svc.setParty(doc, r.otherName)) << "a name without an id leaves the party";
    EXPECT_EQ(svc.head(doc)->party, "1");
    ASSERT_TRUE(svc.setParty(doc, r.other));
    EXPECT_EQ(fx.main().rows(QStringLiteral("SELECT idname, amount1 FROM %1 ORDER BY idname").arg(r.counters)),
              (std::vector<QVariantList>{{"1", 0.0}, {"2", 4.0}}));
    EXPECT_EQ(fx.main().rows(QStringLiteral("SELECT idname FROM %1").arg(r.lines)), (std::vector<QVariantList>{{"2"}}));
}

INSTANTIATE_TEST_SUITE_P(Returns, PartyReturnTest, ::testing::ValuesIn(kReturns),
                         [](const ::testing::TestParamInfo<Returning>& info) { return std::string(info.param.name); });

} // namespace
