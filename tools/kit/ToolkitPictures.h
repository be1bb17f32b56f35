// The pictures of the window toolkit: the sixteen frame themes (framed-box fills, bevel
// pieces, panel backgrounds and panel borders), the picture buttons of the standard boxes,
// the number pad and the resize grip, all in one style: bevelled brass-edged frames, racing
// green felt, warm wood and cream parchment. Every other picture of the packs is a labelled
// placeholder of its size until its screen is drawn.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/kit/PictureArt.h"

namespace kit {

struct FrameTheme {
    int number = 0;
    std::string texture;  // felt, wood or parchment
    Rgb face;             // raised framed box
    Rgb sunk;             // pressed framed box
    Rgb background;       // panel background tile
    Rgb frameLight, frameMid, frameDark;  // the panel border
};

// data/pictures/themes.tsv: themes 0-15, each once.
bool readThemes(const std::string& path, std::vector<FrameTheme>& themes, std::string& error);

// The 27 pictures of a theme from 1 up, in id order from 27 * (t - 1) + 132: raised and sunk
// fills, the eight bevel pieces raised and sunk in pairs, the background tile, the panel
// border's four edges and four corners.
std::vector<KitPicture> themePictures(const FrameTheme& theme);
// Theme 0: the sixteen 4 x 4 pieces 113-128 (raised, then sunk) and the fill tile 687.
std::vector<KitPicture> plainThemePieces(const FrameTheme& theme);
KitPicture plainThemeFill(const FrameTheme& theme);

// One picture button of data/pictures/buttons.tsv.
struct ButtonSpec {
    int normal = 0;
    int pressed = 0;
    int width = 0;
    int height = 0;
    std::string look;  // green, ivory, or grey (a disabled form: its pressed column repeats its normal id)
    bool transparent = false;
    int fontPixels = 16;
    std::string caption;  // CP932
};
bool readButtons(const std::string& path, std::vector<ButtonSpec>& buttons, std::string& error);
KitPicture buttonPicture(const ButtonSpec& spec, bool pressed);

// The number pad's background (248 x 104, drawn transparent) and the list windows' resize
// grip (24 x 24).
KitPicture numberPadPicture();
// Picture 112: the versus series' information plate, 472 x 144.
KitPicture seriesPlatePicture();
KitPicture resizeGripPicture();

enum class PlaceholderShape { box, figure };
// A clearly unfinished picture of its size: a striped slate box naming its file and number
// (and what it will show, where that fits). A figure keeps 0 outside an oval, for layers
// drawn transparent over others.
KitPicture placeholderPicture(int width, int height, const std::string& file, int id, const std::string& label,
                              PlaceholderShape shape = PlaceholderShape::box);

}  // namespace kit
