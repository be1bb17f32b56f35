/*
 * Runs the player's week at home. homeLoop opens the one HomeScreenWindow, runs the weekly update
 * and waits in runModal while the window's events carry out commands. A command that must leave
 * the screen sets a modal result; homeLoop then closes the window and either ends the week or
 * makes the visit and opens the screen again. The base in base_ (office, stable or farm) decides
 * backdrop, buttons, animal and labels, so a change of base renews them together. The window
 * object outlives its closing, which keeps the visit's target readable.
 */
#include "stable/HomeScreen.h"

#include <algorithm>
#include <cstring>

#include "MessageIds.h"
#include "PictureIds.h"
#include "breeding/Services.h"
#include "engine/Application.h"
#include "engine/CursorManager.h"
#include "engine/GroupPictureFile.h"
#include "engine/PictureCache.h"
#include "engine/ProcessStart.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/SoundManager.h"
#include "events/Services.h"
#include "game/Services.h"
#include "game/world/GameState.h"
#include "honours/Services.h"
#include "news/Services.h"
#include "platform/Platform.h"
#include "platform/SjisLiteral.h"
#include "programme/Services.h"
#include "programme/world/WeeklyRaceSlots.h"
#include "screens/Services.h"
#include "stable/Services.h"
#include "ui/ChoiceList.h"
#include "ui/InputWaits.h"
#include "ui/MessageWindow.h"
#include "ui/Popup.h"
#include "ui/views/GameMessageReader.h"
#include "world/Breeders.h"
#include "world/Finders.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Mares.h"
#include "world/PlayerRecord.h"
#include "world/Trainers.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr std::uint16_t kHomeWindowId = 255;
constexpr int kHomeScreenWidth = 800;
constexpr int kScreenHeight = 512;

const Rect kStatusRect{16, 16, 192, 64};
const Rect kTickerRect{224, 16, 400, 32};
const Rect kTrainerPlate{16, 136, 192, 32};
const Rect kHorsePlate{344, 296, 160, 32};
const Rect kStableSpriteRect{304, 152, 200, 152};
const Rect kSmallFarmSpriteRect{200, 250, 152, 136};
const Rect kLargeFarmSpriteRect{112, 112, 152, 136};
const Rect kMouthRect{336, 216, 34, 40};
constexpr int kWatchPanelX = 608;
constexpr int kWatchPanelY = 96;

constexpr int kLabelSaveBytes = 25088;

// Made by homeScreen() on first use. Closing the screen hides the window but keeps this object, so
// a non-null pointer does not mean that the screen is open.
HomeScreenWindow* theScreen = nullptr;

// The headless runs check the week's date, money and entries when its update has run.
void logWeeklyUpdate() {
    if (!plat::hasBackend()) return;
    std::uint32_t entries = 0;
    // With null buffers only the returned count of entrants is used, summed over the week's slots.
    for (std::uint32_t slot = 0; slot < kWeeklySlotCount; ++slot) entries += copyWeeklyEntrants(slot, nullptr, nullptr);
    char line[112];
    // Year, month and week are counted from 0 and logged from 1.
    formatString(line, sizeof line, "weekly update %u/%u/%u money %u entries %u", currentYear() + 1, currentMonth() + 1,
                 currentWeek() + 1, playerMoney(), entries);
    plat::backend().log(line);
}

bool isLargeFarm() { return breederSizeClass(kPlayerFarm) > 1; }

// Keys of the backdrops for drawKeptGroupPicture; paint asks again on each redraw, so a new season
// or farm size shows without further work.
MainWindowKey backgroundKey(std::uint32_t base) {
    if (base == kStableBase) return pic::mainwin::StableBackdrop;
    if (base == kFarmBase) {
        // The views alternate with their panels: view + 2 x farm season, its panel + 1.
        return (isLargeFarm() ? pic::mainwin::LargeFarmViews : pic::mainwin::SmallFarmViews) +
               2 * currentSeasonShifted();
    }
    return pic::mainwin::OfficeBackdrop;
}

}  // namespace

// On the farm the panel is the picture right after the view: in shifted season 2 the view is first
// + 4 and the panel first + 5.
MainWindowKey homePanelKey(std::uint32_t base) {
    if (base == kStableBase) return pic::mainwin::StablePanel;
    if (base == kFarmBase) return backgroundKey(base) + 1;
    return pic::mainwin::OfficePanel;
}

