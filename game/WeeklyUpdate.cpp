/*
 * Advances the week as a fixed run of steps that hand no results to one another, so whatever one
 * step changes is seen only by those after it.
 */
#include "game/Services.h"
#include "game/rules/TrackConditions.h"

#include "events/Services.h"
#include "game/HorseWeekly.h"
#include "game/rules/RaceCampaigns.h"
#include "programme/world/RaceKey.h"
#include "programme/Services.h"
#include "stable/Services.h"
#include "world/HorseRecords.h"
#include "world/PlayerRecord.h"
#include "world/StableSlots.h"

namespace qv {

namespace {

// The player's horses whose plan says rest at a farm now go there.
void sendPlannedRestsToPasture() {
    for (std::uint32_t slot = 0; isValidStableSlot(slot); ++slot) {
        const std::uint32_t horse = ownHorseId(slot);
        // A horse already resting is passed over, so it is not sent to pasture twice.
        if (!isValidHorseId(horse) || isHorseRetired(horse) != 0 || isHorseAtStud(horse) != 0 ||
            isHorseResting(horse)) {
            continue;
        }
        if (isPastureRestKey(horseNextRace(horse))) sendToPasture(horse);
    }
}

}  // namespace

void runWeeklyUpdate() {
    setPlayerWeeklyFlag(0);
    updateTrackConditions();
    weeklyHorseChanges();
    tryEvent(kSecretarySummerChange);
    returnHorsesFromRest();
    weeklyAilments();
    planOverseasExpeditions();
    planForeignFields();
    planLocalGradedRace();
    planHomeInvitations();
    sendInvitedRunners();
    // Comes after returnHorsesFromRest, so a horse sent off here is not considered for a return in
    // the same week.
    sendPlannedRestsToPasture();
    runEventRow(kWeekBeforeEntriesEvents, 0);
    allocateJockeyRides();
    runEventRow(kWeekAfterEntriesEvents, 0);
}

}  // namespace qv
