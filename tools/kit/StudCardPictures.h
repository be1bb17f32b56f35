// The stud cards' pictures of MAINWIN.QVL, with the captions of every value the cards print:
// the stallion card (125), the mating card's page of the planned foal (138) and the broodmare
// card (139).
#pragma once

#include "tools/kit/PictureArt.h"

namespace kit {

KitPicture stallionCardPicture();
KitPicture matingCardPicture();
KitPicture broodmareCardPicture();

}  // namespace kit
