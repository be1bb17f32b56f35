// The planning windows over the kit's world and pictures, as a player opens them: the rotation
// window of a horse with races and a rest planned, and its condition chart with a race this
// week; each closed by the right button without a question (nothing was changed).
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/GroupPictureFile.h"
#include "engine/GlobalBlocks.h"
#include "game/world/GameState.h"
#include "programme/world/RaceKey.h"
#include "programme/world/RaceOpenTable.h"
#include "programme/Services.h"
#include "tests/game/GameUiFixture.h"
#include "world/Finders.h"
#include "world/HorseRecords.h"
#include "world/StableSlots.h"

namespace qv::test {
namespace {

class PlanningScreensTest : public qvtest::GameUiFixture {
protected:
    void startWith(const std::string& script) {
        start(script);
        mainWindowGroup.openGroupFile("MAINWIN.QVL", PackMem.data(), PackMem.size());
        ASSERT_GT(mainWindowGroup.indexRecordCount(), 0);
        setCurrentDate(3, 1, 0);
    }
    void TearDown() override {
        mainWindowGroup.closeGroupFile();
        GameUiFixture::TearDown();
    }

    // A 4-year-old of the world made the player's, with two home races and a rest planned.
    std::uint32_t playersHorse() {
        std::uint16_t found[kHorseIdCount + 1];
        const std::uint32_t n = findHorsesByFlags(kHomeRegionHorses | (1u << 22), found);
        EXPECT_GT(n, 0u);
        const std::uint32_t horse = found[0];
        setHorseOwner(horse, kPlayerOwner);
        const std::uint32_t slot = addOwnHorse(horse);
        std::uint32_t planned = 0;
        for (std::uint32_t w = 18; w < 48 && planned < 3; w += 3) {
            const RaceKey key = raceKeyAt(0, w / 4, w % 4, 1, 5);
            if (!isValidRaceKey(key)) continue;
            if (planned == 0) setHorseNextRace(horse, key, 0);
            if (planned > 0) setOwnHorsePlannedRace(slot, planned + (planned == 2 ? 1 : 0), key);
            if (planned == 1) setOwnHorsePlannedRace(slot, 2, kPastureRestKey);
            ++planned;
        }
        for (std::uint32_t i = 0; i < kHistoryWeeks; ++i) {
            setOwnHorseHistoryCondition(slot, i, (i * 7) % 32);
            setOwnHorseHistoryFatigue(slot, i, (i * 5 + 3) % 32);
        }
        return horse;
    }
};

TEST_F(PlanningScreensTest, TheRotationWindowAndTheChartOpenAndClose) {
    startWith("wait 1500\nframe rotation\nwait 500\nrclick 300 300\nwait 1500\nframe chart\nwait 500\nkey esc\n");
    const std::uint32_t horse = playersHorse();
    const RaceKey before = horseNextRace(horse);
    ASSERT_TRUE(play([&] {
        showRotation(horse);
        showConditionChart(horse);
    }));
    EXPECT_EQ(horseNextRace(horse), before);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(outDir()) / "rotation.png"));
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(outDir()) / "chart.png"));
}

TEST_F(PlanningScreensTest, TheDecemberFanVoteShowsItsBoardAndKeepsItsTopTen) {
    // The caption, the secretary's announcement, the board, then her words on the club's or
    // the player's horse when one is ranked.
    std::string script = "wait 1500\nframe selection\nwait 500\nclick 400 300\nwait 1500\nframe fan_vote\n";
    for (int i = 0; i < 4; ++i) script += "wait 1500\nclick 400 300\n";
    startWith(script);
    setCurrentDate(11, 0, 0);
    ASSERT_TRUE(play([] { runSpecialRaceSelection(); }));
    EXPECT_TRUE(isValidHorseId(static_cast<std::uint32_t>(topicListId(0))));
    EXPECT_EQ(topicListId(10), static_cast<std::int32_t>(kNoHorse));
}

}  // namespace
}  // namespace qv::test
