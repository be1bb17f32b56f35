// The two sequences of a home grade-1 race around the race itself: the parade of the runners
// before it, and the winner's close-up after the player's victory.
#include <algorithm>
#include <cstring>

#include "engine/Application.h"
#include "engine/FatalError.h"
#include "engine/Fonts.h"
#include "engine/Format.h"
#include "engine/GlobalBlocks.h"
#include "engine/PackFile.h"
#include "engine/PictureCache.h"
#include "engine/Random.h"
#include "engine/SoundManager.h"
#include "platform/Platform.h"
#include "platform/SjisLiteral.h"
#include "race/RaceGraphics.h"
#include "race/RaceTitleCard.h"
#include "race/RaceViewer.h"
#include "race/rules/RaceConditions.h"
#include "race/rules/RunnerTable.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr std::uint32_t kParadeFrameMs = 48;
// A runner stays at least this long before the next one comes.
constexpr std::uint32_t kParadeRunnerMs = 7000;
constexpr std::int32_t kLeadLanes[5] = {50, 40, 40, 60, 60};
constexpr std::int32_t kLeadPositions[5] = {-600, -730, -860, -730, -860};
// The cheer for a favourite and the parade's music.
constexpr int kFavouriteCheer = 35;
constexpr int kParadeMusic = 8;

Colour* savedBanner() { return reinterpret_cast<Colour*>(memoryBlockPointer(GraphMem, 0)); }

PackFile& openRaceGraphics(PackFile& pack) {
    if (!pack.openWholePackFile("RACEGRP.QVL")) fatalFileError("RACEGRP.QVL", FileFault::Damaged);
    return pack;
}

}  // namespace

int RaceViewer::playOnFreeVoiceChannel(std::int32_t clip) {
    for (int c = 3; c < 8; ++c) {
        if (isEffectPlaying(c) == 0 && playEffect(clip, 0, c, 0) != 0) return c;
    }
    return 8;
}

void RaceViewer::fadeOutAllChannels() {
    for (int c = 0; c < 8; ++c) stopEffect(c, 1000, 0);
    for (;;) {
        bool playing = false;
        for (int c = 0; c < 8; ++c) playing = playing || isEffectPlaying(c) != 0;
        if (!playing || rightButtonDown()) break;
        pumpOneMessage();
    }
    for (int c = 0; c < 8; ++c) stopEffect(c, 0, 1);
}

void RaceViewer::darkenView(std::int32_t top, std::int32_t rows) {
    const auto first = view_.begin() + static_cast<std::ptrdiff_t>(top) * kViewWidth;
    std::for_each(first, first + static_cast<std::ptrdiff_t>(rows) * kViewWidth,
                  [](std::uint16_t& p) { p = static_cast<std::uint16_t>((p >> 1) & 0x3DEF); });
}

void RaceViewer::drawParadeTitle() {
    // The home straight with the stands, darkened, under the title.
    setScenePhase(kPhaseParade);
    drawLowerPanel();
    panelDrawn_ = 0;
    selectColourTable(1);
    layerD_.layerOffset(0);
    layerA_.layerOffset(0);
    layerB_.layerOffset(0);
    selectColourTable(0);
    darkenView(0, kViewHeight);
    presentView();
    RaceConditions* race = runnerRaceObject();
    char title[160];
    formatString(title, sizeof title, "%s本馬場入場"_sj.c_str(), race != nullptr ? race->raceTitle() : "");
    const auto bytes = static_cast<std::int32_t>(std::strlen(title));
    const bool big = bytes <= 29;
    selectFont(big ? kFontGothic48 : kFontGothic32);
    printOutlined(*this, (800 - (big ? 24 : 16) * bytes) / 2, big ? 160 - 24 : 168 - 16, title);
    restoreFont();
}

void RaceViewer::buildParadeBanner(std::uint32_t runner) {
    // Number, name and jockey in outlined white on black, kept for a transparent blit.
    fillRect(0, 0, kViewWidth, kViewHeight, 0, kRasterCopy, 0);
    char line[96];
    formatString(line, sizeof line, "%y %s", runner + 1, runnerName(runner));
    selectFont(kFontGothic48);
    printOutlined(*this, (798 - 24 * static_cast<std::int32_t>(std::strlen(line))) / 2, 1, line);
    selectFont(kFontGothic36);
    const char* jockey = runnerJockeyName(runner);
    printOutlined(*this, (798 - 18 * static_cast<std::int32_t>(std::strlen(jockey))) / 2, 54, jockey);
    restoreFont();
    readPixels(0, 0, kViewWidth, kBannerHeight, savedBanner());
}

