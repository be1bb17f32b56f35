/*
 * Draws a foal's traits from the base records, blood lines and pedigrees of its two parents. The
 * values are first drawn into a working sheet, then a chain of steps corrects that sheet in turn,
 * and at the end it is written to the foal's base record. The order of the steps is part of the
 * result, because many chances depend on the ability the sheet holds at that moment and the last
 * steps read markers set by earlier ones. The caller supplies a census of the stallion lines,
 * which buildSireLineCensus prepares.
 */
#include "breeding/rules/FoalInheritance.h"

#include <algorithm>
#include <numeric>

#include "breeding/rules/MatingTests.h"
#include "engine/Random.h"
#include "world/Ancestors.h"
#include "world/BaseHorses.h"
#include "world/BloodLines.h"
#include "world/Breeders.h"
#include "world/IdTests.h"
#include "world/Mares.h"
#include "world/Sires.h"

namespace qv {

namespace {

// Gives 0 to n - 1, so n itself is not reached.
std::uint32_t rb(std::uint32_t n) { return randomBelow(n); }
// a + rb(b - a + 1): a random amount from a to b.
std::uint32_t amount(std::uint32_t a, std::uint32_t b) { return a + rb(b - a + 1); }
// Adds and stops at the cap. A value already above the cap would be brought down to it.
std::uint32_t raise(std::uint32_t x, std::uint32_t n, std::uint32_t cap) { return std::min(x + n, cap); }
// Stops at 0; a plain subtraction would wrap round to a huge unsigned number.
std::uint32_t lower(std::uint32_t x, std::uint32_t n) { return x > n ? x - n : 0; }

struct Parent {
    std::uint32_t base = kNoBaseHorse;
    std::uint32_t ancestor = kUnknownAncestor;
    std::uint32_t line = 63;
    std::uint32_t ability = 0;
    std::uint32_t flagA = 0;
};

using Sheet = FoalSheet;

// r = rb(10); the first i with r below its threshold, or `none`.
std::uint32_t drawFromRow(const std::uint8_t* thresholds, std::uint32_t n, std::uint32_t none) {
    // The thresholds are running totals out of 10. A row of 3, 7, 10, 10 gives 0 in three draws of
    // ten, 1 in four, 2 in three, and no 3. A row whose last threshold is 10 cannot reach the
    // fallback value.
    const std::uint32_t r = rb(10);
    for (std::uint32_t i = 0; i < n; ++i) {
        if (r < thresholds[i]) return i;
    }
    return none;
}

// Indexed by the sire's temperament, then the dam's, both from 0 to 3. The table is symmetric, so
// swapping the parents leaves the odds unchanged; keep it so when editing.
constexpr std::uint8_t kTemperTable[4][4][4] = {
    {{8, 10, 10, 10}, {6, 10, 10, 10}, {3, 7, 10, 10}, {2, 5, 8, 10}},
    {{6, 10, 10, 10}, {2, 9, 10, 10}, {0, 5, 10, 10}, {0, 3, 7, 10}},
    {{3, 7, 10, 10}, {0, 5, 10, 10}, {0, 1, 8, 10}, {0, 0, 3, 10}},
    {{2, 5, 8, 10}, {0, 3, 7, 10}, {0, 0, 3, 10}, {0, 0, 2, 10}},
};
// Indexed by half of each parent's growth type, which folds the types 0 to 7 into four pairs.
constexpr std::uint8_t kGrowthTable[4][4][4] = {
    {{8, 10, 10, 10}, {6, 10, 10, 10}, {3, 8, 10, 10}, {2, 5, 8, 10}},
    {{6, 10, 10, 10}, {1, 9, 10, 10}, {1, 5, 9, 10}, {0, 2, 7, 10}},
    {{3, 8, 10, 10}, {1, 5, 9, 10}, {0, 1, 9, 10}, {0, 0, 4, 10}},
    {{2, 5, 8, 10}, {0, 2, 7, 10}, {0, 0, 4, 10}, {0, 0, 2, 10}},
};
// The row is the sum of both parents' aptitudes, so 3 with 0 has the same odds as 1 with 2.
constexpr std::uint8_t kAptitudeTable[7][4] = {{5, 9, 10, 10}, {3, 8, 10, 10}, {2, 7, 9, 10}, {1, 5, 9, 10},
                                               {1, 3, 8, 10}, {0, 2, 7, 10}, {0, 1, 5, 10}};
// Face values of 2 and above share the last row and column, as inheritFaceMarking clamps its
// indexes.
constexpr std::uint8_t kFaceTable[3][3][3] = {{{8, 9, 10}, {4, 8, 10}, {4, 6, 10}},
                                              {{4, 8, 10}, {1, 9, 10}, {2, 6, 10}},
                                              {{4, 6, 10}, {2, 6, 10}, {1, 2, 10}}};

std::uint32_t drawAptitudeFromSum(std::uint32_t sum) { return drawFromRow(kAptitudeTable[std::min<std::uint32_t>(sum, 6)], 4, 3); }

// Coats 0 and 1 are settled first by what the parents carry; a draw that gives neither falls
// through to a common draw of coats 2 to 7 that ignores the parents.
std::uint32_t drawCoat(std::uint32_t sireCoat, std::uint32_t damCoat) {
    // Both chances must hit, about one foal in 100000, and then the coat is 0 whatever the parents
    // are.
    if (chanceOutOf(1, 100) && chanceOutOf(1, 1000)) return 0;
    if (sireCoat == 0 && damCoat == 0) return chancePercent(90) ? 0 : 1;
    const std::uint32_t x = rb(10000);
    // With one parent of coat 0 the foal has 30% for coat 0 and 50% for coat 1; the other 20% go
    // on to the common draw.
    if (sireCoat == 0 || damCoat == 0) {
        if (x < 3000) return 0;
        if (x < 8000) return 1;
    } else if (sireCoat == 1 && damCoat == 1) {
        // Two parents of coat 1 give coat 0 in 10 draws of 10000 and coat 1 in 7500; the rest go
        // on to the common draw.
        if (x < 10) return 0;
        if (x < 7510) return 1;
    } else if (sireCoat == 1 || damCoat == 1) {
        if (x < 1) return 0;
        if (x < 5001) return 1;
    }
    const std::uint32_t c = rb(100);
    // The limits are running totals: 50% for coat 2, 17% for 3, 4% for 4, 2% for 5, 24% for 6 and
    // 3% for 7.
    return c < 50 ? 2 : c < 67 ? 3 : c < 71 ? 4 : c < 73 ? 5 : c < 97 ? 6 : 7;
}

// The trait a regression draw gives: between the centre and the chosen parent's value.
std::uint32_t regress(std::uint32_t ws, std::uint32_t wd, std::uint32_t sireValue, std::uint32_t damValue,
                      std::uint32_t centre) {
    // The larger of two weighted rolls picks the parent, and the sire wins ties. With weights 3
    // and 2 the rolls run 0 to 3 and 0 to 2, and he wins 9 of the 12 pairs.
    const std::uint32_t fromSire = rb(ws + 1);
    const std::uint32_t fromDam = rb(wd + 1);
    // Signed, because the chosen parent's value may lie below the centre.
    const std::int32_t d = static_cast<std::int32_t>(fromSire >= fromDam ? sireValue : damValue) -
                           static_cast<std::int32_t>(centre);
    // The result lies between the centre and the parent's value, both included: with centre 25 a
    // parent of 40 gives 25 to 40, and a parent of 10 gives 10 to 25. A foal cannot pass the
    // chosen parent in this draw.
    if (d >= 0) return centre + rb(static_cast<std::uint32_t>(d) + 1);
    return centre - rb(static_cast<std::uint32_t>(-d) + 1);
}

// A chance of k in the current ability, so a better foal is lucky less often: with k = 10 an
// ability of 50 gives one in five and 80 gives one in eight. Steps that change the ability first
// also change these odds.
bool lucky(std::uint32_t k, const Sheet& s) { return chanceOutOf(k, s.ability) != 0; }

// The effects of one ancestor appearing more than once: strong, medium or light by its
// share of the foal's blood, with the facts of that ancestor's line.
void inbreedingEffect(int level, std::uint32_t line, Sheet& s, std::uint32_t sireTemper, std::uint32_t damTemper) {
    const std::uint32_t bias = bloodLineSpeedStaminaBias(line);
    const std::uint32_t surface = bloodLineSurfaceBias(line);
    const std::uint32_t growth = bloodLineGrowthBias(line);
    // Moves the two surfaces in opposite directions, towards the one the line favours. A line
    // without a surface bias changes nothing.
    auto surfaceShift = [&](std::uint32_t up, std::uint32_t down) {
        if (surface == 2) {
            s.dirt = raise(s.dirt, up, 3);
            s.turf = lower(s.turf, down);
        } else if (surface == 1) {
            s.turf = raise(s.turf, up, 3);
            s.dirt = lower(s.dirt, down);
        }
    };
    // A bias of 1 moves the growth type down and 2 moves it up, within 0 to 7.
    auto growthShift = [&](std::uint32_t n) {
        if (growth == 1) s.growth = lower(s.growth, n);
        if (growth == 2) s.growth = raise(s.growth, n, 7);
    };
    if (level == 3) {  // strong
        s.vitality = lower(s.vitality, amount(10, 20));
        s.travel = lower(s.travel, amount(0, 1));
        // A strong inbreeding costs vitality in either case; luck decides whether ability and grit
        // rise or fall. At ability 50 the good outcome comes once in ten.
        if (lucky(5, s)) {
            s.ability = raise(s.ability, amount(0, 5), 100);
            s.grit = raise(s.grit, amount(0, 1), 7);
        } else {
            s.ability = lower(s.ability, amount(0, 5));
            s.grit = lower(s.grit, amount(0, 1));
        }
        if (bias == 1) s.speed = raise(s.speed, amount(5, 10), 100);
        if (bias == 2) s.stamina = raise(s.stamina, amount(5, 10), 100);
        if (surface == 2 || surface == 1) {
            // Drawn into a variable first: C++ leaves the order in which arguments are evaluated
            // open, and two draws in one call could swap places.
            const std::uint32_t up = amount(0, 1);
            surfaceShift(up, amount(0, 1));
        }
        growthShift(growth != 0 ? amount(0, 1) : 0);
        if (bloodLineTemperFlag(line) != 0) {
            // Two parents of temperament 0 may also give early speed here, in addition to the
            // temper rise below.
            if (sireTemper == 0 && damTemper == 0) s.early = raise(s.early, amount(0, 1), 7);
            s.temper = raise(s.temper, amount(0, 1), 3);
        }
        if (bloodLineFinishKickFlag(line) != 0) s.kick = raise(s.kick, amount(0, 1), 7);
        if (bloodLineEarlySpeedFlag(line) != 0) s.early = raise(s.early, amount(0, 1), 7);
    } else if (level == 2) {  // medium
        s.vitality = lower(s.vitality, amount(5, 10));
        s.travel = lower(s.travel, amount(0, 1));
        // Twice the luck factor of the strong level, and a smaller loss of ability when it fails:
        // up to 2 instead of up to 5.
        if (lucky(10, s)) {
            s.ability = raise(s.ability, amount(0, 5), 100);
            s.grit = raise(s.grit, amount(0, 1), 7);
        } else {
            s.ability = lower(s.ability, amount(0, 2));
            s.grit = lower(s.grit, amount(0, 1));
        }
        if (bias == 1) s.speed = raise(s.speed, amount(3, 10), 100);
        if (bias == 2) s.stamina = raise(s.stamina, amount(3, 10), 100);
        if (surface == 2 || surface == 1) {
            const std::uint32_t up = amount(0, 1);
            surfaceShift(up, amount(0, 1));
        }
        growthShift(growth != 0 ? amount(0, 1) : 0);
        if (bloodLineTemperFlag(line) != 0) {
            // Here the two effects exclude each other: calm parents turn the line's temper flag
            // into early speed, and others into a rise of temper.
            if (sireTemper == 0 && damTemper == 0) {
                s.early = raise(s.early, amount(0, 1), 7);
            } else {
                s.temper = raise(s.temper, amount(0, 1), 3);
            }
        }
        if (bloodLineFinishKickFlag(line) != 0) s.kick = raise(s.kick, amount(1, 2), 7);
        if (bloodLineEarlySpeedFlag(line) != 0) s.early = raise(s.early, amount(1, 2), 7);
    } else {  // light
        s.vitality = lower(s.vitality, amount(0, 10));
        // At ability 80 this is an even chance. The loss side leaves ability alone and touches
        // travel, grit and temper instead.
        if (lucky(40, s)) {
            s.ability = raise(s.ability, amount(0, 2), 100);
        } else {
            s.travel = lower(s.travel, amount(0, 1));
            s.grit = lower(s.grit, amount(0, 1));
            s.temper = raise(s.temper, amount(0, 1), 3);
        }
        if (bias == 1) s.speed = raise(s.speed, amount(3, 5), 100);
        if (bias == 2) s.stamina = raise(s.stamina, amount(3, 5), 100);
        // A fixed shift of 1 at a chance of one in three, where the stronger levels draw the size
        // of the shift instead.
        if (chanceOutOf(1, 3)) surfaceShift(1, 1);
        if (chanceOutOf(1, 3)) growthShift(1);
        if (bloodLineTemperFlag(line) != 0) {
            // Looser than at the other levels: one parent of temperament 1 beside one of 0 still
            // counts as calm.
            if (sireTemper + damTemper <= 1) s.early = raise(s.early, amount(0, 1), 7);
            s.temper = raise(s.temper, amount(0, 1), 3);
        }
        if (bloodLineFinishKickFlag(line) != 0) s.kick = raise(s.kick, amount(0, 1), 7);
        if (bloodLineEarlySpeedFlag(line) != 0) s.early = raise(s.early, amount(0, 1), 7);
    }
}

}  // namespace

std::uint32_t inheritTemperament(std::uint32_t sireBase, std::uint32_t damBase) {
    return drawFromRow(kTemperTable[baseHorseTemperament(sireBase)][baseHorseTemperament(damBase)], 4, 1);
}

// Draws a pair of growth types and then one of its two members. Parents of types 5 and 2 use row
// 2, column 1, and a drawn pair of 1 gives type 2 or 3.
std::uint32_t inheritGrowthType(std::uint32_t sireBase, std::uint32_t damBase) {
    return 2 * drawFromRow(kGrowthTable[baseHorseGrowthType(sireBase) / 2][baseHorseGrowthType(damBase) / 2], 4, 3) +
           rb(2);
}

std::uint32_t inheritDirtAptitude(std::uint32_t sireBase, std::uint32_t damBase) {
    return drawAptitudeFromSum(baseHorseDirtAptitude(sireBase) + baseHorseDirtAptitude(damBase));
}

std::uint32_t inheritTurfAptitude(std::uint32_t sireBase, std::uint32_t damBase) {
    return drawAptitudeFromSum(baseHorseTurfAptitude(sireBase) + baseHorseTurfAptitude(damBase));
}

std::uint32_t inheritHeavyTrackAptitude(std::uint32_t sireBase, std::uint32_t damBase) {
    return drawAptitudeFromSum(baseHorseHeavyTrackAptitude(sireBase) + baseHorseHeavyTrackAptitude(damBase));
}

std::uint32_t inheritCoatColour(std::uint32_t sireCoat, std::uint32_t damCoat) { return drawCoat(sireCoat, damCoat); }

std::uint32_t inheritFaceMarking(std::uint32_t sireBase, std::uint32_t damBase) {
    return drawFromRow(kFaceTable[std::min<std::uint32_t>(baseHorseFaceMarking(sireBase), 2)]
                                 [std::min<std::uint32_t>(baseHorseFaceMarking(damBase), 2)],
                       3, 0);
}

std::uint32_t inheritBaseFlag(std::uint32_t sireBase, std::uint32_t damBase) {
    const std::uint32_t flags = baseHorseCarriesWeightWell(sireBase) + baseHorseCarriesWeightWell(damBase);
    // The foal has the flag with 80% when both parents have it, 50% with one and 20% with none, so
    // it can appear without a parent to pass it on.
    return chancePercent(flags == 2 ? 80 : flags == 1 ? 50 : 20) ? 1 : 0;
}

// Counts the stallions in use and not retired by line, and marks the leading and the crowded
// lines. applyLineCrowding reads it for each foal, so one census can serve a whole batch of foals
// while the stallions stay the same.
SireLineCensus buildSireLineCensus() {
    SireLineCensus c;
    std::array<std::uint32_t, 64> sum{};
    std::array<std::uint32_t, 64> rootCount{};
    for (std::uint32_t s = 0; s < kSireCount; ++s) {
        if (isSireSlotEmpty(s) || isSireRetired(s)) continue;
        // Slot 63 takes any line number beyond the 63 real ones; the totals and marks below leave
        // it out.
        const std::uint32_t l = std::min<std::uint32_t>(sireBloodLine(s), 63);
        ++c.count[l];
        sum[l] += sireAbility(s);
    }
    std::uint32_t total = 0;
    for (std::uint32_t l = 0; l < 63; ++l) total += c.count[l];
    for (std::uint32_t l = 0; l < 63; ++l) {
        // Adds each line's stallions to the slot of its root, so rootCount means something at root
        // numbers and stays 0 at the other lines.
        if (isBloodLineInUse(l)) rootCount[std::min<std::uint32_t>(bloodLineRoot(l), 63)] += c.count[l];
    }
    std::array<std::uint32_t, 63> lines{};
    std::iota(lines.begin(), lines.end(), 0u);
    // Ranked by summed ability, not by the average: ten stallions of 60 make 600 and go ahead of
    // six of 90 with 540. Numbers matter as much as quality.
    std::stable_sort(lines.begin(), lines.end(), [&](std::uint32_t a, std::uint32_t b) { return sum[a] > sum[b]; });
    for (std::uint32_t i = 0; i < 5; ++i) c.top[lines[i]] = true;
    for (std::uint32_t l = 0; l < 63; ++l) {
        // With 400 stallions counted, a line is crowded from 60 of them and a root from 120. The
        // limit itself already counts as crowded.
        c.crowded[l] = c.count[l] >= total * 15 / 100;
        c.rootCrowded[l] = rootCount[l] >= total * 30 / 100;
    }
    return c;
}

// The balance turns on flag A of the two lines: 3 to 2 when both or neither have it, 2 to 1 when
// the sire's line alone has it, and 2 to 3 when the dam's line alone has it.
void parentWeights(std::uint32_t& sireWeight, std::uint32_t& damWeight, std::uint32_t sireLine, std::uint32_t damLine) {
    const bool a1 = bloodLineFlagA(sireLine) != 0;
    const bool a2 = bloodLineFlagA(damLine) != 0;
    sireWeight = a1 != a2 ? 2 : 3;
    damWeight = a1 && !a2 ? 1 : a2 && !a1 ? 3 : 2;
}

std::uint32_t foalSheetAbility(std::uint32_t sireAbility, std::uint32_t damAbility, std::uint32_t ws, std::uint32_t wd) {
    // The weighted mean, reduced to 17/20: parents of 80 and 60 at 3 to 2 have a mean of 72, and
    // the sheet starts at 61. The later steps have to win back the difference.
    return std::min<std::uint32_t>((sireAbility * ws + damAbility * wd) / (ws + wd) * 17 / 20, 100);
}

namespace {

// The two parents as the inheritance reads them, and the weights of their blood.
struct FoalParents {
    Parent sire;
    Parent dam;
    std::uint32_t damSireFlagB = 0;  // the flag B of the dam's sire's line
    std::uint32_t ws = 3;            // the weights of the sire and the dam
    std::uint32_t wd = 2;
    std::uint32_t sireTemper = 0;
    std::uint32_t damTemper = 0;
    std::uint32_t root = 0;  // the root of the sire's line
};

// Collects what the steps need of one parent. The line comes from the base record, while the
// ancestor index is kept for the pedigree look-ups.
Parent parentOfBase(std::uint32_t base, std::uint32_t ancestor) {
    Parent p;
    p.base = base;
    p.ancestor = ancestor;
    p.line = baseHorseBloodLine(base);
    p.ability = baseHorseAbility(base);
    p.flagA = bloodLineFlagA(p.line);
    return p;
}

FoalParents readFoalParents(std::uint32_t sire, std::uint32_t mare) {
    FoalParents f;
    f.sire = parentOfBase(sireBaseHorse(sire), sireAncestor(sire));
    f.dam = parentOfBase(mareBaseIndex(mare), mareAncestor(mare));
    // Goes through the dam's pedigree record to her sire, because the dam's own line says nothing
    // about his.
    f.damSireFlagB = bloodLineFlagB(ancestorBloodLine(ancestorSireLink(f.dam.ancestor)));
    // Needs both lines, so it follows the reading of the two parents; the weights serve all the
    // parent draws later.
    parentWeights(f.ws, f.wd, f.sire.line, f.dam.line);
    f.sireTemper = baseHorseTemperament(f.sire.base);
    f.damTemper = baseHorseTemperament(f.dam.base);
    f.root = bloodLineRoot(f.sire.line);
    return f;
}

// Ability, speed and stamina from the weighted parents; the other values regress towards the
// middle of their scales, and the single traits come from their tables.
void drawFromParents(const FoalParents& f, Sheet& s) {
    const Parent& p1 = f.sire;
    const Parent& p2 = f.dam;
    const std::uint32_t ws = f.ws;
    const std::uint32_t wd = f.wd;
    s.ability = foalSheetAbility(p1.ability, p2.ability, ws, wd);
    // The mean plus two draws below it, times 9/20. A mean of 60 gives from 27 up to 80, and
    // middle values are the most frequent because two draws are added.
    auto meanDraw = [&](std::uint32_t a, std::uint32_t b) {
        const std::uint32_t m = (a * ws + b * wd) / (ws + wd);
        const std::uint32_t r1 = rb(m);
        const std::uint32_t r2 = rb(m);
        return std::min<std::uint32_t>((m + r1 + r2) * 9 / 20, 100);
    };
    s.speed = meanDraw(baseHorseSpeed(p1.base), baseHorseSpeed(p2.base));
    s.stamina = meanDraw(baseHorseStamina(p1.base), baseHorseStamina(p2.base));
    // Vitality regresses to 25 on its scale of 0 to 50; the four traits after it regress to 3 on
    // scales that end at 7.
    s.vitality = regress(ws, wd, baseHorseVitalityCapCode(p1.base), baseHorseVitalityCapCode(p2.base), 25);
    s.early = regress(ws, wd, baseHorseEarlySpeed(p1.base), baseHorseEarlySpeed(p2.base), 3);
    s.grit = regress(ws, wd, baseHorseGrit(p1.base), baseHorseGrit(p2.base), 3);
    s.kick = regress(ws, wd, baseHorseFinishKick(p1.base), baseHorseFinishKick(p2.base), 3);
    s.travel = regress(ws, wd, baseHorseTravelTolerance(p1.base), baseHorseTravelTolerance(p2.base), 3);
    s.temper = inheritTemperament(p1.base, p2.base);
    s.growth = inheritGrowthType(p1.base, p2.base);
    s.dirt = inheritDirtAptitude(p1.base, p2.base);
    s.turf = inheritTurfAptitude(p1.base, p2.base);
}

// Parents of one line, or of one root: true when the foal is line-bred.
bool applyLineBreeding(const FoalParents& f, Sheet& s) {
    // Tested before the root, since parents of one line share a root too and would otherwise get
    // the milder effect meant for related lines.
    if (f.sire.line == f.dam.line) {
        // The chance is 10 in the foal's ability: at 60 one foal in six gains 5 to 10, and the
        // others lose as much.
        if (lucky(10, s)) {
            s.ability = raise(s.ability, amount(5, 10), 100);
            s.vitality = lower(s.vitality, amount(0, 5));
        } else {
            s.ability = lower(s.ability, amount(5, 10));
            s.vitality = lower(s.vitality, amount(5, 10));
        }
        s.early = lower(s.early, amount(0, 1));
        return true;
    }
    if (bloodLineRoot(f.dam.line) == f.root) {
        if (lucky(10, s)) {
            s.ability = raise(s.ability, 3, 100);
        } else {
            s.ability = lower(s.ability, amount(0, 3));
        }
        // Related lines cost some vitality whether the luck held or not.
        s.vitality = lower(s.vitality, amount(0, 3));
        return true;
    }
    return false;
}

// The crowding of stallion lines: leading and crowded lines cost ability, a rare line adds.
void applyLineCrowding(const SireLineCensus& census, const FoalParents& f, Sheet& s) {
    const std::uint32_t sl = std::min<std::uint32_t>(f.sire.line, 63);
    const std::uint32_t dl = std::min<std::uint32_t>(f.dam.line, 63);
    // Both parents must come from leading lines. This loss adds to the crowding loss below, so the
    // two can take up to 7 together.
    if (census.top[sl] && census.top[dl]) s.ability = lower(s.ability, amount(1, 3));
    if (census.crowded[sl]) {
        s.ability = lower(s.ability, amount(2, 4));
    } else if (census.rootCrowded[std::min<std::uint32_t>(f.root, 63)]) {
        s.ability = lower(s.ability, amount(0, 2));
    }
    // One or two active stallions, or none when the sire himself no longer counts in the census,
    // make a line rare. The marker gives applyLuck another chance later.
    if (census.count[sl] <= 2) {
        s.ability = raise(s.ability, amount(5, 10), 100);
        s.rareLine = true;
    }
}

// Each ancestor that appears more than once, by its share of the foal's blood; an outcross
// (neither inbred nor line-bred) gains vitality and calm.
void applyInbreeding(const PedigreeTable& table, const FoalParents& f, bool lineBred, Sheet& s) {
    bool anyInbred = false;
    for (std::uint32_t p = 0; p < kPedigreeEntries; ++p) {
        // An ancestor counts at its first place only.
        if (std::find(table.begin(), table.begin() + p, table[p]) != table.begin() + p) continue;
        const std::uint32_t share = inbreedingPercent(table, table[p], p % 2);
        // A share of 0 means no inbreeding to this ancestor, so the entry has no effect.
        if (share == 0) continue;
        const std::uint32_t line = ancestorBloodLine(table[p]);
        // The bounds belong to the milder level: a share of exactly 1875 is medium and exactly
        // 1250 is light. The strong level alone sets the marker that applyLuck reads.
        if (share > 1875) {
            inbreedingEffect(3, line, s, f.sireTemper, f.damTemper);
            s.strongInbred = true;
        } else if (share > 1250) {
            inbreedingEffect(2, line, s, f.sireTemper, f.damTemper);
        } else {
            inbreedingEffect(1, line, s, f.sireTemper, f.damTemper);
        }
        anyInbred = true;
    }
    if (!anyInbred && !lineBred) {
        s.vitality = raise(s.vitality, amount(0, 3), 50);
        s.grit = raise(s.grit, amount(0, 1), 7);
        // Temperament 0 cannot get calmer, and 3 is left as it is.
        if (chancePercent(40) && (s.temper == 1 || s.temper == 2)) s.temper = lower(s.temper, amount(0, 1));
    }
}

// Nicks of the sire's line with the dam's sire and the sires above her.
void applyNicks(const PedigreeTable& table, Sheet& s) {
    const std::uint32_t nickLine = ancestorBloodLine(table[0]);
    // The three nicks are nested: the second counts after the first, and the third after the
    // second. All three together add 10 to 13 ability.
    if (hasBloodLineNick(nickLine, ancestorBloodLine(table[1]))) {
        s.nick1 = true;
        s.ability = raise(s.ability, amount(4, 5), 100);
        s.travel = raise(s.travel, amount(0, 1), 7);
        s.vitality = raise(s.vitality, amount(0, 3), 50);
        if (hasBloodLineNick(nickLine, ancestorBloodLine(table[12]))) {
            s.nick2 = true;
            s.ability = raise(s.ability, amount(3, 4), 100);
            if (hasBloodLineNick(nickLine, ancestorBloodLine(table[13]))) {
                s.nick3 = true;
                s.ability = raise(s.ability, amount(3, 4), 100);
            }
        }
    }
    // Asked again outside the nesting, so this nick can help a foal that lacks the first one, and
    // can pay a second time for one that has both. The luck uses the ability already raised: at 75
    // the chance is one in five.
    if (hasBloodLineNick(nickLine, ancestorBloodLine(table[12])) && lucky(15, s)) {
        s.ability = raise(s.ability, amount(2, 3), 100);
    }
}

// The speed and stamina leanings of the parents' lines.
void applyLineLeanings(const FoalParents& f, Sheet& s) {
    const Parent& p1 = f.sire;
    const Parent& p2 = f.dam;
    const std::uint32_t a = bloodLineSpeedStaminaBias(p1.line);
    const std::uint32_t b = bloodLineSpeedStaminaBias(p2.line);
    if (a == b && a == 1) {
        s.speed = raise(s.speed, amount(5, 10), 100);
        s.ability = raise(s.ability, amount(5, 10), 100);
    } else if (a == b && a == 2) {
        s.stamina = raise(s.stamina, amount(5, 10), 100);
        s.ability = raise(s.ability, amount(5, 10), 100);
    } else if (a == b) {
        // With no leaning on either side the flags decide: flag B brings a gain, larger when the
        // sire's line alone has flag A. Without flag B there is a loss, which that same sire is
        // spared.
        const bool sireOnlyA = p1.flagA != 0 && p2.flagA == 0;
        if (f.damSireFlagB != 0) {
            s.ability = raise(s.ability, sireOnlyA ? amount(3, 5) : amount(0, 3), 100);
        } else if (!sireOnlyA) {
            // The loss stops at 1 and not at 0, since the ability serves as the divisor of later
            // chances.
            s.ability = std::max<std::uint32_t>(lower(s.ability, amount(0, 3)), 1);
        }
    } else if ((a == 1 && b == 2) || (a == 2 && b == 1)) {
        if (f.damSireFlagB != 0) {
            s.speed = raise(s.speed, amount(0, 5), 100);
            s.stamina = raise(s.stamina, amount(0, 5), 100);
        } else {
            s.speed = lower(s.speed, amount(0, 5));
            s.stamina = lower(s.stamina, amount(0, 5));
            s.ability = std::max<std::uint32_t>(lower(s.ability, amount(0, 3)), 1);
        }
    } else if ((a == 1 && b == 0) || (a == 0 && b == 1) || (a == 2 && b == 0) || (a == 0 && b == 2)) {
        // A reference to the value the leaning parent favours, so the raise below writes straight
        // into the sheet.
        std::uint32_t& value = (a == 1 || b == 1) ? s.speed : s.stamina;
        // Flag A of the parent that has the leaning. When it alone has the flag the gain is 3 to
        // 5; when the other parent alone has it, 0 to 3.
        const bool sideA = a != 0 ? p1.flagA != 0 : p2.flagA != 0;
        if ((p1.flagA != 0) == (p2.flagA != 0)) {
            value = raise(value, amount(0, 5), 100);
        } else {
            value = raise(value, sideA ? amount(3, 5) : amount(0, 3), 100);
        }
    }
}

// A varied pedigree (great-grandparents of many lines) may lift the foal, or cost it.
void applyVariedPedigree(const PedigreeTable& table, const FoalParents& f, Sheet& s) {
    const int flagged = greatGrandparentDiversityOf(table.data());
    // A negative result means the pedigree is not varied enough, and the foal keeps its sheet
    // unchanged.
    if (flagged < 0) return;
    // Set for now and taken back below when the luck fails, so that applyLuck does not reward a
    // foal the variety has harmed. The vitality and early speed gained here stay in either case.
    s.diverse = true;
    s.vitality = raise(s.vitality, amount(0, 3), 50);
    s.early = raise(s.early, amount(0, 1), 7);
    const std::uint32_t n = static_cast<std::uint32_t>(flagged);
    const bool a1 = f.sire.flagA != 0;
    const bool a2 = f.dam.flagA != 0;
    const std::uint32_t q1 = f.sire.ability;
    const std::uint32_t q2 = f.dam.ability;
    // The two extremes, no flagged entry or six and more, carry the largest risk: a chance of 20
    // in the ability, and a loss of 3 to 10 otherwise.
    if (n >= 6 || n == 0) {
        if (lucky(20, s)) {
            // The gain grows with the ability of the parents whose lines have flag A. Two such
            // parents of 75 give a draw from 0 to 9.
            const std::uint32_t up = a1 && a2 ? rb((q1 + q2) / 15) : a1 ? rb(q1 / 8) : a2 ? rb(q2 / 8) : amount(3, 5);
            s.ability = raise(s.ability, up, 100);
        } else {
            s.ability = lower(s.ability, amount(3, 10));
            s.diverse = false;
        }
    } else if (n <= 2) {
        // One or two flagged entries are the mildest case: the best chance, a fixed gain for
        // flagged parents and no loss. Two such parents of 70 give 140 / 28 + 5 = 10.
        if (lucky(40, s)) {
            const std::uint32_t up = a1 && a2 ? (q1 + q2) / 28 + 5 : a1 ? q1 / 14 + 5 : a2 ? q2 / 14 + 5 : amount(3, 5);
            s.ability = raise(s.ability, up, 100);
        }
    } else {
        // Three to five flagged entries lie between the other cases: a middling chance, a gain of
        // at least 3, and a flat loss of 4 when it fails.
        if (lucky(30, s)) {
            const std::uint32_t up = a1 && a2 ? rb((q1 + q2) / 28) + 5
                                     : a1     ? rb(q1 / 14) + 5
                                     : a2     ? rb(q2 / 14) + 5
                                              : amount(3, 5);
            s.ability = raise(s.ability, up, 100);
        } else {
            s.ability = lower(s.ability, 4);
            s.diverse = false;
        }
    }
}

// The flags of the sire's line, when its flag A is clear.
void applySireLineFlags(std::uint32_t l, Sheet& s) {
    if (bloodLineFinishKickFlag(l) != 0) s.kick = raise(s.kick, amount(1, 2), 7);
    if (bloodLineTravelFlag(l) != 0) s.travel = raise(s.travel, amount(1, 2), 7);
    if (bloodLineEarlySpeedFlag(l) != 0) s.early = raise(s.early, amount(1, 2), 7);
    if (bloodLineTemperFlag(l) != 0) {
        // A foal with enough grit turns the line's temper into early speed; the others may get a
        // harder temperament.
        if (s.grit >= 4) {
            s.early = raise(s.early, 1, 7);
        } else {
            s.temper = raise(s.temper, amount(0, 1), 3);
        }
    }
    if (bloodLineGrowthBias(l) == 1) s.growth = lower(s.growth, amount(0, 1));
    if (bloodLineGrowthBias(l) == 2) s.growth = raise(s.growth, amount(0, 1), 7);
    if (bloodLineSurfaceBias(l) == 1) s.turf = raise(s.turf, amount(0, 1), 3);
    if (bloodLineSurfaceBias(l) == 2) s.dirt = raise(s.dirt, amount(0, 1), 3);
}

// The flags that the lines of the sire's dam and of the dam's dam share.
void applySharedDamLineFlags(std::uint32_t a, std::uint32_t b, Sheet& s) {
    // Both dams' lines must have a flag for it to count, and it then gives more than a single
    // sire's line does: 2 to 3 here against 1 to 2.
    if (bloodLineFinishKickFlag(a) != 0 && bloodLineFinishKickFlag(b) != 0) s.kick = raise(s.kick, amount(2, 3), 7);
    if (bloodLineTravelFlag(a) != 0 && bloodLineTravelFlag(b) != 0) s.travel = raise(s.travel, amount(2, 3), 7);
    if (bloodLineEarlySpeedFlag(a) != 0 && bloodLineEarlySpeedFlag(b) != 0) s.early = raise(s.early, amount(2, 3), 7);
    if (bloodLineTemperFlag(a) != 0 && bloodLineTemperFlag(b) != 0) {
        if (s.grit >= 4) {
            s.early = raise(s.early, 2, 7);
        } else {
            s.temper = raise(s.temper, amount(1, 2), 3);
        }
    }
    // Equal biases of 0 enter this branch too, but neither line below acts on them.
    if (bloodLineGrowthBias(a) == bloodLineGrowthBias(b)) {
        if (bloodLineGrowthBias(a) == 1) s.growth = lower(s.growth, amount(1, 2));
        if (bloodLineGrowthBias(a) == 2) s.growth = raise(s.growth, amount(1, 2), 7);
    }
    if (bloodLineSurfaceBias(a) == bloodLineSurfaceBias(b)) {
        if (bloodLineSurfaceBias(a) == 1) s.turf = raise(s.turf, amount(1, 2), 3);
        if (bloodLineSurfaceBias(a) == 2) s.dirt = raise(s.dirt, amount(1, 2), 3);
    }
}

// The flags of the lines: those of the sire's line when it lacks flag A, else, when the dam's
// sire's line has flag B, those the lines of both parents' dams share. A vigorous foal of a dam
// whose line lacks flag A takes none.
void applyLineFlags(const FoalParents& f, Sheet& s) {
    // Tested on the vitality as all earlier steps have left it, so moving this step would change
    // which foals are exempt.
    if (s.vitality >= 40 && f.dam.flagA == 0) return;
    if (f.sire.flagA == 0) {
        applySireLineFlags(f.sire.line, s);
    } else if (f.damSireFlagB != 0) {
        // The dams are found through the pedigree records of both parents, because the lines on
        // the sheet's parents follow other ancestors.
        applySharedDamLineFlags(ancestorBloodLine(ancestorDamLink(f.sire.ancestor)),
                                ancestorBloodLine(ancestorDamLink(f.dam.ancestor)), s);
    }
}

// A good mare of the player's farm, covered cheaply.
void applyCheapCover(std::uint32_t sire, std::uint32_t mare, const FoalParents& f, Sheet& s) {
    // All conditions must hold: the player's mare, a grit of 5 or more, a price of at least 10000
    // and a fee of at most 100.
    if (mareFarm(mare) != kPlayerFarm || baseHorseGrit(f.dam.base) < 5 || marePrice(mare) < 10000 ||
        sireFee(sire) > 100) {
        return;
    }
    if (f.damSireFlagB != 0) {
        s.ability = raise(s.ability, amount(5, 10), 100);
        s.grit = raise(s.grit, amount(1, 2), 7);
    } else {
        s.ability = raise(s.ability, amount(3, 5), 100);
        s.grit = raise(s.grit, amount(0, 1), 7);
    }
}

// Speed plus stamina pulled into a band.
void bandSpeedAndStamina(Sheet& s) {
    const std::uint32_t sum = s.speed + s.stamina;
    if (sum < 120) {
        // Half of the shortfall plus a random extra goes to each value: 50 and 50 give h from 10
        // to 15, so both end between 60 and 65.
        const std::uint32_t h = (120 - sum + rb(11)) / 2;
        if (s.speed + h > 100) {
            // The excess over 100 goes to the other value, and must be taken before speed is set
            // to 100. With speed 95 and h = 8, stamina gains 3.
            s.stamina = raise(s.stamina, s.speed + h - 100, 100);
            s.speed = 100;
        } else if (s.stamina + h > 100) {
            s.speed = raise(s.speed, s.stamina + h - 100, 100);
            s.stamina = 100;
        } else {
            s.speed += h;
            s.stamina += h;
        }
    } else if (sum >= 150) {
        // Signed, because the random part can exceed the surplus: a sum of 150 gives from -2 to 5,
        // and nothing happens unless h is positive. A sum of 170 loses 7 to 15 from each value.
        const std::int32_t h = (static_cast<std::int32_t>(sum) - 140 - static_cast<std::int32_t>(rb(16))) / 2;
        if (h > 0) {
            s.speed = lower(s.speed, static_cast<std::uint32_t>(h));
            s.stamina = lower(s.stamina, static_cast<std::uint32_t>(h));
        }
    }
}

// Every foal suits one surface: the sire's line's, or one drawn.
void suitOneSurface(const FoalParents& f, Sheet& s) {
    // An aptitude of 2 is what counts as suiting a surface. This has to follow the steps that
    // shift turf and dirt, or they could take the guarantee away.
    if (s.turf >= 2 || s.dirt >= 2) return;
    const std::uint32_t bias = bloodLineSurfaceBias(f.sire.line);
    if (bias == 1) {
        s.turf = 2;
    } else if (bias == 2) {
        s.dirt = 2;
    } else if (rb(2) != 0) {
        s.turf = 2;
    } else {
        s.dirt = 2;
    }
}

// Luck on the markers the chain looks at, and a windfall now and then.
void applyLuck(Sheet& s) {
    const std::pair<std::uint32_t, bool> chain[] = {{10, s.nick1}, {10, s.diverse},      {20, s.nick2},
                                                    {20, s.nick3}, {20, s.strongInbred}, {20, s.rareLine}};
    for (const auto& [percent, marker] : chain) {
        // The chance is drawn before the marker is looked at, so a foal without markers uses up
        // the same draws as one with them.
        if (chancePercent(percent) && marker) {
            s.ability = raise(s.ability, amount(3, 5), 100);
            // Checked after a gain, so the chain ends once luck has brought the foal to 90 or
            // more.
            if (s.ability >= 90) break;
        }
    }
    // Rarer for better foals: at ability 50 one in 1500.
    if (chanceOutOf(1, s.ability * 30)) {
        // The gain shrinks quickly towards the top: an ability of 50 has q = 5 and gains 20, 80
        // has q = 2 and gains 3, and above 80 the integer division leaves nothing.
        const std::uint32_t q = (100 - s.ability) / 10;
        s.ability = raise(s.ability, q * q * 4 / 5, 100);
    }
}

// The sheet into the foal's base record, with the traits drawn last: heavy going, coat, face
// and legs, carrying weight.
void writeFoalBase(std::uint32_t base, const FoalParents& f, const Sheet& s) {
    const Parent& p1 = f.sire;
    const Parent& p2 = f.dam;
    setBaseHorseSpeed(base, s.speed);
    setBaseHorseStamina(base, s.stamina);
    // The code is held to the top of its scale, the same 50 that the raising steps use as their
    // cap.
    setBaseHorseVitalityCapCode(base, std::min<std::uint32_t>(s.vitality, 50));
    setBaseHorseEarlySpeed(base, s.early);
    setBaseHorseGrit(base, s.grit);
    setBaseHorseFinishKick(base, s.kick);
    setBaseHorseTravelTolerance(base, s.travel);
    setBaseHorseTemperament(base, s.temper);
    setBaseHorseGrowthType(base, s.growth);
    setBaseHorseDirtAptitude(base, s.dirt);
    setBaseHorseTurfAptitude(base, s.turf);
    // The foal continues its sire's line, which is what later generations read as the line of this
    // parent.
    setBaseHorseBloodLine(base, p1.line);
    setBaseHorseHeavyTrackAptitude(base, inheritHeavyTrackAptitude(p1.base, p2.base));
    setBaseHorseCoatColour(base, inheritCoatColour(baseHorseCoatColour(p1.base), baseHorseCoatColour(p2.base)));
    setBaseHorseFaceMarking(base, inheritFaceMarking(p1.base, p2.base));
    for (std::uint32_t leg = 0; leg < 4; ++leg) {
        // A marking on either parent's leg gives the foal an even chance of it on the same leg; a
        // leg white on neither stays plain.
        const bool marked = baseHorseLegMarking(p1.base, leg) != 0 || baseHorseLegMarking(p2.base, leg) != 0;
        setBaseHorseLegMarking(base, leg, marked && chancePercent(50) ? 1 : 0);
    }
    setBaseHorseCarriesWeightWell(base, inheritBaseFlag(p1.base, p2.base));
}

}  // namespace

// Runs the whole inheritance for one foal and returns its ability, which the caller has to store
// because the base record does not receive it here. A caller that wants the complete sheet with
// its markers passes sheetOut; null is allowed.
std::uint32_t inheritFoalValues(const SireLineCensus& census, std::uint32_t sire, std::uint32_t mare,
                                std::uint32_t base, FoalSheet* sheetOut) {
    const FoalParents parents = readFoalParents(sire, mare);
    Sheet s;
    drawFromParents(parents, s);
    // Kept for applyInbreeding: a line-bred foal gets no outcross gain even when no ancestor
    // repeats.
    const bool lineBred = applyLineBreeding(parents, s);
    applyLineCrowding(census, parents, s);
    PedigreeTable table{};
    // One table serves the inbreeding, the nicks and the varied pedigree, so it is built before
    // the first of them.
    buildPedigreeTable(parents.sire.ancestor, parents.dam.ancestor, table);
    applyInbreeding(table, parents, lineBred, s);
    applyNicks(table, s);
    applyLineLeanings(parents, s);
    applyVariedPedigree(table, parents, s);
    applyLineFlags(parents, s);
    applyCheapCover(sire, mare, parents, s);
    bandSpeedAndStamina(s);
    suitOneSurface(parents, s);
    // Comes after all steps that set or clear markers, and works on the ability they have left.
    applyLuck(s);
    writeFoalBase(base, parents, s);
    if (sheetOut != nullptr) *sheetOut = s;
    return s.ability;
}

}  // namespace qv
