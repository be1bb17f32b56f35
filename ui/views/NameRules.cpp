/*
 * Decides whether a typed text may stand as a name and which message a refusal carries. The three
 * checks share one character walk, which hands each character to a visitor and stops as soon as
 * the visitor says no. What a visitor allows is given by plain code ranges, so nothing is
 * remembered between calls.
 */
#include "ui/views/NameRules.h"

#include "MessageIds.h"
#include "engine/ShiftJis.h"
#include "world/HorseNames.h"

namespace qv {
namespace {

constexpr std::uint16_t kFullWidthSpace = 0x8140;
constexpr std::uint16_t kLongVowelMark = 0x815B;

NameCheck accept() { return NameCheck{true, kNoMessage}; }
NameCheck refuse(MessageNumber message) { return NameCheck{false, message}; }

bool inRange(std::uint16_t code, std::uint16_t first, std::uint16_t last) { return code >= first && code <= last; }

// Walks the characters of text: a double-byte character (a lead byte with a trail byte) as its
// code, a single byte as itself; a lead byte cut off by the terminator counts as a single byte.
template <class Visit>
bool eachCharacter(const char* text, Visit visit) {
    // Read as unsigned, since plain char may be signed and a byte such as 0x83 would then come out
    // negative.
    const auto* p = reinterpret_cast<const std::uint8_t*>(text);
    while (*p != 0) {
        // Testing the trail byte keeps the step of two from jumping over the terminator when the
        // text ends in a lone lead byte.
        if (isShiftJisLeadByte(p[0]) != 0 && p[1] != 0) {
            if (!visit(static_cast<std::uint16_t>(p[0] << 8 | p[1]), true)) return false;
            p += 2;
        } else {
            if (!visit(p[0], false)) return false;
            ++p;
        }
    }
    return true;
}

}  // namespace

bool isKatakanaNameChar(std::uint16_t code) { return inRange(code, 0x8340, 0x8396) || code == kLongVowelMark; }

bool isKanjiCode(std::uint16_t code) {
    const std::uint8_t trail = code & 0xFF;
    // The rows also take in codes with an impossible low byte: 0x897F lies between 0x889F and
    // 0x9872, but its trail 0x7F falls between the two trail ranges and is refused.
    const bool row = inRange(code, 0x889F, 0x9872) || inRange(code, 0x989F, 0x9FFC) || inRange(code, 0xE040, 0xEAA4);
    return row && (inRange(trail, 0x40, 0x7E) || inRange(trail, 0x80, 0xFC));
}

bool isYoungHorseNameChar(std::uint16_t code) {
    return inRange(code, 0x829F, 0x82F1) || inRange(code, 0x8340, 0x837E) || inRange(code, 0x8380, 0x8396) ||
           inRange(code, 0x824F, 0x8258) || inRange(code, 0x8260, 0x8279) || inRange(code, 0x8281, 0x829A) ||
           code == kLongVowelMark || isKanjiCode(code);
}

bool isYoungHorseNameByte(std::uint8_t byte) {
    return inRange(byte, 0xA6, 0xDD) || inRange(byte, 'A', 'Z') || inRange(byte, 'a', 'z') || inRange(byte, '0', '9');
}

NameCheck checkFullWidthText(const char* text) {
    if (text == nullptr || text[0] == 0) return refuse(kNoMessage);
    MessageNumber message = kNoMessage;
    // The walk ends at the first offending character, so that one picks the message.
    eachCharacter(text, [&](std::uint16_t code, bool wide) {
        if (!wide) {
            message = msg::NameHalfWidthRefused;
        } else if (code == kFullWidthSpace) {
            message = msg::NameSpaceRefused;
        }
        return message == kNoMessage;
    });
    return message != kNoMessage ? refuse(message) : accept();
}

NameCheck checkKatakanaName(const char* text, bool checkDuplicate) {
    if (text == nullptr || text[0] == 0) return refuse(kNoMessage);
    int characters = 0;
    const bool katakana = eachCharacter(text, [&](std::uint16_t code, bool wide) {
        ++characters;
        return wide && isKatakanaNameChar(code);
    });
    if (!katakana) return refuse(msg::NameNotKatakanaRefused);
    // Characters are counted, not bytes: a single katakana takes two bytes and is still too short.
    if (characters < 2) return refuse(msg::NameTooShortRefused);
    if (checkDuplicate && isNameUsed(text) != 0) return refuse(msg::NameTakenRefused);
    return accept();
}

NameCheck checkYoungHorseName(const char* text) {
    const bool allowed = text != nullptr && eachCharacter(text, [](std::uint16_t code, bool wide) {
        return wide ? isYoungHorseNameChar(code) : isYoungHorseNameByte(static_cast<std::uint8_t>(code));
    });
    if (!allowed) return refuse(kNoMessage);
    // An empty text passes the walk, having no character to refuse, so it is caught here; null was
    // turned away above.
    if (text[0] == 0) return refuse(msg::YoungHorseNameEmptyRefused);
    return accept();
}

}  // namespace qv
