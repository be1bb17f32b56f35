// Stand-in until the classic races land: there is no table of winners yet, so there is nothing
// to forget.
#include "programme/ClassicRaces.h"

namespace qv {

void forgetClassicWinner(std::uint32_t) {}

}  // namespace qv
