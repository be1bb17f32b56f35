// Stallions, broodmares and foals: the invalid ids' answers, the ranges of the setters, prices
// and fees, and the values derived from the base record and the parents.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// --- What the three tables share: answers for ids past their end, prices kept in units, and
// packed fields that keep to their ranges.

using StudRecords = BreedingTest;

// The getter's name is there for the failure message. Getters that need a second argument or
// return a bool are wrapped in lambdas without captures, which convert to this plain function
// pointer.
struct StudNumberAnswer {
    const char* getter;
    std::uint32_t (*read)(std::uint32_t id);
    std::uint32_t answer;
};

// The ids past the end of a table, what its getters answer for them, and the setters that must
// write nothing there.
struct StudInvalidIdCase {
    const char* table;
    std::vector<std::uint32_t> ids;
    std::vector<StudNumberAnswer> numbers;
    // May be null, as it is for the foals; the test then skips the text check.
    const char* (*text)(std::uint32_t id);
    const char* textAnswer;
    // Calls setters and initialisers of the table with one invalid id; the images taken before and
    // after show whether something was written.
    void (*writeAll)(std::uint32_t id);
    std::vector<std::uint8_t> (*image)();
};

// The first id tried is the one just past the table's end: 360 stallions, 2,466 broodmares and
// 2,300 foals. Links use that same number for none, so an invalid mare answers 360 as its mating
// sire and an invalid foal answers 2,466 as its dam. Prices follow from one unit: 1 x 50 for a
// fee, 1 x 500 for a mare or a foal.
TEST_F(StudRecords, AnInvalidIdAnswersTheFixedValuesAndWritesNothing) {
    const StudInvalidIdCase cases[] = {
        {"stallions",
         {360, 361, 0xFFFF},
         {{"sireBaseHorse", sireBaseHorse, 8966},
          {"sireProgenyEarnings", sireProgenyEarnings, 0},
          {"sireMainWin 0", [](std::uint32_t id) { return sireMainWin(id, 0); }, 1462},
          {"sireNotableOffspringNameId 0", [](std::uint32_t id) { return sireNotableOffspringNameId(id, 0); }, 0},
          {"sireNotableOffspringRace", sireNotableOffspringRace, 1462},
          {"sireAncestor", sireAncestor, 25600},
          {"sireFarm", sireFarm, 50},
          {"sireFeeUnits", sireFeeUnits, 1},
          {"sireFee", sireFee, 50},
          {"sireBuild", sireBuild, 2},
          {"sireBodySize", sireBodySize, 3},
          {"sireOriginCountry", sireOriginCountry, 0},
          {"isSireBookFull", [](std::uint32_t id) { return isSireBookFull(id) ? 1u : 0u; }, 0},
          {"sireRetiredYears", sireRetiredYears, 0},
          {"sireStarts", sireStarts, 0},
          {"sireAbility", sireAbility, 1},
          {"sireSpeed", sireSpeed, 0},
          {"sireBloodLine", sireBloodLine, 63},
          {"sireDamSireAncestor", sireDamSireAncestor, 25600},
          {"sireEarningsRank 0", [](std::uint32_t id) { return sireEarningsRank(id, 0); }, 0}},
         sireName,
         "",
         [](std::uint32_t id) {
             setSireBaseHorse(id, 5);
             // 9 is well inside the fee's range, so only the id can be the reason for the refusal.
             setSireFeeUnits(id, 9);
             addSireProgenyEarnings(id, 100);
             setSireBookFull(id, 1);
             // The answer stays 0: the step does not count up from the fixed value.
             EXPECT_EQ(advanceSireRetiredYears(id), 0u);
             setSireBloodLine(id, 4);
             // The reset writes a whole record, so it must check the id as the single setters do.
             resetSireRecord(id);
         },
         image<SireTable>},
        {"broodmares",
         {2466},
         {{"mareBaseIndex", mareBaseIndex, 8966},
          {"mareMainWinNameId", mareMainWinNameId, 1462},
          {"mareAncestor", mareAncestor, 25600},
          {"mareMatingSire", mareMatingSire, 360},
          {"mareFarm", mareFarm, 50},
          {"mareValue", mareValue, 1},
          {"marePrice", marePrice, 500},
          {"marePregnancy", marePregnancy, 0},
          {"mareBodySize", mareBodySize, 3},
          {"mareAbility", mareAbility, 1},
          {"mareBloodLine", mareBloodLine, 63},
          {"mareDamSireAncestor", mareDamSireAncestor, 25600}},
         mareMainWinName,
         "なし"_sj,
         [](std::uint32_t id) {
             setMareValue(id, 5);
             setMareMatingSire(id, 3);
             // A raise on an invalid id answers the fixed value of 1, not 1 + 1.
             EXPECT_EQ(raiseMareValue(id, 1), 1u);
             retireMare(id);
             initMareRecord(id);
         },
         image<MareTable>},
        {"foals",
         {2300},
         {{"ponyBaseIndex", ponyBaseIndex, 8966},
          {"ponyDam", ponyDam, 2466},
          {"ponyBreeder", ponyBreeder, 50},
          {"ponyFarm", ponyFarm, 50},
          {"ponyValue", ponyValue, 1},
          {"ponyPrice", ponyPrice, 500},
          {"ponySire", ponySire, 360},
          {"ponyOwner", ponyOwner, 50},
          {"ponyAbility", ponyAbility, 1},
          {"ponyBloodLine", ponyBloodLine, 63}},
         nullptr,
         nullptr,
         [](std::uint32_t id) {
             setPonyValue(id, 3);
             setPonyOwner(id, 38);
             setPonyAbility(id, 50);
             raisePonyEarlySpeed(id, 2);
             // Initialising an id past the end must not touch the table either.
             initPonyRecord(id);
         },
         image<PonyTable>},
    };
    for (const StudInvalidIdCase& c : cases) {
        SCOPED_TRACE(c.table);
        // Taken before the reads as well, so a getter that wrote to the table would be caught too.
        const std::vector<std::uint8_t> before = c.image();
        for (std::uint32_t id : c.ids) {
            SCOPED_TRACE(id);
            for (const StudNumberAnswer& n : c.numbers) EXPECT_EQ(n.read(id), n.answer) << n.getter;
            if (c.text != nullptr) {
                EXPECT_STREQ(c.text(id), c.textAnswer);
            }
        }
        c.writeAll(c.ids.front());
        EXPECT_EQ(c.image(), before);
    }
}

