// What the screens after a race ask of the race just run: the field, the runners in their
// places, and the race's kind, track, distance and going. All read the last race result, its
// runner table and the race conditions of the race that was run last.
#pragma once

#include <cstdint>

namespace qv {

std::uint32_t lastRaceRunnerCount();
// The runner in that place is the player's horse.
bool isPlayersRunnerAtPlace(std::uint32_t place);
// Some runner is the player's horse (never in a race of its own).
std::uint32_t resultHasPlayersRunner();
std::uint32_t resultRunnerBracket(std::uint32_t runner);
std::uint32_t resultWinnerJockey();
const char* resultRunnerName(std::uint32_t runner);
std::uint32_t resultRunnerPopularity(std::uint32_t runner);
std::uint32_t resultRunnerAbility(std::uint32_t runner);
std::uint32_t resultRunnerWeightCarried(std::uint32_t runner);
std::uint32_t resultRunnerPaddockMood(std::uint32_t runner);
std::uint32_t resultPaceCode();
std::uint32_t resultRaceIsOverseas();
std::uint32_t resultRaceIsLocal();
// Graded (ＧⅢ or higher) for a calendar race; a race of its own counts as graded.
std::uint32_t resultRaceIsGraded();
std::uint32_t resultRaceAtAttendedTrack();
std::uint32_t resultTrackId();
const char* resultTrackName();
std::uint32_t resultRaceNumber();
std::uint32_t resultRaceDistance();
std::uint32_t resultRaceDistanceIndex();
std::uint32_t resultRaceIsTurf();
std::uint32_t resultRaceGoing();

}  // namespace qv
