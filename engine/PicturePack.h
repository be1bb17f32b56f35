// Picture packs: uncompressed files of numbered 16-bit pictures. Little-endian: a 32-bit
// picture count N, N index records {data offset, byte size, width, height} of four 32-bit
// values, then the pixel data; picture i starts at 4 + 16 * N + its data offset and holds
// width * height RGB555 values, rows top first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/DataFile.h"
#include "engine/NumberedId.h"

namespace qv {

constexpr std::uint32_t kPictureIndexRecordSize = 16;

struct PictureIndexRecord {
    std::uint32_t dataOffset = 0;
    std::uint32_t byteSize = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

class PicturePackFile {
public:
    PicturePackFile() = default;
    ~PicturePackFile() { closePicturePack(); }
    PicturePackFile(const PicturePackFile&) = delete;
    PicturePackFile& operator=(const PicturePackFile&) = delete;

    // Opens the pack for reading and reads its index. False when the file cannot be opened.
    // A damaged pack still opens: only the index records that lie inside the file count,
    // and a record whose byte size is not width * height * 2 or whose pixels reach past the
    // end of the file reads as an empty picture.
    bool openPicturePack(const std::string& name);
    // The same over bytes held by the caller (tests and fuzzing); they must outlive the pack.
    bool openPicturePackMemory(std::span<const std::uint8_t> bytes);
    void closePicturePack();

    std::uint32_t pictureCount() const { return static_cast<std::uint32_t>(index_.size()); }
    // Whether the open pack is whole: it holds the pictures its count promises, and each of
    // them has a width and a height, pixels of its own size and all of them inside the file.
    // The reads bear a damaged pack; the game refuses one where it opens its packs.
    bool isPackWhole() const { return whole_; }
    // Reads picture i into buffer and returns the bytes read; 0 when i is not a picture or
    // the picture is larger than capacity (the buffer is then untouched).
    std::uint32_t readPicturePixels(std::uint32_t i, void* buffer, std::size_t capacity);
    // The byte size of picture i with its width and height; 0, 0 and 0 when i is not one.
    std::uint32_t picturePackSize(std::uint32_t i, std::int32_t& width, std::int32_t& height) const;
    const PictureIndexRecord* indexRecord(std::uint32_t i) const {
        return i < index_.size() ? &index_[i] : nullptr;
    }

private:
    bool readIndex();

    DataFile file_;
    std::vector<PictureIndexRecord> index_;
    std::int64_t dataStart_ = 0;
    bool whole_ = false;
};

}  // namespace qv
