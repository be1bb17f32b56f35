/*
 * Turns race keys into two slot numberings and keeps the data those slots index: this week's entry
 * records in the RaceEntryMem block and an array of planned-entrant counters. Entry functions
 * reach their bytes through weeklyEntryRecord, while counter functions go from key to slot through
 * raceSlotOfKey. An entry record holds no date, so the same weekly slot stands for another race
 * once the current week moves on. Copying and removal take the first id that is not a valid horse
 * as the end of the list, so entrants must stay packed from position 0.
 */
#include "programme/world/WeeklyRaceSlots.h"

#include <array>

#include "engine/BitFields.h"
#include "engine/GlobalBlocks.h"
#include "game/world/GameState.h"
#include "programme/world/RaceTableFile.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"

namespace qv {

namespace {

constexpr std::uint32_t kNoJockeyId = 240;

// One counter per RaceSlot, all zero until countPlannedRaces or the setters fill them. Sixteen
// bits are enough because every writer stops at kMaxPlannedEntrants.
std::array<std::uint16_t, kRaceSlotCount> plannedCounters{};

// A record is 48 bytes: sixteen little-endian 16-bit horse ids in bytes 0-31, then sixteen jockey
// bytes in 32-47. These four accessors do not check the position, so it must be below 16; position
// 15 reads bytes 30-31 and jockey byte 47.
std::uint32_t entrantHorse(const std::uint8_t* record, std::uint32_t position) {
    return loadLittle<std::uint16_t>(record + position * 2);
}
void setEntrantHorse(std::uint8_t* record, std::uint32_t position, std::uint32_t horse) {
    storeLittle<std::uint16_t>(record + position * 2, static_cast<std::uint16_t>(horse));
}
std::uint32_t entrantJockey(const std::uint8_t* record, std::uint32_t position) {
    return record[32 + position];
}
void setEntrantJockey(std::uint8_t* record, std::uint32_t position, std::uint32_t jockey) {
    record[32 + position] = static_cast<std::uint8_t>(jockey);
}

// Horse and jockey are blanked together so that no booked jockey outlives its horse.
void emptyRecord(std::uint8_t* record) {
    for (std::uint32_t position = 0; position < kEntrantPositions; ++position) {
        setEntrantHorse(record, position, kNoHorse);
        setEntrantJockey(record, position, kNoJockeyId);
    }
}

}  // namespace

std::uint32_t weekSlotIndex(std::uint32_t area, std::uint32_t day, std::uint32_t number) {
    if (area == 5) return 70;
    if (area == 3 || area == 4) {
        // Areas 3 and 4 ignore the day passed in and use the half for their higher race numbers
        // instead. Area 3, number 9 becomes half 1, number 2, so the slot is 35 + 21 + 2 = 58.
        day = number >= 7 ? 1 : 0;
        if (number >= 7) number -= 7;
    }
    // Without this test an out-of-range part would land on another race's slot: number 7 of area 0
    // would equal number 0 of area 1.
    if (day >= 2 || area >= 6 || number >= 7) return 70;
    return day * 35 + area * 7 + number;
}

std::uint32_t raceSlotThisWeek(RaceKey key) {
    // The year is not compared, so a key of the same month and week in another year also gets a
    // slot.
    if (key.month() != currentMonth() || key.week() != currentWeek()) return kNoWeeklySlot;
    return weekSlotIndex(key.area(), key.day(), key.number());
}

std::uint32_t weeklySlotArea(std::uint32_t slot) {
    if (slot >= 70) return 5;
    return (slot % 35) / 7;
}

std::uint32_t weeklySlotDay(std::uint32_t slot) {
    return weeklySlotArea(slot) <= 2 ? slot / 35 : 0;
}

// Undoes the folding of areas 3 and 4. Slot 58 leaves 58 mod 35 mod 7 = 2 and lies in the upper
// half, so the number is 9 again.
std::uint32_t weeklySlotNumber(std::uint32_t slot) {
    const std::uint32_t area = weeklySlotArea(slot);
    if (area == 5) return 0;
    const std::uint32_t number = slot % 35 % 7;
    return (area == 3 || area == 4) && slot >= 35 ? number + 7 : number;
}

RaceKey weeklySlotRaceKey(std::uint32_t slot) {
    const std::uint32_t area = weeklySlotArea(slot);
    return makeRaceKey(currentMonth(), currentWeek(), area <= 2 ? weeklySlotDay(slot) : 0, area,
                       weeklySlotNumber(slot), 0);
}

namespace {

// Slots of areas 0-4 end at 11 × 280 + 3 × 70 + 69 = 3359, just below the area 5 block at 3360.
// Month 2, week 1, area 3, number 9 gives 560 + 70 + 35 + 21 + 2 = 688. The result depends only on
// the key, which lets slotsOfKeys keep it after the first request.
std::uint16_t computeRaceSlotOfKey(RaceKey key) {
    if (!isValidRaceKey(key)) return static_cast<std::uint16_t>(kNoRaceSlot);
    const std::uint32_t month = key.month();
    const std::uint32_t week = key.week();
    const std::uint32_t area = key.area();
    std::uint32_t slot = 0;
    if (area == 5) {
        slot = 3360 + month * 4 + week;
    } else {
        const std::uint32_t number = key.number();
        const std::uint32_t half = area <= 2 ? key.day() : (number >= 7 ? 1 : 0);
        slot = month * 280 + week * 70 + half * 35 + area * 7 + number % 7;
    }
    return static_cast<std::uint16_t>(slot < kRaceSlotCount ? slot : kNoRaceSlot);
}

// The slot of every key, worked out the first time the key is asked for.
constinit YearlessRaceKeyValues<computeRaceSlotOfKey> slotsOfKeys;

}  // namespace

std::uint32_t raceSlotOfKey(RaceKey key) { return slotsOfKeys(key); }

std::uint8_t* weeklyEntryRecord(std::uint32_t slot) {
    // Every slot above 70 shares record 71, so a write through such a slot changes what all of
    // them read.
    return blockRecordOrFirstForWrite(RaceEntryMem, isRaceGroupIndex(slot) ? slot : 71, 72,
                                      kRaceEntryRecordSize);
}

void clearWeeklyEntries() {
    // Covers slots 0-70 only; the default record 71 is left as it is.
    for (std::uint32_t slot = 0; slot < kWeeklySlotCount; ++slot) clearWeeklyEntry(slot);
}

void clearWeeklyEntry(std::uint32_t slot) { emptyRecord(weeklyEntryRecord(slot)); }

std::uint32_t weeklyEntrantAt(std::uint32_t slot, std::uint32_t position) {
    return position < kEntrantPositions ? entrantHorse(weeklyEntryRecord(slot), position) : kNoHorse;
}

void setWeeklyEntrantAt(std::uint32_t slot, std::uint32_t position, std::uint32_t horse) {
    if (position < kEntrantPositions) setEntrantHorse(weeklyEntryRecord(slot), position, horse);
}

std::uint32_t weeklyEntrantJockeyAt(std::uint32_t slot, std::uint32_t position) {
    return position < kEntrantPositions ? entrantJockey(weeklyEntryRecord(slot), position) : kNoJockeyId;
}

void setWeeklyEntrantJockey(std::uint32_t slot, std::uint32_t position, std::uint32_t jockey) {
    if (position < kEntrantPositions) setEntrantJockey(weeklyEntryRecord(slot), position, jockey);
}

// Looks at all 16 positions, even past the end of the list, so searching for kNoHorse finds the
// first emptied position.
std::uint32_t findWeeklyEntrant(std::uint32_t slot, std::uint32_t horse) {
    const std::uint8_t* record = weeklyEntryRecord(slot);
    for (std::uint32_t position = 0; position < kEntrantPositions; ++position) {
        // Ids are stored in 16 bits, so the wanted id is cut to the same width before comparing.
        if (entrantHorse(record, position) == (horse & 0xFFFFu)) return position;
    }
    return kEntrantPositions;
}

std::uint32_t copyWeeklyEntrants(std::uint32_t slot, std::uint16_t* outHorses,
                                 std::uint16_t* outJockeys) {
    if (!isRaceGroupIndex(slot)) return kEntrantPositions;
    const std::uint8_t* record = weeklyEntryRecord(slot);
    for (std::uint32_t position = 0; position < kEntrantPositions; ++position) {
        const std::uint32_t horse = entrantHorse(record, position);
        // Written before the validity test, so the id that ends the list is copied too and the
        // caller can find the end without the count. Either array may be null; with both null the
        // call only counts.
        if (outHorses != nullptr) outHorses[position] = static_cast<std::uint16_t>(horse);
        if (outJockeys != nullptr) outJockeys[position] = static_cast<std::uint16_t>(entrantJockey(record, position));
        if (!isValidHorseId(horse)) return position;
    }
    return kEntrantPositions;
}

// Finds the end of the list and the horse in one pass. If the horse stands there twice, the later
// position is the one removed.
void removeWeeklyEntrant(std::uint32_t slot, std::uint32_t horse) {
    std::uint8_t* record = weeklyEntryRecord(slot);
    std::uint32_t count = 0;
    std::uint32_t found = kEntrantPositions;
    for (; count < kEntrantPositions; ++count) {
        const std::uint32_t at = entrantHorse(record, count);
        if (!isValidHorseId(at)) break;
        if (at == (horse & 0xFFFFu)) found = count;
    }
    if (found == kEntrantPositions) return;
    // Cannot wrap below zero, because a found horse means count is at least 1. The last entrant is
    // copied before its place is blanked: removing B from A B C D leaves A D C. When the horse is
    // itself the last, it is copied onto itself and then blanked.
    const std::uint32_t last = count - 1;
    setEntrantHorse(record, found, entrantHorse(record, last));
    setEntrantJockey(record, found, entrantJockey(record, last));
    setEntrantHorse(record, last, kNoHorse);
    setEntrantJockey(record, last, kNoJockeyId);
}

// Goes from the horse's next race to its weekly slot and then to the horse's position there. A
// horse that plans a race this week but is not among its entrants has no jockey yet.
std::uint32_t entrantJockeyOfHorse(std::uint32_t horse) {
    const auto key = horseNextRace(horse);
    if (key.month() != currentMonth() || key.week() != currentWeek()) return kNoJockeyId;
    const std::uint32_t slot = raceSlotThisWeek(key);
    if (!isRaceGroupIndex(slot)) return kNoJockeyId;
    const std::uint32_t position = findWeeklyEntrant(slot, horse);
    return position < kEntrantPositions ? weeklyEntrantJockeyAt(slot, position) : kNoJockeyId;
}

void clearPlannedEntrantCounts() { plannedCounters.fill(0); }

std::uint32_t plannedEntrantCount(RaceKey key) { return plannedEntrantCountInSlot(raceSlotOfKey(key)); }

std::uint32_t plannedEntrantCountInSlot(std::uint32_t slot) { return isRaceSlot(slot) ? plannedCounters[slot] : 0; }

void setPlannedEntrantCount(RaceKey key, std::uint32_t count) {
    const std::uint32_t slot = raceSlotOfKey(key);
    if (!isRaceSlot(slot)) return;
    plannedCounters[slot] = static_cast<std::uint16_t>(count < kMaxPlannedEntrants ? count : kMaxPlannedEntrants);
}

std::uint32_t addPlannedEntrant(RaceKey key) {
    const std::uint32_t slot = raceSlotOfKey(key);
    if (!isRaceSlot(slot)) return 0;
    // Stops at the cap instead of counting on, so later removals count down from 3840 whatever
    // number was added.
    if (plannedCounters[slot] < kMaxPlannedEntrants) ++plannedCounters[slot];
    return plannedCounters[slot];
}

std::uint32_t removePlannedEntrant(RaceKey key) {
    const std::uint32_t slot = raceSlotOfKey(key);
    if (!isRaceSlot(slot)) return 0;
    if (plannedCounters[slot] > 0) --plannedCounters[slot];
    return plannedCounters[slot];
}

void countPlannedRaces() {
    // The loop only adds, so old counts must go first or each rebuild would count the horses
    // again.
    clearPlannedEntrantCounts();
    // Ends at the first id that is not valid, which relies on valid horse ids running from 0
    // without gaps.
    for (std::uint32_t horse = 0; isValidHorseId(horse); ++horse) {
        if (isHorseRetired(horse) || isHorseAtStud(horse)) continue;
        const auto key = horseNextRace(horse);
        if (isValidRaceKey(key)) addPlannedEntrant(key);
    }
}

}  // namespace qv
