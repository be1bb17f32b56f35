// Race gear and colours of the horses that are not the player's.
#include <gtest/gtest.h>

#include "WorldTablesFixture.h"
#include "engine/Random.h"
#include "world/Owners.h"
#include "world/StableSlots.h"
#include "world/Trainers.h"

namespace qv::test {
namespace {

class HorseGear : public WorldTablesTest {
protected:
    // A computer horse of the table holding id, with these traits and vitality cap code 20.
    void traits(std::uint32_t id, std::uint32_t temperament, std::uint32_t travel, std::uint32_t grit) {
        giveBase(id, 100, 4);
        setBaseHorseTemperament(100, temperament);
        setBaseHorseTravelTolerance(100, travel);
        setBaseHorseGrit(100, grit);
        setBaseHorseVitalityCapCode(100, 20);
    }
};

TEST_F(HorseGear, ComputerHorsesWearGearByTemperamentAndTravel) {
    struct Case {
        std::uint32_t temperament, travel, grit;
        bool gear[5];
    };
    const Case cases[] = {
        {3, 3, 2, {true, false, false, false, true}},   // T = 5
        {3, 3, 3, {true, false, false, true, false}},   // T = 6
        {2, 3, 3, {true, false, false, false, false}},  // T = 6
        {2, 2, 3, {false, false, false, true, false}},  // T = 5
        {2, 4, 3, {true, false, true, false, false}},   // T = 7
        {0, 7, 7, {false, false, true, false, false}},  // T = 14
        {1, 0, 0, {false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        traits(5, c.temperament, c.travel, c.grit);
        const bool worn[5] = {horseWearsGear1(5), horseWearsGear2(5), horseWearsGear3(5),
                              horseWearsGear4(5), horseWearsGear5(5)};
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(worn[k], c.gear[k]) << "gear " << k + 1 << " temperament " << c.temperament << " travel "
                                          << c.travel << " trait " << c.grit;
        }
        EXPECT_EQ(horseGear5(5), c.gear[4] ? 1u : 0u);
    }
}

TEST_F(HorseGear, LowVitalityCapWearsGear2) {
    traits(5, 0, 0, 0);
    setBaseHorseVitalityCapCode(100, 19);  // 138
    EXPECT_TRUE(horseWearsGear2(5));
    setBaseHorseVitalityCapCode(100, 20);  // 140
    EXPECT_FALSE(horseWearsGear2(5));
}

TEST_F(HorseGear, WornGearHasAPictureVariant) {
    for (std::uint32_t id : {5u, 2405u, 3701u, 3800u}) {
        traits(id, 3, 7, 7);  // gear 1 and 3 worn, 2 not
        for (int i = 0; i < 50; ++i) {
            EXPECT_GE(horseGear1(id), 1u) << id;
            EXPECT_LE(horseGear1(id), 8u) << id;
        }
        EXPECT_EQ(horseGear2(id), 0u) << id;
    }
    EXPECT_EQ(horseGear1(kNoHorse), 0u);
    EXPECT_FALSE(horseWearsGear2(kNoHorse));
}

TEST_F(HorseGear, VisitingHorsesDrawTheirSilks) {
    for (int i = 0; i < 100; ++i) {
        EXPECT_LT(horseColour1(2400), 13u);
        EXPECT_LT(horseColour4(3700), 13u);
        EXPECT_LT(horsePattern1(3704), 18u);
        EXPECT_LT(horsePattern2(3839), 18u);
    }
    EXPECT_EQ(horseColour1(kNoHorse), 0u);
}

// The whole set read at once is each getter called in turn: the same values, and for a visiting
// horse the same draws, which leave the generator where the getters leave it.
TEST_F(HorseGear, TheWholeSetIsEachGetterInTurn) {
    ASSERT_TRUE(OwnerTable::allocate());
    ASSERT_TRUE(TrainerTable::allocate());
    ASSERT_TRUE(StableSlotTable::allocate());
    // The player's colours and another owner's; a trainer whose variants are not all 1.
    setOwnerColour1(kPlayerOwnerId, 3);
    setOwnerPattern1(kPlayerOwnerId, 7);
    setOwnerColour1(5, 11);
    setOwnerPattern1(5, 16);
    trainer_columns::Specialty::set(9, 3);
    trainer_columns::RacePolicy::set(9, 2);
    // Player's horse 40 with gear 1, 3 and 5 in its slot; computer horse 41 of owner 5 and trainer 9.
    for (std::uint32_t s = 0; s < kStableSlotCount; ++s) resetOwnHorseSlot(s);
    setHorseOwner(40, kPlayerOwner);
    const std::uint32_t slot = addOwnHorse(40);
    ASSERT_LT(slot, kStableSlotCount);
    setOwnHorseGear1(slot, 4);
    setOwnHorseGear3(slot, 2);
    setOwnHorseGear5(slot, 1);
    setHorseOwner(41, 5);
    setHorseTrainer(41, 9);
    struct Case {
        const char* what;
        std::uint32_t id, temperament, travel, grit;
    };
    const Case cases[] = {
        {"the player's horse", 40, 3, 7, 7},
        {"a computer horse, gear 1 and 3", 41, 3, 7, 7},
        {"a computer horse, gear 1 and 5", 41, 3, 3, 2},
        {"an abroad horse, gear 1 and 3", 2405, 3, 7, 7},
        {"an abroad horse, gear 1 and 4", 2405, 3, 3, 3},
        {"an Oceania horse, none worn", 3701, 1, 0, 0},
        {"a public horse, gear 1, 3 and 4", 3800, 3, 4, 4},
        {"no horse", kNoHorse, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.id != kNoHorse) traits(c.id, c.temperament, c.travel, c.grit);
        setRandomSeed(1234);
        const std::uint32_t turn[11] = {horseGear1(c.id),           horseGear2(c.id),          horseGear3(c.id),
                                        horseGear4(c.id),           horseGear5(c.id),          horseColour1(c.id),
                                        horseColour2(c.id),         horseColour3(c.id),        horseColour4(c.id),
                                        horsePattern1Picture(c.id), horsePattern2Picture(c.id)};
        const std::uint32_t nextAfterTurn = randomBelow(1000);
        setRandomSeed(1234);
        const HorseGearAndSilks all = horseGearAndSilks(c.id);
        const std::uint32_t nextAfterAll = randomBelow(1000);
        for (std::uint32_t k = 0; k < 5; ++k) EXPECT_EQ(all.gear[k], turn[k]) << "gear " << k + 1;
        for (std::uint32_t k = 0; k < 4; ++k) EXPECT_EQ(all.colour[k], turn[5 + k]) << "colour " << k + 1;
        for (std::uint32_t k = 0; k < 2; ++k) EXPECT_EQ(all.patternPicture[k], turn[9 + k]) << "pattern " << k + 1;
        EXPECT_EQ(nextAfterAll, nextAfterTurn);
    }
    // The computer horse wears its own owner's silks, the player's horse the player's.
    EXPECT_EQ(horseGearAndSilks(41).colour[0], 11u);
    EXPECT_EQ(horseColour1(41), 11u);
    EXPECT_EQ(horseGearAndSilks(40).colour[0], 3u);
}

}  // namespace
}  // namespace qv::test
