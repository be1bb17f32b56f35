// The browse protocol of the cards over two recording cards: paging with wrap-around, the
// previous and next buttons of a one-id list, the codes that end a browse with the index and
// those that keep it going, an invalid id, and the swap between the two horse card classes
// in one drawing bracket; and the early-game rules of the horse cards.
#include "screens/CardBrowse.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "engine/Surface.h"
#include "engine/TextCanvas.h"
#include "game/world/GameState.h"
#include "tests/game/GameUiFixture.h"
#include "world/IdTests.h"

namespace {

using namespace qv;

// A card that records its openings and closings, with the drawing lock of the main canvas at
// each of them.
class RecordingCard : public InfoCard {
public:
    // The letter starts each event, which tells the cards apart in the log they share.
    explicit RecordingCard(char name) : name_(name) {}
    // Opening does not ask whether the card is open already, so a refresh is logged as a second
    // open with no close before it.
    void openCard(std::uint32_t id, std::uint32_t flags, std::uint32_t pageMode) override {
        open_ = true;
        lastFlags = flags;
        lastPageMode = pageMode;
        events().push_back(std::string(1, name_) + " open " + std::to_string(id) + lockText());
    }
    void closeCard() override {
        open_ = false;
        events().push_back(std::string(1, name_) + " close" + lockText());
    }
    bool isCardOpen() const override { return open_; }

    // One log for all cards keeps the order of events between them. It outlives a test, so each
    // test that reads it has to clear it first.
    static std::vector<std::string>& events() {
        static std::vector<std::string> list;
        return list;
    }

    std::uint32_t lastFlags = 0;
    std::uint32_t lastPageMode = 0;

private:
    static std::string lockText() {
        // Without a main canvas surface there is no lock to report, and the event is logged as
        // unlocked.
        const Surface* surface = MainCanvas.surface();
        return surface != nullptr && surface->lockCount() > 0 ? " (locked)" : "";
    }
    char name_;
    bool open_ = false;
};

// The cards and lists are globals because the browse is given plain functions, which cannot
// capture a test's own objects. SetUp empties the lists, but lastFlags and lastPageMode stay from
// the browse before.
RecordingCard mainCard('A');
RecordingCard otherCard('O');
std::deque<int> results;
std::vector<std::uint32_t> extras;
std::vector<std::uint32_t> shows;

// Running out of scripted codes answers with close, so a browse that asks more often than planned
// ends instead of going round for ever.
int nextResult() {
    if (results.empty()) return kCardClose;
    const int r = results.front();
    results.pop_front();
    return r;
}

// Ids of one class get the same card object, which is then opened again in place; a change of
// object is what makes the browse swap cards.
InfoCard& horseCardFor(void*, std::uint32_t id) {
    if (isMainHorseId(id)) return mainCard;
    return otherCard;
}

// 0x30 is the mask of the previous and next buttons, cleared for a one-id list. The codes in
// braces end the browse; this kind has three, and -1 fills the fourth place.
const CardKind kTestHorses = {
    [](std::uint32_t id) { return isValidHorseId(id); }, 0x30, {2, 3, 14, -1}, kNoMessage, nullptr, false};
// Its previous and next bits are 0x18. Code 12 is not among the ending codes, so the extra button
// leaves the browse running.
const CardKind kTestStallions = {
    [](std::uint32_t id) { return id < 360; }, 0x18, {2, 6, 13, 14}, kNoMessage, nullptr, true};

class CardBrowseTest : public testing::Test {
protected:
    void SetUp() override {
        RecordingCard::events().clear();
        results.clear();
        extras.clear();
        shows.clear();
    }

