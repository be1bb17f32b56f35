// The retirement ceremony on the racetrack: the course of the parade under "%s引退式", the
// retiring horse walking past the camera under a banner with its name and jockey while the
// announcer speaks of it, then cantering off; its close-up ends the scene. A right click ends
// the ceremony after the current pass (during the walk without the close-up).
#include <algorithm>
#include <cstring>

#include "engine/Application.h"
#include "engine/FatalError.h"
#include "engine/Fonts.h"
#include "engine/GlobalBlocks.h"
#include "engine/PackFile.h"
#include "engine/PictureCache.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/SoundManager.h"
#include "game/Services.h"
#include "platform/Platform.h"
#include "platform/SjisLiteral.h"
#include "race/RaceGraphics.h"
#include "race/RaceTitleCard.h"
#include "race/RaceViewer.h"
#include "race/Services.h"
#include "race/rules/CourseLayout.h"
#include "race/rules/RaceColours.h"
#include "race/rules/RaceConditions.h"
#include "race/rules/RunnerTable.h"
#include "ui/DrawingFunctions.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr std::uint32_t kCeremonyFrameMs = 48;
constexpr int kRetirementCeremonyMusic = 10;
// The walk starts 60 m before the camera; the horse walks 0.4 m a drawn frame and canters 2 m.
constexpr std::int32_t kWalkStart = -600;
constexpr std::int32_t kWalkLane = 50;
constexpr std::int32_t kCloseUpLane = 60;

// The ceremony's event, and the flag of the line after which the horse canters off: the
// memorial horse's third of four, the legend's fourth of five.
struct CeremonyLines {
    std::int32_t event;
    CommentaryFlag walkDone;
};
constexpr CeremonyLines kMemorialLines{kCallMemorialCeremony, CommentaryFlag::MemorialLines + 2};
constexpr CeremonyLines kLegendLines{kCallLegendCeremony, CommentaryFlag::LegendLines + 3};

}  // namespace

// --- The ceremony -------------------------------------------------------------------------------

void RaceViewer::showCeremonyCard() {
    beginDraw(*this);
    setScenePhase(kPhaseParade);
    drawLowerPanel();
    panelDrawn_ = 0;
    selectColourTable(1);
    layerD_.layerOffset(0);
    layerA_.layerOffset(0);
    layerB_.layerOffset(0);
    selectColourTable(0);
    presentView();
    // The course darkened, so that the title stands out.
    shadeWithNearBlack(*this, 0, 0, kViewWidth, kViewHeight);
    char title[96];
    formatString(title, sizeof title, "%s引退式"_sj.c_str(), runnerName(0));
    selectFont(7);
    printOutlined(*this, (800 - 24 * static_cast<int>(std::strlen(title))) / 2, 160 - 12, title);
    restoreFont();
    endDraw(*this);
}

bool RaceViewer::walkCeremony(std::uint32_t legend) {
    const CeremonyLines lines = legend != 0 ? kLegendLines : kMemorialLines;
    RunnerSprite& horse = r_.sprites[0];
    horse.initRunnerSprite(0, r_.courseFlagA, r_.hasFinalTurn, &mainCanvas_, &stripCanvas_);
    horse.position = kWalkStart;
    horse.laneValue = kWalkLane;
    horse.moved = 1;
    horse.selectRunnerSprites(kSpriteWalking);
    playRainLoop();
    playEffect(kParadeCrowd, 0, 3, 1);
    bool bannered = false;
    bool cantering = false;
    nextFrameTick_ = currentTickCount() + kCeremonyFrameMs;
    for (;;) {
        beginDraw(*this);
        if ((frameCount_ & 1) == 0) {
            if (!bannered) {
                // The banner: the horse's name and its jockey's on black, kept for every frame.
                fillRect(0, 0, kViewWidth, kViewHeight, 0, kRasterCopy, 0);
                char name[96];
                formatString(name, sizeof name, "%s号"_sj.c_str(), runnerName(0));
                selectFont(7);
                printOutlined(*this, (798 - 24 * static_cast<int>(std::strlen(name))) / 2, 1, name);
                selectFont(8);
                const char* jockey = runnerJockeyName(0);
                printOutlined(*this, (798 - 18 * static_cast<int>(std::strlen(jockey))) / 2, 54, jockey);
                restoreFont();
                banner_.assign(static_cast<std::size_t>(kViewWidth) * kBannerHeight, 0);
                readPixels(0, 0, kViewWidth, kBannerHeight, banner_.data());
                bannered = true;
            }
            if (!cantering) r_.cameraPos = std::max(0, horse.position + 336);
            selectColourTable(1);
            layerD_.layerOffset(r_.cameraPos);
            layerA_.layerOffset(r_.cameraPos);
            layerB_.layerOffset(r_.cameraPos);
            selectColourTable(0);
            if (cantering) {
                horse.drawParadeCanterer(r_.cameraPos);
                horse.position += 20;
            } else {
                horse.drawParadeWalker(r_.cameraPos);
                horse.position += 4;
            }
            const std::int32_t call = runnerJockeyCallClip(0);
            if (call >= 0 && randomBelow(20) == 0) playOnFreeVoiceChannel(call + 20 * randomBelow(6));
            drawWeatherParticles(0, 0, 1);
            presentView();
            drawPixels(0, 8, kViewWidth, kBannerHeight, kRasterTransparent, banner_.data());
            ++ceremonyWalkFrames_;
        }
        bool leaving = false;
        if (!director_.flag(lines.walkDone) || !isCommentaryIdle(commentary_)) {
            director_.event(lines.event);
            commentaryWindowTick(commentary_);
        } else {
            if (!cantering) {
                horse.selectRunnerSprites(kSpriteCantering);
                cantering = true;
                plat::backend().log("ceremony canter");
            }
            // The camera has stopped: the horse canters out of the view to the side.
            leaving = r_.cameraPos < horse.position - 130;
        }
        endDraw(*this);
        const bool cut = waitFrame(kCeremonyFrameMs, true);
        pumpOneMessage();
        ++frameCount_;
        if (cut) return false;
        if (leaving) return true;
    }
}

