// The new year's work areas: the scratch tables and lists at the start of TempMem that the
// new-year run lays out afresh every year. Nothing in them lasts from one year to the next;
// the steps of the run hand each other their surveys, free slots and flags through them.
// Each area is an array of 8-, 16- or 32-bit little-endian entries; an index past the area
// reads 0 and writes nothing, and so does every access while TempMem is not allocated.
//
// The index of used names (world/HorseNames.h) takes the start of TempMem too: it is built
// only after the last step that reads these areas.
#pragma once

#include <cstdint>

namespace qv {

struct NewYearArea {
    std::uint32_t offset;  // bytes from the start of TempMem
    std::uint32_t size;    // bytes
};

namespace new_year_areas {
inline constexpr NewYearArea kAncestorMarks{0, 3200};              // one bit per ancestor
inline constexpr NewYearArea kSireAncestorTable{3200, 720};        // 16-bit per stallion slot
inline constexpr NewYearArea kMareAncestorTable{3920, 4932};       // 16-bit per broodmare
inline constexpr NewYearArea kFarmMareCounts{8852, 100};           // 16-bit per farm
inline constexpr NewYearArea kJapanLineStallionCounts{8952, 126};  // 16-bit per blood line
inline constexpr NewYearArea kLineMinStudFee{9078, 252};           // 32-bit per blood line
inline constexpr NewYearArea kLineMinAgeJapan{9330, 63};           // 8-bit per blood line
inline constexpr NewYearArea kLineMinAgeUsa{9393, 63};
inline constexpr NewYearArea kLineMinAgeEurope{9456, 63};
inline constexpr NewYearArea kFreeSireSlots{9519, 722};            // 16-bit, ended by 360
inline constexpr NewYearArea kFreeMareSlots{10241, 312};           // 16-bit, ended by 2466
inline constexpr NewYearArea kHorseKeys{10553, 15360};             // 32-bit per horse id
inline constexpr NewYearArea kFreeAncestors{25913, 51202};         // 16-bit, ended by 25600
inline constexpr NewYearArea kFormerOwners{77115, 4932};           // 16-bit per new mare or stallion
inline constexpr NewYearArea kUserNameInUse{82047, 924};           // 8-bit per user name slot
inline constexpr NewYearArea kStudBookings{82971, 720};            // 16-bit per stallion slot
inline constexpr std::uint32_t kEnd = 83691;
}  // namespace new_year_areas

// The three tables of the youngest stallion age per blood line, by region group 0-2.
NewYearArea lineMinAgeArea(std::uint32_t regionGroup);

// Step 3 of the run: the areas that start from a fixed value get it (farm mare counts and
// line stallion counts 0, line ages 255, line fees all bits set, user-name flags and stud bookings 0). The
// others are written whole by the steps that fill them.
void layOutNewYearWorkAreas();

std::uint32_t newYearAreaByte(NewYearArea area, std::uint32_t i);
void setNewYearAreaByte(NewYearArea area, std::uint32_t i, std::uint32_t value);
std::uint32_t newYearAreaShort(NewYearArea area, std::uint32_t i);
void setNewYearAreaShort(NewYearArea area, std::uint32_t i, std::uint32_t value);
std::uint32_t newYearAreaWord(NewYearArea area, std::uint32_t i);
void setNewYearAreaWord(NewYearArea area, std::uint32_t i, std::uint32_t value);
// Every byte of the area set to value.
void fillNewYearArea(NewYearArea area, std::uint8_t value);
// The area's first byte, null while TempMem is not allocated.
std::uint8_t* newYearAreaBytes(NewYearArea area);

// The user names kept over the year: a name id of 15000-15923 flags its slot; any other id
// (dictionary names, crown names, none) flags nothing.
void flagUserNameInUse(std::uint32_t nameId);
bool isUserNameSlotInUse(std::uint32_t slot);

}  // namespace qv
