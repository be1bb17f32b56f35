// The result history: planes over the years, the record fields, and the career walks.
#include <gtest/gtest.h>

#include <vector>

#include "programme/world/RaceData.h"
#include "programme/world/RaceOpenTable.h"
#include "programme/world/RacePriorities.h"
#include "programme/world/RaceTracks.h"
#include "programme/world/RecordTimes.h"
#include "programme/world/ResultHistory.h"
#include "programme/world/WeeklyRaceSlots.h"
#include "tests/programme/ProgrammeFixture.h"
#include "world/BaseHorses.h"
#include "world/HorseRecords.h"

namespace qv::test {
namespace {

// Gives each test an empty result history and blank horse records, then builds careers in them. A
// career is a chain: the horse record holds the key of the latest race, and the result stored
// under that key holds the key of the one before. The helpers giveAge, run and chain set the age,
// add a link and read the links back, newest first.
class ResultHistory : public ProgrammeTest {
protected:
    // The order matters: planes are cleared after ResultMem is allocated, and horse records are
    // initialised after the three tables that hold them. Without the clearing, a place not yet
    // written could not be expected to read as kNoHorse.
    void SetUp() override {
        ProgrammeTest::SetUp();
        ASSERT_EQ(ResultMem.allocate(kResultMemSize), 1);
        for (std::uint32_t y = 0; y < 5; ++y) clearResultPlane(y);
        ASSERT_TRUE(HorseTable::allocate());
        ASSERT_TRUE(BaseHorseTable::allocate());
        ASSERT_TRUE(AbroadHorseTable::allocate());
        for (std::uint32_t id = 0; id < kHorseIdCount; ++id) initHorseRecord(id);
    }

    // Points the horse at the base record of the same number, so that setting the age there
    // touches no other test horse.
    static void giveAge(std::uint32_t horse, std::uint32_t age) {
        setHorseBaseIndex(horse, horse);
        setBaseHorseAbility(horse, 50);
        setBaseHorseAge(horse, age);
    }

    // Books the horse's run into the history: it becomes the head of its chain.
    static void run(std::uint32_t horse, RaceKey key, std::uint32_t place) {
        // A key's year field holds the horse's age at the race, so the difference is the number of
        // seasons back: age 6 and a key of year 3 give 3. The age must be set first and be no
        // lower than the key's year, or the unsigned difference wraps. Runs must be booked oldest
        // first.
        const std::uint32_t yearsAgo = horseAge(horse) - key.year();
        setResultHorseAt(key, place, horse, yearsAgo);
        // Reads the old latest key, so it has to come before setHorseLatestResult replaces that
        // key below; the other way round the race would link to itself.
        setResultPreviousRaceAt(key, place, horseLatestResult(horse), yearsAgo);
        setResultRunnerCount(key, 16, yearsAgo);
        setHorseLatestResult(horse, key);
    }

