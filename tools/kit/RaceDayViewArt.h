// The pictures of the race-day views: the horse cards' desk and prediction panels, the odds
// board's housing and its two pages of cells.
#pragma once

#include <map>
#include <string>

#include "tools/kit/PictureArt.h"

namespace kit {

// The course map's lamps at their three blink frames: MAINGRP 108-110 lit, BUTTON 992-994 unlit.
void addCourseMapLamps(std::map<int, KitPicture>& drawn, bool lit);
// MAINWIN: 152 Europe and 153 North America, with the courses' names (races/tracks.tsv) in the
// legend beside the lamps' places.
bool addCourseMaps(const std::string& dataFolder, std::map<int, KitPicture>& drawn, std::string& error);
// MAINWIN: 140-142 the race information's three pages (terms 488 x 320, registered horses
// 656 x 472, this year's result 704 x 488).
void addRaceInfoPictures(std::map<int, KitPicture>& drawn);
// MAINWIN: 114 the desk behind the horse cards, 122 the three prediction panels (680 x 360).
void addHorseCardViewPictures(std::map<int, KitPicture>& drawn);
// MAINWIN: 115 the odds board behind the header, 116 and 117 the runner-pair page and the
// win, place and bracket-pair page (784 x 384, drawn at (8, 104)).
void addOddsBoardPictures(std::map<int, KitPicture>& drawn);

}  // namespace kit
