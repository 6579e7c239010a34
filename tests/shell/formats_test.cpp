/*
 * Checks the figure and text helpers in two ways. Literal tables fix what the C++ helpers return
 * for given input, and the database tests run the SQL text built by their SQL counterparts over a
 * throwaway table. There the C++ result, QString::trimmed or a second SQL form is the reference,
 * so the number reader and the rounding pinned by the tables also carry the expected values of the
 * SQL checks. The later tests cover display: money, quantities, typed figures, dates, grid cells,
 * and texts of the form number, bar, name.
 */
#include "platform/db/database.h"
#include "shell/formats.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// Blanks are skipped even between digits ("1 2" is 12), while a comma ends the number ("1,200" is
// 1). An exponent may be written with e or D, but one without digits is dropped, so "3e" is 3.
// Full-width digits are not read here and give 0.
TEST(Formats, NumValReadsTheLeadingNumber)
{
    struct {
        const char* text;
        double value;
    } cases[] = {
        {"", 0},      {"12abc", 12},  {"  7", 7},      {"-3", -3},    {"+4.5", 4.5},  {"1,200", 1},
        {"abc", 0},   {".5", 0.5},    {"1.2.3", 1.2},  {"1 2", 12},   {"3e2", 300},   {"3e", 3},
        {"2.5D1", 25}, {"-", 0},      {"１２", 0},     {"0.10", 0.1},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(numVal(QString::fromUtf8(c.text)), c.value) << c.text;
}

// Totals summed in SQL must read and round each row exactly as the code
// does, from a column of any declared kind (its affinity and collation
// take part in the comparisons).
TEST(Formats, SqlFormsReadAndRoundAsTheCodeDoes)
{
    // The declared type decides what SQLite stores: no type keeps each value as bound, REAL and
    // NUMERIC turn a text such as "3e2" into a number but leave "12abc" a text, and TEXT turns
    // numbers into texts.
    for (const char* declared : {"", "REAL", "TEXT COLLATE NOCASE", "NUMERIC"}) {
        SCOPED_TRACE(declared);
        // Declared before the database, so the database is destroyed first and the folder is
        // removed after it. A new one each round lets the table be created again under the same
        // name.
        QTemporaryDir dir;
        db::Database d(dir.filePath("f.db"));
        d.exec(QStringLiteral("CREATE TABLE v (x %1)").arg(QLatin1String(declared)));
        // The doubles include decimal halves that binary cannot hold: 2.675 is stored slightly
        // below itself, yet has to round to 2.68 and not 2.67.
        const QVariantList values{"", "12abc", "  7", "-3", "+4.5", "1,200", "abc", ".5", "1.2.3", "1 2", "3e2", "3e",
                                  "2.5D1", "-", "１２", "0.10", "\t8\r\n", 2.675, -2.675, 1.005, 0.125, -0.125, 0.005,
                                  1234567.891, 1e9 + 0.005, 19.999, -0.004, 42, 6000000000.0, 9999999999.99,
                                  "-9999999999.99", "-9.0416606668473678", "9.04166066684736 78件", "4.35e-3abc",
                                  QVariant()};
        for (const QVariant& v : values) d.exec("INSERT INTO v (x) VALUES (?)", {v});
        // Column 0 is the stored value, 1 its reading, 2 and 3 that reading rounded to two and to
        // no decimals, 4 and 5 the same roundings by the combined form.
        const auto rows = d.rows(QStringLiteral("SELECT x, %1, %2, %3, %4, %5 FROM v ORDER BY rowid")
                                     .arg(sqlNumVal("x"), sqlRoundHalfAway(sqlNumVal("x"), 2), sqlRoundHalfAway(sqlNumVal("x"), 0),
                                          sqlRoundedNumVal("x", 2), sqlRoundedNumVal("x", 0)));
        // Without this stop a short result would skip values unnoticed, since the loop below
        // checks only the rows it gets.
        ASSERT_EQ(rows.size(), size_t(values.size()));
        for (const auto& r : rows) {
            // Taken from the value read back, not from the list, because the column may have
            // changed it on insert: "3e2" in a REAL column comes back as 300.
            const double expected = numVal(r.at(0).toString());
            SCOPED_TRACE(r.at(0).toString().toStdString());
            EXPECT_EQ(r.at(1).toDouble(), expected);
            EXPECT_EQ(r.at(2).toDouble(), roundHalfAway(expected, 2));
            EXPECT_EQ(r.at(3).toDouble(), roundHalfAway(expected, 0));
            // A Null converts to 0.0, so the comparison of doubles alone could not tell a Null
            // from a true zero.
            EXPECT_EQ(r.at(4).isNull(), r.at(2).isNull());
            EXPECT_EQ(r.at(4).toDouble(), roundHalfAway(expected, 2));
            EXPECT_EQ(r.at(5).toDouble(), roundHalfAway(expected, 0));
        }
    }
}

// The rounding the totals take for a stored number is the SQL form's own,
// also where it leaves roundHalfAway: beyond the integer range a cast
// clamps, and a half the cast cuts from below.
TEST(Formats, RoundedNumValIsTheSqlFormsFigure)
{
    // An untyped column keeps the two 64-bit integers as integers; REAL turns 9223372036854775807
    // into the double 9223372036854775808, so both kinds of storage are tried.
    for (const char* declared : {"", "REAL"}) {
        SCOPED_TRACE(declared);
        QTemporaryDir dir;
        db::Database d(dir.filePath("f.db"));
        d.exec(QStringLiteral("CREATE TABLE v (x %1)").arg(QLatin1String(declared)));
        // 9.3e18 lies just past the 64-bit limit of about 9.22e18. 4503599627370495.5 is the
        // largest double that still has a half. 0.49999999999999994 is the last double below 0.5,
        // and adding 0.5 to it in doubles gives 1.
        const QVariantList values{1e300, -1e300, 9.3e18, -9.3e18, qlonglong(9223372036854775807LL),
                                  qlonglong(-9223372036854775807LL), 0.0, -0.0, 4503599627370495.5, -4503599627370495.5,
                                  0.49999999999999994, -0.49999999999999994, 1e-300, -7, 0.015, -0.015};
        for (const QVariant& v : values) d.exec("INSERT INTO v (x) VALUES (?)", {v});
        for (int decimals : {0, 2}) {
            const auto rows = d.rows(QStringLiteral("SELECT x, %1, %2 FROM v ORDER BY rowid")
                                         .arg(sqlRoundHalfAway(sqlNumVal("x"), decimals), sqlRoundedNumVal("x", decimals)));
            ASSERT_EQ(rows.size(), size_t(values.size()));
            for (const auto& r : rows) {
                SCOPED_TRACE(r.at(0).toString().toStdString() + " to " + std::to_string(decimals));
                // The type is compared as well, because an integer, a double and a Null can all
                // convert to the same double.
                EXPECT_EQ(r.at(2).typeId(), r.at(1).typeId());
                EXPECT_EQ(r.at(2).toDouble(), r.at(1).toDouble());
            }
        }
    }
}

// The totals' one call a row sums stored numbers to the same bits as
// total() of the SQL forms, in the rows' order, and gives way (Null) to
// those forms once a text or a blob is among them.
TEST(Formats, NumbersTotalIsTheTotalOfTheSqlForms)
{
    // The sum depends on order and on how lost parts are carried: doubles near 1e16 are 2 apart,
    // so adding 1.0 there leaves no trace in a plain sum. 9007199254740993 is 2^53 + 1, which no
    // double holds exactly.
    const QVariantList numbers{2.675, -2.675, 1.005, 0.1, 0.2, 0.3, 1e16, 1.0, -1e16, 0.125, -0.125, 0.005,
                               1234567.891, 1e9 + 0.005, 19.999, -0.004, 42, qlonglong(9007199254740993LL),
                               6000000000.0, 9999999999.99, 0.49999999999999994, -0.0, 1e-300, QVariant()};
    // The texts are ones SQLite cannot convert, so they stay texts in REAL and NUMERIC columns
    // too, and a blob is never converted. One text comes first and one last: the result must be
    // Null whether numbers follow it or were summed before it.
    const struct {
        const char* name;
        QVariantList values;
        bool numbers;
    } cases[] = {{"numbers and Null", numbers, true},
                 {"no rows", {}, true},
                 {"a text figure", numbers + QVariantList{"1d2"}, false},
                 {"a text figure first", QVariantList{"12abc"} + numbers, false},
                 {"a blob", numbers + QVariantList{QByteArray("7")}, false}};
    for (const char* declared : {"", "REAL", "TEXT COLLATE NOCASE", "NUMERIC"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(declared) + ", " + c.name);
            QTemporaryDir dir;
            db::Database d(dir.filePath("f.db"));
            d.exec(QStringLiteral("CREATE TABLE v (x %1)").arg(QLatin1String(declared)));
            for (const QVariant& v : c.values) d.exec("INSERT INTO v (x) VALUES (?)", {v});
            // A TEXT column keeps numbers as texts: no numbers to sum there.
            const bool numbers = c.numbers && (c.values.isEmpty() || !QByteArray(declared).startsWith("TEXT"));
            // The columns are pairs, the one-call total followed by total() of the matching SQL
            // form: unrounded, to two decimals, and to none.
            const auto r = d.rows(QStringLiteral("SELECT %1, total(%2), %3, total(%4), %5, total(%6) FROM v")
                                      .arg(sqlNumbersTotal("x"), sqlNumVal("x"), sqlNumbersTotal("x", 2),
                                           sqlRoundedNumVal("x", 2), sqlNumbersTotal("x", 0), sqlRoundedNumVal("x", 0)));
            // An aggregate without GROUP BY gives one row even for an empty table, where total()
            // is 0.0; the one-call total must then be 0 as well, not Null.
            ASSERT_EQ(r.size(), 1u);
            for (int i : {0, 2, 4}) {
                SCOPED_TRACE(i);
                EXPECT_EQ(r[0].at(i).isNull(), !numbers);
                if (numbers) {
                    EXPECT_EQ(r[0].at(i).toDouble(), r[0].at(i + 1).toDouble());
                }
            }
        }
    }
}

