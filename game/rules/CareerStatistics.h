// The career of a retiring horse as the year-end honours judge it: its places over the whole
// chain of its results (at most 216 races), its G1 wins and its rate of first-two finishes,
// and whether that career is great enough for the memorial hall.
#pragma once

#include <cstdint>

namespace qv {

inline constexpr std::uint32_t kHonourScanRaces = 216;

// (The newspaper tallies a career its own way: CareerTally, news/rules/TopicRecord.h.)
struct HonoursCareerTally {
    std::uint32_t wins = 0;
    std::uint32_t seconds = 0;
    std::uint32_t thirds = 0;
    std::uint32_t others = 0;
    std::uint32_t g1Wins = 0;  // counted up to 70
    std::uint32_t starts() const { return wins + seconds + thirds + others; }
    // (wins + seconds) x 100 / starts, 0 without a start.
    std::uint32_t topTwoRate() const { return starts() == 0 ? 0 : (wins + seconds) * 100 / starts(); }
};

// Walks the horse's career from its latest race back to its first.
HonoursCareerTally tallyCareer(std::uint32_t horse);

// At most 70 starts, and 4 G1 wins or more, or exactly 3 with a first-two rate of 80 % or more.
bool qualifiesForHonours(const HonoursCareerTally& career);

}  // namespace qv
