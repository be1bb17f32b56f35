// Text of the window chrome (menu bar, popups): one small Gothic face through FreeType,
// with a guess at widths when no font can be found so that the bar still works.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/MenuBar.h"

namespace plat::chrome {

// A menu label with its '&' marks resolved: the shown text and the index (in code points)
// of the underlined access letter, -1 when there is none.
struct Label {
    std::u32string text;
    int accessIndex = -1;
    char32_t accessLetter = 0;  // upper-cased ASCII, 0 when none
};
Label parseLabel(std::string_view utf8);
// A text shown as it is ('&' included), without an access letter.
Label plainLabel(std::string_view utf8);

bool fontLoaded();
int labelWidth(const Label& label);
// The advance of one character.
int charWidth(char32_t c);
// Draws a label with its top at y (the text is centred in lineHeight pixels).
void drawLabel(const PixelCanvas& canvas, int x, int y, int lineHeight, const Label& label,
               std::uint32_t colour);

}  // namespace plat::chrome
