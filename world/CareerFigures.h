// The figures of a horse's racing career, read from the chain of its results in the result
// history: its best win, its main wins as cards and news show them (a completed series of
// races as one title), its G1 wins, its prize money this year, its rate of first-two
// finishes, its last placing and its results tallied by place, going, surface and position.
#pragma once

#include <cstdint>

#include "programme/world/RaceKey.h"

namespace qv {

inline constexpr std::uint32_t kMainWinEntries = 216;

// The best priority rank among the wins (744 without one); key, when given, receives that
// win's key (the most recent of equal ranks) or 0xFFFF.
std::uint32_t horseBestWinRank(std::uint32_t horse, RaceKey* key);
// The race of that win, none without a ranked win.
RaceId horseBestWinRace(std::uint32_t horse);
// The race name of that rank, "なし" without a ranked win.
const char* horseBestWinName(std::uint32_t horse);
// Lists the race names of the important wins, best first, series as titles, into names
// (capacity entries, padded with 0xFFFF); returns the number of wins and writes the starts
// and the G1 wins by area (home, overseas, local). thisYearOnly keeps to this season.
std::uint32_t horseMainWins(std::uint32_t horse, std::uint32_t capacity, std::uint16_t* names,
                            std::uint32_t* starts, std::uint32_t* g1WinsByArea, bool thisYearOnly);
std::uint32_t horseG1WinCount(std::uint32_t horse);
// The prize money of the results at the horse's current age.
std::uint32_t horseEarningsThisYear(std::uint32_t horse);
// First-two finishes per result in hundredths of a percent.
std::uint32_t horseTopTwoRate(std::uint32_t horse);
// The place in the latest result; 0xFFFF when there is none.
std::uint32_t horseLastPlacing(std::uint32_t horse);
// Tallies the results into four-counter tables (each optional, cleared first, counters stop
// at 99): overall and on dirt and in heavy going by place (fourth and later together), and
// the running positions of the first-two finishes. keys receives the results' keys as the
// result finder lists them. Returns the number of results.
std::uint32_t tallyHorseResults(std::uint32_t horse, std::uint8_t* overall, std::uint8_t* heavy, std::uint8_t* dirt,
                                std::uint8_t* byPosition, RaceKey* keys);
// The number tallyHorseResults returns, without reading the races of the results.
std::uint32_t horseResultCount(std::uint32_t horse);
std::uint32_t tallyHorseResultsThisYear(std::uint32_t horse, std::uint8_t* overall, std::uint8_t* heavy,
                                        std::uint8_t* dirt, std::uint8_t* byPosition, RaceKey* keys);

}  // namespace qv
