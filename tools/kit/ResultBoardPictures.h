// The result board of a home racecourse and the result screens' backdrops: the board
// (MAINWIN 95) with its digits, lamps, margin plates and frames (MAINGRP 0-19 and 538-584),
// and the backdrops of the plain result table (MAINWIN 79-83 and 121).
#pragma once

#include <map>

#include "tools/kit/PictureArt.h"

namespace kit {

// The board's lamps, digits and plates by PictureId.
void addResultBoardPictures(std::map<int, KitPicture>& drawn);
KitPicture finishBoardPicture();
// The backdrop of the plain result table by its MAINWIN key (79-83, 121).
KitPicture resultBackdropPicture(int key);

}  // namespace kit
