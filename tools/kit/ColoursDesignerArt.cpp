#include "tools/kit/ColoursDesignerArt.h"

#include <algorithm>
#include <array>

#include "engine/Palette.h"
#include "race/rules/RaceColours.h"
#include "tools/kit/CardArt.h"

namespace kit {

namespace {

constexpr int kLayerSize = 80;
constexpr int kBodyLayer = 788;
constexpr int kSleeveLayer = 806;
constexpr int kColourButtons = 692;
constexpr int kUpperButtons = 716;  // + 2 x pattern, patterns 1-17
constexpr int kLowerButtons = 752;  // + 2 x pattern, patterns 0-17
constexpr int kColours = 13;
constexpr int kPatterns = 18;

// The designer wears the card's cream with a deep claret accent, the colour of a silks room.
constexpr Rgb kAccent{118, 42, 52};
constexpr Rgb kSelected{236, 188, 64};
constexpr Rgb kJacketCloth{238, 236, 228};
constexpr Rgb kPatternCloth{34, 52, 110};
constexpr Rgb kJacketLine{40, 34, 30};

Rgb rgbOf555(std::uint16_t v) {
    const auto level = [](int c) { return c * 255 / 31; };
    return {level(v >> 10 & 31), level(v >> 5 & 31), level(v & 31)};
}

Rgb racingRgb(int colour) {
    return rgbOf555(qv::raceColourTable(0)[qv::racingColourShade(static_cast<std::uint32_t>(colour), 1)]);
}

// A button's face: raised when normal; sunk, with a gold ring, when pressed.
void buttonFace(Art& art, bool pressed) {
    const int w = art.width(), h = art.height();
    art.fill(0, 0, w, h, kCardFrameDark);
    art.verticalGradient(1, 1, w - 2, h - 2, pressed ? darker(kCardPanel, 0.25) : lighter(kCardPanel, 0.4),
                         pressed ? darker(kCardPanel, 0.1) : darker(kCardPanel, 0.15));
    if (pressed) {
        art.outline(1, 1, w - 2, h - 2, kSelected);
        art.bevel(2, 2, w - 4, h - 4, darker(kCardPanel, 0.5), lighter(kCardPanel, 0.3));
    } else {
        art.bevel(1, 1, w - 2, h - 2, lighter(kCardPaper, 0.8), darker(kCardPanel, 0.45));
    }
}

KitPicture colourButton(int colour, bool pressed) {
    Art art(24, 24);
    buttonFace(art, pressed);
    const int inset = pressed ? 5 : 4;
    const Rgb c = racingRgb(colour);
    art.fill(inset, inset, 24 - 2 * inset, 24 - 2 * inset, c);
    art.bevel(inset, inset, 24 - 2 * inset, 24 - 2 * inset, lighter(c, 0.35), darker(c, 0.4));
    art.outline(inset - 1, inset - 1, 26 - 2 * inset, 26 - 2 * inset, darker(kCardFrameDark, 0.2));
    return art.picture();
}

// The jacket with one pattern layer, as colours at 80 x 80: the cloth, the pattern in navy,
// the outline dark; null where nothing is drawn.
std::array<Rgb, kLayerSize * kLayerSize> jacket(const std::map<int, KitPicture>& drawn, int patternLayer,
                                                std::array<bool, kLayerSize * kLayerSize>& covered) {
    std::array<Rgb, kLayerSize * kLayerSize> out{};
    covered.fill(false);
    const auto paint = [&](int key, Rgb fill, bool keepOutline) {
        const auto it = drawn.find(key);
        if (it == drawn.end() || it->second.pixels.size() != out.size()) return;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const std::uint16_t p = it->second.pixels[i];
            if (p == 0) continue;
            out[i] = keepOutline && p == qv::kColoursOutline ? kJacketLine : fill;
            covered[i] = true;
        }
    };
    paint(kBodyLayer, kJacketCloth, true);
    paint(kSleeveLayer, kJacketCloth, true);
    if (patternLayer != 0) paint(patternLayer, kPatternCloth, false);
    return out;
}

// A pattern button: the jacket shrunk into the face by averaging each cell of the layers.
KitPicture patternButton(const std::map<int, KitPicture>& drawn, int patternLayer, bool pressed) {
    Art art(32, 32);
    buttonFace(art, pressed);
    std::array<bool, kLayerSize * kLayerSize> covered{};
    const auto big = jacket(drawn, patternLayer, covered);
    // The source square 4-76 across and 6-78 down holds the whole jacket; it fills 28 x 28.
    constexpr int kInner = 28, kFromX = 4, kFromY = 6, kSpan = 72;
    const int shift = pressed ? 1 : 0;
    for (int y = 0; y < kInner; ++y) {
        for (int x = 0; x < kInner; ++x) {
            const int x0 = kFromX + x * kSpan / kInner, x1 = kFromX + (x + 1) * kSpan / kInner;
            const int y0 = kFromY + y * kSpan / kInner, y1 = kFromY + (y + 1) * kSpan / kInner;
            int r = 0, g = 0, b = 0, n = 0, all = 0;
            for (int sy = y0; sy < y1; ++sy) {
                for (int sx = x0; sx < x1; ++sx) {
                    ++all;
                    const std::size_t i = static_cast<std::size_t>(sy * kLayerSize + sx);
                    if (!covered[i]) continue;
                    r += big[i].r;
                    g += big[i].g;
                    b += big[i].b;
                    ++n;
                }
            }
            if (n == 0) continue;
            const Rgb cloth{r / n, g / n, b / n};
            const int px = 2 + x + shift, py = 2 + y + shift;
            // A cell the jacket only partly covers blends into the face.
            art.set(px, py, mix(rgbOf555(art.at(px, py)), cloth, static_cast<double>(n) / all));
        }
    }
    return art.picture();
}

// A row's caption in a ribbon at the left.
void rowCaption(Art& art, int y, const char* text) { cardBanner(art, 16, y, 116, text, kAccent); }

}  // namespace

