// The talks about the plan after a race: a race right won proposes the race it opens; a race
// abroad or at a local track brings the secretary's report and the trainer's word on what
// comes next, with the next leg of a series proposed after a win; a class change drops the
// plan entries that no longer fit. The talks advance the plan of the player's horses, which
// the books leave as it was.
#include <cstdint>

#include "MessageIds.h"
#include "RaceKeys.h"
#include "engine/Application.h"
#include "engine/SoundManager.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceEligibility.h"
#include "programme/world/RaceKey.h"
#include "programme/world/RaceNames.h"
#include "programme/world/RaceTracks.h"
#include "race/rules/LastRaceResult.h"
#include "raceday/AfterRaceScreens.h"
#include "raceday/AfterRaceTalk.h"
#include "raceday/PlanTalks.h"
#include "raceday/rules/AfterRaceQueries.h"
#include "raceday/rules/FollowUpRaces.h"
#include "raceday/rules/ResultBook.h"
#include "raceday/rules/WinTests.h"
#include "screens/Services.h"
#include "ui/views/GameMessageReader.h"
#include "world/EnumerationNames.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Jockeys.h"
#include "world/PlayerRecord.h"
#include "world/StableSlots.h"
#include "world/Trainers.h"

namespace qv {

namespace {

// Entries for a right's race are made without asking about a jockey, unlike series entries, which
// go through chooseSeriesJockey.
constexpr std::uint32_t kNoJockeyChoice = kNoJockey;
constexpr std::uint32_t kFilliesRace = 2;

void sayInPlanTalk(MessageNumber n) { sayMessage(n, 1); }

bool isAbroadArea(std::uint32_t area) { return area == 3 || area == 4; }

// Entry 1 is the plan after the head of the queue. The proposals read, clear and replace from
// there and leave entry 0 in place.
RaceKey nextPlanned(std::uint32_t slot) { return ownHorsePlannedRace(slot, 1); }

// The state decides what a refusal leads to. kRightPlanned lets it stand, kRightSuggested asks for
// confirmation, and kRightBothG1 accepts it after one remark.
enum RightState : std::uint32_t { kRightPlanned = 3, kRightSuggested = 4, kRightBothG1 = 5 };

// The question whether to run in the right race, until the player decides.
void askAboutRight(std::uint32_t slot, RaceKey key, std::uint32_t state) {
    // The loop ends on a yes, or on a refusal once the state is kRightPlanned. Under
    // kRightSuggested, a refusal that is not confirmed leaves the state unchanged, so the first
    // question comes again.
    for (;;) {
        if (askMessage(msg::AskUsePriorityRight) != 0) {
            // Entries that clash with the race are removed before it goes in; clearPlanBeforeRace
            // stops at the first entry that may stay.
            clearPlanBeforeRace(slot, key);
            insertPlannedRace(slot, key, kNoJockeyChoice);
            sayInPlanTalk(msg::PriorityRightRacePlanned);
            return;
        }
        if (state == kRightPlanned) {
            sayInPlanTalk(msg::PlanLeftAsItIs);
        } else if (state == kRightBothG1) {
            sayInPlanTalk(msg::PriorityRightKeepPlannedRace);
            // The changed state is picked up by the test at the end of the same pass, so this
            // refusal closes the talk without another question.
            state = kRightPlanned;
        } else {
            sayInPlanTalk(msg::PriorityRightIsRare);
            if (askMessage(msg::AskReallySkipPriorityRight) != 0) {
                sayInPlanTalk(msg::PlanLeftAsItIs);
                state = kRightPlanned;
            }
        }
        if (state == kRightPlanned) {
            // The remark about skipping fits just when the race is missing from the plan; a race
            // planned further on stays there after the refusal.
            if (!hasPlannedRace(slot, key)) sayInPlanTalk(msg::PriorityRightSkipped);
            return;
        }
    }
}

// The rest marker as the next plan entry: the same question, without the clash's remarks.
void askAboutRightAfterRest(std::uint32_t slot, RaceKey key, std::uint32_t state) {
    for (;;) {
        if (askMessage(msg::AskUsePriorityRight) != 0) {
            clearPlanBeforeRace(slot, key);
            insertPlannedRace(slot, key, kNoJockeyChoice);
            sayInPlanTalk(msg::PriorityRightRacePlanned);
            return;
        }
        if (state == kRightSuggested) {
            sayInPlanTalk(msg::PriorityRightIsRare);
            // Confirming the skip does not end the loop by itself: the first question is put once
            // more, and a refusal then leads to the closing line below.
            if (askMessage(msg::AskReallySkipPriorityRight) != 0) state = kRightPlanned;
            continue;
        }
        sayInPlanTalk(msg::PlanLeftAsItIs);
        return;
    }
}

// Another race stands where the right's race would go. The talk first explains the clash,
// comparing the two races if both are G1, and hands the resulting state to askAboutRight for the
// decision.
void rightClashTalk(std::uint32_t slot, RaceKey key, RaceKey next, RaceId right) {
    const RaceId planned = raceOfKey(next);
    setMessageRace(planned, 2);
    sayInPlanTalk(msg::PriorityRightButOtherRacePlanned);
    std::uint32_t state;
    // Tested first, so a right's race already further along the plan needs no comparison, whatever
    // the grade of the race before it.
    if (hasPlannedRace(slot, key)) {
        state = kRightPlanned;
        sayInPlanTalk(msg::PriorityRightRaceAlreadyPlanned);
    } else if (!isG1Race(planned)) {
        state = kRightSuggested;
        sayInPlanTalk(msg::PriorityRightSuggestedOverPlanned);
    } else {
        state = kRightBothG1;
        sayInPlanTalk(msg::PriorityRightBothBigRaces);
        if (raceSexCondition(right) == kFilliesRace || raceSexCondition(planned) == kFilliesRace) {
            sayInPlanTalk(msg::PriorityRightBothFilliesRaces);
        } else {
            // Distance and age are compared just when neither race is for fillies; otherwise the
            // one remark above takes their place.
            if (raceDistance(right) == raceDistance(planned))
                sayInPlanTalk(msg::PriorityRightSameDistance);
            else
                sayMessageTwoNumbers(msg::PriorityRightDistances, raceDistance(right), raceDistance(planned), 1);
            if (raceAgeCondition(planned) == 2) sayInPlanTalk(msg::PriorityRightPlannedOpenToOlder);
        }
    }
    askAboutRight(slot, key, state);
}

// The branches depend on the next entry: another race, the right's race itself, a pasture rest, or
// nothing. Horses of other owners are passed over, since they have no plan slot to change.
void rightRaceTalk(std::uint32_t horse, RaceId race, std::uint32_t code, std::uint32_t place) {
    if (!isPlayersHorse(horse)) return;
    const std::uint32_t slot = findOwnHorse(horse);
    RaceKey key = rightRaceKey(code);
    // The key from the table is the same for all horses; the horse's age goes into its year field
    // before it is compared with the plan or stored in it.
    key.setYear(horseAge(horse));
    const RaceId right = raceOfKey(key);
    setMessageTrainer(horseTrainer(horse), 0);
    setMessageRace(race, 0);
    setMessageRace(right, 1);
    setMessageHorse(horse, 0);
    sayMessageNumber(msg::PriorityRightWon, place + 1, 1);
    const RaceKey next = nextPlanned(slot);
    if (isValidRaceKey(next) && raceOfKey(next) != right) {
        // The right's race must lie at least 1 week before a home race or 5 weeks before an
        // overseas one to go in without a question. With the right in 3 weeks, an overseas race in
        // 8 weeks leaves room, as 3 + 5 <= 8, but one in 7 weeks starts the clash talk.
        const std::int32_t margin = isOverseasRaceKey(next) ? 5 : 1;
        if (weeksUntilRaceKey(key) + margin <= weeksUntilRaceKey(next)) insertPlannedRace(slot, key, kNoJockeyChoice);
        else rightClashTalk(slot, key, next, right);
    } else if (isValidRaceKey(next)) {
        // The right race is planned next already.
    } else if (isPastureRestKey(next)) {
        sayInPlanTalk(msg::PriorityRightButPastureRestPlanned);
        // A right's race already planned behind the rest starts as kRightPlanned, so one refusal
        // is enough; otherwise it is a suggestion whose refusal is questioned.
        if (hasPlannedRace(slot, key)) {
            sayInPlanTalk(msg::PriorityRightRaceBeforePasture);
            askAboutRightAfterRest(slot, key, kRightPlanned);
        } else {
            sayInPlanTalk(msg::PriorityRightSuggestedBeforePasture);
            askAboutRightAfterRest(slot, key, kRightSuggested);
        }
    } else {
        // With neither a race nor a rest next, the race is entered without asking.
        clearPlanBeforeRace(slot, key);
        insertPlannedRace(slot, key, kNoJockeyChoice);
    }
    // The plan moves on in all branches, and after the entry has been made, so that the new race
    // is already in the queue by then.
    planNextRaceAfterResult(race, horse, place);
}

// --- Series proposals -------------------------------------------------------------------

// The proposal's messages: the opening (with the title), the next race already planned,
// another race planned (asked), nothing planned (asked).
struct ProposalLines {
    MessageNumber opening, alreadyPlanned, otherPlanned, nothingPlanned;
};
constexpr ProposalLines kNextLeg{msg::SeriesNextLegOpening, msg::SeriesNextLegAlreadyPlanned,
                                 msg::SeriesNextLegOtherPlanned, msg::SeriesNextLegNothingPlanned};
constexpr ProposalLines kFinalLeg{msg::SeriesFinalLegOpening, msg::SeriesFinalLegAlreadyPlanned,
                                  msg::SeriesFinalLegOtherPlanned, msg::SeriesFinalLegNothingPlanned};

// The answer r is askSeriesEntry's result. 2 gives the agreeing line and the jockey's choice. 3
// skips the line, because the stable mate's withdrawal was already announced. 1 does nothing, as
// the mate kept its place and that was said too. 0 gives the refusal.
void afterSeriesAnswer(std::uint32_t slot, RaceKey key, std::uint32_t jockey, std::uint32_t r, const char* title,
                       bool clearFirst, MessageNumber agreed, MessageNumber declined, bool titleInDecline) {
    if (r >= 2) {
        // Clearing has to come before chooseSeriesJockey, which enters the race at its end.
        if (clearFirst) clearPlanBeforeRace(slot, key);
        if (r != 3) sayInPlanTalk(agreed);
        chooseSeriesJockey(slot, key, jockey);
    } else if (r == 0) {
        // Callers without a title pass a null one together with titleInDecline false, so the null
        // is not handed to the message.
        if (titleInDecline) sayMessageText(declined, title, 1);
        else
            sayInPlanTalk(declined);
    }
}

void proposeSeriesLeg(const ProposalLines& lines, std::uint32_t slot, RaceKey key, std::uint32_t titleId) {
    const RaceId race = raceOfKey(key);
    // The jockey is read before any entry is removed or added, and is later offered to
    // chooseSeriesJockey.
    const std::uint32_t jockey = ownHorseEntryJockey(slot);
    const char* title = raceShortName(titleId);
    setMessageRace(race, 1);
    sayMessageText(lines.opening, title, 1);
    const RaceKey next = nextPlanned(slot);
    // A pasture rest counts as something planned: it has to make way like a race, so it is asked
    // about and cleared in the same manner.
    if (isValidRaceKey(next) || isPastureRestKey(next)) {
        if (isValidRaceKey(next) && raceOfKey(next) == race) {
            sayMessageText(lines.alreadyPlanned, title, 1);
            return;
        }
        // The last argument is 0 where askTalk's question follows the message at once, and 1 for
        // the other lines of these talks.
        sayMessageText(lines.otherPlanned, title, 0);
        afterSeriesAnswer(slot, key, jockey, askSeriesEntry(slot, key), title, true, msg::SeriesLegAgreed,
                          msg::SeriesLegDeclined, true);
        return;
    }
    sayMessage(lines.nothingPlanned, 0);
    // Nothing stands next in the plan, so the answer is handled without clearing first.
    afterSeriesAnswer(slot, key, jockey, askSeriesEntry(slot, key), title, false, msg::SeriesLegAgreed,
                      msg::SeriesLegDeclined, true);
}
constexpr RaceId kOtherBreedersCupRaces[] = {race_id::BreedersCupClassic, race_id::BreedersCupSprint,
                                             race_id::BreedersCupMile, race_id::BreedersCupDistaff};

bool isOtherBreedersCupRace(RaceId race) {
    for (const RaceId r : kOtherBreedersCupRaces) {
        if (r == race) return true;
    }
    return false;
}

// After a win of the Arc: the Breeders' Cup Turf, in place of another Breeders' Cup race planned.
void proposeFollowUpRaceA(std::uint32_t slot) {
    const std::uint32_t jockey = ownHorseEntryJockey(slot);
    setMessageRace(race_id::BreedersCupTurf, 1);
    sayInPlanTalk(msg::FollowUpRaceOpened);
    const RaceKey next = nextPlanned(slot);
    if (isValidRaceKey(next) || isPastureRestKey(next)) {
        // A rest is given kNoRace, so it matches neither the Turf nor its sister races and falls
        // through to the general question.
        const RaceId nextRace = isValidRaceKey(next) ? raceOfKey(next) : kNoRace;
        if (nextRace == race_id::BreedersCupTurf) {
            sayInPlanTalk(msg::FollowUpRaceAlreadyPlanned);
        } else if (isValidRaceKey(next) && isOtherBreedersCupRace(nextRace)) {
            setMessageRace(nextRace, 2);
            sayMessage(msg::FollowUpRaceInsteadOfPlanned, 0);
            const std::uint32_t r = askSeriesEntry(slot, race_key::BreedersCupTurf);
            // Just this one entry makes way, and just after a yes, which is why clearFirst is
            // false in the call below. The question has to be answered before the removal.
            if (r >= 2) removePlannedRace(slot, 1);
            afterSeriesAnswer(slot, race_key::BreedersCupTurf, jockey, r, nullptr, false, msg::FollowUpRaceAgreed,
                              msg::FollowUpRaceDeclined, false);
        } else {
            sayMessage(msg::FollowUpRaceOtherPlanned, 0);
            afterSeriesAnswer(slot, race_key::BreedersCupTurf, jockey, askSeriesEntry(slot, race_key::BreedersCupTurf),
                              nullptr, true, msg::FollowUpRaceAgreed, msg::FollowUpRaceDeclined, false);
        }
        return;
    }
    sayMessage(msg::FollowUpRaceNothingPlanned, 0);
    afterSeriesAnswer(slot, race_key::BreedersCupTurf, jockey, askSeriesEntry(slot, race_key::BreedersCupTurf), nullptr,
                      false, msg::FollowUpRaceAgreed, msg::FollowUpRaceDeclined, false);
}

// After a win of the Kawasaki Kinen: the invitation to the overseas cup.
void proposeFollowUpRaceB(std::uint32_t slot) {
    const std::uint32_t jockey = ownHorseEntryJockey(slot);
    setMessageRace(race_id::OverseasCup, 1);
    sayInPlanTalk(msg::InvitationReceived);
    const RaceKey next = nextPlanned(slot);
    // The same race already next ends the matter; any other race or a rest leads to a question
    // whose yes clears the plan first.
    if (isValidRaceKey(next) && raceOfKey(next) == race_id::OverseasCup) {
        sayInPlanTalk(msg::InvitationAlreadyPlanned);
    } else if (isValidRaceKey(next) || isPastureRestKey(next)) {
        sayMessage(msg::InvitationOtherPlanned, 0);
        afterSeriesAnswer(slot, race_key::OverseasCup, jockey, askSeriesEntry(slot, race_key::OverseasCup), nullptr,
                          true, msg::InvitationAgreed, msg::InvitationDeclined, false);
    } else {
        sayMessage(msg::InvitationNothingPlanned, 0);
        afterSeriesAnswer(slot, race_key::OverseasCup, jockey, askSeriesEntry(slot, race_key::OverseasCup), nullptr,
                          false, msg::InvitationAgreed, msg::InvitationDeclined, false);
    }
}

// A first leg won proposes the second at once. A second leg won proposes the last one just when
// the horse also won the first, so a King George win without the Epsom Derby brings no proposal.
void proposeSeriesAfterWin(std::uint32_t slot, std::uint32_t horse, RaceId race) {
    switch (race) {
        case race_id::EpsomDerby:
            proposeSeriesLeg(kNextLeg, slot, race_key::KingGeorge, kEuropeanTripleCrownTitle);
            break;
        case race_id::KingGeorge:
            if (wonRace(horse, race_key::EpsomDerby, 0))
                proposeSeriesLeg(kFinalLeg, slot, race_key::Arc, kEuropeanTripleCrownTitle);
            break;
        case race_id::KentuckyDerby:
            proposeSeriesLeg(kNextLeg, slot, race_key::Preakness, kAmericanTripleCrownTitle);
            break;
        case race_id::Preakness:
            if (wonRace(horse, race_key::KentuckyDerby, 0))
                proposeSeriesLeg(kFinalLeg, slot, race_key::Belmont, kAmericanTripleCrownTitle);
            break;
        case race_id::UnicornStakes:
            proposeSeriesLeg(kNextLeg, slot, race_key::SuperDirtDerby, kDirtTripleCrownTitle);
            break;
        case race_id::SuperDirtDerby:
            if (wonRace(horse, race_key::UnicornStakes, 0))
                proposeSeriesLeg(kFinalLeg, slot, race_key::DerbyGrandPrix, kDirtTripleCrownTitle);
            break;
        case race_id::Arc: proposeFollowUpRaceA(slot); break;
        case race_id::KawasakiKinen: proposeFollowUpRaceB(slot); break;
        default: break;
    }
}

// Proposals come first because they may change the plan; entries 0 and 1 are read afterwards, so
// the trainer speaks of the plan as it now stands.
void awayFollowUpTalk(std::uint32_t horse, RaceId race, std::uint32_t trainer, std::uint32_t place) {
    const std::uint32_t slot = findOwnHorse(horse);
    setMessageHorse(horse, 0);
    setMessageRace(race, 0);
    setMessageTrainer(trainer, 0);
    // Places count from 0, so this is the winner.
    if (place == 0) proposeSeriesAfterWin(slot, horse, race);
    const RaceKey k0 = ownHorsePlannedRace(slot, 0);
    const RaceKey k1 = ownHorsePlannedRace(slot, 1);
    setMessageHorse(horse, 0);
    const std::uint32_t c = classifyNextPlan(k0, k1);
    if (c == 0) {
        sayInPlanTalk(msg::HorsePreparesForNextRace);
    } else if (c == 1) {
        sayInPlanTalk(msg::AwayHorseComesHome);
    } else {
        // Classes 2 to 4 all have a valid race next, so its name can be set here; for 0 and 1 that
        // is not assured.
        setMessageRace(raceOfKey(k1), 0);
        sayInPlanTalk(c == 2   ? msg::AwayHorseComesHomeForNext
                      : c == 3 ? msg::AwayHorseGoesStraightOn
                               : msg::AwayHorseRegroupsForNext);
    }
    // The plan moves on last, since the trainer's line above needs both entries as they were.
    planNextRaceAfterResult(race, horse, place);
}

// Serves races that are neither overseas nor local, the reverse of showAwayResultTalk. One talk
// stays open for all the horses that earned the right, and the places give them in turn.
void showRaceRightTalks(std::uint32_t code, std::uint32_t count, const std::uint32_t* places) {
    if (resultRaceIsOverseas() != 0 || resultRaceIsLocal() != 0) return;
    closeTalk();
    openTalk(currentSecretaryPortrait());
    const RaceId race = lastRaceResult().resultRaceId();
    for (std::uint32_t i = 0; i < count && i < kMaxRunners; ++i) {
        rightRaceTalk(resultHorseAtPlace(places[i]), race, code, places[i]);
    }
    closeTalk();
}

void showAwayResultTalk(std::uint32_t place) {
    if (resultRaceIsOverseas() == 0 && resultRaceIsLocal() == 0) return;
    // The place is compared with the number of runners before it is used to look one up.
    if (resultHasPlayersRunner() == 0 || place >= lastRaceRunnerCount() || isPlayersRunnerAtPlace(place) == 0) return;
    const LastRaceResult& result = lastRaceResult();
    const std::uint32_t horse = result.resultHorseAtPlaceOf(place);
    const std::uint32_t trainer = horseTrainer(horse);
    const RaceId race = result.resultRaceId();
    setMessageHorse(horse, 0);
    setMessageJockey(result.resultJockeyOfRunner(result.resultRunnerAtPlace(place)), 0);
    setMessageTrainer(trainer, 0);
    setMessageRace(race, 0);
    closeTalk();
    // A result the player has not seen is broken by the secretary, who then passes on to the
    // trainer; one already shown starts with the trainer. The flag is kept because the closing
    // sound belongs to the first form alone.
    const bool unseen = result.resultShown() == 0;
    if (unseen) {
        playTalkStartSound1();
        openTalk(currentSecretaryPortrait());
        const std::uint32_t track = resultTrackId();
        sayMessageText(msg::AwayResultCallIntro,
                       resultRaceIsOverseas() != 0 ? countryName(trackCountry(track)) : trackName(track), 1);
        playTalkStartSound2();
        if (place == 0) {
            sayInPlanTalk(msg::AwayResultHorseWon);
            sayInPlanTalk(msg::AwayResultWellDoneDespiteTrip);
        } else {
            sayInPlanTalk(msg::AwayResultHorseLost);
            sayMessageNumber(msg::AwayResultPlace, place + 1, 1);
        }
        sayInPlanTalk(msg::AwayResultAskTrainer);
        sayInPlanTalk(msg::AwayResultPutTrainerThrough);
        // The talk stays open and just the face changes, so the call runs on from secretary to
        // trainer.
        setTalkFace(trainerFaceId(trainer));
        sayInPlanTalk(place == 0 ? msg::AwayTrainerCallWon : msg::AwayTrainerCallLost);
    } else {
        openTalk(trainerFaceId(trainer));
    }
    awayFollowUpTalk(horse, race, trainer, place);
    if (unseen) playTalkEndSound();
    closeTalk();
}

void showVictoryTalk() {
    if (resultRaceIsOverseas() != 0 || resultRaceIsLocal() != 0) return;
    if (resultHasPlayersRunner() == 0 || isPlayersRunnerAtPlace(0) == 0) return;
    const LastRaceResult& result = lastRaceResult();
    const std::uint32_t horse = result.resultWinnerHorse();
    const RaceId race = result.resultRaceId();
    // The Unicorn Stakes opens a series and so gets the trainer's talk; after other wins the plan
    // moves on without a word.
    if (race != race_id::UnicornStakes) {
        planNextRaceAfterResult(race, horse, 0);
        return;
    }
    const std::uint32_t trainer = horseTrainer(horse);
    setMessageHorse(horse, 0);
    setMessageJockey(resultWinnerJockey(), 0);
    setMessageTrainer(trainer, 0);
    setMessageRace(race, 0);
    closeTalk();
    openTalk(trainerFaceId(trainer));
    awayFollowUpTalk(horse, race, trainer, 0);
    closeTalk();
}

// The plan is brought up to date first, then checked against the horse's class, and the trainer
// speaks just if something was taken out. A replaced next race is reported in preference to later
// entries that were dropped.
void classChangeTalk(std::uint32_t place) {
    if (place >= lastRaceRunnerCount() || isPlayersRunnerAtPlace(place) == 0) return;
    const LastRaceResult& result = lastRaceResult();
    const std::uint32_t horse = result.resultHorseAtPlaceOf(place);
    const RaceId race = result.resultRaceId();
    const std::uint32_t slot = findOwnHorse(horse);
    RaceKey next = horseNextRace(horse);
    // The years are left out of the comparison, so an entry for the race just run is recognised by
    // the rest of its key. The plan then moves past it before its fit is judged.
    if (isValidRaceKey(next) && next.withoutYear() == (result.resultRaceKey()).withoutYear()) {
        planNextRaceAfterResult(race, horse, place);
    }
    // Read again, because the step above may have changed the plan.
    next = horseNextRace(horse);
    if (isRaceKeyNone(next)) return;
    bool dropped = false;
    if (isValidRaceKey(next) && raceClassFit(horse, next) == 0) {
        setMessageRace(raceOfKey(next), 0);
        // If the next race no longer fits, the whole queue is emptied and planNextRaceAfterResult
        // is left to fill it again.
        clearRacePlanQueue(slot);
        planNextRaceAfterResult(race, horse, place);
        dropped = true;
    }
    bool trimmed = false;
    for (std::uint32_t i = 1; i < kRacePlanPositions; ++i) {
        const RaceKey key = ownHorsePlannedRace(slot, i);
        if (isRaceKeyNone(key)) break;
        if (!isValidRaceKey(key) || raceClassFit(horse, key) != 0) continue;
        // From the first unfit entry on, the rest of the plan goes, fitting or not. Removal is
        // repeated at the same position i, and the guard limits it to the positions from i to the
        // end: with i = 3, at most kRacePlanPositions - 3 times.
        for (std::uint32_t guard = i; guard < kRacePlanPositions && removePlannedRace(slot, i) != 0; ++guard) {
        }
        trimmed = true;
        break;
    }
    setMessageHorse(horse, 0);
    setMessageTrainer(horseTrainer(horse), 0);
    if (!dropped && !trimmed) return;
    closeTalk();
    openTalk(trainerFaceId(horseTrainer(horse)));
    if (dropped) {
        // The replacement is read from the plan now, after the refill, and its month and week are
        // counted from 0, so both are printed one higher.
        const RaceKey now = horseNextRace(horse);
        setMessageRace(raceOfKey(now), 1);
        sayInPlanTalk(msg::ClassChangeRaceReplaced);
        sayMessageTwoNumbers(msg::ReplacementRaceDate, now.month() + 1, now.week() + 1, 1);
    } else {
        sayInPlanTalk(msg::ClassChangeRacesDropped);
    }
    closeTalk();
}

}  // namespace

// Codes run from 1, so 1 gives the colts' first leg, 4 the fillies' first leg and 7 the classic
// mile. Other codes give kNoRaceKey.
RaceKey rightRaceKey(std::uint32_t code) {
    static constexpr RaceKey kRightRaces[] = {
        race_key::ColtsFirstLeg,    race_key::ColtsSecondLeg,  race_key::ColtsFinalLeg, race_key::FilliesFirstLeg,
        race_key::FilliesSecondLeg, race_key::FilliesFinalLeg, race_key::ClassicMile};
    return code >= 1 && code <= 7 ? kRightRaces[code - 1] : kNoRaceKey;
}

// Removes entries from position 1 until one is late enough after the new race to stay. Rests and
// races in the same week or earlier go. The gap needed depends on whether a journey lies between
// the two races.
void clearPlanBeforeRace(std::uint32_t slot, RaceKey key) {
    const std::uint32_t area = key.area();
    const bool keyAbroad = isAbroadArea(area);
    // A pass either returns or removes one entry, so the number of positions is enough to bound
    // the loop.
    for (std::uint32_t guard = 0; guard < kRacePlanPositions; ++guard) {
        const RaceKey e = nextPlanned(slot);
        if (isRaceKeyNone(e)) return;
        if (isValidRaceKey(e)) {
            const std::int32_t wk = weeksUntilRaceKey(key);
            const std::int32_t we = weeksUntilRaceKey(e);
            const bool entryAbroad = isAbroadArea(e.area());
            // Five weeks are enough in any case. For a race in 3 weeks, an entry in 8 weeks or
            // later stays.
            if (we >= wk + 5) return;
            if (we == wk + 1) {
                // With one week between them, both races must be at home or in the same area;
                // going abroad or coming back in that time makes the entry give way.
                if ((!keyAbroad && !entryAbroad) || e.area() == area) return;
            } else if (we >= wk + 2) {
                // With two to four weeks between them, just the way out is too short: a home race
                // in 3 weeks removes an entry abroad in 6, while a race abroad in 3 weeks lets a
                // home entry in 6 stay.
                if (!(!keyAbroad && entryAbroad)) return;
            }
        }
        if (removePlannedRace(slot, 1) == 0) return;
    }
}

// 0 means entry 0 is not overseas. For an overseas one, 1 means no race follows, 2 that the next
// is not overseas, 3 that it is in the same area, and 4 that it is in another area or that either
// race is the overseas cup.
std::uint32_t classifyNextPlan(RaceKey k0, RaceKey k1) {
    if (!isOverseasRaceKey(k0)) return 0;
    if (!isValidRaceKey(k1)) return 1;
    if (!isOverseasRaceKey(k1)) return 2;
    if (k0.area() != k1.area() || raceOfKey(k0) == race_id::OverseasCup || raceOfKey(k1) == race_id::OverseasCup)
        return 4;
    return 3;
}

// Returns 0 for a refusal, 1 if a stable mate keeps the race, 2 for a plain yes and 3 if the mate
// was withdrawn. The slot's own plan is not touched here, but a withdrawn mate loses its entry at
// once. The search stops at the first mate that has the race planned.
std::uint32_t askSeriesEntry(std::uint32_t slot, RaceKey key) {
    if (askTalk() == 0) return 0;
    for (std::uint32_t other = 0; other < kStableSlotCount; ++other) {
        if (other == slot || !isOwnHorseSlotUsed(other) || !hasPlannedRace(other, key)) continue;
        setMessageHorse(ownHorseId(other), 1);
        if (askMessage(msg::AskDropStableMateFromRace) == 0) {
            sayInPlanTalk(msg::StableMateKept);
            return 1;
        }
        sayInPlanTalk(msg::StableMateDropped);
        // The race may stand anywhere in the mate's plan, so its position is looked up there.
        removePlannedRace(other, plannedRacePosition(other, key));
        return 3;
    }
    return 2;
}

// Lists jockeys engaged for other horses of the stable in the same month and week. The caller's
// array needs kStableSlotCount places: the break after the first entry of that week lets a horse
// add at most one.
std::uint32_t collectBusyJockeys(std::uint32_t slot, RaceKey key, std::uint16_t* busy) {
    const std::uint32_t area = key.area();
    const RaceId race = raceOfKey(key);
    std::uint32_t count = 0;
    for (std::uint32_t other = 0; other < kStableSlotCount; ++other) {
        if (other == slot || !isOwnHorseSlotUsed(other)) continue;
        for (std::uint32_t i = 0; i < kRacePlanPositions; ++i) {
            const RaceKey e = ownHorsePlannedRace(other, i);
            if (isRaceKeyNone(e)) break;
            if (!isValidRaceKey(e)) continue;
            if (e.month() != key.month() || e.week() != key.week()) continue;
            const RaceId theirs = raceOfKey(e);
            // The same week alone does not make a jockey busy. The other race must lie outside the
            // home region, and also be in another area than key unless one of the two is the
            // overseas cup.
            if (!isHomeRegionRace(theirs) &&
                (e.area() != area || theirs == race_id::OverseasCup || race == race_id::OverseasCup)) {
                busy[count++] = static_cast<std::uint16_t>(plannedRaceJockey(other, i));
            }
            break;
        }
    }
    return count;
}

std::uint32_t chooseFreeJockey(const std::uint16_t* busy, std::uint32_t busyCount) {
    // One place more than there are jockeys leaves room for the kNoJockey that closes the list,
    // even if nobody is left out.
    static std::uint16_t candidates[kJockeyCount + 1];
    std::uint32_t n = 0;
    for (std::uint32_t j = 0; j < kJockeyCount; ++j) {
        if (!isValidJockeyId(j) || isJockeyRetired(j) || jockeyRegion(j) > 1) continue;
        bool taken = false;
        for (std::uint32_t b = 0; b < busyCount; ++b) taken = taken || busy[b] == j;
        if (!taken) candidates[n++] = static_cast<std::uint16_t>(j);
    }
    candidates[n] = static_cast<std::uint16_t>(kNoJockey);
    return chooseJockey({.ids = candidates, .columnMask = kJockeyColumnsAll, .sortColumn = -1});
}

// Settles the jockey and then enters the race with him. A valid jockey handed in skips the
// questions and is just checked against the busy list; otherwise the horse's regular jockey is
// proposed, and the player's list opens if he is engaged, refused or not there.
void chooseSeriesJockey(std::uint32_t slot, RaceKey key, std::uint32_t jockey) {
    const std::uint32_t horse = ownHorseId(slot);
    std::uint16_t busy[kStableSlotCount];
    const std::uint32_t busyCount = collectBusyJockeys(slot, key, busy);
    auto isBusy = [&](std::uint32_t j) {
        for (std::uint32_t b = 0; b < busyCount; ++b) {
            if (busy[b] == j) return true;
        }
        return false;
    };
    setMessageHorse(horse, 0);
    if (!isValidJockeyId(jockey)) {
        jockey = horseJockey(horse);
        setMessageRace(raceOfKey(key), 0);
        if (isValidJockeyId(jockey)) {
            setMessageJockey(jockey, 0);
            if (isBusy(jockey)) {
                sayInPlanTalk(msg::JockeyRidesElsewhere);
                // Clearing the choice sends the talk on to the list below, as the refusal does.
                jockey = kNoJockey;
            } else if (askMessage(msg::AskJockeyForPlannedRace) != 0) {
                sayInPlanTalk(msg::JockeyBookedForRace);
            } else {
                sayInPlanTalk(msg::LookForAnotherJockey);
                jockey = kNoJockey;
            }
        } else {
            sayInPlanTalk(msg::HorseHasNoRegularJockey);
        }
        while (!isValidJockeyId(jockey)) {
            jockey = chooseFreeJockey(busy, busyCount);
            setMessageJockey(jockey, 0);
            if (askMessage(msg::AskChosenJockey) != 0) {
                sayInPlanTalk(msg::JockeyBookedForRace);
                break;
            }
        }
    }
    // A jockey handed in by the caller is first checked here. The list offered next already leaves
    // the busy ones out, and it returns until the player confirms a choice.
    if (isBusy(jockey)) {
        setMessageJockey(jockey, 0);
        sayInPlanTalk(msg::ChosenJockeyRidesElsewhere);
        do {
            jockey = chooseFreeJockey(busy, busyCount);
            setMessageJockey(jockey, 0);
        } while (askMessage(msg::AskPickedJockey) == 0);
        sayInPlanTalk(msg::JockeyBookedForRace);
    }
    // This is where a series race enters the plan, so callers must have made room for it
    // beforehand.
    insertPlannedRace(slot, key, jockey);
}

void showAfterRacePlanTalks(const BookOutcome& outcome) {
    // One of the three talks is held at most, a race right coming before an away result and that
    // before a win. The class changes follow in any case, so they judge the plan as the first talk
    // has left it.
    if (outcome.rightCount > 0) showRaceRightTalks(outcome.rightKind, outcome.rightCount, outcome.rightPlaces);
    else if (outcome.awayPlace != kNoAwayPlace) showAwayResultTalk(outcome.awayPlace);
    else if (outcome.playerWon != 0) showVictoryTalk();
    for (std::uint32_t i = 0; i < outcome.classCount && i < kMaxRunners; ++i) classChangeTalk(outcome.classPlaces[i]);
}

}  // namespace qv
