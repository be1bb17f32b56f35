/*
 * Rates a mare and stallion as a pair and answers the questions around choosing a stallion. The
 * rating adds up independent terms for bloodlines, speed and stamina bias, inbreeding, variety and
 * ability in one evaluation, which the advice then turns into two message numbers. Around it stand
 * the refusal check, the bookkeeping of a chosen mating with its effect on farm ratings, a remark
 * on a mare, the stallion recommendation drawn from a list sorted by fee, and the choice of a
 * foreign farm for a trip.
 */
#include "breeding/rules/MatingChoice.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <vector>

#include "MessageIds.h"
#include "breeding/rules/AutoMating.h"
#include "breeding/rules/MatingTests.h"
#include "engine/Random.h"
#include "world/Ancestors.h"
#include "world/BloodLines.h"
#include "world/Breeders.h"
#include "world/IdTests.h"
#include "world/Mares.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"
#include "world/Sires.h"

namespace qv {

namespace {

std::uint32_t traitFlags(std::uint32_t line) {
    return bloodLineFinishKickFlag(line) + bloodLineTravelFlag(line) + bloodLineEarlySpeedFlag(line);
}

// The speed/stamina biases of the mare's and the stallion's lines.
void addBiasTerms(MatingEvaluation& e, std::uint32_t mL, std::uint32_t sL, bool mB, bool dB) {
    const std::uint32_t mb = bloodLineSpeedStaminaBias(mL);
    const std::uint32_t sb = bloodLineSpeedStaminaBias(sL);
    const bool aM = bloodLineFlagA(mL) != 0;
    const bool aS = bloodLineFlagA(sL) != 0;
    // The order doesn't matter: it holds whether the mare or the stallion has the first bias.
    auto isPair = [&](std::uint32_t a, std::uint32_t b) { return (mb == a && sb == b) || (mb == b && sb == a); };
    // A of the line whose bias is 0, in a pair of 0 with 1 or 2.
    const bool aOfPlain = mb == 0 ? aM : aS;
    if (mb == 1 && sb == 1) {
        e.speedBonus += 10;
        e.score += 10;
    } else if (mb == 2 && sb == 2) {
        e.staminaBonus += 10;
        e.score += 10;
    } else if (isPair(1, 2)) {
        // The first flag wins over the second. With neither, the mix of biases 1 and 2 costs score
        // but leaves speed and stamina alone.
        if (mB) {
            e.speedBonus += 5;
            e.staminaBonus += 5;
        } else if (dB) {
            e.speedBonus -= 5;
            e.staminaBonus -= 5;
            e.score -= 3;
        } else {
            e.score -= 5;
        }
    } else if (isPair(1, 0)) {
        e.speedBonus += aOfPlain ? 3 : 5;
    } else if (isPair(2, 0)) {
        // The smaller bonus applies when the line of bias 0 has the A flag: mare bias 2 without A
        // and stallion bias 0 with A give 3 stamina.
        e.staminaBonus += aOfPlain ? 3 : 5;
    } else if (mB) {
        // What remains is chiefly two lines of bias 0. An A flag on the stallion's side alone
        // earns 5 instead of 3 here, and it spares the pair the loss of 3 in the branch below.
        e.score += (!aM && aS) ? 5 : 3;
    } else if (!(!aM && aS)) {
        e.score -= 3;
    }
}

// Every ancestor met more than once in the would-be foal's four generations.
void addInbreedingTerms(MatingEvaluation& e, std::uint32_t mare, std::uint32_t sire) {
    std::uint32_t first = 0;
    // A pair without a common ancestor gets a small bonus and skips the pedigree work.
    if (maxInbreedingAncestor(mare, sire, first) == 0) {
        e.healthScore += 3;
        e.traitScore += 1;
        return;
    }
    PedigreeTable table{};
    buildPedigreeTable(sireAncestor(sire), mareAncestor(mare), table);
    for (std::uint32_t p = 0; p < kPedigreeEntries; ++p) {
        const std::uint16_t value = table[p];
        // An ancestor stands in the table once for each place it holds. It is handled at its first
        // place alone, or its terms would be added several times.
        if (std::find(table.begin(), table.begin() + p, value) != table.begin() + p) continue;
        const std::uint32_t v = inbreedingPercent(table, value, p % 2);
        if (v == 0) continue;
        const std::uint32_t line = ancestorBloodLine(value);
        const std::uint32_t b = bloodLineSpeedStaminaBias(line);
        // Three bands: from 1876, from 1251 to 1875, and from 1 to 1250. Terms add up over the
        // ancestors: two in the lowest band cost 20 health together, which is the limit for the
        // inbreeding texts in matingAdviceTexts unless other terms make up for it.
        if (v >= 1876) {
            e.score -= 5;
            e.potentialScore += 6;
            e.healthScore -= 20;
            if (b == 1) {
                e.speedBonus += 10;
                e.traitScore -= 4;
            } else if (b == 2) {
                e.staminaBonus += 10;
                e.traitScore -= 2;
            } else {
                e.traitScore -= 2;
            }
        } else if (v >= 1251) {
            e.score -= 2;
            e.potentialScore += 7;
            e.healthScore -= 10;
            if (b == 1) {
                e.speedBonus += 10;
                e.traitScore -= 2;
            } else if (b == 2) {
                e.staminaBonus += 10;
                e.traitScore -= 2;
            } else {
                e.traitScore -= 1;
            }
        } else {
            // The mildest band is the one that can raise the score: bias 2 or a neutral line adds
            // 2, while bias 1 goes to potential and speed.
            e.healthScore -= 10;
            e.traitScore -= 2;
            if (b == 1) {
                e.potentialScore += 2;
                e.speedBonus += 5;
            } else if (b == 2) {
                e.score += 2;
                e.staminaBonus += 5;
            } else {
                e.score += 2;
            }
        }
        // Applies in all three bands and gives back some of the trait loss when the ancestor's
        // line carries these flags.
        e.traitScore += static_cast<std::int32_t>(bloodLineFinishKickFlag(line) + bloodLineEarlySpeedFlag(line));
    }
}

// The variety of the great-grandparents' lines and the parents' abilities.
void addDiversityTerms(MatingEvaluation& e, std::uint32_t mare, std::uint32_t sire, bool aM, bool aS) {
    const int d = greatGrandparentLineDiversity(sire, mare);
    // A negative diversity means no terms at all, not even the small health and trait bonus.
    if (d < 0) return;
    e.healthScore += 3;
    e.traitScore += 1;
    const auto m = static_cast<std::int32_t>(mareAbility(mare));
    const auto s = static_cast<std::int32_t>(sireAbility(sire));
    // Abilities count through lines with the A flag. For a mare of 60 and a stallion of 75, both
    // flags give 135 / 15 = 9, his alone 75 / 8 = 9, hers alone 60 / 8 = 7, and neither a flat 5.
    if (d == 0 || d >= 6) {
        e.potentialScore += aM && aS ? (m + s) / 15 : aS ? s / 8 : aM ? m / 8 : 5;
    } else if (d <= 2) {
        // With diversity 1 or 2 and no A flag the gain goes to the score instead of the potential.
        if (!aM && !aS) {
            e.score += 5;
        } else {
            e.potentialScore += (aM && aS ? (m + s) / 28 : aS ? s / 14 : m / 14) + 5;
        }
    } else {
        // Diversity 3 to 5. With one A flag both abilities count: 60 and 75 give 135 / 14 + 5 =
        // 14. Both flags give 135 / 28 + 5 = 9, and neither gives 5.
        e.potentialScore += (aM && aS ? (m + s) / 28 : aM || aS ? (m + s) / 14 : 0) + 5;
    }
}

// Counts the mares now recorded with this stallion. Foaling resets a mare's mating sire, so she
// drops out once her foal is born. Each call walks all mares, which is why recommendSire puts its
// cheaper tests first.
std::uint32_t matesAtJapaneseFarms(std::uint32_t sire) {
    std::uint32_t n = 0;
    for (std::uint32_t m = 0; m < kMareCount; ++m) {
        if (!isMareSlotEmpty(m) && isMareAtDomesticFarm(m) && mareMatingSire(m) == sire) ++n;
    }
    return n;
}

}  // namespace

// Collects the terms of a pairing. They are sums that don't read each other, so the order of the
// blocks has no effect on the result.
MatingEvaluation evaluateMating(std::uint32_t mare, std::uint32_t sire) {
    MatingEvaluation e;
    const std::uint32_t mL = mareBloodLine(mare);
    const std::uint32_t sL = sireBloodLine(sire);
    const bool aM = bloodLineFlagA(mL) != 0;
    const bool aS = bloodLineFlagA(sL) != 0;
    const bool mB = bloodLineFlagB(ancestorBloodLine(mareAncestor(mare))) != 0;
    const bool dB = bloodLineFlagB(ancestorBloodLine(mareDamSireAncestor(mare))) != 0;
    // Nicks with her line and with the lines of her dam's side.
    if (hasBloodLineNick(sL, mL)) {
        e.score += 5;
        e.healthScore += 3;
        e.traitScore += 1;
    }
    const std::uint32_t dam = mareDamAncestor(mare);
    // The checks are nested: her sire's line counts only if her dam's line nicks too, and the line
    // behind her dam's dam only if both do. With all four nicks the score gains 15, potential and
    // health 3 each, and traits 1.
    if (hasBloodLineNick(sL, ancestorBloodLine(dam))) {
        e.potentialScore += 3;
        if (hasBloodLineNick(sL, ancestorBloodLine(mareSireAncestor(mare)))) {
            e.score += 5;
            if (hasBloodLineNick(sL, ancestorBloodLine(ancestorDamLink(dam)))) e.score += 5;
        }
    }
    // The same test for a rare line serves the second choice in recommendSire.
    if (bloodLineShare(sL, 0) <= 1) e.score += 10;
    // Sharing the line itself is the stronger case and shuts out the milder terms for a shared
    // root, so a pair never gets both.
    if (mL == sL) {
        e.score -= 10;
        e.potentialScore += 10;
        e.healthScore -= 10;
        e.traitScore -= 1;
    } else if (bloodLineRoot(mL) == bloodLineRoot(sL)) {
        e.score -= 3;
        e.potentialScore += 3;
        e.healthScore -= 3;
    }
    addBiasTerms(e, mL, sL, mB, dB);
    // Trait flags count when the two vitality caps reach 360 together, such as 180 and 180, and
    // the mare's line has no A flag. They come from the stallion's line if it has A and the mare's
    // B flag is set, and from her line if his has no A.
    if (!aM && mareVitalityCap(mare) + sireVitalityCap(sire) >= 360) {
        if (aS && mB) {
            e.traitScore += static_cast<std::int32_t>(traitFlags(sL));
        } else if (!aS) {
            e.traitScore += static_cast<std::int32_t>(traitFlags(mL));
        }
    }
    addInbreedingTerms(e, mare, sire);
    addDiversityTerms(e, mare, sire, aM, aS);
    // Weights of stallion to mare: 3:2 with both A flags, 2:1 with his alone, 2:3 with hers alone,
    // 1:1 with neither. Abilities of 80 and 60 with both flags give (240 + 120) / 5 = 72, which
    // adds 7 to the score after the division by 10.
    const std::uint32_t ws = aS ? (aM ? 3 : 2) : (aM ? 2 : 1);
    const std::uint32_t wd = aS ? (aM ? 2 : 1) : (aM ? 3 : 1);
    e.score += static_cast<std::int32_t>((sireAbility(sire) * ws + mareAbility(mare) * wd) / (ws + wd) / 10);
    return e;
}

// Picks one judgement and one aptitude. Poor health comes before everything else, then a dear mare
// with a cheap stallion, and the score bands come last.
MatingAdviceTexts matingAdviceTexts(std::uint32_t mare, std::uint32_t sire) {
    const MatingEvaluation e = evaluateMating(mare, sire);
    MatingAdviceTexts t;
    if (e.healthScore <= -20) {
        t.judgement = e.score >= 10            ? msg::MatingAdviceInbredGoodMatch
                      : e.potentialScore >= 15 ? msg::MatingAdviceInbredPotential
                      : e.traitScore >= 7      ? msg::MatingAdviceInbredTraits
                                               : msg::MatingAdviceInbredFrail;
    } else if (marePrice(mare) > 10000 && mareGrit(mare) >= 5 && sireFee(sire) <= 100) {
        t.judgement = msg::MatingAdviceMareTooGood;
    } else {
        // Each band of the score holds three texts: the pair's potential, the plain judgement
        // and its traits.
        const MessageNumber band = e.score >= 20   ? msg::MatingAdviceBest
                                   : e.score >= 10 ? msg::MatingAdviceGood
                                   : e.score >= 5  ? msg::MatingAdviceFair
                                   : e.score < -10 ? msg::MatingAdvicePoor
                                                   : msg::MatingAdvicePlain;
        // Adds an offset to the band's first message, so the three texts of a band must keep
        // consecutive numbers in this order. Potential goes before traits: score 12 with potential
        // 16 and traits 8 gives the first text of the good band.
        t.judgement = band + (e.potentialScore >= 15 ? 0 : e.traitScore >= 7 ? 2 : 1);
    }
    const auto ms = static_cast<std::int32_t>((mareSpeed(mare) + sireSpeed(sire)) / 2);
    const auto mt = static_cast<std::int32_t>((mareStamina(mare) + sireStamina(sire)) / 2);
    // Parent averages of 73 speed and 62 stamina with a speed bonus of 5 reach 140 and count as
    // all-round. With a negative score the same pair drops through: 78 speed and 62 stamina both
    // miss 80, so the aptitude is unknown.
    if (ms + mt + e.speedBonus + e.staminaBonus >= 140 && e.score >= 0) {
        t.aptitude = msg::MatingAptitudeAllRound;
    } else if (ms + e.speedBonus >= 80) {
        t.aptitude = msg::MatingAptitudeSpeed;
    } else if (mt + e.staminaBonus >= 80) {
        t.aptitude = msg::MatingAptitudeStamina;
    } else {
        t.aptitude = msg::MatingAptitudeUnknown;
    }
    return t;
}

// Returns the first reason against the stallion, or kNoMessage if there is none. A full book
// matters only for matings at home.
MessageNumber sireChoiceRefusal(std::uint32_t mode, std::uint32_t sire, std::uint32_t mare) {
    if (mode == kMatingAtHome && isSireBookFull(sire)) return msg::SireBookFull;
    // The player must hold the fee and 1000 more: a fee of 300 needs at least 1300.
    if (sireFee(sire) + 1000 > playerMoney()) return msg::SireFeeTooDear;
    if (maxInbreeding(mare, sire) > 5000) return msg::PairTooInbred;
    return kNoMessage;
}

void recordChosenMating(std::uint32_t mode, std::uint32_t visitedFarm, std::uint32_t mare, std::uint32_t sire) {
    // Comes before the early return because the player's own stallions are recorded as well; they
    // merely leave the farm ratings alone.
    recordPolicyMating(sire, mare);
    if (isPlayerFarmSire(sire)) return;
    if (mode == kMatingAtHome) {
        // True from a price of 6000 up, since the division drops the remainder: 5999 / 500 is 11.
        const bool valuable = marePrice(mare) / 500 >= 12;
        const std::uint32_t a = valuable ? 2 : 1;
        const std::uint32_t b = valuable ? 1 : 0;
        if (isSireInPlayerRegion(sire)) {
            addBreederRating(sireFarm(sire), a);
            return;
        }
        // A stallion from outside the player's region brings his farm 1 or 2 points for a valuable
        // mare and 0 or 1 otherwise. Domestic farms in the player's region then lose 0 or 1, drawn
        // separately for each.
        addBreederRating(sireFarm(sire), b + randomBelow(2));
        const std::uint32_t region = breederRegion(kPlayerFarm);
        for (std::uint32_t farm = 0; farm < kBreederCount; ++farm) {
            if (isDomesticBreeder(farm) && breederRegion(farm) == region) subtractBreederRating(farm, randomBelow(2));
        }
    } else {
        // On a trip the visited farm loses 1 or 2 points, whatever the mare is worth.
        subtractBreederRating(visitedFarm, 1 + randomBelow(2));
    }
}

// The first matching remark wins, so the order ranks her qualities. Past the test for 140 a speed
// of 80 implies stamina below 60, and the reverse. The line variants need a bias that agrees with
// her strength.
MessageNumber mareRemark(std::uint32_t mare) {
    const std::uint32_t sp = mareSpeed(mare);
    const std::uint32_t st = mareStamina(mare);
    const std::uint32_t b = bloodLineSpeedStaminaBias(mareBloodLine(mare));
    if (sp + st >= 140)
        return b == 1   ? msg::MareRemarkAllRoundSpeedLine
               : b == 2 ? msg::MareRemarkAllRoundStaminaLine
                        : msg::MareRemarkAllRound;
    if (sp >= 80) return b == 1 ? msg::MareRemarkFastSpeedLine : msg::MareRemarkFast;
    if (st >= 80) return b == 2 ? msg::MareRemarkStayerStaminaLine : msg::MareRemarkStayer;
    if (mareFinishKick(mare) >= 5 && mareEarlySpeed(mare) >= 5) return msg::MareRemarkKickAndEarlySpeed;
    if (mareVitalityCap(mare) >= 170) return msg::MareRemarkSound;
    if (mareVitalityCap(mare) <= 130) return msg::MareRemarkFragile;
    return msg::MareRemarkPlain;
}

// Writes the working stallions in Japan, dearest first and equal fees in id order, and returns
// their number without the end mark.
std::uint32_t sortJapanSiresByFee(std::uint16_t* out, std::uint32_t capacity) {
    std::vector<std::uint16_t> sires;
    for (std::uint32_t s = 0; s < kSireCount; ++s) {
        if (!isSireSlotEmpty(s) && !isSireRetired(s) && isSireInJapan(s))
            sires.push_back(static_cast<std::uint16_t>(s));
    }
    std::stable_sort(sires.begin(), sires.end(),
                     [](std::uint16_t a, std::uint16_t b) { return sireFee(a) > sireFee(b); });
    // One place is kept for the end mark: capacity 50 takes at most 49 ids. With capacity 0
    // nothing is written.
    const auto n = static_cast<std::uint32_t>(std::min<std::size_t>(sires.size(), capacity > 0 ? capacity - 1 : 0));
    std::copy(sires.begin(), sires.begin() + n, out);
    if (capacity > 0) out[n] = kNoSire;
    return n;
}

// Tries its choices in a fixed order and returns the first that yields a stallion. Since the list
// runs from dearest to cheapest, each choice gives the dearest stallion that passes its tests.
SireRecommendation recommendSire() {
    // One entry more than there are stallions, so the end mark fits even if all of them qualify.
    std::array<std::uint16_t, kSireCount + 1> list{};
    const std::uint32_t n = sortJapanSiresByFee(list.data(), static_cast<std::uint32_t>(list.size()));
    auto firstOf = [&](std::uint32_t limit, auto accepts) -> std::uint32_t {
        for (std::uint32_t i = 0; i < std::min(n, limit); ++i) {
            if (accepts(list[i])) return list[i];
        }
        return kNoSire;
    };
    // Looks at the ten dearest only. If these are all booked out or the player's own, the search
    // moves on to the next kind instead of to the eleventh.
    const std::uint32_t top = firstOf(10, [](std::uint32_t s) { return !isSireBookFull(s) && !isPlayerFarmSire(s); });
    if (top != kNoSire) return {top, msg::SireRecommendationTop};
    const std::uint32_t rare = firstOf(n, [](std::uint32_t s) {
        return isSireInPlayerRegion(s) && bloodLineShare(sireBloodLine(s), 0) <= 1 && matesAtJapaneseFarms(s) <= 4;
    });
    if (rare != kNoSire) return {rare, msg::SireRecommendationRareLine};
    const std::uint32_t own = firstOf(n, [](std::uint32_t s) {
        return isPlayerFarmSire(s) && sireFee(s) <= 250 && sireAbility(s) >= 60 && matesAtJapaneseFarms(s) <= 4;
    });
    if (own != kNoSire) return {own, msg::SireRecommendationOwn};
    // A stallion of the region is suggested only to a player who keeps none himself.
    if (!playerFarmHasSires()) {
        const std::uint32_t local =
            firstOf(n, [](std::uint32_t s) { return isSireInPlayerRegion(s) && !isSireBookFull(s); });
        if (local != kNoSire) return {local, msg::SireRecommendationLocal};
    }
    return {kNoSire, msg::SireRecommendationNone};
}

// Picks a farm in the USA or Europe for a trip, or kNoBreeder if the player doesn't qualify or the
// farm drawn has no stallion to offer.
std::uint32_t chooseTripFarm() {
    std::array<std::uint16_t, kMareCount + 1> open{};
    // All four conditions must hold: fame from 3000, money from 100000, five open mares and a farm
    // above the smallest size class. The buffer serves the count; its ids aren't used.
    if (ownerFame(kPlayerOwnerId) < 3000 || playerMoney() < 100000 ||
        countOpenPlayerMares(open.data(), static_cast<std::uint32_t>(open.size())) < 5 ||
        breederSizeClass(kPlayerFarm) < 1) {
        return kNoBreeder;
    }
    std::vector<std::uint32_t> farms;
    for (std::uint32_t farm = 0; farm < kBreederCount; ++farm) {
        if (isUsaFarm(farm) || isEuropeFarm(farm)) farms.push_back(farm);
    }
    if (farms.empty()) return kNoBreeder;
    std::stable_sort(farms.begin(), farms.end(),
                     [](std::uint32_t a, std::uint32_t b) { return breederRating(a) > breederRating(b); });
    const auto count = static_cast<std::uint32_t>(farms.size());
    // If even the best rating is 0, all farms have the same chance. Otherwise the draw is among
    // the three best rated, or fewer if the list is shorter; a farm rated 0 can be one of them.
    const std::uint32_t at = breederRating(farms[0]) == 0 ? randomBelow(count) : randomBelow(std::min(3u, count));
    const std::uint32_t farm = farms[at];
    // The drawn farm needs a stallion that isn't retired. If it has none there is no second draw,
    // so the trip falls through this time.
    for (std::uint32_t s = 0; s < kSireCount; ++s) {
        if (!isSireSlotEmpty(s) && !isSireRetired(s) && sireFarm(s) == farm) return farm;
    }
    return kNoBreeder;
}

}  // namespace qv
