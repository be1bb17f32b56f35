// What the rest of the game calls of the race programme's screens and flows (the part of the
// programme that talks to the player; its tables and rules are in programme/ itself).
#pragma once

#include <cstdint>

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

// The trainers propose rest at a farm for the listed horses (ended by 3840) in one dialog.
void showRestProposalDialog(std::uint32_t count, const std::uint16_t* horses);

// The records window: the Japanese and course records, modally on the main window until the
// player leaves it.
void showNationalRecords();
// The race information window of a race key, run modally; mode 5 comes from a horse's plan,
// 4 from its race record.
void showRaceInfo(std::uint32_t key, std::uint32_t mode, std::uint32_t horse);
// The race rotation window of one of the player's horses, where he plans its races.
void showRotation(std::uint32_t horse);
// The horse's race calendar.
void showRaceCalendar(std::uint32_t horse);
// The race schedule of the season, from which a race may be chosen for the horse (3840: none,
// the schedule is only looked at); the chosen race key or 0xFFFF.
std::uint32_t chooseRaceInSchedule(std::uint32_t horse, std::uint32_t mode);

}  // namespace qv
