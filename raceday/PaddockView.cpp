// The paddock of the race-day views: the runners walk in one after another, each with its
// weight, body weight change, jockey, odds and popularity; a click on a runner asks its
// trainer (or the secretary) for a word on it, and a marker pinned on a runner picks it out in
// the race scene. The rules (layout, texts, the walk, the comment's choice) are
// raceday/rules/PaddockRules.h; here they are drawn, animated and clicked.
#include <algorithm>
#include <cstring>

#include "PictureIds.h"
#include "engine/Application.h"
#include "engine/CursorManager.h"
#include "engine/Fonts.h"
#include "engine/Format.h"
#include "engine/GroupPictureFile.h"
#include "engine/PictureCache.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/SoundManager.h"
#include "engine/SurfacePrimitives.h"
#include "game/Services.h"
#include "platform/Platform.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceNames.h"
#include "programme/world/RaceTracks.h"
#include "race/rules/RaceConditions.h"
#include "race/rules/RunnerTable.h"
#include "raceday/PaddockPictures.h"
#include "raceday/RaceDayViews.h"
#include "raceday/RunnerMarks.h"
#include "raceday/rules/BettingPools.h"
#include "raceday/rules/BracketColours.h"
#include "raceday/rules/PaddockRules.h"
#include "raceday/world/RaceCard.h"
#include "ui/Button.h"
#include "ui/InputWaits.h"
#include "ui/MessageWindow.h"
#include "ui/views/GameMessageReader.h"
#include "versus/Services.h"
#include "world/EnumerationNames.h"
#include "world/HorseId.h"
#include "world/HorseRecords.h"
#include "world/Jockeys.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"
#include "world/Trainers.h"

