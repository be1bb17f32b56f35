// The horse cards over the kit's world on the headless window: the stable buttons of the
// first weeks, the race-record panel's rows and scroll bar, the two pages with their lists,
// the pedigree toggle, browsing between the two card classes, the hall-of-fame line and the
// planned races; the race lists moved by every input of the player and the frame of the row
// under the pointer taken away.
#include "screens/HorseCard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "RaceKeys.h"
#include "engine/Screen.h"
#include "engine/Surface.h"
#include "engine/TextCanvas.h"
#include "game/world/GameState.h"
#include "honours/world/HallOfFame.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceKey.h"
#include "programme/world/ResultHistory.h"
#include "screens/Services.h"
#include "tests/game/GameUiFixture.h"
#include "tests/support/GoldenPng.h"
#include "tests/support/ListScrolling.h"
#include "world/CareerFigures.h"
#include "world/EnumerationNames.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/StableSlots.h"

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

// ---- The lists on the card, driven by the player's input ----

namespace {

// The race-record list on the screen: the card's panel at (112, 352), rows from 24 in it, the
// bar at its x 649; text in black.
qvtest::ScrolledListLayout recordListOnScreen() {
    return {Rect{112, 376, 648, 120}, 24, 5, Point{761, 352}, 144, Point{200, 250}, {kBlack}};
}

// The race-plan list: the panel at (312, 200), four rows from 24 in it, the bar at its x 449.
qvtest::ScrolledListLayout planListOnScreen() {
    return {Rect{312, 224, 448, 96}, 24, 4, Point{761, 200}, 120, Point{200, 250}, {kBlack}};
}

// The horse has run these races of this season, in this order, each in a place of its own.
const RaceKey kRecordRaces[] = {race_key::FairyStakes,     race_key::WinterDirt, race_key::TulipSho,
                                race_key::SpringStakes,    race_key::NikkeiSho,  race_key::ColtsFirstLeg,
                                race_key::NewZealandTrophy};

void giveResultsIn(std::uint32_t horse, const RaceKey (&races)[7]) {
    clearHorseLatestResult(horse);
    std::uint32_t place = 0;
    for (RaceKey race : races) {
        RaceKey key = race;
        key.setYear(horseAge(horse));
        // The world's history may have the horse in that race already: it changes places with
        // the horse at the place given, so that it stands in the race once.
        const std::uint32_t already = resultPlaceOf(key, horse, 0);
        if (already < 16 && already != place) setResultHorseAt(key, already, resultHorseAt(key, place, 0), 0);
        setResultHorseAt(key, place, horse, 0);
        setResultPreviousRaceAt(key, place, horseLatestResult(horse), 0);
        setHorseLatestResult(horse, key);
        place = (place + 3) % 10;
    }
}

TEST_F(HorseCardTest, TheCardsRaceListsMoveByEveryInputOfThePlayer) {
    // The seven races the horse has run, its last first, as the record lists them (a name too
    // long for the column by its short name).
    const char* const recordNames[] = {
        "ＮＺＴ４歳Ｓ"_sj,         "皐月賞"_sj,         "日経賞"_sj,
        "スプリングステークス"_sj, "チューリップ賞"_sj, "フェブラリーステークス"_sj,
        "フェアリーステークス"_sj,
    };
    struct Case {
        const char* card;
        bool other;  // the card of an abroad horse
        bool plan;   // the race plan, else the record
    };
    const Case cases[] = {{"active record", false, false}, {"other record", true, false}, {"active plan", false, true}};
    const std::uint64_t kFirstCase = 1000;
    const std::uint64_t kCaseLength = 20 * qvtest::kListStepSpacing;
    std::string script;
    std::vector<std::vector<qvtest::ListStep>> stepsOf;
    for (const Case& c : cases) {
        const qvtest::ScrolledListLayout list = c.plan ? planListOnScreen() : recordListOnScreen();
        const std::uint32_t count = c.plan ? 5 : 7;
        stepsOf.push_back(qvtest::everyListInput(count, list.page, count - list.page));
        const std::uint64_t used = stepsOf.back().size() * qvtest::kListStepSpacing;
        script += qvtest::listStepsScript(list, stepsOf.back(), script.empty() ? kFirstCase : kCaseLength - used);
    }
    start(script);
    const std::uint32_t active = racingHorse();
    ASSERT_NE(active, kNoHorse);
    setHorseStatus(active, HorseStatus::InTraining);
    setDate(1, 0, 0);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.card);
        const qvtest::ScrolledListLayout list = c.plan ? planListOnScreen() : recordListOnScreen();
        const std::uint64_t at = kFirstCase + i * kCaseLength;
        const std::uint32_t horse = c.other ? kFirstAbroadHorseId : active;
        std::uint32_t count = 7;
        if (c.plan) {
            setHorseOwner(horse, kPlayerOwner);
            const std::uint32_t slot = addOwnHorse(horse);
            ASSERT_LT(slot, kStableSlotCount);
            count = 0;
            for (std::uint32_t w = 8; w < 40 && count < 5; ++w) {
                const RaceKey key = makeRaceKey(w / 4, w % 4, 0, 0, 5, horseAge(horse));
                if (isValidRaceKey(key)) setOwnHorsePlannedRace(slot, count++, key);
            }
            ASSERT_EQ(count, 5u);
        } else {
            giveResultsIn(horse, kRecordRaces);
        }
        std::unique_ptr<HorseCardWindow> card;
        if (c.other) {
            card = std::make_unique<OtherHorseCardWindow>();
        } else {
            card = std::make_unique<ActiveHorseCardWindow>();
        }
        ASSERT_TRUE(play([&] { card->openCard(horse, kAllButtons, 0); }));
        qvtest::ListRowsSeen seen;
        ASSERT_TRUE(seen.note(list, 0, count));
        if (!c.plan) {
            for (int r = 0; r < 5; ++r) EXPECT_TRUE(qvtest::listShowsText(284, 380 + 24 * r, recordNames[r]));
        }
        ASSERT_TRUE(play([&] { qvtest::checkListSteps(headless(), list, stepsOf[i], at, count, seen); }));
        if (!c.plan) {
            // Left at the end: the first two races at the foot.
            for (int r = 0; r < 5; ++r) EXPECT_TRUE(qvtest::listShowsText(284, 380 + 24 * r, recordNames[r + 2]));
        }
        card->closeCard();
        if (i + 1 < std::size(cases)) {
            ASSERT_TRUE(play([&] { qvtest::playInputUntil(headless(), at + kCaseLength - 200); }));
        }
    }
}

}  // namespace

