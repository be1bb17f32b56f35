/*
 * Steps and draws the two home-screen animals as flip-book sprites. A setup call picks the animal,
 * saves the screen pixels beneath its rectangle and rewinds the counters. After that each tick
 * goes through stepSprite, which asks the derived class whether a picture is due, draws it over
 * the saved pixels and lets advance choose the next sequence. Setup must run while the rectangle
 * shows bare background, since whatever is there gets restored behind each picture.
 */
#include "stable/HomeSprites.h"

#include "engine/PictureCache.h"
#include "engine/Random.h"
#include "stable/rules/HomeRules.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Mares.h"

namespace qv {

namespace {

constexpr std::uint32_t kCounterWrap = 0xFFFF;
constexpr std::uint32_t kTiredFatigue = 20;

bool isMareId(std::uint32_t id) { return idBits(id) < kMareCount; }

}  // namespace

bool HomeSprite::stepSprite() {
    frame_ = (frame_ + 1) % kCounterWrap;
    if (!hasSubject()) return true;
    // The counter is raised before this test, so with a period of 4 the first picture after setup
    // comes on the fourth tick, the next on the eighth.
    if (!isFrameDue()) return false;
    const PictureId picture = currentPicture();
    if (picture != shown_) {
        shown_ = picture;
        drawSpriteFrame();
    }
    step_ = (step_ + 1) % kCounterWrap;
    return advance();
}

void HomeSprite::drawSpriteFrame() {
    if (surface() == nullptr) return;
    beginDraw(*this);
    // Pictures are drawn with transparency, so without this the previous pose would show through
    // around the new one.
    restoreSpriteBackground();
    drawCachedPicture(mainPictureCache, shown_, 0, 0, kRasterTransparent, *this);
    endDraw(*this);
}

void HomeSprite::redrawSprite() {
    if (!hasSubject()) return;
    step_ = 0;
    shown_ = currentPicture();
    drawSpriteFrame();
}

void HomeSprite::restoreSpriteBackground() {
    if (surface() == nullptr || background_.empty()) return;
    beginDraw(*this);
    drawPixels(0, 0, rect_.w, rect_.h, kRasterCopy, background_.data());
    endDraw(*this);
}

void HomeSprite::bindSprite(plat::WindowHandle screenWindow, TextCanvas* window, const Rect& rect) {
    attachCanvas(screenWindow, window);
    setCanvasArea(rect);
    rect_ = rect;
    background_.assign(static_cast<std::size_t>(rect.w) * rect.h, 0);
    if (surface() != nullptr) readPixels(0, 0, rect.w, rect.h, background_.data());
}

void StableHorseSprite::setupStableHorse(plat::WindowHandle screenWindow, TextCanvas* window, const Rect& rect,
                                         std::uint32_t horse) {
    horse_ = horse;
    bindSprite(screenWindow, window, rect);
    frame_ = 0;
    step_ = 0;
    state_ = 0;
    shown_ = PictureId{};
    if (isValidHorseId(horse)) {
        tired_ = horseFatigue(horse) > kTiredFatigue;
        mood_ = chooseStableMood(horse);
        coat_ = horseCoatGroup(horse);
    } else {
        tired_ = true;
        mood_ = 14;
        coat_ = 0;
    }
}

void StableHorseSprite::startFoodReaction() {
    state_ = foodReactionState(likesFood(horse_), tired_);
    // The old step may lie beyond the end of the reaction's sequence, so the new state has to
    // start at its first entry.
    step_ = 0;
}

PictureId StableHorseSprite::currentPicture() const {
    const SpriteAnimation& a = stableAnimation(state_);
    return a.base + a.stride * static_cast<std::int32_t>(coat_) + a.sequence[step_];
}

// State 14 is never due, and the test comes first so that no animation is looked up for it.
bool StableHorseSprite::isFrameDue() const { return state_ < 14 && frame_ % stableAnimation(state_).period == 0; }

bool StableHorseSprite::hasSubject() const { return isValidHorseId(horse_); }

bool StableHorseSprite::advance() {
    if (stableAnimation(state_).sequence[step_ + 1] != kSequenceEnd) return false;
    // A finished movement leads to the pause, a finished pause to a movement chosen by the mood.
    state_ = state_ == kPauseState ? nextStableState(mood_) : kPauseState;
    step_ = 0;
    return true;
}

void MareFoalSprite::setupFarmMare(plat::WindowHandle screenWindow, TextCanvas* window, const Rect& rect,
                                   std::uint32_t mare) {
    mare_ = mare;
    bindSprite(screenWindow, window, rect);
    frame_ = 0;
    step_ = 0;
    coat_ = isMareId(mare) ? mareCoatGroup(mare) : 0;
}

PictureId MareFoalSprite::currentPicture() const {
    const SpriteAnimation& a = farmAnimation(state_);
    return a.base + a.stride * static_cast<std::int32_t>(coat_) + a.sequence[step_];
}

bool MareFoalSprite::isFrameDue() const { return frame_ % farmAnimation(state_).period == 0; }

bool MareFoalSprite::hasSubject() const { return isMareId(mare_); }

bool MareFoalSprite::advance() {
    if (farmAnimation(state_).sequence[step_ + 1] != kSequenceEnd) return false;
    state_ = chancePercent(60) != 0 ? 1 : 0;
    step_ = 0;
    return true;
}

}  // namespace qv
