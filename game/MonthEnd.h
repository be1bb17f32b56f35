// The month end: in front of the home screen, the month's race results of the player's (and
// the club's) horses, the boarding fees and farm expenses, the forced sale and game over when
// the player cannot pay; otherwise the racehorses' class regrading, their growth adjustment,
// the month-end events, the stable counters and, in March, the crowded small farm. Amounts
// are in units of 10,000 yen.
#pragma once

#include <cstdint>

#include "programme/world/RaceKey.h"

namespace qv {

// The month (0-11) being settled; the date advances only after the month end.
extern std::uint32_t MonthEndMonth;

inline constexpr std::uint32_t kBoardingFeePerHorse = 50;
inline constexpr std::uint32_t kFarmExpensePerSizeClass = 500;
inline constexpr std::uint32_t kFarmExpensePerAnimal = 30;
inline constexpr std::uint32_t kLowMoneyWarning = 1000;
inline constexpr std::uint32_t kMonthResultCapacity = 120;

void runMonthEnd();

// The month's results, one list for the player's horses (1) and one for the club's (2).
struct MonthResultList {
    std::uint32_t count = 0;
    std::uint16_t horses[kMonthResultCapacity] = {};
    RaceKey keys[kMonthResultCapacity] = {};
    std::uint32_t values[kMonthResultCapacity] = {};
};
void showMonthResults();
void collectClubAndPlayerResults(MonthResultList& players, MonthResultList& club);
void collectStableResults(MonthResultList& players);
// The runs of the horse from MonthEndMonth on, newest first, into the list; stableRules keeps
// only week 3 in the first January.
void collectHorseMonthResults(std::uint32_t horse, MonthResultList& list, bool stableRules);
// ((15 - place) << 28) + (grade << 24) + ((prize x 80 / 100) << 8), ORed with the key's low byte.
std::uint32_t monthResultSortValue(RaceKey key, std::uint32_t place);

// This month's boarding fee of the stable and expenses of the farm.
struct MonthlyFees {
    std::uint32_t boarding = 0;
    std::uint32_t farm = 0;
    std::uint32_t total() const { return boarding + farm; }
};
MonthlyFees monthlyFees();
enum class FeeOutcome { Paid, LowMoney, Bankrupt };
// Fees that take all the money bankrupt the player, unless there is nothing to pay; less than
// kLowMoneyWarning left is a warning.
FeeOutcome feeOutcome(std::uint32_t money, std::uint32_t total);
// The horses sold when the player cannot pay: min(3, n / 10 + 1) of n stable horses.
std::uint32_t forcedSaleCount(std::uint32_t stableHorses);
void settleMonthlyFees();

void updateGrowthAdjustments();
std::int32_t trainerGrowthEffect(std::uint32_t horse);
void advanceStableCounters();
void crowdedFarmPenalty();

}  // namespace qv
