// The career of a retiring horse condensed for its honours: the scan that copies its races
// into its memorial record and sets the four flag words (big-race wins, the pattern of the
// career, abilities and looks), and the 40 honour titles whose conditions read them.
#pragma once

#include <cstdint>

namespace qv {

struct HonourStats {
    std::uint32_t raceFlags = 0;      // home and local big-race wins, classic-age wins, rates
    std::uint32_t careerFlags = 0;    // races abroad, the career's pattern, GI counts
    std::uint32_t profileFlags = 0;   // abilities, aptitudes, looks, connections
    std::uint32_t extraFlags = 0;     // further abilities, weight and rates
    std::uint16_t marginWinRace = 0;  // the North American race won by a wide margin
    std::uint8_t ageAtRace1341 = 0;
    std::uint8_t ageAtRace61 = 0;
    std::uint8_t turfG1Wins = 0;
    std::uint8_t homeG1Wins = 0;
    std::uint8_t localG1Wins = 0;
    std::uint8_t northAmericaG1Wins = 0;
    std::uint8_t europeG1Wins = 0;
    std::uint8_t g1Wins = 0;
};

// The stats of the last scan.
HonourStats& honourStats();
void clearHonourStats();

// Scans the horse's career into the memorial slot: 1 when it qualifies (the stats and the
// slot's races and places filled), else 0 (the stats and the slot's race entries cleared).
std::uint32_t scanCareer(std::uint32_t slot, std::uint32_t horse);

// Whether the condition of the title (0-39) holds for the stats; 40 always holds.
bool honourConditionHolds(const HonourStats& stats, std::uint32_t title);
// The first title 0-40 that no used memorial slot holds and whose condition holds.
std::uint32_t chooseHonourTitle();

// The medal a horse may have: 2 for a titled horse, else by its GI wins (8 or more 2, 5-7 1).
std::uint32_t maxMedalFor(std::uint32_t title);
// The best medal up to max that the money (units of 10,000 yen) pays for.
std::uint32_t affordableMedal(std::uint32_t max, std::uint32_t money);

}  // namespace qv
