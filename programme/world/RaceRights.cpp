#include "programme/world/RaceRights.h"

#include "engine/GlobalBlocks.h"
#include "game/world/GameState.h"
#include "programme/world/RaceKey.h"

namespace qv {

namespace {

// The weeks of the year (month × 4 + week) in which a right leads to its race; each period
// ends in the week of the race.
struct RightPeriod {
    std::uint8_t kind;
    std::uint8_t firstWeek;
    std::uint8_t lastWeek;
    std::uint16_t race;
};
constexpr RightPeriod kRightPeriods[] = {
    {0, 10, 15, 774},  {0, 16, 22, 905}, {0, 34, 40, 1224}, {1, 10, 14, 761},  {1, 15, 21, 890},
    {1, 35, 38, 1184}, {2, 17, 19, 858}, {3, 24, 27, 1000}, {3, 40, 43, 1280}, {3, 44, 47, 1357},
};

}  // namespace

std::uint8_t* raceRightList(std::uint32_t start) {
    if (!RaceRightMem.isAllocated() || RaceRightMem.size() < 2 * kRaceRightPlaces) return nullptr;
    return RaceRightMem.data() + 2 * (start < kRaceRightPlaces ? start : 0);
}

std::uint32_t currentRightRace(std::uint32_t kind) {
    const std::uint32_t week = currentMonth() * 4 + currentWeek();
    for (const RightPeriod& period : kRightPeriods) {
        if (period.kind == kind && period.firstWeek <= week && week <= period.lastWeek) return period.race;
    }
    return kNoRace;
}

}  // namespace qv
