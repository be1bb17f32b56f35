// Readable differences between two images of a table of packed records, for golden dumps:
// each record whose bytes changed becomes one line naming the fields that changed,
//
//     horse 6: Condition 18 -> 21, Fatigue 31 -> 12
//
// and bits that no named field covers are shown as bytes ("byte 12 0x04 -> 0x00"), so
// nothing that changed goes unseen. A record with too many changes for one line gets a line
// for each, indented below its name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace qvtest {

// How a field's value is written; plain decimal when none is given.
using ShowValue = std::string (*)(std::uint32_t value);

struct DumpField {
    std::string name;
    std::size_t offset = 0;  // of the little-endian word in the record
    unsigned bytes = 1;      // 1, 2 or 4
    std::uint32_t mask = 0xFF;
    ShowValue show = nullptr;
};

// A field of a record layout: a BitField (engine/BitFields.h) or a table Column over one.
template <class T>
DumpField dumpField(std::string name, ShowValue show = nullptr) {
    if constexpr (requires { typename T::Field; }) {
        return dumpField<typename T::Field>(std::move(name), show);
    } else {
        return {std::move(name), T::offset, sizeof(typename T::WordType), T::mask, show};
    }
}

// Count fields like the one given, one stride apart, named "name[0]", "name[1]" ...
void addRepeatedField(std::vector<DumpField>& fields, const DumpField& first, std::size_t count,
                      std::size_t stride);

struct DumpTable {
    std::string title;            // how a record is named: "horse", "stable slot"
    std::size_t recordSize = 0;
    std::uint32_t firstNumber = 0;  // the number shown for record 0 (a table of ids from 2400)
    std::vector<DumpField> fields;
    bool numbered = true;           // false for a table of one record, shown by its title alone
};

// The value of a field in one record.
std::uint32_t fieldValue(const DumpField& field, const std::uint8_t* record);

// One line per changed record, in record order, appended to out. Images of different sizes
// compare only what both hold.
void describeRecordChanges(const DumpTable& table, std::span<const std::uint8_t> before,
                           std::span<const std::uint8_t> after, std::string& out);

}  // namespace qvtest
