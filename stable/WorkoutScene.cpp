/*
 * Plays gallops as a side view: palette-indexed horse frames are laid over a scrolling course in
 * memory, and the result is copied to the window. runWorkouts and runFoalTrial handle seed,
 * palette and window around the runs. Each run starts with a setup call that fills run_, and
 * paint, the frame loop and the time panel all read that one state, so setup must come first. The
 * loop advances, waits, draws and scrolls until the run ends or the right button cuts it short.
 */
#include "stable/WorkoutScene.h"

#include <algorithm>
#include <cstring>

#include "MessageIds.h"
#include "PictureIds.h"
#include "engine/Application.h"
#include "engine/GroupPictureFile.h"
#include "engine/PackFile.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/SoundManager.h"
#include "game/Services.h"
#include "platform/SjisLiteral.h"
#include "stable/Services.h"
#include "stable/rules/WorkoutColours.h"
#include "stable/rules/WorkoutPictures.h"
#include "ui/DrawingFunctions.h"
#include "ui/InputWaits.h"
#include "ui/MessageWindow.h"
#include "ui/views/GameMessageReader.h"
#include "world/EnumerationNames.h"
#include "world/HorseRecords.h"
#include "world/PlayerRecord.h"
#include "world/Ponies.h"
#include "world/StableSlots.h"
#include "world/Trainers.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr std::uint16_t kSceneId = 240;
constexpr Rect kView{16, 16, 768, 288};
constexpr Rect kViewFrame{14, 14, 772, 292};
constexpr Rect kInfoPanel{296, 304, 488, 80};
constexpr int kWorkoutPanelTheme = 4;
constexpr int kFrameWidth = kWorkoutFrameWidth;
constexpr int kFrameHeight = kWorkoutSceneFrameHeight;
constexpr int kWorkoutBodyTop = kFrameHeight - kWorkoutBodyHeight;
constexpr std::size_t kFrameBytes = kWorkoutSceneFrameBytes;
constexpr int kRepeatWidth = 768;
constexpr int kLayerScale = 8;
constexpr std::uint32_t kFrameMs = 33;

// The workout's sprite and scenery colours; the game's own table comes back afterwards.
void setWorkoutPalette() { setPalette(workoutColourTable().data(), mainWindowHandle()); }

// The course background at a scroll position: the mirrored layer of repeat width 768.
int layerOffset(std::int32_t scroll) {
    // Each scroll step moves the course 8 pixels to the right: scroll 0 gives 768 % 768 = 0, and
    // scroll 10 gives 688, so column 0 of the picture appears at x = 80. The outer remainder also
    // brings a negative scroll back into 0 to 767.
    return (kRepeatWidth - (kLayerScale * scroll) % kRepeatWidth) % kRepeatWidth;
}

}  // namespace

// Bodies are read and marked in their own buffer, then copied into the taller scene frames. The
// rows above the body are not written, so the caller clears them beforehand, as loadFrames does.
std::uint32_t loadWorkoutFrames(std::uint32_t baseIndex, std::uint8_t* frames) {
    PackFile pack;
    if (!pack.openWholePackFile("RACEGRP.QVL")) return 0;
    std::vector<std::uint8_t> bodies(kWorkoutBodyBytes, 0);
    // Coat groups above 4 share the body entry of group 4.
    const int coat = static_cast<int>(std::min<std::uint32_t>(coatGroup(baseHorseCoatColour(baseIndex)), 4));
    pack.readPackEntry(kWorkoutFirstBodyEntry + coat, bodies.data(), bodies.size());
    std::uint32_t legs = 0;
    // One bit for each marked leg, leg 0 lowest: markings on legs 0 and 2 give 1 + 4 = 5.
    for (std::uint32_t leg = 0; leg < 4; ++leg) legs |= (baseHorseLegMarking(baseIndex, leg) != 0 ? 1u : 0u) << leg;
    const std::uint32_t face = baseHorseFaceMarking(baseIndex);
    if (face != 0 || legs != 0) {
        // Without the markings entry the horse runs unmarked.
        std::vector<std::uint8_t> markings(kWorkoutMarkingBytes, 0);
        if (pack.readPackEntry(kWorkoutMarkingEntry, markings.data(), markings.size()) == markings.size()) {
            stampWorkoutMarkings(bodies.data(), markings.data(), face, legs);
        }
    }
    for (int f = 0; f < kWorkoutFrames; ++f) {
        for (int y = 0; y < kWorkoutBodyHeight; ++y) {
            std::memcpy(
                frames + f * kWorkoutSceneFrameBytes + static_cast<std::size_t>(y + kWorkoutBodyTop) * kFrameWidth,
                bodies.data() + f * kWorkoutBodyFrameBytes + static_cast<std::size_t>(y) * kFrameWidth, kFrameWidth);
        }
    }
    return 1;
}

