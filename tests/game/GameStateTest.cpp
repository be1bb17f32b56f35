/*
 * Checks the game state record both through its accessors and as raw bytes, so that a field which
 * moved would be noticed even if its getter and setter still agreed. The fixture zeroes the one
 * global record before each test; a test then sets values, reads the bytes at fixed offsets and
 * often confirms that the neighbouring bytes kept their content. Much of the rest is about limits:
 * what a setter does with a value or index out of range, and what a getter returns for one. The
 * last two tests cover flags of the player's whereabouts and need no cleared record.
 */
#include "game/world/GameState.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/BitFields.h"
#include "tests/support/RaceIds.h"

namespace qv {
namespace {

// The raw readers below go round the accessors on purpose: offsets are counted in bytes from the
// start of the record, and values of more than one byte are little-endian.
class GameStateTest : public testing::Test {
protected:
    void SetUp() override { std::memset(gameState().bytes, 0, GameStateRecord::kSize); }

    static std::uint8_t byteAt(std::size_t offset) { return gameState().bytes[offset]; }
    static std::uint16_t shortAt(std::size_t offset) {
        return loadLittle<std::uint16_t>(gameState().bytes + offset);
    }
    static std::uint32_t wordAt(std::size_t offset) {
        return loadLittle<std::uint32_t>(gameState().bytes + offset);
    }
    static std::uint32_t dateWord() { return wordAt(4); }

