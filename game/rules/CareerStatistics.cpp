/*
 * Turns a horse's chain of results into place and G1 counts, and decides from those counts alone
 * whether the career merits honours.
 */
#include "game/rules/CareerStatistics.h"

#include "programme/world/RaceData.h"
#include "world/CareerChain.h"

namespace qv {

namespace {

constexpr std::uint32_t kMaxCountedG1Wins = 70;
constexpr std::uint32_t kMaxHonourStarts = 70;

}  // namespace

HonoursCareerTally tallyCareer(std::uint32_t horse) {
    HonoursCareerTally t;
    std::uint32_t walked = 0;
    walkCareerChain(horse, false, [&](const CareerResult& result) {
        switch (result.place) {
            case 0:
                ++t.wins;
                if (isG1Race(raceOfKey(result.key)) && t.g1Wins < kMaxCountedG1Wins) ++t.g1Wins;
                break;
            case 1: ++t.seconds; break;
            case 2: ++t.thirds; break;
            default: ++t.others; break;
        }
        // The count rises before it is compared, so the 216th result is still tallied and then
        // ends the walk.
        return ++walked < kHonourScanRaces;
    });
    return t;
}

bool qualifiesForHonours(const HonoursCareerTally& career) {
    if (career.starts() > kMaxHonourStarts) return false;
    // Three G1 wins with 7 top-two finishes in 9 starts give 77 and fail.
    return career.g1Wins >= 4 || (career.g1Wins == 3 && career.topTwoRate() >= 80);
}

}  // namespace qv
