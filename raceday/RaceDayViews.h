// The full-screen views of a race day and the day's results popup. The driver shows one view
// per modal loop; a view's commands end the loop with 255 (the race starts, watched or not) or
// without a result after storing another view in the game state.
#pragma once

#include <array>
#include <cstdint>

#include "ui/Button.h"
#include "ui/Popup.h"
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

// Views 1-3 (horse cards, paddock, odds boards) come with the race-day screens of the race
// information; until then each shows the schedule's picture and says it is not there yet.
class PendingRaceDayView : public RaceDayView {
public:
    explicit PendingRaceDayView(const char* feature) : feature_(feature) {}

protected:
    void prepareView() override;

private:
    const char* feature_;
};

// The view the driver has made current (null outside a race day).
RaceDayView* currentRaceDayView();
void setCurrentRaceDayView(RaceDayView* view);
// The ticket window blocks the current view while its boxes are open.
void blockCurrentRaceDayView(std::uint32_t flag);
void pushRaceDayHelp(std::uint32_t view);
void switchRaceDayHelp(int current, int next);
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

// The course map of a racetrack before the first watched away race there (the race
// information's screens; a stand-in until they land).
void showCourseMap(std::uint32_t flag, std::uint32_t europe, std::uint32_t track);

// The race programme window at the start of a race day (followed races, attended venue).
void showRaceProgram();

// The jockey's instructions for one of the player's runners (command 256 of the views).
void jockeyInstructions();

// The ticket window's entries of the race-day views and the driver.
void showTicketWindowContent();
void resetTicketWindowForRace();

}  // namespace qv
