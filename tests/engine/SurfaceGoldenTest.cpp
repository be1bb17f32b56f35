// The raster primitives as pictures: every mode over a patterned background, patterned lines,
// tiles, an indexed picture through its colour table, and clipping at every edge.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Surface.h"
#include "engine/SurfacePrimitives.h"
#include "tests/support/GoldenPng.h"
#include "tests/support/TempFolder.h"

namespace {

using qv::Colour;

// Red sits in bits 10 to 14, green in 5 to 9 and blue in 0 to 4, so rgb(31, 16, 0) is 0x7E00.
// Nothing is clamped: each argument must stay within 0 to 31, because a green of 32 would carry
// into the lowest bit of red.
constexpr Colour rgb(int r, int g, int b) { return static_cast<Colour>((r << 10) | (g << 5) | b); }

constexpr Colour kOrange = rgb(31, 16, 0);
constexpr Colour kYellow = rgb(31, 29, 4);
constexpr Colour kDeepBlue = rgb(2, 4, 14);
constexpr Colour kTeal = rgb(2, 22, 20);
constexpr Colour kGrey = rgb(16, 16, 16);
constexpr Colour kDark = rgb(3, 3, 5);

// A 16 x 16 glyph: a ring with a tail, readable at a glance.
const char* const kGlyphRows[16] = {
    "................", ".....######.....", "...###....###...", "..##........##..",
    ".##..........##.", ".##..........##.", "##............##", "##............##",
    "##............##", "##......##....##", ".##......##..##.", ".##.......####..",
    "..##.......###..", "...###....#####.", ".....######...##", "...............#",
};

// Packs the rows at two bytes each, leftmost pixel in the high bit, which is the layout
// drawSurfaceMonoBitmap is given. In row 0 the marks at x = 5 to 10 become 0x07, 0xE0; the lone
// mark at x = 15 of row 15 becomes bit 0x01 of byte 31.
std::vector<std::uint8_t> glyphBits() {
    std::vector<std::uint8_t> bits(32, 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (kGlyphRows[y][x] == '#') bits[static_cast<std::size_t>(y * 2 + x / 8)] |= 0x80 >> (x % 8);
    return bits;
}

// A 32 x 24 picture: a shaded disc whose corners are 0 (transparent in mode 4).
std::vector<Colour> discPicture() {
    std::vector<Colour> picture(32 * 24, 0);
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 32; ++x) {
            const int dx = x - 16, dy = y - 12;
            // The horizontal distance is weighted by 9/16, which makes the disc a third wider than
            // it is tall. At dx = 15 the weighted square is 126 and still drawn, while dx = -16
            // gives 144 and is left at 0, as is the whole row dy = -12.
            const int d2 = dx * dx * 9 / 16 + dy * dy;
            if (d2 > 130) continue;
            // The shade falls from 31 at the centre to 11 at the rim, where d2 is 130. Even the
            // rim colour is rgb(3, 7, 11), so no pixel of the disc itself is 0 and transparent
            // mode drops nothing but the surround.
            const int shade = 31 - d2 * 20 / 130;
            picture[static_cast<std::size_t>(y * 32 + x)] = rgb(shade / 3, shade * 2 / 3, shade);
        }
    }
    return picture;
}

// A 32 x 24 indexed picture: diagonal bands of indices 1-7 with index-0 holes.
std::vector<std::uint8_t> bandPicture() {
    // The holes fall on every second pixel of certain 4 x 4 blocks, so indices 0 and non-zero
    // alternate closely there. Elsewhere the index follows x + y: pixel (1, 0) gets 1, and the
    // last one, (31, 23), gets 1 + 54 / 8 = 7, the highest entry of kBandColours.
    std::vector<std::uint8_t> bytes(32 * 24);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 32; ++x)
            bytes[static_cast<std::size_t>(y * 32 + x)] =
                ((x / 4 + y / 4) % 3 == 0 && (x + y) % 2 == 0) ? 0 : static_cast<std::uint8_t>(1 + (x + y) / 8 % 7);
    return bytes;
}

