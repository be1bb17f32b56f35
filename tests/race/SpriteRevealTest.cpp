// The title card's reveals on the main screen: a dissolve draws the whole picture in 30 passes
// a quarter of a second apart and a click shows it at once; an upward wipe ends with the
// picture in its place over its background; a wipe of one row draws nothing.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Application.h"
#include "engine/Screen.h"
#include "engine/Surface.h"
#include "race/rules/SpriteCanvas.h"
#include "tests/game/GameUiFixture.h"

namespace qv::test {
namespace {

class SpriteRevealTest : public qvtest::GameUiFixture {
protected:
    static std::uint16_t revealedPixel(int x, int y) {
        return *screenOfWindow(mainWindowHandle())->surface().surfacePixelAddress(x, y);
    }
    static void clearRevealArea() {
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                *screenOfWindow(mainWindowHandle())->surface().surfacePixelAddress(x, y) = 0x1111;
    }
    // A dissolve at (x, y) over the cleared area: its result and how long it took.
    struct DissolveRun {
        int result = -1;
        std::uint32_t took = 0;
    };
    DissolveRun dissolveOnScreen(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                                 const std::vector<std::uint16_t>& picture) {
        DissolveRun run;
        EXPECT_TRUE(play([&] {
            clearRevealArea();
            SpriteCanvas c;
            initScreenCanvas(c, x, y, w, h);
            const std::uint32_t t0 = currentTickCount();
            run.result = dissolveIn(c, x, y, w, h, picture.data());
            run.took = currentTickCount() - t0;
        }));
        return run;
    }
};

TEST_F(SpriteRevealTest, ADissolveTakesThirtyQuarterSecondsAndShowsEveryPixel) {
    start("wait 400000\nmove 700 500\n");
    // Every pixel but one of 5 x 3 is drawn; the transparent 0 leaves the screen as it was.
    std::vector<std::uint16_t> picture(15, 0x2222);
    picture[7] = 0;
    const DissolveRun run = dissolveOnScreen(10, 10, 5, 3, picture);
    EXPECT_EQ(run.result, 0);
    EXPECT_GE(run.took, 30u * 250u);
    for (int k = 0; k < 15; ++k) {
        EXPECT_EQ(revealedPixel(10 + k % 5, 10 + k / 5), k == 7 ? 0x1111 : 0x2222) << "pixel " << k;
    }
    EXPECT_EQ(revealedPixel(15, 10), 0x1111) << "nothing beside the picture";
}

TEST_F(SpriteRevealTest, AClickDuringTheFirstPassShowsTheWholePicture) {
    start("wait 100\nclick 400 200\nwait 400000\n");
    const DissolveRun run = dissolveOnScreen(0, 0, 4, 3, std::vector<std::uint16_t>(12, 0x3333));
    EXPECT_EQ(run.result, 1);
    EXPECT_LT(run.took, 1000u);
    for (int k = 0; k < 12; ++k) EXPECT_EQ(revealedPixel(k % 4, k / 4), 0x3333) << "pixel " << k;
}

TEST_F(SpriteRevealTest, AWipeEndsWithThePictureInPlaceAndOneRowDrawsNothing) {
    start("wait 400000\nmove 700 500\n");
    struct Case {
        int h;
        int result;
        std::uint16_t topLeft, bottomLeft;
        const char* what;
    };
    const Case cases[] = {
        {6, 0, 0x4444, 0x4444, "six rows rise in three steps"},
        {1, 0, 0x1111, 0x1111, "one row: nothing"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        int result = -1;
        const std::vector<std::uint16_t> picture(static_cast<std::size_t>(4 * k.h), 0x4444);
        const std::vector<std::uint16_t> background(static_cast<std::size_t>(4 * k.h), 0x5555);
        ASSERT_TRUE(play([&] {
            clearRevealArea();
            SpriteCanvas c;
            initScreenCanvas(c, 20, 20, 4, k.h);
            result = wipeUp(c, 20, 20, 4, k.h, picture.data(), background.data());
        }));
        EXPECT_EQ(result, k.result);
        EXPECT_EQ(revealedPixel(20, 20), k.topLeft);
        EXPECT_EQ(revealedPixel(20, 20 + k.h - 1), k.bottomLeft);
        EXPECT_EQ(revealedPixel(20, 20 + k.h), 0x1111) << "nothing below the rectangle";
    }
}

}  // namespace
}  // namespace qv::test
