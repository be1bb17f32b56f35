// Race keys: layout, tests, construction, lookup and week distances.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/BitFields.h"
#include "engine/GlobalBlocks.h"
#include "game/world/GameState.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceKey.h"
#include "programme/world/RaceOpenTable.h"
#include "tests/support/BlocksAsFound.h"
#include "tests/support/RaceIds.h"

namespace qv::test {
namespace {

using namespace plat::literals;

TEST(RaceKeyLayout, MakeRaceKeyPacksTheFields) {
    // The word runs from the high bits down: month (4 bits), week (2), day (1), number (3), area
    // (3), year (3). An overseas race number above 7 borrows the day bit as a seven, so race 9 is
    // stored as day bit 1 and number 2, giving 0x3A99 with month 3, week 2, area 3 and year 1.
    EXPECT_EQ(makeRaceKey(3, 2, 0, 3, 9, 1).word(), 0x3A99u);
    EXPECT_EQ(makeRaceKey(3, 2, 1, 3, 9, 1).word(), 0x3A99u);  // overseas races have no day
    // Area 5 keeps neither day nor number: both the 1 and the 4 are dropped, leaving only month 3,
    // week 2 and area 5 in the word.
    EXPECT_EQ(makeRaceKey(3, 2, 1, 5, 4, 0).word(), 0x3828u);
    const RaceKey europe = makeRaceKey(0, 0, 0, 4, 13, 0);
    EXPECT_EQ(RaceKeyNumberBits::get(europe), 6u);
    EXPECT_EQ(RaceKeyDayBit::get(europe), 1u);
    EXPECT_EQ(europe.number(), 13u);
    const RaceKey home = makeRaceKey(11, 3, 1, 1, 6, 7);
    EXPECT_EQ(home.month(), 11u);
    EXPECT_EQ(home.week(), 3u);
    EXPECT_EQ(home.day(), 1u);
    EXPECT_EQ(home.area(), 1u);
    EXPECT_EQ(home.number(), 6u);
    EXPECT_EQ(home.year(), 7u);
}

TEST(RaceKeyLayout, AKeyIsWrittenAsItsWordInHex) {
    std::ostringstream out;
    out << makeRaceKey(6, 3, 1, 1, 5, 0) << " " << kNoRaceKey << " " << makeRaceKey(0, 0, 0, 1, 0, 2);
    EXPECT_EQ(out.str(), "0x6F48 0xFFFF 0x000A");
}

// The year has three bits, so 8 does not fit. Instead of spilling into the area bits above it, the
// whole key becomes kNoRaceKey, whether built or changed by setYear.
TEST(RaceKeyLayout, AYearTheFieldCannotHoldGivesNone) {
    EXPECT_EQ(makeRaceKey(3, 2, 0, 0, 1, 8), kNoRaceKey);
    RaceKey key = makeRaceKey(3, 2, 0, 0, 1, 7);
    key.setYear(8);
    EXPECT_EQ(key, kNoRaceKey);
    key = makeRaceKey(3, 2, 0, 0, 1, 7);
    key.setYear(3);
    EXPECT_EQ(key.area(), 0u);
    EXPECT_EQ(key.year(), 3u);
}

TEST(RaceKeyLayout, DaylessAreasReadDayZero) {
    // Race 9 sets the day bit in the word, yet day() must still read 0, since overseas that bit
    // belongs to the number.
    RaceKey key = makeRaceKey(0, 0, 0, 3, 9, 0);
    EXPECT_EQ(key.day(), 0u);
    EXPECT_STREQ(dayNameOfRaceKey(key), "土"_sj);
    key = makeRaceKey(0, 0, 1, 0, 2, 0);
    EXPECT_STREQ(dayNameOfRaceKey(key), "日"_sj);
    const RaceKey local = makeRaceKey(5, 1, 1, 5, 6, 0);
    EXPECT_EQ(local.day(), 0u);
    EXPECT_EQ(local.number(), 0u);
    // Bits 6-8 = 7 with bit 9 clear reads as number 7 in an overseas area.
    RaceKey raw = RaceKey::fromData(std::uint16_t{0});
    RaceKeyAreaBits::set(raw, 3);
    RaceKeyNumberBits::set(raw, 7);
    EXPECT_EQ(raw.number(), 7u);
    EXPECT_TRUE(isValidRaceKey(raw));
}

TEST(RaceKeyTests, Validity) {
    EXPECT_FALSE(isValidRaceKey(kNoRaceKey));
    EXPECT_FALSE(isValidRaceKey(kPastureRestKey));
    // The month's four bits can hold 12, but months run from 0 to 11.
    RaceKey month12 = makeRaceKey(0, 0, 0, 0, 0, 0);
    month12.setMonth(12);
    EXPECT_FALSE(isValidRaceKey(month12));
    // At home a number stays within 0 to 6, as the day bit really is the day; the same 7 is
    // accepted overseas.
    RaceKey number7 = makeRaceKey(0, 0, 0, 0, 0, 0);
    number7.setNumber(7);
    EXPECT_FALSE(isValidRaceKey(number7));
    RaceKey local1 = makeRaceKey(0, 0, 0, 5, 0, 0);
    // Written straight into the bits, because makeRaceKey drops the number of an area 5 race.
    RaceKeyNumberBits::set(local1, 1);
    EXPECT_FALSE(isValidRaceKey(local1));
    RaceKey area6 = makeRaceKey(0, 0, 0, 0, 0, 0);
    area6.setArea(6);
    EXPECT_FALSE(isValidRaceKey(area6));
    EXPECT_TRUE(isValidRaceKey(makeRaceKey(0, 0, 0, 3, 13, 0)));
    for (std::uint32_t year : {0u, 1u, 2u}) {
        EXPECT_FALSE(isCareerRaceKey(makeRaceKey(1, 1, 0, 0, 0, year)));
    }
    EXPECT_TRUE(isCareerRaceKey(makeRaceKey(1, 1, 0, 0, 0, 3)));
    // No race is never the same as no race, although the two words are equal. The next check shows
    // that the year is left out of the comparison.
    EXPECT_FALSE(isSameRaceKey(kNoRaceKey, kNoRaceKey));
    EXPECT_TRUE(isSameRaceKey(makeRaceKey(1, 1, 0, 0, 0, 3), makeRaceKey(1, 1, 0, 0, 0, 5)));
    EXPECT_TRUE(isOverseasRaceKey(makeRaceKey(1, 1, 0, 4, 0, 0)));
    EXPECT_TRUE(isDaylessRaceKey(makeRaceKey(1, 1, 0, 5, 0, 0)));
    EXPECT_FALSE(isDaylessRaceKey(makeRaceKey(1, 1, 0, 2, 0, 0)));
}

TEST(RaceKeyTests, PastAndThisWeek) {
    setCurrentDate(4, 2, 0);
    // The key's year plays no part: week 1 of month 4 is past in week 2 even with year 6, while
    // the current week itself is not past.
    EXPECT_TRUE(isRaceKeyPast(makeRaceKey(4, 1, 0, 0, 0, 6)));
    EXPECT_FALSE(isRaceKeyPast(makeRaceKey(4, 2, 0, 0, 0, 0)));
    EXPECT_TRUE(isRaceKeyThisWeek(makeRaceKey(4, 2, 1, 3, 12, 5)));
    EXPECT_FALSE(isRaceKeyThisWeek(makeRaceKey(4, 3, 0, 0, 0, 0)));
}

TEST(RaceKeyDistances, Weeks) {
    setCurrentDate(4, 2, 0);
    EXPECT_EQ(weeksUntilRaceKey(makeRaceKey(4, 2, 0, 0, 0, 0)), 0);
    // A week already gone counts to its next turn in a year of 48 weeks: 17 - 18 + 48 = 47.
    EXPECT_EQ(weeksUntilRaceKey(makeRaceKey(4, 1, 0, 0, 0, 0)), 47);
    EXPECT_EQ(weeksToRaceKeyFrom(11, 3, makeRaceKey(0, 0, 0, 0, 0, 0)), 1);
    // Here the years count and the result is signed: one year of 48 weeks plus month 1 week 2 (6
    // weeks) makes 54.
    EXPECT_EQ(weeksFromDate(0, 0, 0, makeRaceKey(1, 2, 0, 0, 0, 1)), 54);
    EXPECT_EQ(weeksFromDate(5, 0, 4, makeRaceKey(4, 0, 0, 0, 0, 4)), -4);
    const RaceKey a = makeRaceKey(6, 0, 0, 0, 0, 4);
    const RaceKey b = makeRaceKey(2, 0, 0, 0, 0, 4);
    EXPECT_LT(weeksBetweenRaceKeys(a, b), 0);
    EXPECT_EQ(weeksBetweenRaceKeys(b, a), 16);
}

class RaceOfKey : public ::testing::Test {
protected:
    qvtest::BlocksAsFound blocksAsFound_;
    void SetUp() override {
        if (!RaceOpen.isAllocated()) {
            ASSERT_EQ(RaceOpen.allocate(kRaceOpenSize), 1);
        }
        for (std::uint32_t at = 0; at + 1 < kRaceOpenSize; at += 2) {
            // 1562 is one above the last valid race id, so every position a test does not fill
            // reads as kNoRace.
            storeLittle<std::uint16_t>(RaceOpen.data() + at, 1562);
        }
    }
    // A race at (area, month, week, position within the week record).
    static void openRace(std::uint32_t month, std::uint32_t week, std::uint32_t slot,
                         std::uint16_t race) {
        // A week record is 142 bytes, 71 races of two bytes, with four records to a month. Month
        // 3, week 2, slot 51 is at 14 * 142 + 51 * 2 = 2090.
        storeLittle<std::uint16_t>(RaceOpen.data() + (month * 4 + week) * 142 + slot * 2, race);
    }
};

TEST_F(RaceOfKey, FindsTheRaceAtTheKeysPosition) {
    openRace(3, 2, 42 + 9, 700);     // area 3, race 9
    // Each area before the local race takes 14 slots, and at home Sunday's races start 7 in: 14 +
    // 7 + 4 = 25.
    openRace(3, 2, 14 + 7 + 4, 55);  // area 1, Sunday, race 4
    openRace(3, 2, 70, 1500);        // the local race
    EXPECT_EQ(raceOfKey(makeRaceKey(3, 2, 0, 3, 9, 1)), qvtest::raceNumbered(700));
    EXPECT_EQ(raceOfKey(makeRaceKey(3, 2, 1, 1, 4, 5)), qvtest::raceNumbered(55));
    EXPECT_EQ(raceOfKey(makeRaceKey(3, 2, 1, 5, 4, 0)), qvtest::raceNumbered(1500));
    // The Saturday key reads slot 18, which was not filled.
    EXPECT_EQ(raceOfKey(makeRaceKey(3, 2, 0, 1, 4, 5)), kNoRace);
}

TEST_F(RaceOfKey, SpecialAndInvalidKeysGiveNoRace) {
    EXPECT_EQ(raceOfKey(kNoRaceKey), kNoRace);
    EXPECT_EQ(raceOfKey(kPastureRestKey), kNoRace);
    RaceKey month12 = makeRaceKey(0, 0, 0, 0, 0, 0);
    month12.setMonth(12);
    EXPECT_EQ(raceOfKey(month12), kNoRace);
}

// Every word of 16 bits finds what raceOpenAt finds at the position its fields name, and a table
// written anew is read anew (the positions of keys are kept, not their races).
TEST_F(RaceOfKey, EveryKeyWordReadsItsPosition) {
    // The second pass raises every entry by one, so a lookup that remembered races from the first
    // pass would fail.
    for (std::uint32_t pass = 0; pass < 2; ++pass) {
        for (std::uint32_t at = 0; at + 1 < kVenueTableOffset; at += 2) {
            storeLittle<std::uint16_t>(RaceOpen.data() + at, static_cast<std::uint16_t>(at / 2 * 3 + pass));
        }
        // The counter is wider than the key, since a 16-bit one would wrap at 0xFFFF and never end
        // the loop.
        for (std::uint32_t word = 0; word <= 0xFFFF; ++word) {
            const auto key = RaceKey::fromData(static_cast<std::uint16_t>(word));
            ASSERT_EQ(raceOfKey(key), raceOpenAt(key.area(), key.month(), key.week(), key.day(), key.number()))
                << "pass " << pass << " word " << std::hex << word;
        }
    }
}

TEST(RaceIdSpaces, Limits) {
    EXPECT_TRUE(isValidRaceId(qvtest::raceNumbered(1561)));
    EXPECT_FALSE(isValidRaceId(kNoRace));
    EXPECT_FALSE(isValidRaceNameId(1462));
    EXPECT_TRUE(isValidPriorityRank(743));
    EXPECT_FALSE(isValidPriorityRank(744));
}

}  // namespace
}  // namespace qv::test
