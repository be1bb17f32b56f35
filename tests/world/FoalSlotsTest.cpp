// The player's foal slots: registering, naming, releasing, and what invalid slots touch.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "BreedingFixture.h"
#include "platform/SjisLiteral.h"
#include "world/FoalSlots.h"

namespace qv::test {
namespace {

using namespace plat::literals;

class FoalSlots : public BreedingTest {
protected:
    // A foal of the player with a record of its own (no dam: an empty provisional name).
    static void makeFoal(std::uint32_t foal) {
        setPonyBaseIndex(foal, 100 + foal);
        setPonyOwner(foal, 38);
    }
};

TEST_F(FoalSlots, RegisteringTwiceKeepsTheSlotAndTheNameGivenFirst) {
    makeFoal(5);
    const std::uint32_t slot = registerOwnFoal(5);
    ASSERT_EQ(slot, 0u);
    setOwnFoalName(slot, "ハヤテ"_sj);
    EXPECT_EQ(registerOwnFoal(5), slot);
    EXPECT_STREQ(ownFoalName(slot), "ハヤテ"_sj);
    EXPECT_EQ(findOwnFoal(5), slot);
    EXPECT_EQ(findOwnFoal(5), slot);
}

TEST_F(FoalSlots, ReleasingFreesTheSlotAndANewRegistrationNamesItAfresh) {
    makeFoal(5);
    const std::uint32_t slot = registerOwnFoal(5);
    setOwnFoalName(slot, "ハヤテ"_sj);
    EXPECT_EQ(releaseOwnFoal(slot), 1u);
    EXPECT_EQ(releaseOwnFoal(slot), 0u);
    EXPECT_EQ(findOwnFoal(5), kFoalSlotCount);
    EXPECT_FALSE(isOwnFoalSlotUsed(slot));
    EXPECT_EQ(registerOwnFoal(5), slot);
    EXPECT_STREQ(ownFoalName(slot), ponyProvisionalName(5));
}

TEST_F(FoalSlots, AFullSetOfSlotsRegistersNoMore) {
    for (std::uint32_t foal = 0; foal < kFoalSlotCount; ++foal) {
        makeFoal(foal);
        EXPECT_EQ(registerOwnFoal(foal), foal);
    }
    makeFoal(40);
    EXPECT_EQ(registerOwnFoal(40), kFoalSlotCount);
    EXPECT_EQ(findOwnFoal(40), kFoalSlotCount);
    // The none id names no foal, not the first empty slot.
    EXPECT_EQ(releaseOwnFoal(3), 1u);
    EXPECT_EQ(findOwnFoal(kNoPony), kFoalSlotCount);
    EXPECT_EQ(registerOwnFoal(kNoPony), kFoalSlotCount);
}

TEST_F(FoalSlots, LongNamesAreCutWithoutSplittingACharacterOrTouchingTheText) {
    makeFoal(1);
    const std::uint32_t slot = registerOwnFoal(1);
    std::string ascii(40, 'A');
    setOwnFoalName(slot, ascii.c_str());
    EXPECT_EQ(std::string(ownFoalName(slot)), std::string(32, 'A'));
    EXPECT_EQ(ascii.size(), 40u);
    EXPECT_EQ(std::strlen(ascii.c_str()), 40u);  // the caller's text is not cut

    // Byte 32 would be the first byte of a double-byte character: 31 bytes are stored.
    std::string mixed = std::string(31, 'B') + "ア"_sj.c_str() + "B";
    setOwnFoalName(slot, mixed.c_str());
    EXPECT_EQ(std::string(ownFoalName(slot)), std::string(31, 'B'));
    EXPECT_EQ(std::strlen(mixed.c_str()), 34u);
}

TEST_F(FoalSlots, InvalidSlotsReadEmptyAndWriteOnlyTheSpare) {
    makeFoal(1);
    const std::uint32_t slot = registerOwnFoal(1);
    ASSERT_EQ(slot, 0u);
    ownFoalMemo(slot)->bytes[4] = 'x';
    const auto before = std::vector<std::uint8_t>(ownFoalRecord(0), ownFoalRecord(0) + 86);

    EXPECT_STREQ(ownFoalName(40), "");
    EXPECT_EQ(ownFoalId(40), kNoPony);
    setOwnFoalName(40, "ABC");
    HorseMemoRecord memo{};
    memo.bytes[4] = 'y';
    setOwnFoalMemo(40, &memo);
    clearOwnFoalMemo(40);
    // Whatever a caller writes through an invalid slot's memo lands in the spare slot.
    EXPECT_NE(ownFoalMemo(40), ownFoalMemo(0));
    ownFoalMemo(40)->bytes[4] = 'z';
    EXPECT_EQ(std::vector<std::uint8_t>(ownFoalRecord(0), ownFoalRecord(0) + 86), before);
}

TEST_F(FoalSlots, MemosAreCopiedInAndClearedPerSlot) {
    makeFoal(2);
    const std::uint32_t slot = registerOwnFoal(2);
    HorseMemoRecord memo{};
    memo.bytes[0] = 0x3F;
    std::memcpy(memo.bytes + 4, "note", 5);
    setOwnFoalMemo(slot, &memo);
    EXPECT_EQ(ownFoalMemo(slot)->bytes[0], 0x3F);
    EXPECT_STREQ(reinterpret_cast<const char*>(ownFoalMemo(slot)->bytes + 4), "note");
    clearOwnFoalMemo(slot);
    EXPECT_EQ(ownFoalMemo(slot)->bytes[0], 0);
    EXPECT_EQ(ownFoalMemo(slot)->bytes[4], 0);
}

TEST_F(FoalSlots, ANameThatLostItsTerminatorReadsEmpty) {
    makeFoal(3);
    const std::uint32_t slot = registerOwnFoal(3);
    std::memset(ownFoalRecord(slot) + foal_slot_fields::kNameOffset, 'Q', kFoalNameBytes + 1);
    EXPECT_STREQ(ownFoalName(slot), "");
}

}  // namespace
}  // namespace qv::test
