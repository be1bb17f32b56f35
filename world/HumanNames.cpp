/*
 * Turns name ids into text from a table of six-byte words, and loads that table from disk. The
 * word count and the table pointer are shared state: they must describe the same block, and an
 * entry is read only when the block is large enough for the count. setUpHumanNames sizes the block
 * from the file and installs pointer and count itself, while readHumanNameFile and loadHumanNames
 * refill a block that was sized, with its count set, beforehand. Full and short names are built by
 * appending a second word behind the first in the caller's buffer.
 */
#include "world/HumanNames.h"

#include <cstring>
#include <vector>

#include "engine/BitFields.h"
#include "engine/DataFile.h"
#include "engine/FatalError.h"
#include "engine/GlobalBlocks.h"
#include "engine/ShiftJis.h"
#include "world/PlayerRecord.h"

namespace qv {

namespace {

constexpr std::uint32_t kHumanNamesHeaderBytes = 2;

std::uint32_t nameCount = 0;
MemoryBlock* nameTable = &HumanNameMem;

// The one extra entry is the default word: 100 words need 101 * 6 = 606 bytes.
std::uint32_t tableBytes(std::uint32_t count) { return (count + 1) * kHumanNameEntryBytes; }

// The six bytes of entry i, or null while the table is not there.
const std::uint8_t* humanNameEntry(std::uint32_t i) {
    // A block too small for the current count is treated like a missing one, so a count that was
    // raised without resizing cannot lead to a read past the end.
    if (nameTable == nullptr || !nameTable->isAllocated() ||
        nameTable->size() < tableBytes(nameCount)) {
        return nullptr;
    }
    return nameTable->data() + static_cast<std::size_t>(i) * kHumanNameEntryBytes;
}

// Copies text into out with the caller's capacity, never splitting a double-byte character.
char* copyBounded(char* out, std::size_t capacity, const char* text) {
    // One byte is held back for the terminator, and the zero test must come first because capacity
    // - 1 would wrap round.
    if (out == nullptr || capacity == 0) return out;
    return copyStringLimited(out, text, static_cast<std::uint32_t>(capacity - 1));
}

// Fills a staging vector, not the live table, so callers can still refuse the file without having
// damaged the names in use. After false, count and entries may already be changed and must not be
// used.
bool readInto(DataFile& file, std::vector<std::uint8_t>& entries, std::uint32_t& count) {
    std::uint8_t head[kHumanNamesHeaderBytes];
    if (file.readDataFileAt(0, head, kHumanNamesHeaderBytes) != kHumanNamesHeaderBytes) return false;
    count = loadLittle<std::uint16_t>(head);
    const std::uint32_t bytes = tableBytes(count);
    // The size must match exactly, so a longer file is refused as well as a shorter one: a count
    // of 100 demands 2 + 606 = 608 bytes.
    if (file.dataFileSize() != humanNameFileSize(count)) return false;
    entries.resize(bytes);
    return file.readDataFileAt(kHumanNamesHeaderBytes, entries.data(), bytes) == bytes;
}

}  // namespace

std::int64_t humanNameFileSize(std::uint32_t count) {
    return kHumanNamesHeaderBytes + static_cast<std::int64_t>(tableBytes(count & 0xFFFFu));
}

std::uint32_t humanNameCount() { return nameCount; }
void setHumanNameCount(std::uint32_t count) { nameCount = count & 0xFFFFu; }
void setHumanNameTable(MemoryBlock* block) { nameTable = block; }

bool readHumanNameFile(const char* name) {
    DataFile file;
    if (!file.openFileForRead(name)) return false;
    std::vector<std::uint8_t> entries;
    std::uint32_t count = 0;
    // The order matters: count and entries mean something only once readInto has returned true,
    // and the pointer is tested before it is used.
    if (!readInto(file, entries, count) || count != nameCount || nameTable == nullptr ||
        !nameTable->isAllocated() || nameTable->size() < entries.size()) {
        return false;
    }
    std::memcpy(nameTable->data(), entries.data(), entries.size());
    return true;
}

void loadHumanNames() {
    DataFile probe;
    // The probe separates a file that cannot be opened, which is skipped, from one that opens but
    // cannot be used, which is fatal.
    if (!probe.openFileForRead("HUNAME.QVL")) return;
    probe.closeDataFile();
    if (!readHumanNameFile("HUNAME.QVL")) fatalFileError("HUNAME.QVL", FileFault::Damaged);
}

bool setUpHumanNames(const char* name) {
    DataFile file;
    return file.openFileForRead(name) && setUpHumanNamesFrom(file);
}

bool setUpHumanNamesFrom(DataFile& file) {
    std::vector<std::uint8_t> entries;
    std::uint32_t count = 0;
    if (!readInto(file, entries, count)) return false;
    // The old block is released only after the new file has been read whole, so a damaged file
    // leaves the current names usable.
    HumanNameMem.free();
    if (HumanNameMem.allocate(static_cast<std::uint32_t>(entries.size())) != 1) return false;
    std::memcpy(HumanNameMem.data(), entries.data(), entries.size());
    setHumanNameTable(&HumanNameMem);
    setHumanNameCount(count);
    return true;
}

// M itself is not valid here, although humanName gives it a text.
bool isValidHumanNameId(std::uint32_t id) {
    id &= 0xFFFFu;
    return id < nameCount || id == kClubNameWord || id == kEmptyNameWord;
}

char* humanName(std::uint32_t id, char* out, std::size_t capacity) {
    if (out == nullptr || capacity == 0) return out;
    out[0] = '\0';
    id &= 0xFFFFu;
    // With 100 words, ids 100 and 500 both end up at entry 100, the default word behind the last
    // real one.
    if (!isValidHumanNameId(id)) id = nameCount;
    if (id == kClubNameWord) return copyBounded(out, capacity, clubName());
    if (id == kEmptyNameWord) return out;
    const std::uint8_t* word = humanNameEntry(id);
    if (word == nullptr) return out;
    // An entry fills all six bytes when it has three characters: no terminator of its own.
    char text[kHumanNameEntryBytes + 1] = {};
    std::memcpy(text, word, kHumanNameEntryBytes);
    return copyBounded(out, capacity, text);
}

char* humanFullName(std::uint32_t family, std::uint32_t given, char* out, std::size_t capacity) {
    if (out == nullptr || capacity == 0) return out;
    out[0] = '\0';
    if (!isValidHumanNameId(family)) return out;
    humanName(family, out, capacity);
    if (isValidHumanNameId(given)) {
        // The given word starts on the family word's terminator. As used is less than capacity, at
        // least one byte is left for a new terminator.
        const std::size_t used = std::strlen(out);
        humanName(given, out + used, capacity - used);
    }
    return out;
}

char* humanShortName(std::uint32_t family, std::uint32_t given, std::uint32_t withInitial,
                     char* out, std::size_t capacity) {
    if (out == nullptr || capacity == 0) return out;
    // Unlike humanFullName, an invalid family id is not tested here and yields the default word.
    humanName(family, out, capacity);
    if (withInitial != 0) {
        char word[kNameWordBuffer];
        humanName(given, word, sizeof word);
        // The first character of the given word (two bytes for a full-width one).
        char initial[3] = {word[0], '\0', '\0'};
        // A lead byte alone would be half a character, so its trail byte goes along. An empty
        // given word leaves initial empty and appends nothing.
        if (isShiftJisLeadByte(static_cast<std::uint8_t>(word[0]))) initial[1] = word[1];
        const std::size_t used = std::strlen(out);
        copyBounded(out + used, capacity - used, initial);
    }
    return out;
}

}  // namespace qv
