// Posting with the moving-average cost, reversal and its numbers, and the
// whole-or-nothing rule of the multi-row operations.
#include "documents/document_service.h"
#include "documents/purchase.h"
#include "documents/stock_book.h"
#include "platform/db/database.h"
#include "testkit/fixture.h"

#include <cstdlib>
#include <functional>
#include <vector>

using namespace documents;

namespace {

const QDate kToday(2026, 5, 20);

class PostingTest : public testkit::TovalinTest {
protected:
    DocumentService svc{fx.main(), fx.product(), purchaseKind()};

    qint64 purchase(std::initializer_list<std::tuple<const char*, const char*, const char*>> lines)
    {
        const qint64 no1 = svc.vNewDocument(QDate(2026, 3, 1));
        svc.setParty(no1, QStringLiteral("1|甲"));
        for (const auto& [b, p, q] : lines) svc.writeLine(no1, {"1|甲", b, p, q});
        return no1;
    }
    qint64 postedPurchase(std::initializer_list<std::tuple<const char*, const char*, const char*>> lines)
    {
        const qint64 no1 = purchase(lines);
        svc.vPostDocument(no1, kToday);
        return no1;
    }
    // The latest cost row and the stock row of a barcode.
    std::pair<double, double> cost(const char* b)
    {
        const auto r = fx.main().first("SELECT price, amount1 FROM price_table WHERE barcode = ? ORDER BY no1 DESC LIMIT 1",
                                       {b});
        return r ? std::make_pair(r->value(0).toDouble(), r->value(1).toDouble()) : std::make_pair(-1.0, -1.0);
    }
    std::tuple<double, double, double> stock(const char* b)
    {
        const auto r = fx.main().first("SELECT amount1, price, summoneny FROM company_kc_body WHERE barcode = ?", {b});
        return r ? std::make_tuple(r->value(0).toDouble(), r->value(1).toDouble(), r->value(2).toDouble())
                 : std::make_tuple(-1.0, -1.0, -1.0);
    }
    double counter(const char* b)
    {
        return fx.main().value("SELECT amountkc FROM company_amount WHERE barcode = ?", {b}).toDouble();
    }
    // Everything posting and reversal may touch, as one comparable text.
    QString snapshot()
    {
        QStringList out;
        for (const char* t : {"cycg_head", "cycg_input", "company_kc_body", "company_amount", "price_table",
                              "chonghong_in_company"}) {
            for (const auto& row : fx.main().rows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(t))) {
                QStringList cells;
                for (const auto& v : row) cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
                out << QString::fromUtf8(t) + u':' + cells.join(u'|');
            }
        }
        return out.join(u'\n');
    }
};

TEST_F(PostingTest, MovingAverageThroughPostingAndReversal)
{
    const qint64 first = postedPurchase({{"X1", "5.00", "10"}});
    EXPECT_EQ(svc.head(first)->flag, "是");
    EXPECT_EQ(cost("X1"), std::make_pair(5.0, 10.0));
    EXPECT_EQ(stock("X1"), std::make_tuple(10.0, 5.0, 50.0));
    EXPECT_DOUBLE_EQ(counter("X1"), 10);
    EXPECT_EQ(fx.main().value("SELECT date FROM price_table").toString(), "2026-05-20"); // posting day

    const qint64 second = postedPurchase({{"X1", "7.00", "10"}});
    EXPECT_EQ(cost("X1"), std::make_pair(6.0, 20.0));
    EXPECT_EQ(stock("X1"), std::make_tuple(20.0, 6.0, 120.0));
    EXPECT_DOUBLE_EQ(counter("X1"), 20);

    svc.vReverseDocument(second, kToday);
    EXPECT_EQ(cost("X1"), std::make_pair(5.0, 10.0));
    EXPECT_EQ(stock("X1"), std::make_tuple(10.0, 5.0, 50.0));
    EXPECT_DOUBLE_EQ(counter("X1"), 10);
    EXPECT_EQ(fx.main().value("SELECT COUNT(*) FROM price_table").toInt(), 3);
    // Posting changes neither the lines nor the pending quantity.
    EXPECT_DOUBLE_EQ(fx.main().value("SELECT amount1 FROM company_amount WHERE barcode = 'X1'").toDouble(), 0);
    EXPECT_DOUBLE_EQ(svc.lines(first).front().amount1, 10);
}

