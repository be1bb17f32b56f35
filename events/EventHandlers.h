// The conditions and actions that fill the event rows (EventRows.cpp binds them by column).
// Every handler takes nothing and reads what it needs of the game state; a condition answers
// whether its event may fire now, an action non-zero when its event is done for good.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "programme/world/RaceKey.h"

namespace qv {

using EventCondition = bool (*)();
using EventHandler = int (*)();

// The defined events of one row, from column 0 without gaps; the columns after them are empty.
struct EventRowHandlers {
    const EventCondition* conditions;
    const EventHandler* actions;
    std::uint32_t count;
};
// The handlers of a row; rows 10 and 11, and any row above 12, have none.
EventRowHandlers eventRowHandlers(std::uint32_t row);

// --- The week before the entries (row 1) ------------------------------------------------------
int foundClub();
int friendTwoHomeVisit();
int reviewRookieJockeys();
// The rookies named by the yearly review: the best alone, the two best sharing the top, or
// nobody (240 in both places); the total is the sum of every rookie's score.
struct RookieReview {
    std::uint32_t named[2];
    std::uint32_t total;
};
RookieReview scoreRookieJockeys();
// The scene that offers the club: money, February's first week, a friend met and ten
// two-year-olds of the player's.
bool isClubOfferDue();

// --- The week after the entries (row 2) -------------------------------------------------------
EventRowHandlers weekAfterEntriesRow();
// Columns 19-30 of the row: the owner deals, the club's ranking, the birthday and the remarks on
// the player's foals and champions (12 handlers each).
EventRowHandlers ownerDealHandlers();
// The player's horses that a trainer would take abroad, sorted by trainer (stable), with their
// trainers alongside; their number.
std::uint32_t listOverseasCandidates(std::vector<std::uint16_t>& horses, std::vector<std::uint16_t>& trainers);
int adviseOverseasCampaigns();
int secondFriendVisit();
int offerFarmExpansion();
// The rival owners' scenes, in the open dialogue window.
void greetRivalOwner(std::uint32_t owner);
void rivalOwnerOvertaken(std::uint32_t owner);
// Marks done every step of the ladder whose rival's fame the player has reached; the next
// rival to greet, or 50 when none is left.
std::uint32_t advanceRivalLadder();

// --- The weekly race announcements (row 1, every week) ----------------------------------------
void announceFirstDefeat();
int announceDaySweep();
void announceComebackWin();
void announceTripleCrown();
int announceRepeatWinner();

// --- The month end (row 0) --------------------------------------------------------------------
int announceForeignJockeyArrivals();
int announceForeignJockeyDepartures();
int recordFirstMoneyMilestone();
int recordSecondMoneyMilestone();
// The arriving jockeys drawn from the candidates (none value 240 where nobody comes): one, or
// two of different id parity when the draw asks for two and such a pair exists.
struct JockeyArrivals {
    std::uint32_t first;
    std::uint32_t second;
};
JockeyArrivals drawForeignJockeyArrivals(const std::uint16_t* candidates, std::uint32_t count);

// --- The visits and the home screen (rows 7, 8 and 9) -----------------------------------------
EventRowHandlers trainerVisitRow();
EventRowHandlers farmVisitRow();
EventRowHandlers homeScreenRow();
// A random jockey of little experience, few friends and some skill (1-240); 0 rejects.
std::uint32_t scoreYoungJockey(std::uint32_t jockey);
// A horse of the player's whose next race is in the coming week, by ability and growth; 0 rejects.
std::uint32_t scoreNextWeekRunner(std::uint32_t horse);
// The jockey the second friend recommends for the horse; 240 when none.
std::uint32_t recommendJockey(std::uint32_t horse);
// A random foal without an owner at a Japanese farm, of a randomly chosen kind; 2300 when none.
std::uint32_t pickFreeFoal();
// The key of a ＧⅠ of this year's earlier weeks won by a foal of one of the mares (the list ended
// by 2466); none when none.
RaceKey recentG1WinnerKey(const std::uint16_t* mares);
std::uint32_t bestYoungMareExcept(std::uint32_t mare);
// A mare of the farm by one of five rules (the rule's number; 4 the price rule); 2466 when none.
std::uint32_t pickRecommendedMare(std::uint32_t farm, std::uint32_t* mare);
std::uint32_t bestNickSire(std::uint32_t mare);
std::uint32_t isValuableYoungMare(std::uint32_t mare);
void playFriendFoalTip(std::uint32_t friendIndex);
// The ability a foal needs in the month for a friend's visit (72 in August to 52 in December).
std::uint32_t foalVisitThreshold(std::uint32_t month);
void friendFoalVisit(std::uint32_t friendIndex);

// --- The single events (row 12) ---------------------------------------------------------------
EventRowHandlers singleEventRow();
// The owner's horse in the race being run with the best popularity (its runner index stored
// when asked, 16 when none); kNoHorse when the owner has no runner.
std::uint32_t ownersRunner(std::uint32_t owner, std::uint32_t* runner);
bool playerRunsInCurrentRace();
// The club owner becomes the friend (her names, sex and face), who reaches her last stage.
void handClubToFriend(std::uint32_t friendIndex);
// The topics the secretary explains of the race programme window, one for each of its buttons
// from the top (the proposal again, the player's runners, every race, none): their captions.
const std::array<const char*, 4>& programmeHelpTopics();

}  // namespace qv
