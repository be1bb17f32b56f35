// The breeding tables and the player's slots for each test: every block allocated and every
// record at its empty values, on top of a fresh set of horse tables.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "WorldTablesFixture.h"
#include "engine/GlobalBlocks.h"
#include "game/world/GameState.h"
#include "world/Ancestors.h"
#include "world/BloodLines.h"
#include "world/FoalSlots.h"
#include "world/HorseNames.h"
#include "world/Mares.h"
#include "world/Ponies.h"
#include "world/Sires.h"
#include "world/StableSlots.h"

namespace qv::test {

class BreedingTest : public WorldTablesTest {
protected:
    void SetUp() override {
        WorldTablesTest::SetUp();
        ASSERT_TRUE(AncestorTable::allocate());
        ASSERT_TRUE(BloodLineTable::allocate());
        ASSERT_TRUE(BloodRuleRateTable::allocate());
        ASSERT_TRUE(SireTable::allocate());
        ASSERT_TRUE(MareTable::allocate());
        ASSERT_TRUE(PonyTable::allocate());
        ASSERT_TRUE(StableSlotTable::allocate());
        ASSERT_TRUE(FoalSlotTable::allocate());
        if (!UserHorseNameMem.isAllocated()) {
            ASSERT_EQ(UserHorseNameMem.allocate(kUserHorseNameMemSize), 1);
        }
        clearUserHorseNames();
        std::memset(gameState().bytes, 0, GameStateRecord::kSize);
        setCurrentDate(0, 0, 0);
        for (std::uint32_t i = 0; i <= kAncestorCount; ++i) initAncestorRecord(i);
        for (std::uint32_t id = 0; id <= kSireCount; ++id) resetSireRecordAt(id);
        for (std::uint32_t id = 0; id < kMareCount; ++id) initMareRecord(id);
        for (std::uint32_t id = 0; id < kPonyCount; ++id) initPonyRecord(id);
        resetAllOwnHorseSlots();
        resetAllOwnFoalSlots();
    }

    // The spare records too, so that they hold the empty values a master file gives them.
    static void initAncestorRecord(std::uint32_t i) {
        std::uint8_t* r = AncestorTable::record(i);
        ancestor_fields::NamePart0::set(r, 0xFFFF);
        ancestor_fields::NamePart1::set(r, 0xFFFF);
        ancestor_fields::SireLink::set(r, kUnknownAncestor);
        ancestor_fields::DamLink::set(r, kUnknownAncestor);
        ancestor_fields::BloodLine::set(r, 0);
        ancestor_fields::Flag::set(r, 0);
        ancestor_fields::Number::set(r, 0);
    }
    static void resetSireRecordAt(std::uint32_t id) {
        if (id < kSireCount) resetSireRecord(id);
    }

    // A named ancestor with the given parents.
    static void makeAncestor(std::uint32_t i, std::uint32_t sire, std::uint32_t dam) {
        initAncestor(i);
        setAncestorSireLink(i, sire);
        setAncestorDamLink(i, dam);
    }

    // A whole block as it stands, to see that nothing was written.
    template <class Table>
    static std::vector<std::uint8_t> image() {
        return tableImage<Table>();
    }
};

}  // namespace qv::test
