// A small racing world for the season's steps: every table the weekly update, the month end
// and the season loop touch, allocated and at its empty values (unused horse records carry the
// at-stud flag, as free records do in a running game), with helpers that make trainers, horses
// and races of the calendar. SeasonUiTest adds the headless back end with the main window and
// the game's messages for the steps that talk to the player.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "engine/BitFields.h"
#include "engine/GlobalBlocks.h"
#include "engine/Random.h"
#include "events/world/EventFlags.h"
#include "game/world/GameState.h"
#include "platform/Files.h"
#include "programme/world/ClassicRaces.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceKey.h"
#include "programme/world/RaceOpenTable.h"
#include "programme/world/ResultHistory.h"
#include "programme/world/WeeklyRaceSlots.h"
#include "stable/Services.h"
#include "tests/ui/ToolkitFixture.h"
#include "ui/MessageWindow.h"
#include "ui/views/GameMessageReader.h"
#include "world/AbroadHorses.h"
#include "world/Breeders.h"
#include "world/FoalSlots.h"
#include "world/HorseNames.h"
#include "world/HorseRecords.h"
#include "world/Mares.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"
#include "world/Ponies.h"
#include "world/PublicHorses.h"
#include "world/Sires.h"
#include "world/StableSlots.h"
#include "world/Trainers.h"

namespace qv::test {

struct SeasonWorld {
    static void allocateBlock(MemoryBlock& block, std::uint32_t size) {
        if (!block.isAllocated()) {
            ASSERT_EQ(block.allocate(size), 1);
        }
        std::memset(block.data(), 0, size);
    }

    // Every table empty, the calendar without races, the date at January week 0 of year 0.
    static void reset() {
        ASSERT_TRUE(HorseTable::allocate());
        ASSERT_TRUE(BaseHorseTable::allocate());
        ASSERT_TRUE(AbroadHorseTable::allocate());
        ASSERT_TRUE(OceaniaHorseTable::allocate());
        ASSERT_TRUE(PublicHorseTable::allocate());
        ASSERT_TRUE(SireTable::allocate());
        ASSERT_TRUE(MareTable::allocate());
        ASSERT_TRUE(PonyTable::allocate());
        ASSERT_TRUE(StableSlotTable::allocate());
        ASSERT_TRUE(FoalSlotTable::allocate());
        ASSERT_TRUE(TrainerTable::allocate());
        ASSERT_TRUE(BreederTable::allocate());
        ASSERT_TRUE(OwnerTable::allocate());
        allocateBlock(RaceDataMem, kRaceDataMemSize);
        allocateBlock(RaceOpen, kRaceOpenSize);
        allocateBlock(ResultMem, kResultMemSize);
        allocateBlock(ThreeAgeWinHorseMem, kThreeAgeWinHorseMemSize);
        allocateBlock(RaceEntryMem, kRaceEntryMemSize);
        allocateBlock(RaceRightMem, kRaceRightMemSize);
        allocateBlock(ChronologicalDataMem, kChronologicalDataMemSize);
        std::memset(gameState().bytes, 0, GameStateRecord::kSize);
        std::memset(playerRecord().bytes, 0, PlayerRecord::kSize);
        setCurrentDate(0, 0, 0);
        for (std::uint32_t id = 0; id < kHorseIdCount; ++id) {
            initHorseRecord(id);
            if (isMainOrAbroadHorseId(id)) setHorseAtStud(id, 1);
        }
        for (std::uint32_t id = 0; id < kSireCount; ++id) resetSireRecord(id);
        for (std::uint32_t id = 0; id < kMareCount; ++id) initMareRecord(id);
        for (std::uint32_t id = 0; id < kPonyCount; ++id) initPonyRecord(id);
        resetAllOwnHorseSlots();
        resetAllOwnFoalSlots();
        for (std::uint32_t i = 0; i < kRaceOpenSize / 2; ++i) {
            storeLittle<std::uint16_t>(RaceOpen.data() + 2 * i, kNoRace.word());
        }
        for (std::uint32_t y = 0; y < kResultPlaneCount; ++y) clearResultPlane(y);
        for (std::uint32_t i = 0; i < kThreeAgeWinHorseMemSize / 2; ++i) {
            storeLittle<std::uint16_t>(ThreeAgeWinHorseMem.data() + 2 * i, static_cast<std::uint16_t>(kNoHorse));
        }
        for (std::uint32_t i = 0; i < kRaceRightMemSize / 2; ++i) {
            storeLittle<std::uint16_t>(RaceRightMem.data() + 2 * i, static_cast<std::uint16_t>(kNoHorse));
        }
        clearWeeklyEntries();
        clearPlannedEntrantCounts();
        for (std::uint32_t id = 0; id < kBreederCount; ++id) setBreederRegion(id, 0);
        setPlayerMoney(100000);
        resetHomeSprites();
        loadHorseNames();
    }

    // The year end renames the renewed horses: the kit's dictionary of horse names and the
    // scratch block that indexes the names in use.
    static void loadHorseNames() {
        allocateBlock(TempMem, kTempMemSize);
        allocateBlock(UserHorseNameMem, kUserHorseNameMemSize);
        const std::string saved = plat::programFolder();
        plat::setProgramFolder(QV_PROGRAM_DIR);
        ASSERT_TRUE(setUpHorseNameDictionary());
        plat::setProgramFolder(saved);
    }

    // Other tests expect to find the world's blocks unallocated: every block goes, the horse
    // names' blocks that loadHorseNames read among them.
    static void release() { freeAllMemoryBlocks(); }