std::uint32_t loadWorkoutBackdrop(std::uint8_t* buffer) {
    PackFile pack;
    if (!pack.openWholePackFile("RACEGRP.QVL")) return 0;
    pack.readPackEntry(kWorkoutCourseEntry, buffer, kWorkoutBackdropBytes);
    return 1;
}

WorkoutSceneWindow::WorkoutSceneWindow()
    : background_(static_cast<std::size_t>(kView.w) * kView.h, 0),
      view_(static_cast<std::size_t>(kView.w) * kView.h, 0) {
    for (auto& f : frames_) f.assign(kFrameBytes * 5, 0);
}

WorkoutSceneWindow::~WorkoutSceneWindow() {
    if (isWindowOpen()) hidePopup();
}

void WorkoutSceneWindow::onEvent(EventRecord& event) {
    if (event.type == kEventRightButton) requestModalExit();
}

void WorkoutSceneWindow::showWorkoutScene() {
    if (isWindowOpen()) return;
    placePopup(mainWindowHandle(), kSceneId, 0, 0, 800, 512);
    // A missing course picture leaves the plain ground colour: the run still shows.
    std::fill(background_.begin(), background_.end(), nearestWorkoutColour(0x2A8A));
    loadWorkoutBackdrop(background_.data());
    beginDraw(*this);
    showPopup();
    endDraw(*this);
}

// Rebuilds the whole of view_, wiping the horses of the previous frame, so it must run before any
// horse is laid in. background_ holds colour table indices, view_ the finished colours.
void WorkoutSceneWindow::drawCourse(std::int32_t scroll) {
    const auto& colours = workoutColourTable();
    const int offset = layerOffset(scroll);
    for (int y = 0; y < kView.h; ++y) {
        const std::uint8_t* row = background_.data() + static_cast<std::size_t>(y) * kView.w;
        Colour* out = view_.data() + static_cast<std::size_t>(y) * kView.w;
        for (int x = 0; x < kView.w; ++x) out[x] = colours[row[(x + offset) % kRepeatWidth]];
    }
}

void WorkoutSceneWindow::paintFrameAndPanel() {
    mainWindowGroup.drawGroupPicture(pic::mainwin::WorkoutBackdrop, 0, 0, kRasterCopy, *this);
    drawPanelRect(*this, kViewFrame, kWorkoutPanelTheme);
    drawPanelRect(*this, kInfoPanel, kWorkoutPanelTheme);
}

// Callers wrap this in beginDraw and endDraw. Painting again also wipes the names and times of an
// earlier run from the panel, and run_.foal decides which column heads appear.
void WorkoutSceneWindow::paint() {
    paintFrameAndPanel();
    drawCourse(0);
    drawPixels(kView.x, kView.y, kView.w, kView.h, kRasterCopy, view_.data());
    setTextColour(4, kNearBlack, 0);
    printText(304, 312, "タイム"_sj.c_str(), kNoTextLimit);
    if (run_.foal) {
        printText(632, 312, "１Ｆ"_sj.c_str(), kNoTextLimit);
        return;
    }
    printText(632, 312, "５Ｆ"_sj.c_str(), kNoTextLimit);
    printText(688, 312, "３Ｆ"_sj.c_str(), kNoTextLimit);
    printText(744, 312, "１Ｆ"_sj.c_str(), kNoTextLimit);
    // The rows at 336 and 360 are where drawWorkoutNames and drawRunnerTimes put runners 0 and 1.
    // The gap in the brackets starts at 520 + 40 = 560, the x at which the intensity is printed.
    printAt(520, 336, "(%s・      )"_sj.c_str(), "内"_sj.c_str());
    printAt(520, 360, "(%s・      )"_sj.c_str(), "外"_sj.c_str());
}

