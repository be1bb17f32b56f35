// The jockeys' comments on the player's beaten runners: at home the secretary asks whether he
// wants to hear them and he picks the runners from a list; after a race abroad or at a local
// track the jockey and then the trainer comment on his best-placed beaten runner. A jockey
// makes at most a few remarks on the run, then on the result; the horse's notes stay open
// beside him so the player can write them down.
#include <cstdint>

#include "MessageIds.h"
#include "PictureIds.h"
#include "engine/Application.h"
#include "engine/Format.h"
#include "engine/GroupPictureFile.h"
#include "engine/Random.h"
#include "engine/TextCanvas.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceData.h"
#include "race/rules/LastRaceResult.h"
#include "race/rules/RaceSimulator.h"
#include "raceday/AfterRaceScreens.h"
#include "raceday/AfterRaceTalk.h"
#include "raceday/RunnerComments.h"
#include "raceday/rules/AfterRaceQueries.h"
#include "raceday/rules/WinTests.h"
#include "raceday/rules/WinnerTalkRules.h"
#include "stable/Services.h"
#include "ui/ChoiceList.h"
#include "ui/InputWaits.h"
#include "ui/MessageWindow.h"
#include "ui/views/GameMessageReader.h"
#include "world/CareerFigures.h"
#include "world/EnumerationNames.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Jockeys.h"
#include "world/PlayerRecord.h"
#include "world/StableSlots.h"
#include "world/Trainers.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr std::uint32_t kBadStartBit = 1;
constexpr std::uint32_t kBlockedTooOften = 8;
constexpr std::uint32_t kFemale = 1;

// Places count from 0 here, so 0 to 2 are the first three finishers.
bool placed(std::uint32_t place) { return place <= 2; }

// A remark of the run: the first message for a placed runner, the second for an unplaced one;
// with the place number filled in where the text asks for it.
void remark(std::uint32_t place, MessageNumber placedMessage, MessageNumber unplacedMessage, bool withPlace) {
    const MessageNumber n = placed(place) ? placedMessage : unplacedMessage;
    if (withPlace) sayMessageNumber(n, place + 1, 0);
    else sayMessage(n, 0);
    pauseForMemo();
}

void line(MessageNumber n) {
    sayMessage(n, 0);
    pauseForMemo();
}

void drawBackdrop(MainWindowKey key) {
    beginDraw(MainCanvas);
    mainWindowGroup.drawGroupPicture(key, 0, 0, kRasterCopy, MainCanvas);
    endDraw(MainCanvas);
}

// Compares with the average rounded down, and a runner equal to it counts as well. Abilities 50,
// 60 and 71 add up to 181, the average becomes 60, and the runner with 60 gives true. The test for
// an empty field keeps the division from failing.
bool isBelowAverageAbility(std::uint32_t runner) {
    const std::uint32_t n = lastRaceRunnerCount();
    if (n == 0) return false;
    std::uint32_t sum = 0;
    for (std::uint32_t r = 0; r < n; ++r) sum += resultRunnerAbility(r);
    return sum / n >= resultRunnerAbility(runner);
}

// How many runners of the field are more able than this one.
std::uint32_t moreAbleRunners(std::uint32_t runner) {
    std::uint32_t count = 0;
    for (std::uint32_t r = 0; r < lastRaceRunnerCount(); ++r) {
        // The comparison is strict, so neither the runner itself nor its equals are counted, and 0
        // means that no runner was better.
        if (resultRunnerAbility(r) > resultRunnerAbility(runner)) ++count;
    }
    return count;
}

