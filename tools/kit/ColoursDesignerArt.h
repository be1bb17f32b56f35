// The racing-colours designer's pictures: its screen (MAINWIN 163) with the captions of the
// colour rows, the pattern rows and the preview, and its buttons in TRACKGRP: a swatch of each
// of the 13 racing colours (692-717, normal and pressed), and a jacket with each pattern over
// the body (718-751) and over the sleeves (752-787, pattern 0 the plain jacket), drawn from
// the racing-colours layers 788-823.
#pragma once

#include <map>

#include "tools/kit/PictureArt.h"

namespace kit {

KitPicture coloursDesignerPicture();
// Needs the layers 788-823 in drawn.
void addColoursDesignerButtons(std::map<int, KitPicture>& drawn);

}  // namespace kit
