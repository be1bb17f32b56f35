/*
 * Answers which race runs at a calendar position and which track hosts it, reading straight from
 * the bytes of the RaceOpen block. A lookup checks the position, turns it into a byte offset and
 * reads a little-endian value through openBytes, which supplies empty data while the block is not
 * usable. A race can be asked for by separate indices or by a key; tracks, meeting ordinals and
 * the week test build on the same reads. Areas, months, weeks, days and race numbers all count
 * from 0.
 */
#include "programme/world/RaceOpenTable.h"

#include "engine/BitFields.h"
#include "engine/GlobalBlocks.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceTracks.h"

namespace qv {

namespace {

// While the block is not allocated (before start-up, or a test without a calendar) no
// position holds a race and no area has a venue.
const std::uint8_t* openBytes(std::uint32_t offset) {
    // One week record is enough here: the offset is ignored for it, and the highest slot, 70, uses
    // its last two bytes, 140 and 141.
    static std::uint8_t noCalendar[kWeekRecordSize];
    static const bool filled = [] {
        for (std::uint32_t i = 0; i < kWeekRecordSize; i += 2)
            storeLittle<std::uint16_t>(noCalendar + i, kNoRace.word());
        return true;
    }();
    static const std::uint8_t kNoVenue[2] = {61, 0};
    (void)filled;
    // A block that is too short counts as not loaded, so offsets within the table never reach
    // beyond its end.
    if (!RaceOpen.isAllocated() || RaceOpen.size() < kRaceOpenSize) {
        return offset >= kVenueTableOffset ? kNoVenue : noCalendar;
    }
    return RaceOpen.data() + offset;
}

}  // namespace

TableLoad loadRaceOpenTable() { return loadRaceTableFile(kRaceOpenFileName, RaceOpen, kRaceOpenSize); }
TableLoad loadRaceOpenTableFrom(DataFile& file) { return loadRaceTableFrom(file, RaceOpen, kRaceOpenSize); }

const std::uint8_t* openWeekRecord(std::uint32_t index) {
    return openBytes((index < kWeekRecordCount ? index : 0) * kWeekRecordSize);
}

const std::uint8_t* venueEntry(std::uint32_t index) {
    return openBytes(kVenueTableOffset + (isVenueIndex(index) ? index : 0) * 2);
}

bool isOpenTablePosition(std::uint32_t area, std::uint32_t month, std::uint32_t week,
                         std::uint32_t day, std::uint32_t number) {
    if (area >= 6 || month >= 12 || week >= 4) return false;
    // Home areas have two days of seven races. The other areas accept any day, because
    // weekRecordSlot does not use it for them.
    if (area <= 2) return day < 2 && number < 7;
    return number < 14;
}

RaceId raceOpenAt(std::uint32_t area, std::uint32_t month, std::uint32_t week, std::uint32_t day,
                  std::uint32_t number) {
    if (!isOpenTablePosition(area, month, week, day, number)) return kNoRace;
    const std::uint8_t* record = openWeekRecord(weekRecordIndex(month, week));
    return RaceId::fromData(loadLittle<std::uint16_t>(record + weekRecordSlot(area, day, number) * 2));
}

namespace {

// Where in the table the race of a key stands (raceOpenAt does not read the year field).
constexpr std::uint16_t kNoOpenOffset = 0xFFFE;

// Month 2, week 1, area 1, day 1, number 3 gives record 9 and slot 24, so 9 * 142 + 48 = 1326. The
// highest offset is 6814, which fits 16 bits and cannot be mistaken for kNoOpenOffset.
std::uint16_t openOffsetOfKey(RaceKey key) {
    const std::uint32_t area = key.area();
    const std::uint32_t month = key.month();
    const std::uint32_t week = key.week();
    const std::uint32_t day = key.day();
    const std::uint32_t number = key.number();
    if (!isOpenTablePosition(area, month, week, day, number)) return kNoOpenOffset;
    return static_cast<std::uint16_t>(weekRecordIndex(month, week) * kWeekRecordSize +
                                      weekRecordSlot(area, day, number) * 2);
}

// The values depend on the position alone and not on the table's contents, so loading another
// table does not make them stale.
constinit YearlessRaceKeyValues<openOffsetOfKey> openOffsetsOfKeys;

}  // namespace

RaceId raceOpenAtKey(RaceKey key) {
    const std::uint16_t offset = openOffsetsOfKeys(key);
    if (offset == kNoOpenOffset) return kNoRace;
    return RaceId::fromData(loadLittle<std::uint16_t>(openBytes(offset)));
}

RaceKey raceKeyAt(std::uint32_t area, std::uint32_t month, std::uint32_t week, std::uint32_t day,
                  std::uint32_t number) {
    if (!isValidRaceId(raceOpenAt(area, month, week, day, number))) return kNoRaceKey;
    return makeRaceKey(month, week, day, area, number, 0);
}

std::uint32_t raceTrackAt(std::uint32_t area, std::uint32_t month, std::uint32_t week,
                          std::uint32_t day, std::uint32_t number) {
    if (!isOpenTablePosition(area, month, week, day, number)) return kNoTrack;
    // One venue serves the whole month; week, day and number only had to pass the position check.
    if (area <= 2) return loadLittle<std::uint16_t>(venueEntry(venueIndex(area, month)));
    return raceTrackId(raceOpenAt(area, month, week, day, number));
}

std::uint32_t raceKeyTrack(RaceKey key) {
    return raceTrackAt(key.area(), key.month(), key.week(), key.day(), key.number());
}

// Walks the meetings month by month, areas 0 to 2 within each month, and counts those at the same
// track. The asked meeting is counted before the walk stops, so a valid position gives at least 1;
// an invalid one gives 0.
std::uint32_t raceOrdinal(std::uint32_t area, std::uint32_t month) {
    if (area > 2 || month > 11) return 0;
    const std::uint32_t venue = raceTrackAt(area, month, 0, 0, 0);
    std::uint32_t count = 0;
    for (std::uint32_t i = 0; i < 12; ++i) {
        for (std::uint32_t j = 0; j < 3; ++j) {
            if (raceTrackAt(j, i, 0, 0, 0) == venue) ++count;
            if (i == month && j == area) return count;
        }
    }
    return count;
}

bool weekHasRaces(std::uint32_t area, std::uint32_t month, std::uint32_t week) {
    if (!isOpenTablePosition(area, month, week, 0, 0)) return false;
    if (area <= 2) {
        // Area 2 has no racing in the last week of the year, whatever its venue entry says.
        if (area == 2 && month == 11 && week == 3) return false;
        return raceTrackAt(area, month, week, 0, 0) < kNoTrack;
    }
    if (area <= 4) {
        // Any of the 14 slots may be the one in use, so an empty first slot does not settle it.
        for (std::uint32_t number = 0; number < 14; ++number) {
            if (isValidRaceId(raceOpenAt(area, month, week, 0, number))) return true;
        }
        return false;
    }
    return isValidRaceId(raceOpenAt(area, month, week, 0, 0));
}

}  // namespace qv