namespace {

// Left and top edges count, right and bottom do not: the horse plate at x 344, 160 wide, takes x
// from 344 to 503.
bool contains(const Rect& r, Point p) { return p.x >= r.x && p.x < r.x + r.w && p.y >= r.y && p.y < r.y + r.h; }

// Strictly inside: the mouth's border does not count.
bool containsInside(const Rect& r, Point p) {
    // For the mouth at x 336, 34 wide, this accepts x from 337 to 368.
    return p.x > r.x && p.x < r.x + r.w - 1 && p.y > r.y && p.y < r.y + r.h - 1;
}

std::uint32_t atHomeFilter(std::uint32_t horse) { return horseStatus(horse) == HorseStatus::InTraining ? 1u : 0u; }

// Covers channels 0 to 7, which include the ambient sounds' channels 4 to 7.
void stopAllEffects() {
    for (int channel = 0; channel < 8; ++channel) stopEffect(channel, 0, 1);
}

// Pops the top entry when it is a base's and pushes the new one, so that the season loop's
// pop after the weekday always takes the base's context off.
void replaceHelpContext(HelpContext current, HelpContext next) {
    if (current == next) return;
    if (isHelpContextOf(current, kHomeBaseHelp)) popHelpContext();
    pushHelpContext(next);
}

// One buffer shared by the lists of this screen and of the farm visit. Each search overwrites the
// last one's ids, so a list must be used up before another is made.
std::uint16_t homeScratchIdStore[4096];

}  // namespace

std::uint16_t* homeScratchIds() { return homeScratchIdStore; }

HomeScreenWindow& homeScreen() {
    if (theScreen == nullptr) theScreen = new HomeScreenWindow();
    return *theScreen;
}

bool isHomeScreenOpen() { return theScreen != nullptr && theScreen->isWindowOpen(); }

// Does not create the window just to answer: without one there is no visited farm.
std::uint32_t homeVisitedFarm() { return theScreen != nullptr ? theScreen->visitFarmOf() : kNoBreeder; }

namespace {

// While the screen is open every change of the player's money reaches its plate.
void followMoneyOnHomePlate() {
    if (isHomeScreenOpen()) theScreen->followPlayerMoney();
}

}  // namespace

HomeScreenWindow::HomeScreenWindow() = default;

HomeScreenWindow::~HomeScreenWindow() { hide(); }

// Finds a button by its command. The watch entries are looked up first because they have an array
// of their own. hide clears both arrays, so a known command can also give null.
PushButton* HomeScreenWindow::button(HomeCommand buttonId) const {
    const std::uint32_t entry = watchEntryOf(buttonId);
    if (entry < kWatchEntryButtons) return watchButtons_[entry];
    for (std::size_t i = 0; i < kHomeButtonCount; ++i) {
        if (homeButtonAt(i).id == buttonId) return buttons_[i];
    }
    return nullptr;
}

// Builds the window's buttons and ticker and draws the base's animal. It does nothing when the
// window is open, so the buttons are not created twice.
void HomeScreenWindow::buildHomeScreen(std::uint32_t base) {
    if (isWindowOpen()) return;
    feeding_ = kNoFood;
    placeWindow(mainWindowHandle(), kHomeWindowId, kPopupWindowFlags, 0, 0, kHomeScreenWidth, kScreenHeight);
    // Base 3 asks for the base remembered in the game state; a value above 3 falls back to the
    // office. Bases 0 to 2 are taken as given.
    base_ = base == 3 ? homeBase() : (base < 3 ? base : kOfficeBase);
    setShiftedSeasonPortraits(base_ == kFarmBase ? 1 : 0);
    for (std::size_t i = 0; i < kHomeButtonCount; ++i) {
        const HomeButtonSpec& b = homeButtonAt(i);
        if (b.id == HomeCommand::Mating) {
            // The watch entries come between the watch-list button and the mating button.
            const HomeButtonSpec& w = *homeButton(HomeCommand::FirstWatchEntry);
            for (std::uint32_t slot = 0; slot < kWatchEntryButtons; ++slot) {
                // The entries share one specification and are stacked 24 pixels apart: slot 2 lies
                // 48 below slot 0.
                auto* entry = new PushButton(commandId(commandAt(HomeCommand::FirstWatchEntry, slot)), w.x,
                                             w.y + 24 * static_cast<int>(slot), w.w, w.h, w.normal, w.pressed,
                                             kNoPicture, w.transparent);
                addChild(entry);
                entry->setControlVisible(isHomeButtonShown(HomeCommand::FirstWatchEntry, base_) ? 1 : 0);
                watchButtons_[slot] = entry;
            }
        }
        auto* pushButton =
            new PushButton(commandId(b.id), b.x, b.y, b.w, b.h, b.normal, b.pressed, kNoPicture, b.transparent);
        addChild(pushButton);
        // Buttons of the other bases are created too, only hidden, so that switchHomeBase can
        // change their visibility without building anything.
        pushButton->setControlVisible(isHomeButtonShown(b.id, base_) ? 1 : 0);
        buttons_[i] = pushButton;
    }
    ticker_.placeTicker(mainWindowHandle(), this, kTickerRect);
    // The ticker rests until prepareHomeWeek has run its schedule and resumes it.
    ticker_.pauseTicker();
    setPlayerMoneyListener(followMoneyOnHomePlate);

    beginDraw(*this);
    resetHoverLabels();
    // Holds the pixels under the one hover label shown at a time. It must be filled before a label
    // is drawn; updateHoverLabel draws none while it is empty.
    labelSave_.assign(kLabelSaveBytes / sizeof(Colour), 0);
    showWindow();
    setupBaseSprite();
    animateHomeSprite();
    drawStablePanels();
    endDraw(*this);
}

