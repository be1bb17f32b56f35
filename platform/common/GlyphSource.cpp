#include "platform/GlyphSource.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <algorithm>
#include <atomic>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "GlyphSourceVertical.h"
#include "platform/Cp932.h"

namespace plat {
namespace {

using GlyphForms = std::vector<std::pair<std::uint16_t, std::uint16_t>>;

// Debian's fonts-ipafont first, then the system's chosen Japanese faces.
constexpr const char* kGothicPaths[] = {
    "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
    "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf",
};
constexpr const char* kMinchoPaths[] = {
    "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf",
    "/usr/share/fonts/truetype/fonts-japanese-mincho.ttf",
};

}  // namespace

// A face as loaded, with its vertical forms. Outside the unnamed namespace because
// GlyphFont::Impl holds one, and a member of a type local to this file would give the class
// a linkage of its own when the file is compiled inside a batch.
struct LoadedFace {
    bool tried = false;
    FT_Face face = nullptr;
    GlyphForms verticalForms;
};

namespace {

// The FreeType library and the two faces, loaded on first use. Never destroyed: fonts held
// by static objects may still be released after any other static has gone.
class GlyphLibrary {
public:
    static GlyphLibrary& instance() {
        static GlyphLibrary* library = new GlyphLibrary;
        return *library;
    }

    LoadedFace* face(Typeface which) {
        LoadedFace& slot = faces_[which == Typeface::mincho ? 1 : 0];
        if (!slot.tried) {
            slot.tried = true;
            load(which, slot);
        }
        return slot.face != nullptr ? &slot : nullptr;
    }

private:
    GlyphLibrary() {
        if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
    }

    void load(Typeface which, LoadedFace& slot) {
        if (library_ == nullptr) return;
        const auto tryPaths = [&](const auto& paths) {
            for (const char* path : paths) {
                FT_Face face = nullptr;
                if (FT_New_Face(library_, path, 0, &face) != 0) continue;
                if (FT_IS_SCALABLE(face) && face->units_per_EM > 0) {
                    slot.face = face;
                    return;
                }
                FT_Done_Face(face);
            }
        };
        if (which == Typeface::mincho) {
            tryPaths(kMinchoPaths);
        } else {
            tryPaths(kGothicPaths);
        }
        if (slot.face == nullptr) return;
        FT_ULong length = 0;
        if (FT_Load_Sfnt_Table(slot.face, TTAG_GSUB, 0, nullptr, &length) == 0 && length > 0) {
            std::vector<std::uint8_t> table(length);
            if (FT_Load_Sfnt_Table(slot.face, TTAG_GSUB, 0, table.data(), &length) == 0) {
                slot.verticalForms = glyphs::readVerticalSubstitutions(table);
            }
        }
    }

    FT_Library library_ = nullptr;
    LoadedFace faces_[2];
};

int scaled(long units, int pixelHeight, int unitsPerEm) {
    return static_cast<int>(
        std::lround(static_cast<double>(units) * pixelHeight / static_cast<double>(unitsPerEm)));
}

// The cell as the game's text code measures it: ascent and descent from the face's Windows
// metrics, and the line gap the face asks for beyond them.
GlyphFontMetrics measure(FT_Face face, int pixelHeight) {
    GlyphFontMetrics m;
    const int unitsPerEm = face->units_per_EM;
    long ascent = face->ascender;
    long descent = -face->descender;
    long lineGap = face->height - (face->ascender - face->descender);
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    if (os2 != nullptr && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        ascent = os2->usWinAscent;
        descent = os2->usWinDescent;
        if (hhea != nullptr) {
            lineGap = hhea->Line_Gap -
                      ((ascent + descent) - (long{hhea->Ascender} - long{hhea->Descender}));
        }
    }
    m.ascent = scaled(ascent, pixelHeight, unitsPerEm);
    m.descent = scaled(descent, pixelHeight, unitsPerEm);
    m.height = m.ascent + m.descent;
    m.externalLeading = std::max(0, scaled(lineGap, pixelHeight, unitsPerEm));
    return m;
}

GlyphFontMetrics estimate(int pixelHeight) {
    GlyphFontMetrics m;
    m.ascent = (pixelHeight * 7 + 4) / 8;
    m.descent = pixelHeight - m.ascent;
    m.height = pixelHeight;
    return m;
}

// A 1-bit picture of width x height in the game's row layout, bounds-checked.
class MonoTarget {
public:
    MonoTarget(std::span<std::uint8_t> bytes, int width, int height)
        : bytes_(bytes), width_(width), height_(height), pitch_((width + 7) / 8) {}

    void set(int x, int y) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
        const std::size_t at = static_cast<std::size_t>(y) * pitch_ + static_cast<std::size_t>(x / 8);
        if (at < bytes_.size()) bytes_[at] |= static_cast<std::uint8_t>(0x80u >> (x % 8));
    }
    bool get(int x, int y) const {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
        const std::size_t at = static_cast<std::size_t>(y) * pitch_ + static_cast<std::size_t>(x / 8);
        return at < bytes_.size() && (bytes_[at] & (0x80u >> (x % 8))) != 0;
    }

private:
    std::span<std::uint8_t> bytes_;
    int width_, height_, pitch_;
};

// Copies FreeType's rendering of the loaded glyph with the pen at (0, baseline).
void blitGlyph(const FT_GlyphSlot slot, int baseline, MonoTarget& target) {
    const FT_Bitmap& bitmap = slot->bitmap;
    const int left = slot->bitmap_left;
    const int top = baseline - slot->bitmap_top;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        const unsigned char* line = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        for (unsigned column = 0; column < bitmap.width; ++column) {
            bool on = false;
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
                on = (line[column / 8] & (0x80u >> (column % 8))) != 0;
            } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
                on = line[column] >= 128;
            }
            if (on) target.set(left + static_cast<int>(column), top + static_cast<int>(row));
        }
    }
}

}  // namespace

