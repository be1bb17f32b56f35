// The race lists of the horse cards: the scroll bar comes with the entries that do not fit
// and goes when they fit again; the scroll steps, the wheel and their limits; the two-digit
// years of past races.
#include "screens/RaceListPanels.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/world/GameState.h"
#include "ui/ScrollBar.h"

namespace {

using namespace qv;

// What counts is the entries against the rows of the panel: five entries fit the record but not
// the plan, so the same count gives opposite answers for the two.
TEST(RaceListPanels, TheBarIsAttachedOnlyWhileTheEntriesDoNotFit) {
    const std::vector<RaceKey> keys(12, RaceKey::fromData(std::uint16_t{0x1234}));
    struct Case {
        bool record;  // the race record (5 rows) or the plan (4 rows)
        std::uint32_t count;
        bool bar;
    };
    const Case cases[] = {
        {true, 0, false}, {true, 5, false}, {true, 6, true}, {true, 12, true}, {false, 4, false}, {false, 5, true},
    };
    for (const Case& c : cases) {
        HorseRaceRecordList record;
        RestFarmList plan;
        RaceListPanel& panel = c.record ? static_cast<RaceListPanel&>(record) : plan;
        panel.setEntries(5, keys.data(), c.count);
        EXPECT_EQ(panel.hasScrollBar(), c.bar) << (c.record ? "record " : "plan ") << c.count;
        EXPECT_EQ(panel.entryCount(), c.count);
    }
    // Back to what fits: the bar goes; a clear takes everything.
    HorseRaceRecordList record;
    // Six entries bring the bar and five, set on the same panel, must take it away, so setEntries
    // has to cope with a longer list set before.
    record.setEntries(5, keys.data(), 6);
    record.setEntries(5, keys.data(), 5);
    EXPECT_FALSE(record.hasScrollBar());
    // Nine entries put the bar back first, so that its absence below is the work of clearEntries.
    record.setEntries(5, keys.data(), 9);
    record.clearEntries();
    EXPECT_FALSE(record.hasScrollBar());
    EXPECT_EQ(record.entryCount(), 0u);
    EXPECT_EQ(record.topEntry(), 0u);
}

TEST(RaceListPanels, ScrollStepsStopAtBothEnds) {
    const std::vector<RaceKey> keys(12, RaceKey::fromData(std::uint16_t{0x1234}));
    HorseRaceRecordList record;  // 5 rows, 12 entries: the top runs from 0 to 7
    record.setEntries(5, keys.data(), 12);
    struct Step {
        std::uint32_t code;
        bool moved;
        std::uint32_t top;
    };
    // The steps run on one panel, each from the top the last one left. A page is five rows: 1 goes
    // to 6, then 6 + 5 = 11 is held at 12 - 5 = 7 and still counts as moved.
    const Step steps[] = {
        {kScrollLineUp, false, 0},   {kScrollLineDown, true, 1}, {kScrollPageDown, true, 6}, {kScrollPageDown, true, 7},
        {kScrollLineDown, false, 7}, {kScrollPageUp, true, 2},   {kScrollPageUp, true, 0},   {kScrollPageUp, false, 0},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(record.scrollBy(s.code), s.moved) << std::hex << s.code;
        EXPECT_EQ(record.topEntry(), s.top) << std::hex << s.code;
    }
}

TEST(RaceListPanels, TheWheelScrollsByLinesOrByAPage) {
    const std::vector<RaceKey> keys(20, RaceKey::fromData(std::uint16_t{0x1234}));
    struct Case {
        int steps;
        std::int64_t lines;
        std::uint32_t top;  // from 10
    };
    // Negative steps go down, by steps times lines: -2 and 2 give 10 + 4 = 14. Lines of -1 mean a
    // page of five rows, 0 moves nothing, and nine lines down stop at 20 - 5 = 15.
    const Case cases[] = {
        {-1, 1, 11}, {1, 1, 9}, {-1, 5, 15}, {-1, -1, 15}, {1, 3, 7}, {-2, 2, 14}, {1, 0, 10}, {-9, 1, 15},
    };
    for (const Case& c : cases) {
        HorseRaceRecordList record;
        record.setEntries(5, keys.data(), 20);
        record.scrollBy(kScrollPageDown);
        record.scrollBy(kScrollPageDown);
        ASSERT_EQ(record.topEntry(), 10u);
        record.scrollByWheel(c.steps, c.lines);
        EXPECT_EQ(record.topEntry(), c.top) << c.steps << " x " << c.lines;
    }
    HorseRaceRecordList few;
    few.setEntries(5, keys.data(), 3);
    EXPECT_FALSE(few.scrollByWheel(-1, 1)) << "fewer entries than rows ignore the wheel";
}

TEST(RaceListPanels, PastYearsAreTheirLastTwoDigitsWrappingBelowZero) {
    const struct {
        std::uint32_t year, yearsAgo, shown;
    } cases[] = {{0, 0, 0}, {0, 2, 98}, {1, 2, 99}, {5, 2, 3}, {123, 0, 23}, {10000, 1, 99}};
    // A plain unsigned remainder would not do: 0 - 2 wraps to 4294967294, which ends in 94 and not
    // in the 98 expected here.
    for (const auto& c : cases) {
        GameStateLayout::YearCounter::set(gameState().bytes, c.year);
        EXPECT_EQ(raceRecordYear(c.yearsAgo), c.shown) << c.year << " - " << c.yearsAgo;
    }
    // The year lies in the global game state and this test has no fixture to restore it, so it
    // goes back to 0 for whatever runs next.
    GameStateLayout::YearCounter::set(gameState().bytes, 0);
}

}  // namespace