// Undoes buildHomeScreen. The money listener goes first, so that no change of money reaches the
// plate while the window is taken apart.
void HomeScreenWindow::hide() {
    if (!isWindowOpen()) return;
    setPlayerMoneyListener(nullptr);
    hideWindow();
    stopAllEffects();
    for (PushButton*& b : buttons_) {
        if (b == nullptr) continue;
        // The child is unlinked before it is freed, so the window never holds a pointer to a
        // deleted button. The null left behind lets the next build start afresh.
        removeChild(b);
        delete b;
        b = nullptr;
    }
    for (PushButton*& b : watchButtons_) {
        if (b == nullptr) continue;
        removeChild(b);
        delete b;
        b = nullptr;
    }
    ticker_.hideTicker();
    labelSave_.clear();
    labelSave_.shrink_to_fit();
    // The saved pixels are gone, so no label may count as shown; otherwise the next update would
    // try to put them back.
    shownLabel_ = -1;
}

void HomeScreenWindow::paint() {
    // The backdrop covers the whole window, so header, plates, watch list and ticker frame have to
    // follow it.
    mainWindowGroup.drawKeptGroupPicture(backgroundKey(base_), 0, 0, kRasterCopy, *this);
    drawStatusHeader();
    drawStablePanels();
    if (!isEarlyWeek(2)) drawWatchList();
    ticker_.paintTickerFrame();
}

void HomeScreenWindow::drawStatusHeader() {
    Screen* screen = screenOfWindow(mainWindowHandle());
    // The drawing below needs the screen's surface, so a missing screen or a window no longer in
    // its list ends the call here.
    if (!isWindowOpen() || !isAmongWindowsOf(screen)) return;
    // A change of money may come in the middle of another window's drawing: its clip and
    // text colours are left as they were.
    DrawingState* state = saveDrawingState(mainWindowHandle());
    Surface& surface = screen->surface();
    const int glyphMode = surface.glyphMode();
    const Colour glyphColour = surface.glyphColour();
    const Colour glyphBackground = surface.glyphBackground();
    TextCanvas canvas;
    canvas.attachCanvas(mainWindowHandle(), this);
    canvas.setCanvasArea(kStatusRect);
    beginDraw(canvas);
    drawCachedPicture(mainPictureCache, pic::StatusHeaderPlate, 0, 0, kRasterCopy, canvas);
    // Text is printed transparently over the plate picture, which has just wiped the old figures.
    canvas.setTextColour(kRasterTransparent, kNearBlack, 0);
    canvas.printAt(20, 12, "%4d年目  %y月%y週"_sj.c_str(), currentYear() % 10000 + 1, currentMonth() + 1,
                   currentWeek() + 1);
    canvas.printAt(52, 36, "%12k円"_sj.c_str(), playerMoney());
    endDraw(canvas);
    // Glyph colours are saved and restored separately from the drawing state, and only after
    // endDraw, when the canvas no longer needs its own.
    surface.setGlyphColours(glyphMode, glyphColour, glyphBackground);
    restoreDrawingState(state, mainWindowHandle());
    // followPlayerMoney compares against this amount to tell whether the plate is out of date.
    shownMoney_ = playerMoney();
    // Drawn under a window, the plate goes when that window puts back what it covered.
    headerStale_ = isStatusHeaderCovered();
}

// A screen closed under the window (the end of a run) takes its windows with it.
bool HomeScreenWindow::isAmongWindowsOf(const Screen* screen) const {
    if (screen == nullptr) return false;
    // Walks from the top window downwards; this window is compared by address only.
    for (const ScreenWindow* w = screen->topWindow; w != nullptr; w = w->windowBelow()) {
        if (w == this) return true;
    }
    return false;
}

// Looks only at the windows above this one. The plate's place is moved from window to screen
// coordinates first, because the other windows' rectangles are in those. An overlap of a single
// pixel counts.
bool HomeScreenWindow::isStatusHeaderCovered() {
    const Screen* screen = screenOfWindow(mainWindowHandle());
    if (screen == nullptr) return false;
    const Rect place = windowScreenRect();
    const Rect plate{place.x + kStatusRect.x, place.y + kStatusRect.y, kStatusRect.w, kStatusRect.h};
    for (const ScreenWindow* w = screen->topWindow; w != nullptr && w != this; w = w->windowBelow()) {
        const Rect over = intersectionOfRects(w->windowScreenRect(), plate);
        if (over.w > 0 && over.h > 0) return true;
    }
    return false;
}

// A covered plate is not drawn but marked stale, and followPlayerMoney draws it on a later tick
// once it lies free.
void HomeScreenWindow::refreshStatusHeader() {
    if (!isWindowOpen()) return;
    if (isStatusHeaderCovered()) {
        headerStale_ = true;
        return;
    }
    drawStatusHeader();
}

void HomeScreenWindow::followPlayerMoney() {
    // The stale mark is needed besides the amount: a plate drawn under another window already has
    // the right shownMoney_ but may have been painted over.
    if (headerStale_ || shownMoney_ != playerMoney()) refreshStatusHeader();
}

