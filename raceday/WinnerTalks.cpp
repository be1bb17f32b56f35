#include "raceday/WinnerTalks.h"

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

void sayInWinnerTalk(std::uint32_t number) { sayMessage(number, 1); }

// One time in five the speaker remarks on the trip; by the horse's range: longer, within,
// shorter. It counts as said whatever the fit. The jockey names the race (race slot 0).
bool sayDistanceAside(std::uint32_t race, std::uint32_t horse, std::uint32_t first, bool nameRace) {
    if (randomBelow(5) != 0) return false;
    if (nameRace) setMessageRace(race, 0);
    const std::uint32_t fit = raceDistanceFit(race, horse);
    if (fit <= 2) sayInWinnerTalk(first + fit);
    return true;
}

bool sayJockeyDistanceAside(std::uint32_t race, std::uint32_t horse) { return sayDistanceAside(race, horse, 20001, true); }
bool sayTrainerDistanceAside(std::uint32_t race, std::uint32_t horse) { return sayDistanceAside(race, horse, 22031, false); }

bool sayGoingTalk() {
    const std::uint32_t going = resultRaceGoing();
    if (going == 3)
        sayInWinnerTalk(22019);
    else if (going == 2)
        sayInWinnerTalk(22023);
    else if (lastRaceResult().isResultOnDirt())
        sayInWinnerTalk(22027);
    else return false;
    return true;
}

// The run of wins: unbeaten from 4 starts, or a streak of 2 or more.
void sayRunOfWins(std::uint32_t horse, std::uint32_t unbeaten, std::uint32_t streakMessage) {
    std::uint32_t streak = 0, starts = 0;
    runOfWinsWithToday(horse, &streak, &starts);
    if (starts >= 4 && streak == starts) sayMessageNumber(unbeaten, streak, 1);
    else if (streak >= 2) sayMessageNumber(streakMessage, streak, 1);
}

// The editions of the race the horse won in the years before, in a row.
std::uint32_t previousEditions(RaceKey key, std::uint32_t horse) { return previousYearWins(key, horse, true); }

}  // namespace

std::uint32_t sayWinnerJockeyTalk(std::uint32_t race, std::uint32_t horse, std::uint32_t jockey) {
    std::uint32_t said = 0;
    auto line = [&](std::uint32_t n) {
        sayInWinnerTalk(n);
        said = 1;
    };
    if (isFirstG1ForHorse(race, horse)) line(19000);
    else if (isFirstGradedForHorse(race, horse)) line(19001);
    if (isJockeysFirstWin(jockey)) line(19002);
    if (isJockeysFirstG1(race, jockey)) line(19003);
    if (const std::uint32_t m = jockeyWinMilestone(jockey); m > 0) {
        setMessageNumber(m * 100, 0);
        line(19004);
    }
    if (seriesThirdBid0(race, horse) != 0) line(sameJockeyTripleCrown(race, jockey) ? 19005 : 19006);
    else if (seriesThirdBid1(race, horse) != 0) line(sameJockeyFilliesCrown(race, jockey) ? 19007 : 19008);
    if (doubleBid1200(race, horse) != 0) line(19009);
    return said;
}

void sayWinnerJockeyRaceTalk(std::uint32_t race, std::uint32_t horse, std::uint32_t jockey, std::uint32_t trainer,
                             std::uint32_t runner) {
    const bool first = isFirstWinWithHomeJockey(horse, jockey, trainer);
    sayInWinnerTalk(19010);
    sayInWinnerTalk(first ? 19012 : 19013);
    if ((raceHorseFlag(runner) & kWinnerTalkBadStartBit) != 0) {
        sayInWinnerTalk(19014);
    } else if (first) {
        sayInWinnerTalk(19015);
    } else if (const std::uint32_t i = raceTalkIndex(race); i == kNoRaceTalk) {
        if (isG1Winner(horse))
            sayInWinnerTalk(20000);
        else if (!sayJockeyDistanceAside(race, horse))
            sayInWinnerTalk(20005);
    } else if (!sayJockeyDistanceAside(race, horse)) {
        sayInWinnerTalk(jockeyRaceTalkMessage(i));
    }
}

void sayWinCountTalk(std::uint32_t horse) { sayRunOfWins(horse, 21014, 21018); }

