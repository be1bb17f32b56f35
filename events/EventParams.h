// The words through which a condition of the event table hands what it found (a horse, an
// owner, a foal, a jockey, a race) to its action, which reads them right after. They live in
// memory only: nothing clears or saves them, and an index out of range means slot 0.
#pragma once

#include <cstdint>

#include "programme/world/RaceKey.h"

namespace qv {

void setEventRaceParam(RaceId race, std::uint32_t index);
RaceId eventRaceParam(std::uint32_t index);
void setEventJockeyParam(std::uint32_t value, std::uint32_t index);
std::uint32_t eventJockeyParam(std::uint32_t index);
void setEventOwnerParam(std::uint32_t value, std::uint32_t index);
std::uint32_t eventOwnerParam(std::uint32_t index);
void setEventStateWord(std::uint32_t value, std::uint32_t index);
std::uint32_t eventStateWord(std::uint32_t index);
void setEventPonyParam(std::uint32_t value, std::uint32_t index);
std::uint32_t eventPonyParam(std::uint32_t index);

}  // namespace qv
