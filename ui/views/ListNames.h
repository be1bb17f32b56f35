// The name cells of the lists of the world's horses, stallions and broodmares.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qv {

// Names for cells, in one buffer the three share; empty for an invalid id.
const char* listHorseName(std::uint32_t horseId);
const char* listSireName(std::uint32_t sireId);
const char* listMareName(std::uint32_t mareId);

// The 16 bytes of a name column's sort key: the stored kana codes of both name parts joined
// (as much of them as fits, zero after the end); all zero for an invalid id.
inline constexpr std::size_t kListNameKeyBytes = 16;
void listHorseNameKey(std::uint32_t horseId, std::uint8_t* key);
void listSireNameKey(std::uint32_t sireId, std::uint8_t* key);
void listMareNameKey(std::uint32_t mareId, std::uint8_t* key);
// The same key of a katakana text that is no record's name (a blood line's, a candidate's dam).
void listTextKey(const char* text, std::uint8_t* key);

}  // namespace qv