// Draws the trainer's and the horse's name plates, in the stable only. Without a valid home horse
// its plate is still drawn, which wipes the old name.
void HomeScreenWindow::drawStablePanels() {
    if (base_ != kStableBase || !isWindowOpen()) return;
    beginDraw(*this);
    setTextColour(kRasterTransparent, 0, 0);
    drawCachedPicture(mainPictureCache, pic::NamePlate, kTrainerPlate.x, kTrainerPlate.y, kRasterCopy, *this);
    printAt(kTrainerPlate.x + 8, kTrainerPlate.y + 8, "%s厩舎"_sj.c_str(), trainerFullName(homeTrainer()));
    drawCachedPicture(mainPictureCache, pic::NamePlate, kHorsePlate.x, kHorsePlate.y, kRasterCopy, *this);
    if (isValidHorseId(homeHorse())) printAt(kHorsePlate.x + 8, kHorsePlate.y + 8, "%s", horseName(homeHorse()));
    endDraw(*this);
}

// Prepares each opening for play, before homeLoop enters runModal. Last pass's visit targets are
// cleared, the ticker gets a new schedule, and the animal is checked against the current state and
// drawn again on its restored background.
void HomeScreenWindow::prepareHomeWeek() {
    visitFarm_ = kNoBreeder;
    visitTrainer_ = kNoTrainer;
    ticker_.setTickerFlag(0);
    ticker_.runTickerSchedule();
    ticker_.resumeTicker();
    tickerStale_ = 0;
    beginDraw(*this);
    syncHomeSprites();
    if (base_ == kStableBase) {
        stableSprite_.restoreSpriteBackground();
        stableSprite_.redrawSprite();
    } else if (base_ == kFarmBase) {
        farmSprite_.restoreSpriteBackground();
        farmSprite_.redrawSprite();
    }
    endDraw(*this);
}

// Called after commands that may have changed what the ticker reports. Clearing the mark keeps
// later commands from restarting the ticker for nothing.
void HomeScreenWindow::refreshTickerWhenStale() {
    if (tickerStale_ == 0) return;
    ticker_.resetTicker();
    ticker_.setTickerFlag(0);
    ticker_.runTickerSchedule();
    tickerStale_ = 0;
}

// Puts the window's own id in the event, so that the right click reaches onEvent as the window's
// and not as a button's command.
int HomeScreenWindow::onRightButton(EventRecord& event) {
    event.code = id;
    return 1;
}

// Sorts the clicks. While food is offered, both buttons belong to the feeding: a left click on a
// command button does not run it, and a right click ends the feeding instead of asking to end the
// week.
void HomeScreenWindow::onEvent(EventRecord& event) {
    const Point point{event.x, event.y};
    // A click goes before the next tick: the pointer may have come straight from a labelled
    // button, and what the click opens must not find that button's label on the screen.
    if (event.type == kEventLeftButton || event.type == kEventRightButton) hideHoverLabel();
    if (event.type == kEventLeftButton) {
        if (feeding_ != kNoFood) {
            feedingClick(event);
            return;
        }
        // The horse is tested before the commands, so a click on it offers food.
        if (base_ == kStableBase && isStableHorseHit(point)) {
            waitRelease(mainWindowHandle());
            offerFood();
            return;
        }
        setCursorKind(0);
        // The ticker stands still while the command runs, since the command may open windows over
        // it.
        ticker_.pauseTicker();
        runCommand(commandOf<HomeCommand>(event.code), point);
        ticker_.resumeTicker();
        restoreCursorKind();
    } else if (event.type == kEventRightButton) {
        if (feeding_ != kNoFood) {
            waitRelease(mainWindowHandle());
            endFeeding();
            return;
        }
        setCursorKind(0);
        waitRelease(mainWindowHandle());
        ticker_.pauseTicker();
        // The modal result makes runModal return to homeLoop, which ends the week.
        if (confirmEndOfWeek()) setModalResult(kHomeEndWeek);
        ticker_.resumeTicker();
        restoreCursorKind();
    }
}

