// Race gear and colours of the horses that are not the player's.
#include <gtest/gtest.h>

#include "WorldTablesFixture.h"

namespace qv::test {
namespace {

class HorseGear : public WorldTablesTest {
protected:
    // A computer horse of the table holding id, with these traits and vitality cap code 20.
    void traits(std::uint32_t id, std::uint32_t temperament, std::uint32_t travel,
                std::uint32_t traitA) {
        giveBase(id, 100, 4);
        setBaseHorseTemperament(100, temperament);
        setBaseHorseTravelTolerance(100, travel);
        setBaseHorseTraitA(100, traitA);
        setBaseHorseVitalityCapCode(100, 20);
    }
};

TEST_F(HorseGear, ComputerHorsesWearGearByTemperamentAndTravel) {
    struct Case {
        std::uint32_t temperament, travel, traitA;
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
        traits(5, c.temperament, c.travel, c.traitA);
        const bool worn[5] = {horseWearsGear1(5), horseWearsGear2(5), horseWearsGear3(5),
                              horseWearsGear4(5), horseWearsGear5(5)};
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(worn[k], c.gear[k])
                << "gear " << k + 1 << " temperament " << c.temperament << " travel "
                << c.travel << " trait " << c.traitA;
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

}  // namespace
}  // namespace qv::test
