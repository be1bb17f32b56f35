// The hall of fame of the awards.
#pragma once

namespace qv {

// Every slot holds the none horse; run once at start-up.
void clearHallOfFame();

}  // namespace qv
