// The price list logic against the two databases of an account set.
#include "masterdata/price_list.h"

#include "masterdata/member.h"
#include "platform/db/database.h"
#include "testkit/fixture.h"

#include <gtest/gtest.h>

using namespace masterdata;

namespace {
// Runs PriceList against the fixture's product and main databases and compares what it accepts,
// stores and finds. An entry is judged by check(), stored by write() and read back through rows()
// or plain SQL. write() repeats the barcode check itself, so a barcode structure must be set
// before either call can succeed. Its second argument is std::nullopt for a new article or the row
// as read for an edit, and a row that no longer matches is refused. Prices pass through as texts
// with two decimals.
class PriceListTest : public testkit::TovalinTest {
protected:
    // The product database comes first and the main one second; swapped, it would still compile.
    // fx belongs to the base class, so it exists before this member is built.
    PriceList list{fx.product(), fx.main()};
    void structure13() { fx.setBarcodeStructure({{"barcodelen", 13}, {"sehao", 1}, {"sehaolen", 2}}); }
    // The defaults form a valid entry, so a case spells out only what it wants wrong. The
    // parameters run barcode, price, cost, name, while PriceEntry is filled as barcode, name,
    // cost, price.
    static PriceEntry entry(const QString& barcode, const QString& price = QStringLiteral("12"),
                            const QString& cost = QStringLiteral("8"), const QString& name = QStringLiteral("衬衫"))
    {
        return PriceEntry{barcode, name, cost, price};
    }
};
} // namespace

TEST(PriceFormat, TwoDecimalsAndWhatIsANumber)
{
    // A text that is no number comes back from formatPrice unchanged, so the typed mistake stays
    // visible. A point may lead or trail, as .5 and 12. show, but a lone point, a second point or
    // a minus sign disqualifies the text.
    struct {
        QString in, out;
        bool number;
    } cases[] = {
        {"12", "12.00", true}, {".5", "0.50", true}, {"12.", "12.00", true}, {"0", "0.00", true},
        {"", "", false},      {"1.2.3", "1.2.3", false}, {".", ".", false}, {"-3", "-3", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatPrice(c.in), c.out) << c.in.toStdString();
        EXPECT_EQ(isPriceText(c.in), c.number) << c.in.toStdString();
    }
}

