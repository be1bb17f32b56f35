// Master files are outside input: whatever bytes a file of the right size holds, every
// horse-level read stays inside the tables and answers values of the field's width.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "WorldTablesFixture.h"
#include "world/EnumerationNames.h"

namespace qv::test {
namespace {

// Fills the five horse tables with random bytes and reads horses of every kind through the
// horse-level accessors, then writes to some of them. The numeric reads are held to fixed upper
// bounds, while the names, colours and keys only have to come back. Each of the three rounds
// refills the tables, so writes of one round do not carry over to the next.
template <class Table>
void fillTableRandomly(std::mt19937& random) {
    std::vector<std::uint8_t> bytes(Table::blockSize);
    for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(random());
    ASSERT_TRUE(fillTableFromImage<Table>(bytes.data(), bytes.size()));
}

using DamagedTables = WorldTablesTest;

TEST_F(DamagedTables, EveryReadOfRandomRecordsIsSafe) {
    // The fixed seed makes a failing set of bytes repeatable.
    std::mt19937 random(20240611);
    for (int round = 0; round < 3; ++round) {
        fillTableRandomly<HorseTable>(random);
        fillTableRandomly<BaseHorseTable>(random);
        fillTableRandomly<AbroadHorseTable>(random);
        fillTableRandomly<OceaniaHorseTable>(random);
        fillTableRandomly<PublicHorseTable>(random);
        // The date stays valid, its first part between 0 and 11, so only the records are damaged.
        setCurrentDate(static_cast<std::uint32_t>(random() % 12), 0, 0);
        // Steps of 7 over the whole id range reach the main, abroad, Oceania and public horses in
        // turn.
        for (std::uint32_t id = 0; id <= kHorseIdCount; id += 7) {
            EXPECT_LE(horseGrowthFactor(id), 200u);
            EXPECT_LE(horseClass(id), 7u);
            // The limit is 370 + 2 * 127 = 624: a stored value of at most 127, counted in twos
            // above 370.
            EXPECT_LE(horseBodyWeight(id), 370u + 2 * 127u);
            EXPECT_LE(horseRunningStyle(id), 3u);
            EXPECT_LE(horseDistanceAptitude(id), 5u);
            EXPECT_LE(horseWeightState(id), 2u);
            EXPECT_LE(horseConditionLevel(id), 3u);
            horseName(id);
            horseNameWithMark(id, 0);
            horseRegionName(id);
            horseClassText(id);
            horseCoatColourName(id);
            horseDistanceAptitudeName(id);
            horseDamName(id);
            horseSireName(id);
            horseDamSireName(id);
            horseBloodLineName(id);
            horseGear1(id);
            horseGear4(id);
            horseColour1(id);
            horsePattern2Picture(id);
            horsePrizeMoney(id);
            horseEffectiveClassEarnings(id);
            horseNextRaceWithoutYear(id);
            // The next race is a key made of random bits, so looking up its race must cope with
            // any position in the calendar.
            raceOfKey(horseNextRace(id));
            std::uint16_t wins[kPublicWinPositions];
            // Called for ids of every table, so the index may belong to no public horse and must
            // still be accepted.
            publicHorseWinCount(publicHorseIndex(id), wins);
            oceaniaHorseBestWinName(oceaniaHorseIndex(id));
        }
        // Writes on damaged records keep to their records.
        for (std::uint32_t id = 0; id < kHorseIdCount; id += 97) {
            setHorseClassByEarnings(id);
            addHorseGrowthAdjustment(id, 5);
            addPublicHorseWin(publicHorseIndex(id), 3);
            setHorseNextRace(id, makeRaceKey(5, 1, 0, 0, 0, 0), 0);
        }
    }
}

}  // namespace
}  // namespace qv::test
