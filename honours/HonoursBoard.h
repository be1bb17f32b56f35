// The honours board: the player's nine grand titles (entries 0-8) and the 37 big races whose
// wins are shown as cups (entries 9-45), each with its picture, its place on the honours screen
// and how often it was achieved. The table is scratch (TempMem bytes 1246-1889), rebuilt from
// the player's record at every paint of the board; nothing of it is saved.
#pragma once

#include <cstdint>

#include "engine/Geometry.h"
#include "engine/NumberedId.h"
#include "programme/world/RaceKey.h"

namespace qv {

inline constexpr std::uint32_t kHonourTitles = 9;
inline constexpr std::uint32_t kHonourEntries = 46;
inline constexpr std::uint32_t kNoHonour = 0xFFFF;
// The race-key list of the race-record list, the board's table and the caption's saved pixels
// share TempMem at these offsets.
inline constexpr std::uint32_t kHonourRaceKeysOffset = 0;
inline constexpr std::uint32_t kHonourBoardOffset = 1246;
inline constexpr std::uint32_t kHonourCaptionOffset = 1904;

bool isHonourTitle(std::uint32_t index);  // 0-8
bool isHonourCell(std::uint32_t index);   // 9-45
bool isHonourEntry(std::uint32_t index);  // 0-45

bool isHonourRace(RaceId race);
// The cell of a race, kNoHonour when it has none.
std::uint32_t honourCellOfRace(RaceId race);
// The race of a cell, none for anything else.
RaceId honourCellRace(std::uint32_t index);

// As last built by layoutHonoursBoard: the count of a title (0 for another index) and of a cell.
std::uint32_t honourCount(std::uint32_t index);
std::uint32_t honourCellCount(std::uint32_t index);
// The title cup for an index that is not an entry.
PictureId honourPicture(std::uint32_t index);
// The top-left corner of the entry's 48 by 48 square; (0, 0) for an index of the wrong kind.
Point honourTitlePoint(std::uint32_t index);
Point honourCellPoint(std::uint32_t index);
std::int32_t honourTitleX(std::uint32_t index);
std::int32_t honourTitleY(std::uint32_t index);
std::int32_t honourCellX(std::uint32_t index);
std::int32_t honourCellY(std::uint32_t index);
// The point of any entry (title or cell).
Point honourEntryPoint(std::uint32_t index);
// The title's name; the empty text from 9.
const char* honourTitleName(std::uint32_t index);

// Rebuilds all 46 entries from the player's title counters and race wins.
void layoutHonoursBoard();

}  // namespace qv
