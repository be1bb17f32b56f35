// The races the world's history is run over: every graded race of a season with its name,
// grade, area, conditions, month and first prize, and the usual first prize of the lower
// classes. Read from the kit's own race programme files through the game's loaders; when the
// program folder holds no calendar yet, a stand-in programme of the same shape (the graded
// race counts of each area, the fixed home GI of the calendar) is used and every race name
// that the calendar does not fix is stored as none.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kit {

struct CatalogueRace {
    std::uint32_t raceId = 1562;
    std::uint16_t key = 0xFFFF;  // its place in the calendar (year 0); none in the stand-in
    std::uint32_t nameId = 0xFFFF;
    std::uint32_t grade = 8;    // 8 GIII, 9 GII, 10 GI
    std::uint32_t group = 0;    // 0 home, 1 USA, 2 Europe, 3 local tracks
    std::uint32_t age = 2;      // 0 ３歳, 1 ４歳, 2 ４歳以上, 3 ５歳以上
    std::uint32_t sex = 0;      // 0 open, 1 colts, 2 fillies
    std::uint32_t surface = 0;  // 0 turf, 1 dirt
    std::uint32_t distance = 2000;
    std::uint32_t month = 0;    // 0-11
    std::uint32_t prize = 0;    // first prize, 10,000 yen
    std::uint32_t rank = 744;   // priority rank, lower is more prestigious
    bool big = false;           // one of the big races whose winners' parents gain value
    bool studImport = false;    // a race whose foreign winners Japan imports as stallions
};

struct RaceCatalogue {
    bool fromCalendar = false;
    // The program folder the calendar was read from.
    std::string folder;
    std::vector<CatalogueRace> graded;
    // The usual first prize of a home race of each grade 0-7 (新馬 ... オープン).
    std::array<std::uint32_t, 8> conditionPrize{};
    // Race name ids that exist (the calendar's names, or the ones the stand-in knows).
    std::vector<bool> knownNames;
    // The names of the national record holders (JPRECORD.QVL), as CP932 texts: the game
    // counts them among the names in use, so no horse of the world may take one.
    std::vector<std::string> recordHolders;

    bool isKnownName(std::uint32_t id) const { return id < knownNames.size() && knownNames[id]; }
};

// The catalogue of the race files in the current program folder (RCDATA, RCNAME, RCOPEN,
// RCPRIO), read through the game's loaders; false when they are missing or refused.
bool readRaceCatalogue(RaceCatalogue& out);
// The stand-in programme.
RaceCatalogue standInRaceCatalogue();
// The calendar's catalogue when the program folder holds one, else the stand-in.
RaceCatalogue raceCatalogueOfProgramFolder();
// Loads the calendar's race tables the catalogue was read from into the game's blocks again
// (the checks of the horses' races read them); true for the stand-in, which has none.
bool loadCatalogueCalendar(const RaceCatalogue& races);

}  // namespace kit
