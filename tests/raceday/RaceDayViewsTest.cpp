// The race-day views on the game's window: the odds board's page button comes only with a
// large field, the horse cards' wheel stops at either end of the page, and the course map
// closes at a click or by itself after three seconds.
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "raceday/RaceDayViews.h"
#include "tests/raceday/AfterRaceFixture.h"
#include "tests/support/GoldenPng.h"

namespace qv::test {
namespace {

using RaceDayViewsTest = AfterRaceFixture;

bool hasChild(const Window& window, std::uint16_t id) {
    for (const Control* c = window.firstChild; c != nullptr; c = c->next) {
        if (c->id == id) return true;
    }
    return false;
}

TEST_F(RaceDayViewsTest, TheOddsBoardHasItsPageButtonOnlyAboveEightRunners) {
    startWorld();
    const RaceKey key = homeRace(3, [](std::uint32_t) { return true; });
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
    bookRace(homeRace(3, [](std::uint32_t) { return true; }), 12);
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

TEST_F(RaceDayViewsTest, TheHorseCardsTipstersPickByTheFieldSize) {
    startWorld();
    bookRace(homeRace(3, [](std::uint32_t) { return true; }), 6);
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
    qvtest::Rgb555Image map;
    ASSERT_TRUE(qvtest::readRgb555Png(outDir() + "/europe.png", map));
    EXPECT_TRUE(qvtest::matchesGolden("course_map", "europe", map));
    ASSERT_TRUE(qvtest::readRgb555Png(outDir() + "/america.png", map));
    EXPECT_TRUE(qvtest::matchesGolden("course_map", "america", map));
}

}  // namespace
}  // namespace qv::test
