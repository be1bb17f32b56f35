// The new year's turnover of breeding stock, its rules over a small world: stallions leaving
// stud by age and results (with the live count of a Japanese line), the broodmare survey with
// its free slots and their capacity, the retirement groups' capacities and the quota that
// ends the step, the revaluation of fees, values and the big races' parents, the numbers of
// new stallions wanted, the price of a new broodmare, and the releases of the player's farm.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "breeding/rules/AncestorMarks.h"
#include "breeding/rules/RetiredGroups.h"
#include "engine/Random.h"
#include "game/rules/BreedingStockSurvey.h"
#include "game/rules/CareerStatistics.h"
#include "game/rules/NewBreedingStock.h"
#include "game/rules/RacehorseRetirement.h"
#include "game/world/NewYearWorkAreas.h"
#include "tests/game/SeasonFixture.h"
#include "world/Ancestors.h"

namespace qv::test {
namespace {

namespace areas = new_year_areas;

// These farms are picked by region and owner: 0 stands for Japan, 40 becomes American only through
// the region that SetUp gives it, and 1 is a farm whose stock the rules handle without showing it
// to the player first.
constexpr std::uint32_t kJapaneseFarm = 0;
constexpr std::uint32_t kAmericanFarm = 40;
constexpr std::uint32_t kComputerFarm = 1;

// The fixture writes only the fields a rule reads, so each test sees an otherwise bare world.
// Tests that call a later step of the turnover directly must fill by hand the work areas
// (bookings, line counts, free slots) that an earlier step would have left.
class BreedingStockTest : public SeasonWorldTest {
protected:
    // The base world comes first and the ancestor table is allocated before its records are
    // initialised. A failed ASSERT_TRUE returns from SetUp, and the test body is then not run.
    void SetUp() override {
        SeasonWorldTest::SetUp();
        ASSERT_TRUE(AncestorTable::allocate());
        for (std::uint32_t a = 0; a < kAncestorCount; ++a) initAncestor(a);
        setBreederRegion(kAmericanFarm, 8);
        clearAncestorMarks();
        layOutNewYearWorkAreas();
    }
    // Undone in reverse: the ancestor memory added by this fixture goes before the world
    // underneath is taken down.
    void TearDown() override {
        AncestorMem.free();
        SeasonWorldTest::TearDown();
    }

    // A stallion at stud with a base record of his own (base 5000 + id), fee in fee units.
    static void makeStallion(std::uint32_t s, std::uint32_t age, std::uint32_t farm, std::uint32_t feeUnits,
                             std::uint32_t line = 1) {
        // Stallions take bases from 5000 and broodmares from 7000, so no two animals share a
        // record while stallion ids stay below 2000.
        const std::uint32_t base = 5000 + s;
        setSireBaseHorse(s, base);
        setBaseHorseAge(base, age);
        setBaseHorseBloodLine(base, line);
        setSireFarm(s, farm);
        // A fee unit is 50 in money: 5 units are a fee of 250, 40 units a fee of 2000.
        setSireFeeUnits(s, feeUnits);
    }

