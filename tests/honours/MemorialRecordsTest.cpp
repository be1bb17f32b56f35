// The memorial records: the layout that the save file keeps, the ranges every setter refuses,
// the free-slot search and the titles held, the entry written from the result history, and
// the clearing that only frees the slots.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/GlobalBlocks.h"
#include "game/world/GameState.h"
#include "honours/world/Memorial.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceKey.h"
#include "programme/world/ResultHistory.h"
#include "tests/game/WorldFixture.h"
#include "ui/views/MemorialTitles.h"
#include "world/Finders.h"
#include "world/HumanNames.h"
#include "world/Jockeys.h"
#include "world/PlayerRecord.h"

namespace {

using namespace qv;
using namespace plat::literals;

// The records live in a global block, so any block left allocated is freed first. The zero fill
// matters because the layout test compares whole words, in which the bits of unset fields must be
// 0.
class MemorialRecords : public testing::Test {
protected:
    void SetUp() override {
        if (MemoraiHorseMem.isAllocated()) MemoraiHorseMem.free();
        ASSERT_EQ(MemoraiHorseMem.allocate(kMemorialBlockSize), 1);
        std::memset(MemoraiHorseMem.data(), 0, kMemorialBlockSize);
    }
    void TearDown() override { MemoraiHorseMem.free(); }

