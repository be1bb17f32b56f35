// The settlement of the season's matings at the May and June month ends: the player's booked
// mares conceive or not by their chance; in June the computer farms' mares are settled in
// three groups, each up to the crop's fixed size for the year, and every mare not in foal is
// freed for the next season.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace qv {

// A mare's conception chance in percent: 130 + 10 x foal status - 6 x age, times 3/2 for the
// player's mares when her farm and her mate's farm share a farm region. Foal status: 0 with
// a foal of this year, 1 with one of last year only, 2 with neither.
std::int32_t conceptionChance(std::uint32_t age, std::uint32_t foalStatus, bool sameRegionFactor);

// The foal status of every mare id from the foals of ages 1 and 2.
std::vector<std::uint8_t> buildFoalStatusTable();

struct SettlementLists {
    bool june = false;
    std::uint32_t inFoalBefore = 0;               // mares already in foal (state 1)
    std::vector<std::uint16_t> player;            // the player's booked mares, settled now
    std::uint32_t playerInFoal = 0;               // of them, in foal now
    std::array<std::vector<std::uint16_t>, 3> computer;  // Japan, USA, Europe (June only)
    std::vector<std::uint8_t> foalStatus;
};

// Steps up to the player's results: sorts the mares (in June the barren ones are freed), and
// rolls the player's booked mares.
SettlementLists settlePlayerMatings(bool june);
// The June settlement of the computer farms' groups and the freeing of the player's barren
// mares; after the player has seen his results.
void settleComputerMatings(SettlementLists& lists);
// One group: exactly `limit` conceptions when it has enough booked mares (repeated chances),
// every other mare freed. A limit of 0 or less settles none.
void settleFarmGroup(std::vector<std::uint16_t>& list, std::int32_t limit, const std::vector<std::uint8_t>& foalStatus);

}  // namespace qv
