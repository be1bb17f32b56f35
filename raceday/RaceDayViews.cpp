/*
 * Gives the full-screen race-day views their common frame and gathers the day's results in one
 * popup. Opening a view builds its buttons, lets the derived class prepare itself and then shows
 * the window. After that, button ids become questions, the ticket window or the end of the modal
 * loop, either with a start result or with another view stored in the game state. The results
 * popup is one long-lived window. It must be opened before a race is added, because the opening
 * decides whether the cells of earlier races are drawn as well. The small slot tests on top serve
 * the views and the race programme alike.
 */
#include "raceday/RaceDayViews.h"

#include "MessageIds.h"
#include "PictureIds.h"
#include "engine/Application.h"
#include "engine/Fonts.h"
#include "engine/Format.h"
#include "engine/GroupPictureFile.h"
#include "engine/PictureCache.h"
#include "engine/ProcessStart.h"
#include "engine/TextCanvas.h"
#include "engine/WindowCommands.h"
#include "game/world/GameState.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceOpenTable.h"
#include "programme/world/RaceTracks.h"
#include "programme/world/WeeklyRaceSlots.h"
#include "race/rules/LastRaceResult.h"
#include "race/rules/RunnerTable.h"
#include "raceday/RaceRun.h"
#include "raceday/RunnerMarks.h"
#include "raceday/Services.h"
#include "raceday/rules/RaceDayTexts.h"
#include "raceday/world/RaceCard.h"
#include "ui/InputWaits.h"
#include "ui/MessageBox.h"
#include "ui/MessageWindow.h"
#include "ui/views/GameMessageReader.h"
#include "world/EnumerationNames.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Jockeys.h"
#include "world/PlayerRecord.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr std::uint16_t kViewWindowId = 240;
constexpr std::uint16_t kDayResultsWindowId = 241;
// Indexed by view number, in the order of the last four commands and of the last four buttons.
constexpr HelpContext kViewHelp[4] = {HelpContext::RaceDaySchedule, HelpContext::RaceCard, HelpContext::Paddock,
                                      HelpContext::OddsBoard};

// The race day's commands, its buttons' ids: the four of the day's race, then the four views
// (DaySchedule + view).
enum class RaceDayCommand : std::uint16_t {
    JockeyInstructions = 256,
    Tickets = 257,
    StartRace = 258,
    LeaveUnwatched = 259,
    // The view commands run without a gap, because the view number is the distance from this one:
    // 262 - 260 = 2 is the paddock.
    DaySchedule = 260,
    Runners = 261,
    Paddock = 262,
    Odds = 263,
};

struct ViewButton {
    RaceDayCommand id;
    int x, y;
    PictureId normal, pressed;
};
// The position in this table is also the index into controls_. Entry 0 is the button that may be
// hidden, entries 0 to 3 are plain push buttons, and view v sits at 4 + v.
constexpr ViewButton kViewButtons[8] = {
    {RaceDayCommand::JockeyInstructions, 736, 384, pic::JockeyInstructionsButton, pic::JockeyInstructionsButtonPressed},
    {RaceDayCommand::Tickets, 736, 408, pic::TicketsButton, pic::TicketsButtonPressed},
    {RaceDayCommand::StartRace, 736, 432, pic::StartRaceButton, pic::StartRaceButtonPressed},
    {RaceDayCommand::LeaveUnwatched, 736, 456, pic::LeaveUnwatchedButton, pic::LeaveUnwatchedButtonPressed},
    {RaceDayCommand::DaySchedule, 568, 8, pic::DayScheduleButton, pic::DayScheduleButtonPressed},
    {RaceDayCommand::Runners, 624, 8, pic::RunnersButton, pic::RunnersButtonPressed},
    {RaceDayCommand::Paddock, 680, 8, pic::PaddockButton, pic::PaddockButtonPressed},
    {RaceDayCommand::Odds, 736, 8, pic::OddsButton, pic::OddsButtonPressed},
};

// Not owned here: whoever sets the pointer must clear it before the view goes away.
RaceDayView* gCurrentView = nullptr;

}  // namespace

// --- Held tests and the player's runners ------------------------------------------------------

