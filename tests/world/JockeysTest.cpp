// Jockeys of both tables behind one id space: forwarding, fixed answers, ranges, marks, rates
// and the names with the versus nickname.
#include <gtest/gtest.h>

#include "NamesFixture.h"
#include "platform/SjisLiteral.h"

namespace qv::test {
namespace {

using namespace plat::literals;

// Each test starts from three known jockeys read through the real loaders: the fixture writes a
// word table and two jockey files into the temporary folder, then loads them into the tables the
// base class has allocated and cleared. Jockey 10 lives in the main table, and 120 and 206 in the
// extra table, where the index is the id minus 116. The tests then go through the functions that
// take the shared id, and check them against the extra table's own functions, which take the
// index. Changes made by one test do not reach the next, because the set-up rebuilds the tables.
class Jockeys : public NamesTest {
protected:
    void SetUp() override {
        NamesTest::SetUp();
        // Name words: 0 武藤, 1 健太, 2 ロス, 3 ジム, 4 佐藤, 5 花子.
        const std::vector<std::string> words = {sjis("武藤"), sjis("健太"), sjis("ロス"),
                                                sjis("ジム"), sjis("佐藤"), sjis("花子")};
        ASSERT_TRUE(folder_.write("HUNAME.QVL", kit::humanNameFileImage(words, sjis("－－－"))));
        ASSERT_TRUE(setUpHumanNames());

        // The age field counts from 18, so 5 reads as age 23. The 200 in skill 0 is the front
        // skill; the middle skill stays 0.
        kit::JockeyFixture main;
        main.id = 10;
        main.familyName = 0;
        main.givenName = 1;
        main.showInitial = true;
        main.ageField = 5;
        main.grades[0] = 3;
        main.skills[0] = 200;
        kit::ExtraJockeyFixture foreign;
        foreign.index = 4;  // jockey 120
        foreign.familyName = 2;
        foreign.givenName = 3;
        foreign.region = 6;
        // Unequal grades let the mark tests tell the styles apart: grade 0 belongs to the front
        // style, grade 1 to the middle one.
        foreign.grades[0] = 3;
        foreign.grades[1] = 1;
        kit::ExtraJockeyFixture local;
        local.index = 90;  // jockey 206
        local.familyName = 4;
        local.givenName = 5;
        local.region = 21;
        local.grades[0] = 3;
        ASSERT_TRUE(folder_.write("JCDATA.QVL", kit::jockeyFileImage({main})));
        ASSERT_TRUE(folder_.write("EJCDATA.QVL", kit::extraJockeyFileImage({foreign, local})));
        ASSERT_TRUE(loadJockeyFile());
        ASSERT_TRUE(loadExtraJockeyFile());
    }
};

// Both sides of the borders are probed: main ids end at 115, foreign ones run from 116 to 199 and
// local ones from 200 to 239. Id 240, extra index 124, is one past the last jockey and stands for
// none.
TEST_F(Jockeys, IdSpacesAndIndexes) {
    EXPECT_TRUE(isMainJockeyId(115));
    EXPECT_TRUE(isForeignJockeyId(116));
    EXPECT_TRUE(isForeignJockeyId(199));
    EXPECT_TRUE(isLocalJockeyId(200));
    EXPECT_FALSE(isExtraJockeyId(240));
    EXPECT_EQ(extraJockeyId(0), 116u);
    EXPECT_EQ(extraJockeyId(124), 240u);
    EXPECT_TRUE(isForeignExtraIndex(83));
    EXPECT_TRUE(isLocalExtraIndex(84));
    EXPECT_FALSE(isLocalExtraIndex(124));
}

TEST_F(Jockeys, FieldsOfEveryKindOfId) {
    struct Case {
        std::uint32_t id;
        std::uint32_t age, prestige, riding, region, sortKey, skill;
        bool rookie;
    };
    const Case cases[] = {
        {10, 23, 0, 0, 0, 460, 200, false},
        {120, 18, 15, 2, 6, 460, 180, false},  // foreign
        {206, 18, 0, 2, 21, 460, 130, false},  // local track
        {240, 18, 0, 0, 0, 460, 0, false},     // none
    };
    for (const Case& c : cases) {
        EXPECT_EQ(jockeyAge(c.id), c.age) << c.id;
        EXPECT_EQ(jockeyPrestige(c.id), c.prestige) << c.id;
        EXPECT_EQ(jockeyRidingSkill2(c.id), c.riding) << c.id;
        EXPECT_EQ(jockeyRegion(c.id), c.region) << c.id;
        EXPECT_EQ(jockeyNameSortKey(c.id), c.sortKey) << c.id;
        // Extra jockeys answer one fixed skill by kind, but row 10 lists the front skill, so its
        // middle skill is expected to be 0.
        EXPECT_EQ(jockeyMiddleSkill(c.id), c.id == 10 ? 0 : c.skill) << c.id;
        EXPECT_EQ(isRookieJockey(c.id), c.rookie) << c.id;
    }
    EXPECT_TRUE(isOceaniaJockey(120));
    setJockeyAgeField(10, 0);
    EXPECT_TRUE(isRookieJockey(10));
    // The word count is the first id past the words, so the none jockey's family name reads the
    // default entry.
    EXPECT_EQ(jockeyFamilyNameId(240), humanNameCount());
    // Index 124 answers region 2 here, while jockeyRegion(240) answers 0: the two paths are not
    // interchangeable for the none jockey.
    EXPECT_EQ(extraJockeyRegion(124), 2u);
    EXPECT_EQ(extraJockeyNameSortKey(124), 460u);
}

TEST_F(Jockeys, StyleSkillMarks) {
    // Each pair straddles a threshold: the mark rises at 34, 104 and 174.
    const std::pair<std::uint32_t, std::uint32_t> marks[] = {{33, 0},  {34, 1},  {103, 1},
                                                              {104, 2}, {173, 2}, {174, 3}};
    for (auto [skill, mark] : marks) EXPECT_EQ(styleSkillMark(skill), mark) << skill;
    // A grade caps the mark at grade + 2.
    setJockeyRearSkill(10, 200);
    // Skill 200 alone would earn mark 3, but grade 0 caps it at 0 + 2 = 2.
    setJockeyRearGrade(10, 0);
    EXPECT_EQ(jockeyRearMark(10), 2u);
    EXPECT_STREQ(jockeyRearMarkText(10), "○"_sj);
    setJockeyRearGrade(10, 1);
    EXPECT_EQ(jockeyRearMark(10), 3u);
    EXPECT_STREQ(jockeyRearMarkText(10), "◎"_sj);
    // Extra jockeys: skill 180 abroad, 130 at the local tracks.
    EXPECT_EQ(jockeyFrontMark(120), 3u);
    EXPECT_EQ(jockeyMiddleMark(120), 3u);  // grade 1 allows 3
    // Here the skill decides, not the grade: 130 lies between 104 and 173, while grade 3 would
    // allow more than 2.
    EXPECT_EQ(jockeyFrontMark(206), 2u);
}

TEST_F(Jockeys, SettersRefuseValuesOutsideTheirRanges) {
    setJockeyDayBooking(10, 0, 6);
    EXPECT_EQ(jockeyDayBooking(10, 0), 6u);
    // Value 7 and day 3 are both out of range; the first leaves the stored 6 alone, and the second
    // day reads as 0.
    setJockeyDayBooking(10, 0, 7);
    setJockeyDayBooking(10, 3, 0);
    EXPECT_EQ(jockeyDayBooking(10, 0), 6u);
    EXPECT_EQ(jockeyDayBooking(10, 3), 0u);
    setJockeyDayBooking(120, 2, 4);
    EXPECT_EQ(jockeyDayBooking(120, 2), 4u);

    EXPECT_EQ(addJockeyPlacing(10, 4), 0u);
    // The count stops at 999 instead of running over.
    setJockeyPlacingsThisYear(10, 0, 999);
    EXPECT_EQ(addJockeyPlacing(10, 0), 999u);
    EXPECT_EQ(addJockeyPlacing(206, 1), 1u);
    EXPECT_EQ(addJockeyPlacing(240, 1), 0u);

    EXPECT_EQ(addJockeyFriendship(10, 101), 0u);
    setJockeyFriendship(10, 90);
    EXPECT_EQ(addJockeyFriendship(10, 30), 100u);
    // Extra jockeys have a much shorter friendship scale: 1 + 5 ends at 3, where a main jockey's
    // 90 + 30 ends at 100.
    setExtraJockeyFriendship(4, 1);
    EXPECT_EQ(addJockeyFriendship(120, 5), 3u);

    setJockeySex(120, 1);
    EXPECT_EQ(jockeySex(120), 0u);
    setJockeyRegion(120, 1);
    EXPECT_EQ(jockeyRegion(120), 6u);
    setJockeyRegion(120, 21);
    EXPECT_EQ(jockeyRegion(120), 21u);
    setExtraJockeyRegion(4, 22);
    EXPECT_EQ(extraJockeyRegion(4), 21u);

    EXPECT_EQ(addJockeyPrize(10, 100'000'000), 99'999'999u);
    EXPECT_EQ(addJockeyPrize(240, 1), 0u);
    // Setting and adding differ: a set of 201 is dropped and leaves the fixture's 200, while an
    // add is clamped to the top.
    setJockeyFrontSkill(10, 201);
    EXPECT_EQ(jockeyFrontSkill(10), 200u);
    EXPECT_EQ(addJockeyFrontSkill(10, 50), 200u);
    // 63 + 18 is already 81, so advancing holds the age there and the field does not wrap to a
    // rookie's 0.
    setJockeyAgeField(10, 63);
    EXPECT_EQ(advanceJockeyAge(10), 81u);
}

TEST_F(Jockeys, RatesOfThisYear) {
    setJockeyPlacingsThisYear(10, 0, 3);
    setJockeyPlacingsThisYear(10, 3, 4);
    EXPECT_EQ(jockeyRidesThisYear(10), 7u);
    // Rates are in thousandths, rounded down: 3 * 1000 / 7 = 428. With no second places, the
    // top-two rate is the same.
    EXPECT_EQ(jockeyWinRateThisYear(10), 428u);
    EXPECT_EQ(jockeyTopTwoRateThisYear(10), 428u);
    // A jockey without rides gets 0, with no division by zero.
    EXPECT_EQ(jockeyWinRateThisYear(11), 0u);
}

TEST_F(Jockeys, StableTrainerAndRookieSlots) {
    EXPECT_EQ(jockeyStableTrainer(10), kNoTrainer);
    // The link is set from the trainer's side, so two trainers can name the same jockey; the
    // lookup then answers 3, not 7.
    setTrainerStableJockey(7, 10);
    setTrainerStableJockey(3, 10);
    EXPECT_EQ(jockeyStableTrainer(10), 3u);
    for (std::uint32_t year : {0u, 1u, 5u, 116u, 300u}) {
        gameState();  // year counter lives in the game state
        GameStateLayout::YearCounter::set(gameState().bytes, year);
        EXPECT_EQ(rookieJockeySlot(4), rookieJockeySlot(0)) << year;
        // Slots wrap at 116, the size of the main table, so a rookie's slot is a valid main id.
        EXPECT_EQ(rookieJockeySlot(1), (rookieJockeySlot(0) + 1) % 116) << year;
    }
    GameStateLayout::YearCounter::set(gameState().bytes, 1);
    EXPECT_EQ(rookieJockeySlot(0), 0u);  // the year that ended was year 0
    GameStateLayout::YearCounter::set(gameState().bytes, 2);
    // Four slots belong to each year: one year on from year 0 gives 1 * 4 + 3 = 7.
    EXPECT_EQ(rookieJockeySlot(3), 7u);
}

TEST_F(Jockeys, NamesAndTheVersusNickname) {
    EXPECT_STREQ(jockeyName(10), "武藤健太"_sj);
    EXPECT_STREQ(jockeyShortName(10), "武藤健"_sj);
    EXPECT_STREQ(jockeyShortName(120), "ロス"_sj);
    EXPECT_STREQ(jockeyName(206), "佐藤花子"_sj);
    EXPECT_STREQ(jockeyFamilyName(240), "－－－"_sj);
    // A full name with no valid family word is empty, although the family name alone shows the
    // default entry.
    EXPECT_STREQ(jockeyName(240), "");
    setVersusModeActive(1);
    EXPECT_STREQ(jockeyName(120), "万能君"_sj);
    // The given name is empty in versus mode, as the nickname already stands for the whole name.
    EXPECT_STREQ(extraJockeyGivenName(90), "");
    EXPECT_STREQ(jockeyShortName(206), "万能君"_sj);
    EXPECT_STREQ(jockeyName(10), "武藤健太"_sj);  // main jockeys keep their names
    setVersusModeActive(0);
    // The nickname only covers the names while the mode is on; the stored name ids are unchanged.
    EXPECT_STREQ(jockeyName(120), "ロスジム"_sj);
}

TEST_F(Jockeys, TheGenericVersusJockey) {
    initGenericExtraJockey();
    EXPECT_EQ(jockeyRegion(116), 2u);
    EXPECT_EQ(jockeyNameSortKey(116), 511u);
    // The generic jockey takes the first extra slot, a foreign one, so skill 180 earns mark 3 as
    // long as the grade is at least 1.
    EXPECT_EQ(jockeyFrontMark(116), 3u);
    EXPECT_EQ(jockeyMiddleMark(116), 3u);
    EXPECT_EQ(jockeyRearMark(116), 3u);
}

}  // namespace
}  // namespace qv::test
