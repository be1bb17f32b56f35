// The painted pictures of the start and the end: the title screen (a racecourse at dusk with
// the name lettered in gold), the farewell picture (the same course under the moon), and the
// frame of the dialogue window.
#pragma once

#include "tools/kit/PictureArt.h"

namespace kit {

class Raster;

// MAINWIN key 161, 800 x 512. The middle (about 330-470 by 170-340) stays quiet: the title
// menu's list sits there.
KitPicture titlePicture();
// The title in layers, for the opening movie that ends on it: everything behind the runners
// (sky, sun, hills, stands, the course and the sun's path on it); the runners; the shadow over
// the edges;
// the name and the words under it, the name revealed from the left up to nameShown (0-1, by a
// sweep of light) and the words faded in by wordsShown. With 1 and 1 it is the title's own.
void drawTitleBackdrop(Raster& r);
// The two runners in their places, or still galloping towards them secondsToStop before they
// stop, at the given pace.
void drawTitleRunners(Raster& r, double secondsToStop, double stridesPerSecond);
void shadeTitleEdges(Raster& r);
void drawTitleLettering(Raster& r, double nameShown, double wordsShown);
// MAINWIN key 25, 800 x 512.
KitPicture farewellPicture();
// MAINGRP picture 593, 560 x 112, drawn transparent: 0 round the rounded frame. The game fills
// the text area (16, 16, 528, 80) itself.
KitPicture dialogueWindowPicture();

}  // namespace kit
