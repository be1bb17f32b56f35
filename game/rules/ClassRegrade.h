// The month end's regrading of the home racehorses' classes: a raced newcomer becomes a maiden,
// and at fixed month ends of the classic and four-year-old seasons the open and upper classes
// are settled again by the class earnings, the last of them promoting the four-year-olds still
// without a win. The month end calls it; the kit's world history calls it after each month of
// its seasons.
#pragma once

#include <cstdint>

namespace qv {

// Regrades every home racehorse at the end of the month (0-11).
void regradeHorseClasses(std::uint32_t month);
// The regrade of one horse at the end of the month.
void regradeHorseClass(std::uint32_t horse, std::uint32_t month);

}  // namespace qv