void RaceViewer::ceremonyCloseUp(std::uint32_t legend) {
    const CeremonyLines lines = legend != 0 ? kLegendLines : kMemorialLines;
    resetCommentaryWindow(commentary_);
    setScenePhase(kPhaseCloseUp);
    RunnerSprite& horse = r_.sprites[0];
    horse.position = 0;
    horse.laneValue = kCloseUpLane;
    horse.moved = 1;
    horse.selectRunnerSprites(kSpriteCloseUp);
    r_.runnerPos[0] = 0;
    frameCount_ = 0;
    if (playOnFreeVoiceChannel(runnerJockeyWinClip(0)) != 8) director_.setFlag(CommentaryFlag::CeremonyClip);
    plat::backend().log("ceremony close-up");
    nextFrameTick_ = currentTickCount() + kCloseUpFrameMs;
    std::int32_t scroll = 0;
    for (;;) {
        beginDraw(*this);
        if ((frameCount_ & 1) == 0) {
            drawLowerPanel();
            drawCloseUpView(0, scroll);
        }
        director_.event(lines.event);
        commentaryWindowTick(commentary_);
        endDraw(*this);
        ++ceremonyCloseUpFrames_;
        if (waitFrame(kCloseUpFrameMs, true)) break;
        pumpOneMessage();
        if (r_.runnerPos[0] > 399) scroll += 4;
        if (scroll < 140) r_.runnerPos[0] += 2;
        ++frameCount_;
        if (scroll >= 512) break;
    }
}

void RaceViewer::retirementCeremony(RunnerTable& table, std::uint32_t legend) {
    table_ = &table;
    setUpRaceScene();
    ceremonyWalkFrames_ = 0;
    ceremonyCloseUpFrames_ = 0;
    const std::uint32_t sideA = r_.courseFlagA != 0 ? 1 : 0;
    // GraphMem is the picture cache's pool: the ceremony takes it over until it is over.
    mainPictureCache.flush();
    mainPictureCache.setSuspended(true);
    PackFile pack;
    if (!pack.openWholePackFile("RACEGRP.QVL")) fatalFileError("RACEGRP.QVL", FileFault::Damaged);
    // The walk is seen from the other side of the course from the race's.
    r_.courseFlagA = 1 - sideA;
    loadCourseLayout(currentRaceTrack());
    mapNode_ = 0xFFFF;
    mapPrevNode_ = nullptr;
    planRaceGraphics(announcer_, commentator_, r_.courseFlagA);
    loadCourseGraphics(pack);
    loadRaceMessages();
    emptyScreenHook(mainWindowHandle());
    show();
    nextFrameTick_ = currentTickCount() + 2000;
    showCeremonyCard();
    plat::backend().log("ceremony card");
    startMusic(kRetirementCeremonyMusic, 1, 0);
    loadParadeSprites(pack, 0);
    raceGraphicsPlan().sideA = sideA;
    loadRaceSprites(pack);
    loadWinnerGraphics(pack, 0);
    pack.closePackFile();
    while (currentTickCount() < nextFrameTick_ && !rightButtonDown()) pumpOneMessage();
    r_.courseFlagA = 1 - sideA;
    frameCount_ = 0;
    plat::backend().log(legend != 0 ? "ceremony walk legend" : "ceremony walk memorial");
    if (walkCeremony(legend)) {
        r_.courseFlagA = sideA;
        ceremonyCloseUp(legend);
    }
    waitButtonsUp();
    fadeOutAllChannels();
    stopMusic();
    for (int c = 0; c < 8; ++c) stopEffect(c, 0, 1);
    plat::backend().log("ceremony over");
    setStandardPalette();
    hidePopup();
    mainPictureCache.setSuspended(false);
}

void retirementCeremony(RunnerTable& table, std::uint32_t legend) { raceViewer().retirementCeremony(table, legend); }

}  // namespace qv
