// The current race: pace bases by country, surface, going and class, the positions the
// simulation judges the race at, and the titles of the two kinds of race.
#include "race/rules/RaceConditions.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/ShiftJis.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceNames.h"
#include "programme/world/RaceOpenTable.h"
#include "programme/world/RaceTracks.h"
#include "tests/race/RaceFixture.h"

namespace qv::test {
namespace {

using namespace plat::literals;

using RaceConditionsTest = RaceTest;

// The going runs from 0, good, to 3. Its effect depends on the surface: Japanese turf falls from
// 154 to 150 between 0 and 3, while Japanese dirt rises from 149 to 150 between 0 and 1. One
// common deduction for the going would therefore not do.
TEST_F(RaceConditionsTest, PaceBaseByCountrySurfaceAndGoing) {
    ASSERT_EQ(trackCountry(4), 0u) << "track 4 is in Japan";
    ASSERT_EQ(trackCountry(12), 1u) << "track 12 is in the USA";
    const struct {
        std::uint32_t track, surface, going, pace;
    } cases[] = {
        {4, 0, 0, 154},   // Japanese turf, good
        {4, 0, 3, 150},   // Japanese turf, 不良
        {4, 1, 1, 150},   // Japanese dirt, 稍重
        {4, 1, 0, 149},   // Japanese dirt, good
        {12, 0, 3, 143},  // American turf, 不良
        {12, 1, 2, 150},  // American dirt, 重
        {30, 0, 1, 146},  // European turf, 稍重
    };
    for (const auto& c : cases) {
        RaceConditions& race = ownRace(c.track, c.surface, 2000, c.going);
        // The base is worked out here and kept; currentPaceBase reads the stored value, so this
        // call must follow each change of conditions.
        race.storePaceBase();
        EXPECT_EQ(currentPaceBase(), c.pace) << "track " << c.track << " surface " << c.surface << " going " << c.going;
    }
}

TEST_F(RaceConditionsTest, AProgrammeRaceLowersThePaceBaseOfItsClass) {
    const RaceKey maiden = calendarRace(0, 1600);
    ASSERT_NE(maiden, kNoRaceKey);
    ProgrammeRaceConditions& race = programmeRaceConditions();
    // Each grade's deduction from the base of a Japanese turf race on good going.
    const struct {
        std::uint32_t grade, less;
    } grades[] = {{0, 4}, {1, 4}, {3, 4}, {4, 3}, {5, 3}, {6, 2}, {7, 1}, {8, 0}, {10, 0}};
    const RaceId id = raceOfKey(maiden);
    // The race's record lies at its number times the record size. The test writes the grade
    // straight into it, so one calendar race can stand for every class.
    std::uint8_t* record = RaceDataMem.data() + id.number() * kRaceRecordSize;
    for (const auto& g : grades) {
        race_fields::Grade::set(record, g.grade);
        // Loading comes after the grade is written, so that the race takes up the new class.
        race.setRaceFromKey(maiden);
        // Going and track are set after loading to fix the base at 154 wherever the calendar race
        // is run. Grade 6 then gives 154 - 2 = 152.
        race.setRaceGoing(0);
        race.setRaceTrack(4);
        race.storePaceBase();
        EXPECT_EQ(currentPaceBase(), 154 - g.less) << "grade " << g.grade;
    }
}

// Units are tenths of a metre. The mark is at 400 m for races below 1200 m, 600 m from 1200, 800 m
// from 1600 and 1000 m from 2000, so 1900 m still has 8000. The pairs on either side of each step
// pin these limits.
TEST_F(RaceConditionsTest, ThePaceIsJudgedFurtherOutInLongerRaces) {
    const struct {
        std::uint32_t metres, mark;
    } cases[] = {{1000, 4000}, {1100, 4000}, {1200, 6000}, {1500, 6000}, {1600, 8000},
                 {1900, 8000}, {2000, 10000}, {3200, 10000}};
    for (const auto& c : cases) {
        ownRace(4, 0, c.metres);
        EXPECT_EQ(paceMarkUnits(), c.mark) << c.metres << " m";
        EXPECT_EQ(raceLengthUnits(), c.metres * 10);
        // The last stretch starts 250 m before the finish: at 7500 units in a race of 1000 m.
        EXPECT_EQ(lastStretchPoint(), (c.metres - 250) * 10);
    }
    ownRace(4, 0, 2400);  // 東京: a 500 m straight after a final turn
    // The straight would begin at 19,000 units, and the mark lies 800 units, or 80 m, before that,
    // at 18,200.
    EXPECT_EQ(homeStraightPoint(), (2400u - 500) * 10 - 800);
    ownRace(28, 0, 2400);  // a European course without one
    // Here 600 m are taken off and nothing more, which gives 18,000.
    EXPECT_EQ(homeStraightPoint(), (2400u - 600) * 10);
}

TEST_F(RaceConditionsTest, TitlesAndTheAnswersOfTheTwoKindsOfRace) {
    RaceConditions& own = ownRace(4, 0, 2400);
    EXPECT_STREQ(own.raceTitle(), "テスト");
    EXPECT_EQ(own.raceIsOpenOrBetter(), 1u) << "a race of its own counts as open class";
    // The key starts with other data, so the check below shows that the call really wrote the
    // answer.
    RaceKey key = RaceKey::fromData(std::uint16_t{0});
    own.conditionsRaceKey(&key);
    EXPECT_EQ(key, kNoRaceKey);

    const RaceKey calendar = calendarRace(0, 2400, kGradeG1);
    ASSERT_NE(calendar, kNoRaceKey);
    ProgrammeRaceConditions& race = programmeRaceConditions();
    // These are set through the stand-alone race before the programme race is loaded. Both kinds
    // share them, and loading from a key must leave them as they are.
    own.setRaceWeather(2);
    own.setRaceGoing(3);
    own.setRaceNumber(5);
    race.setRaceFromKey(calendar);
    const RaceId id = raceOfKey(calendar);
    EXPECT_EQ(currentRaceId(), id);
    EXPECT_EQ(currentRaceSeed(), id.number());
    EXPECT_TRUE(isProgrammeRace());
    EXPECT_EQ(currentRaceTrack(), raceKeyTrack(calendar));
    EXPECT_EQ(currentRaceDistance(), 2400u);
    EXPECT_STREQ(race.raceTitle(), raceName(id)) << "the long name";
    EXPECT_STREQ(race.raceNameText(), raceShortNameOf(id)) << "the buffer holds the short name";
    EXPECT_EQ(race.currentRaceIsG1(), 1u);
    EXPECT_EQ(currentRaceWeather(), 2u) << "weather, going and number wait for their setters";
    EXPECT_EQ(currentRaceGoing(), 3u);
    EXPECT_EQ(currentRaceNumber(), 5u);
    race.conditionsRaceKey(&key);
    EXPECT_EQ(key, calendar);
}

TEST_F(RaceConditionsTest, ANameFromOutsideIsCutAtACharacterBoundary) {
    std::string name;
    for (int i = 0; i < 40; ++i) name += "馬"_sj;  // 80 bytes
    RaceConditions& race = ownRace(4, 0, 2400);
    race.setRaceName(name.c_str());
    // Each character takes two bytes, so the cut has to fall on an even count; an odd one would
    // leave half a character at the end.
    EXPECT_EQ(std::strlen(race.raceNameText()), 54u) << "27 whole characters in the 55 bytes";
}

}  // namespace
}  // namespace qv::test