std::uint32_t weeklySlotIsHeld(std::uint32_t venue, std::uint32_t day, std::uint32_t number) {
    // Only the number of entrants is wanted, so both list pointers are null. Four entrants give 0,
    // five give 1.
    return copyWeeklyEntrants(weekSlotIndex(venue, day, number), nullptr, nullptr) > 4 ? 1 : 0;
}

std::uint32_t raceCardRaceIsHeld() { return weeklySlotIsHeld(raceCardKind(), raceCardDay(), raceCardNumber()); }

namespace {

// Visits the player's horses in entry order. An invalid id is skipped and does not end the walk,
// so gaps among the 16 places do no harm.
template <class Visit>
void forEachPlayerRunner(std::uint32_t area, std::uint32_t day, std::uint32_t number, Visit&& visit) {
    const std::uint32_t slot = weekSlotIndex(area, day, number);
    for (std::uint32_t i = 0; i < 16; ++i) {
        const std::uint32_t horse = weeklyEntrantAt(slot, i);
        if (isValidHorseId(horse) && isPlayersHorse(horse)) visit(horse);
    }
}

}  // namespace

std::uint32_t playerRunnerCountInSlot(std::uint32_t area, std::uint32_t day, std::uint32_t number) {
    std::uint32_t n = 0;
    forEachPlayerRunner(area, day, number, [&n](std::uint32_t) { ++n; });
    return n;
}

std::uint32_t playerHasRunnerInSlot(std::uint32_t area, std::uint32_t day, std::uint32_t number) {
    return playerRunnerCountInSlot(area, day, number) > 0 ? 1 : 0;
}

// kNoHorse doubles as the mark for nothing found yet, so it is also the answer for a slot without
// a runner of the player.
std::uint32_t firstPlayerRunnerInSlot(std::uint32_t area, std::uint32_t day, std::uint32_t number) {
    std::uint32_t first = kNoHorse;
    forEachPlayerRunner(area, day, number, [&first](std::uint32_t h) {
        if (first == kNoHorse) first = h;
    });
    return first;
}

std::uint32_t bestPlayerRunnerInSlot(std::uint32_t area, std::uint32_t day, std::uint32_t number) {
    std::uint32_t best = kNoHorse;
    std::uint32_t bestEarnings = 0;
    forEachPlayerRunner(area, day, number, [&](std::uint32_t h) {
        const std::uint32_t e = horseEffectiveClassEarnings(h);
        // The kNoHorse test lets the first runner in even with earnings of 0. The strict
        // comparison keeps the earlier horse on a tie: earnings of 0, 500 and 500 pick the second.
        if (best == kNoHorse || e > bestEarnings) {
            best = h;
            bestEarnings = e;
        }
    });
    return best;
}

// --- The current view and help ----------------------------------------------------------------

void setCurrentRaceDayView(RaceDayView* view) { gCurrentView = view; }

void blockCurrentRaceDayView(std::uint32_t flag) {
    if (gCurrentView != nullptr) gCurrentView->setViewBlocked(flag);
}

void pushRaceDayHelp(std::uint32_t view) {
    if (view < 4) pushHelpContext(kViewHelp[view]);
}

// Replaces the top help context when it belongs to one of the four views, and otherwise lays the
// new one over it. Moving between views therefore does not pile contexts up.
void switchRaceDayHelp(HelpContext current, HelpContext next) {
    if (current == next) return;
    if (isHelpContextOf(current, kViewHelp)) popHelpContext();
    pushHelpContext(next);
}

// --- The header -------------------------------------------------------------------------------

