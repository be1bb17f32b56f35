// The grand prix of the year as the game state keeps it for the next year's topics.
#pragma once

namespace qv {

// At the year end, when the grand prix has a result: its runners, card and winner's owner
// into the game state.
void recordGrandPrixResult();

}  // namespace qv
