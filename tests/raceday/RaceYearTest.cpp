// A whole game year of the kit's world through the season's steps, every race of every week
// run and booked by the race days, and read back: each held race's record holds its field,
// a race not held holds nothing, every career chain ends without visiting a race twice, each
// horse's results of the year tally the places booked for it, its prize money grew by its
// prizes and the player's money by his 80 % of his horses' prizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/IntMath.h"
#include "engine/Random.h"
#include "game/NewGame.h"
#include "game/Season.h"
#include "game/Services.h"
#include "game/world/GameState.h"
#include "programme/world/RaceData.h"
#include "programme/world/ResultHistory.h"
#include "programme/world/WeeklyRaceSlots.h"
#include "programme/Services.h"
#include "raceday/Services.h"
#include "tests/game/WorldFixture.h"
#include "world/CareerChain.h"
#include "world/CareerFigures.h"
#include "world/HorseRecords.h"
#include "world/PlayerRecord.h"

namespace qv::test {
namespace {

class RaceYearTest : public qvtest::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        if (HasFatalFailure()) return;
        // The sorts keep the window alive at every step, which is time on the headless clock.
        std::string script;
        for (int day = 0; day < 40; ++day) script += "wait 86400000\n";
        installHeadless(script);
    }

    struct Entry {
        std::uint32_t slot;
        std::vector<std::uint32_t> horses;
    };

    // The week's fields before its race days.
    static std::vector<Entry> weeksFields() {
        std::vector<Entry> fields;
        for (std::uint32_t slot = 0; slot < kWeeklySlotCount; ++slot) {
            std::uint16_t horses[kEntrantPositions + 1];
            const std::uint32_t n = copyWeeklyEntrants(slot, horses, nullptr);
            if (n == 0 || n > kEntrantPositions) continue;
            fields.push_back({slot, std::vector<std::uint32_t>(horses, horses + n)});
        }
        return fields;
    }

    std::map<std::uint32_t, std::array<std::uint32_t, 4>> places_;
    std::map<std::uint32_t, std::uint32_t> prizeStoredBefore_;
    std::map<std::uint32_t, std::uint32_t> prizesBooked_;
    std::uint32_t racesBooked_ = 0;
    std::uint64_t playersShare_ = 0;

    // Every field of the week against its record; the places and prizes it booked noted.
    void readBackTheWeek(const std::vector<Entry>& fields, std::uint32_t week) {
        for (const Entry& e : fields) {
            const RaceKey key = weeklySlotRaceKey(e.slot);
            const auto n = static_cast<std::uint32_t>(e.horses.size());
            if (n < 5) {
                EXPECT_EQ(resultRunnerCount(key, 0), 0u) << "week " << week << " slot " << e.slot << ": not held";
                continue;
            }
            ASSERT_EQ(resultRunnerCount(key, 0), n) << "week " << week << " slot " << e.slot;
            ++racesBooked_;
            std::set<std::uint32_t> booked;
            const RaceId race = raceOfKey(key);
            for (std::uint32_t place = 0; place < n; ++place) {
                const std::uint32_t horse = resultHorseAt(key, place, 0);
                booked.insert(horse);
                if (!isMainOrAbroadHorseId(horse)) continue;
                auto& tally = places_[horse];
                tally[std::min<std::uint32_t>(place, 3)] += 1;
                const std::uint32_t prize = place <= 4 ? racePrize(race, place) : 0;
                prizesBooked_[horse] += prize / 10;
                if (isPlayersHorse(horse)) playersShare_ += percentOf(prize, 80);
            }
            EXPECT_EQ(booked, std::set<std::uint32_t>(e.horses.begin(), e.horses.end())) << "week " << week;
        }
    }

    // The chains and tallies of every horse that ran.
    void readBackTheHorses() {
        std::uint32_t checked = 0;
        for (const auto& [horse, tally] : places_) {
            if (isHorseRetired(horse) != 0) continue;
            std::set<std::pair<RaceKey, std::uint32_t>> visited;
            bool twice = false;
            walkCareerChain(horse, false, [&](const CareerResult& r) {
                twice = twice || !visited.insert({r.key, r.yearsAgo}).second;
                return true;
            });
            EXPECT_FALSE(twice) << "horse " << horse << " visits a race twice";
            std::uint8_t overall[4] = {};
            tallyHorseResultsThisYear(horse, overall, nullptr, nullptr, nullptr, nullptr);
            for (std::uint32_t k = 0; k < 4; ++k) {
                EXPECT_EQ(overall[k], std::min<std::uint32_t>(tally[k], 99)) << "horse " << horse << " places " << k;
            }
            const std::uint32_t expected = std::min<std::uint32_t>(prizeStoredBefore_[horse] + prizesBooked_[horse], 0xFFFF);
            EXPECT_EQ(horsePrizeMoneyStored(horse), expected) << "horse " << horse;
            ++checked;
        }
        EXPECT_GT(checked, 1000u);
    }
};

TEST_F(RaceYearTest, AYearOfRaceDaysBooksEveryRace) {
    resetWorld();
    setOptionFlag10(0);
    // No programme window and no race followed: every race of the year runs unattended.
    setOptionFlag11(0);
    setRaceProgramMode(2);
    for (std::uint32_t k = 0; k < 3; ++k) setRaceProgramFlag(k, 0);
    setRandomSeed(0x5EA5);
    countPlannedRaces();
    for (std::uint32_t horse = 0; horse < kHorseIdCount; ++horse) {
        if (isMainOrAbroadHorseId(horse)) prizeStoredBefore_[horse] = horsePrizeMoneyStored(horse);
    }
    std::uint64_t moneyGained = 0;
    for (std::uint32_t week = 0; week < 48 && !HasFatalFailure(); ++week) {
        runWeeklyUpdate();
        weeklyStableStep();
        endDayPhase();
        const std::vector<Entry> fields = weeksFields();
        const std::uint32_t money = playerMoney();
        runRaceDay();
        endDayPhase();
        runRaceDay();
        moneyGained += playerMoney() - money;
        readBackTheWeek(fields, week);
        if (week < 47) endDayPhase();  // the last stays before the year end
        ASSERT_EQ(isGameOver(), 0u) << "week " << week;
    }
    EXPECT_GT(racesBooked_, 1500u);
    EXPECT_EQ(moneyGained, playersShare_);
    readBackTheHorses();
}

}  // namespace
}  // namespace qv::test
