// The three fixed tables of VSDATA.QVL that horse passwords are written with: the characters a
// name may keep, the characters of the password text, and the byte orders of the packed record.
// A password, horse file or replay written with one set of tables reads back only with the same.
#pragma once

#include <cstdint>
#include <span>

namespace qv {

class PackFile;

inline constexpr std::uint32_t kPasswordNameCharCount = 85;
inline constexpr std::uint32_t kPasswordTextCharCount = 66;
inline constexpr std::uint32_t kPasswordPermutationCount = 16;
inline constexpr std::uint32_t kPackedHorseRecordSize = 27;
// The byte of the record that names its permutation, which every permutation keeps in place.
inline constexpr std::uint32_t kPermutationByte = 9;

struct VersusTables {
    std::uint8_t nameChars[kPasswordNameCharCount * 2];
    std::uint8_t textChars[kPasswordTextCharCount * 2];
    std::uint8_t permutations[kPasswordPermutationCount][kPackedHorseRecordSize];
};

// The tables in use (all zero until set).
const VersusTables& versusTables();

// Takes the three entries when each has exactly its table's size, the characters of each
// character table are distinct two-byte characters, and every permutation is one of 0-26 that
// keeps byte 9 in place; otherwise the tables in use stay as they were and false comes back.
bool setVersusTables(std::span<const std::uint8_t> names, std::span<const std::uint8_t> text,
                     std::span<const std::uint8_t> permutations);

// Reads VSDATA.QVL of the program folder into the tables; false when it is missing, is not a
// whole archive (PackFile::isWholeArchive) or its entries fail the checks of setVersusTables.
bool loadVersusTables();
// The same over an open archive (a file, or bytes in memory for fuzzing).
bool readVersusTables(PackFile& pack);

}  // namespace qv
