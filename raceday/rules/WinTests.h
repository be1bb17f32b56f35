// What the commentary, the after-race talks, the runner table and the result book ask of a
// horse's record: did it win a race, the earlier races of a series, the same race in earlier
// years, and how long is its run of wins. Answered from the result history; "years ago" is
// its plane, 0 this year up to 4.
#pragma once

#include <array>
#include <cstdint>

#include "RaceKeys.h"
#include "programme/world/RaceKey.h"

namespace qv {

// The five title series, three races each in race order.
inline constexpr std::uint32_t kTitleSeriesCount = 5;
using TitleSeries = std::array<RaceKey, 3>;
inline constexpr std::array<TitleSeries, kTitleSeriesCount> kTitleSeries = {{
    {race_key::ColtsFirstLeg, race_key::ColtsSecondLeg, race_key::ColtsFinalLeg},
    {race_key::FilliesFirstLeg, race_key::FilliesSecondLeg, race_key::FilliesFinalLeg},
    {race_key::EpsomDerby, race_key::KingGeorge, race_key::Arc},
    {race_key::KentuckyDerby, race_key::Preakness, race_key::Belmont},
    {race_key::UnicornStakes, race_key::SuperDirtDerby, race_key::DerbyGrandPrix},
}};
// The player's title counted for each series won whole.
inline constexpr std::array<std::uint32_t, kTitleSeriesCount> kTitleIndexOfSeries = {0, 1, 2, 3, 6};

// The horse finished first in the race of the key in that plane (never for an invalid id).
bool wonRace(std::uint32_t horse, RaceKey key, std::uint32_t yearsAgo);
bool wonBothRaces(std::uint32_t horse, const RaceKey* keys, std::uint32_t yearsAgo);
bool wonAllThreeRaces(std::uint32_t horse, const RaceKey* keys, std::uint32_t yearsAgo);

// Series bids, this year: 1 when the race is the next race of a series and the horse won the
// races of it that came before.
std::uint32_t seriesThirdBid0(RaceId race, std::uint32_t horse);
std::uint32_t seriesSecondBid0(RaceId race, std::uint32_t horse);
std::uint32_t seriesAfterAllThree1(RaceId race, std::uint32_t horse);
std::uint32_t seriesThirdBid1(RaceId race, std::uint32_t horse);
std::uint32_t seriesSecondBid1(RaceId race, std::uint32_t horse);
std::uint32_t seriesThirdBid2(RaceId race, std::uint32_t horse);
std::uint32_t seriesSecondBid2(RaceId race, std::uint32_t horse);
std::uint32_t seriesThirdBid3(RaceId race, std::uint32_t horse);
std::uint32_t seriesSecondBid3(RaceId race, std::uint32_t horse);
std::uint32_t seriesThirdBid4(RaceId race, std::uint32_t horse);
std::uint32_t seriesSecondBid4(RaceId race, std::uint32_t horse);
std::uint32_t doubleBid1200(RaceId race, std::uint32_t horse);
std::uint32_t doubleBid1263(RaceId race, std::uint32_t horse);
std::uint32_t doubleBid1341(RaceId race, std::uint32_t horse);

// The years 1-4 back in which the horse won the race of the key, counting only years in which
// it was at least 4; with stopAtGap the count ends at the first of those years without a win.
std::uint32_t previousYearWins(RaceKey key, std::uint32_t horse, bool stopAtGap);
// Over the horse's career chain: every start, and the wins from the latest race back to the
// first that was not a win; both 0 for a horse of a table without results.
void careerRunCounts(std::uint32_t horse, std::uint32_t* outStreak, std::uint32_t* outStarts);
std::uint32_t winStreak(std::uint32_t horse);

}  // namespace qv
