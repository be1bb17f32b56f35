// Byte-string functions that know Shift-JIS (code page 932), the game's text encoding.
// Strings end with a zero byte.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qv {

// 1 for the first byte of a double-byte character: 0x81..0x9F and 0xE0..0xFC.
bool isShiftJisLeadByte(std::uint32_t byte);
// JIS X 0208 code of a double-byte code (lead byte high, trail byte low).
std::uint16_t shiftJisToJis(std::uint16_t code);

// Bytes before the zero; 0 for a null pointer.
std::uint32_t stringLength(const char* text);
char* copyString(char* dst, const char* src);
// Copies at most n bytes, then a zero (dst needs n + 1 bytes); never splits a double-byte
// character.
char* copyStringLimited(char* dst, const char* src, std::uint32_t n);
char* appendString(char* dst, const char* src);
// -1, 0 or 1, comparing signed bytes, so bytes 0x80..0xFF sort before ASCII; a proper
// prefix is smaller.
int compareStrings(const char* a, const char* b);
// Longest line in bytes; lines end at LF, CR or CR LF, three-byte escapes count nothing.
// *lines (when given) gets the number of lines, a last empty line not counted.
std::int32_t measureTextBlock(std::int32_t* lines, const char* text);
// Optional sign, then "0x"/"0X" for base 16, "0" for base 8, else base 10. Every following
// byte is taken as a digit, unchecked, with 32-bit wrap-around.
std::int32_t parseInteger(const char* text);

// Source first. Overlapping ranges are copied as through a temporary buffer.
void copyBytes(const void* src, void* dst, std::size_t n);
void fillBytes(void* dst, std::size_t count, std::uint32_t value);

}  // namespace qv