    static std::vector<RaceKey> chain(std::uint32_t horse) {
        // The buffer has one element more than the longest chain; the count returned by the walk
        // then cuts it to the races found.
        std::vector<RaceKey> keys(kMaxChainResults + 1, kNoRaceKey);
        keys.resize(collectHorseRaces(horse, keys.data(), nullptr));
        return keys;
    }
};

// A season lies in plane (years ago - year counter) modulo 5. With the counter at 7, this season
// gives -7, so plane 3, and four years ago gives -3, so plane 2. Turning the counter renames the
// planes without moving a byte.
TEST_F(ResultHistory, PlanesTurnWithTheYearCounter) {
    setYear(7);
    EXPECT_EQ(resultPlane(0), 3u);
    EXPECT_EQ(resultPlane(1), 4u);
    EXPECT_EQ(resultPlane(4), 2u);
    EXPECT_EQ(resultPlane(9), 2u);
    setYear(0);
    for (std::uint32_t y = 0; y < 5; ++y) EXPECT_EQ(resultPlane(y), y);
    // A result of this season is last season's once the counter advances.
    const RaceKey key = makeRaceKey(5, 1, 1, 1, 5, 0);
    setResultHorseAt(key, 0, 77, 0);
    setYear(1);
    // Written in plane 0 at counter 0, the result is found again one year back at counter 1, since
    // 1 - 1 is 0. This season then reads plane 4, which SetUp cleared.
    EXPECT_EQ(resultHorseAt(key, 0, 1), 77u);
    EXPECT_EQ(resultHorseAt(key, 0, 0), kNoHorse);
}

TEST_F(ResultHistory, RecordsAreFoundByCalendarPosition) {
    const RaceKey key = makeRaceKey(3, 2, 0, 4, 11, 0);
    setResultHorseAt(key, 3, 500, 2);
    EXPECT_EQ(resultHorseAt(makeRaceKey(3, 2, 0, 4, 11, 6), 3, 2), 500u);  // year field ignored
    // The address follows from plane, slot and size: 3408 slots to a plane, 146 bytes to a record.
    // The counter is at 0 here, so two years back is plane 2.
    EXPECT_EQ(resultRecord(key, 2), ResultMem.data() + (2 * 3408 + raceSlotOfKey(key)) * 146);
    // An invalid key reads RaceSlot 0.
    setResultHorseAt(kNoRaceKey, 0, 42, 0);
    EXPECT_EQ(resultHorseAt(makeRaceKey(0, 0, 0, 0, 0, 0), 0, 0), 42u);
    // The year field 3 is ignored in clearing as well, so this empties the slot that kNoRaceKey
    // wrote to.
    clearResultRecord(makeRaceKey(0, 0, 0, 0, 0, 3), 0);
    EXPECT_EQ(resultHorseAt(kNoRaceKey, 0, 0), kNoHorse);
}

TEST_F(ResultHistory, SettersStoreTheirRulesValues) {
    const RaceKey key = makeRaceKey(1, 1, 0, 0, 2, 0);
    // The setters share one signature and so do the getters, which lets a table drive them. Note
    // the order of the setters' arguments: key, place, value, years ago.
    struct Case {
        void (*set)(RaceKey, std::uint32_t, std::uint32_t, std::uint32_t);
        std::uint32_t (*get)(RaceKey, std::uint32_t, std::uint32_t);
        std::uint32_t in;
        std::uint32_t out;
    };
    // A value that breaks its rule is replaced, not skipped: 602 comes after the accepted 600 in
    // the same place and must read 370. Body weights have to be even, so 471 becomes 370 too.
    // Weight carried and run class fall back to 48 and 0, while horse number and popularity are
    // capped at 15.
    const Case cases[] = {
        {setResultBodyWeightAt, resultBodyWeightAt, 471, 370},
        {setResultBodyWeightAt, resultBodyWeightAt, 472, 472},
        {setResultBodyWeightAt, resultBodyWeightAt, 600, 600},
        {setResultBodyWeightAt, resultBodyWeightAt, 602, 370},
        {setResultBodyWeightAt, resultBodyWeightAt, 368, 370},
        {setResultWeightCarriedAt, resultWeightCarriedAt, 79, 79},
        {setResultWeightCarriedAt, resultWeightCarriedAt, 80, 48},
        {setResultWeightCarriedAt, resultWeightCarriedAt, 45, 48},
        {setResultRunClassAt, resultRunClassAt, 3, 3},
        {setResultRunClassAt, resultRunClassAt, 4, 0},
        {setResultHorseNumberAt, resultHorseNumberAt, 9, 9},
        {setResultHorseNumberAt, resultHorseNumberAt, 16, 15},
        {setResultPopularityAt, resultPopularityAt, 14, 14},
        {setResultPopularityAt, resultPopularityAt, 99, 15},
        {setResultJockeyAt, resultJockeyAt, 0x1F0, 0xF0},
    };
    for (const Case& c : cases) {
        c.set(key, 4, c.in, 0);
        EXPECT_EQ(c.get(key, 4, 0), c.out) << c.in;
    }
    // The previous race is kept as the plain 16-bit word of its key, so an arbitrary word must
    // come back whole.
    setResultPreviousRaceAt(key, 4, RaceKey::fromData(std::uint16_t{0x1234}), 0);
    EXPECT_EQ(resultPreviousRaceAt(key, 4, 0), RaceKey::fromData(std::uint16_t{0x1234}));
    // Fields sharing a word or byte keep each other.
    setResultBodyWeightAt(key, 5, 500, 0);
    setResultWeightCarriedAt(key, 5, 57, 0);
    setResultRunClassAt(key, 5, 2, 0);
    setResultHorseNumberAt(key, 5, 12, 0);
    setResultPopularityAt(key, 5, 3, 0);
    EXPECT_EQ(resultBodyWeightAt(key, 5, 0), 500u);
    EXPECT_EQ(resultWeightCarriedAt(key, 5, 0), 57u);
    EXPECT_EQ(resultRunClassAt(key, 5, 0), 2u);
    EXPECT_EQ(resultHorseNumberAt(key, 5, 0), 12u);
    EXPECT_EQ(resultPopularityAt(key, 5, 0), 3u);
}

// A place's entry written at once leaves the record as the setters of its fields one by one
// do, values outside a field's range included; a place above 15 writes nothing.
TEST_F(ResultHistory, AnEntryWrittenAtOnceStoresWhatEachSetterStores) {
    // The first entry is in range throughout, the second breaks the limits of most fields, and the
    // third mixes the values for none with more bad ones.
    const ResultEntry entries[] = {
        {500, RaceKey::fromData(std::uint16_t{0x1234}), 17, 33, 472, 57, 2, 9, 3},
        {0x10205, kPastureRestKey, 0x1F0, 0x1FF, 471, 80, 4, 16, 99},
        {kNoHorse, kNoRaceKey, 240, 255, 602, 45, 3, 0, 0},
    };
    // The two keys differ in one part of the calendar position, so they name two separate records
    // of the same season.
    const RaceKey byEntry = makeRaceKey(4, 2, 1, 1, 3, 0);
    const RaceKey bySetters = makeRaceKey(4, 2, 1, 2, 3, 0);
    std::uint32_t place = 0;
    for (const ResultEntry& e : entries) {
        setResultEntryAt(byEntry, place, e, 1);
        setResultHorseAt(bySetters, place, e.horse, 1);
        setResultPreviousRaceAt(bySetters, place, e.previousRace, 1);
        setResultJockeyAt(bySetters, place, e.jockey, 1);
        setResultTimeOffsetAt(bySetters, place, e.timeOffset, 1);
        setResultBodyWeightAt(bySetters, place, e.bodyWeightKg, 1);
        setResultWeightCarriedAt(bySetters, place, e.weightCarriedKg, 1);
        setResultRunClassAt(bySetters, place, e.runClass, 1);
        setResultHorseNumberAt(bySetters, place, e.horseNumber, 1);
        setResultPopularityAt(bySetters, place, e.popularity, 1);
        place += 7;  // places 0, 7 and 14
    }
    // Written before the comparison on purpose: if place 16 spilled into the record, the bytes
    // below would differ.
    setResultEntryAt(byEntry, 16, entries[0], 1);
    // All 146 bytes are compared, so a bit set outside the nine fields would show as well.
    EXPECT_EQ(std::vector<std::uint8_t>(resultRecord(byEntry, 1), resultRecord(byEntry, 1) + 146),
              std::vector<std::uint8_t>(resultRecord(bySetters, 1), resultRecord(bySetters, 1) + 146));
    // Two fixed values guard against both ways being wrong alike: 472 is kept and the popularity
    // of 99 is capped at 15.
    EXPECT_EQ(resultBodyWeightAt(byEntry, 0, 1), 472u);
    EXPECT_EQ(resultPopularityAt(byEntry, 7, 1), 15u);
}

TEST_F(ResultHistory, PlacesAbove15ReadNoneAndWriteNothing) {
    const RaceKey key = makeRaceKey(2, 0, 1, 1, 1, 0);
    // The writes to place 16 must leave all 146 bytes of the record as they are here, not just the
    // fields that have getters.
    const std::vector<std::uint8_t> before(resultRecord(key, 0), resultRecord(key, 0) + 146);
    setResultHorseAt(key, 16, 5, 0);
    setResultWeightCarriedAt(key, 16, 55, 0);
    setResultTimeOffsetAt(key, 16, 3, 0);
    EXPECT_EQ(std::vector<std::uint8_t>(resultRecord(key, 0), resultRecord(key, 0) + 146), before);
    EXPECT_EQ(resultHorseAt(key, 16, 0), kNoHorse);
    EXPECT_EQ(resultPreviousRaceAt(key, 16, 0), kNoRaceKey);
    EXPECT_EQ(resultJockeyAt(key, 16, 0), 240u);
    // The values for none differ by field: -1 for the time offset, 240 for the jockey, and for the
    // weights the same 370 and 48 that replace a bad value.
    EXPECT_EQ(resultTimeOffsetAt(key, 16, 0), -1);
    EXPECT_EQ(resultBodyWeightAt(key, 16, 0), 370u);
    EXPECT_EQ(resultWeightCarriedAt(key, 16, 0), 48u);
    EXPECT_EQ(resultHorseNumberAt(key, 16, 0), 15u);
    // Bracket 1 is also what bracketOfHorseNumber gives for a number above the runners.
    EXPECT_EQ(resultBracketAt(key, 16, 0), 1u);
}

TEST_F(ResultHistory, RaceWord) {
    const RaceKey key = makeRaceKey(9, 3, 0, 5, 0, 0);
    EXPECT_TRUE(isResultEmpty(key, 0));
    // A count is kept from 5 to 16 and becomes 0 outside that range, on either side.
    for (auto [in, out] : {std::pair{4u, 0u}, {5u, 5u}, {16u, 16u}, {17u, 0u}}) {
        setResultRunnerCount(key, in, 0);
        EXPECT_EQ(resultRunnerCount(key, 0), out) << in;
    }
    setResultRunnerCount(key, 12, 0);
    setResultGoing(key, 3, 0);
    setResultWeather(key, 2, 0);
    // The margin is capped at 19, whereas a bad going or weather below is set to 0. Writing those
    // zeros must leave the runner count of 12 in place.
    setResultWinnerMargin(key, 25, 0);
    EXPECT_EQ(resultRunnerCount(key, 0), 12u);
    EXPECT_EQ(resultGoing(key, 0), 3u);
    EXPECT_EQ(resultWeather(key, 0), 2u);
    EXPECT_EQ(resultWinnerMargin(key, 0), 19u);
    setResultGoing(key, 4, 0);
    setResultWeather(key, 7, 0);
    EXPECT_EQ(resultGoing(key, 0), 0u);
    EXPECT_EQ(resultWeather(key, 0), 0u);
    EXPECT_EQ(resultRunnerCount(key, 0), 12u);
    EXPECT_FALSE(isResultEmpty(key, 0));
}

TEST_F(ResultHistory, BracketsOfHorseNumbers) {
    EXPECT_EQ(bracketOfHorseNumber(12, 9), 7u);
    // There are eight brackets. Twelve runners leave four over, and these double up the highest
    // brackets, so 1 to 4 hold one horse and 5 to 8 hold two. Sixteen runners fill every bracket
    // with two.
    const std::uint32_t twelve[] = {1, 2, 3, 4, 5, 5, 6, 6, 7, 7, 8, 8};
    for (std::uint32_t n = 1; n <= 12; ++n) EXPECT_EQ(bracketOfHorseNumber(12, n), twelve[n - 1]);
    for (std::uint32_t n = 1; n <= 16; ++n) EXPECT_EQ(bracketOfHorseNumber(16, n), (n + 1) / 2);
    for (std::uint32_t n = 1; n <= 8; ++n) EXPECT_EQ(bracketOfHorseNumber(8, n), n);
    EXPECT_EQ(bracketOfHorseNumber(8, 9), 1u);
    const RaceKey key = makeRaceKey(0, 2, 0, 1, 0, 0);
    setResultRunnerCount(key, 12, 0);
    // Stored horse numbers count from 0: the stored 8 is number 9, which has bracket 7 among
    // twelve runners. Number 8 itself would have bracket 6.
    setResultHorseNumberAt(key, 2, 8, 0);
    EXPECT_EQ(resultBracketAt(key, 2, 0), 7u);
}

TEST_F(ResultHistory, TimesAreOffsetsOverTheCoursesReference) {
    kit::OpenTable table;
    // A time needs the whole path: the key's position gives race 905 in the open table, and the
    // race's record gives track 4 and distance 17. The venue and position set here must therefore
    // match the key made below.
    table.venues[venueIndex(0, 5)] = 4;
    table.place(0, 5, 2, 1, 5, 905);
    write("RCOPEN.QVL", kit::raceOpenFileImage(table));
    ASSERT_EQ(loadRaceOpenTable(), TableLoad::Loaded);
    kit::RaceDataFixture race;
    race.id = 905;
    race.distanceIndex = 17;
    race.track = 4;
    write("RCDATA.QVL", kit::raceDataFileImage({race}));
    ASSERT_EQ(loadRaceData(), TableLoad::Loaded);
    const RaceKey key = makeRaceKey(5, 2, 1, 0, 5, 0);
    setResultTimeOffsetAt(key, 0, 7, 0);
    EXPECT_EQ(resultTimeAt(key, 0, 0), 1368u + 7u);
    // The empty place adds its stored byte as 255, giving 1623; the -1 that resultTimeOffsetAt
    // reports for none would give 1367.
    EXPECT_EQ(resultTimeAt(key, 1, 0), 1368u + 255u);  // an empty place: no time
}

TEST_F(ResultHistory, ChainsAcrossSeasons) {
    giveAge(30, 6);
    const RaceKey age3 = makeRaceKey(9, 0, 0, 0, 1, 3);
    const RaceKey age5 = makeRaceKey(4, 1, 1, 1, 5, 5);
    const RaceKey age6 = makeRaceKey(1, 0, 1, 0, 5, 6);
    // Booked oldest first, as run needs. At age 6 the three keys lie 3, 1 and 0 seasons back, so
    // the chain crosses three planes.
    run(30, age3, 0);
    run(30, age5, 2);
    run(30, age6, 0);
    EXPECT_EQ(resultHorseAt(age3, 0, 3), 30u);  // read from three seasons ago
    EXPECT_EQ(chain(30), (std::vector<RaceKey>{age6, age5, age3}));
    EXPECT_EQ(careerStarts(30), 3u);
    EXPECT_EQ(careerWins(30), 2u);
    // The filter's last argument is the number of seasons back, so this counts the runs at ages 5
    // and 3 and leaves out this season's.
    EXPECT_EQ(
        countHorseResults(30, [](std::uint32_t, RaceKey, std::uint32_t, std::uint32_t y) { return y >= 1 ? 1u : 0u; }),
        2u);
    // The newest and the oldest run were won and the middle one was not, so the 0 must come from
    // the middle: neither end of the chain decides the answer alone.
    EXPECT_EQ(walkHorseResults(
                  30, [](std::uint32_t, RaceKey, std::uint32_t place, std::uint32_t) { return place == 0 ? 1u : 0u; }),
              0u);
    EXPECT_EQ(anyHorseResult(
                  30, [](std::uint32_t, RaceKey, std::uint32_t place, std::uint32_t) { return place == 2 ? 1u : 0u; }),
              1u);
    EXPECT_EQ(careerStarts(31), 0u);
    EXPECT_EQ(careerWins(31), 0u);
}

TEST_F(ResultHistory, AHorseAgedSevenReadsItsFirstSeasonFourYearsBack) {
    giveAge(32, 7);
    const RaceKey age3 = makeRaceKey(10, 2, 0, 1, 0, 3);
    // 7 - 3 is 4 seasons back, the oldest of the five planes and so the last that a walk may still
    // read.
    run(32, age3, 5);
    EXPECT_EQ(resultHorseAt(age3, 5, 4), 32u);
    EXPECT_EQ(chain(32), (std::vector<RaceKey>{age3}));
}

// A race of five or more seasons back lies in a plane already reused: the walk ends there
// instead of following whatever links the reused record holds.
TEST_F(ResultHistory, WalksStopAtSeasonsNoLongerHeld) {
    giveAge(33, 8);
    const RaceKey age3 = makeRaceKey(6, 0, 1, 0, 2, 3);  // five seasons back
    const RaceKey age4 = makeRaceKey(6, 0, 1, 0, 3, 4);
    // At age 8 this race is five seasons back, yet it is stored in the plane of four. A walk that
    // clamped the distance instead of stopping would find the horse there and go round between the
    // two races.
    setResultHorseAt(age3, 0, 33, 4);  // the clamped read would find this
    setResultPreviousRaceAt(age3, 0, age4, 4);
    setResultHorseAt(age4, 0, 33, 4);
    setResultPreviousRaceAt(age4, 0, age3, 4);
    setHorseLatestResult(33, age4);
    EXPECT_EQ(chain(33), (std::vector<RaceKey>{age4}));
    // A key whose year field is above the horse's age is no season of the history either.
    giveAge(33, 3);
    // Age 3 less year 5 would wrap to a huge unsigned distance, so the walk has to refuse the key
    // before it reads a record.
    setHorseLatestResult(33, makeRaceKey(6, 0, 1, 0, 3, 5));
    EXPECT_EQ(careerStarts(33), 0u);
}

// A damaged chain that loops within the seasons held is cut after five seasons of races.
TEST_F(ResultHistory, ALoopingChainEnds) {
    giveAge(34, 5);
    const RaceKey a = makeRaceKey(2, 0, 0, 0, 0, 5);
    const RaceKey b = makeRaceKey(3, 0, 0, 0, 0, 5);
    // Both races are of this season and point at each other, so neither the age nor the season
    // limit ends the walk; the cap on the number of links must.
    setResultHorseAt(a, 0, 34, 0);
    setResultPreviousRaceAt(a, 0, b, 0);
    setResultHorseAt(b, 0, 34, 0);
    setResultPreviousRaceAt(b, 0, a, 0);
    setHorseLatestResult(34, a);
    EXPECT_EQ(careerStarts(34), kMaxChainResults);
    std::vector<std::uint16_t> ids(kMaxChainResults + 1, 0xABCD);
    // Called to see that it ends on the loop. The extra element of the buffer leaves room for the
    // 1562 that closes the list.
    horseRacesByPriority(34, ids.data(), nullptr, true, false);
    EXPECT_EQ(chain(34).size(), kMaxChainResults);
}

TEST_F(ResultHistory, WalksEndAtTheFirstKeyThatIsNoCareerKey) {
    giveAge(35, 5);
    const RaceKey latest = makeRaceKey(2, 0, 0, 0, 0, 5);
    setResultHorseAt(latest, 0, 35, 0);
    // A year of 2 would be three seasons back, well within the planes held, so it is the year
    // itself that ends the walk and not the season limit.
    setResultPreviousRaceAt(latest, 0, makeRaceKey(1, 0, 0, 0, 0, 2), 0);  // year 2: no age
    setHorseLatestResult(35, latest);
    EXPECT_EQ(careerStarts(35), 1u);
    std::uint16_t ids[kMaxChainResults + 1];
    EXPECT_EQ(horseRacesByPriority(35, ids, nullptr, true, false), 1u);
}

class RacesByPriority : public ResultHistory {
protected:
    // Ranking needs three tables that agree: the open table turns a key into a race, the race data
    // gives its name id, and the priority table ranks name ids. Race 10 + i stands in week i and
    // has name 100 + i.
    void SetUp() override {
        ResultHistory::SetUp();
        // Races 10-13 at four Sunday positions of May; names rank 13 first, then 11, 12, 10.
        kit::OpenTable table;
        std::vector<kit::RaceDataFixture> races;
        for (std::uint32_t i = 0; i < 4; ++i) {
            table.place(0, 4, i, 1, 5, 10 + i);
            kit::RaceDataFixture race;
            race.id = 10 + i;
            race.nameId = 100 + i;
            races.push_back(race);
        }
        write("RCOPEN.QVL", kit::raceOpenFileImage(table));
        ASSERT_EQ(loadRaceOpenTable(), TableLoad::Loaded);
        write("RCDATA.QVL", kit::raceDataFileImage(races));
        ASSERT_EQ(loadRaceData(), TableLoad::Loaded);
        // The place in this array is the rank, best first: name 103 leads, so race 13 comes out
        // ahead of 11, 12 and 10. The order differs from the race numbers so that a sort by number
        // would fail.
        std::array<std::uint16_t, 744> names;
        names.fill(0xFFFF);
        names[0] = 103;
        names[1] = 101;
        names[2] = 102;
        names[3] = 100;
        std::array<std::uint16_t, 622> list;
        list.fill(1562);
        write("RCPRIO.QVL", kit::racePriorityFileImage(names, list));
        ASSERT_EQ(loadRacePriorityTable(), TableLoad::Loaded);
    }
    static RaceKey week(std::uint32_t w, std::uint32_t age) { return makeRaceKey(4, w, 1, 0, 5, age); }
};

TEST_F(RacesByPriority, DistinctRacesBestFirst) {
    giveAge(40, 5);
    run(40, week(0, 4), 0);
    run(40, week(1, 4), 1);
    // Race 10 is run a second time at age 5, so five runs make four distinct races.
    run(40, week(0, 5), 0);
    run(40, week(3, 5), 3);
    run(40, week(2, 5), 2);
    std::uint16_t ids[kMaxChainResults + 1];
    EXPECT_EQ(horseRacesByPriority(40, ids, nullptr, true, false), 4u);
    // The count leaves out the closing 1562, which is written after the last race.
    EXPECT_EQ(std::vector<std::uint16_t>(ids, ids + 5), (std::vector<std::uint16_t>{13, 11, 12, 10, 1562}));
    // Without the latest race, which is still followed.
    EXPECT_EQ(horseRacesByPriority(40, ids, nullptr, false, false), 3u);
    EXPECT_EQ(std::vector<std::uint16_t>(ids, ids + 4), (std::vector<std::uint16_t>{13, 11, 10, 1562}));
}

TEST_F(RacesByPriority, ThisSeasonOnlyAndFilters) {
    giveAge(41, 5);
    run(41, week(1, 4), 0);
    run(41, week(2, 5), 0);
    run(41, week(3, 5), 4);
    std::uint16_t ids[kMaxChainResults + 1];
    // The last flag keeps this season's runs: race 11 was run at age 4 and drops out, although it
    // outranks 12.
    EXPECT_EQ(horseRacesByPriority(41, ids, nullptr, true, true), 2u);
    EXPECT_EQ(ids[0], 13);
    EXPECT_EQ(ids[1], 12);
    EXPECT_EQ(ids[2], 1562);
    // The filter is asked about each run: race 13 was finished in place 4 and is left out, while
    // the win at age 4 counts because the season flag is off.
    const auto wins = [](std::uint32_t, RaceKey, std::uint32_t place, std::uint32_t) { return place == 0 ? 1u : 0u; };
    EXPECT_EQ(horseRacesByPriority(41, ids, wins, true, false), 2u);
    EXPECT_EQ(ids[0], 11);
    EXPECT_EQ(ids[1], 12);
    // Public and Oceania horses keep no chain.
    EXPECT_EQ(horseRacesByPriority(3704, ids, nullptr, true, false), 0u);
    EXPECT_EQ(ids[0], 1562);
}

TEST_F(ResultHistory, LoaderReadsTheWholeImage) {
    const std::vector<std::uint8_t> image = kit::emptyResultHistoryImage();
    // Five planes of 3408 records at 146 bytes make 2,487,840.
    ASSERT_EQ(image.size(), 2'487'840u);
    // A marker in the plane of three years back: it must survive the missing file and the file one
    // byte short, and be gone after the whole image is loaded.
    setResultHorseAt(makeRaceKey(4, 0, 0, 0, 0, 0), 0, 9, 3);
    EXPECT_EQ(loadResultHistory(), TableLoad::Missing);
    EXPECT_EQ(resultHorseAt(makeRaceKey(4, 0, 0, 0, 0, 0), 0, 3), 9u);
    write("Result.QVL", std::vector<std::uint8_t>(image.begin(), image.end() - 1));
    EXPECT_EQ(loadResultHistory(), TableLoad::Refused);
    EXPECT_EQ(resultHorseAt(makeRaceKey(4, 0, 0, 0, 0, 0), 0, 3), 9u);
    write("Result.QVL", image);
    ASSERT_EQ(loadResultHistory(), TableLoad::Loaded);
    EXPECT_EQ(resultHorseAt(makeRaceKey(4, 0, 0, 0, 0, 0), 0, 3), kNoHorse);
    // The image is taken over byte for byte, with no header and no conversion.
    EXPECT_EQ(std::vector<std::uint8_t>(ResultMem.data(), ResultMem.data() + kResultMemSize), image);
}

}  // namespace
}  // namespace qv::test
