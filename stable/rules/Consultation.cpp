/*
 * Works out the answers for talks about a horse: its build-up to the next race, the jockeys of its
 * career and its race gear. conditionTalkRefusal is the gate for the condition talk, and the two
 * plan functions turn condition and weeks into a plan number from 0 to 7, one by the proposal
 * table and one by the player's own item. The gear functions share one numbering of five
 * categories, in which a value of 0 means nothing is worn. Messages and pictures are returned to
 * the caller, and nothing here changes the horse.
 */
#include "stable/rules/Consultation.h"

#include <algorithm>

#include "MessageIds.h"
#include "PictureIds.h"
#include "engine/IntMath.h"
#include "game/world/GameState.h"
#include "programme/world/RaceKey.h"
#include "world/CareerChain.h"
#include "world/HorseRecords.h"
#include "world/Jockeys.h"

namespace qv {

namespace {

// The proposal table: rows by fatigue (20+, 10-19, below 10) and condition (25+, 20-24,
// below 20), columns K 0 (a G1 in 3-6 weeks), 1 (another race in 3-6 weeks), 2 (otherwise).
struct ProposalCell {
    MessageNumber message;
    // Points of condition the plan counts on gaining per week until the race.
    std::uint32_t multiplier;
};
constexpr ProposalCell kProposals[3][3][3] = {
    {{{msg::ConditionPlanTiredGoodBeforeG1, 1},
      {msg::ConditionPlanTiredGoodBeforeRace, 0},
      {msg::ConditionPlanTiredGood, 0}},
     {{msg::ConditionPlanTiredFairBeforeG1, 0},
      {msg::ConditionPlanTiredFairBeforeRace, 0},
      {msg::ConditionPlanTiredFair, 0}},
     {{msg::ConditionPlanTiredPoor, 0}, {msg::ConditionPlanTiredPoor, 0}, {msg::ConditionPlanTiredPoor, 0}}},
    {{{msg::ConditionPlanSomeFatigueGoodBeforeG1, 2},
      {msg::ConditionPlanSomeFatigueGoodBeforeRace, 2},
      {msg::ConditionPlanSomeFatigueGood, 1}},
     {{msg::ConditionPlanSomeFatigueFairBeforeG1, 3},
      {msg::ConditionPlanSomeFatigueFairBeforeRace, 2},
      {msg::ConditionPlanSomeFatigueFair, 2}},
     {{msg::ConditionPlanSomeFatiguePoorBeforeG1, 3},
      {msg::ConditionPlanSomeFatiguePoorBeforeRace, 2},
      {msg::ConditionPlanSomeFatiguePoor, 2}}},
    {{{msg::ConditionPlanFreshGoodBeforeG1, 3},
      {msg::ConditionPlanFreshGoodBeforeRace, 2},
      {msg::ConditionPlanFreshGood, 1}},
     {{msg::ConditionPlanFreshFairBeforeG1, 3},
      {msg::ConditionPlanFreshFairBeforeRace, 2},
      {msg::ConditionPlanFreshFair, 1}},
     {{msg::ConditionPlanFreshPoorBeforeG1, 3},
      {msg::ConditionPlanFreshPoorBeforeRace, 2},
      {msg::ConditionPlanFreshPoor, 1}}},
};

}  // namespace

// The first reason that applies is the one given, and the race key must be checked before weeks
// are counted from it. A horse that passes has at least 3 weeks left, fatigue of at most 25 and
// condition from 10 to 30.
MessageNumber conditionTalkRefusal(std::uint32_t horse) {
    const RaceKey next = horseNextRace(horse);
    if (!isValidRaceKey(next)) return msg::ConditionTalkNoNextRace;
    if (isHorseResting(horse)) return msg::ConditionTalkHorseResting;
    const std::uint32_t weeks = static_cast<std::uint32_t>(weeksToRaceKeyFrom(currentMonth(), currentWeek(), next));
    if (weeks == 0) return msg::ConditionTalkRaceThisWeek;
    if (weeks <= 2) return msg::ConditionTalkRaceTooClose;
    if (horseFatigue(horse) >= 26) return msg::ConditionTalkTooTired;
    if (horseCondition(horse) == 31) return msg::ConditionTalkAtPeak;
    if (horseCondition(horse) < 10) return msg::ConditionTalkNotYetUp;
    return kNoMessage;
}

ConditionProposal proposeConditionPlan(std::uint32_t condition, std::uint32_t fatigue, std::uint32_t weeks,
                                       bool g1) {
    // The floor of 13 keeps the subtraction below from going under zero and makes 1 the lowest
    // plan, even with a multiplier of 0.
    const std::uint32_t c = std::max<std::uint32_t>(condition, 13);
    // A race one or two weeks off, or more than six, falls in the last column whether or not it is
    // a G1.
    const std::uint32_t k = weeks >= 3 && weeks <= 6 ? (g1 ? 0 : 1) : 2;
    const std::uint32_t row = fatigue >= 20 ? 0 : fatigue >= 10 ? 1 : 2;
    const std::uint32_t band = c >= 25 ? 0 : c >= 20 ? 1 : 2;
    const ProposalCell cell = kProposals[row][band][k];
    // Condition 20, fatigue 5 and a lesser race in 3 weeks find multiplier 2, and (20 + 6 - 10) /
    // 3 gives plan 5.
    const std::uint32_t plan = std::min<std::uint32_t>((c + weeks * cell.multiplier - 10) / 3, 7);
    return {cell.message, cell.multiplier, plan};
}

std::uint32_t manualConditionPlan(std::uint32_t condition, std::uint32_t weeks, std::uint32_t item) {
    // Item 0 gains 3 points a week, item 1 gains 2, item 2 gains 1 and later items none. Condition
    // 15 with item 1 over 4 weeks gives (15 + 8 - 10) / 3 = 4. There is no floor of 13 here, so
    // the sum is signed: condition 8 with item 3 comes to -2 and ends as plan 0.
    const std::int32_t raised = static_cast<std::int32_t>(condition + weeks * (3 - std::min<std::uint32_t>(item, 3))) - 10;
    return std::min<std::uint32_t>(static_cast<std::uint32_t>(std::max(raised, 0)) / 3, 7);
}

// Lists the main jockeys still riding in the order the walk meets them, each once. `out` must have
// room for all of them and the end mark.
std::uint32_t careerJockeyList(std::uint32_t horse, std::uint16_t* out) {
    std::uint32_t count = 0;
    walkCareerChain(horse, false, [&](const CareerResult& r) {
        // A damaged save may leave a result without the horse: place 16 is no index.
        if (r.place >= 16) return false;
        const std::uint32_t jockey = resultJockeyAt(r.key, r.place, r.yearsAgo);
        if (isMainJockeyId(jockey) && isJockeyRetired(jockey) == 0 &&
            std::find(out, out + count, jockey) == out + count) {
            out[count++] = static_cast<std::uint16_t>(jockey);
        }
        return true;
    });
    out[count] = static_cast<std::uint16_t>(kNoJockey);
    return count;
}

// Adds the base portrait first and then one picture for each piece worn, so `out` needs room for
// 6. Values count from 1, hence the 1 taken off each picture number.
std::uint32_t gearPortraitPictures(std::uint32_t coatGroup, const std::uint32_t* values, GearPicture* out) {
    std::uint32_t n = 0;
    out[n++] = {pic::GearPortraits + coatGroup, 20, 15, 0};
    const std::uint32_t gear1 = values[2];
    if (gear1 > 0) out[n++] = {pic::GearHoods + gear1 - 1, 51, 28, 4};
    if (values[0] > 0) out[n++] = {pic::GearBlinkers + values[0] - 1, 43, 60, 4};
    // The fleece roll sits on the hood when there is one.
    if (values[1] != 0) {
        // Only whether values[1] is set matters; the picture follows the hood. Without a hood it
        // is the same one as with hood 2.
        out[n++] = {gear1 == 0 ? pic::GearFleeceRolls + 1 : pic::GearFleeceRolls - 1 + gear1, 64, 52, 4};
    }
    if (values[3] > 0) out[n++] = {pic::GearLegWraps + values[3] - 1, 131, 183, 4};
    if (values[4] > 0) out[n++] = {pic::GearCheekPieces + values[4] - 1, 88, 39, 4};
    return n;
}

// Good results calm a horse only if its grit is above 2. Temperament 3, grit 4 and results 20 give
// a calming of 2 and leave 1; with grit 2 the temperament stays 3.
std::uint32_t effectiveTemperament(std::uint32_t temperament, std::uint32_t grit, std::uint32_t results) {
    const std::uint32_t calming = mulDiv(subtractToZero(grit, 2), results, 20);
    return subtractToZero(temperament, calming);
}

// A nonzero value is gear already chosen and gets one verdict; otherwise the first message
// explains the gear and the second says whether to try it. The last two categories look only at
// whether something is chosen.
GearAdvice raceGearAdvice(std::uint32_t category, std::uint32_t value, std::uint32_t temperament, std::uint32_t grit,
                          std::uint32_t travel, std::uint32_t results) {
    const std::uint32_t e = effectiveTemperament(temperament, grit, results);
    const bool chosen = value != 0;
    if (category == 0 || category == 2) {
        const bool second = category == 2;
        // Travel up to 3 speaks for blinkers or ear covers and 4 or more for the shadow roll, so
        // the two kinds never suit the same horse at once.
        const bool suits = temperament >= 2 && travel <= 3 && e >= 2;
        if (chosen) {
            // The horse was restless by nature but its results have calmed it. With temperament 3,
            // grit 4, travel 2 and results 20, `e` is 1 and the gear can go; with results 0, `e`
            // is 3 and it remains a good choice.
            if (grit >= 3 && temperament >= 2 && travel <= 3 && e < 2)
                return {second ? msg::EarCoversCanDrop : msg::BlinkersCanDrop, kNoMessage};
            return {suits ? (second ? msg::EarCoversGoodChoice : msg::BlinkersGoodChoice)
                          : (second ? msg::EarCoversNotNeeded : msg::BlinkersNotNeeded),
                    kNoMessage};
        }
        return {second ? msg::EarCoversExplained : msg::BlinkersExplained,
                suits ? (second ? msg::EarCoversWorthTrying : msg::BlinkersWorthTrying)
                      : (second ? msg::EarCoversNotNeededYet : msg::BlinkersNotNeededYet)};
    }
    if (category == 1) {
        const bool suits = temperament >= 2 && travel >= 4 && e >= 2;
        if (chosen) {
            if (grit >= 3 && temperament >= 2 && travel >= 4 && e < 2) return {msg::ShadowRollCanDrop, kNoMessage};
            return {suits ? msg::ShadowRollGoodChoice : msg::ShadowRollNotNeeded, kNoMessage};
        }
        return {msg::ShadowRollExplained, suits ? msg::ShadowRollWorthTrying : msg::ShadowRollNotNeededYet};
    }
    if (category == 3) return {chosen ? msg::BandagesProtectLegs : msg::BandagesNotNeeded, kNoMessage};
    return {chosen ? msg::CheekPiecesHelpFocus : msg::CheekPiecesNotNeeded, kNoMessage};
}

}  // namespace qv
