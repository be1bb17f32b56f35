// The honours' and the memorial's pictures: the backdrops are painted over the whole screen,
// the trophy and the cups stand free on the board, each cup differs from its neighbours, a
// statue leaves the hall's pedestal under it in sight, and the labels and titles the pictures
// carry stay clear of what the screens draw over them and inside their plates.
#include "tools/kit/HonoursPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>

namespace {

std::uint16_t honourPixel(const kit::KitPicture& p, int x, int y) {
    return p.pixels[static_cast<std::size_t>(y * p.width + x)];
}

TEST(HonoursPictures, BackdropsArePaintedOverTheWholeScreen) {
    std::map<int, kit::KitPicture> drawn;
    kit::addHonoursWindowPictures(drawn);
    for (const int key : {70, 71, 133}) {
        SCOPED_TRACE(key);
        const kit::KitPicture& p = drawn.at(key);
        ASSERT_EQ(p.width, 800);
        ASSERT_EQ(p.height, 512);
        for (std::uint16_t v : p.pixels) ASSERT_NE(v, 0);
        EXPECT_GT(std::set<std::uint16_t>(p.pixels.begin(), p.pixels.end()).size(), 300u);
    }
}

TEST(HonoursPictures, CupsStandFreeAndDifferFromTheirNeighbours) {
    std::map<int, kit::KitPicture> drawn;
    kit::addHonoursPictures(drawn);
    for (int id = 20; id <= 53; ++id) {
        SCOPED_TRACE(id);
        const kit::KitPicture& p = drawn.at(id);
        ASSERT_EQ(p.width, 48);
        ASSERT_EQ(p.height, 48);
        EXPECT_EQ(honourPixel(p, 0, 0), 0);
        EXPECT_EQ(honourPixel(p, 47, 0), 0);
        EXPECT_NE(honourPixel(p, 24, 16), 0) << "the prize itself is drawn";
        if (id > 21) {
            EXPECT_NE(p.pixels, drawn.at(id - 1).pixels);
        }
    }
    for (const int id : {557, 558, 559}) {
        SCOPED_TRACE(id);
        const kit::KitPicture& statue = drawn.at(id);
        EXPECT_EQ(honourPixel(statue, 0, 0), 0);
        // The pedestal that takes the name and the title (from 160 below the top) is the hall's,
        // wider than the statue: the statue leaves it clear.
        EXPECT_EQ(honourPixel(statue, 67, 170), 0);
        EXPECT_EQ(honourPixel(statue, 2, 190), 0);
    }
}

TEST(HonoursPictures, LabelsStayClearOfThePortraitAndInsideTheirPlate) {
    std::map<int, kit::KitPicture> drawn;
    kit::addHonoursWindowPictures(drawn);
    const auto channels = [](std::uint16_t v) { return std::array<int, 3>{(v >> 10) & 31, (v >> 5) & 31, v & 31}; };
    // The famous-horse card's labels of the figures (gold on the dark card, 12 high from 74,
    // 98 and 130) lie between the portrait (239 wide from 17, drawn over the card) and the
    // figures printed from 312.
    const kit::KitPicture& card = drawn.at(133);
    for (const int top : {74, 98, 130}) {
        SCOPED_TRACE(top);
        int first = 800, last = -1;
        for (int y = top; y < top + 13; ++y) {
            // From right of the card's own frame of the portrait.
            for (int x = 244; x < 340; ++x) {
                const auto c = channels(honourPixel(card, x, y));
                if (c[0] + c[1] < 40) continue;
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
        EXPECT_GE(first, 17 + 239 + 2);
        EXPECT_LT(last, 312);
    }
    // The chronicle's subtitle (cream, 16 high from 30) ends well inside its plate: the plate's
    // near-black face runs on past it before the rim (gold, or the leather outside the plate).
    const kit::KitPicture& book = drawn.at(171);
    int end = -1;
    for (int y = 30; y < 46; ++y) {
        for (int x = 100; x < 300; ++x) {
            const auto c = channels(honourPixel(book, x, y));
            if (c[0] >= 28 && c[2] >= 22) end = std::max(end, x);
        }
    }
    ASSERT_GT(end, 100) << "the subtitle is painted";
    int rim = -1;
    for (int x = end + 1; x < end + 40 && rim < 0; ++x) {
        const auto c = channels(honourPixel(book, x, 38));
        if (c[0] >= 8) rim = x;
    }
    EXPECT_GE(rim - end, 8) << "the subtitle runs into its plate's rim or past it";
}

}  // namespace
