/*
 * Sorts the year's retired horses into 24 fixed stretches of one id array and gives each grouped
 * horse a 32-bit key for later sorting. groupRetiredHorses empties the groups, appends the horses
 * in id order and stores their keys outside the class, in the new year's work area.
 * sortByHorseKeys can then order a list through those keys, which must be set beforehand.
 */
#include "breeding/rules/RetiredGroups.h"

#include "engine/MergeSorter.h"
#include "game/world/NewYearWorkAreas.h"
#include "world/HorseRecords.h"

namespace qv {

namespace {

// Start offsets by region group, sex and age 4-7.
constexpr std::uint16_t kOffsets[3][2][4] = {
    {{0, 752, 1304, 1556}, {376, 1049, 1444, 1616}},
    {{1658, 1860, 2012, 2084}, {1759, 1929, 2043, 2095}},
    {{2116, 2318, 2470, 2542}, {2217, 2387, 2501, 2553}},
};

}  // namespace

RetirementGroups::RetirementGroups() { clear(); }

// Filling the whole array with end marks lets append skip writing one: capacity leaves the last
// slot of each group untouched, so a mark follows the ids.
void RetirementGroups::clear() {
    ids_.fill(kGroupEnd);
    sizes_.fill(0);
}

int RetirementGroups::index(std::uint32_t regionGroup, std::uint32_t sex, std::uint32_t age) {
    if (regionGroup > 2 || sex > 1 || age < 4 || age > 7) return -1;
    // Gives 0 to 23; region group 2, sex 1, age 7 is (2 * 2 + 1) * 4 + 3 = 23.
    return static_cast<int>((regionGroup * 2 + sex) * 4 + (age - 4));
}

std::uint32_t RetirementGroups::offset(std::uint32_t regionGroup, std::uint32_t sex, std::uint32_t age) {
    // An invalid group gives the array's size, one past the last slot, so it must not be used to
    // read or write.
    return index(regionGroup, sex, age) < 0 ? kRetiredGroupArraySize : kOffsets[regionGroup][sex][age - 4];
}

std::uint32_t RetirementGroups::capacity(std::uint32_t regionGroup, std::uint32_t sex, std::uint32_t age) {
    if (index(regionGroup, sex, age) < 0) return 0;
    const std::uint32_t start = offset(regionGroup, sex, age);
    std::uint32_t next = kRetiredGroupArraySize;
    // The table's order is not the order in memory, so the next start is searched for. The group
    // at 0 ends before 376 and takes 375 ids; the last, at 2553, takes 3844 - 2553 - 1 = 1290.
    for (const auto& bySex : kOffsets) {
        for (const auto& byAge : bySex) {
            for (std::uint16_t o : byAge) {
                if (o > start && o < next) next = o;
            }
        }
    }
    return next - start - 1;
}

bool RetirementGroups::append(std::uint32_t regionGroup, std::uint32_t sex, std::uint32_t age, std::uint32_t horse) {
    const int i = index(regionGroup, sex, age);
    if (i < 0 || sizes_[i] >= capacity(regionGroup, sex, age)) return false;
    ids_[offset(regionGroup, sex, age) + sizes_[i]] = static_cast<std::uint16_t>(horse);
    ++sizes_[i];
    return true;
}

std::uint16_t* RetirementGroups::group(std::uint32_t regionGroup, std::uint32_t sex, std::uint32_t age) {
    if (index(regionGroup, sex, age) < 0) {
        // Set again on every call, since an earlier caller may have written through the pointer.
        spare_ = kGroupEnd;
        return &spare_;
    }
    return ids_.data() + offset(regionGroup, sex, age);
}

std::uint32_t RetirementGroups::size(std::uint32_t regionGroup, std::uint32_t sex, std::uint32_t age) const {
    const int i = index(regionGroup, sex, age);
    return i < 0 ? 0 : sizes_[i];
}

std::uint32_t horseKey(std::uint32_t horse) { return newYearAreaWord(new_year_areas::kHorseKeys, horse); }
void setHorseKey(std::uint32_t horse, std::uint32_t key) {
    if (isValidHorseId(horse)) setNewYearAreaWord(new_year_areas::kHorseKeys, horse, key);
}

int compareRetirementKeys(std::uint32_t flag, std::uint32_t left, std::uint32_t right) {
    return compareUnsigned(flag, horseKey(left), horseKey(right));
}

void sortByHorseKeys(std::uint16_t* ids, std::uint32_t n, bool smallestFirst) {
    // The sort compares ids through the stored keys, so ids move while the keys stay in place by
    // horse.
    mergeSortK16P16P16(smallestFirst ? 1 : 0, n, compareRetirementKeys, ids, nullptr, nullptr);
}

void groupRetiredHorses(RetirementGroups& groups) {
    groups.clear();
    for (std::uint32_t h = 0; h < kMainHorseCount + kAbroadHorseCount; ++h) {
        if (isHorseRetired(h) == 0 || isHorseAtStud(h) != 0 || !isValidBaseHorse(horseBaseIndex(h))) continue;
        const bool main = isMainHorseId(h);
        const std::uint32_t g = main ? 0 : horseRegionGroup(h);
        if (!main && g != 1 && g != 2) continue;
        // Ages outside 4-7 are refused here too. A refused horse gets no new key, so its stored
        // one may be old.
        if (!groups.append(g, horseSex(h), horseAge(h), h)) continue;
        setHorseKey(h, main ? horseClassEarningsStored(h) : horsePrizeMoneyStored(h));
    }
}

}  // namespace qv
