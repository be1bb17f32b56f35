// The race scene: a race already computed is replayed frame by frame. A replay clock runs
// along the course, the runners are placed between the stored checkpoints, a camera follows
// the runner in focus, the view changes with the part of the course (gate, back stretch,
// home turn, home straight), the lower panel shows the race, the course map and the speakers,
// and the commentary types in its window.
#pragma once

#include <cstdint>
#include <vector>

#include "race/CommentaryWindow.h"
#include "race/RaceCommentary.h"
#include "race/rules/RunnerSprite.h"
#include "race/rules/ScrollLayer.h"
#include "ui/Popup.h"

namespace qv {

class RunnerTable;
struct CourseMapPoint;

enum RaceScenePhase : std::int32_t {
    kPhaseGate = 0,
    kPhaseBackStretch = 1,
    kPhaseHomeTurn = 2,
    kPhaseHomeStretch = 3,
    kPhaseParade = 4,
    kPhaseCloseUp = 7,
};

inline constexpr std::uint32_t kFrameMs = 33;
inline constexpr std::int32_t kViewWidth = 800;
inline constexpr std::int32_t kViewHeight = 320;
inline constexpr std::int32_t kStripHeight = 72;
// Shared by the parade and the retirement ceremony: the close-up's pass, the banner's rows
// over the view, and the crowd's murmur before a race.
inline constexpr std::uint32_t kCloseUpFrameMs = 38;
inline constexpr std::int32_t kBannerHeight = 92;
inline constexpr int kParadeCrowd = 36;

// The replay's numbers, without a window: what the frame loop, the views and the commentary
// read and write each frame.
struct RaceReplay {
    std::uint32_t runnerCount = 0;
    std::int32_t replayClock = 0;
    std::int32_t clockStep = 0;
    std::int32_t cameraPos = 0;
    std::int32_t cameraMode = 0;
    std::int32_t cameraCorrection = 0;
    std::int32_t leaderMark = 0;
    std::int32_t phase = kPhaseGate;
    std::uint32_t focusRunner = 16;
    std::uint32_t pointedRunner = 16;
    std::int32_t focusLocked = 0;
    std::int32_t checkpointReplayFrozen = 0;
    std::uint32_t courseFlagA = 0;
    std::uint32_t hasFinalTurn = 0;
    std::int32_t raceLength = 0;
    std::int32_t homeStraightMark = 0;
    std::int32_t lastStretchMark = 0;
    std::int32_t segmentStartMark = 0;
    std::int32_t segmentStart[16] = {};
    std::int32_t runnerPos[16] = {};
    std::uint8_t lane[16] = {};
    std::uint8_t laneAtSegmentStart[16] = {};
    std::uint8_t animState[16] = {};
    std::uint8_t order[16] = {};
    std::uint8_t rank[16] = {};
    std::uint8_t drawOrder[16] = {};
    // The walk into the gate: bits 0-1 the walking speed class (2 + class units a drawn frame),
    // bit 2 restless, bit 3 has backed away once, bits 4-7 frames left to back away.
    std::uint8_t gateState[16] = {};
    std::uint8_t cantersInParade[16] = {};
    RunnerSprite sprites[16];
    // The layers whose rates change when the clock speeds up (ground and rail).
    ScrollLayer* speedUpLayers[2] = {nullptr, nullptr};

    void resetRunners();
    // The field behind the gate (odd runners 5 m further back), each with its walking speed
    // from its paddock mood; restless when it started badly in the race, 3 times in 4.
    void setUpGateApproach();
    // One drawn frame of the walk: every runner not yet in its stall walks on or backs away.
    void stepGateApproach();
    void stepRunners();
    void sortRunnerOrders(std::int32_t phase);
    void updateCamera();
    bool isRunnerInView(std::uint32_t i) const;
    // The clock step of a drawn frame and the clock's advance by it.
    void advanceClock();
    std::int32_t leaderPosition() const { return runnerPos[order[0]]; }
    std::int32_t lastPosition() const { return runnerCount == 0 ? 0 : runnerPos[order[runnerCount - 1]]; }
};

// The frame pacing: the deadline after a pass that ended at tick t for the deadline next;
// a late pass shortens the next wait, a deadline more than a frame ahead is pulled back.
std::uint32_t nextFrameDeadline(std::uint32_t t, std::uint32_t next);

// What follows the race on screen: the photo finish when the second place's margin is one of
// the two closest (whoever won), else the winner's close-up after the player's win of a home
// grade-1 programme race.
enum class RaceEnding { None, PhotoFinish, WinnerCloseUp };
RaceEnding raceEndingOf(std::uint32_t secondMargin, bool programmeRace, bool grade1, bool abroadOrLocal,
                        bool playersWinner);

class RaceViewer : public PopupWindow {
public:
    RaceViewer();
    ~RaceViewer() override;
    void show() override;
    void onEvent(EventRecord&) override {}
    void onTick(EventRecord&) override {}
    void paint() override;

    void watchRace(RunnerTable& table);
    // The ceremony of a retiring horse, runner 0 of the table (legend 1: the legendary horse,
    // 0: a memorial horse of the player): it walks past under its banner while the commentary
    // speaks, canters off, and its close-up ends the scene. No race is run.
    void retirementCeremony(RunnerTable& table, std::uint32_t legend);
    void setUpRaceScene();
    void setScenePhase(std::int32_t phase);
    // The scene's frame loop; returns after the race has ended on screen.
    void runFrameLoop();

