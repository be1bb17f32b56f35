// The mating of May: every computer farm, in Japan and abroad, books its mares to stallions by
// fixed chains of strategies; the player's stallions earn their fees from other farms' mares;
// full books close. And the player's farm manager's mating of the player's open mares by the
// policy the player chose. A mating only books the mare (state 3); the settlement decides.
#pragma once

#include <cstdint>
#include <vector>

namespace qv {

// A computer mating: one booking, the mate stored, state 3.
void recordComputerMating(std::uint32_t sire, std::uint32_t mare);
// A mating of the player's chains: as above, then the fee (none for his own stallions) and,
// when the stallion has no room left for the player, its book-full bit.
void recordPolicyMating(std::uint32_t sire, std::uint32_t mare);

struct ComputerMatingResult {
    std::uint32_t studFees = 0;      // paid to the player for his stallions' outside mares
    std::uint32_t domesticMares = 0; // mares the Japanese computer farms tried to book
};

// The whole computer pass: Japan, the player's stud fees (paid), Japan's full books closed,
// the USA and Europe, their full books closed.
ComputerMatingResult mateComputerFarms();
void mateDomesticFarms();
std::uint32_t collectPlayerStudFees();
void closeFullDomesticBooks();
void mateOverseasFarms();
void closeFullOverseasBooks();

// The mares of other farms booked to the player's stallions, most valuable first.
std::vector<std::uint16_t> visitingMaresOfPlayerSires();

// The player's open mares, most valuable first, mated by policy 0 (the secretary's chain) or
// 1 (the farm manager's chain); the number of mares booked.
std::uint32_t matePlayerMaresWithPolicy(std::uint32_t policy);
// The stallions the policy chooses from, by the player's money (mares: his open mares).
std::vector<std::uint16_t> policyStallionList(std::uint32_t openMares);

}  // namespace qv