void WorkoutSceneWindow::loadFrames(std::uint32_t runner, std::uint32_t baseIndex) {
    std::vector<std::uint8_t>& frames = frames_[runner];
    // Cleared first because the loader leaves the buffer alone when the pack cannot be opened;
    // without this the horse of an earlier run would gallop again. Zero pixels are transparent, so
    // no horse is seen then.
    std::fill(frames.begin(), frames.end(), 0);
    loadWorkoutFrames(baseIndex, frames.data());
}

void WorkoutSceneWindow::makeNamePlate(std::uint32_t runner, const char* name) {
    // Eight pixels a byte plus 8 to spare, at most 160: a 10-byte name gives 88, and from 19 bytes
    // on the cap holds.
    const int width = std::min(8 * static_cast<int>(std::strlen(name)) + 8, 160);
    plateWidth_[runner] = width;
    beginDraw(*this);
    fillRect(16, 16, width, 24, 0, kRasterCopy, kWhite);
    fillRect(16, 16, width, 24, 1, kRasterCopy, 0);
    setTextColour(4, 0, kWhite);
    printText(20, 20, name, kNoTextLimit);
    plates_[runner].assign(static_cast<std::size_t>(width) * 24, 0);
    readPixels(16, 16, width, 24, plates_[runner].data());
    endDraw(*this);
}

void WorkoutSceneWindow::drawWorkoutNames() {
    beginDraw(*this);
    for (std::uint32_t i = 0; i < run_.runnerCount; ++i) {
        const std::uint32_t horse = run_.records[i].horse;
        const int y = 336 + 24 * static_cast<int>(i);
        setTextColour(4, isPlayersHorse(horse) ? kPlayersRed : kNearBlack, 0);
        // A partner that nobody could be is shown and named by no one.
        if (!isValidHorseId(horse)) continue;
        drawTextAt(*this, 304, y, horseName(horse), 18);
        printText(560, y, workoutIntensityName(run_.records[i].intensity), kNoTextLimit);
    }
    endDraw(*this);
}

void WorkoutSceneWindow::drawRunnerTimes() {
    beginDraw(*this);
    if (run_.foal) {
        // Times are kept in tenths: sections of 118 and 121 add up to 239 and print as 23.9.
        const std::uint32_t t = run_.runners[0].section[0] + run_.runners[0].section[1];
        setTextColour(4, 0, 0);
        printAt(632, 336, "%d.%d", t / 10, t % 10);
    } else {
        // These times come from the records, not from the animation, so a run cut short by the
        // right button still shows them in full.
        for (std::uint32_t i = 0; i < run_.runnerCount; ++i) {
            const TrainingRecord& r = run_.records[i];
            if (!isValidHorseId(r.horse)) continue;
            const int y = 336 + 24 * static_cast<int>(i);
            setTextColour(4, isPlayersHorse(r.horse) ? kPlayersRed : 0, 0);
            printAt(632, y, "%d.%d", r.time5F / 10, r.time5F % 10);
            printAt(688, y, "%d.%d", r.time3F / 10, r.time3F % 10);
            printAt(744, y, "%d.%d", r.time1F / 10, r.time1F % 10);
        }
    }
    endDraw(*this);
}

