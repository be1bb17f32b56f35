// The paddock view's pictures: MAINWIN 119 the view behind the scene, the details and the
// runner list; TRACKGRP 847 the paddock backdrop the runners walk across (800 x 176, joined
// end to end as it scrolls) and 848 the details card of the shown runner (368 x 96).
#pragma once

#include <map>

#include "tools/kit/PictureArt.h"

namespace kit {

void addPaddockWindowPicture(std::map<int, KitPicture>& drawn);
void addPaddockPictures(std::map<int, KitPicture>& drawn);

}  // namespace kit
