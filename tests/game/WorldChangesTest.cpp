// The readable changes the golden dumps are made of: every changed bit shows, under its
// field's name when one covers it, else as its byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/game/WorldChanges.h"
#include "tests/support/RecordChanges.h"

namespace {

using qvtest::DumpTable;

TEST(RecordChanges, EveryChangedBitShowsByFieldOrByByte) {
    // Records of 4 bytes: a word with two fields and a gap between them, a flag byte, and a
    // byte no field covers.
    const DumpTable table{"thing", 4, 10, {{"Low", 0, 2, 0x000F}, {"High", 0, 2, 0xF000}, {"Flag", 2, 1, 0x01}}};
    struct Case {
        const char* what;
        std::vector<std::uint8_t> after;  // before: all zero
        const char* lines;
    };
    const Case cases[] = {
        {"nothing changed", {0, 0, 0, 0, 0, 0, 0, 0}, ""},
        {"fields by name, numbered from the table's first number", {5, 0x30, 0, 0, 0, 0, 1, 0},
         "thing 10: Low 0 -> 5, High 0 -> 3\nthing 11: Flag 0 -> 1\n"},
        {"bits between fields and bytes without one", {0, 0x01, 0x02, 0, 0, 0, 0, 0x80},
         "thing 10: byte 1 0x00 -> 0x01, byte 2 0x00 -> 0x02\nthing 11: byte 3 0x00 -> 0x80\n"},
        {"a shorter image compares what both hold", {0, 0, 0, 0x01}, "thing 10: byte 3 0x00 -> 0x01\n"},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> before(8, 0);
        std::string out;
        qvtest::describeRecordChanges(table, before, c.after, out);
        EXPECT_EQ(out, c.lines) << c.what;
    }
}

TEST(RecordChanges, ATableOfOneRecordIsNamedAloneAndManyChangesTakeALineEach) {
    DumpTable table{"state", 40, 0, {}, false};
    qvtest::addRepeatedField(table.fields, {"Counter", 0, 4, 0xFFFFFFFFu}, 10, 4);
    std::vector<std::uint8_t> before(40, 0), after(40, 0);
    after[4] = 7;
    std::string out;
    qvtest::describeRecordChanges(table, before, after, out);
    EXPECT_EQ(out, "state: Counter[1] 0 -> 7\n");
    for (std::size_t i = 0; i < 40; i += 4) after[i] = 0xFF;
    out.clear();
    qvtest::describeRecordChanges(table, before, after, out);
    EXPECT_EQ(out.rfind("state:\n  Counter[0] 0 -> 255\n  Counter[1] 0 -> 255\n", 0), 0u) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 11);
}

TEST(RecordChanges, RaceKeysShowTheirFields) {
    EXPECT_EQ(qv::test::showRaceKey(qv::kNoRaceKey), "none");
    EXPECT_EQ(qv::test::showRaceKey(qv::kPastureRestKey), "rest");
    // month 4, week 2, day 1, number 3, area 5, year 6: the raw bits, whatever the area
    EXPECT_EQ(qv::test::showRaceKey(qv::RaceKey::fromData(
                  std::uint16_t{(4u << 12) | (2u << 10) | (1u << 9) | (3u << 6) | (5u << 3) | 6u})),
              "m4 w2 d1 a5 n3 y6");
}

}  // namespace