    // Offsets of every byte that differs from a zeroed record.
    static std::vector<std::size_t> changedBytes() {
        // This finds only bytes that are not zero, so the record must have been zeroed before, and
        // a stray write of 0 goes unseen.
        std::vector<std::size_t> changed;
        for (std::size_t i = 0; i < GameStateRecord::kSize; ++i) {
            if (gameState().bytes[i] != 0) changed.push_back(i);
        }
        return changed;
    }
};

// --- Date word -------------------------------------------------------------------------

TEST_F(GameStateTest, DateFieldsPackIntoTheLowByteOfTheDateWord) {
    // The month takes bits 0-3, the week bits 4-5 and the day phase bits 6-7: 0x0B + 0x30 + 0x80
    // is 0xBB.
    setCurrentDate(11, 3, 2);
    EXPECT_EQ(dateWord(), 0x0Bu | (3u << 4) | (2u << 6));
    EXPECT_EQ(currentMonth(), 11u);
    EXPECT_EQ(currentWeek(), 3u);
    EXPECT_EQ(currentDayPhase(), 2u);
    EXPECT_EQ(wordAt(0), 0u);  // the year counter is its own word
}

TEST_F(GameStateTest, OptionBitsSitAtTheirMasks) {
    struct Case {
        void (*set)(std::uint32_t);
        bool (*get)();
        std::uint32_t mask;
    };
    const Case cases[] = {
        {setOptionFlag10, optionFlag10, 0x400},      {setOptionFlag11, optionFlag11, 0x800},
        {setOptionFlag24, optionFlag24, 0x1000000},  {setGameOver, isGameOver, 0x20000},
        {setResumedThisWeek, isResumedThisWeek, 0x40000},
    };
    // Each flag is set in a word of zeros and cleared in a word of ones, so a setter that touched
    // any other bit would fail one of the two comparisons.
    for (const Case& c : cases) {
        storeLittle<std::uint32_t>(gameState().bytes + 4, 0);
        c.set(7);  // any non-zero value is stored as 1
        EXPECT_EQ(dateWord(), c.mask);
        EXPECT_TRUE(c.get());
        storeLittle<std::uint32_t>(gameState().bytes + 4, 0xFFFFFFFFu);
        c.set(0);
        EXPECT_EQ(dateWord(), ~c.mask);
        EXPECT_FALSE(c.get());
    }
}

TEST_F(GameStateTest, AdvancesWrapWithoutCarryingIntoTheNextField) {
    storeLittle<std::uint32_t>(gameState().bytes + 4, 0x01FFFF00u);  // every option bit set
    setCurrentDate(11, 3, 2);
    const std::uint32_t options = dateWord() & ~0xFFu;

    // Each advance wraps its own field and leaves the next one alone: month 11 becomes 0 while the
    // week stays 3. A caller that wants the date to roll over must advance the larger field
    // itself.
    EXPECT_EQ(advanceMonth(), 0u);
    EXPECT_EQ(currentWeek(), 3u);
    EXPECT_EQ(currentDayPhase(), 2u);
    EXPECT_EQ(advanceWeek(), 0u);
    EXPECT_EQ(currentMonth(), 0u);
    // The day phase goes from 2 back to 0, although its two bits could hold a 3.
    EXPECT_EQ(advanceDayPhase(), 0u);
    EXPECT_EQ(currentWeek(), 0u);
    EXPECT_EQ(dateWord() & ~0xFFu, options);

    EXPECT_EQ(advanceMonth(), 1u);
    EXPECT_EQ(advanceWeek(), 1u);
    EXPECT_EQ(advanceDayPhase(), 1u);
}

TEST_F(GameStateTest, YearCounterStopsAtItsLargestValue) {
    EXPECT_EQ(advanceYear(), 1u);
    EXPECT_EQ(currentYear(), 1u);
    // One step below the largest value: the first advance reaches 0xFFFFFFFF and the second stays
    // there. A wrap to 0 would make the game's last year its first again.
    storeLittle<std::uint32_t>(gameState().bytes, 0xFFFFFFFEu);
    EXPECT_EQ(advanceYear(), 0xFFFFFFFFu);
    EXPECT_EQ(advanceYear(), 0xFFFFFFFFu);
    EXPECT_EQ(dateWord(), 0u);
}

TEST_F(GameStateTest, RaceViewSettersRefuseOutOfRangeValuesByStoringZero) {
    setRaceDayView(3);
    EXPECT_EQ(raceDayView(), 3u);
    EXPECT_EQ(dateWord(), 3u << 19);
    setRaceDayView(5);
    EXPECT_EQ(raceDayView(), 0u);

    setRaceScheduleMode(2);
    EXPECT_EQ(dateWord(), 2u << 22);
    // A 3 would fit into bits 22 and 23 but is no valid mode, so the check is on the value and not
    // on the width of the field.
    setRaceScheduleMode(3);
    EXPECT_EQ(raceScheduleMode(), 0u);
    EXPECT_EQ(dateWord(), 0u);

    setRaceProgramMode(2);
    EXPECT_EQ(dateWord(), 2u << 12);
    // Unmasked, 7 << 12 would be 0x7000 and set bit 14, the first programme flag. The comparison
    // leaves out the mode's own bits 12 and 13.
    setRaceProgramMode(7);  // never spills into the programme flags above
    EXPECT_EQ(dateWord() & ~0x3000u, 0u);
}

TEST_F(GameStateTest, RaceProgramFlagsAreThreeBitsFrom14) {
    setRaceProgramFlag(0, 1);
    setRaceProgramFlag(2, 9);
    EXPECT_EQ(dateWord(), (1u << 14) | (1u << 16));
    EXPECT_EQ(raceProgramFlag(0), 1);
    EXPECT_EQ(raceProgramFlag(1), 0);
    EXPECT_EQ(raceProgramFlag(2), 1);
    // A fourth flag would fall on bit 17, which is the game-over bit 0x20000.
    setRaceProgramFlag(3, 1);  // no fourth flag
    EXPECT_EQ(raceProgramFlag(3), 0);
    EXPECT_EQ(dateWord(), (1u << 14) | (1u << 16));
    setRaceProgramFlag(0, 0);
    EXPECT_EQ(dateWord(), 1u << 16);
}

TEST_F(GameStateTest, SavedSeedIsTheWordAt8) {
    setSavedSeed(0x12345678u);
    EXPECT_EQ(wordAt(8), 0x12345678u);
    EXPECT_EQ(savedSeed(), 0x12345678u);
}

// --- Calendar --------------------------------------------------------------------------

TEST_F(GameStateTest, WeekFromNowWrapsAroundTheYear) {
    struct Case {
        std::uint32_t month, week;
        std::int32_t offset;
        std::uint32_t wantMonth, wantWeek;
    };
    // A year has 48 weeks, four to a month, so a date is month * 4 + week, taken modulo 48. For
    // {3, 1, 6}: 13 + 6 = 19, month 4, week 3. For {6, 0, -200}: 24 - 200 = -176, which is 16
    // after adding 192, month 4, week 0. The remainder of a negative number is negative in C++, so
    // it has to be brought back into 0-47. The last case is the smallest 32-bit offset.
    const Case cases[] = {
        {0, 0, -1, 11, 3},  {0, 0, 48, 0, 0},    {5, 2, 48, 5, 2},   {5, 2, 0, 5, 2},
        {11, 3, 1, 0, 0},   {3, 1, 6, 4, 3},     {0, 0, -49, 11, 3}, {6, 0, -200, 4, 0},
        {1, 1, 1000000, 5, 1}, {0, 0, -2147483647 - 1, 4, 0},
    };
    for (const Case& c : cases) {
        setCurrentDate(c.month, c.week, 0);
        // 99 is no valid month or week, so a result that was not written shows up.
        std::uint32_t month = 99, week = 99;
        weekFromNow(c.offset, &month, &week);
        EXPECT_EQ(month, c.wantMonth) << c.month << "/" << c.week << " + " << c.offset;
        EXPECT_EQ(week, c.wantWeek) << c.month << "/" << c.week << " + " << c.offset;
    }
}

// The month decides first and the week only within the same month, so (4, 0) is not before (3, 3).
// An equal date is not before. No year is taken into account.
TEST_F(GameStateTest, DateComparisons) {
    EXPECT_EQ(isDateBefore(2, 3, 3, 0), 1);
    EXPECT_EQ(isDateBefore(3, 0, 3, 1), 1);
    EXPECT_EQ(isDateBefore(3, 1, 3, 1), 0);
    EXPECT_EQ(isDateBefore(3, 2, 3, 1), 0);
    EXPECT_EQ(isDateBefore(4, 0, 3, 3), 0);
    setCurrentDate(6, 2, 1);
    EXPECT_EQ(isDateBeforeNow(6, 1), 1);
    // The current day phase is 1, yet the current week does not count as past: the comparison goes
    // by month and week alone.
    EXPECT_EQ(isDateBeforeNow(6, 2), 0);
    EXPECT_EQ(isDateBeforeNow(5, 3), 1);
}

TEST_F(GameStateTest, SeasonsByMonth) {
    //                                  Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec
    const std::uint32_t season[12] = {3, 3, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3};
    // The shifted seasons differ from the others in two months only: March is still 3 and June
    // still 0, so 0 and 1 each begin a month later.
    const std::uint32_t shifted[12] = {3, 3, 3, 0, 0, 0, 1, 1, 2, 2, 2, 3};
    for (std::uint32_t month = 0; month < 12; ++month) {
        setCurrentDate(month, 0, 0);
        EXPECT_EQ(currentSeason(), season[month]) << month;
        EXPECT_EQ(currentSeasonShifted(), shifted[month]) << month;
    }
}

// --- Track conditions ------------------------------------------------------------------

TEST_F(GameStateTest, TrackCellsLieAt16Plus16DayPlusGroup) {
    // One byte holds the four values of a group on a day, two bits each, from the lowest: weather,
    // extra, turf, dirt. Here 3 + 8 + 16 + 128 is 0x9B at byte 16 + 32 + 5 = 53.
    setGroupWeather(5, 2, 3);
    setGroupConditionExtra(5, 2, 2);
    setGroupTurfGoing(5, 2, 1);
    setGroupDirtGoing(5, 2, 2);
    EXPECT_EQ(byteAt(16 + 32 + 5), 0x03 | (2 << 2) | (1 << 4) | (2 << 6));
    EXPECT_EQ(changedBytes(), std::vector<std::size_t>{53});
    EXPECT_EQ(groupWeather(5, 2), 3u);
    EXPECT_EQ(groupConditionExtra(5, 2), 2u);
    EXPECT_EQ(groupGoing(5, 2, 0), 1u);
    EXPECT_EQ(groupGoing(5, 2, 1), 2u);
    // The last argument picks the surface, 0 for turf and 1 for dirt; any other tested here, 2,
    // gives 0.
    EXPECT_EQ(groupGoing(5, 2, 2), 0u);

    // Group 15 of day 0 is byte 31 and group 0 of day 1 is byte 32: the days follow each other
    // without a gap, so an unchecked group 16 would land in the next day.
    setGroupWeather(15, 0, 1);
    EXPECT_EQ(byteAt(31), 1);
    setGroupWeather(0, 1, 2);
    EXPECT_EQ(byteAt(32), 2);
}

TEST_F(GameStateTest, TrackCellsRefuseBadCellsAndValues) {
    setGroupWeather(16, 0, 1);
    setGroupWeather(0, 3, 1);
    setGroupWeather(0, 0, 4);
    // The extra condition goes up to 2 only, though its two bits could hold this 3.
    setGroupConditionExtra(0, 0, 3);
    setGroupTurfGoing(0, 0, 4);
    setGroupDirtGoing(0, 0, 4);
    EXPECT_TRUE(changedBytes().empty());

    // With every bit set, a getter that read a cell out of range would return 3, so the zeros
    // below show that it was refused.
    std::memset(gameState().bytes, 0xFF, GameStateRecord::kSize);
    EXPECT_EQ(isConditionCell(15, 2), 1);
    EXPECT_EQ(isConditionCell(16, 2), 0);
    EXPECT_EQ(isConditionCell(15, 3), 0);
    EXPECT_EQ(groupWeather(16, 0), 0u);
    EXPECT_EQ(groupDirtGoing(0, 3), 0u);
    EXPECT_EQ(groupGoing(16, 0, 0), 0u);
}

// --- Selections and topic values -------------------------------------------------------

TEST_F(GameStateTest, EventFoalTakesPoniesOrNone) {
    EXPECT_EQ(setEventFoal(2299), 1);
    EXPECT_EQ(shortAt(198), 2299);
    EXPECT_EQ(setEventFoal(2300), 1);
    EXPECT_EQ(eventFoal(), 2300u);
    // A valid foal is chosen first, so that the 2300 after the refused id can only come from the
    // clearing and not from the earlier call.
    EXPECT_EQ(setEventFoal(5), 1);
    EXPECT_EQ(setEventFoal(2301), 0);
    EXPECT_EQ(eventFoal(), 2300u);  // a refused id clears the selection
}

// The none value is one past the last id and passes these checks, so a caller that goes on to use
// a record must rule it out separately.
TEST_F(GameStateTest, IdChecksIncludeTheNoneValue) {
    EXPECT_EQ(isPonyIdOrNone(2300), 1);
    EXPECT_EQ(isPonyIdOrNone(2301), 0);
    EXPECT_EQ(isMareIdOrNone(2466), 1);
    EXPECT_EQ(isMareIdOrNone(2467), 0);
    EXPECT_EQ(isRaceIdOrNone(kNoRace), 1);
    EXPECT_EQ(isRaceIdOrNone(qvtest::raceNumbered(1563)), 0);
}

TEST_F(GameStateTest, HorseOfTheWeekTakesHorsesOrNone) {
    setHorseOfTheWeek(3839);
    EXPECT_EQ(shortAt(246), 3839);
    setHorseOfTheWeek(kNoHorse);
    EXPECT_EQ(horseOfTheWeek(), kNoHorse);
    setHorseOfTheWeek(0x0F01);
    setHorseOfTheWeek(0xFFFF);
    EXPECT_EQ(horseOfTheWeek(), kNoHorse);  // refused: unchanged
    // 0 is a horse like the others; an empty selection has to be compared with kNoHorse.
    setHorseOfTheWeek(0);
    EXPECT_EQ(horseOfTheWeek(), 0u);
}

TEST_F(GameStateTest, TopicIdsAreElevenSignedShortsFrom248) {
    setTopicListId(0, 3840);
    setTopicListId(10, -1);
    // 248 + 2 * 11 is 270, the first memo entry.
    setTopicListId(11, 77);  // ignored: it would reach the memo
    EXPECT_EQ(shortAt(248), 3840);
    EXPECT_EQ(shortAt(268), 0xFFFF);
    EXPECT_EQ(shortAt(270), 0);
    EXPECT_EQ(topicListId(10), -1);
    // An index out of range reads as -1, the same as an entry that holds -1, while an entry of a
    // zeroed record reads as 0.
    EXPECT_EQ(topicListId(11), -1);
    EXPECT_EQ(topicListId(1), 0);
}

TEST_F(GameStateTest, TopicMemoHasOnlyThreeEntries) {
    setTopicMemoHorse(0, 12);
    setTopicMemoHorse(2, -300);
    EXPECT_EQ(shortAt(270), 12);
    EXPECT_EQ(static_cast<std::int16_t>(shortAt(274)), -300);
    EXPECT_EQ(topicMemoHorse(2), -300);
    setTopicMemoHorse(3, 55);
    EXPECT_EQ(topicMemoHorse(3), -1);
    EXPECT_EQ(shortAt(276), 0);  // the first grand-prix name stays untouched
    // 12 fills only the low byte at 270, so 271 stays zero; -300 is 0xFED4 and shows in both 274
    // and 275.
    EXPECT_EQ(changedBytes(), (std::vector<std::size_t>{270, 274, 275}));
}

TEST_F(GameStateTest, EventAndTopicSetsClearExactlyTheirBytes) {
    // A fill other than zero makes each cleared byte visible. The two sets adjoin: the first
    // starts at 92, the second at 180, and the range ends before 196.
    std::memset(gameState().bytes, 0xAB, GameStateRecord::kSize);
    clearEventDoneSet();
    clearEntryTopicSet();
    for (std::size_t i = 0; i < GameStateRecord::kSize; ++i) {
        const bool inSets = i >= 92 && i < 196;
        EXPECT_EQ(byteAt(i), inSets ? 0 : 0xAB) << i;
    }
    EXPECT_EQ(eventDoneSet(), gameState().bytes + 92);
    EXPECT_EQ(entryTopicSet(), gameState().bytes + 180);
}

// --- Grand prix ------------------------------------------------------------------------

TEST_F(GameStateTest, GrandPrixRunnersAndCard) {
    setGrandPrixRunnerName(15, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");  // cut to 18 bytes and the end
    EXPECT_STREQ(grandPrixRunnerName(15), "ABCDEFGHIJKLMNOPQR");
    // The names take 19 bytes each from 276. The last starts at 561 and ends at 579, so one byte
    // more would run into the flags of runner 0 at 580.
    EXPECT_EQ(byteAt(276 + 19 * 15), 'A');
    EXPECT_EQ(byteAt(276 + 19 * 15 + 18), 0);
    EXPECT_EQ(byteAt(580), 0);  // the flags after the names are untouched

    setGrandPrixRunnerAge(3, 5);
    setGrandPrixRunnerSex(3, 1);
    setGrandPrixRunnerForeign(3, 1);
    // The age sits in bits 0-2, the sex in bit 3 and the foreign mark in bit 4, one byte to a
    // runner from 580: 5 + 8 + 16 is 0x1D.
    EXPECT_EQ(byteAt(583), 5 | 0x08 | 0x10);
    EXPECT_EQ(grandPrixRunnerAge(3), 5u);
    EXPECT_EQ(grandPrixRunnerSex(3), 1u);
    EXPECT_EQ(isGrandPrixRunnerForeign(3), 1);

    setGrandPrixCardValue(5, MessageNumber::fromData(5012));
    // The six card values are words from 596, so number 5 is at 596 + 20 and the owner follows
    // directly at 620.
    EXPECT_EQ(wordAt(616), 5012u);
    setGrandPrixWinnerOwner(38);
    EXPECT_EQ(shortAt(620), 38);
    EXPECT_EQ(grandPrixWinnerOwner(), 38u);
}

TEST_F(GameStateTest, GrandPrixIndexesOutOfRange) {
    // The fill would show through a getter that ignored the limit: byte 596, where a flag byte for
    // runner 16 would be, would read as age 1 and foreign.
    std::memset(gameState().bytes, 0x11, GameStateRecord::kSize);
    setGrandPrixRunnerName(16, "X");
    setGrandPrixRunnerAge(16, 1);
    setGrandPrixRunnerSex(16, 1);
    setGrandPrixRunnerForeign(16, 1);
    setGrandPrixCardValue(6, MessageNumber::fromData(1));
    for (std::size_t i = 0; i < GameStateRecord::kSize; ++i) EXPECT_EQ(byteAt(i), 0x11) << i;
    EXPECT_STREQ(grandPrixRunnerName(16), "");
    // An age out of range gives 7, the largest that three bits hold, and not 0 as for the sex and
    // the foreign mark.
    EXPECT_EQ(grandPrixRunnerAge(16), 7u);
    EXPECT_EQ(grandPrixRunnerSex(16), 0u);
    EXPECT_EQ(isGrandPrixRunnerForeign(16), 0);
    EXPECT_EQ(grandPrixCardValue(6), kNoMessage);
}

TEST_F(GameStateTest, GrandPrixNameFromALoadedRecordIsAlwaysEnded) {
    // The bytes are written directly because the setter leaves an end mark. The getter must stop
    // after 18 characters by itself, or the text would run on through the names that follow.
    std::memset(gameState().bytes + 276, 'Z', 19 * 16);  // no end marks anywhere
    EXPECT_EQ(std::strlen(grandPrixRunnerName(0)), 18u);
}

// --- Ancestor numbers ------------------------------------------------------------------

TEST_F(GameStateTest, AncestorNumberBitsRunFromTheHighBit) {
    struct Case {
        std::uint32_t n;
        std::size_t byte;
        std::uint8_t mask;
    };
    // Number n is in byte 652 + n / 8 under the mask 0x80 >> (n % 8). For 511 that is 652 + 63 =
    // 715 and 0x01; for 1 it is the second highest bit of byte 652, as bit 0 belongs to no number.
    const Case cases[] = {{1, 652, 0x40}, {7, 652, 0x01}, {8, 653, 0x80}, {511, 715, 0x01}};
    for (const Case& c : cases) {
        std::memset(gameState().bytes, 0, GameStateRecord::kSize);
        setAncestorNumberUsed(c.n, 1);
        EXPECT_EQ(changedBytes(), std::vector<std::size_t>{c.byte}) << c.n;
        EXPECT_EQ(byteAt(c.byte), c.mask) << c.n;
        EXPECT_EQ(isAncestorNumberUsed(c.n), 1);
        setAncestorNumberUsed(c.n, 0);
        EXPECT_EQ(isAncestorNumberUsed(c.n), 0);
    }
}

// Numbers outside 1-511 count as used, so a search for a free one cannot settle on them, and
// setting them writes nothing.
TEST_F(GameStateTest, AncestorNumbersOutsideTheSetAreUsedAndIgnored) {
    EXPECT_EQ(isValidAncestorNumber(0), 0);
    EXPECT_EQ(isValidAncestorNumber(1), 1);
    EXPECT_EQ(isValidAncestorNumber(511), 1);
    EXPECT_EQ(isValidAncestorNumber(512), 0);
    EXPECT_EQ(isAncestorNumberUsed(0), 1);
    EXPECT_EQ(isAncestorNumberUsed(512), 1);
    setAncestorNumberUsed(0, 1);
    setAncestorNumberUsed(512, 1);  // would be byte 716, the first reserved-name byte
    EXPECT_TRUE(changedBytes().empty());
}

TEST_F(GameStateTest, FirstFreeAncestorNumber) {
    EXPECT_EQ(firstFreeAncestorNumber(), 1u);
    gameState().bytes[652] = 0x80;  // bit 0, never a number, does not count
    EXPECT_EQ(firstFreeAncestorNumber(), 1u);
    setAncestorNumberUsed(1, 1);
    setAncestorNumberUsed(2, 1);
    EXPECT_EQ(firstFreeAncestorNumber(), 3u);
    for (std::uint32_t n = 1; n <= 510; ++n) setAncestorNumberUsed(n, 1);
    EXPECT_EQ(firstFreeAncestorNumber(), 511u);
    setAncestorNumberUsed(511, 1);
    // 0 means that none is left, which is unambiguous because 0 is never a valid number. A caller
    // must test for it before using the result.
    EXPECT_EQ(firstFreeAncestorNumber(), 0u);
}

// --- Reserved names --------------------------------------------------------------------

TEST_F(GameStateTest, ReservedNameBitsRunFromTheHighBit) {
    // Index i is in byte 716 + i / 8, the highest bit first: 247 gives 716 + 30 = 746 and the mask
    // 0x01.
    setReservedNameUsed(0, 1);
    setReservedNameUsed(247, 1);
    EXPECT_EQ(byteAt(716), 0x80);
    EXPECT_EQ(byteAt(746), 0x01);
    EXPECT_EQ(changedBytes(), (std::vector<std::size_t>{716, 746}));
    EXPECT_EQ(isReservedNameUsed(247), 1);
    setReservedNameUsed(247, 0);
    EXPECT_EQ(isReservedNameUsed(247), 0);
}

TEST_F(GameStateTest, ReservedNameIndexesFrom248AreUsedAndIgnored) {
    EXPECT_EQ(isReservedNameIndex(247), 1);
    EXPECT_EQ(isReservedNameIndex(248), 0);
    EXPECT_EQ(isReservedNameUsed(248), 1);
    EXPECT_EQ(isReservedNameUsed(0xFFFFFFFFu), 1);
    setReservedNameUsed(248, 1);  // would be byte 747, the record holder's name
    setReservedNameUsed(255, 1);
    EXPECT_TRUE(changedBytes().empty());
}

TEST_F(GameStateTest, ListFreeReservedNamesOfAGroup) {
    // A group has 62 names and the list is closed by 248, the first index that is no name, so the
    // caller's array needs 63 entries. Group g starts at 62 * g: group 1 covers 62 to 123.
    std::uint16_t out[63];
    EXPECT_EQ(listFreeReservedNames(1, out), 62u);
    for (std::uint32_t k = 0; k < 62; ++k) EXPECT_EQ(out[k], 62 + k);
    EXPECT_EQ(out[62], 248);

    // Group 3 covers 186 to 247. Three used names leave 59: the list opens with 187, passes over
    // 200 between places 12 and 13, and has its end mark at place 59. Index 185 belongs to group 2
    // and must not appear.
    setReservedNameUsed(186, 1);
    setReservedNameUsed(200, 1);
    setReservedNameUsed(247, 1);
    setReservedNameUsed(185, 0);
    EXPECT_EQ(listFreeReservedNames(3, out), 59u);
    EXPECT_EQ(out[0], 187);
    EXPECT_EQ(out[12], 199);
    EXPECT_EQ(out[13], 201);
    EXPECT_EQ(out[58], 246);
    EXPECT_EQ(out[59], 248);
}

TEST_F(GameStateTest, ListFreeReservedNamesOfAFullOrUnknownGroup) {
    std::uint16_t out[63];
    for (std::uint32_t i = 0; i < 62; ++i) setReservedNameUsed(i, 1);
    // The array is reset before each call, so the 248 must have been written by that call. Even an
    // empty list or an unknown group gets its end mark, and a caller may walk the list without
    // looking at the count.
    out[0] = 0;
    EXPECT_EQ(listFreeReservedNames(0, out), 0u);
    EXPECT_EQ(out[0], 248);
    out[0] = 0;
    EXPECT_EQ(listFreeReservedNames(4, out), 0u);
    EXPECT_EQ(out[0], 248);
}

// --- Record holder ---------------------------------------------------------------------

TEST_F(GameStateTest, RecordEarningsIsTheWordAt756) {
    // 131816 needs more than 16 bits, so storing it in a short would lose part of it.
    setRecordEarnings(131816);
    EXPECT_EQ(wordAt(756), 131816u);
    EXPECT_EQ(recordEarnings(), 131816u);
}

TEST(WhereThePlayerIs, PortraitSeasonFlagIsTheFarmScene) {
    EXPECT_EQ(setShiftedSeasonPortraits(1), 1u);
    EXPECT_EQ(isShiftedSeasonPortraits(), 1u);
    setShiftedSeasonPortraits(0);
    EXPECT_EQ(isShiftedSeasonPortraits(), 0u);
}

TEST(WhereThePlayerIs, VersusModeFlag) {
    // This expects the flag to be off at the start, so a test that turns it on has to turn it off
    // again, as the last lines here do.
    EXPECT_EQ(versusModeActive(), 0);
    setVersusModeActive(1);
    EXPECT_EQ(versusModeActive(), 1);
    setVersusModeActive(0);
    EXPECT_EQ(versusModeActive(), 0);
}

}  // namespace
}  // namespace qv
