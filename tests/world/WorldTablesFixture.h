// A fresh set of horse tables for each test: every block allocated and zeroed, every horse
// record initialised, the calendar at a chosen date.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/GlobalBlocks.h"
#include "game/world/GameState.h"
#include "programme/world/RaceKey.h"
#include "programme/world/WeeklyRaceSlots.h"
#include "world/HorseRecords.h"

namespace qv::test {

class WorldTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(HorseTable::allocate());
        ASSERT_TRUE(BaseHorseTable::allocate());
        ASSERT_TRUE(AbroadHorseTable::allocate());
        ASSERT_TRUE(OceaniaHorseTable::allocate());
        ASSERT_TRUE(PublicHorseTable::allocate());
        setCurrentDate(0, 0, 0);
        for (std::uint32_t id = 0; id < kHorseIdCount; ++id) initHorseRecord(id);
    }
    // A later test, of this program or of another fixture, starts from unallocated blocks.
    void TearDown() override { freeAllMemoryBlocks(); }

    // A horse of any table with its own base record of the given age.
    static void giveBase(std::uint32_t id, std::uint32_t base, std::uint32_t age) {
        setHorseBaseIndex(id, base);
        setBaseHorseAbility(base, 50);
        setBaseHorseAge(base, age);
    }

    // A calendar key of the month and week (area 0, Saturday, race 0, year 0).
    static RaceKey calendarKey(std::uint32_t month, std::uint32_t week) {
        return makeRaceKey(month, week, 0, 0, 0, 0);
    }

    static void clearCounter(RaceKey key) { setPlannedEntrantCount(key, 0); }
};

}  // namespace qv::test
