/*
 * Chooses the words of three race-day forecasts from the tipsters' picks, the win odds and the
 * horses' records. Each chooser turns picks into runner and horse pairs and hands them to a
 * comment function, which fills a part with one message, the slots naming horses, jockeys,
 * stallions or races, and the arguments in order. The comment functions are chains of tests in
 * which the first that holds wins, so moving a branch changes which story is told. The odds and
 * popularity must be ready for the current race before a chooser runs. The sibling search keeps
 * its state in static variables, so it must not run twice at once.
 */
#include "raceday/rules/ForecastComments.h"

#include <algorithm>
#include <cstring>

#include "MessageIds.h"
#include "RaceKeys.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceFinder.h"
#include "programme/world/RaceKey.h"
#include "programme/world/ResultHistory.h"
#include "race/rules/RaceConditions.h"
#include "race/rules/RunnerTable.h"
#include "raceday/rules/BettingPools.h"
#include "raceday/rules/RaceDayTexts.h"
#include "raceday/rules/WinTests.h"
#include "world/CareerChain.h"
#include "world/CareerFigures.h"
#include "world/EnumerationNames.h"
#include "world/Finders.h"
#include "world/HorseId.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Jockeys.h"

namespace qv {

namespace {

// The finder's groups: the age groups 4 and 5 and older, any graded win.
constexpr FindFlags kFindAgedFour = 1u << 22;
constexpr FindFlags kFindAgedFiveUp = 1u << 21;
constexpr FindFlags kFindAnyGradedWin = 1u << 18;

// Larger than a real place, so a horse without a record fails the tests for a place of 0 or 1 and
// counts as beaten in those for more than 1.
constexpr std::uint32_t kNoPlacing = 0xFFFF;
constexpr std::uint32_t kG1Class = 8;
constexpr std::uint32_t kDebutClass = 0;
constexpr std::uint32_t kOlderHorsesCondition = 2;
constexpr std::uint32_t kHeavyGoing = 2;
constexpr std::uint32_t kDirt = 1;
// One above the highest band distanceAptitudeOfMetres gives, so a horse at this value suits each
// distance.
constexpr std::uint32_t kAllRounder = 5;
constexpr std::uint32_t kFavouriteOdds = 20;  // 1.9 or shorter
// In tenths of the stake, so a contender stands at 9.9 or shorter.
constexpr std::uint32_t kContenderOdds = 100;

// Capped at kMaxRunners, which bounds the loops over the field in this file.
std::uint32_t fieldSize() { return std::min(raceRunnerCount(), kMaxRunners); }

// A runner number beyond the field gives kNoHorse, so callers need not check a pick first.
std::uint32_t horseOfRunner(std::uint32_t runner) {
    return runner < fieldSize() ? programmeRunnerTable().runnerHorse(runner) : kNoHorse;
}

// Only horses of the main table count; abroad, Oceania and public horses all take the visitor
// branches.
bool isDomestic(std::uint32_t horse) { return isMainHorseId(horse); }

// Places count from 0 for the winner. Only main and abroad horses are looked up; for the rest the
// answer is kNoPlacing.
std::uint32_t lastPlacing(std::uint32_t horse) {
    return isMainOrAbroadHorseId(horse) ? horseLastPlacing(horse) : kNoPlacing;
}

RaceKey latestKey(std::uint32_t horse) { return isMainOrAbroadHorseId(horse) ? horseLatestResult(horse) : kNoRaceKey; }
bool hasLatestRace(std::uint32_t horse) { return isValidRaceKey(latestKey(horse)); }
RaceId latestRace(std::uint32_t horse) { return raceOfKey(latestKey(horse)); }

// Set to no key beforehand, so that is what the caller gets if the conditions fill nothing in.
RaceKey currentRaceKeyOfField() {
    RaceKey key = kNoRaceKey;
    programmeRaceConditions().conditionsRaceKey(&key);
    return key;
}

bool isShieldDouble(std::uint32_t horse) { return doubleBid1200(currentRaceId(), horse) != 0; }

// Limited to races of class 8: in a lower class an earlier win of the race isn't treated as a
// title.
bool isTitleHolder(std::uint32_t horse) {
    return raceClass(currentRaceId()) == kG1Class && wonRace(horse, currentRaceKeyOfField(), 1);
}

// Compares with the whole field, not just the picks, and stops at the first other female.
bool isOnlyFilly(std::uint32_t horse) {
    if (!isFemaleHorse(horse)) return false;
    for (std::uint32_t i = 0; i < fieldSize(); ++i) {
        const std::uint32_t other = horseOfRunner(i);
        if (other != horse && isFemaleHorse(other)) return false;
    }
    return true;
}

// The id is checked first because a pick may hold kNoHorse.
bool isG1WinnerHorse(std::uint32_t horse) { return isValidHorseId(horse) && isG1Winner(horse); }

// Horses outside the main and abroad tables read as having 0 starts.
std::uint32_t careerStartsOf(std::uint32_t horse) { return isMainOrAbroadHorseId(horse) ? careerStarts(horse) : 0; }
std::uint32_t careerWinsOf(std::uint32_t horse) { return isMainOrAbroadHorseId(horse) ? careerWins(horse) : 0; }

const char* regionLongNameOf(std::uint32_t horse) { return regionLongName(horseRegion(horse)); }

// The picks of one forecast with their horses.
struct Pick {
    // Kept beside the horse because odds, jockey, popularity and the runner aptitudes go by
    // runner, while career facts go by horse.
    std::uint32_t runner;
    std::uint32_t horse;
};

Pick pickOf(const TipsterPicks& picks, std::uint32_t forecast, std::uint32_t place) {
    const std::uint32_t runner = picks.pick(forecast, place);
    return {runner, horseOfRunner(runner)};
}

std::uint32_t jockeyOf(const Pick& p) { return runnerJockey(p.runner); }

// --- Forecast 0 ------------------------------------------------------------------------------

void bankerComment(ForecastPart& part, const Pick* p) {
    const std::uint32_t h0 = p[0].horse;
    // A horse without an earlier result skips the title, G1 and last-race branches, but not the
    // one for a crown bid.
    const bool latest = hasLatestRace(h0);
    const std::uint32_t l0 = lastPlacing(h0);
    if (!isDomestic(p[0].horse) || !isDomestic(p[1].horse) || !isDomestic(p[2].horse)) {
        part.message = msg::TipBankerVisitorsInField;
    } else if (isCrownBid(h0)) {
        part.message = msg::TipBankerCrownBid;
    } else if (latest && isTitleHolder(h0)) {
        // The race named is today's, the one being defended; the branches on form name the horse's
        // latest race instead.
        part.setSlot(ForecastSlotKind::Race, 0, currentRaceId().number());
        part.message = msg::TipBankerDefendsTitle;
    } else if (latest && isG1WinnerHorse(h0)) {
        if (l0 == 0) {
            part.setSlot(ForecastSlotKind::Race, 0, latestRace(h0).number());
            part.message = msg::TipBankerG1WinnerWonLast;
        } else {
            part.message = msg::TipBankerG1WinnerBeatenLast;
            part.addEpithet(h0);
        }
    } else if (latest && l0 <= 1) {
        part.setSlot(ForecastSlotKind::Race, 0, latestRace(h0).number());
        // Only places 0 and 1 get here, so the choice is between won and second.
        part.message = l0 == 0 ? msg::TipBankerWonLast : msg::TipBankerSecondLast;
    } else {
        part.message = msg::TipBankerFavourite;
    }
}

void twoHorseComment(ForecastPart& part, const Pick* p) {
    const std::uint32_t h0 = p[0].horse, h1 = p[1].horse, h2 = p[2].horse;
    // Read ahead because both the G1 branches and the form branches at the end use them.
    const std::uint32_t l0 = lastPlacing(h0), l1 = lastPlacing(h1);
    if (!isDomestic(h0) || !isDomestic(h1) || !isDomestic(h2)) {
        part.message = msg::TipTwoHorseVisitorsInField;
    } else if (isCrownBid(h0)) {
        part.message = msg::TipTwoHorseFirstCrownBid;
    } else if (isCrownBid(h1)) {
        part.message = msg::TipTwoHorseSecondCrownBid;
    } else if (isCrownBid(h2)) {
        part.message = msg::TipTwoHorseThirdCrownBid;
    } else if (isTitleHolder(h0) || isTitleHolder(h1)) {
        part.setSlot(ForecastSlotKind::Race, 0, currentRaceId().number());
        // The first pick has precedence if both hold the title.
        part.message = isTitleHolder(h0) ? msg::TipTwoHorseFirstHoldsTitle : msg::TipTwoHorseSecondHoldsTitle;
    } else if (isG1WinnerHorse(h0)) {
        if (isG1WinnerHorse(h1)) {
            part.message = msg::TipTwoHorseBothG1Winners;
            part.addEpithet(h0);
            part.addEpithet(h1);
        } else if (l1 > 1) {
            // Third or worse last time, or no placing at all, so no latest race is named.
            part.message = msg::TipTwoHorseG1WinnerOverOutOfForm;
            part.addEpithet(h0);
        } else {
            part.setSlot(ForecastSlotKind::Race, 0, latestRace(h1).number());
            part.message = msg::TipTwoHorseG1WinnerOverPlaced;
            part.addEpithet(h0);
            // Places count from 0 and the text wants them from 1: a stored 1 is given as 2.
            part.addNumber(l1 + 1);
        }
    } else if (isG1WinnerHorse(h1)) {
        part.message = msg::TipTwoHorseSecondG1Winner;
        part.addEpithet(h1);
    } else if (l0 > 1 || l1 > 1) {
        part.message = msg::TipTwoHorseOnClass;
    } else {
        // Both last places are 0 or 1 here, since the branch above took the rest, including horses
        // without a placing. The race slots and the numbers go in the same order, first pick then
        // second.
        part.setSlot(ForecastSlotKind::Race, 0, latestRace(h0).number());
        part.setSlot(ForecastSlotKind::Race, 1, latestRace(h1).number());
        part.message = msg::TipTwoHorseBothInForm;
        part.addNumber(l0 + 1);
        part.addNumber(l1 + 1);
    }
}

void threeHorseComment(ForecastPart& part, const Pick* p) {
    const std::uint32_t h0 = p[0].horse, h1 = p[1].horse, h2 = p[2].horse;
    if (!isDomestic(h0) || !isDomestic(h1) || !isDomestic(h2)) {
        part.message = msg::TipThreeHorseVisitorsInField;
        return;
    }
    // The first pick decides the family of messages: if it isn't a G1 winner, G1 wins of the other
    // two aren't considered, and only recent form counts.
    if (!isG1WinnerHorse(h0)) {
        // All three must have been first or second last time; one horse without a placing is
        // enough to make it false.
        const bool allNear = lastPlacing(h0) <= 1 && lastPlacing(h1) <= 1 && lastPlacing(h2) <= 1;
        part.message = allNear ? msg::TipThreeHorseAllInForm : msg::TipThreeWayOpen;
        return;
    }
    const bool g1 = isG1WinnerHorse(h1), g2 = isG1WinnerHorse(h2);
    if (g1 && g2) {
        part.message = msg::TipThreeHorseThreeG1Winners;
        part.addEpithet(h0);
    } else if (g1 || g2) {
        part.message = g1 ? msg::TipThreeHorseTwoG1WinnersAhead : msg::TipThreeHorseTwoG1WinnersApart;
        part.addEpithet(h0);
        part.addEpithet(h1);
    } else {
        part.message = msg::TipThreeHorseG1WinnerAhead;
    }
}

void openRaceComment(ForecastPart& part, const Pick* p) {
    const std::uint32_t h0 = p[0].horse;
    // Counted over the whole field, while the tests on form and crown bids look at the picks. With
    // three G1 winners, a first pick that isn't one and six graded winners, the branch for three
    // or four fails and the next one gives the message with the number 6.
    std::uint32_t g1Winners = 0, gradedWinners = 0;
    for (std::uint32_t i = 0; i < fieldSize(); ++i) {
        const std::uint32_t h = horseOfRunner(i);
        // Skips runners without a valid horse before their records are read.
        if (!isValidHorseId(h)) continue;
        if (isG1Winner(h)) ++g1Winners;
        if (hasGradedWin(h)) ++gradedWinners;
    }
    if (!isDomestic(h0) || !isDomestic(p[1].horse) || !isDomestic(p[2].horse)) {
        part.message = msg::TipOpenRace;
    } else if (isCrownBid(h0) || isCrownBid(p[1].horse) || isCrownBid(p[2].horse)) {
        part.message = msg::TipOpenRaceCrownBid;
    } else if (g1Winners >= 5) {
        part.message = msg::TipOpenRaceManyG1Winners;
        part.addNumber(g1Winners);
    } else if ((g1Winners == 3 || g1Winners == 4) && isG1WinnerHorse(h0)) {
        part.message = msg::TipOpenRaceSomeG1Winners;
        part.addNumber(g1Winners);
        part.addEpithet(h0);
    } else if (g1Winners > 0 && gradedWinners >= 5) {
        part.message = msg::TipOpenRaceManyGradedWinners;
        part.addNumber(gradedWinners);
    } else if (g1Winners == 0 && gradedWinners >= 4) {
        part.message = msg::TipOpenRaceGradedWinnersNoG1;
        part.addNumber(gradedWinners);
    } else if (isG1WinnerHorse(h0)) {
        part.message = msg::TipOpenRaceG1WinnerAhead;
        part.addEpithet(h0);
    } else if (lastPlacing(h0) > 1) {
        // The same message as for a field with visitors; a first pick without a placing also ends
        // here.
        part.message = msg::TipOpenRace;
    } else {
        part.setSlot(ForecastSlotKind::Race, 0, latestRace(h0).number());
        part.message = msg::TipOpenRaceInFormLeader;
        part.addNumber(lastPlacing(h0) + 1);
    }
}

// --- Forecast 1 ------------------------------------------------------------------------------

std::uint32_t toneOf(std::uint32_t runner) {
    const std::uint32_t rank = runnerPopularity(runner);
    // Popularity counts from 0: the favourite gets 0, the second and third favourites 1, the
    // others 2.
    return rank == 0 ? 0 : rank <= 2 ? 1 : 2;
}

// Two choices are made apart from each other: the horse's record picks the subject, and its
// popularity picks which of the three wordings is used. Horse and jockey are set before the
// branches, so each message can name them.
void pickOneComment(ForecastPart& part, const Pick& q0) {
    const std::uint32_t g0 = q0.horse;
    part.setSlot(ForecastSlotKind::Horse, 0, g0);
    part.setSlot(ForecastSlotKind::Jockey, 0, jockeyOf(q0));
    const std::uint32_t tone = toneOf(q0.runner);
    const auto say = [&](MessageNumber m0, MessageNumber m1, MessageNumber m2) {
        part.message = tone == 0 ? m0 : tone == 1 ? m1 : m2;
    };
    // Without an earlier result only the visitor, only-filly and plain messages remain possible.
    const bool latest = hasLatestRace(g0);
    if (!isDomestic(g0)) {
        say(msg::TipPickOneVisitorFavourite, msg::TipPickOneVisitorFancied, msg::TipPickOneVisitorOutsider);
        part.addText(regionLongNameOf(g0));
    } else if (latest && isCrownBid(g0)) {
        say(msg::TipPickOneCrownBidFavourite, msg::TipPickOneCrownBidFancied, msg::TipPickOneCrownBidOutsider);
    } else if (latest && isShieldDouble(g0)) {
        say(msg::TipPickOneShieldDoubleFavourite, msg::TipPickOneShieldDoubleFancied,
            msg::TipPickOneShieldDoubleOutsider);
    } else if (latest && isG1WinnerHorse(g0)) {
        say(msg::TipPickOneG1WinnerFavourite, msg::TipPickOneG1WinnerFancied, msg::TipPickOneG1WinnerOutsider);
        part.addEpithet(g0);
    } else if (latest && lastPlacing(g0) == 0) {
        say(msg::TipPickOneWonLastFavourite, msg::TipPickOneWonLastFancied, msg::TipPickOneWonLastOutsider);
        // The slots and arguments depend on the tone: the favourite gets race and number, the
        // fancied horse the race alone, the outsider neither.
        if (tone < 2) part.setSlot(ForecastSlotKind::Race, 0, latestRace(g0).number());
        if (tone == 0) part.addNumber(lastPlacing(g0) + 1);
    } else if (isOnlyFilly(g0)) {
        say(msg::TipPickOneOnlyFillyFavourite, msg::TipPickOneOnlyFillyFancied, msg::TipPickOneOnlyFillyOutsider);
    } else {
        say(msg::TipPickOneFavourite, msg::TipPickOneFancied, msg::TipPickOneOutsider);
    }
}

void pickTwoComment(ForecastPart& part, const Pick& q1) {
    const std::uint32_t g1 = q1.horse;
    part.setSlot(ForecastSlotKind::Horse, 0, g1);
    if (!isDomestic(g1)) {
        part.message = msg::TipPickTwoVisitor;
        part.addText(regionLongNameOf(g1));
    } else if (currentRaceSurface() == kDirt && runnerDirtAptitude(q1.runner) >= 2) {
        // Surface and going are tried before the horse's honours, so a G1 winner suited to dirt is
        // praised for the dirt. More than five starts are needed to call a horse proven.
        part.message = currentRaceId() == race_id::WinterDirt ? msg::TipPickTwoDirtSpecialist
                       : careerStartsOf(g1) > 5               ? msg::TipPickTwoProvenOnDirt
                                                              : msg::TipPickTwoSuitsDirt;
    } else if (currentRaceGoing() >= kHeavyGoing && runnerHeavyAptitude(q1.runner) >= 2) {
        // Reached on dirt too, when the runner's dirt aptitude is below 2.
        part.message = careerStartsOf(g1) > 5 ? msg::TipPickTwoProvenOnHeavy : msg::TipPickTwoHeavyGoingHope;
    } else if (isCrownBid(g1)) {
        part.message = msg::TipPickTwoCrownBid;
    } else if (isShieldDouble(g1)) {
        part.message = msg::TipPickTwoShieldDouble;
    } else if (isG1WinnerHorse(g1)) {
        part.message = msg::TipPickTwoG1Winner;
        part.addEpithet(g1);
    } else if (lastPlacing(g1) == 0) {
        part.message = msg::TipPickTwoWonLast;
        // The branch requires place 0, so the number is 1.
        part.addNumber(lastPlacing(g1) + 1);
    } else if (isOnlyFilly(g1)) {
        part.message = msg::TipPickTwoOnlyFilly;
    } else {
        part.message = msg::TipPickTwo;
    }
}

// --- Forecast 2 ------------------------------------------------------------------------------

void favouriteComment(ForecastPart& part, const Pick& a0) {
    const std::uint32_t k0 = a0.horse;
    part.setSlot(ForecastSlotKind::Horse, 0, k0);
    const RaceId race = currentRaceId();
    // Looked up before the chain, though only the debut branch uses it; visitors are spared the
    // search.
    const std::uint32_t sibling = isDomestic(k0) ? bestGradedSibling(k0) : kNoHorse;
    if (!isDomestic(k0)) {
        part.message = msg::TipFavouriteVisitor;
        part.addText(regionLongNameOf(k0));
    } else if (const std::uint32_t w = winStreak(k0); w >= 3) {
        part.message = msg::TipFavouriteWinStreak;
        // The streak is given as it stands, so three wins in a row give 3.
        part.addNumber(w);
    } else if (isG1WinnerHorse(k0)) {
        part.message = msg::TipFavouriteG1Winner;
        part.addEpithet(k0);
    } else if (raceClass(race) == kDebutClass && sibling != kNoHorse) {
        part.setSlot(ForecastSlotKind::Horse, 1, sibling);
        // The race is one the sibling won, not today's, and slot 1 above names the sibling beside
        // the favourite in slot 0.
        part.setSlot(ForecastSlotKind::Race, 0, bestGradedWinRace(sibling).number());
        part.message = msg::TipFavouriteSiblingOfWinner;
    } else if (careerStartsOf(k0) <= 3) {
        // With three starts or fewer there is little form to quote, so the sire carries the
        // comment.
        part.setSlot(ForecastSlotKind::Stallion, 0, horseSire(k0));
        part.message = msg::TipFavouriteBySire;
    } else if (raceAgeCondition(race) == kOlderHorsesCondition && horseAge(k0) == 4) {
        part.message = msg::TipFavouriteYoungAmongOlder;
    } else {
        part.setSlot(ForecastSlotKind::Race, 0, race.number());
        const std::uint32_t aptitude = horseDistanceAptitude(k0);
        const std::uint32_t distance = distanceAptitudeOfMetres(currentRaceDistance());
        // Compares the distance band of today's race with the horse's own. At 2400 metres the band
        // is 3: aptitude 3 or 5 finds the trip right, aptitude 2 finds it long and aptitude 4
        // finds it short.
        if (aptitude >= kAllRounder || distance == aptitude) {
            part.message = msg::TipFavouriteTripRight;
        } else {
            part.message = distance < aptitude ? msg::TipFavouriteTripShort : msg::TipFavouriteTripLong;
        }
    }
}

void secondPickComment(ForecastPart& part, const Pick& a1) {
    const std::uint32_t k1 = a1.horse;
    part.setSlot(ForecastSlotKind::Horse, 0, k1);
    // Needed for the jockey branch, where a skill average of 130 or more counts only while the
    // horse has fewer than three wins; a more successful horse gets the plain message.
    const std::uint32_t jockey = jockeyOf(a1);
    if (!isDomestic(k1)) {
        part.message = msg::TipSecondPickVisitor;
        part.addText(regionLongNameOf(k1));
    } else if (const std::uint32_t w = winStreak(k1); w >= 3) {
        part.message = msg::TipSecondPickWinStreak;
        part.addNumber(w);
    } else if (isG1WinnerHorse(k1)) {
        part.message = msg::TipSecondPickG1Winner;
        part.addEpithet(k1);
    } else if (jockeyStyleSkillAverage(jockey) >= 130 && careerWinsOf(k1) < 3) {
        part.setSlot(ForecastSlotKind::Jockey, 0, jockey);
        part.message = msg::TipSecondPickJockey;
    } else {
        part.message = msg::TipSecondPick;
    }
}

void darkHorseComment(ForecastPart& part, const Pick& a0) {
    const std::uint32_t k0 = a0.horse;
    part.setSlot(ForecastSlotKind::Horse, 0, k0);
    // The jockey branch at the end asks for an average of 170 here, against 130 for the second
    // pick.
    const std::uint32_t jockey = jockeyOf(a0);
    const std::uint32_t sibling = isDomestic(k0) ? bestGradedSibling(k0) : kNoHorse;
    // Visitors are split in two here: abroad and Oceania horses get one message, public horses
    // another, both with the region's name as text.
    if (isAbroadHorseId(k0) || isOceaniaHorseId(k0)) {
        part.message = msg::TipDarkHorseVisitor;
        part.addText(horseRegionName(k0));
    } else if (isPublicHorseId(k0)) {
        part.message = msg::TipDarkHorseLocal;
        part.addText(horseRegionName(k0));
    } else if (const std::uint32_t w = winStreak(k0); w >= 3) {
        part.message = msg::TipDarkHorseWinStreak;
        part.addNumber(w + 1);
    } else if (isG1WinnerHorse(k0)) {
        part.message = msg::TipDarkHorseG1Winner;
        part.addEpithet(k0);
    } else if (raceClass(currentRaceId()) == kDebutClass && sibling != kNoHorse &&
               isValidRaceId(horseBestWinRace(sibling))) {
        part.setSlot(ForecastSlotKind::Horse, 1, sibling);
        // The condition has already checked that this race is valid; a sibling without one lets
        // the chain go on to the sire or jockey branches.
        part.setSlot(ForecastSlotKind::Race, 0, horseBestWinRace(sibling).number());
        part.message = msg::TipDarkHorseSiblingOfWinner;
    } else if (careerStartsOf(k0) <= 3) {
        part.setSlot(ForecastSlotKind::Stallion, 0, horseSire(k0));
        part.message = msg::TipDarkHorseBySire;
    } else if (jockeyStyleSkillAverage(jockey) < 170 || careerWinsOf(k0) >= 3) {
        // Names the favourite as the horse to beat. This function is called only when the pick
        // isn't the favourite runner, so the two slots concern different runners.
        part.setSlot(ForecastSlotKind::Horse, 1, horseOfRunner(runnerAtPopularity(0)));
        part.message = msg::TipDarkHorseBeatsFavourite;
    } else {
        // Left for a jockey average of 170 or more on a horse with fewer than three wins.
        part.setSlot(ForecastSlotKind::Jockey, 0, jockey);
        part.message = msg::TipDarkHorseJockey;
    }
}

// The dam the finder's filter compares with (the filter takes no context).
std::uint32_t siblingDam = kNoMare;
// Set together with siblingDam just before each search; the filter would otherwise compare with
// the horse of an earlier call.
std::uint32_t siblingSelf = kNoHorse;
// Leaves out the horse itself, which shares its own dam and would otherwise be found as its own
// sibling.
std::uint32_t sameDamFilter(std::uint32_t id) { return id != siblingSelf && horseDam(id) == siblingDam ? 1 : 0; }

}  // namespace

// Entries are stored in call order, while the slot number tells which of its kind is meant, so
// Horse 0 and Race 0 can stand side by side. Once the array is full, further entries are dropped.
void ForecastPart::setSlot(ForecastSlotKind kind, std::uint32_t slot, std::uint32_t id) {
    if (slotCount < slots.size()) slots[slotCount++] = ForecastSlot{kind, slot, id};
}

// Arguments have no number of their own, so the order of the add calls is the order in which the
// message receives them. One too many is dropped.
void ForecastPart::addNumber(std::uint32_t n) {
    if (argCount >= args.size()) return;
    ForecastArg& a = args[argCount++];
    a.isText = false;
    a.number = n;
}

void ForecastPart::addText(const char* text) {
    if (argCount >= args.size()) return;
    ForecastArg& a = args[argCount++];
    a.isText = true;
    // A null text becomes an empty one and still takes up its argument, so later arguments keep
    // their positions. The limit leaves the last byte of the buffer for the terminator.
    copyWholeCharacters(a.text.data(), text != nullptr ? text : "", a.text.size() - 1);
}

void ForecastPart::addEpithet(std::uint32_t horse) {
    if (argCount >= args.size()) return;
    ForecastArg& a = args[argCount++];
    a.isText = true;
    // Written straight into the argument's buffer, with its full size passed as the limit.
    horseEpithet(horse, a.text.data(), a.text.size());
}

// Either of two series is enough; the tests in this file don't tell which one it was.
bool isCrownBid(std::uint32_t horse) {
    const RaceId race = currentRaceId();
    return seriesThirdBid0(race, horse) != 0 || seriesThirdBid1(race, horse) != 0;
}

// Searches horses aged four and up with a graded win for those of the same dam, and keeps the one
// with the highest grade. Horses outside the main table, or with no known dam, have no sibling
// here.
std::uint32_t bestGradedSibling(std::uint32_t horse) {
    if (!isMainHorseId(horse) || horseDam(horse) >= kNoMare) return kNoHorse;
    // Static, so each call overwrites the last result; only the best id leaves the function.
    static std::uint16_t found[kHorseIdCount + 1];
    siblingDam = horseDam(horse);
    siblingSelf = horse;
    const std::uint32_t n = findHorses(kFindAgedFour | kFindAgedFiveUp | kFindAnyGradedWin, sameDamFilter, found);
    std::uint32_t best = kNoHorse;
    std::uint32_t bestGrade = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t grade = horseBestGrade(found[i]);
        // Strictly greater, so the first found wins a tie, and a sibling of grade 0 isn't chosen.
        if (grade > bestGrade) {
            best = found[i];
            bestGrade = grade;
        }
    }
    return best;
}

