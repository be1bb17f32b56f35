// People's names: one table of name words (HUNAME.QVL) that jockeys, trainers, owners, farms,
// friends and secretaries refer to by HumanNameId. A person is a family word and a given word;
// a company and a farm are two words as well.
//
// Ids 0..M-1 are entries of the file, M (the none value) reads the default entry M, 0xFFFD is
// the club's name as the player typed it and 0xFFFE an empty word. Callers own the output
// buffers and pass their size: a club name of 16 bytes never overruns a 7- or 13-byte buffer,
// it is cut on a character boundary.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/MemoryBlock.h"

namespace qv {

class DataFile;

inline constexpr std::uint32_t kClubNameWord = 0xFFFD;
inline constexpr std::uint32_t kEmptyNameWord = 0xFFFE;
inline constexpr std::uint32_t kHumanNameEntryBytes = 6;
// Room for one word, a full name of two words, and a name that may be the club's name.
inline constexpr std::size_t kNameWordBuffer = 7;
inline constexpr std::size_t kFullNameBuffer = 13;
inline constexpr std::size_t kCompanyNameBuffer = 17;

// The size of a HUNAME.QVL of count words: the 16-bit count, the words and the default entry.
std::int64_t humanNameFileSize(std::uint32_t count);

// M, the number of words; also the none value of the id space.
std::uint32_t humanNameCount();
// Called once by the start-up after it has sized the block from the file's count.
void setHumanNameCount(std::uint32_t count);
void setHumanNameTable(MemoryBlock* block);

// Reads the M + 1 entries of HUNAME.QVL into the table. False (table untouched) when the file
// cannot be opened, its count differs from the one the table was sized for, or its size is not
// 2 + 6 (M + 1).
bool readHumanNameFile(const char* name = "HUNAME.QVL");
// The start-up's load: a file that cannot be opened is skipped (the block sizing has already
// ended the game then); a damaged file ends the game with the fatal file message.
void loadHumanNames();
// Sizes HumanNameMem from the file's count, hands it over and reads it (start-up and tests).
// False when the file is missing or damaged, or the block cannot be had.
bool setUpHumanNames(const char* name = "HUNAME.QVL");
bool setUpHumanNamesFrom(DataFile& file);

bool isValidHumanNameId(std::uint32_t id);

// One word into out (capacity bytes, terminator included), cut on a character boundary.
// An invalid id reads the default entry M. Returns out.
char* humanName(std::uint32_t id, char* out, std::size_t capacity);
// The family word directly followed by the given word (when that id is valid); the empty
// text when the family id is invalid. Returns out.
char* humanFullName(std::uint32_t family, std::uint32_t given, char* out, std::size_t capacity);

// A name-id field of a people table: the field for a valid index, the none name id (M) for
// any other, as every people table answers.
template <class Table, class F>
struct HumanNameColumn {
    static std::uint32_t get(std::uint32_t index) {
        return Table::isValid(index) ? F::get(Table::record(index)) : humanNameCount();
    }
    static void set(std::uint32_t index, std::uint32_t id) {
        if (Table::isValid(index) && id <= 0xFFFFu) F::set(Table::record(index), static_cast<typename F::WordType>(id));
    }
};

template <std::size_t N>
char* humanName(std::uint32_t id, char (&out)[N]) {
    return humanName(id, out, N);
}
template <std::size_t N>
char* humanFullName(std::uint32_t family, std::uint32_t given, char (&out)[N]) {
    return humanFullName(family, given, out, N);
}

// The short name of a jockey or trainer: the family word, then the first character of the
// given word when withInitial is set. Returns out.
char* humanShortName(std::uint32_t family, std::uint32_t given, std::uint32_t withInitial,
                     char* out, std::size_t capacity);

}  // namespace qv
