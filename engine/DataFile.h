// The game's file handle: opens by mode, creates or truncates, reads whole buffers while
// keeping the window alive, seeks and tells its size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/Files.h"

namespace qv {

class DataFile {
public:
    DataFile() = default;
    ~DataFile() = default;
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;

    // name is spelled as the game spells it, relative to the program folder (or under
    // SAVEDATA). Mode 0 write, 1 read, 2 read and write, anything else no access; the file
    // must exist. False when already open or when the open fails.
    bool openDataFile(const std::string& name, int mode);
    bool openFileForRead(const std::string& name) { return openDataFile(name, 1); }
    // Creates the file for reading and writing, or truncates it when it exists.
    bool createDataFile(const std::string& name);

    // Reads up to n bytes; the window's waiting messages are dispatched before and after (on
    // the headless back end none, and its clock stays: pumpAllMessagesWhileReading; on a worker
    // thread none either, the queue being the application's thread's).
    std::uint32_t readDataFile(void* buffer, std::uint32_t n);
    std::uint32_t writeDataFile(const void* buffer, std::uint32_t n);
    std::uint32_t readDataFileAt(std::int64_t offset, void* buffer, std::uint32_t n);
    // Reads up to n bytes from offset in one call to the system, the position left where it
    // was (messages dispatched as readDataFile does).
    std::uint32_t readDataFileFrom(std::int64_t offset, void* buffer, std::uint32_t n);
    // origin 1 from the current position, 2 from the end, anything else from the start;
    // returns the new position, -1 when closed or when the seek fails.
    std::int64_t seekDataFile(std::int64_t distance, int origin);
    std::int64_t dataFileSize();
    void closeDataFile();
    bool isDataFileOpen() const { return file_.isOpen() || memoryOpen_; }
    // The stamp of a file opened by name (plat::FileStamp); false for bytes in memory or a closed file.
    bool dataFileStamp(plat::FileStamp& stamp) const {
        if (memoryOpen_ || !file_.isOpen() || file_.stampWhenOpened().size < 0) return false;
        stamp = file_.stampWhenOpened();
        return true;
    }

    // Opens a read-only view of bytes owned by the caller, as if they were a file, so that
    // tests and fuzzing drive the readers without the disk. The bytes must outlive the
    // open file.
    bool openMemory(std::span<const std::uint8_t> bytes);

private:
    plat::File file_;
    bool readOnly_ = false;  // opened by name only to read
    bool memoryOpen_ = false;
    std::span<const std::uint8_t> memory_;
    std::size_t memoryPosition_ = 0;
};

}  // namespace qv
