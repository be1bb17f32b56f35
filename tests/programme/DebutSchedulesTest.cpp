// The debut schedules drawn up at the end of June: who is listed, the groups and their windows
// of weeks, and the race each horse gets by the computer's and the player's scores.
#include "programme/world/DebutSchedules.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/programme/PlanningFixture.h"

namespace qv::test {
namespace {

class DebutSchedulesTest : public PlanningTest {
protected:
    void SetUp() override {
        PlanningTest::SetUp();
        makeTrainer(0, 0, 0, 3);
        makeTrainer(80, 2, 0, 3);
        setCurrentDate(5, 3, 0);  // June week 3
    }
    // A 3-year-old newcomer of the home trainer 0.
    static void makeNewcomer(std::uint32_t id, std::uint32_t sex, std::uint32_t speed, std::uint32_t stamina) {
        makeHorse(id, 3, 0, 60, speed, stamina);
        setHorseClass(id, 0);
        setHorseSex(id, sex);
        setBaseHorseGrowthType(id, 7);
    }
    static RaceKey newcomerRace(std::uint32_t race, std::uint32_t w, std::uint32_t number, std::uint32_t metres = 1600,
                                std::uint32_t ageCondition = 0) {
        makeRace(race, kGradeDebut, metres, 0, ageCondition);
        return openRace(race, 0, w / 4, w % 4, 0, number);
    }
    static std::set<std::uint32_t> weeksListed(std::uint32_t offset, std::uint32_t length) {
        RaceKey out[kMaxDebutCandidates + 1];
        listDebutRaces(offset, length, out);
        std::set<std::uint32_t> weeks;
        for (const RaceKey* p = out; *p != kNoRaceKey; ++p) weeks.insert((*p).month() * 4 + (*p).week());
        return weeks;
    }
};

TEST_F(DebutSchedulesTest, TheWindowsOfTheGroupsAtTheEndOfJune) {
    for (std::uint32_t w = 0; w < 48; ++w) newcomerRace(300 + w, w, 2);
    makeRace(400, kGradeMaiden, 1600, 0, 0);
    openRace(400, 0, 6, 0, 1, 3);  // not a newcomer race
    struct Case {
        std::uint32_t offset;
        std::uint32_t length;
        std::set<std::uint32_t> weeks;
    };
    const Case cases[] = {
        {1, 6, {24, 25, 28, 29}},  // group 0: July and August, weeks 0-1
        {9, 2, {32, 33}},          // group 1: September weeks 0-1
        {13, 6, {36, 37, 40, 41}},
        {21, 6, {44, 45, 0, 1}},   // group 3: December and January of the next year
        {29, 6, {4, 5, 8, 9}},     // group 4: February and March
        {44, 6, {20, 21}},         // cut to 3 weeks: 19, 20, 21
        {48, 6, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(weeksListed(c.offset, c.length), c.weeks) << c.offset;
}

TEST_F(DebutSchedulesTest, TheSixtySixthFillyDebutsInSeptember) {
    const RaceKey july = newcomerRace(100, 24, 0);
    const RaceKey september = newcomerRace(101, 32, 0);
    // Fillies in order of speed, fastest first; colts, a foreign trainer's filly and a
    // 4-year-old are none of group 0's.
    for (std::uint32_t i = 0; i < 70; ++i) makeNewcomer(i, 1, 100 - i, 0);
    makeNewcomer(100, 0, 100, 0);
    makeNewcomer(101, 1, 100, 0);
    setHorseTrainer(101, 80);
    makeNewcomer(102, 1, 100, 0);
    setBaseHorseAge(102, 4);
    scheduleComputerHorseRaces();
    for (std::uint32_t i = 0; i < 70; ++i) {
        EXPECT_EQ(horseNextRace(i).withoutYear(), i < 65 ? july : september) << i;
    }
    EXPECT_EQ(horseNextRace(100).withoutYear(), july);
    EXPECT_EQ(horseNextRace(101), kNoRaceKey);
    EXPECT_EQ(horseNextRace(102), kNoRaceKey);
    EXPECT_EQ(plannedEntrantCount(july), 66u);
}

TEST_F(DebutSchedulesTest, TheComputerTakesTheThinnestFieldThenFilliesRacesThenItsSurface) {
    makeNewcomer(0, 1, 60, 40);
    setBaseHorseTurfAptitude(0, 1);
    setBaseHorseDirtAptitude(0, 3);  // dirt only
    const RaceKey crowded = newcomerRace(100, 24, 0);
    const RaceKey fillies = newcomerRace(101, 24, 1);
    const RaceKey turf = newcomerRace(102, 24, 2);
    const RaceKey dirt = newcomerRace(103, 25, 0);
    setRaceSex(101, 2);
    race_fields::Surface::set(RaceDataMem.data() + 103 * kRaceRecordSize, 1);
    struct Case {
        std::vector<RaceKey> candidates;
        std::uint32_t fewerPlanned;  // index of the candidate with one planned horse fewer
        RaceKey chosen;
    };
    const Case cases[] = {
        {{crowded, turf}, 1, turf},
        {{turf, fillies}, 2, fillies},
        {{turf, dirt}, 2, dirt},
        {{fillies, dirt}, 2, fillies},
    };
    for (const Case& c : cases) {
        std::vector<RaceKey> list = c.candidates;
        for (std::size_t i = 0; i < list.size(); ++i) plan(list[i], i == c.fewerPlanned ? 4 : 5);
        list.push_back(kNoRaceKey);
        EXPECT_EQ(chooseDebutRace(0, computerDebutScore, list.data()).withoutYear(), c.chosen);
    }
}

TEST_F(DebutSchedulesTest, ThePlayersScoreAndANegativeScoreNeverChosen) {
    makeNewcomer(0, 0, 50, 50);
    makeNewcomer(1, 0, 0, 100);  // slow and staying: a short race scores below 0
    struct Case {
        std::uint32_t horse;
        std::uint32_t metres;
        std::int32_t score;
    };
    const Case cases[] = {
        {0, 2000, 360 + 50},   // 400 + (2000 - 1600) / 10 - (2400 - 2000) / 5, at home
        {0, 1000, 280 - 280 + 50},
        {1, 1000, 400 - 320 - 480 + 50},
        {1, 3000, 440 - 80 + 50},
    };
    for (const Case& c : cases) {
        const RaceKey key = newcomerRace(100, 24, 0, c.metres);
        EXPECT_EQ(playerDebutScore(key, c.horse), c.score) << c.horse << " " << c.metres;
    }
    setHorseOwner(1, kPlayerOwner);
    const RaceKey sprint = newcomerRace(101, 24, 1, 1000);
    const RaceKey longer = newcomerRace(102, 25, 1, 3000);
    const RaceKey bothRaces[] = {sprint, longer, kNoRaceKey};
    const RaceKey sprintOnly[] = {sprint, kNoRaceKey};
    EXPECT_EQ(chooseDebutRace(1, playerDebutScore, bothRaces).withoutYear(), longer);
    EXPECT_EQ(chooseDebutRace(1, playerDebutScore, sprintOnly), kNoRaceKey);
}

TEST_F(DebutSchedulesTest, ACandidateTheHorseMayNotEnterIsNeverChosen) {
    makeNewcomer(0, 0, 60, 40);
    const RaceKey fillies = newcomerRace(100, 24, 0);
    setRaceSex(100, 2);
    const RaceKey january = newcomerRace(101, 1, 0, 1600, 1);  // ４歳: the horse is 4 by then
    const RaceKey filliesOnly[] = {fillies, kNoRaceKey};
    const RaceKey nextJanuary[] = {january, kNoRaceKey};
    EXPECT_EQ(chooseDebutRace(0, computerDebutScore, filliesOnly), kNoRaceKey);
    const RaceKey chosen = chooseDebutRace(0, computerDebutScore, nextJanuary);
    EXPECT_EQ(chosen.withoutYear(), january);
    EXPECT_EQ(chosen.year(), 4u);
    EXPECT_EQ(chooseDebutRace(2400, computerDebutScore, nextJanuary), kNoRaceKey);
}

}  // namespace
}  // namespace qv::test
