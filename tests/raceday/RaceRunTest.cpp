// A programme race run and booked: a race of fewer than 5 runners is not held and books only a
// cleared record; a held race books its places, the career chains, the prize money and the
// player's share, and a debutant's class.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/IntMath.h"
#include "game/world/GameState.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceNames.h"
#include "programme/world/ResultHistory.h"
#include "race/rules/LastRaceResult.h"
#include "raceday/RaceRun.h"
#include "raceday/rules/BettingPools.h"
#include "raceday/rules/ResultBook.h"
#include "raceday/rules/WinTests.h"
#include "raceday/world/RaceCard.h"
#include "tests/race/RaceFixture.h"
#include "world/HorseRecords.h"
#include "world/PlayerRecord.h"

namespace qv::test {
namespace {

// Each test picks a calendar race, hands setUpField its horses and calls runRace followed by
// afterRaceProcessing; between them the two calls leave the finishing order in lastRaceResult and
// the records, chains, money and vitality that the checks read back. The conditions, the runner
// table and the last result are shared objects behind accessors, so a value to compare with must
// be read before the race runs. Two tests do without a race: one calls bookOwnerResult directly,
// the other writes a finishing order by hand for bookSeriesTitles.
class RaceRunTest : public RaceTest {
protected:
    // The calendar race of the key with the horses as its field, set up as the race day does.
    static void setUpField(RaceKey key, const std::vector<std::uint32_t>& horses) {
        ProgrammeRaceConditions& race = programmeRaceConditions();
        race.setRaceFromKey(key);
        setRaceCardKind(key.area());
        ProgrammeRunnerTable& table = programmeRunnerTable();
        setRunnerCount(static_cast<std::uint32_t>(horses.size()), &race);
        // A runner's number is its index in horses, and its jockey has the same number. The tests
        // rely on this when they turn a booked runner back into a horse with horses[runner].
        for (std::uint32_t i = 0; i < horses.size(); ++i) {
            table.placeProgrammeRunner(i, horses[i]);
            setRunnerJockey(i, i);
        }
        // Both calls come after the loop, so that they meet a field whose runners all have their
        // horse and jockey.
        table.prepareRunners();
        fillBettingPools();
    }

