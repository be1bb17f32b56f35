// Fields of packed records, each named by its mask.
//
// A field's value is (word AND mask) divided by the mask's lowest set bit; a setter puts
// value * lowest bit into the masked bits. The value given to a setter is not masked: it
// must fit its field, as the record tables guarantee.
//
// Records live as packed little-endian bytes inside memory blocks, at any alignment. The
// accessors of the game's tables are one-line uses of BitField:
//
//     using HorseSex = Field32<0x10, 0x00000003>;   // byte offset in the record, mask
//     std::uint32_t sex = HorseSex::get(record);
//     HorseSex::set(record, 1);
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace qv {

namespace bits_detail {

template <class Word>
constexpr Word lowestBit(Word mask) {
    return static_cast<Word>(mask & static_cast<Word>(0u - mask));
}

template <class Word>
constexpr Word extract(Word value, Word mask) {
    Word low = lowestBit(mask);
    return low == 0 ? Word{0} : static_cast<Word>(static_cast<Word>(value & mask) / low);
}

template <class Word>
constexpr Word insert(Word word, Word value, Word mask) {
    return static_cast<Word>(static_cast<Word>(word & static_cast<Word>(~mask)) |
                             static_cast<Word>(value * lowestBit(mask)));
}

}  // namespace bits_detail

constexpr std::uint32_t getBits(std::uint32_t value, std::uint32_t mask) {
    return bits_detail::extract(value, mask);
}
constexpr std::uint16_t getBits16(std::uint16_t value, std::uint16_t mask) {
    return bits_detail::extract(value, mask);
}
constexpr std::uint8_t getBits8(std::uint8_t value, std::uint8_t mask) {
    return bits_detail::extract(value, mask);
}

inline void setBits32(std::uint32_t* word, std::uint32_t value, std::uint32_t mask) {
    *word = bits_detail::insert(*word, value, mask);
}
inline void setBits16(std::uint16_t* word, std::uint16_t value, std::uint16_t mask) {
    *word = bits_detail::insert(*word, value, mask);
}
inline void setBits8(std::uint8_t* word, std::uint8_t value, std::uint8_t mask) {
    *word = bits_detail::insert(*word, value, mask);
}

// Little-endian words at any address. On a little-endian host they are copied whole, which
// compilers make one load or store at any alignment; elsewhere they are assembled byte by byte.
// (The byte loop alone was not always folded into one load: where a record's address is one of
// two, as the spare record of an id no table holds, it stayed a loop over the bytes in every
// accessor of the world's records.)
template <class Word>
inline Word loadLittle(const void* at) {
    static_assert(std::is_unsigned_v<Word>);
    if constexpr (std::endian::native == std::endian::little) {
        Word value;
        std::memcpy(&value, at, sizeof(Word));
        return value;
    } else {
        const auto* p = static_cast<const std::uint8_t*>(at);
        Word value = 0;
        for (std::size_t i = 0; i < sizeof(Word); ++i) {
            value = static_cast<Word>(value | static_cast<Word>(static_cast<Word>(p[i]) << (8 * i)));
        }
        return value;
    }
}

template <class Word>
inline void storeLittle(void* at, Word value) {
    static_assert(std::is_unsigned_v<Word>);
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(at, &value, sizeof(Word));
    } else {
        auto* p = static_cast<std::uint8_t*>(at);
        for (std::size_t i = 0; i < sizeof(Word); ++i) {
            p[i] = static_cast<std::uint8_t>(value >> (8 * i));
        }
    }
}

// One field of a packed record: the Word at byte Offset of the record, bits under Mask.
template <class Word, std::size_t Offset, Word Mask>
struct BitField {
    static_assert(std::is_unsigned_v<Word> && sizeof(Word) <= 4);
    static_assert(Mask != 0, "a field needs at least one bit");

    using WordType = Word;
    static constexpr std::size_t offset = Offset;
    static constexpr Word mask = Mask;

    static Word get(const void* record) {
        return bits_detail::extract(
            loadLittle<Word>(static_cast<const std::uint8_t*>(record) + Offset), Mask);
    }

    static void set(void* record, Word value) {
        auto* at = static_cast<std::uint8_t*>(record) + Offset;
        storeLittle<Word>(at, bits_detail::insert(loadLittle<Word>(at), value, Mask));
    }
};

template <std::size_t Offset, std::uint32_t Mask = 0xFFFFFFFFu>
using Field32 = BitField<std::uint32_t, Offset, Mask>;
template <std::size_t Offset, std::uint16_t Mask = 0xFFFFu>
using Field16 = BitField<std::uint16_t, Offset, Mask>;
template <std::size_t Offset, std::uint8_t Mask = 0xFFu>
using Field8 = BitField<std::uint8_t, Offset, Mask>;

}  // namespace qv
