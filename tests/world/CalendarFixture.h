// A small hand-made calendar for the career tests: races 0-99 (names equal to their ids,
// オープン, first prize 2450) placed where the tests put them, a priority list the tests fill,
// and an empty result history.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "BreedingFixture.h"
#include "engine/BitFields.h"
#include "engine/GlobalBlocks.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceKey.h"
#include "programme/world/ResultHistory.h"
#include "world/HorseRecords.h"

namespace qv::test {

class CalendarTest : public BreedingTest {
protected:
    void SetUp() override {
        BreedingTest::SetUp();
        allocateBlock(RaceDataMem, kRaceDataMemSize);
        allocateBlock(RaceOpen, kRaceOpenSize);
        allocateBlock(RacePriority, kRacePrioritySize);
        allocateBlock(ResultMem, kResultMemSize);
        for (std::uint32_t i = 0; i < kRaceOpenSize / 2; ++i) {
            storeLittle<std::uint16_t>(RaceOpen.data() + 2 * i, 1562);
        }
        for (std::uint32_t i = 0; i < kRacePrioritySize / 2; ++i) {
            storeLittle<std::uint16_t>(RacePriority.data() + 2 * i, i < 744 ? 0xFFFF : 1562);
        }
        for (std::uint32_t y = 0; y < 5; ++y) clearResultPlane(y);
        for (std::uint32_t race = 0; race < 100; ++race) makeRace(race, 7, 19, race);
    }

    static void allocateBlock(MemoryBlock& block, std::uint32_t size) {
        if (!block.isAllocated()) {
            ASSERT_EQ(block.allocate(size), 1);
        }
        std::memset(block.data(), 0, size);
    }

    // A race record: grade, prize class, name, surface and track.
    static void makeRace(std::uint32_t race, std::uint32_t grade, std::uint32_t prizeClass,
                         std::uint32_t nameId, bool dirt = false, std::uint32_t track = 0) {
        std::uint8_t* record = RaceDataMem.data() + race * 8;
        race_fields::NameId::set(record, static_cast<std::uint16_t>(nameId));
        race_fields::Grade::set(record, grade);
        race_fields::PrizeClass::set(record, prizeClass);
        race_fields::Surface::set(record, dirt ? 1 : 0);
        race_fields::TrackId::set(record, static_cast<std::uint16_t>(track));
    }

    // The name at that position of the priority list.
    static void rankName(std::uint32_t nameId, std::uint32_t position) {
        storeLittle<std::uint16_t>(RacePriority.data() + 2 * position, static_cast<std::uint16_t>(nameId));
    }

    // The calendar position of week index w (month w / 4, week w % 4), area 0, Saturday,
    // race 0, holding the race; the key carries the year given.
    static RaceKey placeRace(std::uint32_t race, std::uint32_t w, std::uint32_t year) {
        storeLittle<std::uint16_t>(RaceOpen.data() + w * 142, static_cast<std::uint16_t>(race));
        return makeRaceKey(w / 4, w % 4, 0, 0, 0, year);
    }

    // The horse runs the race in week w at that age and finishes at place: the result links
    // to the horse's latest result before it and becomes the new latest one.
    static RaceKey addRace(std::uint32_t horse, std::uint32_t race, std::uint32_t w,
                           std::uint32_t place, std::uint32_t age) {
        const RaceKey key = placeRace(race, w, age);
        const std::uint32_t yearsAgo = horseAge(horse) - age;
        setResultHorseAt(key, place, horse, yearsAgo);
        setResultPreviousRaceAt(key, place, horseLatestResult(horse), yearsAgo);
        setHorseLatestResult(horse, key);
        return key;
    }
};

}  // namespace qv::test
