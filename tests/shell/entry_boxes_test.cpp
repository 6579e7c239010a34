// The number boxes keep the same text whatever route the text takes: typed
// keys, a paste, or a commit of an input method.
#include "shell/entry_boxes.h"
#include "shell/number_rules.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// One key press per character (per code point: an emoji is one key).
void typeKeys(QLineEdit* box, const QString& text)
{
    for (char32_t cp : text.toUcs4()) {
        const QString t = QString::fromUcs4(&cp, 1);
        const int key = cp < 128 ? int(QChar(cp).toUpper().unicode()) : Qt::Key_unknown;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, t);
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, t);
        QApplication::sendEvent(box, &release);
    }
}

void paste(QLineEdit* box, const QString& text)
{
    QApplication::clipboard()->setText(text);
    box->paste();
}

void commitInputMethod(QLineEdit* box, const QString& text)
{
    QInputMethodEvent e;
    e.setCommitString(text);
    QApplication::sendEvent(box, &e);
}

struct Route {
    const char* name;
    std::function<void(QLineEdit*, const QString&)> put;
};

TEST(EntryBoxes, EveryRouteOfInputKeepsTheSameText)
{
    const Route routes[] = {{"keys", typeKeys}, {"paste", paste}, {"input method", commitInputMethod}};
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
        for (const Route& r : routes) {
            std::unique_ptr<shell::FilteredBox> box(c.make());
            box->setText(c.before);
            r.put(box.get(), c.input);
            EXPECT_EQ(box->text(), c.expected) << c.box << " box, " << r.name << ", input of " << c.input.size()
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