// Runs one command. Those that can change the watch list, money or animals redraw these parts
// afterwards; those that lead away from the screen only set a modal result and leave the visit to
// homeLoop.
void HomeScreenWindow::runCommand(HomeCommand command, Point point) {
    auto redrawListAndHeader = [this] {
        beginDraw(*this);
        drawWatchList();
        drawStatusHeader();
        endDraw(*this);
    };
    auto withHelp = [](HelpContext context, auto&& action) {
        pushHelpContext(context);
        action();
        popHelpContext();
    };
    switch (command) {
        case HomeCommand::Office:
        case HomeCommand::Stable:
        case HomeCommand::Farm: {
            // The offset from Office is the base's number, so the three commands must stay in the
            // order of the bases. A click on the current base does nothing.
            const auto b = static_cast<std::uint32_t>(commandOffset(command, HomeCommand::Office));
            if (b != base_) switchHomeBase(b);
            return;
        }
        case HomeCommand::HorseInfo:
            showHorseLists();
            syncHomeSprites();
            refreshTickerWhenStale();
            redrawListAndHeader();
            return;
        case HomeCommand::PeopleInfo: {
            const int visit = showPeopleLists();
            // No redraw is needed for a visit, as homeLoop closes the screen at once.
            if (visit == kHomeVisitFarm || visit == kHomeVisitTrainer) {
                setModalResult(visit);
            } else {
                redrawListAndHeader();
            }
            return;
        }
        case HomeCommand::Programme: chooseRaceInSchedule(kNoHorse, 0); return;
        case HomeCommand::Training:
            stopAllEffects();
            pushHelpContext(HelpContext::Training);
            trainingCommand();
            popHelpContext();
            return;
        case HomeCommand::System:
            systemMenu();
            // A run ended from the system menu must also leave runModal, so it uses the same
            // result as the end of a week.
            if (isGameOver() != 0) setModalResult(kHomeEndWeek);
            return;
        case HomeCommand::EndWeek:
            stopAllEffects();
            if (confirmEndOfWeek()) setModalResult(kHomeEndWeek);
            return;
        case HomeCommand::SortWatchList:
            manageWatchList();
            redrawListAndHeader();
            return;
        case HomeCommand::Newspaper:
            withHelp(HelpContext::Newspaper, [this] { newspaperCommand(ticker_.topicRecord()); });
            return;
        case HomeCommand::Mating:
            chooseSireForMare(1, kNoBreeder);
            redrawListAndHeader();
            return;
        case HomeCommand::Chronicle: withHelp(HelpContext::Chronicle, [] { runChronicleWindow(); }); return;
        case HomeCommand::Records: withHelp(HelpContext::Records, [] { showNationalRecords(); }); return;
        case HomeCommand::Honours: withHelp(HelpContext::Honours, [] { openHonoursScreen(); }); return;
        case HomeCommand::MemorialHall: withHelp(HelpContext::MemorialHall, [] { showMemorialHall(); }); return;
        case HomeCommand::Retirement:
            consultTrainerHorses(homeTrainer());
            syncHomeSprites();
            drawStablePanels();
            drawWatchList();
            refreshTickerWhenStale();
            return;
        case HomeCommand::RegularJockey: consultTrainerJockeys(homeTrainer()); return;
        default: break;
    }
    // The watch entries are a range of commands and so are matched here by index, after the
    // switch. An entry can lead to a visit, ask for a redraw, or neither.
    if (const std::uint32_t entry = watchEntryOf(command); entry < kWatchEntryButtons) {
        const int result = openWatchEntry(entry);
        if (result == kHomeVisitFarm || result == kHomeVisitTrainer) setModalResult(result);
        if (result == kHomeRedraw) redrawListAndHeader();
        refreshTickerWhenStale();
        syncHomeSprites();
        return;
    }
    // Reached by clicks that match no command: in the stable, one on the horse's name plate
    // chooses another horse.
    if (base_ == kStableBase && contains(kHorsePlate, point)) chooseShownHorse();
}

// Lets the player pick among the horses in training, and returns without a change when there are
// none or the choice is cancelled.
void HomeScreenWindow::chooseShownHorse() {
    waitRelease(mainWindowHandle());
    auto* list = homeScratchIds();
    if (findStableHorses(0, atHomeFilter, list) == 0) return;
    const std::uint32_t h = chooseHorse({.ids = list, .columnMask = kHorseColumnsAll, .sortColumn = kHorseColumnClass});
    if (!isValidHorseId(h)) return;
    setHomeHorse(h);
    // The sprite's horse is set before setupStableSprite, which prefers it to the home horse. The
    // trainer follows the horse, so that the redrawn plate names the right stable.
    stableSprite_.setShownHorse(h);
    setHomeTrainer(horseTrainer(h));
    beginDraw(*this);
    redrawWindow();
    setupStableSprite();
    animateHomeSprite();
    endDraw(*this);
}

void HomeScreenWindow::setBaseButtons(std::uint32_t base, int visible) {
    for (std::size_t i = 0; i < kHomeButtonCount; ++i) {
        const HomeCommand b = homeButtonAt(i).id;
        // Relies on the order of the commands: Chronicle to MemorialHall belong to the office,
        // Retirement to RegularJockey to the stable. The farm has no buttons of its own here.
        const bool ofBase = (base == kOfficeBase && b >= HomeCommand::Chronicle && b <= HomeCommand::MemorialHall) ||
                            (base == kStableBase && b >= HomeCommand::Retirement && b <= HomeCommand::RegularJockey);
        if (ofBase && buttons_[i] != nullptr) buttons_[i]->setControlVisible(visible);
    }
}

