// The world's history: the kit's inside view of the world generator. It works directly in the
// game's own tables (the global blocks, through the world accessors), so that capacities,
// record reuse and every field are exactly the game's. Each simulated year follows the
// game's yearly rules in their order: foaling in April, the May foal sale and mating, the
// June conceptions, the August sale, the racing season, the December offer of foreign
// foals and the new year (retirements, revaluation, new broodmares and stallions, ageing,
// the pedigree sweep, yearlings becoming racehorses). Where the game's rule depends on
// screens or the player, the player takes no part; where a rule has no code in the game yet
// (the races themselves), a simpler stand-in keeps the figures in proportion and says so.
#pragma once

#include <array>
#include <initializer_list>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/kit/WorldInputs.h"
#include "tools/kit/WorldRaces.h"

namespace kit {

// Fills a fixture's array field from a list of values.
template <class T, std::size_t N>
void assignArray(T (&out)[N], std::initializer_list<std::uint32_t> values) {
    std::size_t i = 0;
    for (std::uint32_t v : values) {
        if (i < N) out[i++] = static_cast<T>(v);
    }
}

// What a horse won, kept beside its record while it races (the game reads it from the
// result history, which the world's history does not write).
struct CareerRecord {
    std::uint32_t starts = 0;
    std::uint32_t wins = 0;
    std::array<std::uint32_t, 3> g1Wins{};  // home, overseas, local tracks
    // Main wins: race name ids of the best wins by priority rank, best first.
    std::array<std::uint16_t, 4> mainWins{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    std::array<std::uint16_t, 4> mainRanks{744, 744, 744, 744};
    bool bigForeignWin = false;  // a foreign GI of the stud import list
    // The season's plan: the months it races in this year (bit m).
    std::uint32_t raceMonths = 0;
    std::uint32_t totalG1() const { return g1Wins[0] + g1Wins[1] + g1Wins[2]; }
};

class WorldHistory {
public:
    WorldHistory(const WorldInputs& inputs, const RaceCatalogue& races);

    // The steps in their order: the frame and the founders, then one call of runYear per
    // year of history, then the freeze at January of year 1 with the world's fixed
    // requirements.
    void installFrame();
    void foundHistory();
    void runYear();
    void freeze();

    std::uint32_t year() const { return year_; }

private:
    friend struct HistoryAccess;

    // Frame and founders (WorldFrame.cpp).
    void installPeople();
    void installBloodLines();
    std::uint32_t newAncestor(std::uint32_t sire, std::uint32_t dam, std::uint32_t line,
                              const std::array<std::uint32_t, 2>& name);
    std::array<std::uint32_t, 2> composeName(std::uint32_t base, std::uint32_t sex,
                                             std::uint32_t owner, bool abroad);
    void drawFounderValues(std::uint32_t base, std::uint32_t line, std::uint32_t age, bool stallion);
    void foundRacehorsesAndFoals();
    void ensureNameRoom();
    void indexNames();

    // Breeding (WorldBreeding.cpp).
    void createFoals();
    void sellFoalsToOwners();
    void mateComputerFarms();
    void settleMatingResults();
    void distributeAuctionPonies();
    void runMareAuction();
    void offerUnownedFoals();
    void applyStudBreedingValues(std::uint32_t base, std::uint32_t ownLine, std::uint32_t damLine,
                                 bool mare);

    // Racing (WorldCareers.cpp).
    void runSeason();

    // The new year (WorldNewYear.cpp).
    void newYear();
    void surveyBroodmares();
    void surveyStallions();
    void retireComputerHorses();
    void revalueBreedingStock();
    void createNewBroodmares();
    void createNewStallions();
    void purgeRetiredHorses();
    void sweepAncestors();
    void promoteYearlings();
    void reviseForeignPrizeMoney();
    void markTree(std::uint32_t ancestor);
    std::vector<std::uint32_t> collectFreeAncestors() const;
    void buildStallionFromHorse(std::uint32_t horse, std::uint32_t slot, std::uint32_t ancestor,
                                bool noFarm);
    bool buildBroodmareFromHorse(std::uint32_t horse, std::uint32_t mare, std::uint32_t ancestor,
                                 std::uint32_t fallbackFarm, bool imported);
    std::uint32_t createJapaneseStallions(const std::array<std::vector<std::uint32_t>, 4>& groups);
    std::uint32_t createForeignStallions(std::uint32_t group, const std::vector<bool>& linesInTraining,
                                         const std::array<std::vector<std::uint32_t>, 4>& groups,
                                         std::vector<std::uint32_t>& made);
    void nameHorse(std::uint32_t horse);

    // The freeze (WorldFreeze.cpp).
    void compactTables();
    void makeOverseasAndLocalHorses();
    void settleRacehorsesForJanuary();
    void installJockeys();
    void stampRequirements();

    const WorldInputs& in_;
    const RaceCatalogue& races_;
    std::uint32_t year_ = 0;
    std::vector<CareerRecord> careers_;  // by horse id 0-3699

    // Work areas of one new year.
    std::vector<std::uint8_t> ancestorMarks_;           // 25600
    std::vector<std::uint16_t> sireAncestorTable_;      // 360
    std::vector<std::uint16_t> mareAncestorTable_;      // 2466
    std::vector<std::uint16_t> farmMareCounts_;         // 50
    std::vector<std::uint16_t> japanLineStallions_;     // 63
    std::vector<std::uint32_t> lineMinStudFee_;         // 63
    std::array<std::vector<std::uint8_t>, 3> lineMinAge_;  // 63 each
    std::vector<std::uint16_t> freeSireSlots_;
    std::vector<std::uint16_t> freeMareSlots_;
    std::vector<std::uint16_t> studBookings_;           // 360
    std::array<std::uint32_t, 3> stallionSlotCounts_{};
    std::vector<std::uint32_t> bigRaceWinners_;          // horse ids of this season's big races
    std::vector<std::uint32_t> freeAncestors_;           // unnamed records, mares from the front
    std::size_t nextMareAncestor_ = 0;
    std::size_t nextSireAncestor_ = 155;
    std::size_t nextSireSlot_ = 0;
};

}  // namespace kit
