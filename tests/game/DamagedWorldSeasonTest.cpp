// A loaded game is outside input: a world of random bytes (horse records, base records, the
// player's stable, the race rights, the results and the game state) goes through a whole week,
// a month end and a year end without reading or writing out of bounds and without hanging.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/Random.h"
#include "game/MonthEnd.h"
#include "game/Season.h"
#include "game/Services.h"
#include "tests/game/SeasonFixture.h"

namespace qv::test {
namespace {

class DamagedWorldSeasonTest : public SeasonUiTest {
protected:
    static void scramble(MemoryBlock& block, std::mt19937& bytes) {
        for (std::uint32_t i = 0; i < block.size(); ++i) block.data()[i] = static_cast<std::uint8_t>(bytes());
    }
};

TEST_F(DamagedWorldSeasonTest, AWeekAndAMonthOfRandomBytesStayInBounds) {
    std::string script;
    // A right click closes the lists of the new year, whose rows lie under the click.
    for (int i = 0; i < 600; ++i) script += "wait 100\nclick 400 300\nwait 100\nrclick 400 300\n";
    for (const std::uint32_t seed : {1u, 2u, 3u}) {
        startScreen(script);
        reset();
        std::mt19937 bytes(seed);
        for (MemoryBlock* block : {&HorseMem, &AbroadHorseMem, &PublicHorseMem, &OceaniaHorseMem, &BaseHorseMem,
                                   &UserHorseMem, &RaceRightMem, &TrainerMem, &ResultMem, &RaceOpen,
                                   &RaceDataMem, &ThreeAgeWinHorseMem, &PonyMem, &MareMem, &SireMem}) {
            scramble(*block, bytes);
        }
        for (std::uint32_t i = 0; i < GameStateRecord::kSize; ++i) gameState().bytes[i] = static_cast<std::uint8_t>(bytes());
        // The new year's limits of the player's farm wait for the marks of a player, which two
        // clicks in turn never give: the damaged stock stands at other farms.
        for (std::uint32_t m = 0; m < kMareCount; ++m) {
            if (isPlayerFarm(mareFarm(m))) setMareFarm(m, 0);
        }
        for (std::uint32_t s = 0; s < kSireCount; ++s) {
            if (isPlayerFarm(sireFarm(s))) setSireFarm(s, 0);
        }
        setOptionFlag10(0);
        setOptionFlag24(1);
        setGameOver(0);
        setRandomSeed(seed);
        setCurrentDate(11, 3, 0);
        runWeeklyUpdate();
        setCurrentDate(11, 3, 2);
        endDayPhase();
        EXPECT_EQ(currentMonth(), 0u) << seed;
        EXPECT_EQ(currentWeek(), 0u) << seed;
    }
}

}  // namespace
}  // namespace qv::test
