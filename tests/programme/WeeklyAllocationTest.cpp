// The rules of the week's allocation: the runners and their order, the jockeys asked for, the
// review of the player's jockeys, the venues under the day quotas, the ride conflicts, free
// jockeys for the runners that lost theirs, and what is written into this week's entries and
// the jockeys' records. The draws that could run on for ever stop when nobody can qualify.
#include "programme/world/WeeklyAllocation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "programme/world/RaceRightHolders.h"
#include "tests/programme/PlanningFixture.h"
#include "world/PublicHorses.h"

namespace qv::test {
namespace {

constexpr std::uint32_t kThisWeek = 9;  // March week 1

class WeeklyAllocationTest : public PlanningTest {
protected:
    void SetUp() override {
        PlanningTest::SetUp();
        lists_ = std::make_unique<AllocationLists>();
        lists_->table.clear();
        for (std::uint32_t t = 0; t < 8; ++t) makeTrainer(t, t % 2, 0, 3);
        setCurrentDate(kThisWeek / 4, kThisWeek % 4, 0);
    }

    // An open race of this week: area, day and number; race id chosen by the caller.
    static RaceKey raceThisWeek(std::uint32_t race, std::uint32_t area, std::uint32_t day, std::uint32_t number,
                                std::uint32_t grade = kGradeOpen) {
        makeRace(race, grade, 2000, 0, 2);
        return openRace(race, area, kThisWeek / 4, kThisWeek % 4, day, number);
    }
    // A computer horse of trainer t (region t % 2) entered for the race.
    static void enter(std::uint32_t horse, RaceKey race, std::uint32_t trainer = 0, std::uint32_t ability = 60) {
        makeHorse(horse, 5, trainer, ability);
        setHorseNextRace(horse, race, 1);
    }
    // A visiting horse is told its race a week ahead, as the weekly update does.
    static void enterVisitor(std::uint32_t horse, RaceKey race) {
        setCurrentDate((kThisWeek - 1) / 4, (kThisWeek - 1) % 4, 0);
        setHorseNextRace(horse, race, 0);
        setCurrentDate(kThisWeek / 4, kThisWeek % 4, 0);
    }
    static void rides(std::uint32_t jockey, std::uint32_t n) { setJockeyPlacingsThisYear(jockey, 3, n); }
    // Results of weeks 1, 2, ... of this season as (place, jockey), each linking to the one
    // before; the last is the horse's latest.
    static void giveResults(std::uint32_t horse, const std::vector<std::pair<std::uint32_t, std::uint32_t>>& runs) {
        RaceKey previous = kNoRaceKey;
        std::uint32_t w = 1;
        for (const auto& [place, jockey] : runs) {
            const RaceKey key = makeRaceKey(w / 4, w % 4, 0, 0, 0, horseAge(horse));
            clearResultRecord(key, 0);
            setResultHorseAt(key, place, horse, 0);
            setResultJockeyAt(key, place, jockey, 0);
            setResultPreviousRaceAt(key, place, previous, 0);
            previous = key;
            ++w;
        }
        setHorseLatestResult(horse, previous);
    }

    void collect() {
        beginWeeklyAllocation();
        collectWeeklyRunners(lists_->runners);
    }
    // The week's runners collected, the free jockeys listed and the requests planned.
    void planRequests() {
        collect();
        listAvailableJockeys(lists_->available);
        planJockeyRequests(lists_->runners, lists_->available, lists_->players);
    }
    std::vector<std::uint32_t> runnersOf(std::uint32_t slot) const {
        std::vector<std::uint32_t> horses;
        for (std::uint32_t i = lists_->runners.slotBegin(slot); i < lists_->runners.slotEnd(slot); ++i) {
            horses.push_back(lists_->runners.horses[i]);
        }
        return horses;
    }
    std::uint32_t runnerIndex(std::uint32_t horse) const {
        for (std::uint32_t i = 0; i < lists_->runners.count; ++i) {
            if (lists_->runners.horses[i] == horse) return i;
        }
        return kMaxWeekRunners;
    }
    std::uint32_t requested(std::uint32_t horse) const { return lists_->runners.jockeys[runnerIndex(horse)]; }