// Changes the base in place, without closing the window. The old base's buttons are hidden while
// base_ still names it; base_ is then set before redrawWindow, because paint chooses the backdrop
// by it.
void HomeScreenWindow::switchHomeBase(std::uint32_t base) {
    if (base > kFarmBase) return;
    setBaseButtons(base_, 0);
    setBaseButtons(base, 1);
    base_ = base;
    setHomeBase(base);
    setShiftedSeasonPortraits(base == kFarmBase ? 1 : 0);
    // The whole window is redrawn, so a label still marked as shown must be forgotten and not
    // restored from pixels of the old base.
    resetHoverLabels();
    beginDraw(*this);
    redrawWindow();
    setupBaseSprite();
    animateHomeSprite();
    drawStablePanels();
    endDraw(*this);
    replaceHelpContext(currentHelpContext(), kHomeBaseHelp[base]);
    // Events come last, so that they play over the finished picture of the new base.
    if (base == kStableBase) runTrainerVisitEvents(homeTrainer());
    if (base == kFarmBase) runEventRow(9, 0);
}

void HomeScreenWindow::onTick(EventRecord& event) {
    Screen* screen = screenOfWindow(mainWindowHandle());
    if (screen == nullptr || !isWindowOpen()) return;
    // Under the windows of a command too, as soon as none of them lies over the plate.
    followPlayerMoney();
    // Animals, ambient sounds and labels stop while another window is on top; only the money plate
    // above is kept up to date.
    if (screen->topWindow != this) return;
    const Point mouse{event.x, event.y};
    ticker_.tickTicker();
    stepHomeSprites(mouse);
    playAmbientSound();
    updateHoverLabel(mouse);
}

// Starts a sound on about one tick in 300. The offset picks both effect and channel, and a busy
// channel is left alone: season 1 with j = 2 gives effect 4 + 2 = 6 on channel 4 + 2 = 6.
void HomeScreenWindow::playAmbientSound() {
    if (randomBelow(300) != 0) return;
    if (base_ == kStableBase && chancePercent(30) != 0 && isEffectPlaying(4) == 0) playEffect(24, 0, 4, 0);
    const std::uint32_t season = base_ == kFarmBase ? currentSeasonShifted() : currentSeason();
    // Season 2 has only effects 8 and 9, since season 3 starts at 10; the other seasons have four
    // each.
    const std::uint32_t j = randomBelow(season == 2 ? 2 : 4);
    static constexpr int kFirstEffect[4] = {0, 4, 8, 10};
    const int channel = 4 + static_cast<int>(j);
    if (isEffectPlaying(channel) == 0) playEffect(kFirstEffect[season & 3] + static_cast<int>(j), 0, channel, 0);
}

// --- Hover labels ---------------------------------------------------------------------------

void HomeScreenWindow::resetHoverLabels() {
    labelCount_ = hoverLabelCount(base_);
    shownLabel_ = -1;
}

// The width is 8 pixels a byte plus a margin of 8, so a text of 10 bytes gives 88. The label
// starts 4 right of and 36 below its button's corner; fitSpan gets the screen's size to fit it.
// Saving and restoring pixels both use this rectangle, so it must not change while the label is
// shown.
Rect HomeScreenWindow::labelRect(int index) const {
    const HomeButtonSpec* b = homeButton(hoverLabelButton(base_, static_cast<std::uint32_t>(index)));
    const int w = 8 * static_cast<int>(std::strlen(hoverLabelText(base_, static_cast<std::uint32_t>(index)))) + 8;
    return Rect{fitSpan(b->x + 4, w, kHomeScreenWidth), fitSpan(b->y + 36, 24, kScreenHeight), w, 24};
}

// Swaps the label only when the pointer reaches another button or leaves them all, which
// hoverLabelAt reports as a negative index. No labels appear while food is offered.
void HomeScreenWindow::updateHoverLabel(Point point) {
    if (feeding_ != kNoFood) return;
    const int i = hoverLabelAt(point.x, point.y, base_);
    if (i == shownLabel_) return;
    beginDraw(*this);
    // The old label's background goes back before the new one's is read, or overlapping labels
    // would save pixels of the old label as background.
    if (shownLabel_ >= 0 && !labelSave_.empty()) drawPixelsIn(labelRect(shownLabel_), kRasterCopy, labelSave_.data());
    shownLabel_ = i;
    if (i >= 0 && static_cast<std::uint32_t>(i) < labelCount_ && !labelSave_.empty()) {
        const Rect r = labelRect(i);
        readPixelsIn(r, labelSave_.data());
        fillRect(r.x, r.y, r.w, r.h, 0, kRasterCopy, kWhite);
        fillRect(r.x, r.y, r.w, r.h, 1, kRasterCopy, 0);
        setTextColour(kRasterTransparent, 0, 0);
        printText(r.x + 4, r.y + 4, hoverLabelText(base_, static_cast<std::uint32_t>(i)), kNoTextLimit);
    }
    endDraw(*this);
}

// Puts the covered pixels back at once, without waiting for the next tick. With no label shown it
// returns before waitRelease, so ordinary clicks are not held up here.
void HomeScreenWindow::hideHoverLabel() {
    if (shownLabel_ < 0 || static_cast<std::uint32_t>(shownLabel_) >= labelCount_) return;
    waitRelease(mainWindowHandle());
    beginDraw(*this);
    if (!labelSave_.empty()) drawPixelsIn(labelRect(shownLabel_), kRasterCopy, labelSave_.data());
    endDraw(*this);
    shownLabel_ = -1;
}

