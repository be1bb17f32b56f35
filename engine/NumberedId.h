// The ids of the numbered things code names rather than numbers: messages, pictures of the
// packs, keys of the window-group files and the phrases of the race commentary. Each is a type
// of its own over the number the files hold, so that no integer becomes one by itself: code
// takes an id from its generated name (msg::AskJockeyComments, pic::OkButton,
// pic::mainwin::SeriesBoard, race_phrase::Off), and a number read from data (a record, a file,
// a table of numbers the game is given) becomes one through fromData, the one conversion,
// which a search for its name lists. The number is read back with number(), where it is
// stored, logged or used as a cache key; nothing outside writes it.
//
// A run of ids read as a base and an offset adds the offset to its first name
// (msg::BigRaceTitles + kind); the difference of two ids is the offset between them. Each type
// has its none (kNone: kNoMessage, kNoPicture, kNoFace, kNoPhrase), of a type of its own that
// converts to the id but takes no offset, so that kNoMessage + 7011 does not compile. An offset
// that leaves the id's numbers, or one added to an id that is none (MessageNumber{} + 1), stops
// the compiler where the id is a constant and gives none at run time, never a wrapped number.
//
// An id is its number alone: the same size and bytes, trivially copied. As its number is
// private it is not a structural type, so a template takes an id as a reference to its named
// constant (template <const MessageNumber& First>, championRemark<msg::ChampionRemarkFineWin>).
#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <iosfwd>
#include <limits>
#include <type_traits>
#include <utility>

namespace qv {

// Never called at run time: reached only while a constant is evaluated, where the call is not
// a constant expression, so the compiler names this function at the offset that left its ids.
inline void idOffsetLeavesItsNumbers() {}

template <typename Space, std::integral Number, Number NoneNumber>
class NumberedId {
    static_assert(sizeof(Number) <= sizeof(std::uint32_t), "the offsets are worked out in 64 bits");

public:
    // The id of nothing, which converts to the id wherever one is taken.
    struct None {
        constexpr operator NumberedId() const { return NumberedId(NoneNumber); }
        constexpr Number number() const { return NoneNumber; }
        // An offset applies to a run's first id, never to none.
        friend void operator+(None, std::integral auto) = delete;
        friend void operator-(None, std::integral auto) = delete;
    };
    static constexpr None kNone{};

    // As a number, left unset by a declaration without a value; the value-initialised id
    // (MessageNumber{}) holds 0.
    constexpr NumberedId() = default;

    // The id a number read from data stands for.
    static constexpr NumberedId fromData(std::integral auto number) { return NumberedId(static_cast<Number>(number)); }

    constexpr Number number() const { return number_; }

    friend constexpr NumberedId operator+(NumberedId id, std::integral auto offset) { return id.moved(offset, false); }
    friend constexpr NumberedId operator-(NumberedId id, std::integral auto offset) { return id.moved(offset, true); }
    // The offset of a from b in their run.
    friend constexpr Number operator-(NumberedId a, NumberedId b) { return static_cast<Number>(a.number_ - b.number_); }
    constexpr NumberedId& operator+=(std::integral auto offset) { return *this = *this + offset; }
    constexpr NumberedId& operator++() { return *this += 1; }

    friend constexpr bool operator==(NumberedId, NumberedId) = default;
    friend constexpr auto operator<=>(NumberedId, NumberedId) = default;

    // Written as its number (a test's report, a log line), without this header including a stream.
    template <typename Char, typename Traits>
    friend std::basic_ostream<Char, Traits>& operator<<(std::basic_ostream<Char, Traits>& out, NumberedId id) {
        return out << id.number_;
    }

private:
    constexpr explicit NumberedId(Number number) : number_(number) {}

    // This id moved by offset (back: towards lower numbers); none when it is none or the move
    // leaves the numbers of its type.
    template <std::integral Offset>
    constexpr NumberedId moved(Offset offset, bool back) const {
        // Further than any id's number reaches: the move leaves the numbers whatever its start.
        constexpr std::int64_t kReach = std::int64_t{1} << 40;
        bool inside = number_ != NoneNumber;
        std::int64_t step = 0;
        if constexpr (std::is_signed_v<Offset>) {
            step = static_cast<std::int64_t>(offset);
            inside = inside && step <= kReach && step >= -kReach;
        } else {
            inside = inside && static_cast<std::uint64_t>(offset) <= static_cast<std::uint64_t>(kReach);
            step = inside ? static_cast<std::int64_t>(offset) : 0;
        }
        const std::int64_t moved = back ? std::int64_t{number_} - step : std::int64_t{number_} + step;
        if (inside && std::in_range<Number>(moved) && moved != std::int64_t{NoneNumber}) {
            return NumberedId(static_cast<Number>(moved));
        }
        if (std::is_constant_evaluated()) idOffsetLeavesItsNumbers();
        return NumberedId(NoneNumber);
    }

    Number number_;
};

// section * 1000 + entry; numbers below 1000 are entries of section 0. Message 0 is none.
using MessageNumber = NumberedId<struct MessageSpace, std::uint32_t, 0>;
// The pictures of the four packs (0-1618). Signed as the picture caches' keys are: -1 is none
// (kNoPicture; a button's disabled picture that is its normal one), and an offset below a run's
// first gives an id no pack holds rather than a wrap.
using PictureId = NumberedId<struct PictureSpace, std::int32_t, -1>;
// The keys of the window-group files, a space of its own for each file, so that each file's
// drawing call takes its own keys only. No file holds the key 0xFFFFFFFF, which is none.
using MainWindowKey = NumberedId<struct MainWindowSpace, std::uint32_t, 0xFFFFFFFFu>;  // MAINWIN.QVL
using HorseGroupKey = NumberedId<struct HorseGroupSpace, std::uint32_t, 0xFFFFFFFFu>;  // HORSEGRP.QVL
using RaceWindowKey = NumberedId<struct RaceWindowSpace, std::uint32_t, 0xFFFFFFFFu>;  // RCWINGRP.QVL
// The faces of FACEGRP.QVL, keyed by the face numbers of the people's records.
using FaceKey = NumberedId<struct FaceSpace, std::uint32_t, 0xFFFFFFFFu>;
// The phrases of the race commentary, the lines of RACEMSG.QVL (0-428). No file holds the
// phrase 0xFFFFFFFF, which is none.
using CommentaryPhrase = NumberedId<struct CommentaryPhraseSpace, std::uint32_t, 0xFFFFFFFFu>;

inline constexpr MessageNumber::None kNoMessage = MessageNumber::kNone;
inline constexpr PictureId::None kNoPicture = PictureId::kNone;
inline constexpr FaceKey::None kNoFace = FaceKey::kNone;
inline constexpr CommentaryPhrase::None kNoPhrase = CommentaryPhrase::kNone;

// The records that hold ids stay plain bytes (TopicRecord is cleared and copied as such).
static_assert(sizeof(MessageNumber) == sizeof(std::uint32_t) && std::is_trivial_v<MessageNumber>);
static_assert(sizeof(PictureId) == sizeof(std::int32_t) && std::is_trivial_v<PictureId>);
static_assert(sizeof(MainWindowKey) == sizeof(std::uint32_t) && std::is_trivial_v<MainWindowKey>);
static_assert(sizeof(FaceKey) == sizeof(std::uint32_t) && std::is_trivial_v<FaceKey>);
static_assert(sizeof(CommentaryPhrase) == sizeof(std::uint32_t) && std::is_trivial_v<CommentaryPhrase>);

}  // namespace qv
