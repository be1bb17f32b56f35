// The tables a week of the season writes, taken as an image before and after a step and
// written as readable changes (tests/support/RecordChanges.h): the horse tables, the player's
// stable slots, the race-right holders, this week's entries, the game state, the random seed
// and the planned-entrant counts of the races given.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "programme/world/RaceKey.h"

namespace qv::test {

struct WorldImage {
    std::vector<std::vector<std::uint8_t>> tables;  // in the order of the dump's tables
    std::uint32_t seed = 0;
    std::vector<std::uint32_t> plannedEntrants;     // one per race given
};

WorldImage takeWorldImage(const std::vector<RaceKey>& races);

// Race keys as their fields, 0-based as stored: "m4 w2 d0 a3 n0 y0"; "none" and "rest".
std::string showRaceKey(RaceKey key);

// One line per changed record, the seed and each changed count.
std::string describeWorldChanges(const WorldImage& before, const WorldImage& after,
                                 const std::vector<RaceKey>& races);

}  // namespace qv::test
