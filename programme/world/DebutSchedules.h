// The debut races of the young home horses, drawn up once a year at the end of June.
//
// For each sex, the 3-year-old main-table horses of home trainers still of class 新馬 are
// ordered so that the early-maturing, speedy ones come first and cut into five groups, each
// with a window of weeks; every horse gets a newcomer race of its group's window: a computer
// horse the least subscribed suitable one, the player's horse the best fitting distance.
#pragma once

#include <cstdint>

#include "programme/world/RaceKey.h"

namespace qv {

inline constexpr std::uint32_t kDebutGroupCount = 5;
inline constexpr std::uint32_t kMaxDebutsPerSex = 375;

// At the end of June: each 3-year-old home horse of class 新馬 gets a newcomer race.
void scheduleComputerHorseRaces();

// The newcomer races of `length` weeks from `offset` weeks after the current week (the first
// two weeks of each month only), ended by 0xFFFF; out holds kMaxDebutCandidates + 1 keys.
inline constexpr std::uint32_t kMaxDebutCandidates = 6 * 2 * 3 * 7;
void listDebutRaces(std::uint32_t offset, std::uint32_t length, RaceKey* out);

// Scores of one candidate race; 0 or below: not wanted.
using DebutScore = std::int32_t (*)(RaceKey key, std::uint32_t horse);
std::int32_t playerDebutScore(RaceKey key, std::uint32_t horse);
std::int32_t computerDebutScore(RaceKey key, std::uint32_t horse);
// The best candidate the horse may enter (year field 3, or 4 for a week before the current
// one), an equal score taking over with a 50 % chance; 0xFFFF when none scores above 0.
RaceKey chooseDebutRace(std::uint32_t horse, DebutScore score, const RaceKey* candidates);

}  // namespace qv