const Colour kBandColours[8] = {0, rgb(31, 6, 6), rgb(31, 20, 4), rgb(28, 28, 6), rgb(6, 26, 8),
                                rgb(4, 20, 31), rgb(14, 8, 30), rgb(26, 8, 26)};

class SurfaceGoldenTest : public testing::Test {
protected:
    // Returns void because ASSERT_TRUE can stand only in a function without a result. It has to
    // run before patternedBackground, which takes its loop bounds from the surface and writes
    // straight into the bitmap.
    void make(int w, int h) {
        surface.setSurfaceSize(w, h);
        ASSERT_TRUE(surface.hasBitmap());
    }
    // 8 x 8 cells: a colour ramp on grey, with a black stripe so modes against 0 show too.
    void patternedBackground() {
        for (int y = 0; y < surface.height(); ++y) {
            for (int x = 0; x < surface.width(); ++x) {
                // The ramp adds at most 19 to its base of 8, so red and blue reach 27 at most and
                // stay inside their five bits at any surface size.
                Colour c = ((x / 8 + y / 8) % 2 == 0)
                               ? rgb(8 + x * 20 / surface.width(), 6, 8 + y * 20 / surface.height())
                               : kGrey;
                // Rows 14 and 15 of each 16 are overwritten with 0. Over 0, AND leaves nothing,
                // while XOR and OR show the plain source colour.
                if (y % 16 >= 14) c = 0;
                *surface.surfacePixelAddress(x, y) = c;
            }
        }
    }
    qv::Surface surface;
};

TEST_F(SurfaceGoldenTest, EachRasterModeOverAPatternedBackground) {
    const std::vector<std::uint8_t> glyph = glyphBits();
    const std::vector<Colour> disc = discPicture();
    const std::vector<std::uint8_t> bands = bandPicture();
    // The two rows hold the same halves swapped, which gives a checker of cells four pixels wide
    // and one row high. Its 0 entries tell the modes apart: copy writes them as black, transparent
    // leaves the background.
    Colour tile[2][8];
    for (int c = 0; c < 8; ++c) {
        tile[0][c] = c < 4 ? kTeal : 0;
        tile[1][c] = c < 4 ? 0 : kTeal;
    }
    const char* const names[6] = {"mode-copy", "mode-xor", "mode-and",
                                  "mode-or", "mode-transparent", "mode-inverse"};
    // The background is painted anew for each mode, since the combining modes would otherwise work
    // on the previous mode's picture. The result is compared with EXPECT, so one mode that differs
    // does not keep the later ones from being checked.
    for (int mode = 0; mode < 6; ++mode) {
        make(128, 88);
        patternedBackground();
        surface.setColourTableEntries(0, 8, kBandColours);
        surface.setTilePattern(2, &tile[0][0]);
        // The second colour, teal, is what clear pattern bits of a line use, and what inverse mode
        // puts in place of the fill colour. Glyphs have a mode and a colour pair of their own, so
        // the mode has to be passed to both setters.
        surface.setFillState(mode, kOrange, kTeal);
        surface.setGlyphColours(mode, kYellow, kDeepBlue);

        // Corners are inclusive: 6 to 37 by 6 to 29 is 32 x 24 pixels, the same size as the disc
        // and the band picture.
        qv::fillSurfaceRect(surface, 6, 6, 37, 29, kOrange, qv::kFillSolid);
        qv::fillSurfaceRect(surface, 44, 6, 75, 29, qv::kWhite, qv::kFillOutline);
        qv::fillSurfaceRect(surface, 48, 10, 71, 25, kTeal, qv::kFillTile);
        qv::drawSurfacePixels(surface, 86, 6, 32, 24, disc.data());
        qv::drawSurfaceIndexedPixels(surface, 6, 40, 32, 24, bands.data());
        qv::drawSurfaceMonoBitmap(surface, 44, 40, 16, 16, glyph.data());
        qv::drawSurfaceMonoBitmap(surface, 62, 48, 16, 16, glyph.data());
        // The fan runs from vertical (i = 0) to an end at x = 119. Its widest line spans 35
        // columns against 44 rows, so all six are steep or vertical; the horizontal lines after it
        // cover the other axis.
        for (int i = 0; i < 6; ++i) {
            qv::drawSurfaceLine(surface, 84, 84, 84 + i * 7, 40, qv::kWhite, 0xF0F0);
        }
        qv::drawSurfaceLine(surface, 6, 74, 78, 74, kYellow, 0xFF00);
        qv::drawSurfaceLine(surface, 6, 80, 78, 80, kYellow, 0xCCCC);
        // plotPixel takes no colour and uses the fill state. The line drawn just before has left
        // its own yellow there as the fill colour, so moving this loop above the lines would
        // change the golden pictures.
        for (int i = 0; i < 12; ++i) qv::plotPixel(surface, 124, 40 + i * 4);
        EXPECT_TRUE(qvtest::matchesGolden("surface", names[mode], surface)) << names[mode];
    }
}

