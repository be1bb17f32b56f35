// The steps of the talks about the plan after a race that the tests reach on their own;
// showAfterRacePlanTalks (AfterRaceScreens.h) runs them as the books' outcome says.
#pragma once

#include <cstdint>

#include "programme/world/RaceKey.h"

namespace qv {

// The race a priority right (1-7) opens; the none key for any other code.
RaceKey rightRaceKey(std::uint32_t code);
// Drops the plan entries from position 1 that the race of the key pushes out.
void clearPlanBeforeRace(std::uint32_t slot, RaceKey key);
// What the trainer says of the next plan after a race abroad: 0 the race was not abroad, 1 no
// next race, 2 the next at home, 3 abroad again in the same area, 4 elsewhere.
std::uint32_t classifyNextPlan(RaceKey k0, RaceKey k1);
// Yes/No to a series race: 0 No; 1 Yes, but another horse of the stable keeps it; 2 Yes; 3 Yes
// after the other horse gave way.
std::uint32_t askSeriesEntry(std::uint32_t slot, RaceKey key);
std::uint32_t collectBusyJockeys(std::uint32_t slot, RaceKey key, std::uint16_t* busy);
std::uint32_t chooseFreeJockey(const std::uint16_t* busy, std::uint32_t busyCount);
void chooseSeriesJockey(std::uint32_t slot, RaceKey key, std::uint32_t jockey);

}  // namespace qv
