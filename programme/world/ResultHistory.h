// The result history (ResultMem, the image of Result.QVL): the results of every race of the
// calendar for this season and the four before it, in five planes of 3408 records (one per
// RaceSlot) that form a ring over the year counter. Each runner's entry links to the horse's
// previous race, so a horse's results form a chain from the latest result of its record back
// to its first start; the key of a link carries the horse's age at that race in its year field.
//
// A record is found by the key's calendar position (the year field plays no part; an invalid
// key reads RaceSlot 0) and a number of seasons ago (0 this season, 5 and more read four years
// ago). A place is 0-15 (0 the winner): above 15 getters give the none values and setters do
// nothing.
#pragma once

#include <cstdint>

#include "engine/BitFields.h"
#include "programme/world/RaceKey.h"
#include "programme/world/RaceTableFile.h"

namespace qv {

inline constexpr std::uint32_t kResultPlaneCount = 5;
inline constexpr std::uint32_t kResultRecordSize = 146;
inline constexpr std::uint32_t kResultPlaces = 16;
// The longest chain a walk follows: five seasons of one race a week.
inline constexpr std::uint32_t kMaxChainResults = 5 * 48;

// RaceResultRecord, 146 bytes. Place fields are given for place 0; place p lies p words (or
// bytes, for the 8-bit fields) further on.
namespace result_fields {
using Horse = Field16<0>;
using PreviousRace = Field16<32>;
using BodyWeightCode = Field16<64, 0x007F>;  // (kg - 370) / 2
using WeightCarriedCode = Field16<64, 0x0F80>;  // kg - 48
using RunClass = Field16<64, 0x3000>;
using Jockey = Field8<96>;
using TimeOffset = Field8<112>;  // tenths over the reference time, 255 none
using HorseNumber = Field8<128, 0x0F>;  // horse number - 1
using Popularity = Field8<128, 0xF0>;
using Going = Field16<144, 0x0003>;
using RunnersCode = Field16<144, 0x003C>;  // runners - 4; 0 no result
using WinnerMargin = Field16<144, 0x07C0>;
using Weather = Field16<144, 0x1800>;
}  // namespace result_fields

// Reads Result.QVL (2,487,840 bytes), at a new game.
TableLoad loadResultHistory();
TableLoad loadResultHistoryFrom(DataFile& file);

std::uint32_t resultPlane(std::uint32_t yearsAgo);
std::uint8_t* resultRecord(RaceKey key, std::uint32_t yearsAgo);
// Writes the cleared values: horses kNoHorse, links 0xFFFF, jockeys 240, times 255, the rest 0.
void clearResultRecord(RaceKey key, std::uint32_t yearsAgo);
void clearResultPlane(std::uint32_t yearsAgo);
// The cleared record, for writers of result files.
void clearResultRecordBytes(std::uint8_t* record);

// --- Place fields ---------------------------------------------------------------------------

std::uint32_t resultHorseAt(RaceKey key, std::uint32_t place, std::uint32_t yearsAgo);
void setResultHorseAt(RaceKey key, std::uint32_t place, std::uint32_t horse, std::uint32_t yearsAgo);
RaceKey resultPreviousRaceAt(RaceKey key, std::uint32_t place, std::uint32_t yearsAgo);
void setResultPreviousRaceAt(RaceKey key, std::uint32_t place, RaceKey previous, std::uint32_t yearsAgo);
std::uint32_t resultJockeyAt(RaceKey key, std::uint32_t place, std::uint32_t yearsAgo);
void setResultJockeyAt(RaceKey key, std::uint32_t place, std::uint32_t jockey, std::uint32_t yearsAgo);
// Tenths over the reference time (255 when none); -1 above place 15.
std::int32_t resultTimeOffsetAt(RaceKey key, std::uint32_t place, std::uint32_t yearsAgo);
void setResultTimeOffsetAt(RaceKey key, std::uint32_t place, std::uint32_t offset, std::uint32_t yearsAgo);
// kg 370-600 in 2 kg steps; an odd value or one outside that is stored as 370.
std::uint32_t resultBodyWeightAt(RaceKey key, std::uint32_t place, std::uint32_t yearsAgo);
void setResultBodyWeightAt(RaceKey key, std::uint32_t place, std::uint32_t kg, std::uint32_t yearsAgo);
// kg 48-79; 80 or more is stored as 48, below 48 as 48.
std::uint32_t resultWeightCarriedAt(RaceKey key, std::uint32_t place, std::uint32_t yearsAgo);
void setResultWeightCarriedAt(RaceKey key, std::uint32_t place, std::uint32_t kg, std::uint32_t yearsAgo);
std::uint32_t resultRunClassAt(RaceKey key, std::uint32_t place, std::uint32_t yearsAgo);
void setResultRunClassAt(RaceKey key, std::uint32_t place, std::uint32_t runClass, std::uint32_t yearsAgo);
std::uint32_t resultHorseNumberAt(RaceKey key, std::uint32_t place, std::uint32_t yearsAgo);
void setResultHorseNumberAt(RaceKey key, std::uint32_t place, std::uint32_t number, std::uint32_t yearsAgo);
std::uint32_t resultPopularityAt(RaceKey key, std::uint32_t place, std::uint32_t yearsAgo);
void setResultPopularityAt(RaceKey key, std::uint32_t place, std::uint32_t rank, std::uint32_t yearsAgo);

// The fields of one place, written at once into the record (what the setters above store).
struct ResultEntry {
    std::uint32_t horse;
    RaceKey previousRace;
    std::uint32_t jockey;
    std::uint32_t timeOffset;
    std::uint32_t bodyWeightKg;
    std::uint32_t weightCarriedKg;
    std::uint32_t runClass;
    std::uint32_t horseNumber;
    std::uint32_t popularity;
};
void setResultEntryAt(RaceKey key, std::uint32_t place, const ResultEntry& entry, std::uint32_t yearsAgo);

// --- Race fields ----------------------------------------------------------------------------

// 0 (no result) or 5-16; any other value is stored as 0.
std::uint32_t resultRunnerCount(RaceKey key, std::uint32_t yearsAgo);
void setResultRunnerCount(RaceKey key, std::uint32_t runners, std::uint32_t yearsAgo);
std::uint32_t resultGoing(RaceKey key, std::uint32_t yearsAgo);
void setResultGoing(RaceKey key, std::uint32_t going, std::uint32_t yearsAgo);
std::uint32_t resultWeather(RaceKey key, std::uint32_t yearsAgo);
void setResultWeather(RaceKey key, std::uint32_t weather, std::uint32_t yearsAgo);
std::uint32_t resultWinnerMargin(RaceKey key, std::uint32_t yearsAgo);
void setResultWinnerMargin(RaceKey key, std::uint32_t margin, std::uint32_t yearsAgo);

// --- Derived queries ------------------------------------------------------------------------

// The first place holding the horse; 16 when absent.
std::uint32_t resultPlaceOf(RaceKey key, std::uint32_t horse, std::uint32_t yearsAgo);
bool isResultEmpty(RaceKey key, std::uint32_t yearsAgo);
// The reference time of the race's course plus the place's offset, in tenths.
std::uint32_t resultTimeAt(RaceKey key, std::uint32_t place, std::uint32_t yearsAgo);
std::uint32_t resultBracketAt(RaceKey key, std::uint32_t place, std::uint32_t yearsAgo);
// Bracket 1-8 of horse number (from 1) in a field of that many runners.
std::uint32_t bracketOfHorseNumber(std::uint32_t runners, std::uint32_t number);

// --- Career walks ---------------------------------------------------------------------------
// A walk starts at the horse's latest result and follows the links. It ends at the first key
// that is not a career key, or that lies five or more seasons back (the ring holds no such
// season any more), and after kMaxChainResults results, so a damaged chain never loops.

// (horse, chain key, the horse's place there (16 not found), seasons ago); non-zero accepts.
using ResultCallback = std::uint32_t (*)(std::uint32_t horse, RaceKey key, std::uint32_t place, std::uint32_t yearsAgo);

// 0 as soon as the callback answers 0, else 1.
std::uint32_t walkHorseResults(std::uint32_t horse, ResultCallback callback);
// 1 as soon as the callback answers non-zero, else 0.
std::uint32_t anyHorseResult(std::uint32_t horse, ResultCallback callback);
std::uint32_t countHorseResults(std::uint32_t horse, ResultCallback callback);
// The accepted chain keys (all without a callback), newest first, into outKeys (room for
// kMaxChainResults); returns their number.
std::uint32_t collectHorseRaces(std::uint32_t horse, RaceKey* outKeys, ResultCallback callback);
// The distinct RaceIds of the accepted races, most prestigious name first, ended by none
// (outRaceIds has room for kMaxChainResults + 1); returns their number.
std::uint32_t horseRacesByPriority(std::uint32_t horse, std::uint16_t* outRaceIds,
                                   ResultCallback callback, bool includeLatest, bool thisSeasonOnly);
std::uint32_t careerStarts(std::uint32_t horse);
std::uint32_t careerWins(std::uint32_t horse);

}  // namespace qv
