// The entry boxes keep the same text whatever route the text takes: typed
// keys, a paste, or a commit of an input method.
#include "shell/entry_boxes.h"
#include "shell/number_rules.h"
#include "testkit/input_routes.h"

#include <QComboBox>
#include <QLineEdit>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(EntryBoxes, EveryRouteOfInputKeepsTheSameText)
{
    using Make = std::function<QLineEdit*()>;
    const Make digits = [] { return new shell::DigitsBox; };
    const Make price = [] { return new shell::PriceBox(7); };
    const Make quantity = [] { return new shell::QuantityBox(5); };
    const Make barcode = [] {
        auto* box = new QLineEdit;
        shell::readFullWidthDigits(box);
        return box;
    };
    const QString junk5000 = QString(4999, u'x');
    const struct {
        const char* box;
        Make make;
        QString before; // already in the box, the cursor at its end
        QString input;
        QString expected;
    } cases[] = {
        {"digits", digits, "", "12ab-3.4 5", "12345"},
        {"digits", digits, "", QStringLiteral("价格１２😀\x01\t9"), "129"},
        {"digits", digits, "7", "99999999999", "799999999999"},
        {"price", price, "", "1a2.5元", "12.5"},
        {"price", price, "", "123456789", "1234567"},
        {"price", price, "", QStringLiteral("价格"), ""},
        {"price", price, "12", QStringLiteral("😀\x7f"), "12"},
        {"quantity", quantity, "", "-1.5x0", "150"},
        {"quantity", quantity, "3", junk5000, "3"},
        {"quantity", quantity, "", "4" + junk5000 + "56789", "45678"},
        // An input method in full-width mode: the digits and the point they are.
        {"price", price, "", QStringLiteral("１２．５０"), "12.50"},
        {"quantity", quantity, "1", QStringLiteral("５．"), "15"},
        {"barcode", barcode, "", QStringLiteral("６９０１ＡＢ-x"), QStringLiteral("6901ＡＢ-x")},
    };
    for (const auto& c : cases)
        for (const auto& [route, put] : testkit::kInputRoutes) {
            std::unique_ptr<QLineEdit> box(c.make());
            box->setText(c.before);
            put(box.get(), c.input);
            EXPECT_EQ(box->text(), c.expected) << c.box << " box, " << route << ", input of " << c.input.size()
                                               << " characters";
        }
}

// A list-only combo over the items "1|甲", "2|乙" and "3|乙" (a name two
// parties share), showing "1|甲" chosen: what each route brings.
TEST(EntryBoxes, AListOnlyBoxTakesTheOneItemATextNamesAndNothingElse)
{
    const struct {
        const char* what;
        QString input;
        QString shown;  // the box's text afterwards
        int chosen;     // the index the rule reported, -1 none
    } cases[] = {
        {"a name", QStringLiteral("乙"), QStringLiteral("1|甲"), -1}, // two parties share it
        {"a whole item", QStringLiteral("3|乙"), QStringLiteral("3|乙"), 2},
        {"a name with blanks", QStringLiteral(" 甲 "), QStringLiteral("1|甲"), 0},
        {"unknown text", QStringLiteral("丙"), QStringLiteral("1|甲"), -1},
        {"a key", QStringLiteral("x"), QStringLiteral("1|甲"), -1},
    };
    for (const auto& c : cases)
        for (const auto& [route, put] : testkit::kInputRoutes) {
            SCOPED_TRACE(std::string(c.what) + ", " + route);
            QComboBox box;
            box.addItems({QStringLiteral("1|甲"), QStringLiteral("2|乙"), QStringLiteral("3|乙")});
            auto* rule = new shell::ListOnlyRule(&box);
            box.setCurrentIndex(0);
            int chosen = -1;
            QObject::connect(rule, &shell::ListOnlyRule::chosen, [&](int i) { chosen = i; });
            // Keys are dropped whatever they spell.
            const bool typed = QLatin1String(route) == QLatin1String("keys");
            put(box.lineEdit(), c.input);
            EXPECT_EQ(box.currentText(), typed ? QStringLiteral("1|甲") : c.shown);
            EXPECT_EQ(chosen, typed ? -1 : c.chosen);
            if (chosen >= 0) {
                EXPECT_EQ(box.currentIndex(), chosen);
            }
        }
}

TEST(EntryBoxes, FitsTellsWhetherATextWouldBeKeptWhole)
{
    shell::PriceBox price(7);
    EXPECT_TRUE(price.fits("1234.50"));
    EXPECT_FALSE(price.fits("19999980.00")); // setText would cut it
    EXPECT_FALSE(price.fits("1e5"));
    price.setText("19999980.00");
    EXPECT_EQ(price.text(), "1999998");
}

TEST(NumberRules, WholeNumbersAndMoneyKeepTheirRange)
{
    EXPECT_EQ(numbers::wholeVal("99999999999"), 99999999999LL);
    EXPECT_EQ(numbers::wholeVal(QString(50, u'9')), numbers::kWholeMax);
    EXPECT_EQ(numbers::wholeVal("21abc"), 21);
    EXPECT_EQ(numbers::wholeVal(""), 0);
    EXPECT_TRUE(numbers::moneyTextInRange("9999999999.99"));
    EXPECT_FALSE(numbers::moneyTextInRange("10000000000"));
    EXPECT_FALSE(numbers::moneyTextInRange(QString(50, u'9')));
}

} // namespace
