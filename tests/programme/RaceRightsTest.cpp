// The race rights: the race each kind leads to by the week of the year, the holders found by
// their flag or their place in the lists, full lists, and the clearing of a kind.
#include "programme/world/RaceRights.h"

#include <gtest/gtest.h>

#include "programme/world/RaceRightHolders.h"
#include "tests/game/SeasonFixture.h"
#include "tests/support/RaceIds.h"

namespace qv::test {
namespace {

class RaceRightsTest : public SeasonWorldTest {
protected:
    static std::uint32_t placeHolder(std::uint32_t place) { return loadLittle<std::uint16_t>(raceRightList(place)); }
};

TEST_F(RaceRightsTest, EachKindLeadsToTheRaceOfThePeriodHoldingTheWeek) {
    const struct {
        std::uint32_t kind, week, race;
    } cases[] = {
        {0, 9, 1562},  {0, 10, 774},  {0, 15, 774},  {0, 16, 905},  {0, 22, 905},  {0, 23, 1562}, {0, 34, 1224},
        {0, 40, 1224}, {0, 41, 1562}, {1, 14, 761},  {1, 15, 890},  {1, 21, 890},  {1, 35, 1184}, {1, 39, 1562},
        {2, 16, 1562}, {2, 17, 858},  {2, 19, 858},  {2, 20, 1562}, {3, 23, 1562}, {3, 24, 1000}, {3, 27, 1000},
        {3, 40, 1280}, {3, 43, 1280}, {3, 44, 1357}, {3, 47, 1357}, {4, 24, 1562},
    };
    for (const auto& c : cases) {
        setCurrentDate(c.week / 4, c.week % 4, 0);
        EXPECT_EQ(currentRightRace(c.kind), qvtest::raceNumbered(c.race)) << "kind " << c.kind << " week " << c.week;
    }
}

TEST_F(RaceRightsTest, AMainTableHorseIsFoundByItsFlagEvenWhenItsListIsFull) {
    for (std::uint32_t i = 0; i < 9; ++i) addToRaceRightList(kColtsClassicsRight, 2400 + i);
    makeHorse(5, 4, 0);
    addRaceRight(kColtsClassicsRight, 5);
    EXPECT_TRUE(inRaceRightList(kColtsClassicsRight, 5));
    EXPECT_FALSE(inRaceRightList(kFilliesClassicsRight, 5));
    for (std::uint32_t place = 0; place < 9; ++place) EXPECT_EQ(placeHolder(place), 2400 + place);
}

TEST_F(RaceRightsTest, OtherHorsesHoldARightOnlyByAPlaceInItsList) {
    // List 1 has nine places: the tenth abroad horse loses its right.
    for (std::uint32_t i = 0; i < 10; ++i) addRaceRight(kFilliesClassicsRight, 2400 + i);
    EXPECT_TRUE(inRaceRightList(kFilliesClassicsRight, 2408));
    EXPECT_FALSE(inRaceRightList(kFilliesClassicsRight, 2409));
    EXPECT_EQ(placeHolder(kRaceRightListStart[2]), kNoHorse);  // list 2 untouched
    // A second right of the same kind takes a second place; an invalid id takes none.
    addRaceRight(kClassicMileRight, 2500);
    addRaceRight(kClassicMileRight, 2500);
    addRaceRight(kClassicMileRight, kNoHorse);
    EXPECT_EQ(placeHolder(18), 2500u);
    EXPECT_EQ(placeHolder(19), 2500u);
    EXPECT_EQ(placeHolder(20), kNoHorse);
    EXPECT_FALSE(inRaceRightList(kClassicMileRight, 2501));
    EXPECT_FALSE(inRaceRightList(4, 2500));
}

TEST_F(RaceRightsTest, ClearingAKindEmptiesItsListAndTheFlagsOfRacingHorses) {
    makeHorse(1, 4, 0);
    makeHorse(2, 5, 0);
    makeHorse(3, 5, 0);
    setHorseRetired(3, 1);  // the finder passes over retired horses
    for (const std::uint32_t horse : {2400u, 1u, 2u}) addRaceRight(kClassicMileRight, horse);
    setHorseRaceRight(3, 2, 1);
    addRaceRight(kFilliesClassicsRight, 1);
    addRaceRight(kFilliesClassicsRight, 2402);
    ASSERT_TRUE(inRaceRightList(kClassicMileRight, 2400));
    clearClassicMileRights();
    for (std::uint32_t place = 18; place < 21; ++place) EXPECT_EQ(placeHolder(place), kNoHorse);
    EXPECT_FALSE(inRaceRightList(kClassicMileRight, 1));
    EXPECT_FALSE(inRaceRightList(kClassicMileRight, 2));
    EXPECT_TRUE(inRaceRightList(kClassicMileRight, 3));
    EXPECT_FALSE(inRaceRightList(kClassicMileRight, 2400));
    EXPECT_TRUE(inRaceRightList(kFilliesClassicsRight, 1));
    EXPECT_TRUE(inRaceRightList(kFilliesClassicsRight, 2402));

    clearAllRaceRights();
    EXPECT_FALSE(inRaceRightList(kFilliesClassicsRight, 1));
    for (std::uint32_t place = 0; place < kRaceRightPlaces; ++place) EXPECT_EQ(placeHolder(place), kNoHorse);
}

TEST_F(RaceRightsTest, TheSelectedFieldsFirstHolderTellsWhetherOneWasSelected) {
    EXPECT_FALSE(hasSelectedField());
    EXPECT_EQ(firstSelectedFieldHolder(), 16u);
    addRaceRight(kSelectedFieldRight, 2400);
    EXPECT_TRUE(hasSelectedField());
    EXPECT_EQ(firstSelectedFieldHolder(), 0u);
    // A field whose first places were freed.
    storeLittle<std::uint16_t>(raceRightList(21), static_cast<std::uint16_t>(kNoHorse));
    storeLittle<std::uint16_t>(raceRightList(24), 2401);
    EXPECT_FALSE(hasSelectedField());
    EXPECT_EQ(firstSelectedFieldHolder(), 3u);
    // An out-of-range start reads place 0.
    EXPECT_EQ(raceRightList(37), raceRightList(0));
    EXPECT_EQ(raceRightList(0xFFFF), raceRightList(0));
}

}  // namespace
}  // namespace qv::test
