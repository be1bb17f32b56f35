// The April foaling of the whole world: every broodmare in foal by a valid stallion foals
// once; the foals inherit their values from sire and dam, the crop's abilities are normalised
// region by region (Japan, USA, Europe) and every foal gets its value and sex. The report to
// the player is the breeding flow's (breeding/Services.h).
#pragma once

#include <cstdint>
#include <vector>

namespace qv {

// The most foals of one year's crop in each region group (Japan with the player's farm, USA,
// Europe): the conceptions the settlement allows.
inline constexpr std::uint32_t kCropGroupSize[3] = {698, 226, 226};

struct FoalCrop {
    std::uint32_t foals = 0;
    std::vector<std::uint16_t> ownFoals;          // born at the player's farm, in mare order
    std::vector<std::uint16_t> whiteOwn;          // white foals of non-white parents, player's farm
    std::vector<std::uint16_t> whiteDomestic;     // ... other Japanese farms
    std::vector<std::uint16_t> whiteAbroad;       // ... foreign farms
    bool firstOwnFoal = false;                    // the player's farm's first foal of the game
};

// The region group of a foal by its country: 0 Japan, 1 USA, 2 Europe (Ireland, UK, France),
// 3 none.
std::uint32_t cropGroupOfCountry(std::uint32_t country);

// The yearly step. Stops when the free pony ids or base records run out; each region group
// shares out its own foals only. The player's foals become his (owner 38, a foal slot when
// one is free).
FoalCrop createFoalCrop();

}  // namespace qv
