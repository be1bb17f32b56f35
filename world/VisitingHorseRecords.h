// What the two tables of visiting horses share (world/OceaniaHorses.h, the four invited from
// Oceania, and world/PublicHorses.h, those of the other regions): a name in two parts, the
// races won kept best first in Positions slots, the next race kept the visitors' way, and what
// the game reads off these. Row is the record's struct of Columns over Table (NamePart0,
// NamePart1, BaseIndex, NextRace and Win<P> for each slot); each table's own file gives these
// their names.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "engine/IntMath.h"
#include "engine/Random.h"
#include "platform/SjisLiteral.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceKey.h"
#include "programme/world/RaceNames.h"
#include "world/BaseHorses.h"
#include "world/HorseNames.h"
#include "world/HorseNextRace.h"
#include "world/RankedWins.h"
#include "world/RecordTable.h"

namespace qv {

template <class Table, class Row, std::uint32_t Positions>
struct VisitingHorseRecords {
    static_assert(Positions <= kRankedWinPositions, "the slots hold the best of the ranked wins");

    static std::uint32_t nameId(std::uint32_t i, std::uint32_t part) {
        if (part == 0) return Row::NamePart0::get(i);
        return part == 1 ? Row::NamePart1::get(i) : 0;
    }

    static void setNameId(std::uint32_t i, std::uint32_t part, std::uint32_t nameId) {
        if (!isNameIdOrNone(nameId)) return;
        if (part == 0) Row::NamePart0::set(i, nameId);
        if (part == 1) Row::NamePart1::set(i, nameId);
    }

    static std::uint32_t age(std::uint32_t i) { return Table::isValid(i) ? baseHorseAge(Row::BaseIndex::get(i)) : 0; }

    // Decoded into the next of the table's own ring of five 25-byte buffers.
    static const char* name(std::uint32_t i) {
        static TextRing<5, 25> ring;
        if (!Table::isValid(i)) return emptyText();
        char* text = ring.next();
        return decodeNameToText(nameId(i, 0), nameId(i, 1), text, ring.capacity);
    }

    // horse is the record's horse id, whose entry in the race it leaves is taken back.
    static void setNextRace(std::uint32_t i, std::uint32_t horse, RaceKey key) {
        if (!Table::isValid(i)) return;
        leaveNextRace(RaceKey::fromData(getWord16<typename Row::NextRace>(i)), horse);
        Row::NextRace::set(i, visitorNextRaceToStore(key, age(i)).word());
    }

    static std::uint32_t slot(std::uint32_t i, std::uint32_t position) {
        return position < Positions ? kSlotGetters[position](i) : 0xFFFF;
    }

    static void setSlot(std::uint32_t i, std::uint32_t position, std::uint32_t nameId) {
        if (position >= Positions) return;
        if (isValidRaceNameId(nameId) || nameId == 0xFFFF) kSlotSetters[position](i, nameId);
    }

    static std::uint32_t addWin(std::uint32_t i, std::uint32_t nameId) {
        if (!Table::isValid(i)) return 0;
        std::uint16_t list[kRankedWinPositions];
        for (std::uint32_t p = 0; p < kRankedWinPositions; ++p) list[p] = static_cast<std::uint16_t>(slot(i, p));
        const std::uint32_t result = insertRankedWin(list, nameId);
        for (std::uint32_t p = 0; p < Positions; ++p) setSlot(i, p, list[p]);
        return result;
    }

    static std::uint32_t addWinOfRace(std::uint32_t i, RaceId raceId) { return addWin(i, raceNameId(raceId)); }

    static void clearWins(std::uint32_t i) {
        for (std::uint32_t p = 0; p < Positions; ++p) setSlot(i, p, 0xFFFF);
    }

    static std::uint32_t winCount(std::uint32_t i, std::uint16_t* out) {
        std::uint32_t count = 0;
        for (std::uint32_t p = 0; p < Positions; ++p) {
            const std::uint32_t name = slot(i, p);
            const bool won = isValidRaceNameId(name);
            count += won ? 1 : 0;
            if (out != nullptr) out[p] = static_cast<std::uint16_t>(won ? name : 0xFFFF);
        }
        return count;
    }

    static std::uint32_t prizeMoney(std::uint32_t i, std::uint32_t perWin) {
        if (!Table::isValid(i)) return 0;
        return minUnsigned(perWin * winCount(i, nullptr), 65535);
    }

    static const char* bestWinName(std::uint32_t i) {
        using namespace plat::literals;
        const std::uint32_t best = slot(i, 0);
        return isValidRaceNameId(best) ? raceLongName(best) : static_cast<const char*>("なし"_sj);
    }

    // Drawn at every read.
    static std::uint32_t fatigue(std::uint32_t i) { return Table::isValid(i) ? randomBelow(32) : 0; }

private:
    using Getter = std::uint32_t (*)(std::uint32_t);
    using Setter = void (*)(std::uint32_t, std::uint32_t);
    template <std::size_t... P>
    static constexpr std::array<Getter, Positions> getters(std::index_sequence<P...>) {
        return {Row::template Win<P>::get...};
    }
    template <std::size_t... P>
    static constexpr std::array<Setter, Positions> setters(std::index_sequence<P...>) {
        return {Row::template Win<P>::set...};
    }
    static constexpr std::array<Getter, Positions> kSlotGetters = getters(std::make_index_sequence<Positions>());
    static constexpr std::array<Setter, Positions> kSlotSetters = setters(std::make_index_sequence<Positions>());
};

}  // namespace qv
