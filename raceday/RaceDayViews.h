// The full-screen views of a race day and the day's results popup. The driver shows one view
// per modal loop; a view's commands end the loop with 255 (the race starts, watched or not) or
// without a result after storing another view in the game state.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/HelpContexts.h"
#include "engine/NumberedId.h"
#include "programme/world/RaceKey.h"
#include "raceday/rules/OddsBoardCells.h"
#include "raceday/rules/PaddockRules.h"
#include "raceday/rules/TipsterPicks.h"
#include "raceday/rules/ViewCursors.h"
#include "ui/Button.h"
#include "ui/Popup.h"
#include "ui/ScrollBar.h"
#include "ui/Window.h"

namespace qv {

inline constexpr int kStartRaceResult = 255;

class RaceDayView : public Window {
public:
    ~RaceDayView() override;
    void show() override;
    void hide() override;
    void onEvent(EventRecord& event) override;
    void paint() override;
    int onLeftButton(EventRecord& event) override;

    void setViewBusy(std::uint32_t flag) {
        if (flag <= 1) busy_ = flag != 0;
    }
    bool isViewBusy() const { return busy_; }
    void setViewBlocked(std::uint32_t flag) {
        if (flag <= 1) blocked_ = flag != 0;
    }
    bool isViewBlocked() const { return blocked_; }

protected:
    // The view's own background under the header.
    virtual void paintBackground();
    // What the view draws over its background and the header.
    virtual void paintContents() {}
    // Called when the view opens, before it shows: what the view prepares of its own.
    virtual void prepareView() {}
    void resetRaceDayView();

private:
    void buildControls();
    void removeControls();
    void releaseOtherViewButtons();
    void askStartRace();

    std::array<PushButton*, 8> controls_{};
    bool busy_ = false;
    bool blocked_ = false;
};

// View 0: the plain race-day screen.
class ScheduleView : public RaceDayView {
protected:
    void prepareView() override;
};

// View 2: the paddock. Each showing starts with runner 0 and the automatic tour (the next
// runner every six seconds) until the player clicks a runner; its own colour table is
// installed while it shows.
class PaddockView : public RaceDayView {
public:
    PaddockView();
    ~PaddockView() override;
    void show() override;
    void hide() override;
    void onTick(EventRecord& event) override;
    void onEvent(EventRecord& event) override;

    std::uint32_t shownRunner() const { return shown_; }
    bool isManualSelection() const { return manual_; }
    const PaddockWalk& paddockWalk() const { return walk_; }
    const CaptionButton* runnerButton(std::uint32_t i) const { return i < 16 ? runnerButtons_[i] : nullptr; }
    const CaptionButton* markerButton(std::uint32_t i) const { return i < 16 ? markerButtons_[i] : nullptr; }

protected:
    void paintBackground() override;
    void paintContents() override;
    void prepareView() override;

private:
    void openPaddockView();
    void selectPaddockRunner(std::uint32_t runner);
    void showPaddockRunner(std::uint32_t runner);
    void createPaddockButtons();
    void removePaddockButtons();
    void updateMarkerButton(std::uint32_t runner);
    void drawPaddockTitle();
    void drawPaddockRunnerList();
    void drawPaddockRunnerDetails();
    void composeScene();
    void drawPaddockScene();
    void animatePaddock(std::uint32_t t);
    void playPaddockAmbience();
    void paddockComment(std::uint32_t runner);
    void showPaddockComment(FaceKey face, const char* text);

    std::array<CaptionButton*, 16> runnerButtons_{};
    std::array<CaptionButton*, 16> markerButtons_{};
    std::vector<std::uint8_t> frames_;
    std::vector<std::uint8_t> markerIcons_;
    std::vector<Colour> backdrop_;
    std::vector<Colour> scene_;
    PaddockWalk walk_;
    std::uint32_t tourStart_ = 0;
    std::uint32_t shown_ = 0;
    bool manual_ = false;
};

// A runner's past race on the horse cards: its key and how many seasons back it lies.
struct PastRaceRef {
    RaceKey key = kNoRaceKey;
    std::uint8_t yearsAgo = 0;
};

// The stable has a HorseCardView of its own (a horse card's state), so the race day's view of
// that name lives in a namespace of its own.
namespace raceday {

// View 1: the newspaper race card of the field, with the tipsters' marks and predictions and
// each runner's last two races, scrolled through a viewport.
class HorseCardView : public RaceDayView {
public:
    HorseCardView();
    ~HorseCardView() override;
    void hide() override;
    void paint() override;
    void onEvent(EventRecord& event) override;
    void onTick(EventRecord& event) override;

