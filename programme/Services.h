// What the rest of the game calls of the race programme's screens and flows (the part of the
// programme that talks to the player; its tables and rules are in programme/ itself).
#pragma once

#include <cstdint>

#include "programme/world/RaceKey.h"

namespace qv {

// The week's rides: which horses run in each race of the week and who rides them. Once a week
// inside the weekly update, never in a resumed week.
void allocateJockeyRides();

// After every weekday (also in a resumed week): the player's stable moves on by one week:
// histories, race rights, races too few horses plan to run, horses home from abroad, the
// overseas registration, December's travelling jockeys, and the weekly resets.
void weeklyStableStep();
// This week's races with fewer than 5 planned runners are not run: each runner is planned anew.
void cancelUndersubscribedRaces();

// The yearly selection of the month's special race (the overseas cup in March, the grand
// prix fan votes in July and December, the international cup's invitations in November), run
// by the week's first event row; nothing outside week 0 of those months.
void runSpecialRaceSelection();

// The trainers propose rest at a farm for the listed horses (ended by kNoHorse) in one dialog.
void showRestProposalDialog(std::uint32_t count, const std::uint16_t* horses);

// The records window: the Japanese and course records, modally on the main window until the
// player leaves it.
void showNationalRecords();
// The race information window of a race key, run modally; 1 when the player picks the race
// there. Mode 5 comes from a horse's plan, 4 from its race record.
std::uint32_t showRaceInfo(RaceKey key, std::uint32_t mode, std::uint32_t horse);
// The race rotation window of one of the player's horses, where he plans its races.
void showRotation(std::uint32_t horse);
// The race information window's add-to-plan command: the trainer talks the race through with
// the rotation window whose race search is running; 1 when it was added, 0 when not (or when
// no rotation window is searching).
std::uint32_t addRaceToActiveRotation(RaceKey key);
// The horse's condition chart: weight, fatigue and condition over the last 24 weeks.
void showConditionChart(std::uint32_t horse);
// The race schedule of the season, from which a race may be chosen for the horse (kNoHorse: none,
// the schedule is only looked at; versusChoice 1: a race for a versus custom race); the chosen
// race key or 0xFFFF.
RaceKey chooseRaceInSchedule(std::uint32_t horse, std::uint32_t versusChoice);

}  // namespace qv
