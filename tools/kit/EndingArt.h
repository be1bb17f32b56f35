// The pictures of the story's ending: the finale's backdrop (72), the last picture after the
// staff roll (73) and the roll's eight pictures (0-7), all in the title's evening light.
#pragma once

#include <map>
#include <string>

#include "tools/kit/PictureArt.h"

namespace kit {

void addEndingPictures(std::map<int, KitPicture>& drawn);
// Every credit of the staff roll fits its room and the roll; false with the first that does not.
bool checkStaffRollCredits(std::string& error);

}  // namespace kit
