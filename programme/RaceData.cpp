// Stand-in until the race data table lands (RaceDataMem): a race id below 1462 names the race
// name of the same id; any other id names none (0xFFFF).
#include "programme/RaceData.h"

#include "programme/RaceKey.h"

namespace qv {

std::uint32_t raceNameId(std::uint32_t raceId) {
    return isValidRaceNameId(raceId) ? raceId : 0xFFFFu;
}

}  // namespace qv
