// Who holds a race right: a main-table horse by the flag of its record, any other horse by its
// place in the right's list of RaceRightMem (lists 0-3 of 9, 9, 3 and 16 places, each filled
// from its first place; a place without a valid horse id is free).
#pragma once

#include <cstdint>

namespace qv {

inline constexpr std::uint32_t kRaceRightPlaces = 37;
inline constexpr std::uint32_t kRaceRight3Places = 16;

std::uint32_t inRaceRightList0(std::uint32_t horse);
std::uint32_t inRaceRightList1(std::uint32_t horse);
std::uint32_t inRaceRightList2(std::uint32_t horse);
std::uint32_t inRaceRightList3(std::uint32_t horse);
// Kind 0-3; 0 for another kind.
std::uint32_t inRaceRightList(std::uint32_t kind, std::uint32_t horse);

// Stores the horse in the first free place of the list (nothing when it is full or the id is
// not a horse's); the horse is not looked for first.
void addToRaceRightList(std::uint32_t kind, std::uint32_t horse);
// A main-table horse's flag, then its place in the list.
void addRaceRight3(std::uint32_t horse);

// The free places of list 3 before the first that holds a horse (0-16).
std::uint32_t freeRaceRight3Places();

}  // namespace qv
