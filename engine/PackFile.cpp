#include "engine/PackFile.h"

#include <algorithm>
#include <cstring>

namespace qv {

std::uint8_t packInputBuffer[kPackInputBufferSize];

namespace {

// A code has at most 31 leading ones: enough for any distance or length that fits in 32
// bits; a longer run of ones only comes from damaged data.
constexpr int kMaxCodeOnes = 31;

}  // namespace

std::uint32_t bigEndian32(const std::uint8_t* bytes) {
    return (static_cast<std::uint32_t>(bytes[0]) << 24) |
           (static_cast<std::uint32_t>(bytes[1]) << 16) |
           (static_cast<std::uint32_t>(bytes[2]) << 8) | static_cast<std::uint32_t>(bytes[3]);
}

bool PackFile::openPackFile(const std::string& name) {
    if (!openFileForRead(name)) return false;
    return readHeader();
}

bool PackFile::openPackMemory(std::span<const std::uint8_t> bytes) {
    if (!openMemory(bytes)) return false;
    return readHeader();
}

void PackFile::closePackFile() {
    closeDataFile();
    entryCount_ = 0;
    fileSize_ = 0;
    bitByte_ = 0;
    bitsLeft_ = 0;
    inputPosition_ = nullptr;
    inputLeft_ = 0;
}

bool PackFile::readHeader() {
    entryCount_ = 0;
    fileSize_ = dataFileSize();
    if (readDataFileAt(0, header_.data(), kPackHeaderSize) != kPackHeaderSize) return false;

    // The directory ends where the first entry's data begin. A first offset inside the
    // header or a directory longer than the file means damage: only records that lie
    // inside the file count.
    std::uint8_t record[kPackDirectoryEntrySize];
    if (readDataFileAt(kPackHeaderSize, record, kPackDirectoryEntrySize) !=
        kPackDirectoryEntrySize) {
        return true;
    }
    std::uint32_t firstOffset = bigEndian32(record + 8);
    std::int64_t count =
        firstOffset >= kPackHeaderSize ? (firstOffset - kPackHeaderSize) / kPackDirectoryEntrySize
                                       : 0;
    std::int64_t fits = (fileSize_ - kPackHeaderSize) / kPackDirectoryEntrySize;
    entryCount_ = static_cast<std::int32_t>(std::max<std::int64_t>(0, std::min(count, fits)));
    return true;
}

bool PackFile::readDirectoryEntry(int i, PackDirectoryEntry& entry) {
    std::uint8_t record[kPackDirectoryEntrySize];
    std::int64_t offset =
        kPackHeaderSize + static_cast<std::int64_t>(i) * kPackDirectoryEntrySize;
    if (readDataFileAt(offset, record, kPackDirectoryEntrySize) != kPackDirectoryEntrySize) {
        return false;
    }
    entry.storedSize = bigEndian32(record);
    entry.unpackedSize = bigEndian32(record + 4);
    entry.dataOffset = bigEndian32(record + 8);
    return true;
}

std::uint32_t PackFile::packEntrySize(int i) {
    PackDirectoryEntry entry;
    if (!isPackEntry(i) || !readDirectoryEntry(i, entry)) return 0;
    return entry.unpackedSize;
}

std::uint32_t PackFile::readPackEntry(int i, void* buffer, std::size_t capacity) {
    PackDirectoryEntry entry;
    if (!isPackEntry(i) || !readDirectoryEntry(i, entry)) return 0;
    if (entry.unpackedSize > capacity || buffer == nullptr) return 0;
    if (static_cast<std::int64_t>(entry.dataOffset) > fileSize_) return 0;

    bitByte_ = 0;
    bitsLeft_ = 0;
    if (seekDataFile(entry.dataOffset, 0) < 0) return 0;
    if (entry.storedSize == entry.unpackedSize) {
        // A plain entry cut short leaves the rest of the buffer as it was.
        readDataFile(buffer, entry.unpackedSize);
    } else {
        unpackEntry(static_cast<std::uint8_t*>(buffer), entry.unpackedSize);
    }
    return entry.unpackedSize;
}

void PackFile::unpackEntry(std::uint8_t* out, std::uint32_t n) {
    inputLeft_ = 0;
    std::uint32_t written = 0;
    while (written < n) {
        std::int64_t code = readPackCode();
        if (code < 0) break;
        if (code < 256) {
            out[written++] = header_[kPackLiteralTableOffset + static_cast<std::uint32_t>(code)];
            continue;
        }
        std::int64_t lengthCode = readPackCode();
        if (lengthCode < 0 || written == 0) break;
        // Damaged copies are kept inside what has been written: the source at least one
        // byte back and not before the start, the length not past the end.
        std::uint32_t distance = static_cast<std::uint32_t>(
            std::clamp<std::int64_t>(code - 256, 1, static_cast<std::int64_t>(written)));
        std::uint32_t length = static_cast<std::uint32_t>(
            std::min<std::int64_t>(lengthCode + 3, static_cast<std::int64_t>(n - written)));
        // Byte by byte: a source that overlaps the bytes being written repeats them.
        for (std::uint32_t k = 0; k < length; ++k, ++written) {
            out[written] = out[written - distance];
        }
    }
    // Data that end early (or make no sense) leave the rest filled with the header's byte 15.
    if (written < n) std::memset(out + written, header_[kPackFillByteOffset], n - written);
}

std::int64_t PackFile::readPackCode() {
    std::int64_t value = 0;
    int count = 0;
    for (;;) {
        std::int64_t bit = readPackBits(1);
        if (bit < 0) return -1;
        value = 2 * value + bit;
        ++count;
        if (bit == 0) break;
        if (count > kMaxCodeOnes) return -1;
    }
    std::int64_t tail = readPackBits(count);
    if (tail < 0) return -1;
    return value + tail;
}

std::int64_t PackFile::readPackBits(int count) {
    std::int64_t result = 0;
    for (int k = 0; k < count; ++k) {
        if (bitsLeft_ == 0) {
            int next = nextPackByte();
            if (next < 0) return -1;
            bitByte_ = static_cast<std::uint8_t>(next);
            bitsLeft_ = 8;
        }
        int bit = bitByte_ >> 7;
        bitByte_ = static_cast<std::uint8_t>(bitByte_ << 1);
        --bitsLeft_;
        result = 2 * result + bit;
    }
    return result;
}

int PackFile::nextPackByte() {
    if (inputLeft_ == 0) {
        std::uint32_t got = readDataFile(packInputBuffer, kPackInputBufferSize);
        if (got == 0) return -1;
        inputPosition_ = packInputBuffer;
        inputLeft_ = got;
    }
    --inputLeft_;
    return *inputPosition_++;
}

}  // namespace qv
