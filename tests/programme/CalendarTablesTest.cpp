// The opening table, the priority table and the plan lists built from the calendar.
#include <gtest/gtest.h>

#include "platform/SjisLiteral.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceNames.h"
#include "programme/world/RaceOpenTable.h"
#include "programme/world/RacePriorities.h"
#include "programme/world/RaceTables.h"
#include "programme/world/RaceTracks.h"
#include "tests/programme/ProgrammeFixture.h"
#include "tests/support/RaceIds.h"
#include "world/Finders.h"

namespace qv::test {
namespace {

using namespace plat::literals;

// Writes small calendar files, has the game's loaders read them, and checks what the lookups make
// of them: races and tracks at a position, ranks in the priority table, and the plan lists. The
// tables are shared global blocks, so a test fills its fixtures, writes the file and loads it
// before it asks anything; changing a fixture afterwards has no effect until it is written and
// loaded again. A load that fails leaves the block as it was. Positions are given as area, month,
// week, day and race, while makeRaceKey takes month, week, day, area, race and year.
class OpenTable : public ProgrammeTest {
protected:
    void load(const kit::OpenTable& table, const std::vector<kit::RaceDataFixture>& races = {}) {
        write("RCOPEN.QVL", kit::raceOpenFileImage(table));
        ASSERT_EQ(loadRaceOpenTable(), TableLoad::Loaded);
        write("RCDATA.QVL", kit::raceDataFileImage(races));
        ASSERT_EQ(loadRaceData(), TableLoad::Loaded);
    }
};

TEST_F(OpenTable, PositionsAndTheirRaces) {
    kit::OpenTable table;
    // The race number comes last, after the five parts of the position. Areas 3 and 4 are
    // overseas, and area 5 holds one race a week, so day and race do not matter there.
    table.place(3, 4, 2, 0, 5, 300);
    table.place(5, 4, 2, 0, 0, 1500);
    table.place(0, 4, 2, 1, 6, 800);
    table.place(4, 4, 2, 0, 13, 100);
    load(table);
    EXPECT_EQ(raceOpenAt(3, 4, 2, 1, 5), qvtest::raceNumbered(300));
    EXPECT_EQ(raceOpenAt(3, 4, 2, 0, 5), qvtest::raceNumbered(300));    // overseas races have no day
    EXPECT_EQ(raceOpenAt(5, 4, 2, 1, 13), qvtest::raceNumbered(1500));  // the week's one local race
    EXPECT_EQ(raceOpenAt(0, 4, 2, 1, 6), qvtest::raceNumbered(800));
    EXPECT_EQ(raceOpenAt(4, 4, 2, 0, 13), qvtest::raceNumbered(100));
    EXPECT_EQ(raceOpenAt(0, 4, 2, 0, 7), kNoRace);
    // Area 6, month 12 and overseas race 14 are one past their ranges; they answer kNoRace, just
    // as an empty place does.
    EXPECT_EQ(raceOpenAt(3, 4, 2, 0, 14), kNoRace);
    EXPECT_EQ(raceOpenAt(6, 4, 2, 0, 0), kNoRace);
    EXPECT_EQ(raceOpenAt(0, 12, 0, 0, 0), kNoRace);
    // The race placed there runs on day 1; at home the day counts, so day 0 is empty.
    EXPECT_EQ(raceOpenAt(0, 4, 2, 0, 6), kNoRace);
    // The key repeats the day that was asked for, even overseas, where the lookup of the race
    // ignores it.
    EXPECT_EQ(raceKeyAt(3, 4, 2, 0, 5), makeRaceKey(4, 2, 0, 3, 5, 0));
    EXPECT_EQ(raceKeyAt(0, 4, 2, 0, 6), kNoRaceKey);
    EXPECT_EQ(raceOfKey(makeRaceKey(4, 2, 1, 0, 6, 5)), qvtest::raceNumbered(800));  // the year field plays no part
    EXPECT_EQ(raceOfKey(kNoRaceKey), kNoRace);
}

TEST_F(OpenTable, TracksOfPositions) {
    kit::OpenTable table;
    // At home the track belongs to the area and month, so the loop below gets 8 for each week and
    // day although no race is placed there.
    table.venues[venueIndex(1, 4)] = 8;
    table.venues[venueIndex(2, 11)] = 3;
    table.place(4, 9, 0, 0, 5, 61);
    table.place(5, 0, 3, 0, 0, 1479);
    kit::RaceDataFixture arc;
    arc.id = 61;
    arc.track = 45;
    kit::RaceDataFixture kawasaki;
    kawasaki.id = 1479;
    kawasaki.track = 52;
    // Given a track of its own so that a lookup falling back on record 0 shows up as 12.
    kit::RaceDataFixture zero;
    zero.track = 12;
    load(table, {zero, arc, kawasaki});
    for (std::uint32_t week = 0; week < 4; ++week) {
        for (std::uint32_t day = 0; day < 2; ++day) {
            EXPECT_EQ(raceTrackAt(1, 4, week, day, 6), 8u);
        }
    }
    // This 61 is the answer for a position without a track, such as area 6 or day 2. That the race
    // on track 45 is also numbered 61 is chance.
    EXPECT_EQ(raceTrackAt(6, 4, 0, 0, 0), 61u);
    EXPECT_EQ(raceTrackAt(0, 4, 0, 2, 0), 61u);
    // Away from home there is no venue for the month: the position gives race 61, and that race's
    // record gives track 45.
    EXPECT_EQ(raceTrackAt(4, 9, 0, 0, 5), 45u);
    EXPECT_EQ(raceKeyTrack(makeRaceKey(9, 0, 0, 4, 5, 0)), 45u);
    EXPECT_EQ(raceKeyTrack(makeRaceKey(0, 3, 0, 5, 0, 0)), 52u);
    EXPECT_EQ(raceTrackAt(4, 9, 0, 0, 6), 12u);  // no race there: race 1562 reads record 0
    EXPECT_EQ(raceTrackAt(2, 0, 0, 0, 0), 61u);
}

TEST_F(OpenTable, WeeksWithRacesAndMeetingOrdinals) {
    kit::OpenTable table;
    table.venues[venueIndex(0, 0)] = 5;
    table.venues[venueIndex(1, 2)] = 5;
    table.venues[venueIndex(2, 2)] = 5;
    table.venues[venueIndex(2, 11)] = 3;
    table.venues[venueIndex(0, 1)] = 4;
    table.place(3, 6, 1, 0, 12, 400);
    table.place(5, 6, 2, 0, 0, 1490);
    load(table);
    EXPECT_TRUE(weekHasRaces(2, 11, 2));
    EXPECT_FALSE(weekHasRaces(2, 11, 3));  // the last week of December, whatever the venue
    EXPECT_FALSE(weekHasRaces(2, 10, 0));  // no venue
    EXPECT_TRUE(weekHasRaces(0, 1, 0));
    EXPECT_TRUE(weekHasRaces(3, 6, 1));
    // Overseas and local weeks depend on the race placed in that very week, while at home the
    // month's venue is enough.
    EXPECT_FALSE(weekHasRaces(3, 6, 2));
    EXPECT_FALSE(weekHasRaces(4, 6, 1));
    EXPECT_TRUE(weekHasRaces(5, 6, 2));
    EXPECT_FALSE(weekHasRaces(5, 6, 1));
    EXPECT_FALSE(weekHasRaces(6, 6, 1));
    // Counts the meetings at one track from the start of the year. Track 5 is used in month 0 and
    // by two areas in month 2, giving 1, 2 and 3; track 4 in month 1 starts its own count at 1.
    EXPECT_EQ(raceOrdinal(0, 0), 1u);
    EXPECT_EQ(raceOrdinal(1, 2), 2u);
    EXPECT_EQ(raceOrdinal(2, 2), 3u);  // two areas at one track in a month: the lower first
    EXPECT_EQ(raceOrdinal(0, 1), 1u);
    // Areas without meetings and months past the end give 0, which no real meeting has.
    EXPECT_EQ(raceOrdinal(3, 1), 0u);
    EXPECT_EQ(raceOrdinal(0, 12), 0u);
}

TEST_F(OpenTable, NoCalendarHoldsNoRace) {
    EXPECT_EQ(raceOpenAt(0, 0, 0, 0, 0), kNoRace);
    EXPECT_EQ(raceTrackAt(0, 0, 0, 0, 0), 61u);
    EXPECT_FALSE(weekHasRaces(0, 0, 0));
    EXPECT_EQ(kit::raceOpenFileImage(kit::OpenTable{}).size(), 6'888u);
    // A zeroed block reads as race 0 at this position, which differs from the kNoRace given
    // without a block; so the checks after it can tell an untouched block from an absent one.
    ASSERT_EQ(RaceOpen.allocate(kRaceOpenSize), 1);
    EXPECT_EQ(loadRaceOpenTable(), TableLoad::Missing);
    EXPECT_EQ(raceOpenAt(0, 0, 0, 0, 0), qvtest::raceNumbered(0));  // the zeroed block is unchanged
    // One byte short of the 6,888 the table needs. The bytes are 0xFF, so even a partial copy into
    // the block would change the race read below.
    write("RCOPEN.QVL", std::vector<std::uint8_t>(6'887, 0xFF));
    EXPECT_EQ(loadRaceOpenTable(), TableLoad::Refused);
    EXPECT_EQ(raceOpenAt(0, 0, 0, 0, 0), qvtest::raceNumbered(0));
}

// Starts from a table with no names and no races; a test sets the positions it needs and then
// calls load.
class Priorities : public ProgrammeTest {
protected:
    void SetUp() override {
        ProgrammeTest::SetUp();
        names_.fill(0xFFFF);
        races_.fill(1562);
    }
    void load() {
        write("RCPRIO.QVL", kit::racePriorityFileImage(names_, races_));
        ASSERT_EQ(loadRacePriorityTable(), TableLoad::Loaded);
    }
    // The index is the rank. With the 622 races this makes 744 + 622 = 1,366 two-byte entries, the
    // 2,732 bytes checked below.
    std::array<std::uint16_t, 744> names_{};
    std::array<std::uint16_t, 622> races_{};
};

TEST_F(Priorities, RanksOfNamesAndTheirTexts) {
    names_[0] = 496;
    names_[3] = 887;
    names_[700] = 887;  // twice: the earlier position counts
    names_[743] = 12;
    load();
    // The list is indexed by name number, so 888 entries are needed to reach 887.
    std::vector<kit::RaceNameText> names(888);
    names[887] = {"皐月"_sj.c_str(), "皐月賞"_sj.c_str()};
    write("RCNAME.QVL", kit::raceNameFileImage(names));
    ASSERT_EQ(loadRaceNames(), TableLoad::Loaded);
    EXPECT_EQ(racePriorityRank(496), 0u);
    EXPECT_EQ(racePriorityRank(887), 3u);
    EXPECT_EQ(racePriorityRank(12), 743u);
    // 744, the number of positions, stands for a name that is not listed.
    EXPECT_EQ(racePriorityRank(13), 744u);
    EXPECT_EQ(racePriorityRank(1462), 744u);
    // The filler value is never found as a name, although most positions hold it.
    EXPECT_EQ(racePriorityRank(0xFFFF), 744u);
    EXPECT_STREQ(racePriorityName(3), "皐月賞"_sj);
    // The two lookups treat a position past the end differently: the text becomes なし, while the
    // number is read from position 0.
    EXPECT_STREQ(racePriorityName(744), "なし"_sj);
    EXPECT_EQ(priorityNameIdAt(744), 496u);  // position 0
    EXPECT_EQ(kit::racePriorityFileImage(names_, races_).size(), 2'732u);
}

// The race's own grade chooses the stretch of the table to search. Race 1000 stands at 150 but is
// a ＧⅠ, so the search does not get that far and answers 622, the number of places, meaning not
// found. Race 20, a ＧⅡ, is found at 145.
TEST_F(Priorities, GradedRacesAreFoundOnlyInTheirBand) {
    races_[0] = 905;
    races_[150] = 1000;  // a ＧⅠ listed in the ＧⅡ band
    races_[145] = 20;
    races_[621] = 30;
    load();
    std::vector<kit::RaceDataFixture> races(5);
    races[0].id = 905;
    races[0].grade = kGradeG1;
    races[1].id = 1000;
    races[1].grade = kGradeG1;
    races[2].id = 20;
    races[2].grade = kGradeG2;
    races[3].id = 30;
    races[3].grade = kGradeG3;
    races[4].id = 40;
    races[4].grade = kGradeOpen;
    write("RCDATA.QVL", kit::raceDataFileImage(races));
    ASSERT_EQ(loadRaceData(), TableLoad::Loaded);
    EXPECT_EQ(findPriorityRank(qvtest::raceNumbered(905)), 0u);
    EXPECT_EQ(findPriorityRank(qvtest::raceNumbered(1000)), 622u);
    EXPECT_EQ(findPriorityRank(qvtest::raceNumbered(20)), 145u);
    EXPECT_EQ(findPriorityRank(qvtest::raceNumbered(30)), 621u);
    EXPECT_EQ(findPriorityRank(qvtest::raceNumbered(40)), 622u);
    EXPECT_EQ(findPriorityRank(kNoRace), 622u);
    EXPECT_EQ(racePriorityEntry(150), qvtest::raceNumbered(1000));
    EXPECT_EQ(racePriorityEntry(744), qvtest::raceNumbered(905));  // position 0
    EXPECT_EQ(racePriorityEntry(700), kNoRace);                    // names beyond the graded races have no race
}

TEST_F(Priorities, TheLoaderReadsExactlyTheTable) {
    ASSERT_EQ(RacePriority.allocate(kRacePrioritySize), 1);
    // A mark in the first name. The image written below has 0xFFFF there, so a load that touched
    // the block would be noticed.
    storeLittle<std::uint16_t>(RacePriority.data(), 77);
    EXPECT_EQ(loadRacePriorityTable(), TableLoad::Missing);
    EXPECT_EQ(priorityNameIdAt(0), 77u);
    std::vector<std::uint8_t> image = kit::racePriorityFileImage(names_, races_);
    // One byte too many, 2,733, is refused just as a file that is too short would be; the size has
    // to match exactly.
    image.push_back(0);
    write("RCPRIO.QVL", image);
    EXPECT_EQ(loadRacePriorityTable(), TableLoad::Refused);
    EXPECT_EQ(priorityNameIdAt(0), 77u);
}

// Graded races of one calendar, counted into the lists by grade and area group.
class PlanLists : public ProgrammeTest {
protected:
    std::vector<kit::RaceDataFixture> races_;
    kit::OpenTable table_;

    // Numbers races from 0 in the order they are added and returns the number, ready to be handed
    // to place.
    std::uint32_t addRace(std::uint32_t grade) {
        kit::RaceDataFixture race;
        race.id = static_cast<std::uint32_t>(races_.size());
        race.grade = grade;
        races_.push_back(race);
        return race.id;
    }
    void load() {
        write("RCDATA.QVL", kit::raceDataFileImage(races_));
        ASSERT_EQ(loadRaceData(), TableLoad::Loaded);
        write("RCOPEN.QVL", kit::raceOpenFileImage(table_));
        ASSERT_EQ(loadRaceOpenTable(), TableLoad::Loaded);
    }
};

TEST_F(PlanLists, KeysGoToTheirListsInCalendarOrder) {
    table_.place(0, 2, 1, 1, 5, addRace(kGradeG1));  // area 0 Sunday
    table_.place(0, 2, 1, 0, 5, addRace(kGradeG1));  // area 0 Saturday
    table_.place(1, 2, 1, 0, 5, addRace(kGradeG1));  // area 1 Saturday
    table_.place(3, 0, 0, 0, 9, addRace(kGradeG2));
    table_.place(4, 5, 0, 0, 0, addRace(kGradeG3));
    table_.place(5, 6, 2, 0, 0, addRace(kGradeG1));
    // An open race belongs to no list, and it is not counted among the keys left out either.
    table_.place(0, 0, 0, 0, 0, addRace(kGradeOpen));
    load();
    // The result is the number of keys that found no room.
    EXPECT_EQ(buildRacePlanLists(), 0u);
    // Within a week: area before day.
    EXPECT_EQ(racePlanKeyAt(0), makeRaceKey(2, 1, 0, 0, 5, 0));
    EXPECT_EQ(racePlanKeyAt(1), makeRaceKey(2, 1, 1, 0, 5, 0));
    EXPECT_EQ(racePlanKeyAt(2), makeRaceKey(2, 1, 0, 1, 5, 0));
    EXPECT_EQ(racePlanKeyAt(3), kNoRaceKey);  // places no key reaches hold none
    EXPECT_EQ(racePlanKeyAt(178), makeRaceKey(0, 0, 0, 3, 9, 0));
    EXPECT_EQ(racePlanKeyAt(523), makeRaceKey(5, 0, 0, 4, 0, 0));
    EXPECT_EQ(racePlanKeyAt(140), makeRaceKey(6, 2, 0, 5, 0, 0));
    EXPECT_EQ(racePlanListFill(0), 3u);
    EXPECT_EQ(racePlanListFill(3), 1u);
    EXPECT_EQ(racePlanListFill(5), 1u);
    EXPECT_EQ(racePlanListFill(10), 1u);
    EXPECT_EQ(racePlanListFill(4), 0u);
    RaceKey found[700];
    // Three ＧⅠ at home and the local one.
    EXPECT_EQ(findPlanRaces(0x08000000u, nullptr, found), 4u);  // the ＧⅠ lists
    EXPECT_EQ(gradedRaceFilter(makeRaceKey(0, 0, 0, 0, 0, 0)), 0u);
    EXPECT_EQ(gradedRaceFilter(makeRaceKey(2, 1, 0, 0, 5, 0)), 1u);
}

// Each list stops at its end: a calendar with more ＧⅠ races at home than the list has places
// writes nothing into the next list.
TEST_F(PlanLists, AListThatIsFullTakesNoMoreKeys) {
    // Two races in each of 12 months make 24; the list holds 20, so the build reports 4 left out.
    for (std::uint32_t month = 0; month < 12; ++month) {
        for (std::uint32_t week = 0; week < 2; ++week) table_.place(0, month, week, 1, 5, addRace(kGradeG1));
    }
    // An overseas ＧⅠ, whose list begins right after the home list, at place 20.
    table_.place(3, 11, 3, 0, 0, addRace(kGradeG1));
    load();
    EXPECT_EQ(buildRacePlanLists(), 4u);
    EXPECT_EQ(racePlanListFill(0), 20u);
    // Place 19 is the twentieth key: with two to a month that is month 9, week 1. Months 10 and 11
    // are the four left out.
    EXPECT_EQ(racePlanKeyAt(19), makeRaceKey(9, 1, 1, 0, 5, 0));
    // Still the overseas key, so the surplus home keys did not run over into it.
    EXPECT_EQ(racePlanKeyAt(20), makeRaceKey(11, 3, 0, 3, 0, 0));
    EXPECT_EQ(racePlanListFill(1), 1u);
}

}  // namespace
}  // namespace qv::test

namespace qv::test {
namespace {

// A race on a course whose country has no reference time would give result times of
// thousands of seconds: the start-up refuses such a calendar.
TEST_F(OpenTable, ACourseWithoutAReferenceTimeIsRefusedAtStartUp) {
    kit::OpenTable table;
    table.venues[venueIndex(0, 5)] = 4;
    table.place(0, 5, 2, 1, 5, 905);
    table.place(4, 3, 0, 0, 2, 175);
    kit::RaceDataFixture derby;
    derby.id = 905;
    derby.track = 4;
    derby.surface = 0;
    derby.distanceIndex = distanceIndexOfMetres(2400);
    kit::RaceDataFixture dubai;
    dubai.id = 175;
    dubai.track = 46;
    dubai.surface = 1;
    dubai.distanceIndex = distanceIndexOfMetres(2000);
    kit::TrackFixture tokyo;
    tokyo.id = 4;
    kit::TrackFixture nadAlSheba;
    nadAlSheba.id = 46;
    nadAlSheba.conditionGroup = 14;
    write("RcTkData.qvl", kit::trackDataFileImage({tokyo, nadAlSheba}));
    load(table, {derby, dubai});
    EXPECT_TRUE(loadRaceTables());
    EXPECT_EQ(firstRaceWithoutReferenceTime(), kNoRaceKey);

    derby.surface = 1;  // dirt 2400 has a time in Japan
    dubai.distanceIndex = distanceIndexOfMetres(1600);  // Dubai has dirt 2000 only
    // Only the race data is written again; the calendar and track files stay in place for the
    // second loadRaceTables.
    write("RCDATA.QVL", kit::raceDataFileImage({derby, dubai}));
    EXPECT_FALSE(loadRaceTables());
    // The key is the position of race 175: month 3, week 0, area 4, race 2. The other race was
    // changed too but is not reported, since its new course has a time.
    EXPECT_EQ(firstRaceWithoutReferenceTime(), makeRaceKey(3, 0, 0, 4, 2, 0));
}

}  // namespace
}  // namespace qv::test
