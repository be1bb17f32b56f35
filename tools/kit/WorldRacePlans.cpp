// The race plans the racing world holds when the game begins. In the running game a horse
// plans its next race at least a week ahead (no plan is made for the week it is made in), so
// the races of a week are those the horses planned in the weeks before it. The history's
// season settles careers month by month and plans nothing; so the last history year is planned
// week by week as the game plans every week: the weekday's campaigns of the computer horses,
// the entry collection, which plans a race for each horse without one, and after the week's
// races a new plan for each horse that ran. A whole year of weeks brings the plans to the
// steady state of a played year. The new year keeps them, as the game's does, and the first
// week of the game races the fields planned for it.
#include <memory>

#include "game/rules/RaceCampaigns.h"
#include "game/world/GameState.h"
#include "programme/world/NextRaceChoice.h"
#include "programme/world/WeeklyAllocation.h"
#include "programme/world/WeeklyRaceSlots.h"
#include "tools/kit/WorldHistory.h"
#include "world/HorseRecords.h"

namespace kit {

void WorldHistory::planRacesBeforeNewYear() {
    using namespace qv;
    countPlannedRaces();
    // The collection's working lists are large: kept off the stack.
    auto runners = std::make_unique<WeeklyRunners>();
    for (std::uint32_t month = 0; month < 12; ++month) {
        for (std::uint32_t week = 0; week < 4; ++week) {
            planWeek(month, week, *runners);
        }
    }
}

void WorldHistory::planWeek(std::uint32_t month, std::uint32_t week, qv::WeeklyRunners& runners) {
    using namespace qv;
    setCurrentDate(month, week, kWeekday);
    planOverseasExpeditions();
    planForeignFields();
    planLocalGradedRace();
    planHomeInvitations();
    sendInvitedRunners();
    beginWeeklyAllocation();
    collectWeeklyRunners(runners);
    // The week's races are the season's; after them each runner plans its next race.
    setCurrentDate(month, week, kSundayRaceDay);
    for (std::uint32_t i = 0; i < runners.count; ++i) {
        const std::uint32_t horse = runners.horses[i];
        if (isMainOrAbroadHorseId(horse)) {
            chooseNextRace(horse, 0);
        } else {
            clearHorseNextRace(horse);
        }
    }
}

}  // namespace kit
