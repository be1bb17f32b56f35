// Years of the kit's world, week by week, through the season's own steps (the weekly update
// with the week's allocation, the weekly stable step, both race days with every race run and
// booked, the month ends and the year ends; tests/game/SeasonWeeks.h), with what must hold all
// the while:
// - the planned-entrant counters equal the horses holding each race after every rebuild (the
//   new game, a load) and at every year end;
// - the breeding stock stays sound at every year end (tests/game/BreedingStockChecks.h);
// - every week, no race has more than 16 entrants, no horse is entered twice, every entrant's
//   next race is the race it is entered for, and no jockey rides in two areas on one day (the
//   dayless races of areas 3-5 count as a day of their own) or on a day he is not booked for;
// - the stock of the world (tests/game/WorldStock.h) keeps at least half of each figure of the
//   first year end; each year end prints its line of stock.
//
// The race days run unwatched, as without a player at the course.
// QV_SEASON_YEARS sets the years (default 2); scripts/season-check.sh runs 20.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "game/NewGame.h"
#include "game/SaveFile.h"
#include "game/Season.h"
#include "game/Services.h"
#include "game/world/GameState.h"
#include "programme/world/RaceKey.h"
#include "programme/world/WeeklyRaceSlots.h"
#include "programme/Services.h"
#include "tests/game/BreedingStockChecks.h"
#include "tests/game/SeasonWeeks.h"
#include "tests/game/WorldFixture.h"
#include "tests/game/WorldStock.h"
#include "world/HorseRecords.h"
#include "world/Jockeys.h"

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

    // Every race of the calendar's positions, one key per RaceSlot.
    static std::vector<RaceKey> everyRaceSlotKey() {
        std::vector<RaceKey> keys;
        for (std::uint32_t month = 0; month < 12; ++month) {
            for (std::uint32_t week = 0; week < 4; ++week) {
                for (std::uint32_t day = 0; day < 2; ++day) {
                    for (std::uint32_t area = 0; area < 3; ++area) {
                        for (std::uint32_t n = 0; n < 7; ++n) keys.push_back(makeRaceKey(month, week, day, area, n, 0));
                    }
                }
                for (std::uint32_t area = 3; area < 5; ++area) {
                    for (std::uint32_t n = 0; n < 14; ++n) keys.push_back(makeRaceKey(month, week, 0, area, n, 0));
                }
                keys.push_back(makeRaceKey(month, week, 0, 5, 0, 0));
            }
        }
        return keys;
    }

    // Each counter against the horses (neither retired nor at stud) whose next race it is.
    static void expectCountersMatchTheHorses(const char* when) {
        std::map<std::uint32_t, std::uint32_t> holders;
        for (std::uint32_t horse = 0; horse < kHorseIdCount; ++horse) {
            if (isHorseRetired(horse) != 0 || isHorseAtStud(horse) != 0) continue;
            const auto key = horseNextRace(horse);
            if (isValidRaceKey(key)) ++holders[raceSlotOfKey(key)];
        }
        std::uint32_t wrong = 0;
        for (const RaceKey key : everyRaceSlotKey()) {
            const std::uint32_t slot = raceSlotOfKey(key);
            const std::uint32_t expected = holders.count(slot) != 0 ? holders[slot] : 0;
            if (plannedEntrantCount(key) != expected && wrong++ < 5) {
                ADD_FAILURE() << when << ": race slot " << slot << " counts " << plannedEntrantCount(key) << ", "
                              << expected << " horses hold it";
            }
        }
        EXPECT_EQ(wrong, 0u) << when;
    }

    // This week's entries, before its race days.
    static void checkTheWeeksEntries(std::uint32_t week) {
        std::set<std::uint32_t> entered;
        std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> areaOfJockeyDay;
        std::uint32_t faults = 0;
        for (std::uint32_t slot = 0; slot < kWeeklySlotCount; ++slot) {
            std::uint16_t horses[kEntrantPositions];
            std::uint16_t jockeys[kEntrantPositions];
            const std::uint32_t count = copyWeeklyEntrants(slot, horses, jockeys);
            EXPECT_LE(count, kEntrantPositions);
            const std::uint32_t area = weeklySlotArea(slot);
            // Day phase of the bookings: 0 the dayless races, 1 Saturday, 2 Sunday.
            const std::uint32_t phase = area >= 3 ? 0 : 1 + weeklySlotDay(slot);
            for (std::uint32_t p = 0; p < count && faults < 5; ++p) {
                const std::uint32_t horse = horses[p];
                if (!entered.insert(horse).second) {
                    ++faults;
                    ADD_FAILURE() << "week " << week << ": horse " << horse << " entered twice";
                }
                if (raceSlotThisWeek(horseNextRace(horse)) != slot) {
                    ++faults;
                    ADD_FAILURE() << "week " << week << ": horse " << horse << " in slot " << slot
                                  << " plans another race";
                }
                const std::uint32_t jockey = jockeys[p];
                if (!isValidJockeyId(jockey)) continue;
                const auto [at, fresh] = areaOfJockeyDay.emplace(std::make_pair(jockey, phase), area);
                if ((!fresh && at->second != area) || jockeyDayBooking(jockey, phase) != area) {
                    ++faults;
                    ADD_FAILURE() << "week " << week << ": jockey " << jockey << " rides in area " << area
                                  << " on day phase " << phase << " (also area " << at->second << ", booked "
                                  << jockeyDayBooking(jockey, phase) << ")";
                }
            }
        }
    }
};

TEST_F(SeasonInvariantsTest, YearsOfWeeksKeepTheEntriesAndTheCountersSound) {
    resetWorld();
    setOptionFlag10(0);  // no greetings to click through
    qvtest::watchNoRaces();
    setRandomSeed(0x20E4);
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
            checkTheWeeksEntries(week);
        });
        if (yearEnd) {
            ++yearsRun;
            expectCountersMatchTheHorses("year end");
            const std::string when = "at the year end of year " + std::to_string(yearsRun);
            qvtest::expectSoundBreedingStock(when);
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
