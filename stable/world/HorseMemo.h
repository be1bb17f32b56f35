// The player's 50-byte notes on one of his horses or foals, embedded in the stable and foal
// slots and saved with them: four ratings, his guess of the growth type, a mark, his view of
// the temperament and a short text.
//
// Layout (little-endian, as it lies in the save file):
//   bytes 0-3   the field word: ratings 1-4 in bits 0-2, 3-5, 6-8, 9-11 (0-5, 0 not rated),
//               growth type bits 12-13, mark 14-15, temperament 16-17 (0-3, 0 不明);
//               bits 18-31 are never written by the accessors
//   bytes 4-48  the text, CP932, at most 44 bytes and its terminator
//   byte 49     unused, left alone by the clear and the copy
#pragma once

#include <cstdint>

namespace qv {

inline constexpr std::uint32_t kMemoTextBytes = 45;
inline constexpr std::uint32_t kMemoTextLimit = 44;

struct HorseMemoRecord {
    std::uint8_t bytes[50];

    // Setters ignore a value out of range (ratings 0-5, the rest 0-3).
    std::uint32_t memoRating1() const;
    std::uint32_t memoRating2() const;
    std::uint32_t memoRating3() const;
    std::uint32_t memoRating4() const;
    std::uint32_t memoGrowthType() const;
    std::uint32_t memoMark() const;
    std::uint32_t memoTemperament() const;
    void setMemoRating1(std::uint32_t v);
    void setMemoRating2(std::uint32_t v);
    void setMemoRating3(std::uint32_t v);
    void setMemoRating4(std::uint32_t v);
    void setMemoGrowthType(std::uint32_t v);
    void setMemoMark(std::uint32_t v);
    void setMemoTemperament(std::uint32_t v);
    // Rating i (0-3) of the four, for the dialog's bars; 0 for another i.
    std::uint32_t memoRating(std::uint32_t i) const;
    void setMemoRating(std::uint32_t i, std::uint32_t v);
    std::uint32_t fieldWord() const;
};
static_assert(sizeof(HorseMemoRecord) == 50 && alignof(HorseMemoRecord) == 1);

// The 45-byte text field, read and written in place.
char* memoTextOf(HorseMemoRecord* record);
const char* memoTextOf(const HorseMemoRecord* record);

// The seven fields become 0 and the 45 text bytes zeros; bits 18-31 and byte 49 stay.
void clearHorseMemo(HorseMemoRecord* record);

// The field word and the 45 text bytes of the source; the destination's byte 49 stays.
HorseMemoRecord copyHorseMemo(HorseMemoRecord* destination, const HorseMemoRecord* source);

// 1 when the whole field words are equal and the texts compare equal as strings.
std::uint32_t memoEquals(const HorseMemoRecord* a, const HorseMemoRecord* b);

// A text read from a damaged save may lack its terminator: it is ended at byte 48, so no
// reader runs past the field.
void terminateMemoText(HorseMemoRecord* record);
// The same for the notes of every stable and foal slot (and the spare slots): after a load.
void terminateAllMemoTexts();

// "不明", "早い", "普通", "遅い" / "不明", "×", "△", "○" / "不明", "悪い", "普通", "大人";
// the empty text outside 0-3.
const char* memoGrowthTypeName(std::uint32_t v);
const char* memoMarkName(std::uint32_t v);
const char* memoTemperamentName(std::uint32_t v);

}  // namespace qv
