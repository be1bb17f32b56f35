// The picture files of the game in the forms its readers take: picture packs (a count, an
// index of {data offset, byte size, width, height}, the pixels) and window-group files
// (packed archives of an index {key, width, height} and one entry per strip), and the size
// tables of data/pictures that say which picture each id or key is.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/kit/PictureArt.h"

namespace kit {

// The bytes a PackMem strip may hold: a strip has at most 32,768 pixels.
inline constexpr int kStripPixels = 32'768;

std::vector<std::uint8_t> buildPicturePack(const std::vector<KitPicture>& pictures);
bool writePicturePack(const std::string& path, const std::vector<KitPicture>& pictures);

struct GroupPicture {
    std::uint32_t key = 0;
    KitPicture picture;
};

// Rows per strip for a picture of this width.
int stripRows(int width);
// The archive's entries: the index, then each picture cut into strips that fit PackMem.
std::vector<std::vector<std::uint8_t>> groupEntries(const std::vector<GroupPicture>& pictures);
bool writeGroupFile(const std::string& path, const std::vector<GroupPicture>& pictures);

// One row of a size table: the ids first..last are pictures of width x height, or (both 0,
// written "* *") pictures the kit draws at sizes of their own.
struct SizeRow {
    int first = 0;
    int last = 0;
    int width = 0;
    int height = 0;
    std::string label;
};

// The highest picture id or window-group key a size table may name.
inline constexpr std::uint32_t kLastPictureKey = 65'535;

// Reads data/pictures/<name>; false with a message naming the line on any fault. The rows
// must not overlap; checkCovers says whether they cover first..last exactly.
bool readSizeTable(const std::string& path, std::vector<SizeRow>& rows, std::string& error);
bool checkCovers(const std::vector<SizeRow>& rows, int first, int last, std::string& error);
// The row that holds id, or null.
const SizeRow* sizeRowOf(const std::vector<SizeRow>& rows, int id);

}  // namespace kit
