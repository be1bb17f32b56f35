// What the new year reads of the careers of the retiring racehorses: each one's wins, starts,
// G1 wins and best wins for its stud record, whether it won one of the foreign races whose
// winners Japan imports as stallions, and the winners of the season's big races, whose parents
// gain at the revaluation. The game reads them from the result history. The kit's world
// history runs no races and writes the results of the last seasons only: its racing stand-in
// keeps the careers beside the records and answers from them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "programme/world/RaceKey.h"

namespace qv {

// A racehorse's career as its stud record keeps it.
struct CareerSummary {
    std::array<std::uint16_t, 4> mainWins{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    std::uint32_t wins = 0;
    std::uint32_t starts = 0;
    std::array<std::uint32_t, 3> g1Wins{};  // home, overseas, local tracks
    std::uint32_t totalG1() const { return g1Wins[0] + g1Wins[1] + g1Wins[2]; }
};

// The 36 big races whose winners' parents gain at the revaluation.
extern const std::array<RaceKey, 36> kBigRaceKeys;
// The foreign races whose winners Japan imports as stallions when its own candidates run short.
extern const std::array<RaceKey, 11> kStudImportRaceKeys;

class RetiringCareers {
public:
    virtual ~RetiringCareers() = default;
    virtual CareerSummary summary(std::uint32_t horse) const = 0;
    // Whether the horse won a race of kStudImportRaceKeys.
    virtual bool wonStudImportRace(std::uint32_t horse) const = 0;
    // This season's winners of the races of kBigRaceKeys, in the order of the keys, a horse
    // once for each race it won.
    virtual std::vector<std::uint16_t> bigRaceWinners() const = 0;
};

// The careers as the result history holds them: the game's.
const RetiringCareers& resultHistoryCareers();
// One horse's career from the result history.
CareerSummary careerSummary(std::uint32_t horse);

}  // namespace qv
