// The template format on its own: number patterns and what the parser
// refuses, without a database or a page.
#include "platform/report/errors.h"
#include "platform/report/numformat.h"
#include "platform/report/template.h"

#include <gtest/gtest.h>

using namespace report;

TEST(ReportFormat, NumberPatterns)
{
    struct Case {
        double value;
        const char* pattern;
        const char* expected;
    };
    // Some of these rows fix an order of steps. 999.5 rounds to 1000 before the comma goes in, and
    // -0.4 rounds to 0 before the sign is chosen, so no "-0" appears. 2.675 is stored as a binary
    // value slightly below it, so rounding that value directly would give 2.67. In a pattern, 0
    // after the point pads and # drops an unused digit.
    const Case cases[] = {
        {1234567.5, "￥##,##0.00", "￥1,234,567.50"},
        {0, "￥##,##0.00", "￥0.00"},
        {-5, "￥##,##0.00", "-￥5.00"},
        {2.675, "￥##,##0.00", "￥2.68"}, // half away from zero, as typed
        {1250, "##,##0", "1,250"},
        {999.5, "##,##0", "1,000"},
        {-0.4, "##,##0", "0"},
        {12, "#0.00", "12.00"},
        {0.5, "#0.00", "0.50"},
        {12, "00000", "00012"},
        {3.1, "0.##", "3.1"},
        {3, "0.##", "3"},
        {128, "##0.00元", "128.00元"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatNumber(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected))
            << c.value << " " << c.pattern;
}

TEST(ReportFormat, StoredValuesPrintAsNumbersOnlyWhenTheyAreNumbers)
{
    const QString money = QStringLiteral("￥##,##0.00");
    EXPECT_EQ(formatValue(QVariant(1200.0), money), QStringLiteral("￥1,200.00"));
    // Text that is a number as a whole, spaces around it aside, is formatted like a stored number;
    // the next check shows that a leading number is not enough.
    EXPECT_EQ(formatValue(QVariant(QStringLiteral(" 128.00 ")), money), QStringLiteral("￥128.00"));
    EXPECT_EQ(formatValue(QVariant(QStringLiteral("12abc")), money), QStringLiteral("12abc"));
    EXPECT_EQ(formatValue(QVariant(QStringLiteral("")), money), QString());
    // A null value prints as nothing, so a missing price cannot be mistaken for ￥0.00.
    EXPECT_EQ(formatValue(QVariant(), money), QString());
    EXPECT_EQ(formatValue(QVariant(QStringLiteral("GSJH00001")), QString()), QStringLiteral("GSJH00001"));
}

TEST(ReportFormat, ParsesEverySection)
{
    // The raw string passes \" to the parser as typed, where it is an escaped quote inside the
    // title. A # starts a comment outside quotes, but within them, as in "##,##0", it belongs to
    // the text.
    const Template t = parseTemplate(QStringLiteral(R"(# a comment
[report]
title "库存 \"报表\""   # trailing comment
page A5 landscape
margins 10 20 30 40
font 9
[head]
table report_head
row table1 "单号：" Num "数量：" format "##,##0"
[body]
table bar
order Barcode desc Name
column Barcode "条码" width 2.5
column Price "价格" format "￥##,##0.00"
column Name "名称" format "0" align center
[totals]
row sum(Price) "合计：" format "##,##0" count() "行数："
[page-footer]
right "第 {page} 页"
)"),
                                     QStringLiteral("t.rpt"));
    EXPECT_EQ(t.title, QStringLiteral("库存 \"报表\""));
    EXPECT_EQ(t.pageSize.id(), QPageSize::A5);
    EXPECT_EQ(t.orientation, QPageLayout::Landscape);
    EXPECT_EQ(t.margins, QMarginsF(10, 20, 30, 40));
    EXPECT_EQ(t.fontSize, 9);
    ASSERT_EQ(t.headRows.size(), 1u);
    ASSERT_EQ(t.headRows[0].size(), 2u);
    EXPECT_EQ(t.headRows[0][1].format, QStringLiteral("##,##0"));
    EXPECT_EQ(t.bodyTable, QStringLiteral("bar"));
    ASSERT_EQ(t.order.size(), 2u);
    // In "order Barcode desc Name" the desc applies to the column before it, so Name is still
    // ascending.
    EXPECT_TRUE(t.order[0].descending);
    EXPECT_FALSE(t.order[1].descending);
    ASSERT_EQ(t.columns.size(), 3u);
    EXPECT_EQ(t.columns[0].width, 2.5);
    EXPECT_EQ(t.columns[0].align, Qt::AlignLeft);
    EXPECT_EQ(t.columns[1].align, Qt::AlignRight) << "formatted figures align right unless told";
    // An align given in the template wins over the right alignment that a format brings, and
    // Barcode, having neither, stays left.
    EXPECT_EQ(t.columns[2].align, Qt::AlignHCenter);
    ASSERT_EQ(t.totalRows.size(), 1u);
    EXPECT_EQ(t.totalRows[0][0].kind, Item::Kind::Sum);
    EXPECT_EQ(t.totalRows[0][0].column, QStringLiteral("Price"));
    EXPECT_EQ(t.totalRows[0][1].kind, Item::Kind::Count);
    EXPECT_TRUE(t.readsHead());
    ASSERT_EQ(t.pageFooter.size(), 1u);
    EXPECT_EQ(t.pageFooter[0].align, Qt::AlignRight);
}

// A faulty template names its file and line; names that would reach SQL
// must be plain names.
TEST(ReportFormat, FaultsNameFileAndLine)
{
    struct Case {
        const char* text;
        const char* mustSay;
    };
    const Case cases[] = {
        {"[body]\ncolumn barcode \"条码\"\n[oops]\n", "t.rpt 第 3 行"},
        {"[body]\ntable bar;drop\ncolumn barcode \"条码\"\n", "第 2 行"},
        {"[body]\ncolumn \"barcode\" \"条码\"\n", "第 2 行"},
        {"[body]\ncolumn barcode \"条码\" width x\n", "第 2 行"},
        {"[body]\ncolumn barcode \"条码\nx\n", "引号"},
        {"[report]\npage A9\n[body]\ncolumn barcode \"条码\"\n", "第 2 行"},
        {"[head]\nrow sum(price) \"合计\"\n[body]\ncolumn barcode \"条码\"\n", "第 2 行"},
        {"title \"x\"\n", "第 1 行"},
        {"[report]\ntitle \"x\"\n", "column"},
    };
    for (const Case& c : cases) {
        try {
            parseTemplate(QString::fromUtf8(c.text), QStringLiteral("t.rpt"));
            // Reached when parseTemplate() returns instead of throwing. ADD_FAILURE records the
            // fault without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ReportError& e) {
            EXPECT_EQ(e.code(), Error::TemplateInvalid);
            EXPECT_TRUE(e.message().contains(QStringLiteral("t.rpt"))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.mustSay))) << e.message().toStdString();
        }
    }
}
