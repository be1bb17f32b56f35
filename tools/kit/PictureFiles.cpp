#include "tools/kit/PictureFiles.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "tools/kit/PackWriter.h"

namespace kit {

namespace {

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
}

void putPixels(std::vector<std::uint8_t>& out, const std::uint16_t* pixels, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        out.push_back(static_cast<std::uint8_t>(pixels[i]));
        out.push_back(static_cast<std::uint8_t>(pixels[i] >> 8));
    }
}

bool writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ok = std::fclose(file) == 0 && ok;
    if (!ok) std::remove(path.c_str());
    return ok;
}

}  // namespace

std::vector<std::uint8_t> buildPicturePack(const std::vector<KitPicture>& pictures) {
    std::vector<std::uint8_t> out;
    put32(out, static_cast<std::uint32_t>(pictures.size()));
    std::uint32_t offset = 0;
    for (const KitPicture& p : pictures) {
        const auto bytes = static_cast<std::uint32_t>(p.pixels.size() * 2);
        put32(out, offset);
        put32(out, bytes);
        put32(out, static_cast<std::uint32_t>(p.width));
        put32(out, static_cast<std::uint32_t>(p.height));
        offset += bytes;
    }
    for (const KitPicture& p : pictures) putPixels(out, p.pixels.data(), p.pixels.size());
    return out;
}

bool writePicturePack(const std::string& path, const std::vector<KitPicture>& pictures) {
    return writeBytes(path, buildPicturePack(pictures));
}

int stripRows(int width) { return width > 0 ? std::max(1, kStripPixels / width) : 1; }

std::vector<std::vector<std::uint8_t>> groupEntries(const std::vector<GroupPicture>& pictures) {
    std::vector<std::vector<std::uint8_t>> entries(1);
    for (const GroupPicture& g : pictures) {
        const KitPicture& p = g.picture;
        const int rows = stripRows(p.width);
        for (int top = 0; top < p.height; top += rows) {
            const int h = std::min(rows, p.height - top);
            put32(entries[0], g.key);
            put32(entries[0], static_cast<std::uint32_t>(p.width));
            put32(entries[0], static_cast<std::uint32_t>(h));
            std::vector<std::uint8_t> strip;
            strip.reserve(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(h) * 2);
            putPixels(strip, p.pixels.data() + static_cast<std::size_t>(top) * p.width,
                      static_cast<std::size_t>(p.width) * static_cast<std::size_t>(h));
            entries.push_back(std::move(strip));
        }
    }
    return entries;
}

bool writeGroupFile(const std::string& path, const std::vector<GroupPicture>& pictures) {
    PackWriter writer;
    for (const auto& entry : groupEntries(pictures)) writer.addEntry(entry);
    return writer.writeFile(path);
}

std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return fields;
}

bool readLines(const std::string& path, std::vector<std::string>& lines) {
    std::ifstream in(path);
    if (!in) return false;
    lines.clear();
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return true;
}

bool readSizeTable(const std::string& path, std::vector<SizeRow>& rows, std::string& error) {
    std::vector<std::string> lines;
    if (!readLines(path, lines)) {
        error = path + ": cannot be read";
        return false;
    }
    rows.clear();
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        if (line.empty() || line[0] == '#') continue;
        const auto f = splitTabs(line);
        SizeRow row;
        char extra = 0;
        // "*" for both sides: pictures the kit draws at sizes of their own.
        const bool drawnSizes = f.size() == 5 && f[2] == "*" && f[3] == "*";
        const bool sizesRead = drawnSizes || (f.size() == 5 && std::sscanf(f[2].c_str(), "%d%c", &row.width, &extra) == 1 &&
                                              std::sscanf(f[3].c_str(), "%d%c", &row.height, &extra) == 1 &&
                                              row.width > 0 && row.height > 0 && row.width <= 800 && row.height <= 512);
        if (f.size() != 5 || std::sscanf(f[0].c_str(), "%d%c", &row.first, &extra) != 1 ||
            std::sscanf(f[1].c_str(), "%d%c", &row.last, &extra) != 1 || !sizesRead || row.first < 0 ||
            row.last < row.first) {
            error = path + ":" + std::to_string(n + 1) + ": expected first, last, width, height (or * *), label";
            return false;
        }
        row.label = f[4];
        for (const SizeRow& other : rows) {
            if (row.first <= other.last && other.first <= row.last) {
                error = path + ":" + std::to_string(n + 1) + ": overlaps an earlier row";
                return false;
            }
        }
        rows.push_back(row);
    }
    return true;
}

bool checkCovers(const std::vector<SizeRow>& rows, int first, int last, std::string& error) {
    for (int id = first; id <= last; ++id) {
        if (sizeRowOf(rows, id) == nullptr) {
            error = "no size for picture " + std::to_string(id);
            return false;
        }
    }
    for (const SizeRow& row : rows) {
        if (row.first < first || row.last > last) {
            error = "picture " + std::to_string(row.first) + " lies outside " + std::to_string(first) + "-" +
                    std::to_string(last);
            return false;
        }
    }
    return true;
}

const SizeRow* sizeRowOf(const std::vector<SizeRow>& rows, int id) {
    for (const SizeRow& row : rows) {
        if (id >= row.first && id <= row.last) return &row;
    }
    return nullptr;
}

}  // namespace kit
