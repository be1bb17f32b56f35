// The world reset of a new game: the master blocks read whole from the kit's files, the saved
// tables back to their new-game values, a file it reads that is gone or damaged ending the game,
// and a second new game after one was played.
#include "game/NewGame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "engine/Application.h"
#include "engine/GlobalBlocks.h"
#include "events/world/EventFlags.h"
#include "game/SaveFile.h"
#include "game/world/GameState.h"
#include "platform/ExitCodes.h"
#include "programme/world/ResultHistory.h"
#include "tests/game/WorldFixture.h"
#include "tests/support/RaceIds.h"
#include "world/Ancestors.h"
#include "world/HorseNames.h"
#include "world/HorseRecords.h"
#include "world/Owners.h"
#include "world/PlayerRecord.h"
#include "world/StableSlots.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

struct Master {
    const char* file;
    MemoryBlock* block;
};

const Master kMasters[] = {
    {"BHORSE.QVL", &BaseHorseMem}, {"HORSE.QVL", &HorseMem},         {"AHORSE.QVL", &AbroadHorseMem},
    {"OHORSE.QVL", &OceaniaHorseMem}, {"PHORSE.QVL", &PublicHorseMem}, {"SIRE.QVL", &SireMem},
    {"MARE.QVL", &MareMem},        {"PONY.QVL", &PonyMem},           {"ANCESTOR.QVL", &AncestorMem},
    {"BLDATA.QVL", &BloodMem},     {"JCDATA.QVL", &JockeyMem},       {"EJCDATA.QVL", &ExtraJockeyMem},
    {"OWDATA.QVL", &OwnerMem},     {"TRDATA.QVL", &TrainerMem},      {"BRDATA.QVL", &BreederMem},
    {"FRDATA.QVL", &FriendMem},    {"JPRECORD.QVL", &JapanRecordDataMem}, {"Result.QVL", &ResultMem},
};

constexpr std::uint32_t kHorseRecordSize = 30;
constexpr std::uint32_t kAbroadRecordSize = 24;

class NewGameTest : public qvtest::WorldFixture {
protected:
    // What a block must hold after the reset: its file, with the growth adjustment of every
    // main and abroad racehorse not at stud zeroed, the player's and the club's crown names
    // and the club's company name none, and the player's first two colours 0. The sire-line
    // numbers of the ancestors are the new game's own (numbered from the stallions, as the
    // game-state tests check), so they are not compared.
    static std::vector<std::uint8_t> expectedBlock(const Master& m, const fs::path& folder) {
        std::vector<std::uint8_t> bytes = readFile(folder / m.file);
        if (m.block == &AncestorMem && bytes.size() == m.block->size()) {
            for (std::uint32_t a = 0; a < kAncestorCount; ++a) {
                ancestor_fields::Number::set(bytes.data() + 10 * a,
                                             ancestor_fields::Number::get(AncestorMem.data() + 10 * a));
            }
        }
        if (m.block == &OwnerMem && bytes.size() == m.block->size()) {
            std::uint8_t* player = bytes.data() + 30 * kPlayerOwnerId;
            std::uint8_t* club = bytes.data() + 30 * kClubOwnerId;
            for (std::uint8_t* owner : {player, club}) {
                owner_fields::CrownName0::set(owner, 0xFFFF);
                owner_fields::CrownName1::set(owner, 0xFFFF);
            }
            owner_fields::CompanyName0::set(club, 0xFFFF);
            owner_fields::CompanyName1::set(club, 0xFFFF);
            owner_fields::Colour1::set(player, 0);
            owner_fields::Colour2::set(player, 0);
        }
        if (m.block == &HorseMem) {
            for (std::uint32_t id = 0; id < kMainHorseCount; ++id) {
                std::uint8_t* r = bytes.data() + id * kHorseRecordSize;
                if ((r[26] & 0x01) == 0) r[27] = 0;
            }
        }
        if (m.block == &AbroadHorseMem) {
            for (std::uint32_t i = 0; i < kAbroadHorseCount; ++i) {
                std::uint8_t* r = bytes.data() + i * kAbroadRecordSize;
                if ((r[11] & 0x80) == 0) r[22] = 0;
            }
        }
        return bytes;
    }

