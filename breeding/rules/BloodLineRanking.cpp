/*
 * Scores each blood line in a region from its stallions' progeny earnings, their fees and the
 * racehorses by them, then turns the scores into shares in per mille and ranks the families by
 * root line. The world takes no scores of its own: it adds up the three regions after each of them
 * has been ranked. The nick flags must be computed beforehand, because they decide which families
 * come first. All results stay in the caller's data, and its computed flag keeps a finished region
 * from being worked on twice.
 */
#include "breeding/rules/BloodLineRanking.h"

#include <algorithm>
#include <numeric>

#include "engine/IntMath.h"
#include "world/HorseId.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Sires.h"

namespace qv {

namespace {

struct RegionRule {
    bool (*standsIn)(std::uint32_t sire);
    std::uint32_t earningsDivisor;
    std::uint32_t factorNumerator;
    std::uint32_t factorDenominator;
    std::uint32_t horseWeight;
    std::uint32_t feeWeight;
};

// Indexed by region number, so the order must stay Japan, USA, Europe, with one entry for each
// region below kWorldRegion.
constexpr std::array<RegionRule, 3> kRegionRules = {{
    {isSireInJapan, 100, 118, 100, 10, 60},
    {isSireInUsa, 50, 1, 1, 25, 50},
    {isSireInEurope, 50, 1, 1, 10, 60},
}};

std::uint32_t progenyEarningsOf(std::uint32_t sire) {
    return isValidSireId(sire) ? sireProgenyEarnings(sire) : 0;
}

// The stallion with the higher progeny earnings; on equal earnings the holder keeps his place
// unless he is none.
std::uint32_t betterStallion(std::uint32_t holder, std::uint32_t challenger) {
    if (!isValidSireId(challenger)) return holder;
    if (!isValidSireId(holder)) return challenger;
    return progenyEarningsOf(challenger) > progenyEarningsOf(holder) ? challenger : holder;
}

// Builds the raw score of each line in one region as scaled earnings, plus a weight for each
// racehorse, plus a fee term. The scores are not yet shares; rankRegion converts them.
void scoreRegion(BloodLineRegionRanking& r, std::uint32_t region) {
    const RegionRule& rule = kRegionRules[region];
    // The extra slot at kBloodLineCount takes stallions whose line number is out of range. It
    // keeps the indexing inside the arrays and is left out of the scores.
    std::array<std::uint32_t, kBloodLineCount + 1> earnings{};
    std::array<std::uint64_t, kBloodLineCount + 1> fees{};
    std::array<std::uint32_t, kBloodLineCount + 1> horses{};
    r.lineScore.fill(0);
    r.lineTopStallion.fill(static_cast<std::uint16_t>(kNoSire));

    std::uint64_t horseTotal = 0;
    for (std::uint32_t h = 0; h < kHorseIdCount; ++h) {
        if (isPublicOrOceaniaHorseId(h) || isHorseAtStud(h) != 0) continue;
        const std::uint32_t sire = horseSire(h);
        if (!isValidSireId(sire) || isSireSlotEmpty(sire) || !rule.standsIn(sire)) continue;
        const std::uint32_t line = std::min(sireBloodLine(sire), kBloodLineCount);
        ++horses[line];
        // Horses in the extra slot count here too, so they enlarge the fee term of all lines.
        ++horseTotal;
    }
    std::uint64_t feeTotal = 0;
    for (std::uint32_t s = 0; s < kSireCount; ++s) {
        if (isSireSlotEmpty(s) || !rule.standsIn(s)) continue;
        const std::uint32_t line = std::min(sireBloodLine(s), kBloodLineCount);
        earnings[line] += sireProgenyEarnings(s);
        // A retired stallion still brings his progeny earnings to his line, but no fee, and he
        // cannot be its top stallion.
        if (isSireRetired(s) || line >= kBloodLineCount) continue;
        r.lineTopStallion[line] = static_cast<std::uint16_t>(betterStallion(r.lineTopStallion[line], s));
        fees[line] += sireFeeUnits(s);
        feeTotal += sireFeeUnits(s);
    }
    for (std::uint32_t l = 0; l < kBloodLineCount; ++l) {
        // A region whose stallions ask no fee adds no fee term.
        const std::uint64_t feeTerm = feeTotal == 0 ? 0 : fees[l] * horseTotal * rule.feeWeight / feeTotal;
        // The first division drops its remainder before the factor is applied. In Japan earnings
        // of 120050 become 1200, then 1416.
        const std::uint64_t score = mulDiv(earnings[l] / rule.earningsDivisor, rule.factorNumerator,
                                           rule.factorDenominator) +
                                    static_cast<std::uint64_t>(rule.horseWeight) * horses[l] + feeTerm;
        r.lineScore[l] = static_cast<std::uint32_t>(std::min<std::uint64_t>(score, 0xFFFFFFFFu));
    }
}

// The regions have been through rankRegion by now, so the sums are of per mille shares and not of
// raw scores. Each region therefore weighs the same in the world, however large its raw scores
// were.
void scoreWorld(BloodLineRankingData& data) {
    BloodLineRegionRanking& world = data.regions[kWorldRegion];
    for (std::uint32_t l = 0; l < kBloodLineCount; ++l) {
        std::uint32_t sum = 0;
        std::uint32_t top = kNoSire;
        for (std::uint32_t region = 0; region < kWorldRegion; ++region) {
            sum += data.regions[region].lineScore[l];
            top = betterStallion(top, data.regions[region].lineTopStallion[l]);
        }
        world.lineScore[l] = sum;
        world.lineTopStallion[l] = static_cast<std::uint16_t>(top);
    }
}

// Replaces the raw line scores with shares, so it must run once on a freshly scored region. The
// family totals are gathered from the raw scores first and are not rounded line by line: two lines
// of 1 in a total of 6 have 166 each, but their family has 333.
void rankRegion(BloodLineRegionRanking& r, const NickFamilyFlags& noNick) {
    std::array<std::uint64_t, kBloodLineCount> rootTotal{};
    std::array<std::uint32_t, kBloodLineCount> rootLeader{};
    rootLeader.fill(kNoSire);
    std::uint64_t total = 0;
    for (std::uint32_t l = 0; l < kBloodLineCount; ++l) {
        if (!isBloodLineInUse(l)) continue;
        const std::uint32_t root = bloodLineRoot(l);
        rootTotal[root] += r.lineScore[l];
        total += r.lineScore[l];
        rootLeader[root] = betterStallion(rootLeader[root], r.lineTopStallion[l]);
    }
    const auto perMille = [&](std::uint64_t value) {
        // A region where nothing scores shares nothing.
        return static_cast<std::uint32_t>(total == 0 ? 0 : value * 1000 / total);
    };
    for (std::uint32_t l = 0; l < kBloodLineCount; ++l) {
        if (isBloodLineInUse(l)) r.lineScore[l] = perMille(r.lineScore[l]);
    }

    std::array<std::uint32_t, kBloodLineCount> order{};
    std::iota(order.begin(), order.end(), 0u);
    const auto hasNickMark = [&](std::uint32_t root) { return isBloodLineInUse(root) && !noNick[root]; };
    // Families with a nick come before all others, whatever their totals. Equal totals keep the
    // order of their line numbers, because the sort is stable.
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        if (hasNickMark(a) != hasNickMark(b)) return hasNickMark(a);
        return rootTotal[a] > rootTotal[b];
    });
    // When fewer than kRankedFamilies families have a nick, the remaining ranks go to roots
    // without one, by their totals.
    for (std::uint32_t i = 0; i < kRankedFamilies; ++i) {
        const std::uint32_t root = order[i];
        r.rankRoot[i] = root;
        r.rankShare[i] = static_cast<std::uint16_t>(perMille(rootTotal[root]));
        r.rankLeader[i] =
            isValidSireId(rootLeader[root]) ? static_cast<std::uint16_t>(rootLeader[root]) : kNoRankedStallion;
    }
    // Guards the shares: a second pass would take them for raw scores.
    r.computed = 1;
}

}  // namespace

