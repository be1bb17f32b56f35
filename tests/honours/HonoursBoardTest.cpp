// The honours board's table: the fixed races and places of the cups, the counts taken from the
// player's record, and the defaults of the lookups for an index of the wrong kind.
#include "honours/HonoursBoard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "PictureIds.h"
#include "programme/world/RacePriorities.h"
#include "tests/game/WorldFixture.h"
#include "tests/support/RaceIds.h"
#include "world/PlayerRecord.h"

namespace {

using namespace qv;
using HonoursBoard = qvtest::WorldFixture;

// Indices 0 to 8 are titles and 9 to 45 are races, so 8 and 46 are the nearest indices without a
// race. The round trip over all 37 cells also shows that no two cells share a race.
TEST_F(HonoursBoard, CellsAndRacesMapBothWays) {
    EXPECT_EQ(honourCellOfRace(qvtest::raceNumbered(280)), 9u);
    EXPECT_EQ(honourCellOfRace(qvtest::raceNumbered(1539)), 45u);
    EXPECT_EQ(honourCellOfRace(qvtest::raceNumbered(281)), kNoHonour);
    EXPECT_FALSE(isHonourRace(qvtest::raceNumbered(281)));
    EXPECT_TRUE(isHonourRace(qvtest::raceNumbered(175)));
    EXPECT_EQ(honourCellRace(8), kNoRace);
    EXPECT_EQ(honourCellRace(46), kNoRace);
    for (std::uint32_t cell = 9; cell < 46; ++cell) ASSERT_EQ(honourCellOfRace(honourCellRace(cell)), cell);
    EXPECT_EQ(std::string(honourTitleName(9)), "");
}

// The cases take the ends of the rows. Cells 9 and 16 lie 518 apart, seven steps of 74, and the
// row from 17 starts 37 further right, half a step. Index 46 lies past the last cup and still gets
// a picture.
TEST_F(HonoursBoard, TheLayoutPlacesTitlesAndFiveRowsOfCups) {
    layoutHonoursBoard();
    struct Case {
        std::uint32_t index;
        std::int32_t x, y;
        std::int32_t picture;
    } const cases[] = {
        {0, 108, 32, 20},   {8, 652, 32, 20},   {9, 124, 123, 21},  {16, 642, 123, 24},
        {17, 161, 198, 25}, {23, 605, 198, 39}, {24, 124, 268, 32}, {30, 568, 268, 27},
        {32, 161, 340, 41}, {38, 605, 340, 46}, {39, 124, 410, 47}, {45, 568, 410, 53},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(honourEntryPoint(c.index), (Point{c.x, c.y}));
        EXPECT_EQ(honourPicture(c.index).number(), c.picture);
    }
    EXPECT_EQ(honourCellPoint(3), Point{});
    EXPECT_EQ(honourTitleX(20), 0);
    EXPECT_EQ(honourPicture(46), pic::HonoursTitleCup);
}

TEST_F(HonoursBoard, CountsComeFromThePlayersRecord) {
    layoutHonoursBoard();
    // Each index is asked through the function of its own kind. The other function answers 0 for
    // it whatever the record holds, and would hide a wrong count.
    for (std::uint32_t i = 0; i < 46; ++i) ASSERT_EQ(isHonourTitle(i) ? honourCount(i) : honourCellCount(i), 0u) << i;

    setPlayerTitleCount(4, 3);
    addPlayerWinInRace(qvtest::raceNumbered(433));
    addPlayerWinInRace(qvtest::raceNumbered(433));
    addPlayerWinInRace(qvtest::raceNumbered(437));
    // The layout runs again after the record has changed and before the counts are read. Keep this
    // order when adding cases.
    layoutHonoursBoard();
    EXPECT_EQ(honourCount(4), 3u);
    EXPECT_EQ(honourCellCount(12), 2u);  // cells 12-16 share a picture but count apart
    EXPECT_EQ(honourCellCount(13), 0u);
    EXPECT_EQ(honourCellCount(16), 1u);
    EXPECT_EQ(honourCount(12), 0u);     // not a title
    EXPECT_EQ(honourCellCount(4), 0u);  // not a cell
}

TEST_F(HonoursBoard, AllCentralG1WonCountsOnceWhateverTheWins) {
    // The central G1 are the priority ranks 0-19.
    for (std::uint32_t rank = 0; rank < 19; ++rank) addRaceWinAtRank(rank);
    layoutHonoursBoard();
    EXPECT_EQ(honourCount(7), 0u);
    addRaceWinAtRank(19);
    addRaceWinAtRank(0);
    layoutHonoursBoard();
    EXPECT_EQ(honourCount(7), 1u);
    EXPECT_EQ(honourCount(8), 0u);
}

}  // namespace