// A price kept as a number of units in a field: whole units from one to the field's top, a
// setter of the price that rounds down and refuses what the field cannot hold, and the
// revaluations that stop at both ends.
struct StudPriceCase {
    const char* what;
    std::uint32_t id;
    std::uint32_t perUnit;
    // The largest number the field can hold: 127 in seven bits, 63 in six.
    std::uint32_t mostUnits;
    void (*setUnits)(std::uint32_t id, std::uint32_t units);
    std::uint32_t (*units)(std::uint32_t id);
    std::uint32_t (*price)(std::uint32_t id);
    void (*setPrice)(std::uint32_t id, std::uint32_t price);     // none for foals
    std::uint32_t (*raise)(std::uint32_t id, std::uint32_t by);  // none for foals
    // Null together with raise; the test checks raise alone before it calls either of them.
    std::uint32_t (*lower)(std::uint32_t id, std::uint32_t by);
};

// Trace for the stallion fees, at 50 a unit: 127 units cost 6,350, a price of 99 is stored as 1
// unit, 6,399 as 127 units, and 6,400 would need 128 and is refused.
TEST_F(StudRecords, PricesAreWholeUnitsWithinTheirFields) {
    const StudPriceCase cases[] = {
        {"stallion fees", 3, 50, 127, setSireFeeUnits, sireFeeUnits, sireFee, setSireFee, raiseSireFeeUnits,
         lowerSireFeeUnits},
        {"broodmare prices", 9, 500, 127, setMareValue, mareValue, marePrice, setMarePrice, raiseMareValue,
         lowerMareValue},
        {"foal prices", 7, 500, 63, setPonyValue, ponyValue, ponyPrice, nullptr, nullptr, nullptr},
    };
    for (const StudPriceCase& c : cases) {
        SCOPED_TRACE(c.what);
        c.setUnits(c.id, c.mostUnits);
        EXPECT_EQ(c.price(c.id), c.mostUnits * c.perUnit);
        c.setUnits(c.id, c.mostUnits + 1);  // refused
        EXPECT_EQ(c.units(c.id), c.mostUnits);
        if (c.setPrice != nullptr) {
            c.setPrice(c.id, 2 * c.perUnit - 1);
            EXPECT_EQ(c.units(c.id), 1u);
            EXPECT_EQ(c.price(c.id), c.perUnit);
            c.setPrice(c.id, (c.mostUnits + 1) * c.perUnit - 1);
            EXPECT_EQ(c.units(c.id), c.mostUnits);
            EXPECT_EQ(c.price(c.id), c.mostUnits * c.perUnit);
            // The value is moved away from the top first. Otherwise a setter that clamped to the
            // top could not be told from one that refuses.
            c.setUnits(c.id, 20);
            c.setPrice(c.id, (c.mostUnits + 1) * c.perUnit);  // one unit too many: refused
            EXPECT_EQ(c.units(c.id), 20u);
        }
        if (c.raise != nullptr) {
            c.setUnits(c.id, 3);
            // Lowering stops at one unit, never at 0.
            EXPECT_EQ(c.lower(c.id, 10), 1u);
            EXPECT_EQ(c.raise(c.id, 500), c.mostUnits);
            // Away from the ends the change is exact: 127 - 26 = 101.
            EXPECT_EQ(c.lower(c.id, 26), c.mostUnits - 26);
        }
    }
}

