// Where the jockeys ride this week, and the settling of double bookings: the venue plan, the
// ride conflicts with the runners beyond the 16th of each race, and free jockeys for the
// computer runners that lost theirs.
#include <algorithm>
#include <span>

#include "engine/MergeSorter.h"
#include "engine/Random.h"
#include "game/world/GameState.h"
#include "programme/world/NextRaceChoice.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceOpenTable.h"
#include "programme/world/WeeklyAllocation.h"
#include "programme/world/WeeklyRaceSlots.h"
#include "world/ExtraJockeys.h"
#include "world/HorseRecords.h"
#include "world/Jockeys.h"
#include "world/StableSlots.h"
#include "world/Trainers.h"

namespace qv {

namespace {

constexpr std::uint32_t kVenueEntries = kBookedJockeys * 3;
constexpr std::uint32_t kDayQuota = 30;
constexpr std::uint32_t kNoArea = 255;
constexpr std::uint32_t kOverseasBonus = 1u << 28;
constexpr std::uint32_t kVenueWeakAbility = 40;
constexpr std::uint32_t kFirstForeignJockey = 116;
constexpr std::uint32_t kForeignJockeyCount = 84;

// One table of venue scores: one entry per jockey and area, sorted with their jockey and area.
struct VenueTable {
    std::array<std::uint32_t, kVenueEntries> scores{};
    std::array<std::uint16_t, kVenueEntries> jockeys{};
    std::array<std::uint8_t, kVenueEntries> areas{};

    void reset() {
        for (std::uint32_t i = 0; i < kVenueEntries; ++i) {
            scores[i] = 0;
            jockeys[i] = static_cast<std::uint16_t>(i / 3);
            areas[i] = static_cast<std::uint8_t>(i % 3);
        }
    }
    void add(std::uint32_t jockey, std::uint32_t areaIndex, std::uint32_t score) { scores[jockey * 3 + areaIndex] += score; }
    void sort() { sortDescendingStable(scores.data(), jockeys.data(), areas.data(), kVenueEntries); }
};

struct VenuePlan {
    VenueTable dayless;                 // areas 3-5 as index 0-2
    std::array<VenueTable, 2> days;     // Saturday and Sunday, areas 0-2
    std::array<std::array<std::uint32_t, 3>, 2> quotas{};
    bool localOpen = false;
};
VenuePlan thisWeekVenues;

// A foreign jockey present in Japan rides as a 関西 jockey with an even id, 関東 with an odd one.
std::uint32_t venuePlanRegion(std::uint32_t jockey) {
    if (isForeignJockeyInJapan(jockey)) return jockey % 2 == 0 ? 1 : 0;
    return jockeyRegion(jockey);
}

// The jockeys the day quotas count: the main table and the foreign jockeys present in Japan.
bool isQuotaJockey(std::uint32_t jockey) { return isMainJockeyId(jockey) || isForeignJockeyInJapan(jockey); }

std::uint32_t gradeValue(RaceId race) {
    switch (raceGrade(race)) {
        case kGradeG1:
            return 80;
        case kGradeG2:
            return 20;
        case kGradeG3:
            return 10;
        default:
            return 0;
    }
}

std::uint32_t horseValue(std::uint32_t horse, std::uint32_t jockey) {
    std::uint32_t v = isG1Winner(horse) ? 80 : isG2PlusWinner(horse) ? 40 : isGradedWinner(horse) ? 20 : 5;
    if (horseJockey(horse) != jockey) v = v == 5 ? 0 : v / 2;
    return v;
}

// The week's races by slot, and the runners of each jockey: read once for the venue plan
// instead of once for every jockey.
struct SlotFacts {
    RaceId race = kNoRace;
    std::uint32_t area = 0;
    std::uint32_t day = 0;
    std::uint32_t number = 0;
};
struct RidesOfWeek {
    std::array<SlotFacts, kWeeklySlotCount> slots;
    // The runners' indexes of each jockey, ascending (so slot by slot), and the slot of each.
    std::array<std::uint16_t, kBookedJockeys + 1> firstRide{};
    std::array<std::uint16_t, kMaxWeekRunners> rides{};
    std::array<std::uint8_t, kMaxWeekRunners> slotOf{};

