// Racetracks and their conditions, the reference times, and the race names.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/BitFields.h"
#include "game/world/GameState.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceNames.h"
#include "programme/world/RaceTracks.h"
#include "programme/world/RecordTimes.h"
#include "tests/programme/ProgrammeFixture.h"
#include "tests/support/RaceIds.h"

namespace qv::test {
namespace {

using namespace plat::literals;

// Feeds the track loaders file images laid out by the kit, so a test covers the file format as
// well as the lookups. Tests of lookups call loadTracks first; the tests of the loaders write
// files of their own.
class RaceTracks : public ProgrammeTest {
protected:
    // A failed ASSERT leaves just this helper, so the calling test would run on with half the
    // tables. Names are given to ids 0, 4 and 60, both ends of the table and one between; the
    // other ids keep an empty name.
    void loadTracks() {
        std::vector<std::string> names(61);
        names[0] = "京都"_sj;
        names[4] = "東京"_sj;
        names[60] = "門別"_sj;
        write("RcTkName.qvl", kit::trackNameFileImage(names));
        ASSERT_EQ(loadTrackNames(), TableLoad::Loaded);
        kit::TrackFixture tokyo;
        tokyo.id = 4;
        // Bit n of a mask stands for distance index n: bits 17 and 27 are what trackHasCourse
        // finds on surface 0, and bit 7 of the dirt mask answers for surface 1.
        tokyo.turfCourses = (1u << 17) | (1u << 27);
        tokyo.dirtCourses = 1u << 7;
        tokyo.conditionGroup = 0;
        kit::TrackFixture canada;
        canada.id = 30;
        canada.conditionGroup = 15;
        kit::TrackFixture dubai;
        dubai.id = 46;
        dubai.dirtCourses = 1u << 13;
        dubai.conditionGroup = 14;
        // Record 0 gets group 9 rather than 0 so that a fallback to it shows: the bad id 61 then
        // gives group 9 and country 7, where a plain zero would give country 0.
        kit::TrackFixture first;
        first.id = 0;
        first.conditionGroup = 9;
        write("RcTkData.qvl", kit::trackDataFileImage({first, tokyo, canada, dubai}));
        ASSERT_EQ(loadTrackData(), TableLoad::Loaded);
    }
};

TEST_F(RaceTracks, NamesCoursesAndCountries) {
    loadTracks();
    EXPECT_STREQ(trackName(4), "東京"_sj);
    EXPECT_STREQ(trackName(60), "門別"_sj);
    // Id 61 is one past the last name, id 1 is in range but blank. Both must give an empty text
    // and not a null pointer, which EXPECT_STREQ would tell apart.
    EXPECT_STREQ(trackName(61), "");
    EXPECT_STREQ(trackName(1), "");
    EXPECT_TRUE(trackHasCourse(4, 0, 17));
    EXPECT_TRUE(trackHasCourse(4, 0, 27));
    EXPECT_TRUE(trackHasCourse(4, 1, 7));
    EXPECT_FALSE(trackHasCourse(4, 1, 17));
    EXPECT_FALSE(trackHasCourse(4, 0, 28));  // beyond the distance table, whatever the mask
    EXPECT_FALSE(trackHasCourse(4, 2, 7));
    EXPECT_FALSE(trackHasCourse(61, 0, 17));
    EXPECT_EQ(trackCountry(4), 0u);
    EXPECT_EQ(trackCountry(30), 2u);   // group 15: Canada
    EXPECT_EQ(trackCountry(46), 10u);  // Dubai
    EXPECT_EQ(trackCountry(61), 7u);   // record 0's group 9: France
    EXPECT_EQ(trackConditionGroup(61), 9u);
}

TEST_F(RaceTracks, InvalidTracksHaveFineWeatherAndGoodGoing) {
    loadTracks();
    // Every group and day gets non-zero conditions first, so the zeros read for track 61 cannot
    // come from unset memory. Group 9 of record 0 is filled too: a fallback to that record, as
    // trackCountry makes, would read weather 2 here.
    for (std::uint32_t day = 0; day < 3; ++day) {
        for (std::uint32_t group = 0; group < 16; ++group) {
            setGroupWeather(group, day, 2);
            setGroupTurfGoing(group, day, 3);
            setGroupDirtGoing(group, day, 1);
        }
    }
    EXPECT_EQ(trackWeather(4, 1), 2u);
    EXPECT_EQ(trackGoing(4, 1, 0), 3u);
    EXPECT_EQ(trackGoing(4, 1, 1), 1u);
    EXPECT_EQ(trackGoing(4, 1, 2), 0u);
    EXPECT_EQ(trackWeather(61, 1), 0u);
    EXPECT_EQ(trackGoing(61, 1, 0), 0u);
    EXPECT_EQ(trackGoing(0xFFFF, 1, 1), 0u);
}

// The size word of the name file is outside input: it must be the file's size and leave room
// for the offsets; offsets past the texts read an empty, terminated text.
TEST_F(RaceTracks, NameFileSizeIsCheckedAndTextsTerminated) {
    // The literal on a line of its own: Clang 14 crashes on it inside the braced list.
    const char* const kyoto = "京都"_sj;
    // The image is a 4-byte size, 61 two-byte offsets and then the texts, so the header ends at 4
    // + 61 * 2 = 126. At first just the size word is spoiled, which leaves nothing else to cause
    // the refusal.
    std::vector<std::uint8_t> image = kit::trackNameFileImage({kyoto});
    std::vector<std::uint8_t> bad = image;
    storeLittle<std::uint32_t>(bad.data(), 10);  // below the header: would wrap unsigned
    write("RcTkName.qvl", bad);
    EXPECT_EQ(loadTrackNames(), TableLoad::Refused);
    storeLittle<std::uint32_t>(bad.data(), static_cast<std::uint32_t>(image.size() + 100));
    write("RcTkName.qvl", bad);
    EXPECT_EQ(loadTrackNames(), TableLoad::Refused);
    EXPECT_FALSE(trackNameTextBlock.isAllocated());

    // The last text has no terminator of its own and one offset points past the end.
    bad = image;
    bad.back() = 'X';
    // The offset of name 7 lies at byte 4 + 2 * 7 = 18.
    storeLittle<std::uint16_t>(bad.data() + 4 + 2 * 7, 0xFFFF);
    write("RcTkName.qvl", bad);
    ASSERT_EQ(loadTrackNames(), TableLoad::Loaded);
    EXPECT_EQ(std::strlen(trackName(0)), 4u + 1u);  // 京都 then the X, terminated by the kit
    EXPECT_STREQ(trackName(7), "");

    // A header-only file is a table of empty names.
    std::vector<std::uint8_t> empty(126, 0);
    // The smallest size that passes: exactly the header, with no text bytes behind it.
    storeLittle<std::uint32_t>(empty.data(), 126);
    write("RcTkName.qvl", empty);
    ASSERT_EQ(loadTrackNames(), TableLoad::Loaded);
    EXPECT_STREQ(trackName(0), "");
}

TEST_F(RaceTracks, LoadersReadExactSizesAndMissingFilesChangeNothing) {
    EXPECT_EQ(kit::trackDataFileImage({}).size(), 620u);
    // No load has succeeded yet, so the memory is allocated by hand. Byte 8 of record 0 is its
    // condition group; the 5 put there must outlive both the missing file and the short one.
    ASSERT_EQ(RaceTrackMem.allocate(kRaceTrackMemSize), 1);
    RaceTrackMem.data()[8] = 5;
    EXPECT_EQ(loadTrackData(), TableLoad::Missing);
    EXPECT_EQ(loadTrackNames(), TableLoad::Missing);
    EXPECT_EQ(trackConditionGroup(0), 5u);
    std::vector<std::uint8_t> image = kit::trackDataFileImage({});
    // One byte less than the 620 of a whole image is enough for a refusal, and it must come before
    // the table is touched.
    image.pop_back();
    write("RcTkData.qvl", image);
    EXPECT_EQ(loadTrackData(), TableLoad::Refused);
    EXPECT_EQ(trackConditionGroup(0), 5u);
}

TEST(RecordTimes, TableAndSplits) {
    std::uint8_t out[3] = {9, 9, 9};
    EXPECT_EQ(recordTime(0, 0, 0, out), 535u);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 53);
    EXPECT_EQ(out[2], 5);
    EXPECT_EQ(recordTime(0, 0, 13, out), 1120u);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], 52);
    EXPECT_EQ(out[2], 0);
    EXPECT_EQ(recordTime(2, 1, 13, nullptr), 1170u);
    EXPECT_EQ(recordTime(2, 0, 27, nullptr), 2600u);
    EXPECT_EQ(recordTime(1, 1, 1, nullptr), 618u);
    // No time: 0xFFFF, split like any number.
    EXPECT_EQ(recordTime(0, 0, 1, out), 0xFFFFu);
    // 65535 tenths are 6553.5 seconds; 109 minutes take 6540 of them, which leaves 13 seconds and
    // 5 tenths.
    EXPECT_EQ(out[0], 109);
    EXPECT_EQ(out[1], 13);
    EXPECT_EQ(out[2], 5);
}

