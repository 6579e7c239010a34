/*
 * Checks db::filled, which puts SQL pieces into a text's {name} slots, through two tables of
 * cases: one compares the finished text, the other expects a DbError. The SQL is only compared,
 * not run.
 */
#include "platform/db/database.h"
#include "platform/db/sql_text.h"

#include <gtest/gtest.h>

namespace {

// A slot's SQL goes in as it stands, once: a brace in it is never read as
// a slot, and braces around anything but a name are left alone.
TEST(SqlText, NamedSlotsAreFilledInOnePass)
{
    struct Case {
        const char* text;
        // The list only refers to its slots, which live as long as cases; a Case copied out of
        // this scope would dangle.
        std::initializer_list<db::Slot> fills;
        const char* expected;
    } cases[] = {
        {"SELECT {a} FROM {table} WHERE {a} > 0", {{"table", "t"}, {"a", "x.amount1"}},
         "SELECT x.amount1 FROM t WHERE x.amount1 > 0"},
        {"{a}{b}", {{"a", "1"}, {"b", "2"}}, "12"},
        {"SELECT {a}", {{"a", "'{b}'"}}, "SELECT '{b}'"},
        {"SELECT json('{}'), '{1}', '{A}', '{a b}', '{' || {a}", {{"a", "x"}},
         "SELECT json('{}'), '{1}', '{A}', '{a b}', '{' || x"},
        {"SELECT {leg_2}", {{"leg_2", ""}}, "SELECT "},
        {"SELECT no1 FROM {head} WHERE flag IN ('是', '冲')", {{"head", "zhuangui_head"}},
         "SELECT no1 FROM zhuangui_head WHERE flag IN ('是', '冲')"},
    };
    for (const Case& c : cases) EXPECT_EQ(db::filled(c.text, c.fills), QString::fromUtf8(c.expected)) << c.text;
}

// Slots and fills must match both ways: {a} and {table} given only a fails on {table}, while {a}
// given a and b fails on {b}.
TEST(SqlText, ASlotLeftEmptyOrGivenInVainIsRefused)
{
    struct Case {
        const char* text;
        std::initializer_list<db::Slot> fills;
        const char* named;
    } cases[] = {
        {"SELECT {a} FROM {table}", {{"a", "x"}}, "{table}"},
        {"SELECT {a}", {{"a", "x"}, {"b", "y"}}, "{b}"},
        {"SELECT 1", {{"a", "x"}}, "{a}"},
        {"SELECT {a}", {}, "{a}"},
    };
    for (const Case& c : cases) {
        try {
            db::filled(c.text, c.fills);
            // Without this, a call that returned normally would pass unnoticed.
            ADD_FAILURE() << c.text << " was filled";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(c.named))) << e.message().toStdString();
        }
    }
}

} // namespace
