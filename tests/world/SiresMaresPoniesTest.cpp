// Stallions, broodmares and foals: the invalid ids' answers, the ranges of the setters, prices
// and fees, and the values derived from the base record and the parents.
#include <gtest/gtest.h>

#include <string>

#include "BreedingFixture.h"
#include "game/world/GameState.h"
#include "platform/SjisLiteral.h"
#include "world/BaseHorses.h"
#include "world/Breeders.h"
#include "world/Mares.h"
#include "world/Ponies.h"
#include "world/Sires.h"

namespace qv::test {
namespace {

using namespace plat::literals;

using Stallions = BreedingTest;

TEST_F(Stallions, AnInvalidIdAnswersTheFixedValuesAndWritesNothing) {
    const auto before = image<SireTable>();
    for (std::uint32_t id : {360u, 361u, 0xFFFFu}) {
        EXPECT_EQ(sireBaseHorse(id), 8966u);
        EXPECT_EQ(sireProgenyEarnings(id), 0u);
        EXPECT_EQ(sireMainWin(id, 0), 1462u);
        EXPECT_EQ(sireNotableOffspringNameId(id, 0), 0u);
        EXPECT_EQ(sireNotableOffspringRace(id), 1462u);
        EXPECT_EQ(sireAncestor(id), 25600u);
        EXPECT_EQ(sireFarm(id), 50u);
        EXPECT_EQ(sireFeeUnits(id), 1u);
        EXPECT_EQ(sireFee(id), 50u);
        EXPECT_EQ(sireBuild(id), 2u);
        EXPECT_EQ(sireBodySize(id), 3u);
        EXPECT_EQ(sireOriginCountry(id), 0u);
        EXPECT_FALSE(isSireBookFull(id));
        EXPECT_EQ(sireRetiredYears(id), 0u);
        EXPECT_EQ(sireStarts(id), 0u);
        EXPECT_EQ(sireAbility(id), 1u);
        EXPECT_EQ(sireSpeed(id), 0u);
        EXPECT_EQ(sireBloodLine(id), 63u);
        EXPECT_EQ(sireDamSireAncestor(id), 25600u);
        EXPECT_EQ(sireEarningsRank(id, 0), 0u);
        EXPECT_STREQ(sireName(id), "");
    }
    setSireBaseHorse(360, 5);
    setSireFeeUnits(360, 9);
    addSireProgenyEarnings(360, 100);
    setSireBookFull(360, 1);
    EXPECT_EQ(advanceSireRetiredYears(360), 0u);
    setSireBloodLine(360, 4);
    resetSireRecord(360);
    EXPECT_EQ(image<SireTable>(), before);
}

TEST_F(Stallions, FeesAreFiftyPerUnitAndTheRevaluationStaysWithinOneTo127) {
    setSireFeeUnits(3, 127);
    EXPECT_EQ(sireFee(3), 6350u);
    setSireFeeUnits(3, 128);
    EXPECT_EQ(sireFeeUnits(3), 127u);
    setSireFee(3, 99);
    EXPECT_EQ(sireFeeUnits(3), 1u);
    EXPECT_EQ(sireFee(3), 50u);
    EXPECT_EQ(lowerSireFeeUnits(3, 10), 1u);
    EXPECT_EQ(raiseSireFeeUnits(3, 200), 127u);
    EXPECT_EQ(lowerSireFeeUnits(3, 26), 101u);
    setSireFee(3, 6400);  // 128 units: refused
    EXPECT_EQ(sireFeeUnits(3), 101u);
}

TEST_F(Stallions, ProgenyEarningsSaturateInsteadOfWrapping) {
    setSireProgenyEarnings(3, 0xFFFFFF00u);
    EXPECT_EQ(addSireProgenyEarnings(3, 0x1000), 0xFFFFFFFFu);
    EXPECT_EQ(sireProgenyEarnings(3), 0xFFFFFFFFu);
    setSireProgenyEarnings(3, 10);
    EXPECT_EQ(addSireProgenyEarnings(3, 5), 15u);
}

TEST_F(Stallions, RetiredYearsStopAtSeven) {
    for (std::uint32_t year = 1; year <= 7; ++year) EXPECT_EQ(advanceSireRetiredYears(4), year);
    EXPECT_EQ(advanceSireRetiredYears(4), 7u);
    EXPECT_TRUE(isSireRetired(4));
    clearSireRetiredYears(4);
    EXPECT_FALSE(isSireRetired(4));
}

TEST_F(Stallions, PackedFieldsKeepTheirNeighbours) {
    setSireFarm(8, 49);
    setSireFeeUnits(8, 127);
    setSireBuild(8, 2);
    setSireBodySize(8, 3);
    setSireOriginCountry(8, 7);
    setSireBookFull(8, 5);
    setSireFarm(8, 51);
    setSireBuild(8, 3);
    setSireOriginCountry(8, 8);
    EXPECT_EQ(sireFarm(8), 49u);
    EXPECT_EQ(sireFeeUnits(8), 127u);
    EXPECT_EQ(sireBuild(8), 2u);
    EXPECT_EQ(sireBodySize(8), 3u);
    EXPECT_EQ(sireOriginCountry(8), 7u);
    EXPECT_TRUE(isSireBookFull(8));
    EXPECT_EQ(sireRetiredYears(8), 0u);
}

TEST_F(Stallions, TheResetWritesTheEmptyValues) {
    setSireBaseHorse(6, 40);
    setSireMainWin(6, 2, 77);
    setSireFeeUnits(6, 30);
    setSireStarts(6, 20);
    resetSireRecord(6);
    EXPECT_TRUE(isSireSlotEmpty(6));
    EXPECT_EQ(sireMainWin(6, 2), 0xFFFFu);
    EXPECT_EQ(sireMainWin(6, 4), 1462u);
    EXPECT_EQ(sireNotableOffspringNameId(6, 1), 0xFFFFu);
    EXPECT_EQ(sireFeeUnits(6), 0u);
    EXPECT_EQ(sireBuild(6), 1u);
    EXPECT_EQ(sireBodySize(6), 1u);
    EXPECT_EQ(sireFarm(6), 50u);
    EXPECT_EQ(sireStarts(6), 0u);
    EXPECT_STREQ(sireMainWinName(6, 0), "なし"_sj);
}

TEST_F(Stallions, NameAndPedigreeComeFromTheAncestorRecord) {
    const std::uint32_t name = registerUserHorseName("アオ"_sj);
    initAncestor(30);
    initAncestor(31);
    setAncestorNameId(30, 0, name);
    setAncestorDamLink(30, 31);
    setAncestorSireLink(31, 44);
    setAncestorNumber(30, 12);
    setSireAncestor(1, 30);
    EXPECT_STREQ(sireName(1), "アオ"_sj);
    EXPECT_EQ(sireNameId(1, 0), name);
    EXPECT_EQ(sireDamAncestor(1), 31u);
    EXPECT_EQ(sireDamSireAncestor(1), 44u);
    EXPECT_EQ(sireNumber(1), 12u);
    setSireNotableOffspringNameId(1, 0, name);
    setSireNotableOffspringNameId(1, 1, 15924);  // refused: no such name
    EXPECT_STREQ(sireNotableOffspringName(1), "アオ"_sj);
}

TEST_F(Stallions, BodySizeClassesPickThePortrait) {
    EXPECT_EQ(bodySizeClass(0), 0u);
    EXPECT_EQ(bodySizeClass(1), 1u);
    EXPECT_EQ(bodySizeClass(2), 2u);
    EXPECT_EQ(bodySizeClass(3), 2u);
    EXPECT_EQ(bodySizeClass(9), 1u);
}

TEST_F(Stallions, EarningsRanksCountTheStallionsThatEarnedMore) {
    for (std::uint32_t id = 0; id < 4; ++id) setSireBaseHorse(id, 200 + id);
    setSireProgenyEarnings(0, 500);
    setSireProgenyEarnings(1, 900);
    setSireProgenyEarnings(2, 500);
    setSireProgenyEarnings(3, 100);
    setSireProgenyEarnings(5, 10'000);  // an empty slot does not count
    EXPECT_EQ(sireEarningsRank(1, 9), 0u);
    EXPECT_EQ(sireEarningsRank(0, 9), 1u);
    EXPECT_EQ(sireEarningsRank(2, 9), 1u);
    EXPECT_EQ(sireEarningsRank(3, 9), 3u);
    advanceSireRetiredYears(1);  // a stallion that left stud does not count either
    EXPECT_EQ(sireEarningsRank(0, 9), 0u);
}

TEST_F(Stallions, InnateValuesComeFromTheBaseRecordAndTheSalePriceFromFeeAndAge) {
    setSireBaseHorse(2, 300);
    setBaseHorseSpeed(300, 60);
    setBaseHorseStamina(300, 80);
    setBaseHorseAge(300, 12);
    setBaseHorseVitalityCapCode(300, 20);
    EXPECT_EQ(sireDistanceAptitude(2), 5u);
    EXPECT_EQ(sireVitalityCap(2), 140u);
    setSireBloodLine(2, 17);
    EXPECT_EQ(baseHorseBloodLine(300), 17u);
    setSireFeeUnits(2, 10);
    EXPECT_EQ(sireSalePrice(2), 500u * 100 + 18u * 1000);
}

using Broodmares = BreedingTest;

TEST_F(Broodmares, AnInvalidIdAnswersTheFixedValuesAndWritesNothing) {
    const auto before = image<MareTable>();
    EXPECT_EQ(mareBaseIndex(2466), 8966u);
    EXPECT_EQ(mareMainWinNameId(2466), 1462u);
    EXPECT_EQ(mareAncestor(2466), 25600u);
    EXPECT_EQ(mareMatingSire(2466), 360u);
    EXPECT_EQ(mareFarm(2466), 50u);
    EXPECT_EQ(mareValue(2466), 1u);
    EXPECT_EQ(marePrice(2466), 500u);
    EXPECT_EQ(marePregnancy(2466), 0u);
    EXPECT_EQ(mareBodySize(2466), 3u);
    EXPECT_EQ(mareAbility(2466), 1u);
    EXPECT_EQ(mareBloodLine(2466), 63u);
    EXPECT_EQ(mareDamSireAncestor(2466), 25600u);
    EXPECT_STREQ(mareMainWinName(2466), "なし"_sj);
    setMareValue(2466, 5);
    setMareMatingSire(2466, 3);
    EXPECT_EQ(raiseMareValue(2466, 1), 1u);
    retireMare(2466);
    initMareRecord(2466);
    EXPECT_EQ(image<MareTable>(), before);
}

TEST_F(Broodmares, PricesAreFiveHundredPerValuePoint) {
    setMarePrice(9, 63999);
    EXPECT_EQ(mareValue(9), 127u);
    EXPECT_EQ(marePrice(9), 63500u);
    setMareValue(9, 20);
    setMarePrice(9, 64000);  // value 128 does not fit
    EXPECT_EQ(mareValue(9), 20u);
}

TEST_F(Broodmares, OnlyRetiringTakesAMareOutOfService) {
    setMareBaseIndex(9, 77);
    setMareValue(9, 3);
    EXPECT_EQ(lowerMareValue(9, 50), 1u);
    EXPECT_FALSE(isMareRetired(9));
    EXPECT_EQ(raiseMareValue(9, 500), 127u);
    retireMare(9);
    EXPECT_TRUE(isMareRetired(9));
    EXPECT_FALSE(isMareSlotEmpty(9));
}

TEST_F(Broodmares, MatingSireAndPregnancyKeepToTheirRanges) {
    setMareMatingSire(4, 12);
    setMareMatingSire(4, 361);
    EXPECT_EQ(mareMatingSire(4), 12u);
    setMareMatingSire(4, 360);
    EXPECT_EQ(mareMatingSire(4), 360u);
    setMarePregnancy(4, 3);
    setMarePregnancy(4, 4);
    EXPECT_EQ(marePregnancy(4), 3u);
    setMareFarm(4, 39);
    EXPECT_TRUE(isPlayerFarmMare(4));
    setMareFarm(4, 51);
    EXPECT_EQ(mareFarm(4), 39u);
    clearMareFarm(4);
    EXPECT_EQ(mareFarm(4), 50u);
    EXPECT_EQ(mareMatingSire(4), 360u);  // the neighbours are untouched
    EXPECT_EQ(marePregnancy(4), 3u);
}

TEST_F(Broodmares, TheInitialiserWritesTheEmptyValues) {
    setMareBaseIndex(4, 10);
    setMareValue(4, 50);
    setMareBodySize(4, 3);
    initMareRecord(4);
    EXPECT_TRUE(isMareSlotEmpty(4));
    EXPECT_TRUE(isMareRetired(4));
    EXPECT_EQ(mareBodySize(4), 1u);
    EXPECT_EQ(mareBodySizeClass(4), 1u);
    EXPECT_EQ(mareMainWinNameId(4), 0xFFFFu);
    EXPECT_EQ(mare_fields::Build::get(mareRecord(4)), 1u);
}

using Foals = BreedingTest;

TEST_F(Foals, AnInvalidIdAnswersTheFixedValuesAndWritesNothing) {
    const auto before = image<PonyTable>();
    EXPECT_EQ(ponyBaseIndex(2300), 8966u);
    EXPECT_EQ(ponyDam(2300), 2466u);
    EXPECT_EQ(ponyBreeder(2300), 50u);
    EXPECT_EQ(ponyFarm(2300), 50u);
    EXPECT_EQ(ponyValue(2300), 1u);
    EXPECT_EQ(ponyPrice(2300), 500u);
    EXPECT_EQ(ponySire(2300), 360u);
    EXPECT_EQ(ponyOwner(2300), 50u);
    EXPECT_EQ(ponyAbility(2300), 1u);
    EXPECT_EQ(ponyBloodLine(2300), 63u);
    setPonyValue(2300, 3);
    setPonyOwner(2300, 38);
    setPonyAbility(2300, 50);
    raisePonyEarlySpeed(2300, 2);
    initPonyRecord(2300);
    EXPECT_EQ(image<PonyTable>(), before);
}

TEST_F(Foals, ValuesAndPackedFieldsKeepToTheirRanges) {
    setPonyValue(7, 63);
    EXPECT_EQ(ponyPrice(7), 31500u);
    setPonyValue(7, 64);
    EXPECT_EQ(ponyValue(7), 63u);
    setPonyDam(7, 2466);
    setPonyDam(7, 2467);
    setPonyOwner(7, 51);
    setPonySex(7, 2);
    EXPECT_EQ(ponyDam(7), 2466u);
    EXPECT_EQ(ponyOwner(7), 50u);
    EXPECT_FALSE(hasPonyOwner(7));
    EXPECT_EQ(ponySex(7), 0u);
    setPonyOwner(7, 38);
    EXPECT_TRUE(isPlayersPony(7));
    EXPECT_EQ(ponyValue(7), 63u);
}

struct TimeCase {
    std::uint32_t ability;
    std::uint32_t speed;
    std::uint32_t growthType;
    std::uint32_t tenths;
};

TEST_F(Foals, TrialTimesFollowAbilitySpeedAndGrowth) {
    const TimeCase cases[] = {
        {30, 0, 0, 125}, {20, 0, 5, 125}, {80, 80, 3, 103}, {100, 100, 0, 125 - (2100 + 1080) / 100},
    };
    setPonyBaseIndex(1, 400);
    for (const TimeCase& c : cases) {
        setBaseHorseAbility(400, c.ability);
        setBaseHorseSpeed(400, c.speed);
        setBaseHorseGrowthType(400, c.growthType);
        EXPECT_EQ(ponyTime(1), c.tenths) << c.ability << " " << c.speed;
    }
}

TEST_F(Foals, DistanceTendencyAndBodySizeClass) {
    setPonyBaseIndex(1, 400);
    setBaseHorseSpeed(400, 50);
    setBaseHorseStamina(400, 50);
    EXPECT_EQ(ponyDistanceTendency(1), 1u);
    setBaseHorseStamina(400, 10);  // score 1600
    EXPECT_EQ(ponyDistanceTendency(1), 0u);
    setBaseHorseStamina(400, 90);  // score 2400
    EXPECT_EQ(ponyDistanceTendency(1), 2u);

    setPonySire(1, 3);
    setPonyDam(1, 4);
    setSireBodySize(3, 0);
    setMareBodySize(4, 1);
    EXPECT_EQ(ponyBodySizeClass(1), 0u);
    setSireBodySize(3, 3);
    EXPECT_EQ(ponyBodySizeClass(1), 1u);
    setMareBodySize(4, 2);
    EXPECT_EQ(ponyBodySizeClass(1), 2u);
}

TEST_F(Foals, VitalityCapAndEarlySpeedChangeTheBaseRecordWithinTheirLimits) {
    setPonyBaseIndex(1, 400);
    setBaseHorseVitalityCapCode(400, 10);
    EXPECT_EQ(lowerPonyVitalityCap(1, 9), 2u * 6 + 100);
    lowerPonyVitalityCapCode(1, 50);
    EXPECT_EQ(ponyVitalityCapCode(1), 0u);
    setBaseHorseEarlySpeed(400, 5);
    raisePonyEarlySpeed(1, 9);
    EXPECT_EQ(ponyEarlySpeed(1), 7u);
}

TEST_F(Foals, ThePlayersFoalWithoutASlotHasNoName) {
    setPonyBaseIndex(1, 400);
    setPonyOwner(1, 38);
    EXPECT_STREQ(ponyDisplayName(1), "");
}

struct BirthYearCase {
    std::uint32_t gameYear;
    std::uint32_t age;
    const char* digits;
};

TEST_F(Foals, ProvisionalNamesEndWithTheYearOfBirth) {
    setPonyBaseIndex(1, 400);
    setPonyDam(1, 5);
    setMareAncestor(5, 20);
    initAncestor(20);
    setAncestorNameId(20, 0, registerUserHorseName("ハナ"_sj));
    const BirthYearCase cases[] = {
        {7, 1, "ハナ０７"_sj}, {1, 2, "ハナ００"_sj}, {1, 3, "ハナ９９"_sj}, {10'123, 1, "ハナ２３"_sj}};
    for (const BirthYearCase& c : cases) {
        GameStateLayout::YearCounter::set(gameState().bytes, c.gameYear);
        setBaseHorseAge(400, c.age);
        EXPECT_STREQ(ponyProvisionalName(1), c.digits) << c.gameYear << " " << c.age;
    }
}

}  // namespace
}  // namespace qv::test
