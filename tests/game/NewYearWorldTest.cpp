// Two new years over the kit's world of a new game: every table keeps the invariants the kit
// checks of the world it writes, the rookies debut, the oldest result plane is cleared, no
// pony of racing age is left, and the breeding stock stays sound: every broodmare and
// stallion has a base and a named pedigree record of its own, a farm, a fee or a value, and
// an age its service allows; no racehorse of 8 races on; new stock arrives every year. Its long
// passes never idle.
#include "game/NewYear.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/NewGame.h"
#include "game/world/GameState.h"
#include "platform/Platform.h"
#include "programme/world/ResultHistory.h"
#include "tests/game/BreedingStockChecks.h"
#include "tests/game/WorldFixture.h"
#include "tools/kit/WorldChecks.h"
#include "world/Ancestors.h"
#include "world/HorseNames.h"
#include "world/HorseRecords.h"
#include "world/Jockeys.h"
#include "world/Mares.h"
#include "world/Ponies.h"
#include "world/Sires.h"

namespace qv {
namespace {

class NewYearWorldTest : public qvtest::WorldFixture {};

TEST_F(NewYearWorldTest, TwoNewYearsKeepEveryTableWithinTheWorldsRules) {
    // The long passes pump the window's messages: a script that lasts keeps the run going.
    installHeadless("wait 36000000\nclick 1 1\n");
    const auto exit = runUntilExit([] { resetWorld(); });
    ASSERT_FALSE(exit.has_value());
    ASSERT_TRUE(setUpHorseNameDictionary());
    setCurrentDate(11, 3, 2);
    for (std::uint32_t year = 0; year < 2; ++year) {
        std::fill(ResultMem.data(), ResultMem.data() + ResultMem.size(), 0xAB);
        // No window: the player's lists are passed over, everything else runs.
        const std::uint64_t before = plat::backend().ticks();
        ASSERT_FALSE(runUntilExit([] { runNewYear(); }).has_value()) << "year " << year;
        // The long passes pump between their steps without the idle moment of a wait's pump
        // (a moment each, hundreds of times, held the real window still after the player's
        // last answer); the headless clock counts those moments.
        EXPECT_EQ(plat::backend().ticks(), before) << "year " << year;
        for (std::uint32_t i = 0; i < 4; ++i) {
            const std::uint32_t rookie = (year * 4 + i) % kMainJockeyCount;
            EXPECT_EQ(isJockeyRetired(rookie), 0u) << rookie;
            EXPECT_EQ(jockeyAge(rookie), kRookieAge) << rookie;
            EXPECT_NE(isJockeyRetired(16 + year * 4 + i), 0u);
        }
        std::uint32_t planeZeros = 0;
        for (std::uint32_t b = 0; b < ResultMem.size(); ++b) planeZeros += ResultMem.data()[b] == 0xAB ? 0 : 1;
        EXPECT_GT(planeZeros, 0u) << "the oldest result plane is cleared";
        for (std::uint32_t p = 0; p < kPonyCount; ++p) {
            if (!isPonySlotEmpty(p)) {
                ASSERT_LT(ponyAge(p), 3u) << "pony " << p << " after year " << year;
            }
        }
        advanceYear();
        qvtest::FaultList stockFaults;
        qvtest::addBreedingStockFaults(stockFaults);
        EXPECT_TRUE(stockFaults.empty()) << "after year " << year << ":\n" << stockFaults.text();
        const kit::WorldCheckContext context;
        // The checks of ages and populations wait for the retirements and the breeding year;
        // the jockeys' check holds of a new game only.
        for (const char* name : {"base records", "parents", "horse names", "trainers", "owners"}) {
            std::string error;
            EXPECT_TRUE(kit::runWorldCheck(name, context, error)) << "after year " << year << ": " << error;
        }
    }
}

}  // namespace
}  // namespace qv
