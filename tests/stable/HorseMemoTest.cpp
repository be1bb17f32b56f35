// The player's notes on a horse: the field rules, the clear and copy that the slot functions
// use, the comparison of the notes dialog, and the notes' way through a save and a load.
#include "stable/world/HorseMemo.h"

#include "stable/MemoDialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/BitFields.h"
#include "game/NewGame.h"
#include "game/SaveFile.h"
#include "platform/SjisLiteral.h"
#include "tests/game/WorldFixture.h"
#include "world/FoalSlots.h"
#include "world/StableSlots.h"

namespace qv {
namespace {

using namespace plat::literals;

// Every byte gets the same value: the field word, the text and the last byte alike. What a
// function leaves untouched can then be told from what it wrote, and any non-zero fill leaves the
// text without a terminator.
HorseMemoRecord filledMemo(std::uint8_t byte) {
    HorseMemoRecord r;
    std::memset(r.bytes, byte, sizeof r.bytes);
    return r;
}

TEST(HorseMemoTest, SettersKeepEachFieldInItsRangeAndLeaveTheOthers) {
    using Get = std::uint32_t (HorseMemoRecord::*)() const;
    using Set = void (HorseMemoRecord::*)(std::uint32_t);
    const struct {
        Get get;
        Set set;
        // The largest value the field takes; the loop stores it and then the next one up. For a
        // rating that is 6, which still fits the three bits a 5 needs, so only a range check can
        // refuse it.
        std::uint32_t limit;
    } fields[] = {
        {&HorseMemoRecord::memoRating1, &HorseMemoRecord::setMemoRating1, 5},
        {&HorseMemoRecord::memoRating2, &HorseMemoRecord::setMemoRating2, 5},
        {&HorseMemoRecord::memoRating3, &HorseMemoRecord::setMemoRating3, 5},
        {&HorseMemoRecord::memoRating4, &HorseMemoRecord::setMemoRating4, 5},
        {&HorseMemoRecord::memoGrowthType, &HorseMemoRecord::setMemoGrowthType, 3},
        {&HorseMemoRecord::memoMark, &HorseMemoRecord::setMemoMark, 3},
        {&HorseMemoRecord::memoTemperament, &HorseMemoRecord::setMemoTemperament, 3},
    };
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        HorseMemoRecord r = filledMemo(0);
        (r.*fields[i].set)(fields[i].limit);
        EXPECT_EQ((r.*fields[i].get)(), fields[i].limit) << i;
        (r.*fields[i].set)(fields[i].limit + 1);
        EXPECT_EQ((r.*fields[i].get)(), fields[i].limit) << i << ": a value out of range changes nothing";
        // The record started at zero, so bits that spill into a neighbouring field show here.
        for (std::size_t j = 0; j < std::size(fields); ++j) {
            if (j != i) {
                EXPECT_EQ((r.*fields[j].get)(), 0u) << i << " touched " << j;
            }
        }
    }
    // Starting from 3 tells a refused value from a clamped one: a setter that cut 6 down to the
    // limit would pass the loop above but give 5 here.
    HorseMemoRecord r = filledMemo(0);
    r.setMemoRating1(3);
    r.setMemoRating1(6);
    EXPECT_EQ(r.memoRating1(), 3u);
    EXPECT_EQ(r.fieldWord() & 0xFFFC0000u, 0u) << "bits 18-31 are never written";
}

// The 0xFF fill makes the untouched parts visible: bits 18-31 of the word stay set, giving
// 0xFFFC0000, and byte 49 behind the 45 text bytes (4 to 48) keeps its value.
TEST(HorseMemoTest, ClearZeroesTheFieldsAndTextButNotTheSpareBits) {
    HorseMemoRecord r = filledMemo(0xFF);
    clearHorseMemo(&r);
    EXPECT_EQ(r.fieldWord(), 0xFFFC0000u);
    for (int i = 4; i <= 48; ++i) EXPECT_EQ(r.bytes[i], 0) << i;
    EXPECT_EQ(r.bytes[49], 0xFF);
}

TEST(HorseMemoTest, CopyTakesTheWordAndTextAndKeepsTheLastByte) {
    HorseMemoRecord source = filledMemo(0x41);
    source.bytes[48] = 0;
    HorseMemoRecord destination = filledMemo(0x7E);
    // The copied part is 49 bytes, 4 of the word and 45 of text. The returned record matches the
    // destination in all 50, so its last byte is 0x7E and not the source's 0x41.
    const HorseMemoRecord copy = copyHorseMemo(&destination, &source);
    EXPECT_EQ(std::memcmp(destination.bytes, source.bytes, 49), 0);
    EXPECT_EQ(destination.bytes[49], 0x7E);
    EXPECT_EQ(std::memcmp(copy.bytes, destination.bytes, 50), 0);
}

TEST(HorseMemoTest, EqualityReadsTheWholeWordAndTheTextsAsStrings) {
    HorseMemoRecord a = filledMemo(0);
    HorseMemoRecord b = filledMemo(0);
    std::strcpy(memoTextOf(&a), "abc");
    std::strcpy(memoTextOf(&b), "abc");
    // Byte 20 is text offset 16, while "abc" ends at offset 3; comparing the whole field byte by
    // byte would wrongly find a difference.
    b.bytes[20] = 'x';  // behind the terminator
    EXPECT_EQ(memoEquals(&a, &b), 1u);
    b.bytes[3] = 0x80;  // bit 31, which no accessor writes
    EXPECT_EQ(memoEquals(&a, &b), 0u);
    b.bytes[3] = 0;
    std::strcpy(memoTextOf(&b), "abd");
    EXPECT_EQ(memoEquals(&a, &b), 0u);
    // Unterminated texts of 45 bytes are compared within the field.
    HorseMemoRecord c = filledMemo(0x41);
    HorseMemoRecord d = filledMemo(0x41);
    c.bytes[0] = c.bytes[1] = c.bytes[2] = c.bytes[3] = 0;
    d.bytes[0] = d.bytes[1] = d.bytes[2] = d.bytes[3] = 0;
    EXPECT_EQ(memoEquals(&c, &d), 1u);
}

TEST(HorseMemoTest, NameTablesGiveTheEmptyTextOutsideTheirRange) {
    EXPECT_STREQ(memoMarkName(3), "○"_sj.c_str());
    EXPECT_STREQ(memoGrowthTypeName(1), "早い"_sj.c_str());
    EXPECT_STREQ(memoTemperamentName(3), "大人"_sj.c_str());
    // Index 0 is the unknown choice and 1 to 3 are the named ones; 4 must give an empty string,
    // not a null pointer.
    for (auto name : {memoGrowthTypeName, memoMarkName, memoTemperamentName}) {
        EXPECT_STREQ(name(0), "不明"_sj.c_str());
        EXPECT_STREQ(name(4), "");
    }
}

// Each choice runs through 0 to 3 and back to 0: the mark goes from 3 to 0 in one step, the growth
// type from 2 through 3 to 0 in two.
TEST(HorseMemoDialogTest, ChoicesStepRoundToUnknownAndATextIsCutWithoutSplittingACharacter) {
    HorseMemoRecord start = filledMemo(0);
    start.setMemoMark(3);
    start.setMemoGrowthType(2);
    HorseMemoDialog dialog(start, 0, 0, "", 1);
    dialog.cycleMemoMark();
    EXPECT_EQ(dialog.memoDialogRecord().memoMark(), 0u) << "○ steps to 不明";
    dialog.cycleMemoGrowthType();
    dialog.cycleMemoGrowthType();
    EXPECT_EQ(dialog.memoDialogRecord().memoGrowthType(), 0u);
    dialog.cycleMemoTemperament();
    EXPECT_EQ(dialog.memoDialogRecord().memoTemperament(), 1u);
    // 43 bytes and a double-byte character: the character would end at byte 45, so it goes.
    const std::string entered = std::string(43, 'a') + "あ"_sj.c_str();
    dialog.storeMemoText(entered.c_str());
    EXPECT_EQ(std::string(memoTextOf(&dialog.memoDialogRecord())), std::string(43, 'a'));
    // 42 bytes and a double-byte character make exactly 44, the longest text that leaves room for
    // the terminator, so nothing is cut.
    dialog.storeMemoText((std::string(42, 'a') + "あ"_sj.c_str()).c_str());
    EXPECT_EQ(std::strlen(memoTextOf(&dialog.memoDialogRecord())), 44u);
}

class HorseMemoSaveTest : public qvtest::WorldFixture {};

TEST_F(HorseMemoSaveTest, ASaveAndLoadKeepsTheNotesAndEndsADamagedText) {
    resetWorld();
    HorseMemoRecord memo = filledMemo(0);
    memo.setMemoRating2(4);
    memo.setMemoMark(3);
    std::strcpy(memoTextOf(&memo), "逃げが得意"_sj.c_str());
    setOwnHorseMemo(3, &memo);
    setOwnFoalMemo(7, &memo);
    // A text without its terminator, as a damaged save may hold.
    HorseMemoRecord* damaged = ownHorseMemo(5);
    // Writing through the pointer into the world's own record fills all 45 text bytes, the
    // terminator's place at byte 48 included.
    std::memset(damaged->bytes + 4, 'A', 45);
    ASSERT_EQ(saveSlot(0), 1);
    // Without this reset the notes still in memory would satisfy the checks even if the load
    // restored nothing.
    resetWorld();
    ASSERT_EQ(loadSlot(0), 1);
    EXPECT_EQ(memoEquals(ownHorseMemo(3), &memo), 1u);
    EXPECT_EQ(memoEquals(ownFoalMemo(7), &memo), 1u);
    EXPECT_EQ(ownHorseMemo(3)->memoRating2(), 4u);
    EXPECT_EQ(ownHorseMemo(5)->bytes[48], 0);
    // Of the 45 letters the first 44 survive; the last gave way to the terminator.
    EXPECT_EQ(std::strlen(memoTextOf(ownHorseMemo(5))), kMemoTextLimit);
}

}  // namespace
}  // namespace qv
