// The painted pictures of the start and the end: the title screen (a racecourse at dusk with
// the name lettered in gold), the farewell picture (the same course under the moon), and the
// frame of the dialogue window.
#pragma once

#include "tools/kit/PictureArt.h"

namespace kit {

// MAINWIN key 161, 800 x 512. The middle (about 330-470 by 170-340) stays quiet: the title
// menu's list sits there.
KitPicture titlePicture();
// MAINWIN key 25, 800 x 512.
KitPicture farewellPicture();
// MAINGRP picture 593, 560 x 112, drawn transparent: 0 round the rounded frame. The game fills
// the text area (16, 16, 528, 80) itself.
KitPicture dialogueWindowPicture();

}  // namespace kit
