#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Fonts.h"
#include "engine/Format.h"
#include "engine/Glyphs.h"
#include "engine/ShiftJis.h"
#include "engine/TextCanvas.h"
#include "platform/GlyphSource.h"
#include "platform/SjisLiteral.h"

namespace {

using namespace qv;
using namespace plat::literals;

// A canvas over its own small Surface, with text state reset around each test.
class TextCanvasTest : public testing::Test {
protected:
    void SetUp() override {
        if (!plat::typefaceAvailable(plat::Typeface::gothic)) GTEST_SKIP() << "IPA fonts are not installed";
        restoreFont();
        setHalfWidthFlag(0);
        surface_.bindSurfaceToWindow(0, 160, 64, 0);
        ASSERT_EQ(surface_.createSurfaceBitmap(), 1);
        canvas_.attachCanvasToSurface(surface_);
        for (int i = 0; i < 16; ++i) setPaletteColour(i, static_cast<Colour>(0x0400 * (i % 31) + i + 1));
    }
    void TearDown() override {
        restoreFont();
        setHalfWidthFlag(0);
        setPrintWaits({});
        for (int i = 0; i < 16; ++i) setPaletteColour(i, 0);
    }

    void print(const std::string& bytes) { canvas_.putText(bytes.c_str(), 0xFFFF); }
    const TextState& state() const { return canvas_.textState(); }

