// The slots of the pair bets in the ticket sheet and the pools: an unordered pair of brackets
// 0-7 (the same bracket twice allowed) has slot 0-35, an unordered pair of two runners 0-15
// slot 0-119. Slot 0 answers any index out of range.
#pragma once

#include <cstdint>

namespace qv {

inline constexpr std::uint32_t kBracketPairSlots = 36;
inline constexpr std::uint32_t kRunnerPairSlots = 120;

std::uint32_t bracketPairIndex(std::uint32_t a, std::uint32_t b);
std::uint32_t runnerPairIndex(std::uint32_t a, std::uint32_t b);
// The two members of a slot, the smaller first; both 0 for a slot out of range.
void bracketPairOfIndex(std::uint32_t slot, std::uint32_t* first, std::uint32_t* second);
void runnerPairOfIndex(std::uint32_t slot, std::uint32_t* first, std::uint32_t* second);

}  // namespace qv