// The steps both analyses share. Abroad there is no word on dropping back or growth, every
// grade gets the trip and surface remarks, the body weight takes a margin of 8 (inclusive)
// instead of 10, and the strongest runner is judged among the top quarter of the field.
void sayAnalysis(std::uint32_t horse, RaceId race, std::uint32_t runner, std::uint32_t place, bool home,
                 std::uint32_t abroad) {
    // Counts the remarks made and so ranks the causes by their order. The bad start, pulling and
    // dropping back are said whenever they apply, which can make three at home; everything after
    // them is said only while fewer than two have been made. Moving a step therefore changes which
    // remarks the player gets to hear.
    std::uint32_t said = 0;
    auto say = [&](MessageNumber placedMessage, MessageNumber unplacedMessage, bool withPlace) {
        remark(place, placedMessage, unplacedMessage, withPlace);
        ++said;
    };
    auto sayOne = [&](MessageNumber n) {
        line(n);
        ++said;
    };
    if ((raceHorseFlag(runner) & kBadStartBit) != 0) say(msg::JockeyBadStartPlaced, msg::JockeyBadStartUnplaced, true);
    if (wasPulling(runner) != 0) sayOne(msg::JockeyPulledInRun);
    if (home && droppedBack(runner) != 0) sayOne(msg::JockeyDroppedBack);
    // Meant for three-year-olds whose growth factor is still under 170.
    if (home && said < 2 && horseGrowthFactor(horse) < 170 && horseAge(horse) == 3) sayOne(msg::JockeyStillGrowing);
    if (said < 2) {
        const std::uint32_t level = horseConditionLevel(horse);
        if (level == 0)
            say(msg::JockeyPoorConditionPlaced, msg::JockeyPoorConditionUnplaced, true);
        else if (level == 1)
            say(msg::JockeyFairConditionPlaced, msg::JockeyFairConditionUnplaced, true);
    }
    // At home an ungraded race skips this whole block, so trip, going and surface are all left out
    // there.
    if (said < 2 && (!home || raceGrade(race) != 0)) {
        setMessageRace(race, 0);
        // A fit of 2 means the trip was too short for the horse and 0 that it was too long; other
        // values bring no remark.
        const std::uint32_t fit = raceDistanceFit(race, horse);
        if (fit == 2)
            say(msg::JockeyTripTooShortPlaced, msg::JockeyTripTooShortUnplaced, true);
        else if (fit == 0)
            say(msg::JockeyTripTooLongPlaced, msg::JockeyTripTooLongUnplaced, true);
        const std::uint32_t going = resultRaceGoing();
        // The limit is tested again at each step in this block, because the trip remark may just
        // have been the second.
        if (said < 2 && going >= 2 && horseHeavyTrackAptitude(horse) <= 1) {
            // This text needs the name of the going as well as the place, which say() cannot pass,
            // so the pause and the count are done by hand.
            sayMessageTextNumber(placed(place) ? msg::JockeyHeavyGoingPlaced : msg::JockeyHeavyGoingUnplaced,
                                 goingName(going), place + 1, 0);
            pauseForMemo();
            ++said;
        }
        if (said < 2 && resultRaceIsTurf() != 0 && horseTurfAptitude(horse) <= 1)
            say(msg::JockeyNoTurfHorsePlaced, msg::JockeyNoTurfHorseUnplaced, true);
        if (said < 2 && lastRaceResult().isResultOnDirt() && horseDirtAptitude(horse) <= 1)
            say(msg::JockeyNoDirtHorsePlaced, msg::JockeyNoDirtHorseUnplaced, true);
    }
    const std::uint32_t weight = resultRunnerWeightCarried(runner);
    // The limit is 59 for all and 57 for females: a filly under 57 draws the remark, while a male
    // with 58 does not.
    if (said < 2 && (weight >= 59 || (weight >= 57 && horseSex(horse) == kFemale))) {
        if (placed(place)) {
            // The branch has already settled that the runner was placed, so the same message
            // stands in both arguments. The unplaced text takes the weight as its number instead
            // of the place.
            say(msg::JockeyHeavyWeightPlaced, msg::JockeyHeavyWeightPlaced, true);
        } else {
            sayMessageNumber(msg::JockeyHeavyWeightUnplaced, weight, 0);
            pauseForMemo();
            ++said;
        }
    }
    const std::uint32_t pace = resultPaceCode();
    const std::uint32_t position = raceHorseCodeClass(runner);
    // The pace codes 3 to 6 bring no remark. A slow pace counts against position classes 0 and 1,
    // a fast one against 2 and 3, so at most one of the two remarks can apply.
    if (said < 2 && pace <= 2 && position <= 1) say(msg::JockeySlowPacePlaced, msg::JockeySlowPaceUnplaced, true);
    if (said < 2 && pace >= 7 && (position == 2 || position == 3))
        say(msg::JockeyFastPacePlaced, msg::JockeyFastPaceUnplaced, true);
    if (said < 2) {
        const std::uint32_t body = horseBodyWeight(horse);
        const std::uint32_t ideal = horseIdealBodyWeight(horse);
        // With an ideal of 470, home calls 481 and up too heavy and 459 and down too light; abroad
        // the limits are 478 and 462. The light test adds to the body weight instead of
        // subtracting from the ideal, so the unsigned values cannot wrap below zero.
        const bool heavy = home ? body > ideal + 10 : body >= ideal + 8;
        const bool light = home ? body + 10 < ideal : body + 8 <= ideal;
        if (heavy)
            sayOne(msg::JockeyBodyTooHeavy);
        else if (light)
            sayOne(msg::JockeyBodyTooLight);
    }
    if (said < 2 && !isG1Winner(horse) && isBelowAverageAbility(runner))
        say(msg::JockeyStrongFieldPlaced, msg::JockeyStrongFieldUnplaced, true);
    // At home one G1 win or having no better rival is enough. Away it takes three G1 wins or a
    // place in the top part of the field: with 18 runners, 18 / 4 = 4 may be more able, so the
    // fifth best still passes.
    const bool strongest = home ? isG1Winner(horse) || moreAbleRunners(runner) == 0
                                : horseG1WinCount(horse) >= 3 || moreAbleRunners(runner) <= lastRaceRunnerCount() / 4;
    if (said < 2 && strongest) sayOne(msg::JockeyShouldHaveWon);
    // The jockey never leaves the analysis without a word. The strange ground is blamed only for a
    // race overseas; at a local track, where home is false but abroad is 0, the general text is
    // used.
    if (said == 0) line(home || abroad == 0 ? msg::JockeyRaceDidNotSuit : msg::AwayJockeyStrangeGround);
}

