// The closing renewal of the racing world at the new year, the rules: the Oceania and
// local-track horses are replaced by fresh horses when they reach their retirement age, the
// winners of the foreign classics of the closing year are drawn, and every foreign four-year-old
// gets a new prize-money figure. (The yearlings that become racehorses in between are
// game/rules/Yearlings.h.) Every draw comes from the game generator in a fixed order.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace qv {

// The local tracks are the regions kFirstLocalRegion to kFirstLocalRegion + kLocalTrackCount - 1.
inline constexpr std::uint32_t kFirstLocalRegion = 8;
inline constexpr std::uint32_t kLocalTrackCount = 14;

// An Oceania horse of kOceaniaRetirementAge becomes a new horse of kOceaniaStartingAge, of
// growth type kOceaniaGrowthType, racing in Australia (region 6) or New Zealand (region 7).
inline constexpr std::uint32_t kOceaniaRetirementAge = 7;
inline constexpr std::uint32_t kOceaniaStartingAge = 5;
inline constexpr std::uint32_t kOceaniaGrowthType = 5;
inline constexpr std::uint32_t kAustraliaRegion = 6;
inline constexpr std::uint32_t kNewZealandRegion = 7;
// The races an Oceania horse of a region and sex may have won, ended by 0xFFFF; another
// region reads the list of Australia.
using OceaniaRaceList = std::array<std::uint16_t, 5>;
const OceaniaRaceList& oceaniaRaceList(std::uint32_t region, std::uint32_t sex);

// Distributions of a renewed horse's values.
std::uint32_t randomCoatColour();
std::uint32_t randomIdealWeight();  // kilograms, 400-570
std::uint32_t randomAptitudeA();
std::uint32_t randomAptitudeB();
std::uint32_t randomAptitudeC();

// The local tracks: the age at which a horse of the track is replaced, and the
// age of its replacement; 0 for another region.
std::uint32_t localRetirementAge(std::uint32_t region);
std::uint32_t localStartingAge(std::uint32_t region);

// The four Oceania horses: one of age 7 becomes a new five-year-old of Australia or New
// Zealand with a new name, jockey and race record.
void renewOceaniaHorses();
// The local-track horses that reached their track's retirement age become new horses.
void renewPublicHorses();
void renewPublicHorse(std::uint32_t horse, std::uint32_t age, std::uint32_t bloodLine, std::uint32_t jockey);
// Among the listed jockeys of the region, the one with the highest draw (a later equal draw
// replacing); 240 when none rides there.
std::uint32_t pickLocalJockey(const std::vector<std::uint16_t>& jockeys, std::uint32_t region);

// The date key of a classic (month x 4 + week).
std::uint32_t classicDateKey(std::uint32_t classic);
// The winners of the 25 foreign classics of the closing year, in date order; a winner may win
// again only in a race dated more than eight weeks after his last win.
void drawForeignClassicWinners();
// Every American and European four-year-old gets a prize-money figure from its ability and
// growth.
void reviseForeignPrizeMoney();
// The figure for one horse (draws once).
std::uint32_t foreignPrizeMoney(std::uint32_t horse);

}  // namespace qv
