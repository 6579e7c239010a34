#include "platform/db/database.h"
#include "settings/code_table_editor.h"
#include "testkit/fixture.h"

#include <gtest/gtest.h>

using namespace settings;
using testkit::TovalinTest;

namespace {
int count(db::Database& d, const QString& table) { return d.value("SELECT COUNT(*) FROM " + table).toInt(); }

QStringList ids(const CodeTableEditor& e)
{
    QStringList out;
    for (const CodeRow& r : e.rows()) out << r.id;
    return out;
}

// Adds a code through the editor as a user would: add, type, save, answer.
void addThrough(CodeTableEditor& e, testkit::Fixture& fx, const QString& code, const QString& text, bool yes = true)
{
    e.vAddCodeRow();
    e.code = code;
    e.text = text;
    yes ? fx.messages().answerYes() : fx.messages().answerNo();
    e.vSaveCodeRow();
}
} // namespace

// One run per member: every editor is the same design.
TEST_F(TovalinTest, EveryCodeTableEditorAddsEditsFindsAndDeletes)
{
    for (const CodeTableMember& m : codeTableMembers()) {
        SCOPED_TRACE(m.table.toStdString());
        CodeTableEditor e(fx.main(), m);
        if (m.isCustom()) e.setCustomName("面料");
        e.load();
        auto& msg = fx.messages();
        msg.clear();

        // add
        addThrough(e, fx, " 01 ", "红");
        EXPECT_EQ(msg.last(), "确定吗？");
        EXPECT_EQ(e.mode(), EditorMode::Browse);
        ASSERT_EQ(fx.main().rows("SELECT id, memo FROM " + m.table).size(), 1u);
        EXPECT_EQ(fx.main().value("SELECT id FROM " + m.table).toString(), "01"); // stored trimmed

        // duplicate, whatever blanks surround it
        e.vAddCodeRow();
        e.code = " 01 ";
        e.text = "蓝";
        const EditorFocus f = e.vSaveCodeRow();
        EXPECT_EQ(msg.last(), "该编号也被定义！");
        EXPECT_EQ(e.mode(), EditorMode::Add);
        EXPECT_EQ(f, m.focusCodeAfterDuplicate ? EditorFocus::CodeBox : EditorFocus::Keep);

        // empty text: the editor's own first message
        e.code = "02";
        e.text = "  ";
        EXPECT_EQ(e.vSaveCodeRow(), EditorFocus::TextBox);
        EXPECT_EQ(msg.last(), m.isCustom() ? QString("面料未输！") : m.firstMessage);
        EXPECT_EQ(e.mode(), EditorMode::Add);
        e.text = "蓝";
        msg.answerYes();
        e.vSaveCodeRow();
        EXPECT_EQ(count(fx.main(), m.table), 2);
        EXPECT_EQ(ids(e), QStringList({"01", "02"}));
        EXPECT_EQ(e.current(), 1); // the new row, listed last

        // edit: a blank text is refused, then the text changes in the edited row only
        e.setCurrent(0);
        EXPECT_EQ(e.vEditCodeRow(), EditorFocus::TextBox);
        e.text = " ";
        e.vSaveCodeRow();
        EXPECT_EQ(msg.last(), m.isCustom() ? QString("面料不能为空！") : m.secondMessage);
        EXPECT_EQ(e.mode(), EditorMode::Edit);
        e.setCurrent(1); // the grid is held while editing
        e.text = "深红";
        msg.answerYes();
        EXPECT_EQ(e.vSaveCodeRow(), m.focusGridAfterEditSave ? EditorFocus::Grid : EditorFocus::Keep);
        EXPECT_EQ(msg.last(), "修改完成了吗？");
        EXPECT_EQ(fx.main().value("SELECT memo FROM " + m.table + " WHERE id = '01'").toString(), "深红");
        EXPECT_EQ(fx.main().value("SELECT memo FROM " + m.table + " WHERE id = '02'").toString(), "蓝");

        // find: a code with a quote in it finds nothing and empties the grid
        bool hidden = true;
        const EditorFocus nf = e.lookup("O'1", &hidden);
        EXPECT_EQ(msg.last(), "没有该编号的信息！");
        EXPECT_FALSE(hidden);
        EXPECT_TRUE(e.rows().empty());
        EXPECT_EQ(nf, m.focusCodeAfterNotFound ? EditorFocus::FindCodeBox : EditorFocus::Keep);
        // a hit narrows the grid to the row and fills the boxes
        e.lookup(" 02", &hidden);
        EXPECT_TRUE(hidden);
        EXPECT_EQ(ids(e), QStringList({"02"}));
        EXPECT_EQ(e.code, "02");
        EXPECT_EQ(e.text, "蓝");
        e.vReloadCodeTable();
        EXPECT_EQ(ids(e), QStringList({"01", "02"}));
        EXPECT_EQ(e.current(), 0);

        // delete the first row: the new first row is current; then the only row
        msg.answerYes();
        e.vDeleteCodeRow();
        EXPECT_EQ(ids(e), QStringList({"02"}));
        EXPECT_EQ(e.current(), 0);
        EXPECT_EQ(e.code, "02");
        msg.clear();
        msg.answerYes();
        e.vDeleteCodeRow();
        EXPECT_EQ(count(fx.main(), m.table), 0);
        EXPECT_EQ(msg.texts(), QStringList({"你确定要删除吗？"})); // and nothing more
        EXPECT_EQ(e.current(), -1);
        // edit in an empty table does nothing
        EXPECT_EQ(e.vEditCodeRow(), EditorFocus::Keep);
        EXPECT_EQ(e.mode(), EditorMode::Browse);
    }
}

