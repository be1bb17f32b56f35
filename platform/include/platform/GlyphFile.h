// GLYPHS.QVL: glyphs of the fonts the game's text uses most, drawn ahead of time by the data
// kit with GlyphFont's own rasteriser, so that the game draws them with FreeType only when the
// file does not hold them. The kit writes it (tools/kit/GlyphFileWriter), GlyphFont::render
// reads it.
//
// Layout, in the host's byte order (the file is made and read on the same machine):
//   GlyphFileHeader
//   sourceCount x GlyphFileSource
//   per source, kGlyphFileSlots records of `stride` bytes at `offset`: the cell's 1-bit
//   bitmap (monoBitmapBytes(width, height)) and a 4-byte check of it (glyphRecordCheck).
// The header names the font files the glyphs were drawn from (each one's size and time of
// change) and FreeType's version; a file made from other fonts or by another FreeType is not
// used. Every CP932 code of the single-byte set and of the JIS X 0208 rows has a slot
// (glyphFileSlot); codes the font does not draw hold a blank cell.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace plat {

inline constexpr char kGlyphFileName[] = "GLYPHS.QVL";
inline constexpr char kGlyphFileMagic[8] = {'Q', 'V', 'G', 'L', 'Y', 'P', 'H', '1'};
inline constexpr std::uint32_t kGlyphFileMaxSources = 64;

// Lead bytes 0x81-0x9F and 0xE0-0xEA (the 94-character rows 1 to 84), trail bytes 0x40-0xFC.
inline constexpr int kGlyphFileLeads = 42;
inline constexpr int kGlyphFileTrails = 0xFC - 0x40 + 1;
inline constexpr std::uint32_t kGlyphFileSlots = 256 + kGlyphFileLeads * kGlyphFileTrails;

// The slot of a code, or -1 for a code the file has no slot for.
constexpr int glyphFileSlot(std::uint16_t code) {
    if (code <= 0xFF) return code;
    const int lead = code >> 8;
    const int trail = code & 0xFF;
    if (trail < 0x40 || trail > 0xFC) return -1;
    int row = -1;
    if (lead >= 0x81 && lead <= 0x9F) row = lead - 0x81;
    if (lead >= 0xE0 && lead <= 0xEA) row = 0x9F - 0x81 + 1 + lead - 0xE0;
    return row < 0 ? -1 : 256 + row * kGlyphFileTrails + (trail - 0x40);
}

constexpr std::uint16_t glyphFileCode(std::uint32_t slot) {
    if (slot < 256) return static_cast<std::uint16_t>(slot);
    const std::uint32_t row = (slot - 256) / kGlyphFileTrails;
    const std::uint32_t trail = 0x40 + (slot - 256) % kGlyphFileTrails;
    const std::uint32_t lead = row < 0x9F - 0x81 + 1 ? 0x81 + row : 0xE0 + (row - (0x9F - 0x81 + 1));
    return static_cast<std::uint16_t>(lead << 8 | trail);
}

struct GlyphFileHeader {
    char magic[8];
    std::uint32_t sourceCount;
    std::uint32_t freeTypeVersion;  // major << 16 | minor << 8 | patch
    std::uint64_t fontBytes[2];     // by Typeface; 0: not available when drawn
    std::int64_t fontModified[2];   // nanoseconds since 1970
    std::uint64_t fileBytes;
    std::uint32_t reserved;
    std::uint32_t check;  // glyphFileCheck of the header (this field 0) and the sources
};
static_assert(sizeof(GlyphFileHeader) == 64);

struct GlyphFileSource {
    std::uint8_t typeface;
    std::uint8_t vertical;
    std::uint16_t pixelHeight;
    std::uint16_t width;
    std::uint16_t height;
    std::uint32_t offset;
    std::uint32_t stride;
};
static_assert(sizeof(GlyphFileSource) == 16);

// FNV-1a over the bytes, from seed.
constexpr std::uint32_t glyphFileCheck(std::span<const std::uint8_t> bytes, std::uint32_t seed = 2166136261u) {
    std::uint32_t hash = seed;
    for (const std::uint8_t byte : bytes) hash = (hash ^ byte) * 16777619u;
    return hash;
}

// The check stored after a glyph's bitmap: it depends on the source and the code too, so that
// a record read from the wrong place never passes.
constexpr std::uint32_t glyphRecordCheck(std::uint32_t source, std::uint16_t code,
                                         std::span<const std::uint8_t> bitmap) {
    const std::uint8_t where[3] = {static_cast<std::uint8_t>(source), static_cast<std::uint8_t>(code >> 8),
                                   static_cast<std::uint8_t>(code & 0xFF)};
    return glyphFileCheck(bitmap, glyphFileCheck(where));
}

}  // namespace plat
