/*
 * Picks one mare or pony from a list on behalf of an adviser, sorting the list on the way.
 * drawAdviserStrategy supplies the strategy number, which the two advise functions turn into sorts
 * by different keys, a second sort often covering only the front of the list. The index they
 * return is a place in the list as they leave it, so callers must read it after the call. The
 * offspring functions stand apart: they search for a mare's racing children through one shared
 * variable.
 */
#include "stable/rules/Advisers.h"

#include <algorithm>
#include <numeric>

#include "engine/Random.h"
#include "programme/world/RacePriorities.h"
#include "world/CareerFigures.h"
#include "world/Finders.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Mares.h"
#include "world/Ponies.h"
#include "world/Sires.h"
#include "world/Trainers.h"

namespace qv {

namespace {

enum TrainerSpecialty : std::uint32_t { kCondition = 0, kSpartan, kClassicAge, kTravel, kSprint, kStaying };

// Orders the first n lots (fewer when the list is shorter) by key from highest, stably, their
// marks moving with them.
template <class Key>
void sortLots(std::vector<std::uint16_t>& ids, std::vector<std::uint16_t>& marks, std::size_t n, Key key) {
    // The cap lets a call for 50 lots work on a list of 8; lots from n on keep their places.
    n = std::min(n, ids.size());
    marks.resize(ids.size(), 0);
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    // Indices are sorted instead of lots, so that one order serves both lists: keys 5, 9, 9 give
    // the order 1, 2, 0. Equal keys keep the places an earlier sort gave them, which lets two
    // sorts in a row work together.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return key(ids[a]) > key(ids[b]); });
    std::vector<std::uint16_t> id(n);
    std::vector<std::uint16_t> mark(n);
    for (std::size_t i = 0; i < n; ++i) {
        id[i] = ids[order[i]];
        mark[i] = marks[order[i]];
    }
    std::copy(id.begin(), id.end(), ids.begin());
    std::copy(mark.begin(), mark.end(), marks.begin());
}

// Keeps a draw within a short list: index 7 among 3 lots gives 2, the last one.
std::uint32_t clampedPick(std::uint32_t index, std::size_t size) {
    if (size == 0) return kNoAdviserPick;
    return std::min<std::uint32_t>(index, static_cast<std::uint32_t>(size - 1));
}

std::uint32_t earlyGrowth(std::uint32_t growthType) { return growthType <= 1 ? 1 : 0; }

// The mare on offer whose racing offspring is the most able of the home racehorses.
std::uint32_t damOfTheAblest(const std::vector<std::uint16_t>& mares) {
    std::vector<std::uint16_t> found(kMainHorseCount + 1);
    const std::uint32_t count = findHorsesByFlags(kHomeRegionHorses, found.data());
    std::vector<std::uint32_t> horses(found.begin(), found.begin() + std::min<std::uint32_t>(count, kMainHorseCount));
    std::stable_sort(horses.begin(), horses.end(),
                     [](std::uint32_t a, std::uint32_t b) { return horseAbility(a) > horseAbility(b); });
    for (std::uint32_t h : horses) {
        // Horses come from the ablest down, so the first whose dam is listed settles it. Without a
        // match the answer is 0, which clampedPick turns into no pick if the list is empty.
        const auto at = std::find(mares.begin(), mares.end(), horseDam(h));
        if (at != mares.end()) return static_cast<std::uint32_t>(at - mares.begin());
    }
    return 0;
}

// Racehorses of the home regions with a graded win (the finder's best-win group, any grade).
constexpr FindFlags kGradedWinners = 1u << 18;

// The dam the offspring finders look for.
std::uint32_t offspringDam = kNoMare;
std::uint32_t isOffspringOfDam(std::uint32_t horse) { return horseDam(horse) == offspringDam ? 1 : 0; }

std::vector<std::uint16_t> homeOffspring(std::uint32_t mare, FindFlags flags, std::uint32_t trainer) {
    offspringDam = mare;
    std::vector<std::uint16_t> found(kMainHorseCount + 1);
    const std::uint32_t count = findTrainerHorses(kHomeRegionHorses | flags, trainer, isOffspringOfDam, found.data());
    offspringDam = kNoMare;
    found.resize(std::min<std::uint32_t>(count, kMainHorseCount));
    return found;
}

}  // namespace

std::vector<OffspringWin> gradedOffspring(std::uint32_t mare) {
    std::vector<OffspringWin> wins;
    std::vector<std::uint32_t> ranks;
    for (std::uint16_t h : homeOffspring(mare, kGradedWinners, kAnyTrainer)) {
        RaceKey key = kNoRaceKey;
        const std::uint32_t rank = horseBestWinRank(h, &key);
        if (wins.empty() && !isValidRaceKey(key)) return {};
        wins.push_back({h, key});
        ranks.push_back(rank);
    }
    std::vector<std::size_t> order(wins.size());
    std::iota(order.begin(), order.end(), 0);
    // Lowest rank first. ranks and wins are filled in step, so one index serves both: ranks 3, 1,
    // 3 give the second horse, then the first, then the third.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return ranks[a] < ranks[b]; });
    std::vector<OffspringWin> ordered;
    for (std::size_t i : order) ordered.push_back(wins[i]);
    return ordered;
}

std::uint32_t randomOffspringOfTrainer(std::uint32_t trainer, std::uint32_t mare) {
    std::vector<std::uint16_t> horses = homeOffspring(mare, 0, trainer);
    if (horses.empty()) return kNoHorse;
    const auto n = static_cast<std::uint32_t>(horses.size());
    shuffleIds16(horses.data(), n, n);
    return horses.front();
}

std::uint32_t drawAdviserStrategy(Adviser adviser, std::uint32_t trainer) {
    // A trainer's strategy is not drawn: it is the specialty itself, capped at 5 to stay within
    // TrainerSpecialty.
    if (adviser == Adviser::Trainer) return std::min<std::uint32_t>(trainerSpecialty(trainer), 5);
    // Half the draws give 0, and four in five of the rest give 1, so strategies 0, 1 and 2 come
    // out at 50, 40 and 10 in a hundred.
    if (chanceOutOf(5, 10) != 0) return 0;
    return chanceOutOf(4, 5) != 0 ? 1 : 2;
}

// Both vectors are reordered in place. The first sort stops at 50 lots, so in a list of 60 it
// leaves the last ten where they are.
std::uint32_t adviseBroodmares(Adviser adviser, std::uint32_t strategy, std::vector<std::uint16_t>& mares,
                               std::vector<std::uint16_t>& marks) {
    auto value = [](std::uint32_t m) { return mareValue(m); };
    auto ability = [](std::uint32_t m) { return mareAbility(m); };
    auto speedStamina = [](std::uint32_t m) { return mareSpeed(m) + mareStamina(m); };
    const std::size_t n = mares.size();
    switch (adviser) {
        case Adviser::FarmManager:
            if (strategy == 0) {
                sortLots(mares, marks, 50, value);
                return clampedPick(randomBelow(5), n);
            }
            if (strategy == 1) {
                sortLots(mares, marks, 50, speedStamina);
            } else {
                sortLots(mares, marks, 50, ability);
            }
            return clampedPick(0, n);
        case Adviser::Secretary:
            if (strategy == 2) {
                sortLots(mares, marks, 50, ability);
                return clampedPick(randomBelow(10), n);
            }
            // The value sort brings the 30 most valued to the front and the second sort reorders
            // those alone, so lot 0 is the best of them in grit, or in speed plus stamina.
            sortLots(mares, marks, 50, value);
            if (strategy == 0) {
                sortLots(mares, marks, 30, [](std::uint32_t m) { return mareGrit(m); });
            } else {
                sortLots(mares, marks, 30, speedStamina);
            }
            return clampedPick(0, n);
        case Adviser::Trainer: {
            // After the specialty sort, ability decides among the front 15 only, so a very able
            // mare that ranks low in the specialty is passed over.
            std::size_t second = 15;
            switch (strategy) {
                case kCondition:
                    sortLots(mares, marks, 50, [](std::uint32_t m) {
                        return mareSpeed(m) + mareStamina(m) + 2 * mareVitalityCapCode(m);
                    });
                    break;
                case kSpartan:
                    sortLots(mares, marks, 50, [](std::uint32_t m) { return mareVitalityCapCode(m); });
                    break;
                case kClassicAge: {
                    auto early = [](std::uint32_t m) { return earlyGrowth(mareGrowthType(m)); };
                    sortLots(mares, marks, 50, early);
                    // Here the front part is the early growers: with 12 of 40 mares early, ability
                    // orders those 12. With none, the second sort does nothing and the given order
                    // stands.
                    second = static_cast<std::size_t>(
                        std::count_if(mares.begin(), mares.end(), [&](std::uint16_t m) { return early(m) == 1; }));
                    break;
                }
                case kTravel: sortLots(mares, marks, 50, [](std::uint32_t m) { return mareTravelTolerance(m); }); break;
                case kSprint: sortLots(mares, marks, 50, [](std::uint32_t m) { return mareSpeed(m); }); break;
                default: sortLots(mares, marks, 50, [](std::uint32_t m) { return mareStamina(m); }); break;
            }
            sortLots(mares, marks, second, ability);
            return clampedPick(0, n);
        }
        case Adviser::ClubOwner:
            // This index belongs to the list as given, so it is returned before any sort moves the
            // mares.
            if (strategy == 1) return clampedPick(damOfTheAblest(mares), n);
            sortLots(mares, marks, 50, ability);
            if (strategy == 0) {
                sortLots(mares, marks, 15, speedStamina);
                return clampedPick(0, n);
            }
            return clampedPick(randomBelow(10), n);
    }
    return kNoAdviserPick;
}

std::uint32_t advisePonies(Adviser adviser, std::uint32_t strategy, std::vector<std::uint16_t>& ponies,
                           std::vector<std::uint16_t>& marks, bool foalOffer, AgeRoom roomForAge) {
    // A foal offer needs a time below 113, so 112 passes and 113 does not. Otherwise roomForAge
    // decides, asked with 2 for age 2 and 1 for any other age; when it is null every lot passes.
    auto qualifies = [&](std::uint32_t p) {
        if (foalOffer) return ponyTime(p) < 113;
        return roomForAge == nullptr || roomForAge(ponyAge(p) == 2 ? 2 : 1);
    };
    // A pick of k: at random among the qualifying lots of the first k.
    auto pickOf = [&](std::size_t k) {
        std::vector<std::uint32_t> fit;
        // Lots that fail are not made up from further down: with k = 1, a top lot that fails means
        // no pick, even if the second would pass. ponies is read by reference, so the sorts must
        // be done before this is called.
        for (std::size_t i = 0; i < std::min(k, ponies.size()); ++i) {
            if (qualifies(ponies[i])) fit.push_back(static_cast<std::uint32_t>(i));
        }
        if (fit.empty()) return kNoAdviserPick;
        // A single fitting lot is taken without a draw, so the random sequence does not move.
        return fit[fit.size() == 1 ? 0 : randomBelow(static_cast<std::uint32_t>(fit.size()))];
    };
    auto value = [](std::uint32_t p) { return ponyValue(p); };
    auto ability = [](std::uint32_t p) { return ponyAbility(p); };
    auto speedStamina = [](std::uint32_t p) { return ponySpeed(p) + ponyStamina(p); };
    auto parents = [](std::uint32_t p) { return sireAbility(ponySire(p)) + mareAbility(ponyDam(p)); };
    const std::size_t n = ponies.size();
    switch (adviser) {
        case Adviser::FarmManager:
            if (strategy == 0) {
                // Unlike the mares' first sort, this one covers the whole list, so a lot from far
                // down can reach the front.
                sortLots(ponies, marks, n, value);
                return pickOf(5);
            }
            if (strategy == 1) {
                sortLots(ponies, marks, n, parents);
            } else {
                sortLots(ponies, marks, n, ability);
            }
            return pickOf(1);
        case Adviser::Secretary:
            if (strategy == 2) {
                sortLots(ponies, marks, n, ability);
                return pickOf(10);
            }
            sortLots(ponies, marks, n, value);
            if (strategy == 0) {
                sortLots(ponies, marks, 30, [](std::uint32_t p) { return ponyGrit(p); });
            } else {
                sortLots(ponies, marks, 30, speedStamina);
            }
            return pickOf(1);
        case Adviser::Trainer: {
            // Ability decides among 50 ponies here, against 15 mares, so the specialty narrows the
            // choice less.
            std::size_t second = 50;
            switch (strategy) {
                case kCondition:
                    sortLots(ponies, marks, n, [](std::uint32_t p) {
                        return ponySpeed(p) + ponyStamina(p) + 2 * ponyVitalityCapCode(p);
                    });
                    break;
                case kSpartan:
                    sortLots(ponies, marks, n, [](std::uint32_t p) { return ponyVitalityCapCode(p); });
                    break;
                case kClassicAge: {
                    auto early = [](std::uint32_t p) { return earlyGrowth(ponyGrowthType(p)); };
                    sortLots(ponies, marks, n, early);
                    // With the whole list sorted, this count is exactly where the early growers
                    // end, and ability orders only them.
                    second = static_cast<std::size_t>(
                        std::count_if(ponies.begin(), ponies.end(), [&](std::uint16_t p) { return early(p) == 1; }));
                    break;
                }
                case kTravel: sortLots(ponies, marks, n, [](std::uint32_t p) { return ponyTravelTolerance(p); }); break;
                case kSprint: sortLots(ponies, marks, n, [](std::uint32_t p) { return ponySpeed(p); }); break;
                default: sortLots(ponies, marks, n, [](std::uint32_t p) { return ponyStamina(p); }); break;
            }
            sortLots(ponies, marks, second, ability);
            return pickOf(1);
        }
        case Adviser::ClubOwner:
            if (strategy == 1) {
                sortLots(ponies, marks, n, parents);
                return pickOf(1);
            }
            // Strategy 0 then takes the best in speed plus stamina of the 30 ablest; strategy 2
            // draws among the ten ablest.
            sortLots(ponies, marks, n, ability);
            if (strategy == 0) {
                sortLots(ponies, marks, 30, speedStamina);
                return pickOf(1);
            }
            return pickOf(10);
    }
    return kNoAdviserPick;
}

}  // namespace qv