// Texts trimmed in SQL lose the same blanks at both ends as QString::trimmed.
TEST(Formats, SqlTrimTakesTheBlanksTrimmedTakes)
{
    QTemporaryDir dir;
    db::Database d(dir.filePath("t.db"));
    d.exec("CREATE TABLE v (x)");
    // Beside the ASCII blanks there are the ideographic, no-break and em spaces and U+0085. U+200B
    // has no width but does not count as a space, so it stays. The emoji take two UTF-16 units
    // each, which a trim must not split.
    const QVariantList values{" a ", "\tb\r\n", QStringLiteral("\u3000c\u00a0"), QStringLiteral("\u2003d d\u0085\v\f"),
                              QStringLiteral("\u200be\u200b"), "", "   ", QVariant(), QStringLiteral("款号"),
                              QStringLiteral(" \U0001F600x\U0001F600 "), 12, 1.5};
    for (const QVariant& v : values) d.exec("INSERT INTO v (x) VALUES (?)", {v});
    const auto rows = d.rows(QStringLiteral("SELECT x, %1 FROM v ORDER BY rowid").arg(sqlTrim("x")));
    ASSERT_EQ(rows.size(), size_t(values.size()));
    for (const auto& r : rows) {
        SCOPED_TRACE(r.at(0).toString().toStdString());
        // Null must stay Null and an empty text must stay a text; as strings the two would compare
        // equal.
        EXPECT_EQ(r.at(1).isNull(), r.at(0).isNull());
        EXPECT_EQ(r.at(1).toString(), r.at(0).toString().trimmed());
        if (!r.at(0).isNull()) {
            EXPECT_EQ(r.at(1).typeId(), QMetaType::QString); // a number comes back as its text
        }
    }
}