// Starts with all flags set and clears them as nicks are found. The answer is stored under the
// root's number, so look it up by root and not by member line.
NickFamilyFlags markNickFamilies() {
    NickFamilyFlags noNick;
    noNick.fill(true);
    for (std::uint32_t i = 0; i < kBloodLineCount; ++i) {
        // A family already cleared needs no further search, since one nick is enough to clear it.
        if (!isBloodLineInUse(i) || !noNick[bloodLineRoot(i)]) continue;
        for (std::uint32_t j = 0; j < kBloodLineCount; ++j) {
            if (isBloodLineInUse(j) && hasBloodLineNick(i, j)) {
                noNick[bloodLineRoot(i)] = false;
                noNick[bloodLineRoot(j)] = false;
                break;
            }
        }
    }
    return noNick;
}

void computeBloodLineRanking(BloodLineRankingData& data, std::uint32_t region, const NickFamilyFlags& noNick) {
    if (region >= kRankingRegions || data.regions[region].computed != 0) return;
    if (region == kWorldRegion) {
        // Regions ranked earlier return at once, so asking for the world after Japan works out
        // just the USA and Europe.
        for (std::uint32_t r = 0; r < kWorldRegion; ++r) computeBloodLineRanking(data, r, noNick);
        scoreWorld(data);
    } else {
        scoreRegion(data.regions[region], region);
    }
    rankRegion(data.regions[region], noNick);
}

// Fills the front of the caller's array and returns how many entries are valid; those behind are
// left as they were. The region must have been ranked before, or the order has no meaning.
std::uint32_t familyLinesByShare(const BloodLineRegionRanking& ranking, std::uint32_t root,
                                 std::array<std::uint8_t, kBloodLineCount>& lines) {
    std::uint32_t n = 0;
    for (std::uint32_t l = 0; l < kBloodLineCount; ++l) {
        if (isBloodLineInUse(l) && bloodLineRoot(l) == root && countNicks(l) > 0) {
            lines[n++] = static_cast<std::uint8_t>(l);
        }
    }
    std::stable_sort(lines.begin(), lines.begin() + n, [&](std::uint8_t a, std::uint8_t b) {
        return ranking.lineScore[a] > ranking.lineScore[b];
    });
    return n;
}

}  // namespace qv
