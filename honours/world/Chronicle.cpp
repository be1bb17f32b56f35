#include "honours/world/Chronicle.h"

namespace qv {

namespace {
std::uint32_t milestoneCount = 0;
std::uint32_t lastMilestone = 0;
}  // namespace

void recordPlayerWinMilestone(std::uint32_t winCount) {
    ++milestoneCount;
    lastMilestone = winCount;
}

std::uint32_t recordedWinMilestoneCount() { return milestoneCount; }
std::uint32_t lastRecordedWinMilestone() { return lastMilestone; }

}  // namespace qv
