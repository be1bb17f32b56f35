// The winner's portrait of RCWINGRP.QVL: the horse standing in the winner's circle, facing
// left, with its jockey up. The game lays the pictures over one another at fixed places of the
// screen (the coat, the markings and gear, the cap in the bracket's colour, the jacket and the
// sleeves in the owner's colours with their patterns), so every layer is cut from one drawing
// of the whole figure in screen coordinates and each fits the others exactly.
#pragma once

#include <map>

#include "tools/kit/PictureArt.h"

namespace kit {

// Every layer of the portrait, keys 0-487, in their places of the map.
void addWinnerPortraitLayers(std::map<int, KitPicture>& drawn);

}  // namespace kit
