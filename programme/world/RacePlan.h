// The working form of a horse's rotation: up to ten planned starts in date order with the
// jockey booked for each, and rests at pasture (0xFFFE) standing after the race they follow.
// The rotation window edits one of these and writes it back to the horse's stable slot only
// when the player decides; the trainer's talks use the searches and removals below.
#pragma once

#include <array>
#include <cstdint>

#include "programme/world/RaceKey.h"
#include "world/HorseRecords.h"

namespace qv {

inline constexpr std::uint32_t kPlanPositions = 10;
inline constexpr std::uint32_t kPlanNoJockey = 240;
inline constexpr std::int32_t kNoPreviousRace = -2147483647;
inline constexpr std::int32_t kNoNextRace = 2147483647;

struct RacePlanRecord {
    std::array<RaceKey, kPlanPositions> races{};
    std::array<std::uint8_t, kPlanPositions> jockeys{};
    std::uint32_t count = 0;
    HorseStatus status = HorseStatus::InTraining;

    RacePlanRecord() {
        races.fill(kNoRaceKey);
        jockeys.fill(static_cast<std::uint8_t>(kPlanNoJockey));
    }
};

// --- The record -------------------------------------------------------------------------

void copyRacePlan(RacePlanRecord& to, const RacePlanRecord& from);
void setPlanRace(RacePlanRecord& plan, std::uint32_t i, RaceKey key);
void setPlanJockey(RacePlanRecord& plan, std::uint32_t i, std::uint32_t jockey);
void setPlanCount(RacePlanRecord& plan, std::uint32_t count);    // ignored above 10
void setPlanStatus(RacePlanRecord& plan, HorseStatus status);    // ignored from 5
RaceKey planRaceAt(const RacePlanRecord& plan, std::uint32_t i);
std::uint32_t planJockeyAt(const RacePlanRecord& plan, std::uint32_t i);
// Entries from i move up one (the tenth is lost); the key goes in with no jockey.
void insertPlanEntry(RacePlanRecord& plan, std::uint32_t i, RaceKey key);
// Entries after i move down one.
void deletePlanPosition(RacePlanRecord& plan, std::uint32_t i);
// The same races, counts and statuses.
bool isSamePlan(const RacePlanRecord& a, const RacePlanRecord& b);

// The plan as the horse's stable slot holds it (position 0 the next race).
void loadRacePlan(RacePlanRecord& plan, std::uint32_t horse);
// Writes the plan to the horse and its stable slot; an unchanged first entry keeps its jockey.
void applyRacePlan(const RacePlanRecord& plan, std::uint32_t horse);

// --- Spacing ------------------------------------------------------------------------------

// weeks(key -> entry i); for a rest the week after the race before it (a leading rest stands
// for now, before any key); 0 at or past the count.
std::int32_t weeksToPlanEntry(const RacePlanRecord& plan, std::uint32_t i, RaceKey key);
std::int32_t weeksBeforeEntry(const RacePlanRecord& plan, std::uint32_t i);
std::int32_t weeksAfterEntry(const RacePlanRecord& plan, std::uint32_t i);
// 1 when entry i is too close to its neighbours (a rest counts as three more weeks).
std::uint32_t checkPlanSpacing(const RacePlanRecord& plan, std::uint32_t i);

// --- Editing ------------------------------------------------------------------------------

// Puts the race in date order (replacing the race of its week); the spacing flag of its place.
std::uint32_t addPlannedRace(RacePlanRecord& plan, RaceKey key);
// A rest after the race; the spacing flag of the rest (0 when the race is not planned).
std::uint32_t addRestAfterRace(RacePlanRecord& plan, RaceKey key);
// Removes entry i; a race takes a rest left at the front with it, and rests never stand twice.
void removePlanEntry(RacePlanRecord& plan, std::uint32_t i);
void removePlanRaceByKey(RacePlanRecord& plan, RaceKey key);
bool planHasRace(const RacePlanRecord& plan, RaceKey key);

// --- Searches from the current week ---------------------------------------------------------

bool planHasOverseasRaceSoon(const RacePlanRecord& plan);
void dropNearFlaggedRaces(RacePlanRecord& plan);
bool hasPlannedRaceWithin(const RacePlanRecord& plan, std::int32_t n);
void dropPlannedRacesWithin(RacePlanRecord& plan, std::int32_t n);

// --- Searches around a race being added (k) ----------------------------------------------

// The continent of a race's track: 0 home, 1 America, 2 Europe and Dubai.
std::uint32_t raceContinentGroup(RaceKey key);
// Test 0: an overseas race 0-4 weeks after k; test 1: 1-9 weeks after.
bool planHasEntryMatching(const RacePlanRecord& plan, std::uint32_t test, RaceKey k);
void dropOverseasRacesWithin4(RacePlanRecord& plan, RaceKey k);
bool isNextEntryWithin5(const RacePlanRecord& plan, std::uint32_t i);
void dropRacesSoonAfter(RacePlanRecord& plan, RaceKey k);
void dropOverseasRacesSoonAfter(RacePlanRecord& plan, RaceKey k);
// Position or -1.
std::int32_t overseasRaceWeekBefore(const RacePlanRecord& plan, RaceKey k);
std::int32_t restAfterRecentRace(const RacePlanRecord& plan, RaceKey k);
RaceKey overseasRaceBefore(const RacePlanRecord& plan, RaceKey k);
bool hasHomeRaceJustBefore(const RacePlanRecord& plan, RaceKey k);
void dropHomeRacesJustBefore(RacePlanRecord& plan, RaceKey k);
// The first entry in k's week; its position goes to position (-1 when none).
RaceKey planEntryInSameWeek(const RacePlanRecord& plan, RaceKey k, std::int32_t& position);
std::int32_t otherContinentRaceWeekAfter(const RacePlanRecord& plan, RaceKey k);
std::int32_t otherContinentRaceWeekBefore(const RacePlanRecord& plan, RaceKey k);

}  // namespace qv
