/*
 * Decides what a winning jockey or trainer can talk about after a race: firsts, milestones,
 * crowns, the choice of rider, the distance and the race itself. The tests for firsts, milestones
 * and runs of wins expect records that do not yet include today's win, so they have to be asked
 * before it is booked. Talks about the race take two steps: raceTalkIndex or abroadRaceIndex turns
 * the race into an index, and a message function turns that index into a message number.
 * isJapanRecordAbroad works from the last race's result instead.
 */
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
constexpr RaceId kSingleTalkRaces[] = {
    race_id::WinterDirt,      race_id::FilliesFirstLeg, race_id::ColtsFirstLeg,    race_id::SpringShield,
    race_id::ClassicMile,     race_id::SpringSprint,    race_id::FilliesSecondLeg, race_id::ColtsSecondLeg,
    race_id::SpringMile,      race_id::JulyGrandPrix,   race_id::FilliesFinalLeg,  race_id::AutumnShield,
    race_id::ColtsFinalLeg,   race_id::MaresAutumn,     race_id::AutumnMile,       race_id::InternationalCup,
    race_id::JuvenileFillies, race_id::JuvenileColts,   race_id::WinterSprint,     race_id::DecemberGrandPrix};
// The number in a group's name is the talk index its races get. A race can be added to a list
// freely, but a new group also needs a message at the matching offset for both jockey and trainer.
constexpr RaceId kGroup20[] = {race_id::AllComers};
constexpr RaceId kGroup21[] = {race_id::TokyoShimbunHai, race_id::NakayamaFilliesStakes, race_id::MainichiOkan,
                               race_id::MilersCup,       race_id::SankeiOsakaHai,        race_id::RokkoStakes,
                               race_id::KyotoDaishoten,  race_id::KeioHaiSpringCup,      race_id::SwanStakes,
                               race_id::NakayamaKinen,   race_id::KeyakiStakes,          race_id::StayersStakes,
                               race_id::EpsomCup,        race_id::HanshinInternational};
constexpr RaceId kGroup22[] = {race_id::NakayamaKimpai, race_id::KyotoKimpai};
constexpr RaceId kGroup23[] = {race_id::PortIslandStakes, race_id::NegishiStakes, race_id::AndromedaStakes};
constexpr RaceId kGroup24[] = {race_id::StLiteKinen,     race_id::SpringStakes,    race_id::KobeShimbunHai,
                               race_id::KyotoShimbunHai, race_id::KyodoTsushinHai, race_id::SankeiSportsFillies,
                               race_id::HochiHaiFillies, race_id::RoseStakes,      race_id::NewZealandTrophy,
                               race_id::KisaragiSho,     race_id::QueenStakes,     race_id::MainichiHai,
                               race_id::ArlingtonCup,    race_id::SweetPeaStakes,  race_id::PrincipalStakes};
constexpr RaceId kGroup25[] = {race_id::DailyHaiJuvenile, race_id::KeioHaiJuvenile};
constexpr RaceId kGroup26[] = {race_id::NaruoKinen};
constexpr RaceId kGroup27[] = {race_id::GalaxyStakes};
// The position here fixes the index, which is 20 plus it, so reordering would pair races with
// another group's message.
constexpr std::array<std::span<const RaceId>, 8> kTalkGroups = {kGroup20, kGroup21, kGroup22, kGroup23,
                                                                kGroup24, kGroup25, kGroup26, kGroup27};

