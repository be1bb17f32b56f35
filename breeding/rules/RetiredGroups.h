// The retired racehorses of the year grouped for the new year: one array of horse ids in
// which every group (region group 0 Japan, 1 USA, 2 Europe; sex; age 4-7) starts at a fixed
// offset and ends with 0x0F00. The same layout groups the candidates of the yearly
// retirements (ages 4-6). A group holds at most the room up to the next group's start, less
// its end mark; a horse that finds its group full is left out.
#pragma once

#include <array>
#include <cstdint>

namespace qv {

inline constexpr std::uint32_t kRetiredGroupArraySize = 3844;
inline constexpr std::uint16_t kGroupEnd = 0x0F00;

class RetirementGroups {
public:
    RetirementGroups();
    // Empties every group.
    void clear();
    // Appends a horse to its group; false when the group is full (or the group is invalid).
    bool append(std::uint32_t regionGroup, std::uint32_t sex, std::uint32_t age, std::uint32_t horse);
    // The group's ids (ended by 0x0F00) and their number; an invalid group is empty.
    std::uint16_t* group(std::uint32_t regionGroup, std::uint32_t sex, std::uint32_t age);
    std::uint32_t size(std::uint32_t regionGroup, std::uint32_t sex, std::uint32_t age) const;
    // The most ids a group takes.
    static std::uint32_t capacity(std::uint32_t regionGroup, std::uint32_t sex, std::uint32_t age);
    static std::uint32_t offset(std::uint32_t regionGroup, std::uint32_t sex, std::uint32_t age);

private:
    static int index(std::uint32_t regionGroup, std::uint32_t sex, std::uint32_t age);
    std::array<std::uint16_t, kRetiredGroupArraySize> ids_{};
    std::array<std::uint16_t, 24> sizes_{};
    std::uint16_t spare_ = kGroupEnd;
};

// Every retired main-table horse by sex and age 4-7 (Japan) and every retired abroad horse of
// the USA and Europe by sex and age 4-7; the key of each in the new year's horse keys: stored
// class earnings (main) or stored prize money (abroad). Horses at stud are left out.
void groupRetiredHorses(RetirementGroups& groups);

// The new year's key of a horse (32-bit per horse id).
std::uint32_t horseKey(std::uint32_t horse);
void setHorseKey(std::uint32_t horse, std::uint32_t key);
// The comparison of the sorts over horse keys: the ids are the sort's keys; flag 1 puts the
// smaller horse key first, flag 0 the larger.
int compareRetirementKeys(std::uint32_t flag, std::uint32_t left, std::uint32_t right);
// Sorts the first n ids of a list by their horse keys (stable).
void sortByHorseKeys(std::uint16_t* ids, std::uint32_t n, bool smallestFirst);

}  // namespace qv
