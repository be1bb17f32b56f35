// The layout of the national and course records (JapanRecordDataMem, the image of
// JPRECORD.QVL): 276 entries of 16 bytes, entry = block × 25 + course. Block 0 holds the
// Japanese records, blocks 1-10 the course records of one home track each; courses 0-15 are
// turf distances, 16-24 dirt distances.
#pragma once

#include <array>
#include <cstdint>

#include "engine/BitFields.h"

namespace qv {

inline constexpr std::uint32_t kNationalRecordEntryCount = 276;  // 275 used and one spare
inline constexpr std::uint32_t kNationalRecordCount = 275;
inline constexpr std::uint32_t kNationalRecordEntrySize = 16;
inline constexpr std::uint32_t kNationalRecordCourses = 25;
inline constexpr std::uint32_t kRecordHolderNameSize = 14;  // KanaNameCode bytes and the zero
inline constexpr std::uint32_t kNoNationalRecord = 255;

namespace national_record_fields {
using TimeOffset = Field8<14>;  // tenths above the course's base time; 255 none
using HolderKind = Field8<15>;  // 0 player, 1 club, 2 other, 3 came with the file
}  // namespace national_record_fields

// The home track of blocks 1-10.
inline constexpr std::array<std::uint8_t, 10> kRecordBlockTracks = {4, 5, 0, 8, 2, 7, 6, 9, 3, 1};
// Metres of courses 0-15 (turf) and 16-24 (dirt).
inline constexpr std::array<std::uint16_t, kNationalRecordCourses> kRecordCourseMetres = {
    1000, 1200, 1400, 1500, 1600, 1700, 1800, 2000, 2200, 2300, 2400, 2500, 2600, 3000, 3200, 3600,
    1000, 1200, 1400, 1600, 1700, 1800, 2100, 2300, 2400};
inline constexpr std::uint32_t kFirstDirtRecordCourse = 16;
// The base time of each course in tenths of a second (the Japanese reference times at these
// distances); an entry's time is its base time plus its offset byte.
// clang-format off
inline constexpr std::array<std::uint16_t, kNationalRecordCourses> kRecordCourseBaseTimes = {
    535, 648, 763, 824, 884, 939, 999, 1120, 1243, 1305, 1368, 1431, 1495, 1755, 1888, 2160,
    560, 678, 798, 920, 982, 1044, 1234, 1363, 1428};
// clang-format on
inline constexpr std::uint32_t kNationalRecordBlocks = 11;  // the Japanese records and ten tracks

}  // namespace qv
