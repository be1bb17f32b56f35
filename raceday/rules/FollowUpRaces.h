// The next race of a runner after a result. Most horses go on with their plan or a race
// chosen afresh, but the programme has fixed roads: a good run in a trial leads to the big
// race it is a trial for, a win abroad brings an invitation, a local result leads to the local
// championship. The keys given carry year field 0 (this year's race at that position).
#pragma once

#include <cstdint>

#include "programme/world/RaceKey.h"

namespace qv {

// Stores the next race of a horse with a full record (the player's horses included) after it
// finished in place (0 the winner) of the race.
void planNextRaceAfterResult(RaceId race, std::uint32_t horse, std::uint32_t place);
// The same for a public (local-track) horse: without a follow-up race it has no next race.
void planPublicHorseNextRace(RaceId race, std::uint32_t horse, std::uint32_t place);

// The follow-up race of a main-table horse after a home race that has a rule; none for a race
// without one or when the rule's conditions fail. Draws from the random generator only when a
// rule gives a choice.
RaceKey followUpRaceOfMainHorse(RaceId race, std::uint32_t horse, std::uint32_t place);
// The invitation of an abroad horse after a home race; a kind-3 right comes with the one to
// race 1000.
RaceKey followUpRaceOfAbroadHorse(RaceId race, std::uint32_t horse, std::uint32_t place);

}  // namespace qv