// A right click: past the lead horses to the first runner, then past one runner a click; after
// the last one the sound stops and the closing line finishes the parade.
void RaceViewer::skipParadeStep(std::int32_t& shown, std::int32_t& lastPosition) {
    waitButtonsUp();
    resetCommentaryWindow(commentary_);
    const auto count = static_cast<std::int32_t>(r_.runnerCount);
    if (shown < 0) {
        director_.setFlag(CommentaryFlag::ParadeRace);
        director_.setFlag(CommentaryFlag::ParadeFeatured);
        shown = 0;
    } else if (shown < count) {
        if (shown == count - 1) lastPosition = leadHorses_[0].position;
        ++shown;
        frameCount_ = 0;
    } else {
        stopMusic();
        for (int c = 0; c < 8; ++c) stopEffect(c, 0, 1);
    }
    waitButtonsUp();
}

// Where the parade stands: the runner shown (-1 while the lead horses walk, the count after
// the last), the runner whose banner is built, the banner's height (0 before the first), the
// position the camera keeps after the last runner, and the tick the runner shown stays until.
struct RaceViewer::ParadeProgress {
    std::int32_t shown = -1;
    std::int32_t bannered = -1;
    std::int32_t bannerHeight = 0;
    std::int32_t lastPosition = 0;
    std::uint32_t stayUntil = 0;
};

void RaceViewer::showParade() {
    plat::backend().log("race scene parade");
    paradeShown_ = true;
    openParade();
    placeLeadHorses();
    playRainLoop();
    playEffect(kParadeCrowd, 0, 3, 1);
    walkParade();
    closeParade();
}

// The title over the darkened straight and the parade's music, held two seconds (a right click
// cuts them short) while the parade's sprites load.
void RaceViewer::openParade() {
    mainPictureCache.flush();
    mainPictureCache.setSuspended(true);
    PackFile pack;
    openRaceGraphics(pack);
    loadCourseGraphics(pack);
    loadRaceMessages();
    nextFrameTick_ = currentTickCount() + 2000;
    beginDraw(*this);
    drawParadeTitle();
    endDraw(*this);
    startMusic(kParadeMusic, 0, 0);
    loadParadeSprites(pack, 1);
    raceGraphicsPlan().preloaded = 1;
    pack.closePackFile();
    while (currentTickCount() < nextFrameTick_ && !rightButtonDown()) {
        if (nextFrameTick_ - currentTickCount() > 2000) nextFrameTick_ = currentTickCount();
        pumpOneMessage();
    }
}

void RaceViewer::placeLeadHorses() {
    frameCount_ = 0;
    for (int k = 0; k < 5; ++k) {
        RunnerSprite& s = leadHorses_[k];
        s.initRunnerSprite(16, r_.courseFlagA, r_.hasFinalTurn, &mainCanvas_, &stripCanvas_);
        s.laneValue = kLeadLanes[k];
        s.position = kLeadPositions[k];
        s.moved = 1;
        s.selectRunnerSprites(kSpriteWalking);
    }
}

// The lead horses, then each runner under its banner, until the closing line has been said;
// every other pass draws a frame.
void RaceViewer::walkParade() {
    ParadeProgress parade;
    bool cut = false;
    nextFrameTick_ = currentTickCount() + kParadeFrameMs;
    plat::backend().log("race scene parade lead horses");
    for (;;) {
        if (director_.flag(CommentaryFlag::ParadeClose) && isCommentaryIdle(commentary_)) break;
        beginDraw(*this);
        if ((frameCount_ & 1) == 0) drawParadeFrame(parade);
        if (isCommentaryIdle(commentary_)) callNextParadeLine(parade);
        if (cut) skipParadeStep(parade.shown, parade.lastPosition);
        commentaryWindowTick(commentary_);
        endDraw(*this);
        cut = waitFrame(kParadeFrameMs, true);
        pumpOneMessage();
        ++frameCount_;
    }
}

