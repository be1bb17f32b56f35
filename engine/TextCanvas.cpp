#include "engine/TextCanvas.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <type_traits>

#include "engine/Application.h"
#include "engine/FatalError.h"
#include "engine/Glyphs.h"
#include "engine/Screen.h"
#include "engine/ShiftJis.h"
#include "engine/SurfacePrimitives.h"

namespace qv {
namespace {

Colour gTextPalette[16] = {};
TextCanvas* gCurrentCanvas = nullptr;

// Until the window toolkit installs its input waits (and where it never does, as in the data
// kit): the pause waits its whole half second, the click wait returns at once.
void plainPause() { waitFrames(30); }
void noClickWait() {}

PrintWaits gWaits{&plainPause, &noClickWait};

// An owner chain longer than this is taken as a loop and cut.
constexpr int kMaxOwnerDepth = 64;

int hexDigit(std::uint8_t b) {
    if (b >= '0' && b <= '9') return b - '0';
    if (b >= 'A' && b <= 'F') return b - 'A' + 10;
    if (b >= 'a' && b <= 'f') return b - 'a' + 10;
    return -1;
}

Surface* mainScreenSurface() {
    Screen* screen = screenOfWindow(mainWindowHandle());
    return screen != nullptr ? &screen->surface() : nullptr;
}

}  // namespace

TextCanvas MainCanvas;

TextCanvas::TextCanvas() : surface_(mainScreenSurface()) {}

TextCanvas::~TextCanvas() {
    if (gCurrentCanvas == this) gCurrentCanvas = nullptr;
}

void TextCanvas::attachCanvas(plat::WindowHandle window, TextCanvas* owner) {
    Screen* screen = screenOfWindow(window);
    surface_ = screen != nullptr ? &screen->surface() : nullptr;
    setCanvasFillState(0, 0, 0);
    setTextColour(kRasterTransparent, 0, 0);
    text_.lineHeight = 20;
    owner_ = owner;
    if (owner != nullptr) {
        if (area.w == 0 && area.h == 0) {
            area.w = owner->area.w;
            area.h = owner->area.h;
        }
    } else if (screen != nullptr) {
        area.w = screen->clientWidth();
        area.h = screen->clientHeight();
    }
    localClip_ = {0, 0, area.w, area.h};
    text_.leftMargin = 0;
}

void TextCanvas::attachCanvasToSurface(Surface& surface) {
    surface_ = &surface;
    owner_ = nullptr;
    setCanvasFillState(0, 0, 0);
    setTextColour(kRasterTransparent, 0, 0);
    text_.lineHeight = 20;
    area = {0, 0, surface.width(), surface.height()};
    localClip_ = {0, 0, area.w, area.h};
    text_.leftMargin = 0;
}

void TextCanvas::setCanvasOwner(TextCanvas* owner) {
    owner_ = owner;
    if (owner != nullptr) surface_ = owner->surface_;
}

void TextCanvas::setCanvasArea(const Rect& rect) {
    area = rect;
    localClip_ = {0, 0, rect.w, rect.h};
}

void TextCanvas::setCanvasClip(const Rect& rect) { localClip_ = rect; }

Point TextCanvas::canvasOrigin() const {
    Point origin{area.x, area.y};
    const TextCanvas* window = owner_;
    for (int depth = 0; window != nullptr && depth < kMaxOwnerDepth; ++depth) {
        const Point place = window->placeInParent();
        origin.x += place.x;
        origin.y += place.y;
        window = window->parentCanvas();
    }
    return origin;
}

void TextCanvas::clipSurfaceToCanvas() { clipSurfaceToCanvasAt(canvasOrigin()); }

void TextCanvas::clipSurfaceToCanvasAt(Point origin) {
    if (surface_ == nullptr) return;
    // The clip comes from the origin, the size and the local clip alone; every glyph of a
    // text asks for the same one, so the last is kept and worked out again only when one of
    // these changed.
    struct LastClip {
        bool made = false;
        Point origin;
        std::int32_t w = 0, h = 0;
        Rect local;
        Rect clip;
    };
    static LastClip last;
    if (!last.made || last.origin != origin || last.w != area.w || last.h != area.h || last.local != localClip_) {
        Rect clip{origin.x, origin.y, area.w, area.h};
        intersectRect(clip, offsetRect(localClip_, origin));
        last = {true, origin, area.w, area.h, localClip_, clip};
    }
    const Rect& clip = last.clip;
    surface_->setSurfaceClip(clip.x, clip.y, clip.x + clip.w - 1, clip.y + clip.h - 1);
}

void TextCanvas::setCanvasFillState(int mode, Colour colour, Colour second) {
    if (surface_ != nullptr) surface_->setFillState(mode, colour, second);
}

void TextCanvas::setTextColour(int mode, Colour colour, Colour background) {
    text_.colour = colour;
    text_.background = background;
    text_.drawMode = mode;
    if (surface_ != nullptr) surface_->setGlyphColours(mode, colour, background);
}

void TextCanvas::setTextCursor(int x, int y) {
    text_.cursorX = x;
    text_.leftMargin = x;
    text_.cursorY = y;
}

void TextCanvas::setFillPattern(int rows, const Colour* data) {
    if (surface_ != nullptr) surface_->setTilePattern(rows, data);
}

void TextCanvas::putPixel(int x, int y, Colour colour) {
    if (surface_ == nullptr) return;
    const Point o = canvasOrigin();
    clipSurfaceToCanvasAt(o);
    surface_->setSurfaceFillColour(colour);
    plotPixel(*surface_, x + o.x, y + o.y);
}

void TextCanvas::drawLine(int x1, int y1, int x2, int y2, std::uint16_t pattern, int mode,
                          Colour colour) {
    if (surface_ == nullptr) return;
    const Point o = canvasOrigin();
    clipSurfaceToCanvasAt(o);
    surface_->setRasterMode(mode);
    surface_->setSurfaceFillColour(colour);
    drawSurfaceLine(*surface_, x1 + o.x, y1 + o.y, x2 + o.x, y2 + o.y, colour, pattern);
}

void TextCanvas::fillRect(int x, int y, int w, int h, int kind, int mode, Colour colour) {
    if (surface_ == nullptr || w == 0 || h == 0) return;
    const Point o = canvasOrigin();
    clipSurfaceToCanvasAt(o);
    surface_->setRasterMode(mode);
    surface_->setSurfaceFillColour(colour);
    fillSurfaceRect(*surface_, x + o.x, y + o.y, x + w - 1 + o.x, y + h - 1 + o.y, colour, kind);
}

void TextCanvas::drawMonoBitmap(int x, int y, int w, int h, int mode, const std::uint8_t* bits) {
    if (surface_ == nullptr) return;
    const Point o = canvasOrigin();
    clipSurfaceToCanvasAt(o);
    text_.drawMode = mode;
    surface_->setGlyphMode(mode);
    drawSurfaceMonoBitmap(*surface_, x + o.x, y + o.y, w, h, bits);
}

void TextCanvas::drawPixels(int x, int y, int w, int h, int mode, const Colour* pixels) {
    if (surface_ == nullptr) return;
    const Point o = canvasOrigin();
    clipSurfaceToCanvasAt(o);
    surface_->setRasterMode(mode);
    drawSurfacePixels(*surface_, x + o.x, y + o.y, w, h, pixels);
}

void TextCanvas::drawTransparentPixelRuns(int x, int y, int w, int h, const Colour* pixels, const PixelRuns& runs) {
    if (surface_ == nullptr) return;
    const Point o = canvasOrigin();
    clipSurfaceToCanvasAt(o);
    surface_->setRasterMode(kRasterTransparent);
    drawSurfacePixelRuns(*surface_, x + o.x, y + o.y, w, h, pixels, runs);
}

void TextCanvas::drawIndexedPixels(int x, int y, int w, int h, int mode, const std::uint8_t* bytes) {
    if (surface_ == nullptr) return;
    const Point o = canvasOrigin();
    clipSurfaceToCanvasAt(o);
    surface_->setRasterMode(mode);
    drawSurfaceIndexedPixels(*surface_, x + o.x, y + o.y, w, h, bytes);
}

void TextCanvas::copyCanvasArea(int srcX, int srcY, int w, int h, int dstX, int dstY) {
    if (surface_ == nullptr) return;
    const Point o = canvasOrigin();
    clipSurfaceToCanvasAt(o);
    copySurfaceArea(*surface_, srcX + o.x, srcY + o.y, w, h, dstX + o.x, dstY + o.y);
}

void TextCanvas::exchangePixels(int x, int y, int w, int h, Colour* buffer) {
    if (surface_ == nullptr) return;
    const Point o = canvasOrigin();
    clipSurfaceToCanvasAt(o);
    exchangeSurfacePixels(*surface_, x + o.x, y + o.y, w, h, buffer);
}

int TextCanvas::readPixels(int x, int y, int w, int h, Colour* buffer) {
    if (surface_ == nullptr) return 0;
    const Point o = canvasOrigin();
    return readSurfacePixels(*surface_, x + o.x, y + o.y, w, h, buffer);
}

void TextCanvas::fillRectIn(const Rect& rect, int kind, int mode, Colour colour) {
    fillRect(rect.x, rect.y, rect.w, rect.h, kind, mode, colour);
}

void TextCanvas::drawPixelsIn(const Rect& rect, int mode, const Colour* pixels) {
    drawPixels(rect.x, rect.y, rect.w, rect.h, mode, pixels);
}

int TextCanvas::readPixelsIn(const Rect& rect, Colour* buffer) {
    return readPixels(rect.x, rect.y, rect.w, rect.h, buffer);
}

namespace {

// The bitmap a character is drawn with: the glyph as fetched, shaded when asked, and turned
// upright when a vertical font's glyph arrives lying on its side. Returns the drawn size;
// the bitmap's rows are (width + 7) / 8 bytes.
GlyphCell makeDrawnGlyph(std::uint16_t code, bool shaded,
                         std::array<std::uint8_t, kGlyphBufferBytes>& drawn) {
    std::array<std::uint8_t, kGlyphBufferBytes> glyph{};
    const GlyphCell cell = fetchGlyph(code, glyph);
    const GlyphCell source = glyphSize();
    const bool vertical = isGlyphSourceVertical();
    const bool singleByte = isShiftJisLeadByte(code >> 8) == 0 && halfWidthApplies(code) == 0;

    // The bitmap as fetched: a vertical font's single bytes fill whole rows of its cell.
    const int layoutWidth = vertical && singleByte ? source.width : cell.width;
    const int layoutHeight = vertical && singleByte ? source.height : cell.height;
    const int pitch = (layoutWidth + 7) / 8;

    if (shaded) {
        // A checkerboard of half the pixels, row by row of the glyph's own layout.
        for (int row = 0; row < layoutHeight; ++row) {
            const std::uint8_t mask = (row & 1) == 0 ? 0xAA : 0x55;
            for (int b = 0; b < pitch; ++b) {
                const std::size_t at = static_cast<std::size_t>(row * pitch + b);
                if (at < glyph.size()) glyph[at] &= mask;
            }
        }
    }

    // The numeral and program glyphs are the program's own upright pictures; only the
    // font's glyphs arrive lying on their side in a vertical font.
    const bool ownGlyph = isRomanNumeralCode(code) != 0 ||
                          (!singleByte && isShiftJisLeadByte(code >> 8) != 0 &&
                           isProgramGlyphCode(shiftJisToJis(code)) != 0);
    if (!vertical || ownGlyph) {
        drawn = glyph;
        return cell;
    }

    // A quarter turn clockwise: output row i is source column i read from the bottom up.
    drawn.fill(0);
    const int turnedPitch = (layoutHeight + 7) / 8;
    for (int i = 0; i < layoutWidth; ++i) {
        for (int j = 0; j < layoutHeight; ++j) {
            const int sy = layoutHeight - 1 - j;
            const std::size_t from = static_cast<std::size_t>(sy * pitch + i / 8);
            if (from >= glyph.size() || (glyph[from] & (0x80u >> (i % 8))) == 0) continue;
            const std::size_t to = static_cast<std::size_t>(i * turnedPitch + j / 8);
            if (to < drawn.size()) drawn[to] |= static_cast<std::uint8_t>(0x80u >> (j % 8));
        }
    }
    return {layoutHeight, singleByte ? cell.height : layoutWidth};
}

// The glyphs drawn lately, each under everything its bitmap depends on: text is drawn again
// and again from a thousand-odd characters, and fetching a glyph (its font's bitmap placed in
// the cell, thickened, scaled or turned) costs more than drawing it, the large table fonts'
// most of all. Three fixed tables of sets of four places, each character in the set its code
// and font choose: glyphs of up to 56 bytes of bits (the 16-pixel characters and the smaller
// ones) in a compact one (below), the others up to 32 x 32 pixels in the next, the larger
// glyphs of the big table fonts (a few characters each, drawn again and again) in a small one
// of their own. A newcomer takes its set's first place and the others move down one,
// dropping the last. Glyphs of more than 80 x 80 pixels are made anew each time.
template <std::size_t kBytes>
struct KeptGlyph {
    GlyphSourceStamp source;
    std::int32_t halfWidth = 0;  // the half-width switch
    std::uint16_t code = 0;
    std::uint8_t shaded = 0;
    bool used = false;
    GlyphCell size;
    std::array<std::uint8_t, kBytes> bits{};
};

constexpr std::size_t kKeptGlyphWays = 4;
constexpr std::size_t kSmallKeptGlyphBytes = 128;
constexpr std::size_t kLargeKeptGlyphBytes = plat::monoBitmapBytes(80, 80);

template <std::size_t kBytes, std::size_t kSets>
using KeptGlyphSets = std::array<std::array<KeptGlyph<kBytes>, kKeptGlyphWays>, kSets>;
using SmallKeptGlyphs = KeptGlyphSets<kSmallKeptGlyphBytes, 1024>;
using LargeKeptGlyphs = KeptGlyphSets<kLargeKeptGlyphBytes, 16>;

// The tables lie in zeroed memory, touched only where a glyph is kept (a start to the title
// keeps a few dozen glyphs): all zeroes are an unused place, each field's start.
static_assert(std::is_aggregate_v<KeptGlyph<kSmallKeptGlyphBytes>> &&
              std::is_trivially_copyable_v<KeptGlyph<kLargeKeptGlyphBytes>>);
template <class Table>
struct KeptGlyphsFree {
    void operator()(Table* table) const { std::free(table); }
};
template <class Table>
using KeptGlyphsHolder = std::unique_ptr<Table, KeptGlyphsFree<Table>>;

// The table, allocated at its first glyph; memory exhausted ends the game as any block's would
// (null only while the game is ending already: the glyph is then drawn without being kept).
template <class Table>
Table* keptGlyphTable(KeptGlyphsHolder<Table>& holder) {
    if (holder == nullptr) {
        holder.reset(static_cast<Table*>(std::calloc(1, sizeof(Table))));
        if (holder == nullptr) fatalMemoryError();
    }
    return holder.get();
}

struct DrawnGlyph {
    GlyphCell size;
    const std::uint8_t* bits = nullptr;
};

// What a kept glyph is kept under, and the mix of it that picks its set.
struct KeptGlyphKey {
    GlyphSourceStamp source;
    std::int32_t halfWidth = 0;
    std::uint16_t code = 0;
    std::uint8_t shaded = 0;
    std::uint64_t mix = 0;

