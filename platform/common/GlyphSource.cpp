#include "platform/GlyphSource.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "GlyphSourceVertical.h"
#include "platform/Cp932.h"
#include "platform/Files.h"
#include "platform/GlyphFile.h"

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
    // The font file as it was when loaded, which the glyph file must have been drawn from.
    std::uint64_t fileBytes = 0;
    std::int64_t fileModified = 0;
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
                    struct stat info {};
                    if (::stat(path, &info) == 0) {
                        slot.fileBytes = static_cast<std::uint64_t>(info.st_size);
                        slot.fileModified = std::int64_t{info.st_mtim.tv_sec} * 1'000'000'000 + info.st_mtim.tv_nsec;
                    }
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

public:
    std::uint32_t version() const {
        if (library_ == nullptr) return 0;
        FT_Int major = 0, minor = 0, patch = 0;
        FT_Library_Version(library_, &major, &minor, &patch);
        return static_cast<std::uint32_t>(major) << 16 | static_cast<std::uint32_t>(minor) << 8 |
               static_cast<std::uint32_t>(patch);
    }

private:
    FT_Library library_ = nullptr;
    LoadedFace faces_[2];
};

// GLYPHS.QVL, mapped at the first glyph a font has not drawn yet and checked whole but for its
// glyphs' bits, each of which is checked as it is read. A file that is missing holds nothing;
// one that is short, damaged or of another kind holds nothing either, with a line saying so.
class GlyphFileMap {
public:
    static GlyphFileMap& instance() {
        static GlyphFileMap* file = new GlyphFileMap;
        return *file;
    }

    void usePath(bool programFolder, const std::string& path) {
        release();
        programFolder_ = programFolder;
        path_ = path;
        ++generation_;
    }

    // Counts every change of the file looked in, so that fonts look for their glyphs again.
    std::uint64_t generation() const { return generation_; }

    // The header when the file is mapped and whole, opening it the first time.
    const GlyphFileHeader* header() {
        if (!tried_) {
            tried_ = true;
            open();
        }
        return base_ != nullptr ? reinterpret_cast<const GlyphFileHeader*>(base_) : nullptr;
    }
    const GlyphFileSource* sources() const {
        return reinterpret_cast<const GlyphFileSource*>(base_ + sizeof(GlyphFileHeader));
    }
    const std::uint8_t* bytes() const { return base_; }

    // Says once per file that it was drawn from other font files or by another FreeType.
    void reportOtherFonts() { sayOnce(otherFontsReported_, "was drawn from other font files or by another FreeType"); }

