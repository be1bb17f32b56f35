/*
 * Turns UTF-8 menu texts into labels and paints them with FreeType. Labels hold decoded
 * characters, and measuring and drawing both take their advances from the same glyph cache, so
 * widths match what is painted. The font is opened on first use and kept to the end of the
 * program; without one, texts still have a width but leave no letters.
 */
#include "ChromeText.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

namespace plat::chrome {
namespace {

constexpr int kPixelSize = 12;

// IPA Gothic first; the others only keep the bar readable on machines without it.
constexpr const char* kFontPaths[] = {
    "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
    "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf",
    "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf",
    "/usr/share/fonts/opentype/ipaexfont-gothic/ipaexg.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

// Left and top place the picture relative to the pen and the baseline; coverage holds one byte per
// pixel, row by row without gaps.
struct Glyph {
    int left = 0, top = 0, width = 0, rows = 0, advance = 0;
    std::vector<std::uint8_t> coverage;
};

// Owns the FreeType library, one face and the glyphs rendered so far. A null face means that no
// font could be opened, and glyph then supplies widths only.
class Font {
public:
    Font() {
        if (FT_Init_FreeType(&library_) != 0) {
            library_ = nullptr;
            return;
        }
        for (const char* path : kFontPaths) {
            if (FT_New_Face(library_, path, 0, &face_) == 0) {
                // A face that refuses the size is closed and the next path tried; clearing face_
                // each time leaves it null when none fits.
                if (FT_Set_Pixel_Sizes(face_, 0, kPixelSize) == 0) break;
                FT_Done_Face(face_);
            }
            face_ = nullptr;
        }
        // FreeType gives the ascender in 64ths of a pixel.
        if (face_ != nullptr) ascent_ = static_cast<int>(face_->size->metrics.ascender >> 6);
    }
    ~Font() {
        // The face goes first, since FT_Done_FreeType also frees the faces still open.
        if (face_ != nullptr) FT_Done_Face(face_);
        if (library_ != nullptr) FT_Done_FreeType(library_);
    }
    // A copy would release the same face and library a second time.
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool loaded() const { return face_ != nullptr; }
    int ascent() const { return ascent_; }

    // Renders a character once and then answers from the cache. The reference stays valid while
    // more glyphs are added, as an unordered_map does not move its elements. A character that
    // fails to load is cached too, with no width.
    const Glyph& glyph(char32_t c) {
        auto it = cache_.find(c);
        if (it != cache_.end()) return it->second;
        Glyph g;
        if (face_ == nullptr) {
            // Without a font, ASCII and the half-width katakana take 6 pixels and other characters
            // 12.
            g.advance = c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F) ? kPixelSize / 2 : kPixelSize;
        } else if (FT_Load_Char(face_, c, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) == 0) {
            const FT_GlyphSlot slot = face_->glyph;
            const FT_Bitmap& bm = slot->bitmap;
            g.left = slot->bitmap_left;
            g.top = slot->bitmap_top;
            // Rounds 64ths to whole pixels: 480, or 7.5 pixels, becomes 512 >> 6 = 8.
            g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
            if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
                g.width = static_cast<int>(bm.width);
                g.rows = static_cast<int>(bm.rows);
                g.coverage.resize(static_cast<std::size_t>(g.width) * g.rows);
                for (int r = 0; r < g.rows; ++r) {
                    // Copied row by row because a row in FreeType's bitmap may be longer than its
                    // visible width.
                    const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(r) * bm.pitch;
                    std::copy(src, src + g.width, g.coverage.begin() + static_cast<std::ptrdiff_t>(r) * g.width);
                }
            }
        }
        return cache_.emplace(c, std::move(g)).first->second;
    }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    int ascent_ = kPixelSize - 2;
    std::unordered_map<char32_t, Glyph> cache_;
};

Font& font() {
    static Font instance;
    return instance;
}

std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte tells how many bytes follow; a continuation byte in this place gives -1
        // and is invalid.
        int extra = b < 0x80 ? 0 : b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
        bool valid = extra >= 0 && i + static_cast<std::size_t>(extra) < s.size();
        for (int k = 1; valid && k <= extra; ++k)
            valid = (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0xC0) == 0x80;
        // A bad sequence costs a single byte and yields one replacement character, so decoding
        // picks up again at the next intact character.
        if (!valid) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // The mask keeps the payload of the lead byte: E3 81 82 starts with 3 and, six bits at a
        // time, becomes 3042 in hexadecimal.
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
        out.push_back(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

std::uint32_t blend(std::uint32_t dst, std::uint32_t src, unsigned alpha) {
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const unsigned d = (dst >> shift) & 0xFF, s = (src >> shift) & 0xFF;
        // Adding 127 rounds the division, so alpha 0 keeps dst and 255 gives src exactly. From 0
        // towards 192 at alpha 128 the result is 24703 / 255 = 96.
        out |= ((d * (255 - alpha) + s * alpha + 127) / 255) << shift;
    }
    return out;
}

}  // namespace

