// The race opening table (RaceOpen, the image of RCOPEN.QVL): the fixed calendar. For every
// week, which race runs at each position (area, day, race number), and for the three home
// areas which racetrack holds each month's meeting.
#pragma once

#include <cstdint>

#include "programme/world/RaceKey.h"
#include "programme/world/RaceTableFile.h"

namespace qv {

inline constexpr std::uint32_t kWeekRecordCount = 48;
inline constexpr std::uint32_t kWeekRecordSize = 142;      // 71 race ids
inline constexpr std::uint32_t kVenueTableOffset = 6816;   // 36 track ids
inline constexpr std::uint32_t kVenueCount = 36;

TableLoad loadRaceOpenTable();
TableLoad loadRaceOpenTableFrom(DataFile& file);

constexpr std::uint32_t weekRecordIndex(std::uint32_t month, std::uint32_t week) { return month * 4 + week; }
// Record 0 for an index of 48 or more.
const std::uint8_t* openWeekRecord(std::uint32_t index);
constexpr std::uint32_t venueIndex(std::uint32_t area, std::uint32_t month) { return area * 12 + month; }
constexpr bool isVenueIndex(std::uint32_t index) { return index < kVenueCount; }
// Entry 0 for an index of 36 or more.
const std::uint8_t* venueEntry(std::uint32_t index);
// The u16 index inside a week record of a position; areas 3 and 4 ignore the day, area 5 the
// day and the number.
constexpr std::uint32_t weekRecordSlot(std::uint32_t area, std::uint32_t day, std::uint32_t number) {
    if (area <= 2) return area * 14 + day * 7 + number;
    if (area <= 4) return 42 + (area - 3) * 14 + number;
    return 70;
}

bool isOpenTablePosition(std::uint32_t area, std::uint32_t month, std::uint32_t week,
                         std::uint32_t day, std::uint32_t number);
// The race at the position; none when the position is not valid.
RaceId raceOpenAt(std::uint32_t area, std::uint32_t month, std::uint32_t week, std::uint32_t day, std::uint32_t number);
// raceOpenAt of the position a key names (its area, month, week, day and number).
RaceId raceOpenAtKey(RaceKey key);
// The position's key (year 0) when a race runs there, else 0xFFFF.
RaceKey raceKeyAt(std::uint32_t area, std::uint32_t month, std::uint32_t week, std::uint32_t day,
                  std::uint32_t number);
// Home areas: the month's venue; areas 3-5: the race's own track; 61 for an invalid position.
std::uint32_t raceTrackAt(std::uint32_t area, std::uint32_t month, std::uint32_t week,
                          std::uint32_t day, std::uint32_t number);
std::uint32_t raceKeyTrack(RaceKey key);
// The ordinal (from 1) of the month's meeting among the year's meetings at the same track.
std::uint32_t raceOrdinal(std::uint32_t area, std::uint32_t month);
bool weekHasRaces(std::uint32_t area, std::uint32_t month, std::uint32_t week);

}  // namespace qv
