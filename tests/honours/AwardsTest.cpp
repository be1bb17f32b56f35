// The year-end awards: the record bonus of the domestic passes, the dirt award's threshold, the
// fame and grand titles booked for the rankings, the secretary's word on the year and the
// ceremony's sequence of messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "MessageIds.h"
#include "RaceKeys.h"
#include "honours/AwardCeremony.h"
#include "honours/AwardSelection.h"
#include "honours/world/HallOfFame.h"
#include "programme/world/ResultHistory.h"
#include "tests/game/SeasonFixture.h"
#include "tests/support/RaceIds.h"
#include "ui/views/GameMessageReader.h"
#include "world/BaseHorses.h"
#include "world/Breeders.h"
#include "world/HorseRecords.h"
#include "world/Jockeys.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"
#include "world/Sires.h"

namespace qv::test {
namespace {

// No winner anywhere, the rankings empty.
AwardResults emptyAwardResults() {
    AwardResults results;
    // Filled explicitly, because a horse number of 0 would name a real record.
    results.horses.fill(kNoHorse);
    results.europe.fill(kNoHorse);
    results.usa.fill(kNoHorse);
    // 50 is none of the numbers that the tests rank for the player, 38 as owner and 39 as breeder,
    // so a place left alone earns the player nothing.
    results.ownerRanking.fill(50);
    results.breederRanking.fill(50);
    return results;
}

class AwardWorld : public SeasonWorldTest {
protected:
    // The base set-up has to come first, as the trainer and the year are written into the world it
    // makes. The title test below calls this again for each of its cases.
    void SetUp() override {
        SeasonWorldTest::SetUp();
        makeTrainer(0, 0, 0, 50);
        setYear(3);
    }
    // The horse's run this year in the race at the calendar place; it becomes its latest result.
    static void run(std::uint32_t horse, RaceKey calendar, std::uint32_t place) {
        // A stored result carries the horse's age in the key's year bits, so the calendar key is
        // copied and its year replaced. Horses of the same age in one race thus share a key and
        // differ by place, where 0 is the winner.
        RaceKey key = calendar;
        key.setYear(horseAge(horse));
        setResultHorseAt(key, place, horse, 0);
        // Links this run to the one before it, so it must read the latest result before the next
        // line overwrites it; in the other order the run would point to itself. Two calls for a
        // horse leave a chain from the second race back to the first.
        setResultPreviousRaceAt(key, place, horseLatestResult(horse), 0);
        setHorseLatestResult(horse, key);
    }
    struct PeopleAwards {
        JockeyTitles jockeys;
        TrainerTitles trainers;
        std::array<std::uint16_t, 10> breeders{};
        std::array<std::uint16_t, 10> owners{};
    };
    // The people's awards of the world as it stands.
    static PeopleAwards choosePeople() {
        CrownWinners crowns;
        // The crown winners are found first because choosePeopleAwards takes them as input. They
        // are worked out anew on each call, so results added since the last one count.
        findCrownWinners(crowns);
        PeopleAwards people;
        choosePeopleAwards(crowns, people.jockeys, people.trainers, people.breeders, people.owners);
        return people;
    }
};

// The rows come in pairs around a limit. Five wins from five starts give 25 and not the crown's 40
// or a sum of 65, while four from four are too few starts and keep the 40. From ten starts, eight
// wins or ten finishes in the first two give the 25, but seven wins and two seconds do not.
TEST(AwardRecordBonus, APerfectRecordReplacesTheCrownBonus) {
    struct Case {
        const char* what;
        std::uint32_t crown;  // the crown table's entry holding the horse (9: none)
        std::uint32_t starts, wins, seconds, bonus;
    } const cases[] = {
        {"the triple crown with five wins from five starts", 0, 5, 5, 0, 25},
        {"the triple crown with four starts", 0, 4, 4, 0, 40},
        {"the fillies' crown", 1, 6, 3, 1, 30},
        {"the spring and autumn double", 2, 7, 3, 1, 35},
        {"eight wins from ten", 0, 10, 8, 0, 25},
        {"all ten in the first two", 9, 10, 4, 6, 25},
        {"seven wins and two seconds from ten", 0, 10, 7, 2, 40},
        {"no crown, no record", 9, 10, 7, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CrownWinners crowns;
        crowns.table.fill(kNoHorse);
        // Entry 9 leaves the whole table at kNoHorse, so the horse can earn a bonus by its record
        // alone.
        if (c.crown < 9) crowns.table[c.crown] = 77;
        EXPECT_EQ(domesticRecordBonus(crowns, 77, c.starts, c.wins, c.seconds), c.bonus);
    }
}

TEST_F(AwardWorld, TheDirtAwardNeedsThirtyFivePoints) {
    makeHorse(10, 4, 0);
    makeRace(637, kGradeG1, 1600, 1);
    const RaceKey february = openRace(637, 0, 1, 0, 1, 5);
    // The crown table is filled by race key, so the race opened here must have exactly this key
    // for horse 10 to reach entry 6 below.
    ASSERT_EQ(february, race_key::WinterDirt);
    run(10, february, 0);
    CrownWinners crowns;
    findCrownWinners(crowns);
    ASSERT_EQ(crowns.table[6], 10);
    std::array<std::uint16_t, kAwardSlotCount> awards{};
    std::uint32_t sire = 0;
    chooseHorseAwards(crowns, awards, sire);
    // One GI win on dirt brings 30 points, 5 short of the 35 needed, even though the horse holds
    // the dirt entry of the crown table.
    EXPECT_EQ(awards[kAwardDirtHorse], kNoHorse) << "30 points are too few";

    // A GIII win adds 10, which makes 40 and passes the threshold. The crown winners are then
    // searched again, so that the second choice sees the results as they stand.
    makeRace(700, kGradeG3, 1800, 1);
    run(10, openRace(700, 0, 3, 1, 1, 5), 0);
    findCrownWinners(crowns);
    chooseHorseAwards(crowns, awards, sire);
    EXPECT_EQ(awards[kAwardDirtHorse], 10) << "30 and 10 points";
    EXPECT_EQ(dirtRacePoints(qvtest::raceNumbered(700), 1), 2u);
}

// Only GI winners are candidates of the main pass, whatever their other results; the stallions
// abroad are ranked by what their runners in Japan earned this year, those in Japan by their
// progeny's earnings.
TEST_F(AwardWorld, TheHorseAndSireAwardsWeighTheRightRunners) {
    makeRace(900, kGradeG1, 2400);
    makeRace(901, kGradeG2, 2000);
    const RaceKey g1 = openRace(900, 0, 5, 0, 1, 3);
    const RaceKey g2 = openRace(901, 0, 6, 0, 1, 3);
    makeHorse(20, 4, 0);
    makeHorse(21, 4, 0);
    makeHorse(22, 4, 0);
    // Horse 20 wins the GI, 21 wins the GII and 22 is second in the GI. These results stay the
    // same in all cases below; what changes is the horses' sires and the home stallion's earnings.
    run(20, g1, 0);
    run(21, g2, 0);
    run(22, g1, 1);
    constexpr std::uint32_t kUsaFarm = 40;
    // Region 8 puts the farm abroad, and with it stallions 3 and 4, which stand there. Stallion 2
    // stands at farm 0 and is the one in Japan.
    setBreederRegion(kUsaFarm, 8);
    const auto stallion = [](std::uint32_t sire, std::uint32_t farm, std::uint32_t earnings) {
        // Each stallion gets a base record of its own, 5002 to 5004, with an age of 12.
        setSireBaseHorse(sire, 5000 + sire);
        setBaseHorseAge(5000 + sire, 12);
        setSireFarm(sire, farm);
        setSireProgenyEarnings(sire, earnings);
    };
    // In the first row sire 3 has the GI win of horse 20, which beats the 1 that sire 2 holds; the
    // runs of 21 and 22 do not help sire 2, as it is ranked by its stored earnings. In the last
    // row sire 4 has the GI win, but the GII win and the GI second of sire 3 add up to more.
    struct Case {
        const char* what;
        std::uint32_t homeEarnings;  // of the stallion in Japan
        std::uint32_t sireOf20, sireOf21, sireOf22;
        std::uint32_t leading;
    } const cases[] = {
        {"the GI winner's sire abroad outearns the one at home", 1, 3, 2, 2, 3},
        {"the sire at home earned more", 1'000'000'000, 3, 2, 2, 2},
        {"a win and a second outearn a win", 1, 4, 3, 4, 4},
        {"runners of one sire abroad add up", 1, 4, 3, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stallion(2, 0, c.homeEarnings);
        stallion(3, kUsaFarm, 999'999'999);  // never read: the runners count
        stallion(4, kUsaFarm, 0);
        setHorseSire(20, c.sireOf20);
        setHorseSire(21, c.sireOf21);
        setHorseSire(22, c.sireOf22);
        CrownWinners crowns;
        findCrownWinners(crowns);
        std::array<std::uint16_t, kAwardSlotCount> awards{};
        // Starts at no sire, so a choice that left the value alone would fail each row.
        std::uint32_t sire = kNoSire;
        chooseHorseAwards(crowns, awards, sire);
        EXPECT_EQ(awards[kAwardHorseOfTheYear], 20) << "only the GI winner";
        EXPECT_EQ(awards[kAwardFourYearColt], 20);
        EXPECT_EQ(sire, c.leading);
    }
}

// Owners of equal prize money rank by their horses racing in Japan, the fewer first; a horse at
// stud is not counted.
TEST_F(AwardWorld, OwnersOfEqualPrizeMoneyRankByTheFewerHorses) {
    // choosePeople picks the jockeys' titles along with the owners' ranking, so the jockey table
    // is allocated first.
    ASSERT_TRUE(JockeyTable::allocate());
    for (std::uint32_t owner : {3u, 5u, 7u}) setOwnerPrizeMoney(owner, 1000);
    // Pairs of horse and owner. With 13 and 14 sent to stud below, owner 3 keeps two racing
    // horses, owner 5 one and owner 7 none. The expected order 7, 5, 3 runs against the owner
    // numbers, so ranking ties by number would not pass.
    const std::pair<std::uint32_t, std::uint32_t> horses[] = {{10, 3}, {11, 3}, {12, 5}, {13, 7}, {14, 3}};
    for (const auto& [horse, owner] : horses) {
        makeHorse(horse, 4, 0);
        setHorseOwner(horse, owner);
    }
    setHorseAtStud(13, 1);
    setHorseAtStud(14, 1);
    const PeopleAwards people = choosePeople();
    EXPECT_EQ(people.owners[0], 7) << "no horse racing";
    EXPECT_EQ(people.owners[1], 5) << "one horse";
    EXPECT_EQ(people.owners[2], 3) << "two horses racing, one at stud";
}

// Leading either ranking is worth 380 fame, and leading both 760. The player is 38 among the
// owners and 39 among the breeders, so a mix-up of the two numbers shows.
TEST_F(AwardWorld, LeadingTheRankingsBooksFameAndAGrandTitle) {
    struct Case {
        const char* what;
        std::uint16_t owner, breeder;
        std::uint32_t fame, ownerTitles, breederTitles;
    } const cases[] = {
        {"the player leads the owners", 38, 3, 380, 1, 0},
        {"the player's farm leads the breeders", 5, 39, 380, 0, 1},
        {"both", 38, 39, 760, 1, 1},
        {"neither", 5, 3, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Runs the whole set-up again, so a case does not build on the titles booked by the one
        // before.
        SetUp();
        setOwnerFame(kPlayerOwnerId, 1000);
        AwardResults results = emptyAwardResults();
        results.ownerRanking[0] = c.owner;
        results.breederRanking[0] = c.breeder;
        // The counts are read before the titles are booked, as the checks compare the increase and
        // not a total.
        const std::uint32_t owners = playerTitleCount(4);
        const std::uint32_t breeders = playerTitleCount(5);
        addPlayerAwardTitles(results.ownerRanking[0], results.breederRanking[0]);
        awardFame(results);
        EXPECT_EQ(ownerFame(kPlayerOwnerId), 1000 + c.fame);
        EXPECT_EQ(playerTitleCount(4), owners + c.ownerTitles);
        EXPECT_EQ(playerTitleCount(5), breeders + c.breederTitles);
    }
}

// One horse in three award slots counts three times: 152 + 76 + 152 = 380 from a fame of 0. The
// empty rankings add nothing.
TEST_F(AwardWorld, AnAwardHorseOfThePlayerAddsItsPoints) {
    makePlayersHorse(12, 4, 0);
    setOwnerFame(kPlayerOwnerId, 0);
    AwardResults results = emptyAwardResults();
    results.horses[kAwardHorseOfTheYear] = 12;
    results.horses[kAwardFourYearColt] = 12;
    results.usa[3] = 12;
    awardFame(results);
    EXPECT_EQ(ownerFame(kPlayerOwnerId), 152u + 76u + 152u);
}

TEST_F(AwardWorld, TheSecretarySpeaksOfTheYearByFameRankAndAwards) {
    makePlayersHorse(12, 4, 0);
    struct Case {
        const char* what;
        std::uint32_t fame;
        std::uint16_t place;               // of the player in the owner ranking (10: absent)
        std::vector<std::uint32_t> slots;  // the player's award slots
        MessageNumber message;
        std::uint32_t argument, slot;
    } const cases[] = {
        {"first in the ranking", 9000, 0, {}, msg::OwnerLeadingCongrats, 0, 10},
        {"fame 8500, second: nothing", 8500, 1, {}, kNoMessage, 0, 10},
        {"fame 7500, second", 7500, 1, {}, msg::OwnerRankFarFromTop, 2, 10},
        {"fame 7500, fourth: nothing", 7500, 3, {}, kNoMessage, 0, 10},
        {"fame 5000, fifth", 5000, 4, {}, msg::OwnerRankNearTop, 5, 10},
        {"the horse of the year", 9500, 10, {0}, msg::HorseOfYearCongrats, 0, 10},
        {"fame 5000, two awards", 5000, 10, {7, 3}, msg::HorseManyAwards, 0, 3},
        {"fame 3000, ninth", 3000, 8, {}, msg::OwnerRankRising, 9, 10},
        {"fame 3000, no place, one award", 3000, 10, {7}, msg::HorseAwardCongrats, 0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setOwnerFame(kPlayerOwnerId, c.fame);
        std::array<std::uint16_t, 10> owners{};
        owners.fill(50);
        // A place of 10 lies past the array's end and stands for a player outside the ranking, so
        // nothing is written.
        if (c.place < 10) owners[c.place] = kPlayerOwnerId;
        std::array<std::uint16_t, kAwardSlotCount> slots{};
        slots.fill(kNoHorse);
        for (std::uint32_t s : c.slots) slots[s] = 12;
        const YearComment comment = secretaryYearCommentFor(owners, slots);
        EXPECT_EQ(comment.message, c.message);
        EXPECT_EQ(comment.argument, c.argument);
        EXPECT_EQ(comment.slot, c.slot);
    }
}

TEST_F(AwardWorld, RatesNeedTheirRidesAndRunners) {
    ASSERT_TRUE(JockeyTable::allocate());
    const PeopleAwards people = choosePeople();
    // Nobody rode 140 times or saddled 100 runners: no best win rate, no special award.
    EXPECT_EQ(people.jockeys.bestRate, 240u);
    // 240 stands for no jockey, and 90 below does the same for the trainers.
    EXPECT_EQ(people.jockeys.special, 240u);
    EXPECT_EQ(people.jockeys.rookie, 240u);
    EXPECT_EQ(people.trainers.bestRate, 90u);
}

// --- The ceremony ----------------------------------------------------------------------------

class AwardCeremonyTest : public SeasonUiTest {
protected:
    void SetUp() override {
        SeasonUiTest::SetUp();
        // The reader is global and notes message numbers in this test's vector from here on.
        gameMessageReader.traceMessages(&trace_);
    }
    void TearDown() override {
        // Detached before the rest is torn down: trace_ ends with the test object, and the global
        // reader would keep a pointer to it.
        gameMessageReader.traceMessages(nullptr);
        SeasonUiTest::TearDown();
    }
    // Tells whether a message was given at some point, not when or how often.
    bool told(MessageNumber message) const { return std::find(trace_.begin(), trace_.end(), message) != trace_.end(); }
    std::vector<MessageNumber> trace_;
};

TEST_F(AwardCeremonyTest, WithoutOlderHorsesTheCeremonySays15018AndSkipsTheirPanel) {
    // The script is set before runCeremony, which returns when the ceremony is over. Its repeated
    // clicks and waits stand in for a player clicking on through the messages.
    startScreen("repeat 400\nclick 400 300\nwait 200\nend\n");
    runCeremony(emptyAwardResults());
    EXPECT_TRUE(told(msg::AwardsOpening));
    EXPECT_TRUE(told(msg::AwardsNoOlderHorse));
    EXPECT_FALSE(told(msg::AwardsOlderHorses));
    EXPECT_FALSE(told(msg::AwardsSpecialHorse)) << "no special award";
    EXPECT_TRUE(told(msg::AwardsClose));
}

TEST_F(AwardCeremonyTest, AnOlderHorseBringsItsPanelWith15019) {
    makeHorse(20, 6, 0);
    AwardResults results = emptyAwardResults();
    // A single filled slot of the older horses is enough to bring their panel. The two messages
    // exclude each other, so this test checks the reverse of the one above.
    results.horses[kAwardOlderMare] = 20;
    startScreen("repeat 400\nclick 400 300\nwait 200\nend\n");
    runCeremony(results);
    EXPECT_TRUE(told(msg::AwardsOlderHorses));
    EXPECT_FALSE(told(msg::AwardsNoOlderHorse));
}

}  // namespace
}  // namespace qv::test
