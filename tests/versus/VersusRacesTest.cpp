// The versus races: the field of a custom race, weather and going, the course choice, and the
// series with their limits, weights and points.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "MessageIds.h"
#include "PictureIds.h"
#include "RaceKeys.h"
#include "engine/Random.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceTracks.h"
#include "programme/world/WeightsCarried.h"
#include "race/rules/LastRaceResult.h"
#include "race/rules/RaceConditions.h"
#include "race/rules/RaceSimulator.h"
#include "race/rules/RunnerTable.h"
#include "tests/versus/VersusFixture.h"
#include "tools/kit/DataReader.h"
#include "versus/VersusWindow.h"
#include "versus/rules/VersusRaces.h"
#include "world/EnumerationNames.h"

namespace qv::test {
namespace {

namespace pf = profile_fields;

// Entries 2 and 6 ask for the numbers 3 and 5, counted from 0. Twenty seeds are tried because a
// draw that ignored the chosen numbers could still miss them by luck on one.
TEST_F(VersusTest, ChosenNumbersAreKeptAndTheOthersDrawnFromTheFreeOnes) {
    for (std::uint32_t seed = 0; seed < 20; ++seed) {
        Roster roster = rosterOf(8);
        roster.setChosenNumber(2, 3);
        roster.setChosenNumber(6, 5);
        CourseChoice course;
        setRandomSeed(seed);
        setupCustomRace(roster, course, 0, "テスト");
        EXPECT_EQ(roster.raceIndex(2), 3);
        EXPECT_EQ(roster.raceIndex(6), 5);
        // A multiset keeps duplicates, so a number drawn twice would show here. Of 0 to 7, without
        // 3 and 5, the six other horses must hold 0, 1, 2, 4, 6 and 7.
        std::multiset<std::int32_t> others;
        for (std::uint32_t i = 0; i < 8; ++i) {
            if (i != 2 && i != 6) others.insert(roster.raceIndex(i));
        }
        EXPECT_EQ(others, (std::multiset<std::int32_t>{0, 1, 2, 4, 6, 7}));
        EXPECT_EQ(raceRunnerCount(), 8u);
        // Runners are looked up by race number and roster entries by their position, so runner 3
        // is the horse of entry 2.
        EXPECT_STREQ(runnerName(3), roster.name(2));
        // A custom race belongs to no race of the programme, and its seed is worked out from the
        // roster. That is why it is compared after the numbers are given out.
        EXPECT_EQ(currentRaceId(), kNoRace);
        EXPECT_EQ(currentRaceNumber(), kStandAloneRaceNumber);
        EXPECT_EQ(currentRaceSeed(), rosterRaceSeed(roster));
    }
}

TEST_F(VersusTest, WeatherAndGoingFollowTheirChances) {
    std::uint32_t weathers[4] = {};
    std::uint32_t snowGoings[4] = {};
    setRandomSeed(5);
    for (std::uint32_t i = 0; i < 4000; ++i) {
        ++weathers[randomWeather()];
        ++snowGoings[goingForWeather(3)];
    }
    // Of 4000 draws the shares are 40, 30, 20 and 10 percent. The margins are about four standard
    // deviations (some 31 for the first), and the fixed seed gives the same counts on every run.
    EXPECT_NEAR(weathers[0], 1600, 120);
    EXPECT_NEAR(weathers[1], 1200, 120);
    EXPECT_NEAR(weathers[2], 800, 100);
    EXPECT_NEAR(weathers[3], 400, 80);
    // Under weather 3 the goings 0 and 1 must not occur at all. Going 2 takes 90 percent, 3600 of
    // 4000, and going 3 the rest.
    EXPECT_EQ(snowGoings[0] + snowGoings[1], 0u);
    EXPECT_NEAR(snowGoings[2], 3600, 120);
    // Random weather with a fixed random state gives the same race every time.
    Roster roster = rosterOf(5);
    CourseChoice course;
    setRandomSeed(99);
    setupCustomRace(roster, course, kRandomWeatherChoice, "テスト");
    const std::uint32_t weather = currentRaceWeather();
    const std::uint32_t going = currentRaceGoing();
    // The seed has to be set again here, because the first setup has already used up draws from
    // it.
    setRandomSeed(99);
    setupCustomRace(roster, course, kRandomWeatherChoice, "テスト");
    EXPECT_EQ(currentRaceWeather(), weather);
    EXPECT_EQ(currentRaceGoing(), going);
}

// The course screen's group buttons say where their tracks are. The kit draws each button's
// caption from its row of buttons.tsv.
TEST_F(VersusTest, EachTrackGroupsButtonSaysWhereItsTracksAre) {
    kit::DataTable buttons;
    std::string error;
    ASSERT_TRUE(buttons.read(std::string(QV_SOURCE_DIR) + "/data/pictures/buttons.tsv", error)) << error;
    // Finds the row whose "normal" cell holds the picture's number and returns its caption. A
    // missing row gives a text that matches no caption, so the test fails with a readable message.
    const auto captionOf = [&](PictureId normal) {
        for (const kit::DataTable::Row& row : buttons.rows()) {
            if (row.cells[buttons.columnIndex("normal")] == std::to_string(normal.number())) {
                return row.cells[buttons.columnIndex("caption")];
            }
        }
        return std::string("(no row)");
    };
    // The local tracks are the homes of the local regions, which are named after them.
    const auto isLocal = [](std::uint32_t track) {
        // Regions 8 to 21 are the local ones. A track counts as local when its name equals one of
        // theirs, so this check rests on the spelling of both name tables.
        for (std::int64_t region = 8; region < 22; ++region) {
            if (std::string(regionName(region)) == trackName(track)) return true;
        }
        return false;
    };
    // The set is captured by value, because the returned function is called long after this
    // parameter is gone.
    const auto inCountries = [](std::set<std::uint32_t> countries) {
        return [countries](std::uint32_t track) { return countries.count(trackCountry(track)) != 0; };
    };
    // Groups 0 and 1 are both in country 0, so the country cannot tell them apart and only the
    // region names do. The other groups are told by country alone.
    const struct {
        std::uint32_t group;
        PictureId button;
        const char* caption;
        std::function<bool(std::uint32_t)> holds;
    } groups[] = {
        {0, pic::CentralTracksButton, "中央", [&](std::uint32_t t) { return trackCountry(t) == 0 && !isLocal(t); }},
        {1, pic::LocalTracksButton, "地方", [&](std::uint32_t t) { return trackCountry(t) == 0 && isLocal(t); }},
        {2, pic::AmericanTracksButton, "米国", inCountries({1})},
        {3, pic::EuropeanTracksButton, "欧州", inCountries({3, 4, 7})},  // Ireland, Britain, France
        {4, pic::DubaiTrackButton, "ドバイ", inCountries({10})},
    };
    for (const auto& g : groups) {
        SCOPED_TRACE(g.caption);
        EXPECT_EQ(captionOf(g.button), g.caption);
        // A group is a run of consecutive track ids, given by its first id and its size. Every
        // track in the run must fit the caption.
        for (std::uint32_t i = 0; i < trackGroupSize(g.group); ++i) {
            EXPECT_TRUE(g.holds(trackGroupFirstId(g.group) + i)) << trackName(trackGroupFirstId(g.group) + i);
        }
    }
}

TEST_F(VersusTest, TheCourseChoiceAlwaysEndsOnARealCourse) {
    // Groups -1 and 5 lie just outside the real 0 to 4, and the indexes may run past the end of a
    // group, so the loops mix valid choices with ones that need correcting. Distances are sampled
    // in steps of 3.
    for (std::int32_t group = -1; group <= 5; ++group) {
        for (std::int32_t index = 0; index < 19; ++index) {
            for (std::int32_t surface = 0; surface < 2; ++surface) {
                for (std::uint32_t d = 0; d < kDistanceChoices; d += 3) {
                    CourseChoice c{group, index, surface, d};
                    validateCourseSelection(c);
                    // The cast turns a negative group or index into a huge number, so one
                    // comparison checks both ends of the range. These are asserts because the
                    // course lookup below relies on them.
                    ASSERT_LT(static_cast<std::uint32_t>(c.group), kTrackGroupCount);
                    ASSERT_LT(static_cast<std::uint32_t>(c.trackIndex), trackGroupSize(c.group));
                    EXPECT_TRUE(trackHasCourse(courseTrack(c), c.surface, c.distanceIndex))
                        << group << "/" << index << "/" << surface << "/" << d;
                    // The validation has changed c in place, so the choice as asked is built anew
                    // for the comparison.
                    CourseChoice asked{group, index, surface, d};
                    // The order matters: group and index are checked before courseTrack sees them,
                    // so no track is looked up for a place outside the group.
                    if (group >= 0 && group < 5 && index < static_cast<std::int32_t>(trackGroupSize(group)) &&
                        trackHasCourse(courseTrack(asked), surface, d)) {
                        EXPECT_EQ(c.distanceIndex, d) << "a valid choice stays";
                    }
                }
            }
        }
    }
    // 旭川 of the local group has no course at all: the group's first track with one stands in.
    CourseChoice none{1, 0, 0, 17};
    ASSERT_FALSE(trackHasAnyCourse(47));
    validateCourseSelection(none);
    EXPECT_TRUE(trackHasAnyCourse(courseTrack(none)));
    CourseChoice c;
    // The reverse way, from a track id to its place: the local group starts at 47, so track 50 has
    // index 50 - 47 = 3.
    courseOfTrack(50, c);
    EXPECT_EQ(c.group, 1);
    EXPECT_EQ(c.trackIndex, 3);
}

TEST_F(VersusTest, TheSeriesTableAndItsLimits) {
    EXPECT_EQ(seriesRaceCount(9), 5u);
    for (std::uint32_t kind = 0; kind < 9; ++kind) EXPECT_EQ(seriesRaceCount(kind), 3u) << kind;
    Roster roster = rosterOf(16);
    struct Case {
        std::uint32_t age, sex, classCode;
        bool eligible[6];  // by limit 0-5
    };
    // Read down the columns, limit 0 takes four-year-olds, limit 1 those of class 6 but not 2,
    // limit 2 of these only sex 1, limit 3 sex 1 at each age tried, limit 4 the ages 5 and 7 but
    // not 4, and limit 5 every horse here.
    const Case cases[] = {
        {4, 0, 6, {true, true, false, false, false, true}},
        {4, 1, 6, {true, true, true, true, false, true}},
        {4, 1, 2, {true, false, false, true, false, true}},
        {5, 0, 6, {false, false, false, false, true, true}},
        {7, 1, 6, {false, false, false, true, true, true}},
    };
    // Eligibility is asked by series kind, not by limit, so one kind stands for each limit: limit
    // 3, for example, is tested through kind 8. The assert below fails if the series table no
    // longer agrees.
    const std::uint32_t kindOfLimit[6] = {2, 0, 1, 8, 5, 4};
    for (const Case& c : cases) {
        RosterEntry& e = *roster.rosterEntry(0);
        // Age, sex and class are written straight into the profile of entry 0. Each case sets all
        // three, so nothing carries over from the case before.
        pf::Age::set(e.profile.bytes, static_cast<std::uint8_t>(c.age));
        pf::Sex::set(e.profile.bytes, static_cast<std::uint8_t>(c.sex));
        pf::ClassCode::set(e.profile.bytes, static_cast<std::uint8_t>(c.classCode));
        for (std::uint32_t limit = 0; limit < 6; ++limit) {
            ASSERT_EQ(seriesLimit(kindOfLimit[limit]), limit);
            EXPECT_EQ(isEligibleForSeries(roster, 0, kindOfLimit[limit]) != 0, c.eligible[limit])
                << c.age << "/" << c.sex << "/" << c.classCode << " limit " << limit;
        }
    }
}

TEST_F(VersusTest, SeriesRacesTakeTheirConditionsFromTheProgrammeAndEveryRunnerAWeight) {
    for (std::uint32_t kind = 0; kind < kSeriesKinds; ++kind) {
        Roster roster = rosterOf(10);
        // The callee fills this array and returns how many keys it wrote, so it needs room for the
        // longest series. Only the first "races" entries may be read.
        RaceKey keys[kSeriesMaxRaces];
        const std::uint32_t races = seriesRaceKeys(kind, keys);
        for (std::uint32_t i = 0; i < races; ++i) {
            // Sets the shared race conditions and also gives the roster's horses new numbers and
            // weights, so the checks below must come before the next race is set up.
            setupSeriesRace(roster, kind, i);
            const RaceId race = raceOfKey(keys[i]);
            EXPECT_EQ(currentRaceId(), race);
            EXPECT_EQ(currentRaceNumber(), i);
            EXPECT_EQ(raceRunnerCount(), 10u);
            std::set<std::int32_t> slots;
            for (std::uint32_t j = 0; j < 10; ++j) {
                slots.insert(roster.raceIndex(j));
                EXPECT_GE(roster.weight(j), 48) << kind << "/" << i;
                EXPECT_LE(roster.weight(j), 79) << kind << "/" << i;
                // Under rule 3 the weight depends on age and sex alone and can be checked exactly.
                // For the other rules only the range 48 to 79 is checked.
                if (raceWeightRule(race) == 3) {
                    EXPECT_EQ(roster.weight(j), static_cast<std::int32_t>(ageWeightBase(roster.age(j), roster.sex(j))));
                }
            }
            EXPECT_EQ(slots.size(), 10u);
        }
    }
}

TEST_F(VersusTest, SeriesWeightsByTheRacesRule) {
    // The first fixed-weight race for four-year-olds and up other than the races with their own allowances.
    RaceId race = kNoRace;
    // The race is searched for by its conditions instead of being named, so the test follows the
    // programme data. The assert after the loop stops the test if no race fits.
    for (const RaceId r : everyRace()) {
        if (raceWeightRule(r) == 1 && raceAgeCondition(r) == 2 && r != race_id::SpringSprint &&
            r != race_id::SpringMile && r != race_id::JulyGrandPrix) {
            race = r;
            break;
        }
    }
    ASSERT_NE(race, kNoRace);
    Roster roster = rosterOf(1);
    RosterEntry& e = *roster.rosterEntry(0);
    // One horse is changed step by step to separate the allowances: age 4 and sex 1, then sex 0,
    // then age 6. With a base of 58 the three weights would be 54, 56 and 58.
    pf::Age::set(e.profile.bytes, 4);
    pf::Sex::set(e.profile.bytes, 1);
    EXPECT_EQ(seriesWeight(race, roster, 0), raceBaseWeight(race) - 4) << "2 for the age, 2 for the filly";
    pf::Sex::set(e.profile.bytes, 0);
    EXPECT_EQ(seriesWeight(race, roster, 0), raceBaseWeight(race) - 2);
    pf::Age::set(e.profile.bytes, 6);
    EXPECT_EQ(seriesWeight(race, roster, 0), raceBaseWeight(race));
}

TEST(VersusPoints, PlacesScoreTenFiveFourTwoOne) {
    // Places count from 1 here; index 0 is no place and scores nothing, and neither do places 6
    // and 7.
    const std::int32_t expected[] = {0, 10, 5, 4, 2, 1, 0, 0};
    for (std::uint32_t place = 0; place < 8; ++place) EXPECT_EQ(seriesPointsOfPlace(place), expected[place]) << place;
}

TEST_F(VersusTest, AFullSeriesOfKindNineRunsFiveRacesAndScoresTheFirstFivePlaces) {
    VersusWindow window;
    // The roster must be the window's own, because the points are awarded through the window and
    // kept there by roster entry.
    window.roster = rosterOf(8);
    setRandomSeed(9);
    const std::uint32_t races = seriesRaceCount(9);
    ASSERT_EQ(races, 5u);
    std::set<RaceId> raceIds;
    for (std::uint32_t i = 0; i < races; ++i) {
        setupSeriesRace(window.roster, 9, i);
        raceIds.insert(currentRaceId());
        // Each race must be run between its setup and the award, since the points come from the
        // last result.
        raceSimulator().simulateRace(standAloneRunnerTable());
        awardSeriesPoints(window, i);
        // Indexed from 0, as the result's places are, so the winner's 10 stands first.
        const std::int32_t expected[] = {10, 5, 4, 2, 1, 0, 0, 0};
        std::int32_t column = 0;
        for (std::uint32_t place = 0; place < 8; ++place) {
            const auto runner = static_cast<std::int32_t>(lastRaceResult().resultRunnerAtPlace(place));
            // kRosterSize means that no horse was found. The result names a runner while the
            // points are kept by roster entry, so the entry is searched for by its number, and the
            // assert keeps a failed search from indexing the points.
            std::uint32_t entry = kRosterSize;
            for (std::uint32_t e = 0; e < window.roster.rosterCount(); ++e) {
                if (window.roster.chosenNumber(e) == runner) entry = e;
            }
            ASSERT_LT(entry, kRosterSize) << "race " << i << " place " << place;
            EXPECT_EQ(window.points[entry][i], expected[place]) << "race " << i << " place " << place + 1;
            column += window.points[entry][i];
        }
        // 10 + 5 + 4 + 2 + 1 = 22, so each race gives out its points once and to no one else.
        EXPECT_EQ(column, 22) << "race " << i;
    }
    EXPECT_EQ(raceIds.size(), 5u) << "five different races";
}

TEST(VersusRefusals, TooManyFilesOrTooFewHorsesAreRefusedWithTheirMessages) {
    struct FilesCase {
        std::uint32_t chosen, inRoster;
        MessageNumber message;
    };
    // The limit is on the sum: 3 files and 14 horses would make 17, one more than the roster's 16,
    // while 2 and 14 or 3 and 13 fill it exactly.
    const FilesCase files[] = {
        {3, 14, msg::TooManyHorseFiles},  // one too many
        {2, 14, kNoMessage},              // exactly full
        {1, 15, kNoMessage},              // one file alone is read while there is room
        {3, 13, kNoMessage},
        {16, 0, kNoMessage},
        {17, 0, msg::TooManyHorseFiles},
    };
    for (const FilesCase& c : files) {
        EXPECT_EQ(versusFilesRefusal(c.chosen, c.inRoster), c.message)
            << c.chosen << " files, " << c.inRoster << " horses";
    }
    struct MenuCase {
        int choice;
        std::uint32_t inRoster;
        MessageNumber message;
    };
    const MenuCase menu[] = {
        // a custom race and a series need five horses
        {2, 4, msg::TooFewHorsesForRace},
        {3, 4, msg::TooFewHorsesForRace},
        {2, 5, kNoMessage},
        {3, 5, kNoMessage},
        // the roster, the replays and leaving need none
        {1, 0, kNoMessage},
        {4, 0, kNoMessage},
        {5, 0, kNoMessage},
    };
    // Four and five horses stand on either side of the minimum, so an off-by-one in the comparison
    // would show.
    for (const MenuCase& c : menu) {
        EXPECT_EQ(versusMenuRefusal(c.choice, c.inRoster), c.message)
            << "choice " << c.choice << ", " << c.inRoster << " horses";
    }
}

}  // namespace
}  // namespace qv::test