    const RaceReplay& replay() const { return r_; }
    // Frames drawn and passes made by the last frame loop.
    std::uint32_t framesDrawn() const { return framesDrawn_; }
    std::int32_t passes() const { return frameCount_; }
    // The finish lines are over (said, or passed over where none fits).
    bool resultSaid() const { return director_.flag(CommentaryFlag::FocusResult); }
    const CommentaryWindow& commentary() const { return commentary_; }
    const RaceCommentary& director() const { return director_; }
    // Whether the race ended with the photo finish.
    bool photoFinishShown() const { return photoFinishShown_; }
    // The said-once flags of the commentary as the parade left them (before they were cleared
    // for the race); all clear when no parade was shown.
    bool paradeFlag(CommentaryFlag f) const { return paradeFlags_.has(f); }
    bool paradeShown() const { return paradeShown_; }
    // Passes of the last winner's close-up (0 when none was shown).
    std::int32_t closeUpPasses() const { return closeUpPasses_; }
    // The last ceremony: the walk's drawn frames, whether the close-up followed and how many
    // frames it drew.
    std::uint32_t ceremonyWalkFrames() const { return ceremonyWalkFrames_; }
    bool ceremonyCloseUpShown() const { return ceremonyCloseUpFrames_ > 0; }
    std::uint32_t ceremonyCloseUpFrames() const { return ceremonyCloseUpFrames_; }

private:
    void drawGateView(std::int32_t moving);
    void drawBackStretchView();
    void drawHomeTurnView();
    void drawHomeStretchView(std::int32_t live);
    void drawLowerPanel();
    void drawCourseMapMarker();
    bool courseMapPoint(std::int32_t& x, std::int32_t& y);
    void drawWeatherParticles(std::int32_t drift, std::int32_t kind, std::int32_t move);
    void updateRunnerNameTag();
    void drawRunnerNameTag();
    void presentView();
    void presentStrip();
    void runStart();
    void photoFinish();
    // The parade before a home grade-1 race (RaceParade.cpp): the lead horses, then every
    // runner under its banner while the announcer introduces it.
    void showParade();
    // Its steps: the title and the loading, the lead horses placed, the walk past and the end.
    struct ParadeProgress;
    void openParade();
    void placeLeadHorses();
    void walkParade();
    void drawParadeFrame(ParadeProgress& parade);
    void bringOnParadeRunner(ParadeProgress& parade);
    void moveParadeHorses(std::int32_t shown);
    void callNextParadeLine(ParadeProgress& parade);
    void closeParade();
    void drawParadeTitle();
    // Halves the brightness of the view's rows from top.
    void darkenView(std::int32_t top, std::int32_t rows);
    void buildParadeBanner(std::uint32_t runner);
    void skipParadeStep(std::int32_t& shown, std::int32_t& lastPosition);
    void showWinnerCloseUp(std::uint32_t runner);
    void drawCloseUpView(std::uint32_t runner, std::int32_t scroll);
    // The first of channels 3-7 that plays nothing and takes the clip; 8 when none does.
    int playOnFreeVoiceChannel(std::int32_t clip);
    // Fades every channel out over a second (a right click cuts the wait), then stops them.
    void fadeOutAllChannels();
    // The ceremony's parts (RetirementCeremony.cpp): the card over the darkened course, the
    // walk, the close-up.
    void showCeremonyCard();
    bool walkCeremony(std::uint32_t legend);
    void ceremonyCloseUp(std::uint32_t legend);
    // Pumps messages until no mouse button is down.
    void waitButtonsUp();
    // Waits for the frame deadline; true when the right button cut the wait short.
    bool waitFrame(std::uint32_t frameMs, bool rightCuts);
    void restartLoops();
    // The rain's loop on channel 2 while it rains.
    void playRainLoop();
    void tileAlongDiagonal(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, const std::uint8_t* picture);
    bool rightButtonDown();

    RaceReplay r_;
    RunnerTable* table_ = nullptr;
    ScrollLayer layerA_, layerB_, layerD_;
    CourseStripLayer layerC_;
    WeatherParticle particles_[400];
    std::uint32_t particleCount_ = 0;
    std::vector<std::uint16_t> view_;
    std::vector<std::uint16_t> stripView_;
    SpriteCanvas mainCanvas_, stripCanvas_;
    std::int32_t stripTop_ = -kStripHeight;
    std::uint32_t nextFrameTick_ = 0;
    std::uint32_t hoverRunner_ = 16;
    std::vector<std::uint16_t> tag_;
    std::int32_t tagWidth_ = 0;
    std::int32_t tagX_ = 0, tagY_ = 0;
    std::int32_t panelDrawn_ = 0;
    Point mapMarker_{0xFFFF, 0xFFFF};
    std::uint16_t mapBackground_[64] = {};
    std::uint32_t mapNode_ = 0xFFFF;
    const CourseMapPoint* mapPrevNode_ = nullptr;
    std::int32_t frameCount_ = 0;
    std::int32_t announcer_ = 0;
    std::int32_t commentator_ = 3;
    std::uint32_t blinkCounter_ = 0;
    std::int32_t cheerStarted_ = 0;
    CommentaryWindow commentary_;
    RaceCommentary director_{r_, commentary_, commentator_};
    bool photoFinishShown_ = false;
    std::vector<std::uint16_t> banner_;
    std::uint32_t ceremonyWalkFrames_ = 0;
    std::uint32_t ceremonyCloseUpFrames_ = 0;
    std::uint32_t framesDrawn_ = 0;
    // The parade's five lead horses; the first is reused for the runner shown.
    RunnerSprite leadHorses_[5];
    CommentaryFlags paradeFlags_;
    bool paradeShown_ = false;
    std::int32_t closeUpPasses_ = 0;
};

RaceViewer& raceViewer();

}  // namespace qv