    // Puts the word together from its bytes, lowest first, so the layout is checked without the
    // getters. The cast keeps the top byte from being shifted into the sign bit of an int.
    static std::uint32_t word(std::uint32_t index, std::uint32_t offset) {
        const std::uint8_t* p = MemoraiHorseMem.data() + index * kMemorialRecordSize + offset;
        return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    }
};

TEST_F(MemorialRecords, TheBlockHoldsThirtyOneRecordsAtTheirSavedOffsets) {
    // A record is 68 bytes and 216 entries of 12, which makes 2660. The block has room for 32 such
    // records, although only indices 0 to 30 are valid.
    EXPECT_EQ(kMemorialRecordSize, 2660u);
    EXPECT_EQ(kMemorialBlockSize, 85120u);
    setMemorialSlotUsed(2, 1);
    setMemorialTitleNumber(2, 7);
    setMemorialMedal(2, 2);
    // Title 7 gives 0x07000000, the used bit 0x00800000 and gold 0x00200000.
    EXPECT_EQ(word(2, 4), 0x07A00000u);  // title in bits 24-31, used bit 23, gold in 20-21
    setMemorialPlaceCounts(3, 1, 2, 3, 4);
    // Each count has seven bits, enough for the limit of 99 wins tested below.
    EXPECT_EQ(word(3, 12), 1u | (2u << 7) | (3u << 14) | (4u << 21));
    setMemorialEntryRunnerCount(4, 215, 16);
    setMemorialEntryUsed(4, 215, 1);
    // Entry 215 is the last one. The runner count is stored less 5, so 16 runners appear as 11
    // from bit 12 on, and bit 30 marks the entry as used.
    EXPECT_EQ(word(4, 68 + 215 * 12 + 4), (11u << 12) | 0x40000000u);
    // The 32nd record is never written, not even through an invalid index.
    setMemorialSlotUsed(31, 1);
    setMemorialEntryUsed(31, 0, 1);
    for (std::uint32_t b = 31 * kMemorialRecordSize; b < kMemorialBlockSize; ++b)
        ASSERT_EQ(MemoraiHorseMem.data()[b], 0) << b;
}

TEST_F(MemorialRecords, SettersRefuseValuesOutOfRangeAndKeepTheField) {
    struct Case {
        const char* what;
        void (*set)(std::uint32_t, std::uint32_t);
        std::uint32_t (*get)(std::uint32_t);
        std::uint32_t good, bad;
    };
    // A refused value must leave the field as it was and not be clamped. The prize money accepts
    // 655,350, which is 65,535 times ten, and refuses the next ten.
    const Case cases[] = {
        {"title 41", setMemorialTitleNumber, memorialTitleNumber, 12, 41},
        {"medal 3", setMemorialMedal, memorialMedal, 1, 3},
        {"build 3", setMemorialBuild, memorialBuild, 1, 3},
        {"face mark 3", setMemorialFaceMark, memorialFaceMark, 2, 3},
        {"sex 2", setMemorialSex, memorialSex, 1, 2},
        {"coat 8", setMemorialCoatColour, memorialCoatColour, 6, 8},
        {"wins 100", setMemorialFirstPlaces, memorialFirstPlaces, 99, 100},
        {"trainer 90", setMemorialTrainer, memorialTrainer, 5, 90},
        {"breeder 50", setMemorialBreeder, memorialBreeder, 7, 50},
        {"money 655,360", setMemorialPrizeMoney, memorialPrizeMoney, 655350, 655360},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set(0, c.good);
        c.set(0, c.bad);
        EXPECT_EQ(c.get(0), c.good);
    }
    // The number for no title is accepted by the setter although it names no title, so a title can
    // be taken away again.
    setMemorialTitleNumber(0, kNoMemorialTitle);
    EXPECT_FALSE(hasMemorialTitle(0));
    EXPECT_EQ(memorialHorseTitle(0), std::string());
}

// Several of these values, such as sex 2, 100 wins, trainer 90 and breeder 50, are ones the
// setters refuse, so a caller can tell them from stored data. Build 2 is not refused there, so it
// does not show by itself that the index was wrong.
TEST_F(MemorialRecords, AnInvalidIndexReadsTheFixedValues) {
    EXPECT_EQ(memorialMedal(31), kNoMedal);
    EXPECT_EQ(memorialBuild(31), 2u);
    EXPECT_EQ(hasMemorialHighFinishKick(31), 2u);
    EXPECT_EQ(memorialSex(31), 2u);
    EXPECT_EQ(memorialFirstPlaces(31), 100u);
    EXPECT_EQ(memorialTitleNumber(31), kNoMemorialTitle);
    EXPECT_EQ(memorialPrizeMoney(31), 0xFFFFu);
    EXPECT_EQ(memorialTrainer(31), 90u);
    EXPECT_EQ(memorialBreeder(31), 50u);
    EXPECT_EQ(memorialHorseName(31), std::string());
    // Entries run from 0 to 215, so 216 is the first invalid one even in a valid record.
    EXPECT_EQ(memorialEntryYear(0, 216), 2000u);
    EXPECT_EQ(memorialEntryGoing(0, 216), 4u);
    EXPECT_EQ(memorialEntryRaceKey(31, 0), kNoRaceKey);
    EXPECT_EQ(memorialEntryBodyWeight(31, 0), 370u);
    EXPECT_EQ(medalText(3), std::string());
    EXPECT_EQ(medalText(0), std::string("銅"_sj));
    EXPECT_EQ(medalText(2), std::string("金"_sj));
}

TEST_F(MemorialRecords, EntryFieldsKeepTheirRanges) {
    setMemorialEntryRunnerCount(1, 0, 16);
    setMemorialEntryRunnerCount(1, 0, 17);
    EXPECT_EQ(memorialEntryRunnerCount(1, 0), 16u);
    // Place and popularity are set counting from 0 and read counting from 1. Passing a value that
    // was read back into the setter would move it by one.
    setMemorialEntryPlace(1, 0, 0);
    EXPECT_EQ(memorialEntryPlace(1, 0), 1u);  // the winner
    setMemorialEntryPopularity(1, 0, 3);
    EXPECT_EQ(memorialEntryPopularity(1, 0), 4u);
    setMemorialEntryBodyWeight(1, 0, 480);
    // The weight 626 lies 256 above the 370 that an invalid index reads, one more than a byte can
    // add.
    setMemorialEntryBodyWeight(1, 0, 626);
    EXPECT_EQ(memorialEntryBodyWeight(1, 0), 480u);
    setMemorialEntryWeightCarried(1, 0, 57);
    setMemorialEntryWeightCarried(1, 0, 80);
    EXPECT_EQ(memorialEntryWeightCarried(1, 0), 57u);
    setMemorialEntryTimeOffset(1, 0, 254);
    setMemorialEntryTimeOffset(1, 0, 255);
    EXPECT_EQ(memorialEntryTimeOffset(1, 0), 254u);
    // Only the last two digits of a year are kept, so 101 and 1 read the same.
    setMemorialEntryYear(1, 0, 101);
    EXPECT_EQ(memorialEntryYear(1, 0), 1u);
}

TEST_F(MemorialRecords, NamesRoundTripThroughTheNameCodes) {
    setMemorialHorseName(5, "サクラボンバー"_sj);
    setMemorialSireName(5, "ハイセイコウ"_sj);
    EXPECT_EQ(std::string(memorialHorseName(5)), std::string("サクラボンバー"_sj));
    EXPECT_EQ(std::string(memorialSireName(5)), std::string("ハイセイコウ"_sj));
    // A text longer than the field keeps as much as the field holds (9 codes).
    setMemorialHorseName(6, "アイウエオカキクケコサ"_sj);
    EXPECT_EQ(std::string(memorialHorseName(6)), std::string("アイウエオカキクケ"_sj));
    // Nine characters of two bytes were kept in record 6, and the long text has not touched the
    // names of record 5.
    EXPECT_EQ(std::string(memorialSireName(5)), std::string("ハイセイコウ"_sj));
}

TEST_F(MemorialRecords, FreeSlotsAndHeldTitles) {
    EXPECT_EQ(firstFreeMemorialSlot(), 0u);
    for (std::uint32_t i = 0; i < 31; ++i) setMemorialSlotUsed(i, 1);
    // With no slot free the search returns 31, the number of slots, which must not be used as an
    // index.
    EXPECT_EQ(firstFreeMemorialSlot(), 31u);
    EXPECT_FALSE(hasFreeMemorialSlot());
    setMemorialSlotUsed(9, 0);
    EXPECT_EQ(firstFreeMemorialSlot(), 9u);

    // The zeroed block gives every record title number 0, which is a real title, so all of them
    // are set to no title first.
    for (std::uint32_t i = 0; i < 31; ++i) setMemorialTitleNumber(i, kNoMemorialTitle);
    EXPECT_FALSE(isHonourTitleHeld(40));  // untitled horses hold no title
    setMemorialTitleNumber(9, 3);
    // Slot 9 was freed above and so does not count, while slot 4 is still in use.
    EXPECT_FALSE(isHonourTitleHeld(3));  // only a used slot holds its title
    setMemorialTitleNumber(4, 3);
    EXPECT_TRUE(isHonourTitleHeld(3));
    EXPECT_FALSE(isHonourTitleHeld(41));
}

TEST_F(MemorialRecords, ClearingFreesTheSlotAndItsEntriesOnly) {
    setMemorialHorseName(2, "メモリアル"_sj);
    setMemorialPlaceCounts(2, 5, 4, 3, 2);
    setMemorialTitleNumber(2, 11);
    setMemorialSlotUsed(2, 1);
    for (std::uint32_t e = 0; e < 216; ++e) setMemorialEntryUsed(2, e, 1);
    // Only the used bits go. Names, counts (5 + 4 + 3 + 2 = 14 starts) and the title stay, so
    // whoever fills the slot again has to set every field or the former horse's values show
    // through.
    clearMemorialRecord(2);
    EXPECT_FALSE(isMemorialSlotUsed(2));
    for (std::uint32_t e = 0; e < 216; ++e) ASSERT_FALSE(isMemorialEntryUsed(2, e)) << e;
    EXPECT_EQ(std::string(memorialHorseName(2)), std::string("メモリアル"_sj));
    EXPECT_EQ(memorialStarts(2), 14u);
    EXPECT_EQ(memorialTitleNumber(2), 11u);

    for (std::uint32_t i = 0; i < 31; ++i) setMemorialSlotUsed(i, 1);
    clearAllMemorialRecords();
    EXPECT_EQ(firstFreeMemorialSlot(), 0u);
    for (std::uint32_t i = 0; i < 31; ++i) ASSERT_FALSE(isMemorialSlotUsed(i)) << i;
}

// The entry written from the result history of the kit's world.
using MemorialFromResults = qvtest::WorldFixture;

TEST_F(MemorialFromResults, AnEntryCopiesTheResultOfItsYearPlane) {
    std::vector<RaceKey> keys(700);
    ASSERT_GT(findPlanRacesByFlags(0, keys.data()), 0u);
    RaceKey key = keys[0];
    key.setYear(4);
    ASSERT_TRUE(isValidRaceKey(key));
    GameStateLayout::YearCounter::set(gameState().bytes, 101);
    const std::uint32_t yearsAgo = 2;
    const std::uint32_t jockey = 3;
    // All values are stored two years back, so an entry that read this year's plane would not find
    // them. Runner count and going belong to the race and take no place.
    setResultJockeyAt(key, 0, jockey, yearsAgo);
    setResultBodyWeightAt(key, 0, 486, yearsAgo);
    setResultTimeOffsetAt(key, 0, 12, yearsAgo);
    setResultWeightCarriedAt(key, 0, 58, yearsAgo);
    setResultPopularityAt(key, 0, 1, yearsAgo);
    setResultRunnerCount(key, 14, yearsAgo);
    setResultGoing(key, 2, yearsAgo);

    writeMemorialRaceEntry(0, 0, 0, yearsAgo, key);
    // The year counter less the years back, 101 - 2, and not the year 4 set in the key.
    EXPECT_EQ(memorialEntryYear(0, 0), 99u);  // two years before year 101
    EXPECT_EQ(memorialEntryRaceKey(0, 0), key);
    EXPECT_EQ(memorialEntryPlace(0, 0), 1u);
    // The history's popularity of 1 counts from 0, and the memorial getter adds one.
    EXPECT_EQ(memorialEntryPopularity(0, 0), 2u);
    EXPECT_EQ(memorialEntryRunnerCount(0, 0), 14u);
    EXPECT_EQ(memorialEntryBodyWeight(0, 0), 486u);
    EXPECT_EQ(memorialEntryWeightCarried(0, 0), 58u);
    EXPECT_EQ(memorialEntryTimeOffset(0, 0), 12u);
    EXPECT_EQ(memorialEntryGoing(0, 0), 2u);
    EXPECT_TRUE(isMemorialEntryUsed(0, 0));
    char name[32];
    EXPECT_EQ(std::string(memorialEntryJockeyName(0, 0)),
              std::string(humanFullName(jockeyFamilyNameId(jockey), jockeyGivenNameId(jockey), name)));
}

TEST_F(MemorialFromResults, MedalsCostTheirFee) {
    const struct { std::uint32_t medal, cost; } cases[] = {{0, 0}, {1, 10000}, {2, 20000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.medal);
        // The money is set anew for each case, so each fee is taken from 100,000: silver leaves
        // 90,000, gold 80,000 and bronze the whole sum.
        setPlayerMoney(100000);
        payMedalFee(c.medal);
        EXPECT_EQ(playerMoney(), 100000 - c.cost);
    }
}

}  // namespace
