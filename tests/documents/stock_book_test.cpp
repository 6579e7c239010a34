// The stock books: the counter procedures under their shared names, and
// the legs of every kind of document on a small fixture.
#include "documents/stock_book.h"
#include "documents/counter_return.h"
#include "documents/distributor_return.h"
#include "documents/layouts.h"
#include "documents/members.h"
#include "platform/db/database.h"
#include "shell/formats.h"
#include "testkit/cells.h"
#include "testkit/fixture.h"

using testkit::TovalinTest;

// --- stock counters --------------------------------------------------------

namespace {
// One row of a counter table. The party is a QVariant so that a row can be stored with Null, as
// the company's rows are.
struct Row {
    const char* barcode;
    QVariant idname;
    double amountkc, amount1;
};

// Inserts the rows in the order given. That order matters: a call without a party works on the
// first row of a barcode, and dump() lists by rowid.
void seed(db::Database& d, const char* table, std::initializer_list<Row> rows)
{
    for (const Row& r : rows)
        d.exec(QStringLiteral("INSERT INTO %1 (barcode, idname, amountkc, amount1) VALUES (?, ?, ?, ?)").arg(table),
               {r.barcode, r.idname, r.amountkc, r.amount1});
}

// Writes each row as barcode/party:amountkc/amount1, with a missing party as NULL, so B1/7:10/2 is
// barcode B1 of party 7 with 10 in stock and 2 pending. A whole table can then be checked against
// one string, which also catches changes to rows that should have been left alone.
QString dump(db::Database& d, const char* table)
{
    QStringList out;
    for (const auto& r : d.rows(QStringLiteral("SELECT barcode, ifnull(idname, 'NULL'), amountkc, amount1 FROM %1 ORDER BY rowid").arg(table)))
        out << QStringLiteral("%1/%2:%3/%4").arg(r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString());
    return out.join(u' ');
}
} // namespace

TEST_F(TovalinTest, StockCounterProcedures)
{
    using Fn = void (*)(db::Database&, StockCounter, const QString&, const QString&, const QString&);
    // The four procedures share one signature, so a table of cases can drive them all. Without a
    // party only the first row of the barcode moves: pending up by 3 takes B1/7 from 2 to 5 and
    // leaves B1/8 at 1. Barcode and party are trimmed, b1 finds B1, and a quantity counts by its
    // leading number, so 3abc is 3 while abc and an empty text are 0. A missing row is passed over
    // by the pending and the subtracting procedures; vAddStockQty makes one, even for a negative
    // quantity.
    struct Case {
        const char* name;
        Fn fn;
        const char* barcode;
        const char* qty;
        const char* party;
        const char* expected;
    } cases[] = {
        {"pending up", vAddPendingQty, "B1", "3", "", "B1/7:10/5 B1/8:20/1 B2/NULL:4/0"},
        {"pending by party", vAddPendingQty, "B1", "3", " 8 ", "B1/7:10/2 B1/8:20/4 B2/NULL:4/0"},
        {"pending negative", vAddPendingQty, "B1", "-2", "7", "B1/7:10/0 B1/8:20/1 B2/NULL:4/0"},
        {"pending no number", vAddPendingQty, "B1", "abc", "7", "B1/7:10/2 B1/8:20/1 B2/NULL:4/0"},
        {"pending leading number", vAddPendingQty, "B1", "3abc", "7", "B1/7:10/5 B1/8:20/1 B2/NULL:4/0"},
        {"pending empty qty", vAddPendingQty, "B1", "", "7", "B1/7:10/2 B1/8:20/1 B2/NULL:4/0"},
        {"pending no row", vAddPendingQty, "B9", "3", "", "B1/7:10/2 B1/8:20/1 B2/NULL:4/0"},
        {"pending wrong party", vAddPendingQty, "B1", "3", "9", "B1/7:10/2 B1/8:20/1 B2/NULL:4/0"},
        {"pending down", vSubPendingQty, "b1", "2", "", "B1/7:10/0 B1/8:20/1 B2/NULL:4/0"},
        {"stock and pending down", vSubStockAndPendingQty, "B1", "1", "8", "B1/7:10/2 B1/8:19/0 B2/NULL:4/0"},
        {"stock and pending negative", vSubStockAndPendingQty, "B2", "-3", "", "B1/7:10/2 B1/8:20/1 B2/NULL:7/3"},
        {"stock and pending no row", vSubStockAndPendingQty, "B9", "1", "", "B1/7:10/2 B1/8:20/1 B2/NULL:4/0"},
        {"stock up", vAddStockQty, " B2 ", "6", "", "B1/7:10/2 B1/8:20/1 B2/NULL:10/0"},
        {"stock new row with party", vAddStockQty, " B3 ", "5", " 12 ", "B1/7:10/2 B1/8:20/1 B2/NULL:4/0 B3/12:5/0"},
        {"stock new row no party", vAddStockQty, "B3", "-2", "", "B1/7:10/2 B1/8:20/1 B2/NULL:4/0 B3/NULL:-2/0"},
    };
    for (const Case& c : cases) {
        // Every expected text is worked out from the same three rows, so the table is emptied and
        // filled again before each call.
        fx.main().exec("DELETE FROM zhuangui_amount");
        seed(fx.main(), "zhuangui_amount", {{"B1", "7", 10, 2}, {"B1", "8", 20, 1}, {"B2", QVariant(), 4, 0}});
        c.fn(fx.main(), StockCounter::zhuangui_amount, c.barcode, c.qty, c.party);
        EXPECT_EQ(dump(fx.main(), "zhuangui_amount"), QString::fromLatin1(c.expected)) << c.name;
    }
}

