// Stand-in until the race programme's weekly slots land: the slot of a key follows the slot
// layout, the entrant lists are not kept yet (removing an entrant does nothing), and the
// planned-entrant counters are kept per calendar position of the key.
#include "programme/WeeklyRaceSlots.h"

#include <array>

#include "game/GameState.h"

namespace qv {

namespace {

// One counter per calendar position a key can name (the key without its year field).
std::array<std::uint16_t, 0x10000 / 8> plannedCounters{};

std::uint16_t& counterOf(RaceKey key) { return plannedCounters[raceKeyWithoutYear(key) >> 3]; }

std::uint32_t weekSlotIndex(std::uint32_t area, std::uint32_t day, std::uint32_t number) {
    if ((area == 3 || area == 4) && number >= 7) {
        day = 1;
        number -= 7;
    }
    if (area >= 5 || day > 1 || number > 6) return 70;
    return number + day * 35 + area * 7;
}

}  // namespace

std::uint32_t raceSlotThisWeek(RaceKey key) {
    if (raceKeyMonth(key) != currentMonth() || raceKeyWeek(key) != currentWeek()) {
        return kNoWeeklySlot;
    }
    return weekSlotIndex(raceKeyArea(key), raceKeyDay(key), raceKeyNumber(key));
}

void removeWeeklyEntrant(std::uint32_t, std::uint32_t) {}

std::uint32_t plannedEntrantCount(RaceKey key) { return counterOf(key); }

void setPlannedEntrantCount(RaceKey key, std::uint32_t count) {
    if (count <= kMaxPlannedEntrants) counterOf(key) = static_cast<std::uint16_t>(count);
}

std::uint32_t addPlannedEntrant(RaceKey key) {
    std::uint16_t& counter = counterOf(key);
    if (counter < kMaxPlannedEntrants) ++counter;
    return counter;
}

void removePlannedEntrant(RaceKey key) {
    std::uint16_t& counter = counterOf(key);
    if (counter > 0) --counter;
}

}  // namespace qv
