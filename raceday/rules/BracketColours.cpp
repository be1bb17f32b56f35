#include "raceday/rules/BracketColours.h"

namespace qv {

Colour bracketColour(std::uint32_t bracket) { return bracket < 8 ? kBracketColours[bracket] : kBracketColours[0]; }

Colour bracketInk(std::uint32_t bracket) {
    // Grey, red, blue and green caps take white numbers; the light ones black.
    return bracket == 1 || bracket == 2 || bracket == 3 || bracket == 5 ? kWhite : kNearBlack;
}

}  // namespace qv