void drawRaceDayHeader(TextCanvas& canvas) {
    drawCachedPicture(mainPictureCache, pic::RaceDayHeaderPlate, 8, 8, kRasterCopy, canvas);
    canvas.setTextColour(kRasterTransparent, kNearBlack, 0);
    char text[96];
    formatString(text, "%y月%y週%s曜"_sj.c_str(), currentMonth() + 1, currentWeek() + 1, raceDayName(raceCardDay()));
    canvas.printText(16, 16, text, kNoTextLimit);
    // Track, weather and going need an attended home venue; elsewhere the header holds just the
    // date.
    if (!isAttendingHomeVenue()) return;
    const std::uint32_t track = attendedTrack();
    formatString(text, "%s競馬場"_sj.c_str(), trackName(track));
    canvas.printText(160, 16, text, kNoTextLimit);
    // The card's day counts from 0 while the weather is asked with a day counted from 1, hence the
    // + 1.
    formatString(text, "天候  %s"_sj.c_str(), weatherShortName(trackWeather(track, raceCardDay() + 1)));
    canvas.printText(16, 56, text, kNoTextLimit);
    // The grid's day index is the day phase (1 Saturday, 2 Sunday); surface 0 turf, 1 dirt.
    formatString(text, "芝　　：%s"_sj.c_str(), goingName(trackGoing(track, currentDayPhase(), 0)));
    canvas.printText(144, 48, text, kNoTextLimit);
    formatString(text, "ダート：%s"_sj.c_str(), goingName(trackGoing(track, currentDayPhase(), 1)));
    canvas.printText(144, 64, text, kNoTextLimit);
}

// --- The view base ----------------------------------------------------------------------------

RaceDayView::~RaceDayView() { removeControls(); }

// Each showing starts neither busy nor blocked, whatever state the last one ended in.
void RaceDayView::resetRaceDayView() {
    buildControls();
    busy_ = false;
    blocked_ = false;
}

// Expects controls_ to be empty, since the pointers are overwritten. show() returns early on an
// open window and hide() takes the buttons down again, which keeps to this.
void RaceDayView::buildControls() {
    placeWindow(mainWindowHandle(), kViewWindowId, kPopupWindowFlags, 0, 0, 800, 512);
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        const ViewButton& b = kViewButtons[i];
        const std::uint16_t control = commandId(b.id);
        PushButton* button =
            i < 4 ? new PushButton(control, b.x, b.y, 56, 24, b.normal, b.pressed, kNoPicture, 0)
                  : new PictureRadioButton(control, b.x, b.y, 56, 24, b.normal, b.pressed, kNoPicture, 0);
        controls_[i] = button;
        addChild(button);
    }
    // The instructions are for the player's runner at the venue he attends.
    const bool instructions = playerHasRunnerInSlot(raceCardKind(), raceCardDay(), raceCardNumber()) != 0 &&
                              attendedArea() == raceCardKind();
    // The button is hidden, not left out, so the other indices stay as they are and controls_[0]
    // can still be used.
    if (!instructions) controls_[0]->setControlVisible(0);
    const std::uint32_t view = raceDayView();
    if (view < 4) controls_[4 + view]->setPressed(1);
}

// A button leaves the window's children before it is deleted, so the window keeps no pointer to a
// dead one. The null left behind makes a second call, such as the destructor's after hide(), do
// nothing.
void RaceDayView::removeControls() {
    for (PushButton*& b : controls_) {
        if (b == nullptr) continue;
        removeChild(b);
        delete b;
        b = nullptr;
    }
}

// prepareView() runs once the common buttons exist and before the first painting, so a derived
// view can add its own controls and data in time. The drawing bracket brings the window up as a
// whole.
void RaceDayView::show() {
    if (isWindowOpen()) return;
    resetRaceDayView();
    prepareView();
    beginDraw(*this);
    showWindow();
    endDraw(*this);
}

// The buttons go with the window, so the next show() builds them afresh for the race and the view
// that are current then.
void RaceDayView::hide() {
    if (!isWindowOpen()) return;
    hideWindow();
    removeControls();
}

void RaceDayView::paintBackground() {
    // Painted for every race day and under each showing of the day's results: kept decoded.
    mainWindowGroup.drawKeptGroupPicture(pic::mainwin::RaceDayBackdrop, 0, 0, kRasterCopy, *this);
}

// The order matters: the backdrop goes down first and would cover a header or contents drawn
// before it.
void RaceDayView::paint() {
    paintBackground();
    drawRaceDayHeader(*this);
    paintContents();
}

// A blocked view drops the press before the base window sees it, so its buttons do not react.
// onEvent() makes the same test for events that come by another way, such as the right button.
int RaceDayView::onLeftButton(EventRecord& event) {
    if (blocked_) return 0;
    return Window::onLeftButton(event);
}

