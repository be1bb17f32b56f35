// Finders: list the ids of one kind of record (horses, the player's horses, a horse's past
// races, stallions, broodmares, foals, memorial horses, jockeys, trainers, farms, owners,
// friends, calendar races, the graded races of the plan lists) that match a flag word and,
// optionally, a filter that scores each candidate.
//
// Flags: bit 0 keeps the best pick in the kind's global; the other bits form groups, each bit
// standing for one class of records. A group with no bit set admits every record, one with
// bits set admits a record of any of their classes; a record must pass every group.
//
// A filter gets the candidate id and answers a score: 0 rejects it, any other value admits it
// and competes for the best pick (a tie replaces the best with a 50 % chance). Without a
// filter every candidate scores 0. The filter runs once per candidate that passed every other
// test, in walking order, so it may count or collect as it goes.
//
// Output: the matches in walking order, then the kind's none value (the array holds count + 1
// ids). Every call returns the count and writes its kind's best-pick global: the best pick, or
// the none value when bit 0 is clear or nothing matched.
#pragma once

#include <cstdint>

#include "programme/world/RaceKey.h"

namespace qv {

using FindFlags = std::uint32_t;
using FinderFilter = std::uint32_t (*)(std::uint32_t id);
// The race finders' filter, of a race key.
using RaceFilter = std::uint32_t (*)(RaceKey key);
// The result finder's filter: (horse, race key, place, years ago).
using ResultFilter = std::uint32_t (*)(std::uint32_t horse, RaceKey key, std::uint32_t place, std::uint32_t yearsAgo);

inline constexpr FindFlags kKeepBestPick = 0x00000001u;

// Best picks of the last call of each kind (races and plan races share one).
extern std::uint16_t lastFoundHorse;
extern RaceKey lastFoundResult;
extern std::uint16_t lastFoundSire;
extern std::uint16_t lastFoundMare;
extern std::uint16_t lastFoundPony;
extern std::uint16_t lastFoundMemorial;
extern std::uint16_t lastFoundJockey;
extern std::uint16_t lastFoundTrainer;
extern std::uint16_t lastFoundBreeder;
extern std::uint16_t lastFoundOwner;
extern std::uint16_t lastFoundFriend;
extern RaceKey lastFoundRace;

// People arguments that admit everyone.
inline constexpr std::uint32_t kAnyFarm = 50;
inline constexpr std::uint32_t kAnyOwner = 50;
inline constexpr std::uint32_t kAnyTrainer = 90;

// Horses of all four tables. Bits 31-26 region (関東, 関西, USA, Europe, Oceania, local
// tracks; none set means all), 25-24 sex, 23-21 age (3, 4, 5 and older), 20-18 best graded
// win (G1, G2 or better, any; main horses only), 17-11 class (6 down to 0; main horses only),
// 10 include retired horses. Horses at stud never.
inline constexpr FindFlags kKantoHorses = 1u << 31;
inline constexpr FindFlags kKansaiHorses = 1u << 30;
inline constexpr FindFlags kUsaHorses = 1u << 29;
inline constexpr FindFlags kEuropeanHorses = 1u << 28;
inline constexpr FindFlags kOceaniaHorses = 1u << 27;
inline constexpr FindFlags kLocalTrackHorses = 1u << 26;
inline constexpr FindFlags kHomeRegionHorses = kKantoHorses | kKansaiHorses;  // the main table
inline constexpr FindFlags kHorsesOfAgeThree = 1u << 23;
inline constexpr FindFlags kHorsesOfAgeFour = 1u << 22;
inline constexpr FindFlags kHorsesOfAgeFiveAndOlder = 1u << 21;
// The class group's bit of a class 0-6 (6 the open class).
inline constexpr FindFlags horseClassFlag(std::uint32_t horseClass) { return 1u << (11 + horseClass); }
std::uint32_t findHorsesBy(FindFlags flags, std::uint32_t farm, std::uint32_t owner,
                           std::uint32_t trainer, FinderFilter filter, std::uint16_t* out);
std::uint32_t findHorses(FindFlags flags, FinderFilter filter, std::uint16_t* out);
// findHorses(0, ...) with a filter of the horse and its next race (horseNextRace), which the walk
// reads from the record it reads anyway.
using NextRaceFilter = std::uint32_t (*)(std::uint32_t horse, RaceKey nextRace);
std::uint32_t findHorsesWithNextRace(NextRaceFilter filter, std::uint16_t* out);
enum class HorseStatus : std::uint8_t;  // world/HorseRecords.h
// findHorses(flags, filter) that offers the filter only the horses whose status (horseStatus) is
// `status`, read from the record the walk reads anyway: a filter that wants one status is not
// called for each of the many horses of another.
std::uint32_t findHorsesOfStatus(FindFlags flags, HorseStatus status, FinderFilter filter, std::uint16_t* out);
std::uint32_t findHorsesByFlags(FindFlags flags, std::uint16_t* out);
std::uint32_t findFarmHorses(FindFlags flags, std::uint32_t farm, FinderFilter filter, std::uint16_t* out);
std::uint32_t findFarmHorsesByFlags(FindFlags flags, std::uint32_t farm, std::uint16_t* out);
std::uint32_t findOwnerHorses(FindFlags flags, std::uint32_t owner, FinderFilter filter, std::uint16_t* out);
std::uint32_t findOwnerHorsesByFlags(FindFlags flags, std::uint32_t owner, std::uint16_t* out);
std::uint32_t findTrainerHorses(FindFlags flags, std::uint32_t trainer, FinderFilter filter, std::uint16_t* out);

// The horses of the player's stable slots, with the horse groups (region always home).
std::uint32_t findStableHorsesBy(FindFlags flags, std::uint32_t farm, std::uint32_t trainer,
                                 FinderFilter filter, std::uint16_t* out);
std::uint32_t findStableHorses(FindFlags flags, FinderFilter filter, std::uint16_t* out);
std::uint32_t findStableHorsesByFlags(FindFlags flags, std::uint16_t* out);
std::uint32_t findTrainerStableHorses(FindFlags flags, std::uint32_t trainer, FinderFilter filter, std::uint16_t* out);
std::uint32_t findStableHorsesOfTrainer(FindFlags flags, std::uint32_t trainer, std::uint16_t* out);

// A horse's past races, newest first, as race keys. Bit 31 this season, bit 30 last season.
inline constexpr FindFlags kResultsThisSeason = 1u << 31;
inline constexpr FindFlags kResultsLastSeason = 1u << 30;
std::uint32_t findHorseResults(FindFlags flags, std::uint32_t horse, ResultFilter filter, RaceKey* out);

// Stallions at stud. Bits 31-29 farm region (Hokkaido, USA, Europe), 28 book full only,
// 27 book open only, 26-23 country of origin (日本, 米国, 2-6, 豪州).
// The farm region bits, the same for stallions, broodmares, foals and farms.
inline constexpr FindFlags kJapaneseFarms = 1u << 31;
inline constexpr FindFlags kUsaFarms = 1u << 30;
inline constexpr FindFlags kEuropeanFarms = 1u << 29;
std::uint32_t findSiresBy(FindFlags flags, std::uint32_t farm, FinderFilter filter, std::uint16_t* out);
std::uint32_t findSires(FindFlags flags, FinderFilter filter, std::uint16_t* out);
std::uint32_t findSiresByFlags(FindFlags flags, std::uint16_t* out);
std::uint32_t findFarmSires(FindFlags flags, std::uint32_t farm, FinderFilter filter, std::uint16_t* out);
std::uint32_t findFarmSiresByFlags(FindFlags flags, std::uint32_t farm, std::uint16_t* out);

// Broodmares in service. Bits 31-29 farm region, 28-26 pregnancy (空胎, 受胎, 不受胎),
// 25-22 country of origin.
std::uint32_t findMaresBy(FindFlags flags, std::uint32_t farm, FinderFilter filter, std::uint16_t* out);
std::uint32_t findMares(FindFlags flags, FinderFilter filter, std::uint16_t* out);
std::uint32_t findMaresByFlags(FindFlags flags, std::uint16_t* out);
std::uint32_t findFarmMares(FindFlags flags, std::uint32_t farm, FinderFilter filter, std::uint16_t* out);
std::uint32_t findFarmMaresByFlags(FindFlags flags, std::uint32_t farm, std::uint16_t* out);

// Foals. Bits 31-29 region of the farm keeping them, 28-27 age (1, 2), 26-25 sex,
// 24-22 country of origin (0, 1, 2-6).
inline constexpr FindFlags kPoniesOfAgeOne = 1u << 28;
inline constexpr FindFlags kPoniesOfAgeTwo = 1u << 27;
std::uint32_t findPoniesBy(FindFlags flags, std::uint32_t farm, std::uint32_t owner,
                           FinderFilter filter, std::uint16_t* out);
std::uint32_t findPonies(FindFlags flags, FinderFilter filter, std::uint16_t* out);
std::uint32_t findPoniesByFlags(FindFlags flags, std::uint16_t* out);
std::uint32_t findFarmPonies(FindFlags flags, std::uint32_t farm, FinderFilter filter, std::uint16_t* out);
std::uint32_t findFarmPoniesByFlags(FindFlags flags, std::uint32_t farm, std::uint16_t* out);
std::uint32_t findOwnerPonies(FindFlags flags, std::uint32_t owner, FinderFilter filter, std::uint16_t* out);
std::uint32_t findOwnerPoniesByFlags(FindFlags flags, std::uint32_t owner, std::uint16_t* out);

// Memorial slots 0-30: bit 31 used slots, bit 30 free ones.
std::uint32_t findMemorialHorses(FindFlags flags, FinderFilter filter, std::uint16_t* out);
std::uint32_t findMemorialHorsesByFlags(FindFlags flags, std::uint16_t* out);

// The people of 関東 and 関西: the first two bits of the region group of jockeys, trainers and
// owners.
inline constexpr FindFlags kHomeRegionPeople = (1u << 31) | (1u << 30);

// Jockeys not retired. Bits 31-26 region, 25-24 sex, 23 riding in Japan (also sets 29, 28).
inline constexpr FindFlags kJockeysInJapan = 1u << 23;
std::uint32_t findJockeys(FindFlags flags, FinderFilter filter, std::uint16_t* out);
std::uint32_t findJockeysByFlags(FindFlags flags, std::uint16_t* out);

// Main and local-track jockeys always; foreign jockeys while they are in Japan.
bool isJockeyAvailableInJapan(std::uint32_t jockey);

// Trainers. Bits 31-28 region (0, 1, 2, 3-5), 27-26 sex.
std::uint32_t findTrainers(FindFlags flags, FinderFilter filter, std::uint16_t* out);
std::uint32_t findTrainersByFlags(FindFlags flags, std::uint16_t* out);

// Farms. Bits 31-29 region, 28-25 size class, 24-21 kind, 20-19 manager's sex, 18 not the
// player's farm.
inline constexpr FindFlags kRanchFarms = 1u << 24;  // 牧場
inline constexpr FindFlags kFarmFarms = 1u << 23;   // ファーム
inline constexpr FindFlags kNotPlayersFarm = 1u << 18;
std::uint32_t findBreeders(FindFlags flags, FinderFilter filter, std::uint16_t* out);
std::uint32_t findBreedersByFlags(FindFlags flags, std::uint16_t* out);

// Owners. Bits 31-28 region, 27-26 sex, 25 shown as a person, 24 as a company, 23 not the
// player, 22 not the club owner; the club owner only while the club is in play.
inline constexpr FindFlags kOwnersShownAsPersons = 1u << 25;
inline constexpr FindFlags kOwnersNotThePlayer = 1u << 23;
std::uint32_t findOwners(FindFlags flags, FinderFilter filter, std::uint16_t* out);
std::uint32_t findOwnersByFlags(FindFlags flags, std::uint16_t* out);

// Friends. Bits 31-30 sex, 29 met, 28 not yet met.
inline constexpr FindFlags kFriendsMet = 1u << 29;
std::uint32_t findFriends(FindFlags flags, FinderFilter filter, std::uint16_t* out);
std::uint32_t findFriendsByFlags(FindFlags flags, std::uint16_t* out);

// The calendar's races by week, as keys. Bits 30-25 areas 0-5 (none set means all), bit 31
// only race number 5 of the home areas.
std::uint32_t findRaces(FindFlags flags, RaceFilter filter, RaceKey* out);
std::uint32_t findRacesByFlags(FindFlags flags, RaceKey* out);

// The graded races of the twelve plan lists, as keys. Bits 31-28 areas (home, USA, Europe,
// local), 27-25 grades (G1, G2, G3); a list is walked when its area bit or its grade bit is
// set (none set means all).
inline constexpr FindFlags kEveryPlanList = 0xFE000000u;
std::uint32_t findPlanRaces(FindFlags flags, RaceFilter filter, RaceKey* out);
std::uint32_t findPlanRacesByFlags(FindFlags flags, RaceKey* out);

}  // namespace qv
