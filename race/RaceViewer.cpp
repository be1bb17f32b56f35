/*
 * Shows a race from the gate to the finish in a window of its own, with a view of 800 by 320
 * pixels above and a panel with speakers, commentary and course map below. watchRace has the race
 * simulated and then plays it back: setScenePhase prepares scenery and sounds for a part of the
 * race, and runFrameLoop picks the view by phase. The views compose into view_ and copy it to the
 * window, so whatever is drawn on the window directly has to follow that copy. The colour table,
 * the random seed, GraphMem and the effect channels are shared, which makes the order of calls
 * matter.
 */
#include "race/RaceViewer.h"

#include <algorithm>
#include <cstring>

#include "MessageIds.h"
#include "engine/Application.h"
#include "engine/Fonts.h"
#include "engine/GlobalBlocks.h"
#include "engine/GroupPictureFile.h"
#include "engine/PictureCache.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/SoundManager.h"
#include "events/world/EventFlags.h"
#include "game/Services.h"
#include "platform/Platform.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceNames.h"
#include "programme/world/RaceTracks.h"
#include "race/RaceGraphics.h"
#include "race/RaceGraphicsThread.h"
#include "race/RaceTitleCard.h"
#include "race/Services.h"
#include "race/rules/CourseLayout.h"
#include "race/rules/LastRaceResult.h"
#include "race/rules/RaceColours.h"
#include "race/rules/RaceConditions.h"
#include "race/rules/RaceSimulator.h"
#include "race/rules/RunnerTable.h"
#include "raceday/world/RaceCard.h"
#include "ui/InputWaits.h"
#include "ui/MessageBox.h"
#include "ui/MessageWindow.h"
#include "ui/views/GameMessageReader.h"
#include "world/EnumerationNames.h"
#include "world/PlayerRecord.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr std::uint16_t kSceneWindowId = 250;
// The race course's effects the scene plays (WAV\MAIN\401.WAV is effect 27).
constexpr EffectNumber kCrowdEffect = 27;          // 401
constexpr EffectNumber kHomeTurnCrowdEffect = 28;  // 402
constexpr EffectNumber kCheerEffect = 30;          // 404
constexpr EffectNumber kGateEffect = 31;           // 405
constexpr EffectNumber kShutterEffect = 32;        // 406
constexpr EffectNumber kHeavyRainEffect = 33;      // 407
constexpr EffectNumber kLightRainEffect = 34;      // 408
// Fewer drops than this fall as light rain.
constexpr std::uint32_t kHeavyRainParticles = 200;
constexpr Rect kCommentaryBox{128, 340, 304, 120};
constexpr Rect kAnnouncerMouths[2] = {{40, 408, 40, 40}, {32, 408, 48, 48}};
// Picked by commentator_, whose value 3 stands for no commentator and has no entry here.
constexpr Rect kCommentatorMouths[3] = {{480, 408, 48, 40}, {488, 424, 32, 32}, {480, 408, 48, 40}};

std::uint8_t* viewerGraph(std::uint32_t offset) { return memoryBlockPointer(GraphMem, offset); }

// A volume in percent as the wave player's attenuation.
int volumeOf(int percent) { return percent <= 0 ? -10000 : -(1500 * (100 - std::min(percent, 100)) / 100); }

// 8-bit pixels through a colour table into 16-bit ones, index 0 left as 0 when transparent.
void toColours(const std::uint8_t* source, std::int32_t count, int table, bool transparent, std::uint16_t* out) {
    const ColourTable& t = raceColourTable(table);
    for (std::int32_t i = 0; i < count; ++i) out[i] = transparent && source[i] == 0 ? 0 : t[source[i]];
}

}  // namespace

// The view's pixels go to the window as they are, while the strip is composed in colour indexes
// and converted into stripView_. mainCanvas_ is set up on view_'s memory, so the vector must not
// be resized afterwards.
RaceViewer::RaceViewer()
    : view_(static_cast<std::size_t>(kViewWidth) * kViewHeight, 0),
      stripView_(static_cast<std::size_t>(kViewWidth) * kStripHeight, 0) {
    // The runners' frames fill WindowMem, where pixels saved under the scene would be lost.
    savesPixelsUnder = false;
}

RaceViewer::~RaceViewer() {
    if (isWindowOpen()) hidePopup();
}

void RaceViewer::show() {
    if (!isWindowOpen()) placePopup(mainWindowHandle(), kSceneWindowId, 0, 0, 800, 512);
    showPopup();
}

// The view comes back from its buffer. The panel has none, so its flag is cleared and the next
// drawLowerPanel draws it anew.
void RaceViewer::paint() {
    drawPixels(0, 0, kViewWidth, kViewHeight, kRasterCopy, view_.data());
    panelDrawn_ = 0;
}

bool RaceViewer::rightButtonDown() {
    Screen* screen = screenOfWindow(mainWindowHandle());
    return screen != nullptr && screen->isRightButtonDown() != 0;
}

