// The breeding year of the world's history, by the game's rules: foaling with the foals'
// inherited values and the crop's normalisation (April), the computer owners' foal purchases
// and the computer farms' matings (May), the season's conceptions (June), the yearling and
// two-year-old sale (August) and the offer of the unowned foreign two-year-olds (December).
// The player takes no part: his farm holds nothing and he buys nothing.
#include <algorithm>
#include <numeric>

#include "engine/Random.h"
#include "tools/kit/WorldHistory.h"
#include "world/Ancestors.h"
#include "world/BaseHorses.h"
#include "world/BloodLines.h"
#include "world/Breeders.h"
#include "world/Mares.h"
#include "world/Owners.h"
#include "world/Ponies.h"
#include "world/Sires.h"

namespace kit {

namespace {

using namespace qv;

std::uint32_t rb(std::uint32_t n) { return randomBelow(n); }
// a + rb(b - a + 1): a random amount from a to b.
std::uint32_t amount(std::uint32_t a, std::uint32_t b) { return a + rb(b - a + 1); }
std::uint32_t raise(std::uint32_t x, std::uint32_t n, std::uint32_t cap) { return std::min(x + n, cap); }
std::uint32_t lower(std::uint32_t x, std::uint32_t n) { return x > n ? x - n : 0; }

// Stable orders of ids by a key (descending or ascending).
template <class Key>
void sortDescending(std::vector<std::uint32_t>& ids, Key key) {
    std::stable_sort(ids.begin(), ids.end(), [&](std::uint32_t a, std::uint32_t b) { return key(a) > key(b); });
}
template <class Key>
void sortAscending(std::vector<std::uint32_t>& ids, Key key) {
    std::stable_sort(ids.begin(), ids.end(), [&](std::uint32_t a, std::uint32_t b) { return key(a) < key(b); });
}

// The game's shuffle over a vector of 16-bit ids.
void shuffle16(std::vector<std::uint16_t>& ids, std::uint32_t count, std::uint32_t swaps) {
    count = std::min<std::uint32_t>(count, static_cast<std::uint32_t>(ids.size()));
    if (count > 0) shuffleIds16(ids.data(), count, swaps);
}

// --- Foal inheritance --------------------------------------------------------------------

struct Parent {
    std::uint32_t base = kNoBaseHorse;
    std::uint32_t ancestor = kUnknownAncestor;
    std::uint32_t line = 63;
    std::uint32_t ability = 0;
    std::uint32_t flagA = 0;
};

struct Sheet {
    std::uint32_t ability = 0, speed = 0, stamina = 0, vitality = 0, early = 0, traitA = 0, kick = 0,
                  travel = 0, temper = 0, growth = 0, dirt = 0, turf = 0;
    bool nick1 = false, nick2 = false, nick3 = false, strongInbred = false, diverse = false, rareLine = false;
};

struct SireCensus {
    std::array<std::uint32_t, 64> count{};
    std::array<bool, 64> top{};
    std::array<bool, 64> crowded{};
    std::array<bool, 64> rootCrowded{};
};

SireCensus buildSireCensus() {
    SireCensus c;
    std::array<std::uint32_t, 64> sum{};
    std::array<std::uint32_t, 64> rootCount{};
    for (std::uint32_t s = 0; s < kSireCount; ++s) {
        if (isSireSlotEmpty(s) || isSireRetired(s)) continue;
        const std::uint32_t l = std::min<std::uint32_t>(sireBloodLine(s), 63);
        ++c.count[l];
        sum[l] += sireAbility(s);
    }
    std::uint32_t total = 0;
    for (std::uint32_t l = 0; l < 63; ++l) total += c.count[l];
    for (std::uint32_t l = 0; l < 63; ++l) {
        if (isBloodLineInUse(l)) rootCount[bloodLineRoot(l)] += c.count[l];
    }
    std::vector<std::uint32_t> lines(63);
    std::iota(lines.begin(), lines.end(), 0u);
    sortDescending(lines, [&](std::uint32_t l) { return sum[l]; });
    for (std::uint32_t i = 0; i < 5; ++i) c.top[lines[i]] = true;
    for (std::uint32_t l = 0; l < 63; ++l) {
        c.crowded[l] = c.count[l] >= total * 15 / 100;
        c.rootCrowded[l] = rootCount[l] >= total * 30 / 100;
    }
    return c;
}

// r = rb(10); the first i with r below its threshold, or `none`.
std::uint32_t drawFromRow(const std::uint8_t* thresholds, std::uint32_t n, std::uint32_t none) {
    const std::uint32_t r = rb(10);
    for (std::uint32_t i = 0; i < n; ++i) {
        if (r < thresholds[i]) return i;
    }
    return none;
}

constexpr std::uint8_t kTemperTable[4][4][4] = {
    {{8, 10, 10, 10}, {6, 10, 10, 10}, {3, 7, 10, 10}, {2, 5, 8, 10}},
    {{6, 10, 10, 10}, {2, 9, 10, 10}, {0, 5, 10, 10}, {0, 3, 7, 10}},
    {{3, 7, 10, 10}, {0, 5, 10, 10}, {0, 1, 8, 10}, {0, 0, 3, 10}},
    {{2, 5, 8, 10}, {0, 3, 7, 10}, {0, 0, 3, 10}, {0, 0, 2, 10}},
};
constexpr std::uint8_t kGrowthTable[4][4][4] = {
    {{8, 10, 10, 10}, {6, 10, 10, 10}, {3, 8, 10, 10}, {2, 5, 8, 10}},
    {{6, 10, 10, 10}, {1, 9, 10, 10}, {1, 5, 9, 10}, {0, 2, 7, 10}},
    {{3, 8, 10, 10}, {1, 5, 9, 10}, {0, 1, 9, 10}, {0, 0, 4, 10}},
    {{2, 5, 8, 10}, {0, 2, 7, 10}, {0, 0, 4, 10}, {0, 0, 2, 10}},
};
constexpr std::uint8_t kAptitudeTable[7][4] = {{5, 9, 10, 10}, {3, 8, 10, 10}, {2, 7, 9, 10}, {1, 5, 9, 10},
                                               {1, 3, 8, 10}, {0, 2, 7, 10}, {0, 1, 5, 10}};
constexpr std::uint8_t kFaceTable[3][3][3] = {{{8, 9, 10}, {4, 8, 10}, {4, 6, 10}},
                                              {{4, 8, 10}, {1, 9, 10}, {2, 6, 10}},
                                              {{4, 6, 10}, {2, 6, 10}, {1, 2, 10}}};

std::uint32_t drawAptitudeFromSum(std::uint32_t sum) { return drawFromRow(kAptitudeTable[std::min<std::uint32_t>(sum, 6)], 4, 3); }

std::uint32_t drawCoat(std::uint32_t sireCoat, std::uint32_t damCoat) {
    if (chanceOutOf(1, 100) && chanceOutOf(1, 1000)) return 0;
    if (sireCoat == 0 && damCoat == 0) return chancePercent(90) ? 0 : 1;
    const std::uint32_t x = rb(10000);
    if (sireCoat == 0 || damCoat == 0) {
        if (x < 3000) return 0;
        if (x < 8000) return 1;
    } else if (sireCoat == 1 && damCoat == 1) {
        if (x < 10) return 0;
        if (x < 7510) return 1;
    } else if (sireCoat == 1 || damCoat == 1) {
        if (x < 1) return 0;
        if (x < 5001) return 1;
    }
    const std::uint32_t c = rb(100);
    return c < 50 ? 2 : c < 67 ? 3 : c < 71 ? 4 : c < 73 ? 5 : c < 97 ? 6 : 7;
}

// The trait a regression draw gives: between the centre and the chosen parent's value.
std::uint32_t regress(std::uint32_t ws, std::uint32_t wd, std::uint32_t sireValue, std::uint32_t damValue,
                      std::uint32_t centre) {
    const std::uint32_t fromSire = rb(ws + 1);
    const std::uint32_t fromDam = rb(wd + 1);
    const std::int32_t d = static_cast<std::int32_t>(fromSire >= fromDam ? sireValue : damValue) -
                           static_cast<std::int32_t>(centre);
    if (d >= 0) return centre + rb(static_cast<std::uint32_t>(d) + 1);
    return centre - rb(static_cast<std::uint32_t>(-d) + 1);
}

bool lucky(std::uint32_t k, const Sheet& s) { return chanceOutOf(k, s.ability) != 0; }

// The effects of one ancestor appearing more than once: strong, medium or light by its
// share of the foal's blood, with the facts of that ancestor's line.
void inbreedingEffect(int level, std::uint32_t line, Sheet& s, std::uint32_t sireTemper, std::uint32_t damTemper) {
    const std::uint32_t bias = bloodLineSpeedStaminaBias(line);
    const std::uint32_t surface = bloodLineSurfaceBias(line);
    const std::uint32_t growth = bloodLineGrowthBias(line);
    auto surfaceShift = [&](std::uint32_t up, std::uint32_t down) {
        if (surface == 2) {
            s.dirt = raise(s.dirt, up, 3);
            s.turf = lower(s.turf, down);
        } else if (surface == 1) {
            s.turf = raise(s.turf, up, 3);
            s.dirt = lower(s.dirt, down);
        }
    };
    auto growthShift = [&](std::uint32_t n) {
        if (growth == 1) s.growth = lower(s.growth, n);
        if (growth == 2) s.growth = raise(s.growth, n, 7);
    };
    if (level == 3) {  // strong
        s.vitality = lower(s.vitality, amount(10, 20));
        s.travel = lower(s.travel, amount(0, 1));
        if (lucky(5, s)) {
            s.ability = raise(s.ability, amount(0, 5), 100);
            s.traitA = raise(s.traitA, amount(0, 1), 7);
        } else {
            s.ability = lower(s.ability, amount(0, 5));
            s.traitA = lower(s.traitA, amount(0, 1));
        }
        if (bias == 1) s.speed = raise(s.speed, amount(5, 10), 100);
        if (bias == 2) s.stamina = raise(s.stamina, amount(5, 10), 100);
        if (surface == 2 || surface == 1) {
            const std::uint32_t up = amount(0, 1);
            surfaceShift(up, amount(0, 1));
        }
        growthShift(growth != 0 ? amount(0, 1) : 0);
        if (bloodLineTemperFlag(line) != 0) {
            if (sireTemper == 0 && damTemper == 0) s.early = raise(s.early, amount(0, 1), 7);
            s.temper = raise(s.temper, amount(0, 1), 3);
        }
        if (bloodLineFinishKickFlag(line) != 0) s.kick = raise(s.kick, amount(0, 1), 7);
        if (bloodLineEarlySpeedFlag(line) != 0) s.early = raise(s.early, amount(0, 1), 7);
    } else if (level == 2) {  // medium
        s.vitality = lower(s.vitality, amount(5, 10));
        s.travel = lower(s.travel, amount(0, 1));
        if (lucky(10, s)) {
            s.ability = raise(s.ability, amount(0, 5), 100);
            s.traitA = raise(s.traitA, amount(0, 1), 7);
        } else {
            s.ability = lower(s.ability, amount(0, 2));
            s.traitA = lower(s.traitA, amount(0, 1));
        }
        if (bias == 1) s.speed = raise(s.speed, amount(3, 10), 100);
        if (bias == 2) s.stamina = raise(s.stamina, amount(3, 10), 100);
        if (surface == 2 || surface == 1) {
            const std::uint32_t up = amount(0, 1);
            surfaceShift(up, amount(0, 1));
        }
        growthShift(growth != 0 ? amount(0, 1) : 0);
        if (bloodLineTemperFlag(line) != 0) {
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
        if (lucky(40, s)) {
            s.ability = raise(s.ability, amount(0, 2), 100);
        } else {
            s.travel = lower(s.travel, amount(0, 1));
            s.traitA = lower(s.traitA, amount(0, 1));
            s.temper = raise(s.temper, amount(0, 1), 3);
        }
        if (bias == 1) s.speed = raise(s.speed, amount(3, 5), 100);
        if (bias == 2) s.stamina = raise(s.stamina, amount(3, 5), 100);
        if (chanceOutOf(1, 3)) surfaceShift(1, 1);
        if (chanceOutOf(1, 3)) growthShift(1);
        if (bloodLineTemperFlag(line) != 0) {
            if (sireTemper + damTemper <= 1) s.early = raise(s.early, amount(0, 1), 7);
            s.temper = raise(s.temper, amount(0, 1), 3);
        }
        if (bloodLineFinishKickFlag(line) != 0) s.kick = raise(s.kick, amount(0, 1), 7);
        if (bloodLineEarlySpeedFlag(line) != 0) s.early = raise(s.early, amount(0, 1), 7);
    }
}

// --- Mating tests --------------------------------------------------------------------------

using PedigreeRow = std::array<std::uint16_t, 15>;

PedigreeRow pedigreeRow(std::uint32_t own, std::uint32_t sire, std::uint32_t dam) {
    PedigreeRow row{};
    row[0] = static_cast<std::uint16_t>(own);
    std::uint16_t table[14];
    buildPedigreeTable(sire, dam, table, 3);
    for (std::uint32_t i = 0; i < 14; ++i) row[i + 1] = table[i];
    return row;
}

PedigreeRow sireRow(std::uint32_t s) {
    const std::uint32_t a = sireAncestor(s);
    return pedigreeRow(a, ancestorSireLink(a), ancestorDamLink(a));
}

PedigreeRow mareRow(std::uint32_t m) {
    const std::uint32_t a = mareAncestor(m);
    return pedigreeRow(a, ancestorSireLink(a), ancestorDamLink(a));
}

// The four generations of a would-be foal from the stallion's and the mare's rows.
std::array<std::uint16_t, 30> foalTable(const PedigreeRow& sire, const PedigreeRow& mare) {
    std::array<std::uint16_t, 30> table{};
    std::uint32_t at = 0;
    std::uint32_t from = 0;
    for (std::uint32_t k = 0; k < 4; ++k) {
        const std::uint32_t n = 1u << k;
        for (std::uint32_t i = 0; i < n; ++i) table[at++] = sire[from + i];
        for (std::uint32_t i = 0; i < n; ++i) table[at++] = mare[from + i];
        from += n;
    }
    return table;
}

std::uint32_t maxInbreeding(const std::array<std::uint16_t, 30>& table) {
    std::uint32_t best = 0;
    for (std::uint32_t p = 0; p < 30; ++p) best = std::max(best, inbreedingPercent(table.data(), table[p], p % 2));
    return best;
}

int lineDiversity(const std::array<std::uint16_t, 30>& table) {
    std::array<bool, 64> roots{};
    std::array<bool, 64> lines{};
    std::uint32_t r = 0;
    std::uint32_t n = 0;
    for (std::uint32_t p = 6; p < 14; ++p) {
        const std::uint32_t l = std::min<std::uint32_t>(ancestorBloodLine(table[p]), 63);
        const std::uint32_t root = std::min<std::uint32_t>(bloodLineRoot(l), 63);
        if (!lines[l]) {
            lines[l] = true;
            ++n;
        }
        if (!roots[root]) {
            roots[root] = true;
            ++r;
        }
    }
    if (!(r >= 7 || (r == 6 && n >= 7))) return -1;
    int flagged = 0;
    for (std::uint32_t l = 0; l < 64; ++l) {
        if (lines[l] && bloodLineFlagA(l) != 0) ++flagged;
    }
    return flagged;
}

// The foal's innate values from its sire and dam; writes every field of its base record but
// the ability, which the crop's normalisation sets, and returns the sheet's ability.
std::uint32_t inheritFoal(const SireCensus& census, std::uint32_t sire, std::uint32_t mare, std::uint32_t base) {
    Parent p1;
    p1.base = sireBaseHorse(sire);
    p1.ancestor = sireAncestor(sire);
    p1.line = baseHorseBloodLine(p1.base);
    p1.ability = baseHorseAbility(p1.base);
    p1.flagA = bloodLineFlagA(p1.line);
    Parent p2;
    p2.base = mareBaseIndex(mare);
    p2.ancestor = mareAncestor(mare);
    p2.line = baseHorseBloodLine(p2.base);
    p2.ability = baseHorseAbility(p2.base);
    p2.flagA = bloodLineFlagA(p2.line);
    const std::uint32_t damSireFlagB = bloodLineFlagB(ancestorBloodLine(ancestorSireLink(p2.ancestor)));

    // 1. Weights.
    std::uint32_t ws = 3;
    std::uint32_t wd = 2;
    if (p1.flagA != 0 && p2.flagA == 0) {
        ws = 2;
        wd = 1;
    } else if (p1.flagA == 0 && p2.flagA != 0) {
        ws = 2;
        wd = 3;
    }
    const std::uint32_t w = ws + wd;
    Sheet s;
    // 2-3. Ability, speed and stamina from the weighted parents.
    s.ability = std::min<std::uint32_t>((p1.ability * ws + p2.ability * wd) / w * 17 / 20, 100);
    auto meanDraw = [&](std::uint32_t a, std::uint32_t b) {
        const std::uint32_t m = (a * ws + b * wd) / w;
        const std::uint32_t r1 = rb(m);
        const std::uint32_t r2 = rb(m);
        return std::min<std::uint32_t>((m + r1 + r2) * 9 / 20, 100);
    };
    s.speed = meanDraw(baseHorseSpeed(p1.base), baseHorseSpeed(p2.base));
    s.stamina = meanDraw(baseHorseStamina(p1.base), baseHorseStamina(p2.base));
    // 4. Regression towards the middle.
    s.vitality = regress(ws, wd, baseHorseVitalityCapCode(p1.base), baseHorseVitalityCapCode(p2.base), 25);
    s.early = regress(ws, wd, baseHorseEarlySpeed(p1.base), baseHorseEarlySpeed(p2.base), 3);
    s.traitA = regress(ws, wd, baseHorseTraitA(p1.base), baseHorseTraitA(p2.base), 3);
    s.kick = regress(ws, wd, baseHorseFinishKick(p1.base), baseHorseFinishKick(p2.base), 3);
    s.travel = regress(ws, wd, baseHorseTravelTolerance(p1.base), baseHorseTravelTolerance(p2.base), 3);
    // 5. Tables.
    const std::uint32_t sireTemper = baseHorseTemperament(p1.base);
    const std::uint32_t damTemper = baseHorseTemperament(p2.base);
    s.temper = drawFromRow(kTemperTable[sireTemper][damTemper], 4, 1);
    s.growth = 2 * drawFromRow(kGrowthTable[baseHorseGrowthType(p1.base) / 2][baseHorseGrowthType(p2.base) / 2], 4, 3) + rb(2);
    s.dirt = drawAptitudeFromSum(baseHorseDirtAptitude(p1.base) + baseHorseDirtAptitude(p2.base));
    s.turf = drawAptitudeFromSum(baseHorseTurfAptitude(p1.base) + baseHorseTurfAptitude(p2.base));
    const std::uint32_t root = bloodLineRoot(p1.line);
    // 6. Line breeding.
    bool lineBred = false;
    if (p1.line == p2.line) {
        lineBred = true;
        if (lucky(10, s)) {
            s.ability = raise(s.ability, amount(5, 10), 100);
            s.vitality = lower(s.vitality, amount(0, 5));
        } else {
            s.ability = lower(s.ability, amount(5, 10));
            s.vitality = lower(s.vitality, amount(5, 10));
        }
        s.early = lower(s.early, amount(0, 1));
    } else if (bloodLineRoot(p2.line) == root) {
        lineBred = true;
        if (lucky(10, s)) {
            s.ability = raise(s.ability, 3, 100);
        } else {
            s.ability = lower(s.ability, amount(0, 3));
        }
        s.vitality = lower(s.vitality, amount(0, 3));
    }
    // 7. The crowding of stallion lines.
    const std::uint32_t sl = std::min<std::uint32_t>(p1.line, 63);
    const std::uint32_t dl = std::min<std::uint32_t>(p2.line, 63);
    if (census.top[sl] && census.top[dl]) s.ability = lower(s.ability, amount(1, 3));
    if (census.crowded[sl]) {
        s.ability = lower(s.ability, amount(2, 4));
    } else if (census.rootCrowded[std::min<std::uint32_t>(root, 63)]) {
        s.ability = lower(s.ability, amount(0, 2));
    }
    if (census.count[sl] <= 2) {
        s.ability = raise(s.ability, amount(5, 10), 100);
        s.rareLine = true;
    }
    // 8-9. Inbreeding.
    PedigreeTable table{};
    buildPedigreeTable(p1.ancestor, p2.ancestor, table);
    bool anyInbred = false;
    for (std::uint32_t p = 0; p < kPedigreeEntries; ++p) {
        bool seen = false;
        for (std::uint32_t q = 0; q < p; ++q) seen = seen || table[q] == table[p];
        if (seen) continue;
        const std::uint32_t share = inbreedingPercent(table, table[p], p % 2);
        const std::uint32_t line = ancestorBloodLine(table[p]);
        if (share > 1875) {
            inbreedingEffect(3, line, s, sireTemper, damTemper);
            s.strongInbred = true;
        } else if (share > 1250) {
            inbreedingEffect(2, line, s, sireTemper, damTemper);
        } else if (share > 0) {
            inbreedingEffect(1, line, s, sireTemper, damTemper);
        }
        anyInbred = anyInbred || share > 0;
    }
    if (!anyInbred && !lineBred) {
        s.vitality = raise(s.vitality, amount(0, 3), 50);
        s.traitA = raise(s.traitA, amount(0, 1), 7);
        if (chancePercent(40) && (s.temper == 1 || s.temper == 2)) s.temper = lower(s.temper, amount(0, 1));
    }
    // 10. Nicks.
    const std::uint32_t nickLine = ancestorBloodLine(table[0]);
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
    if (hasBloodLineNick(nickLine, ancestorBloodLine(table[12])) && lucky(15, s)) {
        s.ability = raise(s.ability, amount(2, 3), 100);
    }
    // 11. The parents' lines' speed and stamina.
    {
        const std::uint32_t a = bloodLineSpeedStaminaBias(p1.line);
        const std::uint32_t b = bloodLineSpeedStaminaBias(p2.line);
        if (a == b && a == 1) {
            s.speed = raise(s.speed, amount(5, 10), 100);
            s.ability = raise(s.ability, amount(5, 10), 100);
        } else if (a == b && a == 2) {
            s.stamina = raise(s.stamina, amount(5, 10), 100);
            s.ability = raise(s.ability, amount(5, 10), 100);
        } else if (a == b) {
            const bool sireOnlyA = p1.flagA != 0 && p2.flagA == 0;
            if (damSireFlagB != 0) {
                s.ability = raise(s.ability, sireOnlyA ? amount(3, 5) : amount(0, 3), 100);
            } else if (!sireOnlyA) {
                s.ability = std::max<std::uint32_t>(lower(s.ability, amount(0, 3)), 1);
            }
        } else if ((a == 1 && b == 2) || (a == 2 && b == 1)) {
            if (damSireFlagB != 0) {
                s.speed = raise(s.speed, amount(0, 5), 100);
                s.stamina = raise(s.stamina, amount(0, 5), 100);
            } else {
                s.speed = lower(s.speed, amount(0, 5));
                s.stamina = lower(s.stamina, amount(0, 5));
                s.ability = std::max<std::uint32_t>(lower(s.ability, amount(0, 3)), 1);
            }
        } else if ((a == 1 && b == 0) || (a == 0 && b == 1) || (a == 2 && b == 0) || (a == 0 && b == 2)) {
            std::uint32_t& value = (a == 1 || b == 1) ? s.speed : s.stamina;
            const bool sideA = a != 0 ? p1.flagA != 0 : p2.flagA != 0;
            if ((p1.flagA != 0) == (p2.flagA != 0)) {
                value = raise(value, amount(0, 5), 100);
            } else {
                value = raise(value, sideA ? amount(3, 5) : amount(0, 3), 100);
            }
        }
    }
    // 12. A varied pedigree.
    {
        std::array<std::uint16_t, 30> t{};
        std::copy(table.begin(), table.end(), t.begin());
        const int flagged = lineDiversity(t);
        if (flagged >= 0) {
            s.diverse = true;
            s.vitality = raise(s.vitality, amount(0, 3), 50);
            s.early = raise(s.early, amount(0, 1), 7);
            const std::uint32_t f = static_cast<std::uint32_t>(flagged);
            const bool a1 = p1.flagA != 0;
            const bool a2 = p2.flagA != 0;
            const std::uint32_t q1 = p1.ability;
            const std::uint32_t q2 = p2.ability;
            if (f >= 6 || f == 0) {
                if (lucky(20, s)) {
                    const std::uint32_t up = a1 && a2 ? rb((q1 + q2) / 15) : a1 ? rb(q1 / 8) : a2 ? rb(q2 / 8) : amount(3, 5);
                    s.ability = raise(s.ability, up, 100);
                } else {
                    s.ability = lower(s.ability, amount(3, 10));
                    s.diverse = false;
                }
            } else if (f <= 2) {
                if (lucky(40, s)) {
                    const std::uint32_t up = a1 && a2 ? (q1 + q2) / 28 + 5 : a1 ? q1 / 14 + 5 : a2 ? q2 / 14 + 5 : amount(3, 5);
                    s.ability = raise(s.ability, up, 100);
                }
            } else {
                if (lucky(30, s)) {
                    const std::uint32_t up = a1 && a2 ? rb((q1 + q2) / 28) + 5 : a1 ? rb(q1 / 14) + 5 : a2 ? rb(q2 / 14) + 5 : amount(3, 5);
                    s.ability = raise(s.ability, up, 100);
                } else {
                    s.ability = lower(s.ability, 4);
                    s.diverse = false;
                }
            }
        }
    }
    // 13. The flags of the lines.
    if (!(s.vitality >= 40 && p2.flagA == 0)) {
        if (p1.flagA == 0) {
            const std::uint32_t l = p1.line;
            if (bloodLineFinishKickFlag(l) != 0) s.kick = raise(s.kick, amount(1, 2), 7);
            if (bloodLineTravelFlag(l) != 0) s.travel = raise(s.travel, amount(1, 2), 7);
            if (bloodLineEarlySpeedFlag(l) != 0) s.early = raise(s.early, amount(1, 2), 7);
            if (bloodLineTemperFlag(l) != 0) {
                if (s.traitA >= 4) {
                    s.early = raise(s.early, 1, 7);
                } else {
                    s.temper = raise(s.temper, amount(0, 1), 3);
                }
            }
            if (bloodLineGrowthBias(l) == 1) s.growth = lower(s.growth, amount(0, 1));
            if (bloodLineGrowthBias(l) == 2) s.growth = raise(s.growth, amount(0, 1), 7);
            if (bloodLineSurfaceBias(l) == 1) s.turf = raise(s.turf, amount(0, 1), 3);
            if (bloodLineSurfaceBias(l) == 2) s.dirt = raise(s.dirt, amount(0, 1), 3);
        } else if (damSireFlagB != 0) {
            const std::uint32_t a = ancestorBloodLine(ancestorDamLink(p1.ancestor));
            const std::uint32_t b = ancestorBloodLine(ancestorDamLink(p2.ancestor));
            if (bloodLineFinishKickFlag(a) != 0 && bloodLineFinishKickFlag(b) != 0) s.kick = raise(s.kick, amount(2, 3), 7);
            if (bloodLineTravelFlag(a) != 0 && bloodLineTravelFlag(b) != 0) s.travel = raise(s.travel, amount(2, 3), 7);
            if (bloodLineEarlySpeedFlag(a) != 0 && bloodLineEarlySpeedFlag(b) != 0) s.early = raise(s.early, amount(2, 3), 7);
            if (bloodLineTemperFlag(a) != 0 && bloodLineTemperFlag(b) != 0) {
                if (s.traitA >= 4) {
                    s.early = raise(s.early, 2, 7);
                } else {
                    s.temper = raise(s.temper, amount(1, 2), 3);
                }
            }
            if (bloodLineGrowthBias(a) == bloodLineGrowthBias(b)) {
                if (bloodLineGrowthBias(a) == 1) s.growth = lower(s.growth, amount(1, 2));
                if (bloodLineGrowthBias(a) == 2) s.growth = raise(s.growth, amount(1, 2), 7);
            }
            if (bloodLineSurfaceBias(a) == bloodLineSurfaceBias(b)) {
                if (bloodLineSurfaceBias(a) == 1) s.turf = raise(s.turf, amount(1, 2), 3);
                if (bloodLineSurfaceBias(a) == 2) s.dirt = raise(s.dirt, amount(1, 2), 3);
            }
        }
    }
    // 15. Speed plus stamina pulled into a band.
    {
        const std::uint32_t sum = s.speed + s.stamina;
        if (sum < 120) {
            const std::uint32_t h = (120 - sum + rb(11)) / 2;
            if (s.speed + h > 100) {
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
            const std::int32_t h = (static_cast<std::int32_t>(sum) - 140 - static_cast<std::int32_t>(rb(16))) / 2;
            if (h > 0) {
                s.speed = lower(s.speed, static_cast<std::uint32_t>(h));
                s.stamina = lower(s.stamina, static_cast<std::uint32_t>(h));
            }
        }
    }
    // 16. Every foal suits one surface.
    if (s.turf < 2 && s.dirt < 2) {
        const std::uint32_t bias = bloodLineSurfaceBias(p1.line);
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
    // 17. Luck.
    {
        const std::pair<std::uint32_t, bool> chain[] = {{10, s.nick1}, {10, s.diverse}, {20, s.nick2},
                                                        {20, s.nick3}, {20, s.strongInbred}, {20, s.rareLine}};
        for (const auto& [percent, marker] : chain) {
            if (chancePercent(percent) && marker) {
                s.ability = raise(s.ability, amount(3, 5), 100);
                if (s.ability >= 90) break;
            }
        }
    }
    // 18. A windfall now and then.
    if (chanceOutOf(1, s.ability * 30)) {
        const std::uint32_t q = (100 - s.ability) / 10;
        s.ability = raise(s.ability, q * q * 4 / 5, 100);
    }
    // 19. The base record.
    setBaseHorseSpeed(base, s.speed);
    setBaseHorseStamina(base, s.stamina);
    setBaseHorseVitalityCapCode(base, std::min<std::uint32_t>(s.vitality, 50));
    setBaseHorseEarlySpeed(base, s.early);
    setBaseHorseTraitA(base, s.traitA);
    setBaseHorseFinishKick(base, s.kick);
    setBaseHorseTravelTolerance(base, s.travel);
    setBaseHorseTemperament(base, s.temper);
    setBaseHorseGrowthType(base, s.growth);
    setBaseHorseDirtAptitude(base, s.dirt);
    setBaseHorseTurfAptitude(base, s.turf);
    setBaseHorseBloodLine(base, p1.line);
    setBaseHorseHeavyTrackAptitude(base, drawAptitudeFromSum(baseHorseHeavyTrackAptitude(p1.base) + baseHorseHeavyTrackAptitude(p2.base)));
    setBaseHorseCoatColour(base, drawCoat(baseHorseCoatColour(p1.base), baseHorseCoatColour(p2.base)));
    setBaseHorseFaceMarking(base, drawFromRow(kFaceTable[std::min<std::uint32_t>(baseHorseFaceMarking(p1.base), 2)]
                                                        [std::min<std::uint32_t>(baseHorseFaceMarking(p2.base), 2)], 3, 0));
    for (std::uint32_t leg = 0; leg < 4; ++leg) {
        const bool marked = baseHorseLegMarking(p1.base, leg) != 0 || baseHorseLegMarking(p2.base, leg) != 0;
        setBaseHorseLegMarking(base, leg, marked && chancePercent(50) ? 1 : 0);
    }
    const std::uint32_t flags = baseHorseCarriesWeightWell(p1.base) + baseHorseCarriesWeightWell(p2.base);
    setBaseHorseCarriesWeightWell(base, chancePercent(flags == 2 ? 80 : flags == 1 ? 50 : 20) ? 1 : 0);
    return s.ability;
}

}  // namespace

void WorldHistory::createFoals() {
    const SireCensus census = buildSireCensus();
    std::vector<std::uint32_t> freePonies;
    for (std::uint32_t p = 0; p < kPonyCount; ++p) {
        if (!isValidBaseHorse(ponyBaseIndex(p))) freePonies.push_back(p);
    }
    std::vector<std::uint32_t> freeBases;
    for (std::uint32_t b = 0; b < kBaseHorseCount && freeBases.size() < freePonies.size(); ++b) {
        if (isBaseHorseFree(b)) freeBases.push_back(b);
    }
    struct Foal {
        std::uint32_t pony, key, value;
    };
    std::vector<Foal> crop;
    std::array<std::uint32_t, 3> sums{};
    std::size_t next = 0;
    for (std::uint32_t m = 0; m < kMareCount; ++m) {
        if (isMareSlotEmpty(m) || mareValue(m) == 0) continue;
        const std::uint32_t sire = mareMatingSire(m);
        if (marePregnancy(m) != 1 || sire >= kSireCount) continue;
        if (next >= freePonies.size() || next >= freeBases.size()) break;
        setMarePregnancy(m, 0);
        setMareMatingSire(m, kNoSire);
        const std::uint32_t pony = freePonies[next];
        const std::uint32_t base = freeBases[next];
        ++next;
        setPonyBaseIndex(pony, base);
        setBaseHorseAge(base, 1);
        setPonyDam(pony, m);
        setPonySire(pony, sire);
        const std::uint32_t ability = inheritFoal(census, sire, m, base);
        // The distance-suitability tables have no row for a horse whose stamina exceeds its
        // speed by more than 79: such a foal gets the speed that keeps it inside them.
        if (baseHorseStamina(base) > baseHorseSpeed(base) + 79) setBaseHorseSpeed(base, baseHorseStamina(base) - 79);
        const std::uint32_t farm = mareFarm(m);
        setPonyBreeder(pony, farm);
        setPonyFarm(pony, farm);
        const std::uint32_t country = breederCountryCode(farm);
        setPonyCountry(pony, country);
        std::uint32_t key = ability & 0xFF;
        if (country == 0) {
            key |= 0x200;
            sums[0] += ability;
        } else if (country == 1) {
            key |= 0x100;
            sums[1] += ability;
        } else {
            sums[2] += ability;
        }
        crop.push_back({pony, key, (mareValue(m) + sireFeeUnits(sire)) / 2});
    }
    std::stable_sort(crop.begin(), crop.end(), [](const Foal& a, const Foal& b) { return a.key > b.key; });
    static constexpr std::uint32_t kGroupSize[3] = {698, 226, 226};
    for (std::uint32_t g = 0; g < 3; ++g) {
        const std::uint32_t tag = g == 0 ? 0x200 : g == 1 ? 0x100 : 0;
        std::vector<const Foal*> group;
        for (const Foal& f : crop) {
            if ((f.key & 0x300) == tag) group.push_back(&f);
        }
        const std::uint32_t r = rb(2);
        const std::int32_t mean = static_cast<std::int32_t>(sums[g] / kGroupSize[g]);
        const std::int32_t target = g == 0 ? 45 + static_cast<std::int32_t>(rb(5)) : 52 + static_cast<std::int32_t>(rb(5));
        const std::int32_t shift = target - mean;
        bool top = false;
        if (!group.empty()) {
            const std::int32_t best = static_cast<std::int32_t>(group[0]->key & 0xFF) + shift;
            top = best >= 0 && best > (g == 0 ? 67 : 69);
        }
        for (std::size_t i = 0; i < group.size(); ++i) {
            const std::uint32_t sex = (i % 2 == 1) ? (r != 0 ? 0 : 1) : (r != 0 ? 1 : 0);
            std::int32_t a = std::max<std::int32_t>(static_cast<std::int32_t>(group[i]->key & 0xFF) + shift, 1);
            if (!top && i < 6) {
                a = std::min<std::int32_t>(a + static_cast<std::int32_t>(rb(static_cast<std::uint32_t>(std::max(72 - a, 0)) * 3 / 4)), 100);
            } else if (top && a > 75) {
                a -= static_cast<std::int32_t>(rb(static_cast<std::uint32_t>(4 * a - 296) / 5));
            }
            a = std::min(a, 100);
            const std::uint32_t ability = static_cast<std::uint32_t>(a);
            const std::uint32_t v = group[i]->value;
            std::uint32_t value = v * 4 / 5 + rb(v / 5) + rb(ability / 10);
            value = std::max<std::uint32_t>(std::min<std::uint32_t>(value, 63), 1);
            setPonyAbility(group[i]->pony, ability);
            setPonyValue(group[i]->pony, value);
            setPonySex(group[i]->pony, sex);
        }
    }
}

void WorldHistory::sellFoalsToOwners() {
    std::vector<std::uint32_t> foals;
    for (std::uint32_t p = 0; p < kPonyCount; ++p) {
        if (isPonySlotEmpty(p) || ponyAge(p) != 1) continue;
        const std::uint32_t breeder = ponyBreeder(p);
        if (isForeignBreeder(breeder) || breeder == kPlayerFarm) continue;
        foals.push_back(p);
    }
    auto score = [](std::uint32_t p) { return ponyValue(p) + 2 * ponyAbility(p); };
    sortAscending(foals, [](std::uint32_t p) { return ponyBreeder(p); });
    auto runOf = [&](std::uint32_t farm) {
        auto first = std::find_if(foals.begin(), foals.end(), [&](std::uint32_t p) { return ponyBreeder(p) == farm; });
        auto last = std::find_if(first, foals.end(), [&](std::uint32_t p) { return ponyBreeder(p) != farm; });
        return std::make_pair(first, last);
    };
    // Owners with a farm take its best foals.
    for (std::uint32_t o = 0; o < 38; ++o) {
        const std::uint32_t farm = ownerFarm(o);
        if (!isValidBreederId(farm)) continue;
        auto [first, last] = runOf(farm);
        if (first == last) continue;
        for (auto it = first; it != last; ++it) {
            const std::uint32_t a = ponyAbility(*it);
            if (a >= 65 && chancePercent(a - 5)) setPonyOwner(*it, o);
        }
        std::stable_sort(first, last, [](std::uint32_t a, std::uint32_t b) { return ponyValue(a) > ponyValue(b); });
        setPonyOwner(*first, o);
        std::stable_sort(first, last, [&](std::uint32_t a, std::uint32_t b) { return score(a) > score(b); });
        for (auto it = first; it != last && it - first < 2; ++it) setPonyOwner(*it, o);
    }
    // Owner-breeders keep a string of their own farm's crop.
    static constexpr std::uint32_t kOwnerBreeders[] = {1, 2, 10, 11, 15, 18, 19, 20, 36, 23, 31};
    for (std::uint32_t o : kOwnerBreeders) {
        const std::uint32_t farm = ownerFarm(o);
        if (!isValidBreederId(farm)) continue;
        auto [first, last] = runOf(farm);
        std::vector<std::uint16_t> run(first, last);
        shuffle16(run, static_cast<std::uint32_t>(run.size()), static_cast<std::uint32_t>(run.size()));
        std::copy(run.begin(), run.end(), first);
        const std::uint32_t limit = ownerState(o) + 2 * breederSizeClass(farm) + 2;
        for (std::uint32_t sex : {1u, 0u}) {
            std::uint32_t taken = 0;
            for (auto it = first; it != last && taken < limit; ++it) {
                if (ponySex(*it) == sex && !hasPonyOwner(*it)) {
                    setPonyOwner(*it, o);
                    ++taken;
                }
            }
        }
    }
    // The rest is spread over every computer owner, those with fewest foals first.
    std::array<std::uint32_t, 51> counts{};
    for (std::uint32_t p = 0; p < kPonyCount; ++p) {
        if (!isPonySlotEmpty(p) && ponyAge(p) == 1) ++counts[std::min<std::uint32_t>(ponyOwner(p), 50)];
    }
    std::vector<std::uint16_t> listed;
    std::vector<std::uint32_t> scores;
    std::vector<bool> isListed(kPonyCount, false);
    std::sort(foals.begin(), foals.end());
    for (std::uint32_t p : foals) {
        if (!hasPonyOwner(p)) {
            listed.push_back(static_cast<std::uint16_t>(p));
            scores.push_back(score(p));
            isListed[p] = true;
        }
    }
    std::vector<bool> isCandidate(kPonyCount, false);
    for (std::uint32_t p : foals) isCandidate[p] = true;
    while (listed.size() < 400 && listed.size() < foals.size()) {
        const std::uint32_t p = rb(kPonyCount);
        if (!isCandidate[p] || isListed[p] || !hasPonyOwner(p)) continue;
        --counts[ponyOwner(p)];
        setPonyOwner(p, kNoOwner);
        listed.push_back(static_cast<std::uint16_t>(p));
        scores.push_back(score(p));
        isListed[p] = true;
    }
    std::vector<std::uint32_t> owners(38);
    std::iota(owners.begin(), owners.end(), 0u);
    sortAscending(owners, [&](std::uint32_t o) { return counts[o]; });
    std::vector<std::uint32_t> order(listed.size());
    std::iota(order.begin(), order.end(), 0u);
    sortDescending(order, [&](std::uint32_t i) { return scores[i]; });
    std::vector<std::uint32_t> ids;
    std::vector<std::uint16_t> sc;
    for (std::uint32_t i : order) {
        ids.push_back(listed[i]);
        sc.push_back(static_cast<std::uint16_t>(scores[i]));
    }
    const std::uint32_t first100 = std::min<std::uint32_t>(100, static_cast<std::uint32_t>(ids.size()));
    if (first100 > 0) shuffleIdsWithValues(ids.data(), sc.data(), first100, 100);
    const std::uint32_t n70 = std::min<std::uint32_t>(70, static_cast<std::uint32_t>(ids.size()));
    {
        std::vector<std::uint32_t> idx(n70);
        std::iota(idx.begin(), idx.end(), 0u);
        sortDescending(idx, [&](std::uint32_t i) { return sc[i]; });
        std::vector<std::uint32_t> sortedIds;
        for (std::uint32_t i : idx) sortedIds.push_back(ids[i]);
        std::copy(sortedIds.begin(), sortedIds.end(), ids.begin());
    }
    std::vector<std::uint16_t> dealt;
    for (std::uint32_t i = 0; i < n70; ++i) dealt.push_back(static_cast<std::uint16_t>(ids[i]));
    if (chancePercent(30) && dealt.size() >= 5) {
        const std::uint32_t k = rb(5);
        setPonyOwner(dealt[k], 21);
        dealt[k] = dealt.back();
        dealt.pop_back();
    }
    shuffle16(dealt, 38, 19);
    for (std::size_t i = 0; i < dealt.size(); ++i) {
        setPonyOwner(dealt[i], i < 38 ? static_cast<std::uint32_t>(i) : owners[i - 38]);
    }
}

void WorldHistory::mateComputerFarms() {
    studBookings_.assign(kSireCount, 0);
    std::vector<PedigreeRow> sireRows(kSireCount);
    for (std::uint32_t mode = 0; mode < 3; ++mode) {
        auto mareHere = [&](std::uint32_t m) {
            if (mode == 0) return isMareAtDomesticFarm(m) && !isPlayerFarmMare(m);
            return mode == 1 ? isMareAtUsaFarm(m) : isMareAtEuropeFarm(m);
        };
        auto sireHere = [&](std::uint32_t s) {
            if (mode == 0) return isSireInJapan(s);
            return mode == 1 ? isSireInUsa(s) : isSireInEurope(s);
        };
        std::vector<std::uint32_t> mares;
        for (std::uint32_t m = 0; m < kMareCount; ++m) {
            if (isMareSlotEmpty(m) || isMareRetired(m) || !mareHere(m) || mareAge(m) >= 15) continue;
            mares.push_back(m);
        }
        sortDescending(mares, [](std::uint32_t m) { return marePrice(m); });
        std::vector<std::uint32_t> sires;
        for (std::uint32_t s = 0; s < kSireCount; ++s) {
            if (isSireSlotEmpty(s) || isSireRetired(s) || !sireHere(s)) continue;
            sires.push_back(s);
            sireRows[s] = sireRow(s);
        }
        sortDescending(sires, [](std::uint32_t s) { return sireFee(s); });
        if (sires.empty()) continue;
        const std::uint32_t c = static_cast<std::uint32_t>(sires.size());
        const std::uint32_t h = c / 2;

        // Lines ranked by their stallions in this region.
        std::array<std::uint32_t, 64> lineCount{};
        for (std::uint32_t s : sires) ++lineCount[std::min<std::uint32_t>(sireBloodLine(s), 63)];
        std::vector<std::uint32_t> lineOrder(63);
        std::iota(lineOrder.begin(), lineOrder.end(), 0u);
        sortDescending(lineOrder, [&](std::uint32_t l) { return lineCount[l]; });
        std::array<std::uint32_t, 64> rank{};
        std::uint32_t present = 0;
        for (std::uint32_t i = 0; i < 63; ++i) {
            rank[lineOrder[i]] = i;
            if (lineCount[lineOrder[i]] > 0) ++present;
        }
        auto rareLine = [&](std::uint32_t s, std::uint32_t n) {
            std::uint32_t l = sireBloodLine(s);
            if (l >= 63) l = 0;
            const std::uint32_t r = rank[l];
            return r <= present && present - r <= n;
        };
        auto capacity = [](std::uint32_t s) {
            return (sireVitalityCap(s) - 100) / 10 + (isSireInJapan(s) ? 10u : 5u);
        };
        auto room = [&](std::uint32_t s) { return studBookings_[s] < capacity(s); };

        auto toList = [](std::vector<std::uint32_t>::const_iterator a, std::vector<std::uint32_t>::const_iterator b) {
            std::vector<std::uint16_t> out;
            for (auto it = a; it != b; ++it) out.push_back(static_cast<std::uint16_t>(*it));
            return out;
        };
        std::vector<std::uint16_t> all = toList(sires.begin(), sires.end());
        std::vector<std::uint16_t> listA;
        std::vector<std::uint16_t> listB;
        std::vector<std::uint16_t> listC;
        if (mode == 0) {
            listA = toList(sires.begin(), sires.begin() + std::min<std::uint32_t>(10, c));
            listB = toList(sires.begin(), sires.begin() + h);
            listC = toList(sires.begin() + h, sires.end());
        } else {
            listA = toList(sires.begin(), sires.begin() + std::min<std::uint32_t>(15, c));
            listB = toList(sires.begin() + std::min<std::uint32_t>(15, c), sires.end());
        }

        enum Test : std::uint32_t {
            kRoom = 1, kNotOpposed = 2, kSameRegion = 4, kOtherRoot = 8, kDiverse = 16, kNick = 32,
            kRare10 = 64, kRare5 = 128,
        };
        struct Strategy {
            std::vector<std::uint16_t>* list;
            std::uint32_t tests;
            std::uint32_t limit;
            bool shuffleAllFirst;
        };
        for (std::size_t mi = 0; mi < mares.size(); ++mi) {
            const std::uint32_t m = mares[mi];
            const PedigreeRow row = mareRow(m);
            auto passes = [&](std::uint32_t s, std::uint32_t tests, std::uint32_t limit) {
                if ((tests & kRoom) && !room(s)) return false;
                if (tests & kNotOpposed) {
                    const std::uint32_t a = bloodLineSpeedStaminaBias(sireBloodLine(s));
                    const std::uint32_t b = bloodLineSpeedStaminaBias(mareBloodLine(m));
                    if ((a == 1 && b == 2) || (a == 2 && b == 1)) return false;
                }
                if ((tests & kSameRegion) && breederRegion(sireFarm(s)) != breederRegion(mareFarm(m))) return false;
                if ((tests & kNick) && !hasBloodLineNick(sireBloodLine(s), mareBloodLine(m))) return false;
                if ((tests & kOtherRoot) && sameBloodLine(s, m)) return false;
                if ((tests & kRare10) && !rareLine(s, 10)) return false;
                if ((tests & kRare5) && !rareLine(s, 5)) return false;
                const auto table = foalTable(sireRows[s], row);
                if ((tests & kDiverse) && lineDiversity(table) < 0) return false;
                return maxInbreeding(table) <= limit;
            };
            std::vector<Strategy> chain;
            if (mode == 0) {
                if (mi < 100) {
                    chain = {{&listA, kRoom | kNotOpposed | kSameRegion | kOtherRoot | kDiverse, 1875, false},
                             {&listA, kRoom | kNick, 1875, false},
                             {&listA, kRoom | kNotOpposed | kOtherRoot, 1875, false},
                             {&all, kRoom, 2500, false},
                             {&all, 0, 5000, false}};
                } else if (mi < 400) {
                    shuffle16(listB, h, 200);
                    chain = {{&listB, kRoom | kSameRegion | kOtherRoot | kDiverse, 1875, false},
                             {&listB, kRoom | kNick, 1875, false},
                             {&listB, kRoom | kSameRegion, 1875, false},
                             {&all, kRoom, 2500, false},
                             {&all, 0, 5000, false}};
                } else {
                    shuffle16(listC, c - h, 200);
                    chain = {{&listC, kRoom | kSameRegion, 1875, false},
                             {&listC, kRoom | kOtherRoot, 1875, false},
                             {&all, kRoom, 2500, true},
                             {&all, 0, 5000, true}};
                }
            } else {
                if (mi < 100) {
                    shuffle16(listA, 15, 200);
                    chain = {{&listA, kRoom | kNick, 1875, false},
                             {&listA, kRoom | kOtherRoot | kDiverse, 1875, false},
                             {&listA, kRoom | kOtherRoot | kRare10, 1875, false},
                             {&all, kRoom, 2500, false},
                             {&all, 0, 5000, false}};
                } else {
                    shuffle16(listB, h, 200);
                    chain = {{&listB, kRoom | kNick | kRare10, 1875, false},
                             {&all, kRoom | kOtherRoot | kRare5 | kDiverse, 1875, false},
                             {&all, kRoom | kOtherRoot, 1875, false},
                             {&all, kRoom, 2500, true},
                             {&all, 0, 5000, true}};
                }
            }
            std::uint32_t chosen = kNoSire;
            for (const Strategy& st : chain) {
                if (st.shuffleAllFirst) shuffle16(all, c, 200);
                for (std::uint16_t s : *st.list) {
                    if (passes(s, st.tests, st.limit)) {
                        chosen = s;
                        break;
                    }
                }
                if (chosen != kNoSire) break;
            }
            if (chosen != kNoSire) {
                ++studBookings_[chosen];
                setMareMatingSire(m, chosen);
                setMarePregnancy(m, 3);
            } else {
                setMareMatingSire(m, kNoSire);
                setMarePregnancy(m, 0);
            }
        }
    }
}

void WorldHistory::settleMatingResults() {
    std::array<std::vector<std::uint16_t>, 3> lists;
    for (std::uint32_t m = 0; m < kMareCount; ++m) {
        if (isMareSlotEmpty(m) || isMareRetired(m)) continue;
        const std::uint32_t state = marePregnancy(m);
        if (state == 2) {
            setMarePregnancy(m, 0);
            setMareMatingSire(m, kNoSire);
        }
        if (state != 3) continue;
        const std::uint32_t farm = mareFarm(m);
        lists[isDomesticBreeder(farm) ? 0 : breederRegion(farm) == 8 ? 1 : 2].push_back(static_cast<std::uint16_t>(m));
    }
    std::vector<std::uint8_t> young(kMareCount, 0);
    std::vector<std::uint8_t> older(kMareCount, 0);
    for (std::uint32_t p = 0; p < kPonyCount; ++p) {
        if (isPonySlotEmpty(p)) continue;
        const std::uint32_t dam = ponyDam(p);
        if (!isValidMareId(dam)) continue;
        if (ponyAge(p) == 1) young[dam] = 1;
        if (ponyAge(p) == 2) older[dam] = 1;
    }
    static constexpr std::uint32_t kLimits[3] = {698, 226, 226};
    for (std::uint32_t g = 0; g < 3; ++g) {
        std::vector<std::uint16_t>& list = lists[g];
        shuffle16(list, static_cast<std::uint32_t>(list.size()), static_cast<std::uint32_t>(list.size()));
        std::uint32_t conceptions = 0;
        while (conceptions < kLimits[g] && !list.empty()) {
            std::vector<std::uint16_t> remaining;
            for (std::size_t i = 0; i < list.size(); ++i) {
                const std::uint16_t m = list[i];
                if (conceptions >= kLimits[g]) {
                    remaining.push_back(m);
                    continue;
                }
                const std::uint32_t status = young[m] ? 0 : older[m] ? 1 : 2;
                const std::int32_t chance = 130 + 10 * static_cast<std::int32_t>(status) - 6 * static_cast<std::int32_t>(mareAge(m));
                if (chancePercent(static_cast<std::uint32_t>(std::max(chance, 0)))) {
                    setMarePregnancy(m, 1);
                    ++conceptions;
                } else {
                    remaining.push_back(m);
                }
            }
            list.swap(remaining);
        }
        for (std::uint16_t m : list) {
            setMarePregnancy(m, 0);
            setMareMatingSire(m, kNoSire);
        }
    }
}

void WorldHistory::distributeAuctionPonies() {
    std::vector<std::uint32_t> items;
    std::uint32_t twoYearOlds = 0;
    for (std::uint32_t p = 0; p < kPonyCount; ++p) {
        if (isPonySlotEmpty(p) || hasPonyOwner(p) || breederRegion(ponyFarm(p)) > 7) continue;
        items.push_back(p);
        if (ponyAge(p) == 2) ++twoYearOlds;
    }
    sortDescending(items, [](std::uint32_t p) { return ponyAge(p) == 2 ? 0x80000000u : ponyValue(p); });
    if (items.size() > twoYearOlds + 300) items.resize(twoYearOlds + 300);
    // Nobody bids: every sale item is shared out among the computer owners.
    sortDescending(items, [](std::uint32_t p) { return ponyAbility(p); });
    if (chancePercent(10) && items.size() >= 5) {
        const std::uint32_t k = rb(5);
        setPonyOwner(items[k], 21);
        items[k] = items.back();
        items.pop_back();
    }
    std::vector<std::uint32_t> keys(kPonyCount, 0);
    for (std::uint32_t p : items) keys[p] = rb(255) + (ponyAge(p) == 1 ? 256 : 0);
    sortDescending(items, [&](std::uint32_t p) { return keys[p]; });
    std::array<std::uint32_t, 40> yearlingCount{};
    std::array<std::uint32_t, 40> twoCount{};
    for (std::uint32_t p = 0; p < kPonyCount; ++p) {
        if (isPonySlotEmpty(p)) continue;
        const std::uint32_t o = ponyOwner(p);
        if (o >= 40) continue;
        if (ponyAge(p) == 1) ++yearlingCount[o];
        if (ponyAge(p) == 2) ++twoCount[o];
    }
    for (std::uint32_t o : {1u, 2u, 10u, 11u, 15u, 18u, 19u, 20u, 23u, 31u, 36u, 38u, 39u}) yearlingCount[o] = 0xFFFFFFFFu;
    twoCount[38] = twoCount[39] = 0xFFFFFFFFu;
    std::vector<std::uint32_t> yOrder(40);
    std::iota(yOrder.begin(), yOrder.end(), 0u);
    sortAscending(yOrder, [&](std::uint32_t o) { return yearlingCount[o]; });
    std::vector<std::uint32_t> tOrder(40);
    std::iota(tOrder.begin(), tOrder.end(), 0u);
    sortAscending(tOrder, [&](std::uint32_t o) { return twoCount[o]; });
    std::size_t at = 0;
    auto remainingOfAge = [&](std::uint32_t age) { return at < items.size() && ponyAge(items[at]) == age; };
    // Yearlings level the counts of the 27 owners who buy them.
    for (std::uint32_t k = 1; k <= 27 && remainingOfAge(1); ++k) {
        while (remainingOfAge(1) && yearlingCount[yOrder[0]] < yearlingCount[yOrder[k]]) {
            for (std::uint32_t i = 0; i < k && remainingOfAge(1); ++i) {
                setPonyOwner(items[at++], yOrder[i]);
                ++yearlingCount[yOrder[i]];
            }
        }
    }
    while (remainingOfAge(1)) setPonyOwner(items[at++], yOrder[rb(27)]);
    // Two-year-olds in turns up to 15 each, then at random.
    if (at < items.size() && twoCount[tOrder[0]] < 15) {
        std::uint32_t pos = 0;
        while (at < items.size() && twoCount[tOrder[0]] < 15) {
            if (twoCount[tOrder[pos]] >= 15) {
                pos = 0;
                continue;
            }
            setPonyOwner(items[at++], tOrder[pos]);
            ++twoCount[tOrder[pos]];
            pos = (pos + 1) % 40;
        }
    }
    while (at < items.size()) {
        const std::uint32_t o = rb(40);
        if (o == 38 || o == 39) continue;
        const std::uint32_t state = ownerState(o);
        if (!chancePercent(state == 3 ? 100 : state == 2 ? 80 : 50)) continue;
        setPonyOwner(items[at++], o);
    }
}

void WorldHistory::offerUnownedFoals() {
    std::vector<std::uint16_t> candidates;
    for (std::uint32_t p = 0; p < kPonyCount; ++p) {
        if (isPonySlotEmpty(p) || ponyAge(p) != 2 || hasPonyOwner(p)) continue;
        const std::uint32_t region = breederRegion(ponyFarm(p));
        if (region >= 8 && region <= 11) candidates.push_back(static_cast<std::uint16_t>(p));
    }
    shuffle16(candidates, static_cast<std::uint32_t>(candidates.size()), static_cast<std::uint32_t>(candidates.size()));
    std::array<std::uint32_t, 4> groupCount{};
    std::vector<std::uint32_t> offered;
    for (std::uint16_t p : candidates) {
        const bool usa = ponyCountry(p) == 1;
        const std::uint32_t g = (usa ? 0 : 2) + ponySex(p);
        if (groupCount[g] >= 13) {
            std::uint32_t o = 0;
            do {
                o = 40 + rb(10);
            } while (usa ? ownerRegion(o) != 2 : ownerRegion(o) == 2);
            setPonyOwner(p, o);
        } else {
            offered.push_back(p);
            ++groupCount[g];
        }
    }
    // Nobody buys: the offered foals go to Japanese owners and farms.
    sortDescending(offered, [](std::uint32_t p) { return ponyAbility(p); });
    static constexpr std::uint32_t kFallbackFarms[] = {2, 3, 4, 16};
    std::array<bool, 2> flag{};
    if (chancePercent(10) && offered.size() >= 5) {
        const std::uint32_t k = rb(5);
        const std::uint32_t p = offered[k];
        setPonyOwner(p, 21);
        setPonyFarm(p, kFallbackFarms[rb(4)]);
        flag[ponySex(p)] = true;
        offered[k] = offered.back();
        offered.pop_back();
    }
    for (std::uint32_t p : offered) {
        const std::uint32_t wanted = flag[ponySex(p)] ? 0 : 1;
        std::uint32_t o = 0;
        do {
            o = rb(38);
        } while (o == 19 || ownerRegion(o) != wanted);
        flag[ponySex(p)] = !flag[ponySex(p)];
        setPonyOwner(p, o);
        const std::uint32_t farm = ownerFarm(o);
        setPonyFarm(p, isValidBreederId(farm) ? farm : kFallbackFarms[rb(4)]);
    }
}

// A racehorse entering stud: its values reshaped onto the breeding scale.
void WorldHistory::applyStudBreedingValues(std::uint32_t base, std::uint32_t ownLine, std::uint32_t damLine,
                                           bool mare) {
    std::uint32_t ability = baseHorseAbility(base);
    std::uint32_t speed = baseHorseSpeed(base);
    std::uint32_t stamina = baseHorseStamina(base);
    const std::uint32_t flagA = (bloodLineFlagA(ownLine) != 0 ? 2 : 0) + (bloodLineFlagA(damLine) != 0 ? 1 : 0);
    const std::uint32_t sb = bloodLineSpeedStaminaBias(ownLine);
    const std::uint32_t db = bloodLineSpeedStaminaBias(damLine);
    const bool damB = bloodLineFlagB(damLine) != 0;
    auto up = [](std::uint32_t& x, std::uint32_t a, std::uint32_t b) { x = raise(x, amount(a, b), 100); };
    auto down = [](std::uint32_t& x, std::uint32_t a, std::uint32_t b) { x = lower(x, amount(a, b)); };
    if (flagA == 3) {
        if (sb == 1 && db == 1) {
            if (speed < 70) {
                down(ability, 0, 5);
                down(stamina, 5, 10);
            } else {
                up(ability, 0, 5);
                up(speed, 5, 10);
            }
        } else if (sb == 2 && db == 2) {
            if (stamina < 70) {
                down(ability, 0, 5);
                down(speed, 5, 10);
            } else {
                up(ability, 0, 5);
                up(stamina, 5, 10);
            }
        } else if (sb != 0 && db != 0 && sb != db) {
            if (chancePercent(damB ? 33 : 66)) {
                down(ability, 0, 5);
                down(speed, 0, 5);
                down(stamina, 0, 5);
            } else {
                up(ability, 0, 5);
                up(speed, 0, 5);
                up(stamina, 0, 5);
            }
        } else if (sb != 0 && db == 0) {
            if (sb == 1) {
                if (speed >= 60) up(speed, 0, 5);
            } else if (stamina >= 60) {
                up(stamina, 0, 10);
            }
        }
    } else if (flagA == 2) {
        if (sb == 1) {
            up(speed, 0, 5);
            if (damB) down(stamina, 0, 5);
        } else if (sb == 2) {
            up(stamina, 0, 5);
            if (damB) down(speed, 0, 5);
        }
    } else if (flagA == 1) {
        if (damB && db == 1) up(speed, 0, 5);
        if (damB && db == 2) up(stamina, 0, 5);
    } else if (sb == db) {
        if (sb == 1) up(speed, 0, 5);
        if (sb == 2) up(stamina, 0, 5);
    }
    ability = std::max<std::uint32_t>(ability, 1);
    // The lines' trait flags.
    auto traitFlag = [&](std::uint32_t (*flag)(std::uint32_t), std::uint32_t value) {
        const bool own = flag(ownLine) != 0;
        const bool dam = flag(damLine) != 0;
        if (own && (dam || damB)) return raise(value, amount(0, 2), 7);
        if (!own && !dam) return lower(value, amount(0, 2));
        return value;
    };
    setBaseHorseFinishKick(base, traitFlag(bloodLineFinishKickFlag, baseHorseFinishKick(base)));
    setBaseHorseTravelTolerance(base, traitFlag(bloodLineTravelFlag, baseHorseTravelTolerance(base)));
    setBaseHorseEarlySpeed(base, traitFlag(bloodLineEarlySpeedFlag, baseHorseEarlySpeed(base)));
    // Surface specialists.
    std::uint32_t turf = baseHorseTurfAptitude(base);
    std::uint32_t dirt = baseHorseDirtAptitude(base);
    if (turf >= 2 && dirt >= 2 && bloodLineSurfaceBias(ownLine) == bloodLineSurfaceBias(damLine)) {
        if (bloodLineSurfaceBias(ownLine) == 1) {
            dirt = lower(dirt, amount(1, 2));
            turf = raise(turf, 1, 3);
        } else if (bloodLineSurfaceBias(ownLine) == 2) {
            dirt = raise(dirt, 1, 3);
            turf = lower(turf, amount(1, 2));
        }
    }
    setBaseHorseTurfAptitude(base, turf);
    setBaseHorseDirtAptitude(base, dirt);
    // The ability on the breeding scale.
    const std::uint32_t a = ability;
    if (mare) {
        ability = a >= 80 ? (a - 75) * 2 / 5 + 75 : a >= 50 ? (a - 50) * 9 / 10 + 50 : 50 - (50 - a) * 3 / 4;
    } else {
        ability = a >= 80 ? (a - 80) / 2 + 76 : a >= 55 ? (a - 55) * 7 / 8 + 55 : 54 - (54 - a) / 3;
    }
    setBaseHorseAbility(base, std::max<std::uint32_t>(ability, 1));
    // Speed plus stamina into a band.
    const std::uint32_t sum = speed + stamina;
    if (sum <= 100) {
        const std::uint32_t h = (120 - sum + rb(11)) / 2;
        if (speed + h > 100) {
            stamina = raise(stamina, speed + 2 * h - 100, 100);
            speed = 100;
        } else if (stamina + h > 100) {
            speed = raise(speed, stamina + 2 * h - 100, 100);
            stamina = 100;
        } else {
            speed = raise(speed, h, 100);
            stamina = raise(stamina, h, 100);
        }
    } else if (sum >= 150) {
        const std::uint32_t r = 140 + rb(16);
        const std::uint32_t h = (sum > r ? sum - r : 0) / 2;
        speed = lower(speed, h);
        stamina = lower(stamina, h);
    }
    setBaseHorseSpeed(base, speed);
    setBaseHorseStamina(base, stamina);
}

}  // namespace kit
