// The race days: Saturday and Sunday, each with its views, its events and its races.
#pragma once

namespace qv {

// Runs the race day of the current day phase (1 or 2); returns when the day is over.
void runRaceDay();

}  // namespace qv
