// Trainers: fixed answers, ranges, rates, names and the gear variants of their horses.
#include <gtest/gtest.h>

#include <set>

#include "NamesFixture.h"
#include "engine/Random.h"
#include "platform/SjisLiteral.h"

namespace qv::test {
namespace {

using namespace plat::literals;

// Checks trainer records loaded from small data files that the fixture writes itself. The name
// file comes first, then a trainer file with two trainers, 4 in Japan and 85 abroad, and the tests
// read both through the trainer functions. Setters and adders are pushed past their limits to show
// which refuse a value and which cap it. Ids from 90 on belong to no trainer and get fixed
// answers.
class Trainers : public NamesTest {
protected:
    void SetUp() override {
        NamesTest::SetUp();
        const std::vector<std::string> words = {sjis("藤原"), sjis("正樹")};
        ASSERT_TRUE(folder_.write("HUNAME.QVL", kit::humanNameFileImage(words, sjis("－－－"))));
        ASSERT_TRUE(setUpHumanNames());
        kit::TrainerFixture t;
        t.id = 4;
        // Name ids count through the word list above, so 0 is the family name and 1 the given name
        // that trainerFullName joins.
        t.familyName = 0;
        t.givenName = 1;
        t.face = 13;
        t.specialty = 3;
        t.racePolicy = 1;
        t.region = 1;
        kit::TrainerFixture foreign;
        foreign.id = 85;
        foreign.face = 13;
        foreign.region = 3;
        ASSERT_TRUE(folder_.write("TRDATA.QVL", kit::trainerFileImage({t, foreign})));
        ASSERT_TRUE(loadTrainerFile());
    }
};

TEST_F(Trainers, FixedAnswersAndRefusals) {
    EXPECT_EQ(trainerRegularJockey(4, 2), kNoJockey);
    EXPECT_EQ(trainerStableJockey(90), kNoJockey);
    // With no such trainer the answer is the name count, one past the last valid name id.
    EXPECT_EQ(trainerFamilyNameId(90), humanNameCount());
    setTrainerStableJockey(4, 12);
    // 241 is refused and jockey 12 stays, while 240 below is accepted and reads back as no jockey.
    setTrainerStableJockey(4, 241);
    EXPECT_EQ(trainerStableJockey(4), 12u);
    setTrainerStableJockey(4, 240);
    EXPECT_EQ(trainerStableJockey(4), kNoJockey);
    setTrainerRegularJockey(4, 1, 30);
    setTrainerRegularJockey(4, 2, 31);
    EXPECT_EQ(trainerRegularJockey(4, 1), 30u);
    EXPECT_EQ(addTrainerPlaceCount(4, 4), 0u);
    setTrainerPlaceCount(4, 2, 999);
    // The count stops at 999 and the call returns the count as it then stands.
    EXPECT_EQ(addTrainerPlaceCount(4, 2), 999u);
    EXPECT_EQ(addTrainerPlaceCount(90, 0), 0u);
    EXPECT_EQ(addTrainerTrust(4, 150), 100u);
    EXPECT_EQ(addTrainerEarnings(4, 200'000'000), 99'999'999u);
    EXPECT_TRUE(isDomesticTrainer(79));
    EXPECT_TRUE(isForeignTrainer(89));
    EXPECT_FALSE(isForeignTrainer(90));
}

TEST_F(Trainers, WinRateAndTexts) {
    setTrainerPlaceCount(4, 0, 1);
    setTrainerPlaceCount(4, 3, 2);
    EXPECT_EQ(trainerFinishTotal(4), 3u);
    // The rate is in thousandths: 1 win in 3 finishes gives 1000 / 3 = 333. Trainer 5 has no
    // finishes and gets 0, so the division by zero is avoided.
    EXPECT_EQ(trainerWinRate(4), 333u);
    EXPECT_EQ(trainerWinRate(5), 0u);
    EXPECT_STREQ(trainerSpecialtyText(4), "遠征強い"_sj);
    EXPECT_STREQ(trainerRacePolicyText(4), "遠征好き"_sj);
    EXPECT_STREQ(trainerBaseName(4), "栗東"_sj);
    EXPECT_STREQ(trainerRegionName(4), "関西"_sj);
    EXPECT_STREQ(trainerRegionName(85), "愛国"_sj);
    EXPECT_STREQ(trainerFullName(4), "藤原正樹"_sj);
    EXPECT_STREQ(trainerShortName(4), trainerFamilyName(4));
    EXPECT_STREQ(trainerSexName(4), "男"_sj);
}

// Variant 0 means no gear, so a worn gear always gets one of the eight pictures 1-8, all of
// which can occur.
TEST_F(Trainers, GearVariantsAreOneToEight) {
    // face 13, specialty 3, policy 1: (3 + 1 + 13), (3 + 13), 13, (1 + 13), each mod 8, plus 1.
    EXPECT_EQ(trainerGear1Variant(4), 2u);
    // 3 + 13 = 16 leaves 0 after mod 8. The added 1 keeps that from becoming variant 0, which
    // means no gear.
    EXPECT_EQ(trainerGear2Variant(4), 1u);
    EXPECT_EQ(trainerGear3Variant(4), 6u);
    EXPECT_EQ(trainerGear4Variant(4), 7u);
    std::set<std::uint32_t> seen;
    // This variant depends on the face alone, and 16 faces in a row meet each remainder of 8
    // twice, so all eight variants must turn up.
    for (std::uint32_t face = 0; face < 16; ++face) {
        trainer_fields::Face::set(trainerRecord(5), face);
        const std::uint32_t v = trainerGear3Variant(5);
        EXPECT_GE(v, 1u);
        EXPECT_LE(v, 8u);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 8u);
    // Any other trainer draws a fresh variant at each call.
    setRandomSeed(3);
    std::set<std::uint32_t> drawn;
    // The fixed seed makes the 200 draws the same in each run, so the check for all eight values
    // cannot fail by chance.
    for (int i = 0; i < 200; ++i) drawn.insert(trainerGear3Variant(85));
    EXPECT_EQ(drawn, (std::set<std::uint32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
}

}  // namespace
}  // namespace qv::test