RaceId bestGradedWinRace(std::uint32_t horse) {
    RaceId best = kNoRace;
    // Starting at the open grade leaves out wins of that grade or lower; a horse with no better
    // win gives kNoRace.
    std::uint32_t bestGrade = kGradeOpen;
    if (!isMainOrAbroadHorseId(horse)) return best;
    walkCareerChain(horse, false, [&](const CareerResult& result) {
        // Skips a defeat without ending the walk, since a win may still follow in the chain.
        if (result.place != 0) return true;
        const RaceId race = raceOfKey(result.key);
        // An invalid race counts as grade 0, which can't exceed the best so far.
        const std::uint32_t grade = isValidRaceId(race) ? raceGrade(race) : 0;
        if (grade > bestGrade) {
            best = race;
            bestGrade = grade;
        }
        return true;
    });
    return best;
}

// Upper limits are inclusive: 1400 metres is band 0, 1401 is band 1, 2400 is band 3, and anything
// over 2600 is band 4.
std::uint32_t distanceAptitudeOfMetres(std::uint32_t metres) {
    if (metres <= 1400) return 0;
    if (metres <= 1800) return 1;
    if (metres <= 2200) return 2;
    if (metres <= 2600) return 3;
    return 4;
}

// The shape of the betting picks the comment. A first pick below 2.0 is a banker; otherwise the
// number of runners below 10.0 decides between the two-horse, three-horse and open-race comments.
// Odds of 25, 48, 99 and 100 make three contenders, as 100 is no longer below the limit.
ForecastChoice chooseForecastCommentOne(const TipsterPicks& picks) {
    ForecastChoice choice;
    choice.partCount = 1;
    ForecastPart& part = choice.parts[0];
    const Pick p[3] = {pickOf(picks, 0, 0), pickOf(picks, 0, 1), pickOf(picks, 0, 2)};
    // The three picks take the first slots in advance, so each of the four comment functions can
    // rely on them and adds only races.
    for (std::uint32_t i = 0; i < 3; ++i) part.setSlot(ForecastSlotKind::Horse, i, p[i].horse);
    if (winOdds(p[0].runner) < kFavouriteOdds) {
        bankerComment(part, p);
        return choice;
    }
    std::uint32_t contenders = 0;
    for (std::uint32_t i = 0; i < fieldSize(); ++i) {
        // Counted over the field, so the contenders need not be the same horses as the three
        // picks.
        if (winOdds(i) < kContenderOdds) ++contenders;
    }
    if (contenders == 2) {
        twoHorseComment(part, p);
    } else if (contenders == 3) {
        threeHorseComment(part, p);
    } else {
        // Takes every other count: none, one, or four and more.
        openRaceComment(part, p);
    }
    return choice;
}

// Builds two separate parts from the first and second picks of forecast 1; neither looks at what
// the other chose.
ForecastChoice chooseForecastCommentTwo(const TipsterPicks& picks) {
    ForecastChoice choice;
    choice.partCount = 2;
    pickOneComment(choice.parts[0], pickOf(picks, 1, 0));
    pickTwoComment(choice.parts[1], pickOf(picks, 1, 1));
    return choice;
}

ForecastChoice chooseForecastCommentThree(const TipsterPicks& picks) {
    ForecastChoice choice;
    const Pick a0 = pickOf(picks, 2, 0);
    // Agreement with the betting decides the form: if the pick is the most popular runner, a
    // second pick follows in a part of its own, otherwise the dark horse stands alone in one part.
    if (a0.runner == runnerAtPopularity(0)) {
        choice.partCount = 2;
        favouriteComment(choice.parts[0], a0);
        secondPickComment(choice.parts[1], pickOf(picks, 2, 1));
    } else {
        choice.partCount = 1;
        darkHorseComment(choice.parts[0], a0);
    }
    return choice;
}

}  // namespace qv
