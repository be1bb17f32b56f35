#include "programme/world/RaceTableFile.h"

#include <array>
#include <cstdlib>
#include <cstring>

#include "engine/DataFile.h"

namespace qv {

TableLoad readWholeRaceFile(const char* name, std::vector<std::uint8_t>& bytes) {
    DataFile file;
    if (!file.openFileForRead(name)) return TableLoad::Missing;
    return readWholeRaceFile(file, bytes);
}

TableLoad readWholeRaceFile(DataFile& file, std::vector<std::uint8_t>& bytes) {
    const std::int64_t size = file.dataFileSize();
    // No race file comes near 16 MB; a larger size is a damaged file, not something to buffer.
    if (size < 0 || size > 16 * 1024 * 1024) return TableLoad::Refused;
    bytes.assign(static_cast<std::size_t>(size), 0);
    const auto wanted = static_cast<std::uint32_t>(size);
    const bool whole = file.readDataFile(bytes.data(), wanted) == wanted;
    file.closeDataFile();
    return whole ? TableLoad::Loaded : TableLoad::Refused;
}

TableLoad loadRaceTableFile(const char* name, MemoryBlock& block, std::uint32_t size,
                            bool (*check)(const std::uint8_t* bytes)) {
    DataFile file;
    if (!file.openFileForRead(name)) return TableLoad::Missing;
    // Read into bytes of the block's own kind, fresh and not cleared first, which then take the
    // block's place: the table (megabytes for the result history) is neither cleared, nor
    // copied, nor read into a buffer of its own on the way, and a refused file still leaves the
    // block as it was.
    const bool sized = file.dataFileSize() == static_cast<std::int64_t>(size);
    auto* staged = sized ? static_cast<std::uint8_t*>(std::malloc(size)) : nullptr;
    const bool whole = staged != nullptr && file.readDataFile(staged, size) == size;
    file.closeDataFile();
    TableLoad result = TableLoad::Refused;
    if (whole && (check == nullptr || check(staged)) && (block.isAllocated() || block.allocate(size) == 1) &&
        block.exchangeBytes(staged, size)) {
        result = TableLoad::Loaded;
    }
    std::free(staged);
    return result;
}

TableLoad loadRaceTableFrom(DataFile& file, MemoryBlock& block, std::uint32_t size,
                            bool (*check)(const std::uint8_t* bytes)) {
    std::vector<std::uint8_t> bytes;
    const TableLoad read = readWholeRaceFile(file, bytes);
    if (read != TableLoad::Loaded) return read;
    return loadRaceTableBytes(bytes, block, size, check);
}

TableLoad loadRaceTableBytes(const std::vector<std::uint8_t>& bytes, MemoryBlock& block, std::uint32_t size,
                             bool (*check)(const std::uint8_t* bytes)) {
    if (bytes.size() != size) return TableLoad::Refused;
    if (check != nullptr && !check(bytes.data())) return TableLoad::Refused;
    if (!block.isAllocated() && block.allocate(size) != 1) return TableLoad::Refused;
    if (block.size() != size) return TableLoad::Refused;
    std::memcpy(block.data(), bytes.data(), size);
    return TableLoad::Loaded;
}

namespace {
// Large enough for the longest record of the race tables (a result record).
std::array<std::uint8_t, 256> unallocatedScratch{};
}  // namespace

std::uint8_t* blockRecordOrFirstForWrite(MemoryBlock& block, std::uint32_t index,
                                         std::uint32_t count, std::uint32_t recordSize) {
    if (!block.isAllocated() || block.size() < count * recordSize) {
        unallocatedScratch.fill(0);
        return unallocatedScratch.data();
    }
    return block.data() + static_cast<std::size_t>(index < count ? index : 0) * recordSize;
}

const std::uint8_t* blockRecordOrFirst(const MemoryBlock& block, std::uint32_t index,
                                       std::uint32_t count, std::uint32_t recordSize) {
    return blockRecordOrFirstForWrite(const_cast<MemoryBlock&>(block), index, count, recordSize);
}

}  // namespace qv
