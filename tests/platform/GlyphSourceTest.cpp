#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/GlyphSource.h"
#include "platform/common/GlyphSourceVertical.h"

namespace {

using plat::GlyphFont;
using plat::Typeface;

// A rendered cell as a grid of pixels.
struct Cell {
    int width;
    int height;
    std::vector<std::uint8_t> bits;

    bool at(int x, int y) const {
        return (bits[static_cast<std::size_t>(y * ((width + 7) / 8) + x / 8)] & (0x80u >> (x % 8))) != 0;
    }
    int count() const {
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) n += at(x, y) ? 1 : 0;
        return n;
    }
};

Cell render(const GlyphFont& font, std::uint16_t code, int width, int height) {
    Cell cell{width, height, std::vector<std::uint8_t>(plat::monoBitmapBytes(width, height), 0xEE)};
    font.render(code, width, height, cell.bits);
    return cell;
}

// The cell turned a quarter turn clockwise, as the text canvas turns a vertical font's glyph.
Cell turnClockwise(const Cell& in) {
    Cell out{in.height, in.width, std::vector<std::uint8_t>(plat::monoBitmapBytes(in.height, in.width))};
    for (int i = 0; i < in.width; ++i) {
        for (int j = 0; j < in.height; ++j) {
            if (in.at(i, in.height - 1 - j)) {
                out.bits[static_cast<std::size_t>(i * ((out.width + 7) / 8) + j / 8)] |=
                    static_cast<std::uint8_t>(0x80u >> (j % 8));
            }
        }
    }
    return out;
}

class GlyphSourceTest : public testing::Test {
protected:
    void SetUp() override {
        if (!plat::typefaceAvailable(Typeface::gothic) || !plat::typefaceAvailable(Typeface::mincho)) {
            GTEST_SKIP() << "IPA fonts are not installed";
        }
        ASSERT_TRUE(gothic16_.open(Typeface::gothic, 16, false));
        ASSERT_TRUE(vertical16_.open(Typeface::gothic, 16, true));
    }
    GlyphFont gothic16_;
    GlyphFont vertical16_;
};

TEST_F(GlyphSourceTest, SixteenPixelGothicMeasuresACellThatNeedsNoShift) {
    const plat::GlyphFontMetrics m = gothic16_.metrics();
    EXPECT_EQ(m.ascent, 14);
    EXPECT_EQ(m.height, m.ascent + m.descent);
    // The text code shifts rows by min(descent, leading) - height + 16 when that is positive.
    EXPECT_LE(std::min(m.descent, m.externalLeading) - m.height + 16, 0);
}

TEST_F(GlyphSourceTest, HalfWidthCharactersStayInTheLeftHalfAndFullWidthOnesSpanTheCell) {
    const Cell a = render(gothic16_, 'A', 16, 16);
    ASSERT_GT(a.count(), 10);
    for (int y = 0; y < 16; ++y)
        for (int x = 8; x < 16; ++x) EXPECT_FALSE(a.at(x, y)) << x << "," << y;

    const Cell kyo = render(gothic16_, 0x8B9E, 16, 16);  // 京
    int right = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 9; x < 16; ++x) right += kyo.at(x, y) ? 1 : 0;
    EXPECT_GT(right, 5);
}

TEST_F(GlyphSourceTest, BlankAndUnmappedCodesDrawNothingAndClearTheBuffer) {
    for (std::uint16_t code : {std::uint16_t{0x20}, std::uint16_t{0x8140}, std::uint16_t{0xEB9F},
                               std::uint16_t{0x81}, std::uint16_t{0x0A}}) {
        EXPECT_EQ(render(gothic16_, code, 16, 16).count(), 0) << std::hex << code;
    }
}

