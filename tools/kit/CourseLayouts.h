// RACETBL.QVL, the course layouts: for every racetrack, the route of each of its courses over
// the 240 x 112 course map and the roadside scenery along it. Each surface is an oval of its
// own (the dirt inside the turf), run the way the track runs, with the home straight in front
// of the stands at the bottom of the map; a course starts where its distance falls on the oval,
// or in a chute off the straight that follows when that place is in a turn.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kit {

struct RaceCalendar;

// The whole file for the calendar's tracks and courses; empty with the reason in error when a
// track's layout cannot keep to the reader's limits (100 points, 50 scenery items).
std::vector<std::uint8_t> courseLayoutFileImage(const RaceCalendar& calendar, std::string& error);

}  // namespace kit