TEST_F(TovalinTest, CodeTableRowExistsOnlyAfterAConfirmedSave)
{
    const CodeTableMember& colour = codeTableMembers()[0];
    fx.addCode("m_sehao", "01", "红");
    fx.addCode("m_sehao", "02", "蓝");
    CodeTableEditor e(fx.main(), colour);
    e.load();

    // add then cancel, even with the grid moved meanwhile: nothing deleted, nothing added
    e.vAddCodeRow();
    e.setCurrent(0);
    e.vCancelCodeRow();
    EXPECT_EQ(count(fx.main(), "m_sehao"), 2);
    EXPECT_EQ(e.current(), 1); // on the last row

    // add then No
    addThrough(e, fx, "03", "绿", false);
    EXPECT_EQ(count(fx.main(), "m_sehao"), 2);
    EXPECT_EQ(e.mode(), EditorMode::Browse);

    // add then the editor goes away (the window closed)
    {
        CodeTableEditor gone(fx.main(), colour);
        gone.load();
        gone.vAddCodeRow();
        gone.code = "04";
    }
    EXPECT_EQ(count(fx.main(), "m_sehao"), 2);
}

TEST_F(TovalinTest, EachCodeTableEditorKeepsItsOwnMode)
{
    fx.addCode("m_chima", "S", "小");
    CodeTableEditor colour(fx.main(), codeTableMembers()[0]);
    CodeTableEditor size(fx.main(), codeTableMembers()[1]);
    colour.load();
    size.load();
    colour.vAddCodeRow();
    size.vEditCodeRow();
    // colour's save still takes the add path with its uniqueness test
    fx.addCode("m_sehao", "01", "红");
    colour.code = "01";
    colour.text = "x";
    colour.vSaveCodeRow();
    EXPECT_EQ(fx.messages().last(), "该编号也被定义！");
    // size's cancel takes the edit path: its row stays
    size.vCancelCodeRow();
    EXPECT_EQ(count(fx.main(), "m_chima"), 1);
    EXPECT_EQ(size.code, "S");
}

TEST_F(TovalinTest, EmptyCodeRefusalsDifferByMember)
{
    CodeTableEditor colour(fx.main(), codeTableMembers()[0]);
    CodeTableEditor size(fx.main(), codeTableMembers()[1]);
    colour.load();
    size.load();

    colour.vAddCodeRow();
    colour.code = "  ";
    colour.text = "红";
    EXPECT_EQ(colour.vSaveCodeRow(), EditorFocus::CodeBox);
    EXPECT_EQ(fx.messages().last(), "请输入编号！");

    // the size table stores an empty code but refuses to look one up
    addThrough(size, fx, "", "均码");
    EXPECT_EQ(count(fx.main(), "m_chima"), 1);
    bool hidden = false;
    EXPECT_EQ(size.lookup("", &hidden), EditorFocus::FindCodeBox);
    EXPECT_EQ(fx.messages().last(), "请输入编号！");
    EXPECT_EQ(size.rows().size(), 1u); // the grid is left as it was
}

