// Years of the kit's world, week by week, through the season's own steps (the weekly update
// with the week's allocation, the weekly stable step, both race days with every race run and
// booked, the month ends and the year ends; tests/game/SeasonWeeks.h), with what must hold all
// the while:
// - the planned-entrant counters equal the horses holding each race after every rebuild (the
//   new game, a load) and at every year end;
// - the breeding stock stays sound at every year end (tests/game/BreedingStockChecks.h);
// - every week, the week's entries and this season's results keep what tests/game/SeasonChecks.h
//   holds of them: no race with more than 16 entrants, no horse entered twice, every entrant's
//   next race the race it is entered for and of an age and sex the race takes, no jockey in two
//   areas on one day or on a day he is not booked for; a horse in each place of a result;
// - the stock of the world (tests/game/WorldStock.h) keeps at least half of each figure of the
//   first year end; each year end prints its line of stock.
//
// The race days run unwatched, as without a player at the course.
// QV_SEASON_YEARS sets the years (default 2); scripts/season-check.sh runs 20.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "game/NewGame.h"
#include "game/SaveFile.h"
#include "game/Season.h"
#include "game/Services.h"
#include "game/world/GameState.h"
#include "programme/Services.h"
#include "programme/world/RaceKey.h"
#include "programme/world/WeeklyRaceSlots.h"
#include "tests/game/BreedingStockChecks.h"
#include "tests/game/SeasonChecks.h"
#include "tests/game/SeasonWeeks.h"
#include "tests/game/WorldFixture.h"
#include "tests/game/WorldStock.h"

namespace qv::test {
namespace {

class SeasonInvariantsTest : public qvtest::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        if (HasFatalFailure()) return;
        // The weeks' sorts keep the window alive at every step, which is time on the headless
        // clock: the script lasts longer than the run.
        std::string script;
        for (int day = 0; day < 40; ++day) script += "wait 86400000\n";
        installHeadless(script);
    }
};

TEST_F(SeasonInvariantsTest, YearsOfWeeksKeepTheEntriesAndTheCountersSound) {
    resetWorld();
    setOptionFlag10(0);  // no greetings to click through
    qvtest::watchNoRaces();
    setRandomSeed(0x20E4);
    const auto expectCountersMatchTheHorses = [](const char* when) {
        qvtest::FaultList faults;
        qvtest::addPlannedCounterFaults(faults);
        EXPECT_TRUE(faults.empty()) << when << ":\n" << faults.text();
    };
    countPlannedRaces();
    expectCountersMatchTheHorses("new game");
    const std::uint32_t years = qvtest::seasonYearsToRun(2);
    std::uint32_t weeksWithEntries = 0;
    std::uint32_t yearsRun = 0;
    qvtest::WorldStock firstYear;
    for (std::uint32_t week = 0; week < years * 48 && !HasFailure(); ++week) {
        const bool yearEnd = qvtest::runSeasonWeek([&] {
            std::uint32_t entries = 0;
            for (std::uint32_t slot = 0; slot < kWeeklySlotCount; ++slot)
                entries += copyWeeklyEntrants(slot, nullptr, nullptr);
            if (entries > 0) ++weeksWithEntries;
            qvtest::FaultList faults;
            qvtest::addWeekEntryFaults(faults);
            qvtest::addSeasonResultFaults(faults);
            EXPECT_TRUE(faults.empty()) << "week " << week << ":\n" << faults.text();
        });
        if (yearEnd) {
            ++yearsRun;
            expectCountersMatchTheHorses("year end");
            const std::string when = "at the year end of year " + std::to_string(yearsRun);
            qvtest::FaultList stockFaults;
            qvtest::addBreedingStockFaults(stockFaults);
            EXPECT_TRUE(stockFaults.empty()) << when << ":\n" << stockFaults.text();
            const qvtest::WorldStock stock = qvtest::countWorldStock();
            std::printf("%s\n", qvtest::worldStockLine(yearsRun, stock).c_str());
            std::fflush(stdout);
            if (yearsRun == 1) firstYear = stock;
            for (int i = 0; i < qvtest::WorldStock::kFigures; ++i) {
                EXPECT_GE(2 * stock.figure(i), firstYear.figure(i))
                    << qvtest::WorldStock::figureName(i) << " below half of the first year's " << when;
            }
            SaveImage image;
            captureSaveImage(image);
            applySaveImage(image);
            countPlannedRaces();
            expectCountersMatchTheHorses("load");
        }
        ASSERT_EQ(isGameOver(), 0) << "week " << week;
    }
    EXPECT_EQ(yearsRun, years);
    EXPECT_EQ(weeksWithEntries, years * 48);  // the new game's first week too
}

}  // namespace
}  // namespace qv::test