namespace qv {

using namespace plat::literals;

namespace {

// Button ids are the base plus the runner's index: runner index 2 gets 1026 here and 1042 for its
// marker. The bases lie 16 apart, so the two ranges stay separate for fields of up to 16 runners.
constexpr std::uint16_t kRunnerButtonBase = 1024;
constexpr std::uint16_t kMarkerButtonBase = 1040;
constexpr Colour kPlayersInk = 0x4805;
constexpr int kBackdropWidth = 800;
// The scene: the backdrop's area, of which the rows above the details panel show.
constexpr Rect kSceneArea{16, 104, 368, 176};
// The details panel is drawn from row 264, which is 104 + 160, so drawing 160 of the 176 composed
// rows ends the scene exactly where the panel begins.
constexpr int kSceneRows = 160;
// Window coordinates, like the marker's below; composeScene takes off the scene's corner, so the
// horse frame lands at (144, 46) in the scene buffer and the icon at (199, 26), ending just above
// the frame.
constexpr Point kHorseAt{160, 150};
constexpr Point kMarkerAt{215, 130};
constexpr std::uint32_t kTourStepMs = 6000;
constexpr std::uint32_t kStepMs = 50;
constexpr int kWaitingCursor = 2;

// The values must stay consecutive: stopPaddockSounds walks from the tour channel to the last
// voice channel, and the ambience walks the voice channels the same way.
enum : int {
    kTourChannel = 0,
    kCrowdChannel = 1,
    kCheerChannel = 2,
    kFirstVoiceChannel = 3,
    kLastVoiceChannel = 4,
};
constexpr EffectNumber kCrowdLoop = 29;
constexpr EffectNumber kTourLoop = 36;
constexpr EffectNumber kCrowdStir = 44;

// The buttons, the list, the tour and the click ranges all take their count from here, so they
// agree on the field and stay within kMaxRunners. It can be 0, which the tour checks before it
// divides by it.
std::uint32_t paddockFieldSize() { return std::min(raceRunnerCount(), kMaxRunners); }
std::uint32_t horseOfRunner(std::uint32_t i) { return programmeRunnerTable().runnerHorse(i); }

bool isAttendingCurrentRace() { return attendedArea() == raceCardKind() && isRaceCardRaceFollowed() != 0; }

void stopPaddockSounds() {
    for (int c = kTourChannel; c <= kLastVoiceChannel; ++c) stopEffect(c, 0, 1);
}

void logPaddock(const char* what, std::uint32_t n) {
    if (!plat::hasBackend()) return;
    char line[64];
    formatString(line, "paddock %s %d", what, n);
    plat::backend().log(line);
}

// Text is printed transparently, so whatever lies beneath must have been repainted first or the
// old words show through. The ink stays set on the canvas afterwards.
void paddockPrint(TextCanvas& c, int x, int y, const char* text, Colour colour = kNearBlack) {
    c.setTextColour(kRasterTransparent, colour, 0);
    c.printText(x, y, text, kNoTextLimit);
}

}  // namespace

// The buffers get their full size once and are refilled in place: frames_ holds 20 frames of
// 11,648 bytes, backdrop_ a strip 800 wide and 176 high, scene_ the 368 x 176 pixels put together
// for each redraw.
PaddockView::PaddockView()
    : frames_(kPaddockFrameBytes * kPaddockFrames, 0),
      markerIcons_(kMarkerIconBytes, 0),
      backdrop_(static_cast<std::size_t>(kBackdropWidth) * kSceneArea.h, 0),
      scene_(static_cast<std::size_t>(kSceneArea.w) * kSceneArea.h, 0) {}

// The buttons are created with new and owned by this view, so a view destroyed without hide still
// has to delete them.
PaddockView::~PaddockView() { removePaddockButtons(); }

void PaddockView::show() {
    setPalette(paddockColourTable().data(), mainWindowHandle());
    RaceDayView::show();
}

// The check makes a second call do nothing. The window goes away before its buttons are deleted,
// and the palette set by show is put back last.
void PaddockView::hide() {
    if (!isWindowOpen()) return;
    stopPaddockSounds();
    RaceDayView::hide();
    removePaddockButtons();
    setStandardPalette();
}

void PaddockView::prepareView() { openPaddockView(); }

void PaddockView::openPaddockView() {
    setViewBusy(0);
    walk_ = PaddockWalk{};
    walk_.setFrame(0);
    // A backdrop that cannot be had leaves the paddock's grass.
    std::fill(backdrop_.begin(), backdrop_.end(), Colour{0x1A66});
    // The size is given in bytes, not pixels, hence the factor sizeof(Colour).
    copyCachedPicture(mainPictureCache, pic::PaddockWalkStrip, backdrop_.data(), backdrop_.size() * sizeof(Colour));
    // This loads the runner's frames without drawing; the details and the scene appear when
    // paintContents runs.
    selectPaddockRunner(0);
    manual_ = false;
    // 0 means the tour has not begun; the first tick that gets through onTick starts its sound and
    // its clock.
    tourStart_ = 0;
    // loadPaddockMarkerIcons leaves the buffer alone when its file cannot be opened. Index 0 is
    // transparent, so the cleared buffer then draws no icon instead of the pixels of an earlier
    // load.
    std::fill(markerIcons_.begin(), markerIcons_.end(), 0);
    loadPaddockMarkerIcons(markerIcons_.data());
    createPaddockButtons();
}

// An index outside the field falls back to runner 0, also when the field is empty. The frames are
// reloaded on each call, so frames_ belongs to shown_ whenever the scene is composed.
void PaddockView::selectPaddockRunner(std::uint32_t runner) {
    shown_ = runner < paddockFieldSize() ? runner : 0;
    loadPaddockFrames(shown_, frames_.data());
    logPaddock("runner", shown_ + 1);
}

// The walk starts over for the new horse before the first redraw. Details and scene are painted
// between one beginDraw and endDraw; the title and the list do not depend on the runner shown and
// stay as they are.
void PaddockView::showPaddockRunner(std::uint32_t runner) {
    walk_.scroll = 0;
    walk_.setFrame(0);
    selectPaddockRunner(runner);
    beginDraw(*this);
    drawPaddockRunnerDetails();
    drawPaddockScene();
    endDraw(*this);
}

// --- Buttons ----------------------------------------------------------------------------------

void PaddockView::createPaddockButtons() {
    // Old buttons go first, so that opening the view again does not leave a second set behind as
    // children.
    removePaddockButtons();
    const std::uint32_t n = paddockFieldSize();
    for (std::uint32_t i = 0; i < n; ++i) {
        auto* runner = new CaptionButton(static_cast<std::uint16_t>(kRunnerButtonBase + i),
                                         paddockRunnerButtonRect(i, n), horseNumberMark(i));
        runner->setFillColour(bracketColour(runnerGate(i)));
        runner->setCaptionColours(bracketInk(runnerGate(i)));
        runnerButtons_[i] = runner;
        addChild(runner);
        auto* marker =
            new CaptionButton(static_cast<std::uint16_t>(kMarkerButtonBase + i), paddockMarkerButtonRect(i), "");
        marker->setCaptionColours(kWhite);
        markerButtons_[i] = marker;
        // The button must already be stored in markerButtons_: updateMarkerButton finds it there
        // by index and returns without doing anything when the entry is null.
        updateMarkerButton(i);
        addChild(marker);
    }
}

void PaddockView::removePaddockButtons() {
    for (auto* buttons : {&runnerButtons_, &markerButtons_}) {
        // The loop variable is a reference to the stored pointer, so setting it to null clears the
        // array itself. Later redraws and marker updates then skip the entry, and a repeated call
        // finds nothing to delete. The child is taken out of the view before it is deleted.
        for (CaptionButton*& b : *buttons) {
            if (b == nullptr) continue;
            removeChild(b);
            delete b;
            b = nullptr;
        }
    }
}

void PaddockView::updateMarkerButton(std::uint32_t runner) {
    CaptionButton* b = markerButtons_[runner];
    if (b == nullptr) return;
    // A marker beyond the table is held at the last colour, to keep the lookup inside
    // kMarkerColours. composeScene treats the same value differently and draws no icon for it.
    const std::uint32_t marker = std::min<std::uint32_t>(runnerSide(runner), kMarkerCount - 1);
    b->setCaption(marker == 0 ? "なし"_sj.c_str() : "");
    b->setFillColour(kMarkerColours[marker]);
}

// --- Drawing ----------------------------------------------------------------------------------

void PaddockView::paintBackground() {
    mainWindowGroup.drawGroupPicture(pic::mainwin::PaddockBackdrop, 0, 0, kRasterCopy, *this);
}

void PaddockView::paintContents() {
    drawPaddockRunnerDetails();
    drawPaddockTitle();
    drawPaddockRunnerList();
    drawPaddockScene();
}

void PaddockView::drawPaddockTitle() {
    fillRect(408, 64, 312, 48, kFillSolid, kRasterCopy, kNearBlack);
    setTextColour(kRasterCopy, kWhite, kNearBlack);
    char text[160];
    const std::uint32_t track = raceCardTrack();
    formatString(text, "%s　第%s"_sj.c_str(), trackName(track), raceNumberName(raceCardNumber()));
    printText(416, 72, text, kNoTextLimit);
    formatString(text, "%s：%s"_sj.c_str(), weatherShortName(trackWeather(track, raceCardDay() + 1)),
                 goingName(raceCardGoing()));
    printText(632, 72, text, kNoTextLimit);
    printText(416, 88, raceName(currentRaceId()), kNoTextLimit);
}

void PaddockView::drawPaddockRunnerList() {
    const std::uint32_t n = paddockFieldSize();
    for (std::uint32_t i = 0; i < n; ++i) {
        const int y = paddockRowY(i);
        fillRect(408, y, 312, 24, kFillSolid, kRasterCopy, bracketColour(runnerGate(i)));
        // The line starts at 448 while the coloured row starts at 408, so the 40 pixels of the
        // bracket column are not divided and neighbouring rows of one bracket run together under a
        // single label.
        drawLine(448, y, 720, y, 0xFFFF, kRasterCopy, kBlack);
        const std::uint32_t horse = horseOfRunner(i);
        paddockPrint(*this, 458, y + 4, horseNameWithMark(horse, 1), isPlayersHorse(horse) ? kPlayersInk : kNearBlack);
    }
    std::array<BracketLabel, 8> labels{};
    const std::uint32_t count = paddockBracketLabels(n, labels);
    for (std::uint32_t k = 0; k < count; ++k) {
        char text[8];
        formatString(text, "%y", labels[k].bracket);
        // Labels carry the bracket as printed, counted from 1, while bracketInk takes it from 0 as
        // runnerGate gives it.
        paddockPrint(*this, 414, labels[k].y, text, bracketInk(labels[k].bracket - 1));
    }
    // The buttons are redrawn after the rows, so the row fills cannot cover them. Entries are null
    // before creation and after removal.
    for (std::uint32_t i = 0; i < n; ++i) {
        if (runnerButtons_[i] != nullptr) runnerButtons_[i]->redraw();
        if (markerButtons_[i] != nullptr) markerButtons_[i]->redraw();
    }
}

void PaddockView::drawPaddockRunnerDetails() {
    const std::uint32_t r = shown_;
    const std::uint32_t horse = horseOfRunner(r);
    // The panel picture comes first because it wipes the previous runner's details; all the text
    // that follows is transparent.
    drawCachedPicture(mainPictureCache, pic::PaddockDetailsPanel, 16, 264, kRasterCopy, *this);
    fillRect(24, 272, 32, 32, kFillSolid, kRasterCopy, bracketColour(runnerGate(r)));
    drawLine(24, 272, 55, 272, 0xFFFF, kRasterCopy, kNearBlack);
    char text[96];
    const std::uint32_t bodyWeight = runnerBodyWeight(r);
    formatString(text, "%s%d   %dKg"_sj.c_str(), sexName(runnerSex(r)), runnerAge(r), bodyWeight);
    paddockPrint(*this, 72, 312, text);
    std::int32_t change = 0;
    // When bodyWeightChange reports no result, the place for the change stays empty rather than
    // showing a zero.
    if (bodyWeightChange(horse, bodyWeight, &change)) {
        formatBodyWeightChange(change, text, sizeof text);
        paddockPrint(*this, 168, 312, text);
    }
    paddockPrint(*this, 264, 312, jockeyName(runnerJockey(r)));
    paddockPrint(*this, 72, 336, "単勝オッズ"_sj.c_str());
    formatPaddockOdds(winOdds(r), text, sizeof text);
    paddockPrint(*this, 168, 336, text);
    // Popularity is counted from 0, so the favourite's 0 is printed as 1.
    formatString(text, "（%y番人気）"_sj.c_str(), runnerPopularity(r) + 1);
    paddockPrint(*this, 248, 336, text);
    selectFont(kFontGothic24);
    formatString(text, "%y", r + 1);
    paddockPrint(*this, 28, 276, text, bracketInk(runnerGate(r)));
    // drawRunnerMarks is given no colour, so the ink is set on the canvas beforehand. The large
    // font chosen above stays selected for the marks and must be given back by restoreFont.
    setTextColour(kRasterTransparent, isPlayersHorse(horse) ? kPlayersInk : kNearBlack, 0);
    drawRunnerMarks(*this, horse, 64, 276, 1);
    restoreFont();
}

void PaddockView::composeScene() {
    const auto& colours = paddockColourTable();
    const int w = kSceneArea.w;
    // At scroll 0 the left edge shows backdrop column 432, at scroll 1 column 430: the backdrop
    // slides two pixels to the right per step while the horse stays in place, which makes it walk
    // to the left.
    const int shift = 2 * static_cast<int>(walk_.scroll) - 432;
    for (int y = 0; y < kSceneArea.h; ++y) {
        const Colour* row = backdrop_.data() + static_cast<std::size_t>(y) * kBackdropWidth;
        Colour* out = scene_.data() + static_cast<std::size_t>(y) * w;
        // The remainder is taken twice because x - shift goes negative once scroll passes 216. At
        // scroll 300 the shift is 168, so x = 0 gives -168, then 632, and the strip joins up with
        // its own other end.
        for (int x = 0; x < w; ++x) out[x] = row[((x - shift) % kBackdropWidth + kBackdropWidth) % kBackdropWidth];
    }
    // Each pixel is clipped against the scene, so a picture may hang over the edge. Index 0 leaves
    // the backdrop as it is; other indices are turned into colours through the paddock table.
    const auto stamp = [&](const std::uint8_t* pixels, int px, int py, int pw, int ph) {
        for (int y = 0; y < ph; ++y) {
            const int sy = py + y;
            if (sy < 0 || sy >= kSceneArea.h) continue;
            for (int x = 0; x < pw; ++x) {
                const int sx = px + x;
                const std::uint8_t index = pixels[y * pw + x];
                if (index != 0 && sx >= 0 && sx < w) scene_[static_cast<std::size_t>(sy) * w + sx] = colours[index];
            }
        }
    };
    const std::uint32_t frame = std::min<std::uint32_t>(walk_.frame, kPaddockFrames - 1);
    stamp(frames_.data() + frame * kPaddockFrameBytes, kHorseAt.x - kSceneArea.x, kHorseAt.y - kSceneArea.y,
          kPaddockFrameWidth, kPaddockFrameHeight);
    const std::uint32_t marker = runnerSide(shown_);
    if (marker >= 1 && marker < kMarkerCount) {
        // Marker 0 has no picture, so marker 1 uses the first icon: marker 3 starts at byte 2 x
        // 256 = 512.
        stamp(markerIcons_.data() + (marker - 1) * kMarkerIconSide * kMarkerIconSide, kMarkerAt.x - kSceneArea.x,
              kMarkerAt.y - kSceneArea.y, kMarkerIconSide, kMarkerIconSide);
    }
}

void PaddockView::drawPaddockScene() {
    composeScene();
    // The details panel overlaps the area's last rows: the scene stops above it.
    drawPixels(kSceneArea.x, kSceneArea.y, kSceneArea.w, kSceneRows, kRasterCopy, scene_.data());
}

// The walk moves on by the given tick and just the scene is repainted. Both onTick and the waiting
// loop of showPaddockComment drive it.
void PaddockView::animatePaddock(std::uint32_t t) {
    walk_.step(t);
    beginDraw(*this);
    drawPaddockScene();
    endDraw(*this);
}

// --- Ticks and clicks -------------------------------------------------------------------------

void PaddockView::playPaddockAmbience() {
    // The loop is restarted whenever its channel is silent, so after a click has stopped it the
    // next tick that is let through brings it back.
    if (isEffectPlaying(kCrowdChannel) == 0) playEffect(kCrowdLoop, 0, kCrowdChannel, 1);
    // The chance is rolled on a tick, and just when the channel is free, so a running sound is not
    // cut off. The voice channels below follow the same rule.
    if (isEffectPlaying(kCheerChannel) == 0 && chancePercent(1) != 0) playEffect(kCrowdStir, 0, kCheerChannel, 0);
    for (int c = kFirstVoiceChannel; c <= kLastVoiceChannel; ++c) {
        if (isEffectPlaying(c) != 0 || chancePercent(1) == 0) continue;
        const std::int32_t clip = runnerJockeyCallClip(shown_);
        // The jockey's clip number picks one of 20 in a bank and the random number picks the bank:
        // clip 7 with a draw of 3 plays 67. A negative clip means there is nothing to play.
        if (clip >= 0) playEffect(static_cast<EffectNumber>(clip + 20 * randomBelow(6)), 0, c, 0);
    }
}

void PaddockView::onTick(EventRecord& event) {
    if (!isWindowOpen() || isViewBusy() || isViewBlocked()) return;
    // A box over the paddock holds it still: the pixels saved under it must come back whole.
    const Screen* screen = screenOfWindow(screenWindow);
    if (screen != nullptr && screen->topWindow != this) return;
    const std::uint32_t t = event.tick;
    playPaddockAmbience();
    if (!manual_) {
        if (tourStart_ == 0) {
            playEffect(kTourLoop, 0, kTourChannel, 1);
            // A tick of 0 is stored as 1, since 0 would read as a tour that has not begun.
            tourStart_ = std::max<std::uint32_t>(t, 1);
        }
        // The sum is held at the largest value instead of wrapping to a small one, which the tick
        // would already have passed.
        const std::uint32_t due = tourStart_ > 0xFFFFFFFFu - kTourStepMs ? 0xFFFFFFFFu : tourStart_ + kTourStepMs;
        if (t > due && paddockFieldSize() > 0) {
            showPaddockRunner((shown_ + 1) % paddockFieldSize());
            // The next period counts from the due time, not from the tick that noticed it: started
            // at 1000, a switch seen at 7030 still makes the next one due after 13000, so late
            // ticks do not add up.
            tourStart_ = due;
        }
    }
    animatePaddock(t);
}

void PaddockView::onEvent(EventRecord& event) {
    if (isViewBlocked()) return;
    const std::uint32_t n = paddockFieldSize();
    if (event.type == kEventLeftButton) {
        stopEffect(kCrowdChannel, 0, 1);
        const std::int32_t code = event.code;
        if (code >= kMarkerButtonBase && code < kMarkerButtonBase + static_cast<std::int32_t>(n)) {
            const std::uint32_t r = static_cast<std::uint32_t>(code - kMarkerButtonBase);
            // While the player chooses, onTick returns at its busy check, so neither the tour nor
            // the walk goes on behind the choice.
            setViewBusy(1);
            const std::uint32_t marker = chooseRunnerMarker();
            setViewBusy(0);
            // A result of kMarkerCount or more leaves the runner's marker as it was.
            if (marker < kMarkerCount) {
                setRunnerSide(r, marker);
                updateMarkerButton(r);
                beginDraw(*this);
                markerButtons_[r]->redraw();
                // The icon appears in the scene just for the runner shown; another runner's new
                // marker changes nothing but its button.
                if (r == shown_) drawPaddockScene();
                endDraw(*this);
            }
        } else if (code >= kRunnerButtonBase && code < kRunnerButtonBase + static_cast<std::int32_t>(n)) {
            const std::uint32_t r = static_cast<std::uint32_t>(code - kRunnerButtonBase);
            // A click on a runner ends the tour until openPaddockView clears the flag, so the
            // chosen horse stays on view.
            manual_ = true;
            if (r != shown_) showPaddockRunner(r);
            paddockComment(r);
        }
    } else if (event.type == kEventRightButton) {
        stopEffect(kCrowdChannel, 0, 1);
    }
    // The base class gets the event after the paddock has dealt with it, also when a button was
    // recognised above.
    RaceDayView::onEvent(event);
}

// The facts about horse, race and player are gathered first, choosePaddockComment decides on
// speaker and message from them alone, and this method then finds the face and fills in the text.
void PaddockView::paddockComment(std::uint32_t r) {
    const std::uint32_t horse = horseOfRunner(r);
    setMessageHorse(horse, 0);
    PaddockCommentFacts facts;
    facts.mainTableHorse = isMainHorseId(horse);
    facts.attending = isAttendingCurrentRace();
    // The id is checked before isPlayersHorse looks the horse up.
    facts.playersHorse = isValidHorseId(horse) && isPlayersHorse(horse);
    facts.g1Race = isG1Race(currentRaceId());
    facts.ownerG1Wins = ownerG1Wins(kPlayerOwnerId);
    facts.popularity = runnerPopularity(r) + 1;
    facts.runners = paddockFieldSize();
    facts.mood = runnerPaddockMood(r);
    const PaddockCommentChoice choice = choosePaddockComment(facts);
    // The secretary's face is the default; it is replaced when the choice names the trainer.
    FaceKey face = currentSecretaryPortrait();
    if (choice.speaker == PaddockSpeaker::Trainer) {
        const std::uint32_t trainer = horseTrainer(horse);
        setMessageTrainer(trainer, 0);
        face = trainerFaceId(trainer);
    }
    logPaddock("comment", choice.message.number());
    char text[512];
    // The flags tell which single value the message text takes. The branches exclude each other,
    // so the text must hold one placeholder matching its flag; for the next G1 win, 4 wins so far
    // are printed as 5.
    if (choice.withRegion) {
        formatString(text, messageText(choice.message).c_str(), horseRegionName(horse));
    } else if (choice.withPopularity) {
        formatString(text, messageText(choice.message).c_str(), facts.popularity);
    } else if (choice.withNextG1Win) {
        formatString(text, messageText(choice.message).c_str(), facts.ownerG1Wins + 1);
    } else {
        // The words pass through "%s", so a percent sign in them is printed and not read as a
        // placeholder.
        formatString(text, "%s", messageText(choice.message).c_str());
    }
    showPaddockComment(face, text);
}

void PaddockView::showPaddockComment(FaceKey face, const char* text) {
    // A message window already open is left to whoever opened it, and the new comment is dropped.
    if (gameMessageWindow().isMessageWindowOpen()) return;
    const plat::WindowHandle window = mainWindowHandle();
    openMessageWindow(face, "", window);
    printMessage(text, ClearFirst::Yes, WaitClick::No);
    // The click that led here stopped the crowd in onEvent, and the loop below does not call
    // playPaddockAmbience, so the sound is started again here.
    playEffect(kCrowdLoop, 0, kCrowdChannel, 1);
    const std::int32_t kind = kWaitingCursor;
    const Rect whole{0, 0, 800, 512};
    // The waiting cursor covers the whole window until restoreCursorKind, which has to follow on
    // the way out.
    pushCursorMap(1, &kind, &whole);
    // The paddock keeps walking while the word is read.
    std::uint32_t last = currentTickCount();
    while (isMouseButtonDown(window) == 0) {
        const std::uint32_t now = currentTickCount();
        // The unsigned difference stays right when the tick counter wraps. The scene moves once
        // more than 50 ms have passed; between steps the loop just polls the button.
        if (now - last > kStepMs) {
            animatePaddock(now);
            last = now;
        }
    }
    // The press that ended the reading has to be released before the window closes, so that it
    // does not carry on over the paddock.
    waitRelease(window);
    restoreCursorKind();
    closeMessageWindow();
}

}  // namespace qv
