// The national and course records (JapanRecordDataMem, the image of JPRECORD.QVL; the layout
// is in NationalRecordEntry.h): the Japanese record and the records of the ten home tracks for
// 16 turf and 9 dirt distances, each with its time and its holder's name. A new game loads
// them, the game saves them, and a winner that beats a record takes it.
//
// An index is an entry index 0-274 (block × 25 + course). Readers map an invalid index to
// entry 0; updates refuse it.
#pragma once

#include <cstdint>

#include "programme/world/NationalRecordEntry.h"
#include "programme/world/RaceTableFile.h"

namespace qv {

inline constexpr std::uint32_t kNoRecordIndex = 0xFFFF;
inline constexpr std::uint32_t kNoRecordTime = 0xFFFF;
inline constexpr std::uint32_t kNoRecordBlock = 11;

// A new game: JPRECORD.QVL into JapanRecordDataMem. A missing file or one of the wrong size
// leaves the block as it was.
TableLoad loadNationalRecords();
TableLoad loadNationalRecordsFrom(DataFile& file);

// The entry (entry 0 for an invalid index).
const std::uint8_t* nationalRecordEntry(std::uint32_t index);
// The holder's name decoded into one buffer that each call overwrites.
const char* nationalRecordHolderName(std::uint32_t index);
// Tenths above the course's base time; 255 when the block keeps no record for the course.
std::uint32_t nationalRecordOffset(std::uint32_t index);
// The record time in tenths of a second; 0xFFFF when there is none.
std::uint32_t nationalRecordTime(std::uint32_t index);
// The base time of the entry's course (index mod 25) plus offset; an invalid index counts as
// the last course (dirt 2400 m).
std::uint32_t recordBaseTime(std::uint32_t index, std::uint32_t offset);
std::uint32_t nationalRecordHolderKind(std::uint32_t index);
bool isRecordHolderPlayers(std::uint32_t index);  // kind 0
bool isRecordHolderClubs(std::uint32_t index);    // kind 1
bool isRecordHolderOther(std::uint32_t index);    // kind 2
bool isRecordFromDataFile(std::uint32_t index);   // kind 3

// The course of a distance: 0-15 turf, 16-24 dirt (surface 0 is turf); 0xFFFF below 1000 m and
// for a distance without a course. A distance is matched by its whole hundreds of metres, so
// 1450 m finds the 1400 m course.
std::uint32_t recordCourseOfDistance(std::uint32_t metres, std::uint32_t surface);
// block × 25 + course; 0xFFFF for a block above 10, below 1000 m or without a course.
std::uint32_t recordIndexOf(std::uint32_t block, std::uint32_t metres, std::uint32_t surface);
// The block of a home track (1-10); 11 for any other track.
std::uint32_t recordBlockOfTrack(std::uint32_t track);
std::uint32_t courseRecordIndex(std::uint32_t track, std::uint32_t metres, std::uint32_t surface);
// Exact for distances that are multiples of 10: metres / 10 is one of the courses'.
bool isRecordDistance(std::uint32_t metres, std::uint32_t surface);
// The offset equals or beats the Japanese record of the course (a course without a record
// takes every offset).
bool isJapanRecordTime(std::uint32_t metres, std::uint32_t surface, std::uint32_t offset);
// The 1000-1400 m courses: turf and dirt in block 0, turf only in blocks 1-10.
bool isShortRecordCourse(std::uint32_t index);

// The horse takes the record when offset beats it: its name (at most 13 characters), its
// holder kind and the offset are written, and the answer is 1. Nothing changes and the answer
// is 0 for an invalid index or horse, a course without a record, or an offset that only ties.
std::uint32_t updateRecordEntry(std::uint32_t index, std::uint32_t horse, std::uint32_t offset);
std::uint32_t updateJapanRecord(std::uint32_t metres, std::uint32_t surface, std::uint32_t horse, std::uint32_t offset);
std::uint32_t updateCourseRecord(std::uint32_t track, std::uint32_t metres, std::uint32_t surface, std::uint32_t horse,
                                 std::uint32_t offset);

}  // namespace qv
