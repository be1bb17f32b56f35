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
// Aptitudes 0-3 in three spreads: A 2 or 3 (70 and 30 %), B 1 to 3 (10, 60 and 30 %), C 0 to 3
// (10, 40, 40 and 10 %).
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
// The lists one renewal draws from: the race lists of each region and sex, shuffled once, the
// Oceania jockeys and the American stallions, whose lines the new horses take.
struct OceaniaRenewal {
    OceaniaRaceList lists[2][2];
    std::vector<std::uint16_t> riders;
    std::vector<std::uint16_t> stallions;
};
OceaniaRenewal startOceaniaRenewal();
// One Oceania horse made new at the starting age, racing in the region given (6 or 7), or in
// one drawn for it when the region is kDrawOceaniaRegion (or any other).
inline constexpr std::uint32_t kDrawOceaniaRegion = 0;
void renewOceaniaHorse(std::uint32_t horse, const OceaniaRenewal& renewal, std::uint32_t region);
// The local-track horses that reached their track's retirement age become new horses.
void renewPublicHorses();
// The lists the local renewal draws from: the local jockeys and the Japanese stallions, whose
// lines the new horses take.
struct LocalRenewal {
    std::vector<std::uint16_t> riders;
    std::vector<std::uint16_t> stallions;
};
LocalRenewal startLocalRenewal();
// One local-track horse made new at the age given, with a line drawn from the stallions and a
// jockey of its track.
void renewLocalHorse(std::uint32_t horse, const LocalRenewal& renewal, std::uint32_t age);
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