// A price as typed, as the box shows it when left, and as saved: each keeps
// its cents, up to the top of the money range.
TEST_F(PriceListTest, TypedPricesAreShownAndStoredWithTheirCents)
{
    structure13();
    // Halves round up on the decimal digits as typed. As binary doubles, 2.675 and 1.005 lie just
    // below the half and would give 2.67 and 1.00; 0.125 is exact, but rounding to even would give
    // 0.12. 6000000000 is beyond a 32-bit integer.
    const struct {
        const char *typed, *shown;
    } cases[] = {
        {"2.675", "2.68"}, {"1.005", "1.01"}, {"6000000000", "6000000000.00"}, {"9999999999.99", "9999999999.99"},
        {"0.125", "0.13"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Twelve fixed digits plus a one-digit counter make the 13 characters the structure asks
        // for. A tenth case would make 14 and fail the check.
        const QString barcode = QStringLiteral("690000000000%1").arg(++n);
        const QString shown = formatPrice(c.typed);
        EXPECT_EQ(shown, c.shown);
        // The text already shown is formatted again on its way to the table, so formatting a
        // second time must not move the cents.
        const PriceEntry e = entry(barcode, shown, shown);
        ASSERT_FALSE(list.check(e).has_value());
        list.write(e, std::nullopt);
        // Reads the columns with plain SQL, so the comparison sees what is stored and not what
        // rows() makes of it.
        EXPECT_EQ(fx.product().rows("SELECT Price, costprice FROM bar WHERE Barcode = ?", {barcode}),
                  (std::vector<QVariantList>{{c.shown, c.shown}}));
    }
}

TEST_F(PriceListTest, SaveChecksInTheirOrder)
{
    const QString ok = QStringLiteral("6901234567892");
    // The structure is tested before the entry: this entry is valid, yet without a structure, or
    // with length 0 as below, it is refused.
    EXPECT_EQ(list.check(entry(ok))->message, kNoStructure);
    fx.setBarcodeStructure({{"barcodelen", 0}});
    EXPECT_EQ(list.check(entry(ok))->message, kBadLength);
    structure13();
    // An empty message means the entry passes. With both prices empty only the selling price is
    // reported, so it is tested before the cost. A cost of one blank counts as empty, not as a bad
    // number.
    struct {
        const char* what;
        PriceEntry e;
        QString message, focus;
    } cases[] = {
        {"12 characters", entry(QStringLiteral("690123456789")), QStringLiteral("条码必须是你所设定的位数：13位"), ""},
        {"blanks around do not count", entry(u' ' + ok + u' '), QString(), ""},
        {"letters are fine", entry(QStringLiteral("ABCDEFGHIJKLM")), QString(), ""},
        {"both prices empty", entry(ok, "", ""), QStringLiteral("价格未输！"), "txtprice"},
        {"cost empty", entry(ok, "3", " "), QStringLiteral("成本价未输！"), "costPrice"},
        {"price not a number", entry(ok, "1.2.3"), QStringLiteral("销售价格必须是不小于0的数字！"), "txtprice"},
        {"cost only a point", entry(ok, "3", "."), QStringLiteral("成本价格必须是不小于0的数字！"), "costPrice"},
        {"blank name", entry(ok, "3", "2", "  "), QStringLiteral("名称未输！"), "TxtName"},
    };
    for (const auto& c : cases) {
        const auto r = list.check(c.e);
        EXPECT_EQ(r ? r->message : QString(), c.message) << c.what;
        // Only a refusal names a box to focus. For a wrong barcode length that name is empty.
        if (r) {
            EXPECT_EQ(r->focus, c.focus) << c.what;
        }
    }
    EXPECT_EQ(list.check(entry(QStringLiteral("690123456789")))->icon, msgbox::Icon::Warning);
}

TEST_F(PriceListTest, WriteStoresTwoDecimalsAndDiscountOneAndRefusesDuplicates)
{
    structure13();
    const QString a = QStringLiteral("6901234567892");
    // The leading blank is not part of the stored barcode, which is why the same barcode without
    // it collides below.
    list.write(entry(u' ' + a, QStringLiteral("12"), QStringLiteral(".5")), std::nullopt);
    // Moves the discount away from 1, so the last check can show that an edit sets it back.
    fx.product().exec(QStringLiteral("UPDATE bar SET Discount = 0.85"));
    EXPECT_THROW(list.write(entry(a, QStringLiteral("1")), std::nullopt), db::DbError);
    EXPECT_EQ(list.count(), 1);
    // The row is read after the discount changed, so the snapshot matches and the edit is allowed.
    // It takes a new barcode, and the count stays at one because the row is renamed and not added.
    list.write(entry(QStringLiteral("6901234567893"), QStringLiteral("9")), list.rows().front()); // renames the row
    const auto rows = list.rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].barcode, QStringLiteral("6901234567893"));
    EXPECT_EQ(rows[0].price, QStringLiteral("9.00"));
    EXPECT_EQ(rows[0].costprice, QStringLiteral("8.00"));
    EXPECT_EQ(rows[0].discount, QStringLiteral("1"));
}

// Another program changes the barcode length between the window's check
// and its write: the write refuses the entry with the check's text.
TEST_F(PriceListTest, AWriteChecksTheBarcodeStructureAgain)
{
    structure13();
    const QString a = QStringLiteral("6901234567892");
    list.write(entry(a), std::nullopt);
    // Runs once as an add and once as an edit. The edited row is read before the loop and still
    // matches in the second round, because the refused add wrote nothing.
    for (const std::optional<PriceRow>& edited : {std::optional<PriceRow>(), std::optional<PriceRow>(list.rows().front())}) {
        SCOPED_TRACE(edited ? "edit" : "add");
        // The add uses a barcode not yet stored, so a duplicate cannot be the cause of the
        // refusal.
        const PriceEntry e = entry(edited ? a : QStringLiteral("6901234567893"), QStringLiteral("13"));
        // From here the 13-character barcode is one too long, although the entry was built while
        // 13 was the rule.
        fx.setBarcodeStructure({{"barcodelen", 12}});
        ASSERT_TRUE(list.check(e)); // the window's check, had it come now
        const auto before = list.rows();
        QString refusal = QStringLiteral("(saved)");
        try {
            list.write(e, edited);
        } catch (const RowChangedMeanwhile& r) {
            refusal = r.refusal;
        }
        EXPECT_EQ(refusal, QStringLiteral("条码必须是你所设定的位数：12位"));
        EXPECT_EQ(list.rows(), before);
        structure13();
    }
}

