// The horse portraits of HORSEGRP.QVL: a horse standing square for its picture, seen from the
// near side and facing left, in each of the eight coats. The game lays the layers over one
// another at the portrait's corner: an opaque background, the body (0 round its shape), then
// the white face and leg markings as small pieces at fixed offsets, so every body is drawn
// with its head and its lower legs where those pieces fall.
#pragma once

#include <map>

#include "tools/kit/PictureArt.h"

namespace kit {

// Every key of the portrait file: the foal, young-horse, racehorse and in-foal mare bodies, their
// marking pieces and the backgrounds.
void addHorsePortraitPictures(std::map<int, KitPicture>& drawn);

}  // namespace kit
