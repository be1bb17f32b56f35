/*
 * Books race prizes per blood line and region group, and turns them into a line's percentage share
 * of a group. A finisher enters through addRaceToBloodRuleRate, which finds its line and group and
 * hands the prize to addBloodRuleRate. bloodLineShare later weighs the stored rates together with
 * stud fees and racehorse counts. The rates stand in their own table, apart from the line records,
 * and add up until clearBloodRuleRates zeroes them.
 */
#include "world/BloodLines.h"

#include <array>

#include "engine/IntMath.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceKey.h"
#include "programme/world/RaceTracks.h"
#include "world/Breeders.h"
#include "world/Finders.h"
#include "world/HorseId.h"
#include "world/HorseRecords.h"
#include "world/Sires.h"

namespace qv {

namespace {

std::uint32_t rateOffset(std::uint32_t group) { return group * 4; }

// Share weights by region group: per unit of stud fee, per racehorse.
constexpr std::array<std::uint32_t, 3> kFeeWeight = {60, 22, 11};
constexpr std::array<std::uint32_t, 3> kHorseWeight = {1500, 1500, 650};

}  // namespace

// Goes through the setter, which does not ask whether a line is in use, so unused records are
// zeroed too and a line named later starts from 0.
void clearBloodRuleRates() {
    for (std::uint32_t l = 0; l < kBloodLineCount; ++l) {
        for (std::uint32_t g = 0; g < 3; ++g) setBloodRuleRate(l, g, 0);
    }
}

std::uint32_t bloodRuleRate(std::uint32_t l, std::uint32_t group) {
    if (!isValidBloodLine(l) || !isBloodLineInUse(l) || group >= 3) return 0;
    return loadLittle<std::uint32_t>(BloodRuleRateTable::record(l) + rateOffset(group));
}

void setBloodRuleRate(std::uint32_t l, std::uint32_t group, std::uint32_t value) {
    if (!isValidBloodLine(l) || group >= 3) return;
    storeLittle<std::uint32_t>(BloodRuleRateTable::record(l) + rateOffset(group), value);
}

std::uint32_t addBloodRuleRate(std::uint32_t l, std::uint32_t group, std::uint32_t value) {
    // The setter would accept an unused line, so the test must stop it here; otherwise the sum
    // would be stored where bloodRuleRate reads 0.
    if (!isValidBloodLine(l) || !isBloodLineInUse(l) || group > 2) return 0;
    // Saturates: a sum that wrapped round would lose the line's earnings.
    const std::uint64_t sum = static_cast<std::uint64_t>(bloodRuleRate(l, group)) + value;
    const std::uint32_t rate = sum > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(sum);
    setBloodRuleRate(l, group, rate);
    return rate;
}

// Places count from 0: place 4, the fifth horse home, still books its prize, while place 5 only
// reads the rate back.
std::uint32_t addRaceToBloodRuleRate(std::uint32_t horse, RaceId race, std::uint32_t place) {
    if (!isValidRaceId(race)) return 0;
    const std::uint32_t line = horseBloodLine(horse);
    const std::uint32_t group = regionGroupOf(horseRegion(horse));
    // Only the placed runners earn a prize; their prize is what the line earned.
    if (isMainOrAbroadHorseId(horse) && place <= 4) {
        return addBloodRuleRate(line, group, racePrize(race, place));
    }
    return bloodRuleRate(line, group);
}

std::uint32_t bloodLineShare(std::uint32_t l, std::uint32_t group) {
    if (!isValidBloodLine(l) || !isBloodLineInUse(l) || group > 2) return 0;

    // Sums in 64 bits: a few years of booked earnings already pass 32 bits once weighted.
    std::array<std::uint64_t, 3> fees{};
    std::uint64_t lineFees = 0;
    std::array<std::uint16_t, kSireCount + 1> sires{};
    const std::uint32_t sireCount = findSires(0, nullptr, sires.data());
    for (std::uint32_t n = 0; n < sireCount; ++n) {
        const std::uint32_t sire = sires[n];
        const std::uint32_t fee = sireFee(sire);
        // A stallion counts in the group of the farm where it stands, a racehorse below in the
        // group of its own region.
        const std::uint32_t h = breederRegionGroup(sireFarm(sire));
        if (h <= 2) fees[h] += fee;
        if (h == group && sireBloodLine(sire) == idBits(l)) lineFees += fee;
    }

    std::array<std::uint64_t, 3> horses{};
    std::uint64_t lineHorses = 0;
    std::array<std::uint16_t, kHorseIdCount + 1> found{};
    const std::uint32_t horseCount = findHorses(kHomeRegionHorses | kUsaHorses | kEuropeanHorses, nullptr, found.data());
    for (std::uint32_t n = 0; n < horseCount; ++n) {
        const std::uint32_t horse = found[n];
        const std::uint32_t h = regionGroupOf(horseRegion(horse));
        if (h <= 2) ++horses[h];
        if (h == group && horseBloodLine(horse) == idBits(l)) ++lineHorses;
    }

    // Each term of the numerator is also part of this total, so a share cannot pass 100.
    std::uint64_t denominator = fees[group] * kFeeWeight[group] + horses[group] * kHorseWeight[group];
    for (std::uint32_t k = 0; k < kBloodLineCount; ++k) {
        if (isBloodLineInUse(k)) denominator += bloodRuleRate(k, group);
    }
    // The line's own earnings in this group only, so the shares of one group stay a share.
    const std::uint64_t numerator = bloodRuleRate(l, group) + lineFees * kFeeWeight[group] +
                                    lineHorses * kHorseWeight[group];
    // In group 0, let the line have a rate of 30000, fees of 500 and 10 horses: 30000 + 30000 +
    // 15000 = 75000. If the whole group comes to 600000, that is 125 per mille, which the next
    // line rounds half up to 13 percent. Each line is rounded alone, so the shares of a group need
    // not add up to 100.
    const std::uint64_t perMille = denominator == 0 ? 0 : numerator * 1000 / denominator;
    return static_cast<std::uint32_t>(perMille % 10 >= 5 ? (perMille + 10) / 10 : perMille / 10);
}

}  // namespace qv
