// The betting pools of the current race and the odds they give. The pools follow from the
// runners' ratings, never from bets: a notional pool per runner, copied into the win and place
// pools, and pools for every pair of runners and of brackets. Odds are in tenths of the stake
// (35 is 3.5 times), 10 to 99,999, and 0 where there are none: a runner beyond the field, a
// one-runner same-bracket pair, or an empty pool (no sale).
#pragma once

#include <cstdint>

namespace qv {

inline constexpr std::uint32_t kMinOdds = 10;
inline constexpr std::uint32_t kMaxOdds = 99999;

// Index out of range: a setter writes nothing, a getter reads 0.
void setBasePool(std::uint32_t i, std::uint32_t v);  // above 90,000 stored as 0xFFFF
std::uint32_t basePool(std::uint32_t i);
void setWinPool(std::uint32_t i, std::uint32_t v);
std::uint32_t winPool(std::uint32_t i);
void setPlacePool(std::uint32_t i, std::uint32_t v);
std::uint32_t placePool(std::uint32_t i);
void setBracketPairPool(std::uint32_t g1, std::uint32_t g2, std::uint32_t v);
std::uint32_t bracketPairPool(std::uint32_t g1, std::uint32_t g2);
void setRunnerPairPool(std::uint32_t i, std::uint32_t j, std::uint32_t v);
std::uint32_t runnerPairPool(std::uint32_t i, std::uint32_t j);
void setWinTotal(std::uint32_t v);
std::uint32_t winTotal();
void setPlaceTotal(std::uint32_t v);
std::uint32_t placeTotal();
void setBracketPairTotal(std::uint32_t v);
std::uint32_t bracketPairTotal();
void setRunnerPairTotal(std::uint32_t v);
std::uint32_t runnerPairTotal();

std::uint32_t bracketCount();
// Three places are paid from 8 runners for the place odds, two below.
bool threePlacesPaid();
bool isLargeField();

void clearBettingPools();
void fillBettingPools();
void winPoolsFromRatings();
void copyWinAndPlacePools();
void computeRunnerPairPools();
void computeBracketPairPools();

std::uint32_t winOdds(std::uint32_t runner);
std::uint32_t baseWinOdds(std::uint32_t runner);
// The place odds of runner r_which when r0, r1, r2 finished first to third.
std::uint32_t placeOdds(std::uint32_t which, std::uint32_t r0, std::uint32_t r1, std::uint32_t r2);
void placeOddsRange(std::uint32_t* outMin, std::uint32_t* outMax, std::uint32_t runner);
std::uint32_t bracketPairOdds(std::uint32_t g1, std::uint32_t g2);
std::uint32_t runnerPairOdds(std::uint32_t i, std::uint32_t j);

}  // namespace qv
