#include "raceday/rules/BracketColours.h"

namespace qv {

namespace {

constexpr Colour kBracketColours[8] = {0x7FFF, 0x5294, 0x7DCA, 0x2A1E, 0x778F, 0x1E4B, 0x7ACF, 0x7E3E};

}  // namespace

Colour bracketColour(std::uint32_t bracket) { return bracket < 8 ? kBracketColours[bracket] : kBracketColours[0]; }

Colour bracketInk(std::uint32_t bracket) {
    // Grey, red, blue and green caps take white numbers; the light ones black.
    return bracket == 1 || bracket == 2 || bracket == 3 || bracket == 5 ? kWhite : kNearBlack;
}

}  // namespace qv
