// The race day: on Saturday the away areas' races first (watched when the player travels to
// see a runner of his own), then the programme window, then 1R of every venue group, 2R of
// every venue group and so on to 7R. A followed race that is held gets the race-day views
// until the player starts it; every race is run, booked and shown in the day's results.
#include "raceday/Services.h"

#include <array>
#include <memory>

#include "MessageIds.h"
#include "engine/Application.h"
#include "engine/ProcessStart.h"
#include "engine/SoundManager.h"
#include "engine/TextCanvas.h"
#include "events/Services.h"
#include "events/world/EventFlags.h"
#include "game/world/GameState.h"
#include "platform/Platform.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceFinder.h"
#include "programme/world/RaceOpenTable.h"
#include "programme/world/RaceTracks.h"
#include "programme/world/WeeklyRaceSlots.h"
#include "race/rules/RaceConditions.h"
#include "race/rules/RunnerTable.h"
#include "raceday/AwayTrip.h"
#include "raceday/FollowedRaceEvents.h"
#include "raceday/RaceDayViews.h"
#include "raceday/RaceRun.h"
#include "raceday/rules/BettingPools.h"
#include "raceday/world/RaceCard.h"
#include "stable/Services.h"
#include "ui/MessageWindow.h"
#include "ui/Popup.h"
#include "ui/views/GameMessageReader.h"
#include "world/EnumerationNames.h"
#include "world/HorseNames.h"
#include "world/PlayerRecord.h"

