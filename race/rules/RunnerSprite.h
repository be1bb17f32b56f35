// One runner of the race scene on the screen: its place along the course and lane, its
// animation frame and the frame sets of the current view (decoded by the graphics loader into
// WindowMem and TempMem), and the drawing of the runner in each view of the race.
#pragma once

#include <cstdint>

#include "race/rules/SpriteCanvas.h"

namespace qv {

enum SpriteKind : std::int32_t {
    kSpriteGate = 0,
    kSpriteBackStretch = 1,
    kSpriteHomeTurn = 2,
    kSpriteHomeStretch = 3,
    kSpriteKeep = 4,
    kSpriteWalking = 5,
    kSpriteCantering = 6,
    kSpriteCloseUp = 7,
};

// Where the loader puts each runner's frames (byte offsets into the blocks).
struct RunnerFramePlaces {
    static constexpr std::uint32_t kWalkBody = 102'400;           // WindowMem, i x
    static constexpr std::uint32_t kFiveBody = 1'638'400;         // WindowMem + i x 51,200
    static constexpr std::uint32_t kStripBody = 3'276'800;        // WindowMem + i x 12,800
    static constexpr std::uint32_t kTurnBody = 3'481'600;         // WindowMem + i x 112,140
    static constexpr std::uint32_t kStraightBody = 2'457'600;     // WindowMem + i x 51,200
    static constexpr std::uint32_t kWalkRider = 10'560;           // TempMem, i x
    static constexpr std::uint32_t kFiveRider = 168'960;          // TempMem + i x 54,000
    static constexpr std::uint32_t kStripNumbers = 1'608'960;     // TempMem + i x 10,200
    static constexpr std::uint32_t kTurnRider = 1'772'160;        // TempMem + i x 48,000
    static constexpr std::uint32_t kStraightRider = 1'032'960;    // TempMem + i x 36,000
    static constexpr std::uint32_t kMarkerIcons = 2'312'742;      // GraphMem
    static constexpr std::uint32_t kHighlightFrames = 2'433'318;  // GraphMem
    static constexpr std::uint32_t kLeadHorses = 256'000;         // GraphMem: the parade's lead horses
    static constexpr std::uint32_t kLeadRiders = 358'400;         // GraphMem
    static constexpr std::uint32_t kCloseUpBody = 1'772'160;      // TempMem: the winner's close-up
};

// The winner's close-up: five frames of the winner and its jockey, big enough to fill the view.
inline constexpr std::int32_t kCloseUpWidth = 256;
inline constexpr std::int32_t kCloseUpHeight = 176;
inline constexpr std::uint32_t kCloseUpFrameBytes = kCloseUpWidth * kCloseUpHeight;
// Its background, 800 wide: the stands and the sky above, the rail and the track below. The
// scene streams the rows from kCloseUpStreamRow down as the camera runs beside the winner,
// whose hooves touch the ground at kCloseUpHoofRow.
inline constexpr std::int32_t kCloseUpGroundRows = 648;
inline constexpr std::int32_t kCloseUpStreamRow = 430;
inline constexpr std::int32_t kCloseUpHoofRow = 630;

inline constexpr std::int32_t kNowhere = -2'147'483'647;

struct RunnerSprite {
    std::int32_t runner = 0;
    std::uint32_t frame = 0;
    std::int32_t position = 0;
    std::int32_t laneValue = 0;
    std::uint32_t direction = 0;
    std::uint32_t finalTurn = 0;
    std::uint32_t moved = 0;
    const std::uint8_t* bodyFrames = nullptr;
    const std::uint8_t* stripFrames = nullptr;
    const std::uint8_t* riderFrames = nullptr;
    const std::uint8_t* stripNumbers = nullptr;
    const std::uint8_t* currentFrame = nullptr;
    const std::uint8_t* currentStripFrame = nullptr;
    std::uint8_t callCounter = 0;
    SpriteCanvas* mainCanvas = nullptr;
    SpriteCanvas* stripCanvas = nullptr;
    SpriteRect lastRect{kNowhere, kNowhere, 0, 0};
    std::int32_t stripIconX = 0, stripIconY = 0;

    void initRunnerSprite(std::int32_t runner, std::uint32_t direction, std::uint32_t finalTurn, SpriteCanvas* main,
                          SpriteCanvas* strip);
    void selectRunnerSprites(std::int32_t kind);
    void nextRunnerFrame(std::uint32_t n) { frame = frame + 1 >= n ? 0 : frame + 1; }
    void previousRunnerFrame(std::uint32_t n) { frame = frame == 0 ? n - 1 : frame - 1; }

    void drawGateRunner(std::int32_t cameraPos, std::uint32_t marker, std::int32_t animate);
    void drawBackStretchRunner(std::int32_t cameraPos, std::int32_t leaderMark, std::uint32_t marker,
                               std::uint32_t animState, std::int32_t highlighted);
    void drawHomeTurnRunner(std::int32_t homeStraightMark, std::int32_t scrollX, std::int32_t scrollY,
                            std::int32_t firstPass, std::uint32_t marker, std::uint32_t animState);
    void drawHomeStretchRunner(std::int32_t cameraPos, std::uint32_t marker, std::uint32_t animState,
                               std::int32_t frozen, std::int32_t live);
    // The parade: the runner (or, as runner 16, a lead horse) walking or cantering past the
    // camera in the home straight; positions here are pixels along the view.
    void drawParadeWalker(std::int32_t cameraPos);
    void drawParadeCanterer(std::int32_t cameraPos);
    // The winner's close-up: the runner galloping at x, its feet on the ground line groundY.
    void drawCloseUpRunner(std::int32_t x, std::int32_t groundY);
    // Whether the point is on the runner's last drawn body, or in the back stretch on its
    // upper-strip icon.
    bool isPointOnRunner(std::int32_t x, std::int32_t y, std::int32_t stripTop, std::int32_t phase) const;

private:
    void drawBody(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, const std::uint8_t* frame);
    void drawMarker(SpriteCanvas& c, std::int32_t x, std::int32_t y, std::uint32_t marker);
    // True on every second call.
    bool secondCall();
};

}  // namespace qv
