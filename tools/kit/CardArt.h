// The toolkit's card, shared by the dialogs the kit draws: cream paper in a brass-brown frame
// with dark green lettering.
#pragma once

#include <cstdint>

#include "tools/kit/PictureArt.h"

namespace kit {

inline constexpr Rgb kCardPaper{238, 228, 202};
inline constexpr Rgb kCardFrameLight{196, 146, 88};
inline constexpr Rgb kCardFrameMid{142, 96, 54};
inline constexpr Rgb kCardFrameDark{72, 44, 22};
inline constexpr Rgb kCardInk{28, 66, 44};
inline constexpr Rgb kCardInkShadow{214, 200, 168};
inline constexpr Rgb kCardRule{200, 180, 140};
inline constexpr Rgb kCardField{250, 245, 231};
inline constexpr Rgb kCardFieldShade{176, 158, 122};
inline constexpr Rgb kCardPanel{232, 220, 190};
inline constexpr Rgb kCardBannerText{246, 236, 206};

// The paper over the whole picture with its frame: a dark outline, a two-step bevel and a soft
// shadow inside.
inline void drawCard(Art& art, std::uint32_t seed) {
    const int w = art.width(), h = art.height();
    art.fill(0, 0, w, h, kCardPaper);
    art.texture(4, 4, w - 8, h - 8, "parchment", seed);
    art.outline(0, 0, w, h, kCardFrameDark);
    art.bevel(1, 1, w - 2, h - 2, kCardFrameLight, kCardFrameMid);
    art.bevel(2, 2, w - 4, h - 4, kCardFrameMid, kCardFrameDark);
    art.bevel(3, 3, w - 6, h - 6, darker(kCardPaper, 0.25), lighter(kCardPaper, 0.5));
}

// A sunken field the card prints a value into; the text stands 2 pixels below its top.
inline void cardField(Art& art, int x, int y, int w, int h = 20) {
    art.fill(x, y, w, h, kCardField);
    art.bevel(x - 1, y - 1, w + 2, h + 2, kCardFieldShade, lighter(kCardPaper, 0.7));
}

inline void cardCaption(Art& art, int x, int y, const char* text, int font = 16) {
    art.text(x, y, sjis(text), kCardInk, &kCardInkShadow, font);
}

// A ribbon with a title in the card's colour.
inline void cardBanner(Art& art, int x, int y, int w, const char* title, Rgb accent) {
    art.verticalGradient(x, y, w, 20, lighter(accent, 0.15), darker(accent, 0.2));
    art.fill(x, y + 20, w, 1, darker(accent, 0.5));
    const Rgb shadow = darker(accent, 0.55);
    art.text(x + 8, y + 4, sjis(title), kCardBannerText, &shadow, 12);
}

// A raised panel behind a column of buttons.
inline void cardButtonRail(Art& art, int x, int y, int w, int h, Rgb accent) {
    art.verticalGradient(x, y, w, h, darker(accent, 0.05), darker(accent, 0.45));
    art.outline(x, y, w, h, kCardFrameDark);
    art.bevel(x + 1, y + 1, w - 2, h - 2, lighter(accent, 0.35), darker(accent, 0.6));
}

// A pedigree chart in the card's frame: generations columns of the given width from (left,
// top), the sire's half (half pixels high) over the dam's, each half tinted.
inline void cardPedigreeChart(Art& art, int left, int top, int generations, int column, int half) {
    constexpr Rgb kSireTint{226, 232, 240};
    constexpr Rgb kDamTint{242, 226, 224};
    art.outline(left - 3, top - 3, generations * column + 6, 2 * half + 6, kCardFrameDark);
    art.bevel(left - 2, top - 2, generations * column + 4, 2 * half + 4, kCardFrameLight, kCardFrameMid);
    for (int side = 0; side < 2; ++side) {
        const Rgb tint = side == 0 ? kSireTint : kDamTint;
        for (int g = 0; g < generations; ++g) {
            const int cells = 1 << g;
            const int h = half / cells;
            for (int c = 0; c < cells; ++c) {
                const int x = left + g * column;
                const int y = top + side * half + c * h;
                // A sire's cell a shade lighter than a dam's, down every column.
                art.fill(x, y, column, h, c % 2 == 0 ? lighter(tint, 0.35) : tint);
                art.fill(x, y + h - 1, column, 1, mix(tint, kCardRule, 0.6));
            }
        }
    }
    for (int g = 1; g < generations; ++g) art.fill(left + g * column - 1, top, 2, 2 * half, kCardRule);
    art.fill(left, top + half - 1, generations * column, 2, darker(kCardRule, 0.3));
}

inline void cardRule(Art& art, int x, int y, int w) {
    art.fill(x, y, w, 1, kCardRule);
    art.fill(x, y + 1, w, 1, lighter(kCardPaper, 0.6));
}

}  // namespace kit
