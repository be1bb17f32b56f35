// Reading the race programme's data files into their blocks.
//
// The tables are read whole. A file that cannot be opened leaves its block as it was; a file
// of the wrong size, or whose content fails the table's check, is refused whole (the block is
// untouched too), so that the start-up can end with the fatal file message instead of running
// on a damaged calendar.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/MemoryBlock.h"

namespace qv {

enum class TableLoad { Loaded, Missing, Refused };

class DataFile;

// The whole file, read into bytes; Missing when it does not open.
TableLoad readWholeRaceFile(const char* name, std::vector<std::uint8_t>& bytes);
// The rest of an open file (a file on disk or bytes in memory).
TableLoad readWholeRaceFile(DataFile& file, std::vector<std::uint8_t>& bytes);

// Reads the file into the block when it is exactly size bytes and check (when given) accepts
// it. The block is allocated with that size when it is not yet.
TableLoad loadRaceTableFile(const char* name, MemoryBlock& block, std::uint32_t size,
                            bool (*check)(const std::uint8_t* bytes) = nullptr);
// The same over an open file (on disk, or bytes in memory for fuzzing).
TableLoad loadRaceTableFrom(DataFile& file, MemoryBlock& block, std::uint32_t size,
                            bool (*check)(const std::uint8_t* bytes) = nullptr);
TableLoad loadRaceTableBytes(const std::vector<std::uint8_t>& bytes, MemoryBlock& block, std::uint32_t size,
                             bool (*check)(const std::uint8_t* bytes) = nullptr);

// A record of a block that maps an invalid index to record 0; the record of a zero-filled
// scratch area while the block is not allocated, so that a stray read never leaves memory.
const std::uint8_t* blockRecordOrFirst(const MemoryBlock& block, std::uint32_t index,
                                       std::uint32_t count, std::uint32_t recordSize);
std::uint8_t* blockRecordOrFirstForWrite(MemoryBlock& block, std::uint32_t index,
                                         std::uint32_t count, std::uint32_t recordSize);

// The game's file names of the race programme.
inline constexpr const char* kRaceDataFileName = "RCDATA.QVL";
inline constexpr const char* kRaceNameFileName = "RCNAME.QVL";
inline constexpr const char* kRaceOpenFileName = "RCOPEN.QVL";
inline constexpr const char* kRacePriorityFileName = "RCPRIO.QVL";
inline constexpr const char* kClassicRaceFileName = "RC3AGE.QVL";
inline constexpr const char* kClassicWinnerFileName = "RC3AGEHR.QVL";
inline constexpr const char* kTrackDataFileName = "RcTkData.qvl";
inline constexpr const char* kTrackNameFileName = "RcTkName.qvl";
inline constexpr const char* kNationalRecordFileName = "JPRECORD.QVL";
inline constexpr const char* kResultHistoryFileName = "Result.QVL";

}  // namespace qv
