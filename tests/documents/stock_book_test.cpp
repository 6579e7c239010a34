// The stock books: the counter procedures under their shared names, and
// the legs of every kind of document on a small fixture.
#include "documents/stock_book.h"
#include "documents/counter_return.h"
#include "documents/distributor_return.h"
#include "documents/layouts.h"
#include "documents/members.h"
#include "line_by_line_book.h"
#include "platform/db/database.h"
#include "testkit/fixture.h"

using testkit::TovalinTest;

// --- stock counters --------------------------------------------------------

namespace {
struct Row {
    const char* barcode;
    QVariant idname;
    double amountkc, amount1;
};

void seed(db::Database& d, const char* table, std::initializer_list<Row> rows)
{
    for (const Row& r : rows)
        d.exec(QStringLiteral("INSERT INTO %1 (barcode, idname, amountkc, amount1) VALUES (?, ?, ?, ?)").arg(table),
               {r.barcode, r.idname, r.amountkc, r.amount1});
}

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
    fx.main().exec("INSERT INTO company_amount (barcode, idname, amountkc, amount1) VALUES ('B2', NULL, NULL, '')");
    vAddPendingQty(fx.main(), StockCounter::company_amount, "B1", "2", "");
    vSubStockAndPendingQty(fx.main(), StockCounter::company_amount, "B2", "1", "");
    EXPECT_EQ(dump(fx.main(), "company_amount"), "B1/NULL:7/5 B2/NULL:-1/-1");
    EXPECT_TRUE(bStockWouldGoNegative(fx.main(), StockCounter::company_amount, "B1", "3", "7", ""));
}

TEST_F(TovalinTest, StockWouldGoNegativeAtItsBoundary)
{
    seed(fx.main(), "company_amount", {{"B1", QVariant(), 9, 2}});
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
    EXPECT_EQ(dump(fx.main(), "company_amount"), "B1/NULL:9/2");
}

// --- legs ------------------------------------------------------------------

namespace {

using namespace documents;

class StockLegsTest : public TovalinTest {
protected:
    void SetUp() override
    {
        auto& d = fx.main();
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
        fx.main().exec("CREATE TEMP TABLE IF NOT EXISTS reversing AS SELECT * FROM zhuangui_body WHERE 0");
        fx.main().exec("DELETE FROM reversing");
        fx.main().exec("INSERT INTO reversing SELECT * FROM zhuangui_body");
        fx.main().exec("UPDATE reversing SET amount1 = -amount1, summoneny = -summoneny");
        return {"reversing", layout::kDeliveryLine, {}, parties};
    }