// Clears what an earlier race left in the viewer. The seed is set before the first draw, so that
// the commentator and the weather below come out the same for the same seed.
void RaceViewer::setUpRaceScene() {
    using namespace race_pictures;
    requestGraphicsThreadStop(0);
    for (int c = 0; c < 8; ++c) stopEffect(c, 0, 1);
    setRandomSeed(currentRaceSeed());
    r_ = RaceReplay{};
    // The replay's arrays and sprites have 16 slots, so a larger field is cut here.
    r_.runnerCount = std::min<std::uint32_t>(raceRunnerCount(), 16);
    const std::uint32_t track = currentRaceTrack();
    r_.courseFlagA = trackFlagA(track);
    r_.hasFinalTurn = trackHasFinalTurn(track);
    r_.raceLength = static_cast<std::int32_t>(raceLengthUnits());
    r_.homeStraightMark = static_cast<std::int32_t>(homeStraightPoint());
    r_.lastStretchMark = static_cast<std::int32_t>(lastStretchPoint());
    RaceConditions* race = runnerRaceObject();
    if (isCeremonyRunning()) {
        // The ceremonies have the announcer alone, the one of the attended course's region.
        commentator_ = 3;
        announcer_ = raceCardKind() == 1 ? 1 : 0;
    } else if (isProgrammeRace()) {
        // 3 means no commentator: among the programme races a G1 gets one, number 0, while a
        // calendar race draws one of three.
        commentator_ = 3;
        if (race != nullptr && race->currentRaceIsG1() != 0) commentator_ = 0;
        announcer_ = race != nullptr && (race->raceIsOverseas() != 0 || race->raceIsLocalTrack() != 0) ? 1 : 0;
    } else {
        announcer_ = 0;
        commentator_ = randomBelow(3);
    }
    initSpriteCanvas(mainCanvas_, kViewWidth, kViewHeight, view_.data(), -1, 1, 0, 0);
    initSpriteCanvas(stripCanvas_, kViewWidth, kStripHeight, viewerGraph(kStrip), -1, 0, 0, 0);
    for (std::uint32_t i = 0; i < 16; ++i) {
        r_.sprites[i].initRunnerSprite(static_cast<std::int32_t>(i), r_.courseFlagA, r_.hasFinalTurn, &mainCanvas_,
                                       &stripCanvas_);
        r_.animState[i] = 0;
    }
    particleCount_ = 0;
    const std::uint32_t weather = currentRaceWeather();
    if (weather == 2 || weather == 3) {
        static constexpr std::uint32_t kCounts[4] = {100, 133, 200, 400};
        // The going sets the density, from 100 particles at 0 to 400 at 3 and above.
        particleCount_ = kCounts[std::min<std::uint32_t>(currentRaceGoing(), 3)];
        for (std::uint32_t p = 0; p < particleCount_; ++p) {
            const std::int32_t speed = weather == 2 ? 1 + randomBelow(5) : 1 + randomBelow(1);
            // Drawn in a statement of its own because C++ leaves the order of a call's arguments
            // open: two draws among them could give other places with another compiler.
            const std::int32_t y = randomBelow(320);
            particles_[p].init(randomBelow(800), y, speed);
        }
    }
    // 16 stands for no runner, here and in focusRunner.
    hoverRunner_ = 16;
    panelDrawn_ = 0;
    // 0xFFFF tells drawCourseMapMarker that no marker is on the map yet and there is no background
    // to put back.
    mapMarker_ = {0xFFFF, 0xFFFF};
    initCommentaryWindow(commentary_, table_, this, kCommentaryBox, commentator_);
    director_.reset();
    director_.setRunnerTable(table_);
    photoFinishShown_ = false;
    paradeShown_ = false;
    paradeFlags_.clearAll();
    closeUpPasses_ = 0;
    raceGraphicsPlan().preloaded = 0;
    cheerStarted_ = 0;
    // The strip starts wholly above the window; drawBackStretchView lets it down.
    stripTop_ = -kStripHeight;
    blinkCounter_ = 0;
    framesDrawn_ = 0;
    selectColourTable(0);
}

// The views rely on this having run for their phase. Clearing the panel flag at the end makes
// drawLowerPanel draw the whole panel again, with the route traced from the place reached.
void RaceViewer::setScenePhase(std::int32_t phase) {
    using namespace race_pictures;
    r_.phase = phase;
    plat::backend().log("race scene phase " + std::to_string(phase));
    if (phase >= kPhaseGate && phase <= kPhaseHomeStretch) {
        for (auto& s : r_.sprites) s.selectRunnerSprites(phase);
    }
    const std::int32_t flag = static_cast<std::int32_t>(r_.courseFlagA);
    const CourseLayout& layout = loadedCourseLayout();
    switch (phase) {
        case kPhaseGate:
            layerD_.init(0, 0, 800, 320, 800, 8, flag, &mainCanvas_, viewerGraph(kGround));
            layerA_.init(0, 288, 800, 32, 800, 6, flag, &mainCanvas_, viewerGraph(kRail));
            // advanceClock raises the scroll rates of these two layers when the clock reaches 200.
            // The back stretch goes on using both, which is why its case sets up the strip's
            // layers alone.
            r_.speedUpLayers[0] = &layerD_;
            r_.speedUpLayers[1] = &layerA_;
            r_.cameraPos = 100;
            playRainLoop();
            break;
        case kPhaseBackStretch: {
            layerB_.init(0, 46, 800, 18, 800, 2, flag, &stripCanvas_, viewerGraph(kStripRail));
            const std::uint32_t surface = std::min<std::uint32_t>(currentRaceSurface(), 1);
            const std::uint32_t distance = std::min<std::uint32_t>(currentRaceDistanceIndex(), 27);
            layerC_.initStrip(0, 0, 500, 72, 800, flag, &stripCanvas_, viewerGraph(kStripCourse), &layout,
                              layout.starts[surface][distance].firstItem, r_.raceLength);
            r_.cameraMode = 1;
            playEffect(kCrowdEffect, 0, 0, 1);
            break;
        }
        case kPhaseHomeTurn:
            // Both loops start silent; drawHomeTurnView raises them as the leader comes on.
            playEffect(kHomeTurnCrowdEffect, volumeOf(0), 0, 1);
            playEffect(kCheerEffect, volumeOf(0), 1, 1);
            break;
        case kPhaseHomeStretch: {
            // State 2 may be left over from the back stretch; outside that phase stepRunners gives
            // 0 or 1.
            for (auto& a : r_.animState) a = a > 1 ? 1 : a;
            // The field crosses the view the other way round than in the back stretch, so the
            // layers take the direction flag inverted.
            const std::int32_t mirror = flag != 0 ? 0 : 1;
            layerA_.init(0, 0, 800, 96, 800, 5, mirror, &mainCanvas_, viewerGraph(kStand));
            layerB_.init(0, 64, 800, 32, 800, 5, mirror, &mainCanvas_, viewerGraph(kRail));
            layerD_.init(0, 96, 800, 224, 800, 5, mirror, &mainCanvas_, viewerGraph(kStraightGround));
            // The layers have just been given the rates of the straight; off this list,
            // advanceClock cannot change them.
            r_.speedUpLayers[0] = r_.speedUpLayers[1] = nullptr;
            setEffectVolume(0, volumeOf(100));
            // Frees channels 3 to 7 for the five calls loaded below.
            for (int c = 3; c < 8; ++c) stopEffect(c, 0, 1);
            const std::uint32_t track = currentRaceTrack();
            if (!isOverseasTrack(track)) {
                // The jockeys' calls of the home straight: the leaders and the favourite.
                const std::uint32_t last = raceCheckpointCount();
                // Counts back from the end of the store: runnerAtBack(4, 0) is the leader at the
                // fourth checkpoint from the end. A store too short for that gives runner 0.
                const auto runnerAtBack = [last](std::uint32_t back, std::uint32_t place) {
                    return last > back ? raceCheckpoint(last - back).runnerAtPosition[place] : 0u;
                };
                const std::uint32_t callers[5] = {runnerAtBack(11, 0), runnerAtBack(9, 1), runnerAtPopularity(0),
                                                  runnerAtBack(6, 1), runnerAtBack(4, 0)};
                for (int k = 0; k < 5; ++k) {
                    // A jockey with a clip gets one of six numbers 20 apart: clip 5 with pick 3
                    // loads 65. One without gets a number from 168 to 183.
                    const std::int32_t clip = runnerJockeyCallClip(callers[k]);
                    const int pick = randomBelow(6);
                    loadEffect(clip >= 0 ? clip + 20 * pick : 168 + randomBelow(16), 3 + k);
                }
            }
            r_.focusLocked = 0;
            break;
        }
        case kPhaseParade:
            r_.cameraPos = 0;
            layerA_.init(0, 0, 800, 96, 800, 1, flag, &mainCanvas_, viewerGraph(kStand));
            layerB_.init(0, 64, 800, 32, 800, 1, flag, &mainCanvas_, viewerGraph(kRail));
            layerD_.init(0, 96, 800, 224, 800, 1, flag, &mainCanvas_, viewerGraph(kStraightGround));
            r_.speedUpLayers[0] = r_.speedUpLayers[1] = nullptr;
            break;
        case kPhaseCloseUp:
            playRainLoop();
            playEffect(kCheerEffect, volumeOf(100), 1, 1);
            break;
        default: break;
    }
    panelDrawn_ = 0;
}

