// The first weeks' allocations over the kit's world as a new game starts it, from a fixed seed.
// No horse plans a race in the week it plans it, so the races of a new game's first week are
// those its world planned before: the kit's world holds them, and the first week enters its
// fields as every later week does. The entries of every race of the first week and the
// jockeys' day bookings are compared, as readable text, with the checked-in golden
// (QV_UPDATE_GOLDEN=1 rewrites it when a change is meant); the first weeks, race days
// included, hold their home races.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Format.h"
#include "engine/GlobalBlocks.h"
#include "engine/Random.h"
#include "game/NewGame.h"
#include "game/world/GameState.h"
#include "programme/Services.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceKey.h"
#include "programme/world/WeeklyRaceSlots.h"
#include "race/rules/RunnerTable.h"
#include "tests/game/SeasonWeeks.h"
#include "tests/game/WorldFixture.h"
#include "tests/support/GoldenText.h"
#include "world/Jockeys.h"

namespace qv::test {
namespace {

constexpr std::uint32_t kEntriesGoldenSeed = 0x5EA50B;
// Areas 0-2 race at the home tracks.
constexpr std::uint32_t kLastHomeRaceArea = 2;

class WeeklyEntriesGoldenTest : public qvtest::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        if (HasFatalFailure()) return;
        // The allocation's sorts keep the window alive at every step: on the headless clock
        // that is time, so the script lasts longer than the run.
        installHeadless("wait 86400000\n");
        resetWorld();
        setOptionFlag10(0);  // no greetings to click through
        countPlannedRaces();
    }

    static void runFirstWeeks(std::uint32_t seed) {
        setRandomSeed(seed);
        allocateJockeyRides();
    }

    static std::string dump() {
        std::string text = "# The entries of a new game's first week and the jockeys' day bookings.\n";
        char line[96];
        for (std::uint32_t slot = 0; slot < kWeeklySlotCount; ++slot) {
            const std::uint32_t count = copyWeeklyEntrants(slot, nullptr, nullptr);
            if (count == 0) continue;
            formatString(line, "slot %u  area %u day %u number %u  race %u\n", slot, weeklySlotArea(slot),
                         weeklySlotDay(slot), weeklySlotNumber(slot), raceOfKey(weeklySlotRaceKey(slot)).number());
            text += line;
            for (std::uint32_t p = 0; p < count; ++p) {
                formatString(line, "  %2u  horse %4u  jockey %3u\n", p, weeklyEntrantAt(slot, p),
                             weeklyEntrantJockeyAt(slot, p));
                text += line;
            }
        }
        text += "# jockey: dayless, Saturday, Sunday (6 not riding)\n";
        for (std::uint32_t j = 0; j < kJockeyCount; ++j) {
            formatString(line, "%3u: %u %u %u\n", j, jockeyDayBooking(j, 0), jockeyDayBooking(j, 1), jockeyDayBooking(j, 2));
            text += line;
        }
        return text;
    }

    static std::vector<std::uint8_t> entriesAndBookings() {
        std::vector<std::uint8_t> bytes(RaceEntryMem.data(), RaceEntryMem.data() + RaceEntryMem.size());
        for (std::uint32_t j = 0; j < kJockeyCount; ++j) {
            for (std::uint32_t d = 0; d < 3; ++d) bytes.push_back(static_cast<std::uint8_t>(jockeyDayBooking(j, d)));
        }
        return bytes;
    }
};

TEST_F(WeeklyEntriesGoldenTest, TheFirstWeekWithEntriesOfTheKitsWorld) {
    setRandomSeed(kEntriesGoldenSeed);
    allocateJockeyRides();
    EXPECT_TRUE(qvtest::matchesGoldenText("programme", "first-week-entries", dump()));
}

// The first weeks of a new game enter their fields as the weeks after them do. A race of fewer
// than five runners is not held: the year end's retirements leave a race or two of the year's
// first week short of the runners planned for it, in every year of play, and no more.
TEST_F(WeeklyEntriesGoldenTest, TheFirstWeeksOfANewGameHoldTheirHomeRaces) {
    // The race days take time on the headless clock too.
    installHeadless("wait 86400000\nwait 86400000\nwait 86400000\n");
    qvtest::watchNoRaces();
    setRandomSeed(kEntriesGoldenSeed);
    constexpr std::uint32_t kWeeks = 3;
    std::uint32_t entries[kWeeks] = {};
    for (std::uint32_t week = 0; week < kWeeks; ++week) {
        qvtest::runSeasonWeek([&] {
            std::uint32_t races = 0;
            std::uint32_t held = 0;
            for (std::uint32_t slot = 0; slot < kWeeklySlotCount; ++slot) {
                const RaceId race = raceOfKey(weeklySlotRaceKey(slot));
                if (weeklySlotArea(slot) > kLastHomeRaceArea || !isValidRaceId(race)) continue;
                const std::uint32_t runners = copyWeeklyEntrants(slot, nullptr, nullptr);
                ++races;
                entries[week] += runners;
                if (runners >= kMinRunnersToHold) ++held;
            }
            // Three home tracks, seven races on each race day.
            EXPECT_EQ(races, 42u) << "January week " << week + 1;
            EXPECT_GE(held + 2, races) << "January week " << week + 1;
        });
    }
    EXPECT_GE(entries[0] * 10, entries[1] * 9)
        << entries[0] << " entries in the first week, " << entries[1] << " in the second";
}

TEST_F(WeeklyEntriesGoldenTest, TheSameSeedAndWorldGiveTheSameEntriesAndBookings) {
    runFirstWeeks(kEntriesGoldenSeed);
    const std::vector<std::uint8_t> first = entriesAndBookings();
    resetWorld();
    setOptionFlag10(0);
    countPlannedRaces();
    setCurrentDate(0, 0, 0);
    runFirstWeeks(kEntriesGoldenSeed);
    EXPECT_EQ(entriesAndBookings(), first);
    resetWorld();
    setOptionFlag10(0);
    countPlannedRaces();
    setCurrentDate(0, 0, 0);
    runFirstWeeks(kEntriesGoldenSeed + 1);
    EXPECT_NE(entriesAndBookings(), first);
}

}  // namespace
}  // namespace qv::test
