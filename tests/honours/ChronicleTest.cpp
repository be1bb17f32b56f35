// The chronicle: the ring of 800 entries with its date words and cut texts, the entries a
// finished race writes, and the window's rows, scroll bar and wheel, driven as the player does.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "RaceKeys.h"
#include "engine/GlobalBlocks.h"
#include "honours/ChronicleWindow.h"
#include "honours/world/Chronicle.h"
#include "programme/world/ResultHistory.h"
#include "tests/game/SeasonFixture.h"
#include "tests/support/ListScrolling.h"
#include "tests/support/RaceIds.h"
#include "world/PlayerRecord.h"

namespace qv::test {
namespace {

// Every recorder's text is its message number, so a test reads which entries were written.
std::string chronicleNumberText(MessageNumber message) { return std::to_string(message.number()); }

// Walks the ring from the oldest entry for as many steps as there are entries, so the list runs
// oldest to newest. The modulo carries the walk from index 799 back to 0, and an empty ring gives
// an empty list.
std::vector<std::string> chronicleTexts() {
    std::vector<std::string> texts;
    for (std::uint32_t i = 0; i < chronicleCount(); ++i) {
        texts.emplace_back(chronicleEntryText((chronicleOldestIndex() + i) % kChronicleCapacity));
    }
    return texts;
}

// The base world is set up before the ring is cleared and torn down last. The message source is
// set through a free function and would outlive the test, so TearDown takes it away before the
// world goes.
class ChronicleRing : public SeasonWorldTest {
protected:
    void SetUp() override {
        SeasonWorldTest::SetUp();
        clearChronicle();
        setChronicleMessageSource(chronicleNumberText);
    }
    void TearDown() override {
        setChronicleMessageSource(nullptr);
        SeasonWorldTest::TearDown();
    }
    // Twelve entries make a year: entry 800 gets year 66, month 8. The text goes in through a
    // writable local string because addChronicleEntry may shorten the caller's buffer.
    static void addNumbered(std::uint32_t n) {
        std::string text = "entry " + std::to_string(n);
        addChronicleEntry(n / 12, n % 12, text.data());
    }
};

TEST_F(ChronicleRing, The801stEntryOverwritesTheOldestAndTheCountStays800) {
    // Entries 0 to 799 fill the ring exactly. The next index has then come round to 0, which is
    // also where the oldest entry lies.
    for (std::uint32_t n = 0; n < 800; ++n) addNumbered(n);
    EXPECT_EQ(chronicleCount(), 800u);
    EXPECT_EQ(chronicleNextIndex(), 0u);
    EXPECT_STREQ(chronicleEntryText(chronicleOldestIndex()), "entry 0");
    // Entry 800 lands on index 0 and replaces entry 0. From here the count no longer tells how
    // many entries were ever added, and the oldest entry moves on with the next index.
    addNumbered(800);
    EXPECT_EQ(chronicleCount(), 800u);
    EXPECT_EQ(chronicleNextIndex(), 1u);
    EXPECT_STREQ(chronicleEntryText(0), "entry 800");
    // The window starts at the entry after the newest.
    EXPECT_EQ(chronicleOldestIndex(), 1u);
    EXPECT_STREQ(chronicleEntryText(chronicleOldestIndex()), "entry 1");
    EXPECT_EQ(chronicleEntryYear(0), 800u / 12);
    EXPECT_EQ(chronicleEntryMonth(0), 800u % 12);
    // An index of 800 or more reads the next index.
    EXPECT_STREQ(chronicleEntryText(900), chronicleEntryText(1));
}

TEST_F(ChronicleRing, TextsLongerThan76BytesAreCutInTheCallersBuffer) {
    struct Case {
        const char* what;
        std::size_t length;
        std::size_t stored;
    } const cases[] = {
        {"76 bytes are stored whole", 76, 76},
        {"77 bytes lose the last", 77, 76},
        {"a long text keeps 76", 120, 76},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text(c.length, 'a');
        addChronicleEntry(0, 0, text.data());
        // The cut puts a zero into the caller's own bytes and leaves the string's size alone, so
        // only strlen sees it: of 77 bytes, byte 76 becomes the terminator.
        EXPECT_EQ(std::strlen(text.c_str()), c.stored);
        // Adding 799 modulo 800 steps back one index without going below zero: a next index of 0
        // gives 799, and 1 gives 0. That is the entry just written.
        EXPECT_EQ(std::string(chronicleEntryText((chronicleNextIndex() + 799) % 800)), std::string(c.stored, 'a'));
    }
    // The cut does not look at double-byte characters: the lead byte of one stays alone.
    std::string text(75, 'a');
    // After 75 letters the first lead byte sits at index 75, the last one kept. Its second byte at
    // index 76 gives way to the terminator.
    text += "\x82\xa0\x82\xa0";
    addChronicleEntry(0, 0, text.data());
    EXPECT_EQ(static_cast<unsigned char>(text[75]), 0x82);
    EXPECT_EQ(text[76], 0);
}

// Years wrap at 999 while months stop at 11. Year 1001 is stored as 2 and year 999 as 0, and
// months 12 and 40 both become 11, so a month that is too large does not carry into the year.
TEST_F(ChronicleRing, TheDateWordFoldsYearsAndMonthsIntoItsFields) {
    const struct {
        std::uint32_t year, month, storedYear, storedMonth;
    } cases[] = {{0, 0, 0, 0}, {998, 11, 998, 11}, {999, 3, 0, 3}, {1001, 12, 2, 11}, {5, 40, 5, 11}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        char text[] = "x";
        addChronicleEntry(c.year, c.month, text);
        const std::uint32_t last = (chronicleNextIndex() + 799) % 800;
        EXPECT_EQ(chronicleEntryYear(last), c.storedYear);
        EXPECT_EQ(chronicleEntryMonth(last), c.storedMonth);
        // Entries are 80 bytes apart behind the first four bytes of the block. The written bit is
        // bit 1 of the entry's first byte, hence the mask 3 and the value 2.
        const std::uint8_t* word = ChronologicalDataMem.data() + 4 + last * 80;
        EXPECT_EQ(word[0] & 3, 2);  // the written bit, bit 0 clear
    }
}

TEST_F(ChronicleRing, AnEntryOfADamagedSaveReadsAsATextThatEndsInItsEntry) {
    // With every byte a letter there is no terminator anywhere in the block, so the length of the
    // text must come from a bound in the reader. The last entry is taken because a read running on
    // from it would leave the ring. Its 78 bytes are more than the 76 that a normal write stores.
    std::memset(ChronologicalDataMem.data(), 'z', kChronologicalDataMemSize);
    EXPECT_EQ(std::strlen(chronicleEntryText(799)), 78u);
    // Only the bounds matter for a damaged block: the count may be 800, but the next index must
    // stay below it to be usable as an index.
    EXPECT_LE(chronicleCount(), 800u);
    EXPECT_LT(chronicleNextIndex(), 800u);
}

// --- A finished race ------------------------------------------------------------------------

class ChronicleOfRaces : public ChronicleRing {
protected:
    static constexpr std::uint32_t kWinner = 120;
    void SetUp() override {
        ChronicleRing::SetUp();
        makeHorse(kWinner, 5, 0);
    }
    // The race with its calendar place, a GI.
    static RaceKey g1(std::uint32_t race, std::uint32_t area, std::uint32_t month, std::uint32_t week,
                      std::uint32_t number = 5) {
        // The grade is set before the race is opened. Areas 0 to 2 pass 1 for the fifth argument
        // and area 3, used below for the win abroad, passes 0.
        makeRace(race, kGradeG1);
        return openRace(race, area, month, week, area <= 2 ? 1 : 0, number);
    }
};

TEST_F(ChronicleOfRaces, TheThirdWinOfTheFilliesCrownWritesTheCrownOnce) {
    const RaceKey first = g1(761, 1, 3, 2);
    const RaceKey second = g1(890, 0, 5, 1);
    const RaceKey third = g1(1184, 1, 9, 2);
    // The calendar places given above must produce exactly these keys. If they did not, the
    // silence after two wins would prove nothing, so the test stops here.
    ASSERT_EQ(first, race_key::FilliesFirstLeg);
    ASSERT_EQ(second, race_key::FilliesSecondLeg);
    // The result goes into the history before the race is recorded, because the recorder looks
    // wins up there. Place 0 is the winner and the last argument counts years back, 0 being this
    // year.
    setResultHorseAt(first, 0, kWinner, 0);
    recordRaceInChronicle(kWinner, first);
    setResultHorseAt(second, 0, kWinner, 0);
    recordRaceInChronicle(kWinner, second);
    EXPECT_TRUE(chronicleTexts().empty());
    setResultHorseAt(third, 0, kWinner, 0);
    recordRaceInChronicle(kWinner, third);
    EXPECT_EQ(chronicleTexts(), std::vector<std::string>{"10000"});
}

// A longer streak replaces the shorter text instead of adding to it: four wins of 876 write 10006
// alone. For 637 the fourth win writes nothing at all, not even the text for three.
TEST_F(ChronicleOfRaces, StreaksOfOneRaceWriteThreeOrFourInARow) {
    struct Case {
        const char* what;
        std::uint32_t race;
        std::uint32_t yearsWon;  // the years before this one the horse also won
        std::vector<std::string> texts;
    } const cases[] = {
        // clang-format off
        {"637: two years before", 637, 2, {"10005"}},
        {"637 writes no four in a row", 637, 3, {}},
        {"876: three in a row", 876, 2, {"10005"}},
        {"876: four in a row", 876, 3, {"10006"}},
        {"876: one year before only", 876, 1, {}},
        {"1200 then the spring double", 1200, 2, {"10005"}},
        // clang-format on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs an empty ring and a fresh history. Without this the four wins of 876
        // would still stand when the case with a single earlier win runs, and would make a streak
        // of it.
        SetUp();
        const RaceKey key = g1(c.race, 0, 10, 3);
        // The loop includes year 0, this year's win, so a yearsWon of 2 stores three wins in a
        // row.
        for (std::uint32_t y = 0; y <= c.yearsWon; ++y) setResultHorseAt(key, 0, kWinner, y);
        recordRaceInChronicle(kWinner, key);
        EXPECT_EQ(chronicleTexts(), c.texts);
    }
}

TEST_F(ChronicleOfRaces, ThePlayersFirstWinAndAWinAbroadAreWritten) {
    setHorseOwner(kWinner, kPlayerOwner);
    const RaceKey key = g1(280, 3, 4, 1, 2);
    setResultHorseAt(key, 0, kWinner, 0);
    // The player's counters are raised before the race is recorded, so the recorder finds a total
    // of one win. The expected texts also fix the order in which the two entries are written.
    addPlayerWin();
    addPlayerWinInRace(qvtest::raceNumbered(280));
    recordRaceInChronicle(kWinner, key);
    // The first win and the win abroad; the graded firsts count by the priority table, which
    // this small world has not.
    EXPECT_EQ(chronicleTexts(), (std::vector<std::string>{"10013", "10001"}));
}

TEST_F(ChronicleOfRaces, AHorseOutsideTheMainAndAbroadTablesWritesNothing) {
    const RaceKey key = g1(876, 0, 10, 3);
    // Four wins of race 876 would write 10006 for kWinner, so the empty list comes from the
    // horse's number and not from a missing streak.
    for (std::uint32_t y = 0; y <= 3; ++y) setResultHorseAt(key, 0, 3900, y);
    recordRaceInChronicle(3900, key);
    recordRaceInChronicle(kNoHorse, key);
    EXPECT_TRUE(chronicleTexts().empty());
}

// --- The window -----------------------------------------------------------------------------

using ChronicleWindowTest = SeasonUiTest;

// The window shows 18 rows, so the largest first row is the count less 18, and never below 0. With
// 19 entries a scroll to 5 stops at 1. Each count gets its own window, opened after the entries
// are in.
TEST_F(ChronicleWindowTest, EighteenEntriesHaveNoScrollBarAndNineteenHaveOne) {
    startScreen();
    clearChronicle();
    char text[] = "x";
    for (int i = 0; i < 18; ++i) addChronicleEntry(0, 0, text);
    {
        ChronicleWindow window;
        window.show();
        EXPECT_FALSE(window.hasScrollBar());
        window.scrollTo(5);
        EXPECT_EQ(window.firstRow(), 0u);
        window.hide();
    }
    addChronicleEntry(0, 0, text);
    {
        ChronicleWindow window;
        window.show();
        EXPECT_TRUE(window.hasScrollBar());
        window.scrollTo(5);
        EXPECT_EQ(window.firstRow(), 1u) << "the last page starts at entry 1";
        window.scrollTo(-3);
        EXPECT_EQ(window.firstRow(), 0u);
        window.hide();
    }
}

TEST_F(ChronicleWindowTest, TheRowsMoveByEveryInputOfThePlayer) {
    // Thirty entries, eighteen in view: rows of 24 from (16, 64), the bar at (768, 64); black text.
    // The year stands on the top row and where it changes: the rows compare from their month on.
    const std::vector<Colour> ink = {kNearBlack};
    // Eighteen rows of 24 make the height of 432, which the bar shares. The compared area begins
    // at x 104, to the right of the year.
    const qvtest::ScrolledListLayout list{Rect{104, 64, 664, 432}, 24, 18, Point{768, 64}, 432, Point{400, 30}, ink};
    constexpr std::uint64_t kStart = 1000;
    const std::vector<qvtest::ListStep> steps = qvtest::everyListInput(30, 18, 7);
    startScreen(qvtest::listStepsScript(list, steps, kStart));
    clearChronicle();
    // The years change at entries 12 and 24, so scrolling moves a year text to different rows.
    // Every entry has its own number, which makes a shift of one row visible.
    for (std::uint32_t n = 0; n < 30; ++n) {
        std::string text = "entry " + std::to_string(n);
        addChronicleEntry(n / 12, n % 12, text.data());
    }
    ChronicleWindow window;
    window.show();
    // The check has to finish while the script is still running. A value in the result means that
    // the program ended first.
    const auto ended = runUntilExit([&] { qvtest::checkListRound(headless(), list, steps, kStart, 30); });
    EXPECT_FALSE(ended.has_value()) << "the script ran out";
    window.hide();
}

TEST(ChronicleWheel, RowsFollowTheSystemsLinesPerStep) {
    const struct {
        // A negative step moves down the list, so rows are the steps times the lines with the sign
        // turned. Lines of -1 mean a whole page of 18. The limit of 18 holds for each step and not
        // for the sum: two steps of 40 lines give 36.
        int steps, lines, rows;
    } cases[] = {{-1, 3, 3}, {2, 3, -6}, {-1, 0, 0}, {-1, -1, 18}, {-2, 40, 36}, {1, 18, -18}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.steps << " x " << c.lines);
        EXPECT_EQ(chronicleWheelRows(c.steps, c.lines), c.rows);
    }
}

}  // namespace
}  // namespace qv::test