// Snow makes no sound. Of the particle counts in use, 100 and 133 give the light effect and 200
// and 400 the heavy one, since 200 is not below the limit.
void RaceViewer::playRainLoop() {
    if (currentRaceWeather() == 2 && particleCount_ > 0)
        playEffect(particleCount_ < kHeavyRainParticles ? kLightRainEffect : kHeavyRainEffect, 0, 2, 1);
}

void RaceViewer::presentView() { drawPixels(0, 0, kViewWidth, kViewHeight, kRasterCopy, view_.data()); }

// Rows still above the window are skipped: with stripTop_ at -10 the picture begins with its
// eleventh row at the window's top, so the strip slides in from above.
void RaceViewer::presentStrip() {
    using namespace race_pictures;
    if (stripTop_ <= -kStripHeight) return;
    toColours(viewerGraph(kStrip), kViewWidth * kStripHeight, 1, false, stripView_.data());
    const std::int32_t skip = std::max(0, -stripTop_);
    drawPixels(0, stripTop_ + skip, kViewWidth, kStripHeight - skip, kRasterCopy,
               stripView_.data() + static_cast<std::size_t>(skip) * kViewWidth);
}

// Channels 0 and 1 carry the crowd and the cheer. One that has stopped with an effect still loaded
// starts again at the volume it had.
void RaceViewer::restartLoops() {
    SoundManager& sound = soundManager();
    for (int c = 0; c < 2; ++c) {
        if (isEffectPlaying(c) == 0 && sound.channelEffect[c] > 0) replayEffect(c, effectVolume(c), 1);
    }
}

// Snow takes the pictures 3 to 5: kind 2 gives number 5, at 5 * 64 = 320 bytes into the set. With
// move 0 the particles are drawn where they stand.
void RaceViewer::drawWeatherParticles(std::int32_t drift, std::int32_t kind, std::int32_t move) {
    using namespace race_pictures;
    if (particleCount_ == 0) return;
    const bool snow = currentRaceWeather() == 3;
    const std::uint8_t* picture =
        viewerGraph(kParticles + static_cast<std::uint32_t>((kind + (snow ? 3 : 0)) % 6) * 64);
    for (std::uint32_t p = 0; p < particleCount_; ++p) {
        WeatherParticle& w = particles_[p];
        if (move != 0) w.step(drift + randomBelow(5) - 3, 8);
        if (w.y < 320) {
            blitSprite(mainCanvas_, w.x, w.y, 8, 8, picture);
            // Particles low in the view are drawn on the strip too, 248 rows higher; with the
            // strip fully down those are its rows 0 to 55.
            if (r_.phase == kPhaseBackStretch && stripTop_ != -kStripHeight && w.y > 247 && w.y < stripTop_ + 304) {
                blitSprite(stripCanvas_, w.x, w.y - 248, 8, 8, picture);
            }
        } else {
            // A particle that has left the view comes back just above it. The x range reaches 200
            // pixels beyond either edge, so that a sideways drift does not leave one side bare.
            const std::int32_t y = randomBelow(8) - 8;
            w.x = randomBelow(1200) - 200;
            w.y = y;
        }
    }
}

// Paints from back to front: ground, runners, gate, rail, weather. The name tag is made first,
// because updateRunnerNameTag writes it on the window where presentView then covers it, and drawn
// last to lie on top.
void RaceViewer::drawGateView(std::int32_t moving) {
    using namespace race_pictures;
    updateRunnerNameTag();
    selectColourTable(1);
    layerD_.layerOffset(r_.cameraPos);
    selectColourTable(0);
    for (std::uint32_t k = 0; k < r_.runnerCount; ++k) {
        const std::uint32_t i = r_.drawOrder[k];
        r_.sprites[i].drawGateRunner(r_.cameraPos, runnerSide(i), moving);
    }
    const std::int32_t gx = r_.cameraPos * 5 - 32;
    blitSprite(mainCanvas_, r_.courseFlagA != 0 ? gx : 608 - gx, 0, 192, 320, viewerGraph(kGate));
    selectColourTable(1);
    layerA_.layerOffset(r_.cameraPos);
    selectColourTable(0);
    drawWeatherParticles(0, 0, moving);
    presentView();
    drawRunnerNameTag();
}

