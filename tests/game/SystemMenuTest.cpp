// The save command, the system menu and the options dialog played by a headless script on a
// new game's world: the slot list and its questions, a save that fails and says so, 中断 with
// and without its save (a failed save keeps the game), the menu's rows before and after the
// ending, and the options undone by Cancel or a right click; the report of a save made, kept
// as it was or left to finish; the load list's word on a slot whose save cannot be finished
// because the saves' folder cannot be written, and both lists' word on a folder that cannot be
// read.
#include "game/SystemMenu.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "events/world/EventFlags.h"
#include "game/OptionsDialog.h"
#include "game/SaveLoad.h"
#include "game/Services.h"
#include "game/world/GameState.h"
#include "platform/Files.h"
#include "platform/SjisLiteral.h"
#include "tests/game/GameUiFixture.h"
#include "tests/support/GoldenPng.h"
#include "tests/support/ReadOnlyFolder.h"
#include "world/PlayerRecord.h"

namespace qv {
namespace {

using namespace plat::literals;
namespace fs = std::filesystem;

// Client coordinates of what the scripts click.
constexpr const char* kSlot1 = "click 400 207";
constexpr const char* kSlot2 = "click 400 239";
constexpr const char* kSlotListCancel = "click 400 175";
constexpr const char* kPage = "click 100 100";  // any click pages the dialogue window

class SystemMenuTest : public qvtest::GameUiFixture {
protected:
    // A script of steps, each after a pause long enough for the text before it to be typed.
    static std::string steps(std::initializer_list<std::string> commands) {
        std::string s;
        for (const std::string& c : commands) s += "wait 2500\n" + c + "\n";
        return s;
    }
    // Part 1 of slot 0 cannot be written: folders stand where its temporary files go (a save
    // takes one of two names).
    void blockSlotOne() {
        fs::create_directories(saveFolder() / "SVDATA1B.QVL.0.tmp");
        fs::create_directories(saveFolder() / "SVDATA1B.QVL.1.tmp");
    }
    // The dialogue window's text area in a frame (the frame has the menu bar above the client).
    qvtest::Rgb555Image textArea(const std::string& frame) {
        qvtest::Rgb555Image whole;
        EXPECT_TRUE(qvtest::readRgb555Png(outDir() + "/" + frame + ".png", whole)) << frame;
        qvtest::Rgb555Image area(528, 80);
        for (int y = 0; y < 80 && whole.height > 0; ++y) {
            for (int x = 0; x < 528; ++x) area.pixels[y * 528 + x] = whole.at(256 + x, 20 + 416 + y);
        }
        return area;
    }
};

TEST_F(SystemMenuTest, SavingIntoAnEmptySlotAsksSavesAndReports) {
    start(steps({kSlot1, "key enter", "frame saved\n" + std::string(kPage)}));
    int result = -1;
    ASSERT_TRUE(play([&] { result = saveCommand(); }));
    EXPECT_EQ(result, kSaveDone);
    EXPECT_EQ(slotExists(0), 1);
    EXPECT_FALSE(gameMessageWindow().isMessageWindowOpen());
    EXPECT_EQ(popupSaveTop(), 0u);
}

TEST_F(SystemMenuTest, NoToOverwritingGoesBackToTheListWhichCanBeCancelled) {
    start(steps({kSlot1, "key esc", kSlotListCancel}));
    ASSERT_EQ(saveSlot(0), 1);
    const auto written = fs::last_write_time(saveFolder() / "SVDATA1A.QVL");
    int result = -1;
    ASSERT_TRUE(play([&] { result = saveCommand(); }));
    EXPECT_EQ(result, kSaveCancelled);
    EXPECT_EQ(fs::last_write_time(saveFolder() / "SVDATA1A.QVL"), written);
}

// The report of a failed save is not the report of a good one.
TEST_F(SystemMenuTest, ASaveThatFailsTellsThePlayer) {
    start(steps({kSlot2, "key enter", "frame saved\n" + std::string(kPage), kSlot1, "key enter",
                 "frame failed\n" + std::string(kPage)}));
    blockSlotOne();
    int first = -1;
    int second = -1;
    ASSERT_TRUE(play([&] {
        first = saveCommand();
        second = saveCommand();
    }));
    EXPECT_EQ(first, kSaveDone);
    EXPECT_EQ(second, kSaveFailed);
    EXPECT_EQ(slotExists(0), 0);
    EXPECT_FALSE(fs::exists(saveFolder() / "SVDATA1A.QVL")) << "nothing of the failed save is left";
    const qvtest::Rgb555Image saved = textArea("saved");
    const qvtest::Rgb555Image failed = textArea("failed");
    EXPECT_NE(saved.pixels, failed.pixels) << "the player is told the save failed";
}

// Once part A of the slot's save took its place, a folder stands in part B's.
void putAFolderInSlotOnesPartB(SaveStep step, std::uint32_t part) {
    if (step != SaveStep::PartReplaced || part != 0) return;
    const fs::path b = fs::path(plat::userDataFolder()) / "SAVEDATA" / "SVDATA1B.QVL";
    fs::remove(b);
    fs::create_directory(b);
}

// The report says what became of the save: made; not made, the slot as it was (a folder in
// part B's place, found before anything changed); or made but not finished (the folder put
// there once part A had taken its place).
TEST_F(SystemMenuTest, TheReportOfASaveSaysWhatBecameOfIt) {
    const std::string page = kPage;
    start(steps({kSlot2, "key enter", "frame saved\n" + page, kSlot1, "key enter", "frame kept\n" + page, kSlot1,
                 "key enter", "frame pending\n" + page}));
    fs::create_directories(saveFolder() / "SVDATA1B.QVL");
    int results[3] = {-1, -1, -1};
    ASSERT_TRUE(play([&] {
        results[0] = saveCommand();
        results[1] = saveCommand();
        fs::remove(saveFolder() / "SVDATA1B.QVL");
        setSaveStepHook(putAFolderInSlotOnesPartB);
        results[2] = saveCommand();
        setSaveStepHook(nullptr);
    }));
    EXPECT_EQ(results[0], kSaveDone);
    EXPECT_EQ(results[1], kSaveFailed);
    EXPECT_EQ(results[2], kSavePending);
    const qvtest::Rgb555Image saved = textArea("saved");
    const qvtest::Rgb555Image kept = textArea("kept");
    const qvtest::Rgb555Image pending = textArea("pending");
    EXPECT_NE(kept.pixels, saved.pixels);
    EXPECT_NE(pending.pixels, saved.pixels);
    EXPECT_NE(pending.pixels, kept.pixels);
}

// A save stopped once part A of it took its place, its parts B and C still to come.
struct LoadListSaveStopped {};
void stopTheLoadListsSaveAfterPartA(SaveStep step, std::uint32_t part) {
    if (step == SaveStep::PartReplaced && part == 0) throw LoadListSaveStopped{};
}

// The load list shows a slot whose save cannot be finished, the folder being read-only, as
// such; choosing it says why it cannot be loaded, and the list comes back.
TEST_F(SystemMenuTest, TheLoadListSaysWhenTheSavesFolderCannotBeWritten) {
    start(steps({"frame list\n" + std::string(kSlot1), "frame notice\n" + std::string(kPage), kSlotListCancel}));
    ASSERT_EQ(saveSlot(0), 1);
    setSaveStepHook(stopTheLoadListsSaveAfterPartA);
    try {
        saveSlot(0);
    } catch (const LoadListSaveStopped&) {
    }
    setSaveStepHook(nullptr);
    const qvtest::ReadOnlyFolder locked(saveFolder());
    if (!locked.holds()) GTEST_SKIP() << "this system lets the test write into a read-only folder";
    std::uint32_t chosen = 0;
    ASSERT_TRUE(play([&] { chosen = chooseLoadSlot(); }));
    EXPECT_EQ(chosen, kSaveSlotCount) << "the list was left without a slot to load";
    for (const char* frame : {"list", "notice"}) {
        qvtest::Rgb555Image image;
        ASSERT_TRUE(qvtest::readRgb555Png(outDir() + "/" + frame + ".png", image)) << frame;
        EXPECT_TRUE(qvtest::matchesGolden("load_list", std::string("unsettled-") + frame, image));
    }
}

// A save whose part B was cut short after its header is a damaged save, not an empty slot: the
// load list says so of its row, choosing it asks whether to load it, and the load says that the
// save is damaged, leaves the running game as it was and keeps every file of the slot.
TEST_F(SystemMenuTest, ASaveWithAPartCutShortListsAndLoadsAsDamaged) {
    start(steps({"frame list\n" + std::string(kSlot1), "key enter", "frame refused\n" + std::string(kPage)}));
    ASSERT_EQ(saveSlot(0), 1);
    const fs::path b = saveFolder() / "SVDATA1B.QVL";
    fs::resize_file(b, fs::file_size(b) / 2);
    setPlayerMoney(4321);
    int loaded = -1;
    ASSERT_TRUE(play([&] { loaded = loadCommand(); }));
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(playerMoney(), 4321u) << "the running game changed";
    int files = 0;
    for (const auto& entry : fs::directory_iterator(saveFolder())) files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 4) << "three parts and the commit mark are kept";
    for (const char* frame : {"list", "refused"}) {
        qvtest::Rgb555Image image;
        ASSERT_TRUE(qvtest::readRgb555Png(outDir() + "/" + frame + ".png", image)) << frame;
        EXPECT_TRUE(qvtest::matchesGolden("load_list", std::string("cut-part-") + frame, image)) << frame;
    }
}

// A saves' folder that cannot be read (a file in its place, no right to read it, or only to
// write and search it) is not a folder without saves: both lists say on every row that it
// cannot be read, choosing a row to load says so and the list comes back, a save writes
// nothing, and standard error gives the folder and the system's reason.
TEST_F(SystemMenuTest, TheSlotListsSayWhenTheSavesFolderCannotBeRead) {
    enum class Unreadable { FileInItsPlace, NoRights, WriteAndSearchOnly };
    const struct {
        Unreadable how;
        const char* what;
        int reason;
    } cases[] = {
        {Unreadable::FileInItsPlace, "a file in its place", ENOTDIR},
        {Unreadable::NoRights, "mode 000", EACCES},
        {Unreadable::WriteAndSearchOnly, "mode 333", EACCES},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start(steps({"frame list\n" + std::string(kSlot1), "frame notice\n" + std::string(kPage), kSlotListCancel,
                     kSlot1, "frame refused\n" + std::string(kPage)}));
        fs::remove_all(saveFolder());
        fs::create_directories(saveFolder().parent_path());
        std::optional<qvtest::FolderWithModes> locked;
        if (c.how == Unreadable::FileInItsPlace) {
            std::ofstream(saveFolder()) << "not a folder";
        } else {
            fs::create_directories(saveFolder());
            locked.emplace(saveFolder(), c.how == Unreadable::NoRights
                                             ? fs::perms::none
                                             : fs::perms::owner_write | fs::perms::owner_exec | fs::perms::group_write |
                                                   fs::perms::group_exec | fs::perms::others_write |
                                                   fs::perms::others_exec);
            if (!locked->holds()) GTEST_SKIP() << "this system lets the test read a folder without the right to";
        }
        testing::internal::CaptureStderr();
        std::uint32_t chosen = 0;
        int saved = -1;
        ASSERT_TRUE(play([&] {
            chosen = chooseLoadSlot();
            saved = saveCommand();
        }));
        const std::string error = testing::internal::GetCapturedStderr();
        EXPECT_EQ(chosen, kSaveSlotCount) << "the list was left without a slot to load";
        EXPECT_EQ(saved, kSaveFailed);
        locked.reset();
        if (c.how != Unreadable::FileInItsPlace) {
            EXPECT_TRUE(fs::is_empty(saveFolder())) << "nothing was written";
        }
        EXPECT_NE(
            error.find("the saves' folder " + saveFolder().string() + " cannot be read: " + std::strerror(c.reason)),
            std::string::npos)
            << error;
        for (const char* frame : {"list", "notice", "refused"}) {
            qvtest::Rgb555Image image;
            ASSERT_TRUE(qvtest::readRgb555Png(outDir() + "/" + frame + ".png", image)) << frame;
            EXPECT_TRUE(qvtest::matchesGolden("load_list", std::string("unreadable-") + frame, image)) << frame;
        }
        fs::remove_all(saveFolder());
        TearDown();
        SetUp();
    }
}

TEST_F(SystemMenuTest, StoppingTheGameAsksTwiceAndKeepsTheGameWhenItsSaveFailed) {
    const struct {
        const char* what;
        std::string script;
        bool blocked;
        int result;
        bool saved;
    } cases[] = {
        {"no to stopping", steps({"key esc"}), false, 0, false},
        {"stop without saving", steps({"key enter", "key esc"}), false, 1, false},
        {"stop after saving", steps({"key enter", "key enter", kSlot1, "key enter", kPage}), false, 1, true},
        {"the save fails: the game goes on", steps({"key enter", "key enter", kSlot1, "key enter", kPage}), true, 0,
         false},
        {"the slot list left: stopped all the same", steps({"key enter", "key enter", kSlotListCancel}), false, 1,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start(c.script);
        fs::remove_all(saveFolder());
        if (c.blocked) blockSlotOne();
        setGameOver(0);
        int result = -1;
        ASSERT_TRUE(play([&] { result = systemMenuQuit(); }));
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(isGameOver(), c.result);
        EXPECT_EQ(slotExists(0), c.saved ? 1 : 0);
        EXPECT_FALSE(gameMessageWindow().isMessageWindowOpen());
        TearDown();
        SetUp();
    }
}

TEST_F(SystemMenuTest, TheStaffRollIsOfferedOnceTheEndingHasBeenSeen) {
    // Before the ending: 中断 is the third row; it stops the game.
    start(steps({"click 607 448", "key enter", "key esc"}));
    ASSERT_EQ(systemMenuRowCount(), 3u);
    EXPECT_STREQ(systemMenuRowText(2), "中断"_sj.c_str());
    int result = 0;
    ASSERT_TRUE(play([&] { result = systemMenu(); }));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(isGameOver(), 1);
    TearDown();
    SetUp();

    // After it: the staff roll is the third row, a key cuts it short and the menu comes back.
    start(steps({"click 607 416", "key enter", "rclick 607 416"}));
    setEventDone(11, 13, 1);
    ASSERT_EQ(systemMenuRowCount(), 4u);
    EXPECT_STREQ(systemMenuRowText(2), "ｽﾀｯﾌﾛｰﾙ"_sj.c_str());
    EXPECT_STREQ(systemMenuRowText(3), "中断"_sj.c_str());
    ASSERT_TRUE(play([&] { result = systemMenu(); }));
    EXPECT_EQ(result, -1) << "cancelled after the roll";
    EXPECT_TRUE(logHas("staff roll start"));
    EXPECT_TRUE(logHas("staff roll skipped")) << "the key cut the roll short";
}

// Options dialog buttons, in client coordinates (the dialog stands at 176, 56).
constexpr const char* kMusicOff = "click 456 96";
constexpr const char* kResultsListOff = "click 456 224";
constexpr const char* kProgramModeTwo = "click 536 320";
constexpr const char* kOptionsOk = "click 580 84";
constexpr const char* kOptionsCancel = "click 580 108";

TEST_F(SystemMenuTest, OptionsTakeEffectAtOnceOkKeepsThemCancelAndARightClickUndoThem) {
    const struct {
        const char* what;
        const char* close;
        bool kept;
    } cases[] = {
        {"OK", kOptionsOk, true},
        {"Cancel", kOptionsCancel, false},
        {"a right click", "rclick 300 300", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start("wait 500\n" + std::string(kMusicOff) + "\nwait 300\n" + kResultsListOff + "\nwait 300\n" +
              kProgramModeTwo + "\nwait 300\n" + c.close + "\n");
        ASSERT_EQ(isMusicOn(), 1);
        ASSERT_EQ(optionFlag24(), 1);
        ASSERT_EQ(raceProgramMode(), 0u);
        ASSERT_TRUE(play([] { runOptionsDialog(); }));
        EXPECT_EQ(isMusicOn(), c.kept ? 0 : 1);
        EXPECT_EQ(optionFlag24(), c.kept ? 0 : 1);
        EXPECT_EQ(raceProgramMode(), c.kept ? 2u : 0u);
        EXPECT_EQ(popupSaveTop(), 0u);
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace qv
