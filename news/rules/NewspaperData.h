// What the weekly newspaper reads besides the week's topics: its ranking tables and last
// week's race lists (built into the work area behind its topic record), the new-year fortune,
// and the choices of the weather forecast and the horoscope. None of it uses the random
// generator: the same world gives the same paper.
#pragma once

#include <cstdint>

#include "news/rules/TopicRecord.h"
#include "programme/world/RaceKey.h"

namespace qv {

struct RankedHorse {
    std::uint16_t horse;
    std::uint32_t earnings;  // this year
    std::uint8_t placesThisYear[4];
    std::uint16_t careerWins, careerStarts;
    std::uint16_t topTwoRate;  // thousandths of the career's starts
    std::uint8_t careerG1Wins;
};

struct RankedSire {
    std::uint16_t sire;
    std::uint32_t earnings;
    std::uint16_t bestHorse;  // none for ranks 4 to 10
    std::uint16_t winsThisYear, offspring;
};

struct RankedOwner {
    std::uint16_t owner, winsThisYear, bestHorse;
};

struct RankedTrainer {
    std::uint16_t trainer, bestHorse;
};

struct RankedBreeder {
    std::uint16_t breeder, bestHorse;
    std::uint16_t stallions, mares, foals;  // ranks 1 to 3 only
};

inline constexpr std::uint32_t kRaceListRoom = 29;

// Last week's races of one result page: keys ended by none, the selected row and one read byte
// per race.
struct RaceList {
    RaceKey keys[kRaceListRoom + 1];
    std::uint8_t count, selected;
    std::uint8_t read[kRaceListRoom + 1];
};

struct NewspaperWorkArea {
    RankedHorse earningsTable[10], coltTable[10], fillyTable[10], olderTable[10];
    RankedSire sireTable[10];
    RankedOwner ownerTable[10];
    RankedTrainer trainerTable[10];
    std::uint16_t jockeyTable[10];
    RankedBreeder breederTable[10];
    RaceList homeResultRaces;
    RaceKey localResultRace;
    RaceList overseasResultRaces;
};

// The newspaper's reading: its copy of the topic record and its work area, at the start of the
// scratch block while it is open.
struct NewspaperRecord {
    TopicRecord topics;
    NewspaperWorkArea work;
};
static_assert(sizeof(NewspaperRecord) <= 4320);

// Ranking page codes 29 to 37.
enum RankingPage : std::uint32_t {
    kRankAllHorses = 29,
    kRankColts = 30,
    kRankFillies = 31,
    kRankOlderHorses = 32,
    kRankSires = 33,
    kRankOwners = 34,
    kRankTrainers = 35,
    kRankJockeys = 36,
    kRankBreeders = 37,
};

void fillRankedHorse(RankedHorse& entry, const CareerTally& tally);
// group: the page code 29 to 32.
void buildHorseRanking(NewspaperWorkArea& work, std::uint32_t group);
void buildSireRanking(NewspaperWorkArea& work);
void buildOwnerRanking(NewspaperWorkArea& work);
void buildTrainerRanking(NewspaperWorkArea& work);
void buildJockeyRanking(NewspaperWorkArea& work);
void buildBreederRanking(NewspaperWorkArea& work);
// The ranking of a page code 29 to 37.
void buildRanking(NewspaperWorkArea& work, std::uint32_t code);
// The table of a horse ranking page (29 to 32).
RankedHorse* horseRankingTable(NewspaperWorkArea& work, std::uint32_t code);

// Last week's races, when the newspaper opens.
void buildHomeResultRaces(NewspaperWorkArea& work);
void buildLocalResultRace(NewspaperWorkArea& work);
void buildOverseasResultRaces(NewspaperWorkArea& work);

// First-two finishes of the four place counts in thousandths; 0 without a start.
std::uint32_t topTwoThousandths(const std::uint8_t places[4]);

// ---- The new-year fortune ----

// 0 (the best) to 5 for a score of 0 to 99.
std::uint32_t fortuneOfScore(std::uint32_t score);
// The score of the world and the player: the stamina of the first 50 horses that are neither
// retired nor at stud, with the player's birthday, modulo 100.
std::uint32_t fortuneScore();
// Kind 26's completion.
void prepareFortune(TopicRecord& record);

// ---- The weather forecast ----

// The forecast weather of an actual weather (0 fine to 3 snow) by the forecaster's number n
// (0 to 100): the first of its three candidates up to 70, the second to 85, else the third.
std::uint32_t forecastWeather(std::uint32_t actual, std::uint32_t n);
// Owners 0 to 49 by prize money, largest first, equal amounts in id order.
void ownersByPrizeMoney(std::uint16_t* owners);

// ---- The horoscope ----

inline constexpr std::uint32_t kSignCount = 12;
// The mark level 0 to 4 of a value 0 to 99 in column c of the month's row.
std::uint32_t horoscopeLevel(std::uint32_t value, std::uint32_t column, std::uint32_t month);
// The three sums of each sign (condition, sire's progeny earnings, fatigue), from 20 horses
// each that are neither retired, at stud, nor the player's.
void horoscopeSums(std::uint32_t sums[kSignCount][3]);
// The active main jockeys by this year's rides, most first; the list ends with none (240).
// jockeys has room for 117. Returns their number.
std::uint32_t jockeysByRides(std::uint16_t* jockeys);
// The jockey at a list position; none past the jockeys there are, so that a short list leaves
// the sign's line blank.
std::uint32_t horoscopeJockey(const std::uint16_t* jockeys, std::uint32_t count, std::uint32_t position);

}  // namespace qv