void WorkoutSceneWindow::drawWorkoutFrame() {
    // In section 11 the course stands still at kWorkoutRunOutScroll, whatever run_.scroll holds.
    drawCourse(run_.section == 11 ? kWorkoutRunOutScroll : run_.scroll);
    const auto& colours = workoutColourTable();
    Screen* screen = screenOfWindow(mainWindowHandle());
    const Point mouse = screen != nullptr ? screen->screenMousePosition() : Point{-1, -1};
    int plateRunner = -1;
    for (std::uint32_t i = 0; i < run_.runnerCount; ++i) {
        const WorkoutRunner& r = run_.runners[i];
        if (!isValidHorseId(r.horse) && !run_.foal) continue;
        const std::uint8_t* frame = frames_[i].data() + r.frame * kFrameBytes;
        const int top = r.y + 100;
        for (int y = 0; y < kFrameHeight; ++y) {
            const int vy = top + y;
            // Rows and pixels outside the view are left out, so a horse can be partly off the
            // edge; writing them would land in another row or outside view_.
            if (vy < 0 || vy >= kView.h) continue;
            for (int x = 0; x < kFrameWidth; ++x) {
                const int vx = r.x + x;
                const std::uint8_t p = frame[y * kFrameWidth + x];
                if (p != 0 && vx >= 0 && vx < kView.w) view_[static_cast<std::size_t>(vy) * kView.w + vx] = colours[p];
            }
        }
        // The pointer over a pixel of the horse picks its plate.
        const int dx = mouse.x - kView.x - r.x;
        const int dy = mouse.y - kView.y - top;
        // Only a non-zero pixel counts, so the transparent parts of a frame do not bring up the
        // plate.
        if (namePlates_ && dx >= 0 && dx < kFrameWidth && dy >= 0 && dy < kFrameHeight &&
            frame[std::min(dy * kFrameWidth + dx, static_cast<int>(kFrameBytes) - 1)] != 0) {
            // Where both horses lie under the pointer the later runner wins, which is also the one
            // drawn on top.
            if (plateRunner != 1) plateRunner = static_cast<int>(i);
        }
    }
    beginDraw(*this);
    drawPixels(kView.x, kView.y, kView.w, kView.h, kRasterCopy, view_.data());
    if (plateRunner >= 0) {
        const WorkoutRunner& r = run_.runners[plateRunner];
        // The plate starts at r.y + 76 and is 24 rows high, so it ends just where the frame
        // begins, at r.y + 100. It goes straight to the window and never enters view_.
        drawPixels(fitSpan(r.x, plateWidth_[plateRunner], kView.w) + kView.x, r.y + 76 + kView.y,
                   plateWidth_[plateRunner], 24, kRasterCopy, plates_[plateRunner].data());
    }
    endDraw(*this);
    ++framesShown_;
}

// Returns false when the right button is found down during the wait, and true when the time is up.
// The release is awaited so that the same press is not still held in the steps that follow.
bool WorkoutSceneWindow::waitWorkoutFrame(std::uint32_t ms) {
    Screen* screen = screenOfWindow(mainWindowHandle());
    while (currentTickCount() < frameMark_ + ms) {
        pumpOneMessage();
        screen = screenOfWindow(mainWindowHandle());
        if (screen != nullptr && screen->isRightButtonDown() != 0) {
            waitRelease(mainWindowHandle());
            return false;
        }
    }
    // The mark is set ahead by ms and the next wait adds ms again: a wait ending at tick 1000 with
    // ms = 33 sets 1033, and the next one ends at 1066.
    frameMark_ = currentTickCount() + ms;
    return true;
}

void WorkoutSceneWindow::runFrameLoop() {
    // A mark of 0 lies far in the past, so the first frame does not wait on the mark of an earlier
    // run.
    frameMark_ = 0;
    framesShown_ = 0;
    for (;;) {
        advanceWorkoutRun(run_);
        if (!waitWorkoutFrame(kFrameMs)) break;
        drawWorkoutFrame();
        if (hasWorkoutRunEnded(run_)) break;
        scrollWorkoutRun(run_);
    }
}

