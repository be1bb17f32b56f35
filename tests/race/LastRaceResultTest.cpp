// The result of the race just run: margins from the gaps at the line, times against the
// course's reference, and the queries the after-race screens use.
#include "race/rules/LastRaceResult.h"

#include <gtest/gtest.h>

#include "platform/SjisLiteral.h"
#include "programme/world/NationalRecords.h"
#include "race/rules/RaceSimulator.h"
#include "tests/race/RaceFixture.h"

namespace qv::test {
namespace {

using namespace plat::literals;

TEST(MarginTest, GapsAtTheLineBecomeLengths) {
    const struct {
        std::uint32_t delta, code;
    } cases[] = {
        {0, 0},    {13, 0},   {14, 1},   {27, 1},   {28, 2},   {41, 2},   {42, 3},   {89, 3},
        {90, 4},   {134, 4},  {135, 5},  {179, 5},  {180, 6},  {224, 6},  {225, 7},  {270, 8},
        {315, 9},  {359, 9},  {360, 10}, {450, 11}, {540, 12}, {630, 13}, {719, 13}, {720, 13},
        {899, 13}, {900, 14}, {1079, 14}, {1080, 15}, {1260, 16}, {1440, 17}, {1620, 18}, {1799, 18},
        {1800, 19}, {60000, 19},
    };
    for (const auto& c : cases) EXPECT_EQ(marginOfGap(c.delta), c.code) << "gap " << c.delta;
    EXPECT_STREQ(marginName(13), "４馬身"_sj);
    EXPECT_STREQ(marginName(14), "５馬身"_sj);
    EXPECT_STREQ(marginName(18), "９馬身"_sj);
    EXPECT_STREQ(marginName(19), "大差"_sj);
    EXPECT_STREQ(marginName(20), "");
}

class LastRaceResultTest : public RaceTest {
protected:
    // A finished race of its own with the given times; its reference time.
    static std::uint32_t bookTimes(const std::vector<std::uint32_t>& times) {
        RaceConditions& race = ownRace(4, 0, 1600);
        ownField(race, spreadField(static_cast<std::uint32_t>(times.size())));
        LastRaceResult& result = lastRaceResult();
        result.initLastRaceResult(&standAloneRunnerTable());
        for (std::uint32_t p = 0; p < times.size(); ++p) {
            result.setResultRunnerAtPlace(p, p);
            result.setResultTimeAtPlace(p, times[p]);
        }
        return result.resultReferenceTime();
    }
    static std::vector<std::uint32_t> times(std::uint32_t n) {
        std::vector<std::uint32_t> t;
        for (std::uint32_t p = 0; p < n; ++p) t.push_back(lastRaceResult().resultTimeAtPlace(p));
        return t;
    }
};

TEST_F(LastRaceResultTest, AWinnerFasterThanTheReferenceIsBookedAtIt) {
    const std::uint32_t ref = bookTimes({0, 0, 0, 0, 0});
    ASSERT_GT(ref, 20u);
    bookTimes({ref - 12, ref - 10, ref - 10, ref + 3, ref + 30});
    lastRaceResult().normaliseResultTimes();
    EXPECT_EQ(times(5), (std::vector<std::uint32_t>{ref, ref + 2, ref + 2, ref + 15, ref + 42}));
}

TEST_F(LastRaceResultTest, ASlowTailIsPulledInAndKeepsItsOrder) {
    const std::uint32_t ref = bookTimes({0, 0, 0, 0, 0});
    const struct {
        std::vector<std::uint32_t> offsets, expected;
    } cases[] = {
        // The last runner 25.5 s back: 255 would read as "no result" in the history.
        {{0, 10, 20, 30, 255}, {0, 10, 20, 30, 254}},
        // Pulled in by 46: the places in front stay in order and are left alone.
        {{5, 10, 20, 290, 300}, {5, 10, 20, 244, 254}},
        // The whole tail is slow: each place comes in until one is behind the place in front.
        {{5, 260, 270, 280, 300}, {5, 214, 224, 234, 254}},
        // Even place 1 would pass the winner: the winner comes in by the same amount.
        {{250, 255, 256, 257, 300}, {204, 209, 210, 211, 254}},
        {{0, 1, 2, 3, 254}, {0, 1, 2, 3, 254}},
    };
    for (const auto& c : cases) {
        std::vector<std::uint32_t> t;
        for (std::uint32_t o : c.offsets) t.push_back(ref + o);
        bookTimes(t);
        lastRaceResult().normaliseResultTimes();
        std::vector<std::uint32_t> expected;
        for (std::uint32_t o : c.expected) expected.push_back(ref + o);
        EXPECT_EQ(times(5), expected) << "last " << c.offsets.back();
    }
}

TEST_F(LastRaceResultTest, QueriesOfTheFieldAndOfRunnersThatDidNotRun) {
    bookTimes({900, 901, 902, 903, 904});
    const LastRaceResult& result = lastRaceResult();
    EXPECT_EQ(result.resultPlaceOfRunner(3), 3u);
    EXPECT_EQ(result.resultPlaceOfRunner(9), 16u) << "a runner that did not run";
    EXPECT_FALSE(result.isResultIndexValid(5));
    EXPECT_EQ(result.resultRaceKey(), kNoRaceKey);
    EXPECT_EQ(result.resultRaceKind(), kNoRaceArea);
    EXPECT_EQ(result.resultHorseAtPlaceOf(0), kNoHorse) << "a field of its own has no horse ids";
    EXPECT_STREQ(result.resultRaceName(), "テスト");
}

TEST_F(LastRaceResultTest, RecordsAreTestedOnlyForCalendarRacesAtHomeTracks) {
    const RaceKey key = calendarRace(0, 2400, kGradeG1);
    ASSERT_NE(key, kNoRaceKey);
    ProgrammeRaceConditions& race = programmeRaceConditions();
    race.setRaceFromKey(key);
    ASSERT_LT(currentRaceTrack(), 10u);
    ProgrammeRunnerTable& table = programmeRunnerTable();
    setRunnerCount(5, &race);
    const std::vector<std::uint32_t> horses = racehorses(5);
    for (std::uint32_t i = 0; i < 5; ++i) table.placeProgrammeRunner(i, horses[i]);
    LastRaceResult& result = lastRaceResult();
    result.initLastRaceResult(&table);
    const std::uint32_t ref = result.resultReferenceTime();
    const std::uint32_t record = courseRecordIndex(currentRaceTrack(), 2400, 0);
    ASSERT_NE(record, kNoRecordIndex);
    ASSERT_GT(nationalRecordOffset(record), 0u) << "the kit's course record is slower than the reference";
    for (std::uint32_t p = 0; p < 5; ++p) {
        result.setResultRunnerAtPlace(p, p);
        result.setResultTimeAtPlace(p, ref + p);  // the reference itself: a new course record
    }
    result.normaliseResultTimes();
    EXPECT_EQ(result.resultCourseRecord(), 1u);
    EXPECT_TRUE(lastRaceHasCourseRecord());
    EXPECT_EQ(nationalRecordOffset(record), 0u) << "the winner holds it now";
    EXPECT_EQ(resultHorseAtPlace(0), horses[0]);

    // The same times in a race of its own test no record.
    ownRace(currentRaceTrack(), 0, 2400);
    ownField(standAloneRaceConditions(), spreadField(5));
    result.initLastRaceResult(&standAloneRunnerTable());
    result.normaliseResultTimes();
    EXPECT_EQ(result.resultCourseRecord(), 0u);
}

}  // namespace
}  // namespace qv::test