    template <std::size_t kBytes>
    bool matches(const KeptGlyph<kBytes>& entry) const {
        return entry.used && entry.code == code && entry.halfWidth == halfWidth && entry.shaded == shaded &&
               entry.source == source;
    }
};

template <std::size_t kBytes, std::size_t kSets>
auto& keptGlyphSet(KeptGlyphSets<kBytes, kSets>& table, const KeptGlyphKey& key) {
    return table[(key.mix >> 32) % kSets];
}

template <std::size_t kBytes, std::size_t kSets>
const KeptGlyph<kBytes>* findKeptGlyph(KeptGlyphSets<kBytes, kSets>& table, const KeptGlyphKey& key) {
    for (const KeptGlyph<kBytes>& entry : keptGlyphSet(table, key)) {
        if (key.matches(entry)) return &entry;
    }
    return nullptr;
}

template <std::size_t kBytes, std::size_t kSets>
DrawnGlyph keepGlyph(KeptGlyphSets<kBytes, kSets>& table, const KeptGlyphKey& key, GlyphCell size,
                     const std::uint8_t* bits, std::size_t bytes) {
    auto& set = keptGlyphSet(table, key);
    std::copy_backward(set.begin(), set.end() - 1, set.end());
    KeptGlyph<kBytes>& entry = set.front();
    entry.source = key.source;
    entry.code = key.code;
    entry.halfWidth = key.halfWidth;
    entry.shaded = key.shaded;
    entry.used = true;
    entry.size = size;
    entry.bits.fill(0);
    std::copy_n(bits, bytes, entry.bits.begin());
    return {entry.size, entry.bits.data()};
}

// The compact table: each glyph in one cache line with a short key, the character and the
// number of the context it was drawn in (the source, the half-width switch and the shading;
// GlyphContextNumbers), where the table above spreads a glyph over three.
constexpr std::size_t kCompactGlyphBytes = 56;

struct alignas(64) CompactGlyph {
    std::uint32_t context = 0;  // 0: an unused place
    std::uint16_t code = 0;
    std::uint8_t width = 0;
    std::uint8_t height = 0;
    std::array<std::uint8_t, kCompactGlyphBytes> bits{};
};
static_assert(sizeof(CompactGlyph) == 64 && std::is_trivially_copyable_v<CompactGlyph>);

constexpr std::size_t kCompactGlyphSets = 2048;
using CompactGlyphSet = std::array<CompactGlyph, kKeptGlyphWays>;
using CompactGlyphs = std::array<CompactGlyphSet, kCompactGlyphSets>;

// The compact table on cache-line boundaries (its zeroed room comes from the C allocator,
// aligned here).
class CompactGlyphsHolder {
public:
    CompactGlyphsHolder() = default;
    CompactGlyphsHolder(const CompactGlyphsHolder&) = delete;
    CompactGlyphsHolder& operator=(const CompactGlyphsHolder&) = delete;
    ~CompactGlyphsHolder() { std::free(raw_); }

