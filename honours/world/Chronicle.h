// The chronicle of the game's notable events.
//
// Stand-in until the awards, honours and memorial subsystem lands: the player's win
// milestones and the other entries are only counted, so that their callers can be checked.
#pragma once

#include <cstdint>

namespace qv {

// A new game: the whole chronicle (ChronologicalDataMem) zero.
void clearChronicle();

// Writes the chronicle entry of the player's win count (a multiple of 1000).
void recordPlayerWinMilestone(std::uint32_t winCount);

// What the stand-in has been asked to record: the number of entries and the last count.
std::uint32_t recordedWinMilestoneCount();
std::uint32_t lastRecordedWinMilestone();

// Writes the chronicle entries of a notable race result (the winner and the race's key).
void recordRaceInChronicle(std::uint32_t winner, std::uint16_t key);
// What the stand-in has been asked to record: the number of races.
std::uint32_t recordedRaceCount();

// Writes an entry of the text at the current year and month.
void addChronicleEntry(const char* text);
// What the stand-in has been asked to write: the number of entries and the last text.
std::uint32_t chronicleEntryCount();
const char* lastChronicleEntry();

// Writes the entry of a payout of 100 times the stake or more on the race of the key (the
// multiple is odds / 10).
void addBigPayoutEntry(std::uint16_t key, std::uint32_t multiple);
// What the stand-in has been asked to write: the number of entries and the last multiple.
std::uint32_t bigPayoutEntryCount();
std::uint32_t lastBigPayoutMultiple();

}  // namespace qv
