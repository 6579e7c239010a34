// The master-data table logic for every member, without widgets.
#include "masterdata/party_table.h"

#include "platform/db/database.h"
#include "shell/module1.h"
#include "shell/procedures.h"
#include "testkit/fixture.h"

#include <gtest/gtest.h>

using namespace masterdata;

namespace {
// Drives PartyTable and CompanyRecord directly against the fixture's database and compares what
// they store, propose and refuse. Typed texts travel as PartyFields: check() judges them without
// writing, add() and update() store them, and rows() or row() read them back. A refusal arrives in
// one of two ways: check() returns a value with message, focus and title, while the writes throw.
// An edit needs the row it read earlier, because update() and CompanyRecord::save() compare that
// snapshot with what is stored now. The MasterDataMember picks the table and the wording, so one
// test body can serve suppliers, distributors and counters.
class PartyTableTest : public testkit::TovalinTest {};

// Fills the aggregate by position: number, name, telephone, fax, address, memo. The fields are all
// texts, so a changed order would still compile and put values in the wrong columns. Suppliers
// pass an empty number.
PartyFields counter(const QString& no, const QString& name) { return PartyFields{no, name, {}, {}, {}, {}}; }
} // namespace

TEST_F(PartyTableTest, EveryListMemberRefusesBlankNamesAndKeepsTypedTexts)
{
    for (const MasterDataMember* m : {&supplierMember(), &salerMember(), &counterMember()}) {
        SCOPED_TRACE(m->formName.toStdString());
        PartyTable t(fx.main(), *m);
        // std::nullopt means a new entry; an edit passes its row's key instead. The number is
        // valid here, so for the counter too the refusal can only come from the name, which counts
        // as blank although it holds three spaces.
        const auto r = t.check(PartyFields{QStringLiteral("0001"), QStringLiteral("   "), {}, {}, {}, {}}, std::nullopt);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->message, m->blankNameMessage);
        EXPECT_EQ(r->focus, QStringLiteral("TxtName"));
        const qint64 k = t.add(PartyFields{QStringLiteral("0001"), QStringLiteral(" 甲 "), QStringLiteral("010-1"), {}, {}, {}});
        const auto rows = t.rows();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].key, k);
        EXPECT_EQ(rows[0].name, QStringLiteral(" 甲 ")); // stored as typed
        // The row is read afresh right before the update, since update() takes the row as last
        // read and refuses if it has changed since.
        t.update(*t.row(k), PartyFields{QStringLiteral("0001"), QStringLiteral("乙"), {}, {}, {}, QStringLiteral("m")});
        EXPECT_EQ(t.rows()[0].memo, QStringLiteral("m"));
        t.remove(k);
        EXPECT_TRUE(t.rows().empty());
    }
}

// A NUL or another control character typed through an input method or
// pasted is dropped: stored, it is invisible and cuts the name for any
// reader that stops at it.
TEST_F(PartyTableTest, EveryListMemberDropsControlCharactersFromWhatIsTyped)
{
    // One control character sits between the two letters and one at the end, so a filter that only
    // trims the ends, or a text cut at the NUL, would not give the expected two letters.
    const QString typed = QStringLiteral("前") + QChar(0) + QStringLiteral("后\x01");
    for (const MasterDataMember* m : {&supplierMember(), &salerMember(), &counterMember()}) {
        SCOPED_TRACE(m->formName.toStdString());
        PartyTable t(fx.main(), *m);
        const qint64 k = t.add(PartyFields{QStringLiteral("0001"), typed, QStringLiteral("010") + QChar(0x1b), {}, {}, {}});
        EXPECT_EQ(t.row(k)->name, QStringLiteral("前后"));
        EXPECT_EQ(t.row(k)->tele, QStringLiteral("010"));
        // 0x7f lies outside the low control range below 0x20 and has to be dropped as well. This
        // goes through update(), which must filter just as add() does.
        t.update(*t.row(k), PartyFields{QStringLiteral("0001"), QStringLiteral("乙\x7f"), {}, {}, typed, {}});
        EXPECT_EQ(t.row(k)->name, QStringLiteral("乙"));
        EXPECT_EQ(t.row(k)->address, QStringLiteral("前后"));
        t.remove(k);
    }
}