TEST_F(GlyphSourceTest, NeverWritesPastTheBufferOrTheCell) {
    std::array<std::uint8_t, 40> buffer{};
    buffer.fill(0x5A);
    // A short buffer gets the rows that fit; the bytes after it are untouched.
    gothic16_.render(0x8B9E, 16, 16, std::span<std::uint8_t>(buffer.data(), 10));
    for (std::size_t i = 10; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], 0x5A);

    // A cell narrower than the glyph keeps only its own columns: the bits past 5 stay clear.
    const Cell narrow = render(gothic16_, 0x8B9E, 5, 16);
    for (int y = 0; y < 16; ++y) {
        EXPECT_EQ(narrow.bits[static_cast<std::size_t>(y)] & 0x07, 0);
    }
}

TEST_F(GlyphSourceTest, VerticalFontLaysDoubleByteGlyphsOnTheirSide) {
    // A character without a vertical form, turned back upright, is the horizontal glyph.
    const Cell upright = render(gothic16_, 0x8341, 16, 16);  // ア
    const Cell turned = turnClockwise(render(vertical16_, 0x8341, 16, 16));
    EXPECT_EQ(turned.bits, upright.bits);

    // Single bytes stay upright.
    EXPECT_EQ(render(vertical16_, 'A', 16, 16).bits, render(gothic16_, 'A', 16, 16).bits);
}

TEST_F(GlyphSourceTest, VerticalFontUsesTheVerticalPunctuation) {
    // The comma sits at the bottom left in a line and at the top right in a column.
    const Cell line = render(gothic16_, 0x8141, 16, 16);
    const Cell column = turnClockwise(render(vertical16_, 0x8141, 16, 16));
    auto topRight = [](const Cell& c) {
        int n = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 8; x < 16; ++x) n += c.at(x, y) ? 1 : 0;
        return n;
    };
    ASSERT_GT(line.count(), 0);
    EXPECT_EQ(topRight(line), 0);
    EXPECT_EQ(topRight(column), column.count());
}

TEST_F(GlyphSourceTest, MinchoIsAnotherFaceAndSizesScale) {
    GlyphFont mincho;
    ASSERT_TRUE(mincho.open(Typeface::mincho, 16, false));
    EXPECT_NE(render(mincho, 0x8B9E, 16, 16).bits, render(gothic16_, 0x8B9E, 16, 16).bits);

    GlyphFont big;
    ASSERT_TRUE(big.open(Typeface::gothic, 48, false));
    EXPECT_GT(render(big, 0x8B9E, 48, 48).count(), 2 * render(gothic16_, 0x8B9E, 16, 16).count());
    EXPECT_EQ(big.pixelHeight(), 48);
}

// Glyphs are kept once drawn; what is kept must be what drawing gives, whatever came before.
TEST_F(GlyphSourceTest, AGlyphDrawnAgainIsTheGlyphAFreshFontDraws) {
    struct Case {
        Typeface face;
        int size;
        bool vertical;
        std::uint16_t code;
        int width, height;
    };
    const Case cases[] = {
        {Typeface::gothic, 16, false, 0x8B9E, 16, 16},  // 京
        {Typeface::gothic, 16, false, 'A', 16, 16},
        {Typeface::gothic, 16, false, 0x8B9E, 5, 16},   // the same code in a narrower cell
        {Typeface::gothic, 16, true, 0x8141, 16, 16},   // vertical punctuation
        {Typeface::mincho, 24, false, 0x8341, 24, 24},  // ア
        {Typeface::gothic, 16, false, 0x8140, 16, 16},  // blank
    };
    GlyphFont shared;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        GlyphFont fresh;
        ASSERT_TRUE(fresh.open(c.face, c.size, c.vertical));
        const Cell first = render(fresh, c.code, c.width, c.height);
        EXPECT_EQ(render(fresh, c.code, c.width, c.height).bits, first.bits);
        // A font that drew other codes and cells first, and was opened at other sizes before.
        ASSERT_TRUE(shared.open(c.face, c.size + 8, c.vertical));
        render(shared, c.code, c.width, c.height);
        ASSERT_TRUE(shared.open(c.face, c.size, c.vertical));
        for (const Case& other : cases) render(shared, other.code, other.width, other.height);
        EXPECT_EQ(render(shared, c.code, c.width, c.height).bits, first.bits);
        // A short buffer from a kept glyph gets the rows that fit and nothing past them.
        std::vector<std::uint8_t> shortBuffer(first.bits.size() + 4, 0x5A);
        shared.render(c.code, c.width, c.height, std::span<std::uint8_t>(shortBuffer.data(), 3));
        EXPECT_TRUE(std::equal(first.bits.begin(), first.bits.begin() + 3, shortBuffer.begin()));
        EXPECT_TRUE(std::all_of(shortBuffer.begin() + 3, shortBuffer.end(), [](std::uint8_t b) { return b == 0x5A; }));
    }
}

