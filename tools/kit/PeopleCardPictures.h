// The people cards' pictures (window-group pictures of MAINWIN.QVL): the jockey card (147, and
// 136 for a foreign jockey), the trainer card (129), the owner cards (124 a personal owner,
// 127 a company, 151 the player), the farm card (126) and the featured panel of the lead
// horses (155), each with the captions of the values the card prints.
#pragma once

#include <map>

#include "tools/kit/PictureArt.h"

namespace kit {

void addPeopleCardPictures(std::map<int, KitPicture>& drawn);

}  // namespace kit