TEST_F(TovalinTest, StockCountersReadStoredTextByItsLeadingNumber)
{
    // Counters written by older sets or by hand may hold text or Null.
    fx.main().exec("INSERT INTO company_amount (barcode, idname, amountkc, amount1) VALUES ('B1', NULL, '7 pcs', '3abc')");
    // Null and an empty text both count as 0, so taking 1 from stock and pending leaves -1 in
    // each.
    fx.main().exec("INSERT INTO company_amount (barcode, idname, amountkc, amount1) VALUES ('B2', NULL, NULL, '')");
    vAddPendingQty(fx.main(), StockCounter::company_amount, "B1", "2", "");
    vSubStockAndPendingQty(fx.main(), StockCounter::company_amount, "B2", "1", "");
    // Only the pending counter of B1 was raised, 3 and 2 making 5, yet its stock now reads 7
    // instead of 7 pcs: the text has been replaced by its number.
    EXPECT_EQ(dump(fx.main(), "company_amount"), "B1/NULL:7/5 B2/NULL:-1/-1");
    // 5 pending and 3 more make 8, which is over the limit of 7.
    EXPECT_TRUE(bStockWouldGoNegative(fx.main(), StockCounter::company_amount, "B1", "3", "7", ""));
}

TEST_F(TovalinTest, StockWouldGoNegativeAtItsBoundary)
{
    // The answer is true when the pending quantity plus the new one exceeds the limit passed in: 2
    // + 3 against 5 is still allowed, against 4.99 it is not. The stock of 9 in the row plays no
    // part, so a limit of 4 is already exceeded.
    seed(fx.main(), "company_amount", {{"B1", QVariant(), 9, 2}});
    // Two parties with different pending quantities show which row is read: for a limit of 4,
    // party 4 comes to 0 + 3 and fits, party 3 comes to 2 + 3 and does not. A blank party reads
    // the first row, that of party 3.
    seed(fx.main(), "saler_amount", {{"B1", "3", 0, 2}, {"B1", "4", 0, 0}});
    struct {
        StockCounter table;
        const char* barcode;
        const char* qty;
        const char* limit;
        const char* party;
        bool expected;
    } cases[] = {
        {StockCounter::company_amount, "B1", "3", "5", "", false},
        {StockCounter::company_amount, "B1", "3", "4", "", true},
        {StockCounter::company_amount, "B1", "3", "4.99", "", true},
        {StockCounter::company_amount, "B9", "300", "0", "", false}, // no row
        {StockCounter::company_amount, "B1", "", "2", "", false},
        {StockCounter::saler_amount, "B1", "3", "4", "4", false},
        {StockCounter::saler_amount, "B1", "3", "4", "3", true},
        {StockCounter::saler_amount, "B1", "3", "4", "", true}, // first row of the barcode
    };
    for (const auto& c : cases)
        EXPECT_EQ(bStockWouldGoNegative(fx.main(), c.table, c.barcode, c.qty, c.limit, c.party), c.expected)
            << stockCounterName(c.table).toStdString() << " " << c.qty << " vs " << c.limit << " party " << c.party;
    // The question changes nothing: the counters are as they were seeded.
    EXPECT_EQ(dump(fx.main(), "company_amount"), "B1/NULL:9/2");
}

