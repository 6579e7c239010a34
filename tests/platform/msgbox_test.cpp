/*
 * Checks how message boxes behave while a Script is in scope: questions consume its queued answers
 * in order, and each box shown is recorded instead of waiting for a user. Scripts nest by scope,
 * the innermost taking the boxes until it is destroyed.
 */
#include "platform/msgbox/msgbox.h"

#include <gtest/gtest.h>

TEST(MsgBox, ScriptAnswersQuestionsAndRecordsEveryBox)
{
    msgbox::Script s;
    s.answerNo();
    s.answerYes();

    msgbox::info(QStringLiteral("没有可以删除的记录"));
    EXPECT_FALSE(msgbox::ask(QStringLiteral("确定要删除吗？")));
    EXPECT_TRUE(msgbox::ask(QStringLiteral("再问一次")));
    msgbox::untitled(QStringLiteral("无标题"), msgbox::Icon::Warning);
    EXPECT_FALSE(msgbox::ask(QStringLiteral("没有答案"))) << "no queued answer: the fallback No is taken";

    // Three questions and two plain boxes make five records, in call order. The info box at index
    // 0 used up no answer, or the first question would have got Yes.
    ASSERT_EQ(s.shown().size(), 5u);
    EXPECT_EQ(s.shown()[0].title, QStringLiteral("Olvaro软件"));
    EXPECT_EQ(s.shown()[0].buttons, msgbox::Buttons::Ok);
    EXPECT_EQ(s.shown()[1].answer, msgbox::Answer::No);
    EXPECT_EQ(s.shown()[1].buttons, msgbox::Buttons::YesNo);
    EXPECT_EQ(s.shown()[3].title, QStringLiteral("Qirvan"));
    EXPECT_EQ(s.shown()[3].icon, msgbox::Icon::Warning);
    EXPECT_TRUE(s.shown()[4].unanswered);
    EXPECT_FALSE(s.shown()[2].unanswered);
}

TEST(MsgBox, InnerScriptWinsAndOuterComesBack)
{
    msgbox::Script outer;
    {
        msgbox::Script inner;
        msgbox::info(QStringLiteral("a"));
        EXPECT_EQ(inner.texts(), QStringList{QStringLiteral("a")});
    }
    msgbox::info(QStringLiteral("b"));
    EXPECT_EQ(outer.texts(), QStringList{QStringLiteral("b")});
}
