// The amount in capital words: the worked amounts, rounding, the limit and
// negative amounts.
#include "pos/renminbi.h"
#include "testkit/fixture.h"

using pos::Renminbi;

namespace {

class RenminbiTest : public testkit::TovalinTest {};

TEST_F(RenminbiTest, Words)
{
    const QString limit = QStringLiteral("数值过大！程序需要修改。");
    struct Case {
        const char* amount;
        const char* words;
        const char* message = "";
    } cases[] = {
        {"0", ""},
        {"0.07", "柒分整"},
        {"0.5", "伍角整"},
        {"10", "壹拾元整"},
        {"100.5", "壹佰元伍角整"},
        {"1001.07", "壹仟零壹元柒分整"},
        {"1234.5", "壹仟贰佰叁拾肆元伍角整"},
        {"10000", "壹万元整"},
        {"20305.6", "贰万零叁佰零伍元陆角整"},
        {"60000.08", "陆万元捌分整"},
        {"100000", "壹拾万元整"},
        {"1000000", "壹佰万元整"},
        {"1010000", "壹佰零壹万元整"},
        {"10000000", "壹仟万元整"},
        {"100000000", "壹亿元整"},
        {"100000001", "壹亿零壹元整"},
        {"100100000", "壹亿零壹拾万元整"},
        {"101000000", "壹亿零壹佰万元整"},
        {"123456789.12", "壹亿贰仟叁佰肆拾伍万陆仟柒佰捌拾玖元壹角贰分整"},
        {"999999999.99", "玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分整"},
        {"1000000000", "", "数值过大！程序需要修改。"},
        {"0.005", "壹分整"},
        {"0.05", "伍分整"},
        {"10.10", "壹拾元壹角整"},
        {"100000000.00", "壹亿元整"},
        {"999999999.999", "", "数值过大！程序需要修改。"},
        {"-5.50", "负伍元伍角整"},
        {"-0.05", "负伍分整"},
        {"-123456789.00", "负壹亿贰仟叁佰肆拾伍万陆仟柒佰捌拾玖元整"},
        {"-0.004", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        fx.messages().clear();
        QString amount = QString::fromUtf8(c.amount);
        EXPECT_EQ(Renminbi(amount), QString::fromUtf8(c.words));
        EXPECT_EQ(fx.messages().texts().join(u'|'), QString::fromUtf8(c.message));
        if (!fx.messages().shown().empty()) {
            EXPECT_EQ(fx.messages().shown().front().title, "出错了...");
            EXPECT_EQ(fx.messages().shown().front().icon, msgbox::Icon::Warning);
        }
    }
}

TEST_F(RenminbiTest, TheAmountComesBackFormattedAndXiaodaRefusesOtherCharacters)
{
    QString amount = "5";
    Renminbi(amount);
    EXPECT_EQ(amount, "5.00");
    EXPECT_EQ(pos::Xiaoda("7"), "柒");
    EXPECT_EQ(pos::Xiaoda("."), "");
    EXPECT_TRUE(fx.messages().texts().isEmpty());
    EXPECT_EQ(pos::Xiaoda("x"), "");
    EXPECT_EQ(fx.messages().texts(), QStringList{"参数错误！"});
}

} // namespace
