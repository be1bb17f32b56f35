/*
 * Works out what the tickets on the last race pay and what the secretary says about it.
 * computePayouts must come first: it stores the placed runners and brackets from which
 * combinationOf derives each paying line. The summary keeps only payouts, so payoutCombination,
 * losingStakes and bigPayoutMultiple call combinationOf again and read stakes and odds afresh from
 * the ticket sheet and pools. payoutTalk needs only the resulting totals.
 */
#include "raceday/rules/Payouts.h"

#include "MessageIds.h"
#include "race/rules/LastRaceResult.h"
#include "raceday/rules/AfterRaceQueries.h"
#include "raceday/rules/BetPairs.h"
#include "raceday/rules/BettingPools.h"
#include "raceday/rules/TicketSheet.h"

namespace qv {

namespace {

// More than 8 runners sell the third place and the runner pair.
bool sellsThirdPlace() { return lastRaceRunnerCount() > 8; }

std::uint32_t lower(std::uint32_t a, std::uint32_t b) { return a < b ? a : b; }
std::uint32_t higher(std::uint32_t a, std::uint32_t b) { return a < b ? b : a; }

// A line that is not on sale breaks out with the defaults, so stake and odds stay 0 and the payout
// below is 0 too.
PayoutCombination combinationOf(const PayoutSummary& s, PayoutLine line) {
    PayoutCombination c;
    const std::uint32_t* r = s.placedRunner;
    switch (line) {
    case kPayWin:
        c.first = r[0];
        c.stake = winStake(r[0]);
        c.odds = winOdds(r[0]);
        break;
    case kPayPlace1:
    case kPayPlace2:
    case kPayPlace3: {
        const std::uint32_t k = line - kPayPlace1;
        if (k == 2 && !sellsThirdPlace()) break;
        c.first = r[k];
        c.stake = placeStake(r[k]);
        c.odds = placeOdds(k, r[0], r[1], r[2]);
        break;
    }
    case kPayBracketPair:
        // Ordered for the result only; stake and odds are looked up with the brackets in finishing
        // order. Both members are equal when one bracket takes the first two places.
        c.first = lower(s.placedBracket[0], s.placedBracket[1]);
        c.second = higher(s.placedBracket[0], s.placedBracket[1]);
        c.stake = bracketPairStake(bracketPairIndex(s.placedBracket[0], s.placedBracket[1]));
        c.odds = bracketPairOdds(s.placedBracket[0], s.placedBracket[1]);
        break;
    case kPayRunnerPair:
        if (!sellsThirdPlace()) break;
        c.first = lower(r[0], r[1]);
        c.second = higher(r[0], r[1]);
        c.stake = runnerPairStake(runnerPairIndex(r[0], r[1]));
        c.odds = runnerPairOdds(r[0], r[1]);
        break;
    default:
        break;
    }
    c.payout = payoutFor(c.odds, c.stake);
    return c;
}

}  // namespace

// Multiplying before dividing keeps the tenths: odds 35 at stake 3 pay 105 / 10 = 10, where
// dividing first would give 9. The product must fit 32 bits.
std::uint32_t payoutFor(std::uint32_t odds, std::uint32_t stake) { return odds * stake / 10; }

bool hasBets() { return betCount() > 0; }

void computePayouts(PayoutSummary& s) {
    const LastRaceResult& result = lastRaceResult();
    for (std::uint32_t k = 0; k < 3; ++k) s.placedRunner[k] = result.resultRunnerAtPlace(k);
    // Needs the runners from the loop above, and the combinations further down need both.
    for (std::uint32_t k = 0; k < 2; ++k) s.placedBracket[k] = resultRunnerBracket(s.placedRunner[k]);
    s.stakeTotal = stakeTotal();
    s.winPayout = combinationOf(s, kPayWin).payout;
    for (std::uint32_t k = 0; k < 3; ++k) s.placePayout[k] = combinationOf(s, PayoutLine(kPayPlace1 + k)).payout;
    s.bracketPairPayout = combinationOf(s, kPayBracketPair).payout;
    s.runnerPairPayout = combinationOf(s, kPayRunnerPair).payout;
    // Both sides become signed before the subtraction, so a loss comes out negative.
    s.net = static_cast<std::int32_t>(totalPayout(s)) - static_cast<std::int32_t>(s.stakeTotal);
}

PayoutCombination payoutCombination(const PayoutSummary& s, PayoutLine line) { return combinationOf(s, line); }

std::uint32_t totalPayout(const PayoutSummary& s) {
    return s.winPayout + s.placePayout[0] + s.placePayout[1] + s.placePayout[2] + s.bracketPairPayout +
           s.runnerPairPayout;
}

std::uint32_t losingStakes(const PayoutSummary& s) {
    std::uint32_t left = s.stakeTotal;
    for (std::uint32_t line = 0; line < kPayoutLineCount; ++line) {
        const std::uint32_t stake = combinationOf(s, PayoutLine(line)).stake;
        // Takes the stake of each paying line off the total and stops at 0 instead of wrapping.
        // From a total of 50 with 10 on the winner and 5 on the bracket pair, 35 is left.
        left = stake <= left ? left - stake : 0;
    }
    return left;
}

std::uint32_t bigPayoutMultipleOf(const PayoutCombination* lines) {
    std::uint32_t kept = 0;
    for (std::uint32_t line = 0; line < kPayoutLineCount; ++line) {
        const PayoutCombination& c = lines[line];
        // Picks the longest odds that carry a stake, not the largest sum paid. Odds of 1234 give a
        // multiple of 123, and a result other than 0 is at least 100.
        if (c.stake > 0 && c.odds >= kBigPayoutOdds && c.odds > kept) kept = c.odds;
    }
    return kept >= kBigPayoutOdds ? kept / 10 : 0;
}

std::uint32_t bigPayoutMultiple(const PayoutSummary& s) {
    PayoutCombination lines[kPayoutLineCount];
    for (std::uint32_t line = 0; line < kPayoutLineCount; ++line) lines[line] = combinationOf(s, PayoutLine(line));
    return bigPayoutMultipleOf(lines);
}

PayoutTalk payoutTalk(std::uint32_t total, std::int32_t net, std::uint32_t bigMultiple) {
    PayoutTalk talk;
    if (total > 0) {
        talk.messages[talk.count++] = msg::PayoutsHaveWinningTickets;
        // Passed on even when the day ends in a loss; only the big hit message also asks for a
        // positive net.
        talk.chronicleMultiple = bigMultiple;
        if (net > 0 && bigMultiple > 0)
            talk.messages[talk.count++] = msg::PayoutsBigHit;
        else if (net < 0)
            talk.messages[talk.count++] = msg::PayoutsNetLoss;
        // The full payout is credited, not the net, because the stakes were already paid. A total
        // of 30 with a net of -20 credits 30 and adds the net loss message.
        talk.credit = total;
        return talk;
    }
    talk.messages[talk.count++] = msg::PayoutsNoWinningTicket;
    if (net <= kBigLoss) talk.messages[talk.count++] = msg::PayoutsBigLoss;
    return talk;
}

}  // namespace qv
