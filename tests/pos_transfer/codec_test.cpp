// The pure parts of the wire format: payload fields, names, numbers, and
// when broadcast frames are flushed.
#include "pos_transfer/codec.h"

#include <gtest/gtest.h>

namespace {

TEST(Codec, PayloadFieldsAreCutIntoTheirSlots)
{
    const std::string gbkChar = "\xC9\xCC"; // one double-byte character
    const struct {
        std::string payload;
        int code;
        std::vector<std::string> fields; // the first fields; the rest must be empty
        bool cut;
    } cases[] = {
        {"1;7;A1;", 1, {"7", "A1"}, false},
        {"12ab;x;", 12, {"x"}, false},
        {"abc;x;", 0, {"x"}, false},
        {"no semicolon", 0, {}, false},
        {"1;a;b;trailing", 1, {"a", "b"}, false},
        {"2;;;c;", 2, {"", "", "c"}, false},
        {"1;1;2;3;4;5;6;7;8;9;10;11;12;13;14;", 1, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}, false},
        {"1;" + std::string(60, 'x') + ";", 1, {std::string(49, 'x')}, true},
        // 48 bytes and a double-byte character: cut before the character, not through it.
        {"1;" + std::string(48, 'x') + gbkChar + ";", 1, {std::string(48, 'x')}, true},
        {"1;" + std::string(47, 'x') + gbkChar + ";", 1, {std::string(47, 'x') + gbkChar}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payload);
        const pos::ReceivedRecord r = pos::parsePayload(c.payload);
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.cut, c.cut);
        for (int k = 0; k < pos::kFieldCount; ++k)
            EXPECT_EQ(r.fields[k], k < int(c.fields.size()) ? c.fields[k] : std::string()) << "field " << k + 1;
    }
}

TEST(Codec, HelloNamesAndNumbers)
{
    bool cut = true;
    EXPECT_EQ(pos::helloName("3;Shop A;", &cut), "Shop A");
    EXPECT_FALSE(cut);
    EXPECT_EQ(pos::helloName("3;Shop A"), "Unknown");
    EXPECT_EQ(pos::helloName("3;" + std::string(120, 'n') + ";", &cut), std::string(99, 'n'));
    EXPECT_TRUE(cut);
    EXPECT_EQ(pos::payloadCode("3;x;"), 3);
    EXPECT_EQ(pos::payloadCode("3"), 0);
    EXPECT_EQ(pos::leadingInt("99999999999"), 2147483647);
    EXPECT_FLOAT_EQ(pos::leadingFloat("0.95x"), 0.95f);
    EXPECT_FLOAT_EQ(pos::leadingFloat("abc"), 0.0f);
}

TEST(Codec, FramesAreBuiltLittleEndian)
{
    // The marker, the length 19 in two bytes, the payload.
    constexpr char kFrame[] = "\xF1\x2C\xA5\x13\x00" "11;A1;Shirt;99;0.9;";
    EXPECT_EQ(pos::buildFrame("11;A1;Shirt;99;0.9;"), std::string(kFrame, sizeof kFrame - 1));
}

TEST(Codec, APartialMarkerAtTheEndIsKept)
{
    pos::FrameCutter cutter;
    std::string payload;
    const std::string frame = pos::buildFrame("1;x;");
    cutter.append("garbage" + frame.substr(0, 2));
    EXPECT_EQ(cutter.next(payload), pos::FrameCutter::Result::NeedMore);
    EXPECT_EQ(cutter.skipped().garbageBytes, 7u);
    cutter.append(frame.substr(2));
    ASSERT_EQ(cutter.next(payload), pos::FrameCutter::Result::Frame);
    EXPECT_EQ(payload, "1;x;");
}

TEST(Codec, BroadcastFramesWaitForTheThresholdOrTheInterval)
{
    pos::PendingSend pending;
    EXPECT_FALSE(pending.flushDue(0)); // nothing to send
    pending.append(std::string(40, 'a'));
    EXPECT_TRUE(pending.flushDue(5)); // the first flush is due at once
    EXPECT_EQ(pending.take(5).size(), 40u);

    pending.append(std::string(40, 'b'));
    pending.append(std::string(40, 'c'));
    EXPECT_FALSE(pending.flushDue(900)); // two small frames within 1000 ms wait
    EXPECT_TRUE(pending.flushDue(1006));  // then both go out together
    EXPECT_EQ(pending.take(1006), std::string(40, 'b') + std::string(40, 'c'));

    pending.append(std::string(513, 'd'));
    EXPECT_TRUE(pending.flushDue(1007)); // above 512 bytes: at once
}

} // namespace