// --- legs ------------------------------------------------------------------

namespace {

using namespace documents;

// A small set of books in which barcode B1 lies everywhere at price 8: 10 pieces with the company
// and 5 with each of parties 7 and 8, at the counters and the distributors alike. The stock tables
// and the counter tables start with equal quantities, and the money is quantity times price. Tests
// hold, post, reverse and release through the one StockBook and compare the tables as text.
class StockLegsTest : public TovalinTest {
protected:
    void SetUp() override
    {
        auto& d = fx.main();
        // The stock rows carry number 0 and the document line below number 1, so a made row shows
        // where its number came from.
        d.exec("INSERT INTO company_kc_body (no1, barcode, price, amount1, summoneny) VALUES ('0', 'B1', 8, 10, 80)");
        for (const char* table : {"zhuangui_kc_body", "saler_kc_body"})
            for (const char* party : {"7", "8"})
                d.exec(QStringLiteral("INSERT INTO %1 (no1, barcode, idname, price, amount1, summoneny) "
                                      "VALUES ('0', 'B1', ?, 8, 5, 40)")
                           .arg(table),
                       {party});
        seed(d, "company_amount", {{"B1", QVariant(), 10, 1}});
        seed(d, "zhuangui_amount", {{"B1", "7", 5, 0}, {"B1", "8", 5, 0}});
        seed(d, "saler_amount", {{"B1", "7", 5, 0}, {"B1", "8", 5, 0}});
        d.exec("INSERT INTO zhuangui_body (no1, barcode, idname, price, discount, amount1, summoneny, m_huohao) "
               "VALUES ('1', 'B1', '7', 8, 1, 2, 16, '衣')");
    }

    // The document of one line of 2 pieces at 8 on the given parties.
    BookedLines line(const QStringList& parties) { return {"zhuangui_body", layout::kDeliveryLine, {}, parties, "1"}; }
    // Its reversal row: the line negated, in a scratch table of its own.
    BookedLines reversal(const QStringList& parties)
    {
        // WHERE 0 copies the columns without any rows. The table is made once and emptied on each
        // call, so a second reversal in the same test does not pick up the rows of the first.
        fx.main().exec("CREATE TEMP TABLE IF NOT EXISTS reversing AS SELECT * FROM zhuangui_body WHERE 0");
        fx.main().exec("DELETE FROM reversing");
        fx.main().exec("INSERT INTO reversing SELECT * FROM zhuangui_body");
        // Quantity and money are both negated while the price stays: 2 pieces worth 16 at 8 become
        // -2 pieces worth -16 at 8.
        fx.main().exec("UPDATE reversing SET amount1 = -amount1, summoneny = -summoneny");
        return {"reversing", layout::kDeliveryLine, {}, parties};
    }

    // Every stock and counter row, in one text.
    QString books()
    {
        // Price and row number are not part of this text; tests that depend on them query the
        // stock table themselves.
        QStringList out;
        for (const char* t : {"company_kc_body", "zhuangui_kc_body", "saler_kc_body"})
            for (const auto& r : fx.main().rows(QStringLiteral("SELECT barcode, ifnull(idname, 'NULL'), amount1, "
                                                               "summoneny FROM %1 ORDER BY rowid")
                                                    .arg(t)))
                out << QStringLiteral("%1/%2:%3/%4").arg(r[0].toString(), r[1].toString(), r[2].toString(),
                                                         r[3].toString());
        for (const char* t : {"company_amount", "zhuangui_amount", "saler_amount"}) out << dump(fx.main(), t);
        return out.join(u' ');
    }