void sayWinnerTrainerTalk(std::uint32_t race, std::uint32_t horse, std::uint32_t jockey) {
    sayInWinnerTalk(raceGradeAtLeast(race, 9) ? 22000 : 22004);
    bool special = false;
    auto line = [&](std::uint32_t n) {
        sayInWinnerTalk(n);
        special = true;
    };
    if (isJockeysFirstWin(jockey)) line(22008);
    if (isJockeysFirstG1(race, jockey)) line(22009);
    if (isFirstG1ForHorse(race, horse)) line(22010);
    else if (isFirstGradedForHorse(race, horse)) line(22011);
    if (seriesThirdBid0(race, horse) != 0) line(22012);
    else if (seriesThirdBid1(race, horse) != 0) line(22013);
    if (doubleBid1200(race, horse) != 0) line(22014);
    const LastRaceResult& result = lastRaceResult();
    if (result.resultNationalRecord() != 0) {
        sayMessageNumber(22015, resultRaceDistance(), 1);
        special = true;
    } else if (result.resultCourseRecord() != 0) {
        sayMessageTextNumber(22016, resultTrackName(), resultRaceDistance(), 1);
        special = true;
    }
    if (!special) sayInWinnerTalk(22017);

    const std::uint32_t i = raceTalkIndex(race);
    const std::uint32_t r = randomBelow(4);
    if (i == kNoRaceTalk) {
        if (isG1Winner(horse)) {
            sayInWinnerTalk(22018);
        } else {
            const bool going = r != 0 && sayGoingTalk();
            if (!going && !sayTrainerDistanceAside(race, horse)) sayInWinnerTalk(22034);
        }
    } else {
        const bool going = r == 0 && sayGoingTalk();
        if (!going && !sayTrainerDistanceAside(race, horse)) sayInWinnerTalk(trainerRaceTalkMessage(i));
    }
    sayRunOfWins(horse, 22065, 22069);
}

void offerJockeyChange(std::uint32_t race, std::uint32_t horse, std::uint32_t jockey, std::uint32_t trainer) {
    if (isExtraJockeyId(jockey)) return;
    const bool e = isFirstWinWithHomeJockey(horse, jockey, trainer);
    const bool f = suitsBetterThanRegular(race, horse, jockey);
    const bool g = isHomeJockeyChoice(horse, jockey, trainer);
    const std::uint32_t regular = horseJockey(horse);
    if (jockey == regular || (!e && !f && !g)) {
        sayInWinnerTalk(isG1Race(race) ? 22080 : 22081);
        return;
    }
    if (e || g) sayInWinnerTalk(22073);
    if (f) {
        sayInWinnerTalk(22072);
        if (jockeyRegion(jockey) != trainerRegion(trainer)) sayInWinnerTalk(22074);
    }
    if (isValidJockeyId(regular)) setMessageJockey(regular, 1);
    if (askMessage(22075) != 0) {
        sayInWinnerTalk(22077);
        setHorseJockey(horse, jockey);
    } else {
        sayInWinnerTalk(isValidJockeyId(regular) ? 22078 : 22079);
    }
}

void sayAbroadWinSecretaryTalk(std::uint32_t race) { sayInWinnerTalk(isG1Race(race) ? 23000 : 23001); }

std::uint32_t sayAbroadWinJockeyRaceTalk(std::uint32_t race, std::uint32_t horse) {
    const std::uint32_t i = abroadRaceIndex(race);
    if (i == kNoAbroadRaceTalk) return 0;
    sayInWinnerTalk(abroadJockeyRaceMessage(i, horse));
    return 1;
}

void sayAbroadWinJockeyTalk(std::uint32_t race, RaceKey key, std::uint32_t horse, std::uint32_t abroad) {
    sayInWinnerTalk(23011);
    sayInWinnerTalk(23012);
    if (abroad != 0)
        sayInWinnerTalk(isG1Race(race) ? 23070 : 23073);
    else
        sayInWinnerTalk(23087);
    if (!isG1Race(race)) return;
    const std::uint32_t n = previousEditions(key, horse);
    if (n > 0) sayMessageNumber(abroad != 0 ? 23019 : 23022, n + 1, 1);
}

std::uint32_t sayAbroadWinTrainerRaceTalk(std::uint32_t race, std::uint32_t horse) {
    const std::uint32_t i = abroadRaceIndex(race);
    if (i == kNoAbroadRaceTalk) return 0;
    sayInWinnerTalk(abroadTrainerRaceMessage(i, horse));
    return 1;
}

void sayAbroadWinTrainerTalk(std::uint32_t, RaceKey key, std::uint32_t horse, std::uint32_t abroad) {
    sayInWinnerTalk(23088);
    if (abroad != 0) {
        if (isJapanRecordAbroad()) sayInWinnerTalk(23089);
        if (randomBelow(10) == 0) {
            sayInWinnerTalk(23090);
            sayInWinnerTalk(23091);
        } else {
            sayInWinnerTalk(23092);
        }
    } else {
        sayInWinnerTalk(23093);
    }
    const std::uint32_t n = previousEditions(key, horse);
    if (n > 0) sayMessageNumber(abroad != 0 ? 23094 : 23096, n + 1, 1);
}

void runWinnerEvents() {
    for (const std::uint32_t event : kWinnerEvents) tryEvent(kWinnerEventRow, event);
}

}  // namespace qv
