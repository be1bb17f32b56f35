// The year-end award selection: from this year's results and the yearly counters, the ten
// domestic horse awards, the leading sire, the titles of jockeys and trainers, the rankings of
// breeders and owners and the awards of Europe and the USA; then what lasts of them: the hall
// of fame, the player's grand titles and the fame of the player and the club.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "programme/world/RaceKey.h"

namespace qv {

// The ceremony's order of the domestic horse awards (the hall of fame's categories differ).
enum AwardSlot : std::uint32_t {
    kAwardHorseOfTheYear = 0,
    kAwardThreeYearColt,
    kAwardThreeYearFilly,
    kAwardFourYearColt,
    kAwardFourYearFilly,
    kAwardOlderHorse,
    kAwardOlderMare,
    kAwardSprinter,
    kAwardDirtHorse,
    kAwardSpecial,
    kAwardSlotCount
};

// The winners of the fixed races and sets: 0 the colts' triple crown, 1 the fillies', 2 the
// spring and autumn double, 3 the European triple, 4 the American triple, 5-8 the winners of
// four single races; and the GI winners of each area, in calendar order.
struct CrownWinners {
    std::array<std::uint16_t, 9> table{};
    std::vector<std::uint16_t> domestic, local, europe, usa;
};

struct JockeyTitles {
    std::uint32_t mostWins = 240, mostPrize = 240, bestRate = 240, allThree = 240, rookie = 240, special = 240;
};
struct TrainerTitles {
    std::uint32_t mostWins = 90, mostPrize = 90, bestRate = 90;
};

struct AwardResults {
    std::array<std::uint16_t, kAwardSlotCount> horses{};
    std::uint32_t leadingSire = 360;
    JockeyTitles jockeys;
    TrainerTitles trainers;
    std::array<std::uint16_t, 10> breederRanking{};
    std::array<std::uint16_t, 10> ownerRanking{};
    std::array<std::uint16_t, 6> europe{};
    std::array<std::uint16_t, 8> usa{};
};

void findCrownWinners(CrownWinners& crowns);
void chooseHorseAwards(const CrownWinners& crowns, std::array<std::uint16_t, kAwardSlotCount>& awards,
                       std::uint32_t& sire);
void choosePeopleAwards(const CrownWinners& crowns, JockeyTitles& jockeys, TrainerTitles& trainers,
                        std::array<std::uint16_t, 10>& breeders, std::array<std::uint16_t, 10>& owners);
void chooseEuropeAwards(const CrownWinners& crowns, std::array<std::uint16_t, 6>& awards);
void chooseUsaAwards(const CrownWinners& crowns, std::array<std::uint16_t, 8>& awards);
// Every choice of the year.
AwardResults chooseAwards();

// The scores of the domestic passes (exposed for their checks).
std::uint32_t domesticRacePoints(RaceId race, std::uint32_t place);
std::uint32_t domesticRecordBonus(const CrownWinners& crowns, std::uint32_t horse, std::uint32_t starts,
                                  std::uint32_t wins, std::uint32_t seconds);
std::uint32_t dirtRacePoints(RaceId race, std::uint32_t place);
bool isComebackG1Winner(std::uint32_t horse);

// What lasts, in this order before the ceremony.
void enterAwardsInHallOfFame(const std::array<std::uint16_t, kAwardSlotCount>& awards);
void addPlayerAwardTitles(std::uint32_t topOwner, std::uint32_t topBreeder);
void awardFame(const AwardResults& results);
void bookAwards(const AwardResults& results);

// The award's name as the ceremony prints it.
const char* awardSlotName(std::uint32_t slot);

}  // namespace qv
