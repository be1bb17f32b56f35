#include "screens/RacingColours.h"

#include <array>
#include <vector>

#include "engine/PictureCache.h"
#include "engine/TextCanvas.h"
#include "world/Owners.h"

namespace qv {

namespace {

constexpr std::array<Colour, 13> kColours = {0x739C, 0x2528, 0x7800, 0x25DD, 0x7B64, 0x1A2A, 0x793A,
                                             0x4587, 0x1AFF, 0x30D3, 0x5A5E, 0x4A52, 0x400C};
constexpr PictureId kBodyLayer = 788;
constexpr PictureId kSleeveLayer = 806;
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

Colour racingColourValue(std::uint32_t colour) { return colour < kColours.size() ? kColours[colour] : kColours[0]; }

void drawRacingColours(TextCanvas& canvas, int x, int y, std::uint32_t owner) {
    drawLayer(canvas, x, y, kBodyLayer, racingColourValue(ownerColour1(owner)));
    drawLayer(canvas, x, y, kSleeveLayer, racingColourValue(ownerColour2(owner)));
    if (ownerPattern2(owner) != 0) {
        drawLayer(canvas, x, y, kBodyLayer + static_cast<PictureId>(ownerPattern2(owner)),
                  racingColourValue(ownerColour4(owner)));
    }
    if (ownerPattern1(owner) != 0) {
        drawLayer(canvas, x, y, kSleeveLayer + static_cast<PictureId>(ownerPattern1(owner)),
                  racingColourValue(ownerColour3(owner)));
    }
}

}  // namespace qv
