/*
 * Keeps the national and course records readable and up to date in JapanRecordDataMem. The
 * look-ups turn a block or track, a distance and a surface into an entry index, and the readers
 * and updateRecordEntry work from that index. Readers fall back to entry 0 for an invalid index,
 * so an update has to check the index before it asks for a writable entry. Times are kept as
 * one-byte offsets above a base time, so the smaller offset is the faster run.
 */
#include "programme/world/NationalRecords.h"

#include <cstring>

#include "engine/GlobalBlocks.h"
#include "world/HorseNames.h"
#include "world/HorseRecords.h"

namespace qv {

namespace {

namespace nrf = national_record_fields;

constexpr std::uint32_t kTurfCourses = kFirstDirtRecordCourse;

// Whole hundreds of metres of each course, the table the distance look-up searches.
constexpr std::array<std::uint8_t, kNationalRecordCourses> kCourseHundreds = [] {
    std::array<std::uint8_t, kNationalRecordCourses> hundreds{};
    for (std::uint32_t c = 0; c < kNationalRecordCourses; ++c) {
        // The longest course, 3600 m, gives 36, so the values fit a byte.
        hundreds[c] = static_cast<std::uint8_t>(kRecordCourseMetres[c] / 100);
    }
    return hundreds;
}();

// The low 16 bits pick the entry; recordBaseTime applies the same mask, so a valid index means the
// same course in both.
std::uint32_t entryIndex(std::uint32_t index) { return isValidNationalRecordIndex(index) ? (index & 0xFFFFu) : 0; }

// An invalid index would give entry 0 here as well, so a caller that has not checked it would
// overwrite the first record.
std::uint8_t* writableEntry(std::uint32_t index) {
    return blockRecordOrFirstForWrite(JapanRecordDataMem, entryIndex(index), kNationalRecordEntryCount,
                                      kNationalRecordEntrySize);
}

// The first and the end course of a surface.
std::uint32_t firstCourse(std::uint32_t surface) { return surface == 0 ? 0 : kTurfCourses; }
std::uint32_t endCourse(std::uint32_t surface) { return surface == 0 ? kTurfCourses : kNationalRecordCourses; }

}  // namespace

const std::uint8_t* nationalRecordEntry(std::uint32_t index) {
    return blockRecordOrFirst(JapanRecordDataMem, entryIndex(index), kNationalRecordEntryCount,
                              kNationalRecordEntrySize);
}

const char* nationalRecordHolderName(std::uint32_t index) {
    // The name field is read with a terminator of its own: a file whose name fills all 14
    // bytes must not run the decoder into the time and kind bytes.
    std::uint8_t code[kRecordHolderNameSize + 1] = {};
    std::memcpy(code, nationalRecordEntry(index), kRecordHolderNameSize);
    static char name[2 * kRecordHolderNameSize + 2];
    return decodeKatakanaName(code, name);
}

std::uint32_t nationalRecordOffset(std::uint32_t index) { return nrf::TimeOffset::get(nationalRecordEntry(index)); }

std::uint32_t nationalRecordTime(std::uint32_t index) {
    const std::uint32_t offset = nationalRecordOffset(index);
    // 255 is tested before the addition, or a missing record would read as a real time. Entry 0
    // with offset 12 gives 535 + 12 = 547, which is 54.7 seconds.
    return offset == kNoNationalRecord ? kNoRecordTime : recordBaseTime(index, offset);
}

std::uint32_t recordBaseTime(std::uint32_t index, std::uint32_t offset) {
    const std::uint32_t course =
        isValidNationalRecordIndex(index) ? (index & 0xFFFFu) % kNationalRecordCourses : kNationalRecordCourses - 1;
    return kRecordCourseBaseTimes[course] + offset;
}

std::uint32_t nationalRecordHolderKind(std::uint32_t index) { return nrf::HolderKind::get(nationalRecordEntry(index)); }
bool isRecordHolderPlayers(std::uint32_t index) { return nationalRecordHolderKind(index) == 0; }
bool isRecordHolderClubs(std::uint32_t index) { return nationalRecordHolderKind(index) == 1; }
bool isRecordHolderOther(std::uint32_t index) { return nationalRecordHolderKind(index) == 2; }
bool isRecordFromDataFile(std::uint32_t index) { return nationalRecordHolderKind(index) == 3; }

std::uint32_t recordCourseOfDistance(std::uint32_t metres, std::uint32_t surface) {
    if (metres < 1000) return kNoRecordIndex;
    // The surface has to limit the scan because turf and dirt share distances: 1600 m is course 4
    // on turf and 19 on dirt.
    for (std::uint32_t c = firstCourse(surface); c < endCourse(surface); ++c) {
        if (kCourseHundreds[c] == metres / 100) return c;
    }
    return kNoRecordIndex;
}

std::uint32_t recordIndexOf(std::uint32_t block, std::uint32_t metres, std::uint32_t surface) {
    if (metres < 1000 || block >= kNationalRecordBlocks) return kNoRecordIndex;
    const std::uint32_t course = recordCourseOfDistance(metres, surface);
    // A failed look-up becomes 275, one past the last used entry, which the check below turns into
    // kNoRecordIndex. Block 3 with 2000 m turf gives 3 × 25 + 7 = 82.
    const std::uint32_t index =
        course < kNationalRecordCourses ? block * kNationalRecordCourses + course : kNationalRecordCount;
    return isValidNationalRecordIndex(index) ? index : kNoRecordIndex;
}

std::uint32_t recordBlockOfTrack(std::uint32_t track) {
    for (std::uint32_t b = 0; b < kRecordBlockTracks.size(); ++b) {
        if (kRecordBlockTracks[b] == track) return b + 1;
    }
    return kNoRecordBlock;
}

std::uint32_t courseRecordIndex(std::uint32_t track, std::uint32_t metres, std::uint32_t surface) {
    // kNoRecordBlock equals kNationalRecordBlocks, so recordIndexOf refuses an unknown track.
    return recordIndexOf(recordBlockOfTrack(track), metres, surface);
}

bool isRecordDistance(std::uint32_t metres, std::uint32_t surface) {
    for (std::uint32_t c = firstCourse(surface); c < endCourse(surface); ++c) {
        // Stricter than recordCourseOfDistance: 1450 m fails here but finds the 1400 m course
        // there.
        if (kRecordCourseMetres[c] / 10 == metres / 10) return true;
    }
    return false;
}

bool isJapanRecordTime(std::uint32_t metres, std::uint32_t surface, std::uint32_t offset) {
    const std::uint32_t index = recordIndexOf(0, metres, surface);
    return isValidNationalRecordIndex(index) && nationalRecordOffset(index) >= offset;
}

bool isShortRecordCourse(std::uint32_t index) {
    // In block 0 the mask folds dirt entries 16-18 onto 0-2; above 24 the remainder leaves dirt at
    // 16-24.
    const std::uint32_t course = index > 24 ? index % kNationalRecordCourses : index & 15;
    return course < 3;
}

std::uint32_t updateRecordEntry(std::uint32_t index, std::uint32_t horse, std::uint32_t offset) {
    if (!isValidNationalRecordIndex(index) || !isValidHorseId(horse)) return 0;
    const std::uint32_t record = nationalRecordOffset(index);
    // An offset that gets past this line is below 255, so the byte cast further down loses
    // nothing.
    if (record == kNoNationalRecord || offset >= record) return 0;
    // The name field ends where the time byte starts: 13 codes and the terminator at most.
    std::uint8_t code[kRecordHolderNameSize] = {};
    encodeKatakanaName(horseName(horse), code);
    std::uint8_t* entry = writableEntry(index);
    std::memcpy(entry, code, sizeof code);
    // Kind 3 is not written here, so a beaten entry loses its mark of having come with the file.
    const std::uint32_t kind = isPlayersHorse(horse) ? 0 : (isClubOwnedHorse(horse) ? 1 : 2);
    nrf::HolderKind::set(entry, static_cast<std::uint8_t>(kind));
    nrf::TimeOffset::set(entry, static_cast<std::uint8_t>(offset));
    return 1;
}

std::uint32_t updateJapanRecord(std::uint32_t metres, std::uint32_t surface, std::uint32_t horse,
                                std::uint32_t offset) {
    return updateRecordEntry(recordIndexOf(0, metres, surface), horse, offset);
}

std::uint32_t updateCourseRecord(std::uint32_t track, std::uint32_t metres, std::uint32_t surface, std::uint32_t horse,
                                 std::uint32_t offset) {
    return updateRecordEntry(courseRecordIndex(track, metres, surface), horse, offset);
}

}  // namespace qv
