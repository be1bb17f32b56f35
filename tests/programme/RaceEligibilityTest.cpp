// Who may enter a race: age and sex conditions, the class on the race date, foreign breeding,
// the visiting tables' entry kinds, the kind-3 right in the four weeks before its race; and the
// holders of the race rights.
#include "programme/world/RaceEligibility.h"

#include <gtest/gtest.h>

#include "programme/world/RaceRightHolders.h"
#include "tests/game/SeasonFixture.h"

namespace qv::test {
namespace {

class RaceEligibilityTest : public SeasonWorldTest {
protected:
    void SetUp() override {
        SeasonWorldTest::SetUp();
        makeTrainer(0, 0, 0, 3);
        makeTrainer(80, 4, 0, 3);
        setCurrentDate(4, 1, 0);  // May week 1
    }
};

TEST_F(RaceEligibilityTest, AgeSexAndTheCurrentWeek) {
    makeRace(100, kGradeOpen, 1600, 0, 2);  // ４歳以上
    race_fields::SexCondition::set(RaceDataMem.data() + 101 * kRaceRecordSize, 2);
    makeRace(101, kGradeOpen, 1600, 0, 0);  // ３歳, fillies
    const RaceKey older = openRace(100, 0, 6, 0, 0, 0);
    const RaceKey fillies = openRace(101, 0, 6, 0, 0, 1);
    const RaceKey thisWeek = openRace(100, 0, 4, 1, 0, 2);
    makeHorse(0, 4, 0);
    makeHorse(1, 3, 0);
    makeHorse(2, 8, 0);
    setHorseSex(1, 1);
    EXPECT_NE(canEnterRace(older, 0), 0u);
    EXPECT_EQ(canEnterRace(thisWeek, 0), 0u);
    EXPECT_EQ(canEnterRace(older, 1), 0u);
    EXPECT_NE(canEnterRace(fillies, 1), 0u);
    setHorseSex(1, 0);
    EXPECT_EQ(canEnterRace(fillies, 1), 0u);
    EXPECT_EQ(canEnterRace(older, 2), 0u);
    EXPECT_EQ(horseClassAtRace(2, 6, 0), 7u);
    EXPECT_EQ(canEnterRace(older, kNoHorse), 0u);
    EXPECT_EQ(canEnterRace(kNoRaceKey, 0), 0u);
}

TEST_F(RaceEligibilityTest, TheClassOnTheRaceDateDecidesTheFit) {
    makeRace(110, kGradeDebut, 1600, 0, 0);
    makeRace(111, kGrade900, 1600, 0, 1);
    makeRace(112, kGradeG3, 1600, 0, 2);
    makeRace(113, kGradeOpen, 1600, 0, 2);
    const RaceKey debut = openRace(110, 0, 4, 2, 0, 0);  // this month: 出走新馬 stays 出走新馬
    const RaceKey june900 = openRace(111, 0, 5, 0, 0, 0);
    const RaceKey g3 = openRace(112, 0, 6, 0, 0, 1);
    const RaceKey open = openRace(113, 0, 6, 0, 0, 2);
    makeHorse(0, 3, 0);
    setHorseClass(0, 1);
    EXPECT_EQ(canEnterRace(debut, 0), 1u);
    setHorseClass(0, 2);
    EXPECT_EQ(canEnterRace(debut, 0), 0u);
    // A ４歳 オープン horse with class earnings 800 counts as 900万下 from June.
    makeHorse(1, 4, 0);
    setHorseClassEarningsStored(1, 80);
    EXPECT_EQ(raceClassFit(1, june900), 1u);
    // Without class earnings no ＧⅢ, though an オープン race runs above its class.
    makeHorse(2, 4, 0);
    setHorseClass(2, 4);
    EXPECT_EQ(canEnterRace(g3, 2), 0u);
    EXPECT_EQ(canEnterRace(open, 2), 2u);
}

TEST_F(RaceEligibilityTest, ARaceEarlierInTheYearIsNextYearsRace) {
    makeRace(120, kGradeOpen, 1600, 0, 1);  // ４歳
    const RaceKey january = openRace(120, 0, 0, 2, 0, 0);
    makeHorse(0, 3, 0);
    makeHorse(1, 4, 0);
    EXPECT_NE(canEnterRace(january, 0), 0u);
    EXPECT_EQ(canEnterRace(january, 1), 0u);
}

TEST_F(RaceEligibilityTest, TheKind3RightIsNeededOnlyInTheFourWeeksUpToItsRace) {
    makeRace(1000, kGradeG1, 2400, 0, 2);
    const RaceKey key = openRace(1000, 0, 6, 1, 1, 0);  // week index 25
    makeHorse(0, 5, 0);
    setHorseClassEarningsStored(0, 300);
    setCurrentDate(5, 0, 0);  // week 20
    EXPECT_NE(canEnterRace(key, 0), 0u);
    setCurrentDate(5, 2, 0);  // week 22
    EXPECT_EQ(canEnterRace(key, 0), 0u);
    addRaceRight(kSelectedFieldRight, 0);
    EXPECT_NE(canEnterRace(key, 0), 0u);
}

// Race 1000 in week 25 (July week 1): its right counts in weeks 22-25, and week 25 itself is
// refused to every horse as the current week.
TEST_F(RaceEligibilityTest, Race1000AsksForItsRightInItsLastFourWeeksOnly) {
    makeRace(1000, kGradeG1, 2400, 0, 2);
    const RaceKey key = openRace(1000, 0, 6, 1, 1, 0);
    makeHorse(0, 5, 0);
    makeHorse(1, 5, 0);
    setHorseClassEarningsStored(0, 300);
    setHorseClassEarningsStored(1, 300);
    addRaceRight(kSelectedFieldRight, 1);
    const struct {
        std::uint32_t week;
        bool withoutRight, withRight;
    } cases[] = {
        {20, true, true},  {21, true, true},   {22, false, true}, {23, false, true},
        {24, false, true}, {25, false, false}, {26, true, true},
    };
    for (const auto& c : cases) {
        setCurrentDate(c.week / 4, c.week % 4, 0);
        EXPECT_EQ(canEnterRace(key, 0) != 0, c.withoutRight) << "week " << c.week;
        EXPECT_EQ(canEnterRace(key, 1) != 0, c.withRight) << "week " << c.week;
        EXPECT_EQ(raceRightAllows(key, 0) != 0, c.week < 22 || c.week > 25) << "week " << c.week;
    }
}

TEST_F(RaceEligibilityTest, ForeignBreedingAndTheVisitingTables) {
    makeRace(130, kGradeOpen, 1600, 0, 2);
    makeRace(131, kGradeOpen, 1600, 0, 2);
    race_fields::Mixed::set(RaceDataMem.data() + 131 * kRaceRecordSize, 1);
    makeRace(132, kGradeG3, 1600, 1, 2, 0);  // dirt ＧⅢ
    makeRace(133, kGradeOpen, 1600, 0, 2, 2);  // 招待（公）
    makeRace(134, kGradeOpen, 1600, 0, 2, 1);  // 招待（外）
    makeRace(135, kGradeG1, 2400, 0, 2, 0);
    const RaceKey plain = openRace(130, 0, 6, 0, 0, 0);
    const RaceKey mixed = openRace(131, 0, 6, 0, 0, 1);
    const RaceKey dirtG3 = openRace(132, 0, 6, 0, 0, 2);
    const RaceKey publicInvite = openRace(133, 0, 6, 0, 0, 3);
    const RaceKey foreignInvite = openRace(134, 0, 6, 0, 0, 4);
    const RaceKey overseas = openRace(135, 3, 6, 0, 0, 0);
    const RaceKey local = openRace(135, 5, 6, 0, 0, 0);

    makeHorse(0, 4, 0);
    setHorseBreeder(0, 42);
    EXPECT_EQ(canEnterRace(plain, 0), 0u);
    EXPECT_NE(canEnterRace(mixed, 0), 0u);

    const std::uint32_t visitor = 2400;
    const std::uint32_t localHorse = 3704;
    const std::uint32_t oceania = 3700;
    makeHorse(visitor, 4, 80);
    for (const std::uint32_t id : {localHorse, oceania}) {
        setHorseBaseIndex(id, id);
        setBaseHorseAge(id, 4);
        setBaseHorseAbility(id, 60);
    }
    const struct {
        RaceKey key;
        std::uint32_t horse;
        bool enters;
    } cases[] = {
        {plain, visitor, false},       {foreignInvite, visitor, true}, {publicInvite, visitor, false},
        {dirtG3, localHorse, true},    {publicInvite, localHorse, true}, {foreignInvite, localHorse, false},
        {overseas, visitor, true},     {overseas, localHorse, false},  {local, localHorse, true},
        {overseas, oceania, false},    {local, oceania, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(canEnterRace(c.key, c.horse) != 0, c.enters) << std::hex << c.key << std::dec << " " << c.horse;
    }
}

TEST_F(RaceEligibilityTest, RightHoldersByFlagOrByList) {
    makeHorse(0, 4, 0);
    EXPECT_EQ(firstSelectedFieldHolder(), 16u);
    addRaceRight(kSelectedFieldRight, 0);  // the flag of a main-table horse, and a place in list 3
    EXPECT_TRUE(inRaceRightList(kSelectedFieldRight, 0));
    EXPECT_FALSE(inRaceRightList(kColtsClassicsRight, 0));
    EXPECT_EQ(firstSelectedFieldHolder(), 0u);
    // The free places before the first holder: list 3 starts at place 21.
    storeLittle<std::uint16_t>(RaceRightMem.data() + 2 * 21, static_cast<std::uint16_t>(kNoHorse));
    storeLittle<std::uint16_t>(RaceRightMem.data() + 2 * 23, 2401);
    EXPECT_EQ(firstSelectedFieldHolder(), 2u);

    // An abroad horse is found through its list; a full list takes no more.
    for (std::uint32_t i = 0; i < 9; ++i) addToRaceRightList(1, 2410 + i);
    addToRaceRightList(1, 2400);
    EXPECT_TRUE(inRaceRightList(kFilliesClassicsRight, 2410));
    EXPECT_FALSE(inRaceRightList(kFilliesClassicsRight, 2400));
    EXPECT_FALSE(inRaceRightList(1, kNoHorse));
    EXPECT_FALSE(inRaceRightList(4, 2410));
}

}  // namespace
}  // namespace qv::test
