// The racehorses' week: body weight, vitality, condition and fatigue drift toward what the
// next race and the trainer make of them; resting horses recover at their farms and come back;
// tired horses may fall ill or get injured, and the trainers report the player's ailing horses.
// Also the secretary's greeting of a race week and her remark on a horse of the story.
#pragma once

#include <cstdint>

namespace qv {

// Called by the weekly update in this order, with an event between the first two.
void weeklyHorseChanges();
void returnHorsesFromRest();
void weeklyAilments();

// The steps of one horse. weeklyHorseChanges runs the first three on every racehorse in
// training; returnHorsesFromRest runs restAtFarmStep on the home horses (1 for a horse of the
// player that has come back).
void weeklyBodyWeightStep(std::uint32_t horse);
void weeklyVitalityStep(std::uint32_t horse);
void weeklyConditionStep(std::uint32_t horse);
std::uint32_t restAtFarmStep(std::uint32_t horse);

// Ailments: the finder filter and the roll of one horse (1 for a horse of the player that is
// to be reported).
std::uint32_t ailmentFilter(std::uint32_t horse);
std::uint32_t rollAilment(std::uint32_t horse, std::uint32_t kind, std::uint32_t oddsRange,
                          std::uint32_t threshold, std::uint32_t weeks);

// More than this many home horses laid off, and nobody falls ill that week.
inline constexpr std::uint32_t kLayoffLimit = 30;

// The secretary's greeting at the start of a race week, showSeasonGreeting, is in
// game/Services.h.
// One time in five, a word about a horse that a story event remembered this week.
void remarkOnStoryHorse();

}  // namespace qv