// A field of a packed record, a value it holds and a value past its range, which its setter
// refuses.
struct StudFieldCase {
    const char* field;
    void (*set)(std::uint32_t id, std::uint32_t value);
    std::uint32_t (*get)(std::uint32_t id);
    std::uint32_t id;
    // Mostly the top of the field's range. For mareMatingSire and ponyDam it is the number one
    // past the other table's end, which must be storable because it means none.
    std::uint32_t held;
    std::uint32_t refused;
};

// All fields are set before one is read, and several share a record. A write that spilled into a
// neighbour, or a refused value that was partly stored, therefore shows up in the final round of
// reads.
TEST_F(StudRecords, PackedFieldsKeepToTheirRangesAndLeaveTheirNeighbours) {
    const StudFieldCase cases[] = {
        {"sireFarm", setSireFarm, sireFarm, 8, 49, 51},
        {"sireFeeUnits", setSireFeeUnits, sireFeeUnits, 8, 127, 128},
        {"sireBuild", setSireBuild, sireBuild, 8, 2, 3},
        {"sireBodySize", setSireBodySize, sireBodySize, 8, 3, 4},
        {"sireOriginCountry", setSireOriginCountry, sireOriginCountry, 8, 7, 8},
        {"mareMatingSire", setMareMatingSire, mareMatingSire, 4, 360, 361},
        {"marePregnancy", setMarePregnancy, marePregnancy, 4, 3, 4},
        {"mareFarm", setMareFarm, mareFarm, 4, 39, 51},
        {"ponyValue", setPonyValue, ponyValue, 7, 63, 64},
        {"ponyDam", setPonyDam, ponyDam, 7, 2466, 2467},
        {"ponyOwner", setPonyOwner, ponyOwner, 7, 38, 51},
        {"ponySex", setPonySex, ponySex, 7, 1, 2},
    };
    EXPECT_FALSE(hasPonyOwner(7));  // owner 50: nobody's
    for (const StudFieldCase& c : cases) c.set(c.id, c.held);
    // Set between the two rounds, so the refused writes that follow also have to leave this bit
    // alone.
    setSireBookFull(8, 5);  // a flag: any value but 0 sets it
    for (const StudFieldCase& c : cases) c.set(c.id, c.refused);
    for (const StudFieldCase& c : cases) EXPECT_EQ(c.get(c.id), c.held) << c.field;
    EXPECT_TRUE(isSireBookFull(8));
    // No call here writes the retired years, so a value other than 0 would have come from a
    // neighbouring field.
    EXPECT_EQ(sireRetiredYears(8), 0u);
    // Ownership is derived from the numbers stored above: farm 39 makes the mare the player's, and
    // owner 38 the foal.
    EXPECT_TRUE(isPlayerFarmMare(4));
    EXPECT_TRUE(isPlayersPony(7));
    clearMareFarm(4);
    // Clearing the farm stores 50, the value for no farm, and not 0, which is a number the field
    // may hold.
    EXPECT_EQ(mareFarm(4), 50u);
    EXPECT_EQ(mareMatingSire(4), 360u);  // the neighbours are untouched
    EXPECT_EQ(marePregnancy(4), 3u);
}

using Stallions = BreedingTest;