TEST_F(SurfaceGoldenTest, PatternedLines) {
    make(96, 96);
    // The second colour equals the backdrop filled next. Gaps in the fan's lines are therefore
    // invisible on the plain ground, but they are still written, and cut dark notches into earlier
    // lines where they cross.
    surface.setFillState(qv::kRasterCopy, 0, kDark);
    qv::fillSurfaceRect(surface, 0, 0, 95, 95, kDark, qv::kFillSolid);
    const std::uint16_t patterns[8] = {0xFFFF, 0xFF00, 0xF0F0, 0xCCCC,
                                       0xAAAA, 0xFE10, 0x8888, 0xE4E4};
    const Colour colours[8] = {qv::kWhite, kOrange, kYellow, kTeal,
                               rgb(31, 8, 8), rgb(12, 20, 31), rgb(20, 31, 12), rgb(31, 12, 28)};
    for (int i = 0; i < 16; ++i) {
        // A fan over the top half, ends every 12 pixels along the border.
        const int x = i < 8 ? i * 12 : 95;
        // The first eight ends lie on the top border at x = 0 to 84, the other eight on the right
        // border at y = 0 to 42. Lines up to (95, 0), 48 columns by 52 rows, are steep; from (95,
        // 6), 48 by 46, they are shallow, so both kinds of walk are pictured.
        const int y = i < 8 ? 0 : (i - 8) * 6;
        qv::drawSurfaceLine(surface, 47, 52, x, y, colours[i % 8], patterns[i % 8]);
    }
    // The horizontal lines begin at x = 30 and the vertical ones end at x = 25, so the two sets
    // never cross. With 62 and 35 pixels, each line is long enough to show its 16-bit pattern
    // repeat.
    for (int i = 0; i < 8; ++i) {
        surface.setFillState(qv::kRasterTransparent, 0, 0);  // gaps show the background
        qv::drawSurfaceLine(surface, 30, 60 + i * 4, 91, 60 + i * 4, colours[i], patterns[i]);
        surface.setFillState(qv::kRasterCopy, 0, kGrey);  // gaps in the second colour
        qv::drawSurfaceLine(surface, 4 + i * 3, 58, 4 + i * 3, 92, colours[i], patterns[i]);
    }
    EXPECT_TRUE(qvtest::matchesGolden("surface", "lines", surface));
}

TEST_F(SurfaceGoldenTest, TiledRectangles) {
    make(96, 64);
    patternedBackground();
    // A 2-row tile as the panels use, and a 16-row diagonal one.
    Colour dots[2][8];
    // The second row swaps the two browns of the first, which makes a checker of single pixels.
    for (int c = 0; c < 8; ++c) {
        dots[0][c] = c % 2 == 0 ? rgb(20, 16, 10) : rgb(24, 20, 14);
        dots[1][c] = c % 2 == 0 ? rgb(24, 20, 14) : rgb(20, 16, 10);
    }
    Colour diagonal[16][8];
    // The yellow band is two pixels wide and moves one column left per row. It returns to its
    // start after eight rows, so it runs on unbroken from the teal half into the 0 half and from
    // one repeat of the tile to the next.
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 8; ++c) diagonal[r][c] = ((c + r) % 8 < 2) ? kYellow : (r < 8 ? kTeal : 0);
    surface.setTilePattern(2, &dots[0][0]);
    qv::fillSurfaceRect(surface, 4, 4, 30, 28, 0, qv::kFillTile);
    qv::fillSurfaceRect(surface, 31, 7, 44, 20, 0, qv::kFillTile);  // joins without a seam
    surface.setTilePattern(16, &diagonal[0][0]);
    // Both rectangles are more than 16 rows tall, so the tile has to wrap from its last row back
    // to its first inside each of them.
    qv::fillSurfaceRect(surface, 50, 4, 91, 28, 0, qv::kFillTile);
    qv::fillSurfaceRect(surface, 4, 34, 44, 59, 0, qv::kFillTile);
    surface.setRasterMode(qv::kRasterTransparent);  // the 0 entries let the background through
    qv::fillSurfaceRect(surface, 50, 34, 91, 59, 0, qv::kFillTile);
    EXPECT_TRUE(qvtest::matchesGolden("surface", "tiles", surface));
}

