// Writes packed archives in the form the game's PackFile reads: a 272-byte header holding
// the archive's literal table, a big-endian directory, then each entry either plain or as
// an LZ bit stream, whichever is smaller.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kit {

class PackWriter {
public:
    void addEntry(std::span<const std::uint8_t> bytes);
    // The same, taking the bytes over.
    void addEntry(std::vector<std::uint8_t>&& bytes);
    std::size_t entryCount() const { return entries_.size(); }

    // The whole archive; false when an entry reaches 2 GiB or the archive would not fit the
    // format's 32-bit offsets.
    bool build(std::vector<std::uint8_t>& archive) const;
    // Builds and writes to a real path; false on any failure (a partly written file is
    // removed).
    bool writeFile(const std::string& path) const;

private:
    std::vector<std::vector<std::uint8_t>> entries_;
};

// The building blocks, exposed for tests.
namespace pack {

// Bits of the variable-length code of v: k ones, a zero, then k + 1 bits.
int codeBits(std::uint64_t v);

// Appends codes MSB first.
class BitWriter {
public:
    void putCode(std::uint64_t v);
    void putBits(std::uint64_t value, int count);
    // Pads the last byte with zero bits and hands the bytes over.
    std::vector<std::uint8_t> finish();

private:
    std::vector<std::uint8_t> bytes_;
    std::uint8_t current_ = 0;
    int used_ = 0;
};

// Literal table (code -> byte) ordered by falling frequency, ties by byte value.
std::array<std::uint8_t, 256> literalTableFor(const std::array<std::uint64_t, 256>& frequency);

// One entry (below 2 GiB) packed with the given literal table; the stream decodes to exactly
// data. Empty when the table lacks a byte that has to be sent as a literal. literalsUsed,
// when given, counts the bytes that were sent as literals.
std::vector<std::uint8_t> packEntry(std::span<const std::uint8_t> data,
                                    const std::array<std::uint8_t, 256>& literalTable,
                                    std::array<std::uint64_t, 256>* literalsUsed = nullptr);

}  // namespace pack
}  // namespace kit
