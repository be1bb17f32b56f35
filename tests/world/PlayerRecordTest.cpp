// The player's record: the new game, money, texts, counts, the watch list, the club and the
// new-year honour.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/Format.h"
#include "engine/GlobalBlocks.h"
#include "honours/world/Chronicle.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RacePriorities.h"
#include "tests/support/BlocksAsFound.h"
#include "tests/support/RaceIds.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"

namespace qv::test {
namespace {

using namespace plat::literals;

// Every test begins in a freshly started game. The owner table has to exist before
// newGameInitPlayer() runs, because that call also clears two colours kept in the record of owner
// 38.
class Player : public ::testing::Test {
protected:
    qvtest::BlocksAsFound blocksAsFound_;
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a table that
        // was not allocated.
        ASSERT_TRUE(OwnerTable::allocate());
        newGameInitPlayer();
        clearNewYearHonour();
    }
};

TEST_F(Player, ANewGameStartsWithTwentyOkuYen) {
    // Money is counted in units of 10,000 yen: 200,000 units are 2,000,000,000 yen, which the %k
    // format prints as 20億.
    EXPECT_EQ(playerMoney(), 200'000u);
    char text[32];
    formatString(text, "%k円"_sj, playerMoney());
    EXPECT_STREQ(text, "20億円"_sj);
    EXPECT_EQ(homeHorse(), kNoHorse);
    EXPECT_EQ(homeBase(), 0u);
    EXPECT_EQ(clubOwnerFriend(), 4u);
    EXPECT_EQ(firstFreeWatchListSlot(), 0u);
    EXPECT_FALSE(isClubFounded());
    EXPECT_STREQ(playerFamilyName(), "");
    // 31, 240 and kNoRace are the values that mean no honour. For the horse and the jockey they
    // lie one past the highest valid value, 30 and 239.
    EXPECT_EQ(newYearHonourHorse(), 31u);
    EXPECT_EQ(newYearHonourJockey(), 240u);
    EXPECT_EQ(newYearHonourRace(), kNoRace);
}

TEST_F(Player, TheFirstTwoColoursOfOwner38AreClearedAndTheRestKept) {
    setOwnerColour1(38, 5);
    setOwnerColour2(38, 6);
    setOwnerColour3(38, 7);
    // SetUp has already run this once. The second run meets three colours that are not zero, so a
    // 0 afterwards proves a write and the 7 proves that the third colour was left out of it.
    newGameInitPlayer();
    EXPECT_EQ(playerColour1(), 0u);
    EXPECT_EQ(playerColour2(), 0u);
    EXPECT_EQ(playerColour3(), 7u);
}

// The setter refuses an amount above 99,999,999 and keeps the old one, while adding and spending
// clamp to the nearest end of the range.
TEST_F(Player, MoneyStaysWithinItsRangeAndKeepsTheHomeBase) {
    setHomeBase(2);
    setPlayerMoney(100'000'000);
    EXPECT_EQ(playerMoney(), 200'000u);
    setPlayerMoney(99'999'999);
    EXPECT_EQ(playerMoney(), 99'999'999u);
    setPlayerMoney(99'999'000);
    // 99,999,000 + 5,000 is 100,004,000, so the sum is cut to the top.
    addPlayerMoney(5'000);
    EXPECT_EQ(playerMoney(), 99'999'999u);
    // In 32 bits this sum would wrap to 99,999,998, which looks like a valid amount. Clamping
    // after a wrapped addition would therefore miss it.
    addPlayerMoney(0xFFFFFFFFu);  // no amount wraps the sum
    EXPECT_EQ(playerMoney(), 99'999'999u);
    setPlayerMoney(300);
    spendPlayerMoney(300);
    EXPECT_EQ(playerMoney(), 0u);
    setPlayerMoney(300);
    // Unsigned, 300 - 1,000 would wrap to more than four thousand million; spending more than
    // there is leaves 0 instead.
    spendPlayerMoney(1'000);
    EXPECT_EQ(playerMoney(), 0u);
    EXPECT_EQ(homeBase(), 2u);
    // The home base does not keep its old value when the new one is out of range: 3 turns the
    // stored 2 into 0.
    setHomeBase(3);
    EXPECT_EQ(homeBase(), 0u);
}

TEST_F(Player, TextsAreCutAtTheirLimitWithoutTouchingTheCallersText) {
    // A writable array, not a literal, so that a setter which cut the text in place would be
    // caught by the second comparison.
    char family[] = "ABCDEFGHIJ";
    setPlayerFamilyName(family);
    EXPECT_STREQ(playerFamilyName(), "ABCDEFGH");
    EXPECT_STREQ(family, "ABCDEFGHIJ");
    // The eighth byte would be the first half of a character: it is left out.
    const std::string split = std::string("ABCDEFG") + "ア"_sj.c_str();
    setPlayerGivenName(split.c_str());
    EXPECT_STREQ(playerGivenName(), "ABCDEFG");
    // The two names are joined without a separator: eight bytes of family name, then seven of
    // given name.
    EXPECT_STREQ(playerFullName(), "ABCDEFGHABCDEFG");
    setPlayerFarmName("ファームの名前が長い"_sj);
    // The ten characters take 20 bytes in Shift-JIS. The farm name holds 12, which is exactly six
    // whole characters.
    EXPECT_EQ(std::strlen(playerFarmName()), 12u);
    setPlayerCrownName(1, "ゴールド"_sj);
    EXPECT_STREQ(playerCrownName(1), "ゴールド"_sj);
    EXPECT_STREQ(playerCrownName(2), "");
    // Index 2 is outside the club's crown names: the write is dropped and the read answers an
    // empty text.
    setClubCrownName(2, "X");
    EXPECT_STREQ(clubCrownName(2), "");
}

TEST_F(Player, AFieldThatLostItsTerminatorReadsEmpty) {
    // Nine bytes are the eight of the longest family name and its terminator, so no zero is left
    // inside the field. The reader must answer an empty text instead of running on into the bytes
    // behind it.
    std::memset(playerRecord().bytes + PlayerRecordLayout::kFamilyName, 'Z', 9);
    EXPECT_STREQ(playerFamilyName(), "");
    EXPECT_STREQ(playerGivenName(), "");
}

// Two policies meet here: birth month and day clamp to their top, while the trainer and the
// secretary keep the old value. Month and day count from 0, hence the tops of 11 and 30.
TEST_F(Player, ProfileFieldsClampOrRefuse) {
    setPlayerBirthMonth(14);
    EXPECT_EQ(playerBirthMonth(), 11u);
    setPlayerBirthDay(40);
    EXPECT_EQ(playerBirthDay(), 30u);
    setHomeTrainer(12);
    setHomeTrainer(90);
    EXPECT_EQ(homeTrainer(), 12u);
    setCurrentSecretary(1);
    setCurrentSecretary(2);
    EXPECT_EQ(currentSecretary(), 1u);
    // There are two secretaries, 0 and 1, and this answers the one that is not current.
    EXPECT_EQ(otherSecretary(), 0u);
    // The flag stores 1 for the 7 it is given, not the lowest bits of the number.
    setPlayerWeeklyFlag(7);
    EXPECT_EQ(playerWeeklyFlag(), 1u);
    EXPECT_EQ(playerBirthMonth(), 11u);  // the packed neighbours stay
    EXPECT_EQ(homeTrainer(), 12u);
}

TEST_F(Player, TheThousandthWinIsAMilestoneAndCountsStopAt9999) {
    // SetUp does not allocate the chronicle's block, and a milestone win writes an entry there, so
    // this test brings its own.
    ASSERT_NE(allocateMemoryBlock(ChronologicalDataMem, kChronologicalDataMemSize), 0);
    clearChronicle();
    // The source ignores the message number and returns one format for all, so the entry's text
    // can be predicted without the game's messages.
    setChronicleMessageSource([](MessageNumber) { return std::string("%s:%d"); });
    for (int i = 0; i < 999; ++i) addPlayerWin();
    EXPECT_EQ(chronicleCount(), 0u);
    EXPECT_EQ(addPlayerWin(), 1000u);
    EXPECT_EQ(chronicleCount(), 1u);
    // The number in the text is the count of thousands, so the 1000th win gives 1.
    EXPECT_STREQ(chronicleEntryText(0), (std::string(ownerPersonName(kPlayerOwnerId)) + ":1").c_str());
    // These calls make 10,000 in all. The count stops at 9,999, and entries are made at 1,000,
    // 2,000 and so on up to 9,000, which is nine.
    for (int i = 0; i < 9000; ++i) addPlayerWin();
    EXPECT_EQ(playerWinCount(), 9999u);
    EXPECT_EQ(chronicleCount(), 9u);
    // A win at the limit still answers 9,999 but must not add another entry.
    EXPECT_EQ(addPlayerWin(), 9999u);
    EXPECT_EQ(chronicleCount(), 9u);
    for (int i = 0; i < 10'005; ++i) addPlayerOtherFinish();
    EXPECT_EQ(playerOtherFinishCount(), 9999u);
    // The message source is global, so it is taken out again before the next test.
    setChronicleMessageSource(nullptr);
    freeMemoryBlock(ChronologicalDataMem);
}

// Ranks run from 0 to 621, with one counter each. The sums by grade include the overseas wins: 3 +
// 1 + 1 covers all five accepted calls, so the overseas counters are parts of the total and not
// additions to it.
TEST_F(Player, GradedWinCountersSumByBand) {
    addRaceWinAtRank(0);
    addRaceWinAtRank(19);
    addRaceWinAtRank(20);
    addRaceWinAtRank(150);
    addRaceWinAtRank(417);
    addRaceWinAtRank(622);  // no such rank
    EXPECT_EQ(raceWinsAtRank(622), 0u);
    EXPECT_EQ(playerG1Wins(), 3u);
    EXPECT_EQ(playerG2Wins(), 1u);
    EXPECT_EQ(playerG3Wins(), 1u);
    EXPECT_EQ(playerGradedWins(), 5u);
    EXPECT_EQ(playerOverseasG1Wins(), 1u);
    EXPECT_EQ(playerOverseasG3Wins(), 1u);
    // Each counter is one byte. Without the stop at 255, 300 wins would wrap round to 44.
    for (int i = 0; i < 300; ++i) addRaceWinAtRank(5);
    EXPECT_EQ(raceWinsAtRank(5), 255u);
}

// The query names a race only when exactly one in the band is unwon. It answers kNoRace both when
// none is left and when several are, and the allWon output tells those two cases apart.
TEST_F(Player, TheLastUnwonRaceOfABand) {
    // Starts at a value the query never writes here, so the 1 below must come from the call.
    std::uint32_t allWon = 7;
    for (std::uint32_t r = 0; r < 20; ++r) addRaceWinAtRank(r);
    EXPECT_EQ(lastUnwonCentralG1(&allWon), kNoRace);
    EXPECT_EQ(allWon, 1u);
    EXPECT_EQ(unwonCentralG1Races(nullptr), 0u);

    // The counters are one byte per rank from kGradedWins on. Zeroing a byte directly makes a race
    // unwon again, which the add function cannot do.
    playerRecord().bytes[PlayerRecordLayout::kGradedWins + 7] = 0;
    EXPECT_EQ(lastUnwonCentralG1(&allWon), racePriorityEntry(7));
    EXPECT_EQ(allWon, 0u);
    // The central G1 band is ranks 0 to 19, so 20 entries hold the longest possible list.
    std::uint16_t list[20];
    EXPECT_EQ(unwonCentralG1Races(list), 1u);
    EXPECT_EQ(list[0], racePriorityEntry(7).word());

    // Ranks 3 and 7 are now both unwon, so there is no single last race.
    playerRecord().bytes[PlayerRecordLayout::kGradedWins + 3] = 0;
    EXPECT_EQ(lastUnwonCentralG1(&allWon), kNoRace);
    EXPECT_EQ(allWon, 0u);
    EXPECT_EQ(lastUnwonCentralG1(nullptr), kNoRace);

    // The local graded band runs over its three grades as one.
    for (std::uint32_t r = 140; r < 145; ++r) addRaceWinAtRank(r);
    // The band is made of three separate runs of ranks, 5 + 9 + 20 = 34 races. The one unwon race
    // lies in the third run, so the search has to cross both gaps to find it.
    for (std::uint32_t r = 344; r < 353; ++r) addRaceWinAtRank(r);
    for (std::uint32_t r = 602; r < 622; ++r) addRaceWinAtRank(r);
    playerRecord().bytes[PlayerRecordLayout::kGradedWins + 610] = 0;
    EXPECT_EQ(lastUnwonLocalGraded(&allWon), racePriorityEntry(610));
}

TEST_F(Player, TitleCountersStopAt255AndIgnoreOtherIndexes) {
    // This setter clamps 300 to 255 where several other setters of the record refuse.
    setPlayerTitleCount(2, 300);
    EXPECT_EQ(playerTitleCount(2), 255u);
    EXPECT_EQ(addPlayerTitle(2), 255u);
    EXPECT_EQ(addPlayerTitle(4), 1u);
    EXPECT_EQ(addPlayerTitle(7), 0u);
    setPlayerTitleCount(7, 3);
    EXPECT_EQ(playerTitleCount(7), 0u);
}

// An entry is an id together with a kind, and the kind decides which ids are valid. The setter
// answers 1 when it stored the entry and 0 when the id, the kind or the slot is invalid; slots run
// from 0 to 14.
TEST_F(Player, TheWatchListKeepsValidEntries) {
    EXPECT_EQ(setWatchListEntry(0, kNoHorse, 1), 0u);
    EXPECT_EQ(setWatchListEntry(0, 3839, 1), 1u);
    EXPECT_EQ(setWatchListEntry(1, 359, 2), 1u);
    EXPECT_EQ(setWatchListEntry(2, 0, 9), 0u);
    EXPECT_EQ(setWatchListEntry(15, 1, 1), 0u);
    EXPECT_EQ(watchListSlotOf(359, 2), 1u);
    EXPECT_TRUE(isOnWatchList(3839, 1));
    // The same id under another kind is a different entry, so 359 is found as kind 2 only.
    EXPECT_FALSE(isOnWatchList(359, 1));
    std::uint32_t id = 0;
    // The kind is the return value and the id goes out through the pointer.
    EXPECT_EQ(watchListEntry(1, &id), 2u);
    EXPECT_EQ(id, 359u);
    std::uint16_t ids[15];
    EXPECT_EQ(collectWatchListIds(ids, 1), 1u);
    EXPECT_EQ(ids[0], 3839);

    // Swapping an empty slot with a used one moves the entry.
    swapWatchListSlots(1, 5);
    EXPECT_EQ(watchListSlotOf(359, 2), 5u);
    EXPECT_FALSE(isWatchListSlotUsed(1));
    EXPECT_EQ(clearWatchListSlot(5), 1u);
    // Clearing answers 1 only if the slot was in use.
    EXPECT_EQ(clearWatchListSlot(5), 0u);

    for (std::uint32_t slot = 0; slot < 15; ++slot) setWatchListEntry(slot, slot, 5);
    // 15, one past the last slot, means that the list is full.
    EXPECT_EQ(firstFreeWatchListSlot(), 15u);
    // An invalid slot counts as used, so a caller looking for room will not take it.
    EXPECT_TRUE(isWatchListSlotUsed(15));
}

TEST_F(Player, AnInvalidWatchListSlotIsASpareThatHarmsNoEntry) {
    setWatchListEntry(14, 12, 6);
    std::uint8_t* spare = watchListEntryAt(15);
    EXPECT_NE(spare, watchListEntryAt(14));
    spare[0] = 0xFF;
    spare[1] = 0xFF;
    EXPECT_EQ(watchListId(14), 12u);
    EXPECT_EQ(watchListKind(14), 6u);
    // The lookup of an invalid slot empties the spare before handing it out, so the 0xFF bytes
    // written above are gone.
    EXPECT_EQ(watchListKind(99), 0u);  // the spare reads empty again
    EXPECT_STREQ(watchListEntryName(99), "");
}

TEST_F(Player, TheClubAgesOnlyWithANameAndStopsAt998) {
    advanceClubAge();
    EXPECT_EQ(clubAge(), 0u);
    setClubName("クラブ"_sj);
    // Nothing but the name was set: being founded is derived from the club having a name.
    EXPECT_TRUE(isClubFounded());
    advanceClubAge();
    EXPECT_EQ(clubAge(), 1u);
    // 999 is refused, not cut to 998, so the age stays at 1.
    setClubAge(999);
    EXPECT_EQ(clubAge(), 1u);
    setClubAge(998);
    advanceClubAge();
    EXPECT_EQ(clubAge(), 998u);
    EXPECT_EQ(setClubOwnerFriend(5), 0u);
    EXPECT_EQ(clubOwnerFriend(), 4u);
    EXPECT_EQ(setClubOwnerFriend(2), 1u);
    EXPECT_EQ(clubOwnerFriend(), 2u);
}

// A return of 0 does not mean that nothing was written. For the horse, 30 is stored and answers 1,
// 31 is stored as none and answers 0, and 32 is refused and also answers 0.
TEST_F(Player, HonourSettersStoreValidAndNoneValuesButReportOnlyValidOnes) {
    EXPECT_EQ(setNewYearHonourHorse(30), 1u);
    EXPECT_EQ(setNewYearHonourHorse(32), 0u);
    EXPECT_EQ(newYearHonourHorse(), 30u);
    EXPECT_EQ(setNewYearHonourHorse(31), 0u);
    EXPECT_EQ(newYearHonourHorse(), 31u);
    EXPECT_EQ(setNewYearHonourJockey(239), 1u);
    EXPECT_EQ(setNewYearHonourJockey(241), 0u);
    EXPECT_EQ(newYearHonourJockey(), 239u);
    EXPECT_EQ(setNewYearHonourRace(qvtest::raceNumbered(1561)), 1u);
    EXPECT_EQ(setNewYearHonourRace(qvtest::raceNumbered(1563)), 0u);
    EXPECT_EQ(newYearHonourRace(), qvtest::raceNumbered(1561));
    setNewYearHonour(3, 4, qvtest::raceNumbered(5));
    EXPECT_EQ(newYearHonourRace(), qvtest::raceNumbered(5));
    clearNewYearHonour();
    EXPECT_EQ(newYearHonourJockey(), 240u);
}

}  // namespace
}  // namespace qv::test
