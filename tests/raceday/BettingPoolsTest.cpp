// The pools of a field and the odds they give; the pair slots the pools and the ticket sheet
// share; the ticket sheet.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "raceday/rules/BetPairs.h"
#include "raceday/rules/BettingPools.h"
#include "raceday/rules/TicketSheet.h"
#include "tests/race/RaceFixture.h"

namespace qv::test {
namespace {

// The tests share one way of setting up a field, so that the pools depend on the ratings given and
// not on horses of the world.
class BettingPoolsTest : public RaceTest {
protected:
    // A field of its own with the ratings, brackets as the gate draw gives them (two to a
    // bracket from the back once there are more than 8 runners), pools filled.
    static void fieldOfRatings(const std::vector<std::uint32_t>& ratings) {
        const auto n = static_cast<std::uint32_t>(ratings.size());
        ownField(ownRace(5, 0, 1600), spreadField(n));
        for (std::uint32_t i = 0; i < n; ++i) {
            setRunnerRating(i, ratings[i]);
            // With 9 runners one bracket is doubled and seven are single: runners 0 to 6 stand
            // alone and runners 7 and 8 share bracket 7. With 16 each bracket holds two. The field
            // must not exceed 16, or 8 - doubled would wrap around.
            const std::uint32_t doubled = n > 8 ? n - 8 : 0;  // brackets holding two runners
            const std::uint32_t single = 8 - doubled;
            setRunnerBracket(i, i < single ? i : single + (i - single) / 2);
        }
        // The pools are filled last, once the ratings and brackets of the whole field are set.
        fillBettingPools();
    }