TEST_F(PostingTest, CostsAreCarriedToFifteenDigitsAHalfUp)
{
    // A cost of a purchase alone, one folded from a barcode's earlier cost,
    // one of a barcode entered twice, a half at the sixteenth digit, and
    // one bought over a history whose cumulative quantity is below 0 (its
    // purchases reversed past what was bought since): (2 x 6 + 10 x -4) / -2,
    // and two lines of one barcode over (10, -8).
    struct Case {
        const char* barcode;
        std::initializer_list<std::tuple<const char*, const char*, const char*>> before, lines;
        double cost;
        const char* history = nullptr; // the barcode's cost history row: "price, quantity"
    };
    const Case cases[] = {
        {"C1", {}, {{"C1", "0.1", "3"}}, 0.1},
        {"C2", {{"C2", "1", "1"}}, {{"C2", "2", "2"}}, 1.66666666666667},
        {"C3", {}, {{"C3", "1", "1"}, {"C3", "2", "2"}}, 1.66666666666667},
        {"C4", {}, {{"C4", "1234567890123.125", "1"}}, 1234567890123.13},
        {"C5", {{"C5", "1234567890123", "1"}}, {{"C5", "1234567890123.25", "1"}}, 1234567890123.13},
        {"C6", {}, {{"C6", "6", "2"}}, 14, "10, -4"},
        {"C7", {}, {{"C7", "6", "2"}, {"C7", "8", "2"}}, 13, "10, -8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.barcode);
        if (c.history)
            fx.main().exec(QStringLiteral("INSERT INTO price_table (barcode, price, amount1) VALUES ('%1', %2)")
                               .arg(c.barcode, c.history));
        if (c.before.size()) postedPurchase(c.before);
        postedPurchase(c.lines);
        EXPECT_EQ(cost(c.barcode).first, c.cost);
    }
}

TEST_F(PostingTest, FractionalQuantitiesAreCarriedToFifteenDigitsByBothBookings)
{
    // Documents of one barcode posted (+n) and reversed (-n) in turn, and
    // every cost row they leave, worked by hand from the rule that the
    // cumulative quantity is kept as its 15-digit text, as the average is:
    // 0.1 + 0.2 is kept as 0.3, so taking both back leaves 0 at 0 (a
    // double's remainder of 2.78e-17 would divide the average into 16).
    // Each is booked set-wise by the documents and a line at a time.
    using Rows = std::vector<std::pair<double, double>>; // (price, amount1)
    struct Line {
        const char *price, *qty;
    };
    struct Case {
        const char* barcode;
        std::vector<std::vector<Line>> documents;
        std::vector<int> steps;
        Rows rows;
    };
    const Case cases[] = {
        // Two lines of a barcode in one document: the second folds onto the first.
        {"F1", {{{"10", "0.1"}, {"10", "0.2"}}}, {1, -1}, {{10, 0.1}, {10, 0.3}, {10, 0.2}, {0, 0}}},
        // 0.7 + 0.1 is 0.7999999999999999 in doubles; each document reads the row the one before left.
        {"F2",
         {{{"3", "0.7"}}, {{"6", "0.1"}}, {{"1", "0.2"}}},
         {1, 2, 3, -3, -2},
         {{3, 0.7}, {3.375, 0.8}, {2.9, 1}, {3.375, 0.8}, {3, 0.7}}},
        // The same lines in one document, taken back in line order: the
        // average left at 0.2 is 1, then 0 at 0 (doubles' figures: 73).
        {"F3",
         {{{"3", "0.7"}, {"6", "0.1"}, {"1", "0.2"}}},
         {1, -1},
         {{3, 0.7}, {3.375, 0.8}, {2.9, 1}, {2.66666666666667, 0.3}, {1, 0.2}, {0, 0}}},
    };
    const auto rowsOf = [&](const QString& barcode) {
        Rows out;
        for (const auto& r : fx.main().rows("SELECT price, amount1 FROM price_table WHERE barcode = ? ORDER BY no1", {barcode}))
            out.emplace_back(r[0].toDouble(), r[1].toDouble());
        return out;
    };
    StockBook byLine(fx.main(), fx.product(), kToday);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.barcode);
        const QString setWise = QString::fromUtf8(c.barcode), lineWise = setWise + QStringLiteral("-by-line");
        std::vector<qint64> numbers;
        for (const auto& lines : c.documents) {
            numbers.push_back(svc.vNewDocument(QDate(2026, 3, 1)));
            svc.setParty(numbers.back(), QStringLiteral("1|甲"));
            // Stored as given: the entry would add a barcode's second line to its first.
            for (const Line& l : lines)
                fx.main().run("INSERT INTO cycg_input (no1, barcode, idname, price, amount1, summoneny) "
                              "VALUES (?, ?, '1', ?, ?, 0)",
                              {QString::number(numbers.back()), setWise, l.price, l.qty});
        }
        for (int step : c.steps) {
            const std::size_t d = std::size_t(std::abs(step) - 1);
            if (step > 0) svc.vPostDocument(numbers.at(d), kToday);
            else svc.vReverseDocument(numbers.at(d), kToday);
            for (const Line& l : c.documents.at(d))
                byLine.recordAverageCost(lineWise, (step > 0 ? 1 : -1) * QString::fromUtf8(l.qty).toDouble(),
                                         QString::fromUtf8(l.price).toDouble());
        }
        EXPECT_EQ(rowsOf(setWise), c.rows);
        EXPECT_EQ(rowsOf(lineWise), c.rows);
    }
}

