// The home screen's pictures, by pack: the window group (backgrounds, panels, visit scenes),
// the main graphics (icons and plates) and the animation pack (the horse and the mare).
#pragma once

#include <map>

#include "tools/kit/PictureArt.h"

namespace kit {

void addHomeWindowPictures(std::map<int, KitPicture>& drawn);
void addHomeGraphics(std::map<int, KitPicture>& drawn);
void addHomeAnimals(std::map<int, KitPicture>& drawn);

}  // namespace kit
