/*
 * Packs a player's notes on a horse into a small byte record and reads them back. The field
 * accessors all pass through getField or setField, which treat the first four bytes as one
 * little-endian word and touch just the bits of a mask; the text behind the word is used in place
 * as raw bytes. Clearing goes through the setters, while copying and comparing work on the word
 * and the text directly. Records filled from outside need the terminate functions before their
 * text is read as a C string.
 */
#include "stable/world/HorseMemo.h"

#include <cstring>

#include "engine/BitFields.h"
#include "platform/SjisLiteral.h"
#include "world/FoalSlots.h"
#include "world/StableSlots.h"

namespace qv {

using namespace plat::literals;

namespace {

// The text begins right behind the four-byte word. 4 + 45 = 49, so clear and copy end before the
// last of the 50 bytes.
constexpr std::size_t kTextOffset = 4;

// One field of the word: its mask and the largest value its setter accepts.
struct MemoField {
    std::uint32_t mask;
    std::uint32_t limit;
};
// Three bits can hold 0-7, so the limit of 5 is stricter than the mask. Only the setter checks it:
// a 6 or 7 already in the bytes is returned by the getter as it stands.
constexpr MemoField kRating1{0x00000007u, 5};
constexpr MemoField kRating2{0x00000038u, 5};
constexpr MemoField kRating3{0x000001C0u, 5};
constexpr MemoField kRating4{0x00000E00u, 5};
// Two bits hold 0-3, so here the limit equals what the mask can carry.
constexpr MemoField kGrowthType{0x00003000u, 3};
constexpr MemoField kMark{0x0000C000u, 3};
constexpr MemoField kTemperament{0x00030000u, 3};
// The position is the index taken by memoRating and setMemoRating: 0 is rating 1, 3 is rating 4.
constexpr MemoField kRatings[] = {kRating1, kRating2, kRating3, kRating4};

// The word is assembled from bytes because the record has alignment 1 and may lie at an odd
// address. A word of 0x18 read with kRating2 gives 3.
std::uint32_t getField(const HorseMemoRecord& r, MemoField f) { return getBits(loadLittle<std::uint32_t>(r.bytes), f.mask); }

// Read, change, write back: the other fields and bits 18-31 keep their values. A value above the
// limit leaves the old one in place.
void setField(HorseMemoRecord& r, MemoField f, std::uint32_t v) {
    if (v > f.limit) return;
    std::uint32_t word = loadLittle<std::uint32_t>(r.bytes);
    setBits32(&word, v, f.mask);
    storeLittle<std::uint32_t>(r.bytes, word);
}

// The reference to an array of 4 ties the table size to the test v < 4; a longer table would not
// compile.
const char* nameFrom(const char* const (&names)[4], std::uint32_t v) { return v < 4 ? names[v] : ""; }

}  // namespace

std::uint32_t HorseMemoRecord::memoRating1() const { return getField(*this, kRating1); }
std::uint32_t HorseMemoRecord::memoRating2() const { return getField(*this, kRating2); }
std::uint32_t HorseMemoRecord::memoRating3() const { return getField(*this, kRating3); }
std::uint32_t HorseMemoRecord::memoRating4() const { return getField(*this, kRating4); }
std::uint32_t HorseMemoRecord::memoGrowthType() const { return getField(*this, kGrowthType); }
std::uint32_t HorseMemoRecord::memoMark() const { return getField(*this, kMark); }
std::uint32_t HorseMemoRecord::memoTemperament() const { return getField(*this, kTemperament); }
void HorseMemoRecord::setMemoRating1(std::uint32_t v) { setField(*this, kRating1, v); }
void HorseMemoRecord::setMemoRating2(std::uint32_t v) { setField(*this, kRating2, v); }
void HorseMemoRecord::setMemoRating3(std::uint32_t v) { setField(*this, kRating3, v); }
void HorseMemoRecord::setMemoRating4(std::uint32_t v) { setField(*this, kRating4, v); }
void HorseMemoRecord::setMemoGrowthType(std::uint32_t v) { setField(*this, kGrowthType, v); }
void HorseMemoRecord::setMemoMark(std::uint32_t v) { setField(*this, kMark, v); }
void HorseMemoRecord::setMemoTemperament(std::uint32_t v) { setField(*this, kTemperament, v); }
// The 0 for a bad index looks the same as an unrated field, so a caller cannot tell them apart.
std::uint32_t HorseMemoRecord::memoRating(std::uint32_t i) const { return i < 4 ? getField(*this, kRatings[i]) : 0; }
void HorseMemoRecord::setMemoRating(std::uint32_t i, std::uint32_t v) {
    if (i < 4) setField(*this, kRatings[i], v);
}
std::uint32_t HorseMemoRecord::fieldWord() const { return loadLittle<std::uint32_t>(bytes); }

char* memoTextOf(HorseMemoRecord* record) { return reinterpret_cast<char*>(record->bytes + kTextOffset); }
const char* memoTextOf(const HorseMemoRecord* record) {
    return reinterpret_cast<const char*>(record->bytes + kTextOffset);
}

// Field by field, because storing a zero word would also wipe bits 18-31.
void clearHorseMemo(HorseMemoRecord* record) {
    if (record == nullptr) return;
    record->setMemoRating1(0);
    record->setMemoRating2(0);
    record->setMemoRating3(0);
    record->setMemoRating4(0);
    record->setMemoGrowthType(0);
    record->setMemoMark(0);
    record->setMemoTemperament(0);
    std::memset(record->bytes + kTextOffset, 0, kMemoTextBytes);
}

// Returns the destination by value as it stands after the call: unchanged for a null source, an
// all-zero record for a null destination.
HorseMemoRecord copyHorseMemo(HorseMemoRecord* destination, const HorseMemoRecord* source) {
    if (destination == nullptr) return HorseMemoRecord{};
    if (source != nullptr && source != destination) {
        std::memmove(destination->bytes, source->bytes, kTextOffset + kMemoTextBytes);
    }
    return *destination;
}

// A null on either side, or on both, counts as unequal.
std::uint32_t memoEquals(const HorseMemoRecord* a, const HorseMemoRecord* b) {
    if (a == nullptr || b == nullptr) return 0;
    // This compares bits 18-31 too, so two notes whose visible fields agree can still differ.
    if (a->fieldWord() != b->fieldWord()) return 0;
    // Bounded: a text is never read past its field, terminated or not.
    return std::strncmp(memoTextOf(a), memoTextOf(b), kMemoTextBytes) == 0 ? 1 : 0;
}

// The byte written is 4 + 44 = 48, the last of the text field; a shorter text keeps its own
// earlier terminator.
void terminateMemoText(HorseMemoRecord* record) {
    if (record != nullptr) record->bytes[kTextOffset + kMemoTextLimit] = 0;
}

void terminateAllMemoTexts() {
    // Invalid slots reach the spare records, which a load fills as well.
    for (std::uint32_t slot = 0; slot <= kStableSlotCount; ++slot) terminateMemoText(ownHorseMemo(slot));
    for (std::uint32_t slot = 0; slot <= kFoalSlotCount; ++slot) terminateMemoText(ownFoalMemo(slot));
}

// The position is the stored value, so reordering the names would change what saved notes say.
const char* memoGrowthTypeName(std::uint32_t v) {
    static const char* const kNames[4] = {"不明"_sj.c_str(), "早い"_sj.c_str(), "普通"_sj.c_str(), "遅い"_sj.c_str()};
    return nameFrom(kNames, v);
}

const char* memoMarkName(std::uint32_t v) {
    static const char* const kNames[4] = {"不明"_sj.c_str(), "×"_sj.c_str(), "△"_sj.c_str(), "○"_sj.c_str()};
    return nameFrom(kNames, v);
}

const char* memoTemperamentName(std::uint32_t v) {
    static const char* const kNames[4] = {"不明"_sj.c_str(), "悪い"_sj.c_str(), "普通"_sj.c_str(), "大人"_sj.c_str()};
    return nameFrom(kNames, v);
}

}  // namespace qv
