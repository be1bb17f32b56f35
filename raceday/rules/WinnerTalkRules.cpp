#include "raceday/rules/WinnerTalkRules.h"

#include <array>
#include <span>

#include "MessageIds.h"
#include "RaceKeys.h"
#include "programme/world/NationalRecords.h"
#include "programme/world/NextRacePlanning.h"
#include "programme/world/RaceData.h"
#include "programme/world/RecordTimes.h"
#include "programme/world/ResultHistory.h"
#include "race/rules/LastRaceResult.h"
#include "raceday/rules/AfterRaceQueries.h"
#include "raceday/rules/ResultBook.h"
#include "raceday/rules/WinTests.h"
#include "world/CareerChain.h"
#include "world/HorseId.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/Jockeys.h"
#include "world/Trainers.h"

namespace qv {

namespace {

// Races with their own win talk at home, by index: the first twenty one each, then the groups.
constexpr std::uint16_t kSingleTalkRaces[] = {637, 761, 774, 822, 858, 876, 890, 905, 919, 1000,
                                              1184, 1200, 1224, 1242, 1263, 1280, 1310, 1325, 1341, 1357};
constexpr std::uint16_t kGroup20[] = {1098};
constexpr std::uint16_t kGroup21[] = {619, 701, 1143, 720, 733, 748, 1147, 846, 1193, 683, 886, 1301, 911, 938};
constexpr std::uint16_t kGroup22[] = {538, 542};
constexpr std::uint16_t kGroup23[] = {1104, 1209, 1293};
constexpr std::uint16_t kGroup24[] = {1109, 717, 1103, 1166, 680, 808, 703, 1113, 794, 674, 1126, 712, 727, 836, 845};
constexpr std::uint16_t kGroup25[] = {1176, 1228};
constexpr std::uint16_t kGroup26[] = {1344};
constexpr std::uint16_t kGroup27[] = {1331};
constexpr std::array<std::span<const std::uint16_t>, 8> kTalkGroups = {
    kGroup20, kGroup21, kGroup22, kGroup23, kGroup24, kGroup25, kGroup26, kGroup27};

// A race abroad or at a local track with its own talk; the override applies to a 4-year-old
// that won the listed keys this year.
struct AbroadTalk {
    std::uint16_t race;
    MessageNumber jockey, trainer;
    RaceKey keys[2];
    MessageNumber overrideJockey, overrideTrainer;
};
constexpr AbroadTalk kAbroadTalks[] = {
    {175,
     msg::AwayJockeyWinDubaiWorldCup,
     msg::AwayTrainerWinDubaiWorldCup,
     {kNoRaceKey, kNoRaceKey},
     kNoMessage,
     kNoMessage},
    {84,
     msg::AwayJockeyWin2000Guineas,
     msg::AwayTrainerWin2000Guineas,
     {kNoRaceKey, kNoRaceKey},
     kNoMessage,
     kNoMessage},
    {280,
     msg::AwayJockeyWinKentuckyDerby,
     msg::AwayTrainerWinKentuckyDerby,
     {kNoRaceKey, kNoRaceKey},
     kNoMessage,
     kNoMessage},
    {296,
     msg::AwayJockeyWinPreakness,
     msg::AwayTrainerWinPreakness,
     {race_key::KentuckyDerby, kNoRaceKey},
     msg::AwayJockeyWinPreaknessSecondCrown,
     msg::AwayTrainerWinPreaknessSecondCrown},
    {314,
     msg::AwayJockeyWinBelmont,
     msg::AwayTrainerWinBelmont,
     {race_key::KentuckyDerby, race_key::Preakness},
     msg::AwayJockeyWinBelmontTripleCrown,
     msg::AwayTrainerWinBelmontTripleCrown},
    {105,
     msg::AwayJockeyWinEpsomDerby,
     msg::AwayTrainerWinEpsomDerby,
     {kNoRaceKey, kNoRaceKey},
     kNoMessage,
     kNoMessage},
    {131,
     msg::AwayJockeyWinKingGeorge,
     msg::AwayTrainerWinKingGeorge,
     {race_key::EpsomDerby, kNoRaceKey},
     msg::AwayJockeyWinKingGeorgeSecondCrown,
     msg::AwayTrainerWinKingGeorgeSecondCrown},
    {51,
     msg::AwayJockeyWinMoulinDeLongchamp,
     msg::AwayTrainerWinMoulinDeLongchamp,
     {kNoRaceKey, kNoRaceKey},
     kNoMessage,
     kNoMessage},
    {61,
     msg::AwayJockeyWinArc,
     msg::AwayTrainerWinArc,
     {race_key::EpsomDerby, race_key::KingGeorge},
     msg::AwayJockeyWinArcTripleCrown,
     msg::AwayTrainerWinArcTripleCrown},
    {435,
     msg::AwayJockeyWinBreedersCupSprint,
     msg::AwayTrainerWinBreedersCupSprint,
     {kNoRaceKey, kNoRaceKey},
     kNoMessage,
     kNoMessage},
    {437,
     msg::AwayJockeyWinBreedersCupDistaff,
     msg::AwayTrainerWinBreedersCupDistaff,
     {kNoRaceKey, kNoRaceKey},
     kNoMessage,
     kNoMessage},
    {436,
     msg::AwayJockeyWinBreedersCupMile,
     msg::AwayTrainerWinBreedersCupMile,
     {kNoRaceKey, kNoRaceKey},
     kNoMessage,
     kNoMessage},
    {434,
     msg::AwayJockeyWinBreedersCupTurf,
     msg::AwayTrainerWinBreedersCupTurf,
     {kNoRaceKey, kNoRaceKey},
     kNoMessage,
     kNoMessage},
    {433,
     msg::AwayJockeyWinBreedersCupClassic,
     msg::AwayTrainerWinBreedersCupClassic,
     {kNoRaceKey, kNoRaceKey},
     kNoMessage,
     kNoMessage},
    {1489, msg::AwayJockeyWinTeioSho, msg::AwayTrainerWinTeioSho, {kNoRaceKey, kNoRaceKey}, kNoMessage, kNoMessage},
    {1479,
     msg::AwayJockeyWinKawasakiKinen,
     msg::AwayTrainerWinKawasakiKinen,
     {kNoRaceKey, kNoRaceKey},
     kNoMessage,
     kNoMessage},
    {1496,
     msg::AwayJockeyWinTwinkleLadies,
     msg::AwayTrainerWinTwinkleLadies,
     {kNoRaceKey, kNoRaceKey},
     kNoMessage,
     kNoMessage},
    {1498, msg::AwayJockeyWinTokyoHai, msg::AwayTrainerWinTokyoHai, {kNoRaceKey, kNoRaceKey}, kNoMessage, kNoMessage},
    {1500, msg::AwayJockeyWinNambuHai, msg::AwayTrainerWinNambuHai, {kNoRaceKey, kNoRaceKey}, kNoMessage, kNoMessage},
    {1504,
     msg::AwayJockeyWinSuperDirtDerby,
     msg::AwayTrainerWinSuperDirtDerby,
     {race_key::UnicornStakes, kNoRaceKey},
     msg::AwayJockeyWinSuperDirtDerbySecondCrown,
     msg::AwayTrainerWinSuperDirtDerbySecondCrown},
    {1502,
     msg::AwayJockeyWinDerbyGrandPrix,
     msg::AwayTrainerWinDerbyGrandPrix,
     {race_key::UnicornStakes, race_key::SuperDirtDerby},
     msg::AwayJockeyWinDerbyGrandPrixTripleCrown,
     msg::AwayTrainerWinDerbyGrandPrixTripleCrown},
    {1508,
     msg::AwayJockeyWinTokyoDaishoten,
     msg::AwayTrainerWinTokyoDaishoten,
     {kNoRaceKey, kNoRaceKey},
     kNoMessage,
     kNoMessage},
};

bool overrideApplies(const AbroadTalk& talk, std::uint32_t horse) {
    if (talk.overrideJockey == kNoMessage || horseAge(horse) != 4) return false;
    for (const RaceKey key : talk.keys) {
        if (key != kNoRaceKey && !wonRace(horse, key, 0)) return false;
    }
    return true;
}

bool sameJockeyThrough(std::uint32_t race, std::uint32_t jockey, std::uint32_t crownRace, std::uint32_t series) {
    if (race != crownRace) return false;
    for (std::uint32_t i = 0; i < 2; ++i) {
        if (resultJockeyAt(kTitleSeries[series][i], 0, 0) != jockey) return false;
    }
    return true;
}

}  // namespace

bool hasNeverWon(std::uint32_t horse) {
    if (!isMainOrAbroadHorseId(horse)) return false;
    bool won = false;
    walkCareerChain(horse, false, [&](const CareerResult& r) {
        won = r.place == 0;
        return !won;
    });
    return !won;
}

bool isFirstWinWithHomeJockey(std::uint32_t horse, std::uint32_t jockey, std::uint32_t trainer) {
    return jockeyRegion(jockey) == trainerRegion(trainer) && hasNeverWon(horse);
}

bool isFirstG1ForHorse(std::uint32_t race, std::uint32_t horse) { return isG1Race(race) && !isG1Winner(horse); }

bool isFirstGradedForHorse(std::uint32_t race, std::uint32_t horse) {
    return !isG1Race(race) && (isG2Race(race) || isG3Race(race)) && !isGradedWinner(horse);
}

bool isJockeysFirstWin(std::uint32_t jockey) { return isMainJockeyId(jockey) && jockeyCareerWins(jockey) == 0; }

bool isJockeysFirstG1(std::uint32_t race, std::uint32_t jockey) {
    return isG1Race(race) && isMainJockeyId(jockey) && jockeyCareerG1Wins(jockey) == 0;
}

std::uint32_t jockeyWinMilestone(std::uint32_t jockey) {
    if (!isMainJockeyId(jockey)) return 0;
    const std::uint32_t wins = jockeyCareerWins(jockey);
    return wins % 100 == 99 ? (wins + 1) / 100 : 0;
}

bool sameJockeyTripleCrown(std::uint32_t race, std::uint32_t jockey) { return sameJockeyThrough(race, jockey, 1224, 0); }
bool sameJockeyFilliesCrown(std::uint32_t race, std::uint32_t jockey) { return sameJockeyThrough(race, jockey, 1184, 1); }

void runOfWinsWithToday(std::uint32_t horse, std::uint32_t* streak, std::uint32_t* starts) {
    careerRunCounts(horse, streak, starts);
    ++*streak;
    ++*starts;
}

bool rodeLastTwoRaces(std::uint32_t horse, std::uint32_t jockey) {
    std::uint32_t ridden = 0;
    walkCareerChain(horse, false, [&](const CareerResult& r) {
        if (resultJockeyAt(r.key, r.place, r.yearsAgo) != jockey) return false;
        return ++ridden < 2;
    });
    return ridden >= 2;
}

bool isHomeJockeyChoice(std::uint32_t horse, std::uint32_t jockey, std::uint32_t trainer) {
    if (jockeyRegion(jockey) != trainerRegion(trainer)) return false;
    return !isValidJockeyId(horseJockey(horse)) || rodeLastTwoRaces(horse, jockey);
}

bool suitsBetterThanRegular(std::uint32_t race, std::uint32_t horse, std::uint32_t jockey) {
    const std::uint32_t regular = horseJockey(horse);
    if (!raceGradeAtLeast(race, 8) || !isValidJockeyId(regular) || regular == jockey) return false;
    return jockeyStyleMarkForHorse(jockey, horse) >= jockeyStyleMarkForHorse(regular, horse);
}

std::uint32_t raceDistanceFit(std::uint32_t race, std::uint32_t horse) {
    const std::uint32_t ideal = horseIdealDistance(horse);
    const std::uint32_t distance = raceDistance(race);
    if (fitsDistanceHome(ideal, distance)) return 1;
    return distance < ideal ? 2 : 0;
}

std::uint32_t raceTalkIndex(std::uint32_t race) {
    if (!raceGradeAtLeast(race, 7)) return kNoRaceTalk;
    for (std::uint32_t i = 0; i < std::size(kSingleTalkRaces); ++i) {
        if (kSingleTalkRaces[i] == race) return i;
    }
    for (std::uint32_t g = 0; g < kTalkGroups.size(); ++g) {
        for (const std::uint16_t r : kTalkGroups[g]) {
            if (r == race) return 20 + g;
        }
    }
    return kNoRaceTalk;
}

MessageNumber jockeyRaceTalkMessage(std::uint32_t index) {
    if (index < 8) return msg::JockeyRaceWinTalks + index;
    if (index < 20) return msg::JockeyRaceWinTalksFromNinth + (index - 8);
    return msg::JockeyGroupRaceWinTalks + (index - 20);
}

MessageNumber trainerRaceTalkMessage(std::uint32_t index) {
    return index < 20 ? msg::TrainerRaceWinTalks + index : msg::TrainerGroupRaceWinTalks + (index - 20);
}

std::uint32_t abroadRaceIndex(std::uint32_t race) {
    for (std::uint32_t i = 0; i < std::size(kAbroadTalks); ++i) {
        if (kAbroadTalks[i].race == race) return i;
    }
    return kNoAbroadRaceTalk;
}

MessageNumber abroadJockeyRaceMessage(std::uint32_t index, std::uint32_t horse) {
    if (index >= std::size(kAbroadTalks)) return kNoMessage;
    const AbroadTalk& t = kAbroadTalks[index];
    return overrideApplies(t, horse) ? t.overrideJockey : t.jockey;
}

MessageNumber abroadTrainerRaceMessage(std::uint32_t index, std::uint32_t horse) {
    if (index >= std::size(kAbroadTalks)) return kNoMessage;
    const AbroadTalk& t = kAbroadTalks[index];
    return overrideApplies(t, horse) ? t.overrideTrainer : t.trainer;
}

bool isJapanRecordAbroad() {
    if (resultRaceIsOverseas() == 0) return false;
    const std::uint32_t surface = lastRaceResult().resultSurface();
    const std::uint32_t ref = recordTime(0, surface, resultRaceDistanceIndex(), nullptr);
    if (ref == 0xFFFF) return false;
    const std::uint32_t distance = resultRaceDistance();
    if (!isRecordDistance(distance, surface)) return false;
    const std::uint32_t w = lastRaceResult().resultTimeAtPlace(0);
    return w < ref || isJapanRecordTime(distance, surface, w - ref);
}

}  // namespace qv
