// The options dialog's background (window-group picture 146 of MAINWIN.QVL): a card of 448 by
// 400 with the label of every row of option buttons, which the dialog places over it.
#pragma once

#include "tools/kit/PictureArt.h"

namespace kit {

KitPicture optionsDialogPicture();

}  // namespace kit
