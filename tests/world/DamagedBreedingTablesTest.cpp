// Master and save files are outside input: whatever bytes the breeding tables, the player's
// slots, his record and the result history hold, every read stays inside its tables, every
// walk ends and the writes keep to their records.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "CalendarFixture.h"
#include "world/Breeders.h"
#include "world/CareerFigures.h"
#include "world/ExtraJockeys.h"
#include "world/Finders.h"
#include "world/Jockeys.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"
#include "world/Trainers.h"

namespace qv::test {
namespace {

// Fills the breeding tables, the player's slots, his record and the result history with random
// bytes, then runs the reads, walks, finders and slot writes over them. Many calls discard their
// answer: what counts is that they return without leaving their tables. Where a bound holds for
// any bytes, it is checked. The race data and the calendar keep the fixture's valid contents, so
// the damage lies in the records and in the links between them.
template <class Table>
void fillBreedingTableRandomly(std::mt19937& random) {
    // The image has exactly the table's block size, so the fill is accepted and only the contents
    // are wrong.
    std::vector<std::uint8_t> bytes(Table::blockSize);
    for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(random());
    ASSERT_TRUE(fillTableFromImage<Table>(bytes.data(), bytes.size()));
}

// Writes straight into the block, for memory that is not filled through a table image.
void fillBlockRandomly(MemoryBlock& block, std::mt19937& random) {
    for (std::uint32_t i = 0; i < block.size(); ++i) block.data()[i] = static_cast<std::uint8_t>(random());
}

class DamagedBreedingTables : public CalendarTest {
protected:
    // The person tables are needed as well, because the finders follow ids out of the horse
    // records, such as the trainer whose region places a horse. They are not filled with random
    // bytes here.
    void SetUp() override {
        CalendarTest::SetUp();
        ASSERT_TRUE(TrainerTable::allocate());
        ASSERT_TRUE(BreederTable::allocate());
        ASSERT_TRUE(OwnerTable::allocate());
        ASSERT_TRUE(JockeyTable::allocate());
        ASSERT_TRUE(ExtraJockeyTable::allocate());
    }
};

TEST_F(DamagedBreedingTables, EveryReadAndWalkOfRandomRecordsIsSafe) {
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(20261214);
    for (int round = 0; round < 2; ++round) {
        fillBreedingTableRandomly<AncestorTable>(random);
        fillBreedingTableRandomly<BloodLineTable>(random);
        fillBreedingTableRandomly<BloodRuleRateTable>(random);
        fillBreedingTableRandomly<SireTable>(random);
        fillBreedingTableRandomly<MareTable>(random);
        fillBreedingTableRandomly<PonyTable>(random);
        fillBreedingTableRandomly<StableSlotTable>(random);
        fillBreedingTableRandomly<FoalSlotTable>(random);
        fillBreedingTableRandomly<HorseTable>(random);
        // Random links can form loops or name races that were never run, so the career walks below
        // rely on their own limit to end.
        fillBlockRandomly(ResultMem, random);
        for (std::uint8_t& b : playerRecord().bytes) b = static_cast<std::uint8_t>(random());

        PedigreeTable pedigree;
        // The bound is inclusive on purpose: kSireCount is one past the last stallion, and reads
        // must accept that id too.
        for (std::uint32_t id = 0; id <= kSireCount; ++id) {
            sireName(id);
            sireNotableOffspringName(id);
            sireMainWinName(id, 2);
            sireBloodLineName(id);
            sireDamSireName(id);
            EXPECT_LE(sireBodySizeClass(id), 2u);
            // All 30 entries are filled even when the parent links are random, so the loop below
            // can pass each of them on.
            EXPECT_EQ(buildPedigreeTable(sireAncestor(id), mareAncestor(id), pedigree), 30u);
            // The last argument alternates between 0 and 1, so both of its settings are used.
            for (std::uint32_t i = 0; i < 30; ++i) inbreedingPercent(pedigree, pedigree[i], i & 1);
        }
        for (std::uint32_t id = 0; id <= kMareCount; id += 3) {
            mareName(id);
            mareMainWinName(id);
            marePregnancyName(id);
        }
        for (std::uint32_t id = 0; id <= kPonyCount; id += 3) {
            ponyDisplayName(id);
            EXPECT_LE(ponyBodySizeClass(id), 2u);
            EXPECT_LE(ponyTime(id), 125u);
        }
        for (std::uint32_t l = 0; l <= 64; ++l) {
            bloodLineName(l);
            countNicks(l);
            countLinesWithRoot(l);
        }
        // The line is drawn from 0 to 62; whatever the records hold, the share is a percentage and
        // stays within 100.
        EXPECT_LE(bloodLineShare(static_cast<std::uint32_t>(random() % 63), 0), 100u);

        // Takes every thirteenth main horse: 0, 13, 26 and so on.
        for (std::uint32_t horse = 0; horse < kMainHorseCount; horse += 13) {
            EXPECT_LE(horseTopTwoRate(horse), 10000u);
            horseBestWinName(horse);
            std::uint16_t names[8];
            horseMainWins(horse, 8, names, nullptr, nullptr, false);
            std::uint8_t tally[4];
            // One array serves as all four tallies, because the counts are not read here; only the
            // writes and the end of the walk matter.
            tallyHorseResults(horse, tally, tally, tally, tally, nullptr);
            horseEarningsThisYear(horse);
        }
        // Bit 0 asks a finder to keep a best pick. With no filter and no list, the walk and the
        // pick are what gets exercised.
        findHorses(0x00000001u, nullptr, nullptr);
        findSires(0x00000001u, nullptr, nullptr);
        findMares(0x00000001u, nullptr, nullptr);
        findPonies(0x00000001u, nullptr, nullptr);

        // Includes the slot one past the last, which these reads must answer without touching
        // memory beyond the table.
        for (std::uint32_t slot = 0; slot <= kStableSlotCount; ++slot) {
            countOwnHorsePlannedRaces(slot);
            plannedRacePosition(slot, makeRaceKey(3, 1, 0, 0, 0, 0));
            ownHorseHistoryCondition(slot, 24);
        }
        // The writes use real slots only and come after the finders and slot reads, which
        // therefore see the random bytes unchanged. The next round fills the slots afresh.
        for (std::uint32_t slot = 0; slot < kStableSlotCount; slot += 5) {
            insertPlannedRace(slot, makeRaceKey(6, 2, 0, 3, 4, 0), 3);
            removePlannedRace(slot, 0);
            planRestAtFarm(slot, 3);
            advanceRacePlan(slot);
            pushOwnHorseHistory(slot);
        }
        // The name reads run after the writes, again with one slot past the end.
        for (std::uint32_t slot = 0; slot <= kFoalSlotCount; ++slot) ownFoalName(slot);
        for (std::uint32_t slot = 0; slot <= kWatchListSlots; ++slot) watchListEntryName(slot);
        playerFullName();
        clubName();
        lastUnwonGradedRace(nullptr);
    }
}

}  // namespace
}  // namespace qv::test