TEST(GlyphFontClosed, RendersBlankWithEstimatedMetrics) {
    GlyphFont font;
    EXPECT_FALSE(font.isOpen());
    std::array<std::uint8_t, 32> bits{};
    bits.fill(0xFF);
    font.render('A', 16, 16, bits);
    for (std::uint8_t b : bits) EXPECT_EQ(b, 0);
}

// --- the reader of the vertical forms -------------------------------------------------------

// A GSUB table with one 'vert' feature over the given lookups (each already laid out as bytes
// of a lookup table).
class GsubBuilder {
public:
    std::vector<std::uint8_t> build(const std::vector<std::vector<std::uint8_t>>& lookups,
                                    const char* tag = "vert") const {
        std::vector<std::uint8_t> t;
        put16(t, 1);
        put16(t, 0);
        put16(t, 10);  // script list (left empty)
        put16(t, 12);  // feature list
        const std::size_t featureListSize = 2 + 6 + 4 + 2 * lookups.size();
        put16(t, static_cast<std::uint16_t>(12 + featureListSize));
        put16(t, 0);  // empty script list at 10
        // Feature list at 12: one record pointing at a feature right after it.
        put16(t, 1);
        for (int i = 0; i < 4; ++i) t.push_back(static_cast<std::uint8_t>(tag[i]));
        put16(t, 8);
        put16(t, 0);
        put16(t, static_cast<std::uint16_t>(lookups.size()));
        for (std::size_t i = 0; i < lookups.size(); ++i) put16(t, static_cast<std::uint16_t>(i));
        // Lookup list.
        put16(t, static_cast<std::uint16_t>(lookups.size()));
        std::size_t offset = 2 + 2 * lookups.size();
        for (const auto& lookup : lookups) {
            put16(t, static_cast<std::uint16_t>(offset));
            offset += lookup.size();
        }
        for (const auto& lookup : lookups) t.insert(t.end(), lookup.begin(), lookup.end());
        return t;
    }

    static void put16(std::vector<std::uint8_t>& t, std::uint32_t v) {
        t.push_back(static_cast<std::uint8_t>(v >> 8));
        t.push_back(static_cast<std::uint8_t>(v));
    }
};

// Lookup type 1 with a format-2 substitution over a format-1 coverage.
std::vector<std::uint8_t> listLookup(const std::vector<std::pair<std::uint16_t, std::uint16_t>>& pairs) {
    std::vector<std::uint8_t> l;
    auto& p = GsubBuilder::put16;
    p(l, 1);
    p(l, 0);
    p(l, 1);
    p(l, 8);  // subtable right after the lookup header
    const std::size_t subtableSize = 6 + 2 * pairs.size();
    p(l, 2);
    p(l, static_cast<std::uint16_t>(subtableSize));  // coverage after the substitutes
    p(l, static_cast<std::uint16_t>(pairs.size()));
    for (const auto& pair : pairs) p(l, pair.second);
    p(l, 1);
    p(l, static_cast<std::uint16_t>(pairs.size()));
    for (const auto& pair : pairs) p(l, pair.first);
    return l;
}

