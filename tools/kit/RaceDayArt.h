// The race day's pictures: the schedule view's racecourse, the day's results board, the
// header plate, the programme's venue plates, and the ticket window's three mark cards with
// their cells.
#pragma once

#include <map>

#include "tools/kit/PictureArt.h"

namespace kit {

// MAINWIN: 159 the day's results board, 160 the racecourse behind the race-day views.
void addRaceDayWindowPictures(std::map<int, KitPicture>& drawn);
// MAINGRP: 591 the race-day header plate.
void addRaceDayGraphics(std::map<int, KitPicture>& drawn);
// TRACKGRP: 824-843 the card's cells, 844-846 the three cards, 849 the venue column plate.
void addMarkSheetPictures(std::map<int, KitPicture>& drawn);

}  // namespace kit