    std::unique_ptr<AllocationLists> lists_;
};

// --- The runners -------------------------------------------------------------------------------------

TEST_F(WeeklyAllocationTest, OnlyThisWeeksRacesMakeRunners) {
    const RaceKey thisWeek = raceThisWeek(100, 0, 0, 5);
    makeRace(101, kGradeOpen, 2000, 0, 2);
    const RaceKey later = openRace(101, 0, 3, 0, 0, 5);
    makeRace(102, kGradeMaiden, 2000, 0, 2);
    const RaceKey maiden = openRace(102, 0, (kThisWeek + 1) / 4, (kThisWeek + 1) % 4, 0, 3);
    enter(0, thisWeek);
    enter(1, later);
    makeHorse(2, 5, 0);
    setHorseNextRace(2, kPastureRestKey, 0);
    makeHorse(3, 4, 0);  // a maiden without a next race: planned on the way
    setHorseClass(3, 2);
    makeHorse(3700, 5, 0);
    collect();
    EXPECT_EQ(lists_->runners.count, 1u);
    EXPECT_EQ(lists_->runners.horses[0], 0u);
    EXPECT_EQ(lists_->runners.horses[1], kNoHorse);
    EXPECT_EQ(horseNextRace(2), kPastureRestKey);
    EXPECT_EQ(horseNextRace(3).withoutYear(), maiden);
    EXPECT_EQ(horseNextRace(3700), kNoRaceKey);
    EXPECT_EQ(lists_->runners.slotBegin(5), 0u);
    EXPECT_EQ(lists_->runners.slotEnd(5), 1u);
    EXPECT_EQ(lists_->runners.slotStarts[71], 1u);
}

TEST_F(WeeklyAllocationTest, RightHoldersThenVisitorsThenEarnings) {
    const RaceKey home = raceThisWeek(1000, 0, 0, 5, kGradeG1);  // the race of right 3
    const RaceKey overseas = raceThisWeek(700, 3, 0, 0);
    enter(0, home);
    enter(1, home);
    enter(2, home);
    setHorseClassEarningsStored(0, 100);
    setHorseClassEarningsStored(1, 300);
    setHorseClassEarningsStored(2, 50);
    addRaceRight(kSelectedFieldRight, 2);
    makeHorse(3704, 5, 0);  // a local-track horse: a visitor at home
    enterVisitor(3704, home);
    makeHorse(2400, 5, 0);
    makeHorse(2401, 5, 0);
    enterVisitor(2400, overseas);
    enterVisitor(2401, overseas);
    enter(4, overseas);  // a main-table horse abroad: the visitor there
    collect();
    EXPECT_EQ(runnersOf(5), (std::vector<std::uint32_t>{2, 3704, 1, 0}));
    const std::vector<std::uint32_t> abroad = runnersOf(weekSlotIndex(3, 0, 0));
    ASSERT_EQ(abroad.size(), 3u);
    EXPECT_EQ(abroad[0], 4u);
    EXPECT_EQ(lists_->runners.keyWords[0], 50u);
}

TEST_F(WeeklyAllocationTest, EqualKeysComeOutInEitherOrder) {
    const RaceKey race = raceThisWeek(100, 1, 1, 2);
    std::set<std::vector<std::uint32_t>> orders;
    for (std::uint32_t seed = 1; seed <= 24; ++seed) {
        enter(0, race);
        enter(1, race);
        setRandomSeed(seed);
        collect();
        orders.insert(runnersOf(weekSlotIndex(1, 1, 2)));
    }
    EXPECT_EQ(orders.size(), 2u);
}

// --- The jockeys asked for ---------------------------------------------------------------------------

TEST_F(WeeklyAllocationTest, AWeakHorseGetsALeastRiddenJockeyAStrongOneIsScored) {
    // 関東 jockeys 0 and 1 with no rides (other trainers' stable jockeys), 2 with some; 関西
    // jockey 3, the regular of trainer 0, the best rider.
    for (std::uint32_t j = 0; j < 3; ++j) makeJockey(j, 0, 0);
    makeJockey(3, 1, 255);
    rides(2, 4);
    rides(3, 9);
    setTrainerStableJockey(5, 0);
    setTrainerStableJockey(7, 1);
    setTrainerRegularJockey(0, 0, 3);
    const RaceKey race = raceThisWeek(100, 1, 0, 5);  // at 関西
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        setRandomSeed(seed);
        enter(0, race, 0, 40);
        enter(1, race, 0, 41);
        planRequests();
        EXPECT_LE(requested(0), 1u);
        EXPECT_EQ(requested(1), 3u);
    }
}

// The requests score the available jockeys from what was read of them once per run: for every
// kind of jockey and every context the scores and the draws behind them are those of the
// scores read afresh, with the stable jockeys noted by the requests.
TEST_F(WeeklyAllocationTest, TheScoresReadOnceAreTheScoresReadAfresh) {
    makeJockey(0, 0, 40);   // 関東, nobody's
    makeJockey(1, 1, 200);  // 関西, another trainer's stable jockey
    makeJockey(2, 0, 120);  // the horse's trainer's regular jockey
    makeJockey(3, 1, 90);   // the horse's trainer's stable jockey
    makeExtraJockey(130, 4, true);   // from abroad, in Japan: 関西 by his even id
    makeExtraJockey(131, 2, true);   // 関東 by his odd id
    makeExtraJockey(230, 0, false);  // a local jockey
    setJockeyFriendship(0, 70);
    setJockeyFriendship(1, 15);
    setJockeyFriendship(2, 100);
    setTrainerStableJockey(5, 1);
    setTrainerRegularJockey(0, 1, 2);
    setTrainerStableJockey(0, 3);
    makeHorse(0, 5, 0);
    makePlayersHorse(1, 5, 0);
    // The requests (of no runner) note the stable jockeys.
    planRequests();
    JockeyScoreTable table;
    table.readJockeys();
    for (std::uint32_t horse : {0u, 1u}) {
        for (std::uint32_t area : {0u, 1u, 3u, 5u}) {
            setJockeyOfferContext(horse, area);
            for (std::uint32_t jockey : {0u, 1u, 2u, 3u, 130u, 131u, 230u}) {
                for (std::uint32_t seed : {1u, 77u, 4099u}) {
                    SCOPED_TRACE(::testing::Message() << "horse " << horse << " area " << area << " jockey " << jockey
                                                      << " seed " << seed);
                    setRandomSeed(seed);
                    const std::uint32_t offer = jockeyOfferScore(jockey);
                    const std::uint32_t afterOffer = randomSeed();
                    const std::uint32_t change = jockeyChangeScore(jockey);
                    const std::uint32_t afterChange = randomSeed();
                    setRandomSeed(seed);
                    EXPECT_EQ(table.offerOf(jockey), offer);
                    EXPECT_EQ(randomSeed(), afterOffer);
                    EXPECT_EQ(table.changeOf(jockey), change);
                    EXPECT_EQ(randomSeed(), afterChange);
                }
            }
        }
    }
}

// A request sorts the available jockeys by their offers in one pass over them: for every
// context the order (equal offers in the order they stood, which stays for the next sort) and
// the draws are those of scoring each jockey in turn and sorting stably, sort after sort.
TEST_F(WeeklyAllocationTest, SortingByOfferIsAStableSortOfTheOffersInTurn) {
    for (std::uint32_t j = 0; j < 24; ++j) makeJockey(j, j % 2, j % 3 == 0 ? 0 : 4 * j);  // some of no skill: ties
    makeExtraJockey(130, 4, true);
    makeExtraJockey(131, 2, true);
    makeExtraJockey(230, 0, false);
    setJockeyFriendship(4, 90);
    setTrainerStableJockey(5, 7);
    setTrainerRegularJockey(0, 1, 2);
    setTrainerRegularJockey(0, 0, 9);
    setTrainerStableJockey(0, 3);
    makeHorse(0, 5, 0);
    makePlayersHorse(1, 5, 0);
    planRequests();
    JockeyScoreTable table;
    table.readJockeys();
    const AvailableJockeys start = lists_->available;
    ASSERT_GT(start.count, 24u);
    for (std::uint32_t horse : {0u, 1u}) {
        for (std::uint32_t area : {0u, 1u, 2u, 3u, 5u}) {
            for (std::uint32_t seed : {1u, 77u, 4099u}) {
                SCOPED_TRACE(::testing::Message() << "horse " << horse << " area " << area << " seed " << seed);
                setJockeyOfferContext(horse, area);
                AvailableJockeys sorted = start;
                std::vector<std::uint16_t> expected(start.ids.begin(), start.ids.begin() + start.count);
                setRandomSeed(seed);
                for (int round = 0; round < 3; ++round) {
                    std::vector<std::pair<std::uint32_t, std::uint16_t>> scored;
                    for (const std::uint16_t jockey : expected) scored.emplace_back(jockeyOfferScore(jockey), jockey);
                    std::stable_sort(scored.begin(), scored.end(),
                                     [](const auto& a, const auto& b) { return a.first > b.first; });
                    for (std::size_t i = 0; i < scored.size(); ++i) expected[i] = scored[i].second;
                }
                const std::uint32_t after = randomSeed();
                setRandomSeed(seed);
                for (int round = 0; round < 3; ++round) table.sortByOffer(sorted);
                EXPECT_EQ(randomSeed(), after);
                EXPECT_EQ(std::vector<std::uint16_t>(sorted.ids.begin(), sorted.ids.begin() + sorted.count), expected);
                EXPECT_EQ(sorted.ids[sorted.count], kNoJockey);
            }
        }
    }
}

TEST_F(WeeklyAllocationTest, DrawsStopWhenNobodyQualifies) {
    makeJockey(0, 0);
    // The only least-ridden 関東 jockey rides the player's horse in Europe this week.
    const RaceKey usa = raceThisWeek(700, 3, 0, 0);
    const RaceKey europe = raceThisWeek(701, 4, 0, 0);
    makePlayersHorse(10, 5, 0);
    setHorseNextRace(10, europe, 1);
    setPlannedRaceJockey(findOwnHorse(10), 0, 0);
    enter(0, usa, 0, 30);
    // Irish horses abroad with no Irish jockey anywhere; an Oceania horse whose jockeys are taken.
    makeTrainer(81, 3, 0, 3);
    makeHorse(2400, 5, 81);
    enterVisitor(2400, usa);
    makeHorse(3700, 5, 0);
    enterVisitor(3700, usa);
    planRequests();
    EXPECT_EQ(requested(0), kNoJockey);
    EXPECT_EQ(requested(2400), kNoJockey);
    std::array<std::uint16_t, 5> taken = {124, 134, 138, 185, 240};
    EXPECT_EQ(requestOceaniaHorseJockey(3700, taken), kNoJockey);
    // With one of them left, the draws find him.
    taken = {124, 134, 185, 240, 240};
    EXPECT_EQ(requestOceaniaHorseJockey(3700, taken), 138u);
    makeExtraJockey(150, 3, false);
    EXPECT_EQ(requestVisitorJockey(2400, lists_->available), 150u);
}

TEST_F(WeeklyAllocationTest, FiveRidesOutOfThePlacesLoseTheRide) {
    makeHorse(0, 5, 0);
    setCurrentDate(6, 0, 0);
    struct Case {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> runs;  // oldest first
        bool keeps;
    };
    const Case cases[] = {
        {{{5, 7}, {6, 7}, {3, 7}, {9, 7}, {4, 7}}, false},
        {{{5, 7}, {2, 7}, {3, 7}, {9, 7}, {4, 7}}, true},  // third once
        {{{5, 7}, {6, 8}, {3, 7}, {9, 7}, {4, 7}}, true},  // another jockey once
        {{{6, 7}, {3, 7}, {9, 7}, {4, 7}}, true},          // four runs
        {{{0, 7}, {6, 7}, {3, 7}, {9, 7}, {4, 7}, {5, 7}}, false},
    };
    for (const Case& c : cases) {
        giveResults(0, c.runs);
        EXPECT_EQ(jockeyKeepsRide(0, 7), c.keeps) << c.runs.size();
    }
}

TEST_F(WeeklyAllocationTest, ThePlayersHorseKeepsItsFreeJockeyUntilFiveBadRides) {
    makeJockey(0, 0, 200);  // the newcomer to the horse, of the race's region
    makeJockey(1, 1, 200);  // its jockey, of the other region
    const RaceKey race = raceThisWeek(100, 0, 0, 5);
    for (bool badRuns : {false, true}) {
        makePlayersHorse(0, 5, 0);
        setHorseNextRace(0, race, 1);
        setHorseJockey(0, 1);
        const std::pair<std::uint32_t, std::uint32_t> run{badRuns ? 8 : 1, 1};
        giveResults(0, {run, run, run, run, run});
        collect();
        listAvailableJockeys(lists_->available);
        EXPECT_EQ(planJockeyRequests(lists_->runners, lists_->available, lists_->players), 1u);
        EXPECT_EQ(requested(0), badRuns ? 0u : 1u);
    }
}

TEST_F(WeeklyAllocationTest, TheReviewBookingUsesDayByteDForTheRaceDay) {
    struct Case {
        RaceKey key;
        bool booked;
        std::uint32_t dayByte;
        std::uint32_t raceByte;
    };
    JockeyBookingRecord record{};
    record.bytes.fill(kFreeBooking);
    const Case cases[] = {
        {makeRaceKey(2, 1, 0, 0, 5, 5), true, 0, 22},    // Saturday 関東 race 5: byte 0
        {makeRaceKey(2, 1, 0, 0, 3, 5), true, 0, 20},    // another race there the same day
        {makeRaceKey(2, 1, 0, 0, 5, 5), false, 0, 22},   // the same race again
        {makeRaceKey(2, 1, 0, 3, 2, 5), false, 0, 5},    // dayless: byte 0 is taken by Saturday
        {makeRaceKey(2, 1, 1, 1, 2, 5), true, 1, 26},    // Sunday 関西 race 2
        {makeRaceKey(2, 1, 1, 0, 2, 5), false, 1, 26},   // Sunday at 関東 as well
    };
    for (const Case& c : cases) {
        const JockeyBookingRecord before = record;
        EXPECT_EQ(tryBookJockey(record, c.key), c.booked) << std::hex << c.key;
        if (c.booked) {
            EXPECT_EQ(record.bytes[c.dayByte], c.key.area());
            EXPECT_EQ(record.bytes[c.raceByte], 0u);
        } else {
            EXPECT_EQ(record.bytes, before.bytes);
        }
    }
}

// --- Venues ----------------------------------------------------------------------------------------

class JockeyVenuesTest : public WeeklyAllocationTest {
protected:
    // Every main jockey riding, half of each home region; two foreign jockeys in Japan.
    void makeJockeyRoom() {
        for (std::uint32_t j = 0; j < kMainJockeyCount; ++j) makeJockey(j, j % 2, 50 + j);
        makeExtraJockey(120, 2, true);
        makeExtraJockey(131, 4, true);
    }
    std::uint32_t onDay(std::uint32_t day, std::uint32_t area, bool quotaJockeys) const {
        std::uint32_t n = 0;
        for (std::uint32_t j = 0; j < kBookedJockeys; ++j) {
            const bool counted = isMainJockeyId(j) || isForeignJockeyInJapan(j);
            if (counted == quotaJockeys && lists_->table[j].bytes[1 + day] == area) ++n;
        }
        return n;
    }
    void planUpToQuotas() {
        planRequests();
        scoreJockeyVenues(lists_->table, lists_->runners);
        bookOverseasVisitorJockeys(lists_->table, lists_->runners);
        assignDaylessAreas(lists_->table);
        fillDayQuotas(lists_->table, lists_->available);
    }
};

TEST_F(JockeyVenuesTest, ThirtyQuotaJockeysPerVenueAndDayThenTheRest) {
    makeJockeyRoom();
    // A local-track horse with a jockey from its own track at 関西 on Sunday.
    const RaceKey sunday = raceThisWeek(100, 1, 1, 3);
    makeExtraJockey(210, 8, false);
    makeHorse(3704, 5, 0);
    setPublicHorseRegion(0, 8);
    setHorseJockey(3704, 210);
    enterVisitor(3704, sunday);
    for (bool localOpen : {false, true}) {
        lists_->table.clear();
        if (localOpen) raceThisWeek(101, 2, 0, 0);
        planUpToQuotas();
        EXPECT_EQ(isLocalVenueOpen(), localOpen);
        for (std::uint32_t day = 0; day < 2; ++day) {
            for (std::uint32_t area = 0; area < 3; ++area) {
                EXPECT_EQ(onDay(day, area, true), area < 2 || localOpen ? 30u : 0u) << day << " " << area;
            }
        }
        EXPECT_EQ(lists_->table[210].bytes[2], 1u);  // outside the quota
        EXPECT_EQ(onDay(1, 1, false), 1u);
        assignRemainingDays(lists_->table);
        for (std::uint32_t j = 0; j < kMainJockeyCount; ++j) {
            EXPECT_FALSE(isFreeDayByte(lists_->table[j].bytes[1])) << j;
            EXPECT_FALSE(isFreeDayByte(lists_->table[j].bytes[2])) << j;
        }
        EXPECT_EQ(onDay(0, 2, true) > 0, localOpen);
    }
}

TEST_F(JockeyVenuesTest, AJockeyWantedInBothOverseasAreasGoesWhereHeScoredMore) {
    makeJockey(0, 0);
    const RaceKey usa = raceThisWeek(700, 3, 0, 0, kGradeG1);
    const RaceKey europe = raceThisWeek(701, 4, 0, 0, kGradeG3);
    enter(1, usa, 0, 90);
    setHorseJockey(1, 0);
    makePlayersHorse(2, 5, 0);
    setHorseNextRace(2, europe, 1);
    planRequests();
    ASSERT_EQ(requested(1), 0u);
    lists_->runners.jockeys[runnerIndex(2)] = 0;  // as the player may have asked
    planJockeyVenues(lists_->table, lists_->runners, lists_->available);
    EXPECT_EQ(lists_->table[0].bytes[0], 3u);
    resolveRideConflicts(lists_->table, lists_->runners, lists_->lost, lists_->freeList, nullptr);
    EXPECT_EQ(requested(1), 0u);
    EXPECT_EQ(requested(2), kNoJockey);
    EXPECT_EQ(lists_->lost.codes[findOwnHorse(2)], 1u);
    EXPECT_EQ(lists_->lost.jockeys[findOwnHorse(2)], 0u);
}

TEST_F(JockeyVenuesTest, VisitorsBringJockeysOfTheirOwnRegionWhileThereAreAny) {
    makeTrainer(81, 3, 0, 3);  // Ireland
    const RaceKey usa = raceThisWeek(700, 3, 0, 0);
    for (std::uint32_t h = 2400; h < 2403; ++h) {
        makeHorse(h, 5, 81);
        enterVisitor(h, usa);
    }
    // No European jockey away from Japan at first: the draws stop at once.
    planRequests();
    bookOverseasVisitorJockeys(lists_->table, lists_->runners);
    makeExtraJockey(150, 3, false);
    makeExtraJockey(151, 5, false);
    lists_->table.clear();
    bookOverseasVisitorJockeys(lists_->table, lists_->runners);
    EXPECT_EQ(lists_->table[150].bytes[0], 3u);
    EXPECT_EQ(lists_->table[151].bytes[0], 3u);
}

// --- Ride conflicts and free jockeys ------------------------------------------------------------------

TEST_F(JockeyVenuesTest, TheStrongerClaimKeepsTheJockeyTheEarlierOnATie) {
    makeJockey(0, 0);
    const RaceKey race = raceThisWeek(100, 0, 0, 5);
    for (std::uint32_t condition : {15u, 31u}) {
        lists_->table.clear();
        enter(1, race);
        enter(2, race);
        setHorseClassEarningsStored(1, 200);  // the earlier runner
        setHorseCondition(2, condition);
        collect();
        for (std::uint32_t i = 0; i < lists_->runners.count; ++i) lists_->runners.jockeys[i] = 0;
        lists_->table[0].bytes[1] = 0;
        resolveRideConflicts(lists_->table, lists_->runners, lists_->lost, lists_->freeList, nullptr);
        const std::uint32_t holder = condition == 15 ? 1 : 2;
        EXPECT_EQ(requested(holder), 0u) << condition;
        EXPECT_EQ(requested(3 - holder), kNoJockey);
        EXPECT_EQ(lists_->freeList.count, 1u);
        EXPECT_EQ(lists_->freeList.horses[0], 3 - holder);
        EXPECT_EQ(lists_->table[0].bytes[raceByteIndex(5)], 0u);
    }
}

std::map<std::uint32_t, DropOutcome> droppedTalks;
void noteDroppedTalk(std::uint32_t horse, RaceKey, DropOutcome outcome) { droppedTalks[horse] = outcome; }

TEST_F(JockeyVenuesTest, ARaceOfTwentyRunnersWritesSixteen) {
    makeJockeyRoom();
    const RaceKey race = raceThisWeek(100, 0, 0, 5);
    makeRace(101, kGradeOpen, 2000, 0, 2);
    const RaceKey planned = openRace(101, 0, 5, 0, 0, 5);
    for (std::uint32_t h = 0; h < 17; ++h) {
        enter(h, race);
        setHorseClassEarningsStored(h, 400 - h);
    }
    // The last three runners are the player's: one with a race planned after this one, one
    // with a rest at the farm next, one with nothing planned.
    const std::uint32_t players[] = {17, 18, 19};
    for (std::uint32_t h : players) {
        makePlayersHorse(h, 5, 0);
        setHorseNextRace(h, race, 1);
    }
    setOwnHorsePlannedRace(findOwnHorse(17), 1, planned);
    setOwnHorsePlannedRace(findOwnHorse(18), 1, kPastureRestKey);
    setHorseClass(19, 0);  // a 5-year-old newcomer: no planner finds it a race
    planRequests();
    planJockeyVenues(lists_->table, lists_->runners, lists_->available);
    droppedTalks.clear();
    resolveRideConflicts(lists_->table, lists_->runners, lists_->lost, lists_->freeList, noteDroppedTalk);
    assignFreeJockeys(lists_->table, lists_->runners, lists_->freeList);
    fillWeeklyEntries(lists_->runners);
    EXPECT_EQ(copyWeeklyEntrants(5, nullptr, nullptr), 16u);
    for (std::uint32_t p = 0; p < 16; ++p) EXPECT_EQ(weeklyEntrantAt(5, p), p);
    EXPECT_NE(horseNextRace(16).withoutYear(), race);
    const std::map<std::uint32_t, DropOutcome> outcomes = {
        {17, DropOutcome::NextRace}, {18, DropOutcome::Rest}, {19, DropOutcome::NoRace}};
    EXPECT_EQ(droppedTalks, outcomes);
    EXPECT_EQ(horseNextRace(17).withoutYear(), planned);
    // No jockey rides two entrants of the race.
    std::set<std::uint32_t> jockeys;
    for (std::uint32_t p = 0; p < 16; ++p) {
        const std::uint32_t j = weeklyEntrantJockeyAt(5, p);
        if (j != kNoJockey) {
            EXPECT_TRUE(jockeys.insert(j).second) << j;
        }
    }
}

TEST_F(JockeyVenuesTest, FreeJockeysForTheRunnersThatLostTheirs) {
    for (std::uint32_t j = 0; j < 4; ++j) makeJockey(j, 0, 50);
    makeJockey(4, 0, 60);  // the regular of the strong horse's trainer, ridden a lot
    setTrainerRegularJockey(2, 0, 4);
    rides(0, 3);
    rides(1, 1);
    rides(2, 1);
    rides(3, 2);
    rides(4, 9);
    const RaceKey first = raceThisWeek(100, 0, 0, 3);
    const RaceKey second = raceThisWeek(101, 0, 0, 4);
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        setRandomSeed(seed);
        lists_->table.clear();
        enter(0, first, 2, 80);   // strong
        enter(1, second, 2, 30);  // weak
        collect();
        lists_->freeList.count = 0;
        lists_->freeList.add(0);
        lists_->freeList.add(1);
        assignFreeJockeys(lists_->table, lists_->runners, lists_->freeList);
        EXPECT_EQ(requested(0), 4u);
        EXPECT_TRUE(requested(1) == 1 || requested(1) == 2) << requested(1);
        EXPECT_EQ(lists_->table[4].bytes[1], 0u);
        EXPECT_EQ(lists_->table[4].bytes[raceByteIndex(3)], 0u);
    }
    // With every jockey booked in the race, the runner stays without one.
    lists_->table.clear();
    for (std::uint32_t j = 0; j < 5; ++j) lists_->table[j].bytes[1] = 1;
    lists_->freeList.count = 0;
    lists_->freeList.add(1);
    lists_->runners.jockeys[runnerIndex(1)] = static_cast<std::uint16_t>(kNoJockey);
    assignFreeJockeys(lists_->table, lists_->runners, lists_->freeList);
    EXPECT_EQ(requested(1), kNoJockey);
}