    std::uint32_t pageScroll() const { return pageScroll_; }
    const TipsterPicks& tipsterPicks() const { return picks_; }

protected:
    void prepareView() override;

private:
    void resetHorseCardCursors();
    void removeScrollBar();
    void drawRaceTitleStrip();
    void drawCardTop();
    void drawCardColumns();
    void drawCardPredictions();
    void drawPastRaces(std::uint32_t runner, std::uint32_t horse, bool outsider);
    void drawPastRaceBlock(std::uint32_t runner, std::uint32_t j, const PastRaceRef& ref, std::uint32_t place);
    void blitViewport();
    void scrollTo(std::int32_t top);
    int hitTestBlock(int x, int y);
    void outlineBlock(HorseCardCursor cell, Colour colour);
    void setHighlight(HorseCardCursor cell);
    void openPastRaceResult(int x, int y);

    std::vector<Colour> page_;
    std::vector<Colour> strip_;
    ScrollBar* scrollBar_ = nullptr;
    std::uint32_t pageScroll_ = 0;
    TipsterPicks picks_;
    std::uint32_t blockBits_ = 0;
    HorseCardCursor highlighted_ = noneCursor<HorseCardCursor>();
    HorseCardCursor hover_ = noneCursor<HorseCardCursor>();
    std::array<std::array<PastRaceRef, 2>, 16> pastRaces_{};
};

}  // namespace raceday

// The race name's class suffix ("（ＧⅠ）" and the like); one static buffer.
const char* raceClassSuffix(RaceId race);

// The comments of the first three tipsters' prediction panels (one shared buffer, valid until
// the next comment is composed).
const char* forecastCommentOne(const TipsterPicks& picks);
const char* forecastCommentTwo(const TipsterPicks& picks);
const char* forecastCommentThree(const TipsterPicks& picks);

class OddsBetPopup;

// View 3: the racecourse's odds display of the race. Page 1 (shown first) holds the win odds,
// the place ranges and the bracket pairs; page 0, reached by the page button only when more
// than 8 run, the runner pairs. The cell under the pointer is outlined and a popup names the
// horses behind it; a click opens the ticket window with that bet.
class OddsBoardView : public RaceDayView {
public:
    OddsBoardView();
    ~OddsBoardView() override;
    void hide() override;
    void onEvent(EventRecord& event) override;
    void onTick(EventRecord& event) override;

protected:
    void paintBackground() override;
    void paintContents() override;
    void prepareView() override;

private:
    void paintPage();
    void paintOddsHeader();
    void drawCellOdds(OddsBoardCursor cell);
    void moveHighlight(OddsBoardCursor cell);
    void removeHighlight();

    std::uint32_t page_ = 1;
    PushButton* pageButton_ = nullptr;
    std::unique_ptr<OddsBetPopup> popup_;
    OddsBoardCursor highlighted_ = noneCursor<OddsBoardCursor>();
};

// The view the driver makes current (null outside a race day).
void setCurrentRaceDayView(RaceDayView* view);
// The ticket window blocks the current view while its boxes are open.
void blockCurrentRaceDayView(std::uint32_t flag);
void pushRaceDayHelp(std::uint32_t view);
void switchRaceDayHelp(HelpContext current, HelpContext next);
// The header of every race-day view: date, and at an attended venue its track, weather and going.
void drawRaceDayHeader(TextCanvas& canvas);
// The schedule picture, header and buttons left on the screen as a backdrop.
void paintScheduleBackdrop();

// The results of the day's races, per venue group and race number.
void showDayResults();
void addRaceToDayResults();
void closeDayResults();
void noteUnfollowedRace();

// Race-day tests of a weekly slot: held with five entrants or more.
std::uint32_t weeklySlotIsHeld(std::uint32_t venue, std::uint32_t day, std::uint32_t number);
std::uint32_t raceCardRaceIsHeld();
// The player's horses among a weekly slot's entrants.
std::uint32_t playerRunnerCountInSlot(std::uint32_t area, std::uint32_t day, std::uint32_t number);
std::uint32_t playerHasRunnerInSlot(std::uint32_t area, std::uint32_t day, std::uint32_t number);
std::uint32_t firstPlayerRunnerInSlot(std::uint32_t area, std::uint32_t day, std::uint32_t number);
std::uint32_t bestPlayerRunnerInSlot(std::uint32_t area, std::uint32_t day, std::uint32_t number);

// The course map of a racetrack before the first watched away race there: mode 1 shows the
// course on the map as well, mode 0 only the legend (with the map's first course blinking).
void showCourseMap(std::uint32_t flag, std::uint32_t europe, std::uint32_t track);

// The race programme window at the start of a race day (followed races, attended venue).
void showRaceProgram();

// The jockey's instructions for one of the player's runners (command 256 of the views).
void jockeyInstructions();

// The ticket window's entries of the race-day views and the driver.
void showTicketWindowContent();
void resetTicketWindowForRace();

}  // namespace qv