TEST_F(PartyTableTest, SuppliersMayShareANameCountersMayNot)
{
    PartyTable s(fx.main(), supplierMember());
    s.add(counter({}, QStringLiteral("同名")));
    EXPECT_FALSE(s.check(counter({}, QStringLiteral("同名")), std::nullopt));

    PartyTable c(fx.main(), counterMember());
    // The key is kept for the edit cases below, where check() must not count the row being edited
    // as its own duplicate.
    const qint64 a = c.add(counter(QStringLiteral("0003"), QStringLiteral("甲柜")));
    c.add(counter(QStringLiteral("0012"), QStringLiteral("乙柜")));
    // An empty message means the entry is accepted. With editing set to a, number 0003 is free to
    // keep because it belongs to that row, while 0012 belongs to the other row and is refused.
    struct Case {
        const char* what;
        QString no, name;
        std::optional<qint64> editing;
        QString message;
    } cases[] = {
        {"empty number", QStringLiteral("  "), QStringLiteral("丙"), std::nullopt, QStringLiteral("专柜号不能为空")},
        {"short", QStringLiteral("12"), QStringLiteral("丙"), std::nullopt, QStringLiteral("专柜号码是由4位阿拉伯数字组成，您输入的号码少于4位！")},
        {"long", QStringLiteral("10000"), QStringLiteral("丙"), std::nullopt, QStringLiteral("专柜号码是由4位阿拉伯数字组成，您输入的号码多于4位！")},
        {"number taken", QStringLiteral("0012"), QStringLiteral("丙"), std::nullopt, QStringLiteral("该专柜的信息已存在，不能保存！")},
        {"name taken", QStringLiteral("0013"), QStringLiteral("乙柜"), std::nullopt, QStringLiteral("该专柜的信息已存在，不能保存！")},
        {"edit onto another's number", QStringLiteral("0012"), QStringLiteral("甲柜"), a, QStringLiteral("该专柜的信息已存在，不能保存！")},
        {"edit keeping its own", QStringLiteral("0003"), QStringLiteral("甲柜"), a, QString()},
        {"free", QStringLiteral("0013"), QStringLiteral("丙"), std::nullopt, QString()},
    };
    // Each case only calls check(), which stores nothing, so the table holds 0003 and 0012
    // throughout and the order of the cases does not matter.
    for (const Case& k : cases) {
        const auto r = c.check(counter(k.no, k.name), k.editing);
        EXPECT_EQ(r ? r->message : QString(), k.message) << k.what;
    }
    // The refusals the window gives no title show the program title.
    EXPECT_EQ(c.check(counter(QStringLiteral("12"), QStringLiteral("x")), std::nullopt)->title, QStringLiteral("Qirvan"));
    EXPECT_EQ(c.check(counter(QStringLiteral("0012"), QStringLiteral("x")), std::nullopt)->title, QStringLiteral("Qirvan"));
}

