// The conditions and actions that fill the event rows (EventRows.cpp binds them by column).
// Every handler takes nothing and reads what it needs of the game state; a condition answers
// non-zero when its event may fire now, an action non-zero when its event is done for good.
#pragma once

#include <cstdint>
#include <vector>

namespace qv {

using EventHandler = int (*)();

// The defined events of one row, from column 0 without gaps; the columns after them are empty.
struct EventRowHandlers {
    const EventHandler* conditions;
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
int isClubOfferDue();

// --- The week after the entries (row 2) -------------------------------------------------------
EventRowHandlers weekAfterEntriesRow();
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

}  // namespace qv
