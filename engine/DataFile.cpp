/*
 * Lets callers read a disk file or a span of bytes in memory through the same calls. One of
 * openDataFile, createDataFile and openMemory has to succeed first, and each refuses while
 * something is open; from then on memoryOpen_ decides whether a call works on the span or on
 * file_. closeDataFile resets both sides, so the object can be opened again.
 */
#include "engine/DataFile.h"

#include <algorithm>
#include <cstring>

#include "engine/Application.h"

namespace qv {

bool DataFile::openDataFile(const std::string& name, int mode) {
    if (isDataFileOpen()) return false;
    plat::FileAccess access = plat::FileAccess::None;
    switch (mode) {
    case 0: access = plat::FileAccess::Write; break;
    case 1: access = plat::FileAccess::Read; break;
    case 2: access = plat::FileAccess::ReadWrite; break;
    default: break;
    }
    const bool opened = file_.openGameFile(name, access);
    // Remembered for dataFileSize, which may then use the size noted at opening.
    readOnly_ = opened && access == plat::FileAccess::Read;
    return opened;
}

bool DataFile::createDataFile(const std::string& name) {
    if (isDataFileOpen()) return false;
    std::string path = plat::resolveGamePath(name, true);
    if (path.empty()) return false;
    return file_.create(path);
}

bool DataFile::openMemory(std::span<const std::uint8_t> bytes) {
    if (isDataFileOpen()) return false;
    memory_ = bytes;
    memoryPosition_ = 0;
    memoryOpen_ = true;
    return true;
}

std::uint32_t DataFile::readDataFile(void* buffer, std::uint32_t n) {
    if (!isDataFileOpen()) return 0;
    pumpAllMessagesWhileReading();
    std::uint32_t got = 0;
    if (memoryOpen_) {
        // A seek may have left the position past the end, so it is compared before the
        // subtraction, which would otherwise wrap. With 100 bytes and the position at 90, a
        // request for 20 copies 10, and the next one returns 0.
        if (buffer != nullptr && memoryPosition_ < memory_.size()) {
            std::size_t count = std::min<std::size_t>(n, memory_.size() - memoryPosition_);
            std::memcpy(buffer, memory_.data() + memoryPosition_, count);
            memoryPosition_ += count;
            got = static_cast<std::uint32_t>(count);
        }
    } else {
        got = file_.read(buffer, n);
    }
    pumpAllMessagesWhileReading();
    return got;
}

std::uint32_t DataFile::writeDataFile(const void* buffer, std::uint32_t n) {
    if (memoryOpen_) return 0;
    return file_.write(buffer, n);
}

std::uint32_t DataFile::readDataFileAt(std::int64_t offset, void* buffer, std::uint32_t n) {
    if (!isDataFileOpen()) return 0;
    // Unlike readDataFileFrom, this moves the position, which ends after the bytes read.
    if (seekDataFile(offset, 0) < 0) return 0;
    return readDataFile(buffer, n);
}

std::uint32_t DataFile::readDataFileFrom(std::int64_t offset, void* buffer, std::uint32_t n) {
    if (!isDataFileOpen()) return 0;
    pumpAllMessagesWhileReading();
    std::uint32_t got = 0;
    if (memoryOpen_) {
        // The sign is tested before the cast, since a negative offset would become a huge unsigned
        // one.
        if (buffer != nullptr && offset >= 0 && static_cast<std::uint64_t>(offset) < memory_.size()) {
            const auto at = static_cast<std::size_t>(offset);
            const std::size_t count = std::min<std::size_t>(n, memory_.size() - at);
            std::memcpy(buffer, memory_.data() + at, count);
            got = static_cast<std::uint32_t>(count);
        }
    } else {
        got = file_.readAt(offset, buffer, n);
    }
    pumpAllMessagesWhileReading();
    return got;
}

std::int64_t DataFile::seekDataFile(std::int64_t distance, int origin) {
    if (!memoryOpen_) return file_.seek(distance, origin);
    // The range test below avoids adding first, so the sum cannot overflow. With 100 bytes and
    // origin 2, a distance of -30 gives 70, while -101 returns -1 and leaves the position alone.
    std::int64_t base = 0;
    if (origin == 1) base = static_cast<std::int64_t>(memoryPosition_);
    if (origin == 2) base = static_cast<std::int64_t>(memory_.size());
    // Like lseek: a position past the end is allowed, one before the start is not.
    if (distance < 0 ? distance < -base : distance > INT64_MAX - base) return -1;
    memoryPosition_ = static_cast<std::size_t>(base + distance);
    return base + distance;
}

std::int64_t DataFile::dataFileSize() {
    if (memoryOpen_) return static_cast<std::int64_t>(memory_.size());
    if (!file_.isOpen()) return 0;
    // A file opened only to read has the size it had then: the game changes its files only by
    // putting new ones in their places, which leaves a reader the file it opened.
    std::int64_t size = readOnly_ && file_.sizeWhenOpened() >= 0 ? file_.sizeWhenOpened() : file_.size();
    return size < 0 ? 0 : size;
}

void DataFile::closeDataFile() {
    file_.close();
    // createDataFile does not set this flag, so a value left over from an earlier read would make
    // dataFileSize trust the size at opening for a file that is being written.
    readOnly_ = false;
    memoryOpen_ = false;
    memory_ = {};
    memoryPosition_ = 0;
}

}  // namespace qv