void WorkoutSceneWindow::runWorkoutScene(const TrainingRecord& record, const TrainingRecord& partner) {
    setupWorkoutRun(run_, record, partner);
    namePlates_ = true;
    for (std::uint32_t i = 0; i < run_.runnerCount; ++i) {
        const std::uint32_t horse = run_.records[i].horse;
        loadFrames(i, horseBaseIndex(horse));
        makeNamePlate(i, horseName(horse));
    }
    // The plates were made in the view's corner: the view is drawn again over them.
    beginDraw(*this);
    paint();
    endDraw(*this);
    drawWorkoutNames();
    playEffect(run_.runnerCount == 1 ? 37 : 38, 0, 0, 1);
    runFrameLoop();
    stopEffect(0, 0, 1);
    drawRunnerTimes();
    // Effects for all runners go in before any comment is chosen, so when both horses are the
    // player's, the first comment already comes after both effects. Other horses get neither
    // effect nor comment.
    for (std::uint32_t i = 0; i < run_.runnerCount; ++i) {
        const TrainingRecord& r = run_.records[i];
        if (isPlayersHorse(r.horse)) applyWorkoutEffect(r.horse, r.effort);
    }
    for (std::uint32_t i = 0; i < run_.runnerCount; ++i) {
        const std::uint32_t horse = run_.records[i].horse;
        if (!isPlayersHorse(horse)) continue;
        const std::uint32_t trainer = horseTrainer(horse);
        setMessageHorse(horse, 0);
        setMessageTrainer(trainer, 0);
        const WorkoutComment c = workoutComment(horse);
        openMessageWindow(trainerFaceId(trainer), nullptr, mainWindowHandle());
        printMessage(messageText(c.first).c_str(), ClearFirst::Yes, WaitClick::Yes);
        if (c.second != kNoMessage) {
            char text[600];
            if (c.second == msg::WorkoutWeightFine) {
                printMessage(messageText(c.second).c_str(), ClearFirst::Yes, WaitClick::Yes);
            } else {
                formatString(text, messageText(c.second).c_str(), c.connective);
                printMessage(text, ClearFirst::Yes, WaitClick::Yes);
            }
        }
        closeMessageWindow();
    }
}

void WorkoutSceneWindow::runFoalTrialScene(std::uint32_t pony) {
    setupFoalTrialRun(run_, pony);
    // No plate is made for the foal, so pointing must stay off, or drawWorkoutFrame would copy a
    // plate that was not prepared for this run.
    namePlates_ = false;
    loadFrames(0, ponyBaseIndex(pony));
    beginDraw(*this);
    paint();
    setTextColour(4, kNearBlack, 0);
    drawTextAt(*this, 304, 336, ponyDisplayName(pony), 18);
    endDraw(*this);
    playEffect(37, 0, 0, 1);
    runFrameLoop();
    stopEffect(0, 0, 1);
    drawRunnerTimes();
    waitForClick(mainWindowHandle());
}

// The list ends at the first row that is not a stable slot; count does not bound the loop, it only
// sets the seed and decides on repainting. The old seed is put back at the end, so draws made
// during the scene do not move the game's own random sequence.
void runWorkouts(std::uint32_t count, const std::uint16_t* rows) {
    const std::uint32_t savedSeed = randomSeed();
    setRandomSeed(count);
    WorkoutSceneWindow scene;
    TrainingRecord partner;
    emptySceneHook();
    setWorkoutPalette();
    scene.showWorkoutScene();
    for (std::uint32_t i = 0; isStableSlot(rows[i]); ++i) {
        TrainingRecord& r = trainingRecord(rows[i]);
        // done is set after each run, so a slot listed twice runs once.
        if (r.done != 0) continue;
        computeWorkoutTimes(r);
        if (r.kind == 1) {
            // The partner is prepared from r only after r's times have been computed, and then
            // gets times of its own.
            preparePartnerRecord(partner, r.partner, r);
            computeWorkoutTimes(partner);
        }
        scene.runWorkoutScene(r, partner);
        // Another row follows, so this run's names and times are wiped. After the last row they
        // stay up behind the closing message.
        if (count > 1 && isStableSlot(rows[i + 1])) {
            beginDraw(scene);
            scene.paint();
            endDraw(scene);
        }
        r.done = 1;
    }
    showMessageOnce(currentSecretaryPortrait(), messageText(msg::WorkoutsDone).c_str(), mainWindowHandle());
    scene.hidePopup();
    setPlayerWeeklyFlag(1);
    setStandardPalette();
    setRandomSeed(savedSeed);
}

void runFoalTrial(std::uint32_t pony) {
    // The seed stays the pony's afterwards, as the trial has always done.
    setRandomSeed(pony);
    WorkoutSceneWindow scene;
    emptySceneHook();
    setWorkoutPalette();
    scene.showWorkoutScene();
    scene.runFoalTrialScene(pony);
    scene.hidePopup();
    setStandardPalette();
}

}  // namespace qv