// A trainer wants his regular jockeys most, then his stable jockey, then skill alone; a horse
// without a trainer wants skill alone. The score read once for a trainer is the score of each call.
TEST_F(JockeyVenuesTest, TheTrainersScoreOfAFreeJockey) {
    for (std::uint32_t j = 0; j < 5; ++j) makeJockey(j, 0, 20 * (j + 1));
    setTrainerRegularJockey(3, 0, 1);
    setTrainerRegularJockey(3, 1, 2);
    setTrainerStableJockey(3, 3);
    struct TrainerScoreCase {
        std::uint32_t trainer, jockey, score;
    };
    const TrainerScoreCase cases[] = {{3, 0, 10}, {3, 1, 80 + 20},     {3, 2, 80 + 30},     {3, 3, 40 + 40},
                                      {3, 4, 50}, {kNoTrainer, 1, 20}, {kNoTrainer, 3, 40}, {kNoTrainer, kNoJockey, 0}};
    for (const TrainerScoreCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "trainer " << c.trainer << " jockey " << c.jockey);
        EXPECT_EQ(trainersJockeyScore(c.trainer, c.jockey), c.score);
        EXPECT_EQ(TrainersJockeyScore(c.trainer)(c.jockey), c.score);
    }
}

// The free jockeys as a plain walk finds them: for each runner of the free list every jockey of
// its pool is tested in the pool's order, and the first of the highest score is taken, or for a
// weak horse at a home race one drawn among those of the fewest rides.
void assignFreeJockeysByWalkingThePools(BookingTable& table, WeeklyRunners& runners, const FreeList& freeList) {
    constexpr std::uint32_t kWeakAbility = 40;
    std::vector<std::uint32_t> home;
    std::vector<std::uint32_t> usa;
    std::vector<std::uint32_t> europe;
    std::vector<std::uint32_t> local;
    std::vector<std::uint32_t> presentForeign;
    for (std::uint32_t jockey = 0; jockey < kBookedJockeys; ++jockey) {
        if (isJockeyRetired(jockey) != 0) continue;
        const std::uint32_t area = areaOfRegion(jockeyRegion(jockey));
        if (area <= 1) home.push_back(jockey);
        if (area == 3) usa.push_back(jockey);
        if (area == 4) europe.push_back(jockey);
        if (area == 5) local.push_back(jockey);
        if (isForeignJockeyInJapan(jockey)) presentForeign.push_back(jockey);
    }
    const std::size_t homeOnly = home.size();
    home.insert(home.end(), presentForeign.begin(), presentForeign.end());
    for (std::uint32_t f = 0; f < freeList.count; ++f) {
        const std::uint32_t horse = freeList.horses[f];
        const std::uint32_t slot = raceSlotThisWeek(horseNextRace(horse));
        if (!isRaceGroupIndex(slot)) continue;
        const SlotBookingTest free(slot);
        const bool dayless = free.area >= 3;
        const bool weak = horseAbility(horse) <= kWeakAbility;
        std::vector<std::uint32_t> pool = europe;
        if (isMainHorseId(horse)) {
            pool.assign(home.begin(),
                        home.begin() + static_cast<std::ptrdiff_t>(dayless || weak ? homeOnly : home.size()));
        } else if (isPublicHorseId(horse)) {
            pool = local;
        } else if (isAbroadHorseId(horse) && horseRegion(horse) == 2) {
            pool = usa;
        }
        std::vector<std::uint32_t> candidates;
        for (const std::uint32_t jockey : pool) {
            if (free.isFree(table[jockey])) candidates.push_back(jockey);
        }
        if (candidates.empty()) continue;
        std::uint32_t jockey = candidates[0];
        if (!weak || dayless) {
            const TrainersJockeyScore score(isPublicHorseId(horse) ? kNoTrainer : horseTrainer(horse));
            for (const std::uint32_t candidate : candidates) {
                if (score(candidate) > score(jockey)) jockey = candidate;
            }
        } else {
            std::uint32_t fewest = jockeyRidesThisYear(candidates[0]);
            for (const std::uint32_t candidate : candidates) fewest = std::min(fewest, jockeyRidesThisYear(candidate));
            std::vector<std::uint32_t> least;
            for (const std::uint32_t candidate : candidates) {
                if (jockeyRidesThisYear(candidate) == fewest) least.push_back(candidate);
            }
            jockey = least[randomBelow(static_cast<std::uint32_t>(least.size()))];
        }
        table[jockey].bytes[free.dayByte] = static_cast<std::uint8_t>(free.area);
        table[jockey].bytes[free.raceByte] = 0;
        for (std::uint32_t i = runners.slotBegin(slot); i < runners.slotEnd(slot); ++i) {
            if (runners.horses[i] == horse) {
                runners.jockeys[i] = static_cast<std::uint16_t>(jockey);
                break;
            }
        }
    }
}

