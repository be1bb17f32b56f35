/*
 * Draws one runner in the gate, back stretch, home turn, home stretch, parade and close-up views,
 * and tells whether a point lies on it. initRunnerSprite gives the runner its lane and canvases;
 * selectRunnerSprites must then point it at the view's frame sets before a draw method reads them.
 * A draw method turns position and lane into pixels, draws the body through drawBody, adds rider
 * and marker where the view has them and steps the animation frame. drawBody also leaves the
 * rectangle and frame that isPointOnRunner tests later.
 */
#include "race/rules/RunnerSprite.h"

#include "engine/GlobalBlocks.h"
#include "engine/Random.h"
#include "race/rules/ScrollLayer.h"

namespace qv {
namespace {

// One byte per pixel: a body frame takes 128 x 80 = 10,240 bytes, so five frames make the 51,200
// and ten the 102,400 between one runner's set and the next.
constexpr std::int32_t kBodyW = 128, kBodyH = 80, kBodyBytes = kBodyW * kBodyH;
constexpr std::int32_t kStripW = 64, kStripH = 40;
constexpr std::uint32_t kMarkerCount = 15;
constexpr std::int32_t kStrideShift[5] = {11, 14, 12, 6, 8};

// Rider picture for one body size on the home turn: x offset by direction, y offset, size, and
// where its five frames start within the rider state. The first six rows are state 0, the rest
// state 1. Offsets add up from the sizes: 16 x 24 x 5 = 1,920 starts the second piece. A changed
// size therefore moves the offsets after it, and kTurnRiderStateBytes too if it is in state 0.
struct RiderPiece {
    std::int32_t xSet, xClear, y, w, h, offset;
};
// clang-format off
constexpr RiderPiece kTurnRiderPieces[12] = {
    {30, 20, 4, 16, 24, 0}, {28, 16, 2, 16, 24, 1920}, {26, 6, 2, 24, 24, 3840},
    {28, 0, 4, 24, 32, 6720}, {28, 12, 4, 24, 32, 10560}, {32, 8, 0, 32, 32, 14400},
    {28, 22, 2, 16, 24, 0}, {28, 16, 1, 16, 24, 1920}, {23, 9, -4, 24, 32, 3840},
    {20, 0, -4, 32, 40, 7680}, {20, 12, -4, 32, 40, 14080}, {23, 9, -7, 40, 40, 20480},
};
// clang-format on
constexpr std::int32_t kTurnRiderStateBytes = 19'520;

const std::uint8_t* at(const MemoryBlock& block, std::uint32_t offset) { return memoryBlockPointer(block, offset); }

}  // namespace

// Leaves the frame pointers alone, so selectRunnerSprites has to follow before drawing. laneValue
// counts tenths of a lane, hence runner 3 starts at 30. The random first frame keeps the runners
// from stepping in unison.
void RunnerSprite::initRunnerSprite(std::int32_t r, std::uint32_t dir, std::uint32_t turn, SpriteCanvas* main,
                                    SpriteCanvas* strip) {
    runner = r;
    direction = dir;
    finalTurn = turn;
    mainCanvas = main;
    stripCanvas = strip;
    frame = randomBelow(5);
    position = 0;
    laneValue = r * 10;
    moved = 1;
    callCounter = 0;
}

// kSpriteKeep falls to the default case: frame sets and animation frame stay, while the hit-test
// frames and call counter are still reset. The range of the random frame must match the set's
// length, ten for walking and five for galloping.
void RunnerSprite::selectRunnerSprites(std::int32_t kind) {
    const std::uint32_t i = static_cast<std::uint32_t>(runner);
    using P = RunnerFramePlaces;
    switch (kind) {
        case kSpriteGate:
        case kSpriteWalking:
            // The block has room for sixteen walking sets: 16 x 102,400 is already kFiveBody, so
            // runner 16 takes its frames from GraphMem.
            if (kind == kSpriteWalking && runner == 16) {
                bodyFrames = at(GraphMem, P::kLeadHorses);
                riderFrames = at(GraphMem, P::kLeadRiders);
            } else {
                bodyFrames = at(WindowMem, i * P::kWalkBody);
                riderFrames = at(TempMem, i * P::kWalkRider);
            }
            frame = randomBelow(10);
            break;
        case kSpriteBackStretch:
        case kSpriteCantering:
            bodyFrames = at(WindowMem, P::kFiveBody + i * 51'200);
            riderFrames = at(TempMem, P::kFiveRider + i * 54'000);
            if (kind == kSpriteBackStretch) {
                stripFrames = at(WindowMem, P::kStripBody + i * 12'800);
                stripNumbers = at(TempMem, P::kStripNumbers + i * 10'200);
            }
            frame = randomBelow(5);
            break;
        case kSpriteHomeTurn:
            // kTurnRider and kCloseUpBody are the same TempMem offset, so the home turn's riders
            // and the close-up cannot be loaded together.
            bodyFrames = at(WindowMem, P::kTurnBody + i * 112'140);
            riderFrames = at(TempMem, P::kTurnRider + i * 48'000);
            frame = randomBelow(5);
            break;
        case kSpriteHomeStretch:
            bodyFrames = at(WindowMem, P::kStraightBody + i * 51'200);
            riderFrames = at(TempMem, P::kStraightRider + i * 36'000);
            frame = randomBelow(5);
            break;
        case kSpriteCloseUp:
            // One set for whoever is shown: the loader paints it in the winner's silks.
            bodyFrames = at(TempMem, P::kCloseUpBody);
            riderFrames = nullptr;
            frame = randomBelow(5);
            break;
        default: break;
    }
    // Until the next draw there is nothing to hit; an old pointer would test pixels of the
    // previous view's set.
    currentFrame = nullptr;
    currentStripFrame = nullptr;
    callCounter = 0;
}

bool RunnerSprite::secondCall() {
    if (callCounter == 0) {
        callCounter = 1;
        return false;
    }
    callCounter = 0;
    return true;
}

// Records the rectangle and frame even without a canvas, so hit tests still work for a body that
// was placed but not painted.
void RunnerSprite::drawBody(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                            const std::uint8_t* source) {
    if (mainCanvas != nullptr) blitSprite(*mainCanvas, x, y, w, h, source);
    lastRect = {x, y, w, h};
    currentFrame = source;
}

void RunnerSprite::drawMarker(SpriteCanvas& c, std::int32_t x, std::int32_t y, std::uint32_t marker) {
    if (marker == 0 || marker > kMarkerCount) return;
    blitSprite(c, x, y, 16, 16, at(GraphMem, RunnerFramePlaces::kMarkerIcons + (marker - 1) * 256));
}

// Here position is already in pixels and the camera alone is scaled by 5. With camera 100 and
// position 200, d is 300: x is 300 with direction set, otherwise 672 - 300 = 372, the mirror image
// in a view 800 wide (672 + 128). Lanes lie 16 pixels apart, and tenths are dropped.
void RunnerSprite::drawGateRunner(std::int32_t cameraPos, std::uint32_t marker, std::int32_t animate) {
    const std::int32_t d = 5 * cameraPos - position;
    const bool set = direction != 0;
    const std::int32_t x = set ? d : 672 - d;
    const std::int32_t y = 16 * (15 - laneValue / 10);
    drawBody(x, y, kBodyW, kBodyH, bodyFrames + frame * kBodyBytes);
    if (mainCanvas == nullptr) return;
    blitSprite(*mainCanvas, set ? x + 46 : x + 58, y - 11, 24, 44, riderFrames + frame * 1'056);
    drawMarker(*mainCanvas, set ? x + 16 : x + 96, y - 16, marker);
    // The call counter moves only while animating, because secondCall is not reached when animate
    // is 0.
    if (animate != 0 && secondCall()) {
        if (moved != 0) {
            nextRunnerFrame(10);
        } else {
            previousRunnerFrame(10);
        }
    }
}

// Camera and position are both scaled by 5 here, and tenths of a lane count: laneValue 25 gives y
// = 16 x 13 - 8 = 200. A rider state is five frames of 72 x 50, or 18,000 bytes; a state above 2
// falls back to 0 to stay inside the runner's 54,000.
void RunnerSprite::drawBackStretchRunner(std::int32_t cameraPos, std::int32_t leaderMark, std::uint32_t marker,
                                         std::uint32_t animState, std::int32_t highlighted) {
    const std::uint32_t a = animState > 2 ? 0 : animState;
    const bool set = direction != 0;
    const std::int32_t d = 5 * (cameraPos - position);
    const std::int32_t x = set ? d : 672 - d;
    const std::int32_t y = 16 * (15 - laneValue / 10) - (16 * (laneValue % 10)) / 10;
    drawBody(x, y, kBodyW, kBodyH, bodyFrames + frame * kBodyBytes);
    if (mainCanvas == nullptr) return;
    blitSprite(*mainCanvas, set ? x + 11 : x + 45, y - 6, 72, 50, riderFrames + a * 18'000 + frame * 3'600);
    // The strip shows the course at half scale, measured from leaderMark: 100 units behind it give
    // 250, mirrored to 736 - 250 = 486 when direction is 0.
    std::int32_t sx = 5 * (leaderMark - position) / 2;
    const std::int32_t sy = 24;
    if (!set) sx = 736 - sx;
    currentStripFrame = stripFrames + frame * (kStripW * kStripH);
    stripIconX = sx;
    stripIconY = sy;
    if (stripCanvas != nullptr) {
        blitSprite(*stripCanvas, sx, sy, kStripW, kStripH, currentStripFrame);
        blitSprite(*stripCanvas, set ? sx + 4 : sx + 26, sy - 2, 34, 20, stripNumbers + a * 3'400 + frame * 680);
    }
    drawMarker(*mainCanvas, set ? x + 16 : x + 96, y - 16, marker);
    if (stripCanvas != nullptr) drawMarker(*stripCanvas, set ? sx + 4 : sx + 44, sy - 20, marker);
    if (highlighted != 0) {
        const std::uint8_t* glow = at(GraphMem, RunnerFramePlaces::kHighlightFrames + frame * 576);
        // The colour table is shared state, so it is put back before the strip's glow and later
        // sprites are drawn.
        const int table = currentColourTableNumber();
        selectColourTable(2);
        blitSprite(*mainCanvas, set ? x + 32 : x + 72, y - 30, 24, 24, glow);
        selectColourTable(table);
        if (stripCanvas != nullptr) blitSprite(*stripCanvas, sx + 20, sy - 24, 24, 24, glow);
    }
    nextRunnerFrame(5);
}

// Meant to be called in two passes: a nonzero firstPass draws runners with t below 670, zero draws
// the rest. Each runner thus passes the test in one of them, and its frame steps once per pair of
// calls.
void RunnerSprite::drawHomeTurnRunner(std::int32_t homeStraightMark, std::int32_t scrollX, std::int32_t scrollY,
                                      std::int32_t firstPass, std::uint32_t marker, std::uint32_t animState) {
    std::int32_t t = position - homeStraightMark;
    if (finalTurn == 0) t += 800;
    if (firstPass != 0 ? t >= 670 : t < 670) return;
    TurnPoint p;
    if (!turnViewPosition(t, laneValue, static_cast<std::int32_t>(direction), p)) {
        // Out of view: the rectangle is emptied so that no point hits the body, but the stride
        // goes on.
        lastRect = {kNowhere, kNowhere, 0, 0};
        nextRunnerFrame(5);
        return;
    }
    const std::uint32_t a = animState > 1 ? 0 : animState;
    const bool set = direction != 0;
    const std::int32_t x = set ? p.x - scrollX : p.x + scrollX - 529;
    const std::int32_t y = p.y - scrollY;
    drawBody(x, y, p.w, p.h, bodyFrames + turnBodyFrameOffset(p.scale) + frame * p.w * p.h);
    if (mainCanvas == nullptr) return;
    const RiderPiece& r = kTurnRiderPieces[a * 6 + p.scale];
    blitSprite(*mainCanvas, x + (set ? r.xSet : r.xClear), y + r.y, r.w, r.h,
               riderFrames + a * kTurnRiderStateBytes + r.offset + frame * r.w * r.h);
    drawMarker(*mainCanvas, x + (p.w - 16) / 2, y - 16, marker);
    nextRunnerFrame(5);
}

// When live is 0 the frame steps back before drawing and forward after it, so repeated calls show
// the pose of the last live draw. Direction mirrors x the opposite way from the back stretch, and
// lanes grow downwards: laneValue 25 gives y = 40 + 32 + 8 = 80.
void RunnerSprite::drawHomeStretchRunner(std::int32_t cameraPos, std::uint32_t marker, std::uint32_t animState,
                                         std::int32_t frozen, std::int32_t live) {
    if (live == 0) previousRunnerFrame(5);
    const std::uint32_t a = animState > 1 ? 0 : animState;
    const bool set = direction != 0;
    const std::int32_t d = 5 * (cameraPos - position);
    std::int32_t x = set ? 672 - d : d;
    if (frozen != 0) x += set ? kStrideShift[frame % 5] : -kStrideShift[frame % 5];
    const std::int32_t y = 40 + 16 * (laneValue / 10) + (16 * (laneValue % 10)) / 10;
    drawBody(x, y, kBodyW, kBodyH, bodyFrames + frame * kBodyBytes);
    if (mainCanvas == nullptr) return;
    blitSprite(*mainCanvas, set ? x + 45 : x + 11, y - 6, 72, 50, riderFrames + a * 18'000 + frame * 3'600);
    drawMarker(*mainCanvas, set ? x + 96 : x + 16, y - 16, marker);
    nextRunnerFrame(5);
}

void RunnerSprite::drawParadeWalker(std::int32_t cameraPos) {
    const bool set = direction != 0;
    const std::int32_t x = set ? cameraPos - position : position - cameraPos + 672;
    const std::int32_t y = 40 + 16 * (laneValue / 10) + (16 * (laneValue % 10)) / 10;
    drawBody(x, y, kBodyW, kBodyH, bodyFrames + frame * kBodyBytes);
    if (mainCanvas != nullptr) {
        if (runner == 16) {
            blitSprite(*mainCanvas, set ? x + 47 : x + 53, y - 11, 28, 58, riderFrames + frame * 1'624);
        } else {
            blitSprite(*mainCanvas, set ? x + 46 : x + 58, y - 11, 24, 44, riderFrames + frame * 1'056);
        }
    }
    if (secondCall()) nextRunnerFrame(10);
}

void RunnerSprite::drawParadeCanterer(std::int32_t cameraPos) {
    const bool set = direction != 0;
    const std::int32_t x = set ? cameraPos - position : position - cameraPos + 672;
    const std::int32_t y = 40 + 16 * (laneValue / 10) + (16 * (laneValue % 10)) / 10;
    drawBody(x, y, kBodyW, kBodyH, bodyFrames + frame * kBodyBytes);
    if (mainCanvas != nullptr)
        blitSprite(*mainCanvas, set ? x + 11 : x + 45, y - 6, 72, 50, riderFrames + frame * 3'600);
    nextRunnerFrame(5);
}

void RunnerSprite::drawCloseUpRunner(std::int32_t x, std::int32_t groundY) {
    drawBody(x, groundY - kCloseUpHeight, kCloseUpWidth, kCloseUpHeight, bodyFrames + frame * kCloseUpFrameBytes);
    if (secondCall()) nextRunnerFrame(5);
}

// A point inside the body rectangle is decided there, even on a transparent pixel (value 0),
// without trying the strip icon. stripTop moves the icon's y from strip to screen coordinates.
bool RunnerSprite::isPointOnRunner(std::int32_t x, std::int32_t y, std::int32_t stripTop, std::int32_t phase) const {
    const SpriteRect& r = lastRect;
    if (currentFrame != nullptr && r.w > 0 && r.h > 0 && x >= r.x && x <= r.x + r.w - 1 && y >= r.y &&
        y <= r.y + r.h - 1) {
        return currentFrame[(y - r.y) * r.w + (x - r.x)] != 0;
    }
    if (currentStripFrame != nullptr && phase == 1) {
        const std::int32_t top = stripIconY + stripTop;
        if (x >= stripIconX && x < stripIconX + kStripW && y >= top && y < top + kStripH) {
            return currentStripFrame[(y - top) * kStripW + (x - stripIconX)] != 0;
        }
    }
    return false;
}

}  // namespace qv
