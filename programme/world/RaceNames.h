// The race names (RCNAME.QVL): a short and a long name for every RaceNameId 0-1461. Several
// races may share one name id; an invalid id reads the names of id 0.
#pragma once

#include <cstdint>

#include "programme/world/RaceKey.h"
#include "programme/world/RaceTableFile.h"

namespace qv {

inline constexpr std::uint32_t kRaceNameHeaderSize = 5852;  // the size word and the offsets

// Reads RCNAME.QVL: its size word must equal the file's size and leave room for the offsets.
// The text area is kept with a terminating zero of its own, so that every offset, even one
// past the texts, reads a terminated text.
TableLoad loadRaceNames();
TableLoad loadRaceNamesFrom(DataFile& file);

// The series titles: name ids no race carries, what a horse that won a series' races is
// called (names.tsv holds them, and the kit checks that it does).
inline constexpr std::uint32_t kTripleCrownTitle = 1369;          // 三冠
inline constexpr std::uint32_t kFilliesTripleCrownTitle = 1370;   // 牝馬三冠
inline constexpr std::uint32_t kAmericanTripleCrownTitle = 1371;  // 米三冠
inline constexpr std::uint32_t kEuropeanTripleCrownTitle = 1372;  // 欧三冠
inline constexpr std::uint32_t kShieldDoubleTitle = 1373;         // 春秋天皇賞
inline constexpr std::uint32_t kDirtTripleCrownTitle = 1374;      // ダート三冠

const char* raceShortName(std::uint32_t raceNameId);
const char* raceLongName(std::uint32_t raceNameId);

// The names of a race by its id (record 0's name for an invalid id).
const char* raceShortNameOf(RaceId raceId);
const char* raceName(RaceId raceId);

// The name a column of `bytes` half-width cells prints fitted to that many bytes: the long
// name, or the short name when even in half width the long one would run over the column.
// The kit keeps every short name inside the race-name columns of 14.
inline constexpr int kRaceNameColumnBytes = 14;
const char* raceLongNameInColumn(std::uint32_t raceNameId, int bytes);
const char* raceNameInColumn(RaceId raceId, int bytes);

}  // namespace qv
