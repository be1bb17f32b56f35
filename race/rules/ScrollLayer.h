// Where the race scene's numbers land on the screen: the repeating background strips drawn at
// an offset from a position and a parallax rate, the upper panel's course strip of 500-pixel
// tiles chosen by the course's scenery, the points of the lanes in the big picture of the
// final turn, and the falling rain or snow. All arithmetic is signed 32-bit and truncates
// toward zero, as the layers' offsets repeat exactly from one race to the next.
#pragma once

#include <cstdint>

#include "race/rules/CourseLayout.h"
#include "race/rules/SpriteCanvas.h"

namespace qv {

struct ScrollLayer {
    std::int32_t rate = 0;
    std::int32_t period = 0;
    std::int32_t speedUp = 0;
    std::int32_t step = 0;
    std::int32_t phase = 0;
    std::int32_t mirror = 0;
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    SpriteCanvas* canvas = nullptr;
    const std::uint8_t* pixels = nullptr;

    void init(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t period, std::int32_t rate,
              std::int32_t mirror, SpriteCanvas* canvas, const std::uint8_t* pixels);
    // The position now moves a units a frame instead of b: later draws keep the same speed.
    void setScrollRates(std::int32_t a, std::int32_t b);
    // The offset of the position (before mirroring), advancing the phase; no drawing.
    std::int32_t offsetAt(std::int32_t position);
    // Draws the layer opaque at the position; returns the offset drawn (after mirroring).
    std::int32_t layerOffset(std::int32_t position);
    void drawTransparent(std::int32_t position);
};

inline constexpr std::int32_t kStripTileWidth = 500;
inline constexpr std::int32_t kStripTileHeight = 72;
inline constexpr std::int32_t kStripTileBytes = kStripTileWidth * kStripTileHeight;

struct CourseStripLayer : ScrollLayer {
    const CourseLayout* layout = nullptr;
    std::uint32_t item = kCourseListEnd;
    std::int32_t standsInView = 0;

    void initStrip(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t period,
                   std::int32_t mirror, SpriteCanvas* canvas, const std::uint8_t* pixels, const CourseLayout* layout,
                   std::uint32_t firstItem, std::int32_t start);
    // Draws the strip for the distance still to run.
    void drawCourseStrip(std::int32_t position);

private:
    bool validItem(std::uint32_t i) const { return layout != nullptr && i != kCourseListEnd && i < layout->itemCount; }
};

// The tile of scenery kind 0 by 50 m of distance to go.
std::uint8_t firstTileVariant(std::int32_t position);

// --- The final turn seen from above ----------------------------------------------------------
inline constexpr std::int32_t kTurnPictureWidth = 1329;
inline constexpr std::int32_t kTurnPictureHeight = 598;
inline constexpr std::int32_t kTurnRows = 12;

struct TurnPoint {
    std::int32_t x = 0, y = 0, w = 0, h = 0, scale = 0;
};

// The place and size of a runner at turn position t in the lane; false (out unchanged) for t < 0.
bool turnViewPosition(std::int32_t t, std::int32_t laneValue, std::int32_t direction, TurnPoint& out);
std::int32_t turnSpriteWidth(std::int32_t scale);
std::int32_t turnSpriteHeight(std::int32_t scale);
std::int32_t turnBodyFrameOffset(std::int32_t scale);

// The scenery drawn over the turn picture, in the picture's coordinates for the direction flag
// set (the other side mirrors the pictures as it does the turn): the stands outside the turn's
// exit, and the first copy of each picture that repeats along the straight, a copy every w
// across and w / 4 down as the straight runs.
inline constexpr std::int32_t kTurnStandsX = 0, kTurnStandsY = 320, kTurnStandsW = 408, kTurnStandsH = 278;
inline constexpr std::int32_t kTurnHedgeX = 435, kTurnHedgeY = 518, kTurnHedgeW = 208, kTurnHedgeH = 84;
inline constexpr std::int32_t kTurnTreesX = 626, kTurnTreesY = 160, kTurnTreesW = 144, kTurnTreesH = 154;
inline constexpr std::int32_t kTurnTerraceX = 400, kTurnTerraceY = 552, kTurnTerraceW = 200, kTurnTerraceH = 376;
// The straight's inner rail where the turn ends (t 800); a turn marker (26 x 70) stands on it
// just inside, u units further along the straight at (x + 220u / 104, y + 55u / 104).
inline constexpr std::int32_t kTurnInnerRailX = 666, kTurnInnerRailY = 326;
inline constexpr std::int32_t kTurnMarkerW = 26, kTurnMarkerH = 70;

// The view over the turn: 800 x 320 of the picture, following the leader along the turn and
// into the straight until it reaches the picture's far corner, where it stays while the field
// runs out of the view into the home straight.
inline constexpr std::int32_t kTurnViewWidth = 800, kTurnViewHeight = 320;
struct TurnScroll {
    std::int32_t x = 0, y = 0;
};
// The view's place in the picture (for the direction flag set) when the leader is at turn
// position a.
TurnScroll turnViewScroll(std::int32_t a);
// The end part: the corner of the turn where the straight leaves the view, 540 x 140, a
// picture of its own at a fixed place of the view (its place in the picture, for the direction
// flag set, is the picture's far corner). Its edges are the picture's, so it joins it without a
// seam.
inline constexpr std::int32_t kTurnEndPartW = 540, kTurnEndPartH = 140;
inline constexpr std::int32_t kTurnEndPartX = kTurnPictureWidth - kTurnEndPartW;
inline constexpr std::int32_t kTurnEndPartY = kTurnPictureHeight - kTurnEndPartH;
inline constexpr std::int32_t kTurnEndPartBytes = kTurnEndPartW * kTurnEndPartH;
bool turnScrollAtEnd(const TurnScroll& scroll);
// The background of the turn view: the picture scrolled to the view and, once the view has
// scrolled to its end, the end part over it at its place (mirrored with the picture when the
// direction flag is clear: the pictures are then the mirrored ones). Returns whether the end
// part was drawn.
bool drawTurnBackground(SpriteCanvas& canvas, const std::uint8_t* picture, const std::uint8_t* endPart,
                        const TurnScroll& scroll, std::int32_t direction);

// --- Rain and snow ----------------------------------------------------------------------------
struct WeatherParticle {
    std::int32_t x = 0, y = 0, speed = 0;
    void init(std::int32_t px, std::int32_t py, std::int32_t s) { x = px, y = py, speed = s; }
    void step(std::int32_t dx, std::int32_t dy) { x += dx, y += dy * speed; }
};

}  // namespace qv
