// A whole week's allocation over the kit's world as a new game starts it, from a fixed seed:
// January week 0 plans every horse its next race (no race of the current week can be planned,
// so that week has no entrants), and the allocation of week 1 makes the first entries. The
// entries of every race and the jockeys' day bookings are compared, as readable text, with
// the checked-in golden (QV_UPDATE_GOLDEN=1 rewrites it when a change is meant).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Format.h"
#include "engine/GlobalBlocks.h"
#include "engine/Random.h"
#include "game/NewGame.h"
#include "game/world/GameState.h"
#include "programme/world/RaceKey.h"
#include "programme/world/WeeklyRaceSlots.h"
#include "programme/Services.h"
#include "tests/game/WorldFixture.h"
#include "tests/support/GoldenText.h"
#include "world/Jockeys.h"

namespace qv::test {
namespace {

constexpr std::uint32_t kEntriesGoldenSeed = 0x5EA50B;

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
        setCurrentDate(0, 1, 0);
        allocateJockeyRides();
    }

    static std::string dump() {
        std::string text = "# The entries of January week 1 and the jockeys' day bookings.\n";
        char line[96];
        for (std::uint32_t slot = 0; slot < kWeeklySlotCount; ++slot) {
            const std::uint32_t count = copyWeeklyEntrants(slot, nullptr, nullptr);
            if (count == 0) continue;
            formatString(line, "slot %u  area %u day %u number %u  race %u\n", slot, weeklySlotArea(slot),
                         weeklySlotDay(slot), weeklySlotNumber(slot), raceOfKey(weeklySlotRaceKey(slot)));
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
    EXPECT_EQ(copyWeeklyEntrants(5, nullptr, nullptr), 0u);
    setCurrentDate(0, 1, 0);
    allocateJockeyRides();
    EXPECT_TRUE(qvtest::matchesGoldenText("programme", "first-week-entries", dump()));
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
