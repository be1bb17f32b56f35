/*
 * Turns the readable glyph designs into the packed bytes of the font file and writes them out.
 * Both ways in, text in memory or a file on disk, end in the same builder, which finds each
 * glyph's fixed place by size and code and packs its rows one bit to a pixel. Anything unknown,
 * repeated, malformed or absent stops the build with a message, so a file is written only from a
 * full set.
 */
#include "tools/kit/FontWriter.h"

#include <cstdio>
#include <vector>

#include "tools/kit/OutputFile.h"

namespace kit {
namespace {

struct Place {
    std::size_t offset;  // in the file
    int size;            // cell width and height
};

// Where a glyph of the size and code goes, or false when the file has no such glyph.
bool placeOf(int size, unsigned code, Place& place) {
    // The 35 glyphs of 16 pixels take 32 bytes each and fill bytes 0 to 1,119; code 0x7631 is the
    // 17th, at 512. This range contains the numeral codes too, so the size must be tested with the
    // code.
    if (size == 16 && code >= 0x7621 && code <= 0x7643) {
        place = {32 * std::size_t{code - 0x7621}, 16};
        return true;
    }
    if (code < 0x7631 || code > 0x7634) return false;
    const std::size_t index = code - 0x7631;
    // The blocks follow one another without gaps, four glyphs each: 1,120 + 4 * 72 = 1,408, then
    // 1,920, then 2,016, which is kFontFileBytes. A change to one block moves those after it.
    switch (size) {
        case 24: place = {1'120 + 72 * index, 24}; return true;
        case 32: place = {1'408 + 128 * index, 32}; return true;
        case 12: place = {1'920 + 24 * index, 12}; return true;
        default: return false;
    }
}

}  // namespace

bool buildFontFile(std::string_view designs, std::array<std::uint8_t, kFontFileBytes>& file,
                   std::string& error) {
    DataLines source;
    source.parse(designs, "program_glyphs.txt");
    return buildFontFile(source, file, error);
}

bool buildFontFile(const DataLines& source, std::array<std::uint8_t, kFontFileBytes>& file, std::string& error) {
    // Only set pixels are written, by OR, so the bytes must start clear. After a failure the array
    // may hold some of the glyphs and should not be used.
    file.fill(0);
    std::vector<bool> seen(kFontFileBytes, false);  // by glyph offset
    // Blank lines separate the blocks; a block's rows follow its glyph line without a gap.
    const std::vector<DataLine>& lines = source.linesWithBlanks();

    int glyphs = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const DataLine& line = lines[i];
        if (line.text.empty()) continue;
        int size = 0;
        unsigned code = 0;
        // Scanning ends after the two numbers, so the description behind them is not looked at.
        if (std::sscanf(line.text.c_str(), "glyph %d %x", &size, &code) != 2) {
            error = source.where(line.number) + "expected \"glyph SIZE CODE\"";
            return false;
        }
        Place place{};
        if (!placeOf(size, code, place)) {
            error = source.where(line.number) + "FONT.QVL has no glyph of that size and code";
            return false;
        }
        if (seen[place.offset]) {
            error = source.where(line.number) + "the glyph is given twice";
            return false;
        }
        seen[place.offset] = true;
        // Rows are rounded up to whole bytes: 12 pixels take 2, the last four bits staying clear.
        const std::size_t pitch = static_cast<std::size_t>((place.size + 7) / 8);
        for (int row = 0; row < place.size; ++row) {
            const std::size_t at = i + 1 + static_cast<std::size_t>(row);
            const std::uint32_t number = line.number + 1 + static_cast<std::uint32_t>(row);
            // The bounds test must come first, as it guards the two reads after it. Comparing line
            // numbers catches a line dropped from the list between two rows; a blank one fails on
            // its length.
            if (at >= lines.size() || lines[at].number != number ||
                lines[at].text.size() != static_cast<std::size_t>(place.size)) {
                error = source.where(number) + "expected a row of " + std::to_string(place.size) + " '#' or '.'";
                return false;
            }
            for (int x = 0; x < place.size; ++x) {
                const char c = lines[at].text[static_cast<std::size_t>(x)];
                if (c != '#' && c != '.') {
                    error = source.where(number) + "only '#' and '.' make a row";
                    return false;
                }
                if (c == '#') {
                    // The leftmost pixel is the highest bit: x = 10 sets 0x20 in the row's second
                    // byte.
                    file[place.offset + static_cast<std::size_t>(row) * pitch +
                         static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80u >> (x % 8));
                }
            }
        }
        // Steps to the glyph's last row; the loop's own increment then moves past it.
        i += static_cast<std::size_t>(place.size);
        ++glyphs;
    }
    // Unknown and repeated glyphs were refused above, so reaching 47 means that none is absent.
    constexpr int kGlyphCount = 35 + 3 * 4;
    if (glyphs != kGlyphCount) {
        error = source.path() + ": " + std::to_string(glyphs) + " glyphs, FONT.QVL needs " +
                std::to_string(kGlyphCount);
        return false;
    }
    return true;
}

bool writeFontFile(const std::string& dataFolder, const std::string& outPath) {
    DataLines source;
    std::string error;
    std::array<std::uint8_t, kFontFileBytes> file{};
    // The build runs only if the read succeeded, so error holds the message of whichever step
    // failed, and outPath is not touched.
    if (!source.read(dataFolder + "/glyphs/program_glyphs.txt", error) || !buildFontFile(source, file, error)) {
        std::fprintf(stderr, "qv-kit: %s\n", error.c_str());
        return false;
    }
    return writeOutputFile(outPath, file);
}

}  // namespace kit