    // The first calendar race whose class is 0 (新馬) or not, as asked.
    static RaceKey raceOfClass(bool debut) {
        // Only the first week of each month is searched, on day 0 in area 0: at most 12 * 7 = 84
        // keys, earliest month first, so the same calendar gives the same race. The year part
        // stays 0.
        for (std::uint32_t month = 0; month < 12; ++month) {
            for (std::uint32_t n = 0; n < 7; ++n) {
                const RaceKey key = makeRaceKey(month, 0, 0, 0, n, 0);
                const RaceId race = raceOfKey(key);
                // The id is checked first, so the class is asked only of a key that has a race.
                // With debut false, a race of class 3 gives (3 == 0) == false and is taken.
                if (isValidRaceId(race) && (raceClass(race) == 0) == debut) return key;
            }
        }
        return kNoRaceKey;
    }
};

TEST_F(RaceRunTest, ARaceOfFourRunnersIsNotHeldAndBooksOnlyAClearedRecord) {
    const RaceKey key = raceOfClass(false);
    ASSERT_NE(key, kNoRaceKey);
    const auto horses = racehorses(4);
    setResultRunnerCount(key, 9, 0);  // what an earlier booking of the week left
    const RaceKey latest = horseLatestResult(horses[0]);
    const std::uint32_t prize = horsePrizeMoney(horses[0]);
    const std::uint32_t vitality = horseVitality(horses[0]);
    setUpField(key, horses);
    LastRaceResult& result = lastRaceResult();
    result.initLastRaceResult(nullptr);
    // The null table and the 5 are marks: if either has changed after runRace, a result was
    // written.
    result.setResultShown(5);

    // runRace answers 1 for a race not held and 0 for one that was, as the next test expects.
    EXPECT_EQ(runRace(programmeRunnerTable(), 1, 1), 1u);
    EXPECT_EQ(result.resultShown(), 5u) << "no last race result is written";
    EXPECT_EQ(result.resultRunnerTable(), nullptr);
    afterRaceProcessing();
    // The 9 stored at the start gives this check its force: a record left untouched would still
    // read 9.
    EXPECT_EQ(resultRunnerCount(key, 0), 0u) << "this year's record of the key is cleared";
    EXPECT_EQ(horseLatestResult(horses[0]), latest);
    EXPECT_EQ(horsePrizeMoney(horses[0]), prize);
    EXPECT_EQ(horseVitality(horses[0]), vitality);
    EXPECT_FALSE(logHas("result board")) << "nothing is shown";
}

TEST_F(RaceRunTest, AHeldRaceBooksItsPlacesChainsAndPrizes) {
    const RaceKey key = raceOfClass(false);
    const RaceId race = raceOfKey(key);
    const auto horses = racehorses(9);
    // Both lists follow the order of horses and are filled before the race, because the booking
    // replaces each horse's latest result and raises its stored prize money.
    std::vector<RaceKey> latest;
    std::vector<std::uint32_t> stored;
    for (const std::uint32_t h : horses) {
        latest.push_back(horseLatestResult(h));
        stored.push_back(horsePrizeMoneyStored(h));
    }
    setHorseOwner(horses[2], kPlayerOwner);
    setHorseOwner(horses[5], kPlayerOwner);
    setPlayerMoney(1000);
    setUpField(key, horses);
    EXPECT_EQ(runRace(programmeRunnerTable(), 0, 0), 0u);
    afterRaceProcessing();

    ASSERT_EQ(resultRunnerCount(key, 0), 9u);
    std::uint32_t playersShare = 0;
    for (std::uint32_t place = 0; place < 9; ++place) {
        const std::uint32_t runner = lastRaceResult().resultRunnerAtPlace(place);
        const std::uint32_t horse = horses[runner];
        // Only the first five places, 0 to 4, earn a prize; from place 5 on, the stored money must
        // stay as it was.
        const std::uint32_t prize = place <= 4 ? racePrize(race, place) : 0;
        EXPECT_EQ(resultHorseAt(key, place, 0), horse);
        EXPECT_EQ(resultHorseNumberAt(key, place, 0), runner);
        EXPECT_EQ(resultPreviousRaceAt(key, place, 0), latest[runner]) << "the chain links the horse's last race";
        // A record is found under year 0, but the head of a horse's chain is the same key with the
        // horse's age as its year: for a horse of four, the head carries year 4.
        RaceKey head = key;
        head.setYear(horseAge(horse));
        EXPECT_EQ(horseLatestResult(horse), head);
        EXPECT_EQ(resultPlaceOf(head, horse, 0), place);
        // Prize money is stored in tenths, with the remainder dropped: a prize of 1234 adds 123.
        EXPECT_EQ(horsePrizeMoneyStored(horse), stored[runner] + prize / 10) << "place " << place;
        // The share is taken horse by horse, not from the sum. Prizes of 7 and 8 give 5 + 6 = 11,
        // whereas 80 % of 15 would be 12.
        if (isPlayersHorse(horse)) playersShare += percentOf(prize, 80);
    }
    EXPECT_EQ(playerMoney(), 1000 + playersShare);
}

// A home horse that raced the week before loses 40 more vitality; one that raced two weeks
// before, or last season in the same week, or never, loses only its class's 15 or 25.
TEST_F(RaceRunTest, ARaceTheWeekBeforeCostsVitality) {
    // The race lies in month 3, week 0, so the week before it is month 2, week 3, and the
    // comparison has to carry over a month's end.
    RaceKey key = kNoRaceKey;
    for (std::uint32_t n = 0; n < 7 && key == kNoRaceKey; ++n) {
        const RaceKey k = makeRaceKey(3, 0, 0, 0, n, 0);
        if (isValidRaceId(raceOfKey(k)) && raceClass(raceOfKey(k)) != 0) key = k;
    }
    ASSERT_NE(key, kNoRaceKey);
    const auto horses = racehorses(8);
    const struct {
        const char* what;
        std::uint32_t month, week;
        std::int32_t seasonsAgo;  // -1: no race at all
        bool lastWeek;
    } cases[] = {
        {"the week before", 2, 3, 0, true},
        {"two weeks before", 2, 2, 0, false},
        {"the week before, a season ago", 2, 3, 1, false},
        {"never raced", 0, 0, -1, false},
    };
    // High enough that the largest loss, 25 + 40, still leaves 135, so no lower limit can hide a
    // wrong amount.
    constexpr std::uint32_t kVitality = 200;
    for (std::uint32_t h = 0; h < horses.size(); ++h) {
        // Eight horses over four cases: horses h and h + 4 share one.
        const auto& c = cases[h % std::size(cases)];
        RaceKey previous = kNoRaceKey;
        if (c.seasonsAgo >= 0) {
            previous = makeRaceKey(c.month, c.week, 0, 0, 0, 0);
            // A chain key's year is the horse's age at that race, so for a horse of five a race
            // one season ago carries year 4.
            previous.setYear(horseAge(horses[h]) - static_cast<std::uint32_t>(c.seasonsAgo));
        }
        setHorseLatestResult(horses[h], previous);
        setHorseVitality(horses[h], kVitality);
    }
    setUpField(key, horses);
    runRace(programmeRunnerTable(), 0, 0);
    afterRaceProcessing();
    for (std::uint32_t h = 0; h < horses.size(); ++h) {
        const auto& c = cases[h % std::size(cases)];
        // For example, a horse of another class than 6 that raced the week before loses 15 + 40 =
        // 55 and ends at 145.
        const std::uint32_t loss = (horseClass(horses[h]) == 6 ? 25 : 15) + (c.lastWeek ? 40 : 0);
        EXPECT_EQ(horseVitality(horses[h]), kVitality - loss) << c.what << ", horse " << h;
        // This is asked after the booking, when the horse's latest result is already today's race;
        // the answer must still concern the one before it.
        EXPECT_EQ(ranLastWeekToo(horses[h]), c.lastWeek ? 1u : 0u) << c.what << ", horse " << h;
    }
}

TEST_F(RaceRunTest, ThePlayerReceivesEightyPercentRoundedDown) {
    const RaceId race = raceOfKey(raceOfClass(false));
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {{5, 4}, {1, 0}, {100, 80}, {999, 799}};
    for (const auto& [prize, share] : cases) {
        // Set anew for each prize, so that the shares don't add up: 999 gives 799.2, booked as
        // 799.
        setPlayerMoney(100);
        bookOwnerResult(kPlayerOwner, race, 3, prize, 0);
        EXPECT_EQ(playerMoney(), 100 + share) << "prize " << prize;
    }
    const std::uint32_t wins = playerWinCount();
    // Place 0 is the win, and it counts even with a prize of 0.
    bookOwnerResult(kPlayerOwner, race, 0, 0, 0);
    EXPECT_EQ(playerWinCount(), wins + 1);
}

TEST_F(RaceRunTest, ADebutantTakesItsClassFromTheRaceWhateverItsPlace) {
    for (const bool debutRace : {true, false}) {
        const RaceKey key = raceOfClass(debutRace);
        ASSERT_NE(key, kNoRaceKey);
        const auto horses = racehorses(6, debutRace ? 0 : 6);
        // Every horse starts from class 0 in both passes, so the class read afterwards comes from
        // the race.
        for (const std::uint32_t h : horses) setHorseClass(h, 0);
        setUpField(key, horses);
        runRace(programmeRunnerTable(), 0, 0);
        afterRaceProcessing();
        for (const std::uint32_t h : horses) {
            // A win may lift the class by its earnings; the others keep the debut's class.
            if (resultPlaceOf(horseLatestResult(h), h, 0) == 0) continue;
            EXPECT_EQ(horseClass(h), debutRace ? 1u : 2u) << "horse " << h;
        }
    }
}

TEST_F(RaceRunTest, AWinnerOfASeriesFirstTwoRacesRunsForItsTitle) {
    const auto horses = racehorses(5);
    const RaceKey third = kTitleSeries[1][2];
    setUpField(third, horses);
    // Runner 3 won the series' first two races this year.
    setResultHorseAt(kTitleSeries[1][0], 0, horses[3], 0);
    setResultHorseAt(kTitleSeries[1][1], 0, horses[3], 0);
    ProgrammeRunnerTable& table = programmeRunnerTable();
    noteSeriesTitles(table);
    char name[kSeriesTitleNameSize];
    EXPECT_EQ(table.runnerSeriesTitleName(3, name), 1u);
    EXPECT_STREQ(name, raceShortName(1370));
    // The buffer still holds runner 3's title here, so the empty string below proves that the call
    // overwrites it for a runner without one.
    EXPECT_EQ(table.runnerSeriesTitleName(2, name), 0u);
    EXPECT_STREQ(name, "");

    // Won by the player's horse, the race counts the series' title for him.
    setHorseOwner(horses[3], kPlayerOwner);
    const std::uint32_t titles = playerTitleCount(kTitleIndexOfSeries[1]);
    LastRaceResult& result = lastRaceResult();
    result.initLastRaceResult(&table);
    // Places 0 to 4 go to runners 3, 4, 0, 1 and 2, so runner 3 wins. The order is written by hand
    // because a race that was really run would not guarantee that winner.
    for (std::uint32_t p = 0; p < 5; ++p) result.setResultRunnerAtPlace(p, (p + 3) % 5);
    bookSeriesTitles();
    EXPECT_EQ(playerTitleCount(kTitleIndexOfSeries[1]), titles + 1);
}

}  // namespace
}  // namespace qv::test
