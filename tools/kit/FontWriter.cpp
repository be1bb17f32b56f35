#include "tools/kit/FontWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace kit {
namespace {

struct Place {
    std::size_t offset;  // in the file
    int size;            // cell width and height
};

// Where a glyph of the size and code goes, or false when the file has no such glyph.
bool placeOf(int size, unsigned code, Place& place) {
    if (size == 16 && code >= 0x7621 && code <= 0x7643) {
        place = {32 * std::size_t{code - 0x7621}, 16};
        return true;
    }
    if (code < 0x7631 || code > 0x7634) return false;
    const std::size_t index = code - 0x7631;
    switch (size) {
        case 24: place = {1'120 + 72 * index, 24}; return true;
        case 32: place = {1'408 + 128 * index, 32}; return true;
        case 12: place = {1'920 + 24 * index, 12}; return true;
        default: return false;
    }
}

std::string lineMessage(std::size_t line, const std::string& text) {
    return "program_glyphs.txt line " + std::to_string(line) + ": " + text;
}

}  // namespace

bool buildFontFile(std::string_view designs, std::array<std::uint8_t, kFontFileBytes>& file,
                   std::string& error) {
    file.fill(0);
    std::vector<bool> seen(kFontFileBytes, false);  // by glyph offset
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start <= designs.size();) {
        std::size_t end = designs.find('\n', start);
        if (end == std::string_view::npos) end = designs.size();
        std::string_view line = designs.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }

    int glyphs = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (line.empty() || line.front() == '#') continue;
        int size = 0;
        unsigned code = 0;
        if (std::sscanf(std::string(line).c_str(), "glyph %d %x", &size, &code) != 2) {
            error = lineMessage(i + 1, "expected \"glyph SIZE CODE\"");
            return false;
        }
        Place place{};
        if (!placeOf(size, code, place)) {
            error = lineMessage(i + 1, "FONT.QVL has no glyph of that size and code");
            return false;
        }
        if (seen[place.offset]) {
            error = lineMessage(i + 1, "the glyph is given twice");
            return false;
        }
        seen[place.offset] = true;
        const std::size_t pitch = static_cast<std::size_t>((place.size + 7) / 8);
        for (int row = 0; row < place.size; ++row) {
            const std::size_t at = i + 1 + static_cast<std::size_t>(row);
            if (at >= lines.size() || lines[at].size() != static_cast<std::size_t>(place.size)) {
                error = lineMessage(at + 1, "expected a row of " + std::to_string(place.size) +
                                                " '#' or '.'");
                return false;
            }
            for (int x = 0; x < place.size; ++x) {
                const char c = lines[at][static_cast<std::size_t>(x)];
                if (c != '#' && c != '.') {
                    error = lineMessage(at + 1, "only '#' and '.' make a row");
                    return false;
                }
                if (c == '#') {
                    file[place.offset + static_cast<std::size_t>(row) * pitch +
                         static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80u >> (x % 8));
                }
            }
        }
        i += static_cast<std::size_t>(place.size);
        ++glyphs;
    }
    constexpr int kGlyphCount = 35 + 3 * 4;
    if (glyphs != kGlyphCount) {
        error = "program_glyphs.txt: " + std::to_string(glyphs) + " glyphs, FONT.QVL needs " +
                std::to_string(kGlyphCount);
        return false;
    }
    return true;
}

bool writeFontFile(const std::string& dataFolder, const std::string& outPath) {
    const std::filesystem::path source = std::filesystem::path(dataFolder) / "glyphs" / "program_glyphs.txt";
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "qv-kit: cannot read %s\n", source.string().c_str());
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::array<std::uint8_t, kFontFileBytes> file{};
    std::string error;
    if (!buildFontFile(text.str(), file, error)) {
        std::fprintf(stderr, "qv-kit: %s\n", error.c_str());
        return false;
    }
    std::ofstream out(outPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    out.close();
    if (!out) {
        std::error_code ignored;
        std::filesystem::remove(outPath, ignored);
        return false;
    }
    return true;
}

}  // namespace kit
