// The save files: where every table lies in the three parts and their exact sizes, the round
// trip of a game through a slot, the rows of the slot list, saves that cannot be written
// (the older save stays whole) and loads of damaged slots (the running game stays whole).
#include "game/SaveFile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/GlobalBlocks.h"
#include "engine/Random.h"
#include "engine/SoundManager.h"
#include "game/NewGame.h"
#include "game/SaveLoad.h"
#include "game/world/GameState.h"
#include "platform/Cp932.h"
#include "platform/SjisLiteral.h"
#include "programme/world/ResultHistory.h"
#include "tests/game/WorldFixture.h"
#include "tests/support/ReadOnlyFolder.h"
#include "ui/views/GameMessageReader.h"
#include "world/FriendsAndSecretaries.h"
#include "world/HorseRecords.h"
#include "world/IdTests.h"
#include "world/PlayerRecord.h"

namespace qv {
namespace {

using namespace plat::literals;
namespace fs = std::filesystem;

constexpr std::uint32_t kPlane = 497'568;

class SaveFileTest : public qvtest::WorldFixture {
protected:
    // The tests that read the slot list's rows open the message file.
    void TearDown() override {
        gameMessageReader.closeMessageFile();
        WorldFixture::TearDown();
    }
    fs::path part(std::uint32_t slot, std::uint32_t p) const {
        const std::string name = saveFileName(slot, p);
        return saveFolder() / name.substr(name.find('\\') + 1);
    }
    std::vector<std::vector<std::uint8_t>> slotFiles(std::uint32_t slot) const {
        return {readFile(part(slot, 0)), readFile(part(slot, 1)), readFile(part(slot, 2))};
    }
    static SaveImage running() {
        SaveImage image;
        captureSaveImage(image);
        return image;
    }
    // Writes the parts into the slot as a save does, with the commit mark that names them: a load
    // then judges them by the game they hold.
    void saveParts(std::uint32_t slot, const std::vector<std::vector<std::uint8_t>>& parts) {
        SaveImage image;
        for (std::uint32_t p = 0; p < 3; ++p) image.parts[p] = parts[p];
        ASSERT_TRUE(writeSaveImage(slot, image));
    }
    // A new game holding 1000 saved in slot 0, played on to 2000: the slot's files.
    std::vector<std::vector<std::uint8_t>> saveAThousandAndPlayOn() {
        resetWorld();
        setPlayerMoney(1000);
        EXPECT_EQ(saveSlot(0), 1);
        auto files = slotFiles(0);
        setPlayerMoney(2000);
        return files;
    }
    // Changes bytes of part A of the slot on the disk.
    void patchPartA(std::uint32_t slot, std::uint32_t offset, std::initializer_list<std::uint8_t> bytes) {
        std::vector<std::uint8_t> a = readFile(part(slot, 0));
        ASSERT_LE(offset + bytes.size(), a.size());
        std::copy(bytes.begin(), bytes.end(), a.begin() + offset);
        writeFile(part(slot, 0), a);
    }
};

TEST_F(SaveFileTest, NamesAndHeadersCarryTheSlotAndThePart) {
    EXPECT_STREQ(saveFileName(0, 0), "SAVEDATA\\SVDATA1A.QVL");
    EXPECT_STREQ(saveFileName(4, 2), "SAVEDATA\\SVDATA5C.QVL");
    EXPECT_STREQ(saveFileName(2, 1), "SAVEDATA\\SVDATA3B.QVL");
    EXPECT_STREQ(saveHeaderText(0), "QVL SAVEDATAA");
    EXPECT_STREQ(saveHeaderText(2), "QVL SAVEDATAC");
}

// Each table filled with its own byte must show up at the place the format gives it, from its
// first to its last byte.
TEST_F(SaveFileTest, EveryTableLiesWhereTheFormatPutsItAndThePartsHaveTheirExactSizes) {
    struct Place {
        const char* what;
        std::uint8_t* bytes;
        std::uint32_t size;
        std::uint32_t offset;
    };
    auto b = [](MemoryBlock& block) { return block.data(); };
    const Place places[] = {
        {"game state", gameState().bytes, 816, 14},
        {"player", playerRecord().bytes, 1046, 830},
        {"BaseHorseMem", b(BaseHorseMem), 89'670, 1'876},
        {"HorseMem", b(HorseMem), 72'030, 91'546},
        {"AbroadHorseMem", b(AbroadHorseMem), 31'224, 163'576},
        {"PublicHorseMem", b(PublicHorseMem), 3'014, 194'800},
        {"OceaniaHorseMem", b(OceaniaHorseMem), 80, 197'814},
        {"SireMem", b(SireMem), 10'108, 197'894},
        {"MareMem", b(MareMem), 29'604, 208'002},
        {"PonyMem", b(PonyMem), 23'010, 237'606},
        {"AncestorMem", b(AncestorMem), 256'010, 260'616},
        {"BloodMem", b(BloodMem), 1'792, 516'626},
        {"BloodRuleRateMem", b(BloodRuleRateMem), 768, 518'418},
        {"UserHorseNameMem", b(UserHorseNameMem), 8'316, 519'186},
        {"UserHorseMem", b(UserHorseMem), 4'402, 527'502},
        {"UserPonyMem", b(UserPonyMem), 3'526, 531'904},
        {"RaceRightMem", b(RaceRightMem), 74, 535'430},
        {"CommendationMem", b(CommendationMem), 78, 535'504},
        {"MemoraiHorseMem", b(MemoraiHorseMem), 85'120, 535'582},
        {"JockeyMem", b(JockeyMem), 3'744, 620'702},
        {"ExtraJockeyMem", b(ExtraJockeyMem), 2'750, 624'446},
        {"TrainerMem", b(TrainerMem), 2'184, 627'196},
        {"BreederMem", b(BreederMem), 816, 629'380},
        {"OwnerMem", b(OwnerMem), 1'530, 630'196},
        {"FriendMem", b(FriendMem), 24, 631'726},
        {"RaceEntryMem", b(RaceEntryMem), 3'456, 631'750},
        {"3AgeWinHorseMem", b(ThreeAgeWinHorseMem), 250, 635'206},
        {"JapanRecordDataMem", b(JapanRecordDataMem), 4'416, 635'456},
        {"ChronologicalDataMem", b(ChronologicalDataMem), 64'004, 639'872},
    };
    std::uint8_t tag = 1;
    for (const Place& p : places) std::memset(p.bytes, tag++, p.size);
    for (std::uint32_t plane = 0; plane < 5; ++plane) std::memset(ResultMem.data() + plane * kPlane, 100 + plane, kPlane);

    ASSERT_EQ(saveSlot(0), 1);
    const auto files = slotFiles(0);
    ASSERT_EQ(files[0].size(), 1'201'444u);
    ASSERT_EQ(files[1].size(), 995'150u);
    ASSERT_EQ(files[2].size(), 995'150u);

    tag = 1;
    for (const Place& p : places) {
        EXPECT_EQ(files[0][p.offset], tag) << p.what << " first byte";
        EXPECT_EQ(files[0][p.offset + p.size - 1], tag) << p.what << " last byte";
        ++tag;
    }
    const struct {
        std::uint32_t file;
        std::uint32_t offset;
        std::uint8_t plane;
    } planes[] = {{0, 703'876, 0}, {1, 14, 1}, {1, 14 + kPlane, 2}, {2, 14, 3}, {2, 14 + kPlane, 4}};
    for (const auto& p : planes) {
        EXPECT_EQ(files[p.file][p.offset], 100 + p.plane) << "plane " << int(p.plane);
        EXPECT_EQ(files[p.file][p.offset + kPlane - 1], 100 + p.plane) << "plane " << int(p.plane);
    }
    for (std::uint32_t p = 0; p < 3; ++p) {
        EXPECT_EQ(std::memcmp(files[p].data(), saveHeaderText(p), 14), 0) << "header of part " << p;
    }
}

TEST_F(SaveFileTest, SaveLoadSaveGivesIdenticalFilesAndTheGameComesBackWhole) {
    resetWorld();
    setPlayerMoney(123'456);
    setCurrentDate(5, 2, kWeekday);
    setRandomSeed(0x1234'5678);
    setSoundOn(0);
    setMusicOn(1);
    ASSERT_EQ(saveSlot(2), 1);
    const SaveImage saved = running();

    // Another game in memory: the load must replace all of it.
    resetWorld();
    setPlayerMoney(5);
    setCurrentDate(0, 0, kWeekday);
    setRandomSeed(99);
    setSoundOn(1);
    ASSERT_EQ(loadSlot(2), 1);
    EXPECT_EQ(playerMoney(), 123'456u);
    EXPECT_EQ(currentMonth(), 5u);
    EXPECT_EQ(currentWeek(), 2u);
    EXPECT_EQ(randomSeed(), 0x1234'5678u) << "the random sequence goes on from the saved seed";
    EXPECT_EQ(soundManager().effectsOn, 0) << "effects follow the loaded option";
    EXPECT_EQ(running().parts, saved.parts);

    ASSERT_EQ(saveSlot(3), 1);
    EXPECT_EQ(slotFiles(3), slotFiles(2));
}

TEST_F(SaveFileTest, ANewGamePassesTheValidityTests) {
    resetWorld();
    EXPECT_EQ(checkLoadedGame(), SaveFault::None);
}

TEST_F(SaveFileTest, SlotRowsShowTheSavedGameOrThatNothingIsSaved) {
    ASSERT_EQ(gameMessageReader.openMessageFile(kMessageBlockSize), 1);
    for (std::uint32_t slot = 0; slot < 5; ++slot) {
        EXPECT_EQ(slotExists(slot), 0);
    }
    EXPECT_STREQ(drawSaveSlotRow(0), "１ セーブされていません"_sj.c_str());
    EXPECT_STREQ(drawSaveSlotRow(4), "５ セーブされていません"_sj.c_str());

    resetWorld();
    setPlayerFamilyName("ヤマダ"_sj.c_str());
    setPlayerGivenName("タロウ"_sj.c_str());
    setCurrentSecretary(1);
    GameStateLayout::YearCounter::set(gameState().bytes, 10'000);
    setCurrentDate(3, 2, kWeekday);
    ASSERT_EQ(saveSlot(1), 1);
    // The row reads the file, not the running game.
    setPlayerFamilyName("スズキ"_sj.c_str());
    setCurrentDate(0, 0, kWeekday);

    EXPECT_EQ(slotExists(1), 1);
    const SaveImage before = running();
    const std::string row = drawSaveSlotRow(1);
    EXPECT_EQ(row.rfind("２ ヤマダタロウ"_sj.c_str(), 0), 0u) << row;
    EXPECT_NE(row.find(secretaryName(1)), std::string::npos) << row;
    EXPECT_NE(row.find("   1年４月３週"_sj.c_str()), std::string::npos) << "the year wraps at 10000: " << row;
    // The row's game was tested in place of the running one, which is back as it was; the load
    // after the list takes the slot's game.
    EXPECT_EQ(running().parts, before.parts) << "listing the slot changed the running game";
    ASSERT_EQ(loadSlot(1), 1);
    EXPECT_EQ(currentMonth(), 3u);
    EXPECT_EQ(plat::cp932ToUtf8(playerFullName()).rfind("ヤマダ", 0), 0u) << plat::cp932ToUtf8(playerFullName());
}

// The row of a slot runs the load's validity tests: a game that cannot be loaded is not listed
// as one (part A's month 12 would read "13月").
TEST_F(SaveFileTest, ASlotWhoseGameFailsTheLoadsTestsIsListedAsDamaged) {
    ASSERT_EQ(gameMessageReader.openMessageFile(kMessageBlockSize), 1);
    resetWorld();
    setCurrentDate(11, 3, kWeekday);
    ASSERT_EQ(saveSlot(0), 1);
    EXPECT_NE(std::string(drawSaveSlotRow(0)).find("12月４週"_sj.c_str()), std::string::npos)
        << plat::cp932ToUtf8(drawSaveSlotRow(0));
    setPlayerMoney(31);
    const SaveImage before = running();

    constexpr std::uint32_t kDateWord = 14 + 4;
    constexpr std::uint32_t kStable = 527'502;
    const auto good = slotFiles(0);
    const std::uint8_t month = good[0][kDateWord];
    const struct {
        const char* what;
        std::uint32_t offset;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"month 12", kDateWord, {static_cast<std::uint8_t>((month & 0xF0) | 12)}},
        {"stable slot horse 3841", kStable, {0x01, 0x0F}},
    };
    for (const auto& c : cases) {
        auto a = good[0];
        std::copy(c.bytes.begin(), c.bytes.end(), a.begin() + c.offset);
        saveParts(0, {a, good[1], good[2]});
        EXPECT_STREQ(drawSaveSlotRow(0), "１ 壊れたセーブデータです"_sj.c_str()) << c.what;
        EXPECT_EQ(running().parts, before.parts) << c.what << ": listing the slot changed the running game";
        EXPECT_EQ(slotExists(0), 1) << c.what << ": saving there still asks before overwriting";
        saveParts(0, good);
    }
    gameMessageReader.closeMessageFile();
}

// A slot holds a save once its three parts are there, each beginning with its own header: a
// part missing, or whose header is wrong or cut, leaves the slot empty, and its load changes
// nothing.
TEST_F(SaveFileTest, APartMissingOrWithoutItsHeaderMakesTheSlotEmptyAndItsLoadChangesNothing) {
    ASSERT_EQ(gameMessageReader.openMessageFile(kMessageBlockSize), 1);
    resetWorld();
    ASSERT_EQ(saveSlot(0), 1);
    const auto good = slotFiles(0);
    setPlayerMoney(777);
    const SaveImage before = running();

    const struct {
        const char* what;
        std::uint32_t part;
        std::function<void(std::vector<std::uint8_t>&)> damage;
    } cases[] = {
        {"part B's header names part A", 1, [](auto& f) { f[12] = 'A'; }},
        {"part B's header lacks its NUL", 1, [](auto& f) { f[13] = 'X'; }},
        {"part C is empty", 2, [](auto& f) { f.clear(); }},
        {"part A is cut inside its header", 0, [](auto& f) { f.resize(10); }},
        {"part C is its header but for the NUL", 2, [](auto& f) { f.resize(13); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto damaged = good[c.part];
        c.damage(damaged);
        writeFile(part(0, c.part), damaged);
        EXPECT_EQ(slotExists(0), 0);
        EXPECT_STREQ(drawSaveSlotRow(0), "１ セーブされていません"_sj.c_str());
        EXPECT_EQ(loadSlot(0), 0);
        EXPECT_EQ(running().parts, before.parts) << "nothing of the slot was loaded";
        writeFile(part(0, c.part), good[c.part]);
    }
    fs::remove(part(0, 1));
    EXPECT_EQ(slotExists(0), 0) << "a missing part";
    EXPECT_EQ(loadSlot(0), 0);
    EXPECT_EQ(running().parts, before.parts);
    // A part cut short after its header beside the missing one: still no save.
    auto halved = good[0];
    halved.resize(halved.size() / 2);
    writeFile(part(0, 0), halved);
    EXPECT_EQ(slotExists(0), 0) << "a missing part beside a halved one";
    EXPECT_STREQ(drawSaveSlotRow(0), "１ セーブされていません"_sj.c_str());
    EXPECT_EQ(loadSlot(0), 0);
    EXPECT_EQ(running().parts, before.parts);
}

// A part there with its own header but cut short or made longer after it is its save damaged on
// the disk, as a part whose bits flipped is: the slot lists as damaged, a save there asks before
// overwriting it, its load refuses it whole, and every file of the slot stays as it is. So with
// the slot's commit mark (which names each part's checksum) and without one (parts copied in
// from elsewhere, judged by their headers and sizes, where a flipped bit cannot be told).
TEST_F(SaveFileTest, APartCutShortOrMadeLongerAfterItsHeaderIsADamagedSave) {
    ASSERT_EQ(gameMessageReader.openMessageFile(kMessageBlockSize), 1);
    const auto good = saveAThousandAndPlayOn();
    SaveImage before = running();
    // The saves' folder, every file by name with its bytes.
    const auto savedFiles = [&] {
        std::map<std::string, std::vector<std::uint8_t>> files;
        for (const auto& entry : fs::directory_iterator(saveFolder()))
            files[entry.path().filename().string()] = readFile(entry.path());
        return files;
    };
    ASSERT_EQ(savedFiles().size(), 4u) << "three parts and the commit mark";

    const struct {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        bool resized;
    } damages[] = {
        {"a byte short", [](auto& f) { f.pop_back(); }, true},
        {"halved", [](auto& f) { f.resize(f.size() / 2); }, true},
        {"1 KB longer", [](auto& f) { f.resize(f.size() + 1024, 0x5A); }, true},
        {"its header alone", [](auto& f) { f.resize(14); }, true},
        {"a bit flipped", [](auto& f) { f[f.size() / 2 + 3] ^= 0x10; }, false},
    };
    for (const bool marked : {true, false}) {
        if (!marked) {
            for (const auto& entry : fs::directory_iterator(saveFolder())) {
                if (entry.path().extension() == ".sums") fs::remove(entry.path());
            }
            ASSERT_EQ(savedFiles().size(), 3u);
        }
        for (std::uint32_t p = 0; p < 3; ++p) {
            for (const auto& d : damages) {
                if (!marked && !d.resized) continue;
                SCOPED_TRACE(std::string(marked ? "with its mark, part " : "without a mark, part ") +
                             static_cast<char>('A' + p) + " " + d.what);
                auto damaged = good[p];
                d.damage(damaged);
                writeFile(part(0, p), damaged);
                const auto files = savedFiles();
                EXPECT_STREQ(drawSaveSlotRow(0), "１ 壊れたセーブデータです"_sj.c_str())
                    << plat::cp932ToUtf8(drawSaveSlotRow(0));
                EXPECT_EQ(slotExists(0), 1) << "saving there asks before overwriting";
                EXPECT_EQ(loadSlot(0), 0);
                EXPECT_EQ(running().parts, before.parts) << "the running game changed";
                EXPECT_TRUE(savedFiles() == files) << "a file of the slot was changed or removed";
                writeFile(part(0, p), good[p]);
            }
        }
        ASSERT_EQ(loadSlot(0), 1) << "the slot whole again";
        EXPECT_EQ(playerMoney(), 1000u);
        setPlayerMoney(2000);
        before = running();
    }
    gameMessageReader.closeMessageFile();
}

// Saved ids, texts and race keys are outside input: a slot whose game fails a validity test is
// refused whole and the running game stays as it was.
TEST_F(SaveFileTest, AGameFailingAValidityTestIsRefusedWhole) {
    resetWorld();
    ASSERT_EQ(saveSlot(0), 1);
    const auto good = slotFiles(0);
    setPlayerMoney(4321);
    const SaveImage before = running();

    constexpr std::uint32_t kDateWord = 14 + 4;
    constexpr std::uint32_t kPlayer = 830;
    constexpr std::uint32_t kStable = 527'502;
    constexpr std::uint32_t kFoals = 531'904;
    constexpr std::uint32_t kHorses = 91'546;
    constexpr std::uint32_t kAbroadHorses = kHorses + 72'030;
    constexpr std::uint32_t kResults = 703'876;
    // Parts B and C hold two planes of the result history each.
    constexpr std::uint32_t kLastPlane = 14 + kResultRecordSize * kRaceSlotCount;
    constexpr std::uint32_t kLastRecord = kLastPlane + kResultRecordSize * (kRaceSlotCount - 1);
    const std::uint8_t month = good[0][kDateWord];
    const struct {
        const char* what;
        SaveFault fault;
        std::uint32_t offset;
        std::vector<std::uint8_t> bytes;
        std::uint32_t part = 0;
    } cases[] = {
        {"month 12", SaveFault::Date, kDateWord, {static_cast<std::uint8_t>((month & 0xF0) | 12)}},
        {"day phase 3", SaveFault::Date, kDateWord, {static_cast<std::uint8_t>(month | 0xC0)}},
        {"family name without its NUL", SaveFault::PlayerText, kPlayer, std::vector<std::uint8_t>(9, 'A')},
        {"club name without its NUL", SaveFault::PlayerText, kPlayer + 748, std::vector<std::uint8_t>(17, 'B')},
        {"home horse 4096", SaveFault::HomeHorse, kPlayer + 78, {0x00, 0x10}},
        {"stable slot horse 3841", SaveFault::StableSlot, kStable, {0x01, 0x0F}},
        {"planned race 0xFFFD", SaveFault::StablePlan, kStable + 54, {0xFD, 0xFF}},
        {"foal slot 2301", SaveFault::FoalSlot, kFoals, {0xFD, 0x08}},
        {"next race 0xFFFD", SaveFault::HorseRaceKey, kHorses + 22, {0xFD, 0xFF}},
        {"latest result in month 13", SaveFault::HorseRaceKey, kHorses + 30 * 7 + 24, {0x00, 0xD0}},
        {"the last main horse's next race 0xFFFD", SaveFault::HorseRaceKey, kHorses + 30 * 2399 + 22, {0xFD, 0xFF}},
        {"an abroad horse's next race 0xFFFD", SaveFault::HorseRaceKey, kAbroadHorses + 24 * 5 + 18, {0xFD, 0xFF}},
        {"last abroad horse's result in month 13",
         SaveFault::HorseRaceKey,
         kAbroadHorses + 24 * 1299 + 20,
         {0x00, 0xD0}},
        {"result runner 3841", SaveFault::ResultRunner, kResults + 2 * 5, {0x01, 0x0F}},
        {"result link 0xFFFD", SaveFault::ResultLink, kResults + 146 * 9 + 32, {0xFD, 0xFF}},
        {"result runner 3841 in part B", SaveFault::ResultRunner, 14 + 2 * 3, {0x01, 0x0F}, 1},
        {"the last result link of part C 0xFFFD", SaveFault::ResultLink, kLastRecord + 32 + 30, {0xFD, 0xFF}, 2},
    };
    for (const auto& c : cases) {
        auto damaged = good;
        std::copy(c.bytes.begin(), c.bytes.end(), damaged[c.part].begin() + c.offset);
        saveParts(0, damaged);
        SaveImage staged;
        ASSERT_TRUE(readSaveImage(0, staged)) << c.what;
        applySaveImage(staged);
        EXPECT_EQ(checkLoadedGame(), c.fault) << c.what;
        applySaveImage(before);

        EXPECT_EQ(loadSlot(0), 0) << c.what;
        EXPECT_EQ(running().parts, before.parts) << c.what << ": the running game changed";
    }
    saveParts(0, good);
    EXPECT_EQ(loadSlot(0), 1);
}

// A part changed on the disk after its save, bits flipped as a failing disk or a stray write
// flips them, is no longer the part the slot's commit mark names. Each of these flips leaves a
// game that passes every validity test of a load, so only the mark tells it from the save: the
// slot lists as damaged, a save there asks before overwriting it, and its load refuses it whole.
TEST_F(SaveFileTest, BitsFlippedInAPartOnTheDiskMakeTheSlotDamaged) {
    ASSERT_EQ(gameMessageReader.openMessageFile(kMessageBlockSize), 1);
    const auto good = saveAThousandAndPlayOn();
    const SaveImage before = running();

    // Part A's tables (their offsets in the part) and a byte of a result record that is neither
    // a runner nor a link (parts B and C hold two planes of records each).
    constexpr std::uint32_t kBaseHorses = 1'876;
    constexpr std::uint32_t kSires = 197'894;
    constexpr std::uint32_t kAncestors = 260'616;
    constexpr std::uint32_t kChronicle = 639'872;
    constexpr std::uint32_t kPlane0 = 703'876;
    const auto recordByte = [](std::uint32_t first, std::uint32_t record, std::uint32_t byte) {
        return first + record * kResultRecordSize + 64 + byte;
    };
    using Flips = std::vector<std::pair<std::uint32_t, std::uint8_t>>;  // offset, bits flipped there
    // Eight bits, each in a byte of its own across the part.
    const auto spread = [&](std::uint32_t first) {
        Flips flips;
        for (std::uint32_t i = 0; i < 8; ++i) flips.emplace_back(recordByte(first, 850 * i + 7, i * 9), 1u << i);
        return flips;
    };
    const struct {
        const char* what;
        std::uint32_t part;
        Flips flips;
    } cases[] = {
        {"A: a bit of a horse", 0, {{kBaseHorses + 1'000, 0x08}}},
        {"A: a bit of an ancestor", 0, {{kAncestors + 50'000, 0x80}}},
        {"A: a bit of the chronicle", 0, {{kChronicle + 20'000, 0x01}}},
        {"A: a bit of plane 0's results", 0, {{recordByte(kPlane0, 500, 36), 0x20}}},
        {"A: a byte of a stallion inverted", 0, {{kSires + 400, 0xFF}}},
        {"A: eight bits across its tables",
         0,
         {{2'000, 0x01},
          {30'000, 0x02},
          {60'000, 0x04},
          {200'000, 0x08},
          {230'000, 0x10},
          {300'000, 0x20},
          {400'000, 0x40},
          {650'000, 0x80}}},
        {"B: a bit of a result", 1, {{recordByte(14, 3, 6), 0x02}}},
        {"B: the last bit", 1, {{kSavePartBSize - 1, 0x80}}},
        {"B: a byte of a result inverted", 1, {{recordByte(14, 1'000, 26), 0xFF}}},
        {"B: eight bits across its results", 1, spread(14)},
        {"C: a bit of a result", 2, {{recordByte(14, 6'000, 40), 0x04}}},
        {"C: a bit of its first result", 2, {{recordByte(14, 0, 0), 0x01}}},
        {"C: a byte of a result inverted", 2, {{recordByte(14, 4'321, 80), 0xFF}}},
        {"C: eight bits across its results", 2, spread(14)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto damaged = good[c.part];
        for (const auto& [offset, bits] : c.flips) {
            ASSERT_LT(offset, damaged.size());
            damaged[offset] ^= bits;
        }
        writeFile(part(0, c.part), damaged);
        SaveImage image;
        ASSERT_TRUE(readSaveImage(0, image));
        applySaveImage(image);
        EXPECT_EQ(checkLoadedGame(), SaveFault::None) << "the flips pass the validity tests";
        applySaveImage(before);

        EXPECT_STREQ(drawSaveSlotRow(0), "１ 壊れたセーブデータです"_sj.c_str());
        EXPECT_EQ(slotExists(0), 1) << "saving there asks before overwriting";
        EXPECT_EQ(loadSlot(0), 0);
        EXPECT_EQ(running().parts, before.parts) << "the running game changed";
        writeFile(part(0, c.part), good[c.part]);
    }
    EXPECT_EQ(loadSlot(0), 1);
    EXPECT_EQ(playerMoney(), 1000u);
    gameMessageReader.closeMessageFile();
}

// The writer stopped midway, its files left as they are: once its last temporary is flushed
// (before its commit mark), or once its first part took its place.
struct SavingStopped {};
void stopSavingBeforeTheMark(SaveStep step, std::uint32_t part) {
    if (step == SaveStep::TemporaryFlushed && part == 2) throw SavingStopped{};
}
void stopSavingAfterPartA(SaveStep step, std::uint32_t part) {
    if (step == SaveStep::PartReplaced && part == 0) throw SavingStopped{};
}
// Saves the image into slot 0 with the writer stopped where stop says.
void saveStoppedBy(SaveStepHook stop, const SaveImage& image) {
    setSaveStepHook(stop);
    try {
        writeSaveImage(0, image);
    } catch (const SavingStopped&) {
    }
    setSaveStepHook(nullptr);
}

// A save stopped after its commit, in a folder that can no longer be written: it can be neither
// finished nor undone. The slot list says that the saves' folder cannot be written rather than
// show an empty slot, the load refuses the slot and the running game stays; once the folder can
// be written again the save is finished and loads.
TEST_F(SaveFileTest, ASavePendingInAFolderThatCannotBeWrittenIsReportedInTheList) {
    resetWorld();
    setPlayerMoney(1000);
    ASSERT_EQ(saveSlot(0), 1);
    setPlayerMoney(2000);
    saveStoppedBy(stopSavingAfterPartA, running());
    setPlayerMoney(3000);
    const SaveImage before = running();
    {
        const qvtest::ReadOnlyFolder locked(saveFolder());
        if (!locked.holds()) GTEST_SKIP() << "this system lets the test write into a read-only folder";
        std::uint8_t head[kSaveHeadBytes];
        EXPECT_EQ(inspectSlot(0, head), SlotContent::Unsettled);
        ASSERT_EQ(gameMessageReader.openMessageFile(kMessageBlockSize), 1);
        const std::string row = drawSaveSlotRow(0);
        gameMessageReader.closeMessageFile();
        EXPECT_EQ(row, "１ セーブフォルダに書き込めません"_sj.c_str()) << plat::cp932ToUtf8(row);
        EXPECT_EQ(loadSlot(0), 0);
        EXPECT_EQ(running().parts, before.parts) << "the running game changed";
    }
    ASSERT_EQ(loadSlot(0), 1);
    EXPECT_EQ(playerMoney(), 2000u) << "the committed save, finished";
}

// A load finds the slot's files as listing and saving do: parts spelt in another case (the
// game's own spelling first), the temporaries of a save stopped before its commit mark (no
// save of the slot), and a save stopped after its mark, which the load finishes first and then
// reads. Files that no save of the game writes (a byte-flipped copy of part B named like a
// temporary, beside an empty record) are left alone. Each is left after a load of the older
// save: a load goes by the folder as it is then, not as the load before found it.
TEST_F(SaveFileTest, ALoadReadsTheSlotAsItsListingDoes) {
    resetWorld();
    setPlayerMoney(1000);
    ASSERT_EQ(saveSlot(0), 1);
    const auto older = slotFiles(0);
    setPlayerMoney(2000);
    const SaveImage newer = running();
    const auto tmp = [&](std::uint32_t p) { return fs::path(part(0, p).string() + ".tmp"); };
    const struct {
        const char* what;
        std::function<void()> leave;
        std::uint32_t money;
    } cases[] = {
        {"parts B and C spelt in lower case",
         [&] {
             fs::rename(part(0, 1), saveFolder() / "svdata1b.qvl");
             fs::rename(part(0, 2), saveFolder() / "svdata1c.qvl");
         },
         1000},
        {"a stray copy of part A spelt in lower case beside it, of another game",
         [&] { writeFile(saveFolder() / "svdata1a.qvl", newer.parts[0]); }, 1000},
        {"files named like temporaries of no save",
         [&] {
             for (std::uint32_t p = 0; p < 3; ++p) writeFile(tmp(p), {1, 2, 3});
         },
         1000},
        {"the temporaries of a save stopped before its mark", [&] { saveStoppedBy(stopSavingBeforeTheMark, newer); },
         1000},
        {"an empty record beside a byte-flipped copy of part B named like a temporary",
         [&] {
             std::vector<std::uint8_t> b = newer.parts[1];
             b[b.size() / 2] ^= 0x40;
             writeFile(tmp(1), b);
             writeFile(saveFolder() / "SVDATA1.QVL.commit", {});
         },
         1000},
        {"the newer game committed, part A replaced and B and C not yet",
         [&] { saveStoppedBy(stopSavingAfterPartA, newer); }, 2000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : fs::directory_iterator(saveFolder())) fs::remove(entry.path());
        for (std::uint32_t p = 0; p < 3; ++p) writeFile(part(0, p), older[p]);
        ASSERT_EQ(loadSlot(0), 1);
        c.leave();
        setPlayerMoney(3000);
        ASSERT_EQ(loadSlot(0), 1);
        EXPECT_EQ(playerMoney(), c.money);
        // The two games differ in part A alone.
        EXPECT_TRUE(running().parts[1] == older[1]) << "the game loaded a part B that no save wrote";
        for (const auto& entry : fs::directory_iterator(saveFolder())) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name.find(".0.tmp") == std::string::npos && name.find(".1.tmp") == std::string::npos)
                << name << " was left behind";
        }
    }
}

// The load's test of the result history must take every runner and link word exactly as the
// tests of horse ids and race keys do, at every place of every record it is given.
TEST(ResultHistoryCheckTest, TakesEveryRunnerAndLinkWordAsTheIdAndKeyTestsDo) {
    constexpr std::uint32_t kRecords = 3;
    std::vector<std::uint8_t> records(kRecords * kResultRecordSize);
    for (std::uint32_t r = 0; r < kRecords; ++r) clearResultRecordBytes(records.data() + r * kResultRecordSize);
    ASSERT_TRUE(areResultRecordsSound(records.data(), kRecords));
    std::vector<std::uint32_t> wrongRunners;
    std::vector<std::uint32_t> wrongLinks;
    for (std::uint32_t word = 0; word <= 0xFFFF; ++word) {
        const RaceKey key = RaceKey::fromData(static_cast<std::uint16_t>(word));
        const bool horse = isValidHorseId(word) || word == kNoHorse;
        const bool link = isValidRaceKey(key) || isRaceKeyNone(key) || isPastureRestKey(key);
        std::uint8_t* r = records.data() + (word / kResultPlaces) % kRecords * kResultRecordSize;
        const std::uint32_t at = 2 * (word % kResultPlaces);
        result_fields::Horse::set(r + at, static_cast<std::uint16_t>(word));
        if (areResultRecordsSound(records.data(), kRecords) != horse) wrongRunners.push_back(word);
        result_fields::Horse::set(r + at, static_cast<std::uint16_t>(kNoHorse));
        result_fields::PreviousRace::set(r + at, key.word());
        if (areResultRecordsSound(records.data(), kRecords) != link) wrongLinks.push_back(word);
        result_fields::PreviousRace::set(r + at, kNoRaceKey.word());
    }
    EXPECT_EQ(wrongRunners, std::vector<std::uint32_t>{});
    EXPECT_EQ(wrongLinks, std::vector<std::uint32_t>{});
}

// A chain of results that leads back to itself is made of valid keys, so it loads; every walk
// over it still ends.
TEST_F(SaveFileTest, AChainOfResultsThatLoopsLoadsAndItsWalksEnd) {
    resetWorld();
    std::uint32_t horse = 0;
    while (horse < kMainHorseCount && (horseAge(horse) < 3 || horseAge(horse) > 7)) ++horse;
    ASSERT_LT(horse, kMainHorseCount) << "the world has a racehorse";
    // A race of this season: the key's year field is the horse's age at the race.
    const RaceKey key = makeRaceKey(3, 1, 0, 0, 2, horseAge(horse));
    ASSERT_TRUE(isCareerRaceKey(key));
    setHorseLatestResult(horse, key);
    setResultHorseAt(key, 0, horse, 0);
    setResultPreviousRaceAt(key, 0, key, 0);
    ASSERT_EQ(saveSlot(0), 1);
    resetWorld();
    ASSERT_EQ(loadSlot(0), 1);
    EXPECT_EQ(horseLatestResult(horse), key);
    EXPECT_EQ(careerStarts(horse), kMaxChainResults);
    RaceKey keys[kMaxChainResults];
    EXPECT_EQ(collectHorseRaces(horse, keys, nullptr), kMaxChainResults);
}

class FailedSaveTest : public SaveFileTest {
protected:
    void SetUp() override {
        SaveFileTest::SetUp();
        resetWorld();
        setPlayerMoney(1000);
        ASSERT_EQ(saveSlot(0), 1);
        older_ = slotFiles(0);
        setPlayerMoney(2000);
    }
    void expectOlderSaveIntact() {
        for (std::uint32_t p = 0; p < 3; ++p) {
            ASSERT_FALSE(fs::is_symlink(part(0, p))) << "a temporary file took the place of part " << p;
        }
        EXPECT_EQ(slotFiles(0), older_);
        for (const auto& entry : fs::directory_iterator(saveFolder())) {
            EXPECT_NE(entry.path().extension(), ".tmp") << entry.path() << " was left behind";
        }
        EXPECT_EQ(loadSlot(0), 1);
        EXPECT_EQ(playerMoney(), 1000u);
    }
    // Every name of the saves' folder with its bytes (none for a folder).
    std::map<std::string, std::vector<std::uint8_t>> savesFolderAsItIs() const {
        std::map<std::string, std::vector<std::uint8_t>> files;
        for (const auto& entry : fs::directory_iterator(saveFolder())) {
            files[entry.path().filename().string()] =
                entry.is_directory() ? std::vector<std::uint8_t>{} : readFile(entry.path());
        }
        return files;
    }
    std::vector<std::vector<std::uint8_t>> older_;
};

TEST_F(FailedSaveTest, APartThatCannotBeCreatedLeavesTheOlderSaveWhole) {
    // Part B cannot be written, after part A was, under either of the temporaries' names.
    const fs::path blocked[] = {saveFolder() / "SVDATA1B.QVL.0.tmp", saveFolder() / "SVDATA1B.QVL.1.tmp"};
    for (const fs::path& folder : blocked) fs::create_directory(folder);
    EXPECT_EQ(saveSlot(0), 0);
    for (const fs::path& folder : blocked) fs::remove(folder);
    expectOlderSaveIntact();
}

// Files may grow no further once part C's temporary exists: the disk fills while it is written.
void fillTheDiskAtPartC(SaveStep step, std::uint32_t part) {
    if (step != SaveStep::TemporaryCreated || part != 2) return;
    struct rlimit limit;
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

TEST_F(FailedSaveTest, AShortWriteLeavesTheOlderSaveWhole) {
    struct rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // The write then fails with EFBIG instead of ending the process.
    void (*savedSignal)(int) = ::signal(SIGXFSZ, SIG_IGN);
    setSaveStepHook(fillTheDiskAtPartC);
    EXPECT_EQ(saveSlot(0), 0);
    setSaveStepHook(nullptr);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, savedSignal);
    expectOlderSaveIntact();
}

// A folder in a part's place takes no part: found before the commit, the save fails with every
// file of the slot as it was (the older save's other parts and its mark), listed as before, and
// standard error names the place and the system's reason. The older save is whole again once
// its part is back.
TEST_F(FailedSaveTest, AFolderInAPartsPlaceKeepsTheSlotAsItWasAndSaysWhy) {
    ASSERT_EQ(gameMessageReader.openMessageFile(kMessageBlockSize), 1);
    for (std::uint32_t p = 0; p < 3; ++p) {
        SCOPED_TRACE("part " + std::string(1, static_cast<char>('A' + p)));
        fs::remove(part(0, p));
        fs::create_directory(part(0, p));
        const auto before = savesFolderAsItIs();
        const std::string row = drawSaveSlotRow(0);
        testing::internal::CaptureStderr();
        EXPECT_EQ(saveSlot(0), 0);
        const std::string error = testing::internal::GetCapturedStderr();
        EXPECT_NE(error.find("quorvel: saving into slot 1 failed"), std::string::npos) << error;
        EXPECT_NE(error.find(part(0, p).string() + ": " + std::strerror(EISDIR)), std::string::npos) << error;
        EXPECT_TRUE(savesFolderAsItIs() == before) << "a file of the slot changed";
        EXPECT_EQ(drawSaveSlotRow(0), row) << "listed as before";
        fs::remove(part(0, p));
        writeFile(part(0, p), older_[p]);
    }
    gameMessageReader.closeMessageFile();
    expectOlderSaveIntact();
}

// A save whose first part cannot take its place after the commit (its temporary gone from under
// it) gives the slot back to the older save: the mark goes back and the temporaries go.
void loseTheFirstTemporary(SaveStep step, std::uint32_t) {
    if (step != SaveStep::FolderSynced) return;
    const fs::path folder = fs::path(plat::userDataFolder()) / "SAVEDATA";
    for (const char* name : {"SVDATA1A.QVL.0.tmp", "SVDATA1A.QVL.1.tmp"}) fs::remove(folder / name);
}

TEST_F(FailedSaveTest, APartThatCannotTakeItsPlaceBeforeAnyOtherPutsTheMarkBack) {
    const auto before = savesFolderAsItIs();
    setSaveStepHook(loseTheFirstTemporary);
    testing::internal::CaptureStderr();
    EXPECT_EQ(saveSlot(0), 0);
    const std::string error = testing::internal::GetCapturedStderr();
    setSaveStepHook(nullptr);
    EXPECT_NE(error.find(part(0, 0).string() + ": " + std::strerror(ENOENT)), std::string::npos) << error;
    EXPECT_NE(error.find("the slot holds what it held"), std::string::npos) << error;
    EXPECT_TRUE(savesFolderAsItIs() == before) << "the slot's files are the older save's, its mark too";
    expectOlderSaveIntact();
}

// Once a part has taken its place, the newer save is the slot's: a part that then cannot take its
// place leaves it committed and pending, and the slot says so. A folder there lists it as
// damaged, not as a folder that cannot be written; once the folder is gone, the save is finished.
void putAFolderInPartBsPlace(SaveStep step, std::uint32_t part) {
    if (step != SaveStep::PartReplaced || part != 0) return;
    const fs::path b = fs::path(plat::userDataFolder()) / "SAVEDATA" / "SVDATA1B.QVL";
    fs::remove(b);
    fs::create_directory(b);
}

TEST_F(FailedSaveTest, APartThatCannotTakeItsPlaceAfterAnotherLeavesTheNewerSavePending) {
    setSaveStepHook(putAFolderInPartBsPlace);
    testing::internal::CaptureStderr();
    EXPECT_EQ(saveGame(0), SaveWrite::Pending);
    const std::string error = testing::internal::GetCapturedStderr();
    setSaveStepHook(nullptr);
    EXPECT_NE(error.find("quorvel: slot 1 is saved but not finished"), std::string::npos) << error;
    EXPECT_NE(error.find(part(0, 1).string() + ": " + std::strerror(EISDIR)), std::string::npos) << error;
    std::uint8_t head[kSaveHeadBytes];
    EXPECT_EQ(inspectSlot(0, head), SlotContent::Damaged);
    EXPECT_EQ(loadSlot(0), 0);
    fs::remove(part(0, 1));
    ASSERT_EQ(loadSlot(0), 1);
    EXPECT_EQ(playerMoney(), 2000u) << "the newer save, finished";
}

TEST_F(FailedSaveTest, AFolderThatCannotBeMadeFailsTheSave) {
    const fs::path file = folder() / "not-a-folder";
    writeFile(file, {1});
    const std::string saved = plat::userDataFolder();
    plat::setUserDataFolder((file / "quorvel").string());
    testing::internal::CaptureStderr();
    EXPECT_EQ(saveSlot(0), 0);
    const std::string error = testing::internal::GetCapturedStderr();
    EXPECT_NE(error.find((file / "quorvel").string() + ": " + std::strerror(ENOTDIR)), std::string::npos) << error;
    EXPECT_EQ(slotExists(0), 0);
    plat::setUserDataFolder(saved);
    expectOlderSaveIntact();
}

}  // namespace
}  // namespace qv