KitPicture coloursDesignerPicture() {
    Art art(800, 512);
    drawCard(art, 163u);
    // The title and the preview's stand: a sunken panel round the 80 x 80 jacket at (368, 60).
    cardBanner(art, 16, 16, 320, "勝負服の登録", kAccent);
    cardCaption(art, 24, 48, "色と模様を選んでください。", 16);
    cardCaption(art, 24, 72, "模様を付けると、その色を選べます。", 12);
    cardCaption(art, 24, 90, "色は三色まで使えます。", 12);
    art.fill(352, 44, 112, 112, kCardField);
    art.bevel(351, 43, 114, 114, kCardFieldShade, lighter(kCardPaper, 0.7));
    art.outline(356, 48, 104, 104, kCardRule);
    cardCaption(art, 476, 132, "見本", 12);
    // The buttons' rail (728, 16-88).
    cardButtonRail(art, 722, 10, 68, 84, kAccent);
    // The colour rows: 7 and 6 swatches on two lines at (144, 168 + 88 r).
    static const char* const kRows[4] = {"胴の色", "袖の色", "胴の模様の色", "袖の模様の色"};
    for (int r = 0; r < 4; ++r) {
        const int y = 168 + 88 * r;
        rowCaption(art, y + 12, kRows[r]);
        art.fill(140, y - 4, 176, 56, mix(kCardPanel, kCardPaper, 0.4));
        art.bevel(139, y - 5, 178, 58, kCardFieldShade, lighter(kCardPaper, 0.7));
        if (r >= 2) cardCaption(art, 150, y + 18, "模様なし", 12);
    }
    // The pattern rows: nine buttons 48 apart on two lines each.
    static const char* const kPatternRows[2] = {"胴の模様", "袖の模様"};
    static constexpr int kPatternTop[2] = {232, 392};
    for (int k = 0; k < 2; ++k) {
        const int y = kPatternTop[k];
        cardBanner(art, 344, y - 28, 160, kPatternRows[k], kAccent);
        art.fill(344, y - 6, 440, 92, mix(kCardPanel, kCardPaper, 0.4));
        art.bevel(343, y - 7, 442, 94, kCardFieldShade, lighter(kCardPaper, 0.7));
    }
    return art.picture();
}

void addColoursDesignerButtons(std::map<int, KitPicture>& drawn) {
    for (int c = 0; c < kColours; ++c) {
        drawn[kColourButtons + 2 * c] = colourButton(c, false);
        drawn[kColourButtons + 2 * c + 1] = colourButton(c, true);
    }
    for (int p = 0; p < kPatterns; ++p) {
        const int body = p == 0 ? 0 : kBodyLayer + p;
        const int sleeve = p == 0 ? 0 : kSleeveLayer + p;
        if (p != 0) {
            drawn[kUpperButtons + 2 * p] = patternButton(drawn, body, false);
            drawn[kUpperButtons + 2 * p + 1] = patternButton(drawn, body, true);
        }
        drawn[kLowerButtons + 2 * p] = patternButton(drawn, sleeve, false);
        drawn[kLowerButtons + 2 * p + 1] = patternButton(drawn, sleeve, true);
    }
}

}  // namespace kit