// Speaks only for the runner-up, and only when the margin code behind the winner is 2 or less; the
// margin's name goes into the text.
void sayNarrowDefeat(RaceId race, std::uint32_t place, MessageNumber g1Message, MessageNumber otherMessage) {
    if (place != 1) return;
    const std::uint32_t margin = lastRaceResult().resultMarginAtPlace(1);
    if (margin > 2) return;
    sayMessageText(isG1Race(race) ? g1Message : otherMessage, marginName(margin), 0);
    pauseForMemo();
}

void sayMilestone(std::uint32_t jockey) {
    // The milestone comes in hundreds of wins, so 3 is spoken as 300; 0 means there is nothing to
    // mention.
    if (const std::uint32_t m = jockeyWinMilestone(jockey); m > 0) {
        sayMessageNumber(msg::JockeyMissedMilestone, m * 100, 0);
        pauseForMemo();
    }
}

}  // namespace

// When another of the player's horses won, the jockey names that winner instead of his own place.
// The winner goes into horse slot 1, since slot 0 holds the beaten horse set by the caller.
void sayPlaceIntro(std::uint32_t place) {
    if (isPlayersRunnerAtPlace(0) != 0) {
        setMessageHorse(lastRaceResult().resultWinnerHorse(), 1);
        sayMessage(msg::JockeyBeatenByStableMate, 0);
    } else {
        sayMessageNumber(msg::JockeyPlaceIntro, place + 1, 0);
    }
    pauseForMemo();
}

// The result tells the caller whether the blocked run was given as the cause. If it is 1, the
// callers skip the analysis of the run.
std::uint32_t sayBlockedRemark(std::uint32_t runner) {
    if (blockedCount(runner) < kBlockedTooOften) return 0;
    line(msg::JockeyBlockedInRun);
    return 1;
}

