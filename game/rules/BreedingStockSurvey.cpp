/*
 * Goes through the mares and stallions at the turn of the year, decides which of them leave, and
 * gathers the counts and free slots in the new-year work areas. The steps depend on one another
 * through those areas: tallyStallionLines supplies the line counts and surveyBroodmares the
 * bookings that surveyStallions reads. surveyStallions in turn fills the list of leaving branch
 * heads that rebranchSireLines works from. Along the way, ancestor trees are marked and names of
 * notable offspring are flagged as in use.
 */
#include "game/rules/BreedingStockSurvey.h"

#include <algorithm>

#include "breeding/rules/AncestorMarks.h"
#include "engine/Application.h"
#include "engine/Random.h"
#include "game/world/GameState.h"
#include "game/world/NewYearWorkAreas.h"
#include "world/Ancestors.h"
#include "world/Breeders.h"
#include "world/Mares.h"
#include "world/PlayerRecord.h"
#include "world/Sires.h"

namespace qv {

namespace areas = new_year_areas;

namespace {

constexpr std::uint32_t kWatchStallion = 2;
constexpr std::uint32_t kWatchBroodmare = 3;
constexpr std::uint32_t kLeavingHeadCapacity = 363;
constexpr std::uint32_t kFreeSireSlotCapacity = 360;

// Outlives the single calls: surveyStallions empties and refills it, rebranchSireLines reads it
// without clearing it.
std::vector<std::uint16_t> leavingHeads;

// The sum is made in signed arithmetic so that a step of -1 works; the caller has to make sure the
// entry is above zero first.
void raiseAreaShort(NewYearArea area, std::uint32_t i, std::int32_t by) {
    setNewYearAreaShort(area, i, static_cast<std::uint32_t>(static_cast<std::int32_t>(newYearAreaShort(area, i)) + by));
}

void flagNotableOffspringNames(std::uint32_t s) {
    flagUserNameInUse(sireNotableOffspringNameId(s, 0));
    flagUserNameInUse(sireNotableOffspringNameId(s, 1));
}

void forgetRetiredOnWatchList(std::uint32_t kind, bool (*retired)(std::uint32_t)) {
    std::uint16_t ids[16];
    // The ids are copied out before any slot is cleared, so clearing does not disturb the walk.
    // The second loop bound keeps it inside the array of 16.
    const std::uint32_t n = collectWatchListIds(ids, kind);
    for (std::uint32_t i = 0; i < n && i < 16; ++i) {
        if (retired(ids[i])) clearWatchListSlot(watchListSlotOf(ids[i], kind));
    }
}

bool inList(std::uint32_t ancestor, const std::vector<std::uint16_t>& list) {
    return std::find(list.begin(), list.end(), ancestor) != list.end();
}

// The sire, grandsire and great-grandsire of an ancestor.
std::array<std::uint32_t, 3> paternalLine(std::uint32_t ancestor) {
    std::array<std::uint32_t, 3> line{};
    std::uint32_t a = ancestor;
    for (std::uint32_t& p : line) {
        // Once the line runs into an unknown sire, the remaining generations are unknown too. The
        // ancestor itself is not part of the result.
        a = isValidAncestor(a) ? ancestorSireLink(a) : kUnknownAncestor;
        p = a;
    }
    return line;
}

}  // namespace

std::uint32_t sireRegionGroup(std::uint32_t sire) { return breederRegionGroup(sireFarm(sire)); }

// Group 0 is Japan, where the limit is 24; elsewhere it is 19. A stallion of 20 thus leaves abroad
// but not in Japan.
bool leavesStudByAge(std::uint32_t age, std::uint32_t regionGroup) {
    return (regionGroup != 0 && age >= 19) || age >= 24;
}

// Any one of the three results is enough. At 15 that means earnings of 7875, a fee of 300 or 4
// bookings (50 / 15 gives 3, plus 1). The first two bars rise with age, while the bookings needed
// fall.
bool staysAtStudOnResults(std::uint32_t age, std::uint32_t progenyEarnings, std::uint32_t fee, std::uint32_t bookings) {
    if (age < 13) return true;
    return progenyEarnings >= age * age * 35 || fee >= age * 20 || bookings >= 50 / age + 1;
}

// Counts are added to and ages are only ever lowered, so both areas need their starting values
// before this runs. Stallions are counted for Japan only, but the youngest age is kept for every
// region group.
void tallyStallionLines() {
    for (std::uint32_t s = 0; s < kSireCount; ++s) {
        if (!isStallionAtStud(s)) continue;
        const std::uint32_t line = sireBloodLine(s);
        const std::uint32_t g = sireRegionGroup(s);
        if (g == 0) raiseAreaShort(areas::kJapanLineStallionCounts, line, 1);
        const NewYearArea ages = lineMinAgeArea(g);
        setNewYearAreaByte(ages, line, std::min(newYearAreaByte(ages, line), sireAge(s)));
    }
}

std::vector<std::uint16_t> surveyBroodmares() {
    std::vector<std::uint16_t> players;
    std::uint32_t freeSlots = 0;
    for (std::uint32_t m = 0; m < kMareCount; ++m) {
        setNewYearAreaShort(areas::kMareAncestorTable, m, mareAncestor(m));
        const std::uint32_t age = isMareSlotEmpty(m) ? 0 : mareAge(m);
        if (age == kMareRetirementAge) {
            markAncestorTree(mareAncestor(m));
            // The player's retiring mares are only collected, for retireListedMares to retire
            // later. Other farms' mares, and any beyond the list's capacity, retire at once.
            if (isPlayerFarm(mareFarm(m)) && players.size() < kRetiringMareListCapacity) {
                players.push_back(static_cast<std::uint16_t>(m));
            } else {
                pumpOneMessageWhileWorking();
                retireMare(m);
            }
            continue;
        }
        if (age == kMareSlotFreedAge && freeSlots < kFreeMareSlotCapacity) {
            setNewYearAreaShort(areas::kFreeMareSlots, freeSlots++, m);
            continue;
        }
        const std::uint32_t farm = mareFarm(m);
        if (isValidBreederId(farm)) raiseAreaShort(areas::kFarmMareCounts, farm, 1);
        markAncestorTree(mareAncestor(m));
        const std::uint32_t sire = mareMatingSire(m);
        // These bookings are what staysAtStudOnResults later weighs for each stallion.
        if (isValidSireId(sire)) raiseAreaShort(areas::kStudBookings, sire, 1);
    }
    // The end mark follows the last entry, so the area needs room for one more than the capacity.
    setNewYearAreaShort(areas::kFreeMareSlots, freeSlots, kNoMare);
    return players;
}

void retireListedMares(const std::vector<std::uint16_t>& mares) {
    for (std::uint16_t m : mares) retireMare(m);
    // Runs after the retirements because the watch list is cleaned by testing isMareRetired.
    forgetRetiredOnWatchList(kWatchBroodmare, [](std::uint32_t m) { return isMareRetired(m); });
}

StallionSurvey surveyStallions() {
    StallionSurvey out;
    clearLeavingBranchHeads();
    std::uint32_t freeSlots = 0;
    // Slots beyond the capacity are dropped, which also keeps freeSlots a valid place for the end
    // mark.
    auto freeSlot = [&](std::uint32_t s) {
        if (freeSlots < kFreeSireSlotCapacity) setNewYearAreaShort(areas::kFreeSireSlots, freeSlots++, s);
    };
    for (std::uint32_t s = 0; s < kSireCount; ++s) {
        if (isSireSlotEmpty(s)) {
            setNewYearAreaShort(areas::kSireAncestorTable, s, kUnknownAncestor);
            freeSlot(s);
            continue;
        }
        const std::uint32_t g = sireRegionGroup(s);
        setNewYearAreaShort(areas::kSireAncestorTable, s, sireAncestor(s));
        if (isSireRetired(s)) {
            // A slot given up here has neither its ancestor tree marked nor its offspring names
            // flagged, and it is not counted. A more recently retired stallion still gets all
            // three.
            if (sireRetiredYears(s) >= kRetiredStallionYears) {
                freeSlot(s);
                continue;
            }
            pumpOneMessageWhileWorking();
            flagNotableOffspringNames(s);
            advanceSireRetiredYears(s);
            markAncestorTree(sireAncestor(s));
            ++out.slotCounts[g];
            continue;
        }
        flagNotableOffspringNames(s);
        markAncestorTree(sireAncestor(s));
        // Counted before the decision to leave, so a stallion retiring this year still counts as
        // holding a slot.
        ++out.slotCounts[g];
        const std::uint32_t age = sireAge(s);
        const std::uint32_t line = sireBloodLine(s);
        if (!leavesStudByAge(age, g)) {
            bool stays = staysAtStudOnResults(age, sireProgenyEarnings(s), sireFee(s),
                                              newYearAreaShort(areas::kStudBookings, s));
            // Poor results never take a Japanese line below three stallions.
            if (!stays && g == 0 && newYearAreaShort(areas::kJapanLineStallionCounts, line) < 3) stays = true;
            if (stays) {
                if (g == 0) {
                    // Only stallions that stay reach this, so the lowest fee of a line ignores
                    // those leaving.
                    setNewYearAreaWord(areas::kLineMinStudFee, line,
                                       std::min(newYearAreaWord(areas::kLineMinStudFee, line), sireFee(s)));
                }
                continue;
            }
        }
        if (g == 0) {
            out.retiredInJapan.push_back(static_cast<std::uint16_t>(s));
            if (newYearAreaShort(areas::kJapanLineStallionCounts, line) > 0) {
                raiseAreaShort(areas::kJapanLineStallionCounts, line, -1);
            }
        }
        advanceSireRetiredYears(s);
        const std::uint32_t a = sireAncestor(s);
        // A numbered ancestor whose own sire carries no valid number is the head of a branch, and
        // its departure leaves the descendants to be renumbered.
        if (isValidAncestorNumber(ancestorNumber(a)) && !isValidAncestorNumber(ancestorNumber(ancestorSireLink(a)))) {
            addLeavingBranchHead(a);
        }
    }
    setNewYearAreaShort(areas::kFreeSireSlots, freeSlots, kNoSire);
    out.freeSlots = freeSlots;
    return out;
}

void clearLeavingBranchHeads() { leavingHeads.clear(); }

// An invalid ancestor, or one beyond the capacity, is ignored without notice.
void addLeavingBranchHead(std::uint32_t ancestor) {
    if (leavingHeads.size() < kLeavingHeadCapacity && isValidAncestor(ancestor)) {
        leavingHeads.push_back(static_cast<std::uint16_t>(ancestor));
    }
}

const std::vector<std::uint16_t>& leavingBranchHeads() { return leavingHeads; }

// Stallions at stud in a leaving head's branch found new branches, the old numbers are released,
// and the remaining ancestors with an old number are then moved over.
void rebranchSireLines() {
    if (leavingHeads.empty()) return;
    std::vector<std::uint16_t> kept;  // numbered branches that stay at stud
    for (std::uint32_t s = 0; s < kSireCount; ++s) {
        if (!isStallionAtStud(s)) continue;
        const std::uint32_t a = sireAncestor(s);
        if (isValidAncestorNumber(ancestorNumber(a)) && !inList(a, leavingHeads)) {
            kept.push_back(static_cast<std::uint16_t>(a));
        }
    }
    std::vector<std::uint16_t> rebranched;
    for (std::uint16_t head : leavingHeads) {
        const std::uint32_t n = ancestorNumber(head);
        for (std::uint32_t s = 0; s < kSireCount; ++s) {
            if (!isStallionAtStud(s)) continue;
            const std::uint32_t e = sireAncestor(s);
            if (!isValidAncestor(e) || ancestorNumber(e) != n || inList(e, leavingHeads)) continue;
            const auto line = paternalLine(e);
            // A stallion with a kept sire, grandsire or great-grandsire founds no branch of his
            // own. He is in the kept list himself, but paternalLine leaves him out, so he does not
            // block himself.
            if (std::any_of(line.begin(), line.end(), [&](std::uint32_t p) { return inList(p, kept); })) continue;
            setAncestorNumber(e, firstFreeAncestorNumber());
            rebranched.push_back(static_cast<std::uint16_t>(e));
        }
    }
    // The old numbers are released only after the new ones are handed out; otherwise a new branch
    // could receive a number that old descendants still carry.
    std::vector<std::uint32_t> oldNumbers;
    for (std::uint16_t head : leavingHeads) {
        oldNumbers.push_back(ancestorNumber(head));
        setAncestorNumberUsed(ancestorNumber(head), 0);
    }
    for (std::uint32_t a = 0; a < kAncestorCount; ++a) {
        if (isUnnamedAncestor(a) || inList(a, rebranched)) continue;
        const std::uint32_t n = ancestorNumber(a);
        if (!isValidAncestorNumber(n) || std::find(oldNumbers.begin(), oldNumbers.end(), n) == oldNumbers.end())
            continue;
        std::uint32_t number = 0;
        // The nearest generation is tried first. If only the grandsire was rebranched and now has
        // 12, this ancestor takes 12; with nobody rebranched within three generations it falls to
        // 0.
        for (std::uint32_t p : paternalLine(a)) {
            if (inList(p, rebranched)) {
                number = ancestorNumber(p);
                break;
            }
        }
        setAncestorNumber(a, number);
    }
}

// Returns the son at stud with the highest fee, or kNoSire if there is none. An unknown ancestor
// is ruled out, so stallions of unknown descent do not pass as sons.
std::uint32_t successorSon(std::uint32_t sire) {
    const std::uint32_t own = sireAncestor(sire);
    std::uint32_t best = kNoSire;
    for (std::uint32_t s = 0; s < kSireCount; ++s) {
        if (!isStallionAtStud(s) || !isValidAncestor(own) || ancestorSireLink(sireAncestor(s)) != own) continue;
        if (best == kNoSire || sireFeeUnits(s) > sireFeeUnits(best) ||
            (sireFeeUnits(s) == sireFeeUnits(best) && chancePercent(50))) {
            best = s;
        }
    }
    return best;
}

void forgetRetiredStallionsOnWatchList() {
    // Only stallions already marked as retired are removed, so this belongs after surveyStallions.
    forgetRetiredOnWatchList(kWatchStallion, [](std::uint32_t s) { return isSireRetired(s); });
}

}  // namespace qv
