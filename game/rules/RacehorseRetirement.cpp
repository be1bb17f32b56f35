/*
 * Retires racehorses at the year end and adjusts the fees of stallions and the values of
 * broodmares. The player's retirements are counted by sex and age first, because the home quotas
 * for computer horses are reduced by those counts. Computer horses are then grouped, ranked by a
 * sort key and retired up to each quota. The revaluation keeps the former figures of the player's
 * stock before changing them, and last of all rewards the parents of big-race winners.
 */
#include "game/rules/RacehorseRetirement.h"

#include "engine/Application.h"
#include "engine/Random.h"
#include "game/world/NewYearWorkAreas.h"
#include "world/Breeders.h"
#include "world/Finders.h"
#include "world/HorseRecords.h"
#include "world/Mares.h"
#include "world/Sires.h"
#include "world/StableSlots.h"

namespace qv {

namespace {

constexpr FindFlags kWithRetired = 1u << 10;
constexpr FindFlags kAgeFour = 1u << 22;
constexpr FindFlags kAgeFiveAndOver = 1u << 21;
constexpr std::uint32_t kLeadingSireBonus = 3;
constexpr std::uint32_t kBigRaceSireBonus = 2;
constexpr std::uint32_t kBigRaceDamBonus = 4;

// Three ages for each sex, indexed by sex * 3 + (age - 4): sex 1 at age 5 is entry 4. The counts
// add up until clearRetiredByPlayer is called, so that has to happen before a new year's
// retirements.
std::array<std::uint32_t, 6> retiredCounts{};

// Quotas by Japan or abroad, sex and age 4-6.
constexpr std::uint32_t kQuotas[2][2][3] = {{{79, 157, 80}, {121, 143, 70}}, {{32, 38, 20}, {18, 42, 20}}};

// A filter that also changes state: it retires horses at the age limit and counts younger ones
// already retired. Running it twice in one year would count the younger ones twice and lower the
// computer quotas too far.
std::uint32_t filterRetiringPlayerHorse(std::uint32_t horse) {
    if (horseAge(horse) == kRacehorseRetirementAge) {
        setHorseRetired(horse, 1);
        return 1;
    }
    if (isHorseRetired(horse) == 0) return 0;
    countRetiredByPlayer(horse);
    return 1;
}

std::uint32_t isNotSevenYearsOld(std::uint32_t horse) { return horseAge(horse) != kRacehorseRetirementAge ? 1 : 0; }

std::vector<std::uint16_t> listStable(FindFlags flags, FinderFilter filter) {
    // One entry more than there are slots, for a closing mark after a full stable.
    std::array<std::uint16_t, kStableSlotCount + 1> out{};
    const std::uint32_t n = findStableHorses(flags, filter, out.data());
    return std::vector<std::uint16_t>(out.begin(), out.begin() + std::min<std::uint32_t>(n, kStableSlotCount));
}

bool isMareInService(std::uint32_t m) { return !isMareSlotEmpty(m) && !isMareRetired(m); }

// The leading sires' groups: standing in Japan, in the USA, elsewhere.
std::uint32_t leadingSireGroup(std::uint32_t sire) {
    const std::uint32_t farm = sireFarm(sire);
    if (farm < 40) return 0;
    return isUsaFarm(farm) ? 1 : 2;
}

}  // namespace

void clearRetiredByPlayer() { retiredCounts.fill(0); }

// Other ages and sexes are ignored, which also keeps the index inside the six entries.
void countRetiredByPlayer(std::uint32_t horse) {
    const std::uint32_t age = horseAge(horse);
    const std::uint32_t sex = horseSex(horse);
    if (age >= 4 && age <= 6 && sex <= 1) ++retiredCounts[sex * 3 + (age - 4)];
}

std::uint32_t retiredByPlayer(std::uint32_t sex, std::uint32_t age) {
    return sex <= 1 && age >= 4 && age <= 6 ? retiredCounts[sex * 3 + (age - 4)] : 0;
}

std::vector<std::uint16_t> retireSevenYearOldPlayerHorses() {
    return listStable(kWithRetired, filterRetiringPlayerHorse);
}

// Horses at the age limit are left out because they have to go anyway and there is nothing to
// choose.
std::vector<std::uint16_t> playerRetirementCandidates() {
    return listStable(kAgeFour | kAgeFiveAndOver, isNotSevenYearsOld);
}

// Flag and count go together; setting the flag alone would let the computer stables retire a full
// quota on top.
void retireByPlayer(std::uint32_t horse) {
    setHorseRetired(horse, 1);
    countRetiredByPlayer(horse);
}

std::uint32_t retirementQuota(std::uint32_t regionGroup, std::uint32_t sex, std::uint32_t age) {
    // These limits protect the table index. Region groups 1 and 2 share the second block, so sex 1
    // at age 5 gives 143 for group 0 and 42 for either of the others.
    if (regionGroup > 2 || sex > 1 || age < kFirstRetirementAge || age >= kRacehorseRetirementAge) return 0;
    return kQuotas[regionGroup == 0 ? 0 : 1][sex][age - kFirstRetirementAge];
}

void groupRetirementCandidates(RetirementGroups& groups) {
    groups.clear();
    for (std::uint32_t h = 0; h < kMainHorseCount + kAbroadHorseCount; ++h) {
        if (isHorseAtStud(h) != 0 || !isValidBaseHorse(horseBaseIndex(h))) continue;
        const std::uint32_t age = horseAge(h);
        // Comes before the test for the player's horses, so reaching the age limit retires any
        // horse not at stud, whoever owns it, without using up a quota.
        if (age == kRacehorseRetirementAge) {
            setHorseRetired(h, 1);
            continue;
        }
        if (age < kFirstRetirementAge || age >= kRacehorseRetirementAge || isHorseRetired(h) != 0) continue;
        // Growth type fills the part above the low 16 bits, so horses are ranked by type first and
        // by earnings within a type.
        const std::uint32_t key = horseGrowthType(h) * 65536;
        if (isMainHorseId(h)) {
            if (isPlayersHorse(h)) continue;
            // The key is written only if the group took the horse.
            if (groups.append(0, horseSex(h), age, h)) setHorseKey(h, key + horseClassEarningsStored(h));
        } else {
            const std::uint32_t g = horseRegionGroup(h);
            if (g != 1 && g != 2) continue;
            if (groups.append(g, horseSex(h), age, h)) setHorseKey(h, key + horsePrizeMoneyStored(h));
        }
    }
}

void retireByQuota(RetirementGroups& groups) {
    for (std::uint32_t g = 0; g < 3; ++g) {
        for (std::uint32_t sex = 0; sex < 2; ++sex) {
            // Called once per sex so that the window keeps responding through the sorting.
            pumpOneMessageWhileWorking();
            for (std::uint32_t age = 4; age <= 6; ++age) {
                std::uint16_t* ids = groups.group(g, sex, age);
                const std::uint32_t n = groups.size(g, sex, age);
                // Shuffled before sorting so that horses with equal keys don't simply keep the
                // order of their ids.
                if (n > 0) shuffleIds16(ids, n, n);
                sortByHorseKeys(ids, n, true);
                std::uint32_t quota = retirementQuota(g, sex, age);
                // The smaller of the two is subtracted, so the unsigned quota stops at 0: 79 with
                // 3 retired by the player leaves 76, with 90 it leaves 0.
                if (g == 0) quota -= std::min(quota, retiredByPlayer(sex, age));
                for (std::uint32_t i = 0; i < quota && i < n; ++i) setHorseRetired(ids[i], 1);
                // A short group ends the whole step: the later groups keep their horses.
                if (n < quota) return;
            }
        }
    }
}

// Has to follow the player's own retirements, whose counts retireByQuota reads.
void retireComputerHorses() {
    RetirementGroups groups;
    groupRetirementCandidates(groups);
    retireByQuota(groups);
}

// A popular stallion gains a seventh of his bookings: 20 units with 30 bookings become 24, with
// 127 as the limit. Above a fee of 2000 bookings bring no rise. Fewer than 5 bookings cost a
// stallion over 10 one unit, but never his last.
std::uint32_t revisedFeeUnits(std::uint32_t units, std::uint32_t fee, std::uint32_t age, std::uint32_t bookings) {
    if (fee <= 2000 && bookings > 10) return std::min<std::uint32_t>(units + bookings / 7, 127);
    if (bookings < 5 && age > 10) return units > 1 ? units - 1 : units;
    return units;
}

void revalueStudFees(RevaluationLists& lists) {
    std::array<std::uint32_t, 3> leader{kNoSire, kNoSire, kNoSire};
    for (std::uint32_t s = 0; s < kSireCount; ++s) {
        if (!isStallionAtStud(s)) continue;
        // The old units must be stored before the next step changes them. Both lists grow
        // together, so one index fits a stallion and his old figure.
        if (isPlayerFarm(sireFarm(s))) {
            lists.sires.push_back(static_cast<std::uint16_t>(s));
            lists.oldFeeUnits.push_back(static_cast<std::uint8_t>(sireFeeUnits(s)));
        }
        setSireFeeUnits(s, revisedFeeUnits(sireFeeUnits(s), sireFee(s), sireAge(s),
                                           newYearAreaShort(new_year_areas::kStudBookings, s)));
        const std::uint32_t g = leadingSireGroup(s);
        const std::uint32_t earnings = sireProgenyEarnings(s);
        // Only a stallion with some earnings can lead, and on equal earnings the lower id keeps
        // the lead.
        if (earnings > 0 && (leader[g] == kNoSire || earnings > sireProgenyEarnings(leader[g]))) leader[g] = s;
    }
    // The bonus waits until all stallions have been seen, as the leader may change up to the last
    // one. It comes on top of the yearly revision.
    for (std::uint32_t s : leader) {
        if (s != kNoSire) raiseSireFeeUnits(s, kLeadingSireBonus);
    }
}

void revalueBroodmares(RevaluationLists& lists) {
    for (std::uint32_t m = 0; m < kMareCount; ++m) {
        if (!isMareInService(m)) continue;
        if (isPlayerFarm(mareFarm(m))) {
            lists.mares.push_back(static_cast<std::uint16_t>(m));
            lists.oldValues.push_back(static_cast<std::uint8_t>(mareValue(m)));
        }
        const std::uint32_t age = mareAge(m);
        // Mares lose one unit every second year, at 11, 13, 15 and so on, and stay at 1 once they
        // reach it.
        if (age > 10 && age % 2 == 1) {
            if (mareValue(m) > 1) lowerMareValue(m, 1);
            // Hundreds of mares: a pump that idled a moment each would hold the window still
            // for half a second after the player's last retirement question.
            pumpOneMessageWhileWorking();
        }
    }
}

// Each winner counts separately, so a parent with two winners can be raised twice. The price limit
// is tested again each time and may stop the second raise.
void rewardBigRaceParents(const RetiringCareers& careers) {
    for (std::uint16_t winner : careers.bigRaceWinners()) {
        const std::uint32_t sire = horseSire(winner);
        if (isValidSireId(sire) && isStallionAtStud(sire) && sireFee(sire) <= 3500) {
            raiseSireFeeUnits(sire, kBigRaceSireBonus);
        }
        const std::uint32_t dam = horseDam(winner);
        if (isValidMareId(dam) && isMareInService(dam) && marePrice(dam) <= 35000)
            raiseMareValue(dam, kBigRaceDamBonus);
    }
}

// The rewards come last so that their price limits are tested against the revised figures. The
// returned lists hold the values from before all three steps.
RevaluationLists revaluePlayerVisibleStock(const RetiringCareers& careers) {
    RevaluationLists lists;
    revalueStudFees(lists);
    revalueBroodmares(lists);
    rewardBigRaceParents(careers);
    return lists;
}

}  // namespace qv