void sayRunAnalysis(std::uint32_t horse, RaceId race, std::uint32_t runner, std::uint32_t place) {
    sayAnalysis(horse, race, runner, place, true, 0);
}

void sayAbroadRunAnalysis(std::uint32_t horse, RaceId race, std::uint32_t runner, std::uint32_t place,
                          std::uint32_t abroad) {
    sayAnalysis(horse, race, runner, place, false, abroad);
}

// Moods 2 and 3 have a remark; with other moods nothing is said and there is no pause.
void sayPaddockRemark(std::uint32_t runner) {
    const std::uint32_t mood = resultRunnerPaddockMood(runner);
    if (mood == 2)
        line(msg::JockeyTooKeyedUpInPaddock);
    else if (mood == 3)
        line(msg::JockeyTooQuietInPaddock);
}

// These remarks are independent of one another and of the limit in sayAnalysis, so several can
// follow in a row. The two triple-crown tests share one line so that it is said once even if both
// hold.
void sayResultRemark(std::uint32_t horse, RaceId race, std::uint32_t jockey, std::uint32_t place) {
    sayNarrowDefeat(race, place, msg::JockeyNarrowSecondInG1, msg::JockeyNarrowSecond);
    if (seriesThirdBid0(race, horse) != 0 || seriesThirdBid1(race, horse) != 0) line(msg::JockeyMissedTripleCrown);
    if (doubleBid1200(race, horse) != 0) line(msg::JockeyMissedDouble);
    if (!isG1Race(race)) {
        // A G1 to come is mentioned only after a lesser race. The key is checked first because the
        // horse may have no such race planned, and only a valid key is turned into a race.
        const RaceKey next = ownHorsePlannedRace(findOwnHorse(horse), 1);
        if (isValidRaceKey(next) && isG1Race(raceOfKey(next))) line(msg::JockeyNextRaceIsG1);
    }
    if (isJockeysFirstWin(jockey)) line(msg::JockeyStillWithoutWin);
    // The id test comes before the count of G1 wins, so that count is read for main jockeys only.
    // A second place gets its own wording.
    if (isG1Race(race) && isMainJockeyId(jockey) && jockeyCareerG1Wins(jockey) == 0)
        line(place == 1 ? msg::JockeyNearlyFirstG1 : msg::JockeyNoG1Yet);
    sayMilestone(jockey);
}

void sayJockeyChangeRemark(std::uint32_t horse, std::uint32_t jockey) {
    // If the horse's record still names this jockey he promises to win next time; otherwise he
    // gives thanks for the ride.
    line(horseJockey(horse) == jockey ? msg::JockeyWillWinNextTime : msg::JockeyThanksForTheRide);
}

void sayAbroadResultRemark(std::uint32_t horse, RaceId race, std::uint32_t jockey, std::uint32_t place) {
    sayNarrowDefeat(race, place, msg::JockeyNarrowSecondInG1, msg::JockeyNarrowSecond);
    if (seriesThirdBid2(race, horse) != 0) line(msg::AwayJockeyMissedTripleCrown);
    if (seriesThirdBid3(race, horse) != 0) line(msg::AwayJockeyMissedLastCrown);
    if (seriesThirdBid4(race, horse) != 0) line(msg::AwayJockeyLostLastCrownLeg);
    sayMilestone(jockey);
}

