#include "screens/RacingColours.h"

#include <vector>

#include "PictureIds.h"
#include "engine/PictureCache.h"
#include "engine/TextCanvas.h"
#include "world/Owners.h"

namespace qv {

namespace {

constexpr std::array<Colour, kRacingColourCount> kRacingColourValues = {
    0x739C, 0x2528, 0x7800, 0x25DD, 0x7B64, 0x1A2A, 0x793A, 0x4587, 0x1AFF, 0x30D3, 0x5A5E, 0x4A52, 0x400C};
constexpr PictureId kBodyLayer = pic::ColoursBodyLayers;
constexpr PictureId kSleeveLayer = pic::ColoursSleeveLayers;
constexpr std::size_t kPixels = kRacingColoursSize * kRacingColoursSize;
constexpr int kTransparent = 4;

// Draws one layer: the source picture recoloured; nothing when it is missing or of another
// size.
void drawLayer(TextCanvas& canvas, int x, int y, PictureId source, Colour colour) {
    std::int32_t w = 0, h = 0;
    if (mainPictureSize(source, w, h) == 0 || w != kRacingColoursSize || h != kRacingColoursSize) return;
    std::vector<Colour> layer(kPixels);
    if (copyCachedPicture(mainPictureCache, source, layer.data(), kPixels * sizeof(Colour)) == 0) return;
    for (Colour& pixel : layer) pixel = recolourSilkPixel(pixel, colour);
    canvas.drawPixels(x, y, kRacingColoursSize, kRacingColoursSize, kTransparent, layer.data());
}

}  // namespace

Colour racingColourValue(std::uint32_t colour) {
    return colour < kRacingColourValues.size() ? kRacingColourValues[colour] : kRacingColourValues[0];
}

RacingColoursDesign loadDesignOf(std::uint32_t owner) {
    RacingColoursDesign d;
    d.colour = {static_cast<std::uint8_t>(ownerColour1(owner)), static_cast<std::uint8_t>(ownerColour2(owner)),
                static_cast<std::uint8_t>(ownerColour3(owner)), static_cast<std::uint8_t>(ownerColour4(owner))};
    d.pattern1 = static_cast<std::uint8_t>(ownerPattern1(owner));
    d.pattern2 = static_cast<std::uint8_t>(ownerPattern2(owner));
    return d;
}

void drawRacingColoursDesign(TextCanvas& canvas, int x, int y, const RacingColoursDesign& d) {
    drawLayer(canvas, x, y, kBodyLayer, racingColourValue(d.colour[0]));
    drawLayer(canvas, x, y, kSleeveLayer, racingColourValue(d.colour[1]));
    if (d.pattern2 != 0 && d.pattern2 < kRacingPatternCount) {
        drawLayer(canvas, x, y, kBodyLayer + d.pattern2, racingColourValue(d.colour[3]));
    }
    if (d.pattern1 != 0 && d.pattern1 < kRacingPatternCount) {
        drawLayer(canvas, x, y, kSleeveLayer + d.pattern1, racingColourValue(d.colour[2]));
    }
}

void drawRacingColours(TextCanvas& canvas, int x, int y, std::uint32_t owner) {
    drawRacingColoursDesign(canvas, x, y, loadDesignOf(owner));
}

}  // namespace qv
