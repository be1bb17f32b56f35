// The title-card logos of the big races (MAINWIN 8-24, 26-45 and 164-169, 656 x 288): an
// emblem with a galloping runner against the low sun, the race's name and its grade, in the
// race's own colours. Outside the emblem the logo is transparent, so that it appears over the
// racecourse picture of the card.
#pragma once

#include <map>
#include <string>

#include "tools/kit/PictureArt.h"

namespace kit {

// Adds the logos; false with a message when the race calendar cannot be read.
bool addRaceLogoPictures(const std::string& dataFolder, std::map<int, KitPicture>& drawn, std::string& error);

}  // namespace kit
