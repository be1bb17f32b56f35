/*
 * Converts text between CP932 and Unicode, whole strings as UTF-8 or one character at a time.
 * Decoding reads a table built at compile time from the pair lists of cp932table, while encoding
 * asks sjis_detail for each character. The two directions treat bad input differently: cp932ToUtf8
 * writes U+FFFD for what it cannot decode and goes on, utf8ToCp932 stops and returns false.
 */
#include "platform/Cp932.h"

#include <array>
#include <cstddef>

#include "platform/SjisLiteral.h"

namespace plat {
namespace {

using cp932table::Pair;

constexpr char32_t noMapping = 0xFFFD;

constexpr bool isLeadByte(unsigned byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}
constexpr bool isTrailByte(unsigned byte) { return byte >= 0x40 && byte <= 0xFC && byte != 0x7F; }

// Double-byte codes by lead (0x81-0x9F, 0xE0-0xFC) and trail (0x40-0xFC).
constexpr std::size_t leadCount = 31 + 29;
constexpr std::size_t trailCount = 0xFC - 0x40 + 1;

// Closes the gap between the two lead ranges: 0x9F gives row 30, 0xE0 row 31 and 0xFC row 59, the
// last. The argument must be a lead byte.
constexpr std::size_t leadIndex(unsigned lead) { return lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + 31; }

struct DecodeTable {
    std::array<char16_t, 256> single{};
    std::array<char16_t, leadCount * trailCount> pairs{};
};

constexpr bool isOneWay(const Pair& pair) {
    for (const Pair& oneWay : cp932table::cp932EncodeOnly) {
        if (oneWay.from == pair.from && oneWay.to == pair.to) return true;
    }
    return false;
}

constexpr void put(DecodeTable& table, std::uint16_t code, char16_t codePoint) {
    if (code < 0x100) {
        table.single[code] = codePoint;
    } else {
        // A row holds 189 trails, so 0x8140 lands in slot 0 and 0x8240 in slot 189.
        table.pairs[leadIndex(code >> 8) * trailCount + ((code & 0xFFu) - 0x40)] = codePoint;
    }
}

constexpr DecodeTable buildDecodeTable() {
    DecodeTable table;
    // Filled first, so that a code named by no list decodes to U+FFFD and not to U+0000.
    table.single.fill(static_cast<char16_t>(noMapping));
    table.pairs.fill(static_cast<char16_t>(noMapping));
    // These pairs run from character to code and are entered reversed; the decode-only pairs
    // already run from code to character and, written last, win over an earlier entry.
    for (const Pair& pair : cp932table::cp932Encode) {
        if (!isOneWay(pair)) put(table, pair.to, pair.from);
    }
    for (const Pair& pair : cp932table::cp932DecodeOnly) put(table, pair.from, pair.to);
    return table;
}

constexpr DecodeTable decodeTable = buildDecodeTable();

void appendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        // CP932 holds nothing past the Basic Multilingual Plane.
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

}  // namespace

char32_t cp932ToUnicode(std::uint16_t code) {
    if (code < 0x100) return decodeTable.single[code];
    const unsigned lead = code >> 8;
    const unsigned trail = code & 0xFFu;
    // Checked before the lookup: a trail below 0x40 would wrap the unsigned subtraction.
    if (!isLeadByte(lead) || !isTrailByte(trail)) return noMapping;
    return decodeTable.pairs[leadIndex(lead) * trailCount + (trail - 0x40)];
}

std::uint16_t unicodeToCp932(char32_t codePoint) { return sjis_detail::cp932CodeOf(codePoint); }

std::string cp932ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 3 / 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (!isLeadByte(byte)) {
            appendUtf8(out, decodeTable.single[byte]);
            continue;
        }
        // A lead byte without a trail byte is one bad character; the byte after it is read
        // afresh, so a stray lead never swallows the text that follows.
        if (i + 1 < text.size() && isTrailByte(static_cast<unsigned char>(text[i + 1]))) {
            const auto trail = static_cast<unsigned char>(text[i + 1]);
            appendUtf8(out, cp932ToUnicode(static_cast<std::uint16_t>(byte << 8 | trail)));
            ++i;
        } else {
            appendUtf8(out, noMapping);
        }
    }
    return out;
}

bool utf8ToCp932(std::string_view text, std::string& out) {
    out.clear();
    for (std::size_t at = 0; at < text.size();) {
        const sjis_detail::Utf8Step step = sjis_detail::decodeUtf8(text.data(), text.size(), at);
        if (step.count == 0) return false;
        const std::uint16_t code = unicodeToCp932(step.codePoint);
        // Code 0 means that CP932 lacks the character, except for U+0000 itself. On false, out
        // keeps what was converted up to there.
        if (code == 0 && step.codePoint != 0) return false;
        if (code > 0xFF) out += static_cast<char>(code >> 8);
        out += static_cast<char>(code & 0xFF);
        at += step.count;
    }
    return true;
}

}  // namespace plat
