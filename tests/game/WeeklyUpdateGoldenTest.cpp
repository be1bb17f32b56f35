// A whole weekly update of a small world from a fixed seed, compared with its checked-in
// result: the seed fixes the week, so any change in the order of the steps or of the draws
// within them shows here, as the records and fields that changed differently
// (tests/golden/weekly/may-week-3.txt; QV_UPDATE_GOLDEN=1 writes it anew). The world has home horses of every age, class, condition and plan,
// foreign and local horses, the overseas and local races of the coming weeks, the placings and
// classic winners the foreign fields are filled from, and invitational home races.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/Random.h"
#include "game/Services.h"
#include "programme/world/RaceRightHolders.h"
#include "tests/game/SeasonFixture.h"
#include "tests/game/WorldChanges.h"
#include "tests/support/GoldenText.h"

namespace qv::test {
namespace {

constexpr std::uint32_t kWeeklyGoldenSeed = 0x5EA50Bu;

class WeeklyUpdateGoldenTest : public SeasonWorldTest {
protected:
    void buildWorld() {
        setYear(1);
        setCurrentDate(4, 3, 0);  // May week 3
        for (std::uint32_t t = 0; t < 10; ++t) makeTrainer(t, t % 2, t % 6, t % 8);
        const std::uint32_t abroadRegions[6] = {2, 2, 3, 4, 5, 4};
        for (std::uint32_t t = 0; t < 6; ++t) makeTrainer(80 + t, abroadRegions[t], t % 6, (t * 3) % 8);

        // The calendar of the coming weeks.
        races_ = {
            openRace(400, 0, 4, 3, 0, 0),                        // this week, at home
            openRace(401, 1, 5, 1, 1, 3),                        // two weeks ahead, at home
            openRace(61, 3, 5, 2, 0, 0),   openRace(62, 3, 5, 2, 0, 1), openRace(84, 4, 5, 2, 0, 0),
            openRace(1502, 5, 5, 2, 0, 0),                       // the local race three weeks ahead
            openRace(200, 3, 5, 0, 0, 1),  openRace(201, 4, 5, 0, 0, 0), openRace(202, 4, 5, 0, 0, 3),
            openRace(203, 3, 4, 0, 0, 2),  openRace(204, 3, 4, 2, 0, 2),
            openRace(846, 0, 5, 1, 0, 0),  openRace(1098, 0, 5, 1, 0, 1), openRace(919, 0, 5, 1, 0, 2),
            openRace(300, 1, 5, 1, 1, 0),  openRace(301, 1, 5, 1, 1, 1),
        };
        makeRace(400, kGradeOpen, 1800);
        makeRace(401, kGrade900, 2000);
        makeRace(61, kGradeG1, 2400);
        makeRace(62, kGradeG1, 2000, 1);
        makeRace(84, kGradeG1, 2400);
        makeRace(1502, kGradeG1, 2000, 1);
        makeRace(200, kGradeG1, 2400, 0, 2);
        makeRace(201, kGradeG1, 2400, 0, 0);
        makeRace(202, kGradeG1, 2000, 0, 0);
        makeRace(203, kGradeG1, 2000, 1, 0);
        makeRace(204, kGradeG1, 2400, 0, 0);
        makeRace(846, kGradeG1, 2400, 0, 2, 1);
        makeRace(1098, kGradeG2, 1600, 1, 2, 4);
        makeRace(919, kGradeG1, 2000, 0, 2, 1);
        makeRace(300, kGradeG3, 1800, 1, 2, 5);
        makeRace(301, kGradeG2, 2100, 1, 2, 3);

        // Home horses.
        for (std::uint32_t i = 0; i < 60; ++i) {
            makeHorse(i, 3 + i % 5, i % 10, 45 + (i * 7) % 50, 30 + (i * 13) % 60, 30 + (i * 17) % 60);
            setBaseHorseGrowthType(i, i % 8);
            setBaseHorseTurfAptitude(i, i % 4);
            setBaseHorseDirtAptitude(i, (i / 4) % 4);
            setHorseClass(i, i % 7);
            setHorseClassEarningsStored(i, (i * 37) % 400);
            setHorseBestGradeOlder(i, i % 4);
            setHorseGrowthAdjustment(i, static_cast<std::int32_t>(i % 5) * 20);
            setHorseCondition(i, (i * 3) % 32);
            setHorseFatigue(i, (i * 5) % 32);
            setHorseVitality(i, 40 + (i * 11) % 120);
            setHorseIdealBodyWeight(i, 440 + (i % 10) * 8);
            setHorseBodyWeight(i, 440 + (i % 10) * 8 + ((i % 7) * 6) - 18);
            if (i % 9 == 0) {
                setHorseStatus(i, HorseStatus::Resting);
                setHorseWeeksAtPasture(i, 1 + (i / 9) % 3);
                setHorseLayoffReason(i, i % 4);
            } else if (i % 5 == 1) {
                setHorseNextRace(i, races_[0], 1);
            } else if (i % 5 == 2) {
                setHorseNextRace(i, races_[1], 0);
            }
        }
        // Tired open-class horses that may fall ill: a bowed tendon and a rest proposed.
        setHorseFatigue(6, 31);
        setHorseVitality(6, 44);
        setHorseFatigue(20, 30);
        setHorseVitality(20, 62);
        setHorseFatigue(34, 31);
        setHorseVitality(34, 72);
        // Two of the player's: one planned to rest at a farm.
        makePlayersHorse(60, 4, 3);
        makePlayersHorse(61, 5, 4);
        setOwnHorsePlannedRace(findOwnHorse(61), 0, kPastureRestKey);

        // Foreign horses of the USA and Europe, and local horses.
        for (std::uint32_t i = 0; i < 30; ++i) {
            const std::uint32_t id = 2400 + i;
            makeHorse(id, 3 + i % 4, 80 + i % 6, 50 + (i * 3) % 40, 40 + (i * 7) % 30, 40 + (i * 11) % 30);
            setBaseHorseTurfAptitude(id, 1 + i % 3);
            setBaseHorseDirtAptitude(id, (i + 1) % 4);
            setAbroadHorseBestGrade(i, i % 4);
            setAbroadHorsePrizeMoneyStored(i, i * 50);
        }
        for (std::uint32_t i = 0; i < 10; ++i) {
            const std::uint32_t id = 3704 + i;
            setHorseBaseIndex(id, id);
            setBaseHorseAge(id, 4 + i % 3);
            setBaseHorseAbility(id, 50 + i);
            setBaseHorseSpeed(id, 50);
            setBaseHorseStamina(id, 40 + i * 3);
            setPublicHorseRegion(i, 8 + i % 5);
        }

        // The placings and classic winners the foreign fields are filled from.
        for (std::uint32_t place = 0; place < 3; ++place) {
            setResultHorseAt(races_[9], place, 2400 + place * 3, 0);
            setResultHorseAt(races_[10], place, 2401 + place * 4, 0);
        }
        for (std::uint32_t c = 0; c < 6; ++c) setClassicWinner(c, 1, 2402 + c * 2);
        addRaceRight(kSelectedFieldRight, 2405);
    }