TEST(RecordTimes, OutOfRangeGivesTheFirstEntryAndWritesNothing) {
    struct Case {
        std::int32_t region;
        std::uint32_t surface;
        std::uint32_t distance;
    };
    // Each case breaks one bound: region above and below, surface, distance. The sevens show that
    // the splits of the fallback time 535 are not written, so a caller keeps what its buffer held.
    for (const Case& c : {Case{3, 0, 0}, Case{0, 2, 5}, Case{0, 0, 28}, Case{-1, 0, 0}}) {
        std::uint8_t out[3] = {7, 7, 7};
        EXPECT_EQ(recordTime(c.region, c.surface, c.distance, out), 535u);
        EXPECT_EQ(out[0], 7);
        EXPECT_EQ(out[1], 7);
        EXPECT_EQ(out[2], 7);
    }
}

// The path runs from track to condition group to country to row of the time table: track 30 has
// group 15, so country 2 and row 1; track 46 has group 14, so country 10 and row 2.
TEST_F(RaceTracks, ReferenceTimeOfATrackFollowsItsCountry) {
    loadTracks();
    EXPECT_EQ(recordTimeOfTrack(4, 0, 17, nullptr), 1368u);   // Japan
    EXPECT_EQ(recordTimeOfTrack(30, 0, 17, nullptr), 1440u);  // Canada: the USA row
    EXPECT_EQ(recordTimeOfTrack(46, 1, 13, nullptr), 1170u);  // Dubai: dirt 2000 only
    EXPECT_EQ(recordTimeOfTrack(46, 1, 7, nullptr), 0xFFFFu);
}

