// A whole race watched in the scene on the headless back end: it runs to its end at one pass
// every 33 ms, moving the runners on every second pass, and ends only when the last runner is
// home and the result has been said and typed; its result is the unwatched race's.
#include <gtest/gtest.h>

#include <string>

#include "game/world/GameState.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceKey.h"
#include "programme/world/RaceOpenTable.h"
#include "race/RaceViewer.h"
#include "race/Services.h"
#include "race/rules/LastRaceResult.h"
#include "race/rules/RaceSimulator.h"
#include "raceday/world/RaceCard.h"
#include "tests/game/GameUiFixture.h"
#include "tests/race/RaceFixture.h"
#include "tests/support/GoldenPng.h"

namespace qv::test {
namespace {

class RaceSceneTest : public qvtest::GameUiFixture {
protected:
    std::uint64_t timeOf(const std::string& text) const { return timeOfLogLine(log(), text); }
};

TEST_F(RaceSceneTest, AWatchedRaceRunsToItsEndAtOnePassEvery33Milliseconds) {
    // The script keeps the run alive past the race; no button is ever pressed.
    start("wait 400000\nmove 700 500\n");
    std::uint32_t unwatched[3] = {};
    std::uint32_t watched[3] = {};
    ASSERT_TRUE(play([&] {
        RaceConditions& race = RaceTest::ownRace(0, 0, 1000, 0, 321);
        RunnerTable& table = RaceTest::ownField(race, RaceTest::spreadField(6));
        table.prepareRunners();
        raceSimulator().simulateRace(table);
        for (std::uint32_t p = 0; p < 3; ++p)
            unwatched[p] = lastRaceResult().resultTimeAtPlace(p) << 8 | lastRaceResult().resultRunnerAtPlace(p);
        watchRace(table);
        for (std::uint32_t p = 0; p < 3; ++p)
            watched[p] = lastRaceResult().resultTimeAtPlace(p) << 8 | lastRaceResult().resultRunnerAtPlace(p);
    }));
    for (std::uint32_t p = 0; p < 3; ++p)
        EXPECT_EQ(watched[p], unwatched[p]) << "place " << p << " as in the unwatched race";
    const RaceViewer& viewer = raceViewer();
    const RaceReplay& r = viewer.replay();
    EXPECT_GT(r.lastPosition(), r.raceLength) << "the last runner is home";
    EXPECT_TRUE(viewer.resultSaid());
    EXPECT_TRUE(isCommentaryIdle(viewer.commentary()));
    EXPECT_EQ(viewer.framesDrawn(), static_cast<std::uint32_t>(viewer.passes() + 1) / 2)
        << "the runners move and are drawn on every second pass";
    const std::uint64_t loop = timeOf("race scene finish") - timeOf("race scene phase 1");
    EXPECT_NEAR(static_cast<double>(loop), 33.0 * viewer.passes(), 40.0);
}

TEST_F(RaceSceneTest, AClosePhotoReplaysTheLastTenMetresAtOneMetreEvery300Milliseconds) {
    // The still waits for a click, which the script gives long after the race.
    start("wait 400000\nclick 400 200\nwait 2000\n");
    std::uint32_t margin = 99;
    ASSERT_TRUE(play([&] {
        // The first seed whose race ends with the two closest margins.
        for (std::uint32_t seed = 1; seed < 2000 && margin > 1; ++seed) {
            RaceConditions& race = RaceTest::ownRace(0, 0, 1000, 0, seed);
            RunnerTable& table = RaceTest::ownField(race, RaceTest::spreadField(8));
            table.prepareRunners();
            raceSimulator().simulateRace(table);
            margin = lastRaceResult().resultMarginAtPlace(1);
        }
        if (margin <= 1) watchRace(standAloneRunnerTable());
    }));
    ASSERT_LE(margin, 1u) << "no seed gave a photo finish";
    EXPECT_TRUE(raceViewer().photoFinishShown());
    // 10 m at 1 m a pass, 300 ms a pass, then the still with the camera's lines.
    const std::uint64_t replay = timeOf("race scene photo still") - timeOf("race scene photo finish");
    EXPECT_NEAR(static_cast<double>(replay), 3000.0, 400.0);
}

// The panel under the course map names where a programme race runs: a home race its track and
// race number, an overseas race the short name of its country (the track stands on the line
// below), with the race's name in the panel's right half.
TEST_F(RaceSceneTest, ThePanelOfAnOverseasRaceNamesItsCountryAndNoRaceNumber) {
    struct OverseasPanelCase {
        const char* golden;
        std::uint32_t area, nameId;
    };
    // サンタアニタオークス, of a track whose name runs over the race number's place; 凱旋門賞,
    // the sixth race of its week.
    const OverseasPanelCase cases[] = {{"panel_usa", 3, 221}, {"panel_europe", 4, 1084}};
    for (const OverseasPanelCase& c : cases) {
        SCOPED_TRACE(c.golden);
        TearDown();
        SetUp();
        start("wait 8100\nframe gate\nwait 400000\nmove 700 500\n");
        ASSERT_TRUE(play([&] {
            RaceKey key = kNoRaceKey;
            for (std::uint32_t at = 0; at < 48 * 14 && key == kNoRaceKey; ++at) {
                const RaceKey k = makeRaceKey(at / 56, at / 14 % 4, 0, c.area, at % 14, 0);
                if (isValidRaceId(raceOfKey(k)) && raceNameId(raceOfKey(k)) == c.nameId) key = k;
            }
            ASSERT_NE(key, kNoRaceKey);
            setCurrentDate(key.month(), key.week(), kSaturdayRaceDay);
            resetRaceCard();
            setRaceCardKind(c.area);
            setRaceCardNumber(key.number());
            RaceTest::calendarField(key, 0);
            programmeRaceConditions().setRaceNumber(key.number());
            watchRace(programmeRunnerTable());
        }));
        qvtest::Rgb555Image frame;
        ASSERT_TRUE(qvtest::readRgb555Png(outDir() + "/gate.png", frame));
        const int menu = frame.height - 512;
        qvtest::Rgb555Image panel(240, 80);
        for (int y = 0; y < 80; ++y) {
            for (int x = 0; x < 240; ++x)
                panel.pixels[static_cast<std::size_t>(y) * 240 + x] = frame.at(560 + x, menu + 320 + y);
        }
        EXPECT_TRUE(qvtest::matchesGolden("race", c.golden, panel));
    }
}

}  // namespace
}  // namespace qv::test
