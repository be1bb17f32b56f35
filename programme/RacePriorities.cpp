// Stand-in until the race priorities land (RCPRIO.QVL): a valid race name id below 744 ranks at
// its own id, every other name is unranked.
#include "programme/RacePriorities.h"

#include "programme/RaceKey.h"

namespace qv {

std::uint32_t racePriorityRank(std::uint32_t raceNameId) {
    return isValidRaceNameId(raceNameId) && raceNameId < kPriorityRankCount ? raceNameId
                                                                            : kPriorityRankCount;
}

}  // namespace qv