class RaceNames : public ProgrammeTest {};

TEST_F(RaceNames, ShortAndLongNamesAndInvalidIds) {
    std::vector<kit::RaceNameText> names(3);
    names[0] = {"有馬"_sj.c_str(), "有馬記念"_sj.c_str()};
    names[2] = {"有馬"_sj.c_str(), "グランプリ"_sj.c_str()};
    write("RCNAME.QVL", kit::raceNameFileImage(names));
    ASSERT_EQ(loadRaceNames(), TableLoad::Loaded);
    EXPECT_STREQ(raceShortName(0), "有馬"_sj);
    EXPECT_STREQ(raceLongName(0), "有馬記念"_sj);
    // Id 1462 is one past the last name and falls back to name 0, unlike a bad track id, whose
    // name is empty. Id 1461 is still in range and reads its own blank name.
    EXPECT_STREQ(raceLongName(1462), "有馬記念"_sj);
    EXPECT_STREQ(raceShortName(5000), raceShortName(0));
    EXPECT_EQ(raceShortName(2), raceShortName(0));  // equal offsets, the same text
    EXPECT_STREQ(raceLongName(2), "グランプリ"_sj);
    EXPECT_STREQ(raceLongName(1), "");
    EXPECT_STREQ(raceLongName(1461), "");
}

