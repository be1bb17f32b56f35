/*
 * Turns retired racehorses into broodmares and stallions and works out their farms, prices and
 * pedigree records. Free record slots and free ancestor records come from lists in the new-year
 * work areas, and one NewStockCursor, started by startNewStock, moves along them through all the
 * creating steps. For stallions the Japanese step comes first, then the imports that fill its
 * shortfall, then the foreign step, which also empties the slots left over and so must be the last
 * to take any. Imports stay without a farm until a buyer or one of the two placing functions at
 * the end gives them one.
 */
#include "game/rules/NewBreedingStock.h"

#include <algorithm>

#include "breeding/rules/AncestorMarks.h"
#include "breeding/rules/StudValues.h"
#include "engine/Application.h"
#include "engine/MergeSorter.h"
#include "engine/Random.h"
#include "game/world/GameState.h"
#include "game/world/NewYearWorkAreas.h"
#include "world/Ancestors.h"
#include "world/BaseHorses.h"
#include "world/Breeders.h"
#include "world/Finders.h"
#include "world/HorseRecords.h"
#include "world/Mares.h"
#include "world/Owners.h"
#include "world/Sires.h"

namespace qv {

namespace areas = new_year_areas;

namespace {

// Value of the main win field for a mare without such a win; importBroodmares tests for it.
constexpr std::uint16_t kNoRaceName = 0xFFFF;

// Sort sizes and intakes of the female groups by Japan or abroad and age 4-7.
constexpr std::uint32_t kMareSortSizes[2][4] = {{121, 143, 70, 41}, {18, 42, 20, 20}};
// First index 0 is Japan and 1 abroad, second is age - 4. Each intake is smaller than the matching
// sort size, so the horse just after a full intake is still in sorted order.
constexpr std::uint32_t kMareIntakes[2][4] = {{30, 35, 20, 10}, {10, 11, 6, 3}};
constexpr std::uint32_t kMaxImportedMares = 8;

// The Japanese stud farms by farm region, two entries each (50 none).
constexpr std::uint32_t kStudFarms[8][2] = {{15, 15}, {28, 29}, {50, 50}, {50, 50}, {19, 19}, {2, 2}, {50, 50}, {5, 5}};
constexpr std::uint32_t kMaxJapanImports = 19;

// These three lists end at the first invalid id, which the room checks and the loops below rely
// on.
std::uint32_t freeAncestor(std::uint32_t i) { return newYearAreaShort(areas::kFreeAncestors, i); }
std::uint32_t freeMareSlot(std::uint32_t i) { return newYearAreaShort(areas::kFreeMareSlots, i); }
std::uint32_t freeSireSlot(std::uint32_t i) { return newYearAreaShort(areas::kFreeSireSlots, i); }

// Mares may use only the first kMareAncestorShare entries of the ancestor list, even when more are
// free. Stallions follow a position of their own, limited by the end of the list.
bool hasMareRoom(const NewStockCursor& c) {
    return isValidMareId(freeMareSlot(c.nextMareSlot)) && c.nextMareAncestor < kMareAncestorShare &&
           c.nextMareAncestor < c.freeAncestorCount;
}
bool hasSireRoom(const NewStockCursor& c) {
    return isValidSireId(freeSireSlot(c.nextSireSlot)) && c.nextSireAncestor < c.freeAncestorCount;
}

// Parents are linked through work-area tables from sire or mare id to ancestor record; a parent
// without a valid id becomes the unknown ancestor.
std::uint32_t sireLinkOf(std::uint32_t horse) {
    const std::uint32_t sire = horseSire(horse);
    return isValidSireId(sire) ? newYearAreaShort(areas::kSireAncestorTable, sire) : kUnknownAncestor;
}
std::uint32_t damLinkOf(std::uint32_t horse) {
    const std::uint32_t dam = horseDam(horse);
    return isValidMareId(dam) ? newYearAreaShort(areas::kMareAncestorTable, dam) : kUnknownAncestor;
}

// A fresh pedigree record for a horse going to stud; returns the sire link.
std::uint32_t writeStudAncestor(std::uint32_t horse, std::uint32_t ancestor) {
    const std::uint32_t sireLink = sireLinkOf(horse);
    initAncestor(ancestor);
    setAncestorNameId(ancestor, 0, horseNameId(horse, 0));
    setAncestorNameId(ancestor, 1, horseNameId(horse, 1));
    setAncestorSireLink(ancestor, sireLink);
    setAncestorDamLink(ancestor, damLinkOf(horse));
    // The blood line follows the sire alone; the dam contributes only her link.
    setAncestorBloodLine(ancestor, ancestorBloodLine(sireLink));
    return sireLink;
}

std::uint32_t buildOf(std::uint32_t horse) {
    return studBuild(horseSpeed(horse), horseStamina(horse));
}
std::uint32_t bodySizeOf(std::uint32_t horse) {
    return studBodySize(horseIdealBodyWeight(horse));
}
// Only the part of the cap above 100 counts, rounded down: a cap of 140 gives 4 with divisor 10
// and 2 with divisor 20.
std::uint32_t capBonus(std::uint32_t horse, std::uint32_t divisor) {
    const std::uint32_t cap = horseVitalityCap(horse);
    return (cap > 100 ? cap - 100 : 0) / divisor;
}
// Group 0 is Japan, 1 the USA, 2 elsewhere. The byte is the youngest age noted for the line there,
// and 255 means the region has no such line.
std::uint32_t lineMinAge(std::uint32_t group, std::uint32_t line) {
    return newYearAreaByte(lineMinAgeArea(group), line);
}
std::uint32_t japanLineCount(std::uint32_t line) { return newYearAreaShort(areas::kJapanLineStallionCounts, line); }

// --- Broodmares -------------------------------------------------------------------------------

// Returns true when the fallback farm was used.
bool writeBroodmare(std::uint32_t horse, std::uint32_t mare, std::uint32_t ancestor, std::uint32_t fallback,
                    bool imported, const RetiringCareers& careers) {
    // An import reuses the mare's own pedigree record; the base record she had goes with the
    // Japanese horse she was made from.
    if (imported) ancestor = mareAncestor(mare);
    const std::uint32_t sireLink = writeStudAncestor(horse, ancestor);
    // Keyed by the mare's slot, since the new record no longer leads back to the racehorse's
    // owner.
    setNewYearAreaShort(areas::kFormerOwners, mare, horseOwner(horse));
    if (!imported) {
        // The old base index has to be read before initMareRecord resets the record that holds it.
        const std::uint32_t old = mareBaseIndex(mare);
        if (isValidBaseHorse(old)) initBaseHorse(old);
    }
    initMareRecord(mare);
    setMareBaseIndex(mare, horseBaseIndex(horse));
    const CareerSummary career = careers.summary(horse);
    setMareMainWinNameId(mare, career.mainWins[0]);
    setMareAncestor(mare, ancestor);
    bool usedFallback = false;
    std::uint32_t farm = kNoBreeder;
    // An import keeps kNoBreeder here, which marks her as still to be bought or placed.
    if (!imported) {
        farm = newBroodmareFarm(horse);
        if (!isValidBreederId(farm)) {
            farm = fallback;
            usedFallback = true;
        }
    }
    setMareFarm(mare, farm);
    setMarePrice(mare, newBroodmarePrice(horse, career.totalG1(), career.wins));
    setMareBuild(mare, buildOf(horse));
    setMareBodySize(mare, bodySizeOf(horse));
    setMareCountry(mare, breederCountryCode(horseBreeder(horse)));
    // Starts and wins are held at 255 at most.
    setMareStarts(mare, std::min<std::uint32_t>(career.starts, 255));
    setMareWins(mare, std::min<std::uint32_t>(career.wins, 255));
    // The last argument tells the shared routine whether a mare (true) or a stallion (false) is
    // being made.
    applyStudBreedingValues(horseBaseIndex(horse), ancestorBloodLine(sireLink), ancestorBloodLine(damLinkOf(horse)), true);
    return usedFallback;
}

// Notes that promoteRetiredMares leaves for importBroodmares, which swaps some of the newest
// Japanese mares for foreign horses.
struct MarePromotion {
    // The last two Japanese mares of each age group and the horses they were made from.
    std::array<std::array<std::uint32_t, 2>, 4> lastMares{};
    // Kept in step with lastMares, so that the replaced horse can lose her stud flag.
    std::array<std::array<std::uint32_t, 2>, 4> lastHorses{};
    // The next horse of each foreign sorted group after the intake, by USA/Europe and age.
    std::array<std::array<std::uint32_t, 4>, 2> nextForeign{};
};

// Goes through Japan, the USA and Europe, and in each through the ages 4 to 7. When slots or
// ancestor records run out, the remaining groups get nothing, so the order of the groups is also
// their priority.
void promoteRetiredMares(NewStockCursor& cursor, NewBroodmares& out, MarePromotion& notes,
                         const RetiringCareers& careers) {
    for (auto& a : notes.lastMares) a.fill(kNoMare);
    for (auto& a : notes.lastHorses) a.fill(kNoHorse);
    for (auto& a : notes.nextForeign) a.fill(kNoHorse);
    RetirementGroups groups;
    groupRetiredHorses(groups);
    for (std::uint32_t g = 0; g < 3; ++g) {
        // The farms are ordered by their mare counts before this intake; new mares are counted
        // only in finishNewBroodmares.
        const std::vector<std::uint16_t> farms = listBreedingFarms(g, false);
        std::size_t farmAt = 0;
        const std::uint32_t table = g == 0 ? 0 : 1;
        for (std::uint32_t age = 4; age <= 7; ++age) {
            pumpOneMessageWhileWorking();
            std::uint16_t* ids = groups.group(g, 1, age);
            // Only the first n horses of a group are shuffled, sorted and considered. Of 200
            // Japanese four-year-olds, 121 compete for 30 places.
            const std::uint32_t n = std::min(kMareSortSizes[table][age - 4], groups.size(g, 1, age));
            // Shuffling first keeps horses with equal keys from always standing in the order of
            // the group list.
            if (n > 0) shuffleIds16(ids, n, n);
            sortByHorseKeys(ids, n, false);
            const std::uint32_t m = std::min(kMareIntakes[table][age - 4], n);
            std::uint32_t taken = 0;
            for (; taken < m && hasMareRoom(cursor); ++taken) {
                const std::uint32_t horse = ids[taken];
                const std::uint32_t mare = freeMareSlot(cursor.nextMareSlot);
                const std::uint32_t fallback = farms.empty() ? kNoBreeder : farms[farmAt];
                if (writeBroodmare(horse, mare, freeAncestor(cursor.nextMareAncestor), fallback, false, careers) &&
                    !farms.empty()) {
                    // The turn passes to the next farm only when this one received a mare, so
                    // mares with a farm of their own do not use up a turn.
                    farmAt = (farmAt + 1) % farms.size();
                }
                setHorseAtStud(horse, 1);
                if (g == 0) {
                    if (isPlayerFarm(mareFarm(mare))) out.players.push_back(static_cast<std::uint16_t>(mare));
                    auto& last = notes.lastMares[age - 4];
                    auto& lastHorse = notes.lastHorses[age - 4];
                    // A sliding pair: index 1 is the newest mare, index 0 the one before her.
                    last = {last[1], mare};
                    lastHorse = {lastHorse[1], horse};
                }
                ++cursor.nextMareSlot;
                ++cursor.nextMareAncestor;
            }
            // The best horse the intake left behind. If the whole group was taken, the note stays
            // kNoHorse and no import follows from it.
            if (g != 0 && taken < groups.size(g, 1, age)) notes.nextForeign[g - 1][age - 4] = ids[taken];
        }
    }
}

// Each import overwrites a mare made moments ago, so it needs no further slot or ancestor record
// and does not move the cursor.
void importBroodmares(const MarePromotion& notes, NewBroodmares& out, const RetiringCareers& careers) {
    for (std::uint32_t ageGroup = 0; ageGroup < 4; ++ageGroup) {
        for (std::uint32_t j = 0; j < 2; ++j) {
            // The last mare goes to the USA, the one before her to Europe.
            const std::uint32_t mare = notes.lastMares[ageGroup][1 - j];
            const std::uint32_t japanese = notes.lastHorses[ageGroup][1 - j];
            const std::uint32_t foreign = notes.nextForeign[j][ageGroup];
            if (!isValidMareId(mare) || !isValidHorseId(foreign) || out.imports.size() >= kMaxImportedMares) continue;
            // Mares at the player's farm and mares with a main win are not given up.
            if (isPlayerFarm(mareFarm(mare)) || mareMainWinNameId(mare) != kNoRaceName) continue;
            // The ancestor argument of 0 is a filler: for an import writeBroodmare takes the
            // mare's existing record.
            writeBroodmare(foreign, mare, 0, kNoBreeder, true, careers);
            // Her slot now belongs to the foreign horse, so the Japanese one no longer counts as
            // being at stud.
            clearHorseAtStud(japanese);
            setHorseAtStud(foreign, 1);
            out.imports.push_back(static_cast<std::uint16_t>(mare));
        }
    }
}

// Runs after the imports because they rewrite pedigree records; marking the trees earlier would
// mark parents of horses that have been replaced.
void finishNewBroodmares() {
    for (std::uint32_t i = 0;; ++i) {
        const std::uint32_t mare = freeMareSlot(i);
        if (!isValidMareId(mare)) break;
        const std::uint32_t a = mareAncestor(mare);
        const std::uint32_t number = ancestorNumber(ancestorSireLink(a));
        // A mare takes over her sire's number if it is valid. Unlike a stallion, she is not given
        // a new one.
        if (isValidAncestorNumber(number)) setAncestorNumber(a, number);
        markAncestorTree(a);
        // Imports have no farm yet and are passed over by countFarmMare;
        // placeUnboughtBroodmareImports counts the ones it places.
        countFarmMare(mareFarm(mare));
    }
}

// --- Stallions --------------------------------------------------------------------------------

void writeStallion(std::uint32_t horse, std::uint32_t sire, std::uint32_t ancestor, const CareerSummary& career,
                   bool noFarm) {
    const std::uint32_t sireLink = writeStudAncestor(horse, ancestor);
    const std::uint32_t number = ancestorNumber(sireLink);
    // A stallion whose sire has no valid number starts with the first free one.
    setAncestorNumber(ancestor, isValidAncestorNumber(number) ? number : firstFreeAncestorNumber());
    setNewYearAreaShort(areas::kFormerOwners, sire, horseOwner(horse));
    // Read before resetSireRecord, which would lose the index of the base record to be freed.
    const std::uint32_t old = sireBaseHorse(sire);
    if (isValidBaseHorse(old)) initBaseHorse(old);
    resetSireRecord(sire);
    setSireBaseHorse(sire, horseBaseIndex(horse));
    for (std::uint32_t i = 0; i < 4; ++i) setSireMainWin(sire, i, career.mainWins[i]);
    setSireAncestor(sire, ancestor);
    setSireFarm(sire, noFarm ? kNoBreeder : newStallionFarm(horse));
    setSireFee(sire, newStallionFee(horse, career));
    setSireBuild(sire, buildOf(horse));
    setSireBodySize(sire, bodySizeOf(horse));
    setSireOriginCountry(sire, breederCountryCode(horseBreeder(horse)));
    setSireStarts(sire, std::min<std::uint32_t>(career.starts, 255));
    setSireWins(sire, std::min<std::uint32_t>(career.wins, 255));
    applyStudBreedingValues(horseBaseIndex(horse), ancestorBloodLine(sireLink), ancestorBloodLine(damLinkOf(horse)), false);
    // No later step rewrites a new stallion's pedigree, so his tree can be marked at once.
    markAncestorTree(ancestor);
}

// Builds the first `wanted` horses of a list into the next free stallion slots.
std::vector<std::uint16_t> makeStallions(const std::vector<std::uint16_t>& horses, std::uint32_t wanted, bool noFarm,
                                         NewStockCursor& cursor, const RetiringCareers& careers) {
    std::vector<std::uint16_t> made;
    // Room is checked before either cursor moves, so a slot and an ancestor record are used up
    // together or not at all.
    for (std::uint32_t i = 0; i < wanted && i < horses.size() && hasSireRoom(cursor); ++i) {
        const std::uint32_t slot = freeSireSlot(cursor.nextSireSlot++);
        writeStallion(horses[i], slot, freeAncestor(cursor.nextSireAncestor++), careers.summary(horses[i]), noFarm);
        setHorseAtStud(horses[i], 1);
        made.push_back(static_cast<std::uint16_t>(slot));
    }
    return made;
}

void sortDescendingByKeys(std::vector<std::uint16_t>& ids) {
    sortByHorseKeys(ids.data(), static_cast<std::uint32_t>(ids.size()), false);
}

// Scores by stud fee. A stallion of 15 or more gets the lowest score, 0, and so does one whose age
// equals the youngest noted for his line in his region.
std::uint32_t foreignStallionScore(std::uint32_t sire) {
    const std::uint32_t age = sireAge(sire);
    const std::uint32_t group = isSireInUsa(sire) ? 1 : 2;
    if (age >= 15 || age == lineMinAge(group, sireBloodLine(sire))) return 0;
    return sireFeeUnits(sire);
}

std::uint32_t pickForeignStallionForJapan() {
    constexpr FindFlags kUsaFarms = 1u << 30;
    constexpr FindFlags kEuropeFarms = 1u << 29;
    findSires(kUsaFarms | kEuropeFarms | kKeepBestPick, foreignStallionScore, nullptr);
    // The search returns its pick through this shared variable. Clearing his farm puts him in the
    // same state as a newly made import.
    const std::uint32_t best = lastFoundSire;
    if (isValidSireId(best)) setSireFarm(best, kNoBreeder);
    return best;
}

}  // namespace

// --- Figures ----------------------------------------------------------------------------------

std::uint32_t newBroodmareIntake(std::uint32_t regionGroup, std::uint32_t age) {
    // Also keeps age - 4 inside the table: other groups or ages give 0.
    if (regionGroup > 2 || age < 4 || age > 7) return 0;
    return kMareIntakes[regionGroup == 0 ? 0 : 1][age - 4];
}

std::uint32_t newBroodmarePrice(std::uint32_t horse, std::uint32_t g1Wins, std::uint32_t wins) {
    // With class earnings of 50000, 2 GI wins and 6 wins, a main horse costs (10 + 8 + 2 + 1) *
    // 500 = 10500. For an abroad horse earnings play no part: (4 + 6 + 4) * 500 = 7000.
    std::uint32_t price = isMainHorseId(horse)
                              ? (horseEffectiveClassEarnings(horse) / 5000 + 4 * g1Wins + wins / 3 + 1) * 500
                              : (2 * g1Wins + wins + 4) * 500;
    // Above 30000 the career no longer counts and only the vitality cap adds to the price: a cap
    // of 140 gives 32000, a cap of 100 or less exactly 30000.
    if (price > 30000) price = 30000 + capBonus(horse, 10) * 500;
    return std::min<std::uint32_t>(price, 63500);
}

std::uint32_t newStallionFee(std::uint32_t horse, const CareerSummary& c) {
    // A main horse with one win in each GI count, earnings of 50000 and no cap bonus has 2 + 4 + 5
    // + 6 = 17 units, a fee of 850. The limit of 6350 is reached at 127 units.
    const std::uint32_t units =
        isMainHorseId(horse)
            ? 2 * c.g1Wins[0] + 4 * c.g1Wins[1] + horseEffectiveClassEarnings(horse) / 10000 + 6 + capBonus(horse, 20)
            : c.wins / 2 + 4 * (c.g1Wins[0] + c.g1Wins[1]) + 10 + capBonus(horse, 20);
    return std::min<std::uint32_t>(units * 50, 6350);
}

// Tries the player's farm for player and club horses, then the owner's own farm, then the rest
// farm.
std::uint32_t newBroodmareFarm(std::uint32_t horse) {
    const std::uint32_t owner = horseOwner(horse);
    if (owner == kClubOwner || owner == kPlayerOwner) return kPlayerFarm;
    const std::uint32_t own = ownerFarm(owner);
    if (isValidBreederId(own) && breederKind(own) <= 1) return own;
    const std::uint32_t rest = horseRestFarm(horse);
    // A rest at the player's farm does not bring another owner's mare there: the result is no
    // farm, and writeBroodmare uses its fallback.
    return isPlayerFarm(rest) || !isValidBreederId(rest) ? kNoBreeder : rest;
}

namespace {

// An unknown region is replaced by a random one. If the entry drawn is no valid farm, region and
// entry are drawn again until one is, so the result is always a valid farm.
std::uint32_t studFarmOfRegion(std::uint32_t region) {
    if (region > 7) region = randomBelow(8);
    std::uint32_t farm = kStudFarms[region][randomBelow(2)];
    while (!isValidBreederId(farm)) farm = kStudFarms[randomBelow(8)][randomBelow(2)];
    return farm;
}

}  // namespace

std::uint32_t newStallionFarm(std::uint32_t horse) {
    // An abroad horse goes back to the farm that bred him.
    if (!isMainHorseId(horse)) return horseBreeder(horse);
    const std::uint32_t owner = horseOwner(horse);
    if (owner == kPlayerOwner || owner == kClubOwner) return kPlayerFarm;
    if (owner == 1 || owner == 2 || owner == 23) return 2;
    return studFarmOfRegion(breederRegion(horseRestFarm(horse)));
}

// Starts from the region of the farm he stands at, so it must be called before that farm is
// changed.
std::uint32_t releasedStallionFarm(std::uint32_t sire) { return studFarmOfRegion(breederRegion(sireFarm(sire))); }

// Falls by one for each ten stallions: 100 gives 9, 129 and 130 both give 6, 150 gives 4, and from
// 190 on none are wanted.
std::uint32_t wantedJapaneseStallions(std::uint32_t a) {
    if (a < 130) return (130 - a) / 10 + 6;
    const std::uint32_t less = (a - 130) / 10;
    return less < 6 ? 6 - less : 0;
}

// The same slope around 55: 35 gives 4, 55 gives 2, 65 gives 1 and 75 or more gives 0.
std::uint32_t wantedForeignStallions(std::uint32_t len) {
    if (len < 55) return (55 - len) / 10 + 2;
    const std::uint32_t less = (len - 55) / 10;
    return less < 2 ? 2 - less : 0;
}

// Some requires that no more than limit remain after the release. With 25 held and a limit of 20,
// marking 5 is enough and marking 4 is TooFew; so is marking none, or having none to mark.
ReleaseCheck releaseCheck(std::uint32_t count, std::uint32_t marked, std::uint32_t limit) {
    if (marked == count && count > 0) return ReleaseCheck::All;
    if (marked > 0 && marked < count && count - marked <= limit) return ReleaseCheck::Some;
    return ReleaseCheck::TooFew;
}

std::uint32_t releasedMareValue(std::uint32_t mare) {
    const std::int64_t price = marePrice(mare);
    // Signed arithmetic is needed because the age term turns negative after 14. A price of 1000
    // gives 2000 at age 4, 1000 at 14 and 0 at 24; older mares would fall below zero and are held
    // at 0.
    const std::int64_t value = price + price * (14 - static_cast<std::int64_t>(mareAge(mare))) / 10;
    return static_cast<std::uint32_t>(std::max<std::int64_t>(value, 0));
}

std::uint32_t releasedStallionValue(std::uint32_t sire) {
    const std::uint32_t age = sireAge(sire);
    // Worth falls to nothing at age 30: 10 fee units at age 10 give 10 * 20 * 300 = 60000.
    return sireFeeUnits(sire) * (age < 30 ? 30 - age : 0) * 300;
}

std::uint32_t importedBroodmarePrice(std::uint32_t mare) {
    const std::uint32_t price = marePrice(mare);
    // The three marks raise the price by a share of itself: 6000 with marks adding up to 150
    // becomes 9000. Multiplying before dividing keeps that share from being rounded to whole
    // prices.
    return price + price * (mareAbility(mare) + mareSpeed(mare) + mareStamina(mare)) / 300;
}

std::uint32_t importedStallionPrice(std::uint32_t sire) {
    const std::uint32_t age = sireAge(sire);
    // Here age is an addition of its own: 10 units at age 10 cost 100000 + 60000, and from 30 on
    // only the fee part is left.
    return sireFeeUnits(sire) * 10000 + (age < 30 ? 30 - age : 0) * 3000;
}

// --- Farms ------------------------------------------------------------------------------------

namespace {
// The items sorted are farm ids; the comparison looks up their mare counts instead of comparing
// the ids.
int compareFarmMareCounts(std::uint32_t, std::uint32_t left, std::uint32_t right) {
    return compareUnsigned(1, newYearAreaShort(areas::kFarmMareCounts, left),
                           newYearAreaShort(areas::kFarmMareCounts, right));
}
}  // namespace

// Leaves out the player's farm and kinds above 1. Large farms come in random order, the full list
// ordered by mare count for the fallback turns in promoteRetiredMares.
std::vector<std::uint16_t> listBreedingFarms(std::uint32_t regionGroup, bool largeFarms) {
    std::vector<std::uint16_t> farms;
    for (std::uint32_t f = 0; f < kBreederCount; ++f) {
        if (isPlayerFarm(f) || breederRegionGroup(f) != regionGroup || breederKind(f) > 1) continue;
        if (largeFarms && breederSizeClass(f) < 2) continue;
        farms.push_back(static_cast<std::uint16_t>(f));
    }
    const auto n = static_cast<std::uint32_t>(farms.size());
    if (largeFarms) {
        if (n > 0) shuffleIds16(farms.data(), n, n);
    } else if (n > 1) {
        mergeSortK16P16P16(0, n, compareFarmMareCounts, farms.data(), nullptr, nullptr);
    }
    return farms;
}

void countFarmMare(std::uint32_t farm) {
    if (isValidBreederId(farm)) {
        setNewYearAreaShort(areas::kFarmMareCounts, farm, newYearAreaShort(areas::kFarmMareCounts, farm) + 1);
    }
}

// --- The steps --------------------------------------------------------------------------------

NewStockCursor startNewStock() {
    NewStockCursor cursor;
    // Counts up to the first invalid entry, with the table size as a stop for a completely full
    // list. Both room checks depend on this count.
    while (cursor.freeAncestorCount < kAncestorCount && isValidAncestor(freeAncestor(cursor.freeAncestorCount))) {
        ++cursor.freeAncestorCount;
    }
    return cursor;
}

// The three calls depend on their order: the notes of the first drive the imports, and the last
// needs the final pedigrees.
NewBroodmares createBroodmaresFromRetired(NewStockCursor& cursor, const RetiringCareers& careers) {
    NewBroodmares out;
    MarePromotion notes;
    promoteRetiredMares(cursor, out, notes, careers);
    importBroodmares(notes, out, careers);
    finishNewBroodmares();
    return out;
}

JapaneseStallions createJapaneseStallions(std::uint32_t occupied, RetirementGroups& groups, NewStockCursor& cursor,
                                          const RetiringCareers& careers) {
    JapaneseStallions out;
    out.wanted = wantedJapaneseStallions(occupied);
    // Wanted and candidates are then both 0, which makes importStallionsForJapan return at once
    // too.
    if (out.wanted == 0) return out;
    std::vector<std::uint16_t> candidates;
    for (std::uint32_t age = 4; age <= 7; ++age) {
        const std::uint16_t* ids = groups.group(0, 0, age);
        for (std::uint32_t i = 0; i < groups.size(0, 0, age); ++i) {
            const std::uint32_t h = ids[i];
            if (!isG2PlusWinner(h)) continue;
            pumpOneMessageWhileWorking();
            const CareerSummary c = careers.summary(h);
            const std::uint32_t g = c.totalG1();
            // A horse needs a GI win or an unbeaten career of at least five starts.
            if (!(g > 0 || (c.wins == c.starts && c.starts > 4))) continue;
            const std::uint32_t line = horseBloodLine(h);
            const std::uint32_t youngest = lineMinAge(0, line);
            // One reason is enough: fewer than seven stallions of the line in Japan, none there
            // younger than 10, or a fee that reaches the line's minimum.
            if (!(japanLineCount(line) < 7 || youngest > 9 ||
                  newStallionFee(h, c) >= newYearAreaWord(areas::kLineMinStudFee, line))) {
                continue;
            }
            candidates.push_back(static_cast<std::uint16_t>(h));
            // GI wins sit above bit 24 and weigh most. Being the player's horse is worth 65536 of
            // earnings, so among equals in GI wins a rival who earned more than that extra still
            // ranks first.
            setHorseKey(h, (g << 24) + (isPlayersHorse(h) ? 65536 : 0) + horseEffectiveClassEarnings(h));
        }
    }
    out.candidates = static_cast<std::uint32_t>(candidates.size());
    // When there are places for all, the order does not matter and the candidates stay in order of
    // age.
    if (out.candidates > out.wanted) sortDescendingByKeys(candidates);
    out.made = makeStallions(candidates, out.wanted, false, cursor, careers);
    return out;
}

std::vector<std::uint16_t> importStallionsForJapan(const JapaneseStallions& japan, RetirementGroups& groups,
                                                   NewStockCursor& cursor, const RetiringCareers& careers) {
    std::vector<std::uint16_t> imports;
    if (japan.candidates >= japan.wanted) return imports;
    // At least 1 and at most the shortfall: with 9 wanted and 5 candidates, 1 to 4. Being at least
    // 1, n can be lowered once below without wrapping.
    std::uint32_t n = std::min<std::uint32_t>(randomBelow(japan.wanted - japan.candidates) + 1, kMaxJapanImports);
    // Half the time one import is a stallion already at stud abroad; he needs no free slot.
    if (chancePercent(50)) {
        const std::uint32_t existing = pickForeignStallionForJapan();
        if (isValidSireId(existing)) {
            imports.push_back(static_cast<std::uint16_t>(existing));
            --n;
        }
    }
    std::vector<std::uint16_t> winners;
    for (std::uint32_t g = 1; g <= 2; ++g) {
        for (std::uint32_t age = 4; age <= 7; ++age) {
            const std::uint16_t* ids = groups.group(g, 0, age);
            for (std::uint32_t i = 0; i < groups.size(g, 0, age); ++i) {
                const std::uint32_t h = ids[i];
                if (!isG1Winner(h) || !careers.wonStudImportRace(h)) continue;
                const std::uint32_t count = japanLineCount(horseBloodLine(h));
                // The rarer the line in Japan, the wider the draw: a count of 10 draws from 1-352,
                // a count of 360 or more only from 1-2. A common line can still win, but rarely.
                setHorseKey(h, randomBelow((count < 360 ? 360 - count : 0) + 2) + 1);
                winners.push_back(static_cast<std::uint16_t>(h));
            }
        }
    }
    if (winners.size() > 1) sortDescendingByKeys(winners);
    // These horses are now flagged as at stud, which keeps createForeignStallions from using them
    // a second time.
    for (std::uint16_t slot : makeStallions(winners, n, true, cursor, careers)) imports.push_back(slot);
    return imports;
}

void createForeignStallions(std::array<std::uint32_t, 3>& slotCounts, RetirementGroups& groups, NewStockCursor& cursor,
                            const RetiringCareers& careers) {
    // The blood lines with an abroad racehorse in training: USA, elsewhere.
    std::array<std::array<bool, 64>, 2> inTraining{};
    for (std::uint32_t h = kMainHorseCount; h < kMainHorseCount + kAbroadHorseCount; ++h) {
        if (isHorseRetired(h) != 0 || isHorseAtStud(h) != 0) continue;
        // Lines of 63 and above share the last entry, and the lookup below applies the same limit.
        inTraining[horseRegion(h) == 2 ? 0 : 1][std::min<std::uint32_t>(horseBloodLine(h), 63)] = true;
    }
    std::vector<std::uint16_t> made;
    for (std::uint32_t g = 1; g <= 2; ++g) {
        const std::uint32_t wanted = wantedForeignStallions(slotCounts[g]);
        if (wanted == 0) continue;
        std::vector<std::uint16_t> candidates;
        for (std::uint32_t age = 4; age <= 7; ++age) {
            const std::uint16_t* ids = groups.group(g, 0, age);
            for (std::uint32_t i = 0; i < groups.size(g, 0, age); ++i) {
                const std::uint32_t h = ids[i];
                // Leaves out the horses that importStallionsForJapan has just taken from the same
                // groups.
                if (isHorseAtStud(h) != 0) continue;
                const std::uint32_t line = horseBloodLine(h);
                const bool training = inTraining[g - 1][std::min<std::uint32_t>(line, 63)];
                // Favours lines that are ageing or dying out. With a youngest stallion of 8, the
                // prize money counts 8 times, or 38 times if no racehorse of the line is in
                // training; a line missing from the region counts 255 times.
                const std::uint32_t weight = std::min<std::uint32_t>(lineMinAge(g, line) + (training ? 0 : 30), 255);
                setHorseKey(h, weight * horsePrizeMoneyStored(h));
                candidates.push_back(static_cast<std::uint16_t>(h));
            }
        }
        if (candidates.size() > 1) sortDescendingByKeys(candidates);
        const std::vector<std::uint16_t> slots = makeStallions(candidates, wanted, false, cursor, careers);
        // The counts go back to the caller and also steer the moves between regions below.
        slotCounts[g] += static_cast<std::uint32_t>(slots.size());
        made.insert(made.end(), slots.begin(), slots.end());
    }
    // A new stallion of a line the other region lacks may found it there.
    std::array<std::vector<std::uint16_t>, 3> farmsOf;
    // Farms from 40 on are treated as the foreign ones, split into the USA (1) and the rest (2).
    for (std::uint32_t f = 40; f < kBreederCount; ++f)
        farmsOf[isUsaFarm(f) ? 1 : 2].push_back(static_cast<std::uint16_t>(f));
    for (std::uint16_t s : made) {
        const std::uint32_t own = isSireInEurope(s) ? 2 : 1;
        // Swaps 1 and 2.
        const std::uint32_t other = 3 - own;
        const std::uint32_t line = sireBloodLine(s);
        if (farmsOf[other].empty() || lineMinAge(own, line) == 255 || lineMinAge(other, line) != 255) continue;
        // The home region must have at least 30 stallions before giving one up, and the other
        // fewer than 55 to receive him.
        if (slotCounts[own] < 30 || slotCounts[other] >= 55) continue;
        // Noting his age at once means a second new stallion of the line finds it present there
        // and stays where he is.
        setNewYearAreaByte(lineMinAgeArea(other), line, sireAge(s));
        setSireFarm(s, farmsOf[other][randomBelow(static_cast<std::uint32_t>(farmsOf[other].size()))]);
        --slotCounts[own];
        ++slotCounts[other];
    }
    // The free slots nobody took are emptied.
    for (std::uint32_t i = cursor.nextSireSlot;; ++i) {
        // Continues from where the last stallion step stopped, so any stallion made after this
        // would take a slot already cleared.
        const std::uint32_t slot = freeSireSlot(i);
        if (!isValidSireId(slot)) break;
        const std::uint32_t old = sireBaseHorse(slot);
        if (isValidBaseHorse(old)) initBaseHorse(old);
        resetSireRecord(slot);
    }
}

void placeUnboughtBroodmareImports(const std::vector<std::uint16_t>& imports) {
    if (imports.empty()) return;
    const std::vector<std::uint16_t> farms = listBreedingFarms(0, true);
    for (std::uint16_t mare : imports) {
        // A valid farm means that somebody has bought the mare, and she stays there.
        if (isValidBreederId(mareFarm(mare)) || farms.empty()) continue;
        const std::uint32_t farm = farms[randomBelow(static_cast<std::uint32_t>(farms.size()))];
        setMareFarm(mare, farm);
        // finishNewBroodmares passed over this mare while she had no farm, so she is counted here
        // for the first time.
        countFarmMare(farm);
    }
}

void placeUnboughtStallionImports(const std::vector<std::uint16_t>& imports) {
    for (std::uint16_t sire : imports) {
        // Only stallions still without a farm go to a random bidder, whether newly made or picked
        // from those already abroad.
        if (isValidBreederId(sireFarm(sire))) continue;
        setSireFarm(sire,
                    kStallionImportBidders[randomBelow(static_cast<std::uint32_t>(kStallionImportBidders.size()))]);
    }
}

}  // namespace qv
