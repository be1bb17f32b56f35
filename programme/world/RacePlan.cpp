/*
 * Edits and searches a horse's planned starts in a RacePlanRecord, whose first count positions
 * hold the races and rests in order. loadRacePlan fills the record from the stable slot, the
 * editing functions change the record alone, and applyRacePlan writes it back. Spacing and
 * searches rest on signed week distances between keys, positive when the second key is the later
 * one. A rest has no date of its own and is placed by the race before it, so the order of entries
 * carries meaning. The drop functions share one loop over removePlanEntry, which also tidies the
 * rests around a removed race.
 */
#include "programme/world/RacePlan.h"

#include "game/world/GameState.h"
#include "programme/world/RaceOpenTable.h"
#include "programme/world/RaceTracks.h"
#include "world/HorseRecords.h"
#include "world/StableSlots.h"

namespace qv {

namespace {

bool isRaceEntry(const RacePlanRecord& plan, std::uint32_t i) {
    return i < kPlanPositions && isValidRaceKey(plan.races[i]);
}
bool isRestEntry(const RacePlanRecord& plan, std::uint32_t i) {
    return i < kPlanPositions && isPastureRestKey(plan.races[i]);
}
bool isOverseasEntry(const RacePlanRecord& plan, std::uint32_t i) {
    return isRaceEntry(plan, i) && isOverseasRaceKey(plan.races[i]);
}
std::int32_t weeksFrom(RaceKey from, RaceKey to) { return weeksBetweenRaceKeys(from, to); }

// Removes every entry from position `from` on that the test picks, front to back.
template <class Test>
void dropEntries(RacePlanRecord& plan, std::uint32_t from, Test test) {
    // The count is read again on each pass, because one removal can take rests along with the
    // picked entry.
    for (std::uint32_t i = from; i < plan.count;) {
        if (test(i)) {
            removePlanEntry(plan, i);
        } else {
            ++i;
        }
    }
}

// Deletes the second of two adjacent rests until none are left.
void mergeAdjacentRests(RacePlanRecord& plan) {
    // The index stays after a deletion so that a third rest in a row is caught too: race, rest,
    // rest, rest ends as race, rest.
    for (std::uint32_t i = 1; i < plan.count;) {
        if (isRestEntry(plan, i) && isRestEntry(plan, i - 1)) {
            deletePlanPosition(plan, i);
        } else {
            ++i;
        }
    }
}

// The position after k's own entry (the count when k is not planned).
std::uint32_t positionAfter(const RacePlanRecord& plan, RaceKey k) {
    for (std::uint32_t i = 0; i < plan.count; ++i) {
        if (isRaceEntry(plan, i) && isSameRaceKey(plan.races[i], k)) return i + 1;
    }
    // Starting dropEntries at the count removes nothing, so the drops that begin after k do
    // nothing when k is not planned.
    return plan.count;
}

// The first race exactly `weeks` from k on the other continent.
std::int32_t otherContinentRaceAt(const RacePlanRecord& plan, RaceKey k, std::int32_t weeks) {
    // Home counts as a continent here, so for a home race any overseas race at that distance
    // matches.
    const std::uint32_t continent = raceContinentGroup(k);
    for (std::uint32_t i = 0; i < plan.count; ++i) {
        if (!isRaceEntry(plan, i)) continue;
        if (weeksFrom(k, plan.races[i]) == weeks && raceContinentGroup(plan.races[i]) != continent) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

}  // namespace

void copyRacePlan(RacePlanRecord& to, const RacePlanRecord& from) { to = from; }

void setPlanRace(RacePlanRecord& plan, std::uint32_t i, RaceKey key) {
    if (i < kPlanPositions) plan.races[i] = key;
}

void setPlanJockey(RacePlanRecord& plan, std::uint32_t i, std::uint32_t jockey) {
    if (i < kPlanPositions) plan.jockeys[i] = static_cast<std::uint8_t>(jockey);
}

void setPlanCount(RacePlanRecord& plan, std::uint32_t count) {
    if (count <= kPlanPositions) plan.count = count;
}

void setPlanStatus(RacePlanRecord& plan, HorseStatus status) {
    if (static_cast<std::uint32_t>(status) < 5) plan.status = status;
}

RaceKey planRaceAt(const RacePlanRecord& plan, std::uint32_t i) {
    return i < kPlanPositions ? plan.races[i] : kNoRaceKey;
}

std::uint32_t planJockeyAt(const RacePlanRecord& plan, std::uint32_t i) {
    return i < kPlanPositions ? plan.jockeys[i] : kPlanNoJockey;
}

void insertPlanEntry(RacePlanRecord& plan, std::uint32_t i, RaceKey key) {
    if (i >= kPlanPositions) return;
    // Runs from the back so that each entry is copied before it is overwritten.
    for (std::uint32_t j = kPlanPositions - 1; j > i; --j) {
        plan.races[j] = plan.races[j - 1];
        plan.jockeys[j] = plan.jockeys[j - 1];
    }
    plan.races[i] = key;
    plan.jockeys[i] = static_cast<std::uint8_t>(kPlanNoJockey);
    // In a full plan the count stays at ten, as the former tenth entry has been pushed out.
    if (plan.count < kPlanPositions) ++plan.count;
}

// The freed last position is reset to no race and no jockey. The count drops whichever position is
// given, so i should lie below it.
void deletePlanPosition(RacePlanRecord& plan, std::uint32_t i) {
    if (i >= kPlanPositions) return;
    for (std::uint32_t j = i; j + 1 < kPlanPositions; ++j) {
        plan.races[j] = plan.races[j + 1];
        plan.jockeys[j] = plan.jockeys[j + 1];
    }
    plan.races[kPlanPositions - 1] = kNoRaceKey;
    plan.jockeys[kPlanPositions - 1] = static_cast<std::uint8_t>(kPlanNoJockey);
    if (plan.count > 0) --plan.count;
}

// Jockeys are not compared: a plan that differs in its bookings alone counts as the same. Keys
// must be equal in full.
bool isSamePlan(const RacePlanRecord& a, const RacePlanRecord& b) {
    if (a.count != b.count || a.status != b.status) return false;
    for (std::uint32_t i = 0; i < a.count; ++i) {
        if (a.races[i] != b.races[i]) return false;
    }
    return true;
}

void loadRacePlan(RacePlanRecord& plan, std::uint32_t horse) {
    plan = RacePlanRecord();
    const std::uint32_t slot = findOwnHorse(horse);
    // A status the setter refuses leaves the InTraining of the fresh record.
    setPlanStatus(plan, horseStatus(horse));
    for (std::uint32_t i = 0; i < kPlanPositions; ++i) {
        const RaceKey key = ownHorsePlannedRace(slot, i);
        const bool used = isValidRaceKey(key) || isPastureRestKey(key);
        plan.races[i] = used ? key : kNoRaceKey;
        plan.jockeys[i] = static_cast<std::uint8_t>(plannedRaceJockey(slot, i));
        // The count is the number of used positions, so it marks the end of the plan only while
        // the slot holds its entries without gaps.
        if (used) ++plan.count;
    }
}

// Does nothing when the horse has no valid stable slot. Position 0 goes through setHorseNextRace,
// which also takes the this-week flag, while the other positions are written directly. The plan's
// status is not written back.
void applyRacePlan(const RacePlanRecord& plan, std::uint32_t horse) {
    const std::uint32_t slot = findOwnHorse(horse);
    if (!isValidStableSlot(slot)) return;
    const RaceKey first = plan.races[0];
    const RaceKey stored = ownHorsePlannedRace(slot, 0);
    // Plain equality comes first so that two none keys or two rests also count as unchanged.
    const bool unchanged = first == stored || isSameRaceKey(first, stored);
    if (!unchanged) {
        const bool thisWeek = isValidRaceKey(first) && isRaceKeyThisWeek(first);
        setHorseNextRace(horse, first, thisWeek ? 1 : 0);
        setPlannedRaceJockey(slot, 0, plan.jockeys[0]);
    }
    // Writes all ten positions and not just the count, so that entries removed from the plan are
    // cleared in the slot as well.
    for (std::uint32_t i = 1; i < kPlanPositions; ++i) {
        setOwnHorsePlannedRace(slot, i, plan.races[i]);
        setPlannedRaceJockey(slot, i, plan.jockeys[i]);
    }
}

// The 0 for a position past the count looks the same as a race in key's own week, so callers must
// keep i below the count.
std::int32_t weeksToPlanEntry(const RacePlanRecord& plan, std::uint32_t i, RaceKey key) {
    if (i >= plan.count || i >= kPlanPositions) return 0;
    if (isRestEntry(plan, i)) {
        // A rest at the front is the horse's present rest: it lies before any race added.
        if (i == 0 || !isRaceEntry(plan, i - 1)) return -1;
        // With a race in week 10 followed by a rest, the rest stands in week 11; a key in week 12
        // gives -2 + 1 = -1.
        return weeksFrom(key, plan.races[i - 1]) + 1;
    }
    return weeksFrom(key, plan.races[i]);
}

// Distances to an earlier entry are negative. kNoPreviousRace lies far below any real distance, so
// it reads as endlessly long ago and passes the spacing test without a special case.
std::int32_t weeksBeforeEntry(const RacePlanRecord& plan, std::uint32_t i) {
    if (i >= kPlanPositions) return 0;
    if (i == 0) return kNoPreviousRace;
    if (isRaceEntry(plan, i)) {
        if (isRestEntry(plan, i - 1)) {
            if (i < 2 || !isRaceEntry(plan, i - 2)) return kNoPreviousRace;
            // The distance is measured to the rest, one week after the earlier race: races in
            // weeks 10 and 16 with a rest between them give -6 + 1 = -5.
            return weeksFrom(plan.races[i], plan.races[i - 2]) + 1;
        }
        if (!isRaceEntry(plan, i - 1)) return kNoPreviousRace;
        return weeksFrom(plan.races[i], plan.races[i - 1]);
    }
    return isRestEntry(plan, i) && isRaceEntry(plan, i - 1) ? -1 : kNoPreviousRace;
}

std::int32_t weeksAfterEntry(const RacePlanRecord& plan, std::uint32_t i) {
    if (i >= kPlanPositions) return 0;
    if (i == kPlanPositions - 1) return kNoNextRace;
    if (isRaceEntry(plan, i)) {
        if (isRestEntry(plan, i + 1)) return 1;
        if (isRaceEntry(plan, i + 1)) return weeksFrom(plan.races[i], plan.races[i + 1]);
        return kNoNextRace;
    }
    if (isRestEntry(plan, i) && isRaceEntry(plan, i + 1) && i >= 1 && isRaceEntry(plan, i - 1)) {
        // Measured from the rest's own week: with races in weeks 10 and 16 around it, the rest
        // stands in week 11 and the result is 5.
        return weeksFrom(plan.races[i - 1], plan.races[i + 1]) - 1;
    }
    return kNoNextRace;
}

// Without rests, a race two weeks or less from either neighbour is flagged and three weeks pass. A
// position past the count gives 0.
std::uint32_t checkPlanSpacing(const RacePlanRecord& plan, std::uint32_t i) {
    if (i >= plan.count || i >= kPlanPositions) return 0;
    std::int32_t before = weeksBeforeEntry(plan, i);
    std::int32_t after = weeksAfterEntry(plan, i);
    if (isRestEntry(plan, i)) {
        // A rest directly after its race stands at -1, which would meet the -2 limit below, so the
        // distance before a rest is left out.
        before = kNoPreviousRace;
        // Adding to kNoNextRace would overflow a signed integer, hence the check.
        if (after != kNoNextRace) after += 3;
    } else if (i >= 2 && isRestEntry(plan, i - 1) && before != kNoPreviousRace) {
        // With a rest between them, races in weeks 10 and 16 give -5 + 3 = -2 and are flagged;
        // weeks 10 and 17 give -3 and pass.
        before += 3;
    }
    return before >= -2 || after <= 2 ? 1 : 0;
}

// Walks from the front to the first entry later than key and inserts before it. Inserting into a
// full plan pushes out the tenth entry, while a race later than everything in a full plan is not
// added and gives 0, the same as good spacing.
std::uint32_t addPlannedRace(RacePlanRecord& plan, RaceKey key) {
    std::uint32_t at = plan.count;
    for (std::uint32_t i = 0; i < plan.count; ++i) {
        const std::int32_t d = weeksToPlanEntry(plan, i, key);
        // A rest is never the entry found here: it stands one week after its race, and that race
        // was already passed as earlier than key. The new race therefore goes behind the rest and
        // does not part it from its race.
        if (d > 0) {
            at = i;
            insertPlanEntry(plan, i, key);
            return checkPlanSpacing(plan, at);
        }
        // A rest in the same week is passed over rather than replaced. A replaced race leaves its
        // booked jockey in place.
        if (d == 0 && !isRestEntry(plan, i)) {
            plan.races[i] = key;
            return checkPlanSpacing(plan, i);
        }
    }
    if (at >= kPlanPositions) return 0;
    insertPlanEntry(plan, at, key);
    return checkPlanSpacing(plan, at);
}

std::uint32_t addRestAfterRace(RacePlanRecord& plan, RaceKey key) {
    for (std::uint32_t i = 0; i < plan.count; ++i) {
        if (!isRaceEntry(plan, i) || !isSameRaceKey(plan.races[i], key)) continue;
        // A race in the tenth position has no room for a rest behind it.
        if (i + 1 >= kPlanPositions) return 0;
        insertPlanEntry(plan, i + 1, kPastureRestKey);
        // If a rest already followed the race, there are now two, and the merge takes one away
        // again.
        mergeAdjacentRests(plan);
        return checkPlanSpacing(plan, i + 1);
    }
    return 0;
}

void removePlanEntry(RacePlanRecord& plan, std::uint32_t i) {
    if (i >= kPlanPositions) return;
    if (!isRaceEntry(plan, i)) {
        deletePlanPosition(plan, i);
        return;
    }
    deletePlanPosition(plan, i);
    // Removing the first race of race, rest, race would leave a rest with no race before it, so
    // the rest goes too.
    if (plan.count > 0 && isRestEntry(plan, 0)) deletePlanPosition(plan, 0);
    // A race taken from between two rests leaves them side by side.
    mergeAdjacentRests(plan);
}

// Removes the first match and stops at once, as the positions have shifted by then.
void removePlanRaceByKey(RacePlanRecord& plan, RaceKey key) {
    for (std::uint32_t i = 0; i < plan.count; ++i) {
        if (isRaceEntry(plan, i) && isSameRaceKey(plan.races[i], key)) {
            removePlanEntry(plan, i);
            return;
        }
    }
}

bool planHasRace(const RacePlanRecord& plan, RaceKey key) {
    for (std::uint32_t i = 0; i < plan.count; ++i) {
        if (isRaceEntry(plan, i) && isSameRaceKey(plan.races[i], key)) return true;
    }
    return false;
}

// Weeks are counted from the present week with no lower limit, so an overseas race this week
// counts. dropNearFlaggedRaces removes by the same test.
bool planHasOverseasRaceSoon(const RacePlanRecord& plan) {
    for (std::uint32_t i = 0; i < plan.count; ++i) {
        if (isOverseasEntry(plan, i) && weeksUntilRaceKey(plan.races[i]) <= 8) return true;
    }
    return false;
}

void dropNearFlaggedRaces(RacePlanRecord& plan) {
    dropEntries(plan, 0, [&](std::uint32_t i) {
        return isOverseasEntry(plan, i) && weeksUntilRaceKey(plan.races[i]) <= 8;
    });
}

// Home and overseas races both count, and n itself is included. dropPlannedRacesWithin uses the
// same limit.
bool hasPlannedRaceWithin(const RacePlanRecord& plan, std::int32_t n) {
    for (std::uint32_t i = 0; i < plan.count; ++i) {
        if (isRaceEntry(plan, i) && weeksUntilRaceKey(plan.races[i]) <= n) return true;
    }
    return false;
}

void dropPlannedRacesWithin(RacePlanRecord& plan, std::int32_t n) {
    dropEntries(plan, 0,
                [&](std::uint32_t i) { return isRaceEntry(plan, i) && weeksUntilRaceKey(plan.races[i]) <= n; });
}

// The track comes from the calendar position in the key, so the key's year plays no part.
std::uint32_t raceContinentGroup(RaceKey key) { return ageGroupClass(trackConditionGroup(raceKeyTrack(key))); }

// Any test other than 0 uses the second window. Test 0 includes k's own week and test 1 does not.
bool planHasEntryMatching(const RacePlanRecord& plan, std::uint32_t test, RaceKey k) {
    const std::int32_t low = test == 0 ? 0 : 1;
    const std::int32_t high = test == 0 ? 4 : 9;
    for (std::uint32_t i = 0; i < plan.count; ++i) {
        if (!isOverseasEntry(plan, i)) continue;
        const std::int32_t w = weeksFrom(k, plan.races[i]);
        if (w >= low && w <= high) return true;
    }
    return false;
}

// Covers the window of test 0 in planHasEntryMatching. The search starts at the front, so an
// overseas k that is already planned would be dropped itself at distance 0.
void dropOverseasRacesWithin4(RacePlanRecord& plan, RaceKey k) {
    dropEntries(plan, 0, [&](std::uint32_t i) {
        if (!isOverseasEntry(plan, i)) return false;
        const std::int32_t w = weeksFrom(k, plan.races[i]);
        return w >= 0 && w <= 4;
    });
}

// Compares direct neighbours: a rest between two races gives false, however close they are.
bool isNextEntryWithin5(const RacePlanRecord& plan, std::uint32_t i) {
    if (i + 1 >= plan.count || !isRaceEntry(plan, i) || !isRaceEntry(plan, i + 1)) return false;
    return weeksFrom(plan.races[i], plan.races[i + 1]) <= 5;
}

void dropRacesSoonAfter(RacePlanRecord& plan, RaceKey k) {
    // Starts behind k, because k's own distance of 0 lies within the window.
    dropEntries(plan, positionAfter(plan, k), [&](std::uint32_t i) {
        if (!isRaceEntry(plan, i)) return false;
        const std::int32_t w = weeksFrom(k, plan.races[i]);
        return w >= 0 && w <= 5;
    });
}

void dropOverseasRacesSoonAfter(RacePlanRecord& plan, RaceKey k) {
    // Starts behind k for the same reason as dropRacesSoonAfter, but spares home races and reaches
    // nine weeks.
    dropEntries(plan, positionAfter(plan, k), [&](std::uint32_t i) {
        if (!isOverseasEntry(plan, i)) return false;
        const std::int32_t w = weeksFrom(k, plan.races[i]);
        return w >= 0 && w <= 9;
    });
}

std::int32_t overseasRaceWeekBefore(const RacePlanRecord& plan, RaceKey k) {
    for (std::uint32_t i = 0; i < plan.count; ++i) {
        if (isOverseasEntry(plan, i) && weeksFrom(k, plan.races[i]) == -1) return static_cast<std::int32_t>(i);
    }
    return -1;
}

// Gives the position of the rest, not of the race. The race before it must lie in k's week or up
// to five weeks earlier; a rest at the front has no such race and is skipped.
std::int32_t restAfterRecentRace(const RacePlanRecord& plan, RaceKey k) {
    for (std::uint32_t i = 1; i < plan.count; ++i) {
        if (!isRestEntry(plan, i) || !isRaceEntry(plan, i - 1)) continue;
        const std::int32_t w = weeksFrom(k, plan.races[i - 1]);
        if (w >= -5 && w <= 0) return static_cast<std::int32_t>(i);
    }
    return -1;
}

// Looks at the entry directly before k, so a rest between them gives none. Unlike the other
// searches, k must equal the stored key in full.
RaceKey overseasRaceBefore(const RacePlanRecord& plan, RaceKey k) {
    for (std::uint32_t i = 1; i < plan.count; ++i) {
        if (plan.races[i] == k) return isOverseasEntry(plan, i - 1) ? plan.races[i - 1] : kNoRaceKey;
    }
    return kNoRaceKey;
}

// The window runs from four weeks before k up to k's own week, so a planned home race k would find
// itself. dropHomeRacesJustBefore removes by the same window.
bool hasHomeRaceJustBefore(const RacePlanRecord& plan, RaceKey k) {
    for (std::uint32_t i = 0; i < plan.count; ++i) {
        if (!isRaceEntry(plan, i) || raceContinentGroup(plan.races[i]) != 0) continue;
        const std::int32_t w = weeksFrom(k, plan.races[i]);
        if (w >= -4 && w <= 0) return true;
    }
    return false;
}

void dropHomeRacesJustBefore(RacePlanRecord& plan, RaceKey k) {
    dropEntries(plan, 0, [&](std::uint32_t i) {
        if (!isRaceEntry(plan, i) || raceContinentGroup(plan.races[i]) != 0) return false;
        const std::int32_t w = weeksFrom(k, plan.races[i]);
        return w >= -4 && w <= 0;
    });
}

// Rests count by their placed week: for a race in week 10 with a rest behind it, a k in week 11
// returns the rest key. Callers must be ready for a key that is not a race.
RaceKey planEntryInSameWeek(const RacePlanRecord& plan, RaceKey k, std::int32_t& position) {
    for (std::uint32_t i = 0; i < plan.count; ++i) {
        if (weeksToPlanEntry(plan, i, k) == 0) {
            position = static_cast<std::int32_t>(i);
            return plan.races[i];
        }
    }
    position = -1;
    return kNoRaceKey;
}

std::int32_t otherContinentRaceWeekAfter(const RacePlanRecord& plan, RaceKey k) {
    return otherContinentRaceAt(plan, k, 1);
}

std::int32_t otherContinentRaceWeekBefore(const RacePlanRecord& plan, RaceKey k) {
    return otherContinentRaceAt(plan, k, -1);
}

}  // namespace qv
