// The race finder: its span of weeks, the year it counts across December, the races it offers
// a horse (age, sex, class, rights, the fillies' flag) and the race it answers in each mode.
#include "programme/world/RaceFinder.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/Random.h"
#include "programme/world/RaceRightHolders.h"
#include "tests/programme/PlanningFixture.h"
#include "tests/support/RaceIds.h"

namespace qv::test {
namespace {

class RaceFinderTest : public PlanningTest {
protected:
    void SetUp() override {
        PlanningTest::SetUp();
        makeTrainer(0, 0, 0, 3);
    }
    // An open race for 4-year-olds and up in each week from..to (week indexes), Saturday 関東
    // race 5; race ids 200 + week.
    void openRacesInWeeks(std::uint32_t from, std::uint32_t to) {
        for (std::uint32_t w = from; w <= to; ++w) {
            makeRace(200 + w, kGradeOpen, 1600, 0, 2);
            openRace(200 + w, 0, w / 4, w % 4, 0, 5);
        }
    }
    static std::uint32_t weekOf(RaceKey key) { return key.month() * 4 + key.week(); }
};

TEST_F(RaceFinderTest, TheSpanIsCutAtTheEndOfTheYearOfTheOffset) {
    openRacesInWeeks(0, 47);
    makeHorse(0, 5, 0);
    struct Case {
        std::uint32_t offset;
        std::uint32_t span;
        RaceKey found;  // without a score the last race met
    };
    const Case cases[] = {
        {48, 1, kNoRaceKey},
        {40, 20, makeRaceKey(11, 2, 0, 0, 5, 5)},  // 7 weeks: 40 to 46
        {40, 8, makeRaceKey(11, 2, 0, 0, 5, 5)},  // reaching week 48 is cut as well
        {46, kRestOfCalendar, makeRaceKey(11, 3, 0, 0, 5, 7)},  // wraps: on until the horse would be 8
        {0, kRestOfCalendar, makeRaceKey(11, 2, 0, 0, 5, 5)},  // a span of 47
        {10, 0, kNoRaceKey},
        {10, 1, makeRaceKey(2, 2, 0, 0, 5, 5)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(findRaceForHorse(0, c.offset, c.span, nullptr, 0), c.found) << c.offset << " " << c.span;
    }
}

TEST_F(RaceFinderTest, APastDecemberSearchCountsTheNextYear) {
    setCurrentDate(10, 0, 0);  // November week 0
    makeRace(300, kGradeOpen, 1600, 0, 1);  // ４歳
    makeRace(301, kGradeOpen, 1600, 0, 0);  // ３歳
    const RaceKey fourYearOlds = openRace(300, 0, 0, 1, 0, 5);
    openRace(301, 0, 0, 2, 0, 5);
    makeHorse(0, 3, 0);
    const RaceKey found = findRaceForHorse(0, 1, 20, nullptr, 0);
    EXPECT_TRUE(isSameRaceKey(found, fourYearOlds));
    EXPECT_EQ(found.year(), 4u);
}

TEST_F(RaceFinderTest, ASevenYearOldIsNotSearchedPastTheYearsEnd) {
    openRacesInWeeks(0, 47);
    makeHorse(0, 7, 0);
    setCurrentDate(11, 0, 0);
    EXPECT_EQ(findRaceForHorse(0, 1, kRestOfCalendar, nullptr, 0), makeRaceKey(11, 3, 0, 0, 5, 7));
    makeHorse(1, 6, 0);
    EXPECT_EQ(findRaceForHorse(1, 1, kRestOfCalendar, nullptr, 0).year(), 7u);
}

std::uint32_t byRaceId(RaceKey key, std::uint32_t) { return raceOfKey(key).number(); }

TEST_F(RaceFinderTest, ModesPickTheFirstTheBestOrTheLastRace) {
    // Week 1: Saturday 関西 race 3 (id 411), Saturday 関東 race 6 (id 410), Sunday 関東 race 0 (412).
    for (std::uint32_t id : {410u, 411u, 412u}) makeRace(id, kGradeOpen, 1600, 0, 2);
    openRace(410, 0, 0, 1, 0, 6);
    openRace(411, 1, 0, 1, 0, 3);
    openRace(412, 0, 0, 1, 1, 0);
    makeHorse(0, 4, 0);
    // The order is day, area, number: Saturday 関東 6 comes first.
    EXPECT_EQ(raceOfKey(findRaceForHorse(0, 1, 1, byRaceId, kFindFirst)), qvtest::raceNumbered(410));
    EXPECT_EQ(raceOfKey(findRaceForHorse(0, 1, 1, byRaceId, 0)), qvtest::raceNumbered(412));
    EXPECT_EQ(raceOfKey(findRaceForHorse(0, 1, 1, nullptr, 0)), qvtest::raceNumbered(412));
    EXPECT_EQ(raceOfKey(findRaceForHorse(0, 1, 1, byRaceId, kFindNumbers3To5)), qvtest::raceNumbered(411));
    EXPECT_EQ(findRaceForHorse(0, 1, 1, byRaceId, kFindFeatureOnly), kNoRaceKey);
    // Not a main-table horse.
    makeHorse(2400, 4, 0);
    EXPECT_EQ(findRaceForHorse(2400, 1, 1, byRaceId, 0), kNoRaceKey);
}

TEST_F(RaceFinderTest, AFillyIsNeverOfferedAFlaggedRace) {
    makeRace(500, kGradeOpen, 1600, 0, 2);
    setNoFillies(500);
    const RaceKey flagged = openRace(500, 0, 0, 1, 0, 5);
    makeHorse(0, 4, 0);
    makeHorse(1, 4, 0);
    setHorseSex(1, 1);
    EXPECT_TRUE(isSameRaceKey(findRaceForHorse(0, 1, 1, nullptr, 0), flagged));
    EXPECT_EQ(findRaceForHorse(1, 1, 1, nullptr, 0), kNoRaceKey);
    EXPECT_TRUE(isNoFilliesRace(kNoRace));
}

TEST_F(RaceFinderTest, ClassFitsAndTheOwnClassMode) {
    makeRace(600, kGradeDebut, 1600, 0, 0);
    makeRace(601, kGradeMaiden, 1600, 0, 0);
    makeRace(602, kGrade500, 1600, 0, 0);
    setCurrentDate(6, 0, 0);
    const RaceKey debut = makeRaceKey(6, 1, 0, 0, 0, 3);
    const RaceKey maiden = makeRaceKey(6, 1, 0, 0, 1, 3);
    const RaceKey class500 = makeRaceKey(6, 1, 0, 0, 2, 3);
    openRace(600, 0, 6, 1, 0, 0);
    openRace(601, 0, 6, 1, 0, 1);
    openRace(602, 0, 6, 1, 0, 2);
    makeHorse(0, 3, 0);
    setHorseClass(0, 1);  // 出走新馬, in the month of its first run
    EXPECT_EQ(raceEligibility(debut, 0, 3), 1u);
    EXPECT_EQ(raceEligibility(maiden, 0, 3), 1u);
    EXPECT_EQ(raceEligibility(class500, 0, 3), 2u);
    EXPECT_EQ(raceEligibility(debut, 0, 4), 0u);  // a race for 3-year-olds
    EXPECT_EQ(findRaceForHorse(0, 1, 1, nullptr, kFindOwnClass), maiden);
    EXPECT_EQ(findRaceForHorse(0, 1, 1, nullptr, 0), class500);
}

TEST_F(RaceFinderTest, OnlyHoldersFindARightsRaceInItsLastWeeks) {
    makeRace(1000, kGradeG1, 2500, 0, 2);
    const RaceKey race = openRace(1000, 0, 11, 3, 1, 5);
    makeHorse(0, 4, 0);
    makeHorse(1, 4, 0);
    setHorseClassEarningsStored(0, 500);
    setHorseClassEarningsStored(1, 500);
    addRaceRight(kSelectedFieldRight, 1);
    for (std::uint32_t now = 40; now <= 46; ++now) {
        setCurrentDate(now / 4, now % 4, 0);
        const bool lastWeeks = now >= 44;
        const std::uint32_t offset = 47 - now;
        EXPECT_EQ(isSameRaceKey(findRaceForHorse(0, offset, 1, nullptr, 0), race), !lastWeeks) << now;
        EXPECT_TRUE(isSameRaceKey(findRaceForHorse(1, offset, 1, nullptr, 0), race)) << now;
    }
}

// A week the finder has read is kept as it read it: a search after a change of the calendar
// (a race put in a position, a race's terms, the venue that decides whether an area meets)
// finds what the changed calendar holds, not what the week held before.
TEST_F(RaceFinderTest, ASearchSeesEveryChangeOfTheCalendarSinceTheWeekWasRead) {
    makeRace(410, kGradeOpen, 1600, 0, 2);
    makeRace(412, kGradeOpen, 1600, 0, 2);
    makeRace(420, kGradeOpen, 1600, 0, 2);
    openRace(410, 0, 0, 1, 0, 6);
    openRace(412, 1, 0, 1, 1, 5);
    makeHorse(0, 4, 0);
    struct Change {
        const char* what;
        void (*apply)();
        std::uint32_t found;  // the race of the highest id then
    };
    const Change changes[] = {
        {"a race put in an empty position", [] { openRace(420, 2, 0, 1, 1, 6); }, 420},
        {"its terms now for 3-year-olds", [] { makeRace(420, kGradeOpen, 1600, 0, 0); }, 412},
        {"its terms again for 4-year-olds and up", [] { makeRace(420, kGradeOpen, 1600, 0, 2); }, 420},
        {"no meeting in its area that month",
         [] { storeLittle<std::uint16_t>(RaceOpen.data() + kVenueTableOffset + 2 * venueIndex(2, 0), kNoTrack); }, 412},
        {"the race before it taken out", [] { openRace(kNoRace.number(), 1, 0, 1, 1, 5); }, 410},
    };
    EXPECT_EQ(raceOfKey(findRaceForHorse(0, 1, 1, byRaceId, 0)), qvtest::raceNumbered(412));
    EXPECT_EQ(raceOfKey(findRaceForHorse(0, 1, 1, byRaceId, 0)), qvtest::raceNumbered(412));  // the kept week
    for (const Change& change : changes) {
        change.apply();
        EXPECT_EQ(raceOfKey(findRaceForHorse(0, 1, 1, byRaceId, 0)), qvtest::raceNumbered(change.found)) << change.what;
        EXPECT_EQ(raceOfKey(findRaceForHorse(0, 1, 1, byRaceId, kFindFirst)), qvtest::raceNumbered(410)) << change.what;
    }
}

// Within a run of searches marked as one the calendar does not change in, each week is looked
// at once and then taken as it is: for every horse and mode the searches of the run, the first
// that looks at a week and a later one that takes it, find what a search outside finds; and a
// change made after the run is seen by the next.
TEST_F(RaceFinderTest, ARunOfSearchesOverAnUnchangedCalendarAnswersAsSearchesOutsideIt) {
    makeRace(410, kGradeOpen, 1600, 0, 2);
    makeRace(411, kGrade500, 1600, 0, 2);
    makeRace(412, kGradeG2, 2000, 0, 1);  // ４歳
    makeRace(413, kGradeOpen, 1600, 0, 2);
    setNoFillies(413);
    makeRace(414, kGradeDebut, 1600, 0, 0);  // ３歳
    makeRace(1000, kGradeG1, 2500, 0, 2);    // a race of right 3
    openRace(410, 0, 0, 1, 0, 6);
    openRace(411, 1, 0, 1, 0, 3);
    openRace(412, 0, 0, 1, 1, 5);
    openRace(413, 1, 0, 2, 1, 4);
    openRace(414, 2, 0, 2, 0, 0);
    openRace(1000, 0, 0, 3, 1, 5);
    makeHorse(0, 4, 0);
    makeHorse(1, 4, 0);
    setHorseSex(1, 1);
    makeHorse(2, 3, 0);
    setHorseClass(2, 0);
    makeHorse(3, 5, 0);
    setHorseClass(3, 3);
    setHorseClassEarningsStored(0, 500);
    setHorseClassEarningsStored(1, 500);
    addRaceRight(kSelectedFieldRight, 0);
    const RaceFinderFlags modes[] = {0, kFindFirst, kFindOwnClass, kFindNumbers3To5, kFindFeatureOnly};
    for (std::uint32_t horse = 0; horse <= 3; ++horse) {
        for (const RaceFinderFlags mode : modes) {
            for (const RaceScoreFunction score : {byRaceId, static_cast<RaceScoreFunction>(nullptr)}) {
                const RaceKey outside = findRaceForHorse(horse, 1, 3, score, mode);
                const CalendarUnchanged run;
                const RaceKey looked = findRaceForHorse(horse, 1, 3, score, mode);
                const CalendarUnchanged nested;
                const RaceKey taken = findRaceForHorse(horse, 1, 3, score, mode);
                EXPECT_EQ(looked, outside) << horse << " " << mode;
                EXPECT_EQ(taken, outside) << horse << " " << mode;
            }
        }
    }
    {
        const CalendarUnchanged run;
        EXPECT_EQ(raceOfKey(findRaceForHorse(0, 1, 1, byRaceId, 0)), qvtest::raceNumbered(412));
    }
    makeRace(420, kGradeOpen, 1600, 0, 2);
    openRace(420, 2, 0, 1, 1, 6);
    const CalendarUnchanged run;
    EXPECT_EQ(raceOfKey(findRaceForHorse(0, 1, 1, byRaceId, 0)), qvtest::raceNumbered(420));
}

// The races a search offers are exactly those raceEligibility accepts (and, for a filly, not
// kept from fillies; in the own-class mode of a fit of 1), in the order of the calendar: over
// full weeks of races of every grade, terms, foreign-bred rule and fillies' flag, for horses of
// every class, age, sex, breeding, earnings and right, at dates before, in and past a right's
// window and the months in which classes change.
std::vector<RaceKey> offered;
std::uint32_t recordOffer(RaceKey key, std::uint32_t) {
    offered.push_back(key);
    return 0;
}

TEST_F(RaceFinderTest, ASearchOffersEveryRaceTheHorseMayEnterInOrderAndNoOther) {
    std::uint32_t seed = 12345;
    const auto next = [&seed](std::uint32_t below) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % below;
    };
    std::uint32_t id = 100;
    for (std::uint32_t week = 36; week < 44; ++week) {
        for (std::uint32_t day = 0; day < 2; ++day) {
            for (std::uint32_t area = 0; area < 3; ++area) {
                for (std::uint32_t number = 0; number < 7; ++number) {
                    if (next(6) == 0) continue;  // an empty position
                    // Week 41's Sunday 関東 race 5 is a race of right 3.
                    const std::uint32_t race = week == 41 && day == 1 && area == 0 && number == 5 ? 1000 : id++;
                    makeRace(race, next(11), 1600, 0, next(4));
                    setRaceSex(race, next(4));
                    race_fields::Mixed::set(RaceDataMem.data() + race * kRaceRecordSize,
                                            static_cast<std::uint16_t>(next(2)));
                    if (next(4) == 0) setNoFillies(race);
                    openRace(race, area, week / 4, week % 4, day, number);
                }
            }
        }
    }
    std::uint32_t horse = 0;
    for (std::uint32_t age = 3; age <= 7; ++age) {
        for (std::uint32_t cls = 0; cls <= 6; ++cls) {
            for (std::uint32_t variant = 0; variant < 4; ++variant, ++horse) {
                makeHorse(horse, age, 0);
                setHorseClass(horse, cls);
                setHorseSex(horse, variant & 1);
                if ((variant & 2) != 0) setHorseBreeder(horse, 40);  // foreign-bred
                setHorseClassEarningsStored(horse, next(3) == 0 ? 0 : next(400));
                if (next(2) == 0) addRaceRight(kSelectedFieldRight, horse);
            }
        }
    }
    const RaceFinderFlags modes[] = {0, kFindOwnClass, kFindNumbers3To5 | kFindOwnClass, kFindFeatureOnly};
    for (const std::uint32_t now : {34u, 38u, 40u, 41u}) {
        setCurrentDate(now / 4, now % 4, 0);
        for (std::uint32_t h = 0; h < horse; ++h) {
            for (const RaceFinderFlags mode : modes) {
                const bool ownClass = (mode & kFindOwnClass) != 0;
                const std::uint32_t first = (mode & kFindFeatureOnly) != 0 ? 5 : (mode & kFindNumbers3To5) != 0 ? 3 : 0;
                const std::uint32_t last = (mode & (kFindFeatureOnly | kFindNumbers3To5)) != 0 ? 5 : 6;
                std::vector<RaceKey> expected;
                for (std::uint32_t week = now + 1; week < 44; ++week) {
                    for (std::uint32_t day = 0; day < 2; ++day) {
                        for (std::uint32_t area = 0; area < 3; ++area) {
                            for (std::uint32_t number = first; number <= last; ++number) {
                                RaceKey key = raceKeyAt(area, week / 4, week % 4, day, number);
                                if (!isValidRaceKey(key)) continue;
                                key.setYear(horseAge(h));
                                const std::uint32_t fit = raceEligibility(key, h, horseAge(h));
                                if (fit == 0 || (ownClass && fit != 1)) continue;
                                if (isFemaleHorse(h) && isNoFilliesRace(raceOfKey(key))) continue;
                                expected.push_back(key);
                            }
                        }
                    }
                }
                offered.clear();
                EXPECT_EQ(findRaceForHorse(h, 1, 43 - now, recordOffer, mode), kNoRaceKey);
                EXPECT_EQ(offered, expected) << "horse " << h << " mode " << mode << " week " << now;
            }
        }
    }
}

// A search under a ceiling of planned entrants offers only the races at or under it; for a
// score that refuses, without a draw, every race above the ceiling it answers as the search
// that offers every race, in every mode, with the same draws.
std::uint32_t ceilingUnderTest = 0;
std::vector<RaceKey> offeredUnderCeiling;
std::uint32_t drawUnderCeiling(RaceKey key, std::uint32_t) {
    offeredUnderCeiling.push_back(key);
    return plannedEntrantCount(key) <= ceilingUnderTest ? randomBelow(100) + 1 : 0;
}

TEST_F(RaceFinderTest, ASearchUnderACeilingAnswersAsOneOfferingEveryRace) {
    std::uint32_t id = 100;
    std::uint32_t n = 7;
    for (std::uint32_t week = 10; week < 18; ++week) {
        for (std::uint32_t number = 0; number < 7; ++number) {
            n = n * 1103515245u + 12345u;
            makeRace(id, kGradeOpen, 1600, 0, 2);
            plan(openRace(id, number % 3, week / 4, week % 4, number % 2, number), (n >> 16) % 12);
            ++id;
        }
    }
    makeHorse(0, 4, 0);
    setCurrentDate(2, 1, 0);
    for (const RaceFinderFlags mode : {0u, kFindFirst, kFindNumbers3To5}) {
        for (std::uint32_t ceiling = 0; ceiling < 12; ++ceiling) {
            SCOPED_TRACE(::testing::Message() << "mode " << mode << " ceiling " << ceiling);
            ceilingUnderTest = ceiling;
            setRandomSeed(4321 + ceiling);
            offeredUnderCeiling.clear();
            const RaceKey everyRace = findRaceForHorse(0, 1, 10, drawUnderCeiling, mode);
            const std::uint32_t after = randomSeed();
            if ((mode & kFindFirst) == 0) {
                ASSERT_GT(offeredUnderCeiling.size(), 10u);
            }
            std::vector<RaceKey> expected;
            for (const RaceKey key : offeredUnderCeiling) {
                if (plannedEntrantCount(key) <= ceiling) expected.push_back(key);
            }
            setRandomSeed(4321 + ceiling);
            offeredUnderCeiling.clear();
            EXPECT_EQ(findRaceForHorse(0, 1, 10, drawUnderCeiling, mode, ceiling), everyRace);
            EXPECT_EQ(randomSeed(), after);
            EXPECT_EQ(offeredUnderCeiling, expected);
        }
    }
    clearPlannedEntrantCounts();
}

TEST_F(RaceFinderTest, TheOverseasFinderSearchesOneAreaToItsFirstGap) {
    makeRace(700, kGradeG1, 2000, 0, 2);
    makeRace(701, kGradeG1, 2000, 0, 2);
    makeRace(702, kGradeG1, 2000, 0, 2);
    openRace(700, 3, 0, 1, 0, 0);
    openRace(702, 3, 0, 1, 0, 2);  // after a gap: never reached
    openRace(701, 4, 0, 1, 0, 8);
    makeHorse(2400, 4, 80);
    EXPECT_EQ(raceOfKey(findOverseasRaceForHorse(2400, 1, 1, nullptr, kFindUsa)), qvtest::raceNumbered(700));
    EXPECT_EQ(findOverseasRaceForHorse(2400, 1, 1, nullptr, 0), kNoRaceKey);  // Europe's number 0 is empty
    openRace(701, 4, 0, 1, 0, 0);
    EXPECT_EQ(raceOfKey(findOverseasRaceForHorse(2400, 1, 1, byRaceId, kFindFirst)), qvtest::raceNumbered(701));
    EXPECT_EQ(findOverseasRaceForHorse(0, 1, 1, nullptr, kFindUsa), kNoRaceKey);  // a main-table horse
}

// An overseas search offering only some grades offers only the races of those grades; for a
// score that refuses, without a draw, every race of another grade it answers as the search
// that offers every race, in every mode, with the same draws.
std::uint32_t gradesUnderTest = 0;
std::vector<RaceKey> offeredOfGrades;
std::uint32_t drawOfGrades(RaceKey key, std::uint32_t) {
    offeredOfGrades.push_back(key);
    return (gradesUnderTest >> raceGrade(raceOfKey(key)) & 1u) != 0 ? randomBelow(100) + 1 : 0;
}

TEST_F(RaceFinderTest, AnOverseasSearchOfSomeGradesAnswersAsOneOfferingEveryRace) {
    std::uint32_t id = 700;
    std::uint32_t n = 3;
    for (std::uint32_t week = 10; week < 18; ++week) {
        for (std::uint32_t number = 0; number < 10; ++number) {
            n = n * 1103515245u + 12345u;
            makeRace(id, kGradeOpen + (n >> 16) % 4, 2000, 0, 2);
            openRace(id, 3 + number % 2, week / 4, week % 4, 0, number / 2);
            ++id;
        }
    }
    makeHorse(2400, 4, 80);
    setCurrentDate(2, 1, 0);
    const auto gradeBit = [](std::uint32_t grade) { return 1u << grade; };
    const std::uint32_t gradeSets[] = {0u, gradeBit(kGradeG1), gradeBit(kGradeG3) | gradeBit(kGradeOpen),
                                       gradeBit(kGradeG2) | gradeBit(kGradeG1) | gradeBit(kGradeG3), 0xFFFFu};
    for (const RaceFinderFlags flags : {kFindUsa, kFindUsa | kFindFirst, 0u}) {
        for (const std::uint32_t grades : gradeSets) {
            SCOPED_TRACE(::testing::Message() << "flags " << flags << " grades " << grades);
            gradesUnderTest = grades;
            setRandomSeed(99 + grades);
            offeredOfGrades.clear();
            const RaceKey everyRace = findOverseasRaceForHorse(2400, 1, 10, drawOfGrades, flags);
            const std::uint32_t after = randomSeed();
            if ((flags & kFindFirst) == 0) {
                ASSERT_GT(offeredOfGrades.size(), 10u);
            }
            std::vector<RaceKey> expected;
            for (const RaceKey key : offeredOfGrades) {
                if ((grades >> raceGrade(raceOfKey(key)) & 1u) != 0) expected.push_back(key);
            }
            setRandomSeed(99 + grades);
            offeredOfGrades.clear();
            EXPECT_EQ(findOverseasRaceForHorse(2400, 1, 10, drawOfGrades, flags, grades), everyRace);
            EXPECT_EQ(randomSeed(), after);
            EXPECT_EQ(offeredOfGrades, expected);
        }
    }
}

// An overseas week is read again whenever the calendar changed since it was read (its
// positions, a race's terms), and within a run of searches over an unchanged calendar taken as
// it was read: a horse finds what a search outside the run finds, a colt and a filly each.
TEST_F(RaceFinderTest, AnOverseasSearchSeesEveryChangeOfTheCalendar) {
    for (std::uint32_t id : {700u, 701u, 702u}) makeRace(id, kGradeG1, 2000, 0, 2);
    openRace(700, 3, 0, 1, 0, 0);
    openRace(701, 3, 0, 1, 0, 1);
    makeHorse(2400, 4, 80);
    makeHorse(2401, 4, 80);
    setHorseSex(2401, 1);
    struct Change {
        const char* what;
        void (*apply)();
        std::uint32_t found;  // the race of the highest id then
    };
    const Change changes[] = {
        {"a race put after the others", [] { openRace(702, 3, 0, 1, 0, 2); }, 702},
        {"its terms now for 3-year-olds", [] { makeRace(702, kGradeG1, 2000, 0, 0); }, 701},
        {"its terms again for 4-year-olds and up", [] { makeRace(702, kGradeG1, 2000, 0, 2); }, 702},
        {"kept from fillies", [] { setNoFillies(702); }, 702},
        {"a gap before it", [] { openRace(kNoRace.number(), 3, 0, 1, 0, 1); }, 700},
        {"the first race taken out", [] { openRace(kNoRace.number(), 3, 0, 1, 0, 0); }, kNoRace.number()},
    };
    const auto search = [](std::uint32_t horse) {
        return raceOfKey(findOverseasRaceForHorse(horse, 1, 1, byRaceId, kFindUsa)).number();
    };
    EXPECT_EQ(search(2400), 701u);
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply();
        for (const std::uint32_t horse : {2400u, 2401u}) {
            const std::uint32_t outside = search(horse);
            const CalendarUnchanged run;
            EXPECT_EQ(search(horse), outside);
            EXPECT_EQ(search(horse), outside);  // the week as the run read it
        }
        EXPECT_EQ(search(2400), change.found);
    }
    EXPECT_EQ(search(2401), kNoRace.number());
    openRace(700, 3, 0, 1, 0, 0);
    openRace(702, 3, 0, 1, 0, 1);
    EXPECT_EQ(search(2400), 702u);
    EXPECT_EQ(search(2401), 700u) << "the filly passes over the race kept from fillies";
}

// The race a score function is told for the key it scores is the calendar's, at home and
// overseas and around a search made inside the score; once no key is offered the race of any
// key is the calendar's again, the last key offered included when the calendar has changed.
// The planned-entrant count it is told is the key's counter as it stands, changed by the score
// itself or not.
std::vector<std::uint32_t> offeredRaces;
std::uint32_t notingOfferedRace(RaceKey key, std::uint32_t horse) {
    EXPECT_EQ(raceOfOfferedKey(key), raceOfKey(key));
    EXPECT_EQ(plannedEntrantsOfOfferedKey(key), plannedEntrantCount(key));
    const std::uint32_t planned = addPlannedEntrant(key);
    EXPECT_NE(planned, 0u);
    EXPECT_EQ(plannedEntrantsOfOfferedKey(key), planned);
    if (horse == 0 && offeredRaces.size() == 1) {
        findOverseasRaceForHorse(2400, 1, 1, notingOfferedRace, kFindUsa);
        EXPECT_EQ(raceOfOfferedKey(key), raceOfKey(key)) << "after the search inside";
    }
    offeredRaces.push_back(raceOfOfferedKey(key).number());
    return static_cast<std::uint32_t>(offeredRaces.size());  // the last race offered scores highest
}

TEST_F(RaceFinderTest, AScoreFunctionIsToldTheRaceOfTheKeyItScores) {
    for (std::uint32_t id : {410u, 411u, 412u, 700u, 701u}) makeRace(id, kGradeOpen, 1600, 0, 2);
    openRace(410, 0, 0, 1, 0, 6);
    openRace(411, 1, 0, 1, 0, 3);
    const RaceKey last = openRace(412, 0, 0, 1, 1, 0);
    openRace(700, 3, 0, 1, 0, 0);
    openRace(701, 3, 0, 1, 0, 1);
    makeHorse(0, 4, 0);
    makeHorse(2400, 4, 80);
    offeredRaces.clear();
    const RaceKey found = findRaceForHorse(0, 1, 1, notingOfferedRace, 0);
    EXPECT_EQ(offeredRaces, (std::vector<std::uint32_t>{410, 700, 701, 411, 412}));
    offeredRaces.clear();
    findOverseasRaceForHorse(2400, 1, 1, notingOfferedRace, kFindUsa);
    EXPECT_EQ(offeredRaces, (std::vector<std::uint32_t>{700, 701}));
    ASSERT_EQ(found.withoutYear(), last);
    EXPECT_EQ(plannedEntrantsOfOfferedKey(found), plannedEntrantCount(found));
    EXPECT_EQ(plannedEntrantsOfOfferedKey(found), 1u) << "offered once";
    openRace(700, 0, 0, 1, 1, 0);
    EXPECT_EQ(raceOfOfferedKey(found), qvtest::raceNumbered(700));
    EXPECT_EQ(raceOfOfferedKey(kNoRaceKey), raceOfKey(kNoRaceKey));
    EXPECT_EQ(plannedEntrantsOfOfferedKey(kNoRaceKey), 0u);
    clearPlannedEntrantCounts();
}

}  // namespace
}  // namespace qv::test
