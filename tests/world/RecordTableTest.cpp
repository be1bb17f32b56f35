// The record-table pattern on a small table of its own.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/DataFile.h"
#include "world/RecordTable.h"

namespace qv::test {
namespace {

// It needs static storage because the table takes it as a template argument. Each four-byte record
// holds a 16-bit word with Low in bits 0-4, Rating in bits 5-11 and Flag in bit 12, followed by
// Wide in bytes 2-3. The first three share one word, so a careless write to one would damage the
// others.
MemoryBlock smallBlock;
using SmallTable = RecordTable<smallBlock, 4, 4>;
using Low = Column<SmallTable, Field16<0, 0x001F>, 7>;              // 0-31, fixed 7
using Rating = Column<SmallTable, Field16<0, 0x0FE0>, 0, 0, 100, 1>;  // 0-100, never below 1
using Flag = Column<SmallTable, Field16<0, 0x1000>>;
using Wide = Column<SmallTable, Field16<2>>;

class RecordTablePattern : public ::testing::Test {
protected:
    // The tests count on fields reading 0 after this call.
    void SetUp() override { ASSERT_TRUE(SmallTable::allocate()); }
    // A copy of the whole block, spare record included, so comparing two images catches a stray
    // write anywhere in it.
    static std::vector<std::uint8_t> image() { return tableImage<SmallTable>(); }
};

TEST_F(RecordTablePattern, BlockHoldsTheRecordsAndTheSpare) {
    // Four records and one spare, 5 x 4 bytes.
    EXPECT_EQ(SmallTable::blockSize, 20u);
    EXPECT_EQ(smallBlock.size(), 20u);
    EXPECT_TRUE(SmallTable::isValid(3));
    EXPECT_FALSE(SmallTable::isValid(4));
    EXPECT_TRUE(SmallTable::isValid(0x10003));  // only the low 16 bits count
    // Every invalid index leads to the spare behind the last record, at 4 x 4 = 16.
    EXPECT_EQ(SmallTable::record(4), smallBlock.data() + 16);
    EXPECT_EQ(SmallTable::record(0xFFFF), smallBlock.data() + 16);
}

TEST_F(RecordTablePattern, InvalidIndexAnswersTheFixedValueAndWritesNothing) {
    const auto before = image();
    EXPECT_EQ(Low::get(4), 7u);
    Low::set(4, 3);
    Flag::setFlag(9, 1);
    Wide::store(4, 5);
    // For an invalid index, add answers the column's fixed value without adding to it.
    EXPECT_EQ(Low::add(4, 1), 7u);
    EXPECT_EQ(image(), before);
    // A read through the record lookup sees the spare record.
    std::memset(SmallTable::record(4), 0xFF, 4);
    // get() checks the index and answers the fixed 7, while read() takes the five bits of whatever
    // record the lookup yields, here 31 from the 0xFF bytes.
    EXPECT_EQ(Low::read(4), 31u);
    EXPECT_EQ(Low::get(4), 7u);
}

TEST_F(RecordTablePattern, SettersRefuseValuesOutsideTheRange) {
    Low::set(1, 20);
    Low::set(1, 32);
    EXPECT_EQ(Low::get(1), 20u);
    // Seven bits could hold 101; it is the column's declared range that refuses it.
    Rating::set(1, 101);
    // The floor of 1 does not apply to reading: an untouched field still answers 0.
    EXPECT_EQ(Rating::get(1), 0u);
    Rating::set(1, 100);
    EXPECT_EQ(Rating::get(1), 100u);
    EXPECT_EQ(Low::get(1), 20u);  // neighbouring field untouched
    Flag::set(1, 2);
    EXPECT_EQ(Flag::get(1), 0u);
    // set() refuses a 2 for a one-bit field, but setFlag() turns it into 1.
    Flag::setFlag(1, 2);
    EXPECT_EQ(Flag::get(1), 1u);
}

TEST_F(RecordTablePattern, StoreWithoutRangeNeverSpillsIntoNeighbours) {
    Rating::set(2, 55);
    // 0x25 is 100101 in binary. Its sixth bit would land in the lowest bit of Rating, and masking
    // it off would store a wrong 5.
    Low::store(2, 0x25);  // wider than 5 bits: refused
    EXPECT_EQ(Low::get(2), 0u);
    EXPECT_EQ(Rating::get(2), 55u);
    Low::store(2, 31);
    EXPECT_EQ(Low::get(2), 31u);
}

TEST_F(RecordTablePattern, AddAndSubtractClampAndReturnTheStoredValue) {
    Low::set(0, 10);
    // 10 + 40 passes the top of five bits and becomes 31.
    EXPECT_EQ(Low::add(0, 40), 31u);
    EXPECT_EQ(Low::get(0), 31u);
    EXPECT_EQ(Low::subtract(0, 100), 0u);
    Rating::set(0, 5);
    // Subtracting stops at Rating's floor, so 5 - 10 gives 1 and not 0.
    EXPECT_EQ(Rating::subtract(0, 10), 1u);
    EXPECT_EQ(Rating::add(0, 3), 4u);
    Wide::set(3, 65530);
    // 65,530 + 100 would wrap to 94 in 16 bits.
    EXPECT_EQ(Wide::add(3, 100), 65535u);
}

// A text from the ring stays intact for the next four calls. The fifth after it hands out the same
// buffer again, emptied.
TEST(TextRing, TheSixthCallReusesTheFirstBuffer) {
    TextRing<5, 8> ring;
    char* first = ring.next();
    std::strcpy(first, "one");
    std::vector<char*> later;
    for (int i = 0; i < 4; ++i) later.push_back(ring.next());
    for (char* text : later) EXPECT_NE(text, first);
    EXPECT_STREQ(first, "one");
    EXPECT_EQ(ring.next(), first);
    EXPECT_STREQ(first, "");
}

TEST_F(RecordTablePattern, MasterImageOfTheRightSizeFillsTheBlock) {
    std::vector<std::uint8_t> bytes(20);
    // All twenty bytes differ, so a shifted or partial copy would show.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i + 1);
    DataFile file;
    ASSERT_TRUE(file.openMemory(bytes));
    EXPECT_TRUE(loadTableFrom<SmallTable>(file));
    EXPECT_EQ(image(), bytes);
}

// The size must match exactly. 40 is twice the right size, so even a whole multiple is refused,
// and the check has to come before any byte is copied.
TEST_F(RecordTablePattern, MasterImageOfAnyOtherSizeLeavesTheBlockAlone) {
    Low::set(0, 9);
    const auto before = image();
    for (std::size_t size : {0u, 19u, 21u, 40u}) {
        std::vector<std::uint8_t> bytes(size, 0xAB);
        DataFile file;
        ASSERT_TRUE(file.openMemory(bytes));
        EXPECT_FALSE(loadTableFrom<SmallTable>(file)) << size;
        EXPECT_EQ(image(), before) << size;
    }
}

TEST_F(RecordTablePattern, MissingMasterFileLeavesTheBlock) {
    Low::set(0, 9);
    const auto before = image();
    // The reader says why nothing was loaded, while loadMasterFile() reports only success or
    // failure.
    EXPECT_EQ(readMasterFile<SmallTable>("NO_SUCH_TABLE.QVL"), MasterFileResult::Missing);
    EXPECT_FALSE(loadMasterFile<SmallTable>("NO_SUCH_TABLE.QVL"));
    EXPECT_EQ(image(), before);
}

TEST(RecordTableUnallocated, AccessorsTouchNoMemoryOutsideABlock) {
    MemoryBlock& block = SmallTable::block();
    // The block is shared by the tests of this file and may still be allocated from an earlier
    // one, so it is freed here first.
    block.free();
    Low::set(1, 3);  // lands in a scratch record, not at a null pointer
    EXPECT_FALSE(fillTableFromImage<SmallTable>(nullptr, 0));
    EXPECT_TRUE(tableImage<SmallTable>().empty());
}

}  // namespace
}  // namespace qv::test