TEST_F(PostingTest, EachLineTakesItsOwnBarcodesCost)
{
    // Stock from elsewhere (opening stock) without cost history.
    fx.main().exec("INSERT INTO company_kc_body (no1, barcode, price, amount1, summoneny) VALUES ('0', 'B', 1, 5, 5)");
    postedPurchase({{"A", "4.00", "2"}, {"B", "3.00", "5"}});
    EXPECT_EQ(stock("A"), std::make_tuple(2.0, 4.0, 8.0));
    EXPECT_EQ(stock("B"), std::make_tuple(10.0, 3.0, 30.0));
}

TEST_F(PostingTest, ReversalTakingEveryPurchaseBackPricesAtTheLinePrice)
{
    const qint64 no1 = postedPurchase({{"Z", "8.00", "3"}});
    svc.vReverseDocument(no1, kToday);
    EXPECT_EQ(cost("Z"), std::make_pair(0.0, 0.0));
    EXPECT_EQ(stock("Z"), std::make_tuple(0.0, 8.0, 0.0));
}

TEST_F(PostingTest, ReversalDocumentAndCopy)
{
    fx.main().exec("INSERT INTO sqlite_sequence (name, seq) SELECT 'cycg_head', 11 "
                   "WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = 'cycg_head')");
    fx.main().exec("UPDATE sqlite_sequence SET seq = 11 WHERE name = 'cycg_head'");
    const qint64 doc = postedPurchase({{"X1", "5.00", "10"}, {"X2", "2.00", "4"}});
    ASSERT_EQ(svc.head(doc)->table1, "GSJH00012");
    fx.main().exec("UPDATE cycg_head SET name = '甲', w_moneny = 30, f_moneny = NULL, memo = '备' WHERE no1 = ?", {doc});

    const ReversalResult r1 = svc.vReverseDocument(doc, kToday);
    const Head rev = *svc.head(r1.reversalNo1);
    const Head copy = *svc.head(r1.copyNo1);
    EXPECT_EQ(rev.table1, "GSJH00012_1");
    EXPECT_EQ(rev.flag, "冲");
    EXPECT_EQ(rev.date, "2026-03-01");
    EXPECT_EQ(rev.party, "1");
    EXPECT_DOUBLE_EQ(rev.w_moneny.toDouble(), -30);
    EXPECT_DOUBLE_EQ(rev.f_moneny.toDouble(), 0);
    EXPECT_EQ(copy.table1, "GSJH00014");
    EXPECT_TRUE(copy.flag.isEmpty());
    EXPECT_EQ(copy.name, "甲");
    EXPECT_EQ(copy.memo, "备");
    EXPECT_DOUBLE_EQ(copy.w_moneny.toDouble(), 30); // its own money, not negated
    EXPECT_EQ(svc.head(doc)->flag, "是");

    const auto revLines = svc.lines(r1.reversalNo1);
    ASSERT_EQ(revLines.size(), 2u);
    EXPECT_EQ(revLines[0].barcode, "X1");
    EXPECT_DOUBLE_EQ(revLines[0].amount1, -10);
    EXPECT_DOUBLE_EQ(revLines[0].summoneny, -50);
    EXPECT_DOUBLE_EQ(revLines[0].price, 5);
    const auto copyLines = svc.lines(r1.copyNo1);
    ASSERT_EQ(copyLines.size(), 2u);
    EXPECT_DOUBLE_EQ(copyLines[1].amount1, 4);
    EXPECT_DOUBLE_EQ(copyLines[1].summoneny, 8);
    EXPECT_EQ(svc.lines(doc).size(), 2u);

    // A second reversal takes the next suffix and books the lines back again.
    const ReversalResult r2 = svc.vReverseDocument(doc, kToday);
    EXPECT_EQ(svc.head(r2.reversalNo1)->table1, "GSJH00012_2");
    EXPECT_DOUBLE_EQ(counter("X1"), -10);

    // The copy, once posted, reverses under its own number.
    svc.vPostDocument(r1.copyNo1, kToday);
    const ReversalResult r3 = svc.vReverseDocument(r1.copyNo1, kToday);
    EXPECT_EQ(svc.head(r3.reversalNo1)->table1, svc.head(r1.copyNo1)->table1 + "_1");
}

