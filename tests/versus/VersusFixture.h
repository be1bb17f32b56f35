// The kit's world after a new game with the versus tables of VSDATA.QVL loaded, and a roster of
// real horses of that world.
#pragma once

#include <cstdint>
#include <cstring>

#include "race/rules/RunnerProfile.h"
#include "tests/race/RaceFixture.h"
#include "versus/rules/HorsePassword.h"
#include "versus/rules/Roster.h"

namespace qv::test {

class VersusTest : public RaceTest {
protected:
    void SetUp() override {
        RaceTest::SetUp();
        ASSERT_TRUE(loadVersusTables()) << "VSDATA.QVL of the kit did not load";
    }

    // n horses of the world, as the roster screen adds them.
    static Roster rosterOf(std::uint32_t n) {
        Roster roster;
        for (const std::uint32_t horse : racehorses(n)) roster.addRosterHorse(horse);
        return roster;
    }

    static ::testing::AssertionResult sameProfile(const RunnerProfile& a, const RunnerProfile& b) {
        for (std::uint32_t i = 0; i < kRunnerProfileSize; ++i) {
            if (a.bytes[i] != b.bytes[i]) {
                return ::testing::AssertionFailure() << "byte " << i << ": " << int(a.bytes[i]) << " against " << int(b.bytes[i]);
            }
        }
        return ::testing::AssertionSuccess();
    }
};

}  // namespace qv::test
