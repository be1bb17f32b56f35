// What the rest of the game calls of the breeding and foals: the steps of the breeding year at
// their fixed points of the calendar, the player's own choice of a sire for one of his
// broodmares, and the list of fillies offered to him at the start.
#pragma once

#include <cstdint>

#include "breeding/rules/BloodLineRanking.h"

namespace qv {

// --- The breeding year (each runs once at its fixed point) -----------------------------------

// First week of April: every mare in foal foals; the player hears of his farm's foals.
void createFoals();
// First week of May: the computer farms mate their mares; the player's stud fees are paid and
// reported.
void runAutomaticMating();
// First week of May, after the matings: the computer owners take this year's foals.
void sellFoalsToComputerOwners();
// Fourth week of May and June: the farm manager offers to mate the player's open mares.
void runMatingPolicyEvent();
// May and June month ends: the matings are settled and the player sees his results.
void settleMatingResults();
// June month end, after the settlement: every stallion's book opens again.
void clearStallionBookFullBits();

// The player's choice of a sire for a broodmare of his farm: mode 1 from the home screen over
// the Japanese stallions (farm 50), mode 0 on a trip over the stallions of the visited farm.
void chooseSireForMare(std::uint32_t mode, std::uint32_t farm);
// First week of May, after the computer farms' matings: a foreign farm may invite the player to
// mate his open mares abroad; the farm manager says why when he cannot go.
void offerMatingTrip();

// The year end, during the award ceremony: the yearly check that may found a new sire line
// (with its own messages).
void checkNewSireLine();

// December month end: the foreign two-year-olds without an owner are offered to the player;
// the rest go to Japanese owners.
void offerUnownedFoals();

// The year end, once, during the award ceremony: a branch grown large enough is founded as a
// new sire line and announced.
void checkNewSireLine();

// The list of the candidate fillies (indexes 0-4, ended by 5 or more): the index the player
// chose, or 0xFFFF when he cancelled. The list stays open while the caller shows a card and
// comes back with no row marked.
std::uint32_t chooseOfferedFilly(const std::uint16_t* candidates, std::uint32_t columnMask, std::uint32_t flags,
                                 std::uint32_t initialRow, bool (*filter)(std::uint32_t candidate));
// Closes the list when it was left open.
void closeFillyList();

// The blood-line dominance ranking of the newspaper's page 38, run modally over the whole
// window: non-zero when the player goes back to the newspaper's front page, 0 when the
// newspaper closes as well. The data keeps the regions already ranked until the newspaper is
// opened again.
int runBloodLineRanking(BloodLineRankingData& data);

}  // namespace qv
