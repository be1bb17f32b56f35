// The kit's racing calendar: its files load through the game's loaders and give the figures the
// code relies on; the checks of the kit catch a broken table; the printed calendar.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "RaceKeys.h"
#include "engine/BitFields.h"
#include "platform/SjisLiteral.h"
#include "programme/world/ClassicRaces.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceNames.h"
#include "programme/world/RaceOpenTable.h"
#include "programme/world/RacePriorities.h"
#include "programme/world/RaceTables.h"
#include "programme/world/RaceTracks.h"
#include "programme/world/ResultHistory.h"
#include "programme/world/WeeklyRaceSlots.h"
#include "tests/programme/ProgrammeFixture.h"
#include "tests/support/RaceIds.h"
#include "tests/support/TempFolder.h"
#include "tools/kit/RaceCalendar.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;
using namespace plat::literals;

// Parses the kit's data folder once per test process and hands the same calendar to each test that
// asks. The reference is const because the tests share the object: a test that wants to damage a
// calendar has to copy it first, as EachBrokenRuleIsNamed does. A read failure is reported in the
// test that makes the first call, and not again in the later ones.
const kit::RaceCalendar& sourceCalendar() {
    static const kit::RaceCalendar calendar = [] {
        kit::RaceCalendar read;
        std::string error;
        // EXPECT_TRUE and not ASSERT_TRUE, because a fatal assertion returns without a value and
        // this lambda must return a calendar. After a failed read the tests go on with whatever
        // was read so far.
        EXPECT_TRUE(kit::readRaceCalendar(std::string(QV_SOURCE_DIR) + "/data", read, error)) << error;
        return read;
    }();
    return calendar;
}

// Ties the kit's writers to the game's loaders: writeAll puts the generated files where
// loadRaceTables finds them, so it has to run before the tables are loaded. Tests that only look
// at the bytes of a file call image and need neither step.
class KitCalendar : public ProgrammeTest {
protected:
    // Every file of the race programme written from the kit's calendar into the test folder.
    void writeAll() {
        for (const std::string& name : kit::raceProgrammeFileNames()) {
            write(name.c_str(), kit::raceProgrammeFileImage(sourceCalendar(), name));
        }
    }
    // Builds the bytes anew from the calendar instead of reading the written file back, so a
    // comparison with a loaded block covers the writing, the disk and the loader together.
    std::vector<std::uint8_t> image(const char* name) { return kit::raceProgrammeFileImage(sourceCalendar(), name); }
    // Copies the block into a vector so that EXPECT_EQ compares length and content at once; a
    // block that is one byte too long fails as well.
    static std::vector<std::uint8_t> blockBytes(const MemoryBlock& block) {
        return std::vector<std::uint8_t>(block.data(), block.data() + block.size());
    }
};

TEST_F(KitCalendar, TheSourceKeepsEveryRule) {
    const std::vector<std::string> problems = kit::checkRaceCalendar(sourceCalendar());
    // ADD_FAILURE does not stop the test, so one run lists every broken rule of the source and not
    // just the first.
    for (const std::string& problem : problems) ADD_FAILURE() << problem;
}

