/*
 * Checks the packed set of event-done flags: how a row and a column become one bit, that setting
 * or clearing touches that bit alone, and that pairs past a row's end change nothing. SetUp zeroes
 * the game state, so each test starts with all events pending. The last test runs whole rows and
 * reads the flags they leave.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/BitFields.h"
#include "events/Services.h"
#include "events/world/EventFlags.h"
#include "game/world/GameState.h"

namespace qv {
namespace {

class EventFlagsTest : public ::testing::Test {
protected:
    void SetUp() override { std::memset(gameState().bytes, 0, GameStateRecord::kSize); }
    static std::uint32_t word(std::uint32_t i) { return loadLittle<std::uint32_t>(eventDoneSet() + 4 * i); }
};

TEST_F(EventFlagsTest, BitsFollowTheRowCapacities) {
    struct Case {
        std::uint32_t row, column, bit;
    };
    // Row 2 holds 63 events, so its column 62 is bit 64 + 64 + 62 = 190 and row 3 starts at 191.
    for (const Case c : {Case{0, 0, 0}, Case{1, 0, 64}, Case{2, 62, 190}, Case{3, 0, 191},
                         Case{5, 0, 255}, Case{9, 0, 447}, Case{11, 13, 588}, Case{12, 63, 702}}) {
        EXPECT_EQ(eventBitIndex(c.row, c.column), c.bit) << c.row << "," << c.column;
    }
}

TEST_F(EventFlagsTest, SettingWritesExactlyItsBitOfTheRecord) {
    setEventDone(11, 13, 1);
    // Bit 588 is 18 x 32 + 12, hence 0x1000 in word 18; by bytes it is 73 x 8 + 4, hence 0x10.
    EXPECT_EQ(word(18), 0x1000u);
    EXPECT_EQ(gameState().bytes[GameStateLayout::kEventDoneSet + 73], 0x10);
    EXPECT_NE(isEventDone(11, 13), 0u);
    setEventDone(9, 0, 1);
    EXPECT_EQ(word(13), 0x80000000u);
    setEventDone(11, 13, 0);
    EXPECT_EQ(word(18), 0u);
    EXPECT_NE(isEventDone(9, 0), 0u);
}

TEST_F(EventFlagsTest, PairsOutsideTheTableAreNeverWritten) {
    setEventDone(2, 63, 1);   // row 2 holds 63 events
    setEventDone(13, 0, 1);
    setEventDone(3, 40, 1);
    for (std::uint32_t i = 0; i < GameStateLayout::kEventDoneSetSize; ++i) {
        EXPECT_EQ(eventDoneSet()[i], 0) << i;
    }
    EXPECT_EQ(isEventDone(2, 63), 0u);
    EXPECT_EQ(isEventDone(13, 0), 0u);
}

TEST_F(EventFlagsTest, RowNineRunsOnceUntilItsFlagIsCleared) {
    runEventRow(9, 0);
    EXPECT_NE(isEventDone(11, 1), 0u);
    setEventDone(11, 1, 0);
    runEventRow(1, 0);
    EXPECT_EQ(isEventDone(11, 1), 0u);
}

}  // namespace
}  // namespace qv
