// Rookie jockeys: NJDATA.QVL holds 220 records of 10 bytes (world/Jockeys.h lays them out),
// used four a year in order. A rookie takes over a main jockey slot with a fresh career.
#pragma once

#include <cstdint>

#include "world/RecordTable.h"

namespace qv {

class DataFile;

struct NewJockeyRecord {
    static constexpr std::uint32_t kSize = 10;
    std::uint8_t bytes[kSize] = {};
};

// A style grade 0-3 as the rookie's skill in that style: 0, 35, 105, 175.
std::uint32_t styleSkillOfGrade(std::uint32_t grade);

// NJDATA.QVL's size: its 220 records.
inline constexpr std::uint32_t kNewJockeyFileBytes = 220 * NewJockeyRecord::kSize;

// Whether the 220 records (kNewJockeyFileBytes) are rookies the game can use: each one's family
// and given names are words of the name file (HUNAME.QVL, read first), and no two rookies bear
// the same name (a zero-filled file is one rookie 220 times).
bool areNewJockeysUsable(const std::uint8_t* records);
// NJDATA.QVL as the start-up checks it with the other data files, so that a file that would
// fail at a new year ends the game before one is played: Missing, Loaded when it holds its 220
// records whole and usable, else Refused. Nothing is kept: the new years read their records
// from the file.
MasterFileResult checkNewJockeyFile();
MasterFileResult checkNewJockeyFileFrom(DataFile& file);

// Record index (0-219) of NJDATA.QVL; false, with out unchanged, for an index of 220 or more
// and for a missing file. A file of another size than its 220 records is damaged: the game
// ends with the fatal file message.
bool readNewJockeyRecord(std::uint32_t index, NewJockeyRecord& out);
// The record of an open file (on disk or in memory); false, with out unchanged, for an index
// of 220 or more or a file of another size than its records.
bool readNewJockeyRecordFrom(DataFile& file, std::uint32_t index, NewJockeyRecord& out);

// The rookie of record index in main jockey slot `slot` (0-115): names, skills, region,
// talents, face, name order and sex from the record, a fresh career (no placings, prize money
// or wins, friendship and prestige 0, age 18, no bookings, not retired) and the style skills of
// his grades; the 100-win flag stays as it was. False when no record came (the slot keeps
// everything, its retired flag too) or the slot is no main jockey.
bool debutNewJockey(std::uint32_t slot, std::uint32_t index);

}  // namespace qv