TEST_F(PostingTest, ReversalNumberNeverRepeatsAndMatchesLiterally)
{
    const qint64 doc = postedPurchase({{"X1", "5.00", "1"}});
    const QString number = svc.head(doc)->table1;
    // Someone deleted _1 earlier but _2 exists: counting would repeat _2.
    fx.main().exec("INSERT INTO cycg_head (table1, flag) VALUES (?, '冲')", {number + "_2"});
    // Other numbers that LIKE would take for this base.
    fx.main().exec("INSERT INTO cycg_head (table1, flag) VALUES (?, '冲')", {number + "9_7"});
    EXPECT_EQ(svc.nextReversalNumber(number), number + "_3");
    EXPECT_EQ(svc.nextReversalNumber("A%_1"), "A%_1");
    fx.main().exec("INSERT INTO cycg_head (table1) VALUES ('AB_5')");
    EXPECT_EQ(svc.nextReversalNumber("A_"), "A_1");
}

TEST_F(PostingTest, StockRowThatNoLongerExistsIsRecreatedByTheReversal)
{
    fx.addArticle("R1", "裤");
    const qint64 doc = postedPurchase({{"R1", "6.00", "3"}});
    fx.main().exec("DELETE FROM company_kc_body");
    svc.vReverseDocument(doc, kToday);
    const auto r = fx.main().first("SELECT amount1, price, m_huohao FROM company_kc_body WHERE barcode = 'R1'");
    ASSERT_TRUE(r);
    EXPECT_DOUBLE_EQ(r->value(0).toDouble(), -3);
    EXPECT_DOUBLE_EQ(r->value(1).toDouble(), 6);
    EXPECT_EQ(r->value(2).toString(), "裤");
}

TEST_F(PostingTest, PostingTwiceOrADocumentWithoutLinesIsRefused)
{
    const qint64 posted = postedPurchase({{"X1", "5.00", "1"}}), empty = purchase({}),
                 emptied = postedPurchase({{"X2", "5.00", "1"}});
    // A posted document whose lines are gone has nothing to give back.
    fx.main().exec("DELETE FROM cycg_input WHERE no1 = ?", {QString::number(emptied)});
    const struct {
        const char* name;
        std::function<void()> act;
    } cases[] = {
        {"posted twice", [&] { svc.vPostDocument(posted, kToday); }},
        {"posted without lines, beside another's", [&] { svc.vPostDocument(empty, kToday); }},
        {"reversed without lines", [&] { svc.vReverseDocument(emptied, kToday); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = snapshot();
        EXPECT_THROW(c.act(), db::DbError);
        EXPECT_EQ(snapshot(), before);
    }
}

} // namespace