// A race abroad or at a local track with its own talk; the override applies to a 4-year-old
// that won the listed keys this year.
struct AbroadTalk {
    RaceId race;
    MessageNumber jockey, trainer;
    // Races to be won earlier in the same year; a slot holding kNoRaceKey is skipped.
    RaceKey keys[2];
    // overrideJockey also acts as the switch for the pair, so set both or leave both at
    // kNoMessage.
    MessageNumber overrideJockey, overrideTrainer;
};
// A row's position is the index handed to the message functions. In the rows with overrides the
// keys repeat the earlier races of kTitleSeries 2, 3 and 4, so a change to one of those series has
// to be made here as well.
constexpr AbroadTalk kAbroadTalks[] = {
    {race_id::OverseasCup,
     msg::AwayJockeyWinDubaiWorldCup,
     msg::AwayTrainerWinDubaiWorldCup,
     {kNoRaceKey, kNoRaceKey},
     kNoMessage,
     kNoMessage},
    {race_id::TwoThousandGuineas,
     msg::AwayJockeyWin2000Guineas,
     msg::AwayTrainerWin2000Guineas,
     {kNoRaceKey, kNoRaceKey},
     kNoMessage,
     kNoMessage},
    {race_id::KentuckyDerby,
     msg::AwayJockeyWinKentuckyDerby,
     msg::AwayTrainerWinKentuckyDerby,
     {kNoRaceKey, kNoRaceKey},
     kNoMessage,
     kNoMessage},
    {race_id::Preakness,
     msg::AwayJockeyWinPreakness,
     msg::AwayTrainerWinPreakness,
     {race_key::KentuckyDerby, kNoRaceKey},
     msg::AwayJockeyWinPreaknessSecondCrown,
     msg::AwayTrainerWinPreaknessSecondCrown},
    {race_id::Belmont,
     msg::AwayJockeyWinBelmont,
     msg::AwayTrainerWinBelmont,
     {race_key::KentuckyDerby, race_key::Preakness},
     msg::AwayJockeyWinBelmontTripleCrown,
     msg::AwayTrainerWinBelmontTripleCrown},
    {race_id::EpsomDerby,
     msg::AwayJockeyWinEpsomDerby,
     msg::AwayTrainerWinEpsomDerby,
     {kNoRaceKey, kNoRaceKey},
     kNoMessage,
     kNoMessage},
    {race_id::KingGeorge,
     msg::AwayJockeyWinKingGeorge,
     msg::AwayTrainerWinKingGeorge,
     {race_key::EpsomDerby, kNoRaceKey},
     msg::AwayJockeyWinKingGeorgeSecondCrown,
     msg::AwayTrainerWinKingGeorgeSecondCrown},
    {race_id::MoulinDeLongchamp,
     msg::AwayJockeyWinMoulinDeLongchamp,
     msg::AwayTrainerWinMoulinDeLongchamp,
     {kNoRaceKey, kNoRaceKey},
     kNoMessage,
     kNoMessage},
    {race_id::Arc,
     msg::AwayJockeyWinArc,
     msg::AwayTrainerWinArc,
     {race_key::EpsomDerby, race_key::KingGeorge},
     msg::AwayJockeyWinArcTripleCrown,
     msg::AwayTrainerWinArcTripleCrown},
    {race_id::BreedersCupSprint,
     msg::AwayJockeyWinBreedersCupSprint,
     msg::AwayTrainerWinBreedersCupSprint,
     {kNoRaceKey, kNoRaceKey},
     kNoMessage,
     kNoMessage},
    {race_id::BreedersCupDistaff,
     msg::AwayJockeyWinBreedersCupDistaff,
     msg::AwayTrainerWinBreedersCupDistaff,
     {kNoRaceKey, kNoRaceKey},
     kNoMessage,
     kNoMessage},
    {race_id::BreedersCupMile,
     msg::AwayJockeyWinBreedersCupMile,
     msg::AwayTrainerWinBreedersCupMile,
     {kNoRaceKey, kNoRaceKey},
     kNoMessage,
     kNoMessage},
    {race_id::BreedersCupTurf,
     msg::AwayJockeyWinBreedersCupTurf,
     msg::AwayTrainerWinBreedersCupTurf,
     {kNoRaceKey, kNoRaceKey},
     kNoMessage,
     kNoMessage},
    {race_id::BreedersCupClassic,
     msg::AwayJockeyWinBreedersCupClassic,
     msg::AwayTrainerWinBreedersCupClassic,
     {kNoRaceKey, kNoRaceKey},
     kNoMessage,
     kNoMessage},
    {race_id::TeioSho,
     msg::AwayJockeyWinTeioSho,
     msg::AwayTrainerWinTeioSho,
     {kNoRaceKey, kNoRaceKey},
     kNoMessage,
     kNoMessage},
    {race_id::KawasakiKinen,
     msg::AwayJockeyWinKawasakiKinen,
     msg::AwayTrainerWinKawasakiKinen,
     {kNoRaceKey, kNoRaceKey},
     kNoMessage,
     kNoMessage},
    {race_id::TwinkleLadySho,
     msg::AwayJockeyWinTwinkleLadies,
     msg::AwayTrainerWinTwinkleLadies,
     {kNoRaceKey, kNoRaceKey},
     kNoMessage,
     kNoMessage},
    {race_id::TokyoHai,
     msg::AwayJockeyWinTokyoHai,
     msg::AwayTrainerWinTokyoHai,
     {kNoRaceKey, kNoRaceKey},
     kNoMessage,
     kNoMessage},
    {race_id::NambuHai,
     msg::AwayJockeyWinNambuHai,
     msg::AwayTrainerWinNambuHai,
     {kNoRaceKey, kNoRaceKey},
     kNoMessage,
     kNoMessage},
    {race_id::SuperDirtDerby,
     msg::AwayJockeyWinSuperDirtDerby,
     msg::AwayTrainerWinSuperDirtDerby,
     {race_key::UnicornStakes, kNoRaceKey},
     msg::AwayJockeyWinSuperDirtDerbySecondCrown,
     msg::AwayTrainerWinSuperDirtDerbySecondCrown},
    {race_id::DerbyGrandPrix,
     msg::AwayJockeyWinDerbyGrandPrix,
     msg::AwayTrainerWinDerbyGrandPrix,
     {race_key::UnicornStakes, race_key::SuperDirtDerby},
     msg::AwayJockeyWinDerbyGrandPrixTripleCrown,
     msg::AwayTrainerWinDerbyGrandPrixTripleCrown},
    {race_id::TokyoDaishoten,
     msg::AwayJockeyWinTokyoDaishoten,
     msg::AwayTrainerWinTokyoDaishoten,
     {kNoRaceKey, kNoRaceKey},
     kNoMessage,
     kNoMessage},
};

