// Breeders and farms: names with the suffix of their kind, the player's farm, seasons, ranks
// and ranges.
#include <gtest/gtest.h>

#include "NamesFixture.h"
#include "platform/SjisLiteral.h"

namespace qv::test {
namespace {

using namespace plat::literals;

// Checks how breeder records turn into names, portraits, pictures and ranks. SetUp writes a file
// of name words and a file of breeders and loads them in that order. A record holds word numbers,
// and the displayed name joins those words and adds a suffix for the breeder's kind. The cases
// then change the loaded records through setters, and set the current date where the result
// depends on the season.
class Breeders : public NamesTest {
protected:
    void SetUp() override {
        NamesTest::SetUp();
        // Name words: 0 北星, 1 長谷川, 2 大和田, 3 健一.
        const std::vector<std::string> words = {sjis("北星"), sjis("長谷川"), sjis("大和田"), sjis("健一")};
        // The word file has to exist before setUpHumanNames reads it. A failed assertion in SetUp
        // also keeps the test body from running, so names are not checked against tables that were
        // never filled.
        ASSERT_TRUE(folder_.write("HUNAME.QVL", kit::humanNameFileImage(words, sjis("－－－"))));
        ASSERT_TRUE(setUpHumanNames());
        kit::BreederFixture stud;
        stud.id = 5;
        stud.nameWords[0] = 0;
        stud.kind = 2;
        stud.managerFamilyName = 1;
        stud.managerGivenName = 3;
        kit::BreederFixture longName;
        longName.id = 6;
        longName.nameWords[0] = 1;
        longName.nameWords[1] = 2;
        longName.kind = 2;
        kit::BreederFixture player;
        player.id = kPlayerFarm;
        player.nameWords[0] = 0;
        player.face = 356;
        player.kind = 1;
        kit::BreederFixture french;
        french.id = 49;
        french.region = 11;
        ASSERT_TRUE(folder_.write("BRDATA.QVL",
                                  kit::breederFileImage({stud, longName, player, french})));
        ASSERT_TRUE(loadBreederFile());
    }
};

TEST_F(Breeders, AStallionStationIsNamedInFourForms) {
    EXPECT_STREQ(breederNameInForm(5, 0), "北星スタリオン"_sj);
    EXPECT_STREQ(breederNameInForm(5, 1), "北星ｽﾀﾘｵﾝ"_sj);
    EXPECT_STREQ(breederNameInForm(5, 2), "北星Ｓ"_sj);
    EXPECT_STREQ(breederNameInForm(5, 3), "北星"_sj);
    // A form outside 0 to 3 falls back to form 1, the half-width suffix.
    EXPECT_STREQ(breederNameInForm(5, 7), breederNameInForm(5, 1));
    EXPECT_STREQ(breederName(5), "北星スタリオン"_sj);
    EXPECT_STREQ(breederShortName(5), "北星Ｓ"_sj);
    EXPECT_STREQ(breederName(50), "");
    EXPECT_STREQ(breederManagerName(5), "長谷川健一"_sj);
}

// Two three-character words and "スタリオン" need 22 bytes; the name buffer holds 20 and its
// terminator, so the suffix is cut on a character boundary and nothing is written past it.
TEST_F(Breeders, ALongFarmNameIsCutToItsBuffer) {
    const char* name = breederName(6);
    EXPECT_STREQ(name, "長谷川大和田スタリオ"_sj);
    EXPECT_EQ(std::strlen(name), 20u);
    // Half-width kana take one byte each, so 12 + 5 = 17 bytes fit without a cut.
    EXPECT_STREQ(breederNameHalfWidth(6), "長谷川大和田ｽﾀﾘｵﾝ"_sj);
}

TEST_F(Breeders, ThePlayersFarmShowsTheTypedName) {
    setPlayerFarmName("ミナト"_sj);
    // The typed name replaces the word stored in the record, but the suffix still follows the
    // kind: 1 gives ファーム and 0 gives 牧場. Kind 4 is refused, which leaves 0.
    EXPECT_STREQ(breederName(kPlayerFarm), "ミナトファーム"_sj);
    setBreederKind(kPlayerFarm, 0);
    EXPECT_STREQ(breederName(kPlayerFarm), "ミナト牧場"_sj);
    setBreederKind(kPlayerFarm, 4);
    EXPECT_EQ(breederKind(kPlayerFarm), 0u);
}

TEST_F(Breeders, ThePlayersManagerChangesWithTheSeason) {
    struct Case {
        std::uint32_t month;
        bool atFarm;
        std::uint32_t face;
    };
    // Months count from 0, so the rows are January, April, July and October. The record holds face
    // 356; January shows 356 + 3 and July 356 + 1. With the shifted setting on, April and July
    // show the January face.
    const Case cases[] = {{0, false, 359}, {3, false, 356}, {6, false, 357},
                          {9, false, 356}, {3, true, 359},  {6, true, 359}};
    for (const Case& c : cases) {
        setCurrentDate(c.month, 0, 0);
        setShiftedSeasonPortraits(c.atFarm ? 1 : 0);
        EXPECT_EQ(breederFaceId(kPlayerFarm).number(), c.face) << c.month << c.atFarm;
    }
    setShiftedSeasonPortraits(0);
    breeder_fields::Face::set(breederRecord(5), 300);
    // The date is still July, yet farm 5 shows its stored face unchanged.
    EXPECT_EQ(breederFaceId(5).number(), 300u);
}

TEST_F(Breeders, RegionsAndPictures) {
    EXPECT_EQ(breederCountryCode(49), 6u);
    EXPECT_EQ(breederCountryCode(5), 0u);
    EXPECT_TRUE(isEuropeFarm(49));
    EXPECT_EQ(breederRegionGroup(49), 2u);
    setBreederRegion(48, 8);
    EXPECT_TRUE(isUsaFarm(48));
    setBreederRegion(48, 12);
    EXPECT_TRUE(isUsaFarm(48));
    EXPECT_STREQ(breederRegionName(49), "仏国"_sj);
    setBreederSizeClass(5, 3);
    setCurrentDate(7, 0, 0);  // August
    EXPECT_EQ(farmPicture(5), 51u);
    EXPECT_EQ(farmPicture(6), 47u);
    EXPECT_TRUE(isDomesticBreeder(39));
    EXPECT_TRUE(isForeignBreeder(40));
    EXPECT_FALSE(isForeignBreeder(50));
}

TEST_F(Breeders, RatingsClampAndPrizeRanks) {
    setBreederRating(5, 3);
    EXPECT_EQ(subtractBreederRating(5, 5), 0u);
    EXPECT_EQ(addBreederRating(5, 120), 100u);
    setBreederRating(5, 101);
    EXPECT_EQ(breederRating(5), 100u);
    setBreederPrizeMoney(5, 900);
    setBreederPrizeMoney(6, 500);
    setBreederPrizeMoney(7, 500);
    setBreederPrizeMoney(49, 2000);
    // A rank is the number of breeders in the group with strictly more money, so 0 is first place.
    // Group 4 takes in both home and foreign farms: 900 and 2000 beat the 500 of farm 7, which
    // gives 2. The invalid breeder 50 answers 0 as well, so a 0 alone does not prove first place.
    EXPECT_EQ(breederPrizeRank(5, 0), 0u);
    EXPECT_EQ(breederPrizeRank(6, 0), 1u);  // 7 has as much, so it does not count
    EXPECT_EQ(breederPrizeRank(7, 4), 2u);
    EXPECT_EQ(breederPrizeRank(49, 2), 0u);
    EXPECT_EQ(breederPrizeRank(50, 4), 0u);
    EXPECT_EQ(addBreederPrizeMoney(5, 200'000'000), 99'999'999u);
}

TEST_F(Breeders, FarmOwnersAndRestingHorses) {
    setOwnerFarm(12, 6);
    setOwnerFarm(20, 6);
    // Two owners name farm 6, and the one with the lower number is answered.
    EXPECT_EQ(farmOwner(6), 12u);
    EXPECT_EQ(farmOwner(7), kNoOwner);
    setHorseRestFarm(100, 6);
    setHorseStatus(100, HorseStatus::Resting);
    setHorseRestFarm(101, 6);  // at the farm, but in training
    std::uint16_t out[8];
    // The farm and the Resting status must both match, so 101 is neither counted nor written to
    // the array.
    EXPECT_EQ(findHorsesRestingAtFarm(6, out), 1u);
    EXPECT_EQ(out[0], 100u);
}

}  // namespace
}  // namespace qv::test
