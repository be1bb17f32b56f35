// The layers of the racing colours (TRACKGRP pictures 788-823): a jacket seen from the front
// as masks the game recolours. 788 is the body and 806 the sleeves, each with its dark
// outline (qv::kColoursOutline, which keeps its value); 789-805 and 807-823 are the patterns
// 1-17 over the body and over the sleeves. Every other pixel a layer draws is white and takes the owner's
// colour; 0 is transparent.
#pragma once

#include <map>

#include "tools/kit/PictureArt.h"

namespace kit {

void addRacingColoursLayers(std::map<int, KitPicture>& drawn);

}  // namespace kit
