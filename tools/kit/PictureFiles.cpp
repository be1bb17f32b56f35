/*
 * Turns finished pictures into the bytes of picture packs and window-group files, and reads the
 * tables that give the pictures' sizes. A pack is one run of bytes with its index in front, while
 * a group is a list of entries passed to PackWriter, with the index as entry 0. Numbers and pixels
 * are written low byte first. readSizeTable keeps rows from overlapping, and checkCovers and
 * sizeRowOf then work on the rows it has read.
 */
#include "tools/kit/PictureFiles.h"

#include <algorithm>
#include <utility>

#include "tools/kit/DataReader.h"
#include "tools/kit/IdNames.h"
#include "tools/kit/OutputFile.h"
#include "tools/kit/PackWriter.h"

namespace kit {

namespace {

// Shifts the value out byte by byte, so the file is the same whatever the machine's byte order:
// 0x0102 gives 02 01 00 00.
void picturePut32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
}

void putPixels(std::vector<std::uint8_t>& out, const std::uint16_t* pixels, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        out.push_back(static_cast<std::uint8_t>(pixels[i]));
        out.push_back(static_cast<std::uint8_t>(pixels[i] >> 8));
    }
}

}  // namespace

std::vector<std::uint8_t> buildPicturePack(const std::vector<KitPicture>& pictures) {
    std::vector<std::uint8_t> out;
    picturePut32(out, static_cast<std::uint32_t>(pictures.size()));
    // Offsets count from the start of the pixel data, not of the file. For two 10 x 10 pictures
    // the index ends at byte 4 + 2 * 16 = 36, and their offsets are 0 and 200. The pixel loop
    // below must keep the order of this one.
    std::uint32_t offset = 0;
    for (const KitPicture& p : pictures) {
        const auto bytes = static_cast<std::uint32_t>(p.pixels.size() * 2);
        picturePut32(out, offset);
        picturePut32(out, bytes);
        picturePut32(out, static_cast<std::uint32_t>(p.width));
        picturePut32(out, static_cast<std::uint32_t>(p.height));
        offset += bytes;
    }
    for (const KitPicture& p : pictures) putPixels(out, p.pixels.data(), p.pixels.size());
    return out;
}

bool writePicturePack(const std::string& path, const std::vector<KitPicture>& pictures) {
    return writeOutputFile(path, buildPicturePack(pictures));
}

// A width of 640 gives 51 rows. A picture wider than kStripPixels, or with no width, still gets 1,
// so the loop in groupEntries moves forward.
int stripRows(int width) { return width > 0 ? std::max(1, kStripPixels / width) : 1; }

std::vector<std::vector<std::uint8_t>> groupEntries(const std::vector<GroupPicture>& pictures) {
    std::vector<std::vector<std::uint8_t>> entries(1);
    for (const GroupPicture& g : pictures) {
        const KitPicture& p = g.picture;
        const int rows = stripRows(p.width);
        // A 640 x 480 picture becomes nine strips of 51 rows and one of 21. Each strip adds 12
        // bytes to entry 0 under the same key, so the strip of index record n is entry n + 1; both
        // have to be added together. A picture of no height adds nothing.
        for (int top = 0; top < p.height; top += rows) {
            const int h = std::min(rows, p.height - top);
            picturePut32(entries[0], g.key);
            picturePut32(entries[0], static_cast<std::uint32_t>(p.width));
            picturePut32(entries[0], static_cast<std::uint32_t>(h));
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
    // Entries are added in the order groupEntries gives them, since the index refers to strips by
    // position.
    for (auto& entry : groupEntries(pictures)) writer.addEntry(std::move(entry));
    return writer.writeFile(path);
}

bool readSizeTable(const std::string& path, std::vector<SizeRow>& rows, std::string& error) {
    DataTable table;
    if (!table.read(path, error) ||
        !table.expectColumns({"first", "last", "width", "height", "label", "name"}, error)) {
        return false;
    }
    // rows is emptied once the columns have been accepted. After a fault in a later row it still
    // holds the rows before it, so a caller should go by the return value.
    rows.clear();
    for (std::size_t i = 0; i < table.rowCount(); ++i) {
        TableRow cells = table.row(i, error);
        SizeRow row;
        row.first = static_cast<int>(cells.number("first", 0, kLastPictureKey));
        // first is the lower bound for last, so a range cannot run backwards; a single picture has
        // the same number in both.
        row.last = static_cast<int>(cells.number("last", static_cast<std::uint32_t>(row.first), kLastPictureKey));
        // "*" for both sides: pictures the kit draws at sizes of their own.
        if (cells.text("width") != "*" || cells.text("height") != "*") {
            row.width = static_cast<int>(cells.number("width", 1, 800));
            row.height = static_cast<int>(cells.number("height", 1, 512));
        }
        row.label = cells.text("label");
        if (!isIdNameCell(cells.text("name"))) cells.fail("name", "'" + cells.text("name") + "' is not a picture name");
        for (const SizeRow& other : rows) {
            // Two ranges overlap when each starts no later than the other ends: 10-20 and 20-30
            // share 20 and are refused. Testing ok() here limits the row to one overlap message.
            if (cells.ok() && row.first <= other.last && other.first <= row.last) {
                cells.failRow("pictures " + std::to_string(row.first) + "-" + std::to_string(row.last) +
                              " overlap an earlier row");
            }
        }
        if (!cells.ok()) return false;
        rows.push_back(row);
    }
    return true;
}

bool checkCovers(const std::vector<SizeRow>& rows, int first, int last, std::string& error) {
    // The first loop finds gaps, the second rows that reach past either end. Both are needed for
    // an exact cover.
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

// The pointer leads into rows and holds as long as that vector is not changed.
const SizeRow* sizeRowOf(const std::vector<SizeRow>& rows, int id) {
    for (const SizeRow& row : rows) {
        if (id >= row.first && id <= row.last) return &row;
    }
    return nullptr;
}

}  // namespace kit