// An amount keeps the cents it was typed with, at the top of the money
// range too, and a typed half rounds up.
TEST(Formats, TypedAmountsKeepTheirCents)
{
    struct {
        const char* typed;
        double rounded;
        const char* shown;
    } cases[] = {
        {"2.675", 2.68, "￥2.68"},
        {"1.005", 1.01, "￥1.01"},
        {"6000000000", 6000000000.0, "￥6,000,000,000.00"},
        {"9999999999.99", 9999999999.99, "￥9,999,999,999.99"},
        {"-9999999999.99", -9999999999.99, "-￥9,999,999,999.99"},
        {"0.125", 0.13, "￥0.13"},
        {"0.124999", 0.12, "￥0.12"},
    };
    for (const auto& c : cases) {
        // Exact equality is meant: the rounding has to return the very double that the literal
        // 2.68 names, and 9999999999.99 has to come back unchanged.
        EXPECT_EQ(roundHalfAway(numVal(c.typed), 2), c.rounded) << c.typed;
        EXPECT_EQ(fmtMoney(numVal(c.typed)), QString::fromUtf8(c.shown)) << c.typed;
    }
}

// A typed figure is shown in the form "#0.00" from its own digits: past
// what a double holds it shows the digits typed, and within the money range
// it agrees with rounding the value read.
TEST(Formats, TypedFiguresShowTheirOwnDigits)
{
    // A double carries about 17 significant digits, so fifty nines pass only if the text never
    // goes through one. Rounding works on the digits and carries: "99.995" becomes "100.00". A
    // negative figure that rounds to zero loses its sign.
    const QString fifty(50, u'9');
    const struct {
        QString typed, shown;
    } cases[] = {
        {fifty, fifty + ".00"},
        {"123456789012345678901234567890.125", "123456789012345678901234567890.13"},
        {"99.995", "100.00"},
        {"0.005", "0.01"},
        {"2.675", "2.68"},
        {"1.005", "1.01"},
        {".5", "0.50"},
        {"12.", "12.00"},
        {"007", "7.00"},
        {"", "0.00"},
        {"abc", "0.00"},
        {"1.2.3", "1.20"},
        {" 1 2 ", "12.00"},
        {"12abc", "12.00"},
        {"-2.675", "-2.68"},
        {"-0.004", "0.00"},
        {"9999999999.99", "9999999999.99"},
    };
    for (const auto& c : cases) EXPECT_EQ(fmtTyped(c.typed), c.shown) << c.typed.toStdString();
    // With no decimals the point goes too. In "0.994" the second decimal, 9, rounds the first up,
    // and the carry gives "1.0".
    EXPECT_EQ(fmtTyped("9.5", 0), "10");
    EXPECT_EQ(fmtTyped("0.994", 1), "1.0");
    for (const char* typed : {"0.005", "2.675", "1.005", "0.125", "0.124999", "6000000000", "19.999", "42", "-3.335"})
        EXPECT_EQ(fmtTyped(typed), QString::number(roundHalfAway(numVal(typed), 2), 'f', 2)) << typed;
}

