// A newborn foal's innate values from its sire and dam: a weighted mean of the parents,
// regression towards the middle of each scale, and a fixed chain of adjustments by the lines'
// facts, the crowding of stallion lines, inbreeding, the pedigree and chance.
#pragma once

#include <array>
#include <cstdint>

namespace qv {

// The working values of one foal; the six markers are the bonuses the luck chain looks at.
struct FoalSheet {
    std::uint32_t ability = 0, speed = 0, stamina = 0, vitality = 0, early = 0, grit = 0, kick = 0, travel = 0,
                  temper = 0, growth = 0, dirt = 0, turf = 0;
    bool nick1 = false, nick2 = false, nick3 = false, strongInbred = false, diverse = false, rareLine = false;
};

// The stallions at stud counted by line once per foaling: how many, which lines lead by
// summed ability, and which lines and families crowd the stud book.
struct SireLineCensus {
    std::array<std::uint32_t, 64> count{};
    std::array<bool, 64> top{};
    std::array<bool, 64> crowded{};
    std::array<bool, 64> rootCrowded{};
};

SireLineCensus buildSireLineCensus();

// The parents' weights by the flag A of their lines: both or neither 3:2, the sire's only
// 2:1, the dam's only 2:3.
void parentWeights(std::uint32_t& sireWeight, std::uint32_t& damWeight, std::uint32_t sireLine, std::uint32_t damLine);
// The sheet's first ability: the weighted mean of the parents, times 17/20.
std::uint32_t foalSheetAbility(std::uint32_t sireAbility, std::uint32_t damAbility, std::uint32_t ws, std::uint32_t wd);

// The single traits of a foal drawn from its parents' base records (the coat from their two
// coat colours), as the foaling draws them; other newborn horses are drawn by the same rules.
std::uint32_t inheritTemperament(std::uint32_t sireBase, std::uint32_t damBase);
std::uint32_t inheritGrowthType(std::uint32_t sireBase, std::uint32_t damBase);
std::uint32_t inheritDirtAptitude(std::uint32_t sireBase, std::uint32_t damBase);
std::uint32_t inheritTurfAptitude(std::uint32_t sireBase, std::uint32_t damBase);
std::uint32_t inheritHeavyTrackAptitude(std::uint32_t sireBase, std::uint32_t damBase);
std::uint32_t inheritCoatColour(std::uint32_t sireCoat, std::uint32_t damCoat);
std::uint32_t inheritFaceMarking(std::uint32_t sireBase, std::uint32_t damBase);
// The carries-weight-well flag: 80 % when both parents have it, 50 % when one has, 20 % else.
std::uint32_t inheritBaseFlag(std::uint32_t sireBase, std::uint32_t damBase);

// Computes the foal of a stallion and a broodmare and writes every innate field of its base
// record but the ability, which the crop's normalisation sets; returns the sheet's ability.
std::uint32_t inheritFoalValues(const SireLineCensus& census, std::uint32_t sire, std::uint32_t mare,
                                std::uint32_t base, FoalSheet* sheet = nullptr);

}  // namespace qv