    void collect(const WeeklyRunners& runners) {
        for (std::uint32_t slot = 0; slot < kWeeklySlotCount; ++slot) {
            const std::uint32_t area = weeklySlotArea(slot);
            slots[slot] = SlotFacts{raceOfKey(weeklySlotRaceKey(slot)), area, weeklySlotDay(slot), weeklySlotNumber(slot)};
        }
        std::array<std::uint16_t, kBookedJockeys + 1> counts{};
        for (std::uint32_t slot = 0; slot < kWeeklySlotCount; ++slot) {
            for (std::uint32_t i = runners.slotBegin(slot); i < runners.slotEnd(slot); ++i) {
                slotOf[i] = static_cast<std::uint8_t>(slot);
                if (ridesFor(runners, i)) ++counts[runners.jockeys[i]];
            }
        }
        std::uint32_t start = 0;
        for (std::uint32_t jockey = 0; jockey <= kBookedJockeys; ++jockey) {
            firstRide[jockey] = static_cast<std::uint16_t>(start);
            start += jockey < kBookedJockeys ? counts[jockey] : 0;
        }
        std::array<std::uint16_t, kBookedJockeys> filled{};
        for (std::uint32_t slot = 0; slot < kWeeklySlotCount; ++slot) {
            for (std::uint32_t i = runners.slotBegin(slot); i < runners.slotEnd(slot); ++i) {
                if (!ridesFor(runners, i)) continue;
                const std::uint32_t jockey = runners.jockeys[i];
                rides[firstRide[jockey] + filled[jockey]++] = static_cast<std::uint16_t>(i);
            }
        }
    }
    static bool ridesFor(const WeeklyRunners& runners, std::uint32_t i) {
        return isValidHorseId(runners.horses[i]) && runners.jockeys[i] < kBookedJockeys;
    }
    std::span<const std::uint16_t> ridesOf(std::uint32_t jockey) const {
        return {rides.data() + firstRide[jockey], rides.data() + firstRide[jockey + 1]};
    }
};
RidesOfWeek ridesOfWeek;

// The scores one jockey earns at the venues of his rides this week, slot by slot.
void scoreJockey(BookingTable& table, const WeeklyRunners& runners, std::uint32_t jockey) {
    std::uint32_t best = 0;
    std::uint32_t bestArea = 3;
    const std::uint32_t home = areaOfRegion(venuePlanRegion(jockey));
    const bool main = isMainJockeyId(jockey);
    const bool counted = isQuotaJockey(jockey);
    if (!main) table[jockey].bytes[0] = static_cast<std::uint8_t>(home);
    const std::span<const std::uint16_t> rides = ridesOfWeek.ridesOf(jockey);
    for (std::size_t r = 0; r < rides.size();) {
        const std::uint32_t slot = ridesOfWeek.slotOf[rides[r]];
        std::size_t end = r;
        while (end < rides.size() && ridesOfWeek.slotOf[rides[end]] == slot) ++end;
        const SlotFacts& facts = ridesOfWeek.slots[slot];
        const RaceId race = facts.race;
        const std::uint32_t area = facts.area;
        const bool dayless = area >= 3;
        const std::uint32_t day = facts.day;
        const std::size_t from = r;
        r = end;
        if (!isValidRaceId(race) || (dayless && !main)) continue;
        // A jockey from abroad simply goes where his horse runs.
        if (!counted) {
            table[jockey].bytes[1 + day] = static_cast<std::uint8_t>(area);
            continue;
        }
        std::uint32_t bonus = 0;
        std::uint32_t value = 0;
        for (std::size_t k = from; k < end; ++k) {
            const std::uint32_t horse = runners.horses[rides[k]];
            if (isPlayersHorse(horse)) bonus += 5;
            value = std::max(value, horseValue(horse, jockey));
            if (dayless && horseAbility(horse) + horseGrowthFactor(horse) >= best) {
                best = horseAbility(horse) + horseGrowthFactor(horse);
                bestArea = area;
            }
        }
        std::uint32_t g = gradeValue(race);
        if (area <= 2) {
            g += 5;
            if (facts.number == 5) g += 5;
            if (isSpecialRace(race)) g += 5;
        } else if (area <= 4) {
            g += kOverseasBonus;
        }
        const std::uint32_t score = g + value + bonus;
        if (dayless) {
            thisWeekVenues.dayless.add(jockey, area - 3, score);
        } else {
            thisWeekVenues.days[day].add(jockey, area, score);
        }
    }
    if (home <= 1) {
        thisWeekVenues.days[0].add(jockey, home, 15);
        thisWeekVenues.days[1].add(jockey, home, 15);
    }
    thisWeekVenues.dayless.add(jockey, bestArea - 3, best);
}

// Draws foreign jockeys until one qualifies; none is drawn when no jockey can qualify.
template <class Fits>
bool drawForeignJockey(BookingTable& table, std::uint32_t area, Fits fits) {
    bool any = false;
    for (std::uint32_t j = kFirstForeignJockey; j < kFirstForeignJockey + kForeignJockeyCount && !any; ++j) any = fits(j);
    if (!any) return false;
    for (;;) {
        const std::uint32_t j = kFirstForeignJockey + randomBelow(kForeignJockeyCount);
        if (!fits(j)) continue;
        table[j].bytes[0] = static_cast<std::uint8_t>(area);
        return true;
    }
}

bool isCountedEntry(std::uint32_t jockey, std::uint32_t area) {
    return isQuotaJockey(jockey) && isJockeyRetired(jockey) == 0 && !(area == 2 && !thisWeekVenues.localOpen);
}

// A pool of assignFreeJockeys, with the two orders in which a runner's search meets its
// jockeys: by half the style skill, highest first, and by rides this year, fewest first, equal
// ones in the pool's order (each a list of places in the pool, made the first time a runner of
// the week asks for it). A runner takes the first jockey free for its race in one of these
// orders, as a walk of every free jockey of the pool would find him, without testing every
// jockey of the pool for each of the week's free runners.
struct JockeyPool {
    static constexpr std::uint16_t kNotInPool = 0xFFFF;
    std::uint32_t count = 0;
    std::array<std::uint16_t, kBookedJockeys + 2> ids{};
    std::array<std::uint16_t, kBookedJockeys> placeOf = [] {
        std::array<std::uint16_t, kBookedJockeys> places{};
        places.fill(kNotInPool);
        return places;
    }();
    std::array<std::uint16_t, kBookedJockeys + 2> bySkill{};
    std::array<std::uint16_t, kBookedJockeys + 2> byRides{};
    bool skillOrdered = false;
    bool ridesOrdered = false;