namespace {

// The rows of a list whose edges carry the blue frame of the row under the pointer.
std::vector<std::uint32_t> framedListRows(const qvtest::ScrolledListLayout& list) {
    std::vector<std::uint32_t> framed;
    for (std::uint32_t r = 0; r < list.page; ++r) {
        const Rect row = qvtest::listRowRect(list, r);
        bool edges = true;
        for (int y = row.y; y < row.y + row.h; ++y) {
            for (int x : {row.x, row.x + 1, row.x + row.w - 2, row.x + row.w - 1}) {
                edges = edges && qvtest::screenPixel(x, y) == kRoyalBlue;
            }
        }
        if (edges) framed.push_back(r);
    }
    return framed;
}

TEST_F(HorseCardTest, TheFrameOfTheRowUnderThePointerLeavesNothingBehind) {
    // The pointer over the lists of the card, step by step, with the row framed after each step
    // (-1: none) and the list's top row then.
    struct Step {
        const char* what;
        const char* lines;
        bool plan;
        int framed;
        std::uint32_t top;
    };
    const Step steps[] = {
        {"the first row", "move 300 388", false, 0, 0},
        {"the second row", "move 300 412", false, 1, 0},
        {"the third row", "move 500 436", false, 2, 0},
        {"the last row", "move 700 484", false, 4, 0},
        {"off the rows onto the card", "move 200 250", false, -1, 0},
        {"back onto a row", "move 300 460", false, 3, 0},
        {"onto the bar", "move 769 420", false, -1, 0},
        {"a row, then out of the window", "move 300 412\nwait 200\nmove 900 300", false, -1, 0},
        {"a row, then the panel's heading", "move 300 388\nwait 200\nmove 300 360", false, -1, 0},
        {"a row, and the wheel down", "move 300 412\nwait 200\nwheel -1", false, 1, 2},
        {"off the rows after the wheel", "move 200 250", false, -1, 2},
        {"a row, and the arrow up clicked twice", "move 300 412\nwait 200\nclick 769 360\nwait 100\nclick 769 360",
         false, -1, 0},
        {"a row clicked and its race window closed", "move 300 436\nwait 200\nclick 300 436\nwait 1500\nrclick 200 250",
         false, -1, 0},
        {"a planned race", "move 400 236", true, 0, 0},
        {"the next planned race", "move 400 260", true, 1, 0},
        {"off the plan", "move 400 330", true, -1, 0},
        {"a planned race clicked and its race window closed",
         "move 400 284\nwait 200\nclick 400 284\nwait 1500\nrclick 200 250", true, -1, 0},
    };
    constexpr std::uint64_t kFirst = 1000;
    constexpr std::uint64_t kSpacing = 2500;
    std::string script = "wait " + std::to_string(kFirst) + "\n";
    for (const Step& s : steps) {
        // The step's own waits are part of its spacing.
        std::uint64_t took = 0;
        for (const char* w = std::strstr(s.lines, "wait "); w != nullptr; w = std::strstr(w + 5, "wait ")) {
            took += std::strtoull(w + 5, nullptr, 10);
        }
        script += std::string(s.lines) + "\nwait " + std::to_string(kSpacing - took) + "\n";
    }
    start(script);
    const std::uint32_t horse = racingHorse();
    ASSERT_NE(horse, kNoHorse);
    setHorseStatus(horse, HorseStatus::InTraining);
    setDate(1, 0, 0);
    setHorseOwner(horse, kPlayerOwner);
    const std::uint32_t slot = addOwnHorse(horse);
    ASSERT_LT(slot, kStableSlotCount);
    std::uint32_t planned = 0;
    for (std::uint32_t w = 8; w < 40 && planned < 5; ++w) {
        const RaceKey key = makeRaceKey(w / 4, w % 4, 0, 0, 5, horseAge(horse));
        if (isValidRaceKey(key)) setOwnHorsePlannedRace(slot, planned++, key);
    }
    giveResultsIn(horse, kRecordRaces);
    ActiveHorseCardWindow card;
    ASSERT_TRUE(play([&] { card.openActiveHorseCard(horse, kAllButtons, 0); }));
    const qvtest::ScrolledListLayout record = recordListOnScreen();
    const qvtest::ScrolledListLayout plan = planListOnScreen();
    const std::vector<Colour> recordAtFirst = qvtest::screenPixels(record.rows);
    const std::vector<Colour> planAtFirst = qvtest::screenPixels(plan.rows);
    qvtest::ListRowsSeen seen;
    ASSERT_TRUE(seen.note(record, 0, 7));
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const Step& s = steps[i];
        SCOPED_TRACE(s.what);
        ASSERT_TRUE(play([&] { qvtest::playInputUntil(headless(), kFirst + (i + 1) * kSpacing - 100); }));
        const qvtest::ScrolledListLayout& list = s.plan ? plan : record;
        const std::vector<std::uint32_t> framed =
            s.framed < 0 ? std::vector<std::uint32_t>{}
                         : std::vector<std::uint32_t>{static_cast<std::uint32_t>(s.framed)};
        EXPECT_EQ(framedListRows(list), framed);
        EXPECT_EQ(framedListRows(s.plan ? record : plan), std::vector<std::uint32_t>{}) << "the other list";
        EXPECT_TRUE(seen.showsFrom(record, s.plan ? 0 : s.top, 7));
        if (s.top != 0) continue;
        // Every row but the framed one as it was before the pointer came.
        for (const bool isPlan : {false, true}) {
            const qvtest::ScrolledListLayout& rows = isPlan ? plan : record;
            const std::vector<Colour>& atFirst = isPlan ? planAtFirst : recordAtFirst;
            const std::vector<Colour> now = qvtest::screenPixels(rows.rows);
            for (std::uint32_t r = 0; r < rows.page; ++r) {
                if (isPlan == s.plan && static_cast<int>(r) == s.framed) continue;
                const auto from = static_cast<std::ptrdiff_t>(r) * rows.rows.w * rows.rowHeight;
                const auto to = from + rows.rows.w * rows.rowHeight;
                EXPECT_TRUE(std::equal(now.begin() + from, now.begin() + to, atFirst.begin() + from))
                    << "row " << r << " at y " << rows.rows.y + 24 * static_cast<int>(r);
            }
        }
    }
    card.closeActiveHorseCard();
}

}  // namespace

