/*
 * Checks bit field access in which a mask alone says where a value lies: its lowest set bit is the
 * scale, divided by on reading and multiplied by on writing. The rule is tried on plain integers,
 * through pointers to 32, 16 and 8 bit words, and in field types that add a byte offset into a
 * packed record. The little-endian load and store helpers those layouts depend on are checked
 * last.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "engine/BitFields.h"

namespace qv {
namespace {

// A zero mask has no lowest bit to divide by and must give 0. Otherwise 0x0500 under 0x0700 stays
// 0x0500, and divided by 0x0100 that is 5.
TEST(BitFieldsTest, GetBitsDividesByTheLowestMaskBit) {
    struct Case {
        std::uint32_t value, mask, expected;
    };
    const Case cases[] = {
        {0x00F0, 0x00F0, 15},
        {0x12345678, 0, 0},
        {0xFFFFFFFF, 0, 0},
        {0x80000000, 0x80000000, 1},
        {0xABCD1234, 0xFFFFFFFF, 0xABCD1234},
        {0x00000500, 0x00000700, 5},
        {0x0000A000, 0x0000F000, 0xA},
        {0x5, 0x5, 5},  // a mask with a gap still just divides
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.value << " & " << c.mask);
        EXPECT_EQ(getBits(c.value, c.mask), c.expected);
    }
    EXPECT_EQ(getBits16(0xF0F0, 0x0F00), 0x0);
    EXPECT_EQ(getBits16(0xF0F0, 0xF000), 0xF);
    EXPECT_EQ(getBits16(0x1234, 0), 0);
    EXPECT_EQ(getBits8(0xC3, 0xC0), 3);
    EXPECT_EQ(getBits8(0xC3, 0x03), 3);
    EXPECT_EQ(getBits8(0xC3, 0), 0);
}

TEST(BitFieldsTest, SettersLeaveOtherBitsAndDoNotMaskTheValue) {
    std::uint32_t w32 = 0xFFFFFFFF;
    // The field's old bits are cleared before 2 * 0x0100 goes in, so the F in that digit becomes 2
    // instead of staying F.
    setBits32(&w32, 0x2, 0x00000F00);
    EXPECT_EQ(w32, 0xFFFFF2FFu);
    setBits32(&w32, 1, 0x80000000);
    EXPECT_EQ(w32, 0xFFFFF2FFu);
    setBits32(&w32, 0, 0x80000000);
    EXPECT_EQ(w32, 0x7FFFF2FFu);
    setBits32(&w32, 0x1234, 0);  // no bits: nothing changes
    EXPECT_EQ(w32, 0x7FFFF2FFu);

    std::uint16_t w16 = 0;
    setBits16(&w16, 9, 0x0700);
    EXPECT_EQ(w16, 0x0900) << "9 does not fit three bits and spills into bit 11";
    w16 = 0xFFFF;
    setBits16(&w16, 0, 0x0700);
    EXPECT_EQ(w16, 0xF8FF);
    w16 = 0;
    setBits16(&w16, 0x3, 0xC000);  // product cut to 16 bits
    EXPECT_EQ(w16, 0xC000);

    std::uint8_t w8 = 0x81;
    // 0x81 has nothing under 0x70, so 5 * 0x10 gives 0xD1. Its top two bits are then already 3,
    // and writing 3 there changes nothing.
    setBits8(&w8, 0x5, 0x70);
    EXPECT_EQ(w8, 0xD1);
    setBits8(&w8, 0x3, 0xC0);
    EXPECT_EQ(w8, 0xD1);
}

// A record laid out as the game's tables are: packed, little-endian, unaligned fields.
using Sex = Field32<0x01, 0x00000003>;
using ColourBitsField = Field32<0x01, 0x0000003C>;
using Rating = Field32<0x01, 0xFFFF0000>;
using Flags = Field16<0x06, 0x0F00>;
using Whole16 = Field16<0x06>;
using Age = Field8<0x08, 0x1F>;
using Whole32 = Field32<0x01>;

TEST(BitFieldsTest, FieldTemplateReadsPackedLittleEndianRecords) {
    // Bytes 1 to 4 read as 0x1234004D, which three fields share: 0x4D holds 1 in its low two bits
    // and 3 in the four above them.
    std::array<std::uint8_t, 10> record = {0xEE, 0x4D, 0x00, 0x34, 0x12,
                                           0x00, 0x00, 0x0A, 0xE5, 0xEE};
    EXPECT_EQ(Sex::get(record.data()), 1u);
    EXPECT_EQ(ColourBitsField::get(record.data()), 3u);
    EXPECT_EQ(Rating::get(record.data()), 0x1234u);
    EXPECT_EQ(Whole32::get(record.data()), 0x1234004Du);
    EXPECT_EQ(Flags::get(record.data()), 0xAu);
    EXPECT_EQ(Whole16::get(record.data()), 0x0A00u);
    EXPECT_EQ(Age::get(record.data()), 5u);
    static_assert(Rating::offset == 1 && Rating::mask == 0xFFFF0000u);
}

TEST(BitFieldsTest, FieldTemplateWritesOnlyItsBits) {
    std::array<std::uint8_t, 10> record;
    record.fill(0xEE);
    // The shared word is zeroed before its parts are set; the other way round would wipe them. 2
    // and 0xF << 2 then make 0x3E. Bytes 0, 5 and 9 belong to no field and must keep the 0xEE
    // fill.
    Whole32::set(record.data(), 0);
    Sex::set(record.data(), 2);
    ColourBitsField::set(record.data(), 0xF);
    Rating::set(record.data(), 0xBEEF);
    Flags::set(record.data(), 0x5);
    Age::set(record.data(), 0x11);
    const std::array<std::uint8_t, 10> expected = {0xEE, 0x3E, 0x00, 0xEF, 0xBE,
                                                   0xEE, 0xEE, 0xE5, 0xF1, 0xEE};
    EXPECT_EQ(record, expected);
    EXPECT_EQ(Sex::get(record.data()), 2u);
    EXPECT_EQ(ColourBitsField::get(record.data()), 0xFu);
    EXPECT_EQ(Rating::get(record.data()), 0xBEEFu);
    EXPECT_EQ(Flags::get(record.data()), 0x5u);
    EXPECT_EQ(Age::get(record.data()), 0x11u);
}

TEST(BitFieldsTest, LittleEndianHelpersRoundTrip) {
    std::uint8_t bytes[7] = {};
    // An odd offset, with the last byte landing exactly at the end of the array.
    storeLittle<std::uint32_t>(bytes + 3, 0x11223344u);
    EXPECT_EQ(bytes[3], 0x44);
    EXPECT_EQ(bytes[6], 0x11);
    EXPECT_EQ(loadLittle<std::uint32_t>(bytes + 3), 0x11223344u);
    storeLittle<std::uint16_t>(bytes + 1, 0xA1B2);
    EXPECT_EQ(bytes[1], 0xB2);
    EXPECT_EQ(loadLittle<std::uint16_t>(bytes + 1), 0xA1B2);
}

}  // namespace
}  // namespace qv
