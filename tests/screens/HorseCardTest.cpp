// The horse cards over the kit's world on the headless window: the stable buttons of the
// first weeks, the race-record panel's rows and scroll bar, the two pages with their lists,
// the pedigree toggle, browsing between the two card classes, the hall-of-fame line and the
// planned races.
#include "screens/HorseCard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Screen.h"
#include "game/world/GameState.h"
#include "honours/world/HallOfFame.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceKey.h"
#include "programme/world/ResultHistory.h"
#include "screens/Services.h"
#include "tests/game/GameUiFixture.h"
#include "world/CareerFigures.h"
#include "world/EnumerationNames.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"

namespace {

using namespace qv;
using namespace plat::literals;

constexpr std::uint32_t kAllButtons = 0xFFFFF;

bool visible(const HorseCardWindow& card, std::uint32_t id) {
    const ButtonBase* b = card.cardButton(id);
    return b != nullptr && b->isControlVisible();
}

// A main-table horse in racing, of three or more, from the first one on.
std::uint32_t racingHorse(std::uint32_t from = 0) {
    for (std::uint32_t h = from; h < kFirstAbroadHorseId; ++h) {
        if (isHorseRetired(h) == 0 && horseAge(h) >= 3) return h;
    }
    return kNoHorse;
}

// The new game's history holds no race yet: the horse gets n results of this season, one a
// week in races of the calendar, each linked to the one before.
void giveResults(std::uint32_t horse, std::uint32_t n) {
    clearHorseLatestResult(horse);
    std::uint32_t given = 0;
    for (std::uint32_t w = 0; w < 48 && given < n; ++w) {
        for (std::uint32_t number = 0; number < 12; ++number) {
            const RaceKey key = makeRaceKey(w / 4, w % 4, 0, 0, number, horseAge(horse));
            if (!isCareerRaceKey(key)) continue;
            const std::uint32_t place = given % 5;
            setResultHorseAt(key, place, horse, 0);
            setResultPreviousRaceAt(key, place, horseLatestResult(horse), 0);
            setHorseLatestResult(horse, key);
            ++given;
            break;
        }
    }
    ASSERT_EQ(tallyHorseResults(horse, nullptr, nullptr, nullptr, nullptr, nullptr), n);
}

void setDate(std::uint32_t year, std::uint32_t month, std::uint32_t week) {
    GameStateLayout::YearCounter::set(gameState().bytes, year);
    setCurrentDate(month, week, 0);
}

class HorseCardTest : public qvtest::GameUiFixture {};

TEST_F(HorseCardTest, TheStableButtonsStayHiddenInTheFirstThreeWeeks) {
    start("");
    const std::uint32_t horse = racingHorse();
    ASSERT_NE(horse, kNoHorse);
    setHorseOwner(horse, kPlayerOwner);
    setHorseStatus(horse, HorseStatus::InTraining);
    const std::uint32_t earlyHidden[] = {264, 265, 266, 267, 268, 269, 272};
    struct Case {
        std::uint32_t year, month, week;
        bool stable;  // 264, 266, 268, 269 (their only other condition is the player's horse)
        bool watch;
    };
    const Case cases[] = {
        {0, 0, 0, false, false},
        {0, 0, 2, false, true},
        {0, 0, 3, true, true},
        {1, 0, 0, true, true},
    };
    for (const Case& c : cases) {
        setDate(c.year, c.month, c.week);
        ActiveHorseCardWindow card;
        ASSERT_TRUE(play([&] { card.openActiveHorseCard(horse, kAllButtons, 0); }));
        for (std::uint32_t id : {264u, 266u, 268u, 269u}) {
            EXPECT_EQ(visible(card, id), c.stable) << id << " in week " << c.month * 4 + c.week;
        }
        if (!c.stable) {
            for (std::uint32_t id : earlyHidden) EXPECT_FALSE(visible(card, id)) << id;
        }
        EXPECT_EQ(visible(card, 262), c.watch);
        EXPECT_TRUE(visible(card, 273)) << "the caller's own buttons have no early rule";
        card.closeActiveHorseCard();
    }
    // Another owner's horse never shows the talks with the trainer.
    setHorseOwner(horse, 0);
    ActiveHorseCardWindow card;
    ASSERT_TRUE(play([&] { card.openActiveHorseCard(horse, kAllButtons, 0); }));
    for (std::uint32_t id = 264; id <= 272; ++id) EXPECT_FALSE(visible(card, id)) << id;
    EXPECT_TRUE(visible(card, 263));
    card.closeActiveHorseCard();
    setDate(0, 0, 0);
}

TEST_F(HorseCardTest, TheRecordPanelShowsFiveRowsAndAScrollBarFromSixResults) {
    start("");
    const std::uint32_t horse = racingHorse();
    ASSERT_NE(horse, kNoHorse);
    struct Case {
        std::uint32_t results;
        bool bar;
    };
    const Case cases[] = {{0, false}, {5, false}, {6, true}, {12, true}};
    for (const Case& c : cases) {
        giveResults(horse, c.results);
        ActiveHorseCardWindow card;
        ASSERT_TRUE(play([&] { card.openActiveHorseCard(horse, kAllButtons, 0); }));
        const HorseRaceRecordList* list = card.recordList();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->layout().rows, 5u);
        EXPECT_EQ(list->entryCount(), c.results);
        EXPECT_EQ(list->hasScrollBar(), c.bar) << c.results << " results";
        card.closeActiveHorseCard();
    }
}

