// The new year of the jockeys: four main jockeys retire, stable jockeys may go freelance,
// every jockey grows a year older, four rookies debut and join stables, trainers short of
// regular riders get new ones, and the year's riding figures are cleared. These are the rules;
// the lists the secretary shows between them are the game flow's.
//
// The slots follow the ending year y (the game's year counter before it advances): the four
// slots that retire in year y receive their rookies in year y + 4, and the 220 records of
// NJDATA.QVL are used four a year in order.
#pragma once

#include <cstdint>
#include <vector>

namespace qv {

// A list of jockey ids (no end mark).
using JockeyList = std::vector<std::uint16_t>;

inline constexpr std::uint32_t kJockeysPerYear = 4;
// When this many home trainers or more have a stable jockey, earnings decide who goes
// freelance, and never more than kMostFreelanceJockeys go.
inline constexpr std::uint32_t kFreelanceByEarningsFrom = 40;
inline constexpr std::uint32_t kMostFreelanceJockeys = 8;

// Slot i (0-3) of the jockeys retiring in year y, of the rookies' slots, and the rookies'
// NJDATA records.
std::uint32_t retiringJockeySlot(std::uint32_t year, std::uint32_t i);
std::uint32_t rookieSlotOfYear(std::uint32_t year, std::uint32_t i);
std::uint32_t rookieRecordOfYear(std::uint32_t year, std::uint32_t i);

// The four retiring slots of the year get their retired flag; returns them.
JockeyList retireJockeySlots(std::uint32_t year);
// The retired jockeys leave their rides: main-table horses not at stud lose them as jockey,
// the home trainers as stable or regular jockey, the player's watch list its entries of them.
void detachRetiredJockeys(const JockeyList& retired);

// Whether a stable jockey wants to ride freelance (draws from the game generator).
bool wantsToGoFreelance(std::uint32_t jockey);
// The stable jockeys of the home trainers who go freelance this year, in the order they are
// released; each leaves his stable and takes his old trainer's first free regular slot.
JockeyList releaseFreelanceJockeys();

// Every main jockey one year older (retired ones keep their age).
void ageMainJockeys();

// The rookies of the year debut in their slots; a slot whose record cannot be read is
// skipped and left out of the list. Returns the slots that debuted.
JockeyList debutRookies(std::uint32_t year);
// Each rookie joins a trainer of his region without a stable jockey, the one with the fewest
// regular riders first (a random one among equals); a trainer with two regular riders lets
// one of them go. A rookie without such a trainer has no stable.
void attachRookiesToTrainers(const JockeyList& rookies);
// Home trainers with fewer than two riders (stable and regular) draw regular jockeys from
// the free jockeys of their region until they have two. A trainer whose region has no free
// jockey other than the one he has just taken keeps the slot empty.
void fillTrainerRegularJockeys();

// This year's placings and prize money of every jockey in service back to 0.
void clearJockeyYearFigures();

}  // namespace qv