// --- The animals ----------------------------------------------------------------------------

void HomeScreenWindow::setupStableSprite() {
    // The horse already shown is preferred to the home horse. Whichever is taken must be in
    // training, otherwise the stable is set up empty.
    std::uint32_t h = stableSprite_.shownHorse();
    if (!isValidHorseId(h)) h = homeHorse();
    if (!isValidHorseId(h) || horseStatus(h) != HorseStatus::InTraining) h = kNoHorse;
    stableSprite_.setupStableHorse(mainWindowHandle(), this, kStableSpriteRect, h);
}

// Keeps the mare already shown, so she stays the same when the screen is opened again. Without one
// a mare of the player's farm is drawn at random; an empty farm gives kNoMare and skips the draw.
void HomeScreenWindow::setupFarmSprite() {
    std::uint32_t m = farmSprite_.shownMare();
    if (idBits(m) >= kMareCount) {
        auto* list = homeScratchIds();
        const std::uint32_t n = findFarmMaresByFlags(0, kPlayerFarm, list);
        m = n > 0 ? list[randomBelow(n)] : kNoMare;
    }
    farmSprite_.setupFarmMare(mainWindowHandle(), this, isLargeFarm() ? kLargeFarmSpriteRect : kSmallFarmSpriteRect, m);
}

void HomeScreenWindow::setupBaseSprite() {
    if (base_ == kStableBase) setupStableSprite();
    if (base_ == kFarmBase) setupFarmSprite();
}

void HomeScreenWindow::animateHomeSprite() {
    if (base_ == kStableBase) stableSprite_.redrawSprite();
    if (base_ == kFarmBase) farmSprite_.redrawSprite();
}

// Brings the shown animal in line after commands that may have retired, moved or exchanged it.
void HomeScreenWindow::syncHomeSprites() {
    beginDraw(*this);
    if (base_ == kStableBase) {
        const std::uint32_t h = homeHorse();
        if (isValidHorseId(h)) {
            if (isHorseRetired(h) != 0) {
                // A retired horse is given up as home horse as well, and the plates are redrawn to
                // remove its name.
                setHomeHorse(kNoHorse);
                stableSprite_.setShownHorse(kNoHorse);
                drawStablePanels();
                stableSprite_.restoreSpriteBackground();
            } else if (horseStatus(h) != HorseStatus::InTraining) {
                // A horse that is merely away stays the home horse and keeps its name on the
                // plate; only its picture is taken off.
                stableSprite_.setShownHorse(kNoHorse);
                stableSprite_.restoreSpriteBackground();
            } else if (h != stableSprite_.shownHorse()) {
                // Here the home horse was changed or has come back, so the sprite is set up anew
                // on a restored background.
                stableSprite_.setShownHorse(h);
                stableSprite_.restoreSpriteBackground();
                setupStableSprite();
                stableSprite_.redrawSprite();
            }
        }
    } else if (base_ == kFarmBase) {
        const std::uint32_t m = farmSprite_.shownMare();
        // A mare that no longer stands on the player's farm disappears; setupFarmSprite picks
        // another at the next setup.
        if (idBits(m) < kMareCount && !isPlayerFarm(mareFarm(m))) {
            farmSprite_.setShownMare(kNoMare);
            farmSprite_.restoreSpriteBackground();
        }
    }
    endDraw(*this);
}

// Forgets the animals only. Nothing is drawn, and the next setup chooses again.
void HomeScreenWindow::resetHomeSprites() {
    stableSprite_.setShownHorse(kNoHorse);
    farmSprite_.setShownMare(kNoMare);
}

// Advances the animal by one tick. With food offered, moving the pointer onto the mouth of a horse
// that is ready starts its reaction, without a click.
void HomeScreenWindow::stepHomeSprites(Point mouse) {
    if (base_ == kStableBase) {
        if (feeding_ == kNoFood) {
            stableSprite_.stepSprite();
            return;
        }
        if (stableSprite_.isReadyForFood() && containsInside(kMouthRect, mouse)) {
            stableSprite_.startFoodReaction();
            return;
        }
        // Read before the step, which may finish the reaction. Only the end of a reaction ends the
        // feeding; the end of any other movement leaves the food on offer.
        const bool eating = stableSprite_.isReacting();
        const bool ended = stableSprite_.stepSprite();
        if (ended && eating) endFeeding();
    } else if (base_ == kFarmBase) {
        farmSprite_.stepSprite();
    }
}

// Tests the horse's outline and not its rectangle: the picture's pixel under the point must differ
// from 0. The rectangle test comes first and keeps the index in range.
bool HomeScreenWindow::isStableHorseHit(Point point) {
    if (!stableSprite_.hasSubject() || !contains(kStableSpriteRect, point)) return false;
    std::vector<Colour> pixels(static_cast<std::size_t>(kStableSpriteRect.w) * kStableSpriteRect.h, 0);
    if (copyCachedPicture(mainPictureCache, stableSprite_.shownPicture(), pixels.data(),
                          pixels.size() * sizeof(Colour)) == 0) {
        return false;
    }
    const int x = point.x - kStableSpriteRect.x;
    const int y = point.y - kStableSpriteRect.y;
    // Rows are 200 pixels wide: point (310, 160) is x 6, y 8 in the picture, index 8 * 200 + 6 =
    // 1606.
    return pixels[static_cast<std::size_t>(y) * kStableSpriteRect.w + x] != 0;
}

