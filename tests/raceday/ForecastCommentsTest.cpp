// The tipsters' comments on the horse cards: which message each comment says, with which
// slots and arguments, over a calendar race of the kit's world whose odds, records and picks
// are set to show each rule.
#include "MessageIds.h"
#include "RaceKeys.h"
#include "raceday/rules/ForecastComments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "programme/world/ResultHistory.h"
#include "raceday/rules/BettingPools.h"
#include "raceday/rules/RaceDayTexts.h"
#include "tests/race/RaceFixture.h"

namespace qv::test {
namespace {

// Each test starts from a neutral field and changes just what its rule looks at. SetUp builds a
// race of 2000 metres, and startField wipes the results, grades and sexes the rules read, so a
// comment that appears comes from what the test itself has set. The tests then write odds, ranks,
// sexes or results and hand picks_ to one of the three choose functions. The returned parts are
// checked by message number, slots and arguments. A test that needs another race calls startField
// again before its own changes.
class ForecastCommentsTest : public RaceTest {
protected:
    // A fatal failure in the base SetUp leaves just that function, so it has to be asked for here;
    // without the return the field would be set up over a half-built world.
    void SetUp() override {
        RaceTest::SetUp();
        if (HasFatalFailure()) return;
        startField(calendarRace(0, 2000));
    }

    // The field of the race at the key, every horse a colt without a result or a graded win,
    // runner i the (i + 1)th favourite at odds of 20.0 and more.
    void startField(RaceKey key) {
        // keyOfRace gives kNoRaceKey for a race that is not in the calendar, and this stops the
        // field from being built on it. The assert leaves startField alone; the calling test runs
        // on.
        ASSERT_NE(key, kNoRaceKey);
        calendarField(key, 0);
        for (std::uint32_t i = 0; i < raceRunnerCount(); ++i) {
            const std::uint32_t h = horseOf(i);
            clearHorseLatestResult(h);
            setHorseBestGradeOlder(h, 0);
            setHorseBestGradeAt3(h, 0);
            setHorseSex(h, 0);
            // Ranks count from 0, so runner 0 is the favourite, in step with the rising odds set
            // below.
            setRunnerPopularityRank(i, i);
        }
        // The 64000 in setOdds is eight times this total, so the two numbers belong together: a
        // change of one without the other shifts the odds of the whole field. Runner 0 gets 64000
        // / 200 = 320 in its pool, runner 1 gets 64000 / 300 = 213, rounded down.
        setWinTotal(8000);
        for (std::uint32_t i = 0; i < raceRunnerCount(); ++i) setOdds(i, 200 + 100 * i);
        // All tipsters pick runners 0, 1 and 2 in that order. The picks lie in one flat array, so
        // tipster t begins at t * kPicksPerTipster; a test changes the third tipster's first pick
        // through 2 * kPicksPerTipster.
        for (std::uint32_t t = 0; t < kTipsters; ++t) {
            for (std::uint32_t p = 0; p < 3; ++p)
                picks_.runners[t * kPicksPerTipster + p] = static_cast<std::uint8_t>(p);
        }
    }

    static std::uint32_t horseOf(std::uint32_t i) { return programmeRunnerTable().runnerHorse(i); }
    // Win odds times ten.
    static void setOdds(std::uint32_t runner, std::uint32_t odds) { setWinPool(runner, 64000 / odds); }
    // startField has set both best grades to 0, so this one value is enough to make the horse a
    // winner at the top grade.
    static void makeG1Winner(std::uint32_t horse) { setHorseBestGradeOlder(horse, 3); }

    // The horse won (place 0) or ran (place) in the race of the key this season, as its latest race.
    static RaceKey lastRace(std::uint32_t horse, std::uint32_t place, RaceKey key) {
        // The key is a copy: the caller's key stays without the year, and the one returned carries
        // the horse's age as its year. Later links to this result, such as the chain of wins, must
        // use the returned key.
        key.setYear(horseAge(horse));
        setResultHorseAt(key, place, horse, 0);
        setHorseLatestResult(horse, key);
        return key;
    }

    // Tries all 12 * 4 * 3 * 2 * 12 = 3456 keys of year 0 and returns the first that holds the
    // race. The loops run area before day, while makeRaceKey takes the day first.
    static RaceKey keyOfRace(RaceId race) {
        for (std::uint32_t month = 0; month < 12; ++month)
            for (std::uint32_t week = 0; week < 4; ++week)
                for (std::uint32_t area = 0; area < 3; ++area)
                    for (std::uint32_t day = 0; day < 2; ++day)
                        for (std::uint32_t number = 0; number < 12; ++number) {
                            const RaceKey key = makeRaceKey(month, week, day, area, number, 0);
                            if (raceOfKey(key) == race) return key;
                        }
        return kNoRaceKey;
    }

