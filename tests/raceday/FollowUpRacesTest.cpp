// The follow-up races after a result: the rules of the trials for main-table horses with their
// bands of one draw, the invitations of abroad horses by place, the local championship, and
// how the player's horses take a follow-up into their plan.
#include "RaceKeys.h"
#include "raceday/rules/FollowUpRaces.h"

#include <gtest/gtest.h>

#include "programme/world/RaceRightHolders.h"
#include "tests/game/SeasonFixture.h"
#include "tests/support/RaceIds.h"

namespace qv::test {
namespace {

// Runners of the rules, by what the rules ask of them.
enum Runner : std::uint32_t {
    kSprinter = 1,    // score 1500, class earnings 1500
    kMiler,           // score 1900
    kStayingColt,     // score 2100, class earnings 2500
    kStayingFilly,    // score 2100
    kRichSpeedster,   // score 1900, class earnings 5000
    kRichStayer,      // score 2100, class earnings 5000
    kBackRoadImport,  // foreign-bred stayer whose trainer likes the back roads
    kImport,          // foreign-bred stayer
    kTiredRich,       // class earnings 5000, fatigue 20
    kOpenFilly,
    kOpenColt,
    kDirtRunner,  // turf aptitude 1
    kTurfRunner,  // turf aptitude 2
    kLowEarner,   // a stayer with class earnings 1000
};
constexpr std::uint32_t kAbroad = 2400;
constexpr std::uint32_t kLocal = 3704;

class FollowUpRacesTest : public SeasonWorldTest {
protected:
    void SetUp() override {
        SeasonWorldTest::SetUp();
        makeTrainer(0, 0, 0, 3);
        makeTrainer(1, 0, 0, 3);
        trainer_columns::RacePolicy::set(1, 2);
        const struct {
            Runner id;
            std::uint32_t speed, stamina, earnings, sex;
        } runners[] = {
            {kSprinter, 80, 30, 1500, 0},     {kMiler, 60, 50, 1500, 0},         {kStayingColt, 50, 60, 2500, 0},
            {kStayingFilly, 50, 60, 1500, 1}, {kRichSpeedster, 60, 50, 5000, 0}, {kRichStayer, 50, 60, 5000, 0},
            {kBackRoadImport, 50, 60, 0, 0},  {kImport, 50, 60, 0, 0},           {kTiredRich, 50, 60, 5000, 0},
            {kOpenFilly, 50, 50, 0, 1},       {kOpenColt, 50, 50, 0, 0},         {kDirtRunner, 50, 50, 0, 0},
            {kTurfRunner, 50, 50, 0, 0},      {kLowEarner, 50, 60, 1000, 0},
        };
        for (const auto& r : runners) {
            makeHorse(r.id, 4, 0, 60, r.speed, r.stamina);
            setHorseSex(r.id, r.sex);
            setHorseClassEarningsStored(r.id, r.earnings / 10);
        }
        setHorseBreeder(kBackRoadImport, 42);
        setHorseTrainer(kBackRoadImport, 1);
        setHorseBreeder(kImport, 42);
        setHorseFatigue(kTiredRich, 20);
        setBaseHorseTurfAptitude(kDirtRunner, 1);
        makeHorse(kAbroad, 4, 0);
        setHorseBaseIndex(kLocal, kLocal);
        setBaseHorseAge(kLocal, 4);
        // Race 1504 is a ＧⅠ at a local track; the others are home races.
        for (const std::uint32_t race : {746,  761,  774,  794,  822,  846,  858,  890,  905,  938,  1080,
                                         1135, 1176, 1193, 1200, 1214, 1228, 1239, 1249, 1263, 1270, 1300}) {
            makeRace(race, kGradeG2);
        }
        makeRace(1504, kGradeG1, 2000, 1);
        race_fields::TrackId::set(RaceDataMem.data() + 1504 * kRaceRecordSize, 50);
        setCurrentDate(0, 0, 0);
    }

