// The pictures of the screens after a race: the payouts window (MAINWIN 111), the winner's
// portrait backgrounds by scene kind (MAINWIN 97-101) and the backdrops of the jockeys'
// comments (MAINWIN 90, and 160 after the player's own win).
#pragma once

#include "tools/kit/PictureArt.h"

namespace kit {

KitPicture payoutsWindowPicture();
// 97 America, 98 abroad, 99 home, 100 the alternate local scene, 101 race 175.
KitPicture winnerPortraitBackground(int key);
KitPicture commentsBackdrop(int key);

}  // namespace kit
