// The founding of a new sire line at the year end: a Japanese stallion heading a branch with
// enough sons at stud and a large enough share of the country's breeding strength becomes the
// founder of a line of his own; his branch moves to it.
#pragma once

#include <cstdint>

namespace qv {

struct SireLineCandidate {
    std::uint32_t sire = 0;
    std::uint32_t sons = 0;   // stallion records (any region, retired or not) by him
    std::uint32_t bonus = 0;  // 0 for 3 or 4 sons, 1 for 5, 2 for 6 or more
    std::uint32_t score = 0;  // his branch's share of the country's strength in percent
};

// The founder of a new line this year, or 360: none when every line is in use, when no
// stallion heads a branch with more than two sons, or when no branch passes 5 per cent.
std::uint32_t findSireLineFounder();

// The branch's score of a stallion heading one (the share in percent of the weighted
// strength of the stallions in Japan); 0 when the country has no strength at all.
std::uint32_t sireBranchScore(std::uint32_t sire);

// Founds the new line for the founder in the first free line slot and returns it (63 when
// none is free): the line's record from the founder and his grandparents, the branch's
// horses, ponies, broodmares, stallions and ancestors moved to it, its nicks, and the
// branch's number given up so that the founder's sons can head branches of their own.
std::uint32_t foundSireLine(std::uint32_t founder);

// A line D fits a new line taken from L: D nicks with 1-9 lines in use and its distance bias
// is not the opposite of L's.
bool isCompatibleBloodLine(std::uint32_t oldLine, std::uint32_t line);

}  // namespace qv