// The trainer's turn has no limit on remarks: place, blocked run, surface, course, trip, narrow
// defeat and missed series are each tested separately. The blocked run can thus be heard from him
// even though the jockey has already named it.
void sayAbroadTrainerRemark(std::uint32_t horse, RaceId race, std::uint32_t runner, std::uint32_t place,
                            std::uint32_t abroad) {
    sayMessageNumber(msg::AwayTrainerPlaceIntro, place + 1, 0);
    pauseForMemo();
    if (blockedCount(runner) >= kBlockedTooOften) line(msg::AwayTrainerBlockedInRun);
    if (abroad != 0) {
        // The surface remark is left to a 40 percent chance, rolled only when the surface matches,
        // so the number of random draws depends on the race.
        if (resultRaceIsTurf() != 0 && chancePercent(40) != 0)
            line(msg::AwayTrainerForeignTurf);
        else if (lastRaceResult().isResultOnDirt() && chancePercent(40) != 0)
            line(msg::AwayTrainerForeignDirt);
    }
    if (isAlternateSceneRace(race) && chancePercent(40) != 0) line(msg::AwayTrainerUnusualCourse);
    // Overseas the trip counts as experience whatever the place; at a local track that holds for
    // the first three, and the others hear about the local ground.
    line(abroad != 0 || placed(place) ? msg::AwayTrainerTripWasExperience : msg::AwayTrainerLocalGround);
    if (place == 1) {
        const std::uint32_t margin = lastRaceResult().resultMarginAtPlace(1);
        if (margin <= 2) {
            sayMessageText(abroad != 0 ? msg::AwayTrainerNarrowSecondAbroad : msg::AwayTrainerNarrowSecond,
                           marginName(margin), 0);
            pauseForMemo();
        }
    }
    if (seriesThirdBid2(race, horse) != 0) line(msg::AwayTrainerMissedTripleCrown);
    if (seriesThirdBid3(race, horse) != 0) line(msg::AwayTrainerDoubleCrownAnyway);
    if (seriesThirdBid4(race, horse) != 0) line(msg::AwayTrainerTripleCrownRegret);
    line(msg::AwayTrainerWillRest);
}

// Runs one jockey's comment inside a talk that the caller has already opened: it changes the face
// but neither opens nor closes the window. The horse and jockey slots are set first because the
// messages that follow draw on them, and the horse's notes stay open from the first remark to the
// last.
void showRunnerComment(std::uint32_t place) {
    const LastRaceResult& result = lastRaceResult();
    const std::uint32_t runner = result.resultRunnerAtPlace(place);
    const std::uint32_t horse = result.resultHorseAtPlaceOf(place);
    const std::uint32_t jockey = result.resultJockeyOfRunner(runner);
    const RaceId race = result.resultRaceId();
    setMessageHorse(horse, 0);
    setMessageJockey(jockey, 0);
    setTalkFace(jockeyFaceId(jockey));
    openCompanionMemo(findOwnHorse(horse));
    sayPlaceIntro(place);
    // A blocked run explains the defeat by itself, so both the analysis and the paddock remark are
    // dropped; the result remarks follow in either case.
    if (sayBlockedRemark(runner) == 0) {
        sayRunAnalysis(horse, race, runner, place);
        sayPaddockRemark(runner);
    }
    sayResultRemark(horse, race, jockey, place);
    sayJockeyChangeRemark(horse, jockey);
    closeCompanionMemo();
}

// Unlike showRunnerComment, this opens and closes its own talk: the secretary introduces, then the
// same window shows the jockey and after him the trainer. There is no paddock remark here.
void showAbroadRunnerComment(std::uint32_t place) {
    const LastRaceResult& result = lastRaceResult();
    const std::uint32_t runner = result.resultRunnerAtPlace(place);
    const std::uint32_t horse = result.resultHorseAtPlaceOf(place);
    const std::uint32_t jockey = result.resultJockeyOfRunner(runner);
    const std::uint32_t trainer = horseTrainer(horse);
    const RaceId race = result.resultRaceId();
    const std::uint32_t abroad = resultRaceIsOverseas();
    setMessageHorse(horse, 0);
    setMessageJockey(jockey, 0);
    setMessageTrainer(trainer, 0);
    setMessageRace(race, 0);
    waitRelease(mainWindowHandle());
    openTalk(currentSecretaryPortrait());
    sayMessage(msg::AwayReportIntro, 1);
    setTalkFace(jockeyFaceId(jockey));
    openCompanionMemo(findOwnHorse(horse));
    sayPlaceIntro(place);
    if (sayBlockedRemark(runner) == 0) sayAbroadRunAnalysis(horse, race, runner, place, abroad);
    sayAbroadResultRemark(horse, race, jockey, place);
    line(msg::AwayJockeyHandsOverToTrainer);
    // The notes are hidden while the face changes and then shown again, not closed, so the same
    // horse's notes serve for both speakers.
    hideCompanionMemo();
    setTalkFace(trainerFaceId(trainer));
    showCompanionMemo();
    sayAbroadTrainerRemark(horse, race, runner, place, abroad);
    closeCompanionMemo();
    closeTalk();
}

