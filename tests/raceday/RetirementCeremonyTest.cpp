// The ceremony runs and their scene on the headless back end: the one-runner field of its own,
// the legend's and the memorial horse's commentary during the walk and the close-up, a right
// click that ends the walk without the close-up, and the race day's two fixed scenes before 4R.
#include <gtest/gtest.h>

#include <string>

#include "events/world/EventFlags.h"
#include "game/world/GameState.h"
#include "honours/world/Memorial.h"
#include "race/RaceViewer.h"
#include "race/rules/RaceConditions.h"
#include "race/rules/RunnerTable.h"
#include "raceday/RaceRun.h"
#include "raceday/world/RaceCard.h"
#include "tests/game/GameUiFixture.h"
#include "tests/support/RaceIds.h"
#include "world/Jockeys.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"

namespace qv::test {
namespace {

class RetirementCeremonyTest : public qvtest::GameUiFixture {
protected:
    bool logged(const std::string& text) const {
        for (const std::string& line : log()) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }
    // A memorial horse in slot 0 (the first horse of the world's main table, white face).
    static void makeCeremonyMemorialHorse() {
        copyMemorialIdentity(0, 0);
        setMemorialSlotUsed(0, 1);
    }
};

// The legend walks until its fourth line is said, the close-up says the fifth; the memorial
// horse until its third, the close-up its fourth.
struct CeremonyWalkCase {
    const char* what;
    bool legend;
    const char* script;
    bool closeUp;
    CommentaryFlag walkDone;
    CommentaryFlag lastFlag;
};
const CeremonyWalkCase kCeremonyWalkCases[] = {
    {"the legend's walk and close-up", true, "wait 400000\nmove 700 500\n", true, CommentaryFlag::LegendLines + 3,
     CommentaryFlag::LegendLines + 4},
    {"the memorial horse's walk and close-up", false, "wait 400000\nmove 700 500\n", true,
     CommentaryFlag::MemorialLines + 2, CommentaryFlag::MemorialLines + 3},
    {"a right click during the legend's walk", true, "wait 9000\nrclick 400 200\nwait 400000\n", false,
     CommentaryFlag::Opening, CommentaryFlag::LegendLines},
};

TEST_F(RetirementCeremonyTest, TheHorseWalksUntilItsLinesAreSaidAndItsCloseUpEndsTheScene) {
    for (const CeremonyWalkCase& c : kCeremonyWalkCases) {
        SCOPED_TRACE(c.what);
        start(c.script);
        ASSERT_TRUE(play([&] {
            if (c.legend) {
                runLegendCeremony();
            } else {
                makeCeremonyMemorialHorse();
                runMemorialCeremony(0, 0, qvtest::raceNumbered(0));
            }
        }));
        const RaceViewer& viewer = raceViewer();
        const RaceCommentary& director = viewer.director();
        EXPECT_TRUE(logged(c.legend ? "ceremony walk legend" : "ceremony walk memorial"));
        EXPECT_GT(viewer.ceremonyWalkFrames(), 0u);
        EXPECT_EQ(viewer.ceremonyCloseUpShown(), c.closeUp);
        EXPECT_TRUE(director.flag(c.lastFlag)) << "flag " << static_cast<int>(c.lastFlag);
        if (c.closeUp) {
            EXPECT_TRUE(director.flag(c.walkDone));
            EXPECT_TRUE(logged("ceremony canter"));
            // The close-up: 200 frames rising and 128 scrolling at 38 ms, about 12.5 s.
            EXPECT_NEAR(static_cast<double>(viewer.ceremonyCloseUpFrames()), 328.0, 4.0);
        } else {
            EXPECT_FALSE(logged("ceremony canter"));
        }
        EXPECT_TRUE(logged("ceremony over"));
        // The other ceremony's lines are never said.
        EXPECT_FALSE(director.flag(c.legend ? CommentaryFlag::MemorialLines : CommentaryFlag::LegendLines));
        TearDown();
        SetUp();
    }
}

TEST_F(RetirementCeremonyTest, ACeremonyRunIsAOneRunnerFieldOfItsOwnInTheOwnersColours) {
    start("wait 400000\nmove 700 500\n");
    ASSERT_TRUE(play([&] {
        makeCeremonyMemorialHorse();
        runMemorialCeremony(0, 3, qvtest::raceNumbered(0));
    }));
    EXPECT_FALSE(isProgrammeRace());
    EXPECT_EQ(currentRaceNumber(), 7u);
    EXPECT_EQ(currentRaceSurface(), 0u);
    EXPECT_EQ(raceRunnerCount(), 1u);
    EXPECT_STREQ(runnerName(0), memorialHorseName(0));
    EXPECT_EQ(runnerJockey(0), 3u);
    EXPECT_EQ(runnerCoatGroup(0), memorialCoatColourClass(0));
    EXPECT_EQ(runnerFaceMarking(0), memorialFaceMark(0));
    EXPECT_EQ(runnerColour(0, 1), ownerColour1(kPlayerOwnerId));
    EXPECT_EQ(runnerColour(0, 2), ownerColour2(kPlayerOwnerId));
    EXPECT_EQ(runnerColour(0, 3), ownerColour3(kPlayerOwnerId));
    EXPECT_EQ(runnerColour(0, 4), ownerColour4(kPlayerOwnerId));
    for (std::uint32_t gear = 1; gear <= 5; ++gear) EXPECT_EQ(runnerGear(0, gear), 0u) << "gear " << gear;
}

TEST_F(RetirementCeremonyTest, TheLegendIsRiddenByTheFirstMainJockeyOfFace82) {
    start("wait 1000\n");
    ASSERT_TRUE(play([&] {
        std::uint32_t expected = 0;
        while (isValidJockeyId(expected) && !(isMainJockeyId(expected) && jockeyFaceId(expected).number() == 82))
            ++expected;
        EXPECT_EQ(legendCeremonyJockey(), expected);
        // Without such a jockey the search ends at the first invalid id.
        for (std::uint32_t j = 0; isValidJockeyId(j); ++j) {
            if (jockeyFaceId(j).number() == 82) setJockeyFaceId(j, 81);
        }
        EXPECT_FALSE(isValidJockeyId(legendCeremonyJockey()));
    }));
}

// The race day's fixed scenes before 4R: the legend's in the second year when it is due, the
// memorial horse's on the year's first Saturday; each is held once.
struct DayEventCase {
    const char* what;
    std::uint32_t year, phase, number;
    bool legendDue, memorial;
    const char* ceremony;  // nullptr: none
};
const DayEventCase kDayEventCases[] = {
    {"the legend's day in the second year", 1, 1, 3, true, false, "ceremony walk legend"},
    {"the legend's day without its retirement", 1, 1, 3, false, false, nullptr},
    {"the legend's day in the first year", 0, 1, 3, true, false, nullptr},
    {"3R is not the ceremony's race", 1, 1, 2, true, false, nullptr},
    {"the memorial horse on Saturday", 0, 1, 3, false, true, "ceremony walk memorial"},
    {"the memorial horse not on Sunday", 0, 2, 3, false, true, nullptr},
};

TEST_F(RetirementCeremonyTest, TheRaceDaysFixedScenesAreHeldBefore4ROnce) {
    for (const DayEventCase& c : kDayEventCases) {
        SCOPED_TRACE(c.what);
        start("repeat 400\n  wait 1000\n  key enter\nend\n");
        ASSERT_TRUE(play([&] {
            GameStateLayout::YearCounter::set(gameState().bytes, c.year);
            setCurrentDate(0, 0, c.phase);
            setRaceCardNumber(c.number);
            setEventDone(kFlagLegendExhibitionDue, c.legendDue ? 1 : 0);
            if (c.memorial) {
                makeCeremonyMemorialHorse();
                setNewYearHonour(0, 0, qvtest::raceNumbered(0));
            }
            runDayEvents();
        }));
        EXPECT_EQ(c.ceremony != nullptr && logged(c.ceremony), c.ceremony != nullptr);
        EXPECT_EQ(logged("ceremony walk"), c.ceremony != nullptr);
        EXPECT_EQ(isEventDone(kFlagLegendExhibitionRunning), 0u);
        EXPECT_EQ(isEventDone(kFlagMemorialHonourRunning), 0u);
        if (c.year == 1 && c.number == 3) {
            EXPECT_NE(isEventDone(kFlagLegendExhibitionPassed), 0u) << "the legend's day has passed";
        }
        if (c.ceremony != nullptr && c.memorial) {
            EXPECT_EQ(newYearHonourHorse(), kNoMemorialHorse) << "the honour is held once";
        }
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace qv::test