TEST_F(Stallions, ProgenyEarningsSaturateInsteadOfWrapping) {
    setSireProgenyEarnings(3, 0xFFFFFF00u);
    // The true sum is 0x100000F00; in 32 bits it would wrap to 0xF00 and cost the stallion nearly
    // all its earnings.
    EXPECT_EQ(addSireProgenyEarnings(3, 0x1000), 0xFFFFFFFFu);
    EXPECT_EQ(sireProgenyEarnings(3), 0xFFFFFFFFu);
    setSireProgenyEarnings(3, 10);
    EXPECT_EQ(addSireProgenyEarnings(3, 5), 15u);
}

TEST_F(Stallions, RetiredYearsStopAtSeven) {
    // The call answers the stored count after the step, so the first year gives 1. From 7 on it
    // stays at 7.
    for (std::uint32_t year = 1; year <= 7; ++year) EXPECT_EQ(advanceSireRetiredYears(4), year);
    EXPECT_EQ(advanceSireRetiredYears(4), 7u);
    // Retired means that the count is not 0, so clearing the count puts the stallion back at stud.
    EXPECT_TRUE(isSireRetired(4));
    clearSireRetiredYears(4);
    EXPECT_FALSE(isSireRetired(4));
}

TEST_F(Stallions, TheResetWritesTheEmptyValues) {
    // The record is filled with other values first, so that the checks below prove that the reset
    // wrote something.
    setSireBaseHorse(6, 40);
    setSireMainWin(6, 2, 77);
    setSireFeeUnits(6, 30);
    setSireStarts(6, 20);
    resetSireRecord(6);
    EXPECT_TRUE(isSireSlotEmpty(6));
    // An empty win slot stores 0xFFFF. The 1462 on the next line is the fixed answer for a slot
    // index that does not exist, so the two must not be mixed up.
    EXPECT_EQ(sireMainWin(6, 2), 0xFFFFu);
    EXPECT_EQ(sireMainWin(6, 4), 1462u);
    EXPECT_EQ(sireNotableOffspringNameId(6, 1), 0xFFFFu);
    // The reset goes below the one unit at which lowering a fee stops.
    EXPECT_EQ(sireFeeUnits(6), 0u);
    EXPECT_EQ(sireBuild(6), 1u);
    EXPECT_EQ(sireBodySize(6), 1u);
    EXPECT_EQ(sireFarm(6), 50u);
    EXPECT_EQ(sireStarts(6), 0u);
    // A stored 0xFFFF is shown as the text for none.
    EXPECT_STREQ(sireMainWinName(6, 0), "なし"_sj);
}

// The stallion stores only the link to ancestor 30; name and number are read there. The dam is
// that record's dam link, 31, and the dam's sire is found one step further, through the sire link
// of 31, which gives 44.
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
    // Slot 1 stays as it was, so the name shown below is still the one from slot 0.
    setSireNotableOffspringNameId(1, 1, 15924);  // refused: no such name
    EXPECT_STREQ(sireNotableOffspringName(1), "アオ"_sj);
}

TEST_F(Stallions, BodySizeClassesPickThePortrait) {
    EXPECT_EQ(bodySizeClass(0), 0u);
    EXPECT_EQ(bodySizeClass(1), 1u);
    EXPECT_EQ(bodySizeClass(2), 2u);
    // Sizes 2 and 3 share a class.
    EXPECT_EQ(bodySizeClass(3), 2u);
    // A size outside 0-3 falls back to the middle class.
    EXPECT_EQ(bodySizeClass(9), 1u);
}

// A rank is the number of stallions with strictly higher earnings, so the best has 0 and equals
// share a rank: the two with 500 are both 1, and the one with 100 is 3.
TEST_F(Stallions, EarningsRanksCountTheStallionsThatEarnedMore) {
    // The base horse is what makes a slot count as occupied. Slot 5 gets earnings but no base
    // horse.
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
    // Stallion 1 was the only one above, so with it gone the rank falls from 1 to 0.
    EXPECT_EQ(sireEarningsRank(0, 9), 0u);
}

TEST_F(Stallions, InnateValuesComeFromTheBaseRecordAndTheSalePriceFromFeeAndAge) {
    setSireBaseHorse(2, 300);
    setBaseHorseSpeed(300, 60);
    setBaseHorseStamina(300, 80);
    setBaseHorseAge(300, 12);
    setBaseHorseVitalityCapCode(300, 20);
    EXPECT_EQ(sireDistanceAptitude(2), 5u);
    // The cap is kept as a code: 2 x 20 + 100 = 140.
    EXPECT_EQ(sireVitalityCap(2), 140u);
    setSireBloodLine(2, 17);
    // The blood line is stored in the base record, so setting it through the stallion changes base
    // horse 300.
    EXPECT_EQ(baseHorseBloodLine(300), 17u);
    setSireFeeUnits(2, 10);
    // Ten fee units make a fee of 500, and a hundred times that is 50,000. The age of 12 adds
    // 18,000, giving 68,000.
    EXPECT_EQ(sireSalePrice(2), 500u * 100 + 18u * 1000);
}