    // Says once per file that a glyph failed its check.
    void reportDamagedGlyph() { sayOnce(damageReported_, "holds a glyph that fails its check"); }

private:
    void open() {
        where_ = programFolder_ ? resolveGamePath(kGlyphFileName, false) : path_;
        if (where_.empty()) return;
        const int fd = ::open(where_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;  // no file: every glyph is drawn
        struct stat info {};
        const bool sized = ::fstat(fd, &info) == 0;
        const std::size_t bytes = sized ? static_cast<std::size_t>(info.st_size) : 0;
        void* mapped = MAP_FAILED;
        if (bytes >= sizeof(GlyphFileHeader)) mapped = ::mmap(nullptr, bytes, PROT_READ, MAP_PRIVATE, fd, 0);
        ::close(fd);
        if (mapped == MAP_FAILED) {
            ignore("is too short to be a glyph file");
            return;
        }
        base_ = static_cast<const std::uint8_t*>(mapped);
        length_ = bytes;
        if (const char* fault = check()) {
            ignore(fault);
            release();
        }
    }

    // What is wrong with the mapped file, or null.
    const char* check() const {
        GlyphFileHeader header;
        std::memcpy(&header, base_, sizeof header);
        if (std::memcmp(header.magic, kGlyphFileMagic, sizeof header.magic) != 0) return "is not a glyph file";
        if (header.sourceCount > kGlyphFileMaxSources) return "is damaged (its header)";
        const std::size_t table = sizeof header + header.sourceCount * sizeof(GlyphFileSource);
        if (header.fileBytes != length_ || length_ < table) return "is cut short or damaged (its length)";
        const std::uint32_t stored = header.check;
        header.check = 0;
        std::uint32_t sum = glyphFileCheck({reinterpret_cast<const std::uint8_t*>(&header), sizeof header});
        sum = glyphFileCheck({base_ + sizeof header, table - sizeof header}, sum);
        if (sum != stored) return "is damaged (its header)";
        for (std::uint32_t i = 0; i < header.sourceCount; ++i) {
            GlyphFileSource source;
            std::memcpy(&source, base_ + sizeof header + i * sizeof source, sizeof source);
            const std::uint64_t end = std::uint64_t{source.offset} + std::uint64_t{source.stride} * kGlyphFileSlots;
            if (source.stride != monoBitmapBytes(source.width, source.height) + 4 || source.offset < table ||
                end > length_) {
                return "is damaged (its table of fonts)";
            }
        }
        return nullptr;
    }

    // One line on the error stream of what is wrong with the file, whose glyphs (those that fail
    // their check, for a damaged glyph) are then drawn with FreeType.
    void ignore(const char* fault) const {
        std::fprintf(stderr, "quorvel: %s %s; its glyphs are drawn anew\n", where_.c_str(), fault);
    }
    void sayOnce(bool& said, const char* fault) {
        if (said) return;
        said = true;
        ignore(fault);
    }

    void release() {
        if (base_ != nullptr) ::munmap(const_cast<std::uint8_t*>(base_), length_);
        base_ = nullptr;
        length_ = 0;
        tried_ = false;
        damageReported_ = false;
        otherFontsReported_ = false;
    }

    bool programFolder_ = true;
    std::string path_;
    std::string where_;
    bool tried_ = false;
    bool damageReported_ = false;
    bool otherFontsReported_ = false;
    const std::uint8_t* base_ = nullptr;
    std::size_t length_ = 0;
    std::uint64_t generation_ = 1;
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
    Typeface typeface = Typeface::gothic;
    FT_Size size = nullptr;
    GlyphFontMetrics metrics;
    // Every glyph drawn so far, by code and cell, as render made it: text is drawn again and
    // again from a few hundred characters, and FreeType's rasteriser is the slow part.
    std::unordered_map<std::uint64_t, std::vector<std::uint8_t>> drawn;
    // The glyph file's records of this font at the cell last looked for (null: it holds none),
    // found again when the cell or the file changes.
    std::uint64_t fileGeneration = 0;
    int fileWidth = 0;
    int fileHeight = 0;
    std::uint32_t fileSource = 0;
    std::uint32_t fileStride = 0;
    const std::uint8_t* fileRecords = nullptr;

    // Copies the glyph out of the glyph file; false when the file does not hold it whole.
    bool fromFile(std::uint16_t code, int width, int height, int pixelHeight, bool vertical,
                  std::span<std::uint8_t> out);

    ~Impl() {
        if (size != nullptr) FT_Done_Size(size);
    }
};

bool GlyphFont::Impl::fromFile(std::uint16_t code, int width, int height, int pixelHeight, bool vertical,
                               std::span<std::uint8_t> out) {
    const int slot = glyphFileSlot(code);
    if (slot < 0) return false;
    GlyphFileMap& file = GlyphFileMap::instance();
    if (fileGeneration != file.generation() || fileWidth != width || fileHeight != height) {
        fileGeneration = file.generation();
        fileWidth = width;
        fileHeight = height;
        fileRecords = nullptr;
        const GlyphFileHeader* header = file.header();
        const auto t = static_cast<std::size_t>(typeface);
        if (header == nullptr) return false;
        if (header->freeTypeVersion != GlyphLibrary::instance().version() || header->fontBytes[t] != face->fileBytes ||
            header->fontModified[t] != face->fileModified) {
            file.reportOtherFonts();
            return false;
        }
        for (std::uint32_t i = 0; i < header->sourceCount; ++i) {
            const GlyphFileSource& source = file.sources()[i];
            if (source.typeface == static_cast<std::uint8_t>(typeface) && source.vertical == (vertical ? 1 : 0) &&
                source.pixelHeight == pixelHeight && source.width == width && source.height == height) {
                fileSource = i;
                fileStride = source.stride;
                fileRecords = file.bytes() + source.offset;
                break;
            }
        }
    }
    if (fileRecords == nullptr) return false;
    const std::uint8_t* record = fileRecords + std::size_t{fileStride} * static_cast<std::size_t>(slot);
    const std::size_t bitmapBytes = fileStride - 4;
    std::uint32_t stored = 0;
    std::memcpy(&stored, record + bitmapBytes, sizeof stored);
    if (glyphRecordCheck(fileSource, code, {record, bitmapBytes}) != stored) {
        file.reportDamagedGlyph();
        return false;
    }
    std::copy_n(record, std::min(bitmapBytes, out.size()), out.begin());
    return true;
}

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
    impl->typeface = face;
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
        if (!impl_->fromFile(code, width, height, pixelHeight_, vertical_, whole))
            rasterise(code, width, height, whole);
        found = impl_->drawn.emplace(key, std::move(whole)).first;
    }
    const std::vector<std::uint8_t>& glyph = found->second;
    std::copy_n(glyph.begin(), std::min(glyph.size(), out.size()), out.begin());
}

void GlyphFont::drawWithFreeType(std::uint16_t code, int width, int height, std::span<std::uint8_t> out) const {
    std::fill(out.begin(), out.end(), std::uint8_t{0});
    if (impl_ == nullptr || width <= 0 || height <= 0 || width > 1024 || height > 1024) return;
    rasterise(code, width, height, out);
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

bool typefaceFileStamp(Typeface face, std::uint64_t& bytes, std::int64_t& modified) {
    const LoadedFace* loaded = GlyphLibrary::instance().face(face);
    bytes = loaded != nullptr ? loaded->fileBytes : 0;
    modified = loaded != nullptr ? loaded->fileModified : 0;
    return loaded != nullptr;
}

std::uint32_t rasteriserVersion() { return GlyphLibrary::instance().version(); }

void setGlyphFilePath(const std::string& path) { GlyphFileMap::instance().usePath(false, path); }
void useProgramFolderGlyphFile() { GlyphFileMap::instance().usePath(true, {}); }

}  // namespace plat
