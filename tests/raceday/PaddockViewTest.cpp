// The paddock of the race-day views on the game's window: its buttons by the field's size,
// the automatic tour, a marker chosen in the picker and the trainer's word on a runner.
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/Fonts.h"
#include "game/world/GameState.h"
#include "race/rules/RunnerTable.h"
#include "raceday/RaceDayViews.h"
#include "raceday/world/RaceCard.h"
#include "tests/raceday/AfterRaceFixture.h"
#include "tests/support/GoldenPng.h"
#include "ui/Popup.h"

namespace qv::test {
namespace {

using PaddockViewTest = AfterRaceFixture;

qvtest::Rgb555Image paddockFrame(const std::string& folder, const std::string& name) {
    qvtest::Rgb555Image image;
    EXPECT_TRUE(qvtest::readRgb555Png(folder + "/" + name + ".png", image)) << name;
    return image;
}

TEST_F(PaddockViewTest, ButtonsNarrowAboveEightRunnersAndGoWithTheView) {
    startWorld();
    for (const std::uint32_t n : {8u, 9u}) {
        SCOPED_TRACE("runners " + std::to_string(n));
        bookRace(homeRace(3, [](RaceId) { return true; }), n);
        PaddockView view;
        view.show();
        for (std::uint32_t i = 0; i < n; ++i) {
            const CaptionButton* b = view.runnerButton(i);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->area.x, n <= 8 ? 408 : 432);
            EXPECT_EQ(b->area.w, n <= 8 ? 48 : 24);
            ASSERT_NE(view.markerButton(i), nullptr);
            EXPECT_EQ(view.markerButton(i)->area.x, 680);
        }
        EXPECT_EQ(view.runnerButton(n), nullptr);
        EXPECT_EQ(view.shownRunner(), 0u) << "each showing starts with runner 0";
        view.hide();
        EXPECT_EQ(view.runnerButton(0), nullptr) << "the buttons go with the view";
    }
}

TEST_F(PaddockViewTest, TheTourWalksOnUntilAMarkerAndAWordOnARunner) {
    // The tour's first runner; six seconds on, the next; the marker picker opened from runner
    // 1's marker button and marker 3 chosen; runner 4 clicked (its trainer's word over the
    // paddock), the word closed, then back to the schedule.
    std::string script = "wait 1500\nframe first\nwait 6500\nframe second\n";
    script += "click 700 148\nwait 800\nframe picker\nclick 700 116\nwait 800\n";
    script += "click 440 220\nwait 2000\nframe word\nclick 400 300\nwait 800\nframe after\nclick 596 20\n";
    startWorld(script);
    loadCustomGlyphs();
    bookRace(homeRace(3, [](RaceId) { return true; }), 10);
    setRaceDayView(2);
    PaddockView view;
    const bool played = play([&view] {
        view.show();
        runModal(mainWindowHandle());
        view.hide();
    });
    // The saved view goes back to the schedule, as the next test expects the game state.
    setRaceDayView(0);
    ASSERT_TRUE(played);
    EXPECT_EQ(runnerSide(1), 3u) << "the chosen marker is the runner's";
    EXPECT_EQ(view.shownRunner(), 4u);
    EXPECT_TRUE(view.isManualSelection()) << "a click on a runner ends the tour";
    EXPECT_TRUE(qvtest::matchesGolden("paddock", "first_runner", paddockFrame(outDir(), "first")));
    EXPECT_TRUE(qvtest::matchesGolden("paddock", "second_runner", paddockFrame(outDir(), "second")));
    EXPECT_TRUE(qvtest::matchesGolden("paddock", "marker_picker", paddockFrame(outDir(), "picker")));
    EXPECT_TRUE(qvtest::matchesGolden("paddock", "trainers_word", paddockFrame(outDir(), "word")));
}

}  // namespace
}  // namespace qv::test
