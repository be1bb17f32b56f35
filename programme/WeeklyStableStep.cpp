// The player's stable moves on by one week after the weekday: histories, race rights in the
// weeks of their races, races too few horses plan to run, horses home from abroad, the
// overseas registration four weeks ahead, December's travelling jockeys, and no jockey booked
// in both overseas areas.
#include <array>
#include <initializer_list>

#include "MessageIds.h"
#include "RaceKeys.h"
#include "engine/Application.h"
#include "events/world/EventFlags.h"
#include "game/world/GameState.h"
#include "programme/EntryList.h"
#include "programme/EntryRegistration.h"
#include "programme/EntryRows.h"
#include "programme/Services.h"
#include "programme/world/NextRaceChoice.h"
#include "programme/world/RaceKey.h"
#include "programme/world/RaceRights.h"
#include "programme/world/WeeklyRaceSlots.h"
#include "screens/Services.h"
#include "stable/Services.h"
#include "ui/MessageWindow.h"
#include "ui/views/GameMessageReader.h"
#include "world/Finders.h"
#include "world/HorseId.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Jockeys.h"
#include "world/PlayerRecord.h"
#include "world/StableSlots.h"
#include "world/Trainers.h"

namespace qv {

namespace {

// A race with 0 to 4 planned runners is called off, one with exactly 5 is run.
constexpr std::uint32_t kCancelBelow = 5;
// Shared by openOverseasRegistration and carryOverseasEntryJockeys, so a horse's registration and
// the copying of its jockey into the plan fall in the same week.
constexpr std::uint32_t kRegistrationWeeks = 4;
constexpr std::uint32_t kBrowseCardFlags = 81723;
constexpr std::uint32_t kWeeklyCardButtons = 59;
constexpr std::uint32_t kWeeklyCardMode = 2;
constexpr std::uint32_t kWeeklyJockeyColumns = 0x7FE;
constexpr std::uint32_t kWeeklyRegularJockeys = 116;
// Number of plan entries scanned per horse. As no valid index reaches it, it also stands for "no
// race found" in carryOverseasEntryJockeys.
constexpr std::uint32_t kPlanIndexes = 48;

// Pairs a race with the function to call in the week it is run.
struct RaceHook {
    RaceKey key;
    void (*action)();
};

// Searched from the top, and the first race of the current week wins, so of two entries falling in
// one week only the upper one would act.
constexpr std::array<RaceHook, 10> kRaceHooks = {{{race_key::FilliesFirstLeg, clearFilliesClassicsRights},
                                                  {race_key::FilliesSecondLeg, clearFilliesClassicsRights},
                                                  {race_key::FilliesFinalLeg, clearFilliesClassicsRights},
                                                  {race_key::ColtsFirstLeg, clearColtsClassicsRights},
                                                  {race_key::ColtsSecondLeg, clearColtsClassicsRights},
                                                  {race_key::ColtsFinalLeg, clearColtsClassicsRights},
                                                  {race_key::ClassicMile, clearClassicMileRights},
                                                  {race_key::JulyGrandPrix, clearSelectedField},
                                                  {race_key::InternationalCup, clearSelectedField},
                                                  {race_key::DecemberGrandPrix, clearSelectedField}}};

// A horse of the stable that can still race: valid, neither retired nor at stud.
bool isActiveHorse(std::uint32_t horse) {
    // The id test comes first: an id that is not a horse, as an empty stable slot gives, never
    // reaches the two record reads.
    return isValidHorseId(horse) && isHorseRetired(horse) == 0 && isHorseAtStud(horse) == 0;
}

// The horse's next race as a real overseas race.
bool runsAbroadNext(std::uint32_t horse) {
    const auto key = horseNextRace(horse);
    return isRealRaceKey(key) && isOverseasRaceKey(key);
}

void recordStableHistory() {
    for (std::uint32_t slot = 0; slot < kStableSlotCount; ++slot) {
        if (isActiveHorse(ownHorseId(slot))) pushOwnHorseHistory(slot);
    }
}

void runWeeklyRaceHooks() {
    for (const RaceHook& hook : kRaceHooks) {
        // Distance 0 means the race belongs to the current week. At most one action runs per call
        // because the loop ends here.
        if (weeksFromDate(currentMonth(), currentWeek(), 0, hook.key) == 0) {
            hook.action();
            return;
        }
    }
}

// A runner of a cancelled race gets another race: the player's horse the next of its plan
// (past a rest, which its trainer announces), another home horse a new choice, a public or
// Oceania horse none.
void moveOnCancelledRunner(std::uint32_t horse) {
    // cancelUndersubscribedRaces compares the next race before and after this call, so a branch
    // may leave it unchanged without stalling that loop.
    if (isMainOrAbroadHorseId(horse)) {
        if (isPlayersHorse(horse)) {
            advanceWithdrawnPlan(horse);
        } else {
            chooseNextRace(horse, 0);
        }
    } else {
        clearHorseNextRace(horse);
    }
}

// Walks all main horses, not just the player's stable: each one that is abroad without a further
// overseas race goes back into training. Only the player's horses also lose their booked entry
// jockey and are shown to him.
void returnHorsesFromAbroad() {
    // One place more than there are horses, so the end mark still fits if every horse is listed.
    std::array<std::uint16_t, kMainHorseCount + 1> list{};
    std::uint32_t count = 0;
    for (std::uint32_t horse = 0; horse < kMainHorseCount; ++horse) {
        // A horse whose next race is again overseas stays abroad between the two races.
        if (!isActiveHorse(horse) || horseStatus(horse) != HorseStatus::Abroad || runsAbroadNext(horse)) continue;
        setHorseStatus(horse, HorseStatus::InTraining);
        if (!isPlayersHorse(horse)) continue;
        // The entry jockey is kept per stable slot, hence the way from horse id back to slot.
        clearOwnHorseEntryJockey(findOwnHorse(horse));
        list[count++] = static_cast<std::uint16_t>(horse);
    }
    list[count] = static_cast<std::uint16_t>(kNoHorse);
    if (count == 0) return;
    showMessageOnce(currentSecretaryPortrait(), messageText(msg::HomeFromAbroad).c_str(), mainWindowHandle());
    pickAndBrowseHorses(count, list.data(), kBrowseCardFlags);
}

void openOverseasRegistration() {
    std::array<std::uint16_t, kStableSlotCount + 1> list{};
    std::uint32_t count = 0;
    for (std::uint32_t slot = 0; slot < kStableSlotCount; ++slot) {
        const std::uint32_t horse = ownHorseId(slot);
        if (!isActiveHorse(horse) || horseStatus(horse) != HorseStatus::InTraining || !runsAbroadNext(horse)) continue;
        const auto key = horseNextRace(horse);
        // Exactly four weeks, not "four or fewer": a race 5 weeks off waits for the next weekly
        // step, and one 3 weeks off is no longer offered.
        if (weeksFromDate(currentMonth(), currentWeek(), horseAge(horse), key) != kRegistrationWeeks) continue;
        list[count++] = static_cast<std::uint16_t>(horse);
    }
    list[count] = static_cast<std::uint16_t>(kNoHorse);
    // Called even when no horse qualifies; the count is then 0 and the list holds only the end
    // mark.
    runEntryRegistration(count, list.data());
}

// For each active horse abroad whose entry jockey is away in December, the trainer reports it
// beside the horse's card and the player picks a substitute, repeating the pick until he confirms
// one. The new booking goes into the stable slot, from where carryOverseasEntryJockeys copies it
// into the plan.
void replaceDecemberJockeys() {
    std::array<std::uint16_t, kJockeyCount + 1> available{};
    for (std::uint32_t slot = 0; slot < kStableSlotCount; ++slot) {
        const std::uint32_t horse = ownHorseId(slot);
        if (!isActiveHorse(horse) || horseStatus(horse) != HorseStatus::Abroad) continue;
        const std::uint32_t away = ownHorseEntryJockey(slot);
        if (!isJockeyAwayInDecember(away)) continue;
        const std::uint32_t trainer = horseTrainer(horse);
        const FaceKey face = trainerFaceId(trainer);
        ActiveHorseCardWindow card;
        card.openActiveHorseCard(horse, kWeeklyCardButtons, kWeeklyCardMode);
        setMessageHorse(horse, 0);
        setMessageTrainer(trainer, 0);
        setMessageJockey(away, 0);
        showMessageOnce(face, messageText(msg::JockeyAwayInDecember).c_str(), mainWindowHandle());
        std::uint32_t chosen = kNoJockey;
        for (;;) {
            // The picker sorts the list in place: it is built afresh for every pick.
            const std::uint32_t n = findJockeys(kHomeRegionPeople, isJockeyAvailableInDecember, available.data());
            // The clamp keeps the end mark inside the array: its last index is kJockeyCount, even
            // if the finder reports more.
            available[std::min<std::uint32_t>(n, kJockeyCount)] = static_cast<std::uint16_t>(kNoJockey);
            chosen = chooseJockey({.ids = available.data(),
                                   .columnMask = kWeeklyJockeyColumns,
                                   .flags = kListNoCancel,
                                   .sortColumn = kJockeyColumnName,
                                   .showMessage = true,
                                   .face = face,
                                   .message = messageText(msg::PickJockeyForHorse)});
            // Without any home jockey left there is nobody to choose: the booking stays.
            if (!isValidJockeyId(chosen)) break;
            // Replaces the absent jockey in message place 0, so the question and the booking
            // message both name the substitute.
            setMessageJockey(chosen, 0);
            // Only answer 1 accepts the jockey; any other answer starts a new pick.
            if (askYesNoOnce(face, messageText(msg::AskThisJockey).c_str(), mainWindowHandle()) == 1) break;
        }
        // The loop ends either with a confirmed jockey or with an invalid id; the latter leaves
        // the slot's booking untouched, and the card is closed in both cases.
        if (isValidJockeyId(chosen)) {
            showMessageOnce(face, messageText(msg::JockeyBooked).c_str(), mainWindowHandle());
            setOwnHorseEntryJockey(slot, chosen);
        }
        card.closeActiveHorseCard();
    }
}

// Copies each abroad horse's entry jockey into its planned race four weeks ahead and notes in
// which area that jockey rides. If one jockey turns up in two areas, the entry list opens with all
// horses handled here, not just the clashing ones.
void carryOverseasEntryJockeys() {
    std::array<std::uint8_t, kJockeyCount> areas{};
    // 0xFF marks a jockey with no area noted yet.
    areas.fill(0xFF);
    bool conflict = false;
    std::array<std::uint16_t, kStableSlotCount + 1> horses{};
    std::array<std::uint32_t, kStableSlotCount> indexes{};
    std::uint32_t count = 0;
    for (std::uint32_t slot = 0; slot < kStableSlotCount; ++slot) {
        const std::uint32_t horse = ownHorseId(slot);
        if (!isActiveHorse(horse) || horseStatus(horse) != HorseStatus::Abroad) continue;
        std::uint32_t found = kPlanIndexes;
        for (std::uint32_t index = 0; index < kPlanIndexes; ++index) {
            const RaceKey key = ownHorsePlannedRace(slot, index);
            // Only the unbroken run of overseas races at the head of the plan counts; the first
            // other entry ends the scan.
            if (!isRealRaceKey(key) || !isOverseasRaceKey(key)) break;
            const std::int32_t d = weeksFromDate(currentMonth(), currentWeek(), horseAge(horse), key);
            if (d == static_cast<std::int32_t>(kRegistrationWeeks)) found = index;
            // Relies on the plan being in date order. With races 1, 4 and 8 weeks off, index 1 is
            // found and the third is never read; with 1 and 5, nothing is found. The casts keep
            // the comparison signed, as a negative distance would otherwise become a huge number
            // and end the scan early.
            if (d >= static_cast<std::int32_t>(kRegistrationWeeks)) break;
        }
        if (found == kPlanIndexes) continue;
        const std::uint32_t jockey = ownHorseEntryJockey(slot);
        // Written before the validity test, so a slot without a jockey carries that into the plan
        // as well.
        setPlannedRaceJockey(slot, found, jockey);
        // After the first clash no more areas are compared, but the loop goes on: the remaining
        // horses still need their jockey copied and their place in the list.
        if (!conflict && isValidJockeyId(jockey)) {
            const auto area = static_cast<std::uint8_t>(ownHorsePlannedRace(slot, found).area());
            if (areas[jockey] == 0xFF) {
                // Example: a jockey first met in area 3 is noted with 3; a second ride in area 3
                // is fine, one in area 4 sets the conflict.
                areas[jockey] = area;
            } else if (areas[jockey] != area) {
                conflict = true;
            }
        }
        // horses and indexes run in parallel, entry for entry; only horses gets an end mark.
        horses[count] = static_cast<std::uint16_t>(horse);
        indexes[count] = found;
        ++count;
    }
    horses[count] = static_cast<std::uint16_t>(kNoHorse);
    if (conflict) showEntryList(count, horses.data(), indexes.data());
}

void clearJockeyWinMilestones() {
    // Jockeys from id 116 up are not touched, and retired ones keep their mark.
    for (std::uint32_t jockey = 0; jockey < kWeeklyRegularJockeys; ++jockey) {
        if (isJockeyRetired(jockey) == 0) setJockeyWinMilestone(jockey, 0);
    }
}

void clearEntryWeekFlags() {
    for (const EventId flag : {kFlagBigRaceWinRemark, kFlagOverseasWinRemark, kFlagDirtSeriesRemark,
                               kFlagTopOwnerRemark, kFlagWeeklyRemarkTried}) {
        setEventDone(flag, 0);
    }
}

}  // namespace

void cancelUndersubscribedRaces() {
    for (std::uint32_t slot = 0; slot < kWeeklySlotCount; ++slot) {
        const RaceKey key = weeklySlotRaceKey(slot);
        const std::uint32_t n = plannedEntrantCount(key);
        if (n >= kCancelBelow) continue;
        // n keeps the old count, which the loop below still needs once the counter is 0.
        setPlannedEntrantCount(key, 0);
        for (std::uint32_t i = 0; i < n; ++i) {
            // Reads position 0 each time because a moved runner leaves the slot and the next one
            // takes its place; counting up with i would skip every second horse.
            const std::uint32_t horse = weeklyEntrantAt(slot, 0);
            // The counter may count horses the entries never took: the slot is then empty.
            if (!isValidHorseId(horse)) break;
            const RaceKey before = horseNextRace(horse);
            moveOnCancelledRunner(horse);
            // A horse that kept its race would stand at position 0 for ever: take it out.
            if (horseNextRace(horse) == before || weeklyEntrantAt(slot, 0) == horse) removeWeeklyEntrant(slot, horse);
        }
        // Empties whatever entries the slot still holds after the counted runners are gone.
        clearWeeklyEntry(slot);
    }
    // Moving a player's horse can bring up its trainer's message; the window is closed once, after
    // the last slot.
    if (gameMessageWindow().isMessageWindowOpen()) closeMessageWindow();
}

// The order matters: cancelled races change next races, which the return from abroad and the
// registration then read, and the December substitutes must be booked before the entry jockeys are
// copied into the plans.
void weeklyStableStep() {
    recordStableHistory();
    runWeeklyRaceHooks();
    cancelUndersubscribedRaces();
    returnHorsesFromAbroad();
    openOverseasRegistration();
    // Months and weeks count from 0, so this is the first week of December.
    if (currentMonth() == 11 && currentWeek() == 0) replaceDecemberJockeys();
    carryOverseasEntryJockeys();
    clearJockeyWinMilestones();
    setHorseOfTheWeek(kNoHorse);
    clearEntryWeekFlags();
}

}  // namespace qv