TEST(CodeTableMembers, ToolbarKeysDispatchInButtonOrder)
{
    const auto& all = codeTableMembers();
    EXPECT_EQ(all[1].actionOf("add"), CodeAction::add); // the size editor's add key has no suffix
    EXPECT_EQ(all[1].actionOf("save3"), CodeAction::save);
    EXPECT_EQ(all[1].actionOf("save"), std::nullopt);
    EXPECT_EQ(all[3].actionOf("reflash"), CodeAction::reflash);
    EXPECT_EQ(all[3].actionOf("exit5"), CodeAction::exit);
    EXPECT_EQ(all[8].actionOf("sql"), CodeAction::sql);
    QStringList tables;
    for (const auto& m : all) tables << m.table;
    EXPECT_EQ(tables, QStringList({"m_sehao", "m_chima", "m_type", "m_year", "m_month", "m_ling", "m_define1",
                                   "m_define2", "m_define3"}));
}

// Another program stores the same code while the save's question is up, or
// changes or deletes the row an edit read: the save stores nothing, says so,
// and the grid shows what is stored.
TEST_F(TovalinTest, ACodeTableSaveRefusesWhatAnotherProgramStoredMeanwhile)
{
    const CodeTableMember& colour = codeTableMembers()[0];
    fx.addCode("m_sehao", "01", "红");
    CodeTableEditor e(fx.main(), colour);
    e.load();
    const auto elsewhere = [&](const char* sql) {
        fx.messages().whileUp = [path = fx.main().path(), sql = QString::fromUtf8(sql), &script = fx.messages()] {
            const QString p = path, q = sql;
            script.whileUp = nullptr; // once; the lambda is gone from here on
            db::Database other(p);
            other.run(q);
        };
    };
    elsewhere("INSERT INTO m_sehao (id, memo) VALUES ('02', '蓝')");
    addThrough(e, fx, "02", "绿");
    EXPECT_EQ(fx.messages().last(), kCodeTaken);
    EXPECT_EQ(fx.main().rows("SELECT memo FROM m_sehao WHERE id = '02'").size(), 1u);
    EXPECT_EQ(ids(e), (QStringList{"01", "02"}));

    const struct {
        const char* what;
        const char* sql;
        int rows;
    } edits[] = {
        {"deleted", "DELETE FROM m_sehao WHERE id = '01'", 1},
        {"changed", "UPDATE m_sehao SET memo = '粉' WHERE id = '02'", 1},
    };
    for (const auto& c : edits) {
        SCOPED_TRACE(c.what);
        e.setCurrent(0);
        e.vEditCodeRow();
        e.text = "紫";
        elsewhere(c.sql);
        fx.messages().answerYes();
        e.vSaveCodeRow();
        EXPECT_EQ(fx.messages().last(), QStringLiteral("保存失败：") + kChangedElsewhere);
        EXPECT_EQ(count(fx.main(), "m_sehao"), c.rows);
        EXPECT_EQ(fx.main().rows("SELECT 1 FROM m_sehao WHERE memo = '紫'").size(), 0u);
        EXPECT_EQ(e.rows().size(), std::size_t(c.rows));
    }
}

// Another program changes the row a delete's question is about, or deletes
// it and stores another code, which takes its freed rowid: the delete
// removes nothing, says so, and the grid shows what is stored.
TEST_F(TovalinTest, ACodeTableDeleteRemovesOnlyTheRowTheGridShows)
{
    const struct {
        const char* what;
        QStringList sql;
        QStringList stored;
    } cases[] = {
        {"deleted, its rowid taken", {"DELETE FROM m_sehao WHERE id = '02'", "INSERT INTO m_sehao (id, memo) VALUES ('03', '绿')"},
         {"01", "03"}},
        {"changed", {"UPDATE m_sehao SET memo = '粉' WHERE id = '02'"}, {"01", "02"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fx.main().exec("DELETE FROM m_sehao");
        fx.addCode("m_sehao", "01", "红");
        fx.addCode("m_sehao", "02", "蓝");
        CodeTableEditor e(fx.main(), codeTableMembers()[0]);
        e.load();
        e.setCurrent(1);
        fx.messages().whileUp = [&] {
            const QStringList sql = c.sql;
            fx.messages().whileUp = nullptr; // once; the lambda is gone from here on
            db::Database other(fx.main().path());
            for (const QString& q : sql) other.run(q);
        };
        fx.messages().answerYes();
        EXPECT_FALSE(e.vDeleteCodeRow());
        EXPECT_EQ(fx.messages().last(), kChangedElsewhere);
        QStringList stored;
        for (const auto& r : fx.main().rows("SELECT id FROM m_sehao ORDER BY id")) stored << r.at(0).toString();
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(ids(e), c.stored);
    }
}
