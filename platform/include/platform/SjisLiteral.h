// CP932 text written as UTF-8 in the source: "終了"_sj is the CP932 bytes of 終了, made at
// compile time. Neither GCC's -fexec-charset nor anything of Clang's is needed: the literal
// operator converts through the game's own table (Cp932Table.inc).
//
//   using namespace plat::literals;
//   const char* caption = "Quorvel の終了"_sj;        // static, null-terminated CP932
//   static_assert("終了"_sj.size() == 4);
//
// A character CP932 cannot hold, or bytes that are not UTF-8, fail the build. Text with
// codes outside CP932 (the program glyphs 0xEB9F-0xEBC1) cannot go through the operator:
// such texts are written as plain byte strings with escapes and no suffix, e.g.
// "\xEB\x9F\x82\xA0". Mind that a suffix on one of several adjacent literals applies to
// the whole joined literal, so "\xEB\x9F" "終了"_sj is refused too.
//
// Clang 14, the sanitizer tree's compiler, crashes on a literal written inside what makes a
// std::string or std::vector (a braced list of one, std::string("..."_sj) + ...): give the
// literal a `const char*` of its own first, or make the list a constant table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "../../common/Cp932Table.inc"

// The operator reads the bytes of ordinary literals as UTF-8.
static_assert(sizeof("\u00E9") == 3 && "\u00E9"[0] == '\xC3',
              "ordinary string literals must be encoded as UTF-8");

namespace plat {

namespace sjis_detail {

// CP932 code of a code point (one-byte codes below 0x100), 0 when CP932 cannot hold it.
// The NUL character is code 0 as well; callers that care test for it first.
constexpr std::uint16_t cp932CodeOf(char32_t codePoint) {
    constexpr std::size_t count = sizeof(cp932table::cp932Encode) / sizeof(cp932table::Pair);
    if (codePoint > 0xFFFF) return 0;
    std::size_t low = 0;
    std::size_t high = count;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        const std::uint16_t key = cp932table::cp932Encode[middle].from;
        if (key == codePoint) return cp932table::cp932Encode[middle].to;
        if (key < codePoint) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return 0;
}

// One UTF-8 character from text[at] on: its code point and byte count, or count 0 when the
// bytes there are not UTF-8 (overlong forms, surrogates and values past U+10FFFF included).
struct Utf8Step {
    char32_t codePoint;
    std::size_t count;
};

constexpr Utf8Step decodeUtf8(const char* text, std::size_t size, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char first = byte(0);
    if (first < 0x80) return {first, 1};
    std::size_t count = 0;
    char32_t value = 0;
    char32_t least = 0;
    if (first >= 0xC2 && first <= 0xDF) {
        count = 2;
        value = first & 0x1Fu;
        least = 0x80;
    } else if (first >= 0xE0 && first <= 0xEF) {
        count = 3;
        value = first & 0x0Fu;
        least = 0x800;
    } else if (first >= 0xF0 && first <= 0xF4) {
        count = 4;
        value = first & 0x07u;
        least = 0x10000;
    } else {
        return {0, 0};
    }
    if (size - at < count) return {0, 0};
    for (std::size_t i = 1; i < count; ++i) {
        if ((byte(i) & 0xC0u) != 0x80u) return {0, 0};
        value = (value << 6) | (byte(i) & 0x3Fu);
    }
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return {0, 0};
    return {value, count};
}

// Never defined and not constexpr: reaching one of these during the conversion stops the
// build, and the compiler's message names it.
void utf8TextHasCharacterOutsideCp932();
void utf8TextIsMalformed();

// The UTF-8 bytes of a literal, terminator included, as a template argument.
template <std::size_t N>
struct Utf8Literal {
    char bytes[N]{};

    consteval Utf8Literal(const char (&text)[N]) {
        for (std::size_t i = 0; i < N; ++i) bytes[i] = text[i];
    }
    static constexpr std::size_t size() { return N - 1; }
};

template <std::size_t N>
consteval std::size_t cp932Length(const Utf8Literal<N>& text) {
    std::size_t length = 0;
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Step step = decodeUtf8(text.bytes, text.size(), at);
        if (step.count == 0) utf8TextIsMalformed();
        const std::uint16_t code = cp932CodeOf(step.codePoint);
        if (code == 0 && step.codePoint != 0) utf8TextHasCharacterOutsideCp932();
        length += code > 0xFF ? 2 : 1;
        at += step.count;
    }
    return length;
}

}  // namespace sjis_detail

// A null-terminated CP932 text of Length bytes, usable wherever a const char* is.
template <std::size_t Length>
struct SjisText {
    char bytes[Length + 1]{};

    constexpr operator const char*() const { return bytes; }
    constexpr const char* c_str() const { return bytes; }
    constexpr std::string_view view() const { return {bytes, Length}; }
    static constexpr std::size_t size() { return Length; }
};

namespace sjis_detail {

template <std::size_t Length, std::size_t N>
consteval SjisText<Length> toCp932(const Utf8Literal<N>& text) {
    SjisText<Length> out;
    std::size_t length = 0;
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Step step = decodeUtf8(text.bytes, text.size(), at);
        const std::uint16_t code = cp932CodeOf(step.codePoint);
        if (code > 0xFF) out.bytes[length++] = static_cast<char>(code >> 8);
        out.bytes[length++] = static_cast<char>(code & 0xFF);
        at += step.count;
    }
    return out;
}

// The length on its own, so that a refused text is reported at the character check.
template <Utf8Literal Text>
inline constexpr std::size_t cp932LengthOf = cp932Length(Text);

// One object per distinct text, so every use of a literal shares its bytes.
template <Utf8Literal Text>
inline constexpr auto cp932Storage = toCp932<cp932LengthOf<Text>>(Text);

}  // namespace sjis_detail

inline namespace literals {

// constexpr, not consteval: the checks and the bytes are made at compile time all the same, by
// the variable templates above, and the operator only names their result. Clang 14 leaves
// some consteval calls unevaluated (a few in the award ceremony's drawing) and references the
// operator there as a function it never emits, so that the program does not link.
template <sjis_detail::Utf8Literal Text>
constexpr const auto& operator""_sj() {
    return sjis_detail::cp932Storage<Text>;
}

}  // namespace literals

}  // namespace plat
