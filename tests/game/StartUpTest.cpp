// The start-up and the shutdown on the headless back end: the name blocks sized from the name
// files, the fatal ends with code 0 when a name file is missing or damaged, tables that are
// missing leave their blocks cleared, the whole start with the kit's data up to the title,
// the held button at the end of the movie, and the shutdown's farewell, its quit guard and its
// wait for the race-graphics worker.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/Application.h"
#include "engine/Fonts.h"
#include "engine/GlobalBlocks.h"
#include "engine/GroupPictureFile.h"
#include "engine/MainWindowHooks.h"
#include "engine/ProcessStart.h"
#include "engine/Screen.h"
#include "engine/SoundManager.h"
#include "game/GameMain.h"
#include "game/Services.h"
#include "game/StartUp.h"
#include "platform/Audio.h"
#include "platform/ExitCodes.h"
#include "platform/Files.h"
#include "platform/Instance.h"
#include "platform/SjisLiteral.h"
#include "race/CommentaryWindow.h"
#include "race/RaceGraphics.h"
#include "race/RaceGraphicsThread.h"
#include "tests/support/HeadlessFixture.h"
#include "ui/views/GameMessageReader.h"
#include "world/HorseNames.h"
#include "world/HumanNames.h"

namespace {

namespace fs = std::filesystem;
using namespace plat::literals;

constexpr const char* kFatalFileText = "ファイルをオープンできません。ゲームを終了します。";

// What the game runs in place of its main routine in a test.
std::function<void()> gBody;
void runBody() {
    if (gBody) gBody();
}

class StartUpTest : public qvtest::HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        savedProgram_ = plat::programFolder();
        plat::setDiscFolder("");
        qv::shutdownStarted = 0;
        qv::soundManager() = qv::SoundManager{};
    }
    void TearDown() override {
        gBody = nullptr;
        qv::freeAllMemoryBlocks();
        qv::soundManager() = qv::SoundManager{};
        qv::shutdownStarted = 0;
        plat::setProgramFolder(savedProgram_);
        HeadlessFixture::TearDown();
    }

    // A program folder of its own with the given files.
    fs::path program() const { return folder() / "program"; }
    void useOwnProgramFolder() {
        fs::create_directories(program());
        plat::setProgramFolder(program().string());
    }
    void writeFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::ofstream out(program() / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // A name file that starts with its count and is size bytes long.
    void writeNameFile(const std::string& name, std::uint16_t count, std::size_t size) {
        std::vector<std::uint8_t> bytes(size, 0);
        bytes[0] = static_cast<std::uint8_t>(count);
        bytes[1] = static_cast<std::uint8_t>(count >> 8);
        writeFile(name, bytes);
    }

    // The game with body as its main routine and the real shutdown; the exit code, or nothing
    // when body returned.
    std::optional<int> runGame(std::function<void()> body, const std::string& script = "") {
        // Each run is a new process of the game: its own lock, nothing shut down yet.
        plat::setBackend(nullptr);
        plat::releaseInstanceLock();
        qv::shutdownStarted = 0;
        installHeadless(script);
        qv::constructApplication();
        gBody = std::move(body);
        qv::registerGame();
        qv::GameEntryPoints entries = qv::gameEntryPoints();
        entries.gameMain = runBody;
        qv::setGameEntryPoints(entries);
        return runUntilExit([] { qv::winMain(); });
    }

    // The time of the first log line holding text; -1 when there is none.
    long timeOf(const std::string& text) const {
        for (const std::string& line : log()) {
            if (line.find(text) == std::string::npos || line[0] != '[') continue;
            return std::stol(line.substr(1));
        }
        return -1;
    }

    // The place of the first log line holding text; the log's size when there is none.
    std::size_t lineOf(const std::string& text) const {
        const auto& lines = log();
        return static_cast<std::size_t>(
            std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }) -
            lines.begin());
    }

    std::string savedProgram_;
};