    static void setYear(std::uint32_t year) { GameStateLayout::YearCounter::set(gameState().bytes, year); }

    // A trainer of a region (0 関東, 1 関西, 2-7 abroad) with a specialty and a skill.
    static void makeTrainer(std::uint32_t id, std::uint32_t region, std::uint32_t specialty, std::uint32_t skill) {
        trainer_columns::Region::set(id, region);
        trainer_columns::Specialty::set(id, specialty);
        trainer_columns::Skill::set(id, skill);
    }

    // A racehorse in training with a base record of its own (base index = id): weight and
    // ideal 470 kg, condition 15, fatigue 10, vitality 100 of a cap of 150, class オープン.
    static void makeHorse(std::uint32_t id, std::uint32_t age, std::uint32_t trainer, std::uint32_t ability = 60,
                          std::uint32_t speed = 50, std::uint32_t stamina = 50) {
        setHorseAtStud(id, 0);
        setHorseBaseIndex(id, id);
        setBaseHorseAbility(id, ability);
        setBaseHorseAge(id, age);
        setBaseHorseSpeed(id, speed);
        setBaseHorseStamina(id, stamina);
        setBaseHorseVitalityCapCode(id, 25);
        setBaseHorseTurfAptitude(id, 2);
        setBaseHorseDirtAptitude(id, 2);
        setHorseTrainer(id, trainer);
        setHorseBodyWeight(id, 470);
        setHorseIdealBodyWeight(id, 470);
        setHorseCondition(id, 15);
        setHorseFatigue(id, 10);
        setHorseVitality(id, 100);
        setHorseClass(id, 6);
        setHorseOwner(id, 0);
        setHorseStatus(id, HorseStatus::InTraining);
        setHorseLayoffReason(id, 0);
        setHorseWeeksAtPasture(id, 0);
        setHorseRetired(id, 0);
        clearHorseNextRace(id);
    }

    // One of the player's horses in the first free stable slot; its slot.
    static std::uint32_t makePlayersHorse(std::uint32_t id, std::uint32_t age, std::uint32_t trainer) {
        makeHorse(id, age, trainer);
        setHorseOwner(id, kPlayerOwner);
        return addOwnHorse(id);
    }

    // A race: grade, distance in metres, surface, age condition, entry kind.
    static void makeRace(std::uint32_t race, std::uint32_t grade, std::uint32_t metres = 2400,
                         std::uint32_t surface = 0, std::uint32_t ageCondition = 2, std::uint32_t entryKind = 0) {
        std::uint8_t* record = RaceDataMem.data() + race * kRaceRecordSize;
        race_fields::NameId::set(record, static_cast<std::uint16_t>(race % kRaceNameIdCount));
        race_fields::Grade::set(record, grade);
        race_fields::PrizeClass::set(record, 19);
        race_fields::DistanceIndex::set(record, distanceIndexOfMetres(metres));
        race_fields::Surface::set(record, static_cast<std::uint16_t>(surface));
        race_fields::AgeCondition::set(record, ageCondition);
        race_fields::EntryKind::set(record, entryKind);
    }

    // Places the race in the calendar; its key (year 0).
    static RaceKey openRace(std::uint32_t race, std::uint32_t area, std::uint32_t month, std::uint32_t week,
                            std::uint32_t day, std::uint32_t number) {
        std::uint8_t* record = RaceOpen.data() + weekRecordIndex(month, week) * kWeekRecordSize;
        storeLittle<std::uint16_t>(record + weekRecordSlot(area, day, number) * 2, static_cast<std::uint16_t>(race));
        return makeRaceKey(month, week, day, area, number, 0);
    }

    static void setClassicWinner(std::uint32_t classic, std::uint32_t yearsAgo, std::uint32_t horse) {
        storeLittle<std::uint16_t>(classicWinnerRow(classic) + 2 * classicYearSlot(yearsAgo),
                                   static_cast<std::uint16_t>(horse));
    }
};

class SeasonWorldTest : public ::testing::Test, protected SeasonWorld {
protected:
    void SetUp() override {
        reset();
        setRandomStir(0);
    }
    void TearDown() override { release(); }
};

// The headless toolkit with the game's messages over a world of the season's steps (a world
// type with SeasonWorld's static reset and release).
template <class World>
class SeasonUiFixture : public qvtest::ToolkitFixture, protected World {
protected:
    void SetUp() override {
        ToolkitFixture::SetUp();
        savedFolder_ = plat::programFolder();
        plat::setProgramFolder(QV_PROGRAM_DIR);
        gameMessageReader.closeMessageFile();
        ASSERT_EQ(gameMessageReader.openMessageFile(0x8000), 1);
        World::reset();
        // The weeks played here are those of a game past its opening, whose scenes are done.
        for (std::uint32_t column : {0, 1, 2, 3, 4, 5, 6, 7, 8, 10}) setEventDone(kWeekBeforeEntriesEvents, column, 1);
        setEventDone(kSingleEvents, 12, 1);
        setEventDone(kWeekAfterEntriesEvents, 30, 1);
    }
    void TearDown() override {
        gameMessageWindow().closeMessageWindow();
        gameMessageReader.closeMessageFile();
        plat::setProgramFolder(savedFolder_);
        ToolkitFixture::TearDown();
        World::release();
        WindowMem.free();
    }

    std::string savedFolder_;
};

using SeasonUiTest = SeasonUiFixture<SeasonWorld>;

}  // namespace qv::test