// Removes the access-key marks: "&File" becomes "File" with index 0 and letter F. A doubled mark
// stands for one ampersand, a mark at the very end stays as text, and only the first marked
// character becomes the access key.
Label parseLabel(std::string_view utf8) {
    Label label;
    const std::u32string raw = decodeUtf8(utf8);
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == U'&' && i + 1 < raw.size()) {
            ++i;
            if (raw[i] != U'&' && label.accessIndex < 0) {
                label.accessIndex = static_cast<int>(label.text.size());
                char32_t c = raw[i];
                if (c >= U'a' && c <= U'z') c -= 0x20;
                // A character outside ASCII is still underlined but has no letter to press.
                label.accessLetter = c < 0x80 ? c : 0;
            }
        }
        label.text.push_back(raw[i]);
    }
    return label;
}

// Keeps ampersands as they are, for texts that are not menu entries.
Label plainLabel(std::string_view utf8) {
    Label label;
    label.text = decodeUtf8(utf8);
    return label;
}

bool fontLoaded() { return font().loaded(); }

int labelWidth(const Label& label) {
    int width = 0;
    for (char32_t c : label.text) width += charWidth(c);
    return width;
}

int charWidth(char32_t c) { return font().glyph(c).advance; }

void drawLabel(const PixelCanvas& canvas, int x, int y, int lineHeight, const Label& label,
               std::uint32_t colour) {
    const PixelRect& clip = canvas.clip;
    // Centres the 12-pixel font in the line: with height 20 and ascent 10 the baseline lies at y +
    // 4 + 10.
    const int baseline = y + (lineHeight - kPixelSize) / 2 + font().ascent();
    int penX = x;
    for (std::size_t i = 0; i < label.text.size(); ++i) {
        const Glyph& g = font().glyph(label.text[i]);
        for (int r = 0; r < g.rows; ++r) {
            // The glyph's top is measured upwards from the baseline, so it is subtracted.
            const int py = baseline - g.top + r;
            if (py < clip.y || py >= clip.y + clip.h) continue;
            for (int c = 0; c < g.width; ++c) {
                const int px = penX + g.left + c;
                if (px < clip.x || px >= clip.x + clip.w) continue;
                const unsigned a = g.coverage[static_cast<std::size_t>(r) * g.width + c];
                if (a == 0) continue;
                std::uint32_t& dst = canvas.pixels[static_cast<std::ptrdiff_t>(py) * canvas.stride + px];
                dst = blend(dst, colour, a);
            }
        }
        if (static_cast<int>(i) == label.accessIndex) {
            const int uy = baseline + 1;
            if (uy >= clip.y && uy < clip.y + clip.h) {
                // Ends one pixel before the advance, so the underline does not touch the next
                // character.
                for (int px = penX; px < penX + g.advance - 1; ++px) {
                    if (px < clip.x || px >= clip.x + clip.w) continue;
                    canvas.pixels[static_cast<std::ptrdiff_t>(uy) * canvas.stride + px] = colour;
                }
            }
        }
        // The pen moves on even when the glyph was clipped away, which keeps the later ones in
        // place.
        penX += g.advance;
    }
}

}  // namespace plat::chrome
