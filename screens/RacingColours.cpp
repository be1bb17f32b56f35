/*
 * Builds the picture of an owner's silks by recolouring cached 80 by 80 layers and drawing them
 * one over another. The owner's fields are first gathered into a design, so a design that belongs
 * to no owner can be drawn the same way. Later layers cover earlier ones, so the order of the
 * calls decides what is seen.
 */
#include "screens/RacingColours.h"

#include <vector>

#include "PictureIds.h"
#include "engine/PictureCache.h"
#include "engine/TextCanvas.h"
#include "world/Owners.h"

namespace qv {

namespace {

constexpr PictureId kBodyLayer = pic::ColoursBodyLayers;
constexpr PictureId kSleeveLayer = pic::ColoursSleeveLayers;
constexpr std::size_t kPixels = kRacingColoursSize * kRacingColoursSize;
constexpr int kTransparent = 4;

// Draws one layer: the source picture recoloured; nothing when it is missing or of another
// size.
void drawLayer(TextCanvas& canvas, int x, int y, PictureId source, Colour colour) {
    std::int32_t w = 0, h = 0;
    // The size is checked first because the buffer below holds exactly 80 * 80 = 6400 pixels.
    if (mainPictureSize(source, w, h) == 0 || w != kRacingColoursSize || h != kRacingColoursSize) return;
    std::vector<Colour> layer(kPixels);
    if (copyCachedPicture(mainPictureCache, source, layer.data(), kPixels * sizeof(Colour)) == 0) return;
    // Recolouring works on this copy, so the same source can be drawn again in another colour.
    for (Colour& pixel : layer) pixel = recolourSilkPixel(pixel, colour);
    canvas.drawPixels(x, y, kRacingColoursSize, kRacingColoursSize, kTransparent, layer.data());
}

}  // namespace

Colour racingColourValue(std::uint32_t colour) {
    // A number past the table falls back to colour 0.
    return colour < kRacingColours.size() ? kRacingColours[colour] : kRacingColours[0];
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
    // The pattern number is an offset from the plain layer's picture, so pattern 3 is kBodyLayer +
    // 3. Pattern 0 has to be skipped: it would draw the plain body again in colour 4 and hide
    // colour 1. Numbers from 18 up draw nothing.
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
