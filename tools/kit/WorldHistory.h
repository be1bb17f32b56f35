// The world's history: the kit's inside view of the world generator. It works directly in the
// game's own tables (the global blocks, through the world accessors), so that capacities, record
// reuse and every field are exactly the game's. Each simulated year calls the game's yearly rules
// in their order: foaling in April, the May foal sale and mating, the June conceptions, the August
// sale, the racing season, the October broodmare auction, the December offer of foreign foals and
// the new year (the survey of the breeding stock, retirements, revaluation, new broodmares and
// stallions, the freeing of retired horses, ageing, the pedigree sweep, the local-track horses'
// renewal, yearlings becoming racehorses, the foreign prize money). The player takes no part: his
// farm and stable hold nothing, he buys nothing, and the lists and questions that are his are
// passed over as the game passes them over without a window. The racing season alone is a stand-in
// (WorldCareers.cpp, docs/stand-ins.md): it runs no races but holds each race of the calendar it
// fills with a whole field in an order by form, writes the seasons the game's result history keeps
// when it begins (WorldResults.h), and keeps each horse's career beside its record, which the new
// year's rules read instead of the result history (game/rules/RetiringCareers.h). The last year's
// weeks are planned as the game plans them, so that the world begins with the race plans of a
// played year (WorldRacePlans.cpp). The new year's steps whose work is only the game's own record
// of the year (the featured retired horses, the prize-money record, the foreign classics' winners,
// the year's events) or its people (the jockeys' turnover, the Oceania horses, which the freeze
// makes) are left to the game.
#pragma once

#include <array>
#include <initializer_list>
#include <cstdint>
#include <string>
#include <vector>

#include "game/rules/RetiringCareers.h"
#include "tools/kit/WorldInputs.h"
#include "tools/kit/WorldRaces.h"
#include "tools/kit/WorldResults.h"

namespace qv {
struct WeeklyRunners;  // the week's collected runners (programme/world/WeeklyAllocation.h)
}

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
// result history, which the world's history does not write): its starts, wins, G1 wins and
// main wins (race name ids of the best wins by priority rank, best first).
struct CareerRecord : qv::CareerSummary {
    std::array<std::uint16_t, 4> mainRanks{744, 744, 744, 744};
    bool wonStudImportRace = false;
    // The season's plan: the months it races in this year (bit m).
    std::uint32_t raceMonths = 0;
};

struct SeasonRunner;     // a horse's form in a month of the season (WorldCareers.cpp)
struct FounderAncestry;  // the founders' parents (WorldFrame.cpp)
struct FoundingStock;    // the founders at stud and in service (WorldFrame.cpp)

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

    // Frame and founders (WorldFrame.cpp); the local-track horses (WorldFreeze.cpp).
    void installPeople();
    void installBloodLines();
    std::uint32_t newAncestor(std::uint32_t sire, std::uint32_t dam, std::uint32_t line,
                              const std::array<std::uint32_t, 2>& name);
    std::array<std::uint32_t, 2> composeName(std::uint32_t base, std::uint32_t sex,
                                             std::uint32_t owner, bool abroad);
    void drawFounderValues(std::uint32_t base, std::uint32_t line, std::uint32_t age, bool stallion);
    FounderAncestry foundOlderGenerations(std::uint32_t scratchBase);
    std::uint32_t pickFounderLine(std::uint32_t group) const;
    void foundStallions(const FounderAncestry& old, std::uint32_t& nextBase);
    void foundBroodmares(const FounderAncestry& old, std::uint32_t& nextBase);
    void foundRacehorsesAndFoals();
    void drawYoungValues(std::uint32_t base, std::uint32_t line, std::uint32_t age, std::uint32_t mean);
    std::uint32_t setUpFoundingRacehorse(const FoundingStock& stock, std::uint32_t h, std::uint32_t group,
                                         std::uint32_t age, std::uint32_t sex, bool foreignBred);
    void settleFoundingCareer(std::uint32_t h, std::uint32_t age);
    void foundHomeRacehorses(const FoundingStock& stock);
    void foundAbroadRacehorses(const FoundingStock& stock);
    void foundFoalCrop(const FoundingStock& stock);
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
    std::vector<std::uint32_t> planSeasonStarts();
    void runGradedRacesOfMonth(std::uint32_t month, const std::vector<SeasonRunner>& runners,
                               const std::vector<SeasonRunner>& locals, std::vector<bool>& started,
                               const std::vector<std::uint32_t>& rankOfName);
    void runClassRacesOfMonth(std::uint32_t month, const std::vector<SeasonRunner>& runners,
                              const std::vector<bool>& started, const std::vector<std::uint32_t>& rankOfName);
    void bookSeasonPrize(std::uint32_t horse, std::uint32_t prize, std::uint32_t place, std::uint32_t grade,
                         std::uint32_t raceGroup, const CatalogueRace* race,
                         const std::vector<std::uint32_t>& rankOfName);

    // The race plans of the last year before the game's first (WorldRacePlans.cpp).
    void planRacesBeforeNewYear();
    void planWeek(std::uint32_t month, std::uint32_t week, qv::WeeklyRunners& runners);

    // The new year (WorldNewYear.cpp).
    void newYear();
    void nameHorse(std::uint32_t horse);

    // The freeze (WorldFreeze.cpp).
    void compactTables();
    void makeLocalHorses();
    void makeOceaniaHorses();
    void settleRacehorsesForJanuary();
    void installJockeys();
    void stampRequirements();

    const WorldInputs& in_;
    const RaceCatalogue& races_;
    std::uint32_t year_ = 0;
    std::vector<CareerRecord> careers_;  // by horse id 0-3699
    std::vector<std::uint16_t> bigRaceWinners_;  // this season's, a horse once for each big race won
    SeasonResults results_;                      // this season's races of the calendar
};

}  // namespace kit
