// The new year of the world's history, by the game's yearly rules in their order: the survey
// of broodmares and stallions, the racehorses' retirements by age and quota, the
// revaluation of fees and mares, the new broodmares and stallions made from the retired
// horses, the freeing of retired horses and the ageing of every animal, the pedigree sweep,
// and the yearlings becoming racehorses with their trainers, jockeys and names.
#include <algorithm>
#include <numeric>

#include "engine/Random.h"
#include "game/rules/RacingWorldRenewal.h"
#include "game/rules/RecordsRenewal.h"
#include "game/world/GameHelpers.h"
#include "game/world/GameState.h"
#include "stable/rules/Auctions.h"
#include "tools/kit/WorldHistory.h"
#include "world/Ancestors.h"
#include "world/BloodLines.h"
#include "world/Breeders.h"
#include "world/ExtraJockeys.h"
#include "world/HorseNames.h"
#include "world/HorseRecords.h"
#include "world/Jockeys.h"
#include "world/Mares.h"
#include "world/Owners.h"
#include "world/Ponies.h"
#include "world/Sires.h"
#include "world/Trainers.h"

namespace kit {

namespace {

using AgeGroups = std::array<std::vector<std::uint32_t>, 4>;  // ages 4-7

template <class Key>
void sortDescending(std::vector<std::uint32_t>& ids, Key key) {
    std::stable_sort(ids.begin(), ids.end(), [&](std::uint32_t a, std::uint32_t b) { return key(a) > key(b); });
}
template <class Key>
void sortAscending(std::vector<std::uint32_t>& ids, Key key) {
    std::stable_sort(ids.begin(), ids.end(), [&](std::uint32_t a, std::uint32_t b) { return key(a) < key(b); });
}

void shuffle(std::vector<std::uint32_t>& ids, std::uint32_t count) {
    using namespace qv;
    count = std::min<std::uint32_t>(count, static_cast<std::uint32_t>(ids.size()));
    if (count > 0) shuffleIds32(ids.data(), count, count);
}

bool isLiveRacehorse(std::uint32_t h) {
    using namespace qv;
    return isHorseAtStud(h) == 0 && isValidBaseHorse(horseBaseIndex(h));
}

std::uint32_t sireGroup(std::uint32_t s) { return qv::breederRegionGroup(qv::sireFarm(s)); }

// The retired horses of a region group and sex, by age 4-7.
AgeGroups retiredGroup(std::uint32_t group, std::uint32_t sex) {
    using namespace qv;
    AgeGroups out;
    for (std::uint32_t h = 0; h < kMainHorseCount + kAbroadHorseCount; ++h) {
        if (isHorseRetired(h) == 0 || isHorseAtStud(h) != 0 || horseSex(h) != sex) continue;
        const std::uint32_t g = isMainHorseId(h) ? 0 : regionGroupOf(horseRegion(h));
        if (g != group) continue;
        const std::uint32_t age = horseAge(h);
        if (age >= 4 && age <= 7) out[age - 4].push_back(h);
    }
    return out;
}

std::uint32_t effectiveEarnings(std::uint32_t h) { return qv::horseEffectiveClassEarnings(h); }

// The stud farms of Japan by farm region: two entries each, 50 none.
constexpr std::uint32_t kStudFarms[8][2] = {{15, 15}, {28, 29}, {50, 50}, {50, 50},
                                            {19, 19}, {2, 2}, {50, 50}, {5, 5}};
constexpr std::uint32_t kStallionBidders[6] = {15, 28, 29, 19, 2, 5};

}  // namespace

void WorldHistory::markTree(std::uint32_t ancestor) {
    using namespace qv;
    std::uint16_t table[14];
    if (!isValidAncestor(ancestor)) return;
    ancestorMarks_[ancestor] = 1;
    buildPedigreeTable(ancestorSireLink(ancestor), ancestorDamLink(ancestor), table, 3);
    for (std::uint16_t a : table) {
        if (isValidAncestor(a)) ancestorMarks_[a] = 1;
    }
}

std::vector<std::uint32_t> WorldHistory::collectFreeAncestors() const {
    using namespace qv;
    std::vector<std::uint32_t> out;
    for (std::uint32_t a = 0; a < kAncestorCount; ++a) {
        if (isUnnamedAncestor(a)) out.push_back(a);
    }
    return out;
}

void WorldHistory::runYear() {
    using namespace qv;
    setCurrentDate(3, 0, 0);
    createFoals();
    setCurrentDate(4, 0, 0);
    sellFoalsToOwners();
    mateComputerFarms();
    setCurrentDate(5, 3, 0);
    settleMatingResults();
    setCurrentDate(7, 0, 0);
    distributeAuctionPonies();
    runSeason();
    setCurrentDate(9, 0, 0);
    runMareAuction();
    setCurrentDate(11, 3, 0);
    offerUnownedFoals();
    newYear();
}

// The October broodmare auction without the player: the game's rules choose the mares on
// offer; nobody bids, and each moves to another computer farm (never one of the farms 2-4 or
// of those that do not buy).
void WorldHistory::runMareAuction() {
    using namespace qv;
    for (std::uint32_t m : qv::gatherAuctionMares()) {
        std::uint32_t buyer = 0;
        do {
            buyer = randomBelow(39);
        } while (buyer == 5 || buyer == 15 || buyer == 19 || buyer == 28 || buyer == 29 || (buyer >= 2 && buyer <= 4));
        setMareFarm(m, buyer);
    }
}

void WorldHistory::newYear() {
    using namespace qv;
    setCurrentDate(11, 3, 0);
    ancestorMarks_.assign(kAncestorCount, 0);
    japanLineStallions_.assign(64, 0);
    lineMinStudFee_.assign(64, 0xFFFFFFFFu);
    for (auto& table : lineMinAge_) table.assign(64, 255);
    for (std::uint32_t s = 0; s < kSireCount; ++s) {
        if (isSireSlotEmpty(s) || isSireRetired(s)) continue;
        const std::uint32_t line = std::min<std::uint32_t>(sireBloodLine(s), 63);
        const std::uint32_t g = sireGroup(s);
        if (g == 0) ++japanLineStallions_[line];
        lineMinAge_[g][line] = static_cast<std::uint8_t>(std::min<std::uint32_t>(lineMinAge_[g][line], sireAge(s)));
    }
    surveyBroodmares();
    surveyStallions();
    retireComputerHorses();
    revalueBreedingStock();
    freeAncestors_ = collectFreeAncestors();
    nextMareAncestor_ = 0;
    nextSireAncestor_ = 155;
    createNewBroodmares();
    createNewStallions();
    purgeRetiredHorses();
    ageBaseHorses();
    for (std::uint32_t s = 0; s < kSireCount; ++s) {
        if (!isSireSlotEmpty(s) && !isSireRetired(s)) setSireProgenyEarnings(s, 0);
    }
    sweepAncestors();
    setCurrentDate(0, 0, 0);
    indexNames();
    promoteYearlings();
    reviseForeignPrizeMoney();
    ++year_;
    // The owners' GI counts reach back twenty years before the first year of the game.
    if (year_ + 20 == in_.settings.historyYears) {
        for (std::uint32_t o = 0; o < kOwnerCount; ++o) setOwnerG1Wins(o, 0);
    }
}

void WorldHistory::surveyBroodmares() {
    using namespace qv;
    freeMareSlots_.clear();
    farmMareCounts_.assign(51, 0);
    studBookings_.assign(kSireCount + 1, 0);
    mareAncestorTable_.assign(kMareCount + 1, kUnknownAncestor);
    for (std::uint32_t m = 0; m < kMareCount; ++m) {
        mareAncestorTable_[m] = static_cast<std::uint16_t>(mareAncestor(m));
        const std::uint32_t age = isMareSlotEmpty(m) ? 0 : mareAge(m);
        if (age == 15) {
            markTree(mareAncestor(m));
            retireMare(m);
            continue;
        }
        if (age == 21 && freeMareSlots_.size() < 155) {
            freeMareSlots_.push_back(static_cast<std::uint16_t>(m));
            continue;
        }
        const std::uint32_t farm = mareFarm(m);
        if (isValidBreederId(farm)) ++farmMareCounts_[farm];
        if (!isMareSlotEmpty(m)) markTree(mareAncestor(m));
        const std::uint32_t sire = mareMatingSire(m);
        if (isValidSireId(sire)) ++studBookings_[sire];
    }
}

void WorldHistory::surveyStallions() {
    using namespace qv;
    freeSireSlots_.clear();
    stallionSlotCounts_ = {0, 0, 0};
    sireAncestorTable_.assign(kSireCount + 1, kUnknownAncestor);
    for (std::uint32_t s = 0; s < kSireCount; ++s) {
        if (isSireSlotEmpty(s)) {
            freeSireSlots_.push_back(static_cast<std::uint16_t>(s));
            continue;
        }
        const std::uint32_t g = sireGroup(s);
        sireAncestorTable_[s] = static_cast<std::uint16_t>(sireAncestor(s));
        if (isSireRetired(s)) {
            if (sireRetiredYears(s) >= 7) {
                freeSireSlots_.push_back(static_cast<std::uint16_t>(s));
                continue;
            }
            advanceSireRetiredYears(s);
            markTree(sireAncestor(s));
            ++stallionSlotCounts_[g];
            continue;
        }
        markTree(sireAncestor(s));
        ++stallionSlotCounts_[g];
        const std::uint32_t age = sireAge(s);
        const std::uint32_t line = std::min<std::uint32_t>(sireBloodLine(s), 63);
        bool leaves = (g != 0 && age >= 19) || age >= 24;
        if (!leaves) {
            bool stays = age < 13 || sireProgenyEarnings(s) >= age * age * 35 || sireFee(s) >= age * 20 ||
                         studBookings_[s] >= 50 / age + 1;
            if (!stays && g == 0 && japanLineStallions_[line] < 3) stays = true;
            if (stays) {
                if (g == 0) lineMinStudFee_[line] = std::min(lineMinStudFee_[line], sireFee(s));
                continue;
            }
            leaves = true;
        }
        if (g == 0 && japanLineStallions_[line] > 0) --japanLineStallions_[line];
        advanceSireRetiredYears(s);
    }
}

void WorldHistory::retireComputerHorses() {
    using namespace qv;
    std::array<std::array<std::array<std::vector<std::uint32_t>, 3>, 2>, 3> groups;
    std::vector<std::uint32_t> keys(kMainHorseCount + kAbroadHorseCount, 0);
    for (std::uint32_t h = 0; h < kMainHorseCount + kAbroadHorseCount; ++h) {
        if (!isLiveRacehorse(h)) continue;
        const std::uint32_t age = horseAge(h);
        if (age >= 7) {
            setHorseRetired(h, 1);
            continue;
        }
        if (age < 4) continue;
        std::uint32_t g = 0;
        if (isMainHorseId(h)) {
            keys[h] = horseGrowthType(h) * 65536 + horseClassEarningsStored(h);
        } else {
            g = regionGroupOf(horseRegion(h));
            if (g != 1 && g != 2) continue;
            keys[h] = horseGrowthType(h) * 65536 + horsePrizeMoneyStored(h);
        }
        groups[g][horseSex(h)][age - 4].push_back(h);
    }
    static constexpr std::uint32_t kQuota[2][2][3] = {{{79, 157, 80}, {121, 143, 70}}, {{32, 38, 20}, {18, 42, 20}}};
    for (std::uint32_t g = 0; g < 3; ++g) {
        for (std::uint32_t sex = 0; sex < 2; ++sex) {
            for (std::uint32_t a = 0; a < 3; ++a) {
                std::vector<std::uint32_t>& group = groups[g][sex][a];
                shuffle(group, static_cast<std::uint32_t>(group.size()));
                sortAscending(group, [&](std::uint32_t h) { return keys[h]; });
                const std::uint32_t quota = kQuota[g == 0 ? 0 : 1][sex][a];
                for (std::uint32_t i = 0; i < quota && i < group.size(); ++i) setHorseRetired(group[i], 1);
                // A group shorter than its quota ends the whole step.
                if (group.size() < quota) return;
            }
        }
    }
}

void WorldHistory::revalueBreedingStock() {
    using namespace qv;
    std::array<std::uint32_t, 3> leader{kNoSire, kNoSire, kNoSire};
    for (std::uint32_t s = 0; s < kSireCount; ++s) {
        if (isSireSlotEmpty(s) || isSireRetired(s)) continue;
        const std::uint32_t b = studBookings_[s];
        if (sireFee(s) <= 2000 && b > 10) {
            raiseSireFeeUnits(s, b / 7);
        } else if (b < 5 && sireAge(s) > 10) {
            lowerSireFeeUnits(s, 1);
        }
        const std::uint32_t farm = sireFarm(s);
        const std::uint32_t g = farm < 40 ? 0 : breederRegion(farm) == 8 ? 1 : 2;
        if (sireProgenyEarnings(s) > 0 &&
            (leader[g] == kNoSire || sireProgenyEarnings(s) > sireProgenyEarnings(leader[g]))) {
            leader[g] = s;
        }
    }
    for (std::uint32_t s : leader) {
        if (s != kNoSire) raiseSireFeeUnits(s, 3);
    }
    for (std::uint32_t m = 0; m < kMareCount; ++m) {
        if (isMareSlotEmpty(m) || isMareRetired(m)) continue;
        const std::uint32_t age = mareAge(m);
        if (age > 10 && age % 2 == 1) lowerMareValue(m, 1);
    }
    for (std::uint32_t h : bigRaceWinners_) {
        const std::uint32_t sire = horseSire(h);
        if (isValidSireId(sire) && !isSireSlotEmpty(sire) && !isSireRetired(sire) && sireFee(sire) <= 3500) {
            raiseSireFeeUnits(sire, 2);
        }
        const std::uint32_t dam = horseDam(h);
        if (isValidMareId(dam) && !isMareSlotEmpty(dam) && !isMareRetired(dam) && marePrice(dam) <= 35000) {
            raiseMareValue(dam, 4);
        }
    }
}

bool WorldHistory::buildBroodmareFromHorse(std::uint32_t h, std::uint32_t slot, std::uint32_t ancestor,
                                           std::uint32_t fallbackFarm, bool imported) {
    using namespace qv;
    const std::uint32_t sireLink = isValidSireId(horseSire(h)) ? sireAncestorTable_[horseSire(h)] : kUnknownAncestor;
    const std::uint32_t damLink = isValidMareId(horseDam(h)) ? mareAncestorTable_[horseDam(h)] : kUnknownAncestor;
    initAncestor(ancestor);
    setAncestorNameId(ancestor, 0, horseNameId(h, 0));
    setAncestorNameId(ancestor, 1, horseNameId(h, 1));
    setAncestorSireLink(ancestor, sireLink);
    setAncestorDamLink(ancestor, damLink);
    setAncestorBloodLine(ancestor, ancestorBloodLine(sireLink));
    if (!imported) {
        const std::uint32_t old = mareBaseIndex(slot);
        if (isValidBaseHorse(old)) initBaseHorse(old);
    }
    initMareRecord(slot);
    setMareBaseIndex(slot, horseBaseIndex(h));
    const CareerRecord& c = careers_[h];
    setMareMainWinNameId(slot, c.mainWins[0]);
    setMareAncestor(slot, ancestor);
    // Her farm: the owner's breeding farm, else the farm where she was raised.
    bool fallback = false;
    std::uint32_t farm = kNoBreeder;
    if (imported) {
        farm = kNoBreeder;
    } else {
        const std::uint32_t owner = horseOwner(h);
        const std::uint32_t ownFarm = ownerFarm(owner);
        if (owner == kPlayerOwner || owner == kClubOwner) {
            farm = kPlayerFarm;
        } else if (isValidBreederId(ownFarm) && breederKind(ownFarm) <= 1) {
            farm = ownFarm;
        } else {
            farm = isMainHorseId(h) ? horseRestFarm(h) : horseBreeder(h);
            if (farm == kPlayerFarm) farm = kNoBreeder;
        }
        if (!isValidBreederId(farm)) {
            farm = fallbackFarm;
            fallback = true;
        }
    }
    setMareFarm(slot, farm);
    const std::uint32_t g = c.totalG1();
    const std::uint32_t wins = c.wins;
    std::uint32_t price = isMainHorseId(h) ? (effectiveEarnings(h) / 5000 + 4 * g + wins / 3 + 1) * 500
                                           : (2 * g + wins + 4) * 500;
    if (price > 30000) {
        const std::uint32_t cap = horseVitalityCap(h);
        price = 30000 + (cap > 100 ? cap - 100 : 0) / 10 * 500;
    }
    setMareValue(slot, std::min<std::uint32_t>(price, 63500) / 500);
    setMareBuild(slot, (horseSpeed(h) < 50 ? 1 : 0) + (horseStamina(h) > 50 ? 1 : 0));
    const std::uint32_t kg = horseIdealBodyWeight(h);
    setMareBodySize(slot, std::min<std::uint32_t>((kg > 401 ? kg - 401 : 0) / 45, 3));
    setMareCountry(slot, breederCountryCode(horseBreeder(h)));
    setMareStarts(slot, std::min<std::uint32_t>(c.starts, 255));
    setMareWins(slot, std::min<std::uint32_t>(c.wins, 255));
    applyStudBreedingValues(horseBaseIndex(h), ancestorBloodLine(sireLink), ancestorBloodLine(damLink), true);
    return fallback;
}

void WorldHistory::createNewBroodmares() {
    using namespace qv;
    static constexpr std::uint32_t kSortSize[2][4] = {{121, 143, 70, 41}, {18, 42, 20, 20}};
    static constexpr std::uint32_t kIntake[2][4] = {{30, 35, 20, 10}, {10, 11, 6, 3}};
    std::size_t nextSlot = 0;
    std::array<std::array<std::uint32_t, 2>, 4> lastMares{};
    std::array<std::array<std::uint32_t, 2>, 4> lastHorses{};
    std::array<std::array<std::uint32_t, 4>, 3> nextForeign{};
    for (auto& row : lastMares) row = {kNoMare, kNoMare};
    for (auto& row : nextForeign) row = {kNoHorse, kNoHorse, kNoHorse, kNoHorse};
    std::vector<std::uint32_t> used;
    for (std::uint32_t g = 0; g < 3; ++g) {
        std::vector<std::uint32_t> farms;
        for (std::uint32_t f = 0; f < kBreederCount; ++f) {
            if (f != kPlayerFarm && breederRegionGroup(f) == g && breederKind(f) <= 1) farms.push_back(f);
        }
        sortAscending(farms, [&](std::uint32_t f) { return farmMareCounts_[f]; });
        std::size_t pointer = 0;
        const AgeGroups groups = retiredGroup(g, 1);
        for (std::uint32_t a = 0; a < 4; ++a) {
            std::vector<std::uint32_t> group = groups[a];
            const std::uint32_t n = std::min<std::uint32_t>(kSortSize[g == 0 ? 0 : 1][a], static_cast<std::uint32_t>(group.size()));
            shuffle(group, n);
            std::stable_sort(group.begin(), group.begin() + n, [](std::uint32_t x, std::uint32_t y) {
                const std::uint32_t kx = isMainHorseId(x) ? horseClassEarningsStored(x) : horsePrizeMoneyStored(x);
                const std::uint32_t ky = isMainHorseId(y) ? horseClassEarningsStored(y) : horsePrizeMoneyStored(y);
                return kx > ky;
            });
            const std::uint32_t m = kIntake[g == 0 ? 0 : 1][a];
            for (std::uint32_t i = 0; i < m && i < n; ++i) {
                if (nextSlot >= freeMareSlots_.size() || nextMareAncestor_ >= std::min<std::size_t>(155, freeAncestors_.size())) break;
                const std::uint32_t slot = freeMareSlots_[nextSlot++];
                const std::uint32_t ancestor = freeAncestors_[nextMareAncestor_++];
                const std::uint32_t fallback = farms.empty() ? kNoBreeder : farms[pointer];
                if (buildBroodmareFromHorse(group[i], slot, ancestor, fallback, false) && !farms.empty()) {
                    pointer = (pointer + 1) % farms.size();
                }
                setHorseAtStud(group[i], 1);
                used.push_back(slot);
                if (g == 0) {
                    lastMares[a][1] = lastMares[a][0];
                    lastHorses[a][1] = lastHorses[a][0];
                    lastMares[a][0] = slot;
                    lastHorses[a][0] = group[i];
                }
            }
            if (g != 0 && m < n) nextForeign[g][a] = group[m];
        }
    }
    // Up to eight of the Japanese newcomers make way for mares from abroad; nobody bids for
    // them but the large Japanese farms.
    std::vector<std::uint32_t> largeFarms;
    for (std::uint32_t f = 0; f < kPlayerFarm; ++f) {
        if (breederKind(f) <= 1 && breederSizeClass(f) >= 2) largeFarms.push_back(f);
    }
    for (std::uint32_t a = 0; a < 4; ++a) {
        for (std::uint32_t j = 0; j < 2; ++j) {
            const std::uint32_t mare = lastMares[a][j];
            const std::uint32_t foreign = nextForeign[j + 1][a];
            if (!isValidMareId(mare) || foreign == kNoHorse) continue;
            if (mareFarm(mare) == kPlayerFarm || mareMainWinNameId(mare) != 0xFFFF) continue;
            setHorseAtStud(lastHorses[a][j], 0);
            buildBroodmareFromHorse(foreign, mare, mareAncestor(mare), kNoBreeder, true);
            setHorseAtStud(foreign, 1);
            if (!largeFarms.empty()) {
                std::vector<std::uint32_t> bidders = largeFarms;
                shuffle(bidders, static_cast<std::uint32_t>(bidders.size()));
                setMareFarm(mare, bidders[randomBelow(static_cast<std::uint32_t>(bidders.size()))]);
            }
        }
    }
    for (std::uint32_t slot : used) {
        markTree(mareAncestor(slot));
        const std::uint32_t farm = mareFarm(slot);
        if (isValidBreederId(farm)) ++farmMareCounts_[farm];
    }
    // Slots freed but not filled keep nobody.
    for (std::size_t i = nextSlot; i < freeMareSlots_.size(); ++i) {
        const std::uint32_t slot = freeMareSlots_[i];
        const std::uint32_t old = mareBaseIndex(slot);
        if (isValidBaseHorse(old)) initBaseHorse(old);
        initMareRecord(slot);
    }
}

void WorldHistory::buildStallionFromHorse(std::uint32_t h, std::uint32_t slot, std::uint32_t ancestor, bool noFarm) {
    using namespace qv;
    const std::uint32_t sireLink = isValidSireId(horseSire(h)) ? sireAncestorTable_[horseSire(h)] : kUnknownAncestor;
    const std::uint32_t damLink = isValidMareId(horseDam(h)) ? mareAncestorTable_[horseDam(h)] : kUnknownAncestor;
    initAncestor(ancestor);
    setAncestorNameId(ancestor, 0, horseNameId(h, 0));
    setAncestorNameId(ancestor, 1, horseNameId(h, 1));
    setAncestorSireLink(ancestor, sireLink);
    setAncestorDamLink(ancestor, damLink);
    setAncestorBloodLine(ancestor, ancestorBloodLine(sireLink));
    const std::uint32_t old = sireBaseHorse(slot);
    if (isValidBaseHorse(old)) initBaseHorse(old);
    resetSireRecord(slot);
    setSireBaseHorse(slot, horseBaseIndex(h));
    const CareerRecord& c = careers_[h];
    for (std::uint32_t i = 0; i < 4; ++i) setSireMainWin(slot, i, c.mainWins[i]);
    setSireAncestor(slot, ancestor);
    std::uint32_t farm = kNoBreeder;
    if (!noFarm) {
        if (!isMainHorseId(h)) {
            farm = horseBreeder(h);
        } else {
            const std::uint32_t owner = horseOwner(h);
            if (owner == kPlayerOwner || owner == kClubOwner) {
                farm = kPlayerFarm;
            } else if (owner == 1 || owner == 2 || owner == 23) {
                farm = 2;
            } else {
                std::uint32_t region = breederRegion(horseRestFarm(h));
                farm = region < 8 ? kStudFarms[region][randomBelow(2)] : kNoBreeder;
                while (!isValidBreederId(farm)) {
                    region = randomBelow(8);
                    farm = kStudFarms[region][randomBelow(2)];
                }
            }
        }
    }
    setSireFarm(slot, farm);
    const std::uint32_t cap = horseVitalityCap(h);
    const std::uint32_t capBonus = (cap > 100 ? cap - 100 : 0) / 20;
    std::uint32_t fee = 0;
    if (isMainHorseId(h)) {
        fee = (2 * c.g1Wins[0] + 4 * c.g1Wins[1] + effectiveEarnings(h) / 10000 + 6 + capBonus) * 50;
    } else {
        fee = (c.wins / 2 + 4 * (c.g1Wins[0] + c.g1Wins[1]) + 10 + capBonus) * 50;
    }
    setSireFeeUnits(slot, std::min<std::uint32_t>(fee, 6350) / 50);
    setSireBuild(slot, (horseSpeed(h) < 50 ? 1 : 0) + (horseStamina(h) > 50 ? 1 : 0));
    const std::uint32_t kg = horseIdealBodyWeight(h);
    setSireBodySize(slot, std::min<std::uint32_t>((kg > 401 ? kg - 401 : 0) / 45, 3));
    setSireOriginCountry(slot, breederCountryCode(horseBreeder(h)));
    setSireStarts(slot, std::min<std::uint32_t>(c.starts, 255));
    setSireWins(slot, std::min<std::uint32_t>(c.wins, 255));
    applyStudBreedingValues(horseBaseIndex(h), ancestorBloodLine(sireLink), ancestorBloodLine(damLink), false);
    markTree(ancestor);
}

std::uint32_t WorldHistory::createJapaneseStallions(const AgeGroups& groups) {
    using namespace qv;
    const std::uint32_t a = stallionSlotCounts_[0];
    const std::uint32_t wanted = a < 130 ? (130 - a) / 10 + 6 : (6 > (a - 130) / 10 ? 6 - (a - 130) / 10 : 0);
    if (wanted == 0) return 0;
    auto feeOf = [&](std::uint32_t h) {
        const CareerRecord& c = careers_[h];
        const std::uint32_t cap = horseVitalityCap(h);
        return std::min<std::uint32_t>((2 * c.g1Wins[0] + 4 * c.g1Wins[1] + effectiveEarnings(h) / 10000 + 6 +
                                        (cap > 100 ? cap - 100 : 0) / 20) * 50, 6350);
    };
    std::vector<std::uint32_t> candidates;
    std::vector<std::uint32_t> keys(kMainHorseCount, 0);
    for (const auto& group : groups) {
        for (std::uint32_t h : group) {
            if (!isMainHorseId(h) || horseBestGrade(h) < 2) continue;
            const CareerRecord& c = careers_[h];
            const std::uint32_t g = c.totalG1();
            if (!(g > 0 || (c.wins == c.starts && c.starts > 4))) continue;
            const std::uint32_t line = std::min<std::uint32_t>(horseBloodLine(h), 63);
            if (!(japanLineStallions_[line] < 7 || lineMinAge_[0][line] > 9 || feeOf(h) >= lineMinStudFee_[line])) continue;
            candidates.push_back(h);
            keys[h] = (std::min<std::uint32_t>(g, 255) << 24) + std::min<std::uint32_t>(effectiveEarnings(h), 0xFFFFFF);
        }
    }
    if (candidates.size() > wanted) sortDescending(candidates, [&](std::uint32_t h) { return keys[h]; });
    std::uint32_t made = 0;
    for (std::uint32_t h : candidates) {
        if (made >= wanted || nextSireSlot_ >= freeSireSlots_.size() || nextSireAncestor_ >= freeAncestors_.size()) break;
        buildStallionFromHorse(h, freeSireSlots_[nextSireSlot_++], freeAncestors_[nextSireAncestor_++], false);
        setHorseAtStud(h, 1);
        ++made;
    }
    const std::uint32_t c = static_cast<std::uint32_t>(candidates.size());
    if (c >= wanted) return made;
    // Short of candidates: stallions come from abroad, and the farms that bid for imports
    // take them.
    std::uint32_t n = std::min<std::uint32_t>(randomBelow(wanted - c) + 1, 19);
    if (chancePercent(50)) {
        std::uint32_t best = kNoSire;
        std::uint32_t bestScore = 0;
        for (std::uint32_t s = 0; s < kSireCount; ++s) {
            if (isSireSlotEmpty(s) || isSireRetired(s) || !isSireAbroad(s)) continue;
            const std::uint32_t g = sireGroup(s);
            const std::uint32_t line = std::min<std::uint32_t>(sireBloodLine(s), 63);
            const std::uint32_t score = sireAge(s) < 15 && sireAge(s) != lineMinAge_[g][line] ? sireFeeUnits(s) : 0;
            if (score == 0) continue;
            if (score > bestScore || (score == bestScore && chancePercent(50))) {
                best = s;
                bestScore = score;
            }
        }
        if (best != kNoSire) {
            setSireFarm(best, kStallionBidders[randomBelow(6)]);
            --n;
        }
    }
    std::vector<std::uint32_t> winners;
    std::vector<std::uint32_t> weights(kMainHorseCount + kAbroadHorseCount, 0);
    for (std::uint32_t g = 1; g <= 2; ++g) {
        const AgeGroups males = retiredGroup(g, 0);
        for (const auto& group : males) {
            for (std::uint32_t h : group) {
                if (horseBestGrade(h) != 3 || !careers_[h].bigForeignWin) continue;
                const std::uint32_t line = std::min<std::uint32_t>(horseBloodLine(h), 63);
                const std::uint32_t room = 360 > japanLineStallions_[line] ? 360 - japanLineStallions_[line] : 0;
                weights[h] = randomBelow(room + 2) + 1;
                winners.push_back(h);
            }
        }
    }
    if (winners.size() > 1) sortDescending(winners, [&](std::uint32_t h) { return weights[h]; });
    for (std::uint32_t i = 0; i < n && i < winners.size(); ++i) {
        if (nextSireSlot_ >= freeSireSlots_.size() || nextSireAncestor_ >= freeAncestors_.size()) break;
        const std::uint32_t slot = freeSireSlots_[nextSireSlot_++];
        buildStallionFromHorse(winners[i], slot, freeAncestors_[nextSireAncestor_++], true);
        setSireFarm(slot, kStallionBidders[randomBelow(6)]);
        setHorseAtStud(winners[i], 1);
        ++made;
    }
    return made;
}

std::uint32_t WorldHistory::createForeignStallions(std::uint32_t group, const std::vector<bool>& linesInTraining,
                                                   const AgeGroups& groups, std::vector<std::uint32_t>& made) {
    using namespace qv;
    const std::uint32_t len = stallionSlotCounts_[group];
    const std::uint32_t wanted = len < 55 ? (55 - len) / 10 + 2 : (2 > (len - 55) / 10 ? 2 - (len - 55) / 10 : 0);
    if (wanted == 0) return 0;
    std::vector<std::uint32_t> candidates;
    std::vector<std::uint32_t> keys(kMainHorseCount + kAbroadHorseCount, 0);
    for (const auto& ages : groups) {
        for (std::uint32_t h : ages) {
            if (isHorseAtStud(h) != 0) continue;
            const std::uint32_t line = std::min<std::uint32_t>(horseBloodLine(h), 63);
            const std::uint32_t age = std::min<std::uint32_t>(lineMinAge_[group][line] + (linesInTraining[line] ? 0 : 30), 255);
            keys[h] = age * horsePrizeMoneyStored(h);
            candidates.push_back(h);
        }
    }
    if (candidates.size() > 1) sortDescending(candidates, [&](std::uint32_t h) { return keys[h]; });
    std::uint32_t count = 0;
    for (std::uint32_t h : candidates) {
        if (count >= wanted || nextSireSlot_ >= freeSireSlots_.size() || nextSireAncestor_ >= freeAncestors_.size()) break;
        const std::uint32_t slot = freeSireSlots_[nextSireSlot_++];
        buildStallionFromHorse(h, slot, freeAncestors_[nextSireAncestor_++], false);
        made.push_back(slot);
        setHorseAtStud(h, 1);
        ++count;
    }
    return count;
}

void WorldHistory::createNewStallions() {
    using namespace qv;
    nextSireSlot_ = 0;
    createJapaneseStallions(retiredGroup(0, 0));
    std::array<std::vector<bool>, 3> inTraining;
    for (auto& flags : inTraining) flags.assign(64, false);
    for (std::uint32_t h = kMainHorseCount; h < kMainHorseCount + kAbroadHorseCount; ++h) {
        if (!isLiveRacehorse(h) || isHorseRetired(h) != 0) continue;
        inTraining[horseRegion(h) == 2 ? 1 : 2][std::min<std::uint32_t>(horseBloodLine(h), 63)] = true;
    }
    std::vector<std::uint32_t> foreign;
    for (std::uint32_t g = 1; g <= 2; ++g) {
        const std::uint32_t made = createForeignStallions(g, inTraining[g], retiredGroup(g, 0), foreign);
        stallionSlotCounts_[g] += made;
    }
    // A new stallion may found his line in the other area abroad.
    std::array<std::vector<std::uint32_t>, 3> farmsOf;
    for (std::uint32_t f = 40; f < kBreederCount; ++f) farmsOf[breederRegion(f) == 8 ? 1 : 2].push_back(f);
    for (std::uint32_t s : foreign) {
        const std::uint32_t own = isSireInEurope(s) ? 2 : 1;
        const std::uint32_t other = 3 - own;
        const std::uint32_t line = std::min<std::uint32_t>(sireBloodLine(s), 63);
        if (farmsOf[other].empty() || lineMinAge_[own][line] == 255 || lineMinAge_[other][line] != 255) continue;
        if (stallionSlotCounts_[own] < 30 || stallionSlotCounts_[other] >= 55) continue;
        lineMinAge_[other][line] = static_cast<std::uint8_t>(std::min<std::uint32_t>(sireAge(s), 255));
        setSireFarm(s, farmsOf[other][randomBelow(static_cast<std::uint32_t>(farmsOf[other].size()))]);
        --stallionSlotCounts_[own];
        ++stallionSlotCounts_[other];
    }
    for (std::size_t i = nextSireSlot_; i < freeSireSlots_.size(); ++i) {
        const std::uint32_t slot = freeSireSlots_[i];
        const std::uint32_t old = sireBaseHorse(slot);
        if (isValidBaseHorse(old)) initBaseHorse(old);
        resetSireRecord(slot);
    }
}

void WorldHistory::purgeRetiredHorses() {
    using namespace qv;
    for (std::uint32_t h = 0; h < kMainHorseCount + kAbroadHorseCount; ++h) {
        if (isHorseRetired(h) == 0) continue;
        if (isHorseAtStud(h) == 0) {
            const std::uint32_t base = horseBaseIndex(h);
            if (isValidBaseHorse(base)) initBaseHorse(base);
        }
        initHorseRecord(h);
        setHorseAtStud(h, 1);
        careers_[h] = CareerRecord{};
    }
}

void WorldHistory::sweepAncestors() {
    using namespace qv;
    for (std::uint32_t a = 0; a < kAncestorCount; ++a) {
        if (ancestorMarks_[a] == 0) {
            initAncestor(a);
            continue;
        }
        if (isUnnamedAncestor(a)) continue;
        const std::uint32_t sire = ancestorSireLink(a);
        if (isValidAncestor(sire) && ancestorMarks_[sire] == 0) setAncestorSireLink(a, kUnknownAncestor);
        const std::uint32_t dam = ancestorDamLink(a);
        if (isValidAncestor(dam) && ancestorMarks_[dam] == 0) setAncestorDamLink(a, kUnknownAncestor);
    }
}

void WorldHistory::nameHorse(std::uint32_t horse) {
    using namespace qv;
    ensureNameRoom();
    HorseNamePair pair;
    composeRandomName(horse, &pair);
    char text[64];
    decodeNameToText(pair, text, sizeof text);
    addNewName(text);
    setHorseNameId(horse, 0, pair.first);
    setHorseNameId(horse, 1, pair.second);
}

void WorldHistory::promoteYearlings() {
    using namespace qv;
    std::vector<std::uint32_t> ponies;
    std::vector<std::uint32_t> keys(kPonyCount, 0);
    for (std::uint32_t p = 0; p < kPonyCount; ++p) {
        if (isPonySlotEmpty(p) || ponyAge(p) != 3) continue;
        const std::uint32_t owner = ponyOwner(p);
        const std::uint32_t fame = owner == kPlayerOwner ? 0xFFFF : std::min<std::uint32_t>(ownerFame(owner), 0xFFFF);
        keys[p] = (fame << 16) | (std::min<std::uint32_t>(owner + 1, 255) << 8) | randomBelow(255);
        ponies.push_back(p);
    }
    sortDescending(ponies, [&](std::uint32_t p) { return keys[p]; });
    std::vector<std::uint32_t> mainSlots;
    std::vector<std::uint32_t> abroadSlots;
    for (std::uint32_t h = 0; h < kMainHorseCount + kAbroadHorseCount; ++h) {
        if (isHorseAtStud(h) != 0) (isMainHorseId(h) ? mainSlots : abroadSlots).push_back(h);
    }
    std::array<std::uint32_t, 80> newHorses{};
    std::array<std::vector<std::uint32_t>, 2> centres;
    for (std::uint32_t t = 0; t < 80; ++t) {
        const std::uint32_t region = trainerRegion(t);
        if (region <= 1) centres[region].push_back(t);
    }
    std::array<std::vector<std::uint32_t>, 2> riders;  // USA, Europe
    for (std::uint32_t j = kFirstExtraJockey; j < 200; ++j) {
        const std::uint32_t region = jockeyRegion(j);
        if (region == 2) riders[0].push_back(j);
        if (region >= 3 && region <= 5) riders[1].push_back(j);
    }
    for (auto& list : riders) shuffle(list, static_cast<std::uint32_t>(list.size()));
    std::array<std::size_t, 2> riderAt{};

    auto trainerWithRoom = [&](bool kantoFirst) {
        for (std::uint32_t k = 0; k < 2; ++k) {
            const auto& list = centres[(kantoFirst ? 0 : 1) ^ k];
            if (list.empty()) continue;
            const std::uint32_t start = randomBelow(40);
            for (std::uint32_t i = 0; i < 40; ++i) {
                const std::uint32_t t = list[(start + i) % list.size()];
                if (newHorses[t] < 10) return t;
            }
        }
        return chancePercent(50) ? 14u : 3u;
    };
    std::size_t nextMain = 0;
    std::size_t nextAbroad = 0;
    std::uint32_t previousOwner = 0xFFFFFFFFu;
    std::uint32_t s = 0;
    for (std::uint32_t p : ponies) {
        const std::uint32_t farm = ponyFarm(p);
        const std::uint32_t owner = ponyOwner(p);
        if (owner != previousOwner) s = randomBelow(2);
        previousOwner = owner;
        const bool home = farm < 40;
        std::uint32_t horse = kNoHorse;
        if (home && nextMain < mainSlots.size()) horse = mainSlots[nextMain++];
        if (!home && nextAbroad < abroadSlots.size()) horse = abroadSlots[nextAbroad++];
        if (horse != kNoHorse) {
            initHorseRecord(horse);
            setHorseBaseIndex(horse, ponyBaseIndex(p));
            setHorseSire(horse, ponySire(p));
            setHorseDam(horse, ponyDam(p));
            setHorseBreeder(horse, ponyBreeder(p));
            setHorseOwner(horse, owner);
            setHorseSex(horse, ponySex(p));
            clearHorseAtStud(horse);
            const std::uint32_t v = (100 - std::min<std::uint32_t>(horseSpeed(horse), 100) + horseStamina(horse)) * 10 + 1000;
            setHorseBuild(horse, v <= 1600 ? 0 : v >= 2400 ? 2 : 1);
            const std::uint32_t x = (mareBodySize(ponyDam(p)) * 25 + sireBodySize(ponySire(p)) * 25 + 40) / 2 + randomBelow(20);
            const std::uint32_t r = randomBelow(20);
            const std::uint32_t ideal = std::min<std::uint32_t>(std::max<std::uint32_t>(x > r ? x - r : 0, 15), 100);
            setHorseIdealWeightCode(horse, ideal);
            setHorseBodyWeightCode(horse, ideal + 5 + randomBelow(10));
            if (home) {
                setHorseRestFarm(horse, farm);
                setHorseOriginClass(horse, ponyCountry(p) != 0 ? 2 : 0);
                setHorseVitality(horse, horseVitalityCap(horse));
                std::uint32_t trainer = kNoTrainer;
                if (horseAbility(horse) >= 45) {
                    for (std::uint32_t i = 0; i < 2; ++i) {
                        const std::uint32_t t = ownerTrainer(owner, i);
                        if (t < 80 && newHorses[t] < 10 && (trainer == kNoTrainer || newHorses[t] < newHorses[trainer])) trainer = t;
                    }
                }
                if (trainer == kNoTrainer) {
                    const bool kantoFirst = hasOwnerAnyRegionTrainers(owner) != 0 ? chancePercent(50) != 0 : ownerRegion(owner) == 0;
                    trainer = trainerWithRoom(kantoFirst);
                }
                setHorseTrainer(horse, trainer);
                if (trainer < 80) ++newHorses[trainer];
                nameHorse(horse);
            } else {
                setHorseTrainer(horse, ownerTrainer(owner, s));
                nameHorse(horse);
                const std::uint32_t list = breederRegion(farm) == 8 ? 0 : 1;
                if (!riders[list].empty()) {
                    setHorseJockey(horse, riders[list][riderAt[list]]);
                    riderAt[list] = (riderAt[list] + 1) % riders[list].size();
                }
                s = 1 - s;
            }
        }
        initPonyRecord(p);
    }
}

// The game's own rule: every foreign four-year-old's prize money from ability and growth.
void WorldHistory::reviseForeignPrizeMoney() { qv::reviseForeignPrizeMoney(); }

}  // namespace kit
