// The race-day views on the game's window: the odds board's page button comes only with a
// large field, the horse cards' wheel stops at either end of the page and the page moves by
// every input of the player, and the course map closes at a click or by itself after three
// seconds.
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/Fonts.h"
#include "game/world/GameState.h"
#include "programme/world/RaceOpenTable.h"
#include "programme/world/RaceTracks.h"
#include "programme/world/ResultHistory.h"
#include "programme/world/WeeklyRaceSlots.h"
#include "raceday/RaceDayViews.h"
#include "raceday/world/RaceCard.h"
#include "tests/raceday/AfterRaceFixture.h"
#include "tests/support/GoldenPng.h"
#include "tests/support/ListScrolling.h"
#include "ui/Popup.h"
#include "world/HorseId.h"
#include "world/HorseRecords.h"

namespace qv::test {
namespace {

using RaceDayViewsTest = AfterRaceFixture;

qvtest::Rgb555Image frameOf(const std::string& folder, const std::string& name) {
    qvtest::Rgb555Image image;
    EXPECT_TRUE(qvtest::readRgb555Png(folder + "/" + name + ".png", image)) << name;
    return image;
}

bool hasChild(const Window& window, std::uint16_t id) {
    for (const Control* c = window.firstChild; c != nullptr; c = c->next) {
        if (c->id == id) return true;
    }
    return false;
}

TEST_F(RaceDayViewsTest, TheOddsBoardHasItsPageButtonOnlyAboveEightRunners) {
    startWorld();
    const RaceKey key = homeRace(3, [](RaceId) { return true; });
    for (const std::uint32_t n : {5u, 8u, 9u, 16u}) {
        SCOPED_TRACE("runners " + std::to_string(n));
        bookRace(key, n);
        OddsBoardView view;
        view.show();
        EXPECT_EQ(hasChild(view, 768), n > 8);
        view.hide();
        EXPECT_FALSE(hasChild(view, 768)) << "the button goes with the view";
    }
}

TEST_F(RaceDayViewsTest, TheHorseCardsWheelStopsAtEitherEndOfThePage) {
    startWorld();
    bookRace(homeRace(3, [](RaceId) { return true; }), 12);
    raceday::HorseCardView view;
    view.show();
    const auto turn = [&view](int steps) {
        EventRecord e;
        e.type = kEventWheel;
        e.code = view.id;
        e.wheelSteps = static_cast<std::int16_t>(steps);
        view.onEvent(e);
        return view.pageScroll();
    };
    EXPECT_EQ(turn(1), 0u) << "upward at the top";
    EXPECT_EQ(turn(-1), 32u);
    for (int i = 0; i < 30; ++i) turn(-1);
    EXPECT_EQ(view.pageScroll(), 616u) << "the last viewport of the page";
    EXPECT_EQ(turn(-1), 616u) << "downward at the bottom";
    EXPECT_EQ(turn(1), 584u);
    view.hide();
}

TEST_F(RaceDayViewsTest, TheHorseCardsPageMovesByEveryInputOfThePlayer) {
    // The viewport (16, 104, 680, 408) over the page of 1024 rows, its bar at (696, 104): an arrow
    // moves 8 rows, the track 16, a wheel notch 32, and the thumb to either end 616. The page is
    // a picture: compared by its every pixel in strips of 8 rows.
    const qvtest::ScrolledListLayout page{Rect{16, 104, 680, 408}, 8, 51, Point{696, 104}, 408, Point{750, 60}, {}};
    const std::vector<qvtest::ListStep> steps = {
        {qvtest::ListInput::ArrowDown, 1},
        {qvtest::ListInput::ArrowUp, 0},
        {qvtest::ListInput::TrackBelowThumb, 2},
        {qvtest::ListInput::TrackAboveThumb, 0},
        {qvtest::ListInput::WheelDownOverRows, 4},
        {qvtest::ListInput::WheelUpOverRows, 0},
        {qvtest::ListInput::WheelDownOverBar, 4},
        {qvtest::ListInput::WheelUpOverBar, 0},
        {qvtest::ListInput::ThumbDownFromTheTop, 77},
        {qvtest::ListInput::ThumbUpFromTheBottom, 0},
        {qvtest::ListInput::ArrowDownHeld, 7},
    };
    constexpr std::uint64_t kStart = 1000;
    startWorld(qvtest::listStepsScript(page, steps, kStart));
    bookRace(homeRace(3, [](RaceId) { return true; }), 12);
    raceday::HorseCardView view;
    ASSERT_TRUE(play([&] { view.show(); }));
    qvtest::ListRowsSeen seen;
    // Strips of the page's white margins look alike: what the page shows at first is noted all
    // the same.
    static_cast<void>(seen.note(page, 0, 128));
    ASSERT_TRUE(play([&] { qvtest::checkListSteps(headless(), page, steps, kStart, 128, seen); }));
    view.hide();
}

TEST_F(RaceDayViewsTest, TheHorseCardsTipstersPickByTheFieldSize) {
    startWorld();
    bookRace(homeRace(3, [](RaceId) { return true; }), 6);
    setHorseCardPagesDrawn(0);
    raceday::HorseCardView view;
    view.show();
    const std::uint32_t expected[kTipsters] = {3, 3, 2, 3, 3};
    for (std::uint32_t t = 0; t < kTipsters; ++t) {
        std::uint32_t picks = 0;
        while (picks < kPicksPerTipster && view.tipsterPicks().pick(t, picks) != kNoPick) ++picks;
        EXPECT_EQ(picks, expected[t]) << "tipster " << t;
    }
    view.hide();
}

TEST_F(RaceDayViewsTest, APastRaceBlockListsTodaysRivalsInThatRace) {
    std::string script = "wait 1500\nmove 400 300\n";
    for (int i = 0; i < 8; ++i) script += "wheel -1\nwait 200\n";
    script += "move 636 400\nwait 800\nframe hover\nclick 636 400\nwait 1500\nframe past\n";
    script += "click 100 60\nwait 800\nclick 596 20\n";
    startWorld(script);
    loadCustomGlyphs();
    const std::vector<std::uint32_t> horses = bookRace(homeRace(3, [](RaceId) { return true; }), 12);
    // Runner 1 ran one race before today, second behind runner 2; the others none.
    const std::uint32_t horse = horses[0];
    const RaceKey past = homeRace(2, [](RaceId) { return true; });
    const RaceKey key = makeRaceKey(past.month(), past.week(), past.day(), past.area(), past.number(), horseAge(horse));
    ASSERT_TRUE(isCareerRaceKey(key));
    clearResultRecord(key, 0);
    setResultRunnerCount(key, 10, 0);
    setResultHorseAt(key, 0, horses[1], 0);
    setResultHorseAt(key, 1, horse, 0);
    setResultPopularityAt(key, 1, 3, 0);
    setResultBodyWeightAt(key, 1, 472, 0);
    setResultPreviousRaceAt(key, 1, kNoRaceKey, 0);
    setHorseLatestResult(horse, key);
    setHorseCardPagesDrawn(0);
    setRaceDayView(1);
    raceday::HorseCardView view;
    ASSERT_TRUE(play([&view] {
        view.show();
        runModal(mainWindowHandle());
        view.hide();
    }));
    EXPECT_TRUE(qvtest::matchesGolden("horse_cards", "past_race_block", frameOf(outDir(), "hover")));
    EXPECT_TRUE(qvtest::matchesGolden("horse_cards", "past_race_rivals", frameOf(outDir(), "past")));
}

TEST_F(RaceDayViewsTest, TheCourseMapClosesAtAClickOrByItselfAfterThreeSeconds) {
    startWorld("wait 1000\nframe europe\nclick 400 300\nwait 2000\nframe america\nwait 4000\nframe after\n");
    std::uint32_t clicked = 0, unattended = 0;
    ASSERT_TRUE(play([&] {
        const std::uint32_t t0 = currentTickCount();
        showCourseMap(1, 1, 35);
        clicked = currentTickCount() - t0;
        const std::uint32_t t1 = currentTickCount();
        showCourseMap(0, 0, 0);
        unattended = currentTickCount() - t1;
    }));
    EXPECT_LT(clicked, 1500u) << "the click at one second closes the map at once";
    EXPECT_GT(unattended, 3000u);
    EXPECT_LT(unattended, 3700u) << "it waits at most for the lamp's next frame 0";
    EXPECT_TRUE(qvtest::matchesGolden("course_map", "europe", frameOf(outDir(), "europe")));
    EXPECT_TRUE(qvtest::matchesGolden("course_map", "america", frameOf(outDir(), "america")));
}

// The day's results: a race of four entrants reads "－中止－" in its cell, and the venue group
// that does not race this week "未開催" over an empty column.
TEST_F(RaceDayViewsTest, TheDaysResultsShowACancelledRaceAndAGroupWithoutRacing) {
    startWorld("wait 800\nframe results\nwait 200\nclick 400 300\nwait 500\nclick 400 300\n");
    ASSERT_TRUE(play([&] {
        std::uint32_t month = 12, week = 0;
        for (std::uint32_t m = 0; m < 12 && month == 12; ++m) {
            for (std::uint32_t w = 0; w < 4 && month == 12; ++w) {
                if (weekHasRaces(0, m, w) && !weekHasRaces(2, m, w)) month = m, week = w;
            }
        }
        ASSERT_LT(month, 12u) << "the calendar has no week without group 2";
        setCurrentDate(month, week, kSaturdayRaceDay);
        setRaceScheduleMode(2);
        resetRaceCard();
        setRaceCardKind(0);
        setRaceCardNumber(0);
        clearWeeklyEntries();
        const std::uint32_t slot = weekSlotIndex(0, 0, 0);
        for (std::uint32_t p = 0; p < 4; ++p) setWeeklyEntrantAt(slot, p, p);
        ASSERT_EQ(raceCardRaceIsHeld(), 0u);
        beginDraw(MainCanvas);
        showDayResults();
        addRaceToDayResults();
        endDraw(MainCanvas);
        closeDayResults();
    }));
    EXPECT_TRUE(qvtest::matchesGolden("day_results", "cancelled", frameOf(outDir(), "results")));
}

// 6R's cell lists the second and third under the winner in the small font, each with its
// origin mark, in the player's colour when the horse is his; 7R's cell sits 40 pixels lower.
TEST_F(RaceDayViewsTest, TheDaysResultsListTheSecondAndThirdOf6RWithTheirMarks) {
    startWorld("wait 800\nframe results\nwait 200\nclick 400 300\n");
    std::uint32_t foreignBred = kNoHorse, homeBred = kNoHorse;
    for (std::uint32_t h = 0; h < kFirstAbroadHorseId && (foreignBred == kNoHorse || homeBred == kNoHorse); ++h) {
        if (horseName(h)[0] == '\0') continue;
        if (isForeignBredHorse(h) && foreignBred == kNoHorse) foreignBred = h;
        if (!isForeignBredHorse(h) && homeBred == kNoHorse) homeBred = h;
    }
    ASSERT_NE(foreignBred, kNoHorse);
    ASSERT_NE(homeBred, kNoHorse);
    setHorseOwner(foreignBred, kPlayerOwner);  // the player's horse second, a local-track horse third
    ASSERT_TRUE(play([&] {
        std::uint32_t month = 12, week = 0;
        for (std::uint32_t m = 0; m < 12 && month == 12; ++m) {
            for (std::uint32_t w = 0; w < 4 && month == 12; ++w) {
                if (weekHasRaces(0, m, w) && weekHasRaces(1, m, w)) month = m, week = w;
            }
        }
        ASSERT_LT(month, 12u);
        setCurrentDate(month, week, kSaturdayRaceDay);
        setRaceScheduleMode(2);
        resetRaceCard();
        storeRaceDayResult(0, 5, homeBred, 0, 1443, 0, foreignBred, kFirstPublicHorseId);
        storeRaceDayResult(0, 6, homeBred, 1, 1502, 1, foreignBred, kFirstPublicHorseId);
        setRaceCardKind(1);
        setRaceCardNumber(6);
        clearWeeklyEntries();
        beginDraw(MainCanvas);
        showDayResults();
        addRaceToDayResults();
        endDraw(MainCanvas);
        closeDayResults();
    }));
    EXPECT_TRUE(qvtest::matchesGolden("day_results", "second_and_third", frameOf(outDir(), "results")));
}

// The header names the going of the day's own cell of the track's condition group, turf on the
// first line and dirt on the second. Each case fills every other cell (the weekday and the other
// race day) with the goings that are neither of the day's, so that a line that reads another
// cell, or the day's cell of the other surface, shows another going (turf and dirt differ in
// every case). The oracle is the header of a grid that holds one going in every
// cell, whatever cell it reads; the four goings must show as four different lines there.
TEST_F(RaceDayViewsTest, TheHeaderShowsTheGoingOfTheDayForTurfAndDirt) {
    startWorld();
    struct HeaderGoingCase {
        const char* what;
        std::uint32_t phase, turf, dirt;
    };
    const HeaderGoingCase cases[] = {
        {"a rainy Sunday: 稍重 and 重", kSundayRaceDay, 1, 2},
        {"a Saturday, turf and dirt apart: 稍重 and 不良", kSaturdayRaceDay, 1, 3},
        {"a Sunday with heavy turf and good dirt", kSundayRaceDay, 3, 0},
    };
    const std::uint32_t track = raceTrackAt(0, 0, 0, 0, 0);
    ASSERT_LT(track, 10u) << "関東 races in January";
    const std::uint32_t group = trackConditionGroup(track);
    const auto header = [track](std::uint32_t phase) {
        setCurrentDate(0, 0, phase);
        resetRaceCard();
        setAttendedArea(0);
        setAttendedTrack(track);
        beginDraw(MainCanvas);
        drawRaceDayHeader(MainCanvas);
        endDraw(MainCanvas);
        return qvtest::imageFromSurface(screenOfWindow(mainWindowHandle())->surface(), 144, 48, 112, 32);
    };
    // Row 0 the turf line, row 1 the dirt line.
    const auto line = [](const qvtest::Rgb555Image& image, int row) {
        return std::vector<std::uint16_t>(image.pixels.begin() + row * 16 * image.width,
                                          image.pixels.begin() + (row + 1) * 16 * image.width);
    };
    for (const HeaderGoingCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.turf, c.dirt);
        qvtest::Rgb555Image shown;
        std::vector<qvtest::Rgb555Image> uniform;
        ASSERT_TRUE(play([&] {
            for (std::uint32_t going = 0; going < 4; ++going) {
                for (std::uint32_t day = 0; day < 3; ++day) {
                    setGroupTurfGoing(group, day, going);
                    setGroupDirtGoing(group, day, going);
                }
                uniform.push_back(header(c.phase));
            }
            // Every other cell holds one of the two goings that are neither of the day's, so
            // that no cell read by mistake can show the right going by chance.
            std::uint32_t others[2] = {}, n = 0;
            for (std::uint32_t going = 0; going < 4; ++going) {
                if (going != c.turf && going != c.dirt) others[n++] = going;
            }
            for (std::uint32_t day = 0; day < 3; ++day) {
                setGroupTurfGoing(group, day, day == c.phase ? c.turf : others[day % 2]);
                setGroupDirtGoing(group, day, day == c.phase ? c.dirt : others[(day + 1) % 2]);
            }
            shown = header(c.phase);
        }));
        ASSERT_EQ(uniform.size(), 4u);
        for (std::uint32_t a = 0; a < 4; ++a) {
            for (std::uint32_t b = a + 1; b < 4; ++b) {
                EXPECT_FALSE(line(uniform[a], 0) == line(uniform[b], 0))
                    << "turf lines of goings " << a << " and " << b;
                EXPECT_FALSE(line(uniform[a], 1) == line(uniform[b], 1))
                    << "dirt lines of goings " << a << " and " << b;
            }
        }
        EXPECT_TRUE(line(shown, 0) == line(uniform[c.turf], 0)) << "the turf line reads the day's turf going";
        EXPECT_TRUE(line(shown, 1) == line(uniform[c.dirt], 1)) << "the dirt line reads the day's dirt going";
    }
}

}  // namespace
}  // namespace qv::test
