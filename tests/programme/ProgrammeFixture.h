// A test folder standing in for the program folder, and fresh race-programme blocks for each
// test: every block freed first, so a test sees exactly what it loads.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/GlobalBlocks.h"
#include "game/world/GameState.h"
#include "platform/Files.h"
#include "tests/support/BlocksAsFound.h"
#include "tests/support/TempFolder.h"
#include "tools/kit/OutputFile.h"
#include "tools/kit/RaceTableWriters.h"

namespace qv::test {

class ProgrammeTest : public ::testing::Test {
protected:
    qvtest::BlocksAsFound blocksAsFound_;
    void SetUp() override {
        freeBlocks();
        setCurrentDate(0, 0, 0);
        setYear(0);
    }
    void TearDown() override { freeBlocks(); }

    static void freeBlocks() {
        for (MemoryBlock* block : {&RaceDataMem, &RaceNameOffs, &raceNameTextBlock, &RaceOpen,
                                   &RacePriority, &ResultMem, &ThreeAgeGradeMem, &ThreeAgeWinHorseMem,
                                   &RacePlanMem, &RaceEntryMem, &RaceTrackMem, &trackNameTextBlock,
                                   &RaceTrackNameOffsMem, &JapanRecordDataMem}) {
            block->free();
        }
    }

    static void setYear(std::uint32_t year) { GameStateLayout::YearCounter::set(gameState().bytes, year); }

    void write(const char* name, const std::vector<std::uint8_t>& image) {
        ASSERT_TRUE(kit::writeOutputFile((folder_ / name).string(), image));
    }

    qvtest::TempProgramFolder folder_{"programme"};
};

}  // namespace qv::test
