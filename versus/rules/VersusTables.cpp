#include "versus/rules/VersusTables.h"

#include <cstring>
#include <vector>

#include "engine/PackFile.h"

namespace qv {

namespace {

VersusTables gTables{};

// Distinct characters whose lead byte is a two-byte lead: a single-byte entry would put every
// name or password after it out of step.
bool isCharacterTable(std::span<const std::uint8_t> table) {
    const std::size_t count = table.size() / 2;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t lead = table[2 * i];
        const bool isLead = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC);
        if (!isLead || table[2 * i + 1] < 0x40) return false;
        for (std::size_t j = 0; j < i; ++j) {
            if (table[2 * j] == lead && table[2 * j + 1] == table[2 * i + 1]) return false;
        }
    }
    return true;
}

bool isPermutationTable(std::span<const std::uint8_t> table) {
    for (std::uint32_t k = 0; k < kPasswordPermutationCount; ++k) {
        bool seen[kPackedHorseRecordSize] = {};
        const std::uint8_t* row = table.data() + k * kPackedHorseRecordSize;
        if (row[kPermutationByte] != kPermutationByte) return false;
        for (std::uint32_t p = 0; p < kPackedHorseRecordSize; ++p) {
            if (row[p] >= kPackedHorseRecordSize || seen[row[p]]) return false;
            seen[row[p]] = true;
        }
    }
    return true;
}

}  // namespace

const VersusTables& versusTables() { return gTables; }

bool setVersusTables(std::span<const std::uint8_t> names, std::span<const std::uint8_t> text,
                     std::span<const std::uint8_t> permutations) {
    if (names.size() != sizeof gTables.nameChars || text.size() != sizeof gTables.textChars ||
        permutations.size() != sizeof gTables.permutations) {
        return false;
    }
    if (!isCharacterTable(names) || !isCharacterTable(text) || !isPermutationTable(permutations)) return false;
    std::memcpy(gTables.nameChars, names.data(), names.size());
    std::memcpy(gTables.textChars, text.data(), text.size());
    std::memcpy(gTables.permutations, permutations.data(), permutations.size());
    return true;
}

bool loadVersusTables() {
    PackFile pack;
    return pack.openPackFile("VSDATA.QVL") && readVersusTables(pack);
}

bool readVersusTables(PackFile& pack) {
    if (!pack.isWholeArchive()) return false;
    std::vector<std::uint8_t> entries[3];
    for (int i = 0; i < 3; ++i) {
        const std::uint32_t size = pack.packEntrySize(i);
        // Sizes are checked exactly below; this only bounds what is read, before any of it is
        // made room for: a damaged entry may claim gigabytes.
        if (size == 0 || size > 4096) return false;
        entries[i].resize(size);
        if (pack.readPackEntry(i, entries[i].data(), size) != size) return false;
    }
    return setVersusTables(entries[0], entries[1], entries[2]);
}

}  // namespace qv