bool overrideApplies(const AbroadTalk& talk, std::uint32_t horse) {
    // Rows without an override must stop here: their keys are both kNoRaceKey, so the loop below
    // would find nothing to refuse and let them pass.
    if (talk.overrideJockey == kNoMessage || horseAge(horse) != 4) return false;
    for (const RaceKey key : talk.keys) {
        if (key != kNoRaceKey && !wonRace(horse, key, 0)) return false;
    }
    return true;
}

// Compares riders only: the jockey must have ridden the winners of the first two races of the
// series this year. Whether one horse won both is not asked, and the race in hand is taken as won
// without a lookup.
bool sameJockeyThrough(RaceId race, std::uint32_t jockey, RaceId crownRace, std::uint32_t series) {
    if (race != crownRace) return false;
    for (std::uint32_t i = 0; i < 2; ++i) {
        if (resultJockeyAt(kTitleSeries[series][i], 0, 0) != jockey) return false;
    }
    return true;
}

}  // namespace

bool hasNeverWon(std::uint32_t horse) {
    // A horse outside the main and abroad tables gets false, as there is no chain to judge it by.
    if (!isMainOrAbroadHorseId(horse)) return false;
    bool won = false;
    // Returning false ends the walk at the first win found. With no starts won stays false, so a
    // winner on debut counts as never having won before.
    walkCareerChain(horse, false, [&](const CareerResult& r) {
        won = r.place == 0;
        return !won;
    });
    return !won;
}