    // A new process of the game with the start-up's blocks and tables (the fatal end of a case
    // before marked the application exiting).
    void startAfresh() {
        installHeadless("answer ok\n");
        constructApplication();
        freeAllMemoryBlocks();
        ASSERT_FALSE(runUntilExit([] {
                         allocateMemoryBlocks();
                         loadStartupTables();
                     }).has_value());
    }

    // A game played: every season of the result history has results.
    static void markEverySeasonOfTheResultHistory() {
        for (std::uint32_t plane = 0; plane < kResultPlaneCount; ++plane) {
            ResultMem.data()[plane * (kResultMemSize / kResultPlaneCount) + 10] ^= 0xFF;
        }
    }

    // A program folder of links to the kit's files, without those left out and with the
    // replacements written as files of their own.
    fs::path programFolderWith(const std::vector<std::string>& leftOut,
                               const std::map<std::string, std::vector<std::uint8_t>>& replaced) {
        const fs::path made = folder() / "program";
        fs::create_directories(made);
        for (const auto& entry : fs::directory_iterator(QV_PROGRAM_DIR)) {
            const std::string name = entry.path().filename().string();
            if (std::find(leftOut.begin(), leftOut.end(), name) != leftOut.end()) continue;
            if (replaced.count(name) != 0) {
                writeFile(made / name, replaced.at(name));
            } else {
                fs::create_symlink(entry.path(), made / name);
            }
        }
        return made;
    }
};

TEST_F(NewGameTest, TheMasterBlocksEqualTheKitsFilesAndThePlayerStartsWith200000) {
    resetWorld();
    for (const Master& m : kMasters) {
        const std::vector<std::uint8_t> expected = expectedBlock(m, QV_PROGRAM_DIR);
        ASSERT_EQ(expected.size(), m.block->size()) << m.file << " is the image of its block";
        EXPECT_TRUE(blockBytes(*m.block) == expected) << m.file;
    }
    EXPECT_EQ(blockBytes(BloodRuleRateMem), std::vector<std::uint8_t>(kBloodRuleRateMemSize, 0));
    EXPECT_EQ(playerMoney(), 200'000u);
    EXPECT_EQ(homeHorse(), kNoHorse);
    EXPECT_EQ(blockBytes(ChronologicalDataMem), std::vector<std::uint8_t>(kChronologicalDataMemSize, 0));
    EXPECT_EQ(blockBytes(UserHorseNameMem), std::vector<std::uint8_t>(kUserHorseNameMemSize, 0));
    for (std::uint32_t slot = 0; slot < kStableSlotCount; ++slot) EXPECT_EQ(ownHorseId(slot), kNoHorse);
    EXPECT_EQ(newYearHonourHorse(), 31u);
    EXPECT_EQ(newYearHonourJockey(), 240u);
    EXPECT_EQ(newYearHonourRace(), kNoRace);
}

TEST_F(NewGameTest, OnlyRacehorsesNotAtStudLoseTheirGrowthAdjustment) {
    std::vector<std::uint8_t> horses = readFile(fs::path(QV_PROGRAM_DIR) / "HORSE.QVL");
    std::uint8_t* atStud = horses.data() + 5 * kHorseRecordSize;
    std::uint8_t* racing = horses.data() + 6 * kHorseRecordSize;
    atStud[26] |= 0x01;
    atStud[27] = 7;
    racing[26] &= static_cast<std::uint8_t>(~0x01);
    racing[27] = 0xF7;  // -9
    plat::setProgramFolder(programFolderWith({}, {{"HORSE.QVL", horses}}).string());
    resetWorld();
    EXPECT_EQ(HorseMem.data()[5 * kHorseRecordSize + 27], 7) << "a horse at stud keeps its file's value";
    EXPECT_EQ(HorseMem.data()[6 * kHorseRecordSize + 27], 0);
}

// A file a new game reads that is gone when a second new game starts (the start-up saw it) ends
// the game with the fatal file message: the new game never runs on what the game given up left
// in its block (its horses, its result history of five seasons, its classic winners).
TEST_F(NewGameTest, AFileGoneSinceTheStartUpEndsTheNextNewGameRatherThanKeepTheGameGivenUp) {
    const char* const files[] = {"PONY.QVL", "FRDATA.QVL", "JPRECORD.QVL", "Result.QVL", "RC3AGEHR.QVL"};
    for (const char* file : files) {
        SCOPED_TRACE(file);
        fs::remove_all(folder() / "program");
        plat::setProgramFolder(QV_PROGRAM_DIR);
        ASSERT_NO_FATAL_FAILURE(startAfresh());
        ASSERT_FALSE(runUntilExit([] { resetWorld(); }).has_value());
        markEverySeasonOfTheResultHistory();
        plat::setProgramFolder(programFolderWith({file}, {}).string());
        testing::internal::CaptureStderr();
        const std::optional<int> code = runUntilExit([] { resetWorld(); });
        const std::string error = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, plat::kExitFailure);
        EXPECT_NE(error.find(std::string("the data file ") + file + " is missing"), std::string::npos) << error;
        EXPECT_FALSE(ResultMem.isAllocated()) << "every block freed";
    }
}

