// What the weekly topic rules share: fillers of a race topic's subject, the choosers of an
// article's lead line, the rating of a coming race's entrants, the rankings and the career
// walks for wins of given kinds. Each filler and chooser writes only the slot it is given.
#pragma once

#include <cstdint>

#include "news/rules/TopicRecord.h"
#include "programme/world/RaceKey.h"

namespace qv {

inline constexpr std::uint32_t kBigRaceKeyCount = 20;
// The twenty main races of the year, in calendar order (year 0).
RaceKey bigRaceKey(std::uint32_t i);

// The result plane a race's article reads: the grand prix is shown after the year change.
std::uint32_t topicYearsAgo(RaceKey key);
// The winner of the race that many seasons ago (kNoHorse none).
std::uint32_t raceWinner(RaceKey key, std::uint32_t yearsAgo);
// The winner's margin over the second, in tenths (the second's offset minus the winner's).
std::int32_t raceMarginTenths(RaceKey key, std::uint32_t yearsAgo);
bool isPublicOrOceaniaHorse(std::uint32_t horse);

// Each filler and chooser answers 1 when the article's lines are settled, 0 when the caller
// goes on choosing.
std::uint32_t fillRaceResultTopic(RaceResultTopic& slot, RaceKey key);
std::uint32_t chooseRaceResultLine(RaceResultTopic& slot);
std::uint32_t fillRacePreviewTopic(RacePreviewTopic& slot, RaceKey key, std::uint32_t* scores, std::uint16_t* horses);
std::uint32_t chooseMarginLine(RacePreviewTopic& slot, const std::uint32_t* scores);
void fillOverseasResultTopic(OverseasResultTopic& slot, RaceKey key);
std::uint32_t fillOverseasPreviewTopic(OverseasPreviewTopic& slot, RaceKey key);
std::uint32_t fillTopicHorseAndRace(RaceReportTopic& slot, RaceKey key);
std::uint32_t chooseRecentRaceLine(RaceReportTopic& slot);
std::uint32_t chooseNextRaceLine(RaceReportTopic& slot);
std::uint32_t chooseCareerLine(RaceReportTopic& slot);

// 1 when the horse won every race of its career; count = the wins met before the first defeat.
std::uint32_t careerWinStreak(std::uint32_t horse, std::uint32_t& count);

// This week's entrants of the race, rated and sorted best first (stable); their number.
// scores and horses have room for 17 entries.
std::uint32_t rateRaceEntrants(RaceKey key, std::uint32_t* scores, std::uint16_t* horses);
std::uint32_t rateEntrant(std::uint32_t horse, RaceKey key, std::uint32_t n, const std::uint32_t* staminas);
std::uint32_t jockeyRating(std::uint32_t jockey);
std::uint32_t formRating(std::uint32_t horse, RaceKey key);
std::int32_t weightPenalty(std::uint32_t horse, RaceKey key);

// The active main jockeys ranked by this year's wins, then seconds, then thirds and fewer
// unplaced finishes; the id list ends with 240. jockeys and values have room for 117.
std::uint32_t rankJockeysThisYear(std::uint16_t* jockeys, std::uint32_t* values);

// Points per horse id (3,841 entries) for this year's G1 placings before this week.
void tallyG1Placings(std::uint32_t* table, RaceId excludedRace, RaceId exceptionRace, bool longRaces,
                     bool overseasOnly);

// Bits 0-5: the colts' and the fillies' three classic legs won at age 4; bits 6-11: the spring
// and autumn shields, the July grand prix, the international cup, the December grand prix and
// the mares' autumn race won in any year.
std::uint32_t bigRaceWinSet(std::uint32_t horse, bool includeLatest);
// 0 unless the first classic leg is in the set; else 3 + the further big races (bits 6-10).
std::uint32_t bigRaceWinScore(std::uint32_t set);
// This year's main races run before this week that the jockey won: bit i for entry i of the
// main races; their number.
std::uint32_t bigRaceJockeyWins(std::uint32_t jockey, std::uint32_t& mask);
bool hasWonListedG1(std::uint32_t horse);
// The career's prize money (the race prizes of its places), starts and wins.
void horseCareerTotals(std::uint32_t horse, std::uint32_t& prize, std::uint32_t& starts, std::uint32_t& wins);
// The horse won the race (year 0 key) that many seasons ago.
bool wonRaceYearsAgo(std::uint32_t horse, RaceKey key, std::uint32_t yearsAgo);

// Career-walk filters (horse, race key, place, years ago).
std::uint32_t wonRaceFilter(std::uint32_t horse, RaceKey key, std::uint32_t place, std::uint32_t yearsAgo);
std::uint32_t wonG1RaceFilter(std::uint32_t horse, RaceKey key, std::uint32_t place, std::uint32_t yearsAgo);
std::uint32_t wonOverseasG1Filter(std::uint32_t horse, RaceKey key, std::uint32_t place, std::uint32_t yearsAgo);
std::uint32_t wonHomeG1Filter(std::uint32_t horse, RaceKey key, std::uint32_t place, std::uint32_t yearsAgo);
std::uint32_t wonHomeTurfG1Filter(std::uint32_t horse, RaceKey key, std::uint32_t place, std::uint32_t yearsAgo);
std::uint32_t wonGradedRaceFilter(std::uint32_t horse, RaceKey key, std::uint32_t place, std::uint32_t yearsAgo);
std::uint32_t overseasRunFilter(std::uint32_t horse, RaceKey key, std::uint32_t place, std::uint32_t yearsAgo);
std::uint32_t wonShortG1Filter(std::uint32_t horse, RaceKey key, std::uint32_t place, std::uint32_t yearsAgo);
std::uint32_t wonLongG1Filter(std::uint32_t horse, RaceKey key, std::uint32_t place, std::uint32_t yearsAgo);

}  // namespace qv
