#include "engine/PicturePack.h"

#include <algorithm>

namespace qv {

namespace {

std::uint32_t packLittleEndian32(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16) |
           (static_cast<std::uint32_t>(bytes[3]) << 24);
}

// Far above any picture of the game; keeps sizes inside signed 32-bit arithmetic.
constexpr std::uint32_t kMaxPictureSide = 32767;

}  // namespace

bool PicturePackFile::openPicturePack(const std::string& name) {
    closePicturePack();
    if (!file_.openFileForRead(name)) return false;
    return readIndex();
}

bool PicturePackFile::openPicturePackMemory(std::span<const std::uint8_t> bytes) {
    closePicturePack();
    if (!file_.openMemory(bytes)) return false;
    return readIndex();
}

void PicturePackFile::closePicturePack() {
    file_.closeDataFile();
    index_.clear();
    index_.shrink_to_fit();
    dataStart_ = 0;
    whole_ = false;
}

bool PicturePackFile::readIndex() {
    const std::int64_t fileSize = file_.dataFileSize();
    std::uint8_t countBytes[4];
    if (fileSize < 4 || file_.readDataFileFrom(0, countBytes, 4) != 4) return true;  // no pictures
    // A count that promises more records than the file holds is cut to those that are there.
    const std::int64_t fits = (fileSize - 4) / kPictureIndexRecordSize;
    const std::int64_t count = std::min<std::int64_t>(packLittleEndian32(countBytes), fits);
    dataStart_ = 4 + count * kPictureIndexRecordSize;
    bool whole = count == packLittleEndian32(countBytes);

    std::vector<std::uint8_t> raw(static_cast<std::size_t>(count) * kPictureIndexRecordSize);
    if (count > 0 && file_.readDataFileFrom(4, raw.data(), static_cast<std::uint32_t>(raw.size())) != raw.size()) {
        return true;
    }
    index_.resize(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < index_.size(); ++i) {
        const std::uint8_t* r = raw.data() + i * kPictureIndexRecordSize;
        PictureIndexRecord record{packLittleEndian32(r), packLittleEndian32(r + 4), packLittleEndian32(r + 8),
                                  packLittleEndian32(r + 12)};
        const std::uint64_t pixelBytes =
            std::uint64_t{record.width} * std::uint64_t{record.height} * 2;
        const std::uint64_t end =
            static_cast<std::uint64_t>(dataStart_) + record.dataOffset + record.byteSize;
        // One size for a picture: a record whose sizes disagree, or whose pixels are not all
        // in the file, is an empty picture.
        if (pixelBytes != record.byteSize || end > static_cast<std::uint64_t>(fileSize) ||
            record.width > kMaxPictureSide || record.height > kMaxPictureSide) {
            record = {};
        }
        if (record.byteSize == 0) whole = false;
        index_[i] = record;
    }
    whole_ = whole;
    return true;
}

std::uint32_t PicturePackFile::readPicturePixels(std::uint32_t i, void* buffer,
                                                 std::size_t capacity) {
    const PictureIndexRecord* record = indexRecord(i);
    if (record == nullptr || buffer == nullptr || record->byteSize > capacity) return 0;
    if (record->byteSize == 0) return 0;
    // Each read names where its bytes lie: no seek before it.
    return file_.readDataFileFrom(dataStart_ + record->dataOffset, buffer, record->byteSize);
}

std::uint32_t PicturePackFile::picturePackSize(std::uint32_t i, std::int32_t& width,
                                               std::int32_t& height) const {
    const PictureIndexRecord* record = indexRecord(i);
    if (record == nullptr) {
        width = 0;
        height = 0;
        return 0;
    }
    width = static_cast<std::int32_t>(record->width);
    height = static_cast<std::int32_t>(record->height);
    return record->byteSize;
}

}  // namespace qv