void RaceViewer::drawParadeFrame(ParadeProgress& parade) {
    const auto count = static_cast<std::int32_t>(r_.runnerCount);
    // Drawn again only when a repaint has lost it.
    drawLowerPanel();
    RunnerSprite& walker = leadHorses_[0];
    if (parade.shown >= 0 && parade.shown < count && parade.shown != parade.bannered) bringOnParadeRunner(parade);
    if (parade.shown >= 0) {
        r_.cameraPos = (parade.shown < count ? walker.position : parade.lastPosition) + 336;
    } else {
        r_.cameraPos = walker.position < -200 ? 0 : walker.position + 200;
    }
    selectColourTable(1);
    layerD_.layerOffset(r_.cameraPos);
    layerA_.layerOffset(r_.cameraPos);
    layerB_.layerOffset(r_.cameraPos);
    selectColourTable(0);
    moveParadeHorses(parade.shown);
    drawWeatherParticles(0, 0, 1);
    // The caption reads over a darkened band, as on the broadcast.
    if (parade.bannerHeight > 0) darkenView(8, parade.bannerHeight);
    presentView();
    if (parade.bannerHeight > 0) {
        drawPixels(0, 8, kViewWidth, parade.bannerHeight, kRasterTransparent, savedBanner());
    }
}

// The runner now shown takes the first lead horse's sprite, behind its banner, and stays at
// least kParadeRunnerMs; a favourite is cheered.
void RaceViewer::bringOnParadeRunner(ParadeProgress& parade) {
    const auto i = static_cast<std::uint32_t>(parade.shown);
    RunnerSprite& walker = leadHorses_[0];
    buildParadeBanner(i);
    parade.bannerHeight = kBannerHeight;
    parade.bannered = parade.shown;
    walker.initRunnerSprite(parade.shown, r_.courseFlagA, r_.hasFinalTurn, &mainCanvas_, &stripCanvas_);
    walker.laneValue = 50;
    walker.position = (parade.shown + 1) * 100;
    walker.moved = 1;
    walker.selectRunnerSprites(r_.cantersInParade[i] != 0 ? kSpriteCantering : kSpriteWalking);
    if (runnerPopularity(i) < 2) playEffect(kFavouriteCheer, 0, 1, 0);
    parade.stayUntil = currentTickCount() + kParadeRunnerMs;
    plat::backend().log("race scene parade runner " + std::to_string(parade.shown + 1));
}

// Draws the horses of the parade's stage and moves them on: the lead horses at a walk, or the
// runner shown at its walk or canter, its jockey now and then calling out.
void RaceViewer::moveParadeHorses(std::int32_t shown) {
    const auto count = static_cast<std::int32_t>(r_.runnerCount);
    if (shown < 0) {
        for (RunnerSprite& lead : leadHorses_) {
            lead.drawParadeWalker(r_.cameraPos);
            lead.position += 4;
        }
    } else if (shown < count) {
        RunnerSprite& walker = leadHorses_[0];
        const bool canters = r_.cantersInParade[shown] != 0;
        if (canters) {
            walker.drawParadeCanterer(r_.cameraPos);
        } else {
            walker.drawParadeWalker(r_.cameraPos);
        }
        walker.position += canters ? 20 : 4;
        const std::int32_t clip = runnerJockeyCallClip(static_cast<std::uint32_t>(shown));
        if (clip != -1 && randomBelow(20) == 0) playOnFreeVoiceChannel(clip + 20 * randomBelow(6));
    }
}

// Once the commentary is idle: the race's line and the featured line, then each runner's two
// lines, the next runner once both are said and its time is up, and the closing line after the
// last.
void RaceViewer::callNextParadeLine(ParadeProgress& parade) {
    const auto count = static_cast<std::int32_t>(r_.runnerCount);
    if (!director_.flag(CommentaryFlag::ParadeRace)) {
        director_.event(kCallParadeRace);
    } else if (!director_.flag(CommentaryFlag::ParadeFeatured)) {
        director_.event(kCallParadeFeatured);
    } else if (parade.shown < 0) {
        parade.shown = 0;
    } else if (parade.shown < count) {
        const auto runner = static_cast<std::uint32_t>(parade.shown);
        if (!director_.flag(CommentaryFlag::ParadeFirstLines + runner)) {
            director_.event(kCallParadeFirstLine + parade.shown);
        } else if (!director_.flag(CommentaryFlag::ParadeSecondLines + runner)) {
            director_.event(kCallParadeSecondLine + parade.shown);
        } else if (currentTickCount() >= parade.stayUntil) {
            if (parade.shown == count - 1) parade.lastPosition = leadHorses_[0].position;
            ++parade.shown;
        }
    } else {
        director_.event(kCallParadeClose);
    }
}

// The sound fades out; the commentary's said-once flags are kept as the parade left them
// (paradeFlag) and cleared for the race, whose commentary starts afresh.
void RaceViewer::closeParade() {
    resetCommentaryWindow(commentary_);
    fadeOutAllChannels();
    stopMusic();
    plat::backend().log("race scene parade end");
    paradeFlags_.add(director_.flags());
    director_.clearFlags();
}