    // The codes are loaded before the browse starts, since nextResult takes them from the front
    // one by one. The 2 is the page mode that reaches openCard.
    int browse(const CardKind& kind, std::vector<std::uint16_t> ids, std::uint32_t& index, std::uint32_t flags,
               const std::vector<int>& codes) {
        results.assign(codes.begin(), codes.end());
        const CardBrowse b{&kind, horseCardFor, nullptr, 2, nextResult};
        return browseCards(
            b, static_cast<std::uint32_t>(ids.size()), index, ids.data(), flags,
            [](std::uint32_t id) { shows.push_back(id); }, [](std::uint32_t id) { extras.push_back(id); });
    }
};

TEST_F(CardBrowseTest, PagingWrapsAroundAndTheIndexComesBackWithTheTakeCode) {
    struct Case {
        std::uint32_t start;
        std::vector<int> codes;
        int result;
        std::uint32_t index;
        std::vector<std::uint32_t> shown;
    };
    // Code 1 is next and 0 is previous. In the second case index 0 goes back to 2 and then to 1,
    // showing 12 and 11, and code 2 ends there with index 1.
    const std::vector<Case> cases = {
        {2, {1, 14}, 14, 0, {12, 10}},          // next from the last id is the first
        {0, {0, 0, 2}, 2, 1, {10, 12, 11}},     // previous from the first is the last
        {1, {3}, 3, 1, {11}},                   // a card code of the kind ends the browse
        {0, {11, 7, 14}, 14, 0, {10, 10, 10}},  // codes the kind does not take refresh the card
    };
    for (const Case& c : cases) {
        // Called by hand for each case, as the shown ids of the earlier cases would otherwise pile
        // up in the list compared below.
        SetUp();
        std::uint32_t index = c.start;
        EXPECT_EQ(browse(kTestHorses, {10, 11, 12}, index, 0x3F, c.codes), c.result);
        EXPECT_EQ(index, c.index) << "start " << c.start;
        EXPECT_EQ(shows, c.shown) << "start " << c.start;
        EXPECT_FALSE(mainCard.isCardOpen()) << "the card is closed when the browse ends";
        EXPECT_EQ(mainCard.lastFlags, 0x3Fu) << "a list of several ids keeps previous and next";
        EXPECT_EQ(mainCard.lastPageMode, 2u);
    }
}

TEST_F(CardBrowseTest, AOneIdListHidesPreviousAndNext) {
    std::uint32_t index = 0;
    EXPECT_EQ(browse(kTestHorses, {10}, index, 0xFF, {14}), 14);
    EXPECT_EQ(index, 0u);
    // 0xFF without 0x30 is 0xCF; for the stallions below, 0xFF without 0x18 is 0xE7.
    EXPECT_EQ(mainCard.lastFlags, 0xCFu);
    std::uint32_t stallion = 0;
    browse(kTestStallions, {5}, stallion, 0xFF, {14});
    EXPECT_EQ(mainCard.lastFlags, 0xE7u);
}

TEST_F(CardBrowseTest, BadStartsAndInvalidIdsEndTheBrowseWithoutWritingTheIndex) {
    // With three ids, 3 is the first index out of range. The scripted code 2 is not asked for; the
    // result is 14.
    std::uint32_t index = 3;
    EXPECT_EQ(browse(kTestHorses, {10, 11, 12}, index, 0, {2}), 14);
    EXPECT_TRUE(RecordingCard::events().empty()) << "a start past the count shows nothing";

    index = 0;
    EXPECT_EQ(browse(kTestHorses, {kNoHorse, 11}, index, 0, {2}), 14);
    EXPECT_TRUE(RecordingCard::events().empty()) << "an invalid first id shows nothing";

    index = 0;
    // Next leads to the invalid id, so the browse ends with that 1 and the 2 is left unused. The
    // index still names the last good start, and the card that was open is closed.
    EXPECT_EQ(browse(kTestHorses, {10, kNoHorse}, index, 0, {1, 2}), 1) << "the last result stands";
    EXPECT_EQ(index, 0u);
    EXPECT_FALSE(mainCard.isCardOpen());
}

TEST_F(CardBrowseTest, TheExtraButtonCallsTheCallerAndTheCardStays) {
    std::uint32_t index = 1;
    // Code 12 passes the id shown, 5, to the caller and opens the card again; 13 then ends the
    // browse with the index where it was.
    EXPECT_EQ(browse(kTestStallions, {4, 5}, index, 0, {12, 13}), 13);
    EXPECT_EQ(extras, (std::vector<std::uint32_t>{5}));
    EXPECT_EQ(index, 1u);
    EXPECT_EQ(RecordingCard::events(), (std::vector<std::string>{"A open 5", "A open 5", "A close"}));
}

// Needs the fixture's real canvas, because the events are compared with their lock state.
class HorseCardSwapTest : public qvtest::GameUiFixture {};

TEST_F(HorseCardSwapTest, MixingMainAndOtherHorsesSwapsTheCardsInOneDrawingBracket) {
    start("");
    // This fixture does not share the SetUp of CardBrowseTest, so the log is cleared here.
    RecordingCard::events().clear();
    results.assign({1, 1, 14});
    const CardBrowse b{&kTestHorses, horseCardFor, nullptr, 2, nextResult};
    // 2400 belongs to the other card class and its neighbours to the main one, so each step
    // forward is a swap.
    const std::uint16_t ids[] = {10, 2400, 11};
    std::uint32_t index = 0;
    // The callbacks for a shown id and for the extra button may both be null.
    ASSERT_TRUE(play([&] { EXPECT_EQ(browseCards(b, 3, index, ids, 0, nullptr, nullptr), 14); }));
    // In a swap the old card closes and the new one opens under the same lock; the first opening
    // and the last closing have no partner and run unlocked.
    EXPECT_EQ(RecordingCard::events(),
              (std::vector<std::string>{"A open 10", "A close (locked)", "O open 2400 (locked)", "O close (locked)",
                                        "A open 11 (locked)", "A close"}));
    EXPECT_EQ(index, 2u);
}

TEST(HorseCardRules, TheStableButtonsWaitForTheFourthWeekAndTheWatchButtonForTheThird) {
    struct Case {
        std::uint32_t year, month, week;
        std::uint32_t flags;
        bool watch;
    };
    // Weeks count from 0, so 3 is the fourth. 0xEC0FF is 0xFFFFF without 0x13F00, the bits of the
    // stable buttons; a later month or year lifts the rule even in week 0.
    const Case cases[] = {
        {0, 0, 0, 0xEC0FF, false}, {0, 0, 1, 0xEC0FF, false}, {0, 0, 2, 0xEC0FF, true},
        {0, 0, 3, 0xFFFFF, true},  {0, 1, 0, 0xFFFFF, true},  {1, 0, 0, 0xFFFFF, true},
    };
    for (const Case& c : cases) {
        GameStateLayout::YearCounter::set(gameState().bytes, c.year);
        setCurrentDate(c.month, c.week, 0);
        EXPECT_EQ(activeHorseCardFlags(0xFFFFF), c.flags) << c.year << "/" << c.month << "/" << c.week;
        // Asked separately from the flags: in weeks 0 and 1 the masked flags still hold bit 0x40,
        // yet the watch button is not shown.
        EXPECT_EQ(horseCardShowsWatchButton(0xFFFFF), c.watch) << c.year << "/" << c.month << "/" << c.week;
        // 0xFFFBF lacks only 0x40, and without that bit from the caller no date shows the button.
        EXPECT_FALSE(horseCardShowsWatchButton(0xFFFBF));
    }
    // The game state is global, so the date goes back to the start for the tests that follow.
    GameStateLayout::YearCounter::set(gameState().bytes, 0);
    setCurrentDate(0, 0, 0);
}

}  // namespace
