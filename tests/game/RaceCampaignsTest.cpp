// The computer horses' campaigns: the distance rows (clamped at the table's end), big races,
// runners sent by quota, fields that stop at their drawn size, expeditions that leave the
// player's races alone, no draws without a local race, invitations with their own ability
// ceiling, and the invited runners of November.
#include "RaceKeys.h"
#include "game/rules/RaceCampaigns.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/Random.h"
#include "programme/world/RaceRightHolders.h"
#include "tests/game/SeasonFixture.h"
#include "tests/support/RaceIds.h"

namespace qv::test {
namespace {

class RaceCampaignsTest : public SeasonWorldTest {
protected:
    void SetUp() override {
        SeasonWorldTest::SetUp();
        makeTrainer(0, 0, 0, 3);
        makeTrainer(80, 4, 0, 3);  // a trainer in the UK
        setCurrentDate(4, 3, 0);   // May week 3
    }
    // A European horse of the abroad table.
    static void makeEuropean(std::uint32_t id, std::uint32_t age, std::uint32_t ability = 60) {
        makeHorse(id, age, 80, ability);
    }
    static std::uint32_t seedWhere(bool (*draws)()) {
        for (std::uint32_t seed = 0;; ++seed) {
            setRandomSeed(seed);
            if (draws()) return seed;
        }
    }
};

TEST_F(RaceCampaignsTest, DistanceRowsFollowStaminaOverSpeedAndEndAtTheTablesLastRow) {
    const struct {
        std::uint32_t speed, stamina, row;
    } cases[] = {{100, 0, 0}, {90, 10, 1}, {50, 50, 5}, {60, 79, 5}, {40, 80, 7}, {20, 100, 8}, {10, 100, 8}, {0, 100, 8}};
    for (const auto& c : cases) EXPECT_EQ(distanceRowOf(c.speed, c.stamina), c.row) << c.speed << "/" << c.stamina;
}

TEST_F(RaceCampaignsTest, SuitabilityReadsTheBigOrTheOtherTable) {
    makeRace(10, kGradeG1, 2400);       // 2400 m, big
    makeRace(11, kGradeMaiden, 1000);    // 1000 m
    makeRace(12, kGrade500, 1600, 0, 1); // 1600 m, ４歳 500万下: big
    makeRace(13, kGrade500, 1600, 0, 0); // 1600 m, ３歳 500万下: not big
    makeHorse(0, 4, 0, 60, 100, 0);   // row 0
    makeHorse(1, 4, 0, 60, 0, 100);   // row 10, taken as 8
    makeHorse(2, 4, 0, 60, 50, 50);   // row 5
    EXPECT_TRUE(isBigRace(qvtest::raceNumbered(10)));
    EXPECT_TRUE(isBigRace(qvtest::raceNumbered(12)));
    EXPECT_FALSE(isBigRace(qvtest::raceNumbered(13)));
    EXPECT_FALSE(isBigRace(qvtest::raceNumbered(11)));
    EXPECT_EQ(distanceSuitability(qvtest::raceNumbered(10), 0), 0u);
    EXPECT_EQ(distanceSuitability(qvtest::raceNumbered(10), 1), 1u);
    EXPECT_EQ(distanceSuitability(qvtest::raceNumbered(11), 1), 2u);
    EXPECT_EQ(distanceSuitability(qvtest::raceNumbered(12), 2), 2u);  // big: 18-25
    EXPECT_EQ(distanceSuitability(qvtest::raceNumbered(13), 2), 1u);  // other: 16 and longer
}

TEST_F(RaceCampaignsTest, RunnersAreSentAllOrByQuotaAfterAShuffle) {
    makeRace(20, kGradeOpen);
    const RaceKey key = openRace(20, 0, 6, 0, 0, 0);
    for (std::uint32_t id = 0; id < 5; ++id) makeHorse(id, 4, 0);
    std::vector<std::uint16_t> list = {0, 1, 2, 3, 4, static_cast<std::uint16_t>(kNoHorse)};
    EXPECT_EQ(assignRunners(key, list.data(), 5, 9), 5u);
    for (std::uint32_t id = 0; id < 5; ++id) EXPECT_EQ(horseNextRace(id).withoutYear(), key) << id;

    for (std::uint32_t id = 0; id < 5; ++id) clearHorseNextRace(id);
    EXPECT_EQ(assignRunners(key, list.data(), 5, 2), 2u);
    std::uint32_t sent = 0;
    for (std::uint32_t id = 0; id < 5; ++id) sent += horseNextRace(id).withoutYear() == key ? 1 : 0;
    EXPECT_EQ(sent, 2u);
    EXPECT_EQ(assignRunners(key, list.data(), 0, 2), 0u);
}

TEST_F(RaceCampaignsTest, AFieldOfTwelveEntrantsDrawnAtTwelveTakesNoForeignRunner) {
    makeRace(30, kGradeG1, 2400, 0, 0);   // ３歳
    const RaceKey key = openRace(30, 4, 5, 0, 0, 0);
    makeEuropean(2400, 3);
    const std::uint32_t seed = seedWhere([] { return randomBelow(2) == 0 && randomBelow(5) == 0; });
    for (const std::uint32_t planned : {12u, 0u}) {
        clearHorseNextRace(2400);
        setPlannedEntrantCount(key, planned);
        std::vector<std::uint16_t> list = {2400, static_cast<std::uint16_t>(kNoHorse)};
        setRandomSeed(seed);
        fillRaceField(key, list.data(), 1);
        if (planned == 12) {
            EXPECT_EQ(horseNextRace(2400), kNoRaceKey);
            EXPECT_EQ(list[0], 2400);
        } else {
            EXPECT_EQ(horseNextRace(2400).withoutYear(), key);
            EXPECT_EQ(list[0], kNoHorse);
        }
    }
}

TEST_F(RaceCampaignsTest, AnOverseasRaceThePlayersStablePlansIsNeverAnExpedition) {
    makeRace(61, kGradeG1, 2400);
    const RaceKey key = openRace(61, 3, 5, 2, 0, 0);  // three weeks ahead
    std::uint32_t type = 8;
    for (std::uint32_t t = 0; t < 8 && type == 8; ++t) {
        if (growthCurveValue(t, 2 * 12 + 4) >= 80) type = t;
    }
    ASSERT_LT(type, 8u);
    const auto makeStar = [type] {
        makeHorse(0, 5, 0, 80);
        setBaseHorseGrowthType(0, type);
        setHorseGrowthAdjustment(0, 100);
        setHorseBestGradeOlder(0, 3);
        setHorseClassEarningsStored(0, 300);
    };
    const std::uint32_t slot = makePlayersHorse(1, 5, 0);
    for (const bool planned : {true, false}) {
        setOwnHorsePlannedRace(slot, 1, planned ? key : kNoRaceKey);
        std::uint32_t sent = 0;
        for (std::uint32_t seed = 0; seed < 40; ++seed) {
            makeStar();
            setRandomSeed(seed);
            planOverseasExpeditions();
            if (horseNextRace(0).withoutYear() == key) {
                ++sent;
                EXPECT_EQ(horseStatus(0), HorseStatus::Abroad);
            }
        }
        if (planned) {
            EXPECT_EQ(sent, 0u);
        } else {
            EXPECT_GT(sent, 0u);
        }
    }
}

TEST_F(RaceCampaignsTest, WithoutALocalRaceThreeWeeksAheadNobodyIsSentAndNothingDrawn) {
    makeHorse(0, 5, 0);
    setRandomSeed(4321);
    planLocalGradedRace();
    EXPECT_EQ(randomSeed(), 4321u);
    EXPECT_EQ(horseNextRace(0), kNoRaceKey);

    // With one, the quota of a G1 is drawn (2 + r(4)) and home horses may go.
    makeRace(1500, kGradeG1, 2000, 1, 2);
    openRace(1500, 5, 5, 2, 0, 0);
    planLocalGradedRace();
    EXPECT_NE(randomSeed(), 4321u);
}

TEST_F(RaceCampaignsTest, TheSpecialInvitationDrawsAnAbilityCeilingOfItsOwn) {
    // Race 919 two weeks ahead invites one foreign horse one time in ten. Before this week no
    // ordinary invitation has drawn a ceiling, so an old one would admit nobody.
    makeRace(919, kGradeG1, 2400, 0, 2, 1);
    const RaceKey key = openRace(919, 0, 5, 1, 0, 0);
    std::uint32_t invited = 0;
    for (std::uint32_t seed = 0; seed < 400 && invited == 0; ++seed) {
        makeEuropean(2400, 5, 52);
        setAbroadHorseBestGrade(0, 1);
        setRandomSeed(seed);
        planHomeInvitations();
        if (horseNextRace(2400).withoutYear() == key) ++invited;
    }
    EXPECT_GT(invited, 0u);
}

TEST_F(RaceCampaignsTest, InNovemberWeek2TheHoldersOfTheInvitationGoToTheirRace) {
    makeRace(1300, kGradeG1, 2400, 0, 2, 5);
    openRace(1300, 0, 10, 3, 1, 5);  // the international cup's key
    makeEuropean(2401, 5);
    makeEuropean(2402, 5);
    makeHorse(5, 5, 0);
    addRaceRight(kSelectedFieldRight, 2401);
    addRaceRight(kSelectedFieldRight, 5);
    setCurrentDate(10, 1, 0);
    sendInvitedRunners();
    EXPECT_EQ(horseNextRace(2401), kNoRaceKey);
    setCurrentDate(10, 2, 0);
    sendInvitedRunners();
    EXPECT_EQ(horseNextRace(2401).withoutYear(), race_key::InternationalCup);
    EXPECT_EQ(horseNextRace(2402), kNoRaceKey);
    EXPECT_EQ(horseNextRace(5), kNoRaceKey);
}

}  // namespace
}  // namespace qv::test
