// The walk over a horse's chain of results in the result history: from the latest result of
// its record back through each result's link to the horse's previous race.
//
// Every walk stops after 5 x 48 results and at the first result five or more seasons back,
// which the history no longer holds, so a damaged chain can never loop.
#pragma once

#include <cstdint>

#include "programme/world/RaceKey.h"
#include "programme/world/ResultHistory.h"
#include "world/HorseRecords.h"

namespace qv {

inline constexpr std::uint32_t kMaxCareerResults = kMaxChainResults;  // 5 seasons of 48 races
inline constexpr std::uint32_t kHistorySeasons = 5;

// One result of a chain: the key (year field = the horse's age then), the horse's place in
// that race (0 the winner, 16 not found) and how many seasons ago it was run.
struct CareerResult {
    RaceKey key;
    std::uint32_t place;
    std::uint32_t yearsAgo;
};

// Offers the results of the horse's chain, newest first, while visit answers true; the walk
// ends at the first key that is not a career key (with toNone: at the none key only).
// Returns the number of results offered.
template <class Visit>
std::uint32_t walkCareerChain(std::uint32_t horse, bool toNone, Visit&& visit) {
    RaceKey key = static_cast<RaceKey>(horseLatestResult(horse));
    const std::uint32_t age = horseAge(horse);
    std::uint32_t offered = 0;
    while (offered < kMaxCareerResults) {
        if (toNone ? isRaceKeyNone(key) : !isCareerRaceKey(key)) break;
        const std::uint32_t year = raceKeyYear(key);
        if (year > age || age - year >= kHistorySeasons) break;
        const std::uint32_t yearsAgo = age - year;
        const std::uint32_t place = resultPlaceOf(key, horse, yearsAgo);
        ++offered;
        if (!visit(CareerResult{key, place, yearsAgo})) break;
        key = static_cast<RaceKey>(resultPreviousRaceAt(key, place, yearsAgo));
    }
    return offered;
}

}  // namespace qv