TEST_F(PartyTableTest, CounterNumberProposal)
{
    PartyTable c(fx.main(), counterMember());
    EXPECT_EQ(c.proposeNumber().text, QStringLiteral("0001"));
    c.add(counter(QStringLiteral("0003"), QStringLiteral("a")));
    c.add(counter(QStringLiteral("0012"), QStringLiteral("b")));
    NumberProposal p = c.proposeNumber();
    // The proposal is the highest number plus one, 12 + 1 = 0013, and not the first gap, which
    // would be 0001. The numbers in use are listed from the highest down.
    EXPECT_EQ(p.text, QStringLiteral("0013"));
    EXPECT_EQ(p.inUse, (QStringList{QStringLiteral("0012"), QStringLiteral("0003")}));
    // With 9999 taken: the lowest free number.
    c.add(counter(QStringLiteral("9999"), QStringLiteral("c")));
    c.add(counter(QStringLiteral("0001"), QStringLiteral("d")));
    // Taken are 0001, 0003, 0012 and 9999. Nothing above 9999 fits four digits, so the search
    // starts from the bottom and stops at 0002.
    EXPECT_EQ(c.proposeNumber().text, QStringLiteral("0002"));
    // None left.
    {
        // One transaction around the loop spares SQLite a separate commit for each of the
        // thousands of inserts.
        db::Transaction t(fx.main());
        // Pads each number to four digits, so 7 becomes 0007. OR IGNORE passes over the numbers
        // already stored above, which would otherwise stop the fill with a constraint error.
        for (int n = 1; n <= 9999; ++n)
            fx.main().exec(QStringLiteral("INSERT OR IGNORE INTO zhuangui_base (zhuanguiNo, name) VALUES (?, ?)"),
                           {QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')), QString::number(n)});
        t.commit();
    }
    p = c.proposeNumber();
    EXPECT_TRUE(p.noneLeft);
    EXPECT_TRUE(p.text.isEmpty());
}

TEST_F(PartyTableTest, CompanyRecordIsOneRowAndFeedsTheHeader)
{
    CompanyRecord r(fx.main());
    // No company row exists yet, and load() says so with an empty optional. The first save
    // therefore passes std::nullopt as the row it read.
    EXPECT_FALSE(r.load());
    r.save(PartyFields{{}, QStringLiteral("  一号公司 "), QStringLiteral("010-1"), {}, QStringLiteral("北京"), {}}, std::nullopt);
    // This snapshot is right for the next save only. Once that save has changed the row, the same
    // snapshot is stale, which the refusal below depends on.
    const auto first = r.load();
    r.save(PartyFields{{}, QStringLiteral("二号公司"), QStringLiteral(""), QStringLiteral("020"), {}, {}}, first);
    // Saved over what an earlier load read (another program saved since): refused, nothing written.
    EXPECT_THROW(r.save(PartyFields{{}, QStringLiteral("三号公司"), {}, {}, {}, {}}, first), RowChangedMeanwhile);
    // Claiming that no row was read is refused too once one exists; otherwise this save could add
    // a second company row.
    EXPECT_THROW(r.save(PartyFields{{}, QStringLiteral("三号公司"), {}, {}, {}, {}}, std::nullopt), RowChangedMeanwhile);
    EXPECT_EQ(fx.main().value(QStringLiteral("SELECT COUNT(*) FROM company_base")).toInt(), 1);
    const auto row = r.load();
    ASSERT_TRUE(row);
    EXPECT_EQ(row->name, QStringLiteral("二号公司"));
    EXPECT_EQ(row->tele, QStringLiteral("010-1")); // an empty box keeps the stored telephone
    EXPECT_EQ(row->fax, QStringLiteral("020"));

    // An outdated address is planted first, so the check below shows that the header load really
    // overwrites it.
    module1().gCompanyAddress = QStringLiteral("旧");
    vLoadCompanyHeader(fx.main());
    EXPECT_EQ(module1().gCompanyName, QStringLiteral("二号公司"));
    EXPECT_EQ(module1().gCompanyTel, QStringLiteral("010-1"));
    // The second save passed no address, yet the first one's is still there: like the telephone,
    // an empty address leaves the stored value alone.
    EXPECT_EQ(module1().gCompanyAddress, QStringLiteral("北京"));
}

// Two programs edit one list. A save writes only the row its edit read, and
// a counter's name and number are tested again inside the write: another
// program's change, delete or add meanwhile is refused and nothing is written.
TEST_F(PartyTableTest, ASaveRefusesWhatAnotherProgramChangedMeanwhile)
{
    // The same bound key serves every statement. The inserts have no use for it, so they test it
    // with IS NOT NULL: that is true for a real key, and the SELECT then yields exactly one row.
    struct Case {
        const char* what;
        const MasterDataMember* m;
        const char* elsewhere; // run by the other program after the edit read the row (?1 = its key)
        bool editing;
        QString refusal;
    } cases[] = {
        {"supplier deleted", &supplierMember(), "DELETE FROM supplier_base WHERE supplier_id = ?", true, kWriteFailed},
        {"supplier renamed", &supplierMember(), "UPDATE supplier_base SET name = '丁' WHERE supplier_id = ?", true,
         kWriteFailed},
        {"distributor changed", &salerMember(), "UPDATE saler_base SET tele = '9' WHERE saler_id = ?", true, kWriteFailed},
        {"counter deleted", &counterMember(), "DELETE FROM zhuangui_base WHERE zhuangui_id = ?", true, kWriteFailed},
        {"counter number taken by an add", &counterMember(),
         "INSERT INTO zhuangui_base (zhuanguiNo, name) SELECT '0002', '别柜' WHERE ? IS NOT NULL", false,
         QStringLiteral("该专柜的信息已存在，不能保存！")},
        {"counter name taken by an edit", &counterMember(),
         "INSERT INTO zhuangui_base (zhuanguiNo, name) SELECT '0009', '乙柜' WHERE ? IS NOT NULL", true,
         QStringLiteral("该专柜的信息已存在，不能保存！")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PartyTable t(fx.main(), *c.m);
        // The cases share one database and some share a table, so rows left by an earlier case
        // must go first. rows() returns a list of its own, which the removals do not disturb.
        for (const PartyRow& r : t.rows()) t.remove(r.key);
        const qint64 k = t.add(counter(QStringLiteral("0001"), QStringLiteral("甲柜")));
        // A copy taken before the other program acts. Reading the row again later would pick up
        // the foreign change and hide the conflict.
        const PartyRow read = *t.row(k);
        const PartyFields typed = counter(c.editing ? QStringLiteral("0001") : QStringLiteral("0002"), QStringLiteral("乙柜"));
        // The entry must pass here, so that the later refusal is known to come from the test
        // inside the write and not from the typed texts.
        ASSERT_FALSE(t.check(typed, c.editing ? std::optional<qint64>(k) : std::nullopt));
        {
            // A second connection to the same file plays the other program. It is closed at the
            // end of the block, before the write under test begins.
            db::Database other(fx.main().path());
            other.run(QString::fromUtf8(c.elsewhere), {k});
        }
        // Taken after the foreign change, so equality at the end means that the refused write
        // itself altered nothing.
        const auto before = t.rows();
        // A marker that matches no expected refusal: if the write goes through without throwing,
        // the comparison fails and shows that it was saved.
        QString refusal = QStringLiteral("(saved)");
        try {
            if (c.editing) t.update(read, typed);
            else t.add(typed);
        } catch (const RowChangedMeanwhile& e) {
            // The two exceptions carry their text differently: here refusal is the message itself,
            // while in PartyRefused it is an object that holds the message.
            refusal = e.refusal;
        } catch (const PartyRefused& e) {
            refusal = e.refusal.message;
        }
        EXPECT_EQ(refusal, c.refusal);
        EXPECT_EQ(t.rows(), before);
    }
}

// A write that waits out another program's write lock tells the clerk that,
// not that the entry is wrong; a refusal of the data keeps the window's text.
TEST_F(PartyTableTest, AWriteThatFindsTheSetBusySaysSo)
{
    // The table works on a connection of its own, separate from the one that takes the lock below,
    // so the two really compete for the file.
    db::Database hurried(fx.main().path(), 50);
    PartyTable t(hurried, supplierMember());
    QString busy;
    {
        db::Database other(fx.main().path());
        db::Transaction holding(other);
        // Deletes no row, but as a write statement it makes SQLite take the write lock, which the
        // open transaction then holds until the block ends.
        other.run("DELETE FROM supplier_base WHERE 0");
        try {
            t.add(counter({}, QStringLiteral("甲")));
        } catch (const db::DbError& e) {
            busy = db::failureText(kWriteFailed, e);
        }
    }
    EXPECT_EQ(busy, kWriteFailed + u'\n' + db::kBusyLine);
    // Read once the lock is gone: the failed add left nothing behind.
    EXPECT_TRUE(t.rows().empty());
}