// The region test comes first and spares the walk through the career when jockey and trainer are
// from different regions.
bool isFirstWinWithHomeJockey(std::uint32_t horse, std::uint32_t jockey, std::uint32_t trainer) {
    return jockeyRegion(jockey) == trainerRegion(trainer) && hasNeverWon(horse);
}

bool isFirstG1ForHorse(RaceId race, std::uint32_t horse) { return isG1Race(race) && !isG1Winner(horse); }

// A G1 race is left to isFirstG1ForHorse, so the two are never true together, even when a G1 is
// also the horse's first graded win.
bool isFirstGradedForHorse(RaceId race, std::uint32_t horse) {
    return !isG1Race(race) && (isG2Race(race) || isG3Race(race)) && !isGradedWinner(horse);
}

// A count of 0 makes today's win the first, which holds only while that win is not yet counted.
bool isJockeysFirstWin(std::uint32_t jockey) { return isMainJockeyId(jockey) && jockeyCareerWins(jockey) == 0; }

bool isJockeysFirstG1(RaceId race, std::uint32_t jockey) {
    return isG1Race(race) && isMainJockeyId(jockey) && jockeyCareerG1Wins(jockey) == 0;
}

// Gives the hundred that today's win completes, or 0: 99 earlier wins give 1, 299 give 3, and 300
// give 0.
std::uint32_t jockeyWinMilestone(std::uint32_t jockey) {
    if (!isMainJockeyId(jockey)) return 0;
    const std::uint32_t wins = jockeyCareerWins(jockey);
    return wins % 100 == 99 ? (wins + 1) / 100 : 0;
}

bool sameJockeyTripleCrown(RaceId race, std::uint32_t jockey) {
    return sameJockeyThrough(race, jockey, race_id::ColtsFinalLeg, 0);
}
bool sameJockeyFilliesCrown(RaceId race, std::uint32_t jockey) {
    return sameJockeyThrough(race, jockey, race_id::FilliesFinalLeg, 1);
}

// Adds today's win to what the chain holds: a streak of 2 over 5 starts becomes 3 and 6. Both
// pointers must be set, although careerRunCounts itself accepts null.
void runOfWinsWithToday(std::uint32_t horse, std::uint32_t* streak, std::uint32_t* starts) {
    careerRunCounts(horse, streak, starts);
    ++*streak;
    ++*starts;
}

bool rodeLastTwoRaces(std::uint32_t horse, std::uint32_t jockey) {
    std::uint32_t ridden = 0;
    walkCareerChain(horse, false, [&](const CareerResult& r) {
        // The chain entry's race, place and year lead to its rider. Another rider ends the walk,
        // and so does the second match, so older races do not matter. A horse with a single start
        // can never reach two.
        if (resultJockeyAt(r.key, r.place, r.yearsAgo) != jockey) return false;
        return ++ridden < 2;
    });
    return ridden >= 2;
}

bool isHomeJockeyChoice(std::uint32_t horse, std::uint32_t jockey, std::uint32_t trainer) {
    if (jockeyRegion(jockey) != trainerRegion(trainer)) return false;
    // A horse without a regular jockey passes at once; otherwise this jockey must have ridden its
    // two latest races.
    return !isValidJockeyId(horseJockey(horse)) || rodeLastTwoRaces(horse, jockey);
}

bool suitsBetterThanRegular(RaceId race, std::uint32_t horse, std::uint32_t jockey) {
    const std::uint32_t regular = horseJockey(horse);
    if (!raceGradeAtLeast(race, 8) || !isValidJockeyId(regular) || regular == jockey) return false;
    // An equal mark is enough. That is why the regular jockey is ruled out above: he would tie
    // with himself.
    return jockeyStyleMarkForHorse(jockey, horse) >= jockeyStyleMarkForHorse(regular, horse);
}

std::uint32_t raceDistanceFit(RaceId race, std::uint32_t horse) {
    const std::uint32_t ideal = horseIdealDistance(horse);
    const std::uint32_t distance = raceDistance(race);
    // The results are codes, not a scale: 1 fits, 2 is shorter than the ideal, 0 longer. For an
    // ideal of 2000, a race of 1600 gives 2 only after fitsDistanceHome has refused it.
    if (fitsDistanceHome(ideal, distance)) return 1;
    return distance < ideal ? 2 : 0;
}

