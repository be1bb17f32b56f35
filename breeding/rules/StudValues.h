// A racehorse entering stud: its innate values reshaped into breeding values by its own line
// and its dam's line, its ability compressed onto the breeding scale, speed plus stamina
// pulled into a band; with the build and body size of the new broodmare or stallion.
#pragma once

#include <cstdint>

namespace qv {

// ownLine: the line of the horse's sire's ancestor; damLine: the line of its dam's ancestor.
void applyStudBreedingValues(std::uint32_t base, std::uint32_t ownLine, std::uint32_t damLine, bool mare);
// The ability on the breeding scale (mares and stallions differ), at least 1.
std::uint32_t rescaleStudAbility(std::uint32_t ability, bool mare);
// 0-2: (speed below 50) + (stamina above 50).
std::uint32_t studBuild(std::uint32_t speed, std::uint32_t stamina);
// 0-3 from the ideal body weight in kilograms.
std::uint32_t studBodySize(std::uint32_t kilograms);

}  // namespace qv
