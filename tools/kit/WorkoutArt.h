// The pictures of the stable's screens: the workout gallops (RACEGRP.QVL entries 90-94, the
// five running frames of each coat, 612, the scrolling course, and 613, the white markings;
// 8-bit against the workout's colour table), the workout scene's backdrop (MAINWIN 118), the race gear dialog
// (MAINWIN 123) with the horse's portraits and gear (MAINGRP 54-98, 537) and the horse notes
// card (MAINWIN 170) with its rating bar (MAINGRP 564).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/kit/PictureArt.h"

namespace kit {

// Five frames of 128 x 80, one after another, as colour indices (0 transparent).
std::vector<std::uint8_t> workoutBodyFrames(int coat);
// The white face and leg markings the game stamps over a horse's frames: six sets of five
// frames in the layout of the body frames (0 where the marking does not show).
std::vector<std::uint8_t> workoutMarkingFrames();
// 768 x 288 colour indices, seamless from its right edge to its left.
std::vector<std::uint8_t> workoutCourse();
// RACEGRP.QVL: the race scene's entries and the workout's.
bool writeRaceGraphicsFile(const std::string& outPath);

KitPicture workoutBackdropPicture();
KitPicture raceGearDialogPicture();
KitPicture horseNotesPicture();
// MAINGRP: the gear overlays 54-93, the portraits 94-98, the value strip 537, the rating bar
// 564.
void addStablePictures(std::map<int, KitPicture>& drawn);

}  // namespace kit
