// The race scene's pictures of RACEGRP.QVL, drawn against the race colour tables: the runners
// of every coat in every view (the home straight and back stretch side on, the small runners
// of the upper strip, the final turn at six sizes, the walk into the gate), the jockeys in
// silk placeholders that the game paints with each owner's colours, the starting gate, the
// turf and dirt, the rails, the stands, the course strip, the big picture of the final turn and
// its end part (253 turf, 254 dirt), the distance markers and the finish, the lower panel with its small pictures, the
// runners' markers and the announcer and guests.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/kit/PictureArt.h"

namespace kit {

// Fills the race scene's entries of RACEGRP.QVL (entries left empty stay as they are).
void addRaceSceneEntries(std::vector<std::vector<std::uint8_t>>& entries);
// The title card's background of scene kind 0-4 (MAINWIN 104, 105, 102, 106, 103).
KitPicture raceTitleBackground(int kind);

}  // namespace kit
