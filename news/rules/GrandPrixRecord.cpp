#include "news/rules/GrandPrixRecord.h"

#include <bit>
#include <cstring>

#include "events/world/EventFlags.h"
#include "game/world/GameState.h"
#include "news/rules/LineChoosers.h"
#include "news/rules/TopicRules.h"
#include "programme/world/NationalRecords.h"
#include "programme/world/RaceData.h"
#include "programme/world/ResultHistory.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"

namespace qv {

namespace {

std::uint32_t grandPrixWinner() { return resultHorseAt(kGrandPrixKey, 0, 0); }

}  // namespace

std::uint32_t chooseGrandPrixLead() {
    if (isResultEmpty(kGrandPrixKey, 0)) return 5000;
    const std::uint32_t winner = grandPrixWinner();
    if (isPlayersHorse(winner)) setStateShort(2, static_cast<std::int32_t>(winner));
    const std::uint32_t set = bigRaceWinSet(winner, false);
    const bool classicLegs = (set & 7u) == 7u;
    if (classicLegs && (set & 0x40u) == 0) return 5107 + static_cast<std::uint32_t>(std::popcount(set & 0x780u));
    if (wonLastYear(winner, kGrandPrixKey)) return 5093;
    if (horseAge(winner) == 4 && classicLegs) return 5094;
    if (isTopEarner(winner)) return 5095;
    if ((set & 0x100u) != 0) return 5096;
    const std::uint32_t runClass = resultRunClassAt(kGrandPrixKey, 0, 0);
    return 5097 + (runClass > 3 ? 3 : runClass);
}

std::uint32_t chooseGrandPrixCareerLine() {
    const std::uint32_t lead = grandPrixCardValue(0);
    if (lead >= 5107 && lead <= 5111) return 5247 + (lead - 5107);
    const std::uint32_t winner = grandPrixWinner();
    if (wonLastYear(winner, kGrandPrixKey)) return 5252;
    const std::uint32_t wins = careerG1Wins(winner);
    return wins <= 1 ? 5253 : wins > 4 ? 5257 : 5252 + wins;
}

std::uint32_t chooseGrandPrixFutureLine() {
    const std::uint32_t winner = grandPrixWinner();
    if (horseAge(winner) == 7) return 5259;
    if (isMainHorseId(winner) && horseLayoffReason(winner) != 0) return 5258;
    return 5260;
}

void chooseGrandPrixLines() {
    setGrandPrixCardValue(1, 5240);
    setGrandPrixCardValue(2, currentYear() % 2 == 1 ? 5241 : 5242);
    const std::uint32_t winner = grandPrixWinner();
    const std::uint32_t race = raceOfKey(kGrandPrixKey);
    const std::uint32_t record = recordIndexOf(0, raceDistance(race), raceSurface(race));
    std::uint32_t line3 = 0;
    if (record != kNoRecordIndex && nationalRecordTime(record) == resultTimeAt(kGrandPrixKey, 0, 0) &&
        std::strcmp(nationalRecordHolderName(record), horseName(winner)) == 0) {
        line3 = 5243;
    } else {
        const std::uint32_t margin = resultWinnerMargin(kGrandPrixKey, 0);
        line3 = margin <= 12 ? 5244 : margin <= 18 ? 5245 : 5246;
    }
    setGrandPrixCardValue(3, line3);
    setGrandPrixCardValue(4, chooseGrandPrixCareerLine());
    setGrandPrixCardValue(5, chooseGrandPrixFutureLine());
}

void recordGrandPrixResult() {
    setGrandPrixCardValue(0, chooseGrandPrixLead());
    if (isResultEmpty(kGrandPrixKey, 0)) return;
    chooseGrandPrixLines();
    for (std::uint32_t place = 0; place < kResultPlaces; ++place) {
        const std::uint32_t horse = resultHorseAt(kGrandPrixKey, place, 0);
        if (!isValidHorseId(horse)) break;
        setGrandPrixRunnerName(place, horseName(horse));
        setGrandPrixRunnerAge(place, horseAge(horse));
        setGrandPrixRunnerSex(place, horseSex(horse));
        setGrandPrixRunnerForeign(place, isForeignBredHorse(horse) ? 1 : 0);
    }
    setGrandPrixWinnerOwner(horseOwner(grandPrixWinner()));
    setEventDone(kFlagBestFortuneShown, 0);
}

}  // namespace qv