// Reads the current view from the game state, so the new view must be stored before the call.
void RaceDayView::releaseOtherViewButtons() {
    const std::uint32_t view = raceDayView();
    for (std::uint32_t i = 0; i < 4; ++i) {
        PushButton* b = controls_[4 + i];
        if (b == nullptr || i == view) continue;
        b->setPressed(0);
        b->redraw();
    }
}

// Answer 1 alone ends the modal loop; with another answer the view stays open and nothing has
// changed.
void RaceDayView::askStartRace() {
    if (askYesNoOnce(currentSecretaryPortrait(), messageText(msg::AskStartRace).c_str(), mainWindowHandle()) == 1) {
        setModalResult(kStartRaceResult);
        requestModalExit();
    }
}

// A right click asks the start question directly, and left clicks carry a button's command. busy_
// is raised around each question or dialogue and lowered after it, and the ticket window is closed
// first so that it does not stay open beside them.
void RaceDayView::onEvent(EventRecord& event) {
    if (blocked_) return;
    if (event.type == kEventRightButton) {
        busy_ = true;
        hideTicketWindow();
        // The button must be up before the question opens, or the same press could reach the
        // question box.
        waitRelease(mainWindowHandle());
        askStartRace();
        busy_ = false;
        return;
    }
    if (event.type != kEventLeftButton) return;
    const RaceDayCommand command = commandOf<RaceDayCommand>(event.code);
    switch (command) {
        case RaceDayCommand::JockeyInstructions:
            busy_ = true;
            hideTicketWindow();
            jockeyInstructions();
            busy_ = false;
            break;
        case RaceDayCommand::Tickets: showTicketWindowContent(); break;
        case RaceDayCommand::StartRace:
            busy_ = true;
            hideTicketWindow();
            // Pushed and popped as a pair around the question, whatever the answer, so the view's
            // own help is on top again afterwards.
            pushHelpContext(HelpContext::StartQuestion);
            askStartRace();
            popHelpContext();
            busy_ = false;
            break;
        case RaceDayCommand::LeaveUnwatched:
            busy_ = true;
            hideTicketWindow();
            if (askYesNoOnce(currentSecretaryPortrait(), messageText(msg::AskSkipWatchingRace).c_str(),
                             mainWindowHandle()) == 1) {
                // Leaving ends the loop with the same result as a start, so the cleared followed
                // mark is what tells the two apart. It has to be written before the loop ends.
                setRaceFollowed(raceCardKind(), raceCardNumber(), 0);
                setModalResult(kStartRaceResult);
                requestModalExit();
            }
            busy_ = false;
            break;
        case RaceDayCommand::DaySchedule:
        case RaceDayCommand::Runners:
        case RaceDayCommand::Paddock:
        case RaceDayCommand::Odds: {
            // Odds gives 263 - 260 = 3, which serves both as the index of the help context and as
            // the view number.
            const auto v = static_cast<std::uint32_t>(commandOffset(command, RaceDayCommand::DaySchedule));
            switchRaceDayHelp(currentHelpContext(), kViewHelp[v]);
            // A click on the view already shown leaves the loop running. For another view the
            // number is stored first, since releaseOtherViewButtons() reads it, and the loop then
            // ends without a result of its own.
            if (v != raceDayView()) {
                setRaceDayView(v);
                releaseOtherViewButtons();
                requestModalExit();
            }
            break;
        }
        default: break;
    }
}

void ScheduleView::prepareView() {
    // The horse cards repaint in full when they are shown next.
    setHorseCardPagesDrawn(0);
}

// Shows and hides a local view without a modal loop: just its painting is wanted, and it takes no
// input.
void paintScheduleBackdrop() {
    ScheduleView view;
    view.show();
    view.hide();
}

// --- The day's results ------------------------------------------------------------------------

