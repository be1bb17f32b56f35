// The races the world's history is run over: every graded race of a season with its name,
// grade, area, conditions, month and first prize, and the usual first prize of the lower
// classes. Read from the kit's own race programme files through the game's loaders: the world
// is made after them and takes its races, plans and results from the calendar they hold.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "programme/world/RaceKey.h"

namespace kit {

struct CatalogueRace {
    qv::RaceId raceId = qv::kNoRace;
    std::uint16_t key = 0xFFFF;  // its place in the calendar (year 0)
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
    // The program folder the calendar was read from.
    std::string folder;
    std::vector<CatalogueRace> graded;
    // The usual first prize of a home race of each grade 0-7 (新馬 ... オープン).
    std::array<std::uint32_t, 8> conditionPrize{};
    // Race name ids that exist (the calendar's names).
    std::vector<bool> knownNames;
    // The names of the national record holders (JPRECORD.QVL), as CP932 texts: the game
    // counts them among the names in use, so no horse of the world may take one.
    std::vector<std::string> recordHolders;

    bool isKnownName(std::uint32_t id) const { return id < knownNames.size() && knownNames[id]; }
};

// The catalogue of the race files in the current program folder (RCDATA, RCNAME, RCOPEN,
// RCPRIO), read through the game's loaders; false when they are missing or refused.
bool readRaceCatalogue(RaceCatalogue& out);
// The calendar's catalogue of the current program folder with its record holders; false when
// its race files are missing or refused.
bool raceCatalogueOfProgramFolder(RaceCatalogue& out);
// Loads the calendar's race tables the catalogue was read from into the game's blocks again
// (the checks of the horses' races read them).
bool loadCatalogueCalendar(const RaceCatalogue& races);

}  // namespace kit