// Lookup type 1, format 1 (a delta) over a format-2 coverage range.
std::vector<std::uint8_t> deltaLookup(std::uint16_t first, std::uint16_t last, std::int16_t delta) {
    std::vector<std::uint8_t> l;
    auto& p = GsubBuilder::put16;
    p(l, 1);
    p(l, 0);
    p(l, 1);
    p(l, 8);
    p(l, 1);
    p(l, 6);
    p(l, static_cast<std::uint16_t>(delta));
    p(l, 2);
    p(l, 1);
    p(l, first);
    p(l, last);
    p(l, 0);
    return l;
}

TEST(VerticalForms, ReadsBothSubstitutionFormatsAndKeepsTheFirstLookupsChoice) {
    const auto table = GsubBuilder{}.build({listLookup({{10, 100}, {20, 200}}), deltaLookup(20, 22, 5)});
    const auto forms = plat::glyphs::readVerticalSubstitutions(table);
    EXPECT_EQ(plat::glyphs::verticalGlyph(forms, 10), 100);
    EXPECT_EQ(plat::glyphs::verticalGlyph(forms, 20), 200);  // the earlier lookup wins
    EXPECT_EQ(plat::glyphs::verticalGlyph(forms, 21), 26);
    EXPECT_EQ(plat::glyphs::verticalGlyph(forms, 22), 27);
    EXPECT_EQ(plat::glyphs::verticalGlyph(forms, 11), 11);
}

TEST(VerticalForms, FollowsExtensionLookupsToTheirSubtables) {
    std::vector<std::uint8_t> lookup;
    auto& p = GsubBuilder::put16;
    p(lookup, 7);  // an extension lookup ...
    p(lookup, 0);
    p(lookup, 1);
    p(lookup, 8);
    p(lookup, 1);  // ... whose one subtable says: type 1, eight bytes further on
    p(lookup, 1);
    p(lookup, 0);
    p(lookup, 8);
    for (std::uint16_t v : {1, 6, 3, 1, 2, 40, 41}) p(lookup, v);  // delta 3 over glyphs 40, 41
    const auto forms = plat::glyphs::readVerticalSubstitutions(GsubBuilder{}.build({lookup}));
    EXPECT_EQ(plat::glyphs::verticalGlyph(forms, 40), 43);
    EXPECT_EQ(plat::glyphs::verticalGlyph(forms, 41), 44);
}

TEST(VerticalForms, OtherFeaturesAreNotVertical) {
    const auto table = GsubBuilder{}.build({listLookup({{10, 100}})}, "ccmp");
    EXPECT_TRUE(plat::glyphs::readVerticalSubstitutions(table).empty());
}

TEST(VerticalForms, EveryTruncationOfATableIsReadSafely) {
    const auto table = GsubBuilder{}.build({listLookup({{10, 100}, {20, 200}}), deltaLookup(20, 22, 5)});
    const auto whole = plat::glyphs::readVerticalSubstitutions(table);
    ASSERT_EQ(whole.size(), 4u);
    for (std::size_t n = 0; n < table.size(); ++n) {
        const std::vector<std::uint8_t> cut(table.begin(), table.begin() + static_cast<std::ptrdiff_t>(n));
        // A cut table gives some of the substitutions, never one it does not hold.
        for (const auto& form : plat::glyphs::readVerticalSubstitutions(cut)) {
            EXPECT_NE(std::find(whole.begin(), whole.end(), form), whole.end()) << n;
        }
    }
    // Offsets that point anywhere at all are refused, not followed out of the table.
    std::vector<std::uint8_t> wild = table;
    for (std::size_t i = 10; i < wild.size(); i += 3) wild[i] = 0xFF;
    (void)plat::glyphs::readVerticalSubstitutions(wild);
}

}  // namespace
