/*
 * Tests the checks, the drawing and the storing of the barcode structure, which divides a barcode
 * into segments. A structure is built from box texts and passed to two checks, which give nothing
 * or a fault with the box to focus, and to the layout, which colours the positions. With a
 * database fixture it is then saved, loaded into the state that module1() returns and used to cut
 * a code out of a barcode. The tests load before they read segments from that shared state.
 */
#include "platform/db/database.h"
#include "settings/barcode_structure.h"
#include "shell/module1.h"
#include "shell/procedures.h"
#include "testkit/fixture.h"

#include <gtest/gtest.h>

using namespace settings;
using testkit::TovalinTest;

namespace {
// Start and length stay texts, as in the boxes, so that a case can hold an empty or out-of-range
// entry.
struct Seg {
    int index; // 0 colour, 1 size, 2 style, 3 collar, 4 season, 5 year, 6..8 custom
    QString start, length, name = {};
};

// Each listed segment is marked as used; the others keep the defaults of StructureFields.
StructureFields fields(const QString& total, std::initializer_list<Seg> used)
{
    StructureFields f;
    f.total = total;
    for (const Seg& s : used) f.seg[s.index] = {true, s.start, s.length, s.name};
    return f;
}

struct CheckCase {
    const char* what;
    StructureFields f;
    QString message; // "" = the check passes
    QString focus;
};
} // namespace

TEST(BarcodeStructureCheck, FirstFaultGivesItsMessageAndBox)
{
    // Start 1 with length 3 covers positions 1 to 3, so a start at 2 overlaps; 8 + 8 = 16 exceeds
    // the total of 13. Faults come in segment order, so the size's start of 22 is reported before
    // the style's missing length. Custom names are compared trimmed but with regard to case.
    const CheckCase cases[] = {
        {"total unset", fields("0", {{0, "1", "2"}}), "条码总长度还没有设置，请设置！", "barcodetxt"},
        {"total empty", fields("", {}), "条码总长度还没有设置，请设置！", "barcodetxt"},
        {"total above 21 (spin)", fields("22", {{0, "1", "2"}}), "条码长度不能大于21 ！", "barcodetxt"},
        {"start unset", fields("13", {{0, "0", "2"}}), "请设置色号起始位置！", "sehaotxt"},
        {"start above 21", fields("13", {{0, "22", "2"}}), "色号的起始位置不能大于 21 ！", "sehaotxt"},
        {"start without length", fields("13", {{1, "3", ""}}), "请设置尺码长度！", "chimalentxt"},
        {"length above the total", fields("13", {{0, "1", "14"}}), "色号的长度越界！", "sehaolentxt"},
        {"custom start unset", fields("13", {{7, "", "2", "面料"}}), "请设置自定义2起始位置！", "zdytxt_1"},
        {"first segment's fault first", fields("13", {{0, "1", "2"}, {1, "22", "2"}, {2, "5", ""}}),
         "尺码的起始位置不能大于 21 ！", "chimatxt"},
        {"equal starts", fields("13", {{0, "1", "2"}, {1, "1", "2"}}), "起始位置重复 ！", "chimatxt"},
        {"overlapping segments", fields("13", {{0, "1", "3"}, {1, "2", "2"}}),
         "条码组成中的起始位置设置有误，请重新设置！", "chimatxt"},
        {"lengths above the total", fields("13", {{0, "1", "8"}, {1, "9", "8"}}),
         "定义条码中各项的位数之和大于定义条码的位数！", ""},
        {"two equal custom names", fields("13", {{6, "1", "2", "面料"}, {7, "3", "2", " 面料 "}}),
         "自定义名字不能重复，请重新命名！", "nametxt_1"},
        {"custom names differing in case pass", fields("13", {{6, "1", "2", "ab"}, {7, "3", "2", "AB"}}), "", ""},
        {"unused segment is not read", [] {
             // fields() marks what it is given as used, so the unused segment is set by hand, with
             // texts that would fail if they were read.
             StructureFields f = fields("13", {{0, "1", "2"}});
             f.seg[1] = {false, "99", "99", {}};
             return f;
         }(), "", ""},
        {"a valid structure", fields("13", {{0, "1", "2"}, {1, "3", "2"}, {5, "5", "2"}}), "", ""},
        // The check alone lets a segment run past the end; the save refuses it (below).
        {"start 20 length 3 passes the check", fields("21", {{0, "20", "3"}}), "", ""},
    };
    for (const CheckCase& c : cases) {
        const auto r = checkBarcodeStructure(c.f);
        if (c.message.isEmpty()) {
            EXPECT_FALSE(r) << c.what << ": " << (r ? r->message.toStdString() : "");
            continue;
        }
        ASSERT_TRUE(r) << c.what;
        EXPECT_EQ(r->message, c.message) << c.what;
        EXPECT_EQ(r->focusBox, c.focus) << c.what;
    }
}

