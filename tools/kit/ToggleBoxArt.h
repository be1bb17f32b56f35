// The 16 x 16 toggle box of the picture toggle buttons (the name entry's crown toggles, the
// condition chart's line switches): a cream box in a brass frame, ticked when pressed.
#pragma once

#include "tools/kit/PictureArt.h"

namespace kit {

// 932 is the ticked (pressed) box, 933 the empty one.
constexpr int kToggleBoxTicked = 932;
constexpr int kToggleBoxEmpty = 933;

KitPicture toggleBoxPicture(bool ticked);

}  // namespace kit
