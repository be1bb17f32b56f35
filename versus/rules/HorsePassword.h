// Horse passwords: a horse's race profile packed into 27 bytes and written as 36 two-byte
// characters (72 bytes of text), which another copy of the game reads back. The text alphabet,
// the name characters and the byte orders are the tables of VSDATA.QVL (VersusTables.h).
#pragma once

#include <cstdint>

#include "versus/rules/VersusTables.h"

namespace qv {

// The race simulation's profile of one runner, which a password carries.
struct RunnerProfile;

inline constexpr std::uint32_t kHorsePasswordLength = 72;
// A password with its terminating zero.
inline constexpr std::uint32_t kHorsePasswordBufferSize = kHorsePasswordLength + 1;
inline constexpr std::uint32_t kPasswordCharacters = 36;

// The password of a profile, written into a 73-byte buffer; draws one random number (the
// permutation).
void encodeHorsePassword(const RunnerProfile& profile, char* text);
// The password of a horse of the world: the generator is seeded with the horse id first, so
// the same horse gives the same text while its data stay unchanged.
void encodeHorsePasswordOfHorse(std::uint32_t horse, RunnerProfile& scratch, char* text);

// 1 when the 72-byte text is a valid horse password; the profile, when one is given, is then
// filled. 0 otherwise, and the profile is left as it was.
int decodeHorsePassword(RunnerProfile* profile, const char* text);

// The text step alone: 0 when a character of the text is not a password character.
void packedRecordToPassword(const std::uint8_t* record, char* text);
int passwordToPackedRecord(const char* text, std::uint8_t* record);

// Index of a two-byte character in the password alphabet (66 when it is not there), and in
// the name characters (85 when it is not there).
std::uint32_t passwordTextCharIndex(std::uint8_t first, std::uint8_t second);
std::uint32_t nameCharIndex(std::uint8_t first, std::uint8_t second);

// The 9-bit check of a record: the sum of its 27 bytes, bytes 0-8 without their bit 7.
std::uint32_t packedRecordCheck(const std::uint8_t* record);

}  // namespace qv