    // Odds of 0 mean that there are none, so 0 is accepted besides the range.
    static bool isOddsValue(std::uint32_t odds) { return odds == 0 || (odds >= kMinOdds && odds <= kMaxOdds); }
};

TEST_F(BettingPoolsTest, BasePoolsFollowTheRatings) {
    fieldOfRatings({100, 100, 100, 100, 100, 100, 100, 100});
    // With equal ratings each runner stands at the mean and gets 100 x 16 / 8 = 200.
    EXPECT_EQ(basePool(0), 100u * 16 / 8) << "a rating at the mean";
    setBasePool(3, 90000);
    EXPECT_EQ(basePool(3), 90000u);
    setBasePool(3, 90001);
    EXPECT_EQ(basePool(3), 65535u) << "above 90,000 the pool is stored as 65,535";
    // Pools exist for runners 0 to 15. A write to 16 is dropped and a read of it gives 0.
    setBasePool(16, 5);
    EXPECT_EQ(basePool(16), 0u);
}

TEST_F(BettingPoolsTest, EveryOddsValueIsNoneOrWithinRange) {
    // Small, middling and full fields with extreme outsiders and favourites, which push the odds
    // towards both ends of the range.
    const std::vector<std::vector<std::uint32_t>> fields = {
        {60, 70, 80, 90, 100},
        {10, 400, 12, 15, 900, 20, 30},
        {1, 2, 3, 5000, 4, 5, 6, 7, 8},
        {0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255},
        {300, 310, 320, 330, 340, 350, 360, 370, 380, 390, 400, 410},
    };
    for (const auto& ratings : fields) {
        fieldOfRatings(ratings);
        const auto n = static_cast<std::uint32_t>(ratings.size());
        // The loop goes one past the last runner on purpose: a number outside the field must also
        // give a valid value.
        for (std::uint32_t i = 0; i <= n; ++i) {
            EXPECT_TRUE(isOddsValue(winOdds(i))) << winOdds(i);
            std::uint32_t lo = 0, hi = 0;
            placeOddsRange(&lo, &hi, i);
            EXPECT_TRUE(isOddsValue(lo) && isOddsValue(hi)) << lo << " " << hi;
            EXPECT_LE(lo, hi) << "the strongest others leave the least";
            for (std::uint32_t j = 0; j < n; ++j) {
                EXPECT_TRUE(isOddsValue(runnerPairOdds(i, j)));
                // Place odds are asked only for a runner in the field and a different second one.
                // The third number wraps round to stay in the field: with 5 runners, j = 4 gives
                // 0.
                for (std::uint32_t which = 0; which < 3 && i != j && i < n; ++which) {
                    EXPECT_TRUE(isOddsValue(placeOdds(which, i, j, (j + 1) % n)));
                }
            }
        }
        // Brackets run from 0 to 7, so 8 tries a bracket that does not exist.
        for (std::uint32_t g1 = 0; g1 < 9; ++g1) {
            for (std::uint32_t g2 = 0; g2 < 9; ++g2) EXPECT_TRUE(isOddsValue(bracketPairOdds(g1, g2)));
        }
    }
}

TEST_F(BettingPoolsTest, NoOddsWithoutASale) {
    // Rating 0 far below the field: an empty pool, which sells nothing.
    fieldOfRatings({0, 200, 200, 200, 200, 200, 200, 200, 200});
    // The checks below rest on this pool being empty, so the test stops here if it is not.
    ASSERT_EQ(basePool(0), 0u);
    EXPECT_EQ(winOdds(0), 0u);
    EXPECT_EQ(baseWinOdds(0), 0u);
    EXPECT_EQ(placeOdds(0, 0, 1, 2), 0u);
    EXPECT_GT(placeOdds(1, 0, 1, 2), 0u) << "the others still pay";
    // Both start at 1 so that the zeros below must have been written by the call.
    std::uint32_t lo = 1, hi = 1;
    placeOddsRange(&lo, &hi, 0);
    EXPECT_EQ(lo, 0u);
    EXPECT_EQ(hi, 0u);
    EXPECT_EQ(runnerPairOdds(0, 1), 0u);
    // A runner beyond the field and a bracket of one runner have no odds either.
    EXPECT_EQ(winOdds(9), 0u);
    placeOddsRange(&lo, &hi, 9);
    EXPECT_EQ(hi, 0u);
    EXPECT_EQ(bracketPairOdds(1, 1), 0u) << "bracket 2 holds one runner";
    EXPECT_GT(bracketPairOdds(7, 7), 0u) << "bracket 8 holds two";
}

// With equal ratings each paid runner has 7 / 2 = 3.5 runners' money behind it in the smaller
// field and 8 / 3, about 2.7, in the larger. That is why the odds fall from 24 to 21 although a
// runner more has joined.
TEST_F(BettingPoolsTest, PlaceOddsShareThePoolAmongTwoPlacesUpToSevenRunners) {
    // Equal ratings of 30: 7 runners share the rest between 2 places, 8 among 3.
    fieldOfRatings(std::vector<std::uint32_t>(7, 30));
    EXPECT_FALSE(threePlacesPaid());
    EXPECT_EQ(placeOdds(0, 0, 1, 2), 24u);
    fieldOfRatings(std::vector<std::uint32_t>(8, 30));
    EXPECT_TRUE(threePlacesPaid());
    EXPECT_FALSE(isLargeField());
    EXPECT_EQ(placeOdds(2, 0, 1, 2), 21u);
}

TEST(BetPairsTest, PairSlotsRunInOrderAndBack) {
    // Brackets may pair with themselves, which gives 8 x 9 / 2 = 36 slots; runners may not, which
    // gives 16 x 15 / 2 = 120. The slots go by the lower number first: for runners, (0, 1) to (0,
    // 15) are 0 to 14 and (1, 2) is 15.
    const struct {
        std::uint32_t (*index)(std::uint32_t, std::uint32_t);
        void (*pair)(std::uint32_t, std::uint32_t*, std::uint32_t*);
        std::uint32_t members;
        bool same;
        std::uint32_t slots;
    } kinds[] = {{bracketPairIndex, bracketPairOfIndex, 8, true, kBracketPairSlots},
                 {runnerPairIndex, runnerPairOfIndex, 16, false, kRunnerPairSlots}};
    for (const auto& k : kinds) {
        std::uint32_t expected = 0;
        for (std::uint32_t a = 0; a < k.members; ++a) {
            for (std::uint32_t b = k.same ? a : a + 1; b < k.members; ++b) {
                EXPECT_EQ(k.index(a, b), expected);
                EXPECT_EQ(k.index(b, a), expected);
                std::uint32_t first = 99, second = 99;
                k.pair(expected, &first, &second);
                EXPECT_EQ(first, a);
                EXPECT_EQ(second, b);
                ++expected;
            }
        }
        EXPECT_EQ(expected, k.slots);
        // A number out of range gives 0, which is also the slot of the first real pair. The result
        // cannot tell the two apart, so a caller has to check the numbers first.
        EXPECT_EQ(k.index(k.members, 0), 0u);
    }
    EXPECT_EQ(runnerPairIndex(3, 3), 0u) << "a runner with itself is no pair";
}

TEST(TicketSheetTest, PurchasesAddUpAndListInOrder) {
    // The sheet is shared state that outlives a test, so it is emptied at the start and again at
    // the end.
    clearTicketSheet();
    EXPECT_EQ(betCount(), 0u);
    EXPECT_EQ(stakeTotal(), 0u);
    // The bets are bought in another order than they are listed, so the list below shows the order
    // of the sheet and not that of the purchases.
    addRunnerPairStake(runnerPairIndex(2, 5), 3);
    addWinStake(4, 2);
    addWinStake(4, 5);
    addBracketPairStake(bracketPairIndex(1, 1), 1);
    addPlaceStake(0, 4);
    EXPECT_EQ(winStake(4), 7u) << "two purchases of one bet";
    EXPECT_EQ(betCount(), 4u);
    EXPECT_EQ(stakeTotal(), 15u);
    // The list goes by type: win, place, bracket pair, runner pair. Bets on one runner give 0 as
    // their second number.
    const struct {
        BetType type;
        std::uint32_t first, second, stake;
    } expected[] = {{kBetWin, 4, 0, 7}, {kBetPlace, 0, 0, 4}, {kBetBracketPair, 1, 1, 1}, {kBetRunnerPair, 2, 5, 3}};
    for (std::uint32_t n = 0; n < 4; ++n) {
        std::uint32_t first = 0, second = 0, stake = 0;
        EXPECT_EQ(nthBet(n, &first, &second, &stake), expected[n].type);
        EXPECT_EQ(first, expected[n].first);
        EXPECT_EQ(second, expected[n].second);
        EXPECT_EQ(stake, expected[n].stake);
    }
    std::uint32_t first = 77, second = 77, stake = 77;
    // Past the last ticket the type is 0, which a caller can use to end its walk through the
    // sheet.
    EXPECT_EQ(nthBet(4, &first, &second, &stake), 0u);
    EXPECT_EQ(first + second + stake, 3u * 77) << "nothing written past the last ticket";
    clearTicketSheet();
    EXPECT_EQ(betCount(), 0u);
}

}  // namespace
}  // namespace qv::test