TEST_F(SurfaceGoldenTest, IndexedPictureThroughItsColourTable) {
    make(136, 72);
    patternedBackground();
    Colour table[256];
    for (int i = 0; i < 256; ++i) {
        // A hue wheel in six ramps of about 42 entries; entry 0 stays black.
        const int h = i * 6 / 256, f = (i * 6 % 256) * 31 / 255;
        const int r[6] = {31, 31 - f, 0, 0, f, 31}, g[6] = {f, 31, 31, 31 - f, 0, 0},
                  b[6] = {0, 0, f, 31, 31, 31 - f};
        table[i] = rgb(r[h], g[h], b[h]);
    }
    // The formula makes entry 0 pure red. It is replaced by 0 because index 0 marks the holes of
    // the picture below.
    table[0] = 0;
    surface.setColourTableEntries(0, 256, table);
    std::vector<std::uint8_t> picture(64 * 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const int dx = x - 32, dy = y - 32;
            // The holes are a disc of radius 10 in the middle and a 2 x 2 dot at the corner of
            // each 16-pixel cell. Other pixels get 1 + 3x + y, which is 253 at most, so none of
            // them becomes index 0 by accident.
            const bool hole = dx * dx + dy * dy < 100 || (x % 16 < 2 && y % 16 < 2);
            picture[static_cast<std::size_t>(y * 64 + x)] =
                hole ? 0 : static_cast<std::uint8_t>(1 + (x * 3 + y * 1) % 255);
        }
    }
    // The same picture is drawn twice side by side, at x = 4 to 67 and 68 to 131. The two differ
    // in the holes: the first writes entry 0 as black, the second lets the background through.
    qv::drawSurfaceIndexedPixels(surface, 4, 4, 64, 64, picture.data());
    surface.setRasterMode(qv::kRasterTransparent);
    qv::drawSurfaceIndexedPixels(surface, 68, 4, 64, 64, picture.data());
    EXPECT_TRUE(qvtest::matchesGolden("surface", "indexed", surface));
}

TEST_F(SurfaceGoldenTest, ClippingAtEveryEdge) {
    make(96, 64);
    patternedBackground();
    // A frame just outside the clip shows where it runs.
    qv::fillSurfaceRect(surface, 15, 11, 80, 52, qv::kWhite, qv::kFillOutline);
    surface.setSurfaceClip(16, 12, 79, 51);
    const std::vector<std::uint8_t> glyph = glyphBits();
    const std::vector<Colour> disc = discPicture();
    Colour tile[2][8];
    for (int c = 0; c < 8; ++c) {
        tile[0][c] = c % 4 < 2 ? kYellow : kDeepBlue;
        tile[1][c] = c % 4 < 2 ? kDeepBlue : kYellow;
    }
    surface.setTilePattern(2, &tile[0][0]);
    surface.setGlyphColours(qv::kRasterCopy, kYellow, kDeepBlue);
    qv::fillSurfaceRect(surface, 4, 4, 30, 22, kOrange, qv::kFillSolid);       // top-left corner
    // The top edge (y = 6) and the right edge (x = 90) lie outside the clip and are not drawn at
    // all, so the left and bottom edges are what remains, cut at the clip's border.
    qv::fillSurfaceRect(surface, 64, 6, 90, 30, kTeal, qv::kFillOutline);      // top and right
    // The disc covers y = 28 to 51 and so ends exactly on the clip's last row; the left side alone
    // cuts it, and the first visible picture column is 14.
    qv::drawSurfacePixels(surface, 2, 28, 32, 24, disc.data());                // left edge
    qv::drawSurfaceMonoBitmap(surface, 40, 44, 16, 16, glyph.data());          // bottom edge
    qv::fillSurfaceRect(surface, 62, 40, 94, 62, 0, qv::kFillTile);            // bottom-right
    qv::drawSurfaceLine(surface, 0, 63, 95, 0, qv::kWhite, 0xFFFF);            // across it all
    qv::drawSurfaceLine(surface, 48, 0, 48, 63, kYellow, 0xF0F0);
    EXPECT_TRUE(qvtest::matchesGolden("surface", "clipping", surface));
}

