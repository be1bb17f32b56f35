// The one shape every table of the racing world follows.
//
// A table of N records lives in a MemoryBlock of (N + 1) * record size bytes; record N is the
// spare record. Lookups of an invalid index land on the spare, so a stray read gives its
// content and a stray write harms no real record. Callers never get an error: getters of an
// invalid index answer with a fixed value, setters refuse silently.
//
// A table is declared once, then every field accessor is one line over a Column:
//
//     using SireTable = RecordTable<SireMem, kSireCount, 28>;
//     using FeeUnits  = Column<SireTable, Field32<22, 0x3F80>, 1, 0, 127, 1>;  // fixed 1, 0..127, floor 1
//     using Wins      = Column<SireTable, Field8<27>, 0>;                        // fixed 0, 0..255
//
//     inline std::uint32_t sireFeeUnits(std::uint32_t id) { return FeeUnits::get(id); }
//     inline void setSireFeeUnits(std::uint32_t id, std::uint32_t units) { FeeUnits::set(id, units); }
//     inline std::uint32_t raiseSireFeeUnits(std::uint32_t id, std::uint32_t n) { return FeeUnits::add(id, n); }
//     inline std::uint32_t sireWins(std::uint32_t id) { return Wins::get(id); }
//
// Column operations (all take the index as a 32-bit value; only its low 16 bits count):
//   get(i)          field for a valid index, else Fixed
//   read(i)         field through the record lookup (spare content for an invalid index)
//   set(i, v)       stores when i is valid and Lo <= v <= Hi, else does nothing
//   setFlag(i, v)   stores 1 for any non-zero v, 0 for 0 (one-bit flags that accept anything)
//   store(i, v)     stores when i is valid and v fits the field's bits (setters without a range)
//   add(i, n)       addCapped(get, n, Hi) stored through set and returned; invalid i: Fixed
//   subtract(i, n)  subtractFloored(get, n, Floor) stored through set and returned; invalid i:
//                   Fixed. Floor defaults to Lo (a counter that may be set to 0 but never
//                   subtracted below 1 gives Floor 1).
//
// Hi defaults to the largest value the field's bits hold, so no setter can spill into the
// neighbouring fields of the word.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/BitFields.h"
#include "engine/DataFile.h"
#include "engine/FatalError.h"
#include "engine/IntMath.h"
#include "engine/MemoryBlock.h"

namespace qv {

// Ids and indices are unsigned 16-bit values; every test looks at the low 16 bits only.
constexpr std::uint32_t idBits(std::uint32_t value) { return value & 0xFFFFu; }

// The text every name getter gives for an invalid id.
inline const char* emptyText() { return ""; }

namespace record_detail {
// Stands in for a block that is not allocated (only before start-up or in a test that did not
// set the table up): reads give zeros, writes land here, nothing outside memory is touched.
template <std::uint32_t RecordSize>
inline std::uint8_t* unallocatedRecord() {
    static std::array<std::uint8_t, RecordSize> scratch{};
    return scratch.data();
}
}  // namespace record_detail

template <MemoryBlock& Block, std::uint32_t Count, std::uint32_t RecordSize>
struct RecordTable {
    static_assert(Count > 0 && Count < 0x10000u, "indices are 16-bit");

    static constexpr std::uint32_t count = Count;        // also the none value, as a rule
    static constexpr std::uint32_t recordSize = RecordSize;
    static constexpr std::uint32_t spareIndex = Count;
    static constexpr std::uint32_t blockSize = (Count + 1) * RecordSize;

    static MemoryBlock& block() { return Block; }

    static constexpr bool isValid(std::uint32_t index) { return idBits(index) < Count; }

    // The record of a valid index, the spare record otherwise.
    static std::uint8_t* record(std::uint32_t index) {
        std::uint8_t* base = Block.data();
        if (base == nullptr || Block.size() < blockSize) {
            return record_detail::unallocatedRecord<RecordSize>();
        }
        return base + static_cast<std::size_t>(isValid(index) ? idBits(index) : Count) * RecordSize;
    }

    // The block with the right size, zeroed; for start-up and tests.
    static bool allocate() {
        if (Block.isAllocated()) {
            if (Block.size() != blockSize) return false;
            std::memset(Block.data(), 0, blockSize);
            return true;
        }
        return Block.allocate(blockSize) == 1;
    }
};

// Largest value a field's bits hold (the mask shifted down).
template <class F>
inline constexpr std::uint32_t fieldMax = bits_detail::extract<typename F::WordType>(
    F::mask, F::mask);

template <class Table, class F, std::uint32_t Fixed = 0, std::uint32_t Lo = 0,
          std::uint32_t Hi = fieldMax<F>, std::uint32_t Floor = Lo>
struct Column {
    static_assert(Hi <= fieldMax<F>, "the range must fit the field's bits");
    static_assert(Lo <= Hi && Lo <= Floor && Floor <= Hi);

    using Word = typename F::WordType;
    using Field = F;
    static constexpr std::uint32_t fixed = Fixed;
    static constexpr std::uint32_t low = Lo;
    static constexpr std::uint32_t high = Hi;
    // The largest value get answers (getWord16 reads a column of 16 bits as its word).
    static constexpr std::uint32_t largest() { return Fixed > fieldMax<F> ? Fixed : fieldMax<F>; }

    static std::uint32_t get(std::uint32_t index) {
        return Table::isValid(index) ? F::get(Table::record(index)) : Fixed;
    }
    static std::uint32_t read(std::uint32_t index) { return F::get(Table::record(index)); }
    // The same in a record already found (a walk of the table finds each record once).
    static std::uint32_t getIn(const std::uint8_t* record) { return F::get(record); }

