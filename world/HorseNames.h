// Horse names: the name dictionary (HRNAME.QVL) with its attributes (HNATTR.QVL), the one-byte
// kana code names are kept and compared in, the names the player typed, the index of names in
// use, and the naming of new horses.
//
// A horse is named by two HorseNameIds joined without a separator: 0..N-1 dictionary entries,
// 14996/14997 the player's crown names, 14998/14999 the club's, 15000-15923 the player's own
// names, 0xFFFF no part. Any other value reads as an empty part.
//
// Texts are decoded into the caller's buffer with its size and cut on a character boundary:
// two parts can reach 22 characters, more than most name buffers hold.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/BitFields.h"
#include "engine/FatalError.h"
#include "engine/MemoryBlock.h"

namespace qv {

class DataFile;

inline constexpr std::uint32_t kNoNamePart = 0xFFFF;
inline constexpr std::uint32_t kDictionaryNameLimit = 14996;  // N stays below it
inline constexpr std::uint32_t kPlayerCrownNameId = 14996;    // and 14997
inline constexpr std::uint32_t kClubCrownNameId = 14998;      // and 14999
inline constexpr std::uint32_t kFirstUserNameId = 15000;
inline constexpr std::uint32_t kUserNameSlots = 924;
inline constexpr std::uint32_t kUserNameBytes = 9;
inline constexpr std::uint32_t kMaxNamePartCodes = 11;
inline constexpr std::uint32_t kReadyMadeNames = 248;
inline constexpr std::uint32_t kReadyMadeNamesPerKind = 62;
// Longest accepted names in bytes of text: home and local-track horses, abroad and Oceania.
inline constexpr std::uint32_t kHomeNameLimit = 18;
inline constexpr std::uint32_t kAbroadNameLimit = 24;

struct HorseNamePair {
    std::uint16_t first = kNoNamePart;
    std::uint16_t second = kNoNamePart;
};

// NameAttributes of a dictionary entry, one 16-bit word in HNATTR.QVL.
namespace name_attributes {
using Generated = Field16<0, 0x0010>;    // may be drawn for new horses at all
using Origin = Field16<0, 0x0060>;       // 0 Japanese owners, 2 French owners, 1 and 3 all
using Colt = Field16<0, 0x0080>;
using Filly = Field16<0, 0x0100>;
using DarkCoat = Field16<0, 0x0200>;     // 黒鹿毛, 青鹿毛, 青毛
using BayCoat = Field16<0, 0x0400>;      // 鹿毛, 栗毛, 栃栗毛
using GreyCoat = Field16<0, 0x0800>;     // 白毛, 芦毛
using OwnerClass = Field16<0, 0x3000>;   // 0 not style 1, 1 strong horses, 2 all, 3 not style 0
using First = Field16<0, 0x4000>;
using Second = Field16<0, 0x8000>;
}  // namespace name_attributes

// --- Kana code --------------------------------------------------------------------------

inline constexpr std::uint8_t kLongVowelCode = 254;

// The code of one Shift-JIS character (lead byte high): 1-96 or 254, 0 when it has none.
std::uint8_t kanaCodeOf(std::uint32_t character);
// The Shift-JIS character of a code; unknown codes read as ァ.
std::uint32_t characterOfKanaCode(std::uint8_t code);

// Encodes text into at most capacity - 1 codes and a terminator; returns the code count.
// A character without a code still takes one position (code 255, read back as ァ).
std::uint32_t encodeKatakanaName(const char* text, std::uint8_t* out, std::size_t capacity);
// Decodes codes (up to their terminator) into at most capacity - 1 bytes of text, whole
// characters only, and terminates it; returns out.
char* decodeKatakanaName(const std::uint8_t* code, char* out, std::size_t capacity);

template <std::size_t N>
std::uint32_t encodeKatakanaName(const char* text, std::uint8_t (&out)[N]) {
    return encodeKatakanaName(text, out, N);
}
template <std::size_t N>
char* decodeKatakanaName(const std::uint8_t* code, char (&out)[N]) {
    return decodeKatakanaName(code, out, N);
}

// --- Dictionary and ids -------------------------------------------------------------------

std::uint32_t horseNameCount();
// The start-up hands over N and the two blocks it sized from HRNAME.QVL.
void setHorseNameCount(std::uint32_t count);
void setHorseNameOffsets(MemoryBlock* block);
void setHorseNamePool(MemoryBlock* block);
// Reads the dictionary into the blocks handed over. False when the file cannot be opened or
// does not fit them, or its entries do not cover the pool one after another from its start,
// or an entry is empty, longer than 11 codes or holds a code 0; nothing is kept of a refused
// file.
bool readHorseNameDictionary(const char* name = "HRNAME.QVL");
// The start-up's load: a file that cannot be opened is skipped (the sizing already ended the
// game then); a damaged one ends the game with the fatal file message.
void loadHorseNameDictionary();
// Sizes HorseNameOffsetMem and HorseNameMem from the file, hands them over and reads it
// (start-up and tests); false for a missing or damaged file.
bool setUpHorseNameDictionary(const char* name = "HRNAME.QVL");
bool setUpHorseNameDictionaryFrom(DataFile& file);

bool isDictionaryNameId(std::uint32_t id);
bool isPlayerMadeNameId(std::uint32_t id);  // crown and user names
bool isHorseNameId(std::uint32_t id);
bool isNameIdOrNone(std::uint32_t id);

// The codes of one part and a terminator (at most capacity - 1 codes); returns the count.
std::uint32_t copyNamePart(std::uint32_t id, std::uint8_t* out, std::size_t capacity);
// The first part's codes followed by the second's.
std::uint32_t joinNamePair(std::uint32_t first, std::uint32_t second, std::uint8_t* out,
                           std::size_t capacity);
char* decodeNameToText(std::uint32_t first, std::uint32_t second, char* out, std::size_t capacity);
inline char* decodeNameToText(const HorseNamePair& pair, char* out, std::size_t capacity) {
    return decodeNameToText(pair.first, pair.second, out, capacity);
}
char* namePartText(std::uint32_t id, char* out, std::size_t capacity);

// --- The player's own names ---------------------------------------------------------------

// Stores the name (at most nine characters) in the lowest free slot and returns 15000 + slot;
// kNoNamePart when every slot is taken, and the caller keeps the horse's old name.
std::uint32_t registerUserHorseName(const char* text);
void releaseUserHorseName(std::uint32_t id);
void clearUserHorseNames();
// Up to nine codes of a slot and a terminator (out needs 10 bytes); an invalid slot reads the
// last slot. Returns the count.
std::uint32_t copyUserHorseName(std::uint32_t slot, std::uint8_t* out);
bool isUserHorseNameSlotUsed(std::uint32_t slot);

// Id tests of other tables that the index of used names serves.
bool isValidMemorialIndex(std::uint32_t index);        // 0-30; 31 is none
bool isValidNationalRecordIndex(std::uint32_t index);  // below 275

// --- The naming pass ----------------------------------------------------------------------

// The attribute table: 2N + 992 bytes of HNATTR.QVL in a block of its own while a pass runs.
bool allocateNameAttributes();
// Reads HNATTR.QVL whole: 2N bytes of NameAttributes, then the ready-made names. False (and
// the fault when asked) for a missing file, one of another size, or one whose ready-made
// names have parts that are neither entries of the dictionary nor none; the table is not
// loaded then.
bool loadHorseNameAttributes(const char* name = "HNATTR.QVL", FileFault* fault = nullptr);
bool loadHorseNameAttributesFrom(DataFile& file, FileFault* fault = nullptr);
void freeNameAttributes();
bool areNameAttributesLoaded();
// NameAttributes of entry id; 0 when it is no dictionary entry or the table is not loaded.
std::uint32_t nameAttributes(std::uint32_t id);

// Opens a pass: loads the attributes (a missing or damaged HNATTR.QVL is the fatal file
// error) and indexes every name the world holds.
void buildUsedNameIndex();
// The index without the attributes and without the world: tests and tools fill it by hand.
void clearUsedNameIndex();
void addUsedName(const char* text);
void addUsedNameCode(const std::uint8_t* code);
void sortUsedNameIndex();
std::uint32_t usedNameCount();
std::uint32_t newNameCount();
// (sum of the codes mod 65536) * 65536; the index adds the slot number to the low half.
std::uint32_t nameKey(const std::uint8_t* code);

bool isNameUsed(const char* text);
void addNewName(const char* text);

// The names of new horses.
void composeRandomName(std::uint32_t horse, HorseNamePair* out);
// A suggestion for the name entry: text holds the crown name the player chose or is empty;
// capacity is the size of text. crownPosition 1 puts the crown first, 2 last, 3 either.
void suggestHorseName(std::uint32_t horse, char* text, std::size_t capacity,
                      std::uint32_t crownPosition);
bool pickReadyMadeName(std::uint32_t horse, HorseNamePair* out);
const char* readyMadeNameText(std::uint32_t i);
void readyMadeNamePair(std::uint32_t i, HorseNamePair* out);
void markUsedReadyMadeNames();

// The tests the composer applies to a dictionary entry.
bool namePartFitsHorse(std::uint32_t horse, std::uint32_t id);
bool namePartFitsOwner(std::uint32_t horse, std::uint32_t id);
bool mayStandAt(std::uint32_t id, std::uint32_t position);  // 0 first, 1 second
// Whether the decoded pair is within limit bytes and not in use.
bool nameFits(const HorseNamePair& pair, std::uint32_t limit);
std::uint32_t nameLengthLimit(std::uint32_t horse);

}  // namespace qv