TEST(BarcodeStructureCheck, SaveRefusesASegmentRunningPastTheEnd)
{
    // The last position is start + length - 1 and may not pass the total: 20 + 3 - 1 = 22 is
    // beyond 21 and 12 + 3 - 1 = 14 beyond 13, while 19 + 3 - 1 = 21 just fits.
    const struct {
        StructureFields f;
        QString message;
        QString focus;
    } cases[] = {
        {fields("21", {{0, "20", "3"}}), "色号的长度越界！", "sehaolentxt"},
        {fields("13", {{0, "1", "2"}, {5, "12", "3"}}), "年份的长度越界！", "yearlentxt"},
        {fields("21", {{8, "19", "3", "x"}}), "", ""},
        {fields("13", {{0, "12", "2"}}), "", ""},
    };
    for (const auto& c : cases) {
        const auto r = checkSegmentBounds(c.f);
        if (c.message.isEmpty()) {
            EXPECT_FALSE(r);
            continue;
        }
        ASSERT_TRUE(r);
        EXPECT_EQ(r->message, c.message);
        EXPECT_EQ(r->focusBox, c.focus);
    }
}

TEST(BarcodeLayout, FillsTheSegmentsPositionsInItsColour)
{
    const BarcodeLayout l = computeBarcodeLayout(fields("21", {{0, "19", "3"}}));
    EXPECT_FALSE(l.refusal);
    // Positions count from 1 and bars from 0, so start 19 with length 3 fills bars 18 to 20.
    for (int i = 0; i < kMaxPositions; ++i) {
        if (i >= 18) {
            EXPECT_EQ(l.bars[i], QColor(255, 192, 192)) << i;
        } else {
            EXPECT_FALSE(l.bars[i]) << i;
        }
    }
    ASSERT_TRUE(l.markers[0]);
    EXPECT_EQ(l.markers[0]->index, 18);
    EXPECT_EQ(l.markers[0]->caption, "色号");
}

TEST(BarcodeLayout, StopsAtASegmentPastPosition21AndKeepsTheEarlierOnes)
{
    // The size would end at 20 + 3 - 1 = 22, so drawing stops there: the colour's bars stay, and
    // the size gets no marker.
    const BarcodeLayout l = computeBarcodeLayout(fields("21", {{0, "1", "2"}, {1, "20", "3"}, {2, "5", "2"}}));
    ASSERT_TRUE(l.refusal);
    EXPECT_EQ(l.refusal->message, "上标越界，请重新给定起始位置或长度！");
    EXPECT_EQ(l.refusal->focusBox, "chimatxt");
    EXPECT_EQ(l.bars[0], QColor(255, 192, 192));
    EXPECT_FALSE(l.bars[4]); // style comes after the refusal: not drawn
    EXPECT_FALSE(l.markers[1]);
}