    // A broodmare in service (base 7000 + id).
    static void makeMare(std::uint32_t m, std::uint32_t age, std::uint32_t farm, std::uint32_t value = 10) {
        const std::uint32_t base = 7000 + m;
        setMareBaseIndex(m, base);
        setBaseHorseAge(base, age);
        setMareFarm(m, farm);
        // The value is also in units, of 500 each: the default 10 is a price of 5000, and 70 is
        // 35000.
        setMareValue(m, value);
    }
};

// --- Stallions leaving stud -------------------------------------------------------------------

TEST_F(BreedingStockTest, AStallionLeavesStudByAgeOrPoorResultsUnlessHisJapaneseLineIsShort) {
    // Rows two to five each change one figure of the first, and each time he stays: poor results
    // remove him only when fee, earnings, bookings and line count all allow it. The ages 24 in
    // Japan and 19 in America need no such condition, which the rows with top figures and a short
    // line show.
    const struct {
        const char* what;
        std::uint32_t age, farm, feeUnits, earnings, bookings, lineCount;
        bool leaves;
    } cases[] = {
        {"14, fee 250, earnings 6859, 3 bookings", 14, kJapaneseFarm, 5, 6859, 3, 3, true},
        {"the same with his line at 2", 14, kJapaneseFarm, 5, 6859, 3, 2, false},
        {"the same with 4 bookings", 14, kJapaneseFarm, 5, 6859, 4, 3, false},
        {"the same with earnings 6860", 14, kJapaneseFarm, 5, 6860, 3, 3, false},
        {"the same with fee 300", 14, kJapaneseFarm, 6, 6859, 3, 3, false},
        {"12 years old with nothing", 12, kJapaneseFarm, 1, 0, 0, 3, false},
        {"23 with high earnings", 23, kJapaneseFarm, 5, 100000, 0, 3, false},
        {"24 whatever his results", 24, kJapaneseFarm, 127, 100000, 99, 1, true},
        {"American at 19", 19, kAmericanFarm, 127, 100000, 99, 0, true},
        {"American at 18 with high earnings", 18, kAmericanFarm, 5, 100000, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases reuse slot 0, and an earlier one may have left him retired. The record is
        // reset and the areas laid out before this case's figures are written, so neither his
        // retired years nor old counts carry over.
        resetSireRecord(0);
        layOutNewYearWorkAreas();
        makeStallion(0, c.age, c.farm, c.feeUnits);
        setSireProgenyEarnings(0, c.earnings);
        setNewYearAreaShort(areas::kStudBookings, 0, c.bookings);
        setNewYearAreaShort(areas::kJapanLineStallionCounts, 1, c.lineCount);
        const StallionSurvey survey = surveyStallions();
        EXPECT_EQ(isSireRetired(0), c.leaves);
        // The year of leaving already counts as his first retired year, which matters for when his
        // slot is freed.
        EXPECT_EQ(sireRetiredYears(0), c.leaves ? 1u : 0u);
        // Only Japanese leavers are listed here, so the American of 19 retires and the list stays
        // empty.
        EXPECT_EQ(survey.retiredInJapan.size(), c.leaves && c.farm == kJapaneseFarm ? 1u : 0u);
        EXPECT_EQ(survey.slotCounts[c.farm == kJapaneseFarm ? 0 : 1], 1u) << "his slot stays occupied this year";
    }
}

TEST_F(BreedingStockTest, PoorResultsNeverTakeAJapaneseLineBelowTwo) {
    // All four are old enough and have the lowest fee, no earnings and no bookings, so nothing but
    // the line count can save one of them.
    for (std::uint32_t s = 0; s < 4; ++s) makeStallion(s, 15, kJapaneseFarm, 1);
    // The tally must come before the survey, which lowers the count as it goes through the ids:
    // stallion 0 takes it from 4 to 3, stallion 1 from 3 to 2, and stallions 2 and 3 then stay.
    tallyStallionLines();
    ASSERT_EQ(newYearAreaShort(areas::kJapanLineStallionCounts, 1), 4u);
    surveyStallions();
    EXPECT_TRUE(isSireRetired(0));
    EXPECT_TRUE(isSireRetired(1));
    EXPECT_FALSE(isSireRetired(2));
    EXPECT_FALSE(isSireRetired(3));
    EXPECT_EQ(newYearAreaShort(areas::kJapanLineStallionCounts, 1), 2u);
    // The area holds the fee in money, not in units: 1 unit x 50 = 50.
    EXPECT_EQ(newYearAreaWord(areas::kLineMinStudFee, 1), 50u) << "the stayers' lowest fee";
}

TEST_F(BreedingStockTest, RetiredStallionsCountTheirYearsAndFreeTheirSlotAtSeven) {
    // The retired years are judged before this year's is added. Stallion 0 enters with 6, reaches
    // 7 and keeps his slot for now; stallion 1 enters with 7 and his slot is given up.
    makeStallion(0, 20, kJapaneseFarm, 5);
    for (int i = 0; i < 6; ++i) advanceSireRetiredYears(0);
    makeStallion(1, 20, kJapaneseFarm, 5);
    for (int i = 0; i < 7; ++i) advanceSireRetiredYears(1);
    const StallionSurvey survey = surveyStallions();
    EXPECT_EQ(sireRetiredYears(0), 7u);
    ASSERT_GE(survey.freeSlots, 1u);
    EXPECT_EQ(newYearAreaShort(areas::kFreeSireSlots, 0), 1u) << "slot 1 is free, slot 0 kept";
    EXPECT_EQ(survey.slotCounts[0], 1u);
    // The list is closed by kNoSire right behind its last entry, so it can be read without the
    // count.
    EXPECT_EQ(newYearAreaShort(areas::kFreeSireSlots, survey.freeSlots), kNoSire);
}

TEST_F(BreedingStockTest, WhenTheHeadOfABranchLeavesHisSonsHeadNewBranchesAndTheOldNumberIsFree) {
    // Named pedigree records: 9 (no branch) sires 10 (head of branch 5), who sires 11, who
    // sires 12; 10, 11 and 12 stand at stud as stallions 0, 1 and 2.
    for (std::uint32_t a = 9; a <= 12; ++a) {
        setAncestorNameId(a, 0, 100 + a);
        // Record 9 gets neither a sire nor a number. That makes 10 the head of branch 5, since his
        // sire is outside it, while 11 and 12 belong to it through him.
        if (a > 9) setAncestorSireLink(a, a - 1);
        if (a > 9) setAncestorNumber(a, 5);
    }
    // The used mark is kept apart from the numbers in the records; the last two checks follow it
    // as it passes from 5 to the son's number.
    setAncestorNumberUsed(5, 1);
    // At 24 he leaves whatever his results, and the sons at 8 and 6 are too young to leave for
    // poor ones, so the branch loses exactly its head.
    makeStallion(0, 24, kJapaneseFarm, 20);
    makeStallion(1, 8, kJapaneseFarm, 20);
    makeStallion(2, 6, kJapaneseFarm, 20);
    for (std::uint32_t s = 0; s < 3; ++s) setSireAncestor(s, 10 + s);
    surveyStallions();
    ASSERT_TRUE(isSireRetired(0));
    ASSERT_EQ(leavingBranchHeads().size(), 1u);
    // This step works on the heads that surveyStallions has just gathered, so it has to follow the
    // survey.
    rebranchSireLines();
    // Which number the son receives is left open; it only has to be valid, marked as used and
    // different from 5.
    const std::uint32_t son = ancestorNumber(11);
    EXPECT_TRUE(isValidAncestorNumber(son));
    EXPECT_NE(son, 5u);
    EXPECT_EQ(ancestorNumber(12), son) << "the grandson stays under his sire's new number";
    EXPECT_EQ(ancestorNumber(10), 0u) << "the head's record leaves the branch";
    EXPECT_FALSE(isAncestorNumberUsed(5));
    EXPECT_TRUE(isAncestorNumberUsed(son));
}

// --- The broodmare survey ---------------------------------------------------------------------

TEST_F(BreedingStockTest, MaresOfFifteenRetireTheirSlotsAreFreedAtTwentyOne) {
    // One mare for each outcome: 0 retires at once, 1 is handed back for the player, 2 is retired
    // but keeps her slot, 3 gives hers up, and 4 stays in service with a mating to count.
    makeMare(0, 15, kComputerFarm);
    makeMare(1, 15, kPlayerFarm);
    makeMare(2, 18, kComputerFarm);
    retireMare(2);
    makeMare(3, 21, kComputerFarm);
    retireMare(3);
    makeMare(4, 8, kComputerFarm);
    setMareMatingSire(4, 7);
    const std::vector<std::uint16_t> players = surveyBroodmares();
    EXPECT_TRUE(isMareRetired(0)) << "a computer farm's mare retires at once";
    EXPECT_FALSE(isMareRetired(1)) << "the player's is shown first";
    ASSERT_EQ(players.size(), 1u);
    EXPECT_EQ(players[0], 1u);
    EXPECT_EQ(newYearAreaShort(areas::kFreeMareSlots, 0), 3u);
    EXPECT_EQ(newYearAreaShort(areas::kFreeMareSlots, 1), kNoMare);
    // Mare 0 drops out of her farm's count as she retires and mare 3 with her slot, while mare 2,
    // retired earlier, is still counted.
    EXPECT_EQ(newYearAreaShort(areas::kFarmMareCounts, kComputerFarm), 2u) << "mares 2 and 4";
    // The booking comes from mare 4's mating with stallion 7. The stallion survey and the fee
    // revision read these counts, so the broodmares have to be surveyed before them.
    EXPECT_EQ(newYearAreaShort(areas::kStudBookings, 7), 1u);
    // The player's mares retire only in this second step, from the list the survey returned.
    retireListedMares(players);
    EXPECT_TRUE(isMareRetired(1));
}

TEST_F(BreedingStockTest, MoreThan155MaresOfTwentyOneStayCountedForTheirFarm) {
    for (std::uint32_t m = 0; m < 160; ++m) {
        makeMare(m, 21, kComputerFarm);
        retireMare(m);
    }
    surveyBroodmares();
    // Ids 0 to 154 fill the list and entry 155 is its end marker. Mares 155 to 159 find no room,
    // so 160 - 155 = 5 remain in the farm's count.
    EXPECT_EQ(newYearAreaShort(areas::kFreeMareSlots, 154), 154u);
    EXPECT_EQ(newYearAreaShort(areas::kFreeMareSlots, 155), kNoMare) << "the list holds 155 ids";
    EXPECT_EQ(newYearAreaShort(areas::kFarmMareCounts, kComputerFarm), 5u);
}

// --- Retirement groups and quotas -------------------------------------------------------------

TEST_F(BreedingStockTest, AGroupHoldsTheRoomUpToTheNextGroupAndLeavesTheRestOut) {
    // A group's capacity is the distance to the start of the next one, less one entry for the end
    // marker. The last group has 3844 - 2553 - 1 = 1290.
    EXPECT_EQ(RetirementGroups::capacity(0, 0, 4), 375u);
    EXPECT_EQ(RetirementGroups::capacity(0, 1, 7), 41u);
    EXPECT_EQ(RetirementGroups::capacity(2, 1, 7), 3844u - 2553u - 1u) << "the last group ends at the array";
    RetirementGroups groups;
    // Of 400 horses the first 375 are kept and 25 are left out. Without that limit they would run
    // over the end marker into the group behind.
    for (std::uint32_t h = 0; h < 400; ++h) groups.append(0, 0, 4, h);
    EXPECT_EQ(groups.size(0, 0, 4), 375u);
    EXPECT_EQ(groups.group(0, 0, 4)[375], kGroupEnd);
    EXPECT_EQ(groups.size(0, 1, 4), 0u);
    EXPECT_EQ(groups.group(0, 1, 4)[0], kGroupEnd) << "the next group is untouched";
    EXPECT_FALSE(groups.append(0, 0, 3, 1)) << "no group of age 3";
}

TEST_F(BreedingStockTest, AShortQuotaGroupEndsTheRetirementsOfTheYear) {
    // The ids run on by age: 0 to 79 are 4 years old, 80 to 229 are 5, 230 to 239 are 6 and 240 to
    // 249 are 7. One horse of 4 is left over, so that quota is met; the 150 of 5 do not fill
    // theirs, which ends the step before the 6-year-olds. Those of 7 retire regardless of it.
    std::uint32_t id = 0;
    for (std::uint32_t i = 0; i < 80; ++i) makeHorse(id++, 4, 0);
    for (std::uint32_t i = 0; i < 150; ++i) makeHorse(id++, 5, 0);
    for (std::uint32_t i = 0; i < 10; ++i) makeHorse(id++, 6, 0);
    for (std::uint32_t i = 0; i < 10; ++i) makeHorse(id++, 7, 0);
    clearRetiredByPlayer();
    retireComputerHorses();
    std::uint32_t retired[8] = {};
    for (std::uint32_t h = 0; h < id; ++h) retired[horseAge(h)] += isHorseRetired(h) != 0 ? 1 : 0;
    EXPECT_EQ(retired[4], 79u);
    EXPECT_EQ(retired[5], 150u) << "all of the short group";
    EXPECT_EQ(retired[6], 0u) << "the step ended";
    EXPECT_EQ(retired[7], 10u) << "every 7-year-old";
}

// --- Revaluation -------------------------------------------------------------------------------

TEST_F(BreedingStockTest, StudFeesFollowTheBookings) {
    // The rows stand on both sides of each limit: fee 2000 can still rise and 2050 cannot, age 11
    // loses a unit and age 10 does not. In the last, 30 + 700 / 7 would be 130 and is cut to 127.
    const struct {
        std::uint32_t units, age, bookings, expected;
    } cases[] = {
        {40, 12, 14, 42},   // fee 2000, 14 bookings: +14 / 7
        {41, 12, 14, 41},   // fee 2050: no raise, and enough bookings to keep it
        {40, 11, 4, 39},    // few bookings past 10
        {40, 10, 4, 40},    // at 10 he keeps his fee
        {1, 15, 0, 1},      // never below 1
        {30, 5, 700, 127},  // at most 127
    };
    for (const auto& c : cases) {
        EXPECT_EQ(revisedFeeUnits(c.units, c.units * kStudFeeUnit, c.age, c.bookings), c.expected)
            << c.units << " units, age " << c.age << ", " << c.bookings << " bookings";
    }
}

TEST_F(BreedingStockTest, OldMaresLoseValueOnOddAgesAndTheBigRacesRewardTheParents) {
    // Mares 0 and 1 differ only in an even and an odd age. Mares 2 and 3 are young enough to keep
    // their value, so a change in theirs can only come from a foal's big win; they stand on either
    // side of the price of 35000.
    makeMare(0, 12, kComputerFarm, 10);
    makeMare(1, 13, kComputerFarm, 10);
    makeMare(2, 6, kComputerFarm, 70);      // price 35000
    makeMare(3, 6, kComputerFarm, 71);      // price 35500
    makeStallion(0, 8, kJapaneseFarm, 70);  // fee 3500
    makeHorse(100, 4, 0);
    setHorseDam(100, 2);
    setHorseSire(100, 0);
    makeHorse(101, 4, 0);
    setHorseDam(101, 3);
    // Without a sire the second winner adds nothing to stallion 0, whose rise from 70 to 72
    // therefore comes from the first race alone.
    setHorseSire(101, kNoSire);
    setResultHorseAt(kBigRaceKeys[0], 0, 100, 0);
    setResultHorseAt(kBigRaceKeys[1], 0, 101, 0);
    RevaluationLists lists;
    revalueBroodmares(lists);
    rewardBigRaceParents();
    EXPECT_EQ(mareValue(0), 10u);
    EXPECT_EQ(mareValue(1), 9u);
    EXPECT_EQ(mareValue(2), 74u) << "a dam priced 35000 gains 4";
    EXPECT_EQ(mareValue(3), 71u);
    EXPECT_EQ(sireFeeUnits(0), 72u);
}

TEST_F(BreedingStockTest, ThePlayersStockIsListedWithItsFiguresBefore) {
    makeStallion(0, 12, kPlayerFarm, 40);
    setNewYearAreaShort(areas::kStudBookings, 0, 14);
    // He is the only stallion with earnings, so even 500 makes him the leading sire. His new fee
    // is 40 + 14 / 7 + 3 = 45 units.
    setSireProgenyEarnings(0, 500);
    makeMare(0, 13, kPlayerFarm, 10);
    const RevaluationLists lists = revaluePlayerVisibleStock();
    ASSERT_EQ(lists.sires.size(), 1u);
    // The lists keep the figures from before the step, because the records themselves are
    // overwritten by it: here 40 in the list against 45 in the record.
    EXPECT_EQ(lists.oldFeeUnits[0], 40u);
    EXPECT_EQ(sireFeeUnits(0), 45u) << "2 for the bookings, 3 as Japan's leading sire";
    ASSERT_EQ(lists.mares.size(), 1u);
    EXPECT_EQ(lists.oldValues[0], 10u);
}

// --- New stock ---------------------------------------------------------------------------------

TEST_F(BreedingStockTest, OccupiedSlotsSetTheNewStallionsWanted) {
    // The Japanese rows fit 19 less one for every ten occupied slots: 130 gives 19 - 13 = 6.
    // Beyond 190 the result stays at 0 and does not wrap round. The foreign rows also fall by one
    // per ten slots and reach 0 at 75.
    const std::pair<std::uint32_t, std::uint32_t> japan[] = {{130, 6}, {100, 9}, {150, 4}, {190, 0}, {250, 0}, {0, 19}};
    for (const auto& [occupied, wanted] : japan) EXPECT_EQ(wantedJapaneseStallions(occupied), wanted) << occupied;
    const std::pair<std::uint32_t, std::uint32_t> abroad[] = {{55, 2}, {35, 4}, {65, 1}, {75, 0}};
    for (const auto& [occupied, wanted] : abroad) EXPECT_EQ(wantedForeignStallions(occupied), wanted) << occupied;
}

TEST_F(BreedingStockTest, ANewBroodmaresPriceComesFromHerCareer) {
    makeHorse(0, 4, 0);
    setHorseClassEarningsStored(0, 2000);  // 20000
    EXPECT_EQ(newBroodmarePrice(0, 1, 5), 5000u);
    setHorseClassEarningsStored(0, 65000);
    // The cap is stored in quarters, so code 50 is a cap of 200 and the price is 30000 + 100 / 10
    // x 500 = 35000.
    setBaseHorseVitalityCapCode(0, 50);  // cap 200
    EXPECT_EQ(newBroodmarePrice(0, 10, 30), 35000u) << "above 30000: 30000 + (cap - 100) / 10 x 500";
    makeHorse(2400, 4, 0);
    // The last two arguments are g = 1 and w = 5: (2 + 5 + 4) x 500 = 5500.
    EXPECT_EQ(newBroodmarePrice(2400, 1, 5), 5500u) << "abroad: (2 g + w + 4) x 500";
}

TEST_F(BreedingStockTest, TheBestRetiredFilliesBecomeBroodmaresAndTheLastMareIsExchangedForAnImport) {
    constexpr std::uint32_t kAmericanTrainer = 85;
    makeTrainer(kAmericanTrainer, 2, 0, 1);
    // These lists stand in for what the surveys would leave. The 40 slots are just enough for 30
    // Japanese and 10 American fillies, and each list needs its own end marker.
    for (std::uint32_t i = 0; i < 40; ++i) setNewYearAreaShort(areas::kFreeMareSlots, i, 100 + i);
    setNewYearAreaShort(areas::kFreeMareSlots, 40, kNoMare);
    for (std::uint32_t i = 0; i < 200; ++i) setNewYearAreaShort(areas::kFreeAncestors, i, 1000 + i);
    setNewYearAreaShort(areas::kFreeAncestors, 200, kUnknownAncestor);
    auto retiredFilly = [](std::uint32_t id, std::uint32_t trainer, std::uint32_t owner) {
        makeHorse(id, 4, trainer);
        setHorseSex(id, 1);
        setHorseOwner(id, owner);
        setHorseSire(id, kNoSire);
        setHorseDam(id, kNoMare);
        setHorseRetired(id, 1);
    };
    // 35 Japanese fillies of 4, earnings rising with the id; the best is the player's.
    for (std::uint32_t i = 0; i < 35; ++i) {
        // Filly 34 has the highest earnings, so the player's filly is taken first and gets the
        // first free slot, 100, and the first free pedigree record, 1000.
        retiredFilly(i, 0, i == 34 ? kPlayerOwner : 1);
        setHorseClassEarningsStored(i, 100 + i);
    }
    // 12 American fillies of 4, prize money falling with the id.
    for (std::uint32_t j = 0; j < 12; ++j) {
        retiredFilly(2400 + j, kAmericanTrainer, 1);
        // The ten best are 2400 to 2409. Filly 2410 is the next in order and so the one left for
        // the import.
        setHorsePrizeMoneyStored(2400 + j, 100 - j);
    }
    NewStockCursor cursor;
    cursor.freeAncestorCount = 200;
    const NewBroodmares made = createBroodmaresFromRetired(cursor);
    EXPECT_EQ(cursor.nextMareSlot, 40u) << "30 Japanese and 10 American fillies";
    ASSERT_EQ(made.players.size(), 1u);
    EXPECT_EQ(made.players[0], 100u);
    EXPECT_EQ(mareFarm(100), kPlayerFarm);
    EXPECT_EQ(mareBaseIndex(100), horseBaseIndex(34));
    EXPECT_EQ(mareAncestor(100), 1000u);
    // The 30 taken are fillies 34 down to 5, filly i in slot 100 + (34 - i): filly 6 is in 128 and
    // filly 5 in 129, with pedigree records 1028 and 1029.
    for (std::uint32_t i = 0; i < 5; ++i)
        EXPECT_EQ(isHorseAtStud(i), 0u) << "filly " << i << " is not among the best 30";
    // The last Japanese mare (made from filly 5) goes to the American filly after the intake.
    ASSERT_EQ(made.imports.size(), 1u) << "no European filly: the mare before her stays Japanese";
    EXPECT_EQ(made.imports[0], 129u);
    EXPECT_EQ(mareBaseIndex(129), horseBaseIndex(2410));
    EXPECT_EQ(mareFarm(129), kNoBreeder) << "an import waits for a buyer";
    // The exchange also takes back filly 5's stud mark; otherwise she would count as a broodmare
    // without having a slot.
    EXPECT_EQ(isHorseAtStud(5), 0u);
    EXPECT_EQ(isHorseAtStud(2410), 1u);
    EXPECT_EQ(mareBaseIndex(128), horseBaseIndex(6));
    EXPECT_EQ(mareAncestor(129), 1029u) << "she keeps her pedigree record";
}

TEST_F(BreedingStockTest, TheImportsNobodyBoughtGoToTheBiddingFarms) {
    // Farms 6 and 7 are the only large Japanese breeding farms.
    for (std::uint32_t f = 0; f < kPlayerFarm; ++f) {
        // Every other farm below the player's is made small, so the random draw can only end at 6
        // or 7, and the test accepts either.
        setBreederKind(f, 0);
        setBreederSizeClass(f, f == 6 || f == 7 ? 2 : 1);
    }
    // kNoBreeder is what marks an import as unsold. A mare that already has a farm is passed over
    // even though her id is in the list.
    makeMare(0, 6, kNoBreeder);
    makeMare(1, 6, kComputerFarm);  // bought by farm 1
    placeUnboughtBroodmareImports({0, 1});
    EXPECT_TRUE(mareFarm(0) == 6 || mareFarm(0) == 7) << mareFarm(0);
    EXPECT_EQ(newYearAreaShort(areas::kFarmMareCounts, mareFarm(0)), 1u) << "she is counted for her farm";
    EXPECT_EQ(mareFarm(1), kComputerFarm);
    makeStallion(0, 8, kNoBreeder, 20);
    makeStallion(1, 8, kAmericanFarm, 20);  // bought
    placeUnboughtStallionImports({0, 1});
    EXPECT_NE(std::find(kStallionImportBidders.begin(), kStallionImportBidders.end(), sireFarm(0)),
              kStallionImportBidders.end())
        << sireFarm(0);
    EXPECT_EQ(sireFarm(1), kAmericanFarm);
    // An unchanged seed proves that no random number was drawn; a needless draw would shift every
    // random result after it.
    const std::uint32_t seed = randomSeed();
    placeUnboughtBroodmareImports({});
    EXPECT_EQ(randomSeed(), seed) << "no import, no list of bidders drawn";
}

// The careers the rules are given, as the kit's world history gives those it keeps beside the
// records: one horse's, and him as a big race's winner.
class OneRetiringCareer final : public RetiringCareers {
public:
    // The career is copied, so the caller's summary need not outlive this object.
    OneRetiringCareer(std::uint32_t horse, const CareerSummary& career) : horse_(horse), career_(career) {}
    // Any other horse gets an empty career, so only the chosen one can qualify through it.
    CareerSummary summary(std::uint32_t horse) const override { return horse == horse_ ? career_ : CareerSummary{}; }
    bool wonStudImportRace(std::uint32_t) const override { return false; }
    std::vector<std::uint16_t> bigRaceWinners() const override { return {static_cast<std::uint16_t>(horse_)}; }

private:
    std::uint32_t horse_;
    CareerSummary career_;
};

TEST_F(BreedingStockTest, TheNewStallionsAndTheRevaluationReadTheCareersTheyAreGiven) {
    // A retired Japanese GI winner of 6 without results in the history.
    constexpr std::uint32_t kRetired = 10;
    makeHorse(kRetired, 6, 0);
    setHorseRetired(kRetired, 1);
    // The horse's own record calls him a top-grade winner, yet the first call below finds no
    // candidate: the G1 wins are taken from the careers passed in, not from this field.
    setHorseBestGradeOlder(kRetired, 3);
    setHorseSire(kRetired, 0);
    setHorseDam(kRetired, 0);
    makeStallion(0, 12, kJapaneseFarm, 40);
    makeMare(0, 12, kComputerFarm, 10);
    setNewYearAreaShort(areas::kFreeSireSlots, 0, 5);
    setNewYearAreaShort(areas::kFreeSireSlots, 1, kNoSire);
    for (std::uint32_t i = 0; i <= kMareAncestorShare; ++i) setNewYearAreaShort(areas::kFreeAncestors, i, 1000 + i);
    setNewYearAreaShort(areas::kFreeAncestors, kMareAncestorShare + 1, kUnknownAncestor);
    // Each call begins with a fresh cursor and fresh groups. The first call makes no stallion, so
    // slot 5 is still free for the second.
    auto newStallions = [&](const RetiringCareers& careers) {
        NewStockCursor cursor = startNewStock();
        RetirementGroups groups;
        groupRetiredHorses(groups);
        return createJapaneseStallions(130, groups, cursor, careers);
    };
    EXPECT_EQ(newStallions(resultHistoryCareers()).candidates, 0u) << "no G1 win in the result history";

    CareerSummary career;
    career.starts = 12;
    career.wins = 7;
    career.g1Wins = {2, 0, 0};
    career.mainWins[0] = 905;
    const OneRetiringCareer careers(kRetired, career);
    const JapaneseStallions made = newStallions(careers);
    ASSERT_EQ(made.made.size(), 1u);
    EXPECT_EQ(made.made[0], 5u);
    EXPECT_EQ(sireBaseHorse(5), horseBaseIndex(kRetired));
    // Starts, wins and main win are copied from the given career into the new stallion's record.
    EXPECT_EQ(sireStarts(5), 12u);
    EXPECT_EQ(sireWins(5), 7u);
    EXPECT_EQ(sireMainWin(5, 0), 905u);

    rewardBigRaceParents(careers);
    EXPECT_EQ(sireFeeUnits(0), 42u) << "the sire of the big race's winner gains 2";
    EXPECT_EQ(mareValue(0), 14u) << "his dam 4";
}

TEST_F(BreedingStockTest, ReleasesKeepTheFarmWithinItsLimitAndSellByAge) {
    // With 23 mares, marking 2 leaves 21, still too many, and marking 3 leaves 20, which fits.
    // Marking the whole stock has a result of its own, although it also meets the limit.
    const struct {
        std::uint32_t count, marked;
        ReleaseCheck check;
    } cases[] = {
        {23, 0, ReleaseCheck::TooFew}, {23, 2, ReleaseCheck::TooFew}, {23, 3, ReleaseCheck::Some},
        {23, 10, ReleaseCheck::Some},  {23, 23, ReleaseCheck::All},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(releaseCheck(c.count, c.marked, kPlayerFarmMareLimit), c.check) << c.marked << " of " << c.count;
    }
    makeMare(0, 10, kPlayerFarm, 10);  // price 5000
    EXPECT_EQ(releasedMareValue(0), 7000u);
    makeStallion(0, 25, kPlayerFarm, 20);
    EXPECT_EQ(releasedStallionValue(0), 30000u);
}

// --- Honours --------------------------------------------------------------------------------------

TEST_F(BreedingStockTest, GreatCareersQualifyForTheMemorialHall) {
    // The first four figures are wins, seconds, thirds and the rest, and add up to the starts; the
    // fifth is the G1 wins. With 3 of those the rate of first and second places decides, with 4 it
    // no longer does, and above 70 starts nothing helps: 40 + 20 + 10 + 1 = 71.
    const struct {
        const char* what;
        HonoursCareerTally career;
        bool qualifies;
    } cases[] = {
        {"3 G1 wins, 6 wins and 2 seconds of 10 (80 %)", {6, 2, 1, 1, 3}, true},
        {"3 G1 wins, 7 wins of 10 (70 %)", {7, 0, 2, 1, 3}, false},
        {"4 G1 wins, a poor rate", {4, 0, 0, 16, 4}, true},
        {"2 G1 wins unbeaten", {10, 0, 0, 0, 2}, false},
        {"70 starts", {30, 10, 10, 20, 8}, true},
        {"71 starts, whatever it won", {40, 20, 10, 1, 20}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(qualifiesForHonours(c.career), c.qualifies) << c.what;
}

TEST_F(BreedingStockTest, AHorseWithoutResultsHasAnEmptyCareer) {
    makeHorse(0, 7, 0);
    const HonoursCareerTally career = tallyCareer(0);
    EXPECT_EQ(career.starts(), 0u);
    // With no starts there is nothing to divide by, so the rate has to come out as 0.
    EXPECT_EQ(career.topTwoRate(), 0u);
    EXPECT_FALSE(qualifiesForHonours(career));
}

}  // namespace
}  // namespace qv::test
