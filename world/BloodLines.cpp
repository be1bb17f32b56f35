/*
 * Reads and edits the blood line records: the name, the hereditary factors and the nicks between
 * lines. The factors share one packed word, which a few templates read and write by field type.
 * The first byte of the name alone decides whether a line is in use, so setBloodLineName is what
 * brings a line into use or frees it. Factor getters hide unused lines, while the setters take any
 * valid index, so a record can be filled before it is named.
 */
#include "world/BloodLines.h"

#include <array>
#include <cstring>

#include "world/HorseNames.h"
#include "world/Mares.h"
#include "world/Sires.h"

namespace qv {

namespace {

namespace blf = blood_line_fields;

// Every factor getter answers 0 for a line that is not in use (the spare line 63 included).
template <class Field>
std::uint32_t factorOf(std::uint32_t l) {
    if (!isValidBloodLine(l) || !isBloodLineInUse(l)) return 0;
    return Field::get(bloodLineRecord(l));
}

// Any flag other than 0 is stored as 1, because the field is one bit wide and a raw 2 would not
// fit.
template <class Field>
void setFactorFlag(std::uint32_t l, std::uint32_t flag) {
    if (isValidBloodLine(l)) Field::set(bloodLineRecord(l), flag != 0 ? 1u : 0u);
}

// The two-bit field could hold 3, but only 0 to 2 have a place here; a 3 leaves the old bias
// standing.
template <class Field>
void setFactorBias(std::uint32_t l, std::uint32_t bias) {
    if (isValidBloodLine(l) && bias <= 2) Field::set(bloodLineRecord(l), bias);
}

// The stored name with a terminator, however the record ends it.
void copyCodedName(std::uint32_t l, std::uint8_t (&out)[kBloodLineNameBytes + 1]) {
    // Clearing all 17 bytes gives an invalid line its empty name, and the last byte, which the
    // copy below never reaches, ends a name that fills all 16.
    std::memset(out, 0, sizeof out);
    if (!isValidBloodLine(l)) return;
    std::memcpy(out, bloodLineRecord(l) + blf::kNameOffset, kBloodLineNameBytes);
}

}  // namespace

bool isBloodLineInUse(std::uint32_t l) {
    if (!isValidBloodLine(l)) return true;
    return bloodLineRecord(l)[blf::kNameOffset] != 0;
}

// A line counts as free until it has a name, so a second call before setBloodLineName returns the
// same line again.
std::uint32_t firstFreeBloodLine() {
    for (std::uint32_t l = 0; l < kBloodLineCount; ++l) {
        if (!isBloodLineInUse(l)) return l;
    }
    return kNoBloodLine;
}

const std::uint8_t* bloodLineCodedName(std::uint32_t l) {
    static std::array<std::uint8_t[kBloodLineNameBytes + 1], 5> ring;
    static std::size_t next = 0;
    auto& out = ring[next];
    // The fifth call after this one reuses the buffer, so a caller must copy a name it wants to
    // keep longer.
    next = (next + 1) % ring.size();
    copyCodedName(l, out);
    return out;
}

const char* bloodLineName(std::uint32_t l) {
    static TextRing<5, 29> ring;
    char* text = ring.next();
    if (!isValidBloodLine(l) || !isBloodLineInUse(l)) return text;
    std::uint8_t code[kBloodLineNameBytes + 1];
    copyCodedName(l, code);
    return decodeKatakanaName(code, text, ring.capacity);
}

void setBloodLineName(std::uint32_t l, const char* text) {
    if (!isValidBloodLine(l)) return;
    // At most 15 codes and the terminator fill the 16 bytes of the field.
    std::uint8_t code[kBloodLineNameBytes] = {};
    encodeKatakanaName(text != nullptr ? text : "", code, sizeof code);
    // Copies the whole zero-filled field, not just the new codes, so the tail of a longer earlier
    // name does not survive.
    std::memcpy(bloodLineRecord(l) + blf::kNameOffset, code, kBloodLineNameBytes);
}

// Each getter shifts its own bits down from the word at byte 16: a word of 0x145 gives root 5,
// flag A 1 and speed-stamina bias 2.
std::uint32_t bloodLineRoot(std::uint32_t l) { return factorOf<blf::Root>(l); }
std::uint32_t bloodLineFlagA(std::uint32_t l) { return factorOf<blf::FlagA>(l); }
std::uint32_t bloodLineSpeedStaminaBias(std::uint32_t l) { return factorOf<blf::SpeedStaminaBias>(l); }
std::uint32_t bloodLineFlagB(std::uint32_t l) { return factorOf<blf::FlagB>(l); }
std::uint32_t bloodLineSurfaceBias(std::uint32_t l) { return factorOf<blf::SurfaceBias>(l); }
std::uint32_t bloodLineGrowthBias(std::uint32_t l) { return factorOf<blf::GrowthBias>(l); }
std::uint32_t bloodLineTemperFlag(std::uint32_t l) { return factorOf<blf::TemperFlag>(l); }
std::uint32_t bloodLineFinishKickFlag(std::uint32_t l) { return factorOf<blf::FinishKickFlag>(l); }
std::uint32_t bloodLineTravelFlag(std::uint32_t l) { return factorOf<blf::TravelFlag>(l); }
std::uint32_t bloodLineEarlySpeedFlag(std::uint32_t l) { return factorOf<blf::EarlySpeedFlag>(l); }

// A root above 63 is dropped rather than cut to six bits, which would turn 64 into root 0 and move
// the line to another family.
void setBloodLineRoot(std::uint32_t l, std::uint32_t root) {
    // No range test as such, but the root never leaves its six bits.
    if (isValidBloodLine(l) && root <= 0x3F) blf::Root::set(bloodLineRecord(l), root);
}
void setBloodLineFlagA(std::uint32_t l, std::uint32_t flag) { setFactorFlag<blf::FlagA>(l, flag); }
void setBloodLineFlagB(std::uint32_t l, std::uint32_t flag) { setFactorFlag<blf::FlagB>(l, flag); }
void setBloodLineTemperFlag(std::uint32_t l, std::uint32_t flag) { setFactorFlag<blf::TemperFlag>(l, flag); }
void setBloodLineFinishKickFlag(std::uint32_t l, std::uint32_t flag) { setFactorFlag<blf::FinishKickFlag>(l, flag); }
void setBloodLineTravelFlag(std::uint32_t l, std::uint32_t flag) { setFactorFlag<blf::TravelFlag>(l, flag); }
void setBloodLineEarlySpeedFlag(std::uint32_t l, std::uint32_t flag) { setFactorFlag<blf::EarlySpeedFlag>(l, flag); }
void setBloodLineSpeedStaminaBias(std::uint32_t l, std::uint32_t bias) {
    setFactorBias<blf::SpeedStaminaBias>(l, bias);
}
void setBloodLineSurfaceBias(std::uint32_t l, std::uint32_t bias) { setFactorBias<blf::SurfaceBias>(l, bias); }
void setBloodLineGrowthBias(std::uint32_t l, std::uint32_t bias) { setFactorBias<blf::GrowthBias>(l, bias); }

// An unused or invalid line reads root 0, so the result is then the size of the family with root
// 0.
std::uint32_t countLinesWithRoot(std::uint32_t l) {
    const std::uint32_t root = bloodLineRoot(l);
    std::uint32_t count = 0;
    for (std::uint32_t k = 0; k < kBloodLineCount; ++k) {
        if (isBloodLineInUse(k) && bloodLineRoot(k) == root) ++count;
    }
    return count;
}

std::uint32_t countNicks(std::uint32_t l) {
    std::uint32_t count = 0;
    for (std::uint32_t k = 0; k < kBloodLineCount; ++k) {
        // hasBloodLineNick does not ask whether the partner is in use, so this test keeps leftover
        // bits of unnamed lines out of the count.
        if (isBloodLineInUse(k) && hasBloodLineNick(l, k)) ++count;
    }
    return count;
}

bool hasBloodLineNick(std::uint32_t l, std::uint32_t k) {
    if (!isValidBloodLine(l) || !isValidBloodLine(k)) return false;
    k = idBits(k);
    const std::uint8_t* record = bloodLineRecord(l);
    // Partner 40, for example, is bit 8 of the high word.
    const std::uint32_t word = k < 32 ? blf::NicksLow::get(record) : blf::NicksHigh::get(record);
    return ((word >> (k % 32)) & 1u) != 0;
}

void setBloodLineNick(std::uint32_t a, std::uint32_t b, std::uint32_t flag) {
    if (!isValidBloodLine(a) || !isValidBloodLine(b)) return;
    auto setHalf = [flag](std::uint32_t line, std::uint32_t partner) {
        std::uint8_t* record = bloodLineRecord(line);
        const std::uint32_t bit = 1u << (partner % 32);
        // The argument only carries the field's type, so one body serves both halves; it rewrites
        // the word with a single bit changed and keeps the other partners.
        auto update = [&](auto field) {
            using Field = decltype(field);
            std::uint32_t word = Field::get(record);
            Field::set(record, flag != 0 ? (word | bit) : (word & ~bit));
        };
        if (partner < 32) {
            update(blf::NicksLow{});
        } else {
            update(blf::NicksHigh{});
        }
    };
    setHalf(idBits(a), idBits(b));
    setHalf(idBits(b), idBits(a));
}

// Two different lines of one family answer yes. Lines that are unused or invalid read root 0, so
// two of those match as well.
bool sameBloodLine(std::uint32_t sire, std::uint32_t mare) {
    return bloodLineRoot(sireBloodLine(sire)) == bloodLineRoot(mareBloodLine(mare));
}

bool loadBloodLineFile(const char* name) { return loadMasterFile<BloodLineTable>(name); }

}  // namespace qv