void RaceViewer::drawCloseUpView(std::uint32_t runner, std::int32_t scroll) {
    using namespace race_pictures;
    // The camera runs beside the winner: the track and the rail stream past, the far stands
    // slowly; then it tilts up to the cheering stands and the winner leaves the view below.
    const std::int32_t pan = kCloseUpGroundRows - kViewHeight;
    const std::int32_t top = -pan + std::clamp(scroll, 0, 512) * pan / 512;
    const std::uint8_t* ground = memoryBlockPointer(WindowMem, kCloseUpGround);
    const std::int32_t drawn = frameCount_ / 2;
    const bool right = r_.courseFlagA != 0;
    const auto band = [&](std::int32_t from, std::int32_t to, std::int32_t speed) {
        const std::int32_t y0 = std::max(top + from, 0), y1 = std::min(top + to, kViewHeight);
        if (y0 >= y1) return;
        std::int32_t shift = (drawn * speed) % kViewWidth;
        if (!right) shift = (kViewWidth - shift) % kViewWidth;
        const std::uint8_t* rows = ground + static_cast<std::size_t>(y0 - top) * kViewWidth;
        blitOpaque(mainCanvas_, 0, y0, kViewWidth - shift, y1 - y0, rows + shift, kViewWidth);
        if (shift > 0) blitOpaque(mainCanvas_, kViewWidth - shift, y0, shift, y1 - y0, rows, kViewWidth);
    };
    selectColourTable(1);
    band(0, kCloseUpStreamRow, 2);
    band(kCloseUpStreamRow, kCloseUpGroundRows, 16);
    selectColourTable(0);
    // The winner gallops in from behind the camera's side and settles a little before the centre.
    const std::int32_t rise = r_.runnerPos[std::min<std::uint32_t>(runner, 15)];
    std::int32_t x = rise < 400 ? -kCloseUpWidth + rise * (272 + kCloseUpWidth) / 400 : 272 + (rise - 400) / 2;
    if (!right) x = kViewWidth - kCloseUpWidth - x;
    r_.sprites[std::min<std::uint32_t>(runner, 15)].drawCloseUpRunner(x, top + kCloseUpHoofRow);
    drawWeatherParticles(0, 0, 1);
    presentView();
    restartLoops();
}

void RaceViewer::showWinnerCloseUp(std::uint32_t runner) {
    plat::backend().log("race scene close-up");
    const std::uint32_t i = std::min<std::uint32_t>(runner, 15);
    PackFile pack;
    openRaceGraphics(pack);
    loadWinnerGraphics(pack, i);
    pack.closePackFile();
    setScenePhase(kPhaseCloseUp);
    RunnerSprite& s = r_.sprites[i];
    s.position = 0;
    s.laneValue = 60;
    s.moved = 1;
    s.selectRunnerSprites(kSpriteCloseUp);
    r_.runnerPos[i] = 0;
    frameCount_ = 0;
    waitButtonsUp();
    const std::int32_t clip = runnerJockeyWinClip(i);
    const int channel = clip >= 0 ? playOnFreeVoiceChannel(clip) : 8;
    resetCommentaryWindow(commentary_);
    nextFrameTick_ = currentTickCount() + kFrameMs;
    std::int32_t scroll = 0;
    closeUpPasses_ = 0;
    for (;;) {
        beginDraw(*this);
        if ((frameCount_ & 1) == 0) {
            drawLowerPanel();
            drawCloseUpView(i, scroll);
        }
        if (isCommentaryIdle(commentary_)) {
            if (!director_.flag(CommentaryFlag::CloseUpFirst)) {
                setCommentarySubject(commentary_, static_cast<std::int32_t>(i));
                director_.event(kCallCloseUpFirst);
            } else if (!director_.flag(CommentaryFlag::CloseUpSecond)) {
                // The second line answers the jockey's own shout: none without it.
                if (channel == 8) {
                    director_.setFlag(CommentaryFlag::CloseUpSecond);
                } else {
                    setCommentarySubject(commentary_, static_cast<std::int32_t>(i));
                    director_.event(kCallCloseUpSecond);
                }
            }
        }
        commentaryWindowTick(commentary_);
        endDraw(*this);
        const bool cut = waitFrame(kCloseUpFrameMs, true);
        pumpOneMessage();
        ++closeUpPasses_;
        if (cut) break;
        if (r_.runnerPos[i] > 399) scroll += 4;
        if (scroll < 140) r_.runnerPos[i] += 2;
        ++frameCount_;
        if (scroll >= 512) break;
    }
    fadeOutAllChannels();
    plat::backend().log("race scene close-up end");
}

}  // namespace qv
