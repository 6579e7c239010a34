// Box texts read to cents and cents shown in the settlement pictures.
#include "finance/money.h"

#include <gtest/gtest.h>

using namespace finance;

TEST(Money, BoxTextsReadStraightToCentsHalfAwayFromZero)
{
    // Half a cent goes away from zero on both sides: 12.345 gives 1235 and -12.345 gives -1235,
    // while 100.004 drops to 10000. Blanks around a number are allowed, but "1 2" with a blank
    // inside is not. A text without digits, a second point, an exponent or a number too large for
    // the cents gives nullopt, not 0.
    const struct {
        const char* text;
        std::optional<Cents> cents;
    } cases[] = {
        {"12.345", 1235}, {"12.344", 1234}, {"-12.345", -1235}, {" 12 ", 1200}, {".5", 50}, {"0.1", 10},
        {"100.004", 10000}, {"0", 0}, {"-0", 0}, {"+7", 700}, {"9999999999.99", 999999999999},
        {"", std::nullopt}, {"abc", std::nullopt}, {"1-2", std::nullopt}, {"1.2.3", std::nullopt},
        {"-", std::nullopt}, {".", std::nullopt}, {"1 2", std::nullopt}, {"1e3", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parseCents(QString::fromUtf8(c.text)), c.cents) << c.text;
}

TEST(Money, PicturesFromCents)
{
    // NoLeadingZero drops only a zero before the point: 50 shows ".50", but 1200 keeps "12.00".
    // The Yen minus stands before the sign.
    const struct {
        Cents cents;
        Picture picture;
        const char* shown;
    } cases[] = {
        {0, Picture::Yen, "￥0.00"},          {123456789, Picture::Yen, "￥1,234,567.89"},
        {-5000, Picture::Yen, "-￥50.00"},    {50000, Picture::Plain, "500.00"},
        {0, Picture::Plain, "0.00"},         {-5000, Picture::Plain, "-50.00"},
        {123456789, Picture::Plain, "1234567.89"}, {1200, Picture::NoLeadingZero, "12.00"},
        {50, Picture::NoLeadingZero, ".50"}, {0, Picture::NoLeadingZero, ".00"},
    };
    for (const auto& c : cases) EXPECT_EQ(picture(c.cents, c.picture), QString::fromUtf8(c.shown)) << c.shown;
}

TEST(Money, EnterRewritesOnlyNumbers)
{
    EXPECT_EQ(reformatOnEnter("12"), "12.00");
    EXPECT_EQ(reformatOnEnter(".5"), ".50");
    // The rewrite rounds as parseCents does: 1235 cents.
    EXPECT_EQ(reformatOnEnter("12.345"), "12.35");
    EXPECT_EQ(reformatOnEnter("-"), "-");
    EXPECT_EQ(reformatOnEnter(""), "");
}