    // Every stock and counter row, in one text.
    QString books()
    {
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

struct LegCase {
    const char* name;
    QList<StockLeg> legs;
    QStringList parties;
};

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
        book.hold(c.legs, "B1", c.parties, 2);
        const QString entered = books();

        book.post(c.legs, line(c.parties));
        for (const StockLeg& leg : c.legs) {
            const QString party = leg.role < 0 ? QString() : c.parties.value(leg.role);
            const double before = leg.book == Book::Company ? 10 : 5;
            EXPECT_DOUBLE_EQ(book.quantity(leg.book, "B1", party), before + leg.sign * 2) << c.name;
        }

        // The reversal row holds the line negated; the re-issued copy holds
        // its pending quantity again.
        book.reverseCounters(c.legs, reversal(c.parties));
        book.reverseStock(c.legs, reversal(c.parties));
        book.hold(c.legs, "B1", c.parties, 2);
        EXPECT_EQ(books(), entered) << c.name;
        tx.rollback();
    }
}

TEST_F(StockLegsTest, PendingLegsHoldUnderTheHeadsParty)
{
    const QList<StockLeg> sale{{Book::Counter, 0, -1, Valuation::UnitCostKept, +1}};
    book.hold(sale, "B1", {"8"}, 3);
    EXPECT_EQ(dump(fx.main(), "zhuangui_amount"), "B1/7:5/0 B1/8:5/3");
    book.release(sale, "B1", {"8"}, 3);
    EXPECT_EQ(dump(fx.main(), "zhuangui_amount"), "B1/7:5/0 B1/8:5/0");
}

TEST_F(StockLegsTest, MissingStockRowIsCreatedFromTheLine)
{
    auto& d = fx.main();
    d.exec("DELETE FROM zhuangui_kc_body");
    d.exec("DELETE FROM company_kc_body");
    fx.product().exec("INSERT INTO bar (Barcode, costprice) VALUES ('B1', 6)");
    const QList<StockLeg> delivery{{Book::Company, -1, -1, Valuation::UnitCostKept, +1},
                                   {Book::Counter, 0, +1, Valuation::LinePrice}};
    book.post(delivery, line({"9"}));
    // An arriving line becomes the party's row as it is; goods leaving a
    // book without a row start it at 0, valued at the barcode's cost.
    auto row = [&](const char* sql) {
        QStringList out;
        const QSqlRecord r = *d.first(sql);
        for (int i = 0; i < r.count(); ++i) out << r.value(i).toString();
        return out.join(u'|');
    };
    EXPECT_EQ(row("SELECT no1, idname, price, discount, amount1, summoneny, m_huohao FROM zhuangui_kc_body"),
              "1|9|8|1|2|16|衣");
    EXPECT_EQ(row("SELECT no1, ifnull(idname, 'NULL'), price, amount1, summoneny, m_huohao FROM company_kc_body"),
              "1|NULL|6|-2|-12|衣");

    // A reversal onto a party without a row starts it at 0 from the row.
    d.exec("DELETE FROM zhuangui_kc_body");
    book.reverseStock(delivery, reversal({"9"}));
    EXPECT_EQ(row("SELECT no1, idname, price, amount1, summoneny, m_huohao FROM zhuangui_kc_body"), "1|9|8|-2|-16|衣");
}

TEST_F(StockLegsTest, MovingManyLinesAtOnceEqualsMovingThemOneByOne)
{
    auto& d = fx.main();
    // A second company row of B1 (the first takes the goods) and rows whose
    // stored quantity is text.
    d.exec("INSERT INTO company_kc_body (no1, barcode, price, amount1, summoneny) VALUES ('0', 'B1', 9, 1, 9)");
    for (const char* t : {"company_kc_body", "zhuangui_kc_body", "saler_kc_body"})
        d.exec(QStringLiteral("INSERT INTO %1 (no1, barcode, idname, price, amount1) VALUES ('5', 'T1', '7', 5, "
                              "'3 pcs')")
                   .arg(t));
    // New barcodes, existing ones, a barcode under two parties and in two
    // spellings, repeated lines, money that is not quantity x price.
    d.exec("CREATE TEMP TABLE arriving (no1, barcode, price, discount, amount1, summoneny, m_huohao, party)");
    d.exec("INSERT INTO arriving VALUES ('0', 'N1', 10, 1, 2, 20, 'a', '7'), ('0', 'B1', 10, 1, 2, 20, 'b', '7'), "
           "('0', 'n1', 12, 1, 3, 36, 'c', '7'), ('0', 'N1', 10, 1, 1, 10, 'd', '8'), "
           "('0', 'b1', 9, 1, 1, 9, 'e', '8'), ('0', 'T1', 5, 1, 2, 11, 'f', '7'), ('0', 'T1', 5, 1, 1, 5, 'g', '7'), "
           "('0', 'M1', 4, 1, 1, 4, 'h', '8')");
    const QStringList columns{"no1", "barcode", "price", "discount", "amount1", "summoneny", "m_huohao"};

    // Every cell of every row, stored text apart from stored numbers.
    auto rows = [&](Book b) {
        QStringList out;
        for (const auto& r : d.rows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(StockBook::stockTable(b)))) {
            QStringList cells;
            for (const QVariant& v : r) {
                const bool text = v.typeId() == QMetaType::QString;
                cells << (v.isNull() ? QStringLiteral("-") : text ? u'"' + v.toString() + u'"' : v.toString());
            }
            out << cells.join(u'|');
        }
        return out;
    };
    // Lines that repeat a key go through moveInAll; lines of distinct keys,
    // staged with the rows they move, through moveInStaged.
    const struct {
        const char* lines;
        bool staged;
    } cases[] = {{"1 = 1", false}, {"rowid IN (1, 2, 6, 8)", true}};
    for (const auto& c : cases) {
        for (Book b : {Book::Company, Book::Counter, Book::Distributor}) {
            QStringList oneByOne, atOnce;
            {
                db::Transaction tx(d);
                for (const auto& l : d.rows(QStringLiteral("SELECT rowid, barcode, amount1, price, summoneny, party "
                                                           "FROM arriving WHERE %1 ORDER BY rowid")
                                                .arg(c.lines))) {
                    const QString party = b == Book::Company ? QString() : l[5].toString();
                    linewise::LineByLineBook(d, fx.product(), QDate(2026, 3, 1))
                        .move(b, party,
                              {"arriving", columns, l[0].toLongLong(), l[1].toString(), l[2].toDouble(),
                               l[3].toDouble(), l[4].toDouble(), {party}},
                              1, Valuation::LineMoneyAdded, false);
                }
                oneByOne = rows(b);
            }
            {
                db::Transaction tx(d);
                if (c.staged) {
                    d.exec(QStringLiteral("CREATE TEMP TABLE staged AS SELECT a.*, %1 AS stock FROM arriving a "
                                          "WHERE %2 ORDER BY a.rowid")
                               .arg(StockBook::firstStockRow(b, "a.barcode", "a.party"), c.lines));
                    book.moveInStaged(b, {"staged", columns, {"party"}}, "stock");
                } else {
                    book.moveInAll(b, {"arriving", columns, {"party"}});
                }
                atOnce = rows(b);
            }
            EXPECT_EQ(atOnce, oneByOne) << StockBook::stockTable(b).toStdString() << ' ' << c.lines;
            EXPECT_GT(oneByOne.size(), 3);
        }
    }
    EXPECT_EQ(d.value("SELECT COUNT(*) FROM company_kc_body").toInt(), 3); // every move rolled back
}

} // namespace

