// The versus mode: its data file, the window with its five screens and their routing, the menu
// loop and the race sub-modes, and the hand-over of every versus race to the race day's run.
#include <cstring>

#include "MessageIds.h"
#include "PictureIds.h"
#include "engine/Application.h"
#include "engine/FatalError.h"
#include "engine/Format.h"
#include "engine/GroupPictureFile.h"
#include "engine/ProcessStart.h"
#include "engine/Random.h"
#include "engine/ShiftJis.h"
#include "engine/TextCanvas.h"
#include "game/Services.h"
#include "game/world/GameState.h"
#include "platform/SjisLiteral.h"
#include "race/rules/LastRaceResult.h"
#include "race/rules/RaceConditions.h"
#include "race/rules/RunnerTable.h"
#include "raceday/Services.h"
#include "ui/DrawingFunctions.h"
#include "ui/InputWaits.h"
#include "ui/MessageWindow.h"
#include "ui/views/GameMessageReader.h"
#include "versus/Services.h"
#include "versus/VersusWindow.h"
#include "versus/rules/VersusTables.h"
#include "world/EnumerationNames.h"
#include "world/ExtraJockeys.h"
#include "world/FriendsAndSecretaries.h"

namespace qv {

using namespace plat::literals;

namespace {

// Drives versus mode from entry to exit with a single window object that shows one of five screens
// at a time. Each screen is opened, run as a modal loop and closed again; its result picks the
// next step, with -1 for going back. The player's choices stay in the window between screens:
// roster, course, weather, race name and series kind. A sub-mode first prepares the world, then
// sets up conditions and runners, and only then calls runVersusRace, which works on that shared
// race state. Series points are read from the last race result, so they have to be awarded before
// the next race is run.
constexpr std::uint16_t kVersusWindowId = 241;
constexpr MainWindowKey kVersusBackground = pic::mainwin::SeriesStandings;

struct MenuButton {
    std::uint16_t command;
    int y;
    PictureId normal, pressed;
};
// The command doubles as the modal result that runVersusMenu switches on, for 1 to 4; command 5
// ends the menu through requestModalExit.
constexpr MenuButton kMenuButtons[5] = {{1, 112, pic::VersusRosterButton, pic::VersusRosterButtonPressed},
                                        {2, 176, pic::CustomRaceButton, pic::CustomRaceButtonPressed},
                                        {3, 240, pic::SeriesMatchButton, pic::SeriesMatchButtonPressed},
                                        {4, 304, pic::WatchReplayButton, pic::WatchReplayButtonPressed},
                                        {5, 368, pic::BackToTitleButton, pic::BackToTitleButtonPressed}};

void drawVersusBackground() {
    beginDraw(MainCanvas);
    mainWindowGroup.drawGroupPicture(kVersusBackground, 0, 0, kRasterCopy, MainCanvas);
    endDraw(MainCanvas);
}

}  // namespace

// --- Messages --------------------------------------------------------------------------------------

void showVersusText(const char* text) { showMessageOnce(friendFaceId(0), text, mainWindowHandle()); }
void showVersusMessage(MessageNumber number) { showVersusText(messageText(number).c_str()); }
// Callers compare the answer with 1, so everything else counts as a no.
int askVersusText(const char* text) { return askYesNoOnce(friendFaceId(0), text, mainWindowHandle()); }
int askVersusQuestion(MessageNumber number) { return askVersusText(messageText(number).c_str()); }

// The message text itself serves as the format, so it must have room for exactly one string
// parameter. The finished text is limited by the 600-byte buffer.
std::string versusMessageWith(MessageNumber number, const char* parameter) {
    char text[600];
    formatString(text, sizeof text, messageText(number).c_str(), parameter);
    return text;
}

// --- The window -------------------------------------------------------------------------------------

VersusWindow::~VersusWindow() { closeVersusScreen(); }

void VersusWindow::hide() { closeVersusScreen(); }

// Sets the state for a new stay in versus mode. It only forgets the control pointers without
// deleting them, so it must not be called while a screen is open.
void VersusWindow::resetVersusWindow() {
    loadedSlot = kNoLoadedSlot;
    rosterArea = Rect{520, 120, 272, 384};
    markedCount = 0;
    topRow = 0;
    listCount = 0;
    sortColumn = 3;
    currentScreen = kVersusMenu;
    course = CourseChoice{};
    weatherChoice = kRandomWeatherChoice;
    copyString(raceName, "カスタムレース"_sj);
    seriesKind = 0;
    roster.clearRoster();
    for (Control*& c : controls) c = nullptr;
}

// The window owns what it stores here, and closeVersusScreen deletes it. A slot must be empty
// beforehand, since an earlier pointer would be overwritten without being freed.
void VersusWindow::addControl(std::uint32_t slot, Control* control) {
    if (slot >= kVersusControlSlots) return;
    controls[slot] = control;
    addChild(control);
}

// The previous screen has to be closed first, because the build functions fill the control slots
// anew. currentScreen is set at the start since paint() and onEvent() choose by it, and the
// controls exist before the popup is shown.
void VersusWindow::openVersusScreen(std::uint32_t screen) {
    currentScreen = screen;
    // The wide area ends at x 512, just left of the roster panel that begins at 516; the roster
    // screen uses only 400 pixels of that width.
    workArea = screen == kVersusRoster ? Rect{8, 120, 400, 384} : Rect{8, 8, 504, 496};
    roster.clearRosterMarks();
    placePopup(mainWindowHandle(), kVersusWindowId, 0, 0, 800, 512);
    switch (screen) {
        case kVersusMenu: buildMenuScreen(); break;
        case kVersusRoster: buildRosterScreen(); break;
        case kVersusCourse: buildCourseScreen(); break;
        case kVersusRunners: buildRunnersScreen(); break;
        case kVersusSeries: buildSeriesScreen(); break;
        default: break;
    }
    beginDraw(*this);
    showPopup();
    endDraw(*this);
}

void VersusWindow::closeVersusScreen() {
    // The controls go first, so that nothing of them is drawn again over what the popup gives back.
    for (Control*& c : controls) {
        if (c == nullptr) continue;
        removeChild(c);
        delete c;
        c = nullptr;
    }
    // Keeps a repeated close, such as the one from the destructor, from hiding a popup that is not
    // there and painting over the main window.
    if (isWindowOpen()) {
        beginDraw(*this);
        hidePopup();
        endDraw(*this);
        // The pixels given back leave out where the controls stood; every screen lies over the
        // mode's background, so that is drawn whole again.
        drawVersusBackground();
    }
}

void VersusWindow::onTick(EventRecord& event) {
    Window::onTick(event);
    // The generator follows how long the player looks at the screens.
    setRandomSeed(randomBelow(60000));
}

// The roster panel is part of every screen; the menu adds nothing of its own here, as it consists
// of buttons.
void VersusWindow::paint() {
    paintRosterPanel();
    switch (currentScreen) {
        case kVersusRoster: paintRosterScreen(); break;
        case kVersusCourse: paintCourseScreen(); break;
        case kVersusRunners: paintRunnersScreen(); break;
        case kVersusSeries: paintSeriesScreen(); break;
        default: break;
    }
}

void VersusWindow::paintRosterPanel() {
    drawPanel(*this, 516, 92, 280, 416, 11);
    drawLine(520, 119, 791, 119, 0xFFFF, kRasterCopy, 0);
    drawLine(744, 96, 744, 119, 0xFFFF, kRasterCopy, 0);
    setTextColour(4, kWhite, 0);
    printText(616, 100, "馬名"_sj, kNoTextLimit);
    printText(752, 100, "齢性"_sj, kNoTextLimit);
    for (std::uint32_t i = 0; i < kRosterSize; ++i) paintRosterRow(i);
}

// Can be called for a single row, between beginDraw and endDraw. The strip is filled before the
// count is checked, so a row that no longer holds a horse is wiped. Row 3 lies at 120 + 24 * 3 =
// 192.
void VersusWindow::paintRosterRow(std::uint32_t i) {
    const int y = rosterArea.y + 24 * static_cast<int>(i);
    if (roster.isRosterMarked(i) != 0) {
        fillRect(rosterArea.x, y, rosterArea.w, 24, 0, kRasterCopy, kAmber);
    } else {
        fillBackground(*this, rosterArea.x, y, rosterArea.w, 24, 11);
    }
    if (i >= roster.rosterCount()) return;
    setTextColour(4, roster.playersHorse(i) != 0 ? kVersusPlayersColour : kWhite, 0);
    printAt(rosterArea.x + 8, y + 4, "%-26s  %w%s"_sj, roster.name(i), roster.age(i), sexName(roster.sex(i)));
}

// Handles going back and confirming for all screens and passes other left clicks to the current
// one. Only the roster screen gets the whole event; the others get just the command.
void VersusWindow::onEvent(EventRecord& event) {
    if (event.type == kEventRightButton || (event.type == kEventLeftButton && event.code == kBackCommand)) {
        waitRelease(mainWindowHandle());
        // Leaving the roster asks the same question whether the player goes back or confirms, and
        // any answer but yes keeps the screen open.
        if (currentScreen == kVersusRoster && askVersusQuestion(msg::AskLeaveRoster) != 1) return;
        requestModalExit();
        return;
    }
    if (event.type != kEventLeftButton) return;
    if (event.code == kConfirmCommand) {
        // The course screen has no condition of its own here, so confirming it goes straight
        // through. On the others, a refusal leaves the modal loop running.
        bool go = true;
        if (currentScreen == kVersusRoster) go = askVersusQuestion(msg::AskLeaveRoster) == 1;
        if (currentScreen == kVersusRunners) go = askVersusQuestion(msg::AskStartVersusRace) == 1;
        if (currentScreen == kVersusSeries) go = checkSeriesEligibility() != 0;
        if (go) setModalResult(kConfirmCommand);
        return;
    }
    switch (currentScreen) {
        case kVersusMenu: onMenuEvent(event.code); break;
        case kVersusRoster: onRosterEvent(event); break;
        case kVersusCourse: onCourseEvent(event.code); break;
        case kVersusRunners: onRunnersEvent(event.code); break;
        case kVersusSeries: onSeriesEvent(event.code); break;
        default: break;
    }
}

// --- The menu ------------------------------------------------------------------------------------------

void VersusWindow::buildMenuScreen() {
    for (std::uint32_t i = 0; i < 5; ++i) {
        const MenuButton& b = kMenuButtons[i];
        addControl(i, new PushButton(b.command, 160, b.y, 192, 32, b.normal, b.pressed, kNoPicture, 1));
    }
}

void VersusWindow::onMenuEvent(int command) {
    switch (command) {
        case 1: setModalResult(1); break;
        case 2:
        case 3:
            // The roster is checked while the menu is still open, so a refusal shows its reason
            // and the player stays in the menu.
            if (const MessageNumber refusal = versusMenuRefusal(command, roster.rosterCount()); refusal != kNoMessage) {
                showVersusMessage(refusal);
                break;
            }
            setModalResult(command);
            break;
        case 4:
            // The file is chosen and applied before the menu closes, so runReplayMode finds the
            // replay roster already filled. With no runners the menu simply stays.
            if (chooseReplayFile(*this) != 0) setModalResult(4);
            break;
        case 5: requestModalExit(); break;
        default: break;
    }
}

// Opens the menu anew after each sub-mode and ends only on -1, which passes through the switch
// without running anything.
void runVersusMenu(VersusWindow& window) {
    window.resetVersusWindow();
    window.backgroundDrawn = false;
    for (;;) {
        if (!window.backgroundDrawn) {
            drawVersusBackground();
            window.backgroundDrawn = true;
        }
        window.openVersusScreen(kVersusMenu);
        const int result = runModal(mainWindowHandle());
        window.closeVersusScreen();
        int ran = 0;
        switch (result) {
            case 1:
                pushHelpContext(HelpContext::VersusRoster);
                runRosterScreen(window);
                popHelpContext();
                break;
            case 2:
                pushHelpContext(HelpContext::VersusCustomRace);
                ran = runCustomRaceMode(window);
                popHelpContext();
                break;
            case 3:
                pushHelpContext(HelpContext::VersusSeries);
                ran = runSeriesMode(window);
                popHelpContext();
                break;
            case 4:
                pushHelpContext(HelpContext::VersusReplay);
                ran = runReplayMode(window);
                popHelpContext();
                break;
            default: break;
        }
        // Sub-modes return nonzero only after racing; backing out of their screens returns 0 and
        // the background counts as still drawn.
        if (ran != 0) window.backgroundDrawn = false;
        if (result == -1) break;
    }
}

// --- The sub-modes -------------------------------------------------------------------------------------

void runRosterScreen(VersusWindow& window) {
    // On the first visit the lowest existing slot is taken, or the master world if there is none.
    // Later visits keep the slot already in loadedSlot.
    if (window.loadedSlot == kNoLoadedSlot) {
        window.loadedSlot = kMasterWorldSlot;
        for (std::uint32_t slot = 0; slot < kMasterWorldSlot; ++slot) {
            if (slotExists(slot) != 0) {
                window.loadedSlot = slot;
                break;
            }
        }
    }
    // loadSlot is not tried for the master world, because the first test already decides. Loading
    // on every visit also brings the player's slot back after a race sub-mode has replaced the
    // world.
    if (window.loadedSlot >= kMasterWorldSlot || loadSlot(window.loadedSlot) == 0) {
        // A slot that no longer loads falls back on the master world.
        resetWorld();
        window.loadedSlot = kMasterWorldSlot;
    } else {
        setSoundOn(1);
    }
    window.openVersusScreen(kVersusRoster);
    // The result is not needed: confirming and going back both return to the menu, and the roster
    // stays in the window.
    runModal(mainWindowHandle());
    window.closeVersusScreen();
}

namespace {

// The world of every race sub-mode is the master world; the extra jockey rides by default.
void prepareRaceWorld(VersusWindow& window) {
    // loadedSlot is left alone although the world changes, so runRosterScreen still knows which
    // slot to load next time.
    if (window.loadedSlot != kMasterWorldSlot) resetWorld();
    initGenericExtraJockey();
}

}  // namespace

int runCustomRaceMode(VersusWindow& window) {
    prepareRaceWorld(window);
    // Going back from the runners leads to the course screen again, and going back from there
    // leaves without a race. The setup below is reached only when both screens were confirmed.
    for (;;) {
        window.openVersusScreen(kVersusCourse);
        const int course = runModal(mainWindowHandle());
        window.closeVersusScreen();
        if (course == -1) return 0;
        window.openVersusScreen(kVersusRunners);
        const int runners = runModal(mainWindowHandle());
        window.closeVersusScreen();
        if (runners != -1) break;
    }
    setupCustomRace(window.roster, window.course, window.weatherChoice, window.raceName);
    runVersusRace(window, 1);
    return 1;
}

int runSeriesMode(VersusWindow& window) {
    prepareRaceWorld(window);
    window.openVersusScreen(kVersusSeries);
    const int result = runModal(mainWindowHandle());
    window.closeVersusScreen();
    if (result == -1) return 0;
    // Settings left on the roster by an earlier race are cleared before the first race, and those
    // of the series itself again after the last.
    window.roster.resetAllRosterSettings();
    // Points are written only for scoring places, so every other entry relies on this zero.
    std::memset(window.points, 0, sizeof window.points);
    for (std::uint32_t i = 0; i < seriesRaceCount(window.seriesKind); ++i) {
        setupSeriesRace(window.roster, window.seriesKind, i);
        runVersusRace(window, 1);
        // Needs the result of the race just run, and the table shown next needs these points, so
        // the four steps have to stay in this order.
        awardSeriesPoints(window, i);
        showSeriesPoints(window, i);
    }
    window.course = CourseChoice{};
    window.roster.resetAllRosterSettings();
    return 1;
}

int runReplayMode(VersusWindow& window) {
    prepareRaceWorld(window);
    // The conditions, the seed and the runners came from the replay file.
    standAloneRaceConditions().clearProgrammeRaceFlag();
    placeRosterRunners(window.replayRoster);
    // With 0 the race starts without an offer to save it, as it already comes from a file.
    runVersusRace(window, 0);
    return 1;
}

// Runs the race that the caller has set up. A replay is written before the start, so it records
// what the race begins from and not its outcome.
int runVersusRace(VersusWindow& window, int offerReplay) {
    showRaceCardOnce(kNoRace);
    bool written = false;
    if (offerReplay != 0 && askVersusQuestion(msg::AskSaveReplay) == 1) {
        for (;;) {
            const int result = writeReplayFile(window);
            if (result == 0) {
                written = true;
                break;
            }
            // Result 2 means the player has already chosen to give up, so the question about
            // another try comes only after a failed write.
            if (result == 2 || askVersusQuestion(msg::AskRetrySavingReplay) != 1) break;
        }
    }
    const std::uint32_t code = runRace(standAloneRunnerTable(), 1, 1);
    // The race scene leaves its own colours and pictures behind.
    setStandardPalette();
    drawVersusBackground();
    // Held back until after the race, when the standard palette and the background are in place
    // again.
    if (written) showVersusMessage(msg::ReplaySaved);
    return static_cast<int>(code);
}

// Points are kept by roster index and race, while the result names runners by number; chosenNumber
// links the two. Places count from 1 but the result from 0, so the winner is read at place - 1. A
// runner matching no roster horse earns nothing.
void awardSeriesPoints(VersusWindow& window, std::uint32_t race) {
    if (race >= kSeriesMaxRaces) return;
    for (std::uint32_t place = 1; place <= kSeriesPlacesScored; ++place) {
        const std::uint32_t runner = lastRaceResult().resultRunnerAtPlace(place - 1);
        for (std::uint32_t i = 0; i < window.roster.rosterCount(); ++i) {
            if (window.roster.chosenNumber(i) == static_cast<std::int32_t>(runner)) {
                window.points[i][race] = seriesPointsOfPlace(place);
            }
        }
    }
}

// --- The entry point ---------------------------------------------------------------------------------

void versusMode() {
    pushHelpContext(HelpContext::Versus);
    auto* window = new VersusWindow();
    resetWorld();
    // The tables have to be loaded before the menu opens, and without them versus mode cannot go
    // on, so a failure is fatal.
    if (!loadVersusTables()) fatalFileError("VSDATA.QVL", FileFault::Damaged);
    runVersusMenu(*window);
    popHelpContext();
    delete window;
}

}  // namespace qv