// The camera moves before the scenery is drawn, as layers, runners and markers take their places
// from cameraPos or leaderMark.
void RaceViewer::drawBackStretchView() {
    using namespace race_pictures;
    updateRunnerNameTag();
    r_.updateCamera();
    selectColourTable(1);
    layerD_.layerOffset(r_.cameraPos);
    layerC_.drawCourseStrip(r_.raceLength - r_.leaderMark);
    RaceConditions* race = runnerRaceObject();
    if (layerC_.standsInView != 0 && race != nullptr && race->raceIsG2() != 0) {
        // cheerStarted_ keeps the cheer from starting afresh in each frame with the stands in
        // view. Once they are out of view it is stopped, and the next stands may start it again.
        if (soundManager().channelEffect[1] != kCheerEffect && cheerStarted_ == 0) {
            playEffect(kCheerEffect, volumeOf(100), 1, 1);
            cheerStarted_ = 1;
        }
    } else if (soundManager().channelEffect[1] == kCheerEffect && cheerStarted_ != 0) {
        stopEffect(1, 3000, 0);
        cheerStarted_ = 0;
    }
    selectColourTable(0);
    for (std::uint32_t k = 0; k < r_.runnerCount; ++k) {
        const std::uint32_t i = r_.drawOrder[k];
        const std::int32_t highlighted = r_.focusLocked != 0 && r_.pointedRunner == i ? 1 : 0;
        r_.sprites[i].drawBackStretchRunner(r_.cameraPos, r_.leaderMark, runnerSide(i), r_.animState[i], highlighted);
    }
    // The gate is drawn as long as it is on the view: at cameraPos 166 its near edge is 798 pixels
    // from the front edge, at 167 it would be 803.
    if (r_.cameraPos * 5 - 800 <= 32) {
        blitSprite(mainCanvas_, r_.courseFlagA != 0 ? r_.cameraPos * 5 - 32 : 640 - r_.cameraPos * 5, 0, 192, 320,
                   viewerGraph(kGate));
    }
    selectColourTable(1);
    layerA_.layerOffset(r_.cameraPos);
    layerB_.layerOffset(r_.leaderMark);
    selectColourTable(0);
    const auto marker = [this](std::int32_t ahead, std::uint32_t picture) {
        // diff is how far the marker has come in from the front edge. A metre is 10 units or 50
        // pixels, so 600 m are 30,000, and 17 less centres the 34 pixel picture on the spot.
        const std::int32_t diff = r_.cameraPos * 5 - (r_.raceLength * 5 - ahead);
        if (diff >= 0)
            blitSprite(mainCanvas_, r_.courseFlagA != 0 ? diff : 766 - diff, 230, 34, 90, viewerGraph(picture));
    };
    marker(29'983, kMarker600);
    marker(19'983, kMarker400);
    const bool followed = r_.focusRunner < 16;
    drawWeatherParticles(followed ? (r_.courseFlagA != 0 ? 8 : -8) : 0, followed ? (r_.courseFlagA != 0 ? 2 : 1) : 0,
                         1);
    presentView();
    if (r_.cameraPos >= 1000 && stripTop_ < 0) ++stripTop_;
    presentStrip();
    // The icons of the first three wait until the strip is fully down, then show for 15 drawn
    // frames out of 30. They go straight to the window and so have to follow presentStrip.
    if (blinkCounter_ < 15 && stripTop_ >= 0) {
        for (int k = 0; k < 3 && static_cast<std::uint32_t>(k) < r_.runnerCount; ++k) {
            std::uint16_t icon[576];
            toColours(viewerGraph(kTopThreeIcons + r_.order[k] * 576u), 576, 0, true, icon);
            drawPixels(24, 24 * (k + 1), 24, 24, kRasterTransparent, icon);
        }
    }
    blinkCounter_ = (blinkCounter_ + 1) % 30;
    drawRunnerNameTag();
    restartLoops();
}

// The leader's way past homeStraightMark drives the scroll and the volumes. A track without a
// final turn begins 800 units on, beyond the part that fades in.
void RaceViewer::drawHomeTurnView() {
    using namespace race_pictures;
    updateRunnerNameTag();
    std::int32_t a = r_.leaderPosition() - r_.homeStraightMark;
    if (r_.hasFinalTurn == 0) a += 800;
    if (a < 0) return;
    if (a < 800) {
        // Halfway, at 400 units, this gives 35 percent for the crowd and 15 for the cheer; at 800
        // the next branch takes over with 70 and 30.
        setEffectVolume(0, volumeOf(70 * a / 800));
        setEffectVolume(1, volumeOf(30 * a / 800));
    } else {
        const std::int32_t span =
            (r_.hasFinalTurn != 0 ? r_.lastStretchMark - 800 : r_.lastStretchMark) - r_.homeStraightMark;
        setEffectVolume(0, volumeOf(70));
        // The cheer goes on from 30 to 70 percent, reached at lastStretchMark. The lower bound of
        // 1 rules out a division by zero.
        setEffectVolume(1, volumeOf(std::min(100, 30 + 40 * ((a - 800) * 100 / std::max(span, 1)) / 100)));
    }
    // The view follows the leader along the diagonal of the turn; at its end the end part of
    // the turn is drawn over the picture.
    const TurnScroll scroll = turnViewScroll(a);
    const std::int32_t scrollX = scroll.x, scrollY = scroll.y;
    selectColourTable(1);
    drawTurnBackground(mainCanvas_, viewerGraph(kTurn), turnEndPartPixels(), scroll,
                       static_cast<std::int32_t>(r_.courseFlagA));
    // The field is gone through twice, before and after the standing scenery, and firstPass tells
    // the sprite which pass it is. Colour table 1 is left selected for the scenery that follows.
    const auto runners = [&](std::int32_t firstPass) {
        selectColourTable(0);
        for (std::uint32_t k = 0; k < r_.runnerCount; ++k) {
            const std::uint32_t i = r_.drawOrder[k];
            r_.sprites[i].drawHomeTurnRunner(r_.homeStraightMark, scrollX, scrollY, firstPass, runnerSide(i),
                                             r_.animState[i]);
        }
        selectColourTable(1);
    };
    // A place of the turn picture (for the direction flag set) on the view; the other side's
    // pictures are mirrored, so their left edge is mirrored by their width.
    const auto viewX = [&](std::int32_t px, std::int32_t w) {
        return r_.courseFlagA != 0 ? px - scrollX : kViewWidth - w - px + scrollX;
    };
    runners(1);
    blitSprite(mainCanvas_, viewX(kTurnStandsX, kTurnStandsW), kTurnStandsY - scrollY, kTurnStandsW, kTurnStandsH,
               viewerGraph(kStands));
    tileAlongDiagonal(viewX(kTurnTreesX, kTurnTreesW), kTurnTreesY - scrollY, kTurnTreesW, kTurnTreesH,
                      viewerGraph(kTile2));
    const std::int32_t straight = r_.raceLength - r_.homeStraightMark;
    const struct {
        std::int32_t before;
        std::uint32_t picture;
    } markers[2] = {{4800, kTurnMarker1}, {2800, kTurnMarker2}};
    // u is the marker's distance from the start of the straight; below 0 the straight is too short
    // to have it. 104 units go 220 pixels across and 55 down, the slope of one in four that
    // tileAlongDiagonal uses too: u = 1040 gives 2200 and 550.
    for (const auto& m : markers) {
        const std::int32_t u = straight - m.before;
        if (u < 0) continue;
        const std::int32_t px = kTurnInnerRailX + 220 * u / 104 - kTurnMarkerW / 2;
        const std::int32_t py = kTurnInnerRailY + 55 * u / 104 - kTurnMarkerH - 6;
        blitSprite(mainCanvas_, viewX(px, kTurnMarkerW), py - scrollY, kTurnMarkerW, kTurnMarkerH,
                   viewerGraph(m.picture));
    }
    tileAlongDiagonal(viewX(kTurnHedgeX, kTurnHedgeW), kTurnHedgeY - scrollY, kTurnHedgeW, kTurnHedgeH,
                      viewerGraph(kTile1));
    tileAlongDiagonal(viewX(kTurnTerraceX, kTurnTerraceW), kTurnTerraceY - scrollY, kTurnTerraceW, kTurnTerraceH,
                      viewerGraph(kTile3));
    runners(0);
    selectColourTable(0);
    drawWeatherParticles(0, 0, 1);
    presentView();
    drawRunnerNameTag();
    restartLoops();
}

// With live 0 the scenery takes colour table 4, for the still of a photo finish. During that
// replay the camera and the volumes are left alone, as photoFinish places the camera itself.
void RaceViewer::drawHomeStretchView(std::int32_t live) {
    using namespace race_pictures;
    updateRunnerNameTag();
    if (r_.leaderPosition() < r_.lastStretchMark) return;
    if (r_.checkpointReplayFrozen == 0) {
        r_.updateCamera();
        const std::int32_t span = std::max(r_.raceLength - r_.lastStretchMark, 1);
        setEffectVolume(
            1, volumeOf(std::min(100, 80 + 20 * ((r_.leaderPosition() - r_.lastStretchMark) * 100 / span) / 100)));
        restartLoops();
    }
    selectColourTable(live != 0 ? 1 : 4);
    layerD_.layerOffset(r_.cameraPos);
    layerA_.layerOffset(r_.cameraPos);
    selectColourTable(0);
    const bool set = r_.courseFlagA != 0;
    const auto marker = [&](std::int32_t ahead, std::uint32_t picture) {
        const std::int32_t diff = r_.cameraPos * 5 - (r_.raceLength * 5 - ahead);
        if (diff >= 0) blitSprite(mainCanvas_, set ? 766 - diff : diff, 1, 34, 92, viewerGraph(picture));
    };
    // At 50 pixels to the metre, 9,983 and 4,983 put the markers 200 m and 100 m before the
    // finish.
    marker(9'983, kMarker100);
    marker(4'983, kMarker50);
    selectColourTable(live != 0 ? 1 : 4);
    layerB_.layerOffset(r_.cameraPos);
    selectColourTable(0);
    // The picture is 248 pixels wide, so 124 centres it on the finish line.
    const std::int32_t finish = r_.cameraPos * 5 - (r_.raceLength * 5 + 124);
    if (finish >= 0) blitSprite(mainCanvas_, set ? 552 - finish : finish, 0, 248, 96, viewerGraph(kFinish));
    for (std::uint32_t k = 0; k < r_.runnerCount; ++k) {
        const std::uint32_t i = r_.drawOrder[k];
        r_.sprites[i].drawHomeStretchRunner(r_.cameraPos, runnerSide(i), r_.animState[i], r_.checkpointReplayFrozen,
                                            live);
    }
    if (r_.replayClock < r_.raceLength + 112 && r_.checkpointReplayFrozen == 0) {
        drawWeatherParticles(set ? -8 : 8, set ? 1 : 2, live);
    }
    presentView();
    drawRunnerNameTag();
    if (r_.replayClock < r_.raceLength) {
        static constexpr std::int32_t kCallMetres[5] = {200, 160, 140, 100, 60};
        const std::int32_t toGo = (r_.raceLength - r_.replayClock) / 10;
        for (int k = 0; k < 5; ++k) {
            // toGo is cut to whole metres: 1605 units left give 160 and play channel 4. Channels
            // without a loaded call are passed over.
            if (toGo == kCallMetres[k] && soundManager().channelEffect[3 + k] > 0) replayEffect(3 + k, 0, 0);
        }
    }
}

// Drawn again just when panelDrawn_ has been cleared; in between, the commentary and the map
// marker update their own parts.
void RaceViewer::drawLowerPanel() {
    using namespace race_pictures;
    if (panelDrawn_ != 0) return;
    std::vector<std::uint16_t> pixels(560 * 192);
    toColours(viewerGraph(kPanel), 560 * 192, 1, false, pixels.data());
    drawPixels(0, 320, 560, 192, kRasterCopy, pixels.data());
    const auto* announcer = reinterpret_cast<const std::uint16_t*>(viewerGraph(kAnnouncer));
    drawPixels(8, 336, 96, 128, kRasterTransparent, announcer);
    if (commentator_ != 3) {
        drawPixels(456, 336, 96, 128, kRasterTransparent,
                   reinterpret_cast<const std::uint16_t*>(viewerGraph(kCommentator)));
    }
    fillRect(560, 320, 240, 80, 0, kRasterCopy, kDarkGreen);
    fillRect(560, 320, 240, 80, 1, kRasterCopy, kWhite);
    std::vector<std::uint16_t> map(240 * 112);
    toColours(viewerGraph(kCourseMap), 240 * 112, 1, false, map.data());
    drawPixels(560, 400, 240, 112, kRasterCopy, map.data());
    // The track's courses over the map: every route of the layout faintly, the race's own bright.
    const CourseLayout& layout = loadedCourseLayout();
    const auto trace = [&](std::uint32_t from, Colour colour, bool routeOnly) {
        // A next at or past pointCount ends a route. routeOnly follows the links until it meets
        // one, so a route must not run in a circle; otherwise the points are taken by index and
        // joined to their followers. Lines are drawn twice, a row apart, to be thicker.
        for (std::uint32_t i = routeOnly ? from : 0; i < layout.pointCount;) {
            const CourseMapPoint& p = layout.points[i];
            if (p.next < layout.pointCount) {
                const CourseMapPoint& q = layout.points[p.next];
                drawLine(560 + p.x, 400 + p.y, 560 + q.x, 400 + q.y, 0xFFFF, kRasterCopy, colour);
                drawLine(560 + p.x, 401 + p.y, 560 + q.x, 401 + q.y, 0xFFFF, kRasterCopy, colour);
            }
            i = routeOnly ? p.next : i + 1;
        }
    };
    trace(0, 0x4E73, false);
    // mapNode_ moves on with the race, so a panel redrawn later shows in white just the way still
    // to go.
    trace(mapNode_, kWhite, true);
    fillRect(560, 400, 240, 112, 1, kRasterCopy, kWhite);
    setTextColour(4, kWhite, 0);
    printAt(568, 352, "%22s競馬場"_sj.c_str(), raceTrackName());
    RaceConditions* race = runnerRaceObject();
    // A ceremony is no race: its panel names the course, the weather and the going only.
    if (!isCeremonyRunning()) {
        // A calendar race whose name runs over the panel's edge even in half width shows its
        // short name.
        if (race != nullptr) {
            const RaceId raceId = currentRaceId();
            const char* title =
                isValidRaceId(raceId) ? raceNameInColumn(raceId, kRaceNameColumnBytes) : race->raceTitle();
            printTextFitted(680, 328, title, kRaceNameColumnBytes);
        }
        if (isProgrammeRace()) {
            // Away races (America, Europe, the local tracks) have no race number of the day: the
            // line names the country, and the track stands on the line below.
            const bool away = raceCardKind() >= 3;
            printAt(568, 328, "%s", away ? countryShortName(trackCountry(currentRaceTrack())) : raceTrackName());
            if (!away && currentRaceNumber() <= 6) printAt(616, 328, "第%yＲ"_sj.c_str(), currentRaceNumber() + 1);
        }
        printAt(568, 376, "%s %4dｍ"_sj.c_str(), surfaceName(currentRaceSurface()), currentRaceDistance());
    }
    printAt(712, 376, "%-4s：%-4s"_sj.c_str(), weatherName(currentRaceWeather()), goingName(currentRaceGoing()));
    // The speakers: the marker beside the box and the mouth frames after each picture.
    auto* announcerMouth = reinterpret_cast<Colour*>(viewerGraph(kAnnouncer + kSpeakerPictureBytes));
    setCommentarySpeakerPictures(commentary_, 0, 104, 416, viewerGraph(kSpeakerMarker0),
                                 kAnnouncerMouths[std::clamp(announcer_, 0, 1)], announcerMouth);
    if (commentator_ != 3) {
        auto* guestMouth = reinterpret_cast<Colour*>(viewerGraph(kCommentator + kSpeakerPictureBytes));
        setCommentarySpeakerPictures(commentary_, 1, 440, 416, viewerGraph(kSpeakerMarker1),
                                     kCommentatorMouths[std::clamp(commentator_, 0, 2)], guestMouth);
    }
    // The panel's picture has covered the commentary: its lines and marker come back as they stood.
    redrawCommentaryWindow(commentary_);
    panelDrawn_ = 1;
}

// Finds the leader's place on the map. mapNode_ moves forward along the route with mapPrevNode_
// one behind it and is not moved back here, so both have to be set anew before a race. False means
// there is no place to show, as when the leader is beyond the finish.
bool RaceViewer::courseMapPoint(std::int32_t& x, std::int32_t& y) {
    const CourseLayout& layout = loadedCourseLayout();
    if (mapNode_ >= layout.pointCount) return false;
    const std::int32_t metres = static_cast<std::int32_t>(currentRaceDistance());
    // At clock 0 the runners are still at negative places behind the gate, so the full distance
    // counts instead.
    const std::int32_t d = metres - (r_.replayClock == 0 ? 0 : r_.leaderPosition() / 10);
    if (d < 0) return false;
    while (mapNode_ < layout.pointCount && layout.points[mapNode_].metresToFinish > d) {
        mapPrevNode_ = &layout.points[mapNode_];
        mapNode_ = layout.points[mapNode_].next;
    }
    if (mapNode_ >= layout.pointCount) return false;
    const CourseMapPoint& n = layout.points[mapNode_];
    if (n.metresToFinish == d || mapPrevNode_ == nullptr) {
        x = n.x;
        y = n.y;
        return true;
    }
    const CourseMapPoint& p = *mapPrevNode_;
    const std::int32_t span = p.metresToFinish - n.metresToFinish;
    const std::int32_t u = p.metresToFinish - d;
    // Between a point at 1600 m with x 40 and one at 1400 m with x 60, 1550 m to go gives 40 + 20
    // * 50 / 200 = 45.
    x = span > 0 ? p.x + (n.x - p.x) * u / span : n.x;
    y = span > 0 ? p.y + (n.y - p.y) * u / span : n.y;
    return true;
}

void RaceViewer::drawCourseMapMarker() {
    using namespace race_pictures;
    std::int32_t x = 0, y = 0;
    if (!courseMapPoint(x, y)) return;
    // The old marker is taken off before the new background is read; the other way round,
    // overlapping places would save a piece of the old marker. 556 and 396 are the map's corner
    // less 4, which centres the 8 pixel marker.
    if (mapMarker_.x != 0xFFFF) drawPixels(556 + mapMarker_.x, 396 + mapMarker_.y, 8, 8, kRasterCopy, mapBackground_);
    readPixels(556 + x, 396 + y, 8, 8, mapBackground_);
    std::uint16_t marker[64];
    toColours(viewerGraph(kMapMarker), 64, 0, true, marker);
    drawPixels(556 + x, 396 + y, 8, 8, kRasterTransparent, marker);
    mapMarker_ = {x, y};
}

// The tag's text is set out on the window at row 300 and read back into tag_, so this must run
// before presentView covers the spot. It is done again just when another runner is pointed at.
void RaceViewer::updateRunnerNameTag() {
    if (r_.checkpointReplayFrozen != 0) return;
    Screen* screen = screenOfWindow(mainWindowHandle());
    const Point mouse = screen != nullptr ? screen->screenMousePosition() : Point{-1, -1};
    std::uint32_t over = 16;
    if (mouse.x >= 0 && mouse.x < kViewWidth && mouse.y >= 0 && mouse.y < kViewHeight) {
        // Goes backwards through the painting order, so that of overlapping runners the one on top
        // is found.
        for (std::uint32_t k = r_.runnerCount; k-- > 0;) {
            const std::uint32_t i = r_.drawOrder[k];
            if (r_.sprites[i].isPointOnRunner(mouse.x, mouse.y, stripTop_, r_.phase) != 0) {
                over = i;
                break;
            }
        }
    }
    if (over != 16 && over != hoverRunner_) {
        char text[160];
        const bool plain = runnerRaceObject() == nullptr || runnerRaceObject()->raceIsOverseas() != 0 ||
                           runnerRaceObject()->raceIsLocalTrack() != 0;
        formatString(text, sizeof text, "%w枠%y番：%s：%s"_sj.c_str(), runnerGate(over) + 1, over + 1,
                     plain ? runnerName(over) : runnerNameWithMark(over), runnerJockeyName(over));
        tagWidth_ = std::min<std::int32_t>(8 * static_cast<std::int32_t>(std::strlen(text)) + 8, 792);
        const std::int32_t x = (800 - tagWidth_) / 2;
        fillRect(x, 300, tagWidth_, 20, 0, kRasterCopy, kWhite);
        fillRect(x, 300, tagWidth_, 20, 1, kRasterCopy, 0);
        setTextColour(4, 0, kWhite);
        printText(x + 4, 302, text, kNoTextLimit);
        tag_.assign(static_cast<std::size_t>(tagWidth_) * 20, 0);
        readPixels(x, 300, tagWidth_, 20, tag_.data());
    }
    hoverRunner_ = over;
    tagX_ = mouse.x + 16;
    tagY_ = mouse.y - 16;
}

// The tag is held inside the view, because the panel below is not repainted from frame to frame
// and would keep its traces.
void RaceViewer::drawRunnerNameTag() {
    if (hoverRunner_ > 15 || tag_.empty()) return;
    const std::int32_t x = std::clamp(tagX_, 0, kViewWidth - tagWidth_);
    const std::int32_t y = std::clamp(tagY_, 0, kViewHeight - 20);
    drawPixels(x, y, tagWidth_, 20, kRasterCopy, tag_.data());
}

// Each copy lies one width further across and a quarter of it further down. Copies outside the
// view are passed over without ending the loop, as a later one may be in view when the first is
// not.
void RaceViewer::tileAlongDiagonal(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                                   const std::uint8_t* picture) {
    // From the first copy, where the straight begins (before it lies the turn), on across the
    // view.
    const std::int32_t step = r_.courseFlagA != 0 ? w : -w;
    for (std::int32_t k = 0; k < 12; ++k) {
        const std::int32_t px = x + k * step;
        const std::int32_t py = y + k * (w / 4);
        if (px + w < 0 || px >= kViewWidth || py >= kViewHeight) continue;
        blitSprite(mainCanvas_, px, py, w, h, picture);
    }
}

// Waits for nextFrameTick_ and sets the next one with the lateness taken off: 40 ms late at 300 a
// frame leaves 260. True means that a right click cut the wait.
bool RaceViewer::waitFrame(std::uint32_t frameMs, bool rightCuts) {
    std::uint32_t t = currentTickCount();
    bool cut = false;
    while (t < nextFrameTick_) {
        // A deadline more than one frame away does not fit this pace; moving it to t ends the wait
        // at once.
        if (nextFrameTick_ - t > frameMs) nextFrameTick_ = t;
        if (rightCuts && rightButtonDown()) {
            cut = true;
            break;
        }
        pumpOneMessage();
        t = currentTickCount();
    }
    const std::int32_t late = static_cast<std::int32_t>(t - nextFrameTick_);
    nextFrameTick_ = t + static_cast<std::uint32_t>(std::max<std::int32_t>(0, static_cast<std::int32_t>(frameMs) - late));
    return cut;
}

// A button still held from an earlier click would count as a new one, so photoFinish waits for its
// release. A missing screen ends the wait.
void RaceViewer::waitButtonsUp() {
    for (;;) {
        Screen* screen = screenOfWindow(mainWindowHandle());
        if (screen == nullptr || (screen->isLeftButtonDown() == 0 && screen->isRightButtonDown() == 0)) return;
        pumpOneMessage();
    }
}

void RaceViewer::runStart() {
    // The field walks from behind the gate into the stalls; restless runners back away and
    // come again. The start cannot be skipped.
    setRaceCheckpointIndex(0);
    stepReplayCheckpoint();
    r_.setUpGateApproach();
    blinkCounter_ = 0;
    frameCount_ = 0;
    nextFrameTick_ = currentTickCount() + kFrameMs;
    // Three things must come together: the last runner stands at 0 in its stall, the commentary is
    // idle and the GateSecond flag is set. The field steps and is drawn in every other frame, and
    // the events that can set the flag follow those frames, while the commentary ticks in all of
    // them.
    while (r_.lastPosition() < 0 || !isCommentaryIdle(commentary_) || !director_.flag(CommentaryFlag::GateSecond)) {
        const bool drawn = (frameCount_ & 1) == 0;
        beginDraw(*this);
        if (drawn) {
            r_.stepGateApproach();
            drawLowerPanel();
            drawGateView(1);
            drawCourseMapMarker();
        }
        commentaryWindowTick(commentary_);
        endDraw(*this);
        waitFrame(kFrameMs, false);
        pumpOneMessage();
        if (drawn) {
            director_.event(kCallOpening);
            director_.event(kCallRestless);
            director_.event(kCallGateSecond);
        }
        ++frameCount_;
    }
    // The field stands in the gate for a moment before it opens.
    const std::uint32_t pauseEnd = currentTickCount() + 1500;
    while (currentTickCount() < pauseEnd) {
        beginDraw(*this);
        if ((frameCount_ & 1) == 0) drawGateView(0);
        commentaryWindowTick(commentary_);
        endDraw(*this);
        waitFrame(kFrameMs, false);
        pumpOneMessage();
        ++frameCount_;
    }
    setScenePhase(kPhaseBackStretch);
    playEffect(kGateEffect, 0, 3, 0);
    director_.event(kCallOff);
}

// The photo has precedence: a margin of 0 or 1 gives PhotoFinish even when the player's horse wins
// a home G1, which with a margin of 2 gives the close-up.
RaceEnding raceEndingOf(std::uint32_t secondMargin, bool programmeRace, bool grade1, bool abroadOrLocal,
                        bool playersWinner) {
    if (secondMargin <= 1) return RaceEnding::PhotoFinish;
    if (programmeRace && grade1 && !abroadOrLocal && playersWinner) return RaceEnding::WinnerCloseUp;
    return RaceEnding::None;
}

void RaceViewer::photoFinish() {
    // A black screen with its title, the last 10 m again at a fifth of the speed, then the
    // still with the camera's lines until a click; a right click during the replay ends it.
    photoFinishShown_ = true;
    plat::backend().log("race scene photo finish");
    waitButtonsUp();
    beginDraw(*this);
    fillRect(0, 0, 800, 512, 0, kRasterCopy, 0);
    selectFont(7);
    setTextColour(4, kWhite, 0);
    printText(304, 392, "写真判定"_sj.c_str(), kNoTextLimit);
    restoreFont();
    // Set before the first step, so that the replay keeps the animation states, the volumes and
    // the camera as they are.
    r_.checkpointReplayFrozen = 1;
    const std::uint32_t stored = raceCheckpointCount();
    setRaceCheckpointIndex(stored >= 2 ? stored - 2 : 0);
    stepReplayCheckpoint();
    setScenePhase(kPhaseHomeStretch);
    r_.replayClock = r_.raceLength - 100;
    r_.cameraPos = r_.raceLength + 80;
    waitButtonsUp();
    nextFrameTick_ = currentTickCount() + 300;
    bool cut = false;
    // The drawing begun for the title is still open. The first pass goes on in it and ends it, so
    // that beginDraw is not called twice in a row.
    bool locked = true;
    for (;;) {
        r_.stepRunners();
        if (!locked) beginDraw(*this);
        drawHomeStretchView(1);
        endDraw(*this);
        locked = false;
        cut = waitFrame(300, true);
        pumpOneMessage();
        r_.replayClock += 10;
        // The clock bound ends the replay even if a damaged store never brings the leader home.
        if (cut || r_.leaderPosition() >= r_.raceLength || r_.replayClock > r_.raceLength + 400) break;
    }
    if (cut) return;
    beginDraw(*this);
    drawHomeStretchView(0);
    for (std::int32_t x = 780; x >= 20; x -= 20) drawLine(x, 0, x, 319, 0xFFFF, kRasterCopy, kWhite);
    endDraw(*this);
    plat::backend().log("race scene photo still");
    playEffect(kShutterEffect, 0, 1, 0);
    waitForClick(mainWindowHandle());
}

// The field is stepped and drawn in every other frame, the commentary ticks in all. The clock
// advances after the drawing, so that stepRunners meets clock 0. A phase changes after its view is
// drawn and shows from the next drawn frame on.
void RaceViewer::runFrameLoop() {
    frameCount_ = 0;
    nextFrameTick_ = currentTickCount() + kFrameMs;
    for (;;) {
        bool over = false;
        beginDraw(*this);
        if ((frameCount_ & 1) == 0) {
            r_.stepRunners();
            // Until then no runner is followed and the camera waits at 100. In the back stretch it
            // aims 9 units ahead of its runner, and 91 + 9 = 100, so it sets off without a jump.
            if (r_.leaderPosition() >= 91 && r_.focusLocked == 0) r_.focusRunner = r_.order[0];
            drawLowerPanel();
            switch (r_.phase) {
                case kPhaseBackStretch:
                    drawBackStretchView();
                    if (r_.leaderPosition() >= r_.homeStraightMark) setScenePhase(kPhaseHomeTurn);
                    break;
                case kPhaseHomeTurn:
                    drawHomeTurnView();
                    if (r_.leaderPosition() >= r_.lastStretchMark) setScenePhase(kPhaseHomeStretch);
                    break;
                case kPhaseHomeStretch:
                    drawHomeStretchView(1);
                    // With the leader past the finish a right click ends the race. Otherwise it
                    // goes on until the last runner is past it too, the FocusResult flag is set
                    // and the commentary is idle.
                    over = (r_.leaderPosition() > r_.raceLength && rightButtonDown()) ||
                           (r_.lastPosition() > r_.raceLength && director_.flag(CommentaryFlag::FocusResult) &&
                            isCommentaryIdle(commentary_));
                    break;
                default: break;
            }
            drawCourseMapMarker();
            ++framesDrawn_;
        }
        director_.event(kCallRunning);
        commentaryWindowTick(commentary_);
        endDraw(*this);
        waitFrame(kFrameMs, false);
        pumpOneMessage();
        if ((frameCount_ & 1) == 0) r_.advanceClock();
        ++frameCount_;
        if (over) break;
    }
}

// The simulation has to come first, as the replay reads its checkpoints and its result. The scene
// is set up before the graphics are planned, because that chooses the announcer and the
// commentator.
void RaceViewer::watchRace(RunnerTable& table) {
    table_ = &table;
    raceSimulator().simulateRace(table);
    setUpRaceScene();
    loadCourseLayout(currentRaceTrack());
    planRaceGraphics(announcer_, commentator_, r_.courseFlagA);
    RaceConditions* conditions = runnerRaceObject();
    const bool homeG1 = conditions != nullptr && conditions->currentRaceIsG1() != 0 &&
                        conditions->raceIsOverseas() == 0 && conditions->raceIsLocalTrack() == 0;
    const bool parade = homeG1 && askYesNoOnce(currentSecretaryPortrait(), messageText(msg::AskWatchFromParade).c_str(),
                                               mainWindowHandle()) != 0;
    // GraphMem is the picture cache's pool: the scene takes it over until the race is over.
    mainPictureCache.flush();
    // The cache must stay suspended while the scene uses GraphMem, so an early return added
    // further down would have to undo this as well.
    mainPictureCache.setSuspended(true);
    emptyScreenHook(mainWindowHandle());
    show();
    if (parade) showParade();
    // The card is drawn on the viewer's window, so show has to come first. The race graphics are
    // loaded while the card waits.
    drawRaceTitleCard();
    loadRaceGraphicsWhilePumping(&waitRaceTitleCard);
    loadRaceMessages();
    // The scene's own draws repeat for the same race.
    setRaceCheckpointIndex(0);
    stepReplayCheckpoint();
    stepReplayCheckpoint();
    setScenePhase(kPhaseGate);
    r_.focusRunner = 16;
    r_.replayClock = 0;
    const CourseLayout& layout = loadedCourseLayout();
    mapNode_ = layout
                   .starts[std::min<std::uint32_t>(currentRaceSurface(), 1)]
                          [std::min<std::uint32_t>(currentRaceDistanceIndex(), 27)]
                   .firstPoint;
    // The pointer may still lead into the layout of an earlier race, so it is dropped.
    mapPrevNode_ = nullptr;
    r_.resetRunners();
    nextFrameTick_ = currentTickCount() + kFrameMs;
    plat::backend().log("race scene start");
    runStart();
    runFrameLoop();
    plat::backend().log("race scene finish");
    const LastRaceResult& result = lastRaceResult();
    RaceConditions* race = runnerRaceObject();
    const std::uint32_t winner = result.resultRunnerAtPlace(0);
    // Without a race object the race counts as held abroad, which rules out the close-up.
    const RaceEnding ending =
        raceEndingOf(result.resultMarginAtPlace(1), isProgrammeRace(), race != nullptr && race->currentRaceIsG1() != 0,
                     race == nullptr || race->raceIsOverseas() != 0 || race->raceIsLocalTrack() != 0,
                     table.isPlayersRunner(winner) != 0);
    // The crowd and the calls fade before the photo or the close-up, which bring their own.
    fadeOutAllChannels();
    if (ending == RaceEnding::PhotoFinish) {
        photoFinish();
    } else if (ending == RaceEnding::WinnerCloseUp) {
        showWinnerCloseUp(winner);
    }
    setStandardPalette();
    hidePopup();
    mainPictureCache.setSuspended(false);
}

// Built at the first call and kept until the program ends; the title card draws on this same
// object.
RaceViewer& raceViewer() {
    static RaceViewer viewer;
    return viewer;
}

void watchRace(RunnerTable& table) { raceViewer().watchRace(table); }

}  // namespace qv
