#include "honours/world/Chronicle.h"

#include <string>

namespace qv {

namespace {
std::uint32_t milestoneCount = 0;
std::uint32_t lastMilestone = 0;
std::uint32_t entryCount = 0;
std::uint32_t raceCount = 0;
std::string lastEntry;
std::uint32_t bigPayoutCount = 0;
std::uint32_t bigPayoutMultiple = 0;
}  // namespace

void recordPlayerWinMilestone(std::uint32_t winCount) {
    ++milestoneCount;
    lastMilestone = winCount;
}

std::uint32_t recordedWinMilestoneCount() { return milestoneCount; }
std::uint32_t lastRecordedWinMilestone() { return lastMilestone; }

void recordRaceInChronicle(std::uint32_t, std::uint16_t) { ++raceCount; }
std::uint32_t recordedRaceCount() { return raceCount; }

void addChronicleEntry(const char* text) {
    ++entryCount;
    lastEntry = text != nullptr ? text : "";
}

std::uint32_t chronicleEntryCount() { return entryCount; }
const char* lastChronicleEntry() { return lastEntry.c_str(); }

void addBigPayoutEntry(std::uint16_t, std::uint32_t multiple) {
    ++bigPayoutCount;
    bigPayoutMultiple = multiple;
}
std::uint32_t bigPayoutEntryCount() { return bigPayoutCount; }
std::uint32_t lastBigPayoutMultiple() { return bigPayoutMultiple; }

}  // namespace qv
