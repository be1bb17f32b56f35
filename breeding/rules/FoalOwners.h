// The May step in which the computer owners take this year's foals of the Japanese farms
// (not the player's): the owners linked to a farm take its best, eleven owner-breeders fill
// their string from their farms, and a share of the best remaining foals is spread over all
// 38 computer owners. Foals still without an owner go to the August sale.
#pragma once

#include <cstdint>

namespace qv {

// A foal of age 1 bred at a Japanese farm other than the player's.
bool isCandidateFoal(std::uint32_t pony);

struct FoalSaleSummary {
    std::uint32_t candidates = 0;  // candidate foals of the crop
    std::uint32_t listed = 0;      // without an owner after the top-up, before the share-out
    std::uint32_t handedOut = 0;   // given out by the share-out (69 or 70 of a full list)
};

FoalSaleSummary sellFoalsToOwners();

}  // namespace qv
