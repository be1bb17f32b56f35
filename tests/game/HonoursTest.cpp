// The year-end honours of retiring horses: the career scan's flag words, the titles chosen from
// them, the medal the player can pay for and the horse honoured on the first race day.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "engine/GlobalBlocks.h"
#include "game/YearEndHonours.h"
#include "game/rules/HonourStats.h"
#include "honours/world/Memorial.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceOpenTable.h"
#include "programme/world/ResultHistory.h"
#include "tests/game/SeasonFixture.h"
#include "world/PlayerRecord.h"

namespace qv::test {
namespace {

// One run of a test career. Only race, age and place must be given; the defaults make it 2000
// metres at a home venue.
struct HonourRun {
    std::uint32_t race;
    std::uint32_t age;  // the horse's age at the race
    // Counted from zero: 0 is a win, so a place of 2 is a third.
    std::uint32_t place;
    std::uint32_t metres = 2000;
    std::uint32_t surface = 0;
    std::uint32_t track = 0;  // 10-27 North America (the race runs in the American area)
};

// Builds a horse's past as the career scan reads it: race records, places in the calendar, and
// results chained from the latest run back to the first. A test calls career() and then
// scanCareer() or recordHonours(), and reads the flag words or the memorial slot.
class CareerScan : public SeasonWorldTest {
protected:
    void SetUp() override {
        SeasonWorldTest::SetUp();
        allocateBlock(MemoraiHorseMem, kMemorialBlockSize);
        makeTrainer(0, 0, 0, 50);
        // Every home venue is track 0.
        for (std::uint32_t v = 0; v < kVenueCount; ++v)
            storeLittle<std::uint16_t>(RaceOpen.data() + kVenueTableOffset + 2 * v, 0);
    }
    // The horse's career, oldest run first; each race gets a calendar place of its own.
    void career(std::uint32_t horse, std::uint32_t age, const std::vector<HonourRun>& runs) {
        // Trainer 0 is the one made in SetUp.
        makeHorse(horse, age, 0);
        clearHorseLatestResult(horse);
        for (const HonourRun& r : runs) {
            // A race run twice keeps its one calendar place, and its two keys differ only in the
            // year field. places_ also carries over from one horse to the next within a test, so a
            // second horse's new races get places after the first one's.
            if (places_.count(r.race) == 0) {
                makeRace(r.race, kGradeG1, r.metres, r.surface);
                race_fields::TrackId::set(RaceDataMem.data() + r.race * kRaceRecordSize,
                                          static_cast<std::uint16_t>(r.track));
                // The count of races so far gives a different pair for each new race: the sixth
                // has n = 5 and gets 1 and 1.
                const std::uint32_t n = static_cast<std::uint32_t>(places_.size());
                places_[r.race] =
                    r.track == 0 ? openRace(r.race, 0, n / 4, n % 4, 1, 5) : openRace(r.race, 3, n / 4, n % 4, 0, 2);
            }
            RaceKey key = places_[r.race];
            // The year field holds the horse's age at the run, not a calendar year.
            key.setYear(r.age);
            // Unsigned, so no run may be at a greater age than the horse has now. A horse of 6
            // that ran at 4 gives 2.
            const std::uint32_t yearsAgo = age - r.age;
            setResultHorseAt(key, r.place, horse, yearsAgo);
            // The link to the previous run must be written before the latest result moves on, or
            // the run would point at itself. This is also why the runs have to come oldest first.
            setResultPreviousRaceAt(key, r.place, horseLatestResult(horse), yearsAgo);
            setHorseLatestResult(horse, key);
        }
    }
    std::map<std::uint32_t, RaceKey> places_;
    // Four wins at one age, in races that career() makes GI, as a base that the tests extend to a
    // career the scan accepts.
    static std::vector<HonourRun> fourWins(std::uint32_t age) {
        return {{876, age, 0}, {919, age, 0}, {1000, age, 0}, {1280, age, 0}};
    }
};

TEST_F(CareerScan, Race1341WonInConsecutiveYearsSetsItsBit) {
    struct Case {
        const char* what;
        std::uint32_t first, second;
        bool set;
    } const cases[] = {{"ages 4 and 5", 4, 5, true}, {"ages 4 and 6", 4, 6, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // SetUp does not empty places_. With the old entries left in, career() would take the
        // races as already made and skip makeRace and openRace.
        places_.clear();
        std::vector<HonourRun> runs = fourWins(4);
        runs.push_back({1341, c.first, 0, 1200});
        runs.push_back({1341, c.second, 0, 1200});
        career(30, 6, runs);
        ASSERT_EQ(scanCareer(0, 30), 1u);
        EXPECT_EQ((honourStats().raceFlags >> 19) & 1, c.set ? 1u : 0u);
        // Bit 17 is expected in both cases, so bit 19 alone tells consecutive years from a gap.
        EXPECT_NE(honourStats().raceFlags & (1u << 17), 0u);
    }
}

TEST_F(CareerScan, TurfSprintsCountUpToTheFirstLoss) {
    struct Case {
        const char* what;
        std::uint32_t wins;
        bool lossLast;
        bool set;
    } const cases[] = {
        {"three won after a lost one", 3, true, false},
        {"six won of six", 6, false, true},
        {"five won of five", 5, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        places_.clear();
        // The base wins are over 2000 metres and must not count as sprints: with five sprint wins
        // added, the bit still stays clear.
        std::vector<HonourRun> runs = fourWins(4);
        // The loss is the oldest sprint, met last by the walk, which counts it and stops.
        if (c.lossLast) runs.push_back({1319, 5, 3, 1400});
        for (std::uint32_t i = 0; i < c.wins; ++i) runs.push_back({1311 + i, 5, 0, 1200});
        career(31, 5, runs);
        ASSERT_EQ(scanCareer(0, 31), 1u);
        EXPECT_EQ((honourStats().careerFlags >> 19) & 1, c.set ? 1u : 0u);
    }
}

TEST_F(CareerScan, TenWinsFromTenStartsSetTheRecordBits) {
    std::vector<HonourRun> runs;
    // Five wins at age 4 and five at age 5, in ten different races.
    for (std::uint32_t i = 0; i < 10; ++i) runs.push_back({1200 + i, 4 + i / 5, 0});
    career(32, 5, runs);
    ASSERT_EQ(scanCareer(0, 32), 1u);
    const HonourStats& s = honourStats();
    EXPECT_NE(s.profileFlags & (1u << 22), 0u);
    EXPECT_EQ(s.raceFlags & 0xF8000000u, 0xF8000000u) << "bits 27-31";
    EXPECT_NE(s.careerFlags & (1u << 24), 0u);
    EXPECT_EQ(s.extraFlags & (1u << 9), 0u) << "never ran on dirt";
    EXPECT_EQ(memorialFirstPlaces(0), 10u);
    // Entries count from 0, so entry 9 is the tenth run.
    EXPECT_TRUE(isMemorialEntryUsed(0, 9));
}

TEST_F(CareerScan, ACareerThatDoesNotQualifyLeavesNoTrace) {
    career(33, 5, {{876, 4, 0}, {919, 4, 0}, {1000, 5, 0}, {1280, 5, 2}, {1357, 5, 3}});
    EXPECT_EQ(scanCareer(0, 33), 0u) << "three GI wins with a top-two rate of 60 %";
    EXPECT_EQ(honourStats().raceFlags, 0u);
    EXPECT_FALSE(isMemorialEntryUsed(0, 0));
    EXPECT_FALSE(isMemorialEntryUsed(0, 4));
}

TEST_F(CareerScan, TwoHorsesMeetingOneTitleGetItInListOrder) {
    // Title 36: three or more of the North American races 433-437 and 1539.
    // Each horse wins races of its own (a race has one winner).
    std::vector<HonourRun> runs = fourWins(4);
    for (std::uint32_t race : {433u, 434u, 435u}) runs.push_back({race, 5, 0, 2000, 0, 12});
    career(34, 5, runs);
    std::vector<HonourRun> others = {{1200, 4, 0}, {1201, 4, 0}, {1202, 4, 0}, {1203, 4, 0}};
    for (std::uint32_t race : {436u, 437u, 1539u}) others.push_back({race, 5, 0, 2000, 0, 12});
    career(35, 5, others);
    // The order of these two calls decides the test: both horses meet title 36, and the one
    // recorded first takes it.
    ASSERT_EQ(recordHonours(34, 0), 1u);
    ASSERT_EQ(recordHonours(35, 1), 1u);
    EXPECT_EQ(memorialTitleNumber(0), 36u);
    EXPECT_NE(memorialTitleNumber(1), 36u);
}

TEST(HonourMedals, TheMedalIsTheBestThePlayerCanPayFor) {
    struct Case {
        const char* what;
        std::uint32_t max, money, medal;
    } const cases[] = {
        {"a titled horse with 55000: silver", 2, 55000, 1},
        {"a titled horse with 60000: gold", 2, 60000, 2},
        {"six GI wins with 70000: silver", 1, 70000, 1},
        {"silver not affordable", 1, 49999, 0},
        {"bronze is free", 0, 0, 0},
    };
    // The first argument caps the medal whatever the money: 70000 would pay for gold, but a cap of
    // 1 gives silver.
    for (const Case& c : cases) EXPECT_EQ(affordableMedal(c.max, c.money), c.medal) << c.what;
    // The stats are shared state. Clearing them shows that title 5 earns gold with no GI wins
    // behind it, while title number 40, which stands for no title, leaves the medal to the wins.
    clearHonourStats();
    EXPECT_EQ(maxMedalFor(5), 2u);
    honourStats().g1Wins = 6;
    EXPECT_EQ(maxMedalFor(40), 1u);
    honourStats().g1Wins = 8;
    EXPECT_EQ(maxMedalFor(40), 2u);
    honourStats().g1Wins = 4;
    EXPECT_EQ(maxMedalFor(40), 0u);
}

TEST_F(CareerScan, ABetterTitleTakesTheNewYearHonour) {
    struct Case {
        const char* what;
        std::uint32_t held, fresh;
        bool takes;
    } const cases[] = {{"title 3 over 12", 12, 3, true},
                       {"title 12 under 3", 3, 12, false},
                       {"a title over none", 40, 20, true},
                       {"none under a title", 20, 40, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (std::uint32_t slot : {0u, 1u}) {
            setMemorialSlotUsed(slot, 1);
            // Equal medals leave the title numbers as the only difference between the slots.
            setMemorialMedal(slot, 0);
        }
        // Slot 0 holds the honour and slot 1 challenges it. The lower title number is the better
        // one, and 40 means no title.
        setMemorialTitleNumber(0, c.held);
        setMemorialTitleNumber(1, c.fresh);
        EXPECT_EQ(takesNewYearHonour(c.held == 31 ? 31 : 0, 1), c.takes);
    }
}

}  // namespace
}  // namespace qv::test
