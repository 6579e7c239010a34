// The counter transfer member: two counters chosen by name, entry against
// the sender's stock less its unposted transfers, pending quantities held
// on both counters, print, the search frame and the reference table, all
// without a window. Posting, reversal and the pending quantities through
// every operation, which it shares with the distributor transfer, are
// party_transfer_test.cpp.
#include "documents/counter_transfer.h"
#include "documents/counter_transfer_reference.h"
#include "documents/document_service.h"
#include "documents/import_kinds.h"
#include "documents/sql_frm.h"
#include "platform/db/database.h"
#include "testkit/fixture.h"

using namespace documents;

namespace {

// Checks transfers of goods between two counters by calling the document service and then reading
// the tables it wrote. The helpers build a document in a fixed order: head, sender, receiver, then
// lines, because a line is written with the two counters read back from its head. Writing a line
// also moves the pending quantities of both counters, which later entry checks take into account.
// The search tests add three documents on top of that set-up. The reference table tests leave the
// service out and insert delivery, sale, return and stock rows directly.
const QDate kToday(2026, 5, 20);
const QString kOne = QStringLiteral("一号柜"), kThree = QStringLiteral("三号柜"), kFive = QStringLiteral("五号柜");

// Holds one service bound to the counter transfer kind. The service takes its databases from the
// base fixture, which C++ constructs before this class's members, so svc can be initialised in
// place.
class CounterTransferTest : public testkit::TovalinTest {
protected:
    void SetUp() override
    {
        // The first of the two amounts is the list price, from which a line's rate is worked out:
        // 100 for A, 128 for B. Z has a list price of 0 to reach the case where no rate can be
        // divided out.
        fx.addArticle("A", "外套", "100.00", "40.00");
        fx.addArticle("B", "长裤", "128.00", "30.00");
        fx.addArticle("Z", "赠品", "0", "0");
        fx.main().exec("INSERT INTO zhuangui_base (zhuangui_id, name, tele, fax, address) VALUES "
                       "(1, '一号柜', '111', 'F1', '东街'), (3, '三号柜', '333', 'F3', '西街'), "
                       "(5, '五号柜', '555', 'F5', '南街')");
    }
    // A counter's stock row of a barcode and its counters (nothing pending).
    void counterStock(const char* barcode, int counter, double qty, double money)
    {
        // The quantity goes into two tables that have to agree: amount1 of the stock row here and
        // amountkc of the counters row below. In zhuangui_amount the column amount1 means the
        // pending quantity instead, so it starts at 0. The counter id is bound as text in both.
        fx.main().exec("INSERT INTO zhuangui_kc_body (no1, barcode, idname, price, amount1, summoneny) "
                       "VALUES ('0', ?, ?, 100, ?, ?)",
                       {barcode, QString::number(counter), qty, money});
        fx.main().exec("INSERT INTO zhuangui_amount (barcode, idname, amountkc, amount1) VALUES (?, ?, ?, 0)",
                       {barcode, QString::number(counter), qty});
    }
    // Side 0 is the sender and side 1 the receiver. The results of setParty are not looked at, so
    // both names must be among those inserted in SetUp; an unknown name would leave its side of
    // the head empty.
    qint64 transfer(const QString& from, const QString& to, const QDate& date = QDate(2026, 3, 1))
    {
        const qint64 no1 = svc.vNewDocument(date);
        svc.setParty(no1, from, 0);
        svc.setParty(no1, to, 1);
        return no1;
    }
    // Writes the line without calling checkEntry first, so a test can add lines for goods the
    // sender has no stock of. The returned row id is what checkEntry takes as the loaded line.
    qint64 add(qint64 no1, const char* barcode, const char* price, const char* qty)
    {
        const auto h = svc.head(no1);
        return svc.writeLine(no1, entry(h->party, barcode, price, qty, h->party1));
    }
    // The empty fifth field is the rate. It is left blank here, so the rate stored with the line
    // comes from the price and the list price.
    static LineEntry entry(const QString& from, const char* barcode, const char* price, const char* qty,
                           const QString& to)
    {
        return {from, barcode, price, qty, {}, to};
    }
    // A counter's stock row (amount1, summoneny) and counters (amountkc, pending) of a barcode.
    QVariantList books(const char* barcode, int counter)
    {
        return fx.row("SELECT k.amount1, k.summoneny, a.amountkc, a.amount1 FROM zhuangui_kc_body k "
                   "LEFT JOIN zhuangui_amount a ON a.barcode = k.barcode AND a.idname = k.idname "
                   "WHERE k.barcode = ? AND k.idname = ?",
                   {barcode, QString::number(counter)});
    }
    // The sign tells the side: goods on their way out count as positive at the sender and as
    // negative at the receiver.
    double pending(const char* barcode, int counter)
    {
        return fx.main()
            .value("SELECT amount1 FROM zhuangui_amount WHERE barcode = ? AND idname = ?",
                   {barcode, QString::number(counter)})
            .toDouble();
    }
    DocumentService svc{fx.main(), fx.product(), counterTransferKind()};
};

TEST_F(CounterTransferTest, TablesNumbersAndImportKind)
{
    // The number is padded to five digits but not cut to them, so a sixth digit makes the text
    // longer.
    EXPECT_EQ(DocumentService::documentNumber("ZGDH", 12), "ZGDH00012");
    EXPECT_EQ(DocumentService::documentNumber("ZGDH", 123456), "ZGDH123456");
    EXPECT_EQ(svc.partyItems(0), (QStringList{kOne, kThree, kFive})) << "the counter boxes list names";

    // The import has a refusal of its own for each side, since a transfer needs two counters. Its
    // temporary table is the one the counter sale's import names too, while the line table belongs
    // to transfers.
    const ImportKind* kind = findImportKind("zhuanguidiaohuo");
    ASSERT_TRUE(kind);
    EXPECT_EQ(kind->tempTable, "zhuangui_padian");
    EXPECT_EQ(kind->lineTable, "zhuangui_diaohuo_body");
    EXPECT_EQ(kind->callback, "Command2_Click");
    EXPECT_EQ(kind->noParty, "调出专柜未选！");
    EXPECT_EQ(kind->noParty1, "调入专柜未选！");
}

TEST_F(CounterTransferTest, ChoosingCountersWritesHeadAndLinesAndMovesPending)
{
    // Counters 3 and 5 get rows with nothing in stock so that pending() has a counters row to read
    // for either receiver.
    counterStock("A", 1, 10, 1000);
    counterStock("A", 3, 0, 0);
    counterStock("A", 5, 0, 0);
    const qint64 doc = svc.vNewDocument(QDate(2026, 3, 1));
    ASSERT_TRUE(svc.setParty(doc, kOne, 0));
    EXPECT_FALSE(svc.setParty(doc, "无此柜", 1)) << "a name no counter has writes nothing";
    EXPECT_EQ(svc.head(doc)->party1, "");
    ASSERT_TRUE(svc.setParty(doc, kThree, 1));
    // The head keeps the counters' names in id and id1, although the columns read like ids. The
    // lines below keep both: the id in idname and idname1, the name in idtxt and idtxt1.
    EXPECT_EQ(fx.row("SELECT id, id1 FROM zhuangui_diaohuo_head WHERE no1 = ?", {doc}), (QVariantList{kOne, kThree}));
    add(doc, "A", "100", "4");
    EXPECT_EQ(fx.row("SELECT idname, idtxt, idname1, idtxt1 FROM zhuangui_diaohuo_body"),
              (QVariantList{"1", kOne, "3", kThree}));
    EXPECT_EQ(pending("A", 1), 4.0);
    EXPECT_EQ(pending("A", 3), -4.0);

    // A new receiver has to carry the existing lines along. The line's 4 pieces are taken back
    // from counter 3, -4 + 4 = 0, and booked on counter 5, 0 - 4 = -4.
    ASSERT_TRUE(svc.setParty(doc, kFive, 1));
    EXPECT_EQ(fx.row("SELECT idname, idtxt, idname1, idtxt1 FROM zhuangui_diaohuo_body"),
              (QVariantList{"1", kOne, "5", kFive}));
    EXPECT_EQ(pending("A", 3), 0.0);
    EXPECT_EQ(pending("A", 5), -4.0);
    EXPECT_EQ(pending("A", 1), 4.0) << "the sender did not change";
}

TEST_F(CounterTransferTest, EntryRefusals)
{
    counterStock("A", 1, 10, 1000);
    // A second unposted document from the same sender, so that the checks on doc must count
    // quantities that are pending elsewhere.
    const qint64 other = transfer(kOne, kFive);
    add(other, "A", "100", "4");
    const qint64 doc = transfer(kOne, kThree);
    // The first label shows the whole stock of 10, not the 6 still free; the second shows what is
    // pending across the sender's documents.
    EXPECT_EQ(svc.stockLabels(doc, "A"), qMakePair(QStringLiteral("最大库存：10"), QStringLiteral("已调货：4")));
    // The limit is stock less pending: 10 - 4 = 6 passes and 7 does not. A missing counter on
    // either side gets the same refusal as two equal counters. An article known but not in stock,
    // and an empty barcode, share one text; a barcode that is not known has another. A quantity of
    // 0 counts as none entered.
    struct Case {
        const char* name;
        QString from;
        const char* barcode;
        const char* price;
        const char* qty;
        QString to;
        QString refusal;
    } cases[] = {
        {"stock 10, 4 unposted: 6", kOne, "A", "100", "6", kThree, ""},
        {"stock 10, 4 unposted: 7", kOne, "A", "100", "7", kThree, "库存不足，不能调货"},
        {"same counter", kOne, "A", "100", "1", kOne, "不能在同专柜调货！"},
        {"no receiver", kOne, "A", "100", "1", "", "不能在同专柜调货！"},
        {"no sender", "", "A", "100", "1", kThree, "不能在同专柜调货！"},
        {"no stock at the sender", kOne, "B", "100", "1", kThree, "没有库存不能调货"},
        {"nothing looked up", kOne, "", "", "", kThree, "没有库存不能调货"},
        {"unknown barcode", kOne, "NOPE", "100", "1", kThree, "没有该条码的库存！"},
        {"no price", kOne, "A", "", "1", kThree, "价格不能为空！"},
        {"no quantity", kOne, "A", "100", "0", kThree, "请输入调货数量"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(svc.checkEntry(entry(c.from, c.barcode, c.price, c.qty, c.to), doc).text, c.refusal) << c.name;

    // A loaded 3 with 9 already on transfers out of the counter: 4 passes, 5 does not.
    add(other, "A", "100", "2");
    const qint64 loaded = add(doc, "A", "100", "3");
    EXPECT_EQ(svc.stockLabels(doc, "A").second, "已调货：9");
    // The loaded line's own 3 pieces are among the 9 pending and must not count against its
    // correction: 10 - (9 - 3) = 4 is the most it may become.
    EXPECT_EQ(svc.checkEntry(entry(kOne, "A", "100", "4", kThree), doc, loaded).text, "");
    EXPECT_EQ(svc.checkEntry(entry(kOne, "A", "100", "5", kThree), doc, loaded).text, "库存不足，不能调货");
}

TEST_F(CounterTransferTest, LineWriteKeepsTheStoredPriceAndTheRateToTheListPrice)
{
    const qint64 doc = transfer(kOne, kThree);
    // The rate is the typed price over the list price, 80 / 100 = 0.8, and the money is 3 x 80 =
    // 240.
    add(doc, "A", "80", "3");
    EXPECT_EQ(fx.row("SELECT price, discount, amount1, summoneny, m_huohao FROM zhuangui_diaohuo_body"),
              (QVariantList{80.0, 0.8, 3.0, 240.0, "外套"})) << "80 of a list price of 100";
    // The same barcode goes into the existing line and the typed 90 is dropped: 3 + 2 = 5 pieces
    // at 80 make 400. The counter sale differs here, as its merged line takes the price of the
    // summed money.
    add(doc, "A", "90", "2");
    EXPECT_EQ(fx.row("SELECT price, discount, amount1, summoneny FROM zhuangui_diaohuo_body"),
              (QVariantList{80.0, 0.8, 5.0, 400.0})) << "a merge counts the pieces at the stored price";
    add(doc, "Z", "10", "1");
    EXPECT_EQ(fx.row("SELECT discount FROM zhuangui_diaohuo_body WHERE barcode = 'Z'"), QVariantList{0.0})
        << "a list price of 0 gives the rate 0";
    // A was merged and Z is new, so three writes leave two lines.
    EXPECT_EQ(fx.main().value("SELECT count(*) FROM zhuangui_diaohuo_body").toInt(), 2);
}

TEST_F(CounterTransferTest, PrintHeaderNamesBothCounters)
{
    const qint64 doc = transfer(kOne, kThree, QDate(2026, 3, 9));
    add(doc, "A", "100", "2");
    // None of the company details passed in reaches the columns checked below, because both
    // address blocks are filled from the counters. Fax_out carries the document's date, not the
    // sender's fax number.
    svc.fillPrintTables(doc, svc.totals(doc), {"公司", "020", "021", "总部"});
    EXPECT_EQ(fx.row("SELECT table1, Company_out, Tel_out, Address_out, Fax_out, Company_in, Tel_in, Fax_in, "
                  "Address_in, Num, Moneny FROM report_head"),
              (QVariantList{"ZGDH00001", kOne, "111", "东街", "2026-03-09", kThree, "333", "F3", "西街", "2",
                            "￥200.00"}));
}

class CounterTransferSearchTest : public CounterTransferTest {
protected:
    void SetUp() override
    {
        // The counters must exist before transfer() can choose them by name, so the base set-up
        // has to run first.
        CounterTransferTest::SetUp();
        counterStock("A", 1, 50, 5000);
        counterStock("A", 3, 50, 5000);
        const qint64 d1 = transfer(kOne, kThree, QDate(2026, 3, 1));
        add(d1, "A", "100", "2");
        add(d1, "B", "128", "1");
        svc.vPostDocument(d1, kToday);
        // The two unposted documents share date and receiver and differ in their sender, so only a
        // condition on the sender or the number can tell them apart.
        add(transfer(kThree, kFive, QDate(2026, 3, 2)), "A", "90", "3");
        add(transfer(kOne, kFive, QDate(2026, 3, 2)), "AB1", "50", "4");
    }
};

TEST_F(CounterTransferSearchTest, SearchFrameMatchesCountersByExactName)
{
    // Criteria left blank select unposted heads, which is why kOne as sender finds ZGDH00003 but
    // not the posted ZGDH00001. A name that matches no counter exactly drops its own condition
    // only; the posted condition beside it still holds.
    struct Case {
        HeadCriteria c;
        QStringList heads;
    } cases[] = {
        {{}, {"ZGDH00002", "ZGDH00003"}},
        {{.posted = true}, {"ZGDH00001"}},
        {{.party = kOne}, {"ZGDH00003"}},
        {{.party1 = kFive}, {"ZGDH00002", "ZGDH00003"}},
        {{.party = kThree, .party1 = kFive}, {"ZGDH00002"}},
        {{.party = "一号"}, {"ZGDH00002", "ZGDH00003"}}, // no counter is named so: no condition
        {{.party = "无此柜", .posted = true}, {"ZGDH00001"}},
        {{.number = "ZGDH00003"}, {"ZGDH00003"}},
        {{.date = "2026-03-02", .party = kOne}, {"ZGDH00003"}},
    };
    for (const Case& c : cases) {
        QStringList got;
        for (const Head& h : vFilterHeads(fx.main(), counterTransferKind(), c.c)) got << h.table1;
        EXPECT_EQ(got, c.heads) << c.c.party.toStdString() << "/" << c.c.party1.toStdString();
    }
}

// Only counters 1 and 2 are registered, so rows booked on another id have no name to show.
class ReferenceTableTest : public testkit::TovalinTest {
protected:
    void SetUp() override
    {
        fx.main().exec("INSERT INTO zhuangui_base (zhuangui_id, name) VALUES (1, 'A柜'), (2, 'B柜')");
    }
    // Head and body are joined by no1, stored as a number in the one and bound as text in the
    // other. A null flag stands for an unposted delivery.
    void delivery(int no1, const QVariant& flag, const char* barcode, const char* counter, double qty)
    {
        fx.main().exec("INSERT INTO zhuangui_head (no1, flag) VALUES (?, ?)", {no1, flag});
        fx.main().exec("INSERT INTO zhuangui_body (no1, barcode, idname, amount1) VALUES (?, ?, ?, ?)",
                       {QString::number(no1), barcode, counter, qty});
    }
    void stock(const char* barcode, const char* counter, double qty)
    {
        fx.main().exec("INSERT INTO zhuangui_kc_body (barcode, idname, amount1) VALUES (?, ?, ?)", {barcode, counter, qty});
    }
    // The rows as "barcode/id/name/进/销/退/存", a missing barcode as "-".
    QStringList build(const QString& barcode)
    {
        ReferenceTable t(fx.main());
        t.build(barcode);
        QStringList out;
        for (const auto& r : t.rows()) {
            QStringList cells;
            for (const QVariant& v : r) cells << (v.isNull() ? QStringLiteral("-") : v.toString());
            out << cells.join(u'/');
        }
        return out;
    }
};

TEST_F(ReferenceTableTest, CountersWithWhatTheyReceivedSoldReturnedAndHold)
{
    // A: 10 delivered (posted), 3 sold, 7 held; B: 2 held from its opening stock.
    delivery(1, "是", "X", "1", 10);
    // The sale line has no head, and its 3 pieces are still counted as sold.
    fx.main().exec("INSERT INTO zhuangui_body_sale (barcode, idname, amount1) VALUES ('X', '1', 3)");
    stock("X", "1", 7);
    stock("X", "2", 2);
    // The blanks around the barcode are trimmed. Counter 2 has stock but no movement of X, so its
    // barcode cell is null, and that row comes first.
    EXPECT_EQ(build(" X "), (QStringList{"-/2/B柜/0/0/0/2", "X/1/A柜/10/3/0/7"}));
    EXPECT_TRUE(build("").isEmpty()) << "an empty box selects nothing";
}

TEST_F(ReferenceTableTest, OnlyPostedDocumentsCountAndOddRowsAreKeptNameless)
{
    delivery(1, "是", "X", "1", 4);
    delivery(2, "是", "X", "1", 6);
    delivery(3, "是", "X", "1", 5);  // posted and then reversed:
    delivery(4, "冲", "X", "1", -5); // the reversal does not count
    delivery(5, QVariant(), "X", "1", 8);
    fx.main().exec("INSERT INTO zhuangui_body (no1, barcode, idname, amount1) VALUES ('99', 'X', '1', 50)"); // no head
    // The negative sale is netted, 2 - 1 = 1, whereas a reversed delivery is left at its full
    // quantity.
    fx.main().exec("INSERT INTO zhuangui_body_sale (barcode, idname, amount1) VALUES ('X', '1', 2), ('X', '1', -1)");
    fx.main().exec("INSERT INTO zhuangui_back_head (no1, flag) VALUES (1, '是'), (2, NULL)");
    fx.main().exec("INSERT INTO zhuangui_back_body (no1, barcode, idname, amount1) VALUES ('1', 'X', '1', 1), "
                   "('2', 'X', '1', 9), ('1', 'X', '7', 1)");
    stock("X", "x1", 3); // an id that is no number
    // Received is 4 + 6 + 5 = 15: the unposted 8, the 50 without a head and the reversal's -5 stay
    // out. Of the returns only those of posted document 1 count. Counter 7 keeps its barcode
    // because the row comes from a return, while x1 has stock alone.
    EXPECT_EQ(build("X"), (QStringList{"-/x1/-/0/0/0/3", "X/1/A柜/15/1/1/0", "X/7/-/0/0/1/0"}));
}

} // namespace