// --- set-wise against line by line ----------------------------------------


namespace {

using namespace documents;

// A world of stock rows (two of one barcode on the company's book, stored
// text quantities, rows under two parties), counters and costs, and per
// member a document whose lines repeat barcodes in two spellings, miss rows,
// book under a party of their own, carry blanks (the ideographic space
// too), text quantities, a blank price, cents that do not add up exactly
// in binary, and both signs.
class SetWiseBookingTest : public TovalinTest {
protected:
    void SetUp() override
    {
        auto& d = fx.main();
        d.exec("INSERT INTO company_kc_body (no1, barcode, price, amount1, summoneny, m_define1) VALUES "
               "('1', 'B1', 8.1, 10, 81, 'x'), ('2', 'B1', 9, 1, 9, NULL), ('3', 'T1', 5.3, '3 pcs', 15.9, NULL)");
        for (const char* t : {"zhuangui_kc_body", "saler_kc_body"})
            d.exec(QStringLiteral("INSERT INTO %1 (no1, barcode, idname, price, x_price, amount1, summoneny) VALUES "
                                  "('4', 'B1', '7', 8.1, 7.7, 5, 40.5), ('5', 'B1', '8', 8.2, 7.9, 4, 32.8), "
                                  "('6', 'T1', '7', 5.3, NULL, '3 pcs', NULL)")
                       .arg(t));
        seed(d, "company_amount", {{"B1", QVariant(), 11, 2}, {"T1", QVariant(), 3, 0}});
        for (const char* t : {"zhuangui_amount", "saler_amount"})
            seed(d, t, {{"B1", "7", 5, 3}, {"B1", "8", 4, 1}, {"T1", "7", 3, 2}});
        d.exec("INSERT INTO price_table (barcode, price, amount1, date) VALUES ('B1', 8.1, 11, '2026-01-01'), "
               "('T1', 5.3, 3, '2026-01-01')");
        fx.product().exec("INSERT INTO bar (Barcode, costprice) VALUES ('N1', 6.45)");
    }

