// The racehorses' retirements of the new year and the yearly revaluation of the breeding
// stock, the rules without the secretary's words: every 7-year-old retires, the player's own
// retirements lower the Japanese quotas, the computer owners' horses of 4-6 retire by yearly
// quotas per region, sex and age (earliest growth type, then lowest earnings first), stud
// fees follow the bookings, old mares lose value, and the parents of the big races' winners
// gain.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "breeding/rules/RetiredGroups.h"
#include "game/rules/RetiringCareers.h"

namespace qv {

// Every racehorse of kRacehorseRetirementAge retires at the new year; the computer owners'
// horses retire by quota from kFirstRetirementAge.
inline constexpr std::uint32_t kRacehorseRetirementAge = 7;
inline constexpr std::uint32_t kFirstRetirementAge = 4;

// The player's horses retired this year, by sex (0 male) and age 4-6.
void clearRetiredByPlayer();
void countRetiredByPlayer(std::uint32_t horse);
std::uint32_t retiredByPlayer(std::uint32_t sex, std::uint32_t age);

// The player's stable horses of 7 retire; returns them with those he retired during the year
// (counted when 4-6), in stable order.
std::vector<std::uint16_t> retireSevenYearOldPlayerHorses();
// The player's stable horses of 4 and over that are not 7, which he may retire now.
std::vector<std::uint16_t> playerRetirementCandidates();
// The player retires a horse now.
void retireByPlayer(std::uint32_t horse);

// The quota of a group (region group 0-2, sex, age 4-6), before the player's retirements.
std::uint32_t retirementQuota(std::uint32_t regionGroup, std::uint32_t sex, std::uint32_t age);
// Every computer horse of 7 retires; those of 4-6 are grouped with their keys.
void groupRetirementCandidates(RetirementGroups& groups);
// The groups retire by quota, smallest key first; a group that runs short ends the step.
void retireByQuota(RetirementGroups& groups);
void retireComputerHorses();

// A stallion's fee units after the bookings of the year (fee in 10,000 yen).
std::uint32_t revisedFeeUnits(std::uint32_t units, std::uint32_t fee, std::uint32_t age, std::uint32_t bookings);

struct RevaluationLists {
    std::vector<std::uint16_t> sires;       // the player's stallions at stud
    std::vector<std::uint8_t> oldFeeUnits;  // their fee units before the revaluation
    std::vector<std::uint16_t> mares;       // the player's broodmares in service
    std::vector<std::uint8_t> oldValues;    // their value units before it
};
// Stud fees by bookings and the three leading sires, mare values by age, then the parents of
// the big races' winners (as the careers tell them); the player's stock listed with its figures
// before.
RevaluationLists revaluePlayerVisibleStock(const RetiringCareers& careers = resultHistoryCareers());
void revalueStudFees(RevaluationLists& lists);
void revalueBroodmares(RevaluationLists& lists);
void rewardBigRaceParents(const RetiringCareers& careers = resultHistoryCareers());

}  // namespace qv
