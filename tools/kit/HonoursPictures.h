// The honours and the memorial: the grand-title trophy and the 33 race cups of the honours board
// (MAINGRP 20-53), the memorial's statues in bronze, gold and silver (557-559), its page plate
// (560), the famous-horse dialog's race panel (555), the honours detail popup (691), and the
// backdrops of the honours board (MAINWIN 70), the memorial hall (71) and the famous-horse
// dialog (133); the award ceremony's hall (109) and panels (84-89), the chronicle's book (171).
#pragma once

#include <map>

#include "tools/kit/PictureArt.h"

namespace kit {

void addHonoursPictures(std::map<int, KitPicture>& drawn);
void addHonoursWindowPictures(std::map<int, KitPicture>& drawn);

}  // namespace kit
