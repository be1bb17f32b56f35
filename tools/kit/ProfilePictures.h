// The pictures of the player's profile at a new game: the registration card at the top right
// with its answer wells, the crown-name strips and panel, and the two secretaries as they are
// introduced (their portraits of the world's people, with their names). Drawn in the toolkit's style: a cream card in a
// brass-brown frame, dark green lettering, white wells sunk into the card.
#pragma once

#include <map>
#include <string>

#include "tools/kit/PictureArt.h"

namespace kit {

// Main pictures 681-686: the crown-name strips (first and second name), the panel of both
// crown names, the profile card, and secretary 1 (685) and secretary 0 (686) from the world's
// list of secretaries under the data folder; false when the world's lists cannot be read.
bool addProfilePictures(const std::string& dataFolder, std::map<int, KitPicture>& drawn, std::string& error);

}  // namespace kit
