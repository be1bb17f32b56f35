// The hall of fame: for each of the ten domestic year-end awards the winners of the last few
// years, 39 horse slots in all (CommendationMem, saved with the game). Every year end pushes
// one entry into every category, so slot k of a category holds the winner of k years before
// the latest ceremony; an award without a winner pushes an empty entry.
#pragma once

#include <cstdint>

namespace qv {

inline constexpr std::uint32_t kHallOfFameCategories = 10;  // the AwardTitle values 0-9
inline constexpr std::uint32_t kHallOfFameSlots = 39;

// The slots of a category; 0 for a category of 10 or more.
std::uint32_t hallOfFameSlotCount(std::uint32_t category);

// Every slot empty (kNoHorse): at start-up and for a new game.
void initHallOfFame();
// The horse in a slot; kNoHorse for an empty slot or one the category does not have.
std::uint32_t hallOfFameHorse(std::uint32_t category, std::uint32_t slot);
// Writes a slot of the category with a main-table horse or kNoHorse; anything else is ignored.
void setHallOfFameSlot(std::uint32_t category, std::uint32_t slot, std::uint32_t horse);
void clearHallOfFameSlot(std::uint32_t category, std::uint32_t slot);
// This year's entry: the category's entries move one slot down (the oldest drops out) and the
// horse (main table or kNoHorse) becomes slot 0. Another horse or category changes nothing.
void addHallOfFame(std::uint32_t category, std::uint32_t horse);
// Every slot holding a horse, by category and then slot, followed by kNoHorse (out needs room
// for 40); a horse held twice is listed twice. Returns the count.
std::uint32_t listHallOfFameHorses(std::uint16_t* out);
// Empties every slot holding the horse; the other entries stay where they are.
void removeFromHallOfFame(std::uint32_t horse);
// The (category, slot) pairs holding the horse, in category and slot order (the arrays need
// room for 39). Index 0 holds (10, 5), which no category matches, when the count is 0.
std::uint32_t findHallOfFameEntries(std::uint32_t horse, std::uint32_t* categories, std::uint32_t* slots);

}  // namespace qv