    void add(std::uint32_t jockey) {
        if (placeOf[jockey] == kNotInPool) placeOf[jockey] = static_cast<std::uint16_t>(count);
        ids[count++] = static_cast<std::uint16_t>(jockey);
    }
    // The places in the pool ordered by the key of each place's jockey, the largest first (or
    // the smallest), equal keys in the pool's order.
    template <class Key>
    void order(std::array<std::uint16_t, kBookedJockeys + 2>& places, bool largestFirst, Key key) const {
        for (std::uint32_t i = 0; i < count; ++i) places[i] = static_cast<std::uint16_t>(i);
        std::stable_sort(places.begin(), places.begin() + count, [&](std::uint16_t a, std::uint16_t b) {
            const std::uint32_t ka = key(ids[a]);
            const std::uint32_t kb = key(ids[b]);
            return largestFirst ? ka > kb : ka < kb;
        });
    }
};

void lose(WeeklyRunners& runners, std::uint32_t index, std::uint8_t code, std::uint32_t jockey, LostJockeys& lost,
          FreeList& freeList) {
    const std::uint32_t horse = runners.horses[index];
    runners.jockeys[index] = static_cast<std::uint16_t>(kNoJockey);
    if (isPlayersHorse(horse)) {
        const std::uint32_t slot = findOwnHorse(horse);
        if (slot < kMaxPlayersRunners) {
            lost.codes[slot] = code;
            lost.jockeys[slot] = static_cast<std::uint16_t>(jockey);
        }
    } else {
        freeList.add(horse);
    }
}

// A runner beyond the 16th of its race leaves it.
void dropRunner(std::uint32_t horse, RaceKey race, DroppedRunnerTalk talk) {
    if (isPlayersHorse(horse)) {
        const std::uint32_t slot = findOwnHorse(horse);
        advanceRacePlan(slot);
        const auto next = horseNextRace(horse);
        DropOutcome outcome = DropOutcome::NextRace;
        if (isPastureRestKey(next)) {
            outcome = DropOutcome::Rest;
            advanceRacePlan(slot);
        } else if (isRaceKeyNone(next)) {
            outcome = DropOutcome::NoRace;
        }
        if (talk != nullptr) talk(horse, race, outcome);
    } else if (isMainOrAbroadHorseId(horse)) {
        chooseNextRace(horse, 0);
    } else {
        clearHorseNextRace(horse);
    }
}

void resolveSlot(BookingTable& table, WeeklyRunners& runners, std::uint32_t slot, LostJockeys& lost, FreeList& freeList,
                 DroppedRunnerTalk talk) {
    const RaceKey race = weeklySlotRaceKey(slot);
    const std::uint32_t area = weeklySlotArea(slot);
    const std::uint32_t dayByte = dayByteIndex(slot);
    const std::uint32_t raceByte = raceByteIndex(slot);
    const std::uint32_t first = copyWeeklyEntrants(slot, nullptr, nullptr);
    // The runners taking positions first .. 15, and the ones beyond.
    std::array<std::uint32_t, kEntrantPositions> at{};
    std::uint32_t placed = 0;
    // Only its first `dropped` places are written and read: not cleared for each of the week's races.
    std::array<std::uint16_t, kMaxWeekRunners> beyond;
    std::uint32_t dropped = 0;
    for (std::uint32_t i = runners.slotBegin(slot); i < runners.slotEnd(slot); ++i) {
        if (!isValidHorseId(runners.horses[i])) continue;
        if (first + placed < kEntrantPositions) {
            at[placed++] = i;
        } else {
            beyond[dropped++] = static_cast<std::uint16_t>(i);
        }
    }
    std::array<bool, kEntrantPositions> marked{};
    for (std::uint32_t k = 0; k < placed; ++k) {
        if (marked[k]) continue;
        marked[k] = true;
        const std::uint32_t index = at[k];
        const std::uint32_t jockey = runners.jockeys[index];
        if (!isValidJockeyId(jockey)) {
            freeList.add(runners.horses[index]);
            continue;
        }
        if (table[jockey].bytes[dayByte] != area) {
            // He rides elsewhere that day: every runner of his here loses him.
            lose(runners, index, 1, jockey, lost, freeList);
            for (std::uint32_t later = k + 1; later < placed; ++later) {
                if (runners.jockeys[at[later]] != jockey) continue;
                marked[later] = true;
                lose(runners, at[later], 1, jockey, lost, freeList);
            }
            continue;
        }
        // He rides here, for the runner with the strongest claim; the earlier one on a tie.
        std::uint32_t holder = index;
        std::uint32_t claim = rideClaimScore(runners.horses[index], jockey);
        for (std::uint32_t later = k + 1; later < placed; ++later) {
            const std::uint32_t other = at[later];
            if (runners.jockeys[other] != jockey) continue;
            marked[later] = true;
            const std::uint32_t otherClaim = rideClaimScore(runners.horses[other], jockey);
            if (otherClaim > claim) {
                lose(runners, holder, 2, jockey, lost, freeList);
                holder = other;
                claim = otherClaim;
            } else {
                lose(runners, other, 2, jockey, lost, freeList);
            }
        }
        table[jockey].bytes[raceByte] = 0;
    }
    for (std::uint32_t d = 0; d < dropped; ++d) dropRunner(runners.horses[beyond[d]], race, talk);
}

}  // namespace

std::uint32_t areaOfRegion(std::uint32_t region) {
    if (region <= 1) return region;
    if (region == 2) return 3;
    if (region <= 5) return 4;
    if (region <= 7) return kNoArea;
    return 5;
}

std::uint32_t rideClaimScore(std::uint32_t horse, std::uint32_t jockey) {
    std::uint32_t claim = (horseAbility(horse) + horseGrowthFactor(horse)) / 2 / (jockeyStyleSkillAverage(jockey) / 50 + 1) +
                          (horseCondition(horse) / 8 + 4) * 50;
    if (horseJockey(horse) == jockey) claim += 100;
    if (isPlayersHorse(horse)) {
        claim += isForeignJockeyInJapan(jockey) ? 50 + 10 * randomBelow(5) : jockeyFriendship(jockey);
    }
    return claim;
}

// --- The venue plan ------------------------------------------------------------------------------

void scoreJockeyVenues(BookingTable& table, const WeeklyRunners& runners) {
    thisWeekVenues.dayless.reset();
    thisWeekVenues.days[0].reset();
    thisWeekVenues.days[1].reset();
    ridesOfWeek.collect(runners);
    for (std::uint32_t jockey = 0; jockey < kBookedJockeys; ++jockey) {
        if (isJockeyRetired(jockey) == 0) scoreJockey(table, runners, jockey);
    }
}

// European horses running in America bring European jockeys, American horses in Europe
// American ones: as many as the largest number of such visitors in one race of the area.
void bookOverseasVisitorJockeys(BookingTable& table, const WeeklyRunners& runners) {
    std::array<std::uint32_t, 2> needed{};
    std::array<std::uint32_t, 2> assigned{};
    for (std::uint32_t slot = 0; slot < kWeeklySlotCount; ++slot) {
        const std::uint32_t area = weeklySlotArea(slot);
        if (area != 3 && area != 4) continue;
        std::uint32_t visitors = 0;
        for (std::uint32_t i = runners.slotBegin(slot); i < runners.slotEnd(slot) && visitors < kEntrantPositions; ++i) {
            const std::uint32_t horse = runners.horses[i];
            if (!isValidHorseId(horse) || !(area == 3 ? isEuropeHorse(horse) : isUsaHorse(horse))) continue;
            if (++visitors <= needed[area - 3]) continue;
            const std::uint32_t jockey = runners.jockeys[i];
            if (isValidJockeyId(jockey) && table[jockey].bytes[0] != area) {
                table[jockey].bytes[0] = static_cast<std::uint8_t>(area);
                ++assigned[area - 3];
            }
            ++needed[area - 3];
        }
    }
    const auto away = [&](std::uint32_t jockey) { return isJockeyRetired(jockey) == 0 && !isJockeyInJapan(jockey); };
    while (assigned[1] < needed[1]) {
        const auto american = [&](std::uint32_t j) { return away(j) && jockeyRegion(j) == 2 && table[j].bytes[0] != 4; };
        if (!drawForeignJockey(table, 4, american)) break;
        ++assigned[1];
    }
    while (assigned[0] < needed[0]) {
        const auto european = [&](std::uint32_t j) {
            return away(j) && jockeyRegion(j) != 2 && !isOceaniaJockey(j) && table[j].bytes[0] != 3;
        };
        if (!drawForeignJockey(table, 3, european)) break;
        ++assigned[0];
    }
}

// Each main jockey goes to the dayless area where he scored most, if he scored at all.
void assignDaylessAreas(BookingTable& table) {
    thisWeekVenues.dayless.sort();
    for (std::uint32_t i = 0; i < kVenueEntries && thisWeekVenues.dayless.scores[i] != 0; ++i) {
        const std::uint32_t jockey = thisWeekVenues.dayless.jockeys[i];
        if (isMainJockeyId(jockey) && isFreeDayByte(table[jockey].bytes[0])) {
            table[jockey].bytes[0] = static_cast<std::uint8_t>(thisWeekVenues.dayless.areas[i] + 3);
        }
    }
}

bool isLocalVenueOpen() { return isValidRaceId(raceOpenAt(2, currentMonth(), currentWeek(), 0, 0)); }

void fillDayQuotas(BookingTable& table, AvailableJockeys& available) {
    thisWeekVenues.localOpen = isLocalVenueOpen();
    for (auto& day : thisWeekVenues.quotas) day.fill(0);
    const auto give = [&](std::uint32_t jockey, std::uint32_t day, std::uint32_t area) {
        table[jockey].bytes[1 + day] = static_cast<std::uint8_t>(area);
        ++thisWeekVenues.quotas[day][area];
    };
    // By the venue scores.
    for (std::uint32_t day = 0; day < 2; ++day) {
        VenueTable& venues = thisWeekVenues.days[day];
        venues.sort();
        for (std::uint32_t i = 0; i < kVenueEntries; ++i) {
            const std::uint32_t jockey = venues.jockeys[i];
            const std::uint32_t area = venues.areas[i];
            if (isCountedEntry(jockey, area) && isFreeDayByte(table[jockey].bytes[1 + day]) &&
                thisWeekVenues.quotas[day][area] < kDayQuota) {
                give(jockey, day, area);
            }
        }
    }
    // The home jockeys to their own area, in random order.
    for (std::uint32_t day = 0; day < 2; ++day) {
        shuffleIds16(available.ids.data(), available.count, available.count / 2);
        for (std::uint32_t area = 0; area < 2; ++area) {
            for (std::uint32_t i = 0; i < available.count && thisWeekVenues.quotas[day][area] < kDayQuota; ++i) {
                const std::uint32_t jockey = available.ids[i];
                if (isFreeDayByte(table[jockey].bytes[1 + day]) && areaOfRegion(jockeyRegion(jockey)) == area) {
                    give(jockey, day, area);
                }
            }
        }
    }
    // Anyone still free, to any venue open that day.
    for (std::uint32_t day = 0; day < 2; ++day) {
        shuffleIds16(available.ids.data(), available.count, available.count / 2);
        const std::uint32_t areas = thisWeekVenues.localOpen ? 3 : 2;
        for (std::uint32_t area = 0; area < areas; ++area) {
            for (std::uint32_t i = 0; i < available.count && thisWeekVenues.quotas[day][area] < kDayQuota; ++i) {
                const std::uint32_t jockey = available.ids[i];
                if (isFreeDayByte(table[jockey].bytes[1 + day])) give(jockey, day, area);
            }
        }
    }
}

void assignRemainingDays(BookingTable& table) {
    for (std::uint32_t day = 0; day < 2; ++day) {
        const VenueTable& venues = thisWeekVenues.days[day];
        for (std::uint32_t i = 0; i < kVenueEntries; ++i) {
            const std::uint32_t jockey = venues.jockeys[i];
            if (isCountedEntry(jockey, venues.areas[i]) && isFreeDayByte(table[jockey].bytes[1 + day])) {
                table[jockey].bytes[1 + day] = venues.areas[i];
            }
        }
    }
}

void planJockeyVenues(BookingTable& table, const WeeklyRunners& runners, AvailableJockeys& available) {
    scoreJockeyVenues(table, runners);
    bookOverseasVisitorJockeys(table, runners);
    assignDaylessAreas(table);
    fillDayQuotas(table, available);
    assignRemainingDays(table);
}

// --- Ride conflicts ------------------------------------------------------------------------------

void resolveRideConflicts(BookingTable& table, WeeklyRunners& runners, LostJockeys& lost, FreeList& freeList,
                          DroppedRunnerTalk dropped) {
    lost.codes.fill(0);
    freeList.count = 0;
    for (std::uint32_t slot = 0; slot < kWeeklySlotCount; ++slot) {
        if (isValidRaceId(raceOfKey(weeklySlotRaceKey(slot)))) resolveSlot(table, runners, slot, lost, freeList, dropped);
    }
    freeList.horses[freeList.count] = static_cast<std::uint16_t>(kNoHorse);
    sortDescendingStable(freeList.scores.data(), freeList.horses.data(), static_cast<std::uint8_t*>(nullptr),
                         freeList.count);
}

void assignFreeJockeys(BookingTable& table, WeeklyRunners& runners, const FreeList& freeList) {
    JockeyPool home;
    JockeyPool usa;
    JockeyPool europe;
    JockeyPool local;
    JockeyPool presentForeign;
    for (std::uint32_t jockey = 0; jockey < kBookedJockeys; ++jockey) {
        if (isJockeyRetired(jockey) != 0) continue;
        const std::uint32_t area = areaOfRegion(jockeyRegion(jockey));
        if (area <= 1) home.add(jockey);
        if (area == 3) usa.add(jockey);
        if (area == 4) europe.add(jockey);
        if (area == 5) local.add(jockey);
        if (isForeignJockeyInJapan(jockey)) presentForeign.add(jockey);
    }
    const std::uint32_t homeOnly = home.count;
    for (std::uint32_t i = 0; i < presentForeign.count; ++i) home.add(presentForeign.ids[i]);
    // The jockeys' skills and rides this year, which nothing here changes, read once for the
    // week's thousands of free runners: the skills of all, the rides of those asked about.
    std::array<std::uint16_t, kBookedJockeys> skills{};
    for (std::uint32_t jockey = 0; jockey < kBookedJockeys; ++jockey) {
        skills[jockey] = static_cast<std::uint16_t>(jockeyStyleSkillAverage(jockey));
    }
    constexpr std::uint32_t kRidesUnread = 0xFFFFFFFFu;
    std::array<std::uint32_t, kBookedJockeys> ridesThisYear;
    ridesThisYear.fill(kRidesUnread);
    const auto ridesOf = [&](std::uint32_t jockey) {
        if (ridesThisYear[jockey] == kRidesUnread) ridesThisYear[jockey] = jockeyRidesThisYear(jockey);
        return ridesThisYear[jockey];
    };

    const auto ordered = [&](JockeyPool& pool, bool byRides) -> const std::array<std::uint16_t, kBookedJockeys + 2>& {
        if (byRides) {
            if (!pool.ridesOrdered) pool.order(pool.byRides, false, ridesOf);
            pool.ridesOrdered = true;
            return pool.byRides;
        }
        if (!pool.skillOrdered) pool.order(pool.bySkill, true, [&](std::uint32_t j) { return skills[j] / 2u; });
        pool.skillOrdered = true;
        return pool.bySkill;
    };

    std::array<std::uint16_t, kBookedJockeys + 2> candidates{};
    for (std::uint32_t f = 0; f < freeList.count; ++f) {
        const std::uint32_t horse = freeList.horses[f];
        const auto key = horseNextRace(horse);
        const std::uint32_t slot = raceSlotThisWeek(key);
        if (!isRaceGroupIndex(slot)) continue;
        // The slot's area and bytes, worked out once for the pool's test and the booking.
        const SlotBookingTest free(slot);
        const std::uint32_t area = free.area;
        const bool dayless = area >= 3;
        const bool weak = horseAbility(horse) <= kVenueWeakAbility;
        JockeyPool* pool = &europe;
        std::uint32_t poolCount = europe.count;
        if (isMainHorseId(horse)) {
            pool = &home;
            poolCount = dayless || weak ? homeOnly : home.count;
        } else if (isPublicHorseId(horse)) {
            pool = &local;
            poolCount = local.count;
        } else if (isAbroadHorseId(horse) && horseRegion(horse) == 2) {
            pool = &usa;
            poolCount = usa.count;
        }
        // The jockey a stable sort of the free jockeys (in the pool's order) would put first:
        // the first of the highest score, or the fewest rides this year, of whom one is drawn
        // in the pool's order.
        std::uint32_t jockey = kNoJockey;
        const auto isCandidate = [&](std::uint32_t place) {
            return place < poolCount && free.isFree(table[pool->ids[place]]);
        };
        if (!weak || dayless) {
            // A local-track horse has no trainer of the table. The trainer's own jockeys score
            // more than their skill; any other jockey scores by his skill alone, so the first
            // free one in the order of skill scores highest among them.
            const TrainersJockeyScore scoreOf(isPublicHorseId(horse) ? kNoTrainer : horseTrainer(horse));
            std::uint32_t best = 0;
            std::uint32_t bestPlace = JockeyPool::kNotInPool;
            const auto consider = [&](std::uint32_t place) {
                const std::uint32_t candidate = pool->ids[place];
                const std::uint32_t score = scoreOf.withSkill(candidate, skills[candidate]);
                if (bestPlace == JockeyPool::kNotInPool || score > best || (score == best && place < bestPlace)) {
                    best = score;
                    bestPlace = place;
                }
            };
            for (const std::uint32_t own : scoreOf.ownJockeys()) {
                if (own >= kBookedJockeys) continue;
                const std::uint32_t place = pool->placeOf[own];
                if (place != JockeyPool::kNotInPool && isCandidate(place)) consider(place);
            }
            const auto& bySkill = ordered(*pool, false);
            for (std::uint32_t i = 0; i < pool->count; ++i) {
                const std::uint32_t place = bySkill[i];
                if (scoreOf.withSkill(pool->ids[place], 0) != 0 || !isCandidate(place)) continue;
                consider(place);
                break;
            }
            if (bestPlace == JockeyPool::kNotInPool) continue;
            jockey = pool->ids[bestPlace];
        } else {
            const auto& byRides = ordered(*pool, true);
            std::uint32_t least = 0;
            std::uint32_t fewest = 0;
            for (std::uint32_t i = 0; i < pool->count; ++i) {
                const std::uint32_t place = byRides[i];
                const std::uint32_t rides = ridesOf(pool->ids[place]);
                if (least > 0 && rides != fewest) break;
                if (!isCandidate(place)) continue;
                fewest = rides;
                candidates[least++] = pool->ids[place];
            }
            if (least == 0) continue;
            jockey = candidates[randomBelow(least)];
        }
        table[jockey].bytes[free.dayByte] = static_cast<std::uint8_t>(area);
        table[jockey].bytes[free.raceByte] = 0;
        for (std::uint32_t i = runners.slotBegin(slot); i < runners.slotEnd(slot); ++i) {
            if (runners.horses[i] == horse) {
                runners.jockeys[i] = static_cast<std::uint16_t>(jockey);
                break;
            }
        }
    }
}

}  // namespace qv