TEST_F(StartUpTest, TheNameBlocksAreSizedFromTheCountsAtTheStartOfTheNameFiles) {
    useOwnProgramFolder();
    writeNameFile("HRNAME.QVL", 1000, 50000);
    writeNameFile("HUNAME.QVL", 0, 8);  // the count and the default entry
    installHeadless();
    qv::constructApplication();
    ASSERT_FALSE(runUntilExit([] { qv::allocateMemoryBlocks(); }).has_value());
    EXPECT_EQ(qv::HorseNameOffsetMem.size(), 4004u);
    EXPECT_EQ(qv::HorseNameMem.size(), 45998u);
    EXPECT_EQ(qv::HumanNameMem.size(), 6u);
    EXPECT_EQ(qv::horseNameCount(), 1000u);
    EXPECT_EQ(qv::humanNameCount(), 0u);
    for (const qv::GlobalBlockInfo& info : qv::fixedSizeBlocks) EXPECT_EQ(info.block->size(), info.size) << info.tag;
}

TEST_F(StartUpTest, AMissingOrDamagedNameFileEndsTheGameAsAFailureWithEveryBlockFreed) {
    const struct {
        const char* what;
        bool horses, people;
        std::size_t horseFileSize;
    } cases[] = {
        {"no HUNAME.QVL", true, false, 50000},
        {"no HRNAME.QVL", false, true, 50000},
        {"HRNAME.QVL shorter than its own offsets", true, true, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(program());
        useOwnProgramFolder();
        if (c.horses) writeNameFile("HRNAME.QVL", 1000, c.horseFileSize);
        if (c.people) writeNameFile("HUNAME.QVL", 10, 68);
        installHeadless("wait 100\nanswer ok\n");
        qv::constructApplication();
        EXPECT_EQ(runUntilExit([] { qv::allocateMemoryBlocks(); }), plat::kExitFailure);
        EXPECT_TRUE(logHas(std::string("box caption=\"Quorvel\" text=\"") + kFatalFileText + "\""));
        for (const qv::GlobalBlockInfo& info : qv::globalBlocks) EXPECT_FALSE(info.block->isAllocated()) << info.tag;
        plat::setBackend(nullptr);
    }
}

// The box names no file: standard error says which file it was, where it was looked for and
// what was wrong with it.
TEST_F(StartUpTest, TheFatalFileMessageNamesTheFileAndItsFaultOnStandardError) {
    using Bytes = std::vector<std::uint8_t>;
    const Bytes noNames = {0, 0};
    const Bytes noPeople(8, 0);
    const Bytes hundredNamesInFifty = [] {
        Bytes b(50, 0);  // 100 names need 402 bytes of offsets
        b[0] = 100;
        return b;
    }();
    const struct {
        const char* what;
        std::vector<std::pair<std::string, Bytes>> files;
        std::string file;
        std::string fault;
    } cases[] = {
        {"no HUNAME.QVL", {{"HRNAME.QVL", noNames}}, "HUNAME.QVL", "is missing"},
        {"HRNAME.QVL too short for its count",
         {{"HRNAME.QVL", {7}}, {"HUNAME.QVL", noPeople}},
         "HRNAME.QVL",
         "has the wrong size"},
        {"HRNAME.QVL shorter than its offsets",
         {{"HRNAME.QVL", hundredNamesInFifty}, {"HUNAME.QVL", noPeople}},
         "HRNAME.QVL",
         "has the wrong size"},
        {"a race table of a wrong size",
         {{"HRNAME.QVL", noNames}, {"HUNAME.QVL", noPeople}, {"RCOPEN.QVL", {1, 2, 3}}},
         "RCOPEN.QVL",
         "is damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(program());
        useOwnProgramFolder();
        for (const auto& [name, bytes] : c.files) writeFile(name, bytes);
        installHeadless("wait 100\nanswer ok\n");
        qv::constructApplication();
        testing::internal::CaptureStderr();
        EXPECT_EQ(runUntilExit([] {
                      qv::allocateMemoryBlocks();
                      qv::loadStartupTables();
                  }),
                  plat::kExitFailure);
        const std::string error = testing::internal::GetCapturedStderr();
        EXPECT_NE(error.find(c.file + " " + c.fault), std::string::npos) << error;
        EXPECT_NE(error.find((program() / c.file).string()), std::string::npos) << "where it was looked for: " << error;
        EXPECT_TRUE(logHas(std::string("box caption=\"Quorvel\" text=\"") + kFatalFileText + "\""));
        plat::setBackend(nullptr);
    }
}

TEST_F(StartUpTest, MissingTablesLeaveTheirBlocksClearedAndOnlyTwelveSecretaryBytesAreRead) {
    useOwnProgramFolder();
    writeNameFile("HRNAME.QVL", 0, 2);
    writeNameFile("HUNAME.QVL", 4, 2 + 6 * 5);
    // Two secretaries named by the four words, told apart by the flag (bit 10 of the third
    // word), and eight bytes after them that are not read.
    const std::vector<std::uint8_t> secretaries = {1,    0,    2, 0, 0x6C, 0x01, 3, 0, 0, 0,
                                                   0x70, 0x05, 9, 9, 9,    9,    9, 9, 9, 9};
    writeFile("SCDATA.QVL", secretaries);
    installHeadless();
    qv::constructApplication();
    ASSERT_FALSE(runUntilExit([] {
                     qv::allocateMemoryBlocks();
                     qv::loadStartupTables();
                 }).has_value());
    EXPECT_TRUE(std::equal(qv::SecretaryMem.data(), qv::SecretaryMem.data() + 12, secretaries.begin()));
    for (qv::MemoryBlock* block : {&qv::RaceDataMem, &qv::RaceOpen, &qv::RacePriority, &qv::ThreeAgeGradeMem,
                                   &qv::ThreeAgeWinHorseMem, &qv::RaceTrackMem, &qv::JockeyMem, &qv::OwnerMem}) {
        EXPECT_TRUE(std::all_of(block->data(), block->data() + block->size(), [](std::uint8_t b) { return b == 0; }));
    }
}

// --- Damaged data files -------------------------------------------------------------------

// A program folder of the kit's files, each linked in, for one file to be damaged in turn.
void linkKitProgramFolder(const fs::path& folder) {
    fs::create_directories(folder);
    for (const auto& entry : fs::directory_iterator(QV_PROGRAM_DIR)) {
        fs::create_symlink(entry.path(), folder / entry.path().filename());
    }
}

enum class KitFileDamage { Empty, FirstHalf, Zeroed, Flipped, Missing, Unreadable, Scattered };

// The kit's file damaged in place of its link; a few of them are megabytes, so the file
// system copies and cuts them, and a zero-filled file is an empty one made longer. An
// unreadable one is a folder of its name, which no one can read as a file. A scattered one has
// 64 bytes inverted at places of a fixed sequence (a byte may be inverted twice, back as it was).
void damageKitFile(const fs::path& folder, const std::string& name, KitFileDamage damage) {
    const fs::path kit = fs::path(QV_PROGRAM_DIR) / name;
    const fs::path path = folder / name;
    fs::remove(path);
    const std::uintmax_t size = fs::file_size(kit);
    switch (damage) {
        case KitFileDamage::Missing: break;
        case KitFileDamage::Unreadable: fs::create_directory(path); break;
        case KitFileDamage::Empty: std::ofstream(path, std::ios::binary); break;
        case KitFileDamage::FirstHalf:
            fs::copy_file(kit, path);
            fs::resize_file(path, size / 2);
            break;
        case KitFileDamage::Zeroed:
            std::ofstream(path, std::ios::binary);
            fs::resize_file(path, size);
            break;
        case KitFileDamage::Flipped: {
            std::ifstream in(kit, std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            for (char& b : bytes) b = static_cast<char>(~b);
            std::ofstream(path, std::ios::binary) << bytes;
            break;
        }
        case KitFileDamage::Scattered: {
            std::ifstream in(kit, std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::uint32_t place = 2024;
            for (int flip = 0; flip < 64; ++flip) {
                place = place * 1'103'515'245u + 12'345u;
                char& b = bytes[(place >> 8) % bytes.size()];
                b = static_cast<char>(~b);
            }
            std::ofstream(path, std::ios::binary) << bytes;
            break;
        }
    }
}

// Where each file enters the game: the start-up, a new game's world, a race.
void playToTheStartUp() { qv::startUp(); }
void playToANewGame() {
    qv::allocateMemoryBlocks();
    qv::loadStartupTables();
    qv::resetWorld();
}
void playToTheRaceScene() {
    qv::allocateMemoryBlocks();
    qv::loadRaceGraphicsWhilePumping(nullptr);
}
void playToTheCommentary() {
    qv::allocateMemoryBlocks();
    qv::loadRaceMessages();
}

// Each damaged file ends the game where it enters with the fatal box and exit status 1, and
// standard error names that file and its fault; none is taken for another file's fault or for
// a missing file, and none lets the game run on into a screen it cannot show. The files a new
// game reads (the master files, the records, the result history, the classic winners) are
// looked at before the title, whatever their fault: none waits for 最初から, where a missing
// one would leave a world without its horses or the tables of the game given up. So are the
// start-up's own tables, whose loaders pass over a missing file.
TEST_F(StartUpTest, EachDamagedDataFileEndsTheGameWithItsNameAndFault) {
    using D = KitFileDamage;
    constexpr const char* kDamaged = "is damaged";
    constexpr const char* kWrongSize = "has the wrong size";
    constexpr const char* kMissing = "is missing";
    constexpr const char* kUnreadable = "is unreadable";
    // A master file missing, unreadable, of another size or zero-filled; those whose table has
    // a check of its records also with every byte flipped.
    const std::vector<std::pair<D, const char*>> master = {{D::Missing, kMissing},
                                                           {D::Unreadable, kUnreadable},
                                                           {D::Empty, kWrongSize},
                                                           {D::FirstHalf, kWrongSize},
                                                           {D::Zeroed, kDamaged}};
    std::vector<std::pair<D, const char*>> checkedMaster = master;
    checkedMaster.emplace_back(D::Flipped, kDamaged);
    // The friends' few bytes, damaged here and there as well as all over.
    std::vector<std::pair<D, const char*>> friends = checkedMaster;
    friends.emplace_back(D::Scattered, kDamaged);
    // A start-up table whose loader refuses any other size (the calendar's and tracks' tables)
    // but passed over a missing one and read a zero-filled one.
    const std::vector<std::pair<D, const char*>> startupTable = {
        {D::Missing, kMissing}, {D::Unreadable, kUnreadable}, {D::Zeroed, kDamaged}};
    // A cursor, which the process start loads: any fault hid the pointer.
    std::vector<std::pair<D, const char*>> cursor = startupTable;
    cursor.insert(cursor.end(), {{D::Empty, kDamaged}, {D::FirstHalf, kDamaged}});
    // What a new game reads after the start-up looked, as the player may change it meanwhile.
    const std::vector<std::pair<D, const char*>> changedSince = {
        {D::Missing, kMissing}, {D::Unreadable, kUnreadable}, {D::FirstHalf, kWrongSize}};
    const struct {
        const char* file;
        void (*play)();
        std::vector<std::pair<D, const char*>> damages;
    } cases[] = {
        {"BUTTON.QVL",
         playToTheStartUp,
         {{D::Empty, kDamaged}, {D::FirstHalf, kDamaged}, {D::Zeroed, kDamaged}, {D::Unreadable, kUnreadable}}},
        {"MAINWIN.QVL",
         playToTheStartUp,
         {{D::Empty, kDamaged}, {D::FirstHalf, kDamaged}, {D::Zeroed, kDamaged}, {D::Unreadable, kUnreadable}}},
        {"MAINGRP.QVL", playToTheStartUp, {{D::Empty, kDamaged}, {D::FirstHalf, kDamaged}, {D::Zeroed, kDamaged}}},
        {"HRNAME.QVL",
         playToTheStartUp,
         {{D::Empty, kWrongSize}, {D::FirstHalf, kDamaged}, {D::Zeroed, kDamaged}, {D::Unreadable, kUnreadable}}},
        {"HUNAME.QVL", playToTheStartUp, {{D::Empty, kWrongSize}, {D::FirstHalf, kWrongSize}, {D::Zeroed, kWrongSize}}},
        {"SCDATA.QVL",
         playToTheStartUp,
         {{D::Missing, kMissing},
          {D::Unreadable, kUnreadable},
          {D::Empty, kWrongSize},
          {D::FirstHalf, kWrongSize},
          {D::Zeroed, kDamaged},
          {D::Flipped, kDamaged}}},
        {"NJDATA.QVL",
         playToTheStartUp,
         {{D::Missing, kMissing},
          {D::Unreadable, kUnreadable},
          {D::Empty, kWrongSize},
          {D::FirstHalf, kWrongSize},
          {D::Zeroed, kDamaged}}},
        {"FONT.QVL", playToTheStartUp, master},
        {"HNATTR.QVL", playToTheStartUp, master},
        {"CURSOR1.CUR", playToTheStartUp, cursor},
        {"CURSOR2.ANI", playToTheStartUp, cursor},
        {"RCDATA.QVL", playToTheStartUp, startupTable},
        {"RCNAME.QVL", playToTheStartUp, startupTable},
        {"RCOPEN.QVL", playToTheStartUp, startupTable},
        {"RCPRIO.QVL", playToTheStartUp, startupTable},
        {"RC3AGE.QVL", playToTheStartUp, startupTable},
        {"RcTkName.qvl", playToTheStartUp, startupTable},
        {"RcTkData.qvl", playToTheStartUp, startupTable},
        {"RC3AGEHR.QVL", playToTheStartUp, startupTable},
        {"JPRECORD.QVL", playToTheStartUp, master},
        {"Result.QVL", playToTheStartUp, master},
        {"BHORSE.QVL", playToTheStartUp, checkedMaster},
        {"HORSE.QVL", playToTheStartUp, checkedMaster},
        {"AHORSE.QVL", playToTheStartUp, master},
        {"OHORSE.QVL", playToTheStartUp, master},
        {"PHORSE.QVL", playToTheStartUp, master},
        {"SIRE.QVL", playToTheStartUp, master},
        {"MARE.QVL", playToTheStartUp, checkedMaster},
        {"PONY.QVL", playToTheStartUp, master},
        {"ANCESTOR.QVL", playToTheStartUp, master},
        {"BLDATA.QVL", playToTheStartUp, master},
        {"JCDATA.QVL", playToTheStartUp, master},
        {"EJCDATA.QVL", playToTheStartUp, master},
        {"OWDATA.QVL", playToTheStartUp, checkedMaster},
        {"TRDATA.QVL", playToTheStartUp, master},
        {"BRDATA.QVL", playToTheStartUp, master},
        {"FRDATA.QVL", playToTheStartUp, friends},
        // Changed while the game runs, after the start-up looked: 最初から still refuses it.
        {"OWDATA.QVL", playToANewGame, {{D::FirstHalf, kWrongSize}, {D::Zeroed, kDamaged}}},
        {"FRDATA.QVL", playToANewGame, {{D::Flipped, kDamaged}, {D::Scattered, kDamaged}}},
        {"PONY.QVL", playToANewGame, changedSince},
        {"JPRECORD.QVL", playToANewGame, changedSince},
        {"Result.QVL", playToANewGame, changedSince},
        // (the start-up's own read refuses a short one first)
        {"RC3AGEHR.QVL", playToANewGame, {{D::Missing, kMissing}, {D::Unreadable, kUnreadable}}},
        {"RACEGRP.QVL", playToTheRaceScene, {{D::Empty, kDamaged}, {D::FirstHalf, kDamaged}, {D::Zeroed, kDamaged}}},
        {"RACEMSG.QVL", playToTheCommentary, {{D::Empty, kDamaged}, {D::FirstHalf, kDamaged}, {D::Zeroed, kDamaged}}},
    };
    static constexpr const char* kDamageNames[] = {"empty",   "the first half", "zero-filled",     "byte-flipped",
                                                   "missing", "a folder",       "64 bytes flipped"};
    linkKitProgramFolder(program());
    plat::setProgramFolder(program().string());
    for (const auto& c : cases) {
        const fs::path path = program() / c.file;
        for (const auto& [damage, fault] : c.damages) {
            SCOPED_TRACE(std::string(c.file) + " " + kDamageNames[static_cast<int>(damage)]);
            damageKitFile(program(), c.file, damage);
            testing::internal::CaptureStderr();
            const std::optional<int> code = runGame(c.play, "wait 100\nanswer ok\n");
            const std::string error = testing::internal::GetCapturedStderr();
            EXPECT_EQ(code, plat::kExitFailure);
            EXPECT_TRUE(logHas(std::string("box caption=\"Quorvel\" text=\"") + kFatalFileText + "\""));
            const std::string said = "the data file " + std::string(c.file) + " " + fault + " (" + path.string() + ")";
            EXPECT_NE(error.find(said), std::string::npos) << error;
            if (damage == D::Unreadable) {
                EXPECT_NE(error.find(said + ": " + std::strerror(EISDIR)), std::string::npos)
                    << "the reason: " << error;
            }
            EXPECT_EQ(error.find("the data file", error.find("the data file") + 1), std::string::npos) << error;
        }
        fs::remove(path);
        fs::create_symlink(fs::path(QV_PROGRAM_DIR) / c.file, path);
    }
}

// --- The whole start with the kit's data ----------------------------------------------------

TEST_F(StartUpTest, TheStartUpPlaysTheMovieAndGivesBackEverythingAtTheShutdown) {
    plat::setProgramFolder(QV_PROGRAM_DIR);
    std::uint64_t returned = 0;
    const std::optional<int> code = runGame(
        [&] {
            qv::startUp();
            returned = plat::backend().ticks();
            EXPECT_TRUE(qv::gameMessageReader.isMessageFileOpen());
            EXPECT_TRUE(qv::fontsCreated());
            EXPECT_TRUE(qv::customGlyphsInstalled());
            EXPECT_GT(qv::mainWindowGroup.indexRecordCount(), 0);
            EXPECT_TRUE(plat::backend().isWindowVisible(qv::mainWindowHandle()));
            qv::shutdownGame();
        },
        "wait 20000\nmove 0 0\n");
    EXPECT_EQ(code, plat::kExitQuit);
    EXPECT_GE(returned, 10000u) << "the whole movie played";
    EXPECT_LT(lineOf("music disc QVL in"), lineOf("movie open OP.AVI"));
    EXPECT_LT(lineOf("movie open OP.AVI"), lineOf("movie sound"));
    // Everything the start-up acquired has been given back.
    for (const qv::GlobalBlockInfo& info : qv::globalBlocks) EXPECT_FALSE(info.block->isAllocated()) << info.tag;
    EXPECT_FALSE(qv::fontsCreated());
    EXPECT_FALSE(qv::gameMessageReader.isMessageFileOpen());
    EXPECT_EQ(qv::mainWindowGroup.indexRecordCount(), 0);
}

TEST_F(StartUpTest, AKeyEndsTheMovieAndIsDroppedAndAHeldButtonIsWaitedOut) {
    plat::setProgramFolder(QV_PROGRAM_DIR);
    std::uint64_t returned = 0;
    int keyLeft = -1;
    const auto run = [&](const std::string& script) {
        const std::optional<int> code = runGame(
            [&] {
                qv::startUp();
                returned = plat::backend().ticks();
                qv::Screen* screen = qv::screenOfWindow(qv::mainWindowHandle());
                keyLeft = screen != nullptr ? screen->screenTakeKey() : -1;
                qv::shutdownGame();
            },
            script + "wait 20000\nmove 0 0\n");
        EXPECT_EQ(code, plat::kExitQuit);
    };
    run("wait 2000\nkey a\n");
    EXPECT_LT(returned, 2100u);
    EXPECT_LT(timeOf("movie closed OP.AVI"), 2100);
    EXPECT_EQ(keyLeft, 0) << "the key reaches nothing after the start-up";

    run("wait 3000\npress 400 256\nwait 13000\nrelease 400 256\n");
    EXPECT_LT(timeOf("movie closed OP.AVI"), 3100) << "the click on the movie ended it";
    EXPECT_GE(returned, 16000u) << "the start-up waits until the button is let go";
}

TEST_F(StartUpTest, QuittingShowsTheFarewellForUpToASecondAndAClickEndsItAtOnce) {
    plat::setProgramFolder(QV_PROGRAM_DIR);
    std::uint64_t started = 0;
    const auto quitAt = [&](const std::string& script) {
        const std::optional<int> code = runGame(
            [&] {
                qv::startUp();
                started = plat::backend().ticks();
                qv::shutdownGame();
            },
            script);
        EXPECT_EQ(code, plat::kExitQuit);
        return static_cast<long>(timeOf("exit 0") - static_cast<long>(started));
    };
    const long waited = quitAt("wait 20000\nmove 0 0\n");
    // One second once the picture is up; reading its strips pumps messages, and this clock
    // counts a millisecond for every look at an empty queue.
    EXPECT_GE(waited, 1000);
    EXPECT_LE(waited, 1250);
    // The virtual clock repeats the run exactly, so a click 300 ms into the farewell of the
    // first run (which ends a second after the picture is up) lands there again.
    const long farewellShown = waited - 1000;
    const std::string click = "wait " + std::to_string(started + farewellShown + 300) + "\nclick 400 256\n";
    EXPECT_LT(quitAt(click), farewellShown + 600) << "the click ends the farewell";
}

TEST_F(StartUpTest, ClosingTheWindowDuringTheShutdownAsksNothing) {
    plat::setProgramFolder(QV_PROGRAM_DIR);
    const std::optional<int> code = runGame(
        [] {
            qv::startUp();
            qv::shutdownGame();
        },
        "wait 10400\nclose\n");
    EXPECT_EQ(code, plat::kExitQuit);
    EXPECT_FALSE(logHas("Quorvel を終了します。")) << "no quit question while shutting down";
}

// --- The race-graphics worker ---------------------------------------------------------------

std::atomic<int> gWorkerStopped{0};

void loaderUntilStopped() {
    while (qv::isGraphicsThreadStopRequested() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    gWorkerStopped = 1;
}

void loaderThatCannotOpenItsFile() { qv::reportGraphicsThreadFailure("RCGRAPH.QVL", qv::FileFault::Missing); }

TEST_F(StartUpTest, TheShutdownStopsTheGraphicsWorkerAndJoinsIt) {
    useOwnProgramFolder();
    gWorkerStopped = 0;
    installHeadless();
    qv::constructApplication();
    ASSERT_TRUE(qv::startGraphicsThread(loaderUntilStopped));
    EXPECT_NE(qv::raceGraphicsThreadHandle(), nullptr);
    EXPECT_FALSE(qv::startGraphicsThread(loaderUntilStopped)) << "one worker at a time";
    EXPECT_EQ(runUntilExit([] { qv::shutdownGame(); }), plat::kExitQuit);
    EXPECT_EQ(gWorkerStopped.load(), 1);
    EXPECT_EQ(qv::raceGraphicsThreadHandle(), nullptr) << "joined";
}

TEST_F(StartUpTest, AWorkerThatCannotOpenItsFileOnlyReportsAndTheMainThreadEndsTheGame) {
    useOwnProgramFolder();
    installHeadless("wait 100\nanswer ok\n");
    qv::constructApplication();
    ASSERT_EQ(qv::GraphMem.allocate(qv::kGraphMemSize), 1);
    ASSERT_TRUE(qv::startGraphicsThread(loaderThatCannotOpenItsFile));
    while (qv::graphicsThreadFailed() == 0) std::this_thread::yield();
    EXPECT_FALSE(logHas("box")) << "the worker shows nothing itself";
    EXPECT_TRUE(qv::GraphMem.isAllocated());
    EXPECT_EQ(runUntilExit([] { qv::checkGraphicsThreadFailure(); }), plat::kExitFailure);
    EXPECT_TRUE(logHas(std::string("text=\"") + kFatalFileText + "\""));
    EXPECT_FALSE(qv::GraphMem.isAllocated());
    EXPECT_EQ(qv::raceGraphicsThreadHandle(), nullptr);
    // Without a failure the check does nothing.
    EXPECT_FALSE(runUntilExit([] { qv::checkGraphicsThreadFailure(); }).has_value());
}

}  // namespace