// The cursor becomes the chosen food and stays so until endFeeding. An answer other than 0 or 1
// leaves cursor and feeding_ unchanged.
void HomeScreenWindow::offerFood() {
    static const char* const kFoods[] = {"ニンジン"_sj.c_str(), "リンゴ"_sj.c_str()};
    const int chosen = askChoice(2, kFoods, 1, mainWindowHandle(), 0, 10, 0);
    if (chosen == 0) {
        setCursorKind(3);
        feeding_ = kCarrotOffered;
    } else if (chosen == 1) {
        setCursorKind(4);
        feeding_ = kAppleOffered;
    }
}

// Must be called only while food is offered, as it restores the cursor that offerFood or
// feedingClick set.
void HomeScreenWindow::endFeeding() {
    feeding_ = kNoFood;
    restoreCursorKind();
}

// A click on the horse changes the food, a click elsewhere takes it away, and clicks during the
// reaction are ignored.
void HomeScreenWindow::feedingClick(EventRecord& event) {
    waitRelease(mainWindowHandle());
    if (stableSprite_.isReacting()) return;
    if (isStableHorseHit(Point{event.x, event.y})) {
        // Restoring before the new cursor is set keeps one set to one restore, so the restore in
        // endFeeding still brings back the normal cursor.
        restoreCursorKind();
        // Swaps the two foods, which needs their values to be 0 and 1.
        feeding_ = 1 - feeding_;
        setCursorKind(feeding_ == kCarrotOffered ? 3 : 4);
    } else {
        endFeeding();
    }
}

// --- The services of the home screen --------------------------------------------------------

bool confirmEndOfWeek() {
    return askYesNoOnce(currentSecretaryPortrait(), messageText(msg::AskEndWeek).c_str(), mainWindowHandle()) == 1;
}

void openHomeScreen(std::uint32_t base) {
    HomeScreenWindow& screen = homeScreen();
    if (screen.isWindowOpen()) return;
    screen.buildHomeScreen(base);
}

// Hides the window only; the object stays and can still be asked for its visit targets.
void closeHomeScreen(std::uint32_t redrawAll) {
    if (!isHomeScreenOpen()) return;
    (void)redrawAll;  // the screen below is the main window's own empty backdrop
    homeScreen().hide();
}

void drawStatusHeader() {
    if (isHomeScreenOpen()) homeScreen().refreshStatusHeader();
}

// Works while the screen is closed too, since homeScreen() creates the object when needed.
void markTickerStale(std::uint32_t flag) { homeScreen().markTickerStale(flag); }

void resetHomeSprites() { homeScreen().resetHomeSprites(); }

std::uint32_t shownHomeBase() { return homeScreen().shownHomeBase(); }

void animateHomeSprite() {
    if (isHomeScreenOpen()) homeScreen().animateHomeSprite();
}

// One call is one week at home. Each pass opens the screen, serves it until a modal result arrives
// and closes it; a visit leads to another pass, the end of the week or of the game returns.
void homeLoop() {
    playMusic(ownHorseRunsG1ThisWeek() != 0 ? 1 : 0, 1, 0);
    bool firstPass = true;
    for (;;) {
        openHomeScreen(homeBase());
        HomeScreenWindow& screen = homeScreen();
        // The update runs at most once a call: not after a visit, and not when a week is resumed,
        // whose update must not be applied twice.
        if (firstPass && isResumedThisWeek() == 0) {
            runWeeklyUpdate();
            logWeeklyUpdate();
            if (screen.shownHomeBase() == kFarmBase) runEventRow(9, 0);
            if (screen.shownHomeBase() == kStableBase) runTrainerVisitEvents(homeTrainer());
            // The screen was opened before the update, so the header is drawn again with the money
            // it left.
            screen.drawStatusHeader();
        }
        firstPass = false;
        // Read before it is cleared, so the mark affects this pass only: a resumed week skips the
        // secretary's remark once, and a pass after a visit has it again.
        const int resumed = isResumedThisWeek();
        setResumedThisWeek(0);
        screen.prepareHomeWeek();
        if (resumed == 0) secretaryTopicRemark();
        const int result = runModal(mainWindowHandle());
        closeHomeScreen(0);
        if (result == kHomeEndWeek) {
            setPlayerWeeklyFlag(1);
            setShiftedSeasonPortraits(0);
            return;
        }
        // The target is read from the closed window; prepareHomeWeek clears it only in the next
        // pass.
        if (result == kHomeVisitFarm) visitFarm(screen.visitFarmOf());
        if (result == kHomeVisitTrainer) visitTrainer(screen.visitTrainerOf());
        // A game that ended during the visit must not reopen the screen.
        if (isGameOver() != 0) return;
    }
}

}  // namespace qv