// The item a typed text chooses: a party's number before a name.
TEST(Formats, ItemTypedByNumberOrOneName)
{
    // The fourth item is named "1", yet a typed "1" chooses the first, whose number it is. Numbers
    // are compared as text, so "01" finds nothing; names ignore case. A number with another
    // party's name, "1|乙", matches no item.
    const QStringList items{"1|甲", "2|乙", "3|乙", "4|1", "5|Shop"};
    const struct {
        const char* typed;
        int item;
    } cases[] = {
        {"1", 0},     {" 2 ", 1},    {"甲", 0},  {"乙", -1}, {"3|乙", 2}, {"1|乙", -1},
        {"shop", 4},  {"6", -1},     {"丙", -1}, {"", -1},   {"01", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(itemTyped(items, QString::fromUtf8(c.typed)), c.item) << c.typed;
}

TEST(Formats, QuantitiesAmountsAndDates)
{
    struct {
        double v;
        const char* qty;
        const char* money;
    } cases[] = {
        {0, "0", "￥0.00"},
        {5, "5", "￥5.00"},
        {1234.5, "1,235", "￥1,234.50"},
        {1234567.891, "1,234,568", "￥1,234,567.89"},
        {-56, "-56", "-￥56.00"},
        {2.675, "3", "￥2.68"},
        {-0.004, "0", "￥0.00"},
    };
    // Quantities round to whole numbers with a half going up, 1234.5 to "1,235", and a small
    // negative that rounds to zero shows no minus sign.
    for (const auto& c : cases) {
        EXPECT_EQ(fmtQty(c.v), QString::fromUtf8(c.qty)) << c.v;
        EXPECT_EQ(fmtMoney(c.v), QString::fromUtf8(c.money)) << c.v;
    }
    EXPECT_EQ(fmtAmount(1234.5), "1,234.50");
    EXPECT_EQ(isoDate(QDate(2026, 3, 7)), "2026-03-07");
}

TEST(Formats, KeyBeforeBar)
{
    // Only the first bar divides, so "3|a|b" leaves "a|b". The key loses the blanks at both ends,
    // the rest only those at its end. Without a bar the whole text is the key.
    struct {
        const char* text;
        const char* key;
        const char* rest;
    } cases[] = {
        {"12|新华商场", "12", "新华商场"}, {" 7 | A ", "7", " A"}, {"新华商场", "新华商场", ""},
        {"|x", "", "x"},                  {"", "", ""},            {"3|a|b", "3", "a|b"},
    };
    for (const auto& c : cases) {
        QString rest;
        EXPECT_EQ(keyBeforeBar(QString::fromUtf8(c.text), &rest), QString::fromUtf8(c.key)) << c.text;
        EXPECT_EQ(rest, QString::fromUtf8(c.rest)) << c.text;
    }
}

// Every grid shows stored values through one formatter: figures read from
// their stored text, right-aligned; text and Null as stored.
TEST(Formats, GridCellsShowFiguresRightAligned)
{
    using F = CellFormat;
    // Percent multiplies by a hundred, 0.85 to "85.00%". Number adds neither grouping nor
    // decimals. A Null in a money column shows an empty cell, not a zero amount.
    struct {
        QVariant stored;
        F format;
        const char* shown;
        Qt::Alignment align;
    } cases[] = {
        {QStringLiteral("1200"), F::Quantity, "1,200", Qt::AlignRight},
        {QStringLiteral("12abc"), F::Quantity, "12", Qt::AlignRight},
        {QStringLiteral("19.125"), F::Money, "￥19.13", Qt::AlignRight},
        {QStringLiteral("-56"), F::Money, "-￥56.00", Qt::AlignRight},
        {QStringLiteral("12.5"), F::Price, "￥12.50", Qt::AlignRight},
        {QStringLiteral("2.675"), F::Price, "￥2.68", Qt::AlignRight},
        {QStringLiteral("0.85"), F::Percent, "85.00%", Qt::AlignRight},
        {QStringLiteral("1234.5"), F::Amount, "1,234.50", Qt::AlignRight},
        {1500.0, F::Number, "1500", Qt::AlignRight},
        {QStringLiteral("0.81"), F::Number, "0.81", Qt::AlignRight},
        {QStringLiteral("1200"), F::Text, "1200", Qt::AlignLeft},
        {QVariant(), F::Money, "", Qt::AlignRight},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cellText(c.stored, c.format), QString::fromUtf8(c.shown)) << c.shown;
        // The alignment is asked for by format alone, so an empty money cell is still
        // right-aligned.
        EXPECT_EQ(cellAlignment(c.format), c.align | Qt::AlignVCenter) << c.shown;
    }
}