    Surface surface_;
    TextCanvas canvas_;
};

TEST_F(TextCanvasTest, PutTextStopsAtTheColumnLimitWithTabsRaisingTheCount) {
    canvas_.printText(0, 0, "ABCDE", 3);
    EXPECT_EQ(state().cursorX, 3 * 8);

    // Count 1, the TAB raises it to 8, then exactly one more byte.
    canvas_.printText(0, 0, "A\tBCD", 9);
    EXPECT_EQ(state().cursorX, 128 + 8);
}

TEST_F(TextCanvasTest, TabsMoveToTheNextMultipleOfEightCells) {
    const struct {
        int from, to;
    } cases[] = {{0, 128}, {8, 128}, {127, 128}, {128, 256}, {200, 256}};
    for (const auto& c : cases) {
        canvas_.setTextCursor(c.from, 0);
        canvas_.putChar(9);
        EXPECT_EQ(state().cursorX, c.to) << c.from;
    }
}

TEST_F(TextCanvasTest, LineBreaksReturnToTheLastCursorsX) {
    canvas_.setLineHeight(18);
    canvas_.printText(24, 4, "AB\nC\rD", 0xFFFF);
    EXPECT_EQ(state().cursorX, 24 + 8);
    EXPECT_EQ(state().cursorY, 4 + 18);
    EXPECT_EQ(state().leftMargin, 24);
}

TEST_F(TextCanvasTest, ColourEscapeTakesAPaletteEntryAndTheTransparentMode) {
    canvas_.setTextColour(kRasterCopy, 0x1234, 0x0042);
    print("\x1b" "C2");
    EXPECT_EQ(state().colour, textPaletteColour(2));
    EXPECT_EQ(state().drawMode, kRasterTransparent);
    EXPECT_EQ(state().background, 0x0042);
    EXPECT_EQ(surface_.glyphColour(), textPaletteColour(2));
    EXPECT_EQ(surface_.glyphMode(), kRasterTransparent);

    // A letter that is no hexadecimal digit changes nothing and ends the escape.
    print("\x1b" "CG");
    EXPECT_EQ(state().colour, textPaletteColour(2));
    EXPECT_EQ(state().putState, kPutIdle);

    // Unknown bytes after ESC are swallowed until one of the letters comes.
    print("\x1b" "XyC" "f");
    EXPECT_EQ(state().colour, textPaletteColour(15));
    print("\x1b" "Ca");
    EXPECT_EQ(state().colour, textPaletteColour(10));
}

TEST_F(TextCanvasTest, TheOtherEscapesSetTheirPartOfTheState) {
    const TextState before = state();
    print("\x1b" "B7");
    EXPECT_EQ(state().background, 7);  // the value itself, not a palette colour
    EXPECT_EQ(surface_.glyphBackground(), before.background);  // reaches the Surface with ESC C

    print("\x1b" "M0");
    EXPECT_EQ(state().drawMode, 0);
    print("\x1b" "N1");
    EXPECT_EQ(state().shading, 1);
    print("\x1b" "N0");
    EXPECT_EQ(state().shading, 0);
    print("\x1b" "H1");
    EXPECT_EQ(halfWidthFlag(), 1);
    print("\x1b" "H0");
    EXPECT_EQ(halfWidthFlag(), 0);

    // ESC S takes its digit and nothing else happens; a bad digit gives -1.
    const TextState mid = state();
    print("\x1b" "S5A");
    EXPECT_EQ(state().cursorX, mid.cursorX + 8);  // only the A moved the cursor
    print("\x1b" "Bz");
    EXPECT_EQ(state().background, -1);
}

TEST_F(TextCanvasTest, PauseAndClickEscapesUseTheInstalledWaitsInsideOneBracket) {
    static std::vector<std::string> calls;
    static Surface* watched = nullptr;
    calls.clear();
    watched = &surface_;
    setPrintWaits({[] { calls.push_back("pause " + std::to_string(watched->lockCount())); },
                   [] { calls.push_back("click " + std::to_string(watched->lockCount())); }});
    canvas_.printFormatted("A\x1bV%d\x1bWB", 5);
    EXPECT_EQ(calls, (std::vector<std::string>{"pause 1", "click 1"}));
    EXPECT_EQ(surface_.lockCount(), 0);
    EXPECT_EQ(state().cursorX, 3 * 8);
    EXPECT_EQ(currentCanvas(), &canvas_);
}

TEST_F(TextCanvasTest, DoubleByteCharactersAdvanceAFullCellOrHalfInHalfWidth) {
    // Eleven bytes: four full-width katakana and three half-width ones.
    const std::string name = "ダービーﾎｰｽ"_sj.c_str();
    ASSERT_EQ(name.size(), 11u);
    canvas_.printTextFitted(0, 0, name.c_str(), 10);
    EXPECT_EQ(state().cursorX, 4 * 8 + 3 * 8);
    canvas_.printTextFitted(0, 0, name.c_str(), 12);
    EXPECT_EQ(state().cursorX, 4 * 16 + 3 * 8);
    EXPECT_EQ(halfWidthFlag(), 0);

    // Only katakana, the long mark and digits turn narrow; kanji keep their cell.
    setHalfWidthFlag(1);
    canvas_.printText(0, 0, "馬ア０ー"_sj, 0xFFFF);
    EXPECT_EQ(state().cursorX, 16 + 3 * 8);
}

TEST_F(TextCanvasTest, ALeadByteAtTheEndWaitsForTheNextByteOnThatCanvas) {
    const char* kyo = "京"_sj;
    const char lead[] = {kyo[0], 0};
    const char trail[] = {kyo[1], 0};
    print(lead);
    EXPECT_EQ(state().putState, static_cast<std::uint8_t>(kyo[0]));
    EXPECT_EQ(state().cursorX, 0);
    print(trail);
    EXPECT_EQ(state().putState, kPutIdle);
    EXPECT_EQ(state().cursorX, 16);
}

TEST_F(TextCanvasTest, AnEmptyFillChangesNeitherPixelsNorTheSurfacesState) {
    surface_.setFillState(kRasterXor, 0x1111, 0x2222);
    canvas_.fillRect(4, 4, 0, 10, 0, kRasterCopy, 0x7FFF);
    canvas_.fillRect(4, 4, 10, 0, 0, kRasterCopy, 0x7FFF);
    EXPECT_EQ(surface_.rasterMode(), kRasterXor);
    EXPECT_EQ(surface_.fillColour(), 0x1111);
    EXPECT_EQ(*surface_.surfacePixelAddress(4, 4), 0);
}

// A canvas inside a window inside a window: the origin adds every place up the chain.
class PlacedCanvas : public TextCanvas {
public:
    PlacedCanvas(Point place, TextCanvas* parent) : place_(place), parent_(parent) {}
    Point placeInParent() const override { return place_; }
    TextCanvas* parentCanvas() const override { return parent_; }

private:
    Point place_;
    TextCanvas* parent_;
};

TEST_F(TextCanvasTest, TheOriginAddsThePlacesOfTheOwnerChainAndTheClipFollows) {
    PlacedCanvas outer({30, 10}, nullptr);
    PlacedCanvas inner({5, 6}, &outer);
    outer.setCanvasOwner(&canvas_);  // takes the Surface of its owner
    inner.setCanvasOwner(&outer);
    TextCanvas part;
    part.setCanvasOwner(&inner);
    EXPECT_EQ(part.surface(), &surface_);
    part.setCanvasArea({2, 3, 20, 10});
    EXPECT_EQ(part.canvasOrigin(), (Point{37, 19}));

    // Clipped to the canvas, and to the local clip within it.
    part.setCanvasClip({4, 0, 100, 100});
    part.fillRect(-10, -10, 100, 100, 0, kRasterCopy, 0x7FFF);
    const SurfaceCorners clip = surface_.clip();
    EXPECT_EQ((std::vector<int>{clip.x1, clip.y1, clip.x2, clip.y2}), (std::vector<int>{41, 19, 56, 28}));
    EXPECT_EQ(*surface_.surfacePixelAddress(41, 19), 0x7FFF);
    EXPECT_EQ(*surface_.surfacePixelAddress(40, 19), 0);
    EXPECT_EQ(*surface_.surfacePixelAddress(56, 29), 0);
}

// Each change of a canvas's place, size or local clip moves the Surface's clip with it, and
// another canvas in between takes its own.
TEST_F(TextCanvasTest, TheSurfaceClipFollowsEachChangeOfTheCanvas) {
    TextCanvas other;
    other.attachCanvasToSurface(surface_);
    other.setCanvasArea({100, 40, 30, 10});
    canvas_.setCanvasArea({10, 5, 50, 20});
    const struct {
        const char* what;
        std::function<void()> change;
        int x1, y1, x2, y2;
    } steps[] = {
        {"the area", [] {}, 10, 5, 59, 24},
        {"a local clip", [&] { canvas_.setCanvasClip({5, 2, 100, 100}); }, 15, 7, 59, 24},
        {"moved, the local clip kept", [&] { canvas_.area.x = 20; }, 25, 7, 69, 24},
        {"narrower", [&] { canvas_.area.w = 30; }, 25, 7, 49, 24},
        {"lower", [&] { canvas_.area.h = 10; }, 25, 7, 49, 14},
        {"another canvas drawn in between", [&] { other.clipSurfaceToCanvas(); }, 25, 7, 49, 14},
        {"the local clip cut down", [&] { canvas_.setCanvasClip({6, 3, 4, 2}); }, 26, 8, 29, 9},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        canvas_.clipSurfaceToCanvas();
        const SurfaceCorners clip = surface_.clip();
        EXPECT_EQ((std::vector<int>{clip.x1, clip.y1, clip.x2, clip.y2}),
                  (std::vector<int>{step.x1, step.y1, step.x2, step.y2}));
    }
}

TEST_F(TextCanvasTest, GlyphsFarOutsideTheSurfaceWriteNothing) {
    const std::vector<Colour> before(surface_.pixels(), surface_.pixels() + 160 * 64);
    canvas_.setTextColour(kRasterCopy, 0x7FFF, 0x7C00);
    for (int font : {-1, static_cast<int>(kFontGothic80), static_cast<int>(kFontVerticalGothic32)}) {
        if (font >= 0) selectFont(font);
        for (const Point at : {Point{-100000, 10}, Point{10, 100000}, Point{1 << 30, -(1 << 30)},
                               Point{-80, -80}, Point{160, 64}}) {
            canvas_.printText(at.x, at.y, "京A"_sj, 0xFFFF);
        }
        restoreFont();
    }
    EXPECT_EQ(std::vector<Colour>(surface_.pixels(), surface_.pixels() + 160 * 64), before);
}

TEST_F(TextCanvasTest, ACanvasWithoutASurfaceDrawsNothing) {
    TextCanvas loose;
    loose.attachCanvas(0, nullptr);  // no Screen has window 0
    loose.setCanvasArea({0, 0, 50, 50});
    loose.printText(0, 0, "ABC", 10);
    loose.fillRect(0, 0, 10, 10, 0, 0, 1);
    EXPECT_EQ(loose.readPixels(0, 0, 1, 1, nullptr), 0);
    EXPECT_EQ(loose.textState().cursorX, 24);  // the cursor still moves
}

// The canvas keeps the glyphs it drew; each must still be what the glyph source gives now
// after any change of what it is made of. Each case draws a character, changes one thing and
// draws it again: the second drawing is the glyph fetched afresh (and differs from the first).
TEST_F(TextCanvasTest, AGlyphDrawnAgainAfterAChangeOfItsSourceShowsTheNewGlyph) {
    if (!plat::typefaceAvailable(plat::Typeface::mincho)) GTEST_SKIP() << "IPA Mincho is not installed";
    FontSlot own;  // a slot of the test's own, opened again with another face
    own.width = 16;
    own.height = 16;
    const std::uint16_t programCode = jisToShiftJis(kProgramGlyphFirstBlock);
    const char programText[] = {static_cast<char>(programCode >> 8), static_cast<char>(programCode & 0xFF), 0};
    const auto programGlyph = [programCode](std::uint8_t seed) {
        std::array<std::uint8_t, 32> bits{};
        for (std::size_t i = 0; i < bits.size(); ++i) bits[i] = static_cast<std::uint8_t>(seed * (i + 1));
        setCustomGlyph16(shiftJisToJis(programCode), bits);
    };
    struct Case {
        const char* what;
        std::string text;
        std::function<void()> before, change;
    };
    const Case cases[] = {
        {"a program glyph set again", programText, [&] { programGlyph(0x35); }, [&] { programGlyph(0x5B); }},
        {"the program glyphs cleared", programText, [&] { programGlyph(0x35); }, [] { clearProgramGlyphs(); }},
        {"a table font of the same cell", "字"_sj.c_str(), [] {}, [] { selectFont(kFontMincho16); }},
        {"the same slot opened with another face", "字"_sj.c_str(),
         [&] {
             own.font.open(plat::Typeface::gothic, 16, false);
             selectGlyphSource(own, 0);
         },
         [&] { own.font.open(plat::Typeface::mincho, 16, false); }},
        {"thickening allowed", "字"_sj.c_str(),
         [&] {
             own.font.open(plat::Typeface::gothic, 16, false);
             selectGlyphSource(own, 0);
         },
         [&] { selectGlyphSource(own, 1); }},
        {"the half-width switch", "ア"_sj.c_str(), [] {}, [] { setHalfWidthFlag(1); }},
        {"shading", "字"_sj.c_str(), [] {}, [&] { canvas_.textState().shading = 1; }},
        {"a large glyph, in another size", "A", [] { selectFont(kFontGothic48); }, [] { selectFont(kFontGothic64); }},
        {"a large glyph, in the other face of its size", "字"_sj.c_str(), [] { selectFont(kFontGothic64); },
         [] { selectFont(kFontMincho64); }},
    };
    canvas_.setTextColour(kRasterCopy, 0x7FFF, 0x0421);
    const auto pixels = [&] { return std::vector<Colour>(surface_.pixels(), surface_.pixels() + 160 * 64); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(c.text.c_str());
        const auto code = static_cast<std::uint16_t>(c.text.size() == 2 ? bytes[0] << 8 | bytes[1] : bytes[0]);
        c.before();
        surface_.clearSurface();
        canvas_.printText(0, 0, c.text.c_str(), 0xFFFF);
        const std::vector<Colour> first = pixels();
        c.change();
        surface_.clearSurface();
        canvas_.printText(0, 0, c.text.c_str(), 0xFFFF);
        const std::vector<Colour> second = pixels();

        std::array<std::uint8_t, kGlyphBufferBytes> glyph{};
        const GlyphCell cell = fetchGlyph(code, glyph);
        const int pitch = (cell.width + 7) / 8;
        for (int row = 0; row < cell.height && canvas_.textState().shading != 0; ++row) {
            for (int b = 0; b < pitch; ++b) glyph[static_cast<std::size_t>(row * pitch + b)] &= (row & 1) == 0 ? 0xAA : 0x55;
        }
        surface_.clearSurface();
        canvas_.drawMonoBitmap(0, 0, cell.width, cell.height, kRasterCopy, glyph.data());
        EXPECT_EQ(second, pixels());
        EXPECT_NE(second, first);

        restoreFont();
        setHalfWidthFlag(0);
        canvas_.textState().shading = 0;
        clearProgramGlyphs();
    }
}

// More glyphs than the canvas keeps, of the small fonts and of the large ones, drawn once and
// then again from the last drawn back: whether a glyph comes from a place it was kept in
// (first or further down its set) or is made again after it was put out, it is the glyph the
// source gives.
TEST_F(TextCanvasTest, GlyphsDrawnAgainAfterManyOthersLookAsFetchedAfresh) {
    const auto pixels = [&] { return std::vector<Colour>(surface_.pixels(), surface_.pixels() + 160 * 64); };
    canvas_.setTextColour(kRasterCopy, 0x7FFF, 0x0421);
    const struct {
        const char* what;
        int font;
        int count;
    } fonts[] = {{"the 64-pixel Gothic", kFontGothic64, 200}, {"the 16-pixel default", -1, 300}};
    for (const auto& f : fonts) {
        SCOPED_TRACE(f.what);
        if (f.font >= 0) selectFont(f.font);
        std::vector<std::string> texts;
        for (int i = 0; i < f.count; ++i) {
            const std::uint16_t sjis = jisToShiftJis(static_cast<std::uint16_t>(0x3021 + (i / 94) * 0x100 + i % 94));
            texts.push_back({static_cast<char>(sjis >> 8), static_cast<char>(sjis & 0xFF)});
        }
        for (const std::string& text : texts) canvas_.printText(0, 0, text.c_str(), 0xFFFF);
        for (int i = f.count - 1; i >= 0; --i) {
            SCOPED_TRACE(i);
            surface_.clearSurface();
            canvas_.printText(0, 0, texts[static_cast<std::size_t>(i)].c_str(), 0xFFFF);
            const std::vector<Colour> drawn = pixels();
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(texts[static_cast<std::size_t>(i)].c_str());
            std::array<std::uint8_t, kGlyphBufferBytes> glyph{};
            const GlyphCell cell = fetchGlyph(static_cast<std::uint16_t>(bytes[0] << 8 | bytes[1]), glyph);
            surface_.clearSurface();
            canvas_.drawMonoBitmap(0, 0, cell.width, cell.height, kRasterCopy, glyph.data());
            ASSERT_EQ(drawn, pixels());
        }
        restoreFont();
    }
}

// The canvas keeps its common glyphs under a number for each source it drew with lately. A
// source drawn with again after more others than it numbers gets a new number, and no glyph
// kept under an old number is taken for another source's: two rounds over forty sources, each
// glyph as the source gives it.
TEST_F(TextCanvasTest, GlyphsOfMoreSourcesThanTheCanvasNumbersLookAsFetchedAfresh) {
    if (!plat::typefaceAvailable(plat::Typeface::mincho)) GTEST_SKIP() << "IPA Mincho is not installed";
    std::array<FontSlot, 40> slots;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        slots[i].width = 16;
        slots[i].height = 16;
        slots[i].font.open(i % 2 == 0 ? plat::Typeface::gothic : plat::Typeface::mincho, 8 + static_cast<int>(i / 2),
                           false);
    }
    struct BackToDefault {
        ~BackToDefault() { restoreDefaultGlyphSource(); }
    } backToDefault;
    const auto pixels = [&] { return std::vector<Colour>(surface_.pixels(), surface_.pixels() + 160 * 64); };
    canvas_.setTextColour(kRasterCopy, 0x7FFF, 0x0421);
    const std::string text = "字"_sj.c_str();
    const auto code =
        static_cast<std::uint16_t>(static_cast<std::uint8_t>(text[0]) << 8 | static_cast<std::uint8_t>(text[1]));
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < slots.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "round " << round << ", source " << i);
            selectGlyphSource(slots[i], 0);
            surface_.clearSurface();
            canvas_.printText(0, 0, text.c_str(), 0xFFFF);
            const std::vector<Colour> drawn = pixels();
            std::array<std::uint8_t, kGlyphBufferBytes> glyph{};
            const GlyphCell cell = fetchGlyph(code, glyph);
            surface_.clearSurface();
            canvas_.drawMonoBitmap(0, 0, cell.width, cell.height, kRasterCopy, glyph.data());
            ASSERT_EQ(drawn, pixels());
        }
    }
}

TEST(TextPalette, IgnoresIndicesOutsideItsSixteenEntries) {
    setPaletteColour(16, 0x7FFF);
    setPaletteColour(-1, 0x7FFF);
    EXPECT_EQ(textPaletteColour(16), 0);
    setPaletteColour(15, 0x1234);
    EXPECT_EQ(textPaletteColour(15), 0x1234);
    setPaletteColour(15, 0);
}

}  // namespace