TEST_F(HorseCardTest, PageOneTakesTheListsAwayAndPageZeroBringsThemBackFilled) {
    start("");
    const std::uint32_t horse = racingHorse();
    ASSERT_NE(horse, kNoHorse);
    giveResults(horse, 3);
    ActiveHorseCardWindow card;
    ASSERT_TRUE(play([&] { card.openActiveHorseCard(horse, kAllButtons, 0); }));
    EXPECT_EQ(card.recordList()->entryCount(), 3u);
    EXPECT_TRUE(card.isListAttached(card.recordList()));
    EXPECT_TRUE(card.isListAttached(card.planList()));

    ASSERT_TRUE(play([&] { card.switchPage(1); }));
    EXPECT_EQ(horseCardPage(), 1u);
    EXPECT_FALSE(card.isListAttached(card.recordList()));
    EXPECT_FALSE(card.isListAttached(card.planList()));
    EXPECT_EQ(card.recordList()->entryCount(), 0u);
    EXPECT_TRUE(card.cardButton(257)->isControlVisible());

    // A click in the pedigree area flips the names to blood lines and back.
    EventRecord click;
    click.type = kEventLeftButton;
    click.code = card.id;
    click.x = 300;
    click.y = 300;
    ASSERT_TRUE(play([&] { card.onEvent(click); }));
    EXPECT_EQ(horseCardPedigreeToggle(), 1u);
    ASSERT_TRUE(play([&] { card.switchPage(1); }));  // the page shown: nothing happens
    EXPECT_EQ(horseCardPedigreeToggle(), 1u);

    ASSERT_TRUE(play([&] { card.switchPage(0); }));
    EXPECT_TRUE(card.isListAttached(card.recordList()));
    EXPECT_EQ(card.recordList()->entryCount(), 3u);
    ASSERT_TRUE(play([&] { card.onEvent(click); }));
    EXPECT_EQ(horseCardPedigreeToggle(), 1u) << "page 0 has no pedigree to flip";
    card.closeActiveHorseCard();

    // A new card starts with the ancestors' names; the page is kept for it (mode 2).
    OtherHorseCardWindow other;
    EXPECT_EQ(horseCardPedigreeToggle(), 0u);
    ASSERT_TRUE(play([&] { other.openCard(kFirstAbroadHorseId, kAllButtons, 2); }));
    EXPECT_EQ(horseCardPage(), 0u);
    EXPECT_TRUE(other.isListAttached(other.recordList()));
    other.closeCard();
}

// ---- Browsing over real cards ----

struct Shown {
    char kind;  // 'A' active, 'O' other
    std::uint32_t horse;
    bool previous, next;
    int openCards;
};
std::vector<Shown> shownCards;
std::vector<int> answers;

int countOpenHorseCards(Screen& screen) {
    int n = 0;
    for (ScreenWindow* w = screen.topWindow; w != nullptr; w = w->windowBelow()) {
        if (dynamic_cast<HorseCardWindow*>(Window::fromScreenWindow(w)) != nullptr) ++n;
    }
    return n;
}

int recordAndAnswer() {
    Screen* screen = screenOfWindow(mainWindowHandle());
    auto* card = dynamic_cast<HorseCardWindow*>(Window::fromScreenWindow(screen->topWindow));
    if (card == nullptr) return kCardClose;
    const char kind = dynamic_cast<ActiveHorseCardWindow*>(card) != nullptr ? 'A' : 'O';
    shownCards.push_back({kind, card->shownHorse(), visible(*card, 260), visible(*card, 261), countOpenHorseCards(*screen)});
    if (answers.empty()) return kCardClose;
    const int a = answers.front();
    answers.erase(answers.begin());
    return a;
}