namespace {

class DayResultsWindow : public PopupWindow {
public:
    void show() override;
    void hide() override;
    void paint() override;
    // One cell of the results, shown at once as a whole.
    void drawCell(std::uint32_t venue, std::uint32_t number, bool held);
    // True when the last show() really opened the window. addRaceToDayResults() then draws the
    // cells of the earlier races too.
    bool openedNow = false;

private:
    void drawCellText(std::uint32_t venue, std::uint32_t number, bool held);
};

// One window serves the whole program, so it can stay open from race to race while its cells are
// filled in.
DayResultsWindow& dayResultsWindow() {
    static DayResultsWindow window;
    return window;
}

// This is the last index, not a count: loops over the groups must use <=.
std::uint32_t lastVenueGroup() { return weekHasRaces(2, currentMonth(), currentWeek()) ? 2 : 1; }

// On an open window the call just lowers openedNow, so that the next race adds its own cell and no
// others.
void DayResultsWindow::show() {
    if (isWindowOpen()) {
        openedNow = false;
        return;
    }
    openedNow = true;
    // The schedule goes under the panel, which covers most of it at once: the two reach the
    // screen together.
    beginDraw(MainCanvas);
    paintScheduleBackdrop();
    placePopup(mainWindowHandle(), kDayResultsWindowId, 40, 24, 720, 464);
    beginDraw(*this);
    showPopup();
    endDraw(*this);
    endDraw(MainCanvas);
}

void DayResultsWindow::paint() {
    // In mode 1 the panel stays undrawn; noteUnfollowedRace() puts up a message instead.
    if (raceScheduleMode() == 1) return;
    mainWindowGroup.drawKeptGroupPicture(pic::mainwin::DayResultsPanel, 0, 0, kRasterCopy, *this);
    setTextColour(kRasterTransparent, kNearBlack, 0);
    for (std::uint32_t i = 0; i < 3; ++i) {
        const char* name = weekHasRaces(i, currentMonth(), currentWeek()) ? trackName(raceTrackAt(i, currentMonth(), 0, 0, 0))
                                                                          : "未開催"_sj.c_str();
        printText(144 + 224 * static_cast<int>(i), 8, name, kNoTextLimit);
    }
    // The labels follow the cell tops of drawCellText(). The first five and the last lie 8 below
    // the top, and the sixth 32 below (320 + 32 = 352), nearer the middle of its taller cell.
    constexpr int kRowY[7] = {48, 104, 160, 216, 272, 352, 424};
    for (std::uint32_t j = 0; j < 7; ++j) {
        char label[16];
        formatString(label, "%yＲ"_sj.c_str(), j + 1);
        printText(8, kRowY[j], label, kNoTextLimit);
    }
}

void DayResultsWindow::drawCell(std::uint32_t venue, std::uint32_t number, bool held) {
    beginDraw(*this);
    drawCellText(venue, number, held);
    endDraw(*this);
}

void DayResultsWindow::drawCellText(std::uint32_t venue, std::uint32_t number, bool held) {
    const int x0 = 56 + 224 * static_cast<int>(venue);
    // Rows are 56 high, but the sixth also holds the second and third horse, so the seventh moves
    // down by 40: number 5 starts at 320, number 6 at 416.
    const int y0 = 40 + 56 * static_cast<int>(number) + (number == 6 ? 40 : 0);
    setTextColour(kRasterTransparent, kNearBlack, 0);
    if (!held) {
        printText(x0 + 72, y0 + 16, "－中止－"_sj.c_str(), kNoTextLimit);
        return;
    }
    std::uint32_t winner = kNoDayWinner, jockey = 0, time = 0, second = 0, third = 0;
    // A nonzero answer marks a record and turns the time red further down.
    const std::uint32_t record = raceDayResult(venue, number, &winner, &jockey, &time, &second, &third);
    setTextColour(kRasterTransparent, isPlayersHorse(winner) ? kPlayersRed : kNearBlack, 0);
    printText(x0, y0, horseNameWithMark(winner, 1), kNoTextLimit);
    setTextColour(kRasterTransparent, kNearBlack, 0);
    printText(x0 + 16, y0 + 24, isMainJockeyId(jockey) ? jockeyShortName(jockey) : jockeyName(jockey), kNoTextLimit);
    char text[32];
    formatRaceTime(time, text, sizeof text);
    setTextColour(kRasterTransparent, record != 0 ? kPlayersRed : kNearBlack, 0);
    printText(x0 + 144, y0 + 24, text, kNoTextLimit);
    // Index 5 is the day's sixth race. The other cells end here, before the small font is
    // selected, so selectFont() and restoreFont() stay paired.
    if (number != 5) return;
    // The second and third in the small font, each line in the player's colour when the horse
    // is his.
    const std::uint32_t placed[2] = {second, third};
    selectFont(kFontGothic12);
    for (std::uint32_t k = 0; k < 2; ++k) {
        const int y = y0 + 48 + 14 * static_cast<int>(k);
        setTextColour(kRasterTransparent, isPlayersHorse(placed[k]) ? kPlayersRed : kNearBlack, 0);
        printText(x0 + 8, y, k == 0 ? "2着"_sj.c_str() : "3着"_sj.c_str(), kNoTextLimit);
        drawRunnerMarks(*this, placed[k], x0 + 40, y, 0);
    }
    setTextColour(kRasterTransparent, kNearBlack, 0);
    restoreFont();
}

// The wait comes before the popup closes, so the results can be read: a short one that input can
// end in mode 0, a click in mode 2. The message of mode 1 is closed here as well, but only if the
// popup was open.
void DayResultsWindow::hide() {
    if (!isWindowOpen()) return;
    const std::uint32_t mode = raceScheduleMode();
    if (mode == 0) waitInputOrTenths(5, mainWindowHandle());
    if (mode == 2) waitForClick(mainWindowHandle());
    hidePopup();
    if (mode == 1 && gameMessageWindow().isMessageWindowOpen()) closeMessageWindow();
}

}  // namespace

