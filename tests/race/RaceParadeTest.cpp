// A home grade-1 race of the player's horses watched from the parade to the winner's close-up:
// the parade introduces every runner with two lines, a right click during the lead horses
// passes over the race's two opening lines, and the close-up runs its 328 passes of 38 ms.
#include <gtest/gtest.h>

#include <string>

#include "race/RaceViewer.h"
#include "race/Services.h"
#include "race/rules/LastRaceResult.h"
#include "race/rules/RaceSimulator.h"
#include "tests/game/GameUiFixture.h"
#include "tests/race/RaceFixture.h"
#include "world/PlayerRecord.h"

namespace qv::test {
namespace {

class RaceParadeTest : public qvtest::GameUiFixture {
protected:
    std::uint64_t paradeTimeOf(const std::string& text) const { return timeOfLogLine(log(), text); }

    // Five of the world's racehorses, all the player's, in the first home grade-1 race of the
    // calendar, with the first seed from which the race ends without a photo finish.
    static ProgrammeRunnerTable& paradeField() {
        RaceKey key = kNoRaceKey;
        for (std::uint32_t month = 0; month < 12 && key == kNoRaceKey; ++month) {
            for (std::uint32_t number = 0; number < 12 && key == kNoRaceKey; ++number) {
                const RaceKey k = makeRaceKey(month, 0, 1, 0, number, 0);
                if (isG1Race(raceOfKey(k))) key = k;
            }
        }
        ProgrammeRaceConditions& race = programmeRaceConditions();
        race.setRaceFromKey(key);
        race.setRaceWeather(0);
        race.setRaceGoing(0);
        race.setRaceNumber(10);
        race.setRaceAttendedTrack(61);
        ProgrammeRunnerTable& table = programmeRunnerTable();
        const std::vector<std::uint32_t> horses = RaceTest::racehorses(5, 40);
        for (std::uint32_t seed = 1; seed < 200; ++seed) {
            race.setRaceSeed(seed);
            setRunnerCount(5, &race);
            for (std::uint32_t i = 0; i < 5; ++i) {
                setHorseOwner(horses[i], kPlayerOwner);
                table.placeProgrammeRunner(i, horses[i]);
                setRunnerJockey(i, i * 3);
            }
            table.prepareRunners();
            raceSimulator().simulateRace(table);
            if (lastRaceResult().resultMarginAtPlace(1) > 1) break;
        }
        return table;
    }
};

TEST_F(RaceParadeTest, FiveRunnersAreIntroducedAndThePlayersWinnerIsShownForTwelveAndAHalfSeconds) {
    // Yes to the parade; then no button until long after the close-up.
    start("wait 3000\nkey enter\nwait 600000\nmove 700 500\n");
    std::uint32_t margin = 0;
    ASSERT_TRUE(play([&] {
        ProgrammeRunnerTable& table = paradeField();
        margin = lastRaceResult().resultMarginAtPlace(1);
        watchRace(table);
    }));
    ASSERT_GT(margin, 1u) << "no seed ended without a photo finish";
    const RaceViewer& viewer = raceViewer();
    ASSERT_TRUE(viewer.paradeShown());
    EXPECT_TRUE(viewer.paradeFlag(CommentaryFlag::ParadeRace));
    EXPECT_TRUE(viewer.paradeFlag(CommentaryFlag::ParadeFeatured));
    EXPECT_TRUE(viewer.paradeFlag(CommentaryFlag::ParadeClose));
    for (std::uint32_t i = 0; i < 16; ++i) {
        EXPECT_EQ(viewer.paradeFlag(CommentaryFlag::ParadeFirstLines + i), i < 5) << "first line on runner " << i;
        EXPECT_EQ(viewer.paradeFlag(CommentaryFlag::ParadeSecondLines + i), i < 5) << "second line on runner " << i;
    }
    EXPECT_FALSE(viewer.director().flag(CommentaryFlag::ParadeFirstLines)) << "the race's commentary starts afresh";
    // Each runner stays at least seven seconds.
    EXPECT_GE(paradeTimeOf("parade runner 5") - paradeTimeOf("parade runner 1"), 4u * 7000u);
    EXPECT_EQ(viewer.closeUpPasses(), 328) << "200 passes rising, 128 scrolling";
    EXPECT_TRUE(viewer.director().flag(CommentaryFlag::CloseUpFirst));
    EXPECT_TRUE(viewer.director().flag(CommentaryFlag::CloseUpSecond))
        << "said after the jockey's shout, or passed over without one";
    const std::uint64_t closeUp = paradeTimeOf("race scene close-up end") - paradeTimeOf("race scene close-up");
    EXPECT_NEAR(static_cast<double>(closeUp), 12'500.0, 300.0);
}

TEST_F(RaceParadeTest, ARightClickDuringTheLeadHorsesPassesOverTheRacesOpeningLines) {
    // Yes, then a right click a second into the lead horses' walk (after the 2 s title).
    start("wait 3000\nkey enter\nwait 3300\nrclick 400 200\nwait 600000\nmove 700 500\n");
    ASSERT_TRUE(play([&] { watchRace(paradeField()); }));
    const RaceViewer& viewer = raceViewer();
    EXPECT_TRUE(viewer.paradeFlag(CommentaryFlag::ParadeRace));
    EXPECT_TRUE(viewer.paradeFlag(CommentaryFlag::ParadeFeatured));
    const std::uint64_t walk = paradeTimeOf("parade runner 1") - paradeTimeOf("parade lead horses");
    EXPECT_LT(walk, 2000u) << "the first runner comes at the click, not after the two lines";
    EXPECT_TRUE(viewer.paradeFlag(CommentaryFlag::ParadeFirstLines + 4)) << "the runners are still introduced";
}

}  // namespace
}  // namespace qv::test
