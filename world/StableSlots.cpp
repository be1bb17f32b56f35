/*
 * Keeps the player's own horses in fixed slot records, each with a horse id, a weekly history and
 * a ten-position race plan with jockeys. Index 0 of both history and plan is not in the slot: it
 * goes through the horse's own record, so reads and writes branch on it. Edits that reorder the
 * plan mostly copy it into a list with week offsets, change or filter that list, then set the next
 * race and rewrite positions 1-9. The plan ends at the first empty position, so removals close the
 * gap they leave.
 */
#include "world/StableSlots.h"

#include <array>
#include <cstring>

#include "game/world/GameState.h"
#include "programme/world/NextRaceChoice.h"
#include "world/HorseRecords.h"

namespace qv {

namespace {

namespace slot_fields = stable_slot_fields;
namespace slot_cols = stable_slot_columns;

// Entries count from 1: entry 24 starts at byte 6 + 46 = 52 and ends right where the planned races
// begin at 54. Index 0 has no bytes here, so callers must handle it first.
std::uint8_t* historyEntry(std::uint32_t slot, std::uint32_t i) {
    return ownHorseRecord(slot) + slot_fields::kHistoryOffset + 2 * (i - 1);
}

// Positions 1-9 as stored; position 0 lives in the horse record.
RaceKey storedKey(std::uint32_t slot, std::uint32_t i) {
    // Position 1 is at byte 54 and position 9 at byte 70, hence the i - 1; position 0 must not be
    // passed.
    return RaceKey::fromData(loadLittle<std::uint16_t>(ownHorseRecord(slot) + slot_fields::kPlanOffset + 2 * (i - 1)));
}
void storeKey(std::uint32_t slot, std::uint32_t i, RaceKey key) {
    storeLittle<std::uint16_t>(ownHorseRecord(slot) + slot_fields::kPlanOffset + 2 * (i - 1), key.word());
}
// Unlike the keys, jockeys are stored for position 0 too, so the index is used without subtracting
// one.
std::uint8_t& jockeyByte(std::uint32_t slot, std::uint32_t i) {
    return ownHorseRecord(slot)[slot_fields::kPlanJockeyOffset + i];
}

// The plan as a list: its entries from position 0 up to the first empty one, all ten read.
struct Plan {
    // Only entries below count are meaningful. The rest keep their initial values, and a zero
    // jockey byte there is not the no-jockey value.
    std::array<RaceKey, kRacePlanPositions> keys{};
    std::array<std::uint8_t, kRacePlanPositions> jockeys{};
    std::array<std::int32_t, kRacePlanPositions> offsets{};
    std::uint32_t count = 0;
};

// A race's week offset from now; a rest marker takes the offset of the entry before it.
// Overseas races may be counted some weeks earlier (resting plans).
Plan readPlan(std::uint32_t slot, std::int32_t overseasEarlier = 0) {
    Plan plan;
    std::int32_t previous = 0;
    for (std::uint32_t i = 0; i < kRacePlanPositions; ++i) {
        const RaceKey key = ownHorsePlannedRace(slot, i);
        if (isRaceKeyNone(key)) break;
        // A rest marker has no date of its own. One at the head of the plan gets offset 0; one
        // after a race five weeks away gets 5, so range and cut-off tests treat it together with
        // that race.
        std::int32_t offset = previous;
        if (!isPastureRestKey(key)) {
            offset = weeksUntilRaceKey(key) - (isOverseasRaceKey(key) ? overseasEarlier : 0);
        }
        plan.keys[plan.count] = key;
        plan.jockeys[plan.count] = jockeyByte(slot, i);
        plan.offsets[plan.count] = offset;
        ++plan.count;
        previous = offset;
    }
    return plan;
}

// Positions 1-9 from the list's entries from..end, the rest none with no jockey.
void writeQueue(std::uint32_t slot, const Plan& plan, std::uint32_t from) {
    for (std::uint32_t i = 1; i < kRacePlanPositions; ++i) {
        // With from = 1 each position keeps its own list index; with from = 3 position 1 takes
        // entry 3. With from = 0 the whole list moves down one place, and the tenth entry of a
        // full plan is lost.
        const std::uint32_t n = from + i - 1;
        const bool present = n < plan.count;
        storeKey(slot, i, present ? plan.keys[n] : kNoRaceKey);
        jockeyByte(slot, i) = present ? plan.jockeys[n] : static_cast<std::uint8_t>(kNoJockey);
    }
}

// A race of the plan carries the horse's age in the year it runs in its year field; none when
// that age does not fit the field.
RaceKey datedKey(std::uint32_t horse, RaceKey key) {
    // Rest markers and the empty key have no age to carry and pass through unchanged.
    if (!isRealRaceKey(key)) return key;
    // A date already past this year means next year's running. In month 11, a race in month 3 is
    // stored with age 5 for a horse that is 4 now.
    const bool nextYear = isDateBefore(key.month(), key.week(), currentMonth(), currentWeek());
    key.setYear(horseAge(horse) + (nextYear ? 1 : 0));
    return key;
}

// Kind 1 needs the real-race test as well, because a rest marker is not to be taken for a domestic
// race. Any number outside 1-3 matches every entry.
bool matchesKind(RaceKey key, std::uint32_t kind) {
    switch (kind) {
        case 1: return isRealRaceKey(key) && !isOverseasRaceKey(key);
        case 2: return isUsaRaceKey(key);
        case 3: return isPastureRestKey(key);
        default: return true;
    }
}

// Works on a raw record rather than a slot number, so it can also empty the spare record, which
// the slot check would refuse. The entry jockey byte at 72 lies between the two plan arrays and is
// not written.
void resetStableSlotRecord(std::uint8_t* record) {
    slot_fields::Horse::set(record, static_cast<std::uint16_t>(kNoHorse));
    slot_fields::ConditionPlan::set(record, 0);
    slot_fields::Gear1::set(record, 0);
    slot_fields::Gear2::set(record, 0);
    slot_fields::Gear3::set(record, 0);
    slot_fields::Gear4::set(record, 0);
    slot_fields::ReservedFlag::set(record, 0);
    slot_fields::Gear5::set(record, 0);
    slot_fields::CounterA::set(record, 0);
    slot_fields::CounterB::set(record, 0);
    std::memset(record + slot_fields::kHistoryOffset, 0, 2 * kHistoryWeeks);
    for (std::uint32_t i = 1; i < kRacePlanPositions; ++i) {
        storeLittle<std::uint16_t>(record + slot_fields::kPlanOffset + 2 * (i - 1), kNoRaceKey.word());
    }
    // The jockey bytes are filled with the no-jockey value, since zero would not mean an unbooked
    // race.
    std::memset(record + slot_fields::kPlanJockeyOffset, static_cast<int>(kNoJockey), kRacePlanPositions);
    clearHorseMemo(reinterpret_cast<HorseMemoRecord*>(record + slot_fields::kMemoOffset));
}

}  // namespace

void resetAllOwnHorseSlots() {
    for (std::uint32_t slot = 0; slot < kStableSlotCount; ++slot) resetOwnHorseSlot(slot);
    // The spare record sits one past the last valid slot, so it is reset directly:
    // resetOwnHorseSlot ignores index 30.
    resetStableSlotRecord(ownHorseRecord(kStableSlotCount));
}

void resetOwnHorseSlot(std::uint32_t slot) {
    if (isValidStableSlot(slot)) resetStableSlotRecord(ownHorseRecord(slot));
}

// A horse that still sits in a slot but fails the ownership test gives 30 here, while
// ownHorseSlotOf would find it.
std::uint32_t findOwnHorse(std::uint32_t horse) {
    if (!isPlayersHorse(horse)) return kStableSlotCount;
    return ownHorseSlotOf(horse);
}

std::uint32_t ownHorseSlotOf(std::uint32_t horse) {
    // An empty slot holds the none value, which names no horse.
    if (!isValidHorseId(horse)) return kStableSlotCount;
    for (std::uint32_t slot = 0; slot < kStableSlotCount; ++slot) {
        if (ownHorseId(slot) == idBits(horse)) return slot;
    }
    return kStableSlotCount;
}

std::uint32_t addOwnHorse(std::uint32_t horse) {
    if (!isValidHorseId(horse)) return kStableSlotCount;
    // Searching for the horse first keeps it from taking two slots; adding it again returns its
    // present slot with history and plan untouched.
    const std::uint32_t existing = ownHorseSlotOf(horse);
    if (existing < kStableSlotCount) return existing;
    for (std::uint32_t slot = 0; slot < kStableSlotCount; ++slot) {
        if (isOwnHorseSlotUsed(slot)) continue;
        // The reset must come before the id is stored, because it writes the none value into the
        // id field.
        resetOwnHorseSlot(slot);
        slot_cols::Horse::set(slot, idBits(horse));
        return slot;
    }
    return kStableSlotCount;
}

std::uint32_t removeOwnHorse(std::uint32_t slot) {
    if (!isValidStableSlot(slot) || !isOwnHorseSlotUsed(slot)) return 0;
    resetOwnHorseSlot(slot);
    return 1;
}

std::uint32_t ownHorseHistoryCondition(std::uint32_t slot, std::uint32_t i) {
    if (!isValidStableSlot(slot) || i > kHistoryWeeks) return 0;
    // The current week is read live from the horse's record, so it is right without any push into
    // the history.
    if (i == 0) return horseCondition(ownHorseId(slot));
    return slot_fields::HistoryCondition::get(historyEntry(slot, i));
}

std::uint32_t ownHorseHistoryFatigue(std::uint32_t slot, std::uint32_t i) {
    if (!isValidStableSlot(slot) || i > kHistoryWeeks) return 0;
    if (i == 0) return horseFatigue(ownHorseId(slot));
    return slot_fields::HistoryFatigue::get(historyEntry(slot, i));
}

void setOwnHorseHistoryCondition(std::uint32_t slot, std::uint32_t i, std::uint32_t v) {
    // History fields are five bits wide, so 31 is the largest value that fits. Larger values are
    // ignored, not clamped, and the same limit applies to the current week.
    if (!isValidStableSlot(slot) || i > kHistoryWeeks || v >= 32) return;
    if (i == 0) {
        setHorseCondition(ownHorseId(slot), v);
    } else {
        slot_fields::HistoryCondition::set(historyEntry(slot, i), static_cast<std::uint16_t>(v));
    }
}

void setOwnHorseHistoryFatigue(std::uint32_t slot, std::uint32_t i, std::uint32_t v) {
    if (!isValidStableSlot(slot) || i > kHistoryWeeks || v >= 32) return;
    if (i == 0) {
        setHorseFatigue(ownHorseId(slot), v);
    } else {
        slot_fields::HistoryFatigue::set(historyEntry(slot, i), static_cast<std::uint16_t>(v));
    }
}

void setOwnHorseHistoryVitality(std::uint32_t slot, std::uint32_t i, std::uint32_t v) {
    if (!isValidStableSlot(slot) || i > kHistoryWeeks || v > 200) return;
    if (i == 0) {
        setHorseVitality(ownHorseId(slot), v);
    } else {
        // Scales 0-200 down to five bits: 200 gives 20000 / 645 = 31, the field's maximum, and 100
        // gives 15. The division drops the remainder, so the exact value cannot be recovered.
        slot_fields::HistoryVitality::set(historyEntry(slot, i), static_cast<std::uint16_t>(v * 100 / 645));
    }
}

void clearOwnHorseHistory(std::uint32_t slot) {
    if (!isValidStableSlot(slot)) return;
    std::memset(ownHorseRecord(slot) + slot_fields::kHistoryOffset, 0, 2 * kHistoryWeeks);
}

void pushOwnHorseHistory(std::uint32_t slot) {
    if (!isValidStableSlot(slot)) return;
    std::uint8_t* history = ownHorseRecord(slot) + slot_fields::kHistoryOffset;
    // Entries 1-23 become 2-24 and the oldest is lost. Source and destination overlap, which
    // memmove allows and memcpy does not.
    std::memmove(history + 2, history, 2 * (kHistoryWeeks - 1));
    // Entry 1 is zeroed first, so a value the setters below reject leaves 0 there instead of last
    // week's figure.
    std::memset(history, 0, 2);
    const std::uint32_t horse = ownHorseId(slot);
    setOwnHorseHistoryCondition(slot, 1, horseCondition(horse));
    setOwnHorseHistoryFatigue(slot, 1, horseFatigue(horse));
    setOwnHorseHistoryVitality(slot, 1, horseVitality(horse));
}

RaceKey ownHorsePlannedRace(std::uint32_t slot, std::uint32_t i) {
    if (!isValidStableSlot(slot) || !isRacePlanPosition(i)) return kNoRaceKey;
    if (i == 0) return horseNextRace(ownHorseId(slot));
    return storedKey(slot, i);
}

// Changes only the key; the jockey booked for the position stays. Only the queue positions go
// through datedKey here, while position 0 hands the key on as given.
void setOwnHorsePlannedRace(std::uint32_t slot, std::uint32_t i, RaceKey key) {
    if (!isValidStableSlot(slot) || !isRacePlanPosition(i)) return;
    const std::uint32_t horse = ownHorseId(slot);
    if (i == 0) {
        setHorseNextRace(horse, key, 0);
    } else {
        storeKey(slot, i, datedKey(horse, key));
    }
}

std::uint32_t plannedRacePosition(std::uint32_t slot, RaceKey key) {
    if (!isValidStableSlot(slot) || !isValidRaceKey(key)) return kRacePlanPositions;
    // Looks at all ten positions, without stopping at an empty one as readPlan does.
    for (std::uint32_t i = 0; i < kRacePlanPositions; ++i) {
        if (isSameRaceKey(ownHorsePlannedRace(slot, i), key)) return i;
    }
    return kRacePlanPositions;
}

std::uint32_t countOwnHorsePlannedRaces(std::uint32_t slot) {
    if (!isValidStableSlot(slot)) return 0;
    std::uint32_t count = 0;
    // Starts at 1, so the next race itself is not in the count.
    for (std::uint32_t i = 1; i < kRacePlanPositions; ++i) {
        const RaceKey key = storedKey(slot, i);
        if (isRaceKeyNone(key)) break;
        if (!isPastureRestKey(key)) ++count;
    }
    return count;
}

void insertPlannedRace(std::uint32_t slot, RaceKey key, std::uint32_t jockey) {
    if (!isValidStableSlot(slot)) return;
    // Done before any write, so a domestic race stores no jockey whatever the caller passed.
    if (!isOverseasRaceKey(key)) jockey = kNoJockey;
    const std::uint32_t horse = ownHorseId(slot);
    key = datedKey(horse, key);
    if (isRaceKeyNone(key)) return;  // a race the horse is too old to run
    const std::int32_t week = weeksUntilRaceKey(key);
    const auto jockeyCode = static_cast<std::uint8_t>(jockey);

    // With no next race the list would read as empty, so the race goes straight to position 0 and
    // the queue is not rewritten.
    if (isRaceKeyNone(ownHorsePlannedRace(slot, 0))) {
        setHorseNextRace(horse, key, 0);
        jockeyByte(slot, 0) = jockeyCode;
        return;
    }

    Plan plan = readPlan(slot);
    std::uint32_t p = plan.count;
    for (std::uint32_t n = 0; n < plan.count; ++n) {
        // Offsets 2, 5, 9 and a new race in week 6 stop at the 9, so p becomes 2; week 5 would
        // replace the second entry. A rest marker at the head has offset 0 and gives way to a race
        // with offset 0.
        if (plan.offsets[n] == week) {
            // A race of the same week takes that entry's place.
            if (n == 0) {
                setHorseNextRace(horse, key, 0);
            } else {
                storeKey(slot, n, key);
            }
            jockeyByte(slot, n) = jockeyCode;
            return;
        }
        if (plan.offsets[n] > week) {
            p = n;
            break;
        }
    }

    // Reached only when ten entries all come before the new race; the last one is then
    // overwritten.
    if (p >= kRacePlanPositions) {
        storeKey(slot, kRacePlanPositions - 1, key);
        jockeyByte(slot, kRacePlanPositions - 1) = jockeyCode;
        return;
    }
    // Later entries move down one place; the last one of a full plan falls out.
    const std::uint32_t kept = plan.count < kRacePlanPositions ? plan.count : kRacePlanPositions - 1;
    // Runs from the end backwards so that no entry is overwritten before it is copied. With ten
    // entries kept is 9, which makes the count ten again after the insertion.
    for (std::uint32_t n = kept; n > p; --n) {
        plan.keys[n] = plan.keys[n - 1];
        plan.jockeys[n] = plan.jockeys[n - 1];
    }
    plan.keys[p] = key;
    plan.jockeys[p] = jockeyCode;
    plan.count = kept + 1;
    setHorseNextRace(horse, plan.keys[0], 0);
    jockeyByte(slot, 0) = plan.jockeys[0];
    writeQueue(slot, plan, 1);
}

// An invalid position reads as empty and so returns 0. With race A, a rest marker and race B,
// removing position 0 moves the rest up, the repeated call removes it too, and B becomes the next
// race.
std::uint32_t removePlannedRace(std::uint32_t slot, std::uint32_t i) {
    if (!isValidStableSlot(slot) || isRaceKeyNone(ownHorsePlannedRace(slot, i))) return 0;
    const std::uint32_t horse = ownHorseId(slot);
    std::uint32_t from = i;
    if (i == 0) {
        // Position 1 must be copied to the horse before the loop below overwrites it with position
        // 2.
        setHorseNextRace(horse, storedKey(slot, 1), 0);
        jockeyByte(slot, 0) = jockeyByte(slot, 1);
        from = 1;
    }
    for (std::uint32_t n = from; n + 1 < kRacePlanPositions; ++n) {
        storeKey(slot, n, storedKey(slot, n + 1));
        jockeyByte(slot, n) = jockeyByte(slot, n + 1);
    }
    storeKey(slot, kRacePlanPositions - 1, kNoRaceKey);
    jockeyByte(slot, kRacePlanPositions - 1) = static_cast<std::uint8_t>(kNoJockey);
    // A rest that led up to the removed race goes with it; each pass shortens the plan.
    if (isPastureRestKey(ownHorsePlannedRace(slot, i))) removePlannedRace(slot, i);
    return 1;
}

void removePlannedRacesInRange(std::uint32_t slot, std::int32_t from, std::int32_t to,
                               std::uint32_t kind) {
    if (!isValidStableSlot(slot)) return;
    const std::uint32_t horse = ownHorseId(slot);
    if (isRaceKeyNone(ownHorsePlannedRace(slot, 0))) return;
    const Plan plan = readPlan(slot);
    Plan kept;
    for (std::uint32_t n = 0; n < plan.count; ++n) {
        // Both ends count. With offsets 1, 3, 3 (rest) and 7, the range 2 to 5 and kind 0 leave 1
        // and 7; kind 1 would leave the rest marker in place even if its race goes.
        const bool inRange = plan.offsets[n] >= from && plan.offsets[n] <= to;
        if (inRange && matchesKind(plan.keys[n], kind)) continue;
        kept.keys[kept.count] = plan.keys[n];
        kept.jockeys[kept.count] = plan.jockeys[n];
        ++kept.count;
    }
    if (kept.count == 0) {
        setHorseNextRace(horse, kNoRaceKey, 1);
        // An empty list has zero in its jockey bytes, so the no-jockey value is written
        // explicitly.
        jockeyByte(slot, 0) = static_cast<std::uint8_t>(kNoJockey);
    } else {
        setHorseNextRace(horse, kept.keys[0], 1);
        jockeyByte(slot, 0) = kept.jockeys[0];
    }
    writeQueue(slot, kept, 1);
}

void advanceRacePlan(std::uint32_t slot) {
    if (!isValidStableSlot(slot)) return;
    const std::uint32_t horse = ownHorseId(slot);
    const RaceKey next = storedKey(slot, 1);
    // A key that is neither a rest marker nor a career race is not moved up; the choice is left to
    // chooseNextRace and the queue is not shifted here.
    if (!isPastureRestKey(next) && !isCareerRaceKey(next)) {
        chooseNextRace(horse, 0);
        return;
    }
    // Has to be read before the next line, which overwrites position 0.
    const bool wasResting = isPastureRestKey(ownHorsePlannedRace(slot, 0));
    setHorseNextRace(horse, next, wasResting ? 1 : 0);
    jockeyByte(slot, 0) = jockeyByte(slot, 1);
    for (std::uint32_t n = 1; n + 1 < kRacePlanPositions; ++n) {
        storeKey(slot, n, storedKey(slot, n + 1));
        jockeyByte(slot, n) = jockeyByte(slot, n + 1);
    }
    storeKey(slot, kRacePlanPositions - 1, kNoRaceKey);
    jockeyByte(slot, kRacePlanPositions - 1) = static_cast<std::uint8_t>(kNoJockey);
}

void dropPlannedRacesBefore(std::uint32_t slot, std::int32_t n) {
    if (!isValidStableSlot(slot)) return;
    const std::uint32_t horse = ownHorseId(slot);
    const Plan plan = readPlan(slot);
    std::uint32_t first = 0;
    while (first < plan.count && plan.offsets[first] < n) ++first;
    // Nothing is left at week n or later, or the plan was empty. Otherwise, with offsets 1, 3, 6
    // and n = 4, first is 2: the race in week 6 becomes next and the queue ends up empty.
    if (first == plan.count) {
        chooseNextRace(horse, static_cast<std::uint32_t>(n + 1));
        return;
    }
    setHorseNextRace(horse, plan.keys[first], 0);
    jockeyByte(slot, 0) = plan.jockeys[first];
    writeQueue(slot, plan, first + 1);
}

void planRestAtFarm(std::uint32_t slot, std::int32_t n) {
    if (!isValidStableSlot(slot)) return;
    const std::uint32_t horse = ownHorseId(slot);
    // Overseas races need the horse four weeks earlier, so they count four weeks nearer.
    const Plan plan = readPlan(slot, 4);
    std::uint32_t first = 0;
    while (first < plan.count && plan.offsets[first] < n) ++first;
    setHorseNextRace(horse, kPastureRestKey, 0);
    jockeyByte(slot, 0) = static_cast<std::uint8_t>(kNoJockey);
    // The first surviving entry goes to position 1, behind the rest marker. If nothing was
    // dropped, the former next race moves there with its jockey.
    writeQueue(slot, plan, first);
}

void clearRacePlanQueue(std::uint32_t slot) {
    if (!isValidStableSlot(slot)) return;
    // A list with count 0 has no present entries, so writeQueue empties all nine positions.
    writeQueue(slot, Plan{}, 0);
}

void clearRacePlan(std::uint32_t slot) {
    if (!isValidStableSlot(slot)) return;
    clearRacePlanQueue(slot);
    setHorseNextRace(ownHorseId(slot), kNoRaceKey, 1);
}

std::uint32_t plannedRaceJockey(std::uint32_t slot, std::uint32_t i) {
    if (!isValidStableSlot(slot) || !isRacePlanPosition(i)) return kNoJockey;
    return jockeyByte(slot, i);
}

void setPlannedRaceJockey(std::uint32_t slot, std::uint32_t i, std::uint32_t jockey) {
    // An id that is neither a jockey nor the none value is ignored and the earlier booking stays.
    if (!isValidStableSlot(slot) || !isRacePlanPosition(i) || !isJockeyIdOrNone(jockey)) return;
    jockeyByte(slot, i) = static_cast<std::uint8_t>(idBits(jockey));
}

HorseMemoRecord* ownHorseMemo(std::uint32_t slot) {
    return reinterpret_cast<HorseMemoRecord*>(ownHorseRecord(slot) + slot_fields::kMemoOffset);
}

void setOwnHorseMemo(std::uint32_t slot, const HorseMemoRecord* memo) {
    // The slot check keeps the spare record's memo from being filled through an invalid slot,
    // which ownHorseMemo alone would allow.
    if (isValidStableSlot(slot)) copyHorseMemo(ownHorseMemo(slot), memo);
}

}  // namespace qv
