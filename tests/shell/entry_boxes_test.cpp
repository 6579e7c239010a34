// The number boxes keep the same text whatever route the text takes: typed
// keys, a paste, or a commit of an input method.
#include "shell/entry_boxes.h"
#include "shell/number_rules.h"
#include "testkit/input_routes.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(EntryBoxes, EveryRouteOfInputKeepsTheSameText)
{
    using Make = std::function<shell::FilteredBox*()>;
    const Make digits = [] { return new shell::DigitsBox; };
    const Make price = [] { return new shell::PriceBox(7); };
    const Make quantity = [] { return new shell::QuantityBox(5); };
    const QString junk5000 = QString(4999, u'x');
    const struct {
        const char* box;
        Make make;
        QString before; // already in the box, the cursor at its end
        QString input;
        QString expected;
    } cases[] = {
        {"digits", digits, "", "12ab-3.4 5", "12345"},
        {"digits", digits, "", QStringLiteral("价格１２😀\x01\t9"), "9"},
        {"digits", digits, "7", "99999999999", "799999999999"},
        {"price", price, "", "1a2.5元", "12.5"},
        {"price", price, "", "123456789", "1234567"},
        {"price", price, "", QStringLiteral("价格"), ""},
        {"price", price, "12", QStringLiteral("😀\x7f"), "12"},
        {"quantity", quantity, "", "-1.5x0", "150"},
        {"quantity", quantity, "3", junk5000, "3"},
        {"quantity", quantity, "", "4" + junk5000 + "56789", "45678"},
    };
    for (const auto& c : cases)
        for (const auto& [route, put] : testkit::kInputRoutes) {
            std::unique_ptr<shell::FilteredBox> box(c.make());
            box->setText(c.before);
            put(box.get(), c.input);
            EXPECT_EQ(box->text(), c.expected) << c.box << " box, " << route << ", input of " << c.input.size()
                                               << " characters";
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
