// Saving and loading the game in the five save slots.
#pragma once

namespace qv {

// The slot list of loading: 1 when a slot was chosen, confirmed and loaded, else 0.
int loadCommand();

}  // namespace qv