// The golden files keep every RGB555 colour exactly.
TEST(GoldenPngTest, EveryColourSurvivesAWriteAndARead) {
    // 256 x 128 is 32768 pixels, one for each 15-bit value, so pixel i can simply hold the colour
    // i.
    qvtest::Rgb555Image image(256, 128);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = static_cast<Colour>(i);
    const qvtest::TempFolder folder("golden");
    const std::string path = (folder / "roundtrip.png").string();
    ASSERT_TRUE(qvtest::writeRgb555Png(path, image));
    qvtest::Rgb555Image back;
    ASSERT_TRUE(qvtest::readRgb555Png(path, back));
    EXPECT_EQ(back.width, 256);
    EXPECT_EQ(back.height, 128);
    EXPECT_EQ(back.pixels, image.pixels);
}

// A file that cannot be opened gives an empty string and no error. The refresh test depends on
// this, since it reads the golden's bytes before the refresh even where there is no golden.
std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The picture as another encoder would keep it: RGBA, opaque, at the best compression.
bool writeAsRgbaPng(const std::string& path, const qvtest::Rgb555Image& image) {
    std::vector<std::uint8_t> rgba;
    for (const std::uint16_t c : image.pixels) {
        for (const int shift : {10, 5, 0})
            rgba.push_back(static_cast<std::uint8_t>(((c >> shift) & 31) << 3 | ((c >> shift) & 31) >> 2));
        rgba.push_back(0xFF);
    }
    // The simplified libpng calls expect a zeroed structure with its version filled in before use.
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    png.flags = PNG_IMAGE_FLAG_FAST;
    // The first 0 keeps the samples as they are, and the second, a row stride of 0, says that rows
    // follow each other without padding, as rgba was filled.
    const int ok = png_image_write_to_file(&png, path.c_str(), 0, rgba.data(), 0, nullptr);
    png_image_free(&png);
    return ok != 0;
}