    // A document line: {barcode, quantity, price, own party}.
    struct L {
        const char* barcode;
        QVariant qty, price;
        const char* party;
    };
    // The documents every member books: one whose lines repeat barcodes (the
    // legs gather them into groups), one whose barcodes are each on one line
    // (each line books its row alone).
    static QList<QList<L>> documents()
    {
        return {{{"B1", 2, 12.34, ""},  {"N1", 3, 9.99, ""},    {"b1", "1 pc", 12.34, ""},
                 {"N1", 1, 10.01, ""},  {"T1", 2, 5.55, ""},    {"B1", 1, 7.77, "9"},
                 {"B1", -1, 12.34, ""}, {"N2", 2, QVariant(), ""}, {"n1", 0.5, 3.3, "9"},
                 {"T1", 1, 0.1, ""},    {"N2", 1, 0.2, ""},        {"S1", 1, 0.1, ""},
                 {"S1", 1, 0.2, ""},    {"S1", 1, 0.3, ""}}, // 0.1 + 0.2 + 0.3 is not 0.1 + (0.2 + 0.3)
                {{"N1", 3, 9.99, ""},   {" B1 ", "2 pcs", 12.34, " "}, {"T1\u3000", -1, 5.55, "\u30009"},
                 {"N2", 2, QVariant(), ""}, {"S1", 0.1, 0.2, "9"}}};
    }

    // The document's lines in the member's line table.
    void writeDocument(const DocumentFormMember& m, const QList<L>& lines)
    {
        const bool sales = m.lineColumns.contains("x_price"), twoParties = m.party1.present();
        for (const L& l : lines) {
            QStringList cols{"no1", "barcode", "amount1", "price", "summoneny", "m_huohao", "m_define1"};
            const double qty = numVal(l.qty.toString()), price = l.price.toDouble();
            QVariantList args{"900", l.barcode, l.qty, l.price, qty * price, "衣", "d1"};
            if (sales) cols << "x_price", args << price * 0.9;
            if (m.lineColumns.contains("discount")) cols << "discount", args << 0.9;
            if (!m.party.lineColumn.isEmpty()) cols << m.party.lineColumn, args << l.party;
            if (twoParties) cols << m.party1.lineColumn, args << "";
            QStringList marks;
            for (int i = 0; i < cols.size(); ++i) marks << "?";
            fx.main().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(m.lineTable, cols.join(','), marks.join(',')),
                           args);
        }
    }

    BookedLines document(const DocumentFormMember& m, const QString& table, const QString& no1)
    {
        BookedLines b{table, m.lineColumns, {m.party.lineColumn}, {"7"}, no1};
        if (m.party1.present()) b.partyColumns << m.party1.lineColumn, b.headParties << "8";
        return b;
    }

    // The reversal's scratch: the document's lines negated, as reversal writes them.
    BookedLines reversal(const DocumentFormMember& m)
    {
        auto& d = fx.main();
        d.exec("DROP TABLE IF EXISTS temp.reversing");
        d.exec(QStringLiteral("CREATE TEMP TABLE reversing AS SELECT * FROM %1 WHERE no1 = '900'").arg(m.lineTable));
        d.exec("UPDATE reversing SET amount1 = -COALESCE(amount1, 0), summoneny = -COALESCE(summoneny, 0)");
        return document(m, "reversing", {});
    }

    // Every cell of every stock, counter and cost row, by rowid, numbers to
    // the last bit and stored text apart.
    QStringList books()
    {
        QStringList out;
        for (const char* t : {"company_kc_body", "zhuangui_kc_body", "saler_kc_body", "company_amount",
                              "zhuangui_amount", "saler_amount", "price_table"})
            for (const auto& r : fx.main().rows(QStringLiteral("SELECT rowid, * FROM %1 ORDER BY rowid").arg(t))) {
                QStringList cells{t};
                for (const QVariant& v : r)
                    cells << (v.isNull()                             ? QStringLiteral("-")
                              : v.typeId() == QMetaType::QString     ? u'"' + v.toString() + u'"'
                              : v.typeId() == QMetaType::Double      ? QString::number(v.toDouble(), 'g', 17)
                                                                     : v.toString());
                out << cells.join(u'|');
            }
        return out;
    }
};