    // Null as keptGlyphTable's.
    CompactGlyphs* table() {
        if (table_ == nullptr) {
            raw_ = std::calloc(1, kBytes);
            if (raw_ == nullptr) {
                fatalMemoryError();
                return nullptr;
            }
            const auto at = (reinterpret_cast<std::uintptr_t>(raw_) + alignof(CompactGlyphs) - 1) &
                            ~std::uintptr_t{alignof(CompactGlyphs) - 1};
            table_ = reinterpret_cast<CompactGlyphs*>(at);
        }
        return table_;
    }

private:
    static constexpr std::size_t kBytes = sizeof(CompactGlyphs) + alignof(CompactGlyphs);
    void* raw_ = nullptr;
    CompactGlyphs* table_ = nullptr;
};

CompactGlyphSet& compactGlyphSet(CompactGlyphs& table, std::uint32_t context, std::uint16_t code) {
    const std::uint32_t mix = std::uint32_t{code} * 0x9E3779B1u ^ context * 0x85EBCA77u;
    return table[(mix >> 16) % kCompactGlyphSets];
}

// Everything a kept glyph depends on besides its code.
struct GlyphContext {
    GlyphSourceStamp source;
    std::int32_t halfWidth = 0;
    std::uint8_t shaded = 0;

    bool operator==(const GlyphContext&) const = default;
};

// Numbers for the last few contexts glyphs were drawn in. A number is never given to a second
// context, so a compact glyph whose context was put out of the list (the one drawn in least
// lately goes first) or changed (another font opened, a program glyph set) is never found
// again; should the numbers ever run out, the compact table is emptied and they start again.
class GlyphContextNumbers {
public:
    // The number of context, given it when it has none; restart tells that the compact table
    // must be emptied before the number is used.
    std::uint32_t numberOf(const GlyphContext& context, bool& restart) {
        restart = false;
        Known& current = known_[last_];
        if (current.number != 0 && current.context == context) return current.number;
        current.used = ++clock_;  // drawn in until now
        for (std::size_t i = 0; i < known_.size(); ++i) {
            if (known_[i].number != 0 && known_[i].context == context) {
                last_ = i;
                return known_[i].number;
            }
        }
        if (next_ == 0) {
            known_ = {};
            next_ = 1;
            restart = true;
        }
        last_ = 0;
        for (std::size_t i = 1; i < known_.size(); ++i) {
            if (known_[i].used < known_[last_].used) last_ = i;
        }
        known_[last_] = {context, next_++, ++clock_};
        return known_[last_].number;
    }

private:
    struct Known {
        GlyphContext context;
        std::uint32_t number = 0;  // 0: an unused place
        std::uint64_t used = 0;    // when it was last drawn in
    };
    std::array<Known, 32> known_{};
    std::size_t last_ = 0;
    std::uint64_t clock_ = 0;
    std::uint32_t next_ = 1;
};

GlyphContextNumbers gGlyphContexts;
CompactGlyphsHolder gCompactGlyphs;

GlyphContext currentGlyphContext(bool shaded) {
    return {glyphSourceStamp(), halfWidthFlag(), static_cast<std::uint8_t>(shaded ? 1 : 0)};
}

DrawnGlyph drawnGlyph(std::uint16_t code, bool shaded) {
    static std::array<std::uint8_t, kGlyphBufferBytes> made{};
    static KeptGlyphsHolder<SmallKeptGlyphs> smallHolder;
    static KeptGlyphsHolder<LargeKeptGlyphs> largeHolder;
    CompactGlyphs* const kept = gCompactGlyphs.table();
    if (kept == nullptr) return {makeDrawnGlyph(code, shaded, made), made.data()};
    CompactGlyphs& compact = *kept;

    const GlyphContext context = currentGlyphContext(shaded);
    bool restart = false;
    const std::uint32_t number = gGlyphContexts.numberOf(context, restart);
    if (restart) {
        for (CompactGlyphSet& set : compact) {
            for (CompactGlyph& entry : set) {
                if (entry.context != 0) entry.context = 0;
            }
        }
    }
    CompactGlyphSet& compactSet = compactGlyphSet(compact, number, code);
    for (const CompactGlyph& entry : compactSet) {
        if (entry.context == number && entry.code == code) return {{entry.width, entry.height}, entry.bits.data()};
    }

    KeptGlyphKey key;
    key.source = context.source;
    key.halfWidth = context.halfWidth;
    key.code = code;
    key.shaded = context.shaded;
    key.mix = (std::uint64_t{code} * 0x9E3779B97F4A7C15u) ^ (key.source.font * 0xC2B2AE3D27D4EB4Fu) ^
              (shaded ? 0x5555u : 0u) ^ (static_cast<std::uint64_t>(key.halfWidth & 0xFF) << 7);
    // Only a font larger than 32 pixels has glyphs in the large table.
    const bool large = key.source.width > 32 || key.source.height > 32;
    if (smallHolder != nullptr) {
        if (const auto* entry = findKeptGlyph(*smallHolder, key)) return {entry->size, entry->bits.data()};
    }
    if (large && largeHolder != nullptr) {
        if (const auto* entry = findKeptGlyph(*largeHolder, key)) return {entry->size, entry->bits.data()};
    }

    const GlyphCell size = makeDrawnGlyph(code, shaded, made);
    const std::size_t bytes = plat::monoBitmapBytes(size.width, size.height);
    if (bytes <= kCompactGlyphBytes && size.width <= 255 && size.height <= 255) {
        std::copy_backward(compactSet.begin(), compactSet.end() - 1, compactSet.end());
        CompactGlyph& entry = compactSet.front();
        entry.context = number;
        entry.code = code;
        entry.width = static_cast<std::uint8_t>(size.width);
        entry.height = static_cast<std::uint8_t>(size.height);
        entry.bits.fill(0);
        std::copy_n(made.data(), bytes, entry.bits.begin());
        return {size, entry.bits.data()};
    }
    if (bytes <= kSmallKeptGlyphBytes) {
        if (auto* table = keptGlyphTable(smallHolder)) return keepGlyph(*table, key, size, made.data(), bytes);
    } else if (large && bytes <= kLargeKeptGlyphBytes) {
        if (auto* table = keptGlyphTable(largeHolder)) return keepGlyph(*table, key, size, made.data(), bytes);
    }
    return {size, made.data()};
}

}  // namespace

void TextCanvas::drawGlyph(int x, int y, std::uint16_t code) {
    const DrawnGlyph glyph = drawnGlyph(code, text_.shading != 0);
    drawMonoBitmap(x, y, glyph.size.width, glyph.size.height, text_.drawMode, glyph.bits);
}

void TextCanvas::putChar(std::uint8_t b) {
    const GlyphCell cell = glyphSize();
    const int w = cell.width;
    const int h = cell.height;
    const bool vertical = isGlyphSourceVertical();
    const int state = text_.putState;

    if (state == kPutIdle) {
        if (isShiftJisLeadByte(b) != 0) {
            text_.putState = b;
        } else if (b == 9) {
            text_.cursorX = (text_.cursorX + 8 * w) & -(8 * w);
        } else if (b == 10) {
            text_.cursorY += text_.lineHeight;
            text_.cursorX = text_.leftMargin;
        } else if (b == 13) {
            text_.cursorX = text_.leftMargin;
        } else if (b == 27) {
            text_.putState = kPutEscape;
        } else {
            drawGlyph(text_.cursorX, text_.cursorY, b);
            if (vertical) {
                text_.cursorY += h / 2;
            } else {
                text_.cursorX += w / 2;
            }
        }
        return;
    }

    if (state == kPutEscape) {
        switch (b) {
            case 'C': text_.putState = kPutColour; break;
            case 'B': text_.putState = kPutBackground; break;
            case 'M': text_.putState = kPutMode; break;
            case 'S': text_.putState = kPutSpare; break;
            case 'N': text_.putState = kPutShading; break;
            case 'H': text_.putState = kPutHalfWidth; break;
            case 'V':
                text_.putState = kPutIdle;
                if (gWaits.shortPause != nullptr) gWaits.shortPause();
                break;
            case 'W':
                text_.putState = kPutIdle;
                if (gWaits.waitForClick != nullptr) gWaits.waitForClick();
                break;
            default: break;  // swallowed; still waiting for a letter
        }
        return;
    }

    if (state >= kPutColour && state <= kPutHalfWidth) {
        const int d = hexDigit(b);
        text_.putState = kPutIdle;
        switch (state) {
            case kPutColour:
                if (d >= 0) setTextColour(kRasterTransparent, gTextPalette[d], static_cast<Colour>(text_.background));
                break;
            case kPutBackground: text_.background = d; break;
            case kPutMode: text_.drawMode = d; break;
            case kPutShading: text_.shading = d; break;
            case kPutHalfWidth: setHalfWidthFlag(d); break;
            default: break;
        }
        return;
    }

    // A pending lead byte and this trail byte make one character.
    const auto code = static_cast<std::uint16_t>(((state & 0xFF) << 8) | b);
    text_.putState = kPutIdle;
    drawGlyph(text_.cursorX, text_.cursorY, code);
    if (vertical) {
        text_.cursorY += h;
    } else {
        text_.cursorX += halfWidthApplies(code) != 0 ? w / 2 : w;
    }
}

void TextCanvas::drawingBracket(bool open) {
    if (surface_ == nullptr) return;
    surface_->lockDrawing(open ? 0 : 1);
}

void TextCanvas::putText(const char* text, int limit) {
    drawingBracket(true);
    setCurrentCanvas(this);
    if (text != nullptr) {
        int count = 0;
        for (const char* p = text; *p != 0 && count < limit; ++p) {
            const auto b = static_cast<std::uint8_t>(*p);
            count = b == 9 ? (count | 7) + 1 : count + 1;
            putChar(b);
        }
    }
    drawingBracket(false);
}

void TextCanvas::printText(int x, int y, const char* text, int limit) {
    setTextCursor(x, y);
    putText(text, limit);
}

void TextCanvas::putTextFitted(const char* text, int n) {
    setHalfWidthFlag(static_cast<int>(stringLength(text)) > n ? 1 : 0);
    putText(text, kNoTextLimit);
    setHalfWidthFlag(0);
}

void TextCanvas::printTextFitted(int x, int y, const char* text, int n) {
    setTextCursor(x, y);
    putTextFitted(text, n);
}

int fittedTextCells(const char* text, int n) {
    if (text == nullptr) return 0;
    const bool halved = static_cast<int>(stringLength(text)) > n;
    int cells = 0;
    for (const char* p = text; *p != 0;) {
        const auto lead = static_cast<std::uint8_t>(*p);
        if (isShiftJisLeadByte(lead) != 0 && p[1] != 0) {
            const auto code = static_cast<std::uint16_t>(lead << 8 | static_cast<std::uint8_t>(p[1]));
            cells += halved && isHalfWidthCapable(code) != 0 ? 1 : 2;
            p += 2;
        } else {
            cells += 1;
            ++p;
        }
    }
    return cells;
}

void beginDraw(TextCanvas& canvas) {
    if (canvas.surface() != nullptr) canvas.surface()->lockDrawing(0);
}

void endDraw(TextCanvas& canvas) {
    if (canvas.surface() != nullptr) canvas.surface()->lockDrawing(1);
}

void clearCanvas(TextCanvas& canvas) {
    if (canvas.surface() != nullptr) canvas.surface()->clearSurface();
}

Colour textPaletteColour(int index) { return index >= 0 && index < 16 ? gTextPalette[index] : 0; }

void setPaletteColour(int index, Colour colour) {
    if (index >= 0 && index < 16) gTextPalette[index] = colour;
}

TextCanvas* currentCanvas() { return gCurrentCanvas; }

void setCurrentCanvas(TextCanvas* canvas) { gCurrentCanvas = canvas; }

void putCharOnCurrentCanvas(void*, std::uint8_t byte) {
    if (gCurrentCanvas != nullptr) gCurrentCanvas->putChar(byte);
}

void setPrintWaits(const PrintWaits& waits) {
    gWaits.shortPause = waits.shortPause != nullptr ? waits.shortPause : &plainPause;
    gWaits.waitForClick = waits.waitForClick != nullptr ? waits.waitForClick : &noClickWait;
}

}  // namespace qv
