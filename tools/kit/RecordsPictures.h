// The records window's background (window-group picture 120 of MAINWIN.QVL): the board of the
// whole client area on which the window prints the title, the column heads and the records;
// its button rail on the right takes the close and course buttons.
#pragma once

#include "tools/kit/PictureArt.h"

namespace kit {

KitPicture recordsBoardPicture();

}  // namespace kit
