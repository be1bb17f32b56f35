#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/BitFields.h"
#include "engine/GlobalBlocks.h"
#include "engine/SoundManager.h"
#include "game/world/GameState.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceKey.h"
#include "world/Ancestors.h"
#include "world/BaseHorses.h"
#include "world/IdTests.h"
#include "world/Sires.h"

namespace qv {
namespace {

using namespace plat::literals;

// An empty stud and pedigree book: every stallion slot empty and every ancestor unnamed.
class WorldBlocks : public testing::Test {
protected:
    void SetUp() override {
        for (MemoryBlock* block : {&SireMem, &AncestorMem, &BaseHorseMem}) {
            ASSERT_FALSE(block->isAllocated());
        }
        ASSERT_EQ(SireMem.allocate(kSireMemSize), 1);
        ASSERT_EQ(AncestorMem.allocate(kAncestorMemSize), 1);
        ASSERT_EQ(BaseHorseMem.allocate(kBaseHorseMemSize), 1);
        for (std::uint32_t id = 0; id < kSireCount; ++id) resetSireRecord(id);
        for (std::uint32_t a = 0; a < kAncestorCount; ++a) initAncestor(a);
        std::memset(gameState().bytes, 0, GameStateRecord::kSize);
    }
    void TearDown() override {
        SireMem.free();
        AncestorMem.free();
        BaseHorseMem.free();
    }

