// The race data table: loading, the record fields, prizes, fees, rights and regions.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "engine/BitFields.h"
#include "engine/GlobalBlocks.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceData.h"
#include "tests/programme/ProgrammeFixture.h"
#include "tests/support/RaceIds.h"
#include "world/HorseRecords.h"

namespace qv::test {
namespace {

using namespace plat::literals;

// The tests here check what the race table's loader and accessors give back. For most of them,
// fixture values are built into a file image, written to the test folder and read in by
// loadRaceData, and the accessors are then asked by race id. The loader's own tests write their
// files without load, since load insists on success and they need Missing and Refused too.
// Questions settled without a race record, such as prizes by class or distances by index, are
// asked with no table loaded. The last fixture skips the file and sets grades straight in
// RaceDataMem.
class RaceData : public ProgrammeTest {
protected:
    // Races loaded through the game's loader.
    void load(const std::vector<kit::RaceDataFixture>& races) {
        write("RCDATA.QVL", kit::raceDataFileImage(races));
        // A fatal failure here ends only load, not the test that called it, so the checks after
        // the call still run on whatever the block then holds.
        ASSERT_EQ(loadRaceData(), TableLoad::Loaded);
    }
};

// Each value set here is non-zero, so an accessor that looks at the wrong, empty bits shows up as
// a mismatch.
TEST_F(RaceData, FieldsReadBackAsWritten) {
    kit::RaceDataFixture race;
    race.id = 905;
    race.nameId = 496;
    race.prizeClass = 60;
    race.distanceIndex = 17;
    race.grade = kGradeG1;
    race.weightDetail = 9;
    race.entryKind = 3;
    race.priorityRight = 7;
    race.baseWeight = 57;
    race.ageCondition = 1;
    race.sexCondition = 2;
    race.weightRule = 1;
    race.mixed = true;
    race.surface = 1;
    race.track = 4;
    race.finderSkipsFillies = true;
    load({race});
    EXPECT_EQ(raceNameId(qvtest::raceNumbered(905)), 496u);
    EXPECT_EQ(racePrizeClass(qvtest::raceNumbered(905)), 60u);
    EXPECT_EQ(raceDistanceIndexOf(qvtest::raceNumbered(905)), 17u);
    // The record holds an index, not metres: index 17 stands for 2400 m in the distance table.
    EXPECT_EQ(raceDistance(qvtest::raceNumbered(905)), 2400u);
    EXPECT_EQ(raceGrade(qvtest::raceNumbered(905)), 10u);
    EXPECT_EQ(raceWeightDetail(qvtest::raceNumbered(905)), 9u);
    EXPECT_EQ(raceEntryKind(qvtest::raceNumbered(905)), 3u);
    EXPECT_EQ(racePriorityRight(qvtest::raceNumbered(905)), 7u);
    EXPECT_EQ(raceBaseWeight(qvtest::raceNumbered(905)), 57u);
    EXPECT_EQ(raceAgeCondition(qvtest::raceNumbered(905)), 1u);
    EXPECT_EQ(raceSexCondition(qvtest::raceNumbered(905)), 2u);
    EXPECT_EQ(raceWeightRule(qvtest::raceNumbered(905)), 1u);
    EXPECT_EQ(isMixedRace(qvtest::raceNumbered(905)), 1u);
    EXPECT_EQ(raceSurface(qvtest::raceNumbered(905)), 1u);
    EXPECT_EQ(raceTrackId(qvtest::raceNumbered(905)), 4u);
    EXPECT_EQ(raceFinderSkipsFillies(qvtest::raceNumbered(905)), 1u);
    EXPECT_STREQ(raceGradeNameOf(qvtest::raceNumbered(905)), "ＧⅠ"_sj);
    EXPECT_STREQ(raceClassShortName(qvtest::raceNumbered(905)), "ＧⅠ"_sj);
    // Age conditions count up from ３歳 at 0, so condition 1 reads ４歳.
    EXPECT_STREQ(raceAgeConditionName(qvtest::raceNumbered(905)), "４歳"_sj);
    EXPECT_STREQ(raceWeightRuleName(qvtest::raceNumbered(905)), "定量"_sj);
    EXPECT_STREQ(raceSurfaceName(qvtest::raceNumbered(905)), "ダ"_sj);
    EXPECT_STREQ(raceEntryKindNameOf(qvtest::raceNumbered(905)), "招待（外公）"_sj);
    EXPECT_STREQ(raceMixedLabel(qvtest::raceNumbered(905)), "\xEB\xC0");
}

// An invalid id reads record 0 but is no race for the tests.
TEST_F(RaceData, InvalidIdsReadRecordZeroAndFailTheTests) {
    // The id stays at its default, which puts this race in record 0; the checks of race 0 at the
    // end depend on that.
    kit::RaceDataFixture race;
    race.nameId = 12;
    race.grade = kGradeG1;
    // Surface 1 is dirt and track 49 lies in region 2, so a test that wrongly fell back to record
    // 0 would answer yes or 2 below instead of no or 0.
    race.surface = 1;
    race.track = 49;
    load({race});
    // The last race id is 1561, so 1562 is the first invalid one.
    for (std::uint32_t id : {1562u, 1563u, 0xFFFFu}) {
        EXPECT_EQ(raceNameId(qvtest::raceNumbered(id)), 12u);
        EXPECT_EQ(raceGrade(qvtest::raceNumbered(id)), 10u);
        EXPECT_FALSE(isG1Race(qvtest::raceNumbered(id)));
        EXPECT_FALSE(isDirtRace(qvtest::raceNumbered(id)));
        // Grade 0 is the lowest bound there is, and record 0's grade of 10 would pass it, so the
        // refusal can come only from the id.
        EXPECT_FALSE(raceGradeAtLeast(qvtest::raceNumbered(id), 0));
        // Here an invalid id answers yes, unlike in the tests above: with no race to ask about,
        // fillies are kept out.
        EXPECT_EQ(raceFinderSkipsFillies(qvtest::raceNumbered(id)), 1u);
        EXPECT_EQ(raceEntryFee(qvtest::raceNumbered(id)), 0u);
        // Kind 4 is also the answer for a valid race outside the lists of special ids, such as
        // 775.
        EXPECT_EQ(raceRightKind(qvtest::raceNumbered(id)), 4u);
        EXPECT_EQ(gradedRaceRegion(qvtest::raceNumbered(id)), 0u);
        EXPECT_EQ(raceHorseClass(qvtest::raceNumbered(id)), 0u);
    }
    EXPECT_TRUE(isG1Race(qvtest::raceNumbered(0)));
    EXPECT_EQ(gradedRaceRegion(qvtest::raceNumbered(0)), 2u);
}

// A loop over many races reads the records through one view: the same bytes as each record's
// own lookup once the table is loaded, a zero record for every race before.
TEST_F(RaceData, TheRecordViewReadsEachRaceRecord) {
    // Both ends of the id range are included. Race 0 gets no fixture below, so it also covers a
    // record that no test value was written to.
    const std::array<RaceId, 4> raceIds = {qvtest::raceNumbered(0), qvtest::raceNumbered(1), qvtest::raceNumbered(700),
                                           qvtest::raceNumbered(1561)};
    {
        // This view ends with its block and a new one is made after the load, so nothing here
        // relies on a view that outlives a change of the table.
        const RaceRecordView unloaded;
        for (const RaceId id : raceIds) {
            const std::uint8_t* record = unloaded.record(id);
            EXPECT_TRUE(std::all_of(record, record + kRaceRecordSize, [](std::uint8_t b) { return b == 0; })) << id;
        }
    }
    std::vector<kit::RaceDataFixture> races(3);
    races[0].id = 1;
    races[0].grade = kGradeG2;
    races[1].id = 700;
    races[1].grade = kGradeMaiden;
    races[1].track = 12;
    races[2].id = 1561;
    races[2].grade = kGradeG1;
    load(races);
    const RaceRecordView loaded;
    // These are pointers, so the view must lead to the very record in the block; a copy with equal
    // bytes would fail.
    for (const RaceId id : raceIds) EXPECT_EQ(loaded.record(id), raceRecord(id)) << id;
    EXPECT_EQ(race_fields::Grade::get(loaded.record(raceIds[3])), kGradeG1);
}

TEST_F(RaceData, PrizesByClassAndPlace) {
    // Prizes are listed by place counted from 0, the winner. Five places are paid, and the sixth
    // column checks that place 5 gets nothing.
    struct Case {
        std::uint32_t prizeClass;
        std::uint32_t prizes[6];
    };
    // Class 62 is the last that pays. Classes 63 and 64 lie past it and must give 0 at each place.
    const Case cases[] = {
        {0, {500, 200, 130, 80, 50, 0}},
        {19, {2450, 980, 610, 370, 250, 0}},
        {62, {30000, 12000, 7500, 4500, 3000, 0}},
        {63, {0, 0, 0, 0, 0, 0}},
        {64, {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        for (std::uint32_t place = 0; place < 6; ++place) {
            EXPECT_EQ(racePrizeOfClass(c.prizeClass, place), c.prizes[place])
                << "class " << c.prizeClass << " place " << place;
        }
        EXPECT_EQ(racePrizeOfClass(c.prizeClass, 15), 0u);
    }
    kit::RaceDataFixture race;
    race.id = 7;
    // Class 0 is a real prize class worth 500 to the winner, not a mark for a race without prizes.
    race.prizeClass = 0;
    load({race});
    EXPECT_EQ(racePrize(qvtest::raceNumbered(7), 0), 500u);
    EXPECT_EQ(racePrize(qvtest::raceNumbered(7), 2), 130u);
    EXPECT_EQ(racePrize(qvtest::raceNumbered(7), 5), 0u);
}

TEST_F(RaceData, EntryFees) {
    struct Case {
        std::uint32_t id;
        std::uint32_t grade;
        std::uint32_t age;
        std::uint32_t fee;
    };
    // Grade and age condition set most fees, but some ids have their own. Races 12 and 1184 are
    // both ＧⅠ with age condition 1, yet cost 40 and 30; races 5 and 20 are both maiden races with
    // age condition 0, yet cost 3 and 1.
    const Case cases[] = {
        {10, kGradeG3, 2, 5},  {11, kGradeG1, 0, 10}, {12, kGradeG1, 1, 40}, {1184, kGradeG1, 1, 30},
        {858, kGradeG1, 1, 30}, {13, kGradeG1, 2, 30}, {14, kGradeG1, 3, 30}, {15, kGradeG2, 0, 5},
        {16, kGradeG2, 2, 10}, {17, kGrade1600, 2, 3}, {18, kGradeOpen, 2, 3}, {19, kGrade500Special, 2, 3},
        {5, kGradeMaiden, 0, 3}, {20, kGradeMaiden, 0, 1}, {21, kGrade900Special, 2, 1},
    };
    // The cases share one file, so each needs its own id: two with the same id would compete for
    // one record.
    std::vector<kit::RaceDataFixture> races;
    for (const Case& c : cases) {
        kit::RaceDataFixture race;
        race.id = c.id;
        race.grade = c.grade;
        race.ageCondition = c.age;
        races.push_back(race);
    }
    load(races);
    for (const Case& c : cases) EXPECT_EQ(raceEntryFee(qvtest::raceNumbered(c.id)), c.fee) << "race " << c.id;
}

TEST_F(RaceData, ClassesSpecialsAndRegions) {
    // These arrays are indexed by grade. Grades 2 and 3 share class 2, and grades 4 and 5 share
    // class 3; in each pair the higher grade is the special race.
    const std::uint32_t classes[] = {0, 1, 2, 2, 3, 3, 4, 5, 6, 7, 8, 0};
    // Horse classes stop at 6: grades 7 to 10 are four race classes but one horse class.
    const std::uint32_t horseClasses[] = {0, 2, 3, 3, 4, 4, 5, 6, 6, 6, 6, 0};
    const bool special[] = {false, false, false, true, false, true, true, true, true, true, true};
    std::vector<kit::RaceDataFixture> races;
    for (std::uint32_t grade = 0; grade <= 10; ++grade) {
        EXPECT_EQ(raceClassOfGrade(grade), classes[grade]);
        EXPECT_EQ(horseClassOfGrade(grade), horseClasses[grade]);
        kit::RaceDataFixture race;
        race.id = 100 + grade;
        race.grade = grade;
        races.push_back(race);
    }
    // Grade 11 is one past ＧⅠ and falls back to class 0.
    EXPECT_EQ(raceClassOfGrade(11), 0u);
    // Graded races at the edges of the track ranges, and one below ＧⅢ.
    const std::uint32_t tracks[] = {9, 10, 27, 28, 46, 47, 48, 60};
    for (std::uint32_t i = 0; i < 8; ++i) {
        kit::RaceDataFixture race;
        race.id = 200 + i;
        // The grade cycles through ＧⅢ, ＧⅡ and ＧⅠ, so the regions are checked with each of them:
        // track 27 gets a ＧⅠ and track 28 a ＧⅢ.
        race.grade = kGradeG3 + i % 3;
        race.track = tracks[i];
        races.push_back(race);
    }
    kit::RaceDataFixture open;
    open.id = 300;
    open.grade = kGradeOpen;
    // Track 50 is inside region 2, so only the grade can make this race's region 0.
    open.track = 50;
    races.push_back(open);
    load(races);
    for (std::uint32_t grade = 0; grade <= 10; ++grade) {
        EXPECT_EQ(isSpecialRace(qvtest::raceNumbered(100 + grade)), special[grade]) << grade;
        EXPECT_EQ(raceClass(qvtest::raceNumbered(100 + grade)), classes[grade]);
    }
    // Region 1 runs from track 10 to 46 and region 2 from 48 to 60; tracks 9 and 47 belong to
    // neither.
    const std::uint32_t regions[] = {0, 1, 1, 1, 1, 0, 2, 2};
    for (std::uint32_t i = 0; i < 8; ++i)
        EXPECT_EQ(gradedRaceRegion(qvtest::raceNumbered(200 + i)), regions[i]) << tracks[i];
    EXPECT_EQ(gradedRaceRegion(qvtest::raceNumbered(300)), 0u);
    // Region 1 is split in two between tracks 27 and 28: race 202 on track 27 is the last on the
    // USA side, race 203 on track 28 the first on the Europe side.
    EXPECT_TRUE(isUsaGradedRace(qvtest::raceNumbered(201)));
    EXPECT_TRUE(isUsaGradedRace(qvtest::raceNumbered(202)));
    EXPECT_FALSE(isUsaGradedRace(qvtest::raceNumbered(203)));
    EXPECT_TRUE(isEuropeGradedRace(qvtest::raceNumbered(203)));
    EXPECT_TRUE(isEuropeGradedRace(qvtest::raceNumbered(204)));
    EXPECT_FALSE(isEuropeGradedRace(qvtest::raceNumbered(205)));
}

TEST_F(RaceData, RightKindsAndAlternateScenes) {
    // No table is loaded in this test, so the kinds and scenes must follow from the id alone.
    for (std::uint32_t id : {774u, 905u, 1224u}) EXPECT_EQ(raceRightKind(qvtest::raceNumbered(id)), 0u);
    for (std::uint32_t id : {761u, 890u, 1184u}) EXPECT_EQ(raceRightKind(qvtest::raceNumbered(id)), 1u);
    EXPECT_EQ(raceRightKind(qvtest::raceNumbered(858)), 2u);
    for (std::uint32_t id : {1000u, 1280u, 1357u}) EXPECT_EQ(raceRightKind(qvtest::raceNumbered(id)), 3u);
    EXPECT_EQ(raceRightKind(qvtest::raceNumbered(775)), 4u);
    for (std::uint32_t id : {1489u, 1493u, 1494u, 1496u, 1498u, 1504u})
        EXPECT_TRUE(isAlternateSceneRace(qvtest::raceNumbered(id)));
    // Race 1502 lies between ids that do count, which shows that the scenes go by a list of ids
    // and not by a range.
    for (std::uint32_t id : {1488u, 1502u, 0u, 1562u}) EXPECT_FALSE(isAlternateSceneRace(qvtest::raceNumbered(id)));
}

TEST_F(RaceData, PriorityRightsGoToTheRightPlaces) {
    ASSERT_TRUE(HorseTable::allocate());
    // All records are given their starting state first, so that the only class earnings in the
    // table are those set on the next line.
    for (std::uint32_t id = 0; id < kHorseIdCount; ++id) initHorseRecord(id);
    setHorseClassEarningsStored(3, 40);  // horse 4 has none
    std::vector<kit::RaceDataFixture> races;
    const std::uint32_t grades[] = {kGradeOpen, kGradeG3, kGradeG2, kGradeG1, kGrade1600};
    for (std::uint32_t i = 0; i < 5; ++i) {
        kit::RaceDataFixture race;
        race.id = 50 + i;
        race.grade = grades[i];
        race.priorityRight = 5;
        races.push_back(race);
    }
    // A ＧⅠ without a priority right: its grade would reward four places, but there is no right to
    // hand out.
    kit::RaceDataFixture none;
    none.id = 60;
    none.grade = kGradeG1;
    races.push_back(none);
    load(races);
    // The number of leading places that earn the right, in the order of the grades above. For the
    // ＧⅡ, race 52, places 0 to 2 give right 5 and place 3 gives 0.
    const std::uint32_t places[] = {2, 3, 3, 4, 2};
    for (std::uint32_t i = 0; i < 5; ++i) {
        for (std::uint32_t place = 0; place < 6; ++place) {
            EXPECT_EQ(priorityRightOfPlace(qvtest::raceNumbered(50 + i), place, 3), place < places[i] ? 5u : 0u)
                << "grade " << grades[i] << " place " << place;
        }
    }
    EXPECT_EQ(priorityRightOfPlace(qvtest::raceNumbered(53), 0, 4), 0u);  // no class earnings, even as the winner
    EXPECT_EQ(priorityRightOfPlace(qvtest::raceNumbered(53), 0, kNoHorse), 5u);  // no horse to ask
    EXPECT_EQ(priorityRightOfPlace(qvtest::raceNumbered(60), 0, 3), 0u);
    EXPECT_EQ(priorityRightOfPlace(kNoRace, 0, 3), 0u);
    // Rights run from 1 to 7. Both 0, meaning no right, and 8 have no target race and answer
    // 0xFFFF.
    EXPECT_EQ(priorityRightTargetName(1), 887u);
    EXPECT_EQ(priorityRightTargetName(7), 1197u);
    EXPECT_EQ(priorityRightTargetName(0), 0xFFFFu);
    EXPECT_EQ(priorityRightTargetName(8), 0xFFFFu);
}

// The distance field holds 0-31 but the table has 28 entries.
TEST_F(RaceData, DistancesBeyondTheTableReadTheFirstEntry) {
    EXPECT_EQ(distanceOfIndex(0), 1000u);
    EXPECT_EQ(distanceOfIndex(27), 4000u);
    for (std::uint32_t index : {28u, 31u, 0xFFFFFFFFu}) EXPECT_EQ(distanceOfIndex(index), 1000u);
    EXPECT_EQ(distanceIndexOfMetres(2400), 17u);
    // A distance missing from the table gives 28, one past the last index. Turned back into metres
    // that would read as 1000, so a caller has to check for it first.
    EXPECT_EQ(distanceIndexOfMetres(2450), 28u);
}

TEST_F(RaceData, TheLoaderReadsExactlyTheTable) {
    // That is 1563 records of 8 bytes: ids 0 to 1561 and one more record after them.
    EXPECT_EQ(kit::raceDataFileImage({}).size(), 12'504u);
    // Missing: the block stays as it was.
    ASSERT_EQ(RaceDataMem.allocate(kRaceDataMemSize), 1);
    // A marker in the block: it survives only if the loader leaves the block alone when it has no
    // acceptable file.
    RaceDataMem.data()[10] = 0x5A;
    EXPECT_EQ(loadRaceData(), TableLoad::Missing);
    EXPECT_EQ(RaceDataMem.data()[10], 0x5A);

    std::vector<std::uint8_t> image = kit::raceDataFileImage({});
    // One byte too many is refused, and further down one byte too few, so the size must match
    // exactly.
    image.push_back(0);
    write("RCDATA.QVL", image);
    EXPECT_EQ(loadRaceData(), TableLoad::Refused);
    image.resize(12'503);
    write("RCDATA.QVL", image);
    EXPECT_EQ(loadRaceData(), TableLoad::Refused);
    EXPECT_EQ(RaceDataMem.data()[10], 0x5A);
}

TEST_F(RaceData, AFileWithADistanceOrTrackBeyondItsTableIsRefused) {
    // Refused whole: the block keeps what it held, though the file had the table's size.
    ASSERT_EQ(RaceDataMem.allocate(kRaceDataMemSize), 1);
    RaceDataMem.data()[10] = 0x5A;
    kit::RaceDataFixture bad;
    // The bad record is the last valid one, so a check that stopped early would let the file
    // through.
    bad.id = 1561;
    // The first index past the table; it still fits the field, so only the loader's check can
    // catch it.
    bad.distanceIndex = 28;
    write("RCDATA.QVL", kit::raceDataFileImage({bad}));
    EXPECT_EQ(loadRaceData(), TableLoad::Refused);
    // Back to the last valid index, so that the track alone is at fault in the next file. Track 60
    // is the last one accepted.
    bad.distanceIndex = 27;
    bad.track = 61;
    write("RCDATA.QVL", kit::raceDataFileImage({bad}));
    EXPECT_EQ(loadRaceData(), TableLoad::Refused);
    EXPECT_EQ(RaceDataMem.data()[10], 0x5A);
    // The record beyond the last id is never read, so it is not judged.
    bad.id = 1562;
    // Track 61 is still set as well, so this record breaks both limits and the file must load all
    // the same.
    bad.distanceIndex = 31;
    write("RCDATA.QVL", kit::raceDataFileImage({bad}));
    EXPECT_EQ(loadRaceData(), TableLoad::Loaded);
}

// A race table whose race g has grade g (0-10), and race 0 a ＧⅠ as well as race 10.
class RaceGradeColourTest : public testing::Test {
protected:
    void SetUp() override {
        // This fixture does not free the blocks beforehand as ProgrammeTest does, so it first
        // makes sure that it is not taking over a table in use.
        ASSERT_FALSE(RaceDataMem.isAllocated());
        ASSERT_EQ(RaceDataMem.allocate(kRaceDataMemSize), 1);
        // Races without a grade of their own, such as 11 and 1561, must read as grade 0, so the
        // block is cleared before the grades go in.
        std::memset(RaceDataMem.data(), 0, kRaceDataMemSize);
        for (std::uint32_t grade = 0; grade <= 10; ++grade) setGrade(grade, grade);
        // This must follow the loop, which gives race 0 grade 0. As a ＧⅠ, race 0 has a colour of
        // its own, so an invalid id that fell back to it would be noticed.
        setGrade(0, 10);
    }
    void TearDown() override { RaceDataMem.free(); }

    static void setGrade(std::uint32_t race, std::uint32_t grade) {
        // Records are 8 bytes long, and the grade takes the four bits of the mask, enough for 0 to
        // 15; the other bits of the record stay as they are.
        Field32<2, 0x00007800u>::set(RaceDataMem.data() + 8 * race, grade);
    }
};

TEST_F(RaceGradeColourTest, GradedRacesHaveTheirColours) {
    //                                  grade: 0 (race 0 is a ＧⅠ here), 1 .. 7, ＧⅢ, ＧⅡ, ＧⅠ
    const std::uint16_t want[11] = {0x1979, 0x0421, 0x0421, 0x0421, 0x0421, 0x0421,
                                    0x0421, 0x0421, 0x0DA4, 0x6800, 0x1979};
    for (std::uint32_t race = 0; race <= 10; ++race) {
        EXPECT_EQ(raceGradeColour(qvtest::raceNumbered(race)), want[race]) << race;
    }
    // Race 11 is a valid race of grade 0. Since race 0 was made a ＧⅠ, this is where the colour of
    // grade 0 gets checked.
    EXPECT_EQ(raceGradeColour(qvtest::raceNumbered(11)), 0x0421);
}

TEST_F(RaceGradeColourTest, AnInvalidRaceIsNotReadAsRaceZero) {
    // The last valid id has an empty record and so the plain colour; the invalid ids after it must
    // give the same, not race 0's 0x1979.
    EXPECT_EQ(raceGradeColour(qvtest::raceNumbered(1561)), 0x0421);
    EXPECT_EQ(raceGradeColour(kNoRace), 0x0421);
    EXPECT_EQ(raceGradeColour(qvtest::raceNumbered(0xFFFF)), 0x0421);
}

}  // namespace
}  // namespace qv::test
