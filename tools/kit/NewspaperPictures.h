// The weekly racing paper: the masthead (MAINGRP 605), the frame pieces (606-621), the
// new-year fortune box, slip, caption and results (603, 604, 629, 661-668), the local-results
// cover (634), the topic category labels (636-640), the page titles (641-660), the page
// papers (669-677, 679) and the title strip (678); the fortune draw button (BUTTON 1039,
// 1040), the side buttons (1252-1281), the close and front-page buttons (1282-1287), the
// horoscope signs and weather signs (1288-1303); and the three front pages (MAINWIN 156-158).
#pragma once

#include <map>

#include "tools/kit/PictureArt.h"

namespace kit {

void addNewspaperPictures(std::map<int, KitPicture>& drawn);
void addNewspaperButtonPictures(std::map<int, KitPicture>& drawn);
void addNewspaperWindowPictures(std::map<int, KitPicture>& drawn);

}  // namespace kit