    // Named with a raw name id: no name dictionary is loaded here.
    static void addAncestor(std::uint32_t a, std::uint32_t sire) {
        ancestor_fields::NamePart0::set(ancestorRecord(a), 0);
        setAncestorSireLink(a, sire);
    }
    // Stallion id stands on base record id and ancestor a.
    static void addStallion(std::uint32_t id, std::uint32_t a, std::uint32_t age, bool retired) {
        setSireBaseHorse(id, id);
        setBaseHorseAge(id, age);
        setSireAncestor(id, a);
        sire_columns::RetiredYears::set(id, retired ? 2 : 0);
    }
};

using NumberSireLinesTest = WorldBlocks;

TEST_F(NumberSireLinesTest, BranchesFollowTheActiveStallionsOldestFirst) {
    addAncestor(0, kUnknownAncestor);
    addAncestor(1, 0);
    addAncestor(2, 1);
    addAncestor(3, 2);
    addAncestor(10, kUnknownAncestor);
    addAncestor(20, 10);
    setAncestorSireLink(30, 0);  // unnamed: skipped
    addAncestor(40, 3);
    addStallion(0, 1, 20, false);   // son of a non-stallion: a new branch, 1
    addStallion(1, 2, 10, false);   // son of stallion 0: branch 1
    addStallion(2, 3, 5, false);    // grandson: branch 1
    addStallion(3, 10, 20, false);  // as old as stallion 0 but after him in slot order: 2
    addStallion(4, 20, 25, true);   // retired, and numbered before his sire: none of his own

    numberSireLines();

    EXPECT_EQ(sireNumber(0), 1u);
    EXPECT_EQ(sireNumber(1), 1u);
    EXPECT_EQ(sireNumber(2), 1u);
    EXPECT_EQ(sireNumber(3), 2u);
    EXPECT_EQ(ancestorNumber(0), 0u);   // the root has no sire to inherit from
    EXPECT_EQ(ancestorNumber(20), 2u);  // the retired stallion's ancestor inherits from his sire
    EXPECT_EQ(ancestorNumber(30), 0u);
    EXPECT_EQ(ancestorNumber(40), 1u);
    EXPECT_EQ(isAncestorNumberUsed(1), 1);
    EXPECT_EQ(isAncestorNumberUsed(2), 1);
    EXPECT_EQ(firstFreeAncestorNumber(), 3u);
}

TEST_F(NumberSireLinesTest, TheMostDistantNumberedGenerationWins) {
    // 50 <- 51 (number 9) <- 52 <- 53 (number 4), all but 52 standing at stud.
    addAncestor(53, kUnknownAncestor);
    addAncestor(52, 53);
    addAncestor(51, 52);
    addAncestor(50, 51);
    setAncestorNumber(51, 9);
    setAncestorNumber(53, 4);
    std::memset(gameState().bytes, 0, GameStateRecord::kSize);  // the used set starts empty
    addStallion(6, 50, 30, false);
    addStallion(7, 51, 20, false);
    addStallion(8, 53, 10, false);

    numberSireLines();

    EXPECT_EQ(sireNumber(6), 4u);  // generation 3 overrides generation 1
    // Stallion 8 heads no known line, so he takes the first free number (the used set was
    // empty); the ancestors after 50 then inherit it down the line.
    EXPECT_EQ(sireNumber(8), 1u);
    EXPECT_EQ(ancestorNumber(52), 1u);
    EXPECT_EQ(sireNumber(7), 1u);
    EXPECT_EQ(isAncestorNumberUsed(4), 1);
    EXPECT_EQ(isAncestorNumberUsed(9), 0);
}

TEST_F(NumberSireLinesTest, EveryNumberTakenLeavesNewBranchesWithout) {
    for (std::uint32_t n = 1; n <= 511; ++n) setAncestorNumberUsed(n, 1);
    addAncestor(5, kUnknownAncestor);
    addStallion(0, 5, 10, false);
    numberSireLines();
    EXPECT_EQ(sireNumber(0), 0u);
}

// --- New-game state -------------------------------------------------------------------

using NewGameStateTest = WorldBlocks;

TEST_F(NewGameStateTest, Defaults) {
    std::memset(gameState().bytes, 0x5A, GameStateRecord::kSize);
    newGameState();
    const std::uint8_t* r = gameState().bytes;
    auto u16 = [r](std::size_t at) { return loadLittle<std::uint16_t>(r + at); };
    auto u32 = [r](std::size_t at) { return loadLittle<std::uint32_t>(r + at); };

    EXPECT_EQ(u32(0), 0u);
    EXPECT_EQ(u32(4), 0x100u | 0x200u | 0x400u | 0x800u | 0x1000000u);
    EXPECT_EQ(soundManager().musicOn, 1);
    EXPECT_EQ(soundManager().effectsOn, 1);
    const std::pair<std::size_t, std::uint16_t> shorts[] = {
        {196, kNoHorse},   {198, kNoPony}, {200, kNoSire},        {202, 0},      {204, kNoJockey}, {206, kNoBreeder},
        {208, kNoTrainer}, {210, 0},       {212, kNoRace.word()}, {214, 0xFFFF}, {216, 0},         {246, kNoHorse}};
    for (const auto& [at, value] : shorts) EXPECT_EQ(u16(at), value) << at;
    for (std::uint32_t i = 0; i < 11; ++i) EXPECT_EQ(topicListId(i), -1) << i;
    for (std::uint32_t i = 0; i < 3; ++i) EXPECT_EQ(topicMemoHorse(i), 0) << i;

    EXPECT_STREQ(featuredHorseName(0), "シュバルブラン"_sj);
    EXPECT_EQ(featuredHorseMainWin(0), 499u);
    EXPECT_EQ(featuredHorseStarts(0), 25u);
    EXPECT_EQ(featuredHorseWins(0), 5u);
    EXPECT_EQ(featuredHorseOwner(0), 21u);
    EXPECT_STREQ(featuredHorseName(1), "マットビアンコ"_sj);
    EXPECT_EQ(featuredHorseMainWin(1), 830u);
    EXPECT_EQ(featuredHorseStarts(1), 24u);
    EXPECT_EQ(featuredHorseWins(1), 6u);
    EXPECT_EQ(featuredHorseOwner(1), 1u);
    EXPECT_EQ(r[64 + 13], 21);
    EXPECT_EQ(r[78 + 13], 1);
    EXPECT_EQ(recordEarnings(), 131816u);
    EXPECT_EQ(u32(756), 131816u);

    // Everything else is zero: the reserved areas, the grid, the bit sets, the grand prix.
    std::vector<std::size_t> nonZero;
    for (std::size_t i = 0; i < GameStateRecord::kSize; ++i) {
        const bool known = (i >= 4 && i < 8) || (i >= 64 && i < 92) || (i >= 196 && i < 216) ||
                           (i >= 246 && i < 270) || (i >= 747 && i < 760);
        if (!known && r[i] != 0) nonZero.push_back(i);
    }
    EXPECT_TRUE(nonZero.empty());
}

TEST_F(NewGameStateTest, NumbersTheSireLinesOfTheWorld) {
    addAncestor(1, kUnknownAncestor);
    addStallion(0, 1, 10, false);
    newGameState();
    EXPECT_EQ(sireNumber(0), 1u);
    EXPECT_EQ(isAncestorNumberUsed(1), 1);
}

// --- Featured horses and the record holder ----------------------------------------------

class FeaturedHorseTest : public testing::Test {
protected:
    void SetUp() override { std::memset(gameState().bytes, 0, GameStateRecord::kSize); }
};

TEST_F(FeaturedHorseTest, EntriesLieAt64And78) {
    setFeaturedHorseMainWin(1, 1461);
    setFeaturedHorseStarts(1, 255);
    setFeaturedHorseWins(1, 7);
    setFeaturedHorseOwner(1, 38);
    setFeaturedHorseName(1, "アイ"_sj);
    const std::uint8_t* e = gameState().bytes + 78;
    EXPECT_EQ(loadLittle<std::uint16_t>(e), 1461);
    EXPECT_EQ(e[2], 2);   // ア
    EXPECT_EQ(e[3], 4);   // イ
    EXPECT_EQ(e[4], 0);
    EXPECT_EQ(e[11], 255);
    EXPECT_EQ(e[12], 7);
    EXPECT_EQ(e[13], 38);
    EXPECT_EQ(isFeaturedHorsePlayers(1), 1);
    EXPECT_EQ(isFeaturedHorsePlayers(0), 0);
    for (std::size_t i = 64; i < 78; ++i) EXPECT_EQ(gameState().bytes[i], 0) << i;
}

TEST_F(FeaturedHorseTest, SettersRefuseBadValues) {
    setFeaturedHorseMainWin(0, 1462);
    setFeaturedHorseStarts(0, 256);
    setFeaturedHorseWins(0, 300);
    setFeaturedHorseOwner(0, 50);
    for (std::size_t i = 0; i < GameStateRecord::kSize; ++i) EXPECT_EQ(gameState().bytes[i], 0);
    setFeaturedHorseMainWin(0, 0xFFFF);
    EXPECT_EQ(featuredHorseMainWin(0), 0xFFFFu);
}

TEST_F(FeaturedHorseTest, OtherIndexesAnswerNone) {
    std::memset(gameState().bytes, 0x22, GameStateRecord::kSize);
    setFeaturedHorseName(2, "アイ"_sj);
    setFeaturedHorseMainWin(2, 5);
    setFeaturedHorseStarts(2, 5);
    setFeaturedHorseWins(2, 5);
    setFeaturedHorseOwner(2, 5);
    for (std::size_t i = 0; i < GameStateRecord::kSize; ++i) EXPECT_EQ(gameState().bytes[i], 0x22);
    EXPECT_STREQ(featuredHorseName(2), "");
    EXPECT_EQ(featuredHorseMainWin(2), 0xFFFFu);
    EXPECT_EQ(featuredHorseStarts(2), 0u);
    EXPECT_EQ(featuredHorseWins(2), 0u);
    EXPECT_EQ(featuredHorseOwner(2), 50u);
    EXPECT_EQ(isFeaturedHorsePlayers(2), 0);
}

TEST_F(FeaturedHorseTest, NamesKeepNineCharactersWithinTheirBytes) {
    setFeaturedHorseStarts(0, 9);
    setFeaturedHorseName(0, "アイウエオカキクケコサ"_sj);  // eleven characters
    EXPECT_STREQ(featuredHorseName(0), "アイウエオカキクケ"_sj);
    EXPECT_EQ(featuredHorseStarts(0), 9u);  // the byte after the name is untouched
    setFeaturedHorseName(0, "ー０"_sj);
    EXPECT_STREQ(featuredHorseName(0), "ー０"_sj);
}

TEST_F(FeaturedHorseTest, NameBuffersRotateThroughFive) {
    setFeaturedHorseName(0, "ア"_sj);
    setFeaturedHorseName(1, "イ"_sj);
    const char* first = featuredHorseName(0);
    const char* names[4];
    for (auto& name : names) name = featuredHorseName(1);
    EXPECT_STREQ(first, "ア"_sj);  // still intact after four more calls
    for (const char* name : names) EXPECT_STREQ(name, "イ"_sj);
}

TEST_F(FeaturedHorseTest, RecordHolderNameIsNineCodeBytesAt747) {
    setRecordEarnerName("ジザラヴ"_sj);
    const std::uint8_t want[9] = {24, 22, 73, 84, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(recordEarnerNameCode(), want, 9), 0);
    EXPECT_EQ(recordEarnerNameCode(), gameState().bytes + 747);
    setRecordEarnerName("アイウエオカキクケコ"_sj);
    EXPECT_EQ(gameState().bytes[755], 17);  // ケ, the ninth
    EXPECT_EQ(gameState().bytes[756], 0);   // the earnings are untouched
}

}  // namespace
}  // namespace qv
