// Stand-in until the race programme's opening table lands: only the lookup, over the RaceOpen
// block as RCOPEN.QVL lays it out; nothing loads the file yet, so an unfilled block answers
// 1562 everywhere.
#include "programme/RaceOpenTable.h"

#include "engine/BitFields.h"
#include "engine/GlobalBlocks.h"

namespace qv {

namespace {
constexpr std::uint32_t kNoRaceId = 1562;
constexpr std::uint32_t kWeekRecordBytes = 142;
}  // namespace

std::uint32_t raceOpenAt(std::uint32_t area, std::uint32_t month, std::uint32_t week,
                         std::uint32_t day, std::uint32_t number) {
    if (area > 5 || month > 11 || week > 3) return kNoRaceId;
    std::uint32_t index = 0;
    if (area <= 2) {
        if (day > 1 || number > 6) return kNoRaceId;
        index = area * 14 + day * 7 + number;
    } else {
        if (number > 13) return kNoRaceId;
        index = area == 5 ? 70 : 42 + (area - 3) * 14 + number;
    }
    if (!RaceOpen.isAllocated() || RaceOpen.size() < kRaceOpenSize) return kNoRaceId;
    const std::uint32_t offset = (month * 4 + week) * kWeekRecordBytes + index * 2;
    return loadLittle<std::uint16_t>(RaceOpen.data() + offset);
}

}  // namespace qv
