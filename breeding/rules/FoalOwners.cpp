/*
 * Hands out the one-year-old foals of the domestic farms in three passes: farm-linked owners pick
 * by quality, owner-breeders fill up at random, and a scored share-out deals up to 70 more.
 * Ownership is written straight to the pony records, and the later passes read it back from there,
 * so the passes can't change places. The first two need the foals grouped by breeder. The
 * share-out puts them back in id order and works on separate lists of ids and scores.
 */
#include "breeding/rules/FoalOwners.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <vector>

#include "engine/Random.h"
#include "world/Breeders.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Owners.h"
#include "world/Ponies.h"

namespace qv {

namespace {

std::uint32_t ownersRandomBelow(std::uint32_t n) { return randomBelow(n); }

template <class Key>
void sortDescending(std::vector<std::uint32_t>& ids, Key key) {
    // The sort is stable so that equal keys keep their earlier order. That makes ties predictable:
    // owners with equal counts stay in number order, for example.
    std::stable_sort(ids.begin(), ids.end(), [&](std::uint32_t a, std::uint32_t b) { return key(a) > key(b); });
}
template <class Key>
void sortAscending(std::vector<std::uint32_t>& ids, Key key) {
    std::stable_sort(ids.begin(), ids.end(), [&](std::uint32_t a, std::uint32_t b) { return key(a) < key(b); });
}

void shuffle16(std::vector<std::uint16_t>& ids, std::uint32_t count, std::uint32_t swaps) {
    // A request longer than the list is cut to its size, so asking for 38 of 20 foals shuffles 20;
    // an empty list is left alone.
    count = std::min<std::uint32_t>(count, static_cast<std::uint32_t>(ids.size()));
    if (count > 0) shuffleIds16(ids.data(), count, swaps);
}

}  // namespace

bool isCandidateFoal(std::uint32_t pony) {
    if (isPonySlotEmpty(pony) || ponyAge(pony) != 1) return false;
    const std::uint32_t breeder = ponyBreeder(pony);
    return !isForeignBreeder(breeder) && breeder != kPlayerFarm;
}

FoalSaleSummary sellFoalsToOwners() {
    FoalSaleSummary summary;
    std::vector<std::uint32_t> foals;
    for (std::uint32_t p = 0; p < kPonyCount; ++p) {
        if (isCandidateFoal(p)) foals.push_back(p);
    }
    // Ability weighs double: a foal of value 40 and ability 60 scores 160, the same as one of
    // value 20 and ability 70.
    auto score = [](std::uint32_t p) { return ponyValue(p) + 2 * ponyAbility(p); };
    sortAscending(foals, [](std::uint32_t p) { return ponyBreeder(p); });
    // Finds a farm's foals as one unbroken run, which works because of the sort by breeder above.
    // A farm without foals gives two equal iterators. The passes below may reorder foals inside a
    // run but must not add, remove or move them across runs.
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
            // The chance grows with ability: 65 gives 60 percent, 80 gives 75. The test for 65
            // also keeps the unsigned subtraction from wrapping at very low abilities.
            const std::uint32_t a = ponyAbility(*it);
            if (a >= 65 && chancePercent(a - 5)) setPonyOwner(*it, o);
        }
        // The most valuable foal goes to the owner whatever its ability, then the two with the
        // best score. These may overlap, so a run of three or more yields two or three sure foals.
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
        // The quality order left by the first pass is shuffled away, so the string is a random
        // pick. The ids are copied to 16 bits for the shuffle and written back into the same run.
        std::vector<std::uint16_t> run(first, last);
        shuffle16(run, static_cast<std::uint32_t>(run.size()), static_cast<std::uint32_t>(run.size()));
        std::copy(run.begin(), run.end(), first);
        // The limit holds per sex and ignores foals won in the first pass. State 1 and size class
        // 2 give 1 + 4 + 2 = 7, so up to 14 foals in all.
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
    // The grouping by breeder has served its purpose; from here ties in score fall back to id
    // order.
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
    // Tops the list up to 400 by taking owned foals back at random, with their owner's count
    // lowered to match. With 380 unowned foals, 20 are taken back. The second condition ends the
    // loop when the crop is smaller than 400.
    while (listed.size() < 400 && listed.size() < foals.size()) {
        const std::uint32_t p = ownersRandomBelow(kPonyCount);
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
    // Sorts positions instead of ids, so that ids and scores can be carried over in the same
    // order.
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
    // Shuffling the best 100 and keeping the first 70 leaves some good foals out by chance. Scores
    // move along with their ids because the 70 are sorted by score again below.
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
    // Now and then owner 21 takes one of the best five; the last of the dealt list fills
    // its place.
    if (!dealt.empty() && chancePercent(30)) {
        // The dealt list runs from best to worst, so this draws from its five best foals.
        const std::uint32_t k = ownersRandomBelow(std::min<std::uint32_t>(5, static_cast<std::uint32_t>(dealt.size())));
        setPonyOwner(dealt[k], 21);
        dealt[k] = dealt.back();
        dealt.pop_back();
        summary.handedOut = 1;
    }
    // Mixes the best 38 foals, one of which goes to each owner from 0 to 37. The rest stay in
    // order of score, so the best of them goes to the owner who had fewest foals: position 38 goes
    // to owners[0], position 69 to owners[31].
    shuffle16(dealt, 38, 19);
    for (std::size_t i = 0; i < dealt.size(); ++i) {
        setPonyOwner(dealt[i], i < 38 ? static_cast<std::uint32_t>(i) : owners[i - 38]);
    }
    summary.candidates = static_cast<std::uint32_t>(foals.size());
    // Listed foals beyond the dealt ones stay unowned, those taken back in the top-up included.
    summary.listed = static_cast<std::uint32_t>(listed.size());
    summary.handedOut += static_cast<std::uint32_t>(dealt.size());
    return summary;
}
}  // namespace qv
