// The player's betting tickets on the current race: one 16-bit stake (units of 10,000 yen,
// 0 no ticket) per possible bet. The ticket window adds purchases and clears it per race; the
// payouts read it. Its stakes are money already paid and never enter the pools.
#pragma once

#include <cstdint>

namespace qv {

enum BetType : std::uint32_t { kBetWin = 0, kBetPlace = 1, kBetBracketPair = 2, kBetRunnerPair = 3 };

void clearTicketSheet();
void addWinStake(std::uint32_t runner, std::uint32_t amount);
void addPlaceStake(std::uint32_t runner, std::uint32_t amount);
void addBracketPairStake(std::uint32_t pair, std::uint32_t amount);
void addRunnerPairStake(std::uint32_t pair, std::uint32_t amount);
std::uint32_t winStake(std::uint32_t runner);
std::uint32_t placeStake(std::uint32_t runner);
std::uint32_t bracketPairStake(std::uint32_t pair);
std::uint32_t runnerPairStake(std::uint32_t pair);

std::uint32_t winBetCount();
std::uint32_t placeBetCount();
std::uint32_t bracketPairBetCount();
std::uint32_t runnerPairBetCount();
std::uint32_t betCount();
std::uint32_t winStakeTotal();
std::uint32_t placeStakeTotal();
std::uint32_t bracketPairStakeTotal();
std::uint32_t runnerPairStakeTotal();
std::uint32_t stakeTotal();

// The n-th ticket in the order win, place, bracket pair, runner pair; for n at or past
// betCount nothing is written and 0 is returned.
std::uint32_t nthBet(std::uint32_t n, std::uint32_t* first, std::uint32_t* second, std::uint32_t* stake);

}  // namespace qv