// A master file of any other size than its block is damaged: the new game ends with the fatal
// file message and the failure's exit code rather than run a world made of it. Each group is
// checked at its first, a middle and its last file, and the national records and the result
// history read with them (a result history of another size once ran on the former game's).
TEST_F(NewGameTest, AMasterFileOfAnotherSizeEndsTheGameWithTheFatalFileMessage) {
    const struct {
        const char* file;
        std::ptrdiff_t change;
    } cases[] = {
        {"OWDATA.QVL", -1}, {"BHORSE.QVL", -1},  {"SIRE.QVL", +1},     {"BLDATA.QVL", -1},
        {"JCDATA.QVL", +1}, {"FRDATA.QVL", -24}, {"JPRECORD.QVL", -1}, {"Result.QVL", -1},
    };
    const std::string box = std::string("box caption=\"Quorvel\" text=\"") +
                            "ファイルをオープンできません。ゲームを終了します。" + "\"";
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " changed by " + std::to_string(c.change));
        std::vector<std::uint8_t> bytes = readFile(fs::path(QV_PROGRAM_DIR) / c.file);
        bytes.resize(static_cast<std::size_t>(static_cast<std::ptrdiff_t>(bytes.size()) + c.change));
        fs::remove_all(folder() / "program");
        plat::setProgramFolder(programFolderWith({}, {{c.file, bytes}}).string());
        ASSERT_NO_FATAL_FAILURE(startAfresh());
        EXPECT_EQ(runUntilExit([] { resetWorld(); }), plat::kExitFailure);
        EXPECT_TRUE(logHas(box));
        EXPECT_FALSE(OwnerMem.isAllocated()) << "every block freed";
    }
}

// A second new game after a game was played: everything a save holds is back to what the
// first new game had.
TEST_F(NewGameTest, ASecondNewGamePutsEverySavedTableBack) {
    resetWorld();
    SaveImage fresh;
    captureSaveImage(fresh);

    setPlayerMoney(1);
    setPlayerFamilyName("A");
    setCurrentDate(7, 3, kSundayRaceDay);
    setEventDone(11, 13, 1);
    setHorseGrowthAdjustment(0, 50);
    stable_slot_columns::Horse::set(0, 12);
    std::memset(UserHorseNameMem.data(), 0x33, 64);
    std::memset(ChronologicalDataMem.data(), 0x44, 64);
    MemoraiHorseMem.data()[4 + 2] |= 0x80;  // memorial slot 0 used
    RaceRightMem.data()[0] = 3;
    RaceRightMem.data()[1] = 0;
    for (MemoryBlock* b :
         {&JockeyMem, &HorseMem, &PonyMem, &JapanRecordDataMem, &BloodRuleRateMem, &ThreeAgeWinHorseMem}) {
        b->data()[10] ^= 0xFF;
    }
    // Every season of the result history, those of parts B and C too.
    markEverySeasonOfTheResultHistory();
    setNewYearHonour(3, 4, qvtest::raceNumbered(5));

    resetWorld();
    SaveImage again;
    captureSaveImage(again);
    for (std::uint32_t p = 0; p < kSavePartCount; ++p) {
        ASSERT_EQ(again.parts[p].size(), fresh.parts[p].size());
        // The seed word of the game state is written by the save alone.
        std::size_t firstDifference = 0;
        while (firstDifference < again.parts[p].size() &&
               again.parts[p][firstDifference] == fresh.parts[p][firstDifference]) {
            ++firstDifference;
        }
        EXPECT_EQ(firstDifference, again.parts[p].size()) << "part " << p << " differs at byte " << firstDifference;
    }
    EXPECT_EQ(playerMoney(), 200'000u);
}

}  // namespace
}  // namespace qv