// Refreshing the goldens rewrites only those whose pixels changed: a golden of the same picture
// keeps its bytes, whichever encoder wrote them, so that a refresh lists only what moved.
TEST(GoldenPngTest, ARefreshWritesOnlyAGoldenWhosePixelsChanged) {
    qvtest::Rgb555Image image(6, 3);
    // The odd multiplier gives all 18 pixels different values, so a mixed-up order shows. The mask
    // keeps bit 15 clear, which highBitSet then sets on purpose.
    for (std::size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = static_cast<Colour>((i * 0x1CE7 + 0x0842) & 0x7FFF);
    qvtest::Rgb555Image highBitSet = image;
    for (std::uint16_t& c : highBitSet.pixels) c |= 0x8000;
    qvtest::Rgb555Image onePixelOff = image;
    onePixelOff.pixels[7] ^= 0x0001;
    // 3 x 6 has as many pixels as 6 x 3, so the number of pixels alone cannot tell the two sizes
    // apart.
    const qvtest::Rgb555Image otherSize(3, 6);

    // What lies at the golden's path before the refresh runs.
    enum class Present { SameByAnotherEncoder, Nothing, NotAPng, InAFileNotAFolder };
    struct Case {
        const char* what;
        Present present;
        const qvtest::Rgb555Image* taken;
        qvtest::GoldenRefresh expected;
    };
    const Case cases[] = {
        {"the same pixels, encoded otherwise", Present::SameByAnotherEncoder, &image, qvtest::GoldenRefresh::Unchanged},
        {"the same pixels with the unused bit set", Present::SameByAnotherEncoder, &highBitSet,
         qvtest::GoldenRefresh::Unchanged},
        {"one pixel changed", Present::SameByAnotherEncoder, &onePixelOff, qvtest::GoldenRefresh::Written},
        {"another size", Present::SameByAnotherEncoder, &otherSize, qvtest::GoldenRefresh::Written},
        {"no golden yet", Present::Nothing, &image, qvtest::GoldenRefresh::Written},
        {"a golden that is not a PNG", Present::NotAPng, &image, qvtest::GoldenRefresh::Written},
        {"a folder that cannot be made", Present::InAFileNotAFolder, &image, qvtest::GoldenRefresh::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qvtest::TempFolder folder("refresh");
        std::filesystem::path golden = folder / "golden.png";
        switch (c.present) {
            case Present::SameByAnotherEncoder: ASSERT_TRUE(writeAsRgbaPng(golden.string(), image)); break;
            case Present::Nothing: break;
            // The temporary stream is closed at the end of the statement, so the bytes are in the
            // file before it is read below.
            case Present::NotAPng: std::ofstream(golden, std::ios::binary) << "not a picture"; break;
            case Present::InAFileNotAFolder:
                std::ofstream(folder / "file", std::ios::binary) << "a file";
                // The golden's parent is now a plain file, so no folder can be made there and the
                // write has to fail.
                golden = folder / "file" / "golden.png";
                break;
        }
        const std::string before = fileBytes(golden);
        EXPECT_EQ(qvtest::refreshGoldenPng(golden.string(), *c.taken), c.expected);
        // An unchanged golden is compared byte for byte, because a rewrite with equal pixels would
        // still alter the encoding. A written one is judged by the pixels read back. For a
        // failure, the returned value is the whole check.
        if (c.expected == qvtest::GoldenRefresh::Unchanged) {
            EXPECT_EQ(fileBytes(golden), before);
        } else if (c.expected == qvtest::GoldenRefresh::Written) {
            qvtest::Rgb555Image back;
            ASSERT_TRUE(qvtest::readRgb555Png(golden.string(), back));
            EXPECT_EQ(back.width, c.taken->width);
            EXPECT_EQ(back.pixels, c.taken->pixels);
        }
    }
}

TEST(GoldenPngTest, AMismatchCountsTheDifferingPixelsAndKeepsTheActualPicture) {
    qvtest::Rgb555Image image(8, 4);
    for (std::size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = static_cast<Colour>((i * 0x0C63 + 0x0421) & 0x7FFF);
    EXPECT_TRUE(qvtest::matchesGolden("support", "check", image));
    const char* update = std::getenv("QV_UPDATE_GOLDEN");
    // With the variable set to 1 the test stops here, so that the altered pictures below are not
    // passed to matchesGolden under the golden's own name.
    if (update != nullptr && std::string(update) == "1") return;  // only the golden was wanted

    qvtest::Rgb555Image changed = image;
    // Flipping bits guarantees a change whatever the pixel held. At a width of 8, pixel 5 is (5,
    // 0) and pixel 30 is (6, 3), hence two differences with the first at (5, 0).
    changed.pixels[5] ^= 0x0421;
    changed.pixels[30] ^= 0x7C00;
    const testing::AssertionResult result = qvtest::matchesGolden("support", "check", changed);
    EXPECT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("2 pixels differ; first at (5, 0)"),
              std::string::npos)
        << result.message();
    const std::filesystem::path actual =
        std::filesystem::path(QV_PROGRAM_DIR).parent_path() / "golden-actual" / "support";
    qvtest::Rgb555Image written;
    // Read back before the calls below use the name "check" again with another picture.
    ASSERT_TRUE(qvtest::readRgb555Png((actual / "check.png").string(), written));
    EXPECT_EQ(written.pixels, changed.pixels);

    EXPECT_FALSE(qvtest::matchesGolden("support", "check", qvtest::Rgb555Image(3, 3)));
    EXPECT_FALSE(qvtest::matchesGolden("support", "no-such-golden", image));
    std::filesystem::remove_all(actual);
}

}  // namespace
