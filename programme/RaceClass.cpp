// Stand-in until the race data table lands: the class is read from the grade bits of the race's
// record in RaceDataMem (record 0 for an invalid id), class 0 while the block is not loaded.
#include "engine/BitFields.h"
#include "engine/GlobalBlocks.h"
#include "programme/RaceData.h"
#include "programme/RaceKey.h"

namespace qv {

std::uint32_t raceClass(std::uint32_t raceId) {
    constexpr std::uint32_t kRecordSize = 8;
    const std::uint32_t index = isValidRaceId(raceId) ? (raceId & 0xFFFFu) : 0;
    if (!RaceDataMem.isAllocated() || RaceDataMem.size() < (index + 1) * kRecordSize) return 0;
    const std::uint32_t grade = Field32<2, 0x00007800u>::get(RaceDataMem.data() + index * kRecordSize);
    static constexpr std::uint8_t kClassOfGrade[11] = {0, 1, 2, 2, 3, 3, 4, 5, 6, 7, 8};
    return grade < 11 ? kClassOfGrade[grade] : 0;
}

}  // namespace qv
