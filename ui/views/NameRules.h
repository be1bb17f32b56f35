// The rules a typed text must keep before the name entry accepts it. Each rule answers whether
// the text passes and, when it does not, the message the player is shown (none for the
// refusals that say nothing). Texts are Shift-JIS.
#pragma once

#include <cstdint>

#include "engine/NumberedId.h"

namespace qv {

struct NameCheck {
    bool accepted = false;
    MessageNumber message = kNoMessage;  // the refusal's message, none when it has none
};

// Full-width characters only, no full-width space; an empty text is refused silently.
NameCheck checkFullWidthText(const char* text);
// Full-width katakana and the long vowel mark only, at least two characters; with
// checkDuplicate, no name a horse already bears.
NameCheck checkKatakanaName(const char* text, bool checkDuplicate);
// A young horse's name: kana, kanji, full-width and half-width letters and digits, half-width
// katakana; any other character is refused silently, and an empty text with a message.
NameCheck checkYoungHorseName(const char* text);

// A full-width katakana 0x8340-0x8396 or the long vowel mark 0x815B.
bool isKatakanaNameChar(std::uint16_t code);
// A kanji of the first or second level or the extension rows, with a proper trail byte.
bool isKanjiCode(std::uint16_t code);
// A double-byte code a young horse's name may hold.
bool isYoungHorseNameChar(std::uint16_t code);
// Half-width katakana 0xA6-0xDD, A-Z, a-z and 0-9.
bool isYoungHorseNameByte(std::uint8_t byte);

}  // namespace qv
