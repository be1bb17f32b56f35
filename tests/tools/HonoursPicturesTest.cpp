// The honours' and the memorial's pictures: the backdrops are painted over the whole screen,
// the trophy and the cups stand free on the board, each cup differs from its neighbours, and a
// statue's pedestal stays dark under the white name the hall prints on it.
#include "tools/kit/HonoursPictures.h"

#include <gtest/gtest.h>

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
        // The pedestal's face under the name (160-184 below the top) is dark enough for white.
        const std::uint16_t v = honourPixel(statue, 67, 170);
        EXPECT_LT(((v >> 10) & 31) + ((v >> 5) & 31) + (v & 31), 30);
    }
}

}  // namespace