std::uint32_t raceTalkIndex(RaceId race) {
    // A race below this grade gets no talk of its own, even when it is in one of the lists.
    if (!raceGradeAtLeast(race, 7)) return kNoRaceTalk;
    // The list must keep exactly 20 entries, because the groups start at 20 and both message
    // functions split there. ClassicMile gives 4, and NegishiStakes in kGroup23 gives 20 + 3 = 23.
    for (std::uint32_t i = 0; i < std::size(kSingleTalkRaces); ++i) {
        if (kSingleTalkRaces[i] == race) return i;
    }
    for (std::uint32_t g = 0; g < kTalkGroups.size(); ++g) {
        for (const RaceId r : kTalkGroups[g]) {
            if (r == race) return 20 + g;
        }
    }
    return kNoRaceTalk;
}

// The jockey's single talks lie in two runs of message numbers: index 10 becomes
// JockeyRaceWinTalksFromNinth + 2, while index 23 becomes JockeyGroupRaceWinTalks + 3. kNoRaceTalk
// has to be sorted out before the call, as it is not tested here.
MessageNumber jockeyRaceTalkMessage(std::uint32_t index) {
    if (index < 8) return msg::JockeyRaceWinTalks + index;
    if (index < 20) return msg::JockeyRaceWinTalksFromNinth + (index - 8);
    return msg::JockeyGroupRaceWinTalks + (index - 20);
}

// The trainer's single talks form one run, so index 10 is TrainerRaceWinTalks + 10. The index must
// be a real one here too.
MessageNumber trainerRaceTalkMessage(std::uint32_t index) {
    return index < 20 ? msg::TrainerRaceWinTalks + index : msg::TrainerGroupRaceWinTalks + (index - 20);
}

// Being listed is enough here; no grade is asked, unlike in raceTalkIndex.
std::uint32_t abroadRaceIndex(RaceId race) {
    for (std::uint32_t i = 0; i < std::size(kAbroadTalks); ++i) {
        if (kAbroadTalks[i].race == race) return i;
    }
    return kNoAbroadRaceTalk;
}

MessageNumber abroadJockeyRaceMessage(std::uint32_t index, std::uint32_t horse) {
    if (index >= std::size(kAbroadTalks)) return kNoMessage;
    const AbroadTalk& t = kAbroadTalks[index];
    // A 4-year-old that won EpsomDerby this year gets the second-crown message at KingGeorge; a
    // 5-year-old gets the plain one.
    return overrideApplies(t, horse) ? t.overrideJockey : t.jockey;
}

MessageNumber abroadTrainerRaceMessage(std::uint32_t index, std::uint32_t horse) {
    if (index >= std::size(kAbroadTalks)) return kNoMessage;
    const AbroadTalk& t = kAbroadTalks[index];
    // The same test as for the jockey, so both speak of the same achievement.
    return overrideApplies(t, horse) ? t.overrideTrainer : t.trainer;
}

bool isJapanRecordAbroad() {
    if (resultRaceIsOverseas() == 0) return false;
    const std::uint32_t surface = lastRaceResult().resultSurface();
    const std::uint32_t ref = recordTime(0, surface, resultRaceDistanceIndex(), nullptr);
    // 0xFFFF means there is no record; left in, it would act as a huge time that almost any winner
    // beats.
    if (ref == 0xFFFF) return false;
    const std::uint32_t distance = resultRaceDistance();
    if (!isRecordDistance(distance, surface)) return false;
    const std::uint32_t w = lastRaceResult().resultTimeAtPlace(0);
    // A time under ref settles it at once. Only otherwise is w - ref formed, so the unsigned
    // margin cannot wrap.
    return w < ref || isJapanRecordTime(distance, surface, w - ref);
}

}  // namespace qv