    // A seed whose first draw of randomBelow (100) is r.
    static std::uint32_t seedDrawing(std::uint32_t r) {
        for (std::uint32_t seed = 1;; ++seed) {
            setRandomSeed(seed);
            if (randomBelow(100) == r) return seed;
        }
    }
    static RaceKey nextRaceOf(std::uint32_t horse) {
        const auto key = horseNextRace(horse);
        return isRealRaceKey(key) ? key.withoutYear() : key;
    }
};

constexpr RaceKey kNone = kNoRaceKey;
constexpr std::uint32_t kNoDraw = 100;

TEST_F(FollowUpRacesTest, TheTrialsSendMainTableHorsesOnByBandsOfOneDraw) {
    const struct {
        std::uint32_t race, horse, place, draw;
        RaceKey key;
    } cases[] = {
        {746, kStayingColt, 0, kNoDraw, race_key::ClassicMile},
        {746, kStayingColt, 2, kNoDraw, race_key::ClassicMile},
        {746, kStayingColt, 3, kNoDraw, kNone},
        {746, kStayingFilly, 0, kNoDraw, kNone},
        {761, kSprinter, 0, 94, race_key::FilliesSecondLeg},
        {761, kSprinter, 0, 95, race_key::ClassicMile},
        {761, kSprinter, 3, 69, race_key::FilliesSecondLeg},
        {761, kSprinter, 3, 70, race_key::ClassicMile},
        {761, kSprinter, 4, 39, race_key::FilliesSecondLeg},
        {761, kSprinter, 4, 79, race_key::ClassicMile},
        {761, kSprinter, 4, 80, kNone},
        {761, kMiler, 0, kNoDraw, race_key::FilliesSecondLeg},
        {761, kMiler, 2, 90, race_key::SankeiSportsFillies},
        {761, kMiler, 5, 80, race_key::SweetPeaStakes},
        {761, kLowEarner, 0, kNoDraw, kNone},
        {774, kStayingColt, 1, 89, race_key::ColtsSecondLeg},
        {774, kStayingColt, 3, 90, race_key::AobaSho},
        {774, kStayingColt, 9, 80, race_key::PrincipalStakes},
        {794, kImport, 12, kNoDraw, race_key::ClassicMile},
        {794, kBackRoadImport, 0, kNoDraw, kNone},
        {822, kRichSpeedster, 9, kNoDraw, race_key::SpringMile},
        {822, kRichStayer, 0, kNoDraw, race_key::JulyGrandPrix},
        {858, kStayingColt, 0, 44, race_key::MainichiOkan},
        {858, kStayingColt, 0, 45, race_key::SwanStakes},
        {858, kStayingColt, 0, 95, race_key::SpringMile},
        {858, kStayingColt, 2, 29, race_key::AsahiChallengeCup},
        {858, kStayingColt, 2, 94, race_key::SwanStakes},
        {858, kStayingColt, 2, 95, race_key::MainichiOkan},
        {858, kStayingColt, 3, kNoDraw, kNone},
        {858, kStayingFilly, 0, 89, race_key::QueenStakes},
        {858, kStayingFilly, 1, 70, race_key::QueenStakes},
        {858, kSprinter, 0, kNoDraw, kNone},
        {890, kStayingFilly, 0, 90, race_key::FilliesFinalLeg},
        {905, kStayingColt, 0, 69, race_key::KyotoShimbunHai},
        {905, kStayingColt, 2, 65, race_key::KobeShimbunHai},
        {1080, kDirtRunner, 2, kNoDraw, race_key::NambuHai},
        {1080, kTurfRunner, 0, kNoDraw, kNone},
        {1135, kDirtRunner, 0, kNoDraw, race_key::SuperDirtDerby},
        {1135, kDirtRunner, 3, kNoDraw, kNone},
        {1176, kOpenColt, 2, 69, race_key::JuvenileColts},
        {1176, kOpenColt, 2, 70, race_key::RadioTanpaHai},
        {1228, kOpenFilly, 0, 79, race_key::JuvenileFillies},
        {1228, kOpenFilly, 0, 80, kNone},
        {1200, kRichStayer, 4, kNoDraw, race_key::DecemberGrandPrix},
        {1200, kRichStayer, 5, kNoDraw, kNone},
        {1200, kTiredRich, 0, kNoDraw, kNone},
        {1214, kOpenFilly, 1, 49, race_key::JuvenileFillies},
        {1239, kOpenFilly, 1, 50, kNone},
        {1249, kOpenColt, 0, 69, race_key::RadioTanpaHai},
        {1249, kOpenColt, 2, kNoDraw, kNone},
        {1300, kStayingColt, 0, kNoDraw, kNone},
    };
    for (const auto& c : cases) {
        const std::uint32_t seed = c.draw == kNoDraw ? 12345 : seedDrawing(c.draw);
        setRandomSeed(seed);
        EXPECT_EQ(followUpRaceOfMainHorse(qvtest::raceNumbered(c.race), c.horse, c.place), c.key)
            << "race " << c.race << " horse " << c.horse << " place " << c.place << " draw " << c.draw;
        EXPECT_EQ(randomSeed() != seed, c.draw != kNoDraw) << "race " << c.race << " place " << c.place;
    }
}

TEST_F(FollowUpRacesTest, AbroadHorsesAreInvitedByTheirPlace) {
    const struct {
        std::uint32_t race, place, draw;
        RaceKey key;
    } cases[] = {
        {846, 0, 94, race_key::SpringMile},    {846, 0, 95, kNone},
        {846, 9, 49, race_key::SpringMile},    {846, 9, 50, kNone},
        {846, 15, 19, race_key::SpringMile},   {846, 15, 20, kNone},
        {1193, 1, 89, race_key::AutumnMile},   {1270, 2, 85, kNone},
        {1263, 0, 4, race_key::WinterSprint},  {1263, 0, 5, kNone},
        {1263, 15, 4, race_key::WinterSprint}, {938, 0, 95, kNone},
    };
    for (const auto& c : cases) {
        setRandomSeed(seedDrawing(c.draw));
        EXPECT_EQ(followUpRaceOfAbroadHorse(qvtest::raceNumbered(c.race), kAbroad, c.place), c.key)
            << "race " << c.race << " place " << c.place << " draw " << c.draw;
    }
    EXPECT_FALSE(inRaceRightList(kSelectedFieldRight, kAbroad));
    // Stored as the horse's next race; race 938 brings the kind-3 right of race 1000 with it.
    setRandomSeed(seedDrawing(49));
    planNextRaceAfterResult(qvtest::raceNumbered(846), kAbroad, 9);
    EXPECT_EQ(nextRaceOf(kAbroad), race_key::SpringMile);
    setRandomSeed(seedDrawing(94));
    planNextRaceAfterResult(qvtest::raceNumbered(938), kAbroad, 0);
    EXPECT_EQ(nextRaceOf(kAbroad), race_key::JulyGrandPrix);
    EXPECT_TRUE(inRaceRightList(kSelectedFieldRight, kAbroad));
}

TEST_F(FollowUpRacesTest, PublicHorsesGoOnOnlyFromTheFirstFivePlacesOfTheLocalRoad) {
    const struct {
        std::uint32_t race, place, draw;
        RaceKey key;
    } cases[] = {
        {1504, 4, 74, race_key::DerbyGrandPrix}, {1504, 4, 75, kNone}, {1504, 5, 0, kNone},
        {1135, 0, 94, race_key::SuperDirtDerby}, {1135, 0, 95, kNone}, {1300, 0, 0, kNone},
    };
    for (const auto& c : cases) {
        setRandomSeed(seedDrawing(c.draw));
        planPublicHorseNextRace(qvtest::raceNumbered(c.race), kLocal, c.place);
        EXPECT_EQ(nextRaceOf(kLocal), c.key) << "race " << c.race << " place " << c.place << " draw " << c.draw;
    }
    // A computer owner's main-table horse after race 1504, which is no home race.
    setRandomSeed(seedDrawing(0));
    planNextRaceAfterResult(qvtest::raceNumbered(1504), kTurfRunner, 3);
    EXPECT_EQ(nextRaceOf(kTurfRunner), race_key::DerbyGrandPrix);
}

// The player's horse has just run the race of this week (April week 0), still its next race.
TEST_F(FollowUpRacesTest, ThePlayersHorsesTakeAFollowUpIntoTheirPlan) {
    setCurrentDate(3, 0, 0);
    const RaceKey justRun = makeRaceKey(3, 0, 1, 0, 5, 0);
    const std::uint32_t slot = makePlayersHorse(20, 4, 0);
    setHorseClassEarningsStored(20, 250);
    setBaseHorseSpeed(20, 50);
    setBaseHorseStamina(20, 60);
    setBaseHorseTurfAptitude(20, 1);
    // A follow-up goes into the plan after the race run, with no jockey, and becomes the next
    // race.
    setHorseNextRace(20, justRun, 1);
    planNextRaceAfterResult(qvtest::raceNumbered(746), 20, 0);
    EXPECT_EQ(nextRaceOf(20), race_key::ClassicMile);
    EXPECT_EQ(plannedRaceJockey(slot, 0), kNoJockey);
    // A plan that holds a further race goes on with it; no rule is asked.
    clearRacePlan(slot);
    setHorseNextRace(20, justRun, 1);
    insertPlannedRace(slot, race_key::ColtsFinalLeg, kNoJockey);
    ASSERT_EQ(ownHorsePlannedRace(slot, 1).withoutYear(), race_key::ColtsFinalLeg);
    const std::uint32_t seed = randomSeed();
    planNextRaceAfterResult(qvtest::raceNumbered(746), 20, 0);
    EXPECT_EQ(nextRaceOf(20), race_key::ColtsFinalLeg);
    EXPECT_EQ(randomSeed(), seed);
    // Races 1080 and 1135 send no horse of the player's on ...
    for (const std::uint32_t race : {1080u, 1135u}) {
        clearRacePlan(slot);
        setHorseNextRace(20, justRun, 1);
        planNextRaceAfterResult(qvtest::raceNumbered(race), 20, 0);
        EXPECT_NE(nextRaceOf(20), race_key::NambuHai);
        EXPECT_NE(nextRaceOf(20), race_key::SuperDirtDerby);
    }
    // ... while a computer owner's horse goes on from both.
    planNextRaceAfterResult(qvtest::raceNumbered(1080), kDirtRunner, 0);
    EXPECT_EQ(nextRaceOf(kDirtRunner), race_key::NambuHai);
}

}  // namespace
}  // namespace qv::test
