// The classic races and their winners of the last five years.
#pragma once

#include <cstdint>

namespace qv {

// Replaces the horse by 3840 wherever it stands among the classic winners.
void forgetClassicWinner(std::uint32_t horse);

}  // namespace qv
