// The race information window's own parts beside programme/screens/Services.h: the page
// corners it keeps between openings and how they follow the page the player dragged.
#pragma once

#include <array>
#include <cstdint>

#include "engine/Geometry.h"

namespace qv {

inline constexpr std::array<Point, 3> kRaceInfoPageSizes = {Point{488, 320}, Point{656, 472}, Point{704, 488}};

// The top-left corners of the three pages, remembered across openings (all centred on the
// screen at first).
std::array<Point, 3>& raceInfoPageCorners();
// After the shown page moved: the other two pages are placed so that their centres stay on its
// centre, each kept inside the 800 x 512 screen.
void recentreRaceInfoPages(std::uint32_t shown);

}  // namespace qv