namespace qv {

using namespace plat::literals;

namespace {

// The ceremonies walk before 4R of the first race day of the year.
constexpr std::uint32_t kCeremonyRaceNumber = 3;
constexpr std::uint32_t kLegendYear = 1;

std::uint32_t raceIsFollowed() { return isAttendingHomeVenue() != 0 && isRaceCardRaceFollowed() != 0 ? 1 : 0; }

// The programme race of the card's position is a race of today's calendar.
bool cardRaceExists() {
    return isValidRaceId(raceOpenAt(raceCardKind(), currentMonth(), currentWeek(), raceCardDay(), raceCardNumber()));
}

void prepareRaceOfDay(bool fillPools) {
    setupProgrammeRace();
    clearBettingPools();
    if (fillPools && raceCardRaceIsHeld() != 0 && raceIsFollowed() != 0) fillBettingPools();
    resetTicketWindowForRace();
    clearInstructedRunners();
    setRivalPledgeFlag(0);
    setHorseCardPagesDrawn(0);
    setBettingLimit();
    setTicketWindowShown(0);
}

void runRaceOfDay(std::uint32_t showResult, std::uint32_t watch) {
    pumpOneMessage();
    const MusicNumber music = currentMusic();
    if (watch != 0) stopMusic();
    runRace(programmeRunnerTable(), showResult, watch);
    playMusic(music, 1, 0);
}

void bookRaceOfDay() {
    showDayResults();
    addRaceToDayResults();
    afterRaceProcessing();
    if (isNextRaceFollowed() != 0) closeDayResults();
    else noteUnfollowedRace();
}

void introduceFollowedRace() {
    openMessageWindow(currentSecretaryPortrait(), "", mainWindowHandle());
    setMessageRace(currentRaceId(), 0);
    char text[512];
    formatString(text, messageText(msg::NextFollowedRace).c_str(), trackName(raceCardTrack()),
                 raceNumberName(raceCardNumber()));
    printMessage(text, ClearFirst::Yes, WaitClick::Yes);
    const std::uint32_t kind = raceCardKind();
    const std::uint32_t day = raceCardDay();
    const std::uint32_t number = raceCardNumber();
    const std::uint32_t runners = playerRunnerCountInSlot(kind, day, number);
    if (runners > 0) {
        const bool one = runners < 2;
        setMessageHorse(one ? firstPlayerRunnerInSlot(kind, day, number) : bestPlayerRunnerInSlot(kind, day, number), 0);
        printMessage(messageText(one ? msg::FollowedRaceOneRunner : msg::FollowedRaceSeveralRunners).c_str(),
                     ClearFirst::Yes, WaitClick::Yes);
    }
    closeMessageWindow();
}

// The secretary's word over the schedule picture, the day's results put away.
void sayOverSchedule(MessageNumber message) {
    closeDayResults();
    paintScheduleBackdrop();
    showMessageOnce(currentSecretaryPortrait(), messageText(message).c_str(), mainWindowHandle());
}

// A ceremony between the secretary's two words, the day's music again after it.
void runCeremonyOfDay(MessageNumber before, EventId running, void (*ceremony)(), MessageNumber after) {
    sayOverSchedule(before);
    setEventDone(running, 1);
    const MusicNumber music = currentMusic();
    ceremony();
    playMusic(music, 1, 0);
    setEventDone(running, 0);
    sayOverSchedule(after);
}

void runMemorialHonourCeremony() {
    runMemorialCeremony(newYearHonourHorse(), newYearHonourJockey(), newYearHonourRace());
}

}  // namespace

void runDayEvents() {
    const bool firstWeekOfYear = currentMonth() == 0 && currentWeek() == 0;
    if (isEventDone(kFlagLegendExhibitionPassed) == 0 && currentYear() == kLegendYear && firstWeekOfYear &&
        raceCardNumber() == kCeremonyRaceNumber) {
        if (isEventDone(kFlagLegendExhibitionDue) != 0) {
            runCeremonyOfDay(msg::LegendCeremonyAnnounced, kFlagLegendExhibitionRunning, &runLegendCeremony,
                             msg::LegendCeremonyDone);
        }
        // Due once: its day passes whether or not the legend retired to walk it.
        setEventDone(kFlagLegendExhibitionPassed, 1);
    }
    if (isValidMemorialIndex(newYearHonourHorse()) && firstWeekOfYear && currentDayPhase() == kSaturdayRaceDay &&
        raceCardNumber() == kCeremonyRaceNumber) {
        setMessageMemorialHorse(newYearHonourHorse(), 0);
        runCeremonyOfDay(msg::MemorialCeremonyAnnounced, kFlagMemorialHonourRunning, &runMemorialHonourCeremony,
                         msg::MemorialCeremonyDone);
        clearNewYearHonour();
    }
}

namespace {

// The four views of a race day, each made when the day first shows it: most race days follow
// no race, and the horse cards and the paddock hold large pictures of their own.
class RaceDayViews {
public:
    // A view above 3 (a damaged save) reads as the schedule.
    RaceDayView* view(std::uint32_t v) {
        if (v >= views_.size()) v = 0;
        std::unique_ptr<RaceDayView>& made = views_[v];
        if (made == nullptr) {
            switch (v) {
                case 1: made = std::make_unique<raceday::HorseCardView>(); break;
                case 2: made = std::make_unique<PaddockView>(); break;
                case 3: made = std::make_unique<OddsBoardView>(); break;
                default: made = std::make_unique<ScheduleView>(); break;
            }
        }
        return made.get();
    }

private:
    std::array<std::unique_ptr<RaceDayView>, 4> views_;
};

void switchRaceDayView(RaceDayView* from, RaceDayView* to) {
    beginDraw(*from);
    from->hide();
    setCurrentRaceDayView(to);
    to->show();
    endDraw(*to);
}

// The events before the race play over the schedule view; the view that was showing returns.
void runBeforeRaceEvents(RaceDayViews& views, RaceDayView* showing) {
    RaceDayView* schedule = views.view(0);
    const ScheduleSwitch toSchedule = [&](bool front) {
        if (showing != schedule) switchRaceDayView(front ? showing : schedule, front ? schedule : showing);
    };
    runEventsBeforeFollowedRace(showing == schedule, toSchedule, tryEvent);
}

// The events after the race play over the schedule view, hidden again before the books.
void runAfterRaceEvents(RaceDayViews& views) {
    RaceDayView* schedule = views.view(0);
    runEventsAfterFollowedRace([&](bool front) {
        if (front) {
            setCurrentRaceDayView(schedule);
            schedule->show();
            endDraw(*schedule);
        } else {
            beginDraw(*schedule);
            schedule->hide();
            endDraw(*schedule);
            setCurrentRaceDayView(nullptr);
        }
    });
}

// The owners of the race's runners who are at the course, for the day's events.
void buildRaceOwnerList() {
    ProgrammeRunnerTable& table = programmeRunnerTable();
    std::array<std::uint16_t, kMaxRunners> horses{};
    const std::uint32_t n = raceRunnerCount() < kMaxRunners ? raceRunnerCount() : kMaxRunners;
    for (std::uint32_t i = 0; i < n; ++i) horses[i] = static_cast<std::uint16_t>(table.runnerHorse(i));
    buildOwnersAtCourse(horses.data(), n);
}

// The views of one followed race until the player starts it.
std::uint32_t showFollowedRace(RaceDayViews& views, bool& introduced) {
    buildRaceOwnerList();
    bool firstPass = true;
    for (;;) {
        RaceDayView* view = views.view(raceDayView());
        setCurrentRaceDayView(view);
        view->show();
        if (!introduced) {
            introduced = true;
            introduceFollowedRace();
        }
        endDraw(*view);
        if (firstPass) {
            firstPass = false;
            runBeforeRaceEvents(views, view);
        }
        const int r = runModal(mainWindowHandle());
        beginDraw(*view);
        view->hide();
        if (r == kStartRaceResult) {
            endDraw(*view);
            introduced = false;
            return 1;
        }
    }
}

void runAwayRaces() {
    if (currentDayPhase() != kSaturdayRaceDay) return;
    resetRaceCard();
    prepareAwayWeekRecord();
    std::uint32_t lastTrack = kNoAttendedTrack;
    bool travelled = true;
    for (std::uint32_t area = 3; area <= 5; ++area) {
        if (travelled) openHomeScreen(3);
        travelled = askAwayRaceTrip(area) != 0;
        setRaceCardKind(area);
        setAttendedArea(travelled ? area : kNoAttendedArea);
        const std::uint32_t last = area == 5 ? 0 : 13;
        for (std::uint32_t n = 0; n <= last; ++n) {
            setRaceCardNumber(n);
            const RaceId race = raceOpenAt(area, currentMonth(), currentWeek(), raceCardDay(), n);
            if (!isValidRaceId(race)) continue;
            setAttendedTrack(travelled ? raceTrackId(race) : kNoAttendedTrack);
            prepareRaceOfDay(false);
            const bool watched = travelled && raceCardRaceIsHeld() != 0 &&
                                 playerHasRunnerInSlot(area, raceCardDay(), n) != 0;
            if (watched) {
                closeAwayRaceScreens();
                if (area != 5 && raceTrackId(race) != lastTrack) {
                    lastTrack = raceTrackId(race);
                    showCourseMap(1, area != 3 ? 1 : 0, lastTrack);
                }
                showRaceFieldSheet(race);
                runEventRow(kBeforeAwayRaceEvents, 0);
            }
            runRaceOfDay(watched ? 1 : 0, watched ? 1 : 0);
            if (watched) {
                showAwayRaceBackdrop(race);
                runEventRow(kAfterAwayRaceEvents, 0);
                showAwayRaceBackdrop(race);
            }
            afterRaceProcessing();
            if (!watched) {
                if (!gameMessageWindow().isMessageWindowOpen()) {
                    openMessageWindow(currentSecretaryPortrait(), "", mainWindowHandle());
                    noteAwayRacesRunning();
                } else if (n == 0) {
                    noteAwayRacesRunning();
                }
            }
        }
        if (travelled) closeAwayRaceScreens();
    }
    closeAwayRaceScreens();
}

}  // namespace

void runRaceDay() {
    // The runners of every race of the day plan their next races over the same calendar.
    const CalendarUnchanged calendar;
    RaceDayViews views;
    runAwayRaces();
    resetRaceCard();
    showRaceProgram();
    playMusic(ownHorseRunsG1ThisWeek() != 0 ? 3 : 2, 1, 0);
    // A saved view above 3 (a damaged save) reads as the schedule.
    const std::uint32_t firstView = raceDayView() < 4 ? raceDayView() : 0;
    setCurrentRaceDayView(views.view(firstView));
    pushRaceDayHelp(firstView);
    bool introduced = false;
    do {
        runDayEvents();
        if (!cardRaceExists() && raceCardRaceIsHeld() == 0) {
            // No race of the calendar at this position: only its "not held" cell is booked.
            bookRaceOfDay();
            continue;
        }
        prepareRaceOfDay(true);
        std::uint32_t showResult = 0;
        if (raceIsFollowed() != 0 && raceCardRaceIsHeld() != 0) showResult = showFollowedRace(views, introduced);
        runRaceOfDay(showResult, raceIsFollowed());
        if (showResult != 0) runAfterRaceEvents(views);
        bookRaceOfDay();
    } while (advanceRaceCard() != 2);
    popHelpContext();
    setCurrentRaceDayView(nullptr);
}

}  // namespace qv
