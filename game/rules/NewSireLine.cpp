/*
 * Splits the branch of a strong Japanese stallion off its blood line and makes it a line of its
 * own. findSireLineFounder picks the stallion by his branch's share of the country's strength, and
 * foundSireLine then fills a free line record, moves the branch's animals and ancestors to it,
 * chooses its nicks and has the branches numbered anew. Membership of a branch goes by the shared
 * ancestor number, so the animals must move before the renumbering. The marks gathered during the
 * move carry the candidate nicks to the choice that follows.
 */
#include "game/rules/NewSireLine.h"

#include <array>
#include <numeric>

#include "engine/IntMath.h"
#include "engine/Random.h"
#include "game/rules/BreedingStockSurvey.h"
#include "game/world/GameState.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceNames.h"
#include "programme/world/RacePriorities.h"
#include "world/Ancestors.h"
#include "world/BloodLines.h"
#include "world/Finders.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Mares.h"
#include "world/Ponies.h"
#include "world/Sires.h"

namespace qv {

namespace {

// Lines of one family beyond this many leave no room for another.
constexpr std::uint32_t kFamilyLineLimit = 12;
// The branch's share a founder needs, in percent (with his sons' bonus).
constexpr std::uint32_t kFoundingShare = 5;
constexpr std::uint32_t kMarkedNickLimit = 6;
constexpr std::uint32_t kFallbackNickLimit = 2;
// The horses with full records.
constexpr std::uint32_t kFullRecordHorses = 3700;

bool standsAtStud(std::uint32_t s) { return !isSireSlotEmpty(s) && !isSireRetired(s); }

// The country's weighted strength: the fee units of the Japanese stallions at stud, the
// progeny earnings of all Japanese stallions and the racehorses of the home regions by them.
struct CountryStrength {
    std::uint32_t fees = 0;
    std::uint32_t earnings = 0;
    std::uint32_t horses = 0;
};

CountryStrength countryStrength() {
    CountryStrength c;
    for (std::uint32_t s = 0; s < kSireCount; ++s) {
        if (isSireSlotEmpty(s) || !isSireInJapan(s)) continue;
        c.earnings += sireProgenyEarnings(s);
        if (!isSireRetired(s)) c.fees += sireFeeUnits(s);
    }
    std::array<std::uint16_t, kHorseIdCount + 1> found{};
    const std::uint32_t n = findHorsesByFlags(kHomeRegionHorses, found.data());
    for (std::uint32_t k = 0; k < n; ++k) {
        if (isSireInJapan(horseSire(found[k]))) ++c.horses;
    }
    return c;
}

// mulDiv(E / 100, 118, 100) + 10 H + F x d
std::uint32_t weightedStrength(std::uint32_t earnings, std::uint32_t horses, std::uint32_t fees,
                               std::uint32_t feeWeight) {
    // With earnings of 1,000,000, 500 horses, 1,000 fee units and a fee weight of 30 this gives
    // 11,800 + 5,000 + 30,000 = 46,800. The first division drops any remainder of the earnings
    // below 100.
    return mulDiv(earnings / 100, 118, 100) + 10 * horses + fees * feeWeight;
}

// Fee weight: 0 when the country's stallions at stud ask no fee at all.
std::uint32_t feeWeightOf(const CountryStrength& c) { return mulDivOrZero(c.horses, 60, c.fees); }

std::uint32_t countSons(std::uint32_t sire) {
    const std::uint32_t own = sireAncestor(sire);
    std::uint32_t sons = 0;
    for (std::uint32_t s = 0; s < kSireCount; ++s) {
        // Sons are matched by the sire's ancestor record, so retired and foreign sons count as
        // long as they hold a slot.
        if (!isSireSlotEmpty(s) && sireSireAncestor(s) == own) ++sons;
    }
    return sons;
}

bool headsBranch(std::uint32_t sire) {
    return isValidAncestorNumber(sireNumber(sire)) &&
           !isValidAncestorNumber(ancestorNumber(sireSireAncestor(sire)));
}

bool isG1RaceName(std::uint32_t raceNameId) {
    const std::uint32_t rank = racePriorityRank(raceNameId);
    return rank < kPriorityRaceCount && isG1Race(racePriorityEntry(rank));
}

bool isClassicTitleName(std::uint32_t raceNameId, bool withSecond) {
    return raceNameId == kTripleCrownTitle || raceNameId == kAmericanTripleCrownTitle ||
           raceNameId == kEuropeanTripleCrownTitle || raceNameId == kShieldDoubleTitle ||
           (withSecond && raceNameId == kFilliesTripleCrownTitle);
}

// One classic title is enough, otherwise two of the four main wins must be G1 races. A mare is
// judged on a single main win, so one of either kind will do for her.
bool isNotableStallion(std::uint32_t s) {
    std::uint32_t g1 = 0;
    for (std::uint32_t i = 0; i < 4; ++i) {
        const std::uint32_t win = sireMainWin(s, i);
        if (isClassicTitleName(win, false)) return true;
        if (isG1RaceName(win)) ++g1;
    }
    return g1 >= 2;
}

bool isNotableMare(std::uint32_t m) {
    const std::uint32_t win = mareMainWinNameId(m);
    return isClassicTitleName(win, true) || isG1RaceName(win);
}

std::array<std::uint32_t, kBloodLineCount> shuffledLines() {
    std::array<std::uint32_t, kBloodLineCount> lines{};
    std::iota(lines.begin(), lines.end(), 0u);
    for (std::uint32_t i = 0; i < kBloodLineCount; ++i) {
        std::swap(lines[i], lines[randomBelow(kBloodLineCount)]);
    }
    return lines;
}

void writeLineRecord(std::uint32_t line, std::uint32_t founder, std::uint32_t oldLine) {
    const std::uint32_t a = sireAncestor(founder);
    const std::uint32_t sire = ancestorSireLink(a);
    const std::uint32_t dam = ancestorDamLink(a);
    const std::array<std::uint32_t, 4> grandLines = {
        ancestorBloodLine(ancestorSireLink(sire)), ancestorBloodLine(ancestorDamLink(sire)),
        ancestorBloodLine(ancestorSireLink(dam)), ancestorBloodLine(ancestorDamLink(dam))};
    std::uint32_t flagA = 0;
    std::uint32_t speedy = 0;
    std::uint32_t staying = 0;
    for (std::uint32_t l : grandLines) {
        flagA += bloodLineFlagA(l);
        speedy += bloodLineSpeedStaminaBias(l) == 1 ? 1 : 0;
        staying += bloodLineSpeedStaminaBias(l) == 2 ? 1 : 0;
    }

    setBloodLineName(line, sireName(founder));
    setBloodLineRoot(line, bloodLineRoot(oldLine));
    // None of the four grandparents' lines with the flag gives 0, three or four give 1, and with
    // one or two the line of the founder's sire decides.
    setBloodLineFlagA(line, flagA == 0 ? 0 : flagA >= 3 ? 1 : bloodLineFlagA(ancestorBloodLine(sire)));

    const std::int32_t distance =
        2000 + 10 * (static_cast<std::int32_t>(sireStamina(founder)) - static_cast<std::int32_t>(sireSpeed(founder)));
    // Both the founder and at least two grandparents' lines must lean the same way. Speed 70 and
    // stamina 30 give a distance of 1600, which passes for 1, and the reverse gives 2400, which
    // passes for 2; anything between stays 0.
    setBloodLineSpeedStaminaBias(line, distance <= 1600 && speedy >= 2    ? 1
                                       : distance >= 2400 && staying >= 2 ? 2
                                                                          : 0);
    setBloodLineFlagB(line, sireVitalityCap(founder) >= 180 && sireGrit(founder) >= 6 ? 1 : 0);

    const std::uint32_t turf = sireTurfAptitude(founder);
    const std::uint32_t dirt = sireDirtAptitude(founder);
    setBloodLineSurfaceBias(line, turf == 3 && dirt == 0 ? 1 : turf == 0 && dirt == 3 ? 2 : 0);

    const std::uint32_t growth = sireGrowthType(founder);
    const std::uint32_t oldGrowth = bloodLineGrowthBias(oldLine);
    // A line never turns straight into the opposite of the old one: growth type 7 under an old
    // bias of 1 gives 0, and so does type 0 under an old bias of 2.
    setBloodLineGrowthBias(line, growth == 7 && oldGrowth != 1 ? 2 : growth == 0 && oldGrowth != 2 ? 1 : 0);

    setBloodLineTemperFlag(line, sireTemperament(founder) == 3 && sireEarlySpeed(founder) > 5 ? 1 : 0);
    const auto strongerThan = [](std::uint32_t value, std::uint32_t inherited) {
        // A flag the old line has is kept from 4 up, while a new one needs 6: a value of 4 or 5
        // keeps the flag but does not earn it.
        return value > (inherited != 0 ? 3u : 5u) ? 1u : 0u;
    };
    setBloodLineFinishKickFlag(line, strongerThan(sireFinishKick(founder), bloodLineFinishKickFlag(oldLine)));
    setBloodLineTravelFlag(line, strongerThan(sireTravelTolerance(founder), bloodLineTravelFlag(oldLine)));
    setBloodLineEarlySpeedFlag(line, strongerThan(sireEarlySpeed(founder), bloodLineEarlySpeedFlag(oldLine)));
}

// Moves every horse of the branch to the new line and marks the lines of the notable dams'
// sires that may become its nicks.
void retagBranch(std::uint32_t number, std::uint32_t oldLine, std::uint32_t line,
                 std::array<bool, kBloodLineCount + 1>& marks) {
    const auto mark = [&](std::uint32_t damLine) {
        if (isValidBloodLine(damLine) && bloodLineRoot(damLine) != bloodLineRoot(oldLine) &&
            isCompatibleBloodLine(oldLine, damLine)) {
            marks[damLine] = true;
        }
    };
    for (std::uint32_t p = 0; p < kPonyCount; ++p) {
        if (!isPonySlotEmpty(p) && sireNumber(ponySire(p)) == number) setPonyBloodLine(p, line);
    }
    for (std::uint32_t h = 0; h < kFullRecordHorses; ++h) {
        if (sireNumber(horseSire(h)) == number) setHorseBloodLine(h, line);
    }
    for (std::uint32_t s = 0; s < kSireCount; ++s) {
        if (isSireSlotEmpty(s) || sireNumber(s) != number) continue;
        // A branch head, whose sire has no valid number, marks nothing; only the notable stallions
        // descended from him do.
        if (isValidAncestorNumber(ancestorNumber(sireSireAncestor(s))) && isNotableStallion(s)) {
            mark(ancestorBloodLine(sireDamAncestor(s)));
        }
        setSireBloodLine(s, line);
    }
    for (std::uint32_t m = 0; m < kMareCount; ++m) {
        if (isMareSlotEmpty(m) || ancestorNumber(mareAncestor(m)) != number) continue;
        if (isNotableMare(m)) mark(ancestorBloodLine(mareDamAncestor(m)));
        setMareBloodLine(m, line);
    }
    for (std::uint32_t a = 0; a < kAncestorCount; ++a) {
        if (!isUnnamedAncestor(a) && ancestorNumber(a) == number) setAncestorBloodLine(a, line);
    }
}

void setNewLineNicks(std::uint32_t oldLine, std::uint32_t line, const std::array<bool, kBloodLineCount + 1>& marks) {
    std::uint32_t set = 0;
    for (std::uint32_t l : shuffledLines()) {
        if (set >= kMarkedNickLimit) break;
        if (marks[l] && l != line) {
            setBloodLineNick(line, l, 1);
            ++set;
        }
    }
    const auto addFallbacks = [&](bool throughOldLine) {
        std::uint32_t added = 0;
        for (std::uint32_t l : shuffledLines()) {
            if (added >= kFallbackNickLimit) break;
            if (l == line || !isBloodLineInUse(l) || hasBloodLineNick(line, l)) continue;
            if (throughOldLine && !hasBloodLineNick(oldLine, l)) continue;
            if (!isCompatibleBloodLine(oldLine, l)) continue;
            setBloodLineNick(line, l, 1);
            ++added;
        }
        return added;
    };
    // One marked line gets up to two more from the old line's nicks, so three in all. Only when
    // there is still none does the second pass drop the need for an old nick, and even that finds
    // nothing if no other line in use is compatible.
    if (set < kFallbackNickLimit) set += addFallbacks(true);
    if (set == 0) addFallbacks(false);
}

}  // namespace

bool isCompatibleBloodLine(std::uint32_t oldLine, std::uint32_t line) {
    const std::uint32_t nicks = countNicks(line);
    // The count is of the candidate's nicks, not the old line's: a line with none or with ten or
    // more is refused. In the bias test below, 0 goes with either of the others.
    if (nicks < 1 || nicks > 9) return false;
    const std::uint32_t oldBias = bloodLineSpeedStaminaBias(oldLine);
    const std::uint32_t bias = bloodLineSpeedStaminaBias(line);
    return !((oldBias == 1 && bias == 2) || (oldBias == 2 && bias == 1));
}

std::uint32_t sireBranchScore(std::uint32_t sire) {
    const std::uint32_t number = sireNumber(sire);
    if (!isValidAncestorNumber(number) || !isAncestorNumberUsed(number)) return 0;
    const CountryStrength country = countryStrength();
    // The weight comes from the whole country and serves the branch as well, so that the two
    // strengths are on one scale.
    const std::uint32_t d = feeWeightOf(country);
    // Without any strength in the country no branch holds a share of it.
    const std::uint32_t g = weightedStrength(country.earnings, country.horses, country.fees, d);
    if (g == 0) return 0;

    CountryStrength branch;
    for (std::uint32_t s = 0; s < kSireCount; ++s) {
        if (isSireSlotEmpty(s) || !isSireInJapan(s) || sireNumber(s) != number) continue;
        branch.fees += sireFeeUnits(s);
        branch.earnings += sireProgenyEarnings(s);
    }
    for (std::uint32_t h = 0; h < kMainHorseCount; ++h) {
        if (sireNumber(horseSire(h)) == number) ++branch.horses;
    }
    return mulDiv(weightedStrength(branch.earnings, branch.horses, branch.fees, d), 100, g);
}

std::uint32_t findSireLineFounder() {
    if (firstFreeBloodLine() >= kBloodLineCount) return kNoSire;
    std::uint32_t founder = kNoSire;
    // The founding share is the mark to beat, so a total of 5 fails and 6 is the least that
    // passes. On equal totals the lower slot wins.
    std::uint32_t best = kFoundingShare;
    for (std::uint32_t s = 0; s < kSireCount; ++s) {
        if (!standsAtStud(s) || !isSireInJapan(s) || !headsBranch(s)) continue;
        if (countLinesWithRoot(sireBloodLine(s)) >= kFamilyLineLimit) continue;
        const std::uint32_t sons = countSons(s);
        if (sons <= 2) continue;
        // Three or four sons give no bonus, five give 1 and six or more give 2, so a share of 5
        // with five sons makes 6.
        const std::uint32_t bonus = sons > 4 ? std::min<std::uint32_t>(sons - 4, 2) : 0;
        const std::uint32_t total = sireBranchScore(s) + bonus;
        if (total > best) {
            best = total;
            founder = s;
        }
    }
    return founder;
}

std::uint32_t foundSireLine(std::uint32_t founder) {
    const std::uint32_t line = firstFreeBloodLine();
    if (line >= kBloodLineCount || !isValidSireId(founder)) return kNoBloodLine;
    // The old line is read before the branch moves, because retagBranch gives the founder the new
    // one.
    const std::uint32_t oldLine = sireBloodLine(founder);
    const std::uint32_t number = sireNumber(founder);

    writeLineRecord(line, founder, oldLine);
    std::array<bool, kBloodLineCount + 1> marks{};
    retagBranch(number, oldLine, line, marks);
    setNewLineNicks(oldLine, line, marks);

    // The founder's branch number is given up; he counts as retired meanwhile, so that his
    // sons at stud head branches of their own.
    clearLeavingBranchHeads();
    // The list is emptied before and after, so that the founder is the only head on it now and is
    // no longer on it for a later renumbering.
    addLeavingBranchHead(sireAncestor(founder));
    advanceSireRetiredYears(founder);
    rebranchSireLines();
    // Clears the years outright instead of restoring an earlier count, so the founder must be at
    // stud when he comes in; findSireLineFounder picks no other.
    clearSireRetiredYears(founder);
    clearLeavingBranchHeads();
    return line;
}

}  // namespace qv
