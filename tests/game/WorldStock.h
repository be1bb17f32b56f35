// The stock of the racing world as the long season runs read it at each year end: racehorses
// at home and abroad, broodmares in service, stallions at stud by region group, and the crop.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "world/HorseRecords.h"
#include "world/Mares.h"
#include "world/Ponies.h"
#include "world/Sires.h"

namespace qvtest {

struct WorldStock {
    std::uint32_t home = 0;           // racehorses of the home table in training
    std::uint32_t abroad = 0;         // racehorses of the abroad table in training
    std::uint32_t broodmares = 0;     // broodmares in service
    std::uint32_t stallions[3] = {};  // at stud in Japan, America, Europe
    std::uint32_t crop = 0;           // foals

    static constexpr int kFigures = 7;
    std::uint32_t figure(int i) const {
        const std::uint32_t all[kFigures] = {home, abroad, broodmares, stallions[0], stallions[1], stallions[2], crop};
        return all[i];
    }
    static const char* figureName(int i) {
        static const char* const names[kFigures] = {
            "racehorses at home",   "racehorses abroad",   "broodmares", "stallions in Japan",
            "stallions in America", "stallions in Europe", "crop"};
        return names[i];
    }
};

inline WorldStock countWorldStock() {
    using namespace qv;
    WorldStock stock;
    for (std::uint32_t h = 0; h < kMainHorseCount + kAbroadHorseCount; ++h) {
        if (isHorseAtStud(h) != 0 || isHorseRetired(h) != 0 || !isValidBaseHorse(horseBaseIndex(h))) continue;
        ++(h < kMainHorseCount ? stock.home : stock.abroad);
    }
    for (std::uint32_t m = 0; m < kMareCount; ++m) {
        if (!isMareSlotEmpty(m) && !isMareRetired(m)) ++stock.broodmares;
    }
    for (std::uint32_t s = 0; s < kSireCount; ++s) {
        if (isSireSlotEmpty(s) || isSireRetired(s)) continue;
        ++stock.stallions[isSireInJapan(s) ? 0 : isSireInUsa(s) ? 1 : 2];
    }
    // At a year end the new year has made racehorses of the older foals: those left are the
    // spring's crop.
    for (std::uint32_t p = 0; p < kPonyCount; ++p) {
        if (!isPonySlotEmpty(p)) ++stock.crop;
    }
    return stock;
}

// "stock year 3: racehorses 2400 home, 1300 abroad; broodmares 1536; stallions 102 Japan,
// 32 America, 33 Europe; crop 1150"
inline std::string worldStockLine(std::uint32_t year, const WorldStock& s) {
    char line[200];
    std::snprintf(line, sizeof line,
                  "stock year %u: racehorses %u home, %u abroad; broodmares %u; stallions %u Japan, %u America, "
                  "%u Europe; crop %u",
                  year, s.home, s.abroad, s.broodmares, s.stallions[0], s.stallions[1], s.stallions[2], s.crop);
    return line;
}

}  // namespace qvtest
