// One HorseId over the four horse tables: 0-2399 main (HorseMem), 2400-3699 abroad,
// 3700-3703 Oceania, 3704-3839 local-track; 0x0F00 is none and ends every list of horses.
//
// Horse-level accessors forward to the table that holds the horse. Each is one line over a
// HorseColumn naming, per table, the column that answers (a Column of that table, or a
// FixedAnswer when the field has no place there) and the value for an id no table holds:
//
//     using HorseSexColumn = HorseColumn<MainSex, AbroadSex, OceaniaSex, PublicSex, 0>;
//     inline std::uint32_t horseSex(std::uint32_t id) { return HorseSexColumn::get(id); }
#pragma once

#include <algorithm>
#include <cstdint>

#include "world/IdTests.h"

namespace qv {

inline constexpr std::uint32_t kFirstAbroadHorseId = 2400;
inline constexpr std::uint32_t kFirstOceaniaHorseId = 3700;
inline constexpr std::uint32_t kFirstPublicHorseId = 3704;

// A horse's body weight and ideal weight are kept as codes of 2 kg steps from 370 kg.
constexpr std::uint32_t weightKgOfCode(std::uint32_t code) { return 370 + 2 * code; }
// Computed without sign: a weight below 370 kg gives a code out of every column's range, which
// the column refuses.
constexpr std::uint32_t weightCodeOfKg(std::uint32_t kg) { return (kg - 370) / 2; }

constexpr bool isAbroadHorseId(std::uint32_t id) {
    return idBits(id) >= kFirstAbroadHorseId && idBits(id) < kFirstOceaniaHorseId;
}
constexpr bool isOceaniaHorseId(std::uint32_t id) {
    return idBits(id) >= kFirstOceaniaHorseId && idBits(id) < kFirstPublicHorseId;
}
constexpr bool isPublicHorseId(std::uint32_t id) {
    return idBits(id) >= kFirstPublicHorseId && idBits(id) < kHorseIdCount;
}
// The horses with full records.
constexpr bool isMainOrAbroadHorseId(std::uint32_t id) {
    return isMainHorseId(id) || isAbroadHorseId(id);
}
constexpr bool isPublicOrOceaniaHorseId(std::uint32_t id) {
    return isPublicHorseId(id) || isOceaniaHorseId(id);
}

// Id to table index; an id of another range gives the table's spare index.
constexpr std::uint32_t abroadHorseIndex(std::uint32_t id) {
    return isAbroadHorseId(id) ? idBits(id) - kFirstAbroadHorseId : kAbroadHorseCount;
}
constexpr std::uint32_t oceaniaHorseIndex(std::uint32_t id) {
    return isOceaniaHorseId(id) ? idBits(id) - kFirstOceaniaHorseId : kOceaniaHorseCount;
}
constexpr std::uint32_t publicHorseIndex(std::uint32_t id) {
    return isPublicHorseId(id) ? idBits(id) - kFirstPublicHorseId : kPublicHorseCount;
}

// Table index to id; an invalid index gives none.
constexpr std::uint32_t abroadHorseId(std::uint32_t index) {
    return isAbroadHorseIndex(index) ? idBits(index) + kFirstAbroadHorseId : kNoHorse;
}
constexpr std::uint32_t oceaniaHorseId(std::uint32_t index) {
    return isOceaniaHorseIndex(index) ? idBits(index) + kFirstOceaniaHorseId : kNoHorse;
}
constexpr std::uint32_t publicHorseId(std::uint32_t index) {
    return isPublicHorseIndex(index) ? idBits(index) + kFirstPublicHorseId : kNoHorse;
}

// The answer of a table that does not keep a field: a fixed value, setters do nothing.
template <std::uint32_t Value>
struct FixedAnswer {
    static std::uint32_t get(std::uint32_t) { return Value; }
    static constexpr std::uint32_t largest() { return Value; }
    static void set(std::uint32_t, std::uint32_t) {}
    static void setFlag(std::uint32_t, std::uint32_t) {}
    static void store(std::uint32_t, std::uint32_t) {}
    static std::uint32_t add(std::uint32_t, std::uint32_t) { return 0; }
    static std::uint32_t subtract(std::uint32_t, std::uint32_t) { return 0; }
};

// The answer of a table that derives a field instead of storing it (drawn at random, computed
// from other fields): the getter calls Get, setters do nothing.
template <std::uint32_t (*Get)(std::uint32_t)>
struct DerivedAnswer : FixedAnswer<0> {
    static std::uint32_t get(std::uint32_t index) { return Get(index); }
    static constexpr std::uint32_t largest() { return 0xFFFFFFFFu; }
};

// Routes a horse id to the column of the table that holds it, with that table's index.
// Getters of an id no table holds answer None; setters do nothing, add and subtract give 0.
template <class Main, class Abroad, class Oceania, class Public, std::uint32_t None>
struct HorseColumn {
    static constexpr std::uint32_t largest() {
        return std::max({Main::largest(), Abroad::largest(), Oceania::largest(), Public::largest(), None});
    }
    static std::uint32_t get(std::uint32_t id) {
        id = idBits(id);
        if (id < kFirstAbroadHorseId) return Main::get(id);
        if (id < kFirstOceaniaHorseId) return Abroad::get(id - kFirstAbroadHorseId);
        if (id < kFirstPublicHorseId) return Oceania::get(id - kFirstOceaniaHorseId);
        if (id < kHorseIdCount) return Public::get(id - kFirstPublicHorseId);
        return None;
    }
    static void set(std::uint32_t id, std::uint32_t value) {
        id = idBits(id);
        if (id < kFirstAbroadHorseId) Main::set(id, value);
        else if (id < kFirstOceaniaHorseId) Abroad::set(id - kFirstAbroadHorseId, value);
        else if (id < kFirstPublicHorseId) Oceania::set(id - kFirstOceaniaHorseId, value);
        else if (id < kHorseIdCount) Public::set(id - kFirstPublicHorseId, value);
    }
    static void setFlag(std::uint32_t id, std::uint32_t value) {
        id = idBits(id);
        if (id < kFirstAbroadHorseId) Main::setFlag(id, value);
        else if (id < kFirstOceaniaHorseId) Abroad::setFlag(id - kFirstAbroadHorseId, value);
        else if (id < kFirstPublicHorseId) Oceania::setFlag(id - kFirstOceaniaHorseId, value);
        else if (id < kHorseIdCount) Public::setFlag(id - kFirstPublicHorseId, value);
    }
    static void store(std::uint32_t id, std::uint32_t value) {
        id = idBits(id);
        if (id < kFirstAbroadHorseId) Main::store(id, value);
        else if (id < kFirstOceaniaHorseId) Abroad::store(id - kFirstAbroadHorseId, value);
        else if (id < kFirstPublicHorseId) Oceania::store(id - kFirstOceaniaHorseId, value);
        else if (id < kHorseIdCount) Public::store(id - kFirstPublicHorseId, value);
    }
    static std::uint32_t add(std::uint32_t id, std::uint32_t n) {
        id = idBits(id);
        if (id < kFirstAbroadHorseId) return Main::add(id, n);
        if (id < kFirstOceaniaHorseId) return Abroad::add(id - kFirstAbroadHorseId, n);
        if (id < kFirstPublicHorseId) return Oceania::add(id - kFirstOceaniaHorseId, n);
        if (id < kHorseIdCount) return Public::add(id - kFirstPublicHorseId, n);
        return 0;
    }
    static std::uint32_t subtract(std::uint32_t id, std::uint32_t n) {
        id = idBits(id);
        if (id < kFirstAbroadHorseId) return Main::subtract(id, n);
        if (id < kFirstOceaniaHorseId) return Abroad::subtract(id - kFirstAbroadHorseId, n);
        if (id < kFirstPublicHorseId) return Oceania::subtract(id - kFirstOceaniaHorseId, n);
        if (id < kHorseIdCount) return Public::subtract(id - kFirstPublicHorseId, n);
        return 0;
    }
};

}  // namespace qv
