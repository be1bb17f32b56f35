// The race information window's pages: after the player drags the shown page, the other two
// open centred on its new centre, kept inside the screen.
#include <gtest/gtest.h>

#include "programme/RaceInfo.h"

namespace qv::test {
namespace {

TEST(RaceInfoPages, OtherPagesFollowTheDraggedPageAndStayOnTheScreen) {
    const std::array<Point, 3> before = raceInfoPageCorners();
    EXPECT_EQ(before[0], (Point{156, 96})) << "every page starts centred on (400, 256)";
    EXPECT_EQ(before[1], (Point{72, 20}));
    EXPECT_EQ(before[2], (Point{48, 12}));
    struct Case {
        const char* what;
        Point page0;
        Point page1, page2;
    };
    const Case cases[] = {
        {"page 0 a little left", {100, 96}, {16, 20}, {0, 12}},
        {"page 0 in the top-left corner", {0, 0}, {0, 0}, {0, 0}},
        {"page 0 at the bottom right", {312, 192}, {144, 40}, {96, 24}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        raceInfoPageCorners()[0] = c.page0;
        recentreRaceInfoPages(0);
        EXPECT_EQ(raceInfoPageCorners()[0], c.page0) << "the dragged page stays where it was put";
        EXPECT_EQ(raceInfoPageCorners()[1], c.page1);
        EXPECT_EQ(raceInfoPageCorners()[2], c.page2);
    }
    raceInfoPageCorners() = before;
}

}  // namespace
}  // namespace qv::test