namespace {

TEST_F(HorseCardTest, AButtonPressedRightAfterTheRowsLeavesNoFrameUnderWhatItOpens) {
    // The pointer rests on the first 戦績 row until it is framed, then jumps onto a button of the
    // card and presses it at once, before a tick finds it off the rows; the frame is written
    // while the window the button opens is up.
    struct Case {
        const char* what;
        const char* frame;
        const char* press;
        const char* close;
    };
    const Case cases[] = {
        {"ローテ", "rotation_up", "click 700 52", "rclick 400 60\nwait 500\nkey esc"},
        {"メモ", "memo_up", "click 44 484", "rclick 400 60\nwait 500\nkey esc"},
    };
    constexpr std::uint64_t kFirst = 1000;
    constexpr std::uint64_t kSpacing = 6000;
    std::string script = "wait " + std::to_string(kFirst) + "\n";
    for (const Case& c : cases) {
        script += std::string("move 300 388\nwait 300\n") + c.press + "\nwait 1500\nframe " + c.frame + "\nwait 200\n" +
                  c.close + "\nwait " + std::to_string(kSpacing - 2500) + "\n";
    }
    start(script);
    const std::uint32_t horse = racingHorse();
    ASSERT_NE(horse, kNoHorse);
    setHorseStatus(horse, HorseStatus::InTraining);
    setDate(1, 6, 0);
    setHorseOwner(horse, kPlayerOwner);
    ASSERT_LT(addOwnHorse(horse), kStableSlotCount);
    giveResultsIn(horse, kRecordRaces);
    ActiveHorseCardWindow card;
    ASSERT_TRUE(play([&] { card.openActiveHorseCard(horse, kAllButtons, 0); }));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        ASSERT_TRUE(play([&] { qvtest::playInputUntil(headless(), kFirst + (i + 1) * kSpacing - 100); }));
    }
    card.closeActiveHorseCard();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qvtest::Rgb555Image frame;
        ASSERT_TRUE(qvtest::readRgb555Png(outDir() + "/" + c.frame + ".png", frame));
        // The first row's right edge, below the menu bar.
        int framed = 0;
        for (int y = 376; y < 400; ++y) framed += (frame.at(759, y + 20) & 0x7FFF) == (kRoyalBlue & 0x7FFF) ? 1 : 0;
        EXPECT_EQ(framed, 0);
    }
}

}  // namespace
