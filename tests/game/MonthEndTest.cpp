// The month end: the month's results of the player's horses, the fees with the low-money
// warning and the bankruptcy, the class regrading, the growth adjustment with the trainers'
// effect, the stable counters and the crowded small farm in March.
#include "game/MonthEnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "MessageIds.h"
#include "engine/Format.h"
#include "engine/Random.h"
#include "game/rules/ClassRegrade.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceData.h"
#include "programme/world/ResultHistory.h"
#include "tests/game/SeasonFixture.h"
#include "tests/support/RaceIds.h"

namespace qv::test {
namespace {

using namespace plat::literals;

// n horses of the player, a farm of that size class, and foals, broodmares and stallions kept
// there (base records from 3000 on).
void makeStableAndFarm(std::uint32_t horses, std::uint32_t sizeClass, std::uint32_t foals, std::uint32_t mares,
                       std::uint32_t stallions) {
    // The trainer is made first because the horses below are handed over to trainer 0.
    SeasonWorld::makeTrainer(0, 0, 0, 3);
    for (std::uint32_t i = 0; i < horses; ++i) SeasonWorld::makePlayersHorse(i, 4, 0);
    setBreederSizeClass(kPlayerFarm, sizeClass);
    // One counter runs through the three loops, so no two animals share a base record. With 5
    // foals, 8 mares and 1 stallion the foals take 3000 to 3004, the mares 3005 to 3012 and the
    // stallion 3013.
    std::uint32_t base = 3000;
    for (std::uint32_t i = 0; i < foals; ++i) {
        setPonyBaseIndex(i, base++);
        setPonyOwner(i, kPlayerOwner);
        setPonyFarm(i, kPlayerFarm);
    }
    for (std::uint32_t i = 0; i < mares; ++i) {
        setMareBaseIndex(i, base++);
        setMareFarm(i, kPlayerFarm);
        setMareValue(i, 10);
    }
    for (std::uint32_t i = 0; i < stallions; ++i) {
        setSireBaseHorse(i, base++);
        setSireFarm(i, kPlayerFarm);
    }
}

class MonthEndTest : public SeasonWorldTest {};

// The fourteen animals are 5 foals, 8 mares and 1 stallion. The boarding works out at 600 / 12 =
// 50 a horse, and the total of 2020 is the sum on which the money cases further down are built.
TEST_F(MonthEndTest, TwelveHorsesAClassTwoFarmAndFourteenAnimalsCost600And1420) {
    makeStableAndFarm(12, 2, 5, 8, 1);
    const MonthlyFees fees = monthlyFees();
    EXPECT_EQ(fees.boarding, 600u);
    EXPECT_EQ(fees.farm, 1420u);
    EXPECT_EQ(fees.total(), 2020u);
}

// What decides is the money left after paying. 2021 - 2020 leaves 1 and 3019 - 2020 leaves 999,
// both low; 3020 - 2020 leaves 1000, which counts as paid. Nothing left is bankruptcy, except with
// a total of 0, where an empty purse only gives the low-money warning. The amounts are unsigned,
// so 100 - 2020 would wrap to a huge number: money and total have to be compared before they are
// subtracted.
TEST_F(MonthEndTest, FeesThatTakeAllTheMoneyBankruptUnlessThereIsNothingToPay) {
    const struct {
        std::uint32_t money, total;
        FeeOutcome outcome;
    } cases[] = {
        {2020, 2020, FeeOutcome::Bankrupt}, {2021, 2020, FeeOutcome::LowMoney}, {100, 2020, FeeOutcome::Bankrupt},
        {3020, 2020, FeeOutcome::Paid},     {3019, 2020, FeeOutcome::LowMoney}, {0, 0, FeeOutcome::LowMoney},
        {0, 50, FeeOutcome::Bankrupt},      {5000, 0, FeeOutcome::Paid},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(feeOutcome(c.money, c.total), c.outcome) << c.money << " - " << c.total;
    }
}

TEST_F(MonthEndTest, OneHorseInTenIsSoldAndNeverMoreThanThree) {
    // The cases fit horses / 10 + 1 with a cap of 3: 9 gives 1, 10 gives 2, 20 gives 3, and 30
    // would give 4 but stays at 3.
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {{1, 1}, {9, 1}, {10, 2}, {19, 2}, {20, 3}, {30, 3}};
    for (const auto& [horses, sold] : cases) EXPECT_EQ(forcedSaleCount(horses), sold) << horses;
}

TEST_F(MonthEndTest, ClassesAreRegradedByAgeMonthAndClassEarnings) {
    makeTrainer(0, 0, 0, 3);
    // Months count from 0, so 2 is March. Several rows stand in pairs one step of 10 apart, on
    // both sides of a limit: 900 and 910 in month 4, 1000 and 1010 in month 6, 500 and 510 in
    // month 8. The last row shows a month in which even low earnings leave class 6 alone.
    const struct {
        std::uint32_t month, age, cls, earnings, expected;
    } cases[] = {
        {2, 4, 1, 0, 2},       // 出走新馬 becomes 未勝利, and the March rule sets it again
        // (class earnings are kept in steps of 10: 1010 halves above 500, 1000 to it)
        {7, 3, 1, 0, 2},       {4, 4, 6, 900, 4},      {4, 4, 6, 910, 6},     {6, 4, 6, 1600, 5},
        {6, 5, 6, 1010, 4},    {6, 5, 6, 1000, 3},     {6, 5, 4, 3300, 6},    {6, 5, 3, 3300, 3},
        {8, 3, 6, 500, 3},     {8, 3, 6, 510, 6},      {11, 4, 2, 0, 3},      {11, 5, 2, 0, 2},
        {2, 4, 0, 0, 2},       {2, 4, 2, 0, 2},        {5, 4, 6, 100, 6},
    };
    for (const auto& c : cases) {
        // Horse 0 is made anew for each case, as the regrading of the case before has changed its
        // class.
        makeHorse(0, c.age, 0);
        setHorseClass(0, c.cls);
        // The stored value is in tens, so 1010 goes in as 101. Earnings in the table must be
        // multiples of 10, or the division would drop the rest.
        setHorseClassEarningsStored(0, c.earnings / 10);
        regradeHorseClasses(c.month);
        EXPECT_EQ(horseClass(0), c.expected) << "month " << c.month << " age " << c.age << " class " << c.cls
                                             << " earnings " << c.earnings;
    }
}

TEST_F(MonthEndTest, TheGrowthAdjustmentKeepsTheGrowthWithin0To200) {
    makeTrainer(0, 0, 0, 3);
    // A curve value above 160 for a 4-year-old at the end of February.
    std::uint32_t type = 8;
    // Declared outside the loop because the expected value at the end needs the curve of the type
    // that was found. The type starts at 8, one past the last, to mean none found yet, and the
    // loop stops as soon as it changes.
    std::uint32_t curve = 0;
    for (std::uint32_t t = 0; t < 8 && type == 8; ++t) {
        // The index is (age - 3) * 12 + month + 1, which for age 4 and month 1 is 12 + 1 + 1 = 14.
        curve = growthCurveValue(t, 12 + 1 + 1);
        // Above 160 an adjustment of 40 takes the growth over 200, so the limit must cut it: a
        // curve of 170 leaves room for 30. Up to 200 the expected remainder does not fall below 0.
        if (curve > 160 && curve <= 200) type = t;
    }
    ASSERT_LT(type, 8u) << "no curve above 160 at that age";
    makeHorse(0, 4, 0);
    setBaseHorseGrowthType(0, type);
    setHorseGrowthAdjustment(0, 40);
    // An odd month, in which the trainers' effect is not drawn, so the result depends on the curve
    // alone and no seed has to be set.
    MonthEndMonth = 1;
    updateGrowthAdjustments();
    EXPECT_EQ(horseGrowthAdjustment(0), static_cast<std::int32_t>(200 - curve));

    // A retired horse is passed over.
    setHorseGrowthAdjustment(0, 40);
    setHorseRetired(0, 1);
    updateGrowthAdjustments();
    EXPECT_EQ(horseGrowthAdjustment(0), 40);
}

// The month's walk reads each home and abroad horse's adjustment from its record (a signed
// byte), and adjusts the same horses with the trainers' draws in the order of the ids, as the
// rule applied one horse at a time through the horse-level accessors does.
TEST_F(MonthEndTest, TheGrowthAdjustmentOfHomeAndAbroadHorsesFollowsTheIdsOrder) {
    makeTrainer(0, 0, 1, 7);
    makeTrainer(1, 1, 3, 2);
    // The rows stand in the order of the ids, because the expected values below are drawn in the
    // order of the table. Each group of four has two horses to adjust, one at stud and one
    // retired. The values -100 and 100 start on the limits of the adjustment.
    const struct {
        std::uint32_t horse, age, trainer;
        std::int32_t adjustment;
        bool atStud, retired;
    } horses[] = {
        {0, 3, 0, -100, false, false}, {1, 4, 1, 100, false, false},    {2, 5, 0, 40, true, false},
        {3, 4, 1, -40, false, true},   {2400, 3, 1, -90, false, false}, {2401, 5, 0, 95, false, false},
        {2402, 4, 0, -5, true, false}, {2403, 4, 1, 7, false, true},
    };
    for (const auto& h : horses) {
        makeHorse(h.horse, h.age, h.trainer);
        // Ids 0 to 3 get types 0 to 3, and so do 2400 to 2403, since 2400 is a multiple of 8.
        setBaseHorseGrowthType(h.horse, h.horse % 8);
        setHorseGrowthAdjustment(h.horse, h.adjustment);
        setHorseAtStud(h.horse, h.atStud ? 1 : 0);
        setHorseRetired(h.horse, h.retired ? 1 : 0);
    }
    // Months 0 and 4 are even and draw the trainers' effects; 1 and 9 are odd and must leave the
    // seed as it was.
    for (const std::uint32_t month : {0u, 1u, 4u, 9u}) {
        for (std::uint32_t seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE(testing::Message() << "month " << month << " seed " << seed);
            MonthEndMonth = month;
            // The update writes over the adjustments, so each pass puts the starting values back.
            for (const auto& h : horses) setHorseGrowthAdjustment(h.horse, h.adjustment);
            setRandomSeed(seed);
            std::map<std::uint32_t, std::int32_t> expected;
            for (const auto& h : horses) {
                std::int32_t adjustment = h.adjustment;
                if (!h.atStud && !h.retired) {
                    // Age 3 in month 0 gives 1, and age 5 in month 9 gives 24 + 9 + 1 = 34. The
                    // index and the curve are signed here so that -curve below is a true negative
                    // number.
                    const std::int32_t index =
                        (static_cast<std::int32_t>(h.age) - 3) * 12 + static_cast<std::int32_t>(month) + 1;
                    const auto curve = static_cast<std::int32_t>(
                        growthCurveValue(h.horse % 8, static_cast<std::uint32_t>(std::clamp(index, 0, 60))));
                    // The effect is added before the limits are applied, so a horse already at 100
                    // that gains 1 comes back to 100. Horses at stud or retired never get here and
                    // so use up no draw, which would shift the results of those after them.
                    if (month % 2 == 0) adjustment += trainerGrowthEffect(h.horse);
                    // The inner limits keep curve plus adjustment within 0 to 200, the outer ones
                    // keep the adjustment itself within -100 to 100. With a curve of 50 the inner
                    // range is -50 to 150, so an adjustment of 101 is stopped only by the outer
                    // one.
                    adjustment = std::clamp(std::clamp(adjustment, -curve, 200 - curve), -100, 100);
                }
                expected[h.horse] = adjustment;
            }
            // The seed after the expected draws is kept, then the generator is put back for the
            // real update. Equal seeds at the end show that the update drew as the rule does, even
            // where a draw changed no adjustment.
            const std::uint32_t expectedSeed = randomSeed();
            setRandomSeed(seed);
            updateGrowthAdjustments();
            EXPECT_EQ(randomSeed(), expectedSeed);
            for (const auto& h : horses) EXPECT_EQ(horseGrowthAdjustment(h.horse), expected[h.horse]) << h.horse;
        }
    }
}

TEST_F(MonthEndTest, TrainersDrawTheirGrowthEffectInTheirOwnOrder) {
    // Specialty 1 (スパルタ) tries 24 then 32; 短距離強い with speed 85 tries only the 80 step.
    makeTrainer(0, 0, 1, 7);
    makeTrainer(1, 0, 4, 7);
    makeHorse(0, 4, 0);
    // The same trainer call applies to another specialty here, and the 85 is the speed on which
    // its single try depends.
    makeHorse(1, 4, 1, 60, 85, 40);
    for (std::uint32_t seed = 0; seed < 40; ++seed) {
        setRandomSeed(seed);
        const std::uint32_t first = randomBelow(24);
        // The second draw is made only when the first fails, as a draw too many would move the
        // seed. A first draw of 20 fails and calls for the second, where 14 still gives the effect
        // and 15 does not.
        const std::uint32_t second = first < 15 ? 0 : randomBelow(32);
        const std::int32_t expected = first < 15 || second < 15 ? 1 : 0;
        const std::uint32_t after = randomSeed();
        setRandomSeed(seed);
        EXPECT_EQ(trainerGrowthEffect(0), expected) << seed;
        EXPECT_EQ(randomSeed(), after) << seed;

        // The second trainer starts from the same seed again, so its one draw does not depend on
        // those of the first.
        setRandomSeed(seed);
        const std::int32_t sprinter = randomBelow(32) < 15 ? 1 : 0;
        const std::uint32_t afterOne = randomSeed();
        setRandomSeed(seed);
        EXPECT_EQ(trainerGrowthEffect(1), sprinter) << seed;
        EXPECT_EQ(randomSeed(), afterOne) << seed;
    }
}

TEST_F(MonthEndTest, StableCountersRiseToThreeBOverA) {
    makeTrainer(0, 0, 0, 3);
    const std::uint32_t a = makePlayersHorse(0, 4, 0);
    const std::uint32_t b = makePlayersHorse(1, 4, 0);
    const std::uint32_t full = makePlayersHorse(2, 4, 0);
    // The counters belong to the slot that makePlayersHorse returns, not to the horse's id. The
    // three horses cover the three cases: A alone rises, B rises while A stands still, and B at 3
    // stays there.
    setOwnHorseMonthCounterA(a, 1);
    setOwnHorseMonthCounterA(b, 1);
    setOwnHorseMonthCounterB(b, 2);
    setOwnHorseMonthCounterB(full, 3);
    advanceStableCounters();
    EXPECT_EQ(ownHorseMonthCounterA(a), 2u);
    EXPECT_EQ(ownHorseMonthCounterA(b), 1u);
    EXPECT_EQ(ownHorseMonthCounterB(b), 3u);
    EXPECT_EQ(ownHorseMonthCounterB(full), 3u);
}

TEST_F(MonthEndTest, ACrowdedSmallFarmLowersItsTwoYearOldsCapsInMarch) {
    // The first three rows vary only the number of ponies; the last two keep the 13 that cost a
    // point and change the month or the size class, either of which is enough to spare the farm.
    const struct {
        std::uint32_t month, sizeClass, ponies, lowered;
    } cases[] = {{2, 0, 13, 1}, {2, 0, 9, 0}, {2, 0, 19, 2}, {3, 0, 13, 0}, {2, 1, 13, 0}};
    for (const auto& c : cases) {
        // Without a fresh world the 13 ponies of the first case would still stand on the farm in
        // the second, which wants 9.
        reset();
        setBreederSizeClass(kPlayerFarm, c.sizeClass);
        for (std::uint32_t i = 0; i < c.ponies; ++i) {
            setPonyBaseIndex(i, 4000 + i);
            setPonyFarm(i, kPlayerFarm);
            setBaseHorseAge(4000 + i, 2);
            setBaseHorseVitalityCapCode(4000 + i, 10);
        }
        // The penalty takes its month from the current date, not from MonthEndMonth.
        setCurrentDate(c.month, 3, 2);
        crowdedFarmPenalty();
        EXPECT_EQ(baseHorseVitalityCapCode(4000), 10 - c.lowered) << c.month << " " << c.sizeClass << " " << c.ponies;
    }
}

class MonthResultsTest : public MonthEndTest {
protected:
    void SetUp() override {
        MonthEndTest::SetUp();
        makeTrainer(0, 0, 0, 3);
        slot_ = makePlayersHorse(0, 4, 0);
        makeRace(5, kGradeG3);
    }
    // The horse's run at week index w this year at place; it becomes the latest result.
    RaceKey run(std::uint32_t w, std::uint32_t place) {
        // The week index splits into month and week, both from 0: 5 is month 1, week 1, and 3 is
        // month 0, week 3.
        const RaceKey calendar = openRace(5, 0, w / 4, w % 4, 0, 0);
        RaceKey key = calendar;
        // The year part of a result's key holds the horse's age, not the calendar year, so it is
        // set on a copy of the race's key.
        key.setYear(horseAge(0));
        setResultHorseAt(key, place, 0, 0);
        // The previous race must be read before the latest result is replaced below. This links
        // the runs into a chain from the newest back, which the collecting walks.
        setResultPreviousRaceAt(key, place, horseLatestResult(0), 0);
        setHorseLatestResult(0, key);
        return key;
    }
    std::uint32_t slot_ = 0;
};

TEST_F(MonthResultsTest, TheMonthsRunsAreListedNewestFirstWithTheirSortValues) {
    // Any year but the first, which has its own rule for January.
    setYear(1);
    run(2, 1);                           // January: before the month
    const RaceKey early = run(5, 2);     // February week 1
    const RaceKey late = run(7, 0);      // February week 3
    MonthEndMonth = 1;
    MonthResultList list;
    collectStableResults(list);
    ASSERT_EQ(list.count, 2u);
    EXPECT_EQ(list.keys[0], late);
    EXPECT_EQ(list.keys[1], early);
    EXPECT_EQ(list.horses[0], 0);
    const std::uint32_t prize = racePrize(qvtest::raceNumbered(5), 0) * 80 / 100;
    // The places count from 0 and the top four bits hold 15 - place, so a better place outweighs
    // any prize. Below them come 8 in bits 24 to 27, 80 percent of the prize from bit 8 up, and
    // the low byte of the key. The winning run starts with 15, the run at place 2 with 13.
    EXPECT_EQ(list.values[0], ((15u << 28) + (8u << 24) + (prize << 8)) | (late.word() & 0xFFu));
    EXPECT_EQ(monthResultSortValue(early, 2),
              ((13u << 28) + (8u << 24) + ((racePrize(qvtest::raceNumbered(5), 2) * 80 / 100) << 8)) |
                  (early.word() & 0xFFu));
}

TEST_F(MonthResultsTest, TheFirstJanuaryListsOnlyItsFourthWeek) {
    // Year 0 with month 0 brings in the special rule: the run at week index 1 is left out although
    // it lies in the month.
    setYear(0);
    run(1, 0);
    const RaceKey last = run(3, 0);
    MonthEndMonth = 0;
    MonthResultList list;
    collectStableResults(list);
    ASSERT_EQ(list.count, 1u);
    EXPECT_EQ(list.keys[0], last);
}

TEST_F(MonthResultsTest, AChainThatLoopsEndsWithAFullList) {
    const RaceKey key = run(5, 0);
    // The run now names itself as its previous race, so every step of the walk finds the same run
    // of the month again. Only the capacity of the list can end it.
    setResultPreviousRaceAt(key, 0, key, 0);
    MonthEndMonth = 1;
    MonthResultList list;
    collectStableResults(list);
    EXPECT_EQ(list.count, kMonthResultCapacity);
}

// The fee messages read as the player sees them.
class MonthEndMessagesTest : public SeasonUiTest {};

TEST_F(MonthEndMessagesTest, TheFeeMessageNamesTheItemAndTheAmount) {
    // Amounts are counted in units of 万円, so 600 is shown as ６００万円, in full-width digits.
    EXPECT_EQ(formatMessage(msg::MonthPaymentMade, "預託料"_sj.c_str(), 600u),
              "今月の預託料として、６００万円をお支払いしました。"_sj.c_str());
}

TEST_F(MonthEndMessagesTest, Money2020EndsTheGameAnd2021LeavesOne) {
    // The stable made below owes 600 + 1420 = 2020, so the two cases lie on either side of the
    // bankruptcy.
    const struct {
        std::uint32_t money, left;
        bool over;
    } cases[] = {{2020, 0, true}, {2021, 1, false}};
    for (const auto& c : cases) {
        std::string script;
        // Clicks answer the messages; a right click closes the card of the horse sold.
        for (int i = 0; i < 20; ++i) script += "wait 400\nclick 400 300\nwait 400\nrclick 400 300\n";
        startScreen(script);
        // The settlement changes the money and may sell a horse, so the second case needs its own
        // world, with the game-over mark cleared as well.
        reset();
        makeStableAndFarm(12, 2, 5, 8, 1);
        setPlayerMoney(c.money);
        setGameOver(0);
        settleMonthlyFees();
        EXPECT_EQ(playerMoney(), c.left) << c.money;
        EXPECT_EQ(isGameOver() != 0, c.over) << c.money;
        // An open window here would mean that the script ran out before the last message was
        // answered.
        EXPECT_FALSE(gameMessageWindow().isMessageWindowOpen());
    }
}

}  // namespace
}  // namespace qv::test