    static void set(std::uint32_t index, std::uint32_t value) {
        if (Table::isValid(index)) setIn(Table::record(index), value);
    }
    static void setIn(std::uint8_t* record, std::uint32_t value) {
        if (value >= Lo && value <= Hi) F::set(record, static_cast<Word>(value));
    }
    static void setFlag(std::uint32_t index, std::uint32_t value) {
        if (Table::isValid(index)) F::set(Table::record(index), static_cast<Word>(value != 0));
    }
    static void store(std::uint32_t index, std::uint32_t value) {
        if (Table::isValid(index) && value <= fieldMax<F>) {
            F::set(Table::record(index), static_cast<Word>(value));
        }
    }

    static std::uint32_t add(std::uint32_t index, std::uint32_t n) {
        if (!Table::isValid(index)) return Fixed;
        std::uint32_t value = addCapped(get(index), n, Hi);
        if (value < Lo) value = Lo;
        set(index, value);
        return value;
    }
    static std::uint32_t subtract(std::uint32_t index, std::uint32_t n) {
        if (!Table::isValid(index)) return Fixed;
        std::uint32_t value = subtractFloored(get(index), n, Floor);
        if (value > Hi) value = Hi;
        set(index, value);
        return value;
    }
};

// A column whose every answer fits 16 bits (a race key's field): getWord16 reads it as the word
// it is stored in, so that nothing is cut.
template <class C>
concept WordColumn = C::largest()
<= 0xFFFFu;
template <WordColumn C>
std::uint16_t getWord16(std::uint32_t index) {
    return static_cast<std::uint16_t>(C::get(index));
}

// A ring of static text buffers owned by one name getter: the texts of the last Count calls
// stay valid together. Each getter has its own ring (a static member of its own instance).
template <std::size_t Count, std::size_t Size>
class TextRing {
public:
    // The next buffer, cleared to an empty text.
    char* next() {
        char* buffer = buffers_[index_].data();
        index_ = (index_ + 1) % Count;
        buffer[0] = '\0';
        return buffer;
    }
    static constexpr std::size_t capacity = Size;

private:
    std::array<std::array<char, Size>, Count> buffers_{};
    std::size_t index_ = 0;
};

// Master files are the table's block byte for byte, spare record included. A file of any other
// size is refused whole (false, block untouched) so the caller can end with the fatal file
// message instead of running on stale data.
template <class Table>
inline bool fillTableFromImage(const std::uint8_t* bytes, std::size_t size) {
    MemoryBlock& block = Table::block();
    if (size != Table::blockSize || !block.isAllocated() || block.size() != Table::blockSize) {
        return false;
    }
    std::memcpy(block.data(), bytes, size);
    return true;
}

// What a table's records must hold for the game to use them, beyond the file's size (the
// names they give, the values other tables index with); null for none. Given the image that
// would become the block, spare record included.
using TableImageCheck = bool (*)(const std::uint8_t* image);

template <class Table>
inline bool loadTableFrom(DataFile& file, TableImageCheck check = nullptr) {
    std::int64_t size = file.dataFileSize();
    if (size != static_cast<std::int64_t>(Table::blockSize)) return false;
    std::vector<std::uint8_t> bytes(Table::blockSize);
    if (file.readDataFile(bytes.data(), Table::blockSize) != Table::blockSize) return false;
    if (check != nullptr && !check(bytes.data())) return false;
    return fillTableFromImage<Table>(bytes.data(), bytes.size());
}

// Reads the named master file (found in the program folder) into the table's block; false when
// it cannot be opened, has the wrong size or fails the check (the block is then untouched).
template <class Table>
inline bool loadTableFile(const char* name, TableImageCheck check = nullptr) {
    DataFile file;
    if (!file.openFileForRead(name)) return false;
    bool ok = loadTableFrom<Table>(file, check);
    file.closeDataFile();
    return ok;
}

enum class MasterFileResult { Loaded, Missing, Refused };

// What was wrong with a refused file of a table of size bytes: its size, or else its content.
inline FileFault refusedFileFault(const char* name, std::uint32_t size) {
    DataFile file;
    if (!file.openFileForRead(name)) return FileFault::Missing;
    return file.dataFileSize() != static_cast<std::int64_t>(size) ? FileFault::WrongSize : FileFault::Damaged;
}

template <class Table>
inline MasterFileResult readMasterFile(const char* name, TableImageCheck check = nullptr) {
    DataFile file;
    if (!file.openFileForRead(name)) return MasterFileResult::Missing;
    bool ok = loadTableFrom<Table>(file, check);
    file.closeDataFile();
    return ok ? MasterFileResult::Loaded : MasterFileResult::Refused;
}

// A new game's read of a master file: a missing file leaves the block as it is; a file of any
// other size than the block, or whose records fail the table's check, is damaged and ends the
// game with the fatal file message.
template <class Table>
inline bool loadMasterFile(const char* name, TableImageCheck check = nullptr) {
    MasterFileResult result = readMasterFile<Table>(name, check);
    if (result == MasterFileResult::Refused) fatalFileError(name, refusedFileFault(name, Table::blockSize));
    return result == MasterFileResult::Loaded;
}

// Whether each column's field holds a value of the column's range (the values its setter keeps)
// in a record of a file: a master file's check looks at the fields whose ranges the layout gives.
template <class... Columns>
inline bool areFieldsInRange(const std::uint8_t* record) {
    return ((Columns::getIn(record) >= Columns::low && Columns::getIn(record) <= Columns::high) && ...);
}

// The table's block as it stands, for saving and for comparing with a master file.
template <class Table>
inline std::vector<std::uint8_t> tableImage() {
    MemoryBlock& block = Table::block();
    if (!block.isAllocated()) return {};
    return std::vector<std::uint8_t>(block.data(), block.data() + block.size());
}

}  // namespace qv