// Worlds of random regions, skills, rides, trainers' jockeys and bookings, in which skills and
// rides tie often and a booking made for one runner takes the jockey from the next: every runner
// of every kind (home horses strong and weak, local-track horses, American and European horses)
// gets the jockey the walk of its whole pool gives it, with the same draws.
TEST_F(JockeyVenuesTest, FreeJockeysAreThoseAWalkOfTheWholePoolFinds) {
    makeTrainer(8, 2, 0, 3);
    makeTrainer(9, 4, 0, 3);
    const RaceKey races[] = {raceThisWeek(100, 0, 0, 3), raceThisWeek(101, 1, 1, 4), raceThisWeek(102, 2, 0, 2),
                             raceThisWeek(103, 0, 1, 5), raceThisWeek(700, 3, 0, 0), raceThisWeek(701, 4, 0, 1)};
    constexpr std::uint32_t kExtraRegions[] = {2, 3, 4, 5, 6, 8, 9};
    std::mt19937 world(58);
    const auto below = [&](std::uint32_t n) { return static_cast<std::uint32_t>(world() % n); };
    std::uint32_t given = 0;
    for (std::uint32_t round = 1; round <= 40; ++round) {
        SCOPED_TRACE(round);
        for (std::uint32_t j = 0; j < kBookedJockeys; ++j) {
            const std::uint32_t skill = 40 + 2 * below(5) + below(2);
            if (isMainJockeyId(j)) {
                makeJockey(j, below(2), skill);
                setJockeyRetired(j, below(8) == 0 ? 1 : 0);
            } else {
                makeExtraJockey(j, kExtraRegions[below(7)], below(3) == 0);
                setJockeyFrontSkill(j, skill);
                setJockeyMiddleSkill(j, skill);
                setJockeyRearSkill(j, skill);
            }
            if (isMainJockeyId(j)) rides(j, below(4));
            for (std::uint32_t b = 0; b < 3; ++b) lists_->table[j].bytes[b] = static_cast<std::uint8_t>(below(8));
            for (std::uint32_t b = 3; b < 31; ++b) lists_->table[j].bytes[b] = below(4) == 0 ? 0 : kFreeBooking;
        }
        for (std::uint32_t t = 0; t < 10; ++t) {
            const auto someone = [&] { return below(3) == 0 ? kNoJockey : below(kBookedJockeys); };
            setTrainerRegularJockey(t, 0, someone());
            setTrainerRegularJockey(t, 1, someone());
            setTrainerStableJockey(t, someone());
        }
        for (std::uint32_t h = 0; h < 60; ++h) enter(h, races[below(6)], below(8), 30 + below(30));
        for (std::uint32_t i = 0; i < 12; ++i) {
            const std::uint32_t horse = kFirstAbroadHorseId + i;
            makeHorse(horse, 5, 8 + i % 2, 30 + below(50));
            setHorseNextRace(horse, races[4 + below(2)], 1);
        }
        for (std::uint32_t i = 0; i < 8; ++i) {
            const std::uint32_t horse = kFirstPublicHorseId + i;
            makeHorse(horse, 5, 0, 30 + below(50));
            setPublicHorseRegion(i, 8 + below(2));
            setHorseNextRace(horse, races[below(4)], 1);
        }
        collect();
        lists_->freeList.count = 0;
        for (std::uint32_t i = 0; i < lists_->runners.count; ++i) {
            if (below(4) != 0) lists_->freeList.add(lists_->runners.horses[i]);
        }
        auto walked = std::make_unique<AllocationLists>(*lists_);
        setRandomSeed(round);
        assignFreeJockeys(lists_->table, lists_->runners, lists_->freeList);
        const std::uint32_t seed = randomSeed();
        setRandomSeed(round);
        assignFreeJockeysByWalkingThePools(walked->table, walked->runners, walked->freeList);
        EXPECT_EQ(randomSeed(), seed);
        for (std::uint32_t i = 0; i < lists_->runners.count; ++i) {
            EXPECT_EQ(lists_->runners.jockeys[i], walked->runners.jockeys[i]) << "horse " << lists_->runners.horses[i];
            if (lists_->runners.jockeys[i] != kNoJockey) ++given;
        }
        for (std::uint32_t j = 0; j < kBookedJockeys; ++j)
            EXPECT_EQ(lists_->table[j].bytes, walked->table[j].bytes) << j;
    }
    EXPECT_GT(given, 1000u);
}

TEST_F(JockeyVenuesTest, AFreeBookingByteBecomesSixInTheJockeyRecord) {
    makeJockey(0, 0);
    makeJockey(1, 1);
    setJockeyDayBooking(1, 0, 4);
    setJockeyRetired(1, 1);
    lists_->table[0].bytes = {};
    lists_->table[0].bytes[0] = kFreeBooking;
    lists_->table[0].bytes[1] = 2;
    lists_->table[0].bytes[2] = 7;
    lists_->table[1].bytes[0] = 3;
    writeJockeyDayBookings(lists_->table);
    EXPECT_EQ(jockeyDayBooking(0, 0), 6u);
    EXPECT_EQ(jockeyDayBooking(0, 1), 2u);
    EXPECT_EQ(jockeyDayBooking(0, 2), 6u);
    EXPECT_EQ(jockeyDayBooking(1, 0), 4u);  // retired: keeps his
}

}  // namespace
}  // namespace qv::test