using Broodmares = BreedingTest;

// Lowering the value stops at 1, so it cannot retire a mare by accident. retireMare() takes her
// out of service but keeps her base index, which is why the slot is not empty.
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

TEST_F(Broodmares, TheInitialiserWritesTheEmptyValues) {
    setMareBaseIndex(4, 10);
    setMareValue(4, 50);
    setMareBodySize(4, 3);
    initMareRecord(4);
    EXPECT_TRUE(isMareSlotEmpty(4));
    // An initialised slot is both empty and retired, so being retired does not show that a mare
    // was ever there.
    EXPECT_TRUE(isMareRetired(4));
    EXPECT_EQ(mareBodySize(4), 1u);
    EXPECT_EQ(mareBodySizeClass(4), 1u);
    EXPECT_EQ(mareMainWinNameId(4), 0xFFFFu);
    // Read straight from the record through its field definition.
    EXPECT_EQ(mare_fields::Build::get(mareRecord(4)), 1u);
}

using Foals = BreedingTest;

struct TimeCase {
    std::uint32_t ability;
    std::uint32_t speed;
    std::uint32_t growthType;
    // The expected time in tenths of a second: 125 is 12.5 seconds.
    std::uint32_t tenths;
};

// The last case divides whole numbers: 3,180 / 100 is 31, so the time is 125 - 31 = 94. In the
// second case an ability of 20 gives the same 125 as 30, so the lower ability does not lengthen
// the time.
TEST_F(Foals, TrialTimesFollowAbilitySpeedAndGrowth) {
    const TimeCase cases[] = {
        {30, 0, 0, 125}, {20, 0, 5, 125}, {80, 80, 3, 103}, {100, 100, 0, 125 - (2100 + 1080) / 100},
    };
    setPonyBaseIndex(1, 400);
    for (const TimeCase& c : cases) {
        // The foal holds only an index; the values that decide its time are in base horse 400, and
        // each case overwrites them.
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
    // Equal speed and stamina give the middle tendency.
    EXPECT_EQ(ponyDistanceTendency(1), 1u);
    setBaseHorseStamina(400, 10);  // score 1600
    EXPECT_EQ(ponyDistanceTendency(1), 0u);
    setBaseHorseStamina(400, 90);  // score 2400
    EXPECT_EQ(ponyDistanceTendency(1), 2u);

    setPonySire(1, 3);
    setPonyDam(1, 4);
    // The foal's size is worked out from both parents at each call, so the changes made to them
    // below take effect at once: sizes 0 and 1 give class 0, 3 and 1 give class 1, 3 and 2 give
    // class 2.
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
    // The 9 points are halved to four whole steps of the code, 10 - 4 = 6, so the cap falls from
    // 120 to 112.
    EXPECT_EQ(lowerPonyVitalityCap(1, 9), 2u * 6 + 100);
    // This one takes steps of the code directly, and 6 - 50 stops at 0.
    lowerPonyVitalityCapCode(1, 50);
    EXPECT_EQ(ponyVitalityCapCode(1), 0u);
    setBaseHorseEarlySpeed(400, 5);
    raisePonyEarlySpeed(1, 9);
    // 5 + 9 stops at 7. The setter wrote to the base record and the foal's getter reads the same
    // field.
    EXPECT_EQ(ponyEarlySpeed(1), 7u);
}

TEST_F(Foals, ThePlayersFoalWithoutASlotHasNoName) {
    setPonyBaseIndex(1, 400);
    setPonyOwner(1, 38);
    // No provisional name is put in its place: the answer is an empty text.
    EXPECT_STREQ(ponyDisplayName(1), "");
}

struct BirthYearCase {
    std::uint32_t gameYear;
    std::uint32_t age;
    const char* digits;
};

// The name is that of the dam's ancestor record followed by two full-width digits. Birth year is
// game year - age + 1: 7 - 1 + 1 gives 07, 1 - 2 + 1 gives 00, and 10,123 gives 23. For year 1 and
// age 3 the result is -1, which must read as 99; an unsigned remainder would give 95.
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