    // Slots are compared by kind, number and id together, in whatever order the part lists them,
    // because a race and a horse may both use slot 0. Entries from slotCount on are not looked at.
    static bool hasSlot(const ForecastPart& part, ForecastSlotKind kind, std::uint32_t slot, std::uint32_t id) {
        for (std::uint32_t i = 0; i < part.slotCount; ++i) {
            const ForecastSlot& s = part.slots[i];
            if (s.kind == kind && s.slot == slot && s.id == id) return true;
        }
        return false;
    }

    // GoogleTest builds a new fixture for each test, so a changed pick does not reach the next
    // one.
    TipsterPicks picks_;
};

// The banker's limit is strict: 1.9 (19) qualifies and 2.0 (20) does not. The second half changes
// the odds alone and leaves the won race in place, so the price is what takes the message away.
TEST_F(ForecastCommentsTest, AFavouriteThatWonItsLastRaceIsTheBanker) {
    setOdds(0, 19);
    const RaceKey key = lastRace(horseOf(0), 0, calendarRace(0, 1600));
    const ForecastChoice c = chooseForecastCommentOne(picks_);
    // Has to be fatal, as the lines below index into the first part.
    ASSERT_EQ(c.partCount, 1u);
    EXPECT_EQ(c.parts[0].message, msg::TipBankerWonLast);
    EXPECT_TRUE(hasSlot(c.parts[0], ForecastSlotKind::Race, 0, raceOfKey(key).number()))
        << "its last race in race slot 0";
    EXPECT_TRUE(hasSlot(c.parts[0], ForecastSlotKind::Horse, 2, horseOf(2)));
    setOdds(0, 20);
    EXPECT_NE(chooseForecastCommentOne(picks_).parts[0].message, msg::TipBankerWonLast) << "2.0 is no banker";
}

// Horses under 10.0 are added one at a time: two at 3.0 and 4.5, a third at 9.9, a fourth at 8.0.
// The other runners keep at least 40.0 from startField and do not count. Each step changes the
// message, from a two-horse race to a three-horse race to an open one.
TEST_F(ForecastCommentsTest, TheFirstTipsterCountsTheHorsesUnderTen) {
    setOdds(0, 30);
    setOdds(1, 45);
    makeG1Winner(horseOf(0));
    makeG1Winner(horseOf(1));
    ForecastChoice c = chooseForecastCommentOne(picks_);
    EXPECT_EQ(c.parts[0].message, msg::TipTwoHorseBothG1Winners) << "two G1 winners under 10.0";
    ASSERT_EQ(c.parts[0].argCount, 2u);
    char epithet[64];
    // The epithet depends on the horse, so the expected text is made by the same function instead
    // of being written out. Argument 1 belongs to runner 1, the second of the two horses.
    horseEpithet(horseOf(1), epithet, sizeof epithet);
    EXPECT_TRUE(c.parts[0].args[1].isText);
    EXPECT_STREQ(c.parts[0].args[1].text.data(), epithet);
    setOdds(2, 99);
    c = chooseForecastCommentOne(picks_);
    EXPECT_EQ(c.parts[0].message, msg::TipThreeHorseTwoG1WinnersAhead)
        << "three under 10.0: h0 and h1 G1 winners, h2 not";
    setOdds(3, 80);
    c = chooseForecastCommentOne(picks_);
    EXPECT_EQ(c.parts[0].message, msg::TipOpenRaceG1WinnerAhead) << "an open race led by a G1 winner";
}

// Runner 0 has won the first two legs and now stands in the field of the third. isCrownBid is
// checked while the horse's latest result is still clear, so the bid rests on the winners of the
// legs and not on the last race.
TEST_F(ForecastCommentsTest, ACrownBidIsNamedFirst) {
    startField(keyOfRace(race_id::ColtsFinalLeg));
    setResultHorseAt(race_key::ColtsFirstLeg, 0, horseOf(0), 0);
    setResultHorseAt(race_key::ColtsSecondLeg, 0, horseOf(0), 0);
    EXPECT_TRUE(isCrownBid(horseOf(0)));
    EXPECT_FALSE(isCrownBid(horseOf(1)));
    // At 1.5 and with its last race won, the horse also meets the banker rule of the first test;
    // that the crown message comes out shows which rule goes first.
    setOdds(0, 15);
    lastRace(horseOf(0), 0, race_key::ColtsSecondLeg);
    EXPECT_EQ(chooseForecastCommentOne(picks_).parts[0].message, msg::TipBankerCrownBid);
    EXPECT_EQ(chooseForecastCommentTwo(picks_).parts[0].message, msg::TipPickOneCrownBidFavourite)
        << "tone 0: the favourite";
}

// Runner 0 is the one filly among colts and moves through ranks 0, 2 and 5. Its odds stay at 20.0,
// so the choice between favourite, fancied and outsider follows the popularity rank.
TEST_F(ForecastCommentsTest, TheSecondTipsterSpeaksOfTheOnlyFillyByItsPlaceInTheBetting) {
    const struct {
        std::uint32_t rank;
        MessageNumber message;
    } cases[] = {{0, msg::TipPickOneOnlyFillyFavourite},
                 {2, msg::TipPickOneOnlyFillyFancied},
                 {5, msg::TipPickOneOnlyFillyOutsider}};
    for (const auto& c : cases) {
        SCOPED_TRACE("popularity rank " + std::to_string(c.rank));
        setRunnerPopularityRank(0, c.rank);
        // The runner that held the rank takes rank 0 in exchange, so no rank occurs twice. The end
        // of the loop undoes the swap before the next case.
        setRunnerPopularityRank(c.rank, 0);
        setHorseSex(horseOf(0), 1);
        const ForecastChoice choice = chooseForecastCommentTwo(picks_);
        ASSERT_EQ(choice.partCount, 2u);
        EXPECT_EQ(choice.parts[0].message, c.message);
        EXPECT_TRUE(hasSlot(choice.parts[0], ForecastSlotKind::Jockey, 0, runnerJockey(0)));
        EXPECT_EQ(choice.parts[1].message, msg::TipPickTwo) << "the second pick: nothing to say of it";
        setRunnerPopularityRank(c.rank, c.rank);
        setRunnerPopularityRank(0, 0);
    }
    // Runner 0 is still a filly from the loop and is back at rank 0, so the comment falls back to
    // the plain one for a favourite.
    setHorseSex(horseOf(3), 1);
    EXPECT_EQ(chooseForecastCommentTwo(picks_).parts[0].message, msg::TipPickOneFavourite)
        << "a second filly: not the only one";
}

// The third tipster's first pick decides the shape of his comment: the favourite gives two parts,
// runner 4 gives one.
TEST_F(ForecastCommentsTest, TheThirdTipsterTalksOfTheFavouriteOrOfADarkHorse) {
    ForecastChoice c = chooseForecastCommentThree(picks_);
    ASSERT_EQ(c.partCount, 2u) << "his first pick is the favourite";
    EXPECT_TRUE(hasSlot(c.parts[0], ForecastSlotKind::Horse, 0, horseOf(0)));
    EXPECT_TRUE(hasSlot(c.parts[1], ForecastSlotKind::Horse, 0, horseOf(1)));
    // Three wins in a row.
    RaceKey later = lastRace(horseOf(0), 0, calendarRace(0, 1600));
    const RaceKey before[2] = {calendarRace(0, 1800), calendarRace(0, 2400)};
    // Links two older wins behind the latest: 1600 points back to 1800, and 1800 to 2400, which
    // makes a streak of 3. The results are written by hand because lastRace would turn each older
    // race into the horse's latest one.
    for (RaceKey key : before) {
        key.setYear(horseAge(horseOf(0)));
        setResultHorseAt(key, 0, horseOf(0), 0);
        setResultPreviousRaceAt(later, 0, key, 0);
        later = key;
    }
    c = chooseForecastCommentThree(picks_);
    EXPECT_EQ(c.parts[0].message, msg::TipFavouriteWinStreak);
    EXPECT_EQ(c.parts[0].args[0].number, 3u);
    picks_.runners[2 * kPicksPerTipster] = 4;
    c = chooseForecastCommentThree(picks_);
    ASSERT_EQ(c.partCount, 1u) << "a dark horse alone";
    EXPECT_TRUE(hasSlot(c.parts[0], ForecastSlotKind::Horse, 0, horseOf(4)));
}

// Needs no world, so it runs without the fixture. 1000 and 1400 metres share scale 0; from 1600 on
// the listed distances go up one step each.
TEST(ForecastDistanceTest, TheRaceDistanceTakesTheAptitudeScale) {
    const struct {
        std::uint32_t metres, scale;
    } cases[] = {{1000, 0}, {1400, 0}, {1600, 1}, {2000, 2}, {2400, 3}, {3200, 4}};
    for (const auto& c : cases) EXPECT_EQ(distanceAptitudeOfMetres(c.metres), c.scale) << c.metres;
}

}  // namespace
}  // namespace qv::test