TEST(BarcodeLayout, LaterSegmentPaintsOverAndCustomMarkerShowsTheName)
{
    // The colour covers bars 0 to 2 and the custom segment bars 2 and 3; bar 2 belongs to both and
    // takes the later one's colour.
    const BarcodeLayout l = computeBarcodeLayout(fields("13", {{0, "1", "3"}, {6, "3", "2", " 面料"}}));
    EXPECT_EQ(l.bars[1], QColor(255, 192, 192));
    EXPECT_EQ(l.bars[2], QColor(255, 192, 128));
    ASSERT_TRUE(l.markers[6]);
    EXPECT_EQ(l.markers[6]->caption, " 面料"); // the name box's text as it stands
}

// --- save and load ----------------------------------------------------------

namespace {
std::vector<QVariantList> configRows(db::Database& d)
{
    return d.rows("SELECT barcodelen, sehao, sehaolen, chima, chimalen, type, typelen, define1, define1len, "
                  "define1name, man, manlen FROM config");
}
} // namespace

TEST_F(TovalinTest, SaveWritesOneRowAndLoadReadsItBack)
{
    StructureFields f = fields("13", {{0, "1", "2"}, {1, "3", "2"}, {6, "5", "3", "  面料 "}});
    f.seg[2] = {false, "7", "2", {}}; // style taken out of use after its boxes were filled
    saveBarcodeStructure(fx.main(), f);
    saveBarcodeStructure(fx.main(), f); // the save replaces, never adds

    const auto rows = configRows(fx.main());
    ASSERT_EQ(rows.size(), 1u);
    // The unused style is stored as 0 and 0 instead of its boxes' 7 and 2, and the custom name is
    // stored trimmed. Values are compared as texts, so a column's type does not matter.
    const QVariantList expected{13, 1, 2, 3, 2, 0, 0, 5, 3, "面料", 0, 0};
    for (int c = 0; c < expected.size(); ++c) EXPECT_EQ(rows[0][c].toString(), expected[c].toString()) << c;
    EXPECT_EQ(module1().gBarcodeLen, 13);

    vLoadBarcodeStructure(fx.main());
    const Module1& m = module1();
    EXPECT_EQ(loadedSegment(m, 0).start, 1);
    EXPECT_EQ(loadedSegment(m, 1).length, 2);
    EXPECT_EQ(loadedSegment(m, 2).start, 0);
    EXPECT_EQ(loadedSegment(m, 6).name, "面料");
}

TEST_F(TovalinTest, FailedSaveKeepsTheOldStructure)
{
    saveBarcodeStructure(fx.main(), fields("12", {{0, "1", "2"}}));
    fx.main().failAfter(2); // BEGIN, DELETE, then the INSERT fails
    EXPECT_THROW(saveBarcodeStructure(fx.main(), fields("13", {{1, "1", "2"}})), db::DbError);
    // The old row is still there, so the DELETE was undone with the failed INSERT, and the length
    // in module1() was not touched either.
    const auto rows = configRows(fx.main());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].toInt(), 12);
    EXPECT_EQ(rows[0][1].toInt(), 1);
    EXPECT_EQ(module1().gBarcodeLen, 12);
}

TEST_F(TovalinTest, SavedStructureCutsTheColourCodeForTheLookup)
{
    saveBarcodeStructure(fx.main(), fields("13", {{0, "1", "2"}, {1, "3", "2"}}));
    fx.addCode("m_sehao", "01", "红");
    vLoadBarcodeStructure(fx.main());
    const Module1& m = module1();
    // The colour takes positions 1 and 2: "01" is in the code table and gives its memo, while "09"
    // has no row and gives the word unknown.
    EXPECT_EQ(vFindSegmentMemo(fx.main(), "0102AB1234567", CodeTable::m_sehao, m.gSehaoStart, m.gSehaoLen), "红");
    EXPECT_EQ(vFindSegmentMemo(fx.main(), "0902AB1234567", CodeTable::m_sehao, m.gSehaoStart, m.gSehaoLen),
              "unknown");
}