    // The week from the seed: what it changed, readable.
    std::string playTheWeek() {
        buildWorld();
        setRandomSeed(kWeeklyGoldenSeed);
        const WorldImage before = takeWorldImage(races_);
        runWeeklyUpdate();
        return describeWorldChanges(before, takeWorldImage(races_), races_);
    }

    std::vector<RaceKey> races_;
};

TEST_F(WeeklyUpdateGoldenTest, AWholeWeekFromAFixedSeedGivesTheCheckedInWorld) {
    const std::string changes = playTheWeek();
    EXPECT_TRUE(qvtest::matchesGoldenText("weekly", "may-week-3",
                                          "# The weekly update of year 2, May week 3, from seed 0x5EA50B: each record\n"
                                          "# the week changed, with its fields before -> after. Race keys are shown\n"
                                          "# by their fields as stored: month, week, day, area, number, year.\n" +
                                              changes));

    // The week did each kind of thing at least once.
    std::uint32_t foreignFields = 0;
    for (std::uint32_t id = 2400; id < 2430; ++id) {
        const RaceKey next = horseNextRace(id).withoutYear();
        for (std::size_t r : {6u, 7u, 8u, 11u, 13u}) foreignFields += next == races_[r] ? 1 : 0;
    }
    EXPECT_GT(foreignFields, 0u);
    EXPECT_EQ(horseStatus(61), HorseStatus::Resting);
}

TEST_F(WeeklyUpdateGoldenTest, TheSameSeedGivesTheSameWeekTwice) {
    const std::string first = playTheWeek();
    reset();
    EXPECT_EQ(playTheWeek(), first);
    EXPECT_NE(first.find("random seed:"), std::string::npos) << "the week draws from the generator";
}

}  // namespace
}  // namespace qv::test
