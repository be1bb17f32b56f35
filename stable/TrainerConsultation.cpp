// The horse card's talks with the trainer (its commands Rotation to RetireCode): the rotation,
// a rest at a farm, the condition plan towards the next race, this week's jockey, the notes, the
// calendar, retirement, the regular jockey and the race gear.
#include <algorithm>

#include "MessageIds.h"
#include "engine/Application.h"
#include "engine/Format.h"
#include "engine/ProcessStart.h"
#include "game/world/GameState.h"
#include "platform/SjisLiteral.h"
#include "programme/Services.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceKey.h"
#include "programme/world/RacePlan.h"
#include "programme/world/WeeklyRaceSlots.h"
#include "screens/Services.h"
#include "stable/Services.h"
#include "stable/rules/Consultation.h"
#include "stable/rules/Training.h"
#include "ui/ChoiceList.h"
#include "ui/MessageBox.h"
#include "ui/MessageWindow.h"
#include "ui/views/GameMessageReader.h"
#include "world/Finders.h"
#include "world/HorseRecords.h"
#include "world/Jockeys.h"
#include "world/PlayerRecord.h"
#include "world/StableSlots.h"
#include "world/Trainers.h"

namespace qv {

using namespace plat::literals;

namespace {

// Runs the horse card's commands as conversations with the horse's trainer. The dispatcher at the
// end picks one talk per command; a talk fills the message slots, opens the message window with
// the trainer's face, asks its questions and writes to the horse's records only after the player
// agrees. Talks that can end the card return a result code, the others leave it open. The two
// jockey talks share one picker, and the list for this week's race is narrowed by a filter whose
// settings are stored at file level before the search.
plat::WindowHandle consultationMainWindow() { return mainWindowHandle(); }

// The horse and its trainer in the message slots, and the trainer's face.
FaceKey setConsultationTalkSlots(std::uint32_t horse) {
    // One trainer id feeds both the message slot and the returned face, so the name in the text
    // and the portrait agree.
    const std::uint32_t trainer = horseTrainer(horse);
    setMessageHorse(horse, 0);
    setMessageTrainer(trainer, 0);
    return trainerFaceId(trainer);
}

void openTalk(FaceKey face) { openMessageWindow(face, nullptr, consultationMainWindow()); }
// Needs the window that openTalk opened. It waits for a click, so a message is read before the
// next one clears it.
void printInConsultation(MessageNumber message) {
    printMessage(messageText(message).c_str(), ClearFirst::Yes, WaitClick::Yes);
}
bool askInConsultation(MessageNumber message) {
    return askInMessageWindow(messageText(message).c_str(), ClearFirst::Yes) != 0;
}
// Puts two numbers into the text before asking; the rest talk passes the month first and the week
// second, the order the format must use. Any answer other than 0 counts as yes.
bool askFormatted(const char* format, std::uint32_t a, std::uint32_t b) {
    char text[600];
    formatString(text, format, a, b);
    return askInMessageWindow(text, ClearFirst::Yes) != 0;
}
void printFormatted(MessageNumber message, std::uint32_t a, std::uint32_t b) {
    char text[600];
    formatString(text, messageText(message).c_str(), a, b);
    printMessage(text, ClearFirst::Yes, WaitClick::Yes);
}

// The jockeys offered for this week's race: free that day or riding at that venue, and not
// riding another horse of the race.
struct JockeyFilter {
    RaceKey key = kNoRaceKey;
    std::uint32_t area = 0;
    std::uint32_t dayPhase = 0;
    std::uint32_t leaveOut = kNoJockey;
};
// The search calls its filter with a jockey id and nothing else, so the race's details reach the
// filter through this variable. It must be filled anew before each findJockeys call that uses
// entryJockeyFilter.
JockeyFilter jockeyFilter;

// Returns 1 to keep the jockey in the list and 0 to drop him. The jockey already booked on the
// horse is dropped first, since choosing him would change nothing.
std::uint32_t entryJockeyFilter(std::uint32_t jockey) {
    if (jockey == jockeyFilter.leaveOut) return 0;
    const std::uint32_t booking = jockeyDayBooking(jockey, jockeyFilter.dayPhase);
    // A booking equal to the race's area passes, and 6 passes whatever the area; any other value
    // means he is engaged elsewhere that day.
    if (booking != jockeyFilter.area && booking != 6) return 0;
    const std::uint32_t slot = raceSlotThisWeek(jockeyFilter.key);
    const std::uint32_t entrants = copyWeeklyEntrants(slot, nullptr, nullptr);
    for (std::uint32_t i = 0; i < entrants && i < 16; ++i) {
        if (weeklyEntrantJockeyAt(slot, i) == jockey) return 0;
    }
    return 1;
}

// The information screens' jockey list with its columns 1-10; 240 when cancelled.
std::uint32_t pickJockey(const std::uint16_t* list) {
    // The list sorts the ids it is given in place.
    std::uint16_t ids[kNoJockey + 1];
    std::uint32_t n = 0;
    while (n < kNoJockey && list[n] != kNoJockey) {
        ids[n] = list[n];
        ++n;
    }
    // The array has one place more than the kNoJockey ids the loop can copy, so the end mark fits
    // even after a full list. An empty list becomes the end mark alone.
    ids[n] = static_cast<std::uint16_t>(kNoJockey);
    return chooseJockey({.ids = ids, .columnMask = kJockeyColumnsAll});
}

// A resting horse, or one too young for the time of year, gets a single message and the rotation
// is not opened.
void consultRotation(HorseCardView& card) {
    const FaceKey face = setConsultationTalkSlots(card.horse);
    if (isHorseResting(card.horse)) {
        showMessageOnce(face, messageText(msg::RacePlanHorseResting).c_str(), consultationMainWindow());
        return;
    }
    // Months count from 0 here, so 5 is June and a three-year-old is turned away until July.
    if (horseAge(card.horse) == 3 && currentMonth() <= 5) {
        showMessageOnce(face, messageText(msg::RacePlanWaitUntilJuly).c_str(), consultationMainWindow());
        return;
    }
    showRotation(card.horse);
}

// Works on a local copy of the race plan. Races dropped after each yes reach the horse's record
// only through applyRacePlan at the end, so a no at any later question leaves the stored plan as
// it was.
void talkRestAtFarm(HorseCardView& card) {
    const std::uint32_t horse = card.horse;
    const FaceKey face = setConsultationTalkSlots(horse);
    // The month and week in which the rest would end, as shown to the player: four weeks are one
    // month, and the stored month counts from 0. With 11 (December), m4 is 12 % 12 + 1 = 1 and m8
    // is 13 % 12 + 1 = 2.
    const std::uint32_t m4 = (currentMonth() + 1) % 12 + 1;
    const std::uint32_t m8 = (currentMonth() + 2) % 12 + 1;
    const std::uint32_t w = currentWeek() + 1;
    openTalk(face);
    RacePlanRecord plan;
    loadRacePlan(plan, horse);
    auto decline = [] {
        printInConsultation(msg::RestDeclinedTrainingGoesOn);
        closeMessageWindow();
    };
    if (planHasOverseasRaceSoon(plan)) {
        if (!askFormatted(messageText(msg::AskRestCancellingAbroadRace).c_str(), m8, w)) return decline();
        printFormatted(msg::AbroadRacesCancelled, m8, w);
        dropNearFlaggedRaces(plan);
    }
    if (hasPlannedRaceWithin(plan, 4)) {
        if (!askFormatted(messageText(msg::AskRestCancellingRace).c_str(), m4, w)) return decline();
        printFormatted(msg::RacesCancelled, m4, w);
        dropPlannedRacesWithin(plan, 4);
    }
    // The next four weeks are already cleared by now, so this question concerns the races after
    // them, up to the eighth week.
    if (hasPlannedRaceWithin(plan, 8)) {
        if (!askFormatted(messageText(msg::AskRestCancellingRaceToo).c_str(), m8, w)) return decline();
        printFormatted(msg::RacesCancelled, m8, w);
        dropPlannedRacesWithin(plan, 8);
    }
    if (!askInConsultation(msg::AskRestAtFarm)) return decline();
    // Read before the plan is applied and the horse sent away, because both can change its next
    // race and the answer would be lost.
    const bool racedThisWeek = isRaceKeyThisWeek(horseNextRace(horse));
    applyRacePlan(plan, horse);
    printFormatted(msg::RestAtFarmForFourWeeks, m4, w);
    closeMessageWindow();
    sendHorseToFarm(horse, 4, 0);
    // The week's news items are gathered again without the race it no longer runs.
    if (racedThisWeek) markTickerStale(1);
}

void talkConditionPlan(HorseCardView& card) {
    const std::uint32_t horse = card.horse;
    const FaceKey face = setConsultationTalkSlots(horse);
    openTalk(face);
    // The refusal is tested before the next race is used, so the weeks and the race name below are
    // worked out only for a horse the trainer will discuss.
    if (const MessageNumber refusal = conditionTalkRefusal(horse); refusal != kNoMessage) {
        printInConsultation(refusal);
        closeMessageWindow();
        return;
    }
    const RaceKey next = horseNextRace(horse);
    const std::uint32_t weeks = static_cast<std::uint32_t>(weeksToRaceKeyFrom(currentMonth(), currentWeek(), next));
    const std::uint32_t slot = findOwnHorse(horse);
    setMessageRace(raceOfKey(next), 0);
    printInConsultation(msg::ConditionTalkNextRace);
    printInConsultation(msg::ConditionTalkTrainersView);
    // Message and plan come from the same proposal, so a yes stores exactly what the trainer
    // described.
    const ConditionProposal p =
        proposeConditionPlan(horseCondition(horse), horseFatigue(horse), weeks, isG1Race(raceOfKey(next)));
    char text[600];
    formatString(text, messageText(p.message).c_str(), weeks);
    if (askInMessageWindow(text, ClearFirst::Yes) != 0) {
        setOwnHorseConditionPlan(slot, p.plan);
        printInConsultation(msg::ConditionPlanAgreed);
        closeMessageWindow();
        return;
    }
    printInConsultation(msg::ConditionPlanPickManually);
    static const char* const kItems[] = {"調子を一気に上げる"_sj.c_str(), "調子を普通に上げる"_sj.c_str(),
                                         "調子を徐々に上げる"_sj.c_str(), "調子を維持する"_sj.c_str()};
    // Repeats until the player confirms an entry or cancels the list. A no to the confirmation
    // returns to the list, and cancelling keeps the stored plan.
    for (;;) {
        const int item = askChoice(4, kItems, 1, consultationMainWindow(), 0, 10, 0);
        if (item < 0 || item >= 4) {
            printInConsultation(msg::ConditionPlanUnchanged);
            break;
        }
        const std::uint32_t i = static_cast<std::uint32_t>(item);
        // The entry's index is added to the first message number, so both message groups must be
        // consecutive and in the order of kItems. The third entry, i = 2, asks with
        // ConditionPlanAskManual + 2 and passes 2 to manualConditionPlan.
        if (askInConsultation(msg::ConditionPlanAskManual + i)) {
            printInConsultation(msg::ConditionPlanManualChosen + i);
            setOwnHorseConditionPlan(slot, manualConditionPlan(horseCondition(horse), weeks, i));
            break;
        }
        printInConsultation(msg::ConditionPlanThinkAgain);
    }
    closeMessageWindow();
}

// Replaces the rider in this week's entry only; the horse's regular jockey is not touched. The
// message window is closed while the picker is up and opened again with the same face for the
// outcome.
void changeEntryJockey(HorseCardView& card) {
    const std::uint32_t horse = card.horse;
    const RaceKey race = horseNextRace(horse);
    const std::uint32_t booked = entrantJockeyOfHorse(horse);
    const FaceKey face = setConsultationTalkSlots(horse);
    setMessageJockey(booked, 0);
    setMessageRace(raceOfKey(race), 0);
    openTalk(face);
    if (!askInConsultation(msg::AskChangeJockeyThisWeek)) {
        closeMessageWindow();
        return;
    }
    printInConsultation(msg::PickJockeyThisWeek);
    closeMessageWindow();
    jockeyFilter.key = race;
    jockeyFilter.area = race.area();
    // Days are shifted up by one so that 0 is left for a race without a day: day 0 becomes 1, day
    // 1 becomes 2.
    jockeyFilter.dayPhase = isDaylessRaceKey(race) ? 0 : race.day() + 1;
    jockeyFilter.leaveOut = booked;
    std::uint16_t list[kNoJockey + 1];
    findJockeys(kHomeRegionPeople | kJockeysInJapan, entryJockeyFilter, list);
    const std::uint32_t chosen = pickJockey(list);
    openTalk(face);
    if (isValidJockeyId(chosen)) {
        setMessageJockey(chosen, 0);
        printInConsultation(msg::JockeyThisWeekChanged);
        const std::uint32_t slot = raceSlotThisWeek(race);
        // The entry is stored by row, so the horse's row in the race has to be found first; the
        // booking is changed there and the search ends.
        for (std::uint32_t i = 0; i < 16; ++i) {
            if (weeklyEntrantAt(slot, i) == horse) {
                setWeeklyEntrantJockey(slot, i, chosen);
                break;
            }
        }
    } else {
        printInConsultation(msg::JockeyThisWeekKept);
    }
    closeMessageWindow();
}

int retireHorseTalk(HorseCardView& card) {
    const std::uint32_t horse = card.horse;
    openTalk(setConsultationTalkSlots(horse));
    int result = -1;
    if (!askInConsultation(msg::AskRetireHorse)) {
        printInConsultation(msg::HorseKeepsRacing);
    } else {
        printInConsultation(msg::HorseRetired);
        // Asked while the horse's next race is still on record, before retirement and the clearing
        // of its plan.
        const bool racedThisWeek = isRaceKeyThisWeek(horseNextRace(horse));
        setHorseRetired(horse, 1);
        clearRacePlan(findOwnHorse(horse));
        // A result of kWatchListSlots or more means the horse is not on the watch list, and there
        // is nothing to clear.
        const std::uint32_t watched = watchListSlotOf(horse, 1);
        if (watched < kWatchListSlots) clearWatchListSlot(watched);
        if (racedThisWeek) markTickerStale(1);
        result = 2;
    }
    closeMessageWindow();
    return result;
}

int changeRegularJockey(HorseCardView& card) {
    const std::uint32_t horse = card.horse;
    const FaceKey face = setConsultationTalkSlots(horse);
    showMessageOnce(face, messageText(msg::PickRegularJockey).c_str(), consultationMainWindow());
    std::uint16_t list[kNoJockey + 1];
    careerJockeyList(horse, list);
    std::uint32_t chosen = pickJockey(list);
    openTalk(face);
    int result = -1;
    if (isValidJockeyId(chosen)) {
        setMessageJockey(chosen, 0);
        // A no turns the choice into kNoJockey, so refusing and cancelling the picker share the
        // unchanged branch below.
        if (!askInConsultation(msg::AskMakeRegularJockey)) chosen = kNoJockey;
    }
    if (isValidJockeyId(chosen)) {
        printInConsultation(msg::RegularJockeyChanged);
        setHorseJockey(horse, chosen);
        result = 2;
    } else {
        printInConsultation(msg::RegularJockeyUnchanged);
    }
    closeMessageWindow();
    return result;
}

}  // namespace

// A result of -1 keeps the card open. Help contexts are pushed and popped in pairs around a talk,
// so a new case that pushes one must pop it before returning.
int runHorseCardCommand(HorseCardView& card, HorseCardCommand command) {
    switch (command) {
        case HorseCardCommand::Rotation: consultRotation(card); return -1;
        case HorseCardCommand::Pasture: talkRestAtFarm(card); return -1;
        case HorseCardCommand::NextRace:
            pushHelpContext(HelpContext::ConditionTalk);
            talkConditionPlan(card);
            popHelpContext();
            return -1;
        case HorseCardCommand::Jockey: changeEntryJockey(card); return -1;
        case HorseCardCommand::Memo:
            pushHelpContext(HelpContext::HorseNotes);
            editUserHorseMemo(findOwnHorse(card.horse));
            popHelpContext();
            return -1;
        case HorseCardCommand::Schedule:
            pushHelpContext(HelpContext::ConditionChart);
            showConditionChart(card.horse);
            popHelpContext();
            return -1;
        case HorseCardCommand::Retire: return retireHorseTalk(card);
        case HorseCardCommand::RegularJockey: return changeRegularJockey(card);
        case HorseCardCommand::Gear: consultRaceGear(card.horse); return -1;
        case HorseCardCommand::Choose: return 4;
        case HorseCardCommand::PastureCode: return 11;
        // Only asks for confirmation: a yes returns 3 and the horse's records stay as they are,
        // unlike Retire, which carries out the retirement itself.
        case HorseCardCommand::RetireCode:
            return askYesNoOnce(setConsultationTalkSlots(card.horse), messageText(msg::AskConfirmRetirement).c_str(),
                                consultationMainWindow()) != 0
                       ? 3
                       : -1;
        default: return -1;
    }
}

}  // namespace qv