TEST_F(RaceNames, SizeWordIsCheckedAndTextsTerminated) {
    // The literals on lines of their own: Clang 14 crashes on them inside the braced list.
    const char* const shortName = "Ａ"_sj;
    const char* const longName = "ＡＢ"_sj;
    const std::vector<std::uint8_t> image = kit::raceNameFileImage({{shortName, longName}});
    std::vector<std::uint8_t> bad = image;
    // With 1462 ids at four bytes each, the header takes 4 + 1462 * 4 = 5852 bytes, so a size of
    // 5000 ends inside the offsets.
    storeLittle<std::uint32_t>(bad.data(), 5000);  // below the header
    write("RCNAME.QVL", bad);
    EXPECT_EQ(loadRaceNames(), TableLoad::Refused);
    storeLittle<std::uint32_t>(bad.data(), 0xFFFFFFFFu);
    write("RCNAME.QVL", bad);
    EXPECT_EQ(loadRaceNames(), TableLoad::Refused);
    write("RCNAME.QVL", std::vector<std::uint8_t>(100, 0));
    EXPECT_EQ(loadRaceNames(), TableLoad::Refused);
    EXPECT_FALSE(raceNameTextBlock.isAllocated());
    // With no texts loaded a name reads as empty, so callers need no check of their own.
    EXPECT_STREQ(raceLongName(0), "");

    bad = image;
    bad.back() = 'Z';  // the last text loses its terminator
    // An id has two offsets, the short name's and then the long name's. Id 9 starts at byte 4 + 4
    // * 9 = 40, so the word at 42 belongs to its long name.
    storeLittle<std::uint16_t>(bad.data() + 4 + 4 * 9 + 2, 0x7FFF);
    write("RCNAME.QVL", bad);
    ASSERT_EQ(loadRaceNames(), TableLoad::Loaded);
    // Two double-byte letters and the Z make five bytes; the terminator after them is added by the
    // loader.
    EXPECT_EQ(std::strlen(raceLongName(0)), 5u);
    EXPECT_STREQ(raceLongName(9), "");
    EXPECT_EQ(loadRaceNames(), TableLoad::Loaded);  // a second load replaces the texts
}

TEST_F(RaceNames, NamesOfRacesFollowTheirRecords) {
    std::vector<kit::RaceNameText> names(6);
    names[5] = {"桜花"_sj.c_str(), "桜花賞"_sj.c_str()};
    write("RCNAME.QVL", kit::raceNameFileImage(names));
    ASSERT_EQ(loadRaceNames(), TableLoad::Loaded);
    kit::RaceDataFixture race;
    race.id = 761;
    // The record links race 761 to name 5, so a lookup that used the race number as a name id
    // would miss the text.
    race.nameId = 5;
    write("RCDATA.QVL", kit::raceDataFileImage({race}));
    ASSERT_EQ(loadRaceData(), TableLoad::Loaded);
    EXPECT_STREQ(raceName(qvtest::raceNumbered(761)), "桜花賞"_sj);
    EXPECT_STREQ(raceShortNameOf(qvtest::raceNumbered(761)), "桜花"_sj);
    EXPECT_STREQ(raceName(kNoRace), raceLongName(0));
}

// The loop runs one past region 21 to show that region 22 gives 0 in both tables, as the largest
// number does below. Region 5, for one, gives country 7 and region group 2.
TEST(RegionTest, RegionToCountryAndGroup) {
    //                               region: 0  1  2  3  4  5  6  7  8 .. 21, 22
    const std::uint32_t country[23] = {0, 0, 1, 3, 4, 7, 8, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const std::uint32_t group[23] = {0, 0, 1, 2, 2, 2, 3, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (std::uint32_t region = 0; region < 23; ++region) {
        EXPECT_EQ(countryOfRegion(region), country[region]) << region;
        EXPECT_EQ(regionGroupOf(region), group[region]) << region;
    }
    EXPECT_EQ(countryOfRegion(0xFFFFFFFFu), 0u);
    EXPECT_EQ(regionGroupOf(0xFFFFFFFFu), 0u);
}

TEST(RegionTest, RecordTimeRows) {
    //                             Japan USA Can Ire UK Ita Ger Fra Aus NZ Dubai, 11
    const std::uint32_t row[12] = {0, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 0};
    // Country 11 is one past the last and takes row 0, not the row 2 of its neighbour 10.
    for (std::uint32_t country = 0; country < 12; ++country) {
        EXPECT_EQ(recordTimeRow(country), row[country]) << country;
    }
}

TEST(RegionTest, ConditionGroups) {
    //                                 group: 0  1  2  3  4  5  6  7  8  9  10 11 12 13 14  15, 16
    const std::uint32_t country[17] = {0, 0, 0, 0, 0, 0, 4, 4, 3, 7, 1, 1, 1, 1, 10, 2, 2};
    const std::uint32_t ageGroup[17] = {0, 0, 0, 0, 0, 0, 2, 2, 2, 2, 1, 1, 1, 1, 2, 0, 0};
    // Group 16 is out of range and answers like group 15, country 2 and age class 0, not like
    // group 0, whose country is 0.
    for (std::uint32_t g = 0; g < 17; ++g) {
        EXPECT_EQ(countryOfConditionGroup(g), country[g]) << g;
        EXPECT_EQ(ageGroupClass(g), ageGroup[g]) << g;
    }
}

}  // namespace
}  // namespace qv::test
