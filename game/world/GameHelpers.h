// Small functions that screens and processes all over the game share: the distance aptitude
// of speed and stamina, the text colours of race grades and places, the mappings between
// regions, countries and track condition groups, and two one-flag globals.
#pragma once

#include <cstdint>

// compareUnsigned, the comparison of every merge sort, lives with the sorter.
#include "engine/MergeSorter.h"

namespace qv {

// 2000 + 10 * (stamina - speed), unsigned.
std::uint32_t aptitudeScore(std::uint32_t speed, std::uint32_t stamina);
// The distance aptitude 0-5: 0 短距離, 1 マイラー, 2 中距離, 3 クラシック, 4 長距離, 5 万能.
std::uint32_t aptitudeClass(std::uint32_t speed, std::uint32_t stamina);

// Text colours (RGB555): by the grade of a race, and by a finishing place (0-based).
std::uint16_t raceGradeColour(std::uint32_t raceId);
std::uint16_t placeColour(std::uint32_t place);

// Region -> Country (0 Japan for the home regions, the local tracks and anything else).
std::uint32_t countryOfRegion(std::uint32_t region);
// Region -> 0 Japan, 1 America, 2 Europe, 3 Oceania.
std::uint32_t regionGroupOf(std::uint32_t region);
// Country -> its row of record times: 0 Japan, 1 North America, 2 the rest.
std::uint32_t recordTimeRow(std::uint32_t country);
// Track condition group -> Country.
std::uint32_t countryOfConditionGroup(std::uint32_t group);
// Track condition group -> 0 Japan, 1 America, 2 Europe and elsewhere.
std::uint32_t ageGroupClass(std::uint32_t group);

std::uint32_t raceAreaCode(std::uint32_t area);
// The day bit of a race key (0 Saturday, 1 Sunday) -> the day phase.
std::uint32_t dayPhaseOfRaceDay(std::uint32_t day);

// While set, seasonal portraits take their season from currentSeasonShifted: the player is
// at his farm.
std::uint32_t setShiftedSeasonPortraits(std::uint32_t value);
std::uint32_t isShiftedSeasonPortraits();

// Set by the title menu exactly while versus mode runs.
int versusModeActive();
void setVersusModeActive(std::uint32_t on);

}  // namespace qv
