/*
 * Loads the race name file into two global blocks, one of offset pairs and one of texts, and
 * answers names as pointers into the text block. A lookup goes from race id to name id, then to an
 * offset, then to the text. Before a load, lookups give an empty string. A reload writes over the
 * texts or frees their block, so a name pointer must not be kept across it.
 */
#include "programme/world/RaceNames.h"

#include <cstring>
#include <vector>

#include "engine/BitFields.h"
#include "engine/DataFile.h"
#include "engine/GlobalBlocks.h"
#include "engine/TextCanvas.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceKey.h"

namespace qv {

namespace {

// Two 16-bit offsets per name id, short then long: 1462 * 4 = 5848 bytes, which with the size word
// make the 5852-byte header.
constexpr std::uint32_t kOffsetPairsSize = kRaceNameIdCount * 4;

const char* nameAtOffset(std::uint32_t offset) {
    // The block ends with its own zero byte: an offset at or past the texts reads that one.
    if (!raceNameTextBlock.isAllocated() || raceNameTextBlock.size() == 0) return "";
    const std::uint32_t last = raceNameTextBlock.size() - 1;
    return reinterpret_cast<const char*>(raceNameTextBlock.data() + (offset < last ? offset : last));
}

const char* nameOf(std::uint32_t raceNameId, std::uint32_t which) {
    const std::uint32_t id = isValidRaceNameId(raceNameId) ? raceNameId : 0;
    if (!RaceNameOffs.isAllocated() || RaceNameOffs.size() < kOffsetPairsSize) return "";
    // The long name (which = 1) of id 10 has its offset at byte 42.
    return nameAtOffset(loadLittle<std::uint16_t>(RaceNameOffs.data() + id * 4 + which * 2));
}

}  // namespace

TableLoad loadRaceNames() {
    DataFile file;
    if (!file.openFileForRead(kRaceNameFileName)) return TableLoad::Missing;
    return loadRaceNamesFrom(file);
}

TableLoad loadRaceNamesFrom(DataFile& file) {
    std::vector<std::uint8_t> bytes;
    const TableLoad read = readWholeRaceFile(file, bytes);
    if (read != TableLoad::Loaded) return read;
    if (bytes.size() < kRaceNameHeaderSize) return TableLoad::Refused;
    const std::uint32_t total = loadLittle<std::uint32_t>(bytes.data());
    // With the header check above, this keeps the subtraction below from wrapping. Both come
    // before the blocks are touched, so a file refused here leaves the loaded names in place.
    if (total != bytes.size()) return TableLoad::Refused;
    const std::uint32_t textLength = total - kRaceNameHeaderSize;

    // A block of the right size is reused; another size is freed first, so that the allocation
    // below runs.
    if (raceNameTextBlock.isAllocated() && raceNameTextBlock.size() != textLength + 1) {
        raceNameTextBlock.free();
    }
    if (!raceNameTextBlock.isAllocated() && raceNameTextBlock.allocate(textLength + 1) != 1) {
        return TableLoad::Refused;
    }
    if (!RaceNameOffs.isAllocated() && RaceNameOffs.allocate(kRaceNameOffsSize) != 1) {
        return TableLoad::Refused;
    }
    std::memcpy(RaceNameOffs.data(), bytes.data() + 4, kOffsetPairsSize);
    std::memcpy(raceNameTextBlock.data(), bytes.data() + kRaceNameHeaderSize, textLength);
    raceNameTextBlock.data()[textLength] = 0;
    return TableLoad::Loaded;
}

const char* raceShortName(std::uint32_t raceNameId) { return nameOf(raceNameId, 0); }
const char* raceLongName(std::uint32_t raceNameId) { return nameOf(raceNameId, 1); }

const char* raceShortNameOf(RaceId raceId) { return raceShortName(raceNameId(raceId)); }
const char* raceName(RaceId raceId) { return raceLongName(raceNameId(raceId)); }

const char* raceLongNameInColumn(std::uint32_t raceNameId, int bytes) {
    const char* name = raceLongName(raceNameId);
    // The short name is returned without being measured.
    return fittedTextCells(name, bytes) <= bytes ? name : raceShortName(raceNameId);
}
const char* raceNameInColumn(RaceId raceId, int bytes) { return raceLongNameInColumn(raceNameId(raceId), bytes); }

}  // namespace qv