TEST_F(HorseCardTest, BrowsingPagesThroughBothCardClassesAndWrapsAround) {
    start("");
    const std::uint16_t active = static_cast<std::uint16_t>(racingHorse());
    const std::uint16_t second = static_cast<std::uint16_t>(racingHorse(active + 1u));
    ASSERT_NE(second, kNoHorse);
    const std::uint16_t abroad = kFirstAbroadHorseId;
    ASSERT_TRUE(isValidHorseId(abroad));

    // One horse: no previous or next, whatever the flags.
    shownCards.clear();
    answers = {14};
    std::uint32_t index = 0;
    ASSERT_TRUE(play([&] { EXPECT_EQ(browseHorseCards(recordAndAnswer, 1, &index, &active, 0x3F, nullptr), 14); }));
    ASSERT_EQ(shownCards.size(), 1u);
    EXPECT_FALSE(shownCards[0].previous);
    EXPECT_FALSE(shownCards[0].next);
    EXPECT_EQ(index, 0u);

    // Three: next, next wraps to the first, previous back to the last; one card at a time.
    const std::uint16_t ids[] = {active, abroad, second};
    shownCards.clear();
    answers = {1, 1, 1, 0, 3};
    index = 0;
    ASSERT_TRUE(play([&] { EXPECT_EQ(browseHorseCards(recordAndAnswer, 3, &index, ids, 0x3F, nullptr), 3); }));
    const std::string kinds = [] {
        std::string s;
        for (const Shown& s1 : shownCards) s += s1.kind;
        return s;
    }();
    EXPECT_EQ(kinds, "AOAAA");
    ASSERT_EQ(shownCards.size(), 5u);
    EXPECT_EQ(shownCards[3].horse, active) << "next from the last id is the first";
    EXPECT_EQ(shownCards[4].horse, second) << "previous from the first is the last";
    EXPECT_EQ(index, 2u);
    for (const Shown& s : shownCards) {
        EXPECT_TRUE(s.previous && s.next);
        EXPECT_EQ(s.openCards, 1) << "the other class's card is closed";
    }
    EXPECT_EQ(countOpenHorseCards(*screenOfWindow(mainWindowHandle())), 0);
}

TEST_F(HorseCardTest, TheHallOfFameLineNamesTheFirstCategorysYears) {
    start("");
    initHallOfFame();
    setDate(5, 0, 0);
    const std::uint32_t horse = 7;
    char line[160];
    hallOfFameLineText(horse, line);
    EXPECT_STREQ(line, "") << "no entry, no line";

    setHallOfFameSlot(1, 0, horse);
    setHallOfFameSlot(1, 2, horse);
    setHallOfFameSlot(4, 0, horse);
    hallOfFameLineText(horse, line);
    // The literal on a line of its own: Clang 14 crashes on it inside the string's expression.
    const char* const years = "05、03年  "_sj;
    const std::string expected = std::string(years) + awardTitleName(1);
    EXPECT_EQ(std::string(line), expected);

    // A year before the century wraps to two digits.
    initHallOfFame();
    setHallOfFameSlot(0, 1, horse);
    setDate(100, 0, 0);
    hallOfFameLineText(horse, line);
    EXPECT_EQ(std::string(line), std::string("99年  "_sj.c_str()) + awardTitleName(0));
    initHallOfFame();
    setDate(0, 0, 0);
}

TEST_F(HorseCardTest, PlannedRacesAreTheNextRaceOfAnotherOwnersHorseAndNoneWhileResting) {
    start("");
    const std::uint32_t horse = racingHorse();
    ASSERT_NE(horse, kNoHorse);
    ASSERT_FALSE(isPlayersHorse(horse));
    setHorseStatus(horse, HorseStatus::InTraining);  // in training, whatever the world has it do
    RaceKey next = kNoRaceKey;
    for (std::uint32_t number = 0; number < 12 && !isValidRaceKey(next); ++number) {
        next = makeRaceKey(3, 0, 0, 0, number, horseAge(horse));
    }
    ASSERT_TRUE(isValidRaceKey(next));
    setHorseNextRace(horse, next, 1);
    RaceKey keys[2 * kPlannedRaceSlots];
    EXPECT_EQ(collectPlannedRaces(horse, keys), 1u);
    EXPECT_EQ(keys[0], horseNextRace(horse));
    for (std::uint32_t i = 1; i <= kPlannedRaceSlots; ++i) EXPECT_EQ(keys[i], kNoRaceKey) << i;
    const HorseStatus status = horseStatus(horse);
    setHorseStatus(horse, HorseStatus::Resting);
    EXPECT_EQ(collectPlannedRaces(horse, keys), 0u);
    EXPECT_EQ(keys[0], kNoRaceKey);
    setHorseStatus(horse, status);
}

}  // namespace

namespace {

TEST_F(HorseCardTest, ARightClickOrTheCloseButtonEndsTheCardWithClose) {
    struct Case {
        const char* step;
        int result;
    };
    const Case cases[] = {
        {"rclick 400 100", kCardClose},  // on the card
        {"rclick 400 300", kCardClose},  // on the list of planned races
        {"click 756 28", kCardClose},    // 259
        {"click 756 156", kCardNext},    // 261
    };
    std::string script;
    for (const Case& c : cases) script += std::string("wait 500\n") + c.step + "\n";
    start(script);
    const std::uint32_t horse = racingHorse();
    for (const Case& c : cases) {
        ActiveHorseCardWindow card;
        int result = -1;
        ASSERT_TRUE(play([&] {
            card.openActiveHorseCard(horse, 0x3B, 0);
            result = runModal(mainWindowHandle());
        })) << c.step;
        EXPECT_EQ(result, c.result) << c.step;
        card.closeActiveHorseCard();
    }
}

}  // namespace