TEST_F(PriceListTest, OrdersFiltersAndLookups)
{
    // Inserted as B, A, C so that table order differs from barcode order. B has no cost price,
    // which the cost lookup below relies on.
    fx.addArticle(QStringLiteral("B"), QStringLiteral("乙"), QStringLiteral("12.00"), QString());
    fx.addArticle(QStringLiteral("A"), QStringLiteral("甲"), QStringLiteral("9.00"), QStringLiteral("3.5"));
    fx.addArticle(QStringLiteral("C"), QStringLiteral("丙"), QStringLiteral("100.00"), QStringLiteral("1"));
    auto barcodes = [&](PriceListQuery q) {
        QStringList out;
        for (const auto& r : list.rows(q)) out << r.barcode;
        return out.join(u',');
    };
    EXPECT_EQ(barcodes({PriceListQuery::Order::Barcode, {}}), QStringLiteral("A,B,C"));
    EXPECT_EQ(barcodes({PriceListQuery::Order::Table, {}}), QStringLiteral("B,A,C"));
    // Prices are sorted as numbers. Sorted as texts, 100.00 would come first and 9.00 last, giving
    // C,B,A.
    EXPECT_EQ(barcodes({PriceListQuery::Order::Price, {}}), QStringLiteral("A,B,C")); // 9.00 before 12.00
    // The filter ignores surrounding blanks and letter case, so b finds B. An empty filter, as in
    // the next line, leaves all rows in.
    EXPECT_EQ(barcodes({PriceListQuery::Order::Table, QStringLiteral(" b ")}), QStringLiteral("B"));
    EXPECT_EQ(barcodes({PriceListQuery::Order::Table, QString()}), QStringLiteral("B,A,C"));

    EXPECT_EQ(list.tagRows({}, {}, {}).size(), 3u);
    // The price filter compares values, not spelling: 12 and 12.0 both find the article stored as
    // 12.00.
    for (const QString& p : {QStringLiteral("12"), QStringLiteral("12.0")}) {
        const auto r = list.tagRows({}, {}, p);
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].barcode, QStringLiteral("B"));
    }
    // The filters must all hold for the same row. A exists and so does the name, but they belong
    // to different articles, so nothing is found.
    EXPECT_EQ(list.tagRows(QStringLiteral("A"), QStringLiteral("乙"), {}).size(), 0u);

    // A known article without a cost gives 0.00, while an unknown barcode gives no value at all,
    // so a caller can tell the two apart. The blank after B is ignored.
    EXPECT_EQ(list.costPriceFor(QStringLiteral("B ")), QStringLiteral("0.00"));
    EXPECT_EQ(list.costPriceFor(QStringLiteral("A")), QStringLiteral("3.50"));
    EXPECT_FALSE(list.costPriceFor(QStringLiteral("Z")));
    list.remove(QStringLiteral("A"));
    EXPECT_EQ(list.count(), 2);
}

// An edit writes only the row as it read it: a row another program renamed,
// changed or deleted since is refused, and nothing is stored over it.
TEST_F(PriceListTest, AnEditOfARowChangedElsewhereIsRefusedAndWritesNothing)
{
    structure13();
    const QString a = QStringLiteral("6901234567892");
    // The statements need no WHERE because each case starts with a single row. The order matters
    // at the end: the last case leaves the row under its first barcode, and the first remove after
    // the loop needs it there.
    const struct {
        const char* what;
        const char* elsewhere;
    } cases[] = {
        {"renamed", "UPDATE bar SET Barcode = '6901234567899'"},
        {"deleted", "DELETE FROM bar"},
        {"repriced", "UPDATE bar SET Price = '15.00'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fx.product().run("DELETE FROM bar");
        list.write(entry(a, QStringLiteral("12")), std::nullopt);
        // A copy of the row as the edit saw it, made before the second connection changes it.
        const PriceRow read = list.rows().front();
        {
            db::Database other(fx.product().path());
            other.run(QString::fromLatin1(c.elsewhere));
        }
        const auto before = list.rows();
        QString refusal = QStringLiteral("(saved)");
        try {
            // Price and name differ from both the row read and the foreign change, so a write that
            // slipped through would show in the comparison of the rows.
            list.write(entry(a, QStringLiteral("13"), QStringLiteral("8"), QStringLiteral("长裙")), read);
        } catch (const RowChangedMeanwhile& e) {
            refusal = e.refusal;
        }
        EXPECT_EQ(refusal, kWriteFailed);
        EXPECT_EQ(list.rows(), before);
    }
    // A delete of a row that is gone says so to the window, which shows the list again.
    EXPECT_TRUE(list.remove(a));
    EXPECT_FALSE(list.remove(a));
}
