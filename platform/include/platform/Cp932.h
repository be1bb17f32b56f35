// CP932 (Shift-JIS with the Windows extensions), the text encoding inside the game.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

// Unicode code point of one CP932 character (a single byte, or a lead and trail byte as
// lead * 256 + trail); 0xFFFD when the code has no mapping.
char32_t cp932ToUnicode(std::uint16_t code);
// CP932 code of a code point (one byte codes below 0x100), or 0 when CP932 cannot hold it.
std::uint16_t unicodeToCp932(char32_t codePoint);

// Whole texts. Unmappable bytes become U+FFFD in UTF-8; utf8ToCp932 returns false (and
// leaves out partial) when a character has no CP932 code.
std::string cp932ToUtf8(std::string_view text);
bool utf8ToCp932(std::string_view text, std::string& out);

}  // namespace plat
