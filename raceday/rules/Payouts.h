// What the player's tickets on the race just run pay: per paying combination the stake on the
// ticket sheet times the odds of the pools, truncated per combination (odds are tenths, so a
// stake of s at odds o pays o × s / 10). Stakes were paid when the tickets were bought; the
// payout is what comes back. Combinations not on sale (the third place and the runner pair in
// a field of 8 or fewer) have stake 0 and odds 0.
#pragma once

#include <cstdint>

#include "engine/NumberedId.h"
#include "race/rules/RunnerTable.h"

namespace qv {

// Odds of 100 times the stake or more make a big payout for the chronicle.
inline constexpr std::uint32_t kBigPayoutOdds = 1000;
// A loss of this much or more (10,000,000 yen) draws the secretary's remark on it.
inline constexpr std::int32_t kBigLoss = -1000;

struct PayoutSummary {
    std::uint32_t stakeTotal = 0;
    std::uint32_t winPayout = 0;
    std::uint32_t placePayout[3] = {};
    std::uint32_t bracketPairPayout = 0;
    std::uint32_t runnerPairPayout = 0;
    std::int32_t net = 0;
    std::uint32_t placedRunner[3] = {kNoRunner, kNoRunner, kNoRunner};
    std::uint32_t placedBracket[2] = {};
};

// The six paying combinations in their order: win, place 1-3, bracket pair, runner pair.
enum PayoutLine : std::uint32_t {
    kPayWin = 0, kPayPlace1 = 1, kPayPlace2 = 2, kPayPlace3 = 3, kPayBracketPair = 4, kPayRunnerPair = 5,
    kPayoutLineCount = 6
};
struct PayoutCombination {
    std::uint32_t first = kNoRunner;   // runner or bracket; kNoRunner when not on sale
    std::uint32_t second = kNoRunner;  // the pairs' higher member
    std::uint32_t stake = 0;
    std::uint32_t odds = 0;
    std::uint32_t payout = 0;
};

// What a stake pays at the odds (tenths), truncated.
std::uint32_t payoutFor(std::uint32_t odds, std::uint32_t stake);

bool hasBets();
void computePayouts(PayoutSummary& s);
PayoutCombination payoutCombination(const PayoutSummary& s, PayoutLine line);
std::uint32_t totalPayout(const PayoutSummary& s);
std::uint32_t losingStakes(const PayoutSummary& s);
// The chronicle's multiple (odds / 10) of the largest big payout; 0 when there is none.
std::uint32_t bigPayoutMultiple(const PayoutSummary& s);
// The same over the six combinations in their order.
std::uint32_t bigPayoutMultipleOf(const PayoutCombination* lines);

// The secretary's lines on the payouts, in order (at most 3), and the money to credit.
struct PayoutTalk {
    MessageNumber messages[3] = {};
    std::uint32_t count = 0;
    std::uint32_t credit = 0;
    std::uint32_t chronicleMultiple = 0;  // 0: no chronicle entry
};
PayoutTalk payoutTalk(std::uint32_t total, std::int32_t net, std::uint32_t bigMultiple);

}  // namespace qv
