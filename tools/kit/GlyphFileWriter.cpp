/*
 * Builds the whole glyph file in memory and writes it in one go. The bytes are a header, a table
 * with one entry per font held, then each font's records in slot order. The table comes first
 * because its offsets fix the file's size; the glyphs are then drawn straight into their places in
 * the buffer.
 */
#include "tools/kit/GlyphFileWriter.h"

#include <cstring>

#include "platform/GlyphFile.h"
#include "tools/kit/OutputFile.h"

namespace kit {

std::vector<std::uint8_t> buildGlyphFile(std::span<const GlyphFileFont> fonts) {
    plat::GlyphFileHeader header{};
    std::memcpy(header.magic, plat::kGlyphFileMagic, sizeof header.magic);
    header.freeTypeVersion = plat::rasteriserVersion();
    for (const plat::Typeface face : {plat::Typeface::gothic, plat::Typeface::mincho}) {
        const auto t = static_cast<std::size_t>(face);
        plat::typefaceFileStamp(face, header.fontBytes[t], header.fontModified[t]);
    }

    // held and sources keep the same order and length, so index i in the drawing loop means the
    // same font in both.
    std::vector<GlyphFileFont> held;
    for (const GlyphFileFont& font : fonts) {
        if (plat::typefaceAvailable(font.face)) held.push_back(font);
    }
    header.sourceCount = static_cast<std::uint32_t>(held.size());
    std::vector<plat::GlyphFileSource> sources;
    std::size_t offset = sizeof header + held.size() * sizeof(plat::GlyphFileSource);
    for (const GlyphFileFont& font : held) {
        plat::GlyphFileSource source{};
        source.typeface = static_cast<std::uint8_t>(font.face);
        source.vertical = font.vertical ? 1 : 0;
        source.pixelHeight = static_cast<std::uint16_t>(font.pixelHeight);
        source.width = source.pixelHeight;
        source.height = source.pixelHeight;
        source.offset = static_cast<std::uint32_t>(offset);
        // A record is the bitmap followed by its 4-byte check; the drawing loop takes the same 4
        // off to find the bitmap's length.
        source.stride = static_cast<std::uint32_t>(plat::monoBitmapBytes(source.width, source.height) + 4);
        sources.push_back(source);
        offset += std::size_t{source.stride} * plat::kGlyphFileSlots;
    }
    header.fileBytes = offset;

    std::vector<std::uint8_t> file(offset);
    std::memcpy(file.data() + sizeof header, sources.data(), sources.size() * sizeof(plat::GlyphFileSource));
    // The header is copied twice: the check is computed over the header and table in the buffer
    // while its own field still holds the initial value, and the second copy puts the result in.
    std::memcpy(file.data(), &header, sizeof header);
    header.check = plat::glyphFileCheck({file.data(), sizeof header + sources.size() * sizeof(plat::GlyphFileSource)});
    std::memcpy(file.data(), &header, sizeof header);

    for (std::uint32_t i = 0; i < sources.size(); ++i) {
        const plat::GlyphFileSource& source = sources[i];
        plat::GlyphFont font;
        font.open(held[i].face, held[i].pixelHeight, held[i].vertical);
        const std::size_t bitmapBytes = source.stride - 4;
        for (std::uint32_t slot = 0; slot < plat::kGlyphFileSlots; ++slot) {
            const std::uint16_t code = plat::glyphFileCode(slot);
            const std::span<std::uint8_t> record(file.data() + source.offset + std::size_t{source.stride} * slot,
                                                 source.stride);
            font.drawWithFreeType(code, source.width, source.height, record.first(bitmapBytes));
            // The check covers the source's index and the character code as well as the bitmap.
            const std::uint32_t check = plat::glyphRecordCheck(i, code, record.first(bitmapBytes));
            std::memcpy(record.data() + bitmapBytes, &check, sizeof check);
        }
    }
    return file;
}

bool writeGlyphFile(const std::string& outPath) {
    // Every glyph drawn here, never read from a file an earlier run made.
    plat::setGlyphFilePath({});
    return writeOutputFile(outPath, buildGlyphFile(kGlyphFileFonts));
}

}  // namespace kit
