/*
 * Finds the differences between two byte images record by record and writes them as text.
 * describeRecordChanges works out which bits the table's fields cover, then reads the fields of
 * each differing record from both images with fieldValue and falls back on raw bytes for the bits
 * left over. addRepeatedField builds the field list beforehand for layouts that hold arrays.
 */
#include "tests/support/RecordChanges.h"

#include <algorithm>
#include <cstdio>

namespace qvtest {
namespace {
constexpr std::size_t kLongestLine = 160;
}  // namespace

// With first at offset 4, a stride of 2 and a count of 3, the copies stand at 4, 6 and 8. first
// must not be an element of fields: push_back may move the elements while it is still being read.
void addRepeatedField(std::vector<DumpField>& fields, const DumpField& first, std::size_t count,
                      std::size_t stride) {
    for (std::size_t i = 0; i < count; ++i) {
        DumpField field = first;
        field.name += "[" + std::to_string(i) + "]";
        field.offset += i * stride;
        fields.push_back(std::move(field));
    }
}

std::uint32_t fieldValue(const DumpField& field, const std::uint8_t* record) {
    std::uint32_t word = 0;
    for (unsigned i = 0; i < field.bytes; ++i) word |= std::uint32_t{record[field.offset + i]} << (8 * i);
    // The mask's lowest set bit; dividing by it shifts the field down to bit 0. Mask 0xF0 on byte
    // 0x5A gives 0x50 / 0x10 = 5. An empty mask reads as 0 instead of dividing by zero.
    const std::uint32_t lowest = field.mask & (0u - field.mask);
    return lowest == 0 ? 0 : (word & field.mask) / lowest;
}

void describeRecordChanges(const DumpTable& table, std::span<const std::uint8_t> before,
                           std::span<const std::uint8_t> after, std::string& out) {
    if (table.recordSize == 0) return;
    // The bits of each byte of a record that some field shows.
    std::vector<std::uint8_t> covered(table.recordSize, 0);
    for (const DumpField& field : table.fields) {
        for (unsigned i = 0; i < field.bytes && field.offset + i < table.recordSize; ++i) {
            covered[field.offset + i] |= static_cast<std::uint8_t>(field.mask >> (8 * i));
        }
    }
    // Whole records only: images of 10 and 7 bytes with records of 4 compare one record.
    const std::size_t records = std::min(before.size(), after.size()) / table.recordSize;
    const auto show = [](const DumpField& field, std::uint32_t value) {
        return field.show != nullptr ? field.show(value) : std::to_string(value);
    };
    for (std::size_t r = 0; r < records; ++r) {
        const std::uint8_t* was = before.data() + r * table.recordSize;
        const std::uint8_t* now = after.data() + r * table.recordSize;
        if (std::equal(was, was + table.recordSize, now)) continue;
        std::vector<std::string> changes;
        for (const DumpField& field : table.fields) {
            if (field.offset + field.bytes > table.recordSize) continue;
            const std::uint32_t a = fieldValue(field, was);
            const std::uint32_t b = fieldValue(field, now);
            if (a != b) changes.push_back(field.name + " " + show(field, a) + " -> " + show(field, b));
        }
        for (std::size_t i = 0; i < table.recordSize; ++i) {
            // With covered 0x0F, a change from 0x14 to 0x05 differs in 0x11, of which 0x10 is
            // uncovered, so the whole byte is shown, covered bits included.
            if (((was[i] ^ now[i]) & ~covered[i]) == 0) continue;
            char bytes[48];
            std::snprintf(bytes, sizeof bytes, "byte %zu 0x%02X -> 0x%02X", i, was[i], now[i]);
            changes.emplace_back(bytes);
        }
        std::string line = !table.numbered ? table.title + ":" : table.title + " " + std::to_string(table.firstNumber + r) + ":";
        std::size_t length = line.size();
        // Two more for the separator before each change.
        for (const std::string& change : changes) length += change.size() + 2;
        // A record with many changes lists them a line each.
        const bool manyChanges = length > kLongestLine;
        for (std::size_t i = 0; i < changes.size(); ++i) {
            line += manyChanges ? "\n  " : i == 0 ? " " : ", ";
            line += changes[i];
        }
        out += line + "\n";
    }
}

}  // namespace qvtest
