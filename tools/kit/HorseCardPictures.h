// The horse cards' pictures: the two pages of the card of a horse of the main table
// (window-group pictures 148 and 149 of MAINWIN.QVL) and of any other horse (134 and 135),
// with the captions of every value the card prints; and the panels of the card's race lists,
// the planned races (picture 587) and the races run (588 on the main table's card, 577 on the
// other), with their column heads.
#pragma once

#include "tools/kit/PictureArt.h"

namespace kit {

// active: the main table's card; page 0 the record, 1 the pedigree.
KitPicture horseCardPicture(bool active, int page);
// The young-horse card (MAINWIN 154), which the first-horse candidates' card shares: the
// header's fields with their captions, the blood lines and the pedigree chart.
KitPicture youngHorseCardPicture();
KitPicture racePlanPanelPicture();
KitPicture raceRecordPanelPicture(bool active);
// The famous-horse dialog's race panel (MAINGRP 555): eleven rows of a memorial horse's career.
KitPicture memorialRacePanelPicture();

}  // namespace kit
