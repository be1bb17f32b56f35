// The ids of the numbered things code names rather than numbers: messages, pictures of the
// packs and keys of the window-group files. Each is a type of its own over the number the files
// hold, so that no integer becomes one by itself: code takes an id from its generated name
// (msg::AskJockeyComments, pic::OkButton, pic::mainwin::SeriesBoard), and a number read from
// data (a record, a file, a table of numbers the game is given) becomes one through fromData,
// the one conversion, which a search for its name lists.
//
// A run of ids read as a base and an offset adds the offset to its first name
// (msg::BigRaceTitles + kind); the difference of two ids is the offset between them. An id is
// its number alone: the same size and bytes, trivially copied, and a template argument
// (championRemark<msg::ChampionRemarkFineWin>).
#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <iosfwd>
#include <type_traits>

namespace qv {

template <typename Space, std::integral Number>
struct NumberedId {
    // Public so that an id can be a template argument; read it where the number itself is
    // needed (a file written, a slot of the script, a cache key). As a number, left unset by a
    // declaration without a value; MessageNumber{} is 0.
    Number value;

    constexpr NumberedId() = default;

    // The id a number read from data stands for.
    static constexpr NumberedId fromData(std::integral auto number) { return NumberedId(static_cast<Number>(number)); }

    friend constexpr NumberedId operator+(NumberedId id, std::integral auto offset) {
        return NumberedId(static_cast<Number>(id.value + offset));
    }
    friend constexpr NumberedId operator-(NumberedId id, std::integral auto offset) {
        return NumberedId(static_cast<Number>(id.value - offset));
    }
    // The offset of a from b in their run.
    friend constexpr Number operator-(NumberedId a, NumberedId b) { return static_cast<Number>(a.value - b.value); }
    constexpr NumberedId& operator+=(std::integral auto offset) { return *this = *this + offset; }
    constexpr NumberedId& operator++() { return *this += 1; }

    friend constexpr bool operator==(NumberedId, NumberedId) = default;
    friend constexpr auto operator<=>(NumberedId, NumberedId) = default;

    // Written as its number (a test's report, a log line), without this header including a stream.
    template <typename Char, typename Traits>
    friend std::basic_ostream<Char, Traits>& operator<<(std::basic_ostream<Char, Traits>& out, NumberedId id) {
        return out << id.value;
    }

private:
    constexpr explicit NumberedId(Number number) : value(number) {}
};

// section * 1000 + entry; numbers below 1000 are entries of section 0. Message 0 is none.
using MessageNumber = NumberedId<struct MessageSpace, std::uint32_t>;
// The pictures of the four packs (0-1618). Signed as the picture caches' keys are: -1 is none
// (kNoPicture; a button's disabled picture that is its normal one), and an offset below a run's
// first gives an id no pack holds rather than a wrap.
using PictureId = NumberedId<struct PictureSpace, std::int32_t>;
// The keys of a window-group file, a space of its own for each file.
using GroupPictureKey = NumberedId<struct GroupPictureSpace, std::uint32_t>;

inline constexpr MessageNumber kNoMessage{};
inline constexpr PictureId kNoPicture = PictureId::fromData(-1);

// The records that hold ids stay plain bytes (TopicRecord is cleared and copied as such).
static_assert(sizeof(MessageNumber) == sizeof(std::uint32_t) && std::is_trivial_v<MessageNumber>);
static_assert(sizeof(PictureId) == sizeof(std::int32_t) && std::is_trivial_v<PictureId>);
static_assert(sizeof(GroupPictureKey) == sizeof(std::uint32_t) && std::is_trivial_v<GroupPictureKey>);

}  // namespace qv