    StockBook book{fx.main(), fx.product(), QDate(2026, 3, 1)};
};

// A leg names its party by position: role 0 or 1 is an index into parties, and -1, used for the
// company, stands for no party.
struct LegCase {
    const char* name;
    QList<StockLeg> legs;
    QStringList parties;
};

// In a leg the sign after the role gives the direction in which the goods move, and the figure
// after the valuation concerns the pending quantity. A delivery thus takes the pieces from the
// company, where they were pending, and adds them to the counter of role 0; a two-party move takes
// them from party 7 and gives them to party 8.
const LegCase kLegCases[] = {
    {"company in", {{Book::Company, -1, +1, Valuation::MovingAverage}}, {"7"}},
    {"company out with pending", {{Book::Company, -1, -1, Valuation::UnitCostKept, +1}}, {"7"}},
    {"delivery", {{Book::Company, -1, -1, Valuation::UnitCostKept, +1}, {Book::Counter, 0, +1, Valuation::LinePrice}},
     {"7"}},
    {"counter in", {{Book::Counter, 0, +1, Valuation::LinePrice}}, {"7"}},
    {"counter out with pending", {{Book::Counter, 0, -1, Valuation::UnitCostKept, +1}}, {"8"}},
    {"counter sale", {{Book::Counter, 0, -1, Valuation::LinePrice, +1}}, {"8"}},
    {"distributor delivery",
     {{Book::Company, -1, -1, Valuation::UnitCostKept, +1}, {Book::Distributor, 0, +1, Valuation::LineMoneyAdded}},
     {"8"}},
    {"distributor out with pending", {{Book::Distributor, 0, -1, Valuation::UnitCostKept, +1}}, {"8"}},
    {"two-party move", {{Book::Counter, 0, -1, Valuation::UnitCostKept}, {Book::Counter, 1, +1, Valuation::LinePrice}},
     {"7", "8"}},
    {"counter transfer",
     {{Book::Counter, 0, -1, Valuation::LineMoneyAdded, +1}, {Book::Counter, 1, +1, Valuation::LineMoneyAdded, -1}},
     {"7", "8"}},
    {"no party", {{Book::Company, -1, -1, Valuation::UnitCostKept, +1}}, {}},
    {"company return", {{Book::Company, -1, -1, Valuation::LineMoneyAdded, +1}}, {"7"}},
    {"counter return",
     {{Book::Counter, 0, -1, Valuation::LinePrice, +1}, {Book::Company, -1, +1, Valuation::LinePrice, 0, false}},
     {"8"}},
    {"distributor return",
     {{Book::Distributor, 0, -1, Valuation::LinePrice, +1},
      {Book::Company, -1, +1, Valuation::LineMoneyAdded, 0, false}},
     {"8"}},
};

TEST_F(StockLegsTest, PostingThenReversingLeavesEveryBookAsEntered)
{
    for (const LegCase& c : kLegCases) {
        db::Transaction tx(fx.main()); // each case starts from the fixture
        // Holding comes first because a document's lines are pending before it is posted. The
        // snapshot taken next therefore includes the held pieces, and the books have to return to
        // it.
        book.hold(c.legs, "B1", c.parties, 2);
        const QString entered = books();

        // The value() call gives an empty text for a role beyond the list, so a short list of
        // parties cannot cause an out-of-range access.
        const auto partyOf = [&](const StockLeg& leg) { return leg.role < 0 ? QString() : c.parties.value(leg.role); };
        QList<double> before;
        for (const StockLeg& leg : c.legs) before << book.quantity(leg.book, "B1", partyOf(leg));
        book.post(c.legs, line(c.parties));
        for (int i = 0; i < c.legs.size(); ++i) {
            const StockLeg& leg = c.legs.at(i);
            // The line has 2 pieces, so a delivery must take the company from 10 to 8 and counter
            // 7 from 5 to 7. Checking each leg after posting keeps the round trip from passing
            // when nothing moved at all.
            EXPECT_DOUBLE_EQ(book.quantity(leg.book, "B1", partyOf(leg)), before.at(i) + leg.sign * 2) << c.name;
        }

        // The reversal row holds the line negated; the re-issued copy holds
        // its pending quantity again.
        book.reverse(c.legs, reversal(c.parties), [] {});
        // Posting used up the held quantity and the reversal alone does not bring it back; without
        // this second hold the pending counters would differ from the snapshot.
        book.hold(c.legs, "B1", c.parties, 2);
        EXPECT_EQ(books(), entered) << c.name;
        tx.rollback();
    }
}

// The booking gathers every line to be made into groups, and makes the rows
// from them, for a leg alone on its book whose made rows take the number of
// the row the leg before moved; no shipped kind has one (a transfer's
// numbered leg shares its book). It must leave the figures the same kind
// without the numbering leaves, its rows made straight from the lines, and
// number the rows it makes. Party 9 has no rows; N1 is on no book; lines
// repeat keys.
TEST_F(StockLegsTest, ANumberedLegAloneOnItsBookBooksAsAnUnnumberedOne)
{
    // Together with the fixture's line this makes two groups: B1 and b1 with 3 pieces, N1 twice
    // with 4.
    fx.main().exec("INSERT INTO zhuangui_body (no1, barcode, idname, price, discount, amount1, summoneny, m_huohao) "
                   "VALUES ('1', 'N1', '9', 5, 1, 1, 5, '裤'), ('1', 'b1', '9', 4, 1, 1, 4, '衣'), "
                   "('1', 'N1', '9', 6, 1, 3, 18, '裤')");
    const QList<StockLeg> plain{{Book::Company, -1, -1, Valuation::UnitCostKept},
                                {Book::Counter, 0, +1, Valuation::LinePrice}};
    QList<StockLeg> numbered = plain;
    // The flag is the only difference between the two lists, so any difference in the figures
    // comes from the numbering.
    numbered[1].madeRowTakesPreviousNumber = true;
    struct Booked {
        QString books, numbers;
    };
    // Posts in a transaction that is never committed. The result is read before the transaction
    // goes out of scope and rolls back, so both runs start from the same books.
    const auto post = [&](const QList<StockLeg>& legs) {
        db::Transaction tx(fx.main());
        book.post(legs, line({"9"}));
        QStringList numbers;
        // Reads in the order in which the rows were made. The fixture's line is entered under
        // party 7 but its row is found under 9: the party comes from the list given to line().
        for (const auto& r : fx.main().rows("SELECT barcode, no1 FROM zhuangui_kc_body WHERE idname = '9' ORDER BY rowid"))
            numbers << r.at(0).toString() + '/' + r.at(1).toString();
        return Booked{books(), numbers.join(' ')};
    };
    const Booked straight = post(plain), folded = post(numbered);
    EXPECT_EQ(folded.books, straight.books);
    EXPECT_EQ(straight.numbers, "B1/1 N1/1");
    EXPECT_EQ(folded.numbers, "B1/0 N1/1"); // B1 came from company row 0; N1's company row is the line's
}

TEST_F(StockLegsTest, PendingLegsHoldUnderTheHeadsParty)
{
    const QList<StockLeg> sale{{Book::Counter, 0, -1, Valuation::UnitCostKept, +1}};
    book.hold(sale, "B1", {"8"}, 3);
    // Only the pending counter of party 8 changes; its stock stays at 5 and party 7 is left alone.
    // The release below must take back exactly the 3 that were held.
    EXPECT_EQ(dump(fx.main(), "zhuangui_amount"), "B1/7:5/0 B1/8:5/3");
    book.release(sale, "B1", {"8"}, 3);
    EXPECT_EQ(dump(fx.main(), "zhuangui_amount"), "B1/7:5/0 B1/8:5/0");
}

TEST_F(StockLegsTest, MissingStockRowIsCreatedFromTheLine)
{
    auto& d = fx.main();
    d.exec("DELETE FROM zhuangui_kc_body");
    d.exec("DELETE FROM company_kc_body");
    // A cost of 6 against a line price of 8 makes it visible which of the two a new row was valued
    // at.
    fx.product().exec("INSERT INTO bar (Barcode, costprice) VALUES ('B1', 6)");
    const QList<StockLeg> delivery{{Book::Company, -1, -1, Valuation::UnitCostKept, +1},
                                   {Book::Counter, 0, +1, Valuation::LinePrice}};
    book.post(delivery, line({"9"}));
    // An arriving line becomes the party's row as it is; goods leaving a
    // book without a row start it at 0, valued at the barcode's cost.
    auto row = [&](const char* sql) {
        // Joins the cells of the first row found. The result is dereferenced directly, so the
        // query must match a row.
        QStringList out;
        const QSqlRecord r = *d.first(sql);
        for (int i = 0; i < r.count(); ++i) out << r.value(i).toString();
        return out.join(u'|');
    };
    EXPECT_EQ(row("SELECT no1, idname, price, discount, amount1, summoneny, m_huohao FROM zhuangui_kc_body"),
              "1|9|8|1|2|16|衣");
    // The company row starts at 0 and loses 2 pieces at the cost of 6, giving -2 and -12. Its
    // number and m_huohao come from the line.
    EXPECT_EQ(row("SELECT no1, ifnull(idname, 'NULL'), price, amount1, summoneny, m_huohao FROM company_kc_body"),
              "1|NULL|6|-2|-12|衣");

    // A reversal onto a party without a row starts it at 0 from the row.
    d.exec("DELETE FROM zhuangui_kc_body");
    book.reverse(delivery, reversal({"9"}), [] {});
    // The row made by a reversal is valued at the line's price, not the cost: -2 pieces at 8 are
    // -16.
    EXPECT_EQ(row("SELECT no1, idname, price, amount1, summoneny, m_huohao FROM zhuangui_kc_body"), "1|9|8|-2|-16|衣");
}

TEST_F(StockLegsTest, MovingManyLinesAtOnceEqualsMovingThemOneByOne)
{
    auto& d = fx.main();
    // A second company row of B1 (the first takes the goods) and rows whose
    // stored quantity is text.
    d.exec("INSERT INTO company_kc_body (no1, barcode, price, amount1, summoneny) VALUES ('0', 'B1', 9, 1, 9)");
    // The money column is not filled, so these rows also cover adding worth to a Null. The
    // company's row has a party too, which a move on that book must ignore.
    for (const char* t : {"company_kc_body", "zhuangui_kc_body", "saler_kc_body"})
        d.exec(QStringLiteral("INSERT INTO %1 (no1, barcode, idname, price, amount1) VALUES ('5', 'T1', '7', 5, "
                              "'3 pcs')")
                   .arg(t));
    // New barcodes, existing ones, a barcode under two parties and in two
    // spellings, repeated lines, money that is not quantity x price.
    d.exec("CREATE TEMP TABLE arriving (no1, barcode, price, discount, amount1, summoneny, m_huohao, party)");
    // The first T1 line has 2 pieces at 5 but money of 11. Added to the existing row it is worth
    // 10, quantity times price; with the second T1 line, party 7's row goes from 3 pieces to 6 and
    // its money from Null to 15.
    d.exec("INSERT INTO arriving VALUES ('0', 'N1', 10, 1, 2, 20, 'a', '7'), ('0', 'B1', 10, 1, 2, 20, 'b', '7'), "
           "('0', 'n1', 12, 1, 3, 36, 'c', '7'), ('0', 'N1', 10, 1, 1, 10, 'd', '8'), "
           "('0', 'b1', 9, 1, 1, 9, 'e', '8'), ('0', 'T1', 5, 1, 2, 11, 'f', '7'), ('0', 'T1', 5, 1, 1, 5, 'g', '7'), "
           "('0', 'M1', 4, 1, 1, 4, 'h', '8')");
    const QStringList columns{"no1", "barcode", "price", "discount", "amount1", "summoneny", "m_huohao"};

    // Every cell of every row by rowid, its kind with it.
    auto rows = [&](Book b) {
        // Reading the rowid along with the cells means that new rows must also be made in the same
        // order both ways, not just with equal figures.
        return testkit::Cells::read(
            d.exec(QStringLiteral("SELECT 'rowid ' || rowid, * FROM %1 ORDER BY rowid").arg(StockBook::stockTable(b))));
    };
    // Lines that repeat a key go through moveInAll; lines of distinct keys,
    // staged with the rows they move, through moveInStaged.
    const struct {
        const char* lines;
        bool staged;
    } cases[] = {{"1 = 1", false}, {"rowid IN (1, 2, 6, 8)", true}};
    // Rows 1, 2, 6 and 8 are N1, B1, T1 and M1, each barcode once. Staging needs this because the
    // stock row of every line is looked up before anything moves: a second line for a new barcode
    // would not see the row made by the first.
    for (const auto& c : cases) {
        for (Book b : {Book::Company, Book::Counter, Book::Distributor}) {
            testkit::Cells oneByOne, atOnce;
            {
                // Leaving the block without a commit undoes the moves, so the run at once begins
                // with the same rows. The books must be read before the block ends.
                db::Transaction tx(d);
                for (const auto& l : d.rows(QStringLiteral("SELECT rowid, barcode, amount1, price, summoneny, party "
                                                           "FROM arriving WHERE %1 ORDER BY rowid")
                                                .arg(c.lines))) {
                    // The company's book is kept by barcode alone, so lines of parties 7 and 8 go
                    // to the same row there.
                    const QString party = b == Book::Company ? QString() : l[5].toString();
                    // The first row of the barcode (and party) keeps its
                    // price and gains the line's pieces and worth; without
                    // one the line becomes the row.
                    const QString table = StockBook::stockTable(b);
                    const auto found = d.first(
                        QStringLiteral("SELECT rowid, amount1 FROM %1 WHERE barcode = ?%2 ORDER BY rowid LIMIT 1")
                            .arg(table, party.isEmpty() ? QString() : QStringLiteral(" AND idname = ?")),
                        party.isEmpty() ? QVariantList{l[1].toString().trimmed()} : QVariantList{l[1], party});
                    const double q = l[2].toDouble(), price = l[3].toDouble();
                    // An existing row gains quantity times the line's price and ignores the line's
                    // own money. A line that becomes a new row is copied as it stands, money
                    // included.
                    if (found)
                        d.exec(QStringLiteral("UPDATE %1 SET amount1 = ?, summoneny = COALESCE(summoneny, 0) + ? "
                                              "WHERE rowid = ?")
                                   .arg(table),
                               {numVal(found->value(1).toString()) + q, q * price, found->value(0)});
                    else
                        d.exec(QStringLiteral("INSERT INTO %1 (%2%3) SELECT %2%4 FROM arriving WHERE rowid = ?")
                                   .arg(table, columns.join(u','), party.isEmpty() ? QString() : QStringLiteral(", idname"),
                                        party.isEmpty() ? QString() : QStringLiteral(", party")),
                               {l[0]});
                }
                oneByOne = rows(b);
            }
            {
                db::Transaction tx(d);
                if (c.staged) {
                    // The staged table records for each line the stock row it will move, in the
                    // column whose name is passed on to moveInStaged. The rollback at the end of
                    // the block removes the table as well, so it can be created anew for the next
                    // book.
                    d.exec(QStringLiteral("CREATE TEMP TABLE staged AS SELECT a.*, %1 AS stock FROM arriving a "
                                          "WHERE %2 ORDER BY a.rowid")
                               .arg(StockBook::firstStockRow(b, "a.barcode", "a.party"), c.lines));
                    book.moveInStaged(b, {"staged", columns, {"party"}}, "stock");
                } else {
                    book.moveInAll(b, {"arriving", columns, {"party"}});
                }
                atOnce = rows(b);
            }
            EXPECT_EQ(testkit::differences(atOnce, oneByOne, "at once", "one by one").toStdString(), "")
                << StockBook::stockTable(b).toStdString() << ' ' << c.lines;
            // Two empty readings would show no differences either; this makes sure there was
            // something to compare.
            EXPECT_GT(oneByOne.keys.size(), 3);
        }
    }
    // The fixture's B1, the second B1 and T1.
    EXPECT_EQ(d.value("SELECT COUNT(*) FROM company_kc_body").toInt(), 3); // every move rolled back
}

} // namespace
