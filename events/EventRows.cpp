// The rows of the event table, column by column: each event is a condition and an action.
// The calendar's conditions test only the month and the week, so a scene of the opening fires
// at the first such week of a new game and a hook of the breeding or racing year every year.
#include <array>

#include "MessageIds.h"
#include "breeding/Services.h"
#include "events/EventHandlers.h"
#include "events/OpeningScenario.h"
#include "events/RaceDayEvents.h"
#include "events/Scenes.h"
#include "events/world/EventFlags.h"
#include "game/world/GameState.h"
#include "programme/Services.h"
#include "stable/Services.h"
#include "world/FriendsAndSecretaries.h"
#include "world/PlayerRecord.h"

namespace qv {

namespace {

bool always() { return true; }

// A scene of the opening is played once, when there is a window to play it in; a run without
// one (the season's tests) leaves it to a player.
template <void (*Scene)()>
int openingScene() {
    if (!canShowScenes()) return 0;
    Scene();
    return 1;
}
bool isFirstRaceWeekDue() { return isFirstRaceWeek(); }

// --- Row 0: the month end (currentMonth is the month that ends) -------------------------------

constexpr std::uint32_t kFirstMoneyMilestone = 1000000;
constexpr std::uint32_t kSecondMoneyMilestone = 10000000;

bool isMatingSettlementMonth() { return currentMonth() == 4 || currentMonth() == 5; }
bool isEndOfOctober() { return currentMonth() == 9; }
bool isEndOfFebruary() { return currentMonth() == 1; }
bool isEndOfJune() { return currentMonth() == 5; }
bool isEndOfAugust() { return isWeek(7, 3); }
bool hasFirstMoneyMilestone() { return playerMoney() >= kFirstMoneyMilestone; }
bool hasSecondMoneyMilestone() { return playerMoney() >= kSecondMoneyMilestone; }
bool isEndOfDecember() { return currentMonth() == 11; }

int settleMatings() {
    settleMatingResults();
    return 0;
}
int reopenSireBooks() {
    clearStallionBookFullBits();
    return 0;
}
int sayAugustRemark() {
    showSecretaryMessage(msg::LocalSummerSeasonEnding);
    return 0;
}
int offerFoalsWithoutOwner() {
    offerUnownedFoals();
    return 0;
}

constexpr std::array<EventCondition, 8> kMonthEndConditions = {
    isMatingSettlementMonth, isEndOfOctober,         isEndOfFebruary,         isEndOfJune,
    isEndOfAugust,           hasFirstMoneyMilestone, hasSecondMoneyMilestone, isEndOfDecember};
constexpr std::array<EventHandler, 8> kMonthEndActions = {
    settleMatings,   announceForeignJockeyArrivals, announceForeignJockeyDepartures, reopenSireBooks,
    sayAugustRemark, recordFirstMoneyMilestone,     recordSecondMoneyMilestone,      offerFoalsWithoutOwner};

// --- Row 1: the week, before the entries ------------------------------------------------------

bool isJanuaryWeek0() { return isWeek(0, 0); }
bool isJanuaryWeek1() { return isWeek(0, 1); }
bool isJanuaryWeek2() { return isWeek(0, 2); }
bool isJanuaryWeek3() { return isWeek(0, 3); }
bool isMarchWeek0() { return isWeek(2, 0); }
bool isMarchWeek1() { return isWeek(2, 1); }
bool isMarchWeek2() { return isWeek(2, 2); }
bool isAprilWeek0() { return isWeek(3, 0); }
bool isMayWeek0() { return isWeek(4, 0); }
bool isAugustWeek0() { return isWeek(7, 0); }
bool isOctoberWeek0() { return isWeek(9, 0); }
bool isMatingPolicyWeek() { return (currentMonth() == 4 || currentMonth() == 5) && currentWeek() == 3; }
bool isSpecialSelectionWeek() {
    const std::uint32_t month = currentMonth();
    return currentWeek() == 0 && (month == 2 || month == 6 || month == 10 || month == 11);
}
constexpr std::uint32_t kFriendTwo = 2;
bool isFriendTwoVisitDue() { return friendStage(kFriendTwo) == 1 && !isClubActive(); }
bool isRookieReviewDue() { return isWeek(0, 1) && clubOwnerFriend() != kFriendTwo && friendStage(kFriendTwo) == 3; }

int bringFoals() {
    createFoals();
    return 0;
}
int holdAuction() {
    runAuction();
    return 0;
}
int holdMareAuction() {
    runMareAuction();
    return 0;
}
int sellFoals() {
    sellFoalsToComputerOwners();
    return 0;
}
int mateComputerFarms() {
    runAutomaticMating();
    drawStatusHeader();
    return 0;
}
int matePlayerMares() {
    runMatingPolicyEvent();
    return 0;
}
int selectSpecialRaces() {
    runSpecialRaceSelection();
    return 0;
}
int tellFirstDefeat() {
    announceFirstDefeat();
    return 0;
}
int tellComebackWin() {
    announceComebackWin();
    return 0;
}
int tellTripleCrown() {
    announceTripleCrown();
    return 0;
}

// Column by column: 0-8 and 10 the opening's scenes, 9 and 11-16 the breeding and racing
// year's hooks, 17-21 the announcements, 22-24 the club and the second friend.
// clang-format off
constexpr std::array<EventCondition, 25> kWeekBeforeEntriesConditions = {
    isJanuaryWeek0,     isJanuaryWeek1,         isJanuaryWeek2, isJanuaryWeek3,      isMarchWeek0,
    isMarchWeek1,       isMarchWeek2,           isMayWeek0,     isFirstRaceWeekDue,  isAprilWeek0,
    isAprilWeek0,       isAugustWeek0,          isOctoberWeek0, isMayWeek0,          isMayWeek0,
    isMatingPolicyWeek, isSpecialSelectionWeek, always,         always,              always,
    always,             always,                 isClubOfferDue, isFriendTwoVisitDue, isRookieReviewDue};
constexpr std::array<EventHandler, 25> kWeekBeforeEntriesActions = {
    openingScene<openingGreeting>,    openingScene<giveFirstHorse>,    openingScene<introduceHomeTrainer>,
    openingScene<introduceJockeys>,   openingScene<namePlayerFarm>,    openingScene<visitPartnerFarm>,
    openingScene<giveFirstBroodmare>, openingScene<openingMayTalk>,    openingScene<firstRaceWeekTalk>,
    bringFoals,                       openingScene<openingAprilTalk>,  holdAuction,
    holdMareAuction,                  sellFoals,                       mateComputerFarms,
    matePlayerMares,                  selectSpecialRaces,              tellFirstDefeat,
    announceDaySweep,                 tellComebackWin,                 tellTripleCrown,
    announceRepeatWinner,             foundClub,                       friendTwoHomeVisit,
    reviewRookieJockeys};
// clang-format on

template <std::size_t N>
EventRowHandlers rowOf(const std::array<EventCondition, N>& conditions, const std::array<EventHandler, N>& actions) {
    return {conditions.data(), actions.data(), static_cast<std::uint32_t>(N)};
}

}  // namespace

EventRowHandlers eventRowHandlers(std::uint32_t row) {
    switch (row) {
        case kMonthEndEvents: return rowOf(kMonthEndConditions, kMonthEndActions);
        case kWeekBeforeEntriesEvents: return rowOf(kWeekBeforeEntriesConditions, kWeekBeforeEntriesActions);
        case kWeekAfterEntriesEvents: return weekAfterEntriesRow();
        case kBeforeHomeRaceEvents: return beforeHomeRaceRow();
        case kBeforeAwayRaceEvents: return beforeAwayRaceRow();
        case kAfterHomeRaceEvents: return afterHomeRaceRow();
        case kAfterAwayRaceEvents: return afterAwayRaceRow();
        case kTrainerVisitEvents: return trainerVisitRow();
        case kFarmVisitEvents: return farmVisitRow();
        case kHomeScreenEvents: return homeScreenRow();
        case kSingleEvents: return singleEventRow();
        default: return {nullptr, nullptr, 0};
    }
}

}  // namespace qv
