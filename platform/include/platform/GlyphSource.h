// Japanese glyphs for the game's text: IPA Gothic and IPA Mincho through FreeType, rendered
// monochrome into 1-bit bitmaps, horizontal or in vertical-writing form. Both back ends (and
// the data kit) use the same source, so frames written without a window show real text.
//
// Characters come in as CP932 codes: one byte, or lead byte * 256 + trail byte. Codes that
// CP932 does not map (the game's own glyphs among them) draw nothing; the game keeps those
// itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace plat {

enum class Typeface : std::uint8_t { gothic = 0, mincho = 1 };

// Whole pixels, measured the way the game's text code expects of a font: the cell is
// ascent + descent tall and text is drawn with the cell's top at y = 0.
struct GlyphFontMetrics {
    int height = 0;
    int ascent = 0;
    int descent = 0;
    int externalLeading = 0;
};

// One face at one character height. Movable, not copyable.
class GlyphFont {
public:
    GlyphFont();
    ~GlyphFont();
    GlyphFont(GlyphFont&& other) noexcept;
    GlyphFont& operator=(GlyphFont&& other) noexcept;
    GlyphFont(const GlyphFont&) = delete;
    GlyphFont& operator=(const GlyphFont&) = delete;

    // pixelHeight is the height of the em square (1 to 256). A vertical font draws every
    // double-byte character in its vertical-writing form (the face's own vertical punctuation
    // and brackets), lying on its left side, a quarter turn anticlockwise: turned a quarter
    // turn clockwise it stands upright in its cell. Single bytes stay upright. False (and
    // blank glyphs, with estimated metrics) when the typeface cannot be loaded.
    bool open(Typeface face, int pixelHeight, bool vertical);
    void close();
    bool isOpen() const;
    bool isVertical() const { return vertical_; }
    int pixelHeight() const { return pixelHeight_; }
    GlyphFontMetrics metrics() const;
    // A number that no other state of any GlyphFont shares: every open, close and move gives
    // the font a new one, so that glyphs kept by it are never taken for another face's.
    std::uint64_t identity() const { return identity_; }

    // Draws the character with the cell's top-left at (0, 0) into a width x height 1-bit
    // bitmap: rows top first, (width + 7) / 8 bytes a row, most significant bit leftmost.
    // The bitmap is cleared first; pixels outside the cell are dropped. Nothing is written
    // past out.size() (a short buffer gets the rows that fit).
    void render(std::uint16_t code, int width, int height, std::span<std::uint8_t> out) const;

private:
    // Draws with FreeType into a cleared bitmap of the whole cell.
    void rasterise(std::uint16_t code, int width, int height, std::span<std::uint8_t> out) const;

    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool vertical_ = false;
    int pixelHeight_ = 0;
    std::uint64_t identity_ = 0;
};

// Whether the typeface's file was found and loaded.
bool typefaceAvailable(Typeface face);

// Bytes of a width x height 1-bit bitmap in the layout above.
constexpr std::size_t monoBitmapBytes(int width, int height) {
    return width <= 0 || height <= 0
               ? 0
               : static_cast<std::size_t>((width + 7) / 8) * static_cast<std::size_t>(height);
}

}  // namespace plat
