// The racing-colours designer: the full-screen window in which the player composes an owner's
// colours from four colours and two patterns.
#pragma once

namespace qv {

// Runs the designer modally: variant 0 designs the player's colours (owner 38), variant 1 the
// club's (owner 39).
void openColoursDesigner(int variant);

}  // namespace qv
