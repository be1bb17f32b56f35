// The colours the game draws with, each named once (RGB555): white and the black that draws,
// the colours the screens share, and the roles they play on several screens (the grades, the
// list marks, the racing colours). A screen uses these names; a colour that one file alone
// uses is named in that file.
#pragma once

#include <array>
#include <cstdint>

namespace qv {

using Colour = std::uint16_t;

// White: text on dark ground, paper, frames and outlines.
inline constexpr Colour kWhite = 0x7FFF;
// Black, which is also the transparent key: text and pictures in the transparent mode leave
// it undrawn, the copy mode draws it.
inline constexpr Colour kBlack = 0x0000;
// The black that always draws, one step above the transparent key.
inline constexpr Colour kNearBlack = 0x0421;

// The player's red: his horses and figures in the race-day views and the workout; a loss, a
// clash, a rotation too close, a falling figure, a repeated ancestor.
inline constexpr Colour kPlayersRed = 0x6800;
// A deeper red: marked rows of the lists, a chosen caption, the commentary's highlight.
inline constexpr Colour kMarkedRed = 0x5400;
inline constexpr Colour kRoyalBlue = 0x1979;
inline constexpr Colour kDarkGreen = 0x0DA4;
inline constexpr Colour kGold = 0x6AE6;
inline constexpr Colour kAmber = 0x7EC3;
inline constexpr Colour kBrown = 0x3924;
inline constexpr Colour kMidGrey = 0x4210;
// Light tints of red and green that read on the dark panels where the plain colours do not.
inline constexpr Colour kLightRed = 0x7ED5;
inline constexpr Colour kLightGreen = 0x4F92;
// The face of a push button unless it is given another.
inline constexpr Colour kButtonTan = 0x730C;

// The grades as race names and their marks show them.
inline constexpr Colour kGradeOneColour = kRoyalBlue;
inline constexpr Colour kGradeTwoColour = kPlayersRed;
inline constexpr Colour kGradeThreeColour = kDarkGreen;
// The text colour of a race class: 6 ＧⅢ, 7 ＧⅡ, 8 ＧⅠ; near black for any other class.
constexpr Colour raceClassColour(std::uint32_t raceClass) {
    switch (raceClass) {
        case 6: return kGradeThreeColour;
        case 7: return kGradeTwoColour;
        case 8: return kGradeOneColour;
        default: return kNearBlack;
    }
}

// The finishing places as results show them: first, second and third; near black for any
// other place (counted from 0).
inline constexpr Colour kWinnerColour = 0x7C42;
inline constexpr Colour kSecondPlaceColour = 0x5842;
inline constexpr Colour kThirdPlaceColour = 0x3042;
constexpr Colour placeColour(std::uint32_t place) {
    switch (place) {
        case 0: return kWinnerColour;
        case 1: return kSecondPlaceColour;
        case 2: return kThirdPlaceColour;
        default: return kNearBlack;
    }
}

// The rows of the lists: marked rows, the others.
inline constexpr Colour kListMarkedColour = kMarkedRed;
inline constexpr Colour kListRowColour = kNearBlack;

// Racing colours 0-12 (white, black, red, blue, yellow, green, pink, brown, sky blue, purple,
// lavender, grey, maroon) as the designer, the runners' silks and the paddock's markers show
// them, and the orange of a bracket's cap beside them.
inline constexpr std::array<Colour, 13> kRacingColours = {0x739C, 0x2528, 0x7800, 0x25DD, 0x7B64, 0x1A2A, 0x793A,
                                                          0x4587, 0x1AFF, 0x30D3, 0x5A5E, 0x4A52, 0x400C};
inline constexpr Colour kBracketOrange = 0x7EA0;
// The outline of the racing colours' pictures, which recolouring leaves as it is.
inline constexpr Colour kColoursOutline = 0x0420;

}  // namespace qv
