// Hand-made message byte code for the interpreter and reader tests: small builders for the
// codes, tokens and operands, and MESSAGE.QVL images made of sections of such messages.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/Cp932.h"
#include "tests/support/SjisText.h"
#include "tools/kit/PackWriter.h"

namespace qv::test {

using Bytes = std::vector<std::uint8_t>;

// The left side is taken by value and extended, so constants such as kEnd stay unchanged. Bytes is
// only an alias of a standard vector, so code outside qv::test finds this operator only through a
// using.
inline Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// CP932 text from UTF-8.
inline Bytes text(const char* utf8) {
    std::string out;
    plat::utf8ToCp932(utf8, out);
    return Bytes(out.begin(), out.end());
}
using qvtest::sj;

inline Bytes token(std::uint8_t k) { return {5, 5, k}; }
inline const Bytes kIf = token(4);
inline const Bytes kEnd = token(5);
inline const Bytes kOpen = token(6);
inline const Bytes kClose = token(7);
inline const Bytes kElse = token(8);
inline const Bytes kElseIf = token(9);

// Two bytes, low byte first: 300 becomes 0x2C, 0x01. Bits above the sixteenth are lost.
inline Bytes word(std::uint32_t n) {
    return {static_cast<std::uint8_t>(n & 0xFF), static_cast<std::uint8_t>(n >> 8)};
}
// Decimal literal.
inline Bytes lit(std::uint32_t v) {
    const std::string digits = std::to_string(v);
    return Bytes(digits.begin(), digits.end());
}
// Integer slot 0-5 as an operand.
inline Bytes slotN(std::uint8_t i) { return {2, static_cast<std::uint8_t>(42 + i)}; }
// The operator comes before its right operand, and the left one is whatever precedes it: lit(7) +
// arith('+', lit(2)) is 7 + 2.
inline Bytes arith(char op, const Bytes& operand) { return Bytes{3, static_cast<std::uint8_t>(op)} + operand; }
inline Bytes compare(char op, const Bytes& expression) { return Bytes{4, static_cast<std::uint8_t>(op)} + expression; }
inline Bytes logic(char op, const Bytes& comparison) { return Bytes{6, static_cast<std::uint8_t>(op)} + comparison; }
inline Bytes command(char letter) { return {1, static_cast<std::uint8_t>(letter)}; }
inline Bytes call(std::uint32_t n) { return command('C') + word(n); }
inline Bytes jump(std::uint32_t n) { return command('J') + word(n); }
inline Bytes ret(const Bytes& expression) { return command('R') + expression; }
inline Bytes selectBy(const Bytes& expression) { return command('S') + expression; }
inline Bytes repeat(const Bytes& b, std::size_t n) {
    Bytes out;
    out.reserve(b.size() * n);
    for (std::size_t i = 0; i < n; ++i) out.insert(out.end(), b.begin(), b.end());
    return out;
}

// One section: entry number -> byte code; missing entries below the highest are empty.
inline Bytes section(const std::map<std::uint32_t, Bytes>& entries) {
    const std::uint32_t count = entries.empty() ? 0 : entries.rbegin()->first + 1;
    Bytes image(2 + 2 * count, 0);
    image[0] = static_cast<std::uint8_t>(count);
    image[1] = static_cast<std::uint8_t>(count >> 8);
    const std::uint32_t empty = static_cast<std::uint32_t>(image.size());
    image = image + kEnd;
    for (std::uint32_t e = 0; e < count; ++e) {
        std::uint32_t start = empty;
        if (auto found = entries.find(e); found != entries.end()) {
            start = static_cast<std::uint32_t>(image.size());
            // The code is copied as given, so a message that needs an end token must bring its
            // own.
            image = image + found->second;
        }
        image[2 + 2 * e] = static_cast<std::uint8_t>(start);
        image[3 + 2 * e] = static_cast<std::uint8_t>(start >> 8);
    }
    return image;
}

// A MESSAGE.QVL image from messages by number; sections given raw win over those.
inline Bytes archive(const std::map<std::uint32_t, Bytes>& messages,
                     const std::map<std::uint32_t, Bytes>& rawSections = {},
                     std::uint32_t sectionCount = 52) {
    std::vector<std::map<std::uint32_t, Bytes>> bySection(sectionCount);
    for (const auto& [number, code] : messages) {
        // Message 12034 is entry 34 of section 12. Numbers beyond the last section are left out
        // without notice.
        if (number / 1000 < sectionCount) bySection[number / 1000][number % 1000] = code;
    }
    kit::PackWriter writer;
    for (std::uint32_t s = 0; s < sectionCount; ++s) {
        auto raw = rawSections.find(s);
        // Every section gets an entry, even an empty one, because its place in the pack is its
        // number.
        writer.addEntry(raw != rawSections.end() ? raw->second : section(bySection[s]));
    }
    Bytes image;
    writer.build(image);
    return image;
}

}  // namespace qv::test