struct GlyphFont::Impl {
    LoadedFace* face = nullptr;
    FT_Size size = nullptr;
    GlyphFontMetrics metrics;
    // Every glyph drawn so far, by code and cell, as render made it: text is drawn again and
    // again from a few hundred characters, and FreeType's rasteriser is the slow part.
    std::unordered_map<std::uint64_t, std::vector<std::uint8_t>> drawn;

    ~Impl() {
        if (size != nullptr) FT_Done_Size(size);
    }
};

namespace {
// 0 is a font never opened, which renders nothing.
std::uint64_t nextIdentity() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}
}  // namespace

GlyphFont::GlyphFont() = default;
GlyphFont::~GlyphFont() = default;

GlyphFont::GlyphFont(GlyphFont&& other) noexcept
    : impl_(std::move(other.impl_)),
      vertical_(other.vertical_),
      pixelHeight_(other.pixelHeight_),
      identity_(other.identity_) {
    other.identity_ = nextIdentity();
}

GlyphFont& GlyphFont::operator=(GlyphFont&& other) noexcept {
    if (this != &other) {
        impl_ = std::move(other.impl_);
        vertical_ = other.vertical_;
        pixelHeight_ = other.pixelHeight_;
        identity_ = other.identity_;
        other.identity_ = nextIdentity();
    }
    return *this;
}

bool GlyphFont::open(Typeface face, int pixelHeight, bool vertical) {
    close();
    identity_ = nextIdentity();
    pixelHeight_ = std::clamp(pixelHeight, 1, 256);
    vertical_ = vertical;
    LoadedFace* loaded = GlyphLibrary::instance().face(face);
    if (loaded == nullptr) return false;
    auto impl = std::make_unique<Impl>();
    impl->face = loaded;
    if (FT_New_Size(loaded->face, &impl->size) != 0) {
        impl->size = nullptr;
        return false;
    }
    if (FT_Activate_Size(impl->size) != 0 ||
        FT_Set_Pixel_Sizes(loaded->face, 0, static_cast<FT_UInt>(pixelHeight_)) != 0) {
        return false;
    }
    impl->metrics = measure(loaded->face, pixelHeight_);
    impl_ = std::move(impl);
    return true;
}

void GlyphFont::close() {
    impl_.reset();
    identity_ = nextIdentity();
}

bool GlyphFont::isOpen() const { return impl_ != nullptr; }

GlyphFontMetrics GlyphFont::metrics() const {
    return impl_ != nullptr ? impl_->metrics : estimate(std::max(pixelHeight_, 1));
}

void GlyphFont::render(std::uint16_t code, int width, int height, std::span<std::uint8_t> out) const {
    std::fill(out.begin(), out.end(), std::uint8_t{0});
    if (impl_ == nullptr || width <= 0 || height <= 0 || width > 1024 || height > 1024) return;
    const std::uint64_t key = (std::uint64_t{code} << 32) | (static_cast<std::uint64_t>(width) << 16) |
                              static_cast<std::uint64_t>(height);
    auto found = impl_->drawn.find(key);
    if (found == impl_->drawn.end()) {
        std::vector<std::uint8_t> whole(monoBitmapBytes(width, height));
        rasterise(code, width, height, whole);
        found = impl_->drawn.emplace(key, std::move(whole)).first;
    }
    const std::vector<std::uint8_t>& glyph = found->second;
    std::copy_n(glyph.begin(), std::min(glyph.size(), out.size()), out.begin());
}

void GlyphFont::rasterise(std::uint16_t code, int width, int height, std::span<std::uint8_t> out) const {
    const char32_t codePoint = cp932ToUnicode(code);
    if (codePoint < 0x21 || codePoint == 0xFFFD || codePoint == 0x7F) return;
    FT_Face face = impl_->face->face;
    FT_UInt glyph = FT_Get_Char_Index(face, codePoint);
    if (glyph == 0) return;
    const bool lying = vertical_ && code > 0xFF;
    if (lying) glyph = glyphs::verticalGlyph(impl_->face->verticalForms, static_cast<std::uint16_t>(glyph));
    if (FT_Activate_Size(impl_->size) != 0) return;
    if (FT_Load_Glyph(face, glyph, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) return;
    if (face->glyph->format != FT_GLYPH_FORMAT_BITMAP) return;

    const int baseline = impl_->metrics.ascent;
    MonoTarget target(out, width, height);
    if (!lying) {
        blitGlyph(face->glyph, baseline, target);
        return;
    }
    // Draw the character upright, then lay it on its left side: cell pixel (x, y) shows the
    // upright pixel (height - 1 - y, x).
    const int uprightWidth = height;
    const int uprightHeight = width;
    std::vector<std::uint8_t> upright(monoBitmapBytes(uprightWidth, uprightHeight));
    MonoTarget uprightTarget(upright, uprightWidth, uprightHeight);
    blitGlyph(face->glyph, baseline, uprightTarget);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (uprightTarget.get(height - 1 - y, x)) target.set(x, y);
        }
    }
}

bool typefaceAvailable(Typeface face) { return GlyphLibrary::instance().face(face) != nullptr; }

}  // namespace plat
