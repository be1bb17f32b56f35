// The home screen's pictures, by pack: the window group (backgrounds, panels, visit scenes),
// the main graphics (icons and plates) and the animation pack (the horse and the mare).
#pragma once

#include <map>

#include "tools/kit/PictureArt.h"

namespace kit {

void addHomeWindowPictures(std::map<int, KitPicture>& drawn);
void addHomeGraphics(std::map<int, KitPicture>& drawn);
void addHomeAnimals(std::map<int, KitPicture>& drawn);
// The player's farm in the season (0 spring to 3 winter), 800 by 512, with mares and foals or
// with grazing horses: the staff roll's views of the farm.
KitPicture storyFarmBackdrop(int season, bool withFoals);

}  // namespace kit
