// Earnings booked to blood lines and the share of a line in a region group.
#include <gtest/gtest.h>

#include "CalendarFixture.h"
#include "platform/SjisLiteral.h"
#include "tests/support/RaceIds.h"
#include "world/BaseHorses.h"
#include "world/BloodLines.h"
#include "world/Breeders.h"
#include "world/Finders.h"
#include "world/HorseRecords.h"
#include "world/Sires.h"
#include "world/Trainers.h"

namespace qv::test {
namespace {

using namespace plat::literals;

class BloodLineShares : public CalendarTest {
protected:
    void SetUp() override {
        CalendarTest::SetUp();
        ASSERT_TRUE(TrainerTable::allocate());
        ASSERT_TRUE(BreederTable::allocate());
        for (std::uint32_t l = 1; l <= 3; ++l) setBloodLineName(l, "ア"_sj);
        // No racehorse counts unless a test gives it a region of its own.
        for (std::uint32_t id = 0; id < kHorseIdCount; ++id) setHorseAtStud(id, 1);
        clearBloodRuleRates();
    }

    // A racehorse of 関東 (trainer 0) of the line.
    static void racehorse(std::uint32_t id, std::uint32_t line) {
        setHorseAtStud(id, 0);
        setHorseTrainer(id, 0);
        giveBase(id, 1000 + id, 4);
        setBaseHorseBloodLine(1000 + id, line);
    }
    // A stallion at a Hokkaido farm with the fee units and line.
    static void stallion(std::uint32_t id, std::uint32_t units, std::uint32_t line) {
        setSireBaseHorse(id, 5000 + id);
        setBaseHorseAbility(5000 + id, 50);
        setBaseHorseBloodLine(5000 + id, line);
        setSireFarm(id, 3);
        setSireFeeUnits(id, units);
    }
};

TEST_F(BloodLineShares, WithNothingInTheGroupTheShareIsZero) {
    EXPECT_EQ(bloodLineShare(1, 0), 0u);
    EXPECT_EQ(bloodLineShare(1, 3), 0u);
    EXPECT_EQ(bloodLineShare(63, 0), 0u);
    EXPECT_EQ(lastFoundSire, kNoSire);
    EXPECT_EQ(lastFoundHorse, kNoHorse);
}

TEST_F(BloodLineShares, APerMilleOfFifteenRoundsUpToTwoPercent) {
    setBloodRuleRate(1, 0, 15);
    setBloodRuleRate(2, 0, 985);
    EXPECT_EQ(bloodLineShare(1, 0), 2u);
    setBloodRuleRate(1, 0, 14);
    setBloodRuleRate(2, 0, 986);
    EXPECT_EQ(bloodLineShare(1, 0), 1u);
}

TEST_F(BloodLineShares, OnlyTheLinesOwnGroupCountsForItsShare) {
    setBloodRuleRate(1, 0, 100);
    setBloodRuleRate(2, 0, 900);
    setBloodRuleRate(1, 1, 1'000'000);  // earned in the USA
    EXPECT_EQ(bloodLineShare(1, 0), 10u);
    EXPECT_EQ(bloodLineShare(1, 1), 100u);
}

TEST_F(BloodLineShares, FeesAndRacehorsesWeighInByTheirGroupsWeights) {
    stallion(0, 10, 1);  // 500 a fee: 500 x 60
    stallion(1, 30, 2);  // 1500: 1500 x 60
    racehorse(10, 1);    // 1500 a horse
    racehorse(11, 2);
    racehorse(12, 2);
    // Line 1: (30000 + 1500) / (120000 + 4500) = 253 per mille.
    EXPECT_EQ(bloodLineShare(1, 0), 25u);
    // Earnings in the hundreds of millions do not wrap the sums.
    setBloodRuleRate(1, 0, 4'000'000'000u);
    setBloodRuleRate(2, 0, 4'000'000'000u);
    EXPECT_EQ(bloodLineShare(1, 0), 50u);
}

TEST_F(BloodLineShares, PlacedRunnersBookTheirPrizeToTheirLine) {
    racehorse(20, 1);
    makeRace(60, 10, 62, 60);  // first prize 30000
    EXPECT_EQ(addRaceToBloodRuleRate(20, qvtest::raceNumbered(60), 0), 30000u);
    EXPECT_EQ(addRaceToBloodRuleRate(20, qvtest::raceNumbered(60), 4), 33000u);
    EXPECT_EQ(addRaceToBloodRuleRate(20, qvtest::raceNumbered(60), 5), 33000u);  // no prize from sixth on
    EXPECT_EQ(bloodRuleRate(1, 0), 33000u);
    EXPECT_EQ(addRaceToBloodRuleRate(20, kNoRace, 0), 0u);
    // Oceania and local-track horses book nothing.
    setBaseHorseBloodLine(1000 + 20, 1);
    setHorseBaseIndex(3704, 1020);
    EXPECT_EQ(addRaceToBloodRuleRate(3704, qvtest::raceNumbered(60), 0), bloodRuleRate(1, 0));
    EXPECT_EQ(bloodRuleRate(1, 0), 33000u);
    // A line not in use books nothing either.
    racehorse(21, 9);
    EXPECT_EQ(addRaceToBloodRuleRate(21, qvtest::raceNumbered(60), 0), 0u);
}

TEST_F(BloodLineShares, RatesAreKeptForLinesInUseAndCapped) {
    EXPECT_EQ(addBloodRuleRate(9, 0, 5), 0u);  // not in use
    setBloodRuleRate(1, 2, 0xFFFFFFF0u);
    EXPECT_EQ(addBloodRuleRate(1, 2, 0x100), 0xFFFFFFFFu);
    EXPECT_EQ(addBloodRuleRate(1, 3, 1), 0u);
    EXPECT_EQ(bloodRuleRate(1, 3), 0u);
    clearBloodRuleRates();
    EXPECT_EQ(bloodRuleRate(1, 2), 0u);
}

}  // namespace
}  // namespace qv::test