// Writes up to 15 entries and checks no size, so the caller's array must hold 15. Places are
// stored from 0 in ascending order, best first, and the winner at 0 is left out.
std::uint32_t playersBeatenRunners(std::uint8_t* places) {
    std::uint32_t count = 0;
    for (std::uint32_t place = 1; place < lastRaceRunnerCount() && count < 15; ++place) {
        if (isPlayersRunnerAtPlace(place) != 0) places[count++] = static_cast<std::uint8_t>(place);
    }
    return count;
}

// Returns a row index into places, not a place. The caller takes a value of count or more as the
// end of the choosing.
std::uint32_t chooseRunnerToHear(const std::uint8_t* places, std::uint32_t count) {
    setTalkFace(currentSecretaryPortrait());
    sayMessage(msg::PickJockeyToHear, 0);
    // The callback hands out a pointer to this buffer, so it has to outlive the call. Each row
    // overwrites the one before, and a text is good only until the next row is asked for.
    static char row[96];
    const ChoiceRowText text = [places](std::uint32_t i) -> const char* {
        const LastRaceResult& result = lastRaceResult();
        const std::uint32_t runner = result.resultRunnerAtPlace(places[i]);
        formatString(row, "%-12s %-18s %y着"_sj.c_str(), result.resultJockeyNameOfRunner(runner),
                     horseName(result.resultHorseAtPlaceOf(places[i])), places[i] + 1);
        return row;
    };
    return chooseTalkRow(count, text);
}

void showRunnerComments() {
    const std::uint32_t n = lastRaceRunnerCount();
    if (resultRaceIsOverseas() != 0 || resultRaceIsLocal() != 0) {
        // Only the best-placed beaten runner is heard after an away race: the search starts behind
        // the winner and stops at the first hit.
        for (std::uint32_t place = 1; place < n; ++place) {
            if (isPlayersRunnerAtPlace(place) == 0) continue;
            showAbroadRunnerComment(place);
            break;
        }
        return;
    }
    // At home the jockeys can be heard only if the race was run at the track the player attended.
    if (resultRaceAtAttendedTrack() == 0) return;
    std::uint8_t places[15] = {};
    const std::uint32_t count = playersBeatenRunners(places);
    if (count == 0) return;
    // After a win the backdrop is redrawn before the question, and the question speaks of the
    // other jockeys.
    const bool won = isPlayersRunnerAtPlace(0) != 0;
    if (won) drawBackdrop(pic::mainwin::RaceDayBackdrop);
    waitRelease(mainWindowHandle());
    if (askTalkOnce(currentSecretaryPortrait(), won ? msg::AskOtherJockeysComments : msg::AskJockeyComments) == 0)
        return;
    drawBackdrop(pic::mainwin::RunnerCommentsBackdrop);
    openTalk(currentSecretaryPortrait());
    // The player may hear as many runners as he likes, the same one included; the list comes back
    // after each until he leaves it.
    for (;;) {
        const std::uint32_t i = chooseRunnerToHear(places, count);
        if (i >= count) break;
        // The same runner heard again gives the same remarks.
        setRandomSeed(lastRaceResult().resultRaceId().number());
        showRunnerComment(places[i]);
    }
    sayMessage(msg::JockeyCommentsDone, 1);
    closeTalk();
}

}  // namespace qv
