// The blood-line dominance ranking of the newspaper: the share of each line and of each family
// (the lines of one root) in the breeding of Japan, the USA, Europe and the whole world, from
// the stallions' progeny earnings and fees and the racehorses by them.
#pragma once

#include <array>
#include <cstdint>

#include "world/BloodLines.h"

namespace qv {

inline constexpr std::uint32_t kRankingRegions = 4;  // 日本, 米国, 欧州, 全世界
inline constexpr std::uint32_t kWorldRegion = 3;
inline constexpr std::uint32_t kRankedFamilies = 15;
inline constexpr std::uint16_t kNoRankedStallion = 0xFFFF;

struct BloodLineRegionRanking {
    std::uint32_t computed = 0;
    // Per line: its score, and after the ranking its share of the region in per mille.
    std::array<std::uint32_t, kBloodLineCount> lineScore{};
    std::array<std::uint16_t, kBloodLineCount> lineTopStallion{};
    std::array<std::uint32_t, kRankedFamilies> rankRoot{};
    std::array<std::uint16_t, kRankedFamilies> rankShare{};  // per mille
    std::array<std::uint16_t, kRankedFamilies> rankLeader{};
};

// Kept by the newspaper from one opening to the next; every opening starts afresh.
struct BloodLineRankingData {
    std::uint32_t region = 0;
    std::array<BloodLineRegionRanking, kRankingRegions> regions{};
};

// Per root line: true while no line of the family nicks with any line in use.
using NickFamilyFlags = std::array<bool, kBloodLineCount>;
NickFamilyFlags markNickFamilies();

// The region's scores and ranking; the world first ranks the three regions it sums. A region
// already computed is left as it is.
void computeBloodLineRanking(BloodLineRankingData& data, std::uint32_t region, const NickFamilyFlags& noNick);

// The lines of a family that nick with some line, by their share in the region, best first.
std::uint32_t familyLinesByShare(const BloodLineRegionRanking& ranking, std::uint32_t root,
                                 std::array<std::uint8_t, kBloodLineCount>& lines);

}  // namespace qv
