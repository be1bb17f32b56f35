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

// Offers the keys of the horse's chain, newest first, with how many seasons ago each race was
// run and a call that gives the horse's place in it (0 the winner, 16 not found), while visit
// answers true; the walk ends at the first key that is not a career key (with toNone: at the
// none key only). A place is looked up in its race's result only when the visit asks for it or
// the walk goes on past it: a visit that reads the keys alone and stops leaves the result of
// its last race unread. Returns the number of results offered.
template <class Visit>
std::uint32_t walkCareerKeys(std::uint32_t horse, bool toNone, Visit&& visit) {
    RaceKey key = horseLatestResult(horse);
    const std::uint32_t age = horseAge(horse);
    std::uint32_t offered = 0;
    while (offered < kMaxCareerResults) {
        if (toNone ? isRaceKeyNone(key) : !isCareerRaceKey(key)) break;
        const std::uint32_t year = key.year();
        if (year > age || age - year >= kHistorySeasons) break;
        const std::uint32_t yearsAgo = age - year;
        constexpr std::uint32_t kUnread = 0xFFFFFFFFu;
        std::uint32_t place = kUnread;
        const auto placeOf = [&] {
            if (place == kUnread) place = resultPlaceOf(key, horse, yearsAgo);
            return place;
        };
        ++offered;
        if (!visit(key, yearsAgo, placeOf)) break;
        key = resultPreviousRaceAt(key, placeOf(), yearsAgo);
    }
    return offered;
}

// The same walk offering each result whole (key, place and seasons ago).
template <class Visit>
std::uint32_t walkCareerChain(std::uint32_t horse, bool toNone, Visit&& visit) {
    return walkCareerKeys(horse, toNone, [&](RaceKey key, std::uint32_t yearsAgo, const auto& placeOf) {
        return visit(CareerResult{key, placeOf(), yearsAgo});
    });
}

}  // namespace qv
