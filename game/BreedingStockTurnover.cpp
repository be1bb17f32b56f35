// Stand-ins until the breeding-stock turnover and the year-end honours land (listed in
// docs/stand-ins.md): no broodmare, stallion or racehorse retires, no honour is given, no fee
// or value changes and no new broodmare or stallion is made. The work areas these steps fill
// are left as the run prepared them (the free slot lists empty).
#include "game/BreedingStockTurnover.h"

#include "game/world/NewYearWorkAreas.h"

namespace qv {

namespace {

void endList(NewYearArea area, std::uint32_t end) { setNewYearAreaShort(area, 0, end); }

}  // namespace

void tallyStallionLines() {}

void retireBroodmares() {
    endList(new_year_areas::kFreeMareSlots, 2466);
    fillNewYearArea(new_year_areas::kStudBookings, 0);
}

std::uint32_t retireStallions(std::array<std::uint32_t, 3>& slotCounts) {
    slotCounts = {};
    endList(new_year_areas::kFreeSireSlots, 360);
    return 0;
}

void retirePlayerHorses() {}
void runHonours() {}
void retireComputerHorses() {}
void revalueBreedingStock() {}
void createNewBroodmares() {}
void createNewStallions(const std::array<std::uint32_t, 3>&) {}

}  // namespace qv
