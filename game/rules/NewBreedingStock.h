// The new year's new broodmares and stallions, the rules without the secretary's words: the
// best retired fillies and mares of each region and age go to stud in the freed broodmare
// slots, a few Japanese newcomers are exchanged for imports; Japan gets as many new stallions
// as its occupied slots call for from its retired G1 winners and unbeaten horses, and imports
// when candidates run short; the USA and Europe get their own, and a new foreign stallion may
// found his line in the other region. Every new animal takes a fresh pedigree record. The
// free slots and pedigree records come from the new year's work areas.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "breeding/rules/RetiredGroups.h"
#include "game/rules/RetiringCareers.h"
#include "world/Mares.h"

namespace qv {

// The pedigree records of the free list that the broodmares take first; the stallions start
// after them.
inline constexpr std::uint32_t kMareAncestorShare = 155;
inline constexpr std::uint32_t kPlayerFarmStallionLimit = 10;

// The farms that bid for an imported stallion and take one nobody bought: the Japanese stud
// farms.
inline constexpr std::array<std::uint16_t, 6> kStallionImportBidders = {15, 28, 29, 19, 2, 5};

// The retired fillies and mares of a region group (0 Japan, 1 USA, 2 Europe) and age 4-7 that
// go to stud each year, the best first; 0 for any other group or age.
std::uint32_t newBroodmareIntake(std::uint32_t regionGroup, std::uint32_t age);

// Prices and fees in 10,000 yen.
std::uint32_t newBroodmarePrice(std::uint32_t horse, std::uint32_t g1Wins, std::uint32_t wins);
std::uint32_t newStallionFee(std::uint32_t horse, const CareerSummary& career);
std::uint32_t newBroodmareFarm(std::uint32_t horse);  // 50: none
std::uint32_t newStallionFarm(std::uint32_t horse);
// The farm a stallion released from the player's farm goes to: the stud farm table at the
// region of the farm he stood at.
std::uint32_t releasedStallionFarm(std::uint32_t sire);
// Japanese stallions wanted for a number of occupied Japanese slots; foreign ones for a
// region's occupied slots.
std::uint32_t wantedJapaneseStallions(std::uint32_t occupied);
std::uint32_t wantedForeignStallions(std::uint32_t occupied);

// The breeding farms of a region group (not the player's; kinds that keep mares): with the
// large-farm flag those of size class 2-3 shuffled, else by mares fewest first.
std::vector<std::uint16_t> listBreedingFarms(std::uint32_t regionGroup, bool largeFarms);
void countFarmMare(std::uint32_t farm);

// The cursors over the free slot and pedigree lists of one new year.
struct NewStockCursor {
    std::uint32_t nextMareSlot = 0;
    std::uint32_t nextMareAncestor = 0;
    std::uint32_t nextSireSlot = 0;
    std::uint32_t nextSireAncestor = kMareAncestorShare;
    std::uint32_t freeAncestorCount = 0;  // entries of the free list
};
// The cursors at the start of the new stock, over the free pedigree list of the run
// (collectFreeAncestors).
NewStockCursor startNewStock();

struct NewBroodmares {
    std::vector<std::uint16_t> players;  // the new mares of the player's farm
    std::vector<std::uint16_t> imports;  // the Japanese mares rebuilt as imports (at most 8)
};
// Promotion, imports and the finishing pass over the free slots.
NewBroodmares createBroodmaresFromRetired(NewStockCursor& cursor,
                                          const RetiringCareers& careers = resultHistoryCareers());

struct JapaneseStallions {
    std::vector<std::uint16_t> made;  // the new slots
    std::uint32_t wanted = 0;
    std::uint32_t candidates = 0;
};
JapaneseStallions createJapaneseStallions(std::uint32_t occupied, RetirementGroups& groups, NewStockCursor& cursor,
                                          const RetiringCareers& careers = resultHistoryCareers());
// When Japan is short of candidates: an existing foreign stallion with a 50 % chance (first,
// without a farm) and new stallions from the retired foreign G1 winners of the import races.
std::vector<std::uint16_t> importStallionsForJapan(const JapaneseStallions& japan, RetirementGroups& groups,
                                                   NewStockCursor& cursor,
                                                   const RetiringCareers& careers = resultHistoryCareers());
// The new stallions of the USA and Europe, the line moves between them and the leftover free
// slots cleared.
void createForeignStallions(std::array<std::uint32_t, 3>& slotCounts, RetirementGroups& groups, NewStockCursor& cursor,
                            const RetiringCareers& careers = resultHistoryCareers());

// The imports of the new year that nobody bought, those still without a farm, go to the
// bidding farms: a broodmare to one of the large Japanese breeding farms (listed once,
// shuffled), counted for it; a stallion to one of kStallionImportBidders.
void placeUnboughtBroodmareImports(const std::vector<std::uint16_t>& imports);
void placeUnboughtStallionImports(const std::vector<std::uint16_t>& imports);

// What the player's marks of the animals to release lead to: too few marked (more than the
// limit would stay), some marked (asked to confirm), or every one marked (asked separately).
enum class ReleaseCheck { TooFew, Some, All };
ReleaseCheck releaseCheck(std::uint32_t count, std::uint32_t marked, std::uint32_t limit);

// The sale value of a released mare or stallion, and the price of an import, 10,000 yen.
std::uint32_t releasedMareValue(std::uint32_t mare);
std::uint32_t releasedStallionValue(std::uint32_t sire);
std::uint32_t importedBroodmarePrice(std::uint32_t mare);
std::uint32_t importedStallionPrice(std::uint32_t sire);

}  // namespace qv
