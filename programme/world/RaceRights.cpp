#include "programme/world/RaceRights.h"

#include "RaceKeys.h"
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
    RaceId race;
};
constexpr RightPeriod kRightPeriods[] = {
    {0, 10, 15, race_id::ColtsFirstLeg},    {0, 16, 22, race_id::ColtsSecondLeg},
    {0, 34, 40, race_id::ColtsFinalLeg},    {1, 10, 14, race_id::FilliesFirstLeg},
    {1, 15, 21, race_id::FilliesSecondLeg}, {1, 35, 38, race_id::FilliesFinalLeg},
    {2, 17, 19, race_id::ClassicMile},      {3, 24, 27, race_id::JulyGrandPrix},
    {3, 40, 43, race_id::InternationalCup}, {3, 44, 47, race_id::DecemberGrandPrix},
};

}  // namespace

std::uint8_t* raceRightList(std::uint32_t start) {
    if (!RaceRightMem.isAllocated() || RaceRightMem.size() < 2 * kRaceRightPlaces) return nullptr;
    return RaceRightMem.data() + 2 * (start < kRaceRightPlaces ? start : 0);
}

RaceId currentRightRace(std::uint32_t kind) {
    const std::uint32_t week = currentMonth() * 4 + currentWeek();
    for (const RightPeriod& period : kRightPeriods) {
        if (period.kind == kind && period.firstWeek <= week && week <= period.lastWeek) return period.race;
    }
    return kNoRace;
}

}  // namespace qv
