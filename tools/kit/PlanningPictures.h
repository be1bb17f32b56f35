// The planning windows' pictures: the rotation window (window-group picture 150 of
// MAINWIN.QVL), the race schedule's five pages (128, 130, 132, 143, 145), the condition chart
// (137), the backdrops of the yearly selections' captions (112, 113), and the chart's marker
// of this week (main picture 111).
#pragma once

#include <map>

#include "tools/kit/PictureArt.h"

namespace kit {

void addPlanningWindowPictures(std::map<int, KitPicture>& drawn);
KitPicture chartNowMarkerPicture();

}  // namespace kit
