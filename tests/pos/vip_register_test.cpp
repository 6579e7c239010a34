// The VIP card register's rules without its window: the entry checks in
// their order, the key rules of the boxes, the birthday list and greeting,
// and the card query with its ranges and wildcards.
#include "platform/db/database.h"
#include "pos/vip_register.h"
#include "testkit/fixture.h"

using namespace pos;

namespace {

class VipRegisterTest : public testkit::TovalinTest {
protected:
    QStringList cards(const VipListQuery& q)
    {
        QStringList out;
        QSqlQuery r = fx.product().exec(q.sql(), q.args);
        while (r.next()) out << r.value("CardNo").toString();
        return out;
    }
    VipCard named(const QString& card, const QString& name, const QString& birth = {})
    {
        VipCard c;
        c.CardNo = card, c.Name = name, c.Birth = birth;
        return c;
    }
    VipRegister reg{fx.product()};
};

TEST_F(VipRegisterTest, EntryChecksInOrder)
{
    const QString id = "身份证号码是由15位或者18位的阿拉伯数字组成！";
    const QString mobile = "手机号码是由11位或者12位（外加一位0）的阿拉伯数字组成！";
    const QString post = "邮政编码是由6位的阿拉伯数字组成！";
    struct Case {
        const char* card;
        const char* name;
        QString idCard, moveTele, postcode;
        QString message, focus;
    } cases[] = {
        {"", "", "", "", "", "卡号不能为空！", "idtxt"},
        {" ", "", "1", "", "", "会员名不能为空！", "nametxt"},
        {"1", " ", "", "", "", "", ""},
        {"1", "a", QString(14, '1'), "", "", id, "ID_Cardtxt"},
        {"1", "a", QString(15, '1'), "", "", "", ""},
        {"1", "a", QString(16, '1'), "", "", id, "ID_Cardtxt"},
        {"1", "a", QString(17, '1'), "", "", id, "ID_Cardtxt"},
        {"1", "a", QString(18, '1'), "", "", "", ""},
        {"1", "a", "", "13912345678", "", "", ""},
        {"1", "a", "", "013912345678", "", "", ""},
        {"1", "a", "", "01391234567", "", mobile, "moveteletxt"},
        {"1", "a", "", "139123456789", "", mobile, "moveteletxt"},
        {"1", "a", QString(14, '1'), "1", "1", id, "ID_Cardtxt"},
        {"1", "a", "", "", "12345", post, "posttxt"},
        {"1", "a", "", "", "123456", "", ""},
        {"1", "a", "", "", "1234567", post, "posttxt"},
    };
    for (const Case& c : cases) {
        VipCard card = named(c.card, c.name);
        card.ID_Card = c.idCard, card.MoveTele = c.moveTele, card.Post = c.postcode;
        const auto r = checkVipEntry(card);
        SCOPED_TRACE(QString("%1|%2|%3|%4").arg(c.idCard, c.moveTele, c.postcode, c.name).toStdString());
        EXPECT_EQ(r ? r->message : QString(), c.message);
        EXPECT_EQ(r ? r->focus : QString(), c.focus);
        if (r) {
            EXPECT_EQ(r->title, c.message == id ? "Olvaru软件" : "Olvaro软件");
        }
    }
}

TEST_F(VipRegisterTest, KeysAndSex)
{
    struct Case {
        const char* box;
        QString text;
        char key;
        bool taken;
    } cases[] = {
        {"ID_Cardtxt", QString(18, '1'), '\b', true}, {"ID_Cardtxt", QString(18, '1'), '1', false},
        {"ID_Cardtxt", "1", 'x', false},              {"posttxt", "123456", '7', false},
        {"posttxt", "12345", '6', true},              {"moveteletxt", "1", 'a', false},
        {"moveteletxt", QString(12, '1'), '\r', true}, {"teletxt", QString(18, '1'), '-', true},
        {"teletxt", QString(18, '1'), '1', false},    {"teletxt", "1", '*', true},
        {"nametxt", QString(40, 'a'), 'z', true},     {"idtxt", "", '%', true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vipKeyAccepted(*vipBoxRule(c.box), c.text, QChar(c.key)), c.taken) << c.box << " " << c.key;
    EXPECT_STREQ(vipBoxRule("memotxt")->next, "cmdok");
    EXPECT_FALSE(vipBoxRule("sextxt")->deleteSelection);
    for (const char* s : {"", "男", "女", "男 "}) EXPECT_TRUE(sexAccepted(s)) << s;
    EXPECT_FALSE(sexAccepted("男女"));
}

TEST_F(VipRegisterTest, BirthdaysOnAnInjectedToday)
{
    reg.add(named("C1", "张三", "1980-02-29"));
    reg.add(named("C2", "李四", "1990-05-20"));
    reg.add(named("C3", "王五", "2001-05-20"));
    reg.add(named("C4", "赵六", "20-05-1990"));
    struct Case {
        QDate today;
        int listed;
    } cases[] = {{{2024, 2, 29}, 1}, {{2023, 2, 28}, 0}, {{2023, 3, 1}, 0}, {{2026, 5, 20}, 2}};
    for (const Case& c : cases) EXPECT_EQ(reg.vGreetBirthdays(c.today), c.listed) << c.today.toString().toStdString();
    EXPECT_EQ(fx.product().value("SELECT group_concat(name) FROM shengri_name").toString(), "李四,王五");

    // Greeted once per name, and never when listed at load.
    const QDate today(2026, 5, 20);
    EXPECT_FALSE(reg.greetOnSave(named("C2", " 李四 ", "1990-05-20"), today));
    EXPECT_TRUE(reg.greetOnSave(named("C5", " 孙七 ", " 1999-05-20 "), today));
    EXPECT_FALSE(reg.greetOnSave(named("C5", "孙七", "1999-05-20"), today));
    EXPECT_FALSE(reg.greetOnSave(named("C6", "周八", "1999-05-21"), today));
    ASSERT_EQ(fx.messages().shown().size(), 1u);
    EXPECT_EQ(fx.messages().last(), "祝贺您！孙七，今天是您的生日！祝您生日快乐！");
    EXPECT_EQ(fx.messages().shown().front().title, msgbox::kProgramTitle);
    EXPECT_EQ(fx.messages().shown().front().icon, msgbox::Icon::None);
}

TEST_F(VipRegisterTest, DuplicateCardsAreStoredAndValuesUntrimmed)
{
    VipCard c = named("C1", " 张三 ");
    c.Sex = "男 ";
    const qint64 a = reg.add(c), b = reg.add(c);
    EXPECT_NE(a, b);
    EXPECT_EQ(reg.card(b).Name, " 张三 ");
    EXPECT_EQ(reg.card(b).Sex, "男 ");
    const VipCard read = c;
    c.Memo = "改";
    EXPECT_TRUE(reg.update(a, read, c));
    EXPECT_EQ(reg.card(a).Memo, "改");
    EXPECT_TRUE(reg.remove(a, reg.card(a)));
    EXPECT_EQ(fx.product().value("SELECT count(*) FROM VIP_Data").toInt(), 1);
}

TEST_F(VipRegisterTest, QueryCriteria)
{
    const std::vector<std::vector<const char*>> rows{
        // card, name, post, birth, date
        {"A120", "O'Brien", "100001", "1980-01-05", "2020-01-01"},
        {"812", "张三", "100002", "1985-06-01", "2021-03-03"},
        {"9%1", "李_四", "1000021", "", "2022-01-01"},
        {"X9", "Abc", "", "1985-06-01", ""}};
    for (const auto& r : rows)
        fx.product().exec("INSERT INTO VIP_Data (CardNo, Name, Post, Birth, \"Date\") VALUES (?,?,?,?,?)",
                          {r[0], r[1], r[2], r[3], r[4]});
    auto with = [](auto set) {
        VipCard c;
        set(c);
        return c;
    };
    struct Case {
        const char* name;
        VipCard criteria;
        QString birthTo, dateTo;
        QStringList cards;
        QString refusal = {};
    } cases[] = {
        {"all boxes empty: every card by number", {}, "", "", {"812", "9%1", "A120", "X9"}},
        {"contains, blanks trimmed", with([](VipCard& c) { c.CardNo = " 12 "; }), "", "", {"812", "A120"}},
        {"a typed * is any text", with([](VipCard& c) { c.CardNo = "8*2"; }), "", "", {"812"}},
        {"a typed ? is one character", with([](VipCard& c) { c.CardNo = "A?2"; }), "", "", {"A120"}},
        {"a typed % is literal", with([](VipCard& c) { c.CardNo = "%"; }), "", "", {"9%1"}},
        {"a typed _ is literal", with([](VipCard& c) { c.Name = "_"; }), "", "", {"9%1"}},
        {"a quote in a name", with([](VipCard& c) { c.Name = "o'b"; }), "", "", {"A120"}},
        {"postcode equals", with([](VipCard& c) { c.Post = "100002"; }), "", "", {"812"}},
        {"only a lower birthday bound", with([](VipCard& c) { c.Birth = "1985-01-01"; }), "", "", {"812", "X9"}},
        {"from = to", with([](VipCard& c) { c.Birth = "1980-01-05"; }), "1980-01-05", "", {"A120"}},
        {"only an upper date bound", {}, "", "2021-03-03", {"812", "A120", "X9"}},
        {"birthday from > to", with([](VipCard& c) { c.Birth = "1990-01-01"; c.Date = "2030-01-01"; }), "1980-01-01",
         "2000-01-01", {}, "查询条件中生日日期前者大于后者，请重新选择日期范围！"},
        {"date from > to", with([](VipCard& c) { c.Date = "2030-01-01"; }), "", "2000-01-01", {},
         "查询条件中申请日期前者大于后者，请重新选择日期范围！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const VipQueryBuild b = vipQuery(c.criteria, c.birthTo, c.dateTo);
        EXPECT_EQ(b.refusal, c.refusal);
        EXPECT_EQ(b.query ? cards(*b.query) : QStringList(), c.cards);
    }
}

} // namespace

// Another program changed or deleted the card since the boxes were filled
// or the list showed it: neither the save nor the delete writes over it.
TEST_F(VipRegisterTest, AnEditOrDeleteActsOnlyOnTheCardAsItWasRead)
{
    const struct {
        const char* what;
        const char* sql;
    } cases[] = {
        {"changed", "UPDATE VIP_Data SET Address = '北路2号'"},
        {"made another card", "UPDATE VIP_Data SET CardNo = '8002', Name = '李四'"},
        {"deleted", "DELETE FROM VIP_Data"},
    };
    const struct {
        const char* what;
        std::function<bool(VipRegister&, qint64, const VipCard&)> act;
    } actions[] = {
        {"edit", [](VipRegister& r, qint64 no, const VipCard& read) {
             VipCard edited = read;
             edited.Tele = "5551";
             return r.update(no, read, edited);
         }},
        {"delete", [](VipRegister& r, qint64 no, const VipCard& shown) { return r.remove(no, shown); }},
    };
    for (const auto& a : actions)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(a.what) + ", " + c.what);
            fx.product().exec("DELETE FROM VIP_Data");
            const qint64 no = reg.add(named("8001", "张三"));
            const VipCard read = reg.card(no);
            fx.product().exec(c.sql);
            const auto before = fx.product().rows("SELECT * FROM VIP_Data");
            EXPECT_FALSE(a.act(reg, no, read));
            EXPECT_EQ(fx.product().rows("SELECT * FROM VIP_Data"), before);
        }
}
