// What the trainers and the jockeys tell the player during the week's allocation.
#pragma once

#include <cstdint>

#include "programme/world/WeeklyAllocation.h"

namespace qv {

// The trainer of a horse left out of a full field: the race it missed, then its next race, a
// rest at the farm, or no race yet.
void talkAboutDroppedRunner(std::uint32_t horse, RaceKey dropped, DropOutcome outcome);

// Trainer by trainer: each jockey the player's runners lost says why, then the trainer
// proposes another jockey for each of them (the player may pick one instead) and books him.
// A runner for which no jockey is free, or whose pick was cancelled, stays without a jockey.
void talkAboutLostJockeys(BookingTable& table, WeeklyRunners& runners, const AvailableJockeys& available,
                          const PlayersRunners& players, const LostJockeys& lost);

}  // namespace qv