TEST_F(SetWiseBookingTest, EveryKindsLegsLeaveTheTablesALineAtATimeBookingLeaves)
{
    auto& d = fx.main();
    const QDate day(2026, 3, 1);
    for (MemberOf member : documentMembers())
    for (int which = 0; which < documents().size(); ++which) {
        const DocumentFormMember& m = member();
        SCOPED_TRACE(m.window.toStdString() + " document " + std::to_string(which));
        db::Transaction world(d);
        writeDocument(m, documents().at(which));
        const BookedLines doc = document(m, m.lineTable, "900");
        // Each step in turn: entering (hold), posting, reversing, deleting (release).
        const auto run = [&](auto& book) {
            QList<QStringList> after;
            book.hold(m.legs, doc);
            after << books();
            book.post(m.legs, doc);
            after << books();
            const BookedLines rows = reversal(m);
            book.reverseCounters(m.legs, rows);
            book.reverseStock(m.legs, rows);
            after << books();
            book.release(m.legs, doc);
            after << books();
            return after;
        };
        QList<QStringList> setWise, lineByLine;
        {
            db::Transaction tx(d);
            StockBook book(d, fx.product(), day);
            setWise = run(book);
        }
        {
            db::Transaction tx(d);
            linewise::LineByLineBook book(d, fx.product(), day);
            lineByLine = run(book);
        }
        ASSERT_EQ(setWise.size(), lineByLine.size());
        for (int step = 0; step < setWise.size(); ++step)
            EXPECT_EQ(setWise.at(step).join(u'\n').toStdString(), lineByLine.at(step).join(u'\n').toStdString())
                << "step " << step;
        EXPECT_NE(lineByLine.at(0), lineByLine.at(1)); // posting moved something
    }
}


TEST_F(SetWiseBookingTest, ReturnsMakeTheRowsTheirPostingNames)
{
    // A return's new company row takes thirteen of the line's columns (not
    // its custom segments, nor its rate), and the party's row made from a
    // line without a price is priced 0.
    struct Case {
        MemberOf member;
        const char* partyTable;
        const char* company; // the company row of NEW
        const char* party;   // the party's rows of NEW and NP
    };
    const Case cases[] = {
        {distributorReturnKind, "saler_kc_body", "900|NEW|7|20|-|3|60|衣|-|-|-",
         "900|NEW|7|20|0.9|-3|-60|衣|a|b|c 900|NP|7|0|0.9|-2|0|衣|a|b|c"},
        {counterReturnKind, "zhuangui_kc_body", "900|NEW|7|20|-|3|60|衣|-|-|-",
         "900|NEW|7|20|0.9|-3|-60|衣|a|b|c 900|NP|7|0|0.9|-2|0|衣|a|b|c"},
    };
    auto& d = fx.main();
    const auto rows = [&](const char* table, const char* barcodes) {
        QStringList out;
        for (const auto& r : d.rows(QStringLiteral("SELECT no1, barcode, idname, price, discount, amount1, summoneny, "
                                                   "m_huohao, m_define1, m_define2, m_define3 FROM %1 "
                                                   "WHERE barcode IN (%2) ORDER BY rowid")
                                        .arg(table, barcodes))) {
            QStringList cells;
            for (const QVariant& v : r) cells << (v.isNull() ? QStringLiteral("-") : v.toString());
            out << cells.join(u'|');
        }
        return out.join(u' ');
    };
    for (const Case& c : cases) {
        const DocumentFormMember& m = c.member();
        SCOPED_TRACE(m.window.toStdString());
        db::Transaction tx(d);
        d.exec(QStringLiteral("INSERT INTO %1 (no1, barcode, idname, price, discount, amount1, summoneny, m_huohao, "
                              "m_define1, m_define2, m_define3) VALUES ('900', 'NEW', '7', 20, 0.9, 3, 60, '衣', 'a', 'b', "
                              "'c'), ('900', 'NP', '7', NULL, 0.9, 2, NULL, '衣', 'a', 'b', 'c')")
                   .arg(m.lineTable));
        StockBook(d, fx.product(), QDate(2026, 3, 1)).post(m.legs, document(m, m.lineTable, "900"));
        EXPECT_EQ(rows("company_kc_body", "'NEW'"), c.company);
        EXPECT_EQ(rows(c.partyTable, "'NEW', 'NP'"), c.party);
        tx.rollback();
    }
}

} // namespace