void showDayResults() { dayResultsWindow().show(); }

// Draws any missing earlier cells, stores the result of the race just run, then draws its cell. In
// mode 1 the result is stored without being drawn, so it is there for a later opening.
void addRaceToDayResults() {
    DayResultsWindow& w = dayResultsWindow();
    const bool drawn = raceScheduleMode() != 1;
    const std::uint32_t kind = raceCardKind();
    const std::uint32_t number = raceCardNumber();
    if (drawn && w.openedNow) {
        // The cells of the races run before the window opened, shown together.
        beginDraw(w);
        for (std::uint32_t j = 0; j <= number; ++j) {
            for (std::uint32_t i = 0; i <= lastVenueGroup(); ++i) {
                // Races run number by number across the venue groups. With group 1, race index 3
                // current, rows 0 to 2 are drawn in full and row 3 for group 0 alone.
                if (j == number && i >= kind) continue;
                std::uint32_t winner = kNoDayWinner, jockey = 0, time = 0, second = 0, third = 0;
                raceDayResult(i, j, &winner, &jockey, &time, &second, &third);
                // For an earlier race the stored winner decides: without a valid horse the cell
                // reads as cancelled.
                w.drawCell(i, j, isValidHorseId(winner));
            }
        }
        endDraw(w);
    }
    const bool held = raceCardRaceIsHeld() != 0;
    if (held) {
        const LastRaceResult& result = lastRaceResult();
        // Places count from 0, so 1 is the second horse. Other races store kNoHorse, which their
        // cells do not look at.
        const std::uint32_t second = number == 5 ? result.resultHorseAtPlaceOf(1) : kNoHorse;
        const std::uint32_t third = number == 5 ? result.resultHorseAtPlaceOf(2) : kNoHorse;
        storeRaceDayResult(kind, number, result.resultWinnerHorse(), result.resultJockeyAtPlaceOf(0),
                           result.resultTimeAtPlace(0), result.resultCourseRecord(), second, third);
    }
    if (drawn) w.drawCell(kind, number, held);
}

void closeDayResults() { dayResultsWindow().hide(); }

// The open message window serves as the memory that the notice is already up, so the call can be
// repeated for each race. It does not wait for a click, and closeDayResults() takes it down.
void noteUnfollowedRace() {
    if (raceScheduleMode() != 1 || gameMessageWindow().isMessageWindowOpen()) return;
    char text[256];
    formatString(text, messageText(msg::RacesOfTheDayRunning).c_str(), raceKeyDayName(raceCardDay()));
    openMessageWindow(currentSecretaryPortrait(), "", mainWindowHandle());
    printMessage(text, ClearFirst::Yes, WaitClick::No);
}

}  // namespace qv
