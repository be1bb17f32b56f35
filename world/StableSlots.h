// The player's stable slots: up to 30 racehorses of his own. Their horse records live in the
// horse table like every other horse; a slot adds what only the player's horses have: the
// condition plan, race gear, a 24-week history of condition, fatigue and vitality, a plan of
// up to ten races with a jockey booked for each, this week's entry jockey and his memo.
//
// Position 0 of a race plan is the horse's next race in its horse record; positions 1-9 are
// kept here. Every plan operation keeps the two in step.
#pragma once

#include <cstdint>

#include "engine/BitFields.h"
#include "engine/GlobalBlocks.h"
#include "programme/world/RaceKey.h"
#include "stable/world/HorseMemo.h"
#include "world/IdTests.h"
#include "world/RecordTable.h"

namespace qv {

inline constexpr std::uint32_t kStableSlotCount = 30;  // also the answer "no slot"
inline constexpr std::uint32_t kRacePlanPositions = 10;
inline constexpr std::uint32_t kHistoryWeeks = 24;

using StableSlotTable = RecordTable<UserHorseMem, kStableSlotCount, 142>;

// The record layout (part of the save file).
namespace stable_slot_fields {
using Horse = Field16<0>;
using ConditionPlan = Field32<2, 0x00000007u>;
using Gear1 = Field32<2, 0x00000078u>;
using Gear2 = Field32<2, 0x00000780u>;
using Gear3 = Field32<2, 0x00007800u>;
using Gear4 = Field32<2, 0x00078000u>;
using ReservedFlag = Field32<2, 0x00080000u>;
using Gear5 = Field32<2, 0x00100000u>;
using CounterA = Field32<2, 0x00600000u>;
using CounterB = Field32<2, 0x01800000u>;
// History entries 1-24, 16 bits each from this offset; fields inside one entry.
inline constexpr std::uint32_t kHistoryOffset = 6;
using HistoryCondition = Field16<0, 0x001F>;
using HistoryFatigue = Field16<0, 0x03E0>;
using HistoryVitality = Field16<0, 0x7C00>;
// Planned races at positions 1-9.
inline constexpr std::uint32_t kPlanOffset = 54;
using EntryJockey = Field8<72>;
// Jockeys booked for positions 0-9, a byte each.
inline constexpr std::uint32_t kPlanJockeyOffset = 73;
inline constexpr std::uint32_t kMemoOffset = 92;
}  // namespace stable_slot_fields

namespace stable_slot_columns {
namespace f = stable_slot_fields;
using Horse = Column<StableSlotTable, f::Horse, kNoHorse>;
using ConditionPlan = Column<StableSlotTable, f::ConditionPlan, 0, 0, 7>;
using Gear1 = Column<StableSlotTable, f::Gear1, 0, 0, 8>;
using Gear2 = Column<StableSlotTable, f::Gear2, 0, 0, 8>;
using Gear3 = Column<StableSlotTable, f::Gear3, 0, 0, 8>;
using Gear4 = Column<StableSlotTable, f::Gear4, 0, 0, 8>;
using Gear5 = Column<StableSlotTable, f::Gear5, 0>;
using CounterA = Column<StableSlotTable, f::CounterA, 0, 0, 3>;
using CounterB = Column<StableSlotTable, f::CounterB, 0, 0, 3>;
using EntryJockey = Column<StableSlotTable, f::EntryJockey, kNoJockey>;
}  // namespace stable_slot_columns

// Slots. The reset of all of them also empties the spare slot that invalid slots read.
void resetAllOwnHorseSlots();
// Empty values, except the entry jockey, which stays.
void resetOwnHorseSlot(std::uint32_t slot);
inline std::uint8_t* ownHorseRecord(std::uint32_t slot) { return StableSlotTable::record(slot); }
inline bool isValidStableSlot(std::uint32_t slot) { return StableSlotTable::isValid(slot); }
// kNoHorse for an invalid slot.
inline std::uint32_t ownHorseId(std::uint32_t slot) { return stable_slot_columns::Horse::get(slot); }
inline bool isOwnHorseSlotUsed(std::uint32_t slot) { return isValidHorseId(ownHorseId(slot)); }
inline bool isRacePlanPosition(std::uint32_t i) { return i < kRacePlanPositions; }
// Called by scenes of several subsystems at their start or end; nothing to do.
inline void emptySceneHook() {}
// 30 unless the horse is the player's; else its slot, 30 when it has none.
std::uint32_t findOwnHorse(std::uint32_t horse);
// The slot holding the horse, by plain search; 30 when none does.
std::uint32_t ownHorseSlotOf(std::uint32_t horse);
// The horse's slot (a new one when it has none); 30 when the stable is full.
std::uint32_t addOwnHorse(std::uint32_t horse);
// Empties a slot that holds a horse: 1; 0 for an empty or invalid slot.
std::uint32_t removeOwnHorse(std::uint32_t slot);

// Fields: getters of an invalid slot give 0, setters do nothing.
inline std::uint32_t ownHorseConditionPlan(std::uint32_t slot) { return stable_slot_columns::ConditionPlan::get(slot); }
inline void setOwnHorseConditionPlan(std::uint32_t slot, std::uint32_t t) { stable_slot_columns::ConditionPlan::set(slot, t); }
inline std::uint32_t ownHorseGear1(std::uint32_t slot) { return stable_slot_columns::Gear1::get(slot); }
inline std::uint32_t ownHorseGear2(std::uint32_t slot) { return stable_slot_columns::Gear2::get(slot); }
inline std::uint32_t ownHorseGear3(std::uint32_t slot) { return stable_slot_columns::Gear3::get(slot); }
inline std::uint32_t ownHorseGear4(std::uint32_t slot) { return stable_slot_columns::Gear4::get(slot); }
inline std::uint32_t ownHorseGear5(std::uint32_t slot) { return stable_slot_columns::Gear5::get(slot); }
inline void setOwnHorseGear1(std::uint32_t slot, std::uint32_t g) { stable_slot_columns::Gear1::set(slot, g); }
inline void setOwnHorseGear2(std::uint32_t slot, std::uint32_t g) { stable_slot_columns::Gear2::set(slot, g); }
inline void setOwnHorseGear3(std::uint32_t slot, std::uint32_t g) { stable_slot_columns::Gear3::set(slot, g); }
inline void setOwnHorseGear4(std::uint32_t slot, std::uint32_t g) { stable_slot_columns::Gear4::set(slot, g); }
inline void setOwnHorseGear5(std::uint32_t slot, std::uint32_t on) { stable_slot_columns::Gear5::setFlag(slot, on); }
// Two counters of 0-3 that the month end raises, B when it has started, else A; nothing else
// starts or reads them.
inline std::uint32_t ownHorseMonthCounterA(std::uint32_t slot) { return stable_slot_columns::CounterA::get(slot); }
inline void setOwnHorseMonthCounterA(std::uint32_t slot, std::uint32_t v) { stable_slot_columns::CounterA::set(slot, v); }
inline void clearOwnHorseMonthCounterA(std::uint32_t slot) { setOwnHorseMonthCounterA(slot, 0); }
inline std::uint32_t ownHorseMonthCounterB(std::uint32_t slot) { return stable_slot_columns::CounterB::get(slot); }
inline void setOwnHorseMonthCounterB(std::uint32_t slot, std::uint32_t v) { stable_slot_columns::CounterB::set(slot, v); }
inline void clearOwnHorseMonthCounterB(std::uint32_t slot) { setOwnHorseMonthCounterB(slot, 0); }

// History: entry 0 is the horse's current value, 1 last week, 24 the oldest.
std::uint32_t ownHorseHistoryCondition(std::uint32_t slot, std::uint32_t i);
std::uint32_t ownHorseHistoryFatigue(std::uint32_t slot, std::uint32_t i);
void setOwnHorseHistoryCondition(std::uint32_t slot, std::uint32_t i, std::uint32_t v);
void setOwnHorseHistoryFatigue(std::uint32_t slot, std::uint32_t i, std::uint32_t v);
// v 0-200, stored as v x 100 / 645 in the history (the horse keeps v itself).
void setOwnHorseHistoryVitality(std::uint32_t slot, std::uint32_t i, std::uint32_t v);
void clearOwnHorseHistory(std::uint32_t slot);
// Moves the history on by one week: entry 1 takes the horse's current values.
void pushOwnHorseHistory(std::uint32_t slot);

// The race plan.
RaceKey ownHorsePlannedRace(std::uint32_t slot, std::uint32_t i);
// Position 0 through the horse's next race; 1-9 stored with the horse's age in the year field.
void setOwnHorsePlannedRace(std::uint32_t slot, std::uint32_t i, RaceKey key);
// The first position holding that race (year fields ignored); 10 when none does.
std::uint32_t plannedRacePosition(std::uint32_t slot, RaceKey key);
inline bool hasPlannedRace(std::uint32_t slot, RaceKey key) { return plannedRacePosition(slot, key) < kRacePlanPositions; }
// Races (rest markers not counted) at positions 1-9, up to the first empty one.
std::uint32_t countOwnHorsePlannedRaces(std::uint32_t slot);
// Puts the race into the plan in date order: replaces a race of the same week, else moves the
// later ones down (a full plan loses its last entry). The jockey counts for overseas races
// only.
void insertPlannedRace(std::uint32_t slot, RaceKey key, std::uint32_t jockey);
// Removes position i and a rest marker that then follows; 1 when something was removed.
std::uint32_t removePlannedRace(std::uint32_t slot, std::uint32_t i);
// Removes the entries of the kind (1 races in Japan, 2 races in the USA, 3 rest markers, any
// other every entry) whose week offset lies in from..to.
void removePlannedRacesInRange(std::uint32_t slot, std::int32_t from, std::int32_t to,
                               std::uint32_t kind);
// After the next race has been run: position 1 moves up, or a new next race is chosen.
void advanceRacePlan(std::uint32_t slot);
// Drops the entries of the next n weeks.
void dropPlannedRacesBefore(std::uint32_t slot, std::int32_t n);
// Rest at a farm for n weeks first: the next race becomes the rest marker.
void planRestAtFarm(std::uint32_t slot, std::int32_t n);
// Positions 1-9 none with jockey 240.
void clearRacePlanQueue(std::uint32_t slot);
// The queue and the next race.
void clearRacePlan(std::uint32_t slot);

// Jockeys and memo.
inline std::uint32_t ownHorseEntryJockey(std::uint32_t slot) { return stable_slot_columns::EntryJockey::get(slot); }
inline void setOwnHorseEntryJockey(std::uint32_t slot, std::uint32_t j) { stable_slot_columns::EntryJockey::store(slot, j); }
inline void clearOwnHorseEntryJockey(std::uint32_t slot) { setOwnHorseEntryJockey(slot, kNoJockey); }
std::uint32_t plannedRaceJockey(std::uint32_t slot, std::uint32_t i);
void setPlannedRaceJockey(std::uint32_t slot, std::uint32_t i, std::uint32_t jockey);
// The slot's memo; an invalid slot gives the spare slot's, so a write harms no real horse.
HorseMemoRecord* ownHorseMemo(std::uint32_t slot);
void setOwnHorseMemo(std::uint32_t slot, const HorseMemoRecord* memo);

}  // namespace qv
