// The year of the world's history and its new year, by the game's yearly rules in the game's
// order (game/NewYear.cpp and game/BreedingStockTurnover.cpp call the same rules around the
// player's lists and questions): the survey of the broodmares and stallions, the racehorses'
// retirements by age and quota, the revaluation of fees and mares, the new broodmares and
// stallions made from the retired horses with the imports nobody bought placed, the freeing of
// the retired horses, the ageing of every animal, the year's prize money cleared, the pedigree
// sweep, the yearlings becoming racehorses and the foreign prize money. The player takes no
// part: his farm and stable are empty, so his lists are empty and his limits hold.
#include "breeding/rules/AncestorMarks.h"
#include "game/rules/BreedingStockSurvey.h"
#include "game/rules/NewBreedingStock.h"
#include "game/rules/RacehorseRetirement.h"
#include "game/rules/RacingWorldRenewal.h"
#include "game/rules/RecordsRenewal.h"
#include "game/rules/Yearlings.h"
#include "game/world/GameState.h"
#include "game/world/NewYearWorkAreas.h"
#include "stable/rules/Auctions.h"
#include "tools/kit/WorldHistory.h"
#include "world/HorseRecords.h"
#include "world/Owners.h"

namespace kit {

namespace {

// The careers the new year's rules read: those the racing stand-in kept beside the records.
class HistoryCareers final : public qv::RetiringCareers {
public:
    HistoryCareers(const std::vector<CareerRecord>& careers, const std::vector<std::uint16_t>& bigRaceWinners)
        : careers_(careers), bigRaceWinners_(bigRaceWinners) {}
    qv::CareerSummary summary(std::uint32_t horse) const override {
        if (horse >= careers_.size()) return {};
        return careers_[horse];
    }
    bool wonStudImportRace(std::uint32_t horse) const override {
        return horse < careers_.size() && careers_[horse].wonStudImportRace;
    }
    std::vector<std::uint16_t> bigRaceWinners() const override { return bigRaceWinners_; }

private:
    const std::vector<CareerRecord>& careers_;
    const std::vector<std::uint16_t>& bigRaceWinners_;
};

}  // namespace

void WorldHistory::runYear() {
    using namespace qv;
    setCurrentDate(3, 0, 0);
    createFoals();
    setCurrentDate(4, 0, 0);
    sellFoalsToOwners();
    mateComputerFarms();
    setCurrentDate(5, 3, 0);
    settleMatingResults();
    setCurrentDate(7, 0, 0);
    distributeAuctionPonies();
    runSeason();
    setCurrentDate(9, 0, 0);
    runMareAuction();
    setCurrentDate(11, 3, 0);
    offerUnownedFoals();
    if (year_ + 1 == in_.settings.historyYears) planRacesBeforeNewYear();
    newYear();
}

// The October broodmare auction without the player: the game's rules choose the mares on
// offer; nobody bids, so each is taken off her farm and placed at a farm that may buy her.
void WorldHistory::runMareAuction() {
    const std::vector<std::uint16_t> offered = qv::gatherAuctionMares();
    qv::releaseAuctionMares(offered);
    qv::placeReleasedMares(offered);
}

void WorldHistory::newYear() {
    using namespace qv;
    const HistoryCareers careers(careers_, bigRaceWinners_);
    setCurrentDate(11, 3, 0);
    clearAncestorMarks();
    layOutNewYearWorkAreas();
    tallyStallionLines();
    // The retiring mares of the player's farm, none, are listed; the others retire at once.
    retireListedMares(surveyBroodmares());
    const StallionSurvey stallions = surveyStallions();
    rebranchSireLines();
    // The player retired none of his horses during the year.
    clearRetiredByPlayer();
    retireComputerHorses();
    revaluePlayerVisibleStock(careers);
    collectFreeAncestors();
    NewStockCursor cursor = startNewStock();
    placeUnboughtBroodmareImports(createBroodmaresFromRetired(cursor, careers).imports);
    std::array<std::uint32_t, 3> slotCounts = stallions.slotCounts;
    RetirementGroups groups;
    groupRetiredHorses(groups);
    const JapaneseStallions japan = createJapaneseStallions(slotCounts[0], groups, cursor, careers);
    placeUnboughtStallionImports(importStallionsForJapan(japan, groups, cursor, careers));
    createForeignStallions(slotCounts, groups, cursor, careers);
    purgeRetiredHorses();
    // A freed racehorse record starts a new career.
    for (std::uint32_t h = 0; h < careers_.size(); ++h) {
        if (isHorseAtStud(h) != 0) careers_[h] = CareerRecord{};
    }
    ageBaseHorses();
    clearYearlyPrizeMoney();
    sweepAncestors();
    indexNames();
    renewPublicHorses();
    promoteYearlings({});
    reviseForeignPrizeMoney();
    ++year_;
    // The owners' GI counts reach back twenty years before the first year of the game.
    if (year_ + 20 == in_.settings.historyYears) {
        for (std::uint32_t o = 0; o < kOwnerCount; ++o) setOwnerG1Wins(o, 0);
    }
}

void WorldHistory::nameHorse(std::uint32_t horse) {
    ensureNameRoom();
    qv::giveRandomName(horse);
}

}  // namespace kit
