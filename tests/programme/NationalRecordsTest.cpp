// The national and course records: JPRECORD.QVL read at a new game, the entry of a track,
// distance and surface, record times, and the updates after a race (a tie keeps the holder, a
// course without a record is never set).
#include "programme/world/NationalRecords.h"

#include <gtest/gtest.h>

#include "platform/SjisLiteral.h"
#include "programme/world/RaceData.h"
#include "programme/world/RecordTimes.h"
#include "tests/game/SeasonFixture.h"
#include "tests/programme/ProgrammeFixture.h"
#include "world/HorseNames.h"

namespace qv::test {
namespace {

using namespace plat::literals;

// Tokyo (block 1) turf 2400 m: index 35; the Japanese record of the course: index 10.
constexpr std::uint32_t kTokyo2400 = 35;
constexpr std::uint32_t kJapan2400 = 10;

std::vector<std::uint8_t> recordImage() {
    return kit::nationalRecordFileImage({
        {kJapan2400, "ツバサスピード"_sj.c_str(), 12, 3},
        {kTokyo2400, "ツバサスピード"_sj.c_str(), 12, 3},
        {0, "サクラ"_sj.c_str(), 20, 2},
        {274, "ホシノキング"_sj.c_str(), 30, 3},
    });
}

using NationalRecordFileTest = ProgrammeTest;

TEST_F(NationalRecordFileTest, ANewGameReadsTheWholeFileAndRefusesAWrongSize) {
    EXPECT_EQ(loadNationalRecords(), TableLoad::Missing);
    write("JPRECORD.QVL", recordImage());
    ASSERT_EQ(loadNationalRecords(), TableLoad::Loaded);
    EXPECT_EQ(nationalRecordTime(kTokyo2400), 1368u + 12u);
    EXPECT_STREQ(nationalRecordHolderName(kTokyo2400), "ツバサスピード"_sj.c_str());
    EXPECT_TRUE(isRecordFromDataFile(kTokyo2400));
    EXPECT_EQ(nationalRecordTime(36), kNoRecordTime);

    std::vector<std::uint8_t> shorter = kit::nationalRecordFileImage({});
    shorter.pop_back();
    write("JPRECORD.QVL", shorter);
    EXPECT_EQ(loadNationalRecords(), TableLoad::Refused);
    EXPECT_EQ(nationalRecordTime(kTokyo2400), 1380u);  // the block as it was
}

class NationalRecordsTest : public SeasonWorldTest {
protected:
    void SetUp() override {
        SeasonWorldTest::SetUp();
        ASSERT_EQ(loadRaceTableBytes(recordImage(), JapanRecordDataMem, kJapanRecordDataMemSize), TableLoad::Loaded);
        allocateBlock(UserHorseNameMem, kUserHorseNameMemSize);
    }
    void TearDown() override {
        JapanRecordDataMem.free();
        UserHorseNameMem.free();
        SeasonWorldTest::TearDown();
    }
    // A racehorse named by two of the player's own name parts.
    static void namedHorse(std::uint32_t id, const char* first, const char* second) {
        makeHorse(id, 4, 0);
        setHorseNameId(id, 0, registerUserHorseName(first));
        setHorseNameId(id, 1, registerUserHorseName(second));
    }
};

TEST_F(NationalRecordsTest, AnEntryIsFoundByBlockTrackDistanceAndSurface) {
    const struct {
        std::uint32_t track, metres, surface, index;
    } courses[] = {
        {4, 2400, 0, 35},      {4, 2400, 1, 49},      {0, 1000, 0, 75},    {1, 2400, 1, 274},
        {5, 1450, 0, 52},      {4, 1500, 1, 0xFFFF},  {4, 999, 0, 0xFFFF}, {10, 2400, 0, 0xFFFF},
        {48, 1600, 1, 0xFFFF}, {47, 2400, 0, 0xFFFF}, {4, 3600, 0, 40},    {4, 4000, 0, 0xFFFF},
    };
    for (const auto& c : courses) {
        EXPECT_EQ(courseRecordIndex(c.track, c.metres, c.surface), c.index)
            << "track " << c.track << " " << c.metres << " m surface " << c.surface;
    }
    EXPECT_EQ(recordIndexOf(0, 999, 0), 0xFFFFu);
    EXPECT_EQ(recordIndexOf(11, 1200, 0), 0xFFFFu);
    EXPECT_EQ(recordIndexOf(10, 2400, 1), 274u);
    EXPECT_EQ(recordCourseOfDistance(1450, 0), 2u);
    EXPECT_EQ(recordCourseOfDistance(1700, 1), 20u);
    EXPECT_FALSE(isRecordDistance(1450, 0));
    EXPECT_TRUE(isRecordDistance(1409, 0));
    EXPECT_FALSE(isRecordDistance(1500, 1));
    EXPECT_TRUE(isRecordDistance(2100, 1));
    // 東京, 中山, 京都, 阪神, 札幌, 函館, 新潟, 福島, 中京, 小倉 hold blocks 1-10.
    const std::uint32_t tracks[] = {4, 5, 0, 8, 2, 7, 6, 9, 3, 1};
    for (std::uint32_t b = 0; b < 10; ++b) EXPECT_EQ(recordBlockOfTrack(tracks[b]), b + 1) << tracks[b];
    EXPECT_EQ(recordBlockOfTrack(47), kNoRecordBlock);
    EXPECT_EQ(recordBlockOfTrack(61), kNoRecordBlock);
}

TEST_F(NationalRecordsTest, RecordTimesStandOnTheJapaneseReferenceTimes) {
    for (std::uint32_t course = 0; course < kNationalRecordCourses; ++course) {
        const std::uint32_t surface = course >= kFirstDirtRecordCourse ? 1 : 0;
        const std::uint32_t index = distanceIndexOfMetres(kRecordCourseMetres[course]);
        EXPECT_EQ(recordBaseTime(course, 0), recordTime(0, surface, index, nullptr)) << "course " << course;
    }
    EXPECT_EQ(recordBaseTime(54, 7), 884u + 7u);  // block 2, turf 1600 m
    EXPECT_EQ(recordBaseTime(275, 0), 1428u);     // an invalid index is the last course
    EXPECT_EQ(nationalRecordOffset(999), 20u);    // and reads entry 0
    EXPECT_STREQ(nationalRecordHolderName(999), "サクラ"_sj.c_str());
    EXPECT_TRUE(isRecordHolderOther(0));
    const struct {
        std::uint32_t index;
        bool isShort;
    } shortCourses[] = {{0, true},   {2, true},  {3, false},  {16, true}, {17, true},
                        {19, false}, {27, true}, {42, false}, {50, true}, {66, false}};
    for (const auto& c : shortCourses) EXPECT_EQ(isShortRecordCourse(c.index), c.isShort) << c.index;
}

TEST_F(NationalRecordsTest, AWinnerTakesARecordOnlyByBeatingIt) {
    namedHorse(5, "サクラ"_sj.c_str(), "ローズ"_sj.c_str());
    ASSERT_STREQ(horseName(5), "サクラローズ"_sj.c_str());
    // A tie keeps the holder, though it counts as a record time.
    EXPECT_EQ(updateCourseRecord(4, 2400, 0, 5, 12), 0u);
    EXPECT_TRUE(isJapanRecordTime(2400, 0, 12));
    EXPECT_FALSE(isJapanRecordTime(2400, 0, 13));
    EXPECT_STREQ(nationalRecordHolderName(kTokyo2400), "ツバサスピード"_sj.c_str());
    // A better time: the name, the kind and the offset.
    EXPECT_EQ(updateCourseRecord(4, 2400, 0, 5, 11), 1u);
    EXPECT_EQ(updateJapanRecord(2400, 0, 5, 11), 1u);
    for (const std::uint32_t index : {kTokyo2400, kJapan2400}) {
        EXPECT_STREQ(nationalRecordHolderName(index), "サクラローズ"_sj.c_str());
        EXPECT_EQ(nationalRecordTime(index), 1379u);
        EXPECT_TRUE(isRecordHolderOther(index));
    }
    // Holder kinds: the player's horse 0, the club's 1.
    namedHorse(6, "ミナト"_sj.c_str(), "ホクト"_sj.c_str());
    setHorseOwner(6, kPlayerOwner);
    EXPECT_EQ(updateRecordEntry(kTokyo2400, 6, 5), 1u);
    EXPECT_TRUE(isRecordHolderPlayers(kTokyo2400));
    setHorseOwner(6, kClubOwner);
    EXPECT_EQ(updateRecordEntry(kTokyo2400, 6, 4), 1u);
    EXPECT_TRUE(isRecordHolderClubs(kTokyo2400));
    EXPECT_EQ(nationalRecordOffset(kTokyo2400), 4u);
}

TEST_F(NationalRecordsTest, ACourseWithoutARecordAndInvalidArgumentsChangeNothing) {
    namedHorse(5, "サクラ"_sj.c_str(), "ローズ"_sj.c_str());
    const std::vector<std::uint8_t> before(JapanRecordDataMem.data(),
                                           JapanRecordDataMem.data() + kJapanRecordDataMemSize);
    // Tokyo turf 1600 m has no record: every offset counts as a record time, none takes it.
    EXPECT_TRUE(isJapanRecordTime(3000, 0, 255));
    EXPECT_EQ(updateCourseRecord(4, 1600, 0, 5, 0), 0u);
    EXPECT_EQ(updateJapanRecord(3000, 0, 5, 0), 0u);
    EXPECT_EQ(updateRecordEntry(275, 5, 0), 0u);
    EXPECT_EQ(updateRecordEntry(kTokyo2400, kNoHorse, 0), 0u);
    EXPECT_EQ(updateCourseRecord(48, 2400, 0, 5, 0), 0u);
    EXPECT_EQ(updateCourseRecord(4, 999, 0, 5, 0), 0u);
    EXPECT_FALSE(isJapanRecordTime(999, 0, 0));
    const std::vector<std::uint8_t> after(JapanRecordDataMem.data(),
                                          JapanRecordDataMem.data() + kJapanRecordDataMemSize);
    EXPECT_EQ(before, after);
}

}  // namespace
}  // namespace qv::test
