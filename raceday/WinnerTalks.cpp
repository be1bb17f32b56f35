/*
 * Picks and shows the lines spoken after a win, each talk being a run of tests on the horse, the
 * jockey and the race. The talks keep no state of their own: they read the last race result and
 * the records through rule functions, and fill a message slot before the line that needs it.
 * Random draws vary the remarks on distance and going. Some talks return whether they said
 * something, so that a caller can tell a silent talk from a spoken one. Besides showing text,
 * offerJockeyChange can change the horse's jockey and runWinnerEvents can set off events.
 */
#include "raceday/WinnerTalks.h"

#include "MessageIds.h"
#include "engine/Random.h"
#include "events/Services.h"
#include "programme/world/RaceData.h"
#include "race/rules/LastRaceResult.h"
#include "race/rules/RaceSimulator.h"
#include "raceday/AfterRaceTalk.h"
#include "raceday/rules/AfterRaceQueries.h"
#include "raceday/rules/WinTests.h"
#include "raceday/rules/WinnerTalkRules.h"
#include "ui/views/GameMessageReader.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Jockeys.h"
#include "world/Trainers.h"

namespace qv {

namespace {

constexpr std::uint32_t kWinnerTalkBadStartBit = 1;
constexpr std::uint32_t kWinnerEventRow = 12;
constexpr std::uint32_t kWinnerEvents[] = {10, 11, 14, 0, 1};

void sayInWinnerTalk(MessageNumber number) { sayMessage(number, 1); }

// One time in five the speaker remarks on the trip; by the horse's range: longer, within,
// shorter. It counts as said whatever the fit. The jockey names the race (race slot 0).
bool sayDistanceAside(RaceId race, std::uint32_t horse, MessageNumber first, bool nameRace) {
    // The draw comes before anything else, so in four cases of five no slot is touched and the
    // caller gets false, its cue to say another line.
    if (randomBelow(5) != 0) return false;
    if (nameRace) setMessageRace(race, 0);
    const std::uint32_t fit = raceDistanceFit(race, horse);
    // The three messages must have consecutive numbers, since a fit of 0, 1 or 2 is added to
    // first. A greater fit would point past them.
    if (fit <= 2) sayInWinnerTalk(first + fit);
    return true;
}

bool sayJockeyDistanceAside(RaceId race, std::uint32_t horse) {
    return sayDistanceAside(race, horse, msg::JockeyWinTripAsides, true);
}
bool sayTrainerDistanceAside(RaceId race, std::uint32_t horse) {
    return sayDistanceAside(race, horse, msg::TrainerWinTripAsides, false);
}

// Going is tested before surface, so a dirt race with going 2 or 3 gets the going line and not the
// dirt line. False means that nothing was said.
bool sayGoingTalk() {
    const std::uint32_t going = resultRaceGoing();
    if (going == 3)
        sayInWinnerTalk(msg::TrainerWinOnBadGoing);
    else if (going == 2)
        sayInWinnerTalk(msg::TrainerWinOnHeavyGoing);
    else if (lastRaceResult().isResultOnDirt())
        sayInWinnerTalk(msg::TrainerWinOnDirt);
    else return false;
    return true;
}

// The run of wins: unbeaten from 4 starts, or a streak of 2 or more.
void sayRunOfWins(std::uint32_t horse, MessageNumber unbeaten, MessageNumber streakMessage) {
    std::uint32_t streak = 0, starts = 0;
    runOfWinsWithToday(horse, &streak, &starts);
    // Four wins from four starts take the unbeaten line. Three from three fall through to the
    // streak line, and a single win says nothing.
    if (starts >= 4 && streak == starts) sayMessageNumber(unbeaten, streak, 1);
    else if (streak >= 2) sayMessageNumber(streakMessage, streak, 1);
}

// The editions of the race the horse won in the years before, in a row.
std::uint32_t previousEditions(RaceKey key, std::uint32_t horse) { return previousYearWins(key, horse, true); }

}  // namespace

// Returns 1 if at least one line was said, 0 if none. The groups of tests are independent, so one
// win can bring several lines; inside a group the else allows only one.
std::uint32_t sayWinnerJockeyTalk(RaceId race, std::uint32_t horse, std::uint32_t jockey) {
    std::uint32_t said = 0;
    auto line = [&](MessageNumber n) {
        sayInWinnerTalk(n);
        said = 1;
    };
    if (isFirstG1ForHorse(race, horse))
        line(msg::JockeyWinFirstG1ForHorse);
    else if (isFirstGradedForHorse(race, horse))
        line(msg::JockeyWinFirstGradedForHorse);
    if (isJockeysFirstWin(jockey)) line(msg::JockeyWinFirstCareerWin);
    if (isJockeysFirstG1(race, jockey)) line(msg::JockeyWinFirstCareerG1);
    // The milestone is counted in hundreds: 3 puts 300 into number slot 0, which must be filled
    // before the line is shown. 0 means no milestone today.
    if (const std::uint32_t m = jockeyWinMilestone(jockey); m > 0) {
        setMessageNumber(m * 100, 0);
        line(msg::JockeyWinMilestone);
    }
    // The second series is asked about only when the first says no, so at most one of the four
    // crown lines is said.
    if (seriesThirdBid0(race, horse) != 0)
        line(sameJockeyTripleCrown(race, jockey) ? msg::JockeyWinTripleCrownAllTheWay
                                                 : msg::JockeyWinTripleCrownTakenOver);
    else if (seriesThirdBid1(race, horse) != 0)
        line(sameJockeyFilliesCrown(race, jockey) ? msg::JockeyWinFilliesCrownAllTheWay
                                                  : msg::JockeyWinFilliesCrownTakenOver);
    if (doubleBid1200(race, horse) != 0) line(msg::JockeyWinDouble);
    return said;
}

// Says two fixed lines, then at most one more, chosen by falling priority: the bad start, the
// first win with this jockey, then the distance aside or a line for the race or horse.
void sayWinnerJockeyRaceTalk(RaceId race, std::uint32_t horse, std::uint32_t jockey, std::uint32_t trainer,
                             std::uint32_t runner) {
    const bool first = isFirstWinWithHomeJockey(horse, jockey, trainer);
    sayInWinnerTalk(msg::JockeyWinThanks);
    sayInWinnerTalk(first ? msg::JockeyWinAtLast : msg::JockeyWinAsPlanned);
    if ((raceHorseFlag(runner) & kWinnerTalkBadStartBit) != 0) {
        sayInWinnerTalk(msg::JockeyWinDespiteBadStart);
    } else if (first) {
        sayInWinnerTalk(msg::JockeyWinStayedOn);
    } else if (const std::uint32_t i = raceTalkIndex(race); i == kNoRaceTalk) {
        // This asks about the horse and not about today's race, so the line can also follow a win
        // in a lesser race.
        if (isG1Winner(horse))
            sayInWinnerTalk(msg::JockeyWinG1HorseExpected);
        else if (!sayJockeyDistanceAside(race, horse))
            sayInWinnerTalk(msg::JockeyWinFeltSafe);
    } else if (!sayJockeyDistanceAside(race, horse)) {
        // The index from the condition above is still in scope, and here it is known to differ
        // from kNoRaceTalk.
        sayInWinnerTalk(jockeyRaceTalkMessage(i));
    }
}

void sayWinCountTalk(std::uint32_t horse) { sayRunOfWins(horse, msg::JockeyWinUnbeatenRun, msg::JockeyWinStreak); }

// Speaks in four steps: an opening by grade, the special feats, a remark on the race or its
// conditions, and the run of wins.
void sayWinnerTrainerTalk(RaceId race, std::uint32_t horse, std::uint32_t jockey) {
    sayInWinnerTalk(raceGradeAtLeast(race, 9) ? msg::TrainerWinBigRaceThanksOwner : msg::TrainerWinCongratulations);
    bool special = false;
    auto line = [&](MessageNumber n) {
        sayInWinnerTalk(n);
        special = true;
    };
    if (isJockeysFirstWin(jockey)) line(msg::TrainerWinJockeysFirstWin);
    if (isJockeysFirstG1(race, jockey)) line(msg::TrainerWinJockeysFirstG1);
    if (isFirstG1ForHorse(race, horse))
        line(msg::TrainerWinHorsesFirstG1);
    else if (isFirstGradedForHorse(race, horse))
        line(msg::TrainerWinHorsesFirstGraded);
    if (seriesThirdBid0(race, horse) != 0)
        line(msg::TrainerWinTripleCrown);
    else if (seriesThirdBid1(race, horse) != 0)
        line(msg::TrainerWinFilliesCrown);
    if (doubleBid1200(race, horse) != 0) line(msg::TrainerWinDouble);
    const LastRaceResult& result = lastRaceResult();
    // A national record hides a course record. Both messages carry extra values and so bypass the
    // lambda; special has to be set by hand, or the good preparation line would follow.
    if (result.resultNationalRecord() != 0) {
        sayMessageNumber(msg::TrainerWinNationalRecord, resultRaceDistance(), 1);
        special = true;
    } else if (result.resultCourseRecord() != 0) {
        sayMessageTextNumber(msg::TrainerWinCourseRecord, resultTrackName(), resultRaceDistance(), 1);
        special = true;
    }
    if (!special) sayInWinnerTalk(msg::TrainerWinGoodPreparation);

    const std::uint32_t i = raceTalkIndex(race);
    // Drawn before the branches, so a number is used up even when the G1 winner's line takes no
    // notice of it.
    const std::uint32_t r = randomBelow(4);
    if (i == kNoRaceTalk) {
        if (isG1Winner(horse)) {
            sayInWinnerTalk(msg::TrainerWinClassApart);
        } else {
            // Without a line for this race the going is tried in three cases of four. If it has
            // nothing to say, the distance aside still gets its chance before the default line.
            const bool going = r != 0 && sayGoingTalk();
            if (!going && !sayTrainerDistanceAside(race, horse)) sayInWinnerTalk(msg::TrainerWinBuildOnIt);
        }
    } else {
        // A race with its own line gives way to the going in one case of four at most. The
        // distance aside is tried only if the going stayed silent, so the two never come together.
        const bool going = r == 0 && sayGoingTalk();
        if (!going && !sayTrainerDistanceAside(race, horse)) sayInWinnerTalk(trainerRaceTalkMessage(i));
    }
    sayRunOfWins(horse, msg::TrainerWinUnbeatenRun, msg::TrainerWinStreak);
}

// Ends the trainer's talk either with a closing line or with the question whether today's jockey
// should become the regular one. The horse's jockey changes only on a nonzero answer.
void offerJockeyChange(RaceId race, std::uint32_t horse, std::uint32_t jockey, std::uint32_t trainer) {
    if (isExtraJockeyId(jockey)) return;
    const bool e = isFirstWinWithHomeJockey(horse, jockey, trainer);
    const bool f = suitsBetterThanRegular(race, horse, jockey);
    const bool g = isHomeJockeyChoice(horse, jockey, trainer);
    const std::uint32_t regular = horseJockey(horse);
    // There is nothing to offer when the jockey already has the ride or none of the three reasons
    // holds.
    if (jockey == regular || (!e && !f && !g)) {
        sayInWinnerTalk(isG1Race(race) ? msg::TrainerWinHorseGrewWithG1 : msg::TrainerWinOnToNextRace);
        return;
    }
    // Reasons e and g share one line, so both together say it once. At least one of the three
    // holds by now, so the question always follows a reason.
    if (e || g) sayInWinnerTalk(msg::TrainerJockeyKnowsHorse);
    if (f) {
        sayInWinnerTalk(msg::TrainerJockeySuitsHorse);
        if (jockeyRegion(jockey) != trainerRegion(trainer)) sayInWinnerTalk(msg::TrainerJockeyFromOtherRegion);
    }
    // Slot 1 is filled for the question only if the horse has a valid regular jockey. Without one,
    // a refusal is answered with the line on choosing a jockey for each race.
    if (isValidJockeyId(regular)) setMessageJockey(regular, 1);
    if (askMessage(msg::AskMakeJockeyRegular) != 0) {
        sayInWinnerTalk(msg::JockeyMadeRegular);
        setHorseJockey(horse, jockey);
    } else {
        sayInWinnerTalk(isValidJockeyId(regular) ? msg::RegularJockeyKept : msg::JockeyChosenEachRace);
    }
}

void sayAbroadWinSecretaryTalk(RaceId race) {
    sayInWinnerTalk(isG1Race(race) ? msg::AwayWinSecretaryG1 : msg::AwayWinSecretary);
}

// Returns 1 after saying the race's own line, or 0 in silence when the race has no entry.
std::uint32_t sayAbroadWinJockeyRaceTalk(RaceId race, std::uint32_t horse) {
    const std::uint32_t i = abroadRaceIndex(race);
    if (i == kNoAbroadRaceTalk) return 0;
    sayInWinnerTalk(abroadJockeyRaceMessage(i, horse));
    return 1;
}

void sayAbroadWinJockeyTalk(RaceId race, RaceKey key, std::uint32_t horse, std::uint32_t abroad) {
    sayInWinnerTalk(msg::AwayWinJockeyThanks);
    sayInWinnerTalk(msg::AwayWinJockeyShowedStrength);
    if (abroad != 0)
        sayInWinnerTalk(isG1Race(race) ? msg::AwayWinJockeyG1Abroad : msg::AwayWinJockeyAbroad);
    else
        sayInWinnerTalk(msg::AwayWinJockeyLocalTrack);
    // The jockey recalls earlier wins for a G1 race only; the trainer's talk has no such
    // condition.
    if (!isG1Race(race)) return;
    const std::uint32_t n = previousEditions(key, horse);
    // The count covers the years before, so today's win is added: two earlier wins in a row are
    // shown as 3.
    if (n > 0) sayMessageNumber(abroad != 0 ? msg::AwayWinJockeyRepeatAbroad : msg::AwayWinJockeyRepeatLocal, n + 1, 1);
}

std::uint32_t sayAbroadWinTrainerRaceTalk(RaceId race, std::uint32_t horse) {
    const std::uint32_t i = abroadRaceIndex(race);
    if (i == kNoAbroadRaceTalk) return 0;
    sayInWinnerTalk(abroadTrainerRaceMessage(i, horse));
    return 1;
}

void sayAbroadWinTrainerTalk(RaceId, RaceKey key, std::uint32_t horse, std::uint32_t abroad) {
    sayInWinnerTalk(msg::AwayWinTrainerTripPaidOff);
    if (abroad != 0) {
        // The record line comes on top of the lines that follow. One win abroad in ten then brings
        // the two lines on fame, the others the line on the journey.
        if (isJapanRecordAbroad()) sayInWinnerTalk(msg::AwayWinTrainerBeatNationalRecord);
        if (randomBelow(10) == 0) {
            sayInWinnerTalk(msg::AwayWinTrainerNoticedAbroad);
            sayInWinnerTalk(msg::AwayWinTrainerKnownWorldwide);
        } else {
            sayInWinnerTalk(msg::AwayWinTrainerTravelledWell);
        }
    } else {
        sayInWinnerTalk(msg::AwayWinTrainerLocalTrackFine);
    }
    const std::uint32_t n = previousEditions(key, horse);
    if (n > 0)
        sayMessageNumber(abroad != 0 ? msg::AwayWinTrainerRepeatAbroad : msg::AwayWinTrainerRepeatLocal, n + 1, 1);
}

void runWinnerEvents() {
    // The events are tried in table order, and the loop goes on to the next whatever the call
    // before it did.
    for (const std::uint32_t event : kWinnerEvents) tryEvent(kWinnerEventRow, event);
}

}  // namespace qv