namespace qv::test {
namespace {

TEST(VersusArrows, WeightsAndMarksStepRoundTheirRanges) {
    struct Case {
        std::int32_t from;
        int step;
        std::int32_t weight;
    };
    // Weights go round within 48 to 79: one step up from 79 gives 48, and one down from 48 gives
    // 79.
    const Case weights[] = {{79, 1, 48}, {48, -1, 79}, {56, 1, 57}, {56, -1, 55}};
    for (const Case& c : weights) EXPECT_EQ(stepWeight(c.from, c.step), c.weight) << c.from << " " << c.step;
    // There are 15 marks, 0 to 14, and they go round in the same way at both ends.
    EXPECT_EQ(stepIdentification(14, 1), 0u);
    EXPECT_EQ(stepIdentification(0, -1), 14u);
    EXPECT_EQ(stepIdentification(3, 1), 4u);
}

}  // namespace
}  // namespace qv::test

TEST(VersusWheel, RowsFollowTheSystemsWheelSetting) {
    struct Case {
        int steps;
        unsigned lines;
        std::int32_t rows;
    };
    // The rows are the steps times the lines with the sign turned: -2 steps of 1 line move 2 rows
    // down the list, 1 step of 3 lines moves -3. The lines count for at most 16, so 40 gives 16 a
    // step and 3 steps of page scrolling give -48. Zero steps or zero lines move nothing.
    const Case cases[] = {
        {-1, 3, 3},   {1, 3, -3},  {-2, 1, 2},    {-1, 0, 0},  {2, 0, 0},
        // A page or more, and page scrolling (the system's -1), move 16 rows a step.
        {-1, 16, 16}, {-1, 40, 16}, {-2, 0xFFFFFFFFu, 32}, {3, 0xFFFFFFFFu, -48}, {0, 3, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qv::wheelRowsFor(c.steps, c.lines), c.rows) << c.steps << " steps, " << c.lines << " lines";
    }
}
