// The new year's survey of the breeding stock, the rules without the secretary's words: the
// lines of the stallions at stud are tallied, old broodmares leave service and the slots of
// long-retired ones are freed, stallions leave stud by age or for poor results and their
// slots are freed seven years later, and the sire branches whose head left stud are numbered
// anew. The same passes mark the ancestor trees that must outlive the year and flag the user
// names still in use. Everything reads and fills the new year's work areas
// (game/world/NewYearWorkAreas.h), which the run lays out first.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace qv {

// A broodmare of kMareRetirementAge leaves service at the new year; her slot is freed for a new
// broodmare when she is kMareSlotFreedAge. A retired stallion's slot is freed when he has been
// retired kRetiredStallionYears years.
inline constexpr std::uint32_t kMareRetirementAge = 15;
inline constexpr std::uint32_t kMareSlotFreedAge = 21;
inline constexpr std::uint32_t kRetiredStallionYears = 7;
// The free broodmare slot list holds this many ids; a further mare aged 21 stays where she is
// this year, counted for her farm like a retired mare of 16-20.
inline constexpr std::uint32_t kFreeMareSlotCapacity = 155;
// The player's retiring mares that are listed; further ones retire unlisted.
inline constexpr std::uint32_t kRetiringMareListCapacity = 21;

// The region group where a stallion stands: 0 Japan (also without a farm), 1 USA, 2 Europe.
std::uint32_t sireRegionGroup(std::uint32_t sire);

// The Japanese stallions of each blood line and each line's youngest stallion age per region
// group, over the stallions at stud.
void tallyStallionLines();

// Every broodmare surveyed in id order: the ancestor table, the free slots (ended by 2466),
// the mares per farm, the bookings per stallion, the marked trees. Mares aged 15 of the
// computer farms retire at once; those of the player's farm are returned (at most 21) for
// him to see before they retire.
std::vector<std::uint16_t> surveyBroodmares();
// The mares of the list retire, and the player's watch list forgets every retired broodmare.
void retireListedMares(const std::vector<std::uint16_t>& mares);

struct StallionSurvey {
    std::vector<std::uint16_t> retiredInJapan;  // the stallions that left stud in Japan
    std::array<std::uint32_t, 3> slotCounts{};  // occupied slots by region group
    std::uint32_t freeSlots = 0;                // entries of the free stallion slot list
};
// Every stallion slot surveyed in order; fills the free slot list (ended by 360) and the
// stallion ancestor table, retires the stallions that leave stud and notes the heads of the
// branches among them for rebranchSireLines.
StallionSurvey surveyStallions();

// The heads of sire branches that left stud this year (ancestor indexes, at most 363).
void clearLeavingBranchHeads();
void addLeavingBranchHead(std::uint32_t ancestor);
const std::vector<std::uint16_t>& leavingBranchHeads();
// The sons at stud of each leaving head whose three paternal ancestors hold no numbered
// branch get branches of their own; the heads' numbers are freed and every named record of
// their branches moves to the nearest new branch above it, or to none.
void rebranchSireLines();
// The player's watch list forgets every retired stallion.
void forgetRetiredStallionsOnWatchList();

// The stallion at stud with the most fee units among the sons of a stallion (ties replaced
// with a 50 % chance); 360 when he has none.
std::uint32_t successorSon(std::uint32_t sire);

// Whether a stallion at stud leaves this year by age or results (his line's count decides
// for a Japanese candidate).
bool leavesStudByAge(std::uint32_t age, std::uint32_t regionGroup);
bool staysAtStudOnResults(std::uint32_t age, std::uint32_t progenyEarnings, std::uint32_t fee, std::uint32_t bookings);

}  // namespace qv