TEST_F(KitCalendar, FilesHaveTheirExactSizesAndLoadWhole) {
    writeAll();
    EXPECT_EQ(image("RCDATA.QVL").size(), 12'504u);
    EXPECT_EQ(image("RcTkData.qvl").size(), 620u);
    EXPECT_EQ(image("RCOPEN.QVL").size(), 6'888u);
    EXPECT_EQ(image("RCPRIO.QVL").size(), 2'732u);
    EXPECT_EQ(image("RC3AGE.QVL").size(), 150u);
    EXPECT_EQ(image("RC3AGEHR.QVL").size(), 250u);
    // 4,416 bytes are 276 records of 16 bytes: eleven blocks of 25 courses make 275, and one spare
    // record follows. TheNationalRecordsCoverTheTracksCourses indexes the file by this layout.
    EXPECT_EQ(image("JPRECORD.QVL").size(), 4'416u);
    // Fatal, since the comparisons below read the memory blocks that this call fills.
    ASSERT_TRUE(loadRaceTables());
    // A new game's classic winners (its result history is the world's, tests/tools).
    ASSERT_EQ(resetClassicWinners(), TableLoad::Loaded);
    // What the loaders hold is the file, byte for byte.
    EXPECT_EQ(blockBytes(RaceDataMem), image("RCDATA.QVL"));
    EXPECT_EQ(blockBytes(RaceTrackMem), image("RcTkData.qvl"));
    EXPECT_EQ(blockBytes(RaceOpen), image("RCOPEN.QVL"));
    EXPECT_EQ(blockBytes(RacePriority), image("RCPRIO.QVL"));
    EXPECT_EQ(blockBytes(ThreeAgeGradeMem), image("RC3AGE.QVL"));
    EXPECT_EQ(blockBytes(ThreeAgeWinHorseMem), image("RC3AGEHR.QVL"));
    // The name files: the offsets and the texts, with the loader's own terminator.
    const std::vector<std::uint8_t> names = image("RCNAME.QVL");
    // The file opens with a little-endian 32-bit number that gives the length of the whole file,
    // these four bytes included.
    EXPECT_EQ(loadLittle<std::uint32_t>(names.data()), names.size());
    // The loader keeps the offsets and the texts in separate blocks and the length in neither, so
    // the file is put together again in its order: four bytes of length, the offsets, the texts.
    std::vector<std::uint8_t> rebuilt(4, 0);
    storeLittle<std::uint32_t>(rebuilt.data(), static_cast<std::uint32_t>(names.size()));
    const std::vector<std::uint8_t> offsets = blockBytes(RaceNameOffs);
    const std::vector<std::uint8_t> texts = blockBytes(raceNameTextBlock);
    rebuilt.insert(rebuilt.end(), offsets.begin(), offsets.end());
    // The last byte of the text block is the terminator the loader appends. It is not in the file,
    // so it is left off here; otherwise the rebuilt image would be one byte longer than the
    // original.
    rebuilt.insert(rebuilt.end(), texts.begin(), texts.end() - 1);
    EXPECT_EQ(rebuilt, names);
    const std::vector<std::uint8_t> trackNames = image("RcTkName.qvl");
    // Empties the vector of the race names and leaves four zero bytes for the length of the
    // track-name file, which is built the same way.
    rebuilt.assign(4, 0);
    storeLittle<std::uint32_t>(rebuilt.data(), static_cast<std::uint32_t>(trackNames.size()));
    const std::vector<std::uint8_t> trackOffsets = blockBytes(RaceTrackNameOffsMem);
    const std::vector<std::uint8_t> trackTexts = blockBytes(trackNameTextBlock);
    rebuilt.insert(rebuilt.end(), trackOffsets.begin(), trackOffsets.end());
    rebuilt.insert(rebuilt.end(), trackTexts.begin(), trackTexts.end() - 1);
    EXPECT_EQ(rebuilt, trackNames);
}

TEST_F(KitCalendar, ThePlanListsAreFilledExactly) {
    writeAll();
    ASSERT_TRUE(loadRaceTables());
    // The twelve fills add up to 622, the number of positions the second loop walks. A graded race
    // added to or dropped from the calendar changes its list's fill here and the 622 below.
    const std::uint32_t fills[12] = {20, 73, 47, 5, 33, 120, 46, 9, 64, 106, 79, 20};
    // The lists have to be built from the loaded tables before their fills and keys can be asked
    // for.
    EXPECT_EQ(buildRacePlanLists(), 0u);
    for (std::uint32_t list = 0; list < 12; ++list) EXPECT_EQ(racePlanListFill(list), fills[list]) << "list " << list;
    for (std::uint32_t position = 0; position < 622; ++position) {
        const RaceKey key = racePlanKeyAt(position);
        // Fatal, because the key is used to look up a race in the next checks, and that needs a
        // valid key.
        ASSERT_TRUE(isValidRaceKey(key)) << position;
        EXPECT_GE(raceGrade(raceOfKey(key)), kGradeG3);
        // The race list of the priorities names every graded race within its grade's band.
        EXPECT_NE(findPriorityRank(raceOfKey(key)), 622u);
    }
}

TEST_F(KitCalendar, TheCodesRacesStandWhereTheCodeLooks) {
    writeAll();
    ASSERT_TRUE(loadRaceTables());
    // Pairs a key, the place in the calendar where the code looks for a race, with the id that
    // race has in the calendar's rows. The two are independent: moving a row to another week
    // breaks the pair although the id stays the same.
    struct Pin {
        RaceKey key;
        std::uint32_t race;
    };
    // The order matters. The twenty home GI come first and OverseasCup, race 175, follows them
    // directly; the rank loop further down stops at 175. A home GI entered after that line would
    // escape the rank check, and a foreign race entered before it would have to meet the bound of
    // 20.
    const Pin pins[] = {{race_key::WinterDirt, 637},
                        {race_key::FilliesFirstLeg, 761},
                        {race_key::ColtsFirstLeg, 774},
                        {race_key::SpringShield, 822},
                        {race_key::ClassicMile, 858},
                        {race_key::SpringSprint, 876},
                        {race_key::FilliesSecondLeg, 890},
                        {race_key::ColtsSecondLeg, 905},
                        {race_key::SpringMile, 919},
                        {race_key::JulyGrandPrix, 1000},
                        {race_key::FilliesFinalLeg, 1184},
                        {race_key::AutumnShield, 1200},
                        {race_key::ColtsFinalLeg, 1224},
                        {race_key::MaresAutumn, 1242},
                        {race_key::AutumnMile, 1263},
                        {race_key::InternationalCup, 1280},
                        {race_key::JuvenileFillies, 1310},
                        {race_key::JuvenileColts, 1325},
                        {race_key::WinterSprint, 1341},
                        {race_key::DecemberGrandPrix, 1357},
                        {race_key::OverseasCup, 175},
                        {race_key::KentuckyDerby, 280},
                        {race_key::Preakness, 296},
                        {race_key::Belmont, 314},
                        {race_key::EpsomDerby, 105},
                        {race_key::KingGeorge, 131},
                        {race_key::Arc, 61},
                        {race_key::BreedersCupFillyAndMareTurf, 1539},
                        {race_key::BreedersCupSprint, 435},
                        {race_key::BreedersCupDistaff, 437},
                        {race_key::BreedersCupMile, 436},
                        {race_key::BreedersCupTurf, 434},
                        {race_key::BreedersCupClassic, 433},
                        {race_key::SankeiSportsFillies, 808},
                        {race_key::AobaSho, 828},
                        {race_key::UnicornStakes, 1135},
                        {race_key::AllComers, 1098},
                        {race_key::SuperDirtDerby, 1504},
                        {race_key::DerbyGrandPrix, 1502},
                        {race_key::TeioSho, 1489},
                        {race_key::NambuHai, 1500},
                        {race_key::TokyoDaishoten, 1508},
                        {race_key::KawasakiKinen, 1479}};
    // The id goes through raceNumbered before it is compared, as raceOfKey gives the game's own
    // value for a race and not the bare id. The hexadecimal format only concerns the key in the
    // failure message.
    for (const Pin& pin : pins) EXPECT_EQ(raceOfKey(pin.key), qvtest::raceNumbered(pin.race)) << std::hex << pin.key;
    EXPECT_STREQ(raceName(qvtest::raceNumbered(1357)), "有馬記念"_sj);
    EXPECT_STREQ(raceName(qvtest::raceNumbered(1280)), "ジャパンカップ"_sj);
    EXPECT_STREQ(raceName(qvtest::raceNumbered(1000)), "宝塚記念"_sj);
    EXPECT_STREQ(raceLongName(1182), "オークス"_sj);
    // Race 905 with name id 496 is the 東京優駿 row that ABrokenCalendarFailsTheBuild looks for in
    // calendar.tsv, so renumbering it touches both tests.
    EXPECT_EQ(raceNameId(qvtest::raceNumbered(905)), 496u);
    EXPECT_STREQ(trackName(4), "東京"_sj);
    EXPECT_STREQ(trackName(49), "大井"_sj);
    // The track is asked for twice, from the race and from its key on the next line. Both ways
    // must lead to track 4, 東京.
    EXPECT_EQ(raceTrackId(qvtest::raceNumbered(905)), 4u);
    EXPECT_EQ(raceKeyTrack(race_key::ColtsSecondLeg), 4u);
    EXPECT_EQ(trackCountry(46), 10u);
    // Courses are looked up by a distance index and not by metres, hence the conversion of 2400.
    EXPECT_TRUE(trackHasCourse(4, 0, distanceIndexOfMetres(2400)));
    EXPECT_TRUE(isRaceKeyNone(firstRaceWithoutReferenceTime()));
    // The twenty home GI rank first; titles and Oceania races have ranks of their own.
    for (const Pin& pin : pins) {
        // Ends the loop after the twenty home GI; see the order of the pins above.
        if (pin.race == 175) break;
        // The same bound is put to two lookups, racePriorityRankOf and findPriorityRank, so that
        // they cannot drift apart for these races.
        EXPECT_LT(racePriorityRankOf(qvtest::raceNumbered(pin.race)), 20u) << pin.race;
        EXPECT_LT(findPriorityRank(qvtest::raceNumbered(pin.race)), 20u) << pin.race;
    }
    // Ranks 0 to 621 belong to the graded races, so the titles must fall in the band from 622 to
    // 743. The value 744 lies outside both bands, and the check of the classics below uses it as
    // the mark of a name without a rank.
    for (std::uint32_t title = 1369; title <= 1374; ++title) {
        EXPECT_GE(racePriorityRank(title), 622u);
        EXPECT_LT(racePriorityRank(title), 744u);
    }
    EXPECT_GE(racePriorityRank(1450), 622u);
    EXPECT_LT(racePriorityRank(1450), 744u);
    // Every week both home areas meet; the local area never in December's last week.
    for (std::uint32_t month = 0; month < 12; ++month) {
        for (std::uint32_t week = 0; week < 4; ++week) {
            EXPECT_TRUE(weekHasRaces(0, month, week));
            EXPECT_TRUE(weekHasRaces(1, month, week));
        }
    }
    // Month and week count from zero, so 11 and 3 stand for December's fourth week; area 2 is the
    // local one.
    EXPECT_FALSE(weekHasRaces(2, 11, 3));
    EXPECT_EQ(raceOrdinal(0, 0), 1u);
    // The classics name races of the calendar.
    for (std::uint32_t index = 0; index < 25; ++index) {
        // A classic whose name id matches no ranked race would give 744 here.
        EXPECT_NE(racePriorityRank(classicRaceNameId(index)), 744u) << index;
        EXPECT_GT(classicRacePrize(index), 0u);
        EXPECT_EQ(classicWinner(index, 1), kNoHorse);
    }
    EXPECT_TRUE(isResultEmpty(race_key::ColtsSecondLeg, 0));
}

TEST_F(KitCalendar, TheNationalRecordsCoverTheTracksCourses) {
    const std::vector<std::uint8_t> records = image("JPRECORD.QVL");
    // Fatal, because the checks below index the bytes directly. A record starts at (block * 25 +
    // course) * 16, and block 0 holds the national records. For 東京 turf 2400 that is (1 * 25 + 10)
    // * 16 = 560.
    ASSERT_EQ(records.size(), 4'416u);
    // Block 1 is 東京: turf 2400 has a record of the file, dirt 1000 (none at 東京) has none.
    const std::uint8_t* tokyo2400 = records.data() + (25 + 10) * 16;
    EXPECT_NE(tokyo2400[0], 0);
    // Byte 14 is the figure by which records are compared, the lower the better; 255 there means
    // that the course has no record.
    EXPECT_LT(tokyo2400[14], 255);
    EXPECT_EQ(tokyo2400[15], 3);
    // Block 1, course 16: the record starts at 41 * 16 = 656, and its byte 14 is byte 670 of the
    // file.
    EXPECT_EQ(records[(25 + 16) * 16 + 14], 255);
    // The Japanese record of a course is the best of the course records.
    for (std::uint32_t course = 0; course < 25; ++course) {
        // Starts at the mark for no record. A course that none of the ten tracks has therefore
        // keeps 255, and its national record must then be 255 too, while a real record is always
        // lower and wins.
        std::uint32_t best = 255;
        for (std::uint32_t block = 1; block <= 10; ++block) {
            // The type is spelled out because best and the byte from the file have different
            // types, and std::min cannot deduce one from both.
            best = std::min<std::uint32_t>(best, records[(block * 25 + course) * 16 + 14]);
        }
        EXPECT_EQ(records[course * 16 + 14], best) << course;
    }
    // Entry 275 is the last of the 276 records, behind the ten track blocks, which end at entry
    // 274.
    EXPECT_EQ(records[275 * 16 + 14], 255);  // the spare entry
}

// The regions the rules tell the tracks by, and the tracks they single out, are the calendar's.
TEST_F(KitCalendar, TheTrackRegionsAndNamedTracksAreTheCalendars) {
    writeAll();
    ASSERT_TRUE(loadRaceTables());
    // Besides single tracks the table names ends of the regions' ranges. A track inserted into the
    // calendar shifts the ids behind it, and the names at these ends then no longer match.
    const struct {
        std::uint32_t track;
        const char* name;
    } named[] = {{kKyotoTrack, "京都"_sj},
                 {kKokuraTrack, "小倉"_sj},
                 {kChukyoTrack, "中京"_sj},
                 {kTokyoTrack, "東京"_sj},
                 {kNakayamaTrack, "中山"_sj},
                 {kHanshinTrack, "阪神"_sj},
                 {kAsahikawaTrack, "旭川"_sj},
                 {kOiTrack, "大井"_sj},
                 {kHomeTracks.last, "福島"_sj},
                 {kNorthAmericanTracks.first, "アーリントン"_sj},
                 {kNorthAmericanTracks.last, "ローレルパーク"_sj},
                 {kEuropeanTracks.first, "アスコット"_sj},
                 {kEuropeanTracks.last, "ロンシャン"_sj},
                 {kOverseasCupTrack, "ナドアルシバ"_sj},
                 {kLocalTracks.last, "門別"_sj}};
    for (const auto& n : named) EXPECT_STREQ(trackName(n.track), n.name) << "track " << n.track;
    // Each track's country (0 Japan, 1 USA, 3 Ireland, 4 UK, 7 France, 10 Dubai) is its region's.
    for (std::uint32_t track = 0; track < kTrackCount; ++track) {
        const std::uint32_t country = trackCountry(track);
        // Each test counts as 0 or 1, so the sum is the number of regions that claim the track. A
        // sum of 0 shows a gap between the ranges, 2 an overlap.
        const int regions = isHomeTrack(track) + isNorthAmericanTrack(track) + isEuropeanTrack(track) +
                            isOverseasCupTrack(track) + isLocalTrack(track);
        EXPECT_EQ(regions, 1) << "track " << track << " stands in one region";
        // Overseas must mean exactly what is neither home nor local, which leaves North America,
        // Europe and the track of the overseas cup.
        EXPECT_EQ(isOverseasTrack(track), !isHomeTrack(track) && !isLocalTrack(track)) << track;
        // Stays false for a track that no branch takes, so a track outside every region fails the
        // country check as well.
        bool countryFits = false;
        if (isHomeTrack(track) || isLocalTrack(track)) {
            countryFits = country == 0;
        } else if (isNorthAmericanTrack(track)) {
            countryFits = country == 1;
        } else if (isEuropeanTrack(track)) {
            countryFits = country == 3 || country == 4 || country == 7;
        } else if (isOverseasCupTrack(track)) {
            countryFits = country == 10;
        }
        EXPECT_TRUE(countryFits) << "track " << track << " of country " << country;
    }
    // The value for no track has to lie outside every range; otherwise code that asks for the
    // region before it checks the id would take it for a real track.
    EXPECT_FALSE(isValidTrackId(kNoTrack));
    EXPECT_FALSE(isHomeTrack(kNoTrack) || isOverseasTrack(kNoTrack) || isLocalTrack(kNoTrack));
}

// Gives a reference into the calendar passed in, so that a case can change the row in place.
// Several rows may share an id, and the first of them is returned. An id that no row has yields
// the first row of the calendar, so the cases must use ids that exist, and the calendar must not
// be empty.
kit::CalendarRow& rowOf(kit::RaceCalendar& calendar, std::uint32_t id) {
    for (kit::CalendarRow& row : calendar.rows) {
        if (row.race.id == id) return row;
    }
    return calendar.rows.front();
}

// A calendar broken in one place is caught by the rule that concerns it.
TEST(KitCalendarChecks, EachBrokenRuleIsNamed) {
    // A rule's name and one change that has to break it. The change is a plain function pointer,
    // so the lambdas below cannot capture anything and work only on the calendar they are given.
    struct Case {
        const char* rule;
        void (*breakIt)(kit::RaceCalendar&);
    };
    const Case cases[] = {
        {"home-days", [](kit::RaceCalendar& c) { c.rows.erase(c.rows.begin() + 3); }},
        {"pinned-races", [](kit::RaceCalendar& c) { rowOf(c, 858).week = 2; }},
        {"pinned-races", [](kit::RaceCalendar& c) { rowOf(c, 1280).race.entry = 0; }},
        {"group-counts", [](kit::RaceCalendar& c) { rowOf(c, 433).race.grade = 9; }},
        {"course", [](kit::RaceCalendar& c) { rowOf(c, 1357).race.metres = 2300; }},
        {"reference-time",
         [](kit::RaceCalendar& c) {
             kit::CalendarRow& row = rowOf(c, 1080);
             row.race.metres = 2200;
         }},
        {"ages", [](kit::RaceCalendar& c) { rowOf(c, 858).race.age = 0; }},
        {"shared-record",
         [](kit::RaceCalendar& c) {
             // Rows that repeat a race id must agree on the race's data. Only the second row with
             // the first row's id is changed, and the loop stops there, so the two rows now
             // contradict each other.
             std::uint32_t id = c.rows.front().race.id;
             for (kit::CalendarRow& row : c.rows) {
                 if (row.race.id == id && &row != &c.rows.front()) {
                     row.race.weight = 52;
                     break;
                 }
             }
         }},
        {"key-lists", [](kit::RaceCalendar& c) { rowOf(c, 1000).race.rule = 3; }},
        {"priorities", [](kit::RaceCalendar& c) { std::swap(c.priorities[0].raceId, c.priorities[150].raceId); }},
        {"classics", [](kit::RaceCalendar& c) { c.classics[3].week = (c.classics[3].week + 1) % 4; }},
        {"records", [](kit::RaceCalendar& c) { c.records[0].holder = "漢字の名"; }},
        {"tracks", [](kit::RaceCalendar& c) { c.tracks[4].name = "府中"; }},
        {"graded-unique", [](kit::RaceCalendar& c) { rowOf(c, 433).race.nameId = rowOf(c, 434).race.nameId; }},
        {"local", [](kit::RaceCalendar& c) { rowOf(c, 1508).race.surface = 0; }},
        {"bc-day", [](kit::RaceCalendar& c) { std::swap(rowOf(c, 433).number, rowOf(c, 434).number); }},
        {"rights", [](kit::RaceCalendar& c) { rowOf(c, 1224).race.right = 7; }},
        {"venue-track", [](kit::RaceCalendar& c) { c.venues[0][11] = 4; }},
        {"home-g1", [](kit::RaceCalendar& c) { rowOf(c, 1357).number = 6; }},
        {"named-keys", [](kit::RaceCalendar& c) { std::swap(c.keyNames[0].race, c.keyNames[1].race); }},
        {"named-keys", [](kit::RaceCalendar& c) { c.keyNames[0].key = qv::makeRaceKey(0, 0, 0, 5, 0, 0).word(); }},
        // Eight characters, but wider than a race-name column even in half width.
        {"names", [](kit::RaceCalendar& c) { c.names.front().shortName = "ＫＧ６世＆ＱＥＳ"; }},
        {"pinned-names",
         [](kit::RaceCalendar& c) {
             // Every row with name id 499 is changed, so that no race of the calendar carries that
             // name any more.
             for (kit::CalendarRow& row : c.rows) {
                 if (row.race.nameId == 499) row.race.nameId = 500;
             }
         }},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that one case's damage neither reaches the next case nor
        // the shared source calendar.
        kit::RaceCalendar calendar = sourceCalendar();
        c.breakIt(calendar);
        const std::vector<std::string> problems = kit::checkRaceCalendar(calendar);
        const std::string wanted = std::string("rule ") + c.rule + ":";
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix such as "rule course:". One change may break further rules too; it is enough that
        // the expected one is among the problems.
        const bool named = std::any_of(problems.begin(), problems.end(),
                                       [&](const std::string& p) { return p.rfind(wanted, 0) == 0; });
        EXPECT_TRUE(named) << c.rule << " not reported; got " << (problems.empty() ? "nothing" : problems.front());
    }
}

// Runs the built qv-kit as a process of its own, and so covers what the direct calls above do not:
// its arguments, exit codes and messages. Each test gets its own folder for the output and for any
// changed data.
class KitProgram : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp also keeps the test body from running, so a build without the kit
        // reports skipped tests and not failed ones.
        if (!fs::exists(fs::path(QV_PROGRAM_DIR) / "qv-kit")) GTEST_SKIP() << "qv-kit not built";
    }
    // Runs the kit; its standard output and errors land in files of the test folder.
    int run(const std::string& arguments) {
        // The command goes through a shell. The program and the output paths are quoted here, but
        // the arguments are inserted as they are, so callers quote their own paths. Each run
        // overwrites out.txt and err.txt; their text has to be read before the next run.
        const std::string command = "'" + std::string(QV_PROGRAM_DIR) + "/qv-kit' " + arguments + " >'" +
                                    (root_ / "out.txt").string() + "' 2>'" + (root_ / "err.txt").string() + "'";
        const int status = std::system(command.c_str());
        // A kit that was ended by a signal gives -1, which matches neither the 0 nor the 1 the
        // tests expect, so a crash is not mistaken for a refused calendar.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // A file that cannot be opened gives an empty string.
    std::string text(const char* name) {
        std::ifstream in(root_ / name);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    qvtest::TempFolder root_{"kitcalendar"};
};

TEST_F(KitProgram, ThePrintedCalendarReadsLikeARacingYear) {
    ASSERT_EQ(run("--data '" + std::string(QV_SOURCE_DIR) + "/data' --print-calendar"), 0) << text("err.txt");
    const std::string printed = text("out.txt");
    // Each text is searched for in the whole output, so neither the order of the lines nor what
    // stands around them is checked.
    for (const char* line : {"== 1月 第1週 ==", "== 12月 第4週 ==", "関東 中山 日: 1R", "6R 有馬記念 GI ４上 芝2500",
                             "6R 東京優駿 GI ４歳 芝2400", "6R 天皇賞（春） GI", "6R 菊花賞 GI ４歳 芝3000",
                             "凱旋門賞 GI ４上 芝2400", "ケンタッキーダービー GI ４歳 ダ2000",
                             "地方: 1R 東京大賞典 GI", "ドバイワールドカップ GI ４上 ダ2000", "３歳新馬"}) {
        EXPECT_NE(printed.find(line), std::string::npos) << line;
    }
}

// The kit fails the build with a message that names the broken rule and the row.
TEST_F(KitProgram, ABrokenCalendarFailsTheBuild) {
    const fs::path data = root_ / "data";
    // The copies need the folder to exist; create_directories makes both levels. Working on copies
    // leaves the source data untouched.
    fs::create_directories(data / "races");
    for (const auto& entry : fs::directory_iterator(fs::path(QV_SOURCE_DIR) / "data" / "races")) {
        fs::copy_file(entry.path(), data / "races" / entry.path().filename());
    }
    // 東京優駿 moved to 中山.
    std::ifstream in(data / "races" / "calendar.tsv");
    std::stringstream all;
    all << in.rdbuf();
    // The file is read whole and closed before the same path is opened for writing, which
    // truncates it.
    in.close();
    std::string calendar = all.str();
    // The tabs at both ends make the text match whole columns, so that an id which merely ends in
    // 905 is not found. A change to this row of calendar.tsv has to be repeated here.
    const std::string row = "\t905\t496\t東京優駿\tGI\t４歳\t-\t芝2400\t東京\t";
    const std::size_t at = calendar.find(row);
    // Fatal, because replace throws when it is given npos as the position.
    ASSERT_NE(at, std::string::npos);
    calendar.replace(at, row.size(), "\t905\t496\t東京優駿\tGI\t４歳\t-\t芝2400\t中山\t");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the kit reads it.
    std::ofstream(data / "races" / "calendar.tsv") << calendar;

    // The calendar's file alone: the kit's other writers have no sources here and would only
    // fail after drawing their pictures.
    EXPECT_EQ(run("--data '" + data.string() + "' --out '" + (root_ / "bin").string() + "' --only RCDATA.QVL"), 1);
    // Taken now because the second run below overwrites err.txt. The messages must name the rule,
    // the row and the file that was not written.
    const std::string errors = text("err.txt");
    EXPECT_NE(errors.find("rule venue-track: calendar.tsv:"), std::string::npos) << errors;
    EXPECT_NE(errors.find("race 905 東京優駿"), std::string::npos) << errors;
    EXPECT_NE(errors.find("could not write RCDATA.QVL"), std::string::npos) << errors;
    // A refused calendar must not leave an output file behind that a later build step could pick
    // up.
    EXPECT_FALSE(fs::exists(root_ / "bin" / "RCDATA.QVL"));
    EXPECT_EQ(run("--data '" + data.string() + "' --print-calendar"), 1);
}

// Covers the stage before the rules: a value the reader cannot interpret makes readRaceCalendar
// itself return false, and checkRaceCalendar is not reached.
TEST(KitCalendarReader, AnUnreadableRowIsNamedWithItsFileAndLine) {
    const qvtest::TempFolder root("kitreader");
    fs::create_directories(root / "races");
    for (const auto& entry : fs::directory_iterator(fs::path(QV_SOURCE_DIR) / "data" / "races")) {
        fs::copy_file(entry.path(), root / "races" / entry.path().filename());
    }
    // Appended, so the rows before it stay readable and only the new one can fail. It has an area
    // and twelve month columns like a proper row; just the last column holds a name, 府中, that is
    // not a track's name in the calendar.
    std::ofstream(root / "races" / "venues.tsv", std::ios::app) << "関東\t中山\t東京\t中山\t中山\t東京\t東京\t福島\t新潟\t中山\t東京\t東京\t府中\n";
    kit::RaceCalendar calendar;
    std::string error;
    EXPECT_FALSE(kit::readRaceCalendar(root.path().string(), calendar, error));
    EXPECT_NE(error.find("venues.tsv:"), std::string::npos) << error;
    // The message has to quote the offending value and not only name the file.
    EXPECT_NE(error.find("'府中'"), std::string::npos) << error;
}

}  // namespace
}  // namespace qv::test
