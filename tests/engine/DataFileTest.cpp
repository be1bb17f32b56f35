/*
 * Checks the file object through which the game reads and writes its data: opening by game name,
 * access modes, seeking, and the same interface over a block of memory. Disk tests work in a
 * temporary program folder with the user folder redirected below it. One object holds one open
 * file at a time and must be closed before it can open another. The last tests run under the
 * headless platform and check that reading neither advances the virtual clock nor takes waiting
 * messages.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/DataFile.h"
#include "tests/platform/WindowRecorder.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Files are opened by the game's names, relative to a temporary program folder.
class DataFileTest : public testing::Test {
protected:
    // The user folder is a setting shared by the whole process, so the old one is saved here and
    // put back in TearDown.
    void SetUp() override {
        savedUser_ = plat::userDataFolder();
        plat::setUserDataFolder((root_ / "user").string());
    }
    void TearDown() override { plat::setUserDataFolder(savedUser_); }
    void put(const std::string& name, const std::string& bytes) {
        // Binary mode keeps the bytes as given. The temporary stream closes at the end of the
        // statement, so the file is complete before a test opens it.
        std::ofstream(root_ / name, std::ios::binary) << bytes;
    }

    qvtest::TempProgramFolder root_{"datafile"};
    std::string savedUser_;
};

TEST_F(DataFileTest, CreateTruncatesAnExistingFileAndOpensItForReadAndWrite) {
    put("save.qvl", std::string(100, 'x'));
    qv::DataFile file;
    // The upper-case name must reach the existing lower-case file; the size check on save.qvl at
    // the end confirms that no second file was made.
    ASSERT_TRUE(file.createDataFile("SAVE.QVL"));
    EXPECT_EQ(file.dataFileSize(), 0);
    EXPECT_EQ(file.writeDataFile("hello", 5), 5u);
    char back[5] = {};
    // The write left the position at 5, the end of the file. Reading at offset 1 still gives
    // "ello", because the offset is absolute.
    EXPECT_EQ(file.readDataFileAt(1, back, 4), 4u);
    EXPECT_EQ(std::string(back, 4), "ello");
    file.closeDataFile();
    EXPECT_EQ(fs::file_size(root_ / "save.qvl"), 5u);
}

TEST_F(DataFileTest, CreateMakesSaveFilesInTheUserFolder) {
    qv::DataFile file;
    // Neither the user folder's SAVEDATA directory nor the file is prepared by the test; creating
    // the save has to make both. Opening it afterwards in lower case finds the same file.
    ASSERT_TRUE(file.createDataFile("SAVEDATA\\SVDATA1A.QVL"));
    EXPECT_EQ(file.writeDataFile("abc", 3), 3u);
    file.closeDataFile();
    EXPECT_EQ(fs::file_size(root_ / "user" / "SAVEDATA" / "SVDATA1A.QVL"), 3u);
    ASSERT_TRUE(file.openFileForRead("savedata\\svdata1a.qvl"));
    EXPECT_EQ(file.dataFileSize(), 3);
}

TEST_F(DataFileTest, OpenNeedsAnExistingFileAndAClosedHandle) {
    qv::DataFile file;
    EXPECT_FALSE(file.openFileForRead("MISSING.QVL"));
    EXPECT_FALSE(file.isDataFileOpen());
    EXPECT_FALSE(file.openFileForRead("..\\escape.qvl"));

    put("a.qvl", "A");
    put("b.qvl", "B");
    ASSERT_TRUE(file.openFileForRead("A.QVL"));
    EXPECT_FALSE(file.openFileForRead("B.QVL"));
    // The refused create must not truncate b.qvl either: its 'B' is still read further down, and
    // the open file goes on giving 'A'.
    EXPECT_FALSE(file.createDataFile("B.QVL"));
    char c = 0;
    EXPECT_EQ(file.readDataFile(&c, 1), 1u);
    EXPECT_EQ(c, 'A');
    file.closeDataFile();
    file.closeDataFile();  // closing twice is harmless
    ASSERT_TRUE(file.openFileForRead("B.QVL"));
    EXPECT_EQ(file.readDataFile(&c, 1), 1u);
    EXPECT_EQ(c, 'B');
}

// Each mode gets a block of its own, so the object is destroyed, and its file released, before the
// next one opens the same name.
TEST_F(DataFileTest, ModesGiveTheirAccess) {
    put("m.qvl", "0123456789");
    char c = 0;
    {
        qv::DataFile write;
        ASSERT_TRUE(write.openDataFile("M.QVL", 0));
        EXPECT_EQ(write.readDataFile(&c, 1), 0u);
        EXPECT_EQ(write.writeDataFile("W", 1), 1u);
    }
    {
        qv::DataFile read;
        ASSERT_TRUE(read.openDataFile("M.QVL", 1));
        EXPECT_EQ(read.writeDataFile("R", 1), 0u);
        EXPECT_EQ(read.readDataFile(&c, 1), 1u);
        EXPECT_EQ(c, 'W');
    }
    {
        qv::DataFile both;
        ASSERT_TRUE(both.openDataFile("M.QVL", 2));
        // Still 10 bytes, so writing in mode 0 replaced the first byte without truncating the
        // file. The write at the end then makes it 11.
        EXPECT_EQ(both.seekDataFile(0, 2), 10);
        EXPECT_EQ(both.writeDataFile("!", 1), 1u);
        EXPECT_EQ(both.dataFileSize(), 11);
    }
    {
        // Any other mode opens the file without access.
        qv::DataFile none;
        ASSERT_TRUE(none.openDataFile("M.QVL", 5));
        EXPECT_EQ(none.readDataFile(&c, 1), 0u);
        EXPECT_EQ(none.writeDataFile("N", 1), 0u);
    }
}

TEST_F(DataFileTest, SeekOriginsAndSize) {
    put("s.qvl", "0123456789");
    qv::DataFile file;
    ASSERT_TRUE(file.openFileForRead("S.QVL"));
    // Origin 0 counts from the start, 1 from the current position (3 + 2 = 5) and 2 from the end
    // (10 - 4 = 6).
    EXPECT_EQ(file.seekDataFile(3, 0), 3);
    EXPECT_EQ(file.seekDataFile(2, 1), 5);
    EXPECT_EQ(file.seekDataFile(-4, 2), 6);
    // Any origin other than 1 and 2 seeks from the start.
    EXPECT_EQ(file.seekDataFile(7, 7), 7);
    // The size leaves the position where it was.
    EXPECT_EQ(file.dataFileSize(), 10);
    char c = 0;
    EXPECT_EQ(file.readDataFile(&c, 1), 1u);
    EXPECT_EQ(c, '7');
    // Reads stop at the end.
    char rest[8] = {};
    // Position 8 after the single read, so two of the eight bytes asked for are left.
    EXPECT_EQ(file.readDataFile(rest, 8), 2u);
}

TEST(DataFileClosed, EverythingFailsQuietly) {
    qv::DataFile file;
    char c = 0;
    EXPECT_EQ(file.readDataFile(&c, 1), 0u);
    EXPECT_EQ(file.writeDataFile(&c, 1), 0u);
    EXPECT_EQ(file.readDataFileAt(0, &c, 1), 0u);
    // A failed seek gives -1, since 0 would be a valid position; the other calls report failure as
    // 0.
    EXPECT_EQ(file.seekDataFile(0, 0), -1);
    EXPECT_EQ(file.dataFileSize(), 0);
}

TEST(DataFileMemory, BehavesLikeAReadOnlyFile) {
    const std::vector<std::uint8_t> bytes = {10, 11, 12, 13, 14, 15};
    qv::DataFile file;
    ASSERT_TRUE(file.openMemory(bytes));
    EXPECT_FALSE(file.openMemory(bytes));
    EXPECT_EQ(file.dataFileSize(), 6);
    std::uint8_t out[4] = {};
    EXPECT_EQ(file.readDataFileAt(4, out, 4), 2u);
    EXPECT_EQ(out[0], 14);
    EXPECT_EQ(out[1], 15);
    EXPECT_EQ(file.seekDataFile(-1, 2), 5);
    // A position past the end is accepted, and a read there gives nothing. Going back 8 from 7
    // would be -1, before the start: that seek is refused.
    EXPECT_EQ(file.seekDataFile(7, 7), 7);
    EXPECT_EQ(file.readDataFile(out, 1), 0u);
    EXPECT_EQ(file.seekDataFile(-8, 1), -1);
    EXPECT_EQ(file.writeDataFile(out, 1), 0u);
    file.closeDataFile();
    EXPECT_FALSE(file.isDataFileOpen());
}

// The headless clock moves only when the game idles: reads of data files (each pumps the
// window's messages before and after) and the pumps between steps of a long piece of work
// neither move it nor take what waits, so a run's virtual times and the order of its messages
// do not depend on how many reads and work steps come between its idle steps.
class DataFileHeadlessTest : public qvtest::HeadlessFixture {};

TEST_F(DataFileHeadlessTest, TheVirtualTimesDoNotDependOnHowManyReadsComeBetween) {
    const std::vector<std::uint8_t> bytes(64, 7);
    struct Seen {
        std::uint32_t message;
        std::uint64_t time;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> firstRun;
    std::uint64_t firstEnd = 0;
    // The run without reads comes first, because it sets the messages and the end time the other
    // two are compared with.
    for (const int reads : {0, 1, 7}) {
        SCOPED_TRACE(reads);
        // Installed anew on each pass, so every run starts with the same script and a fresh clock.
        installHeadless("key a\nwait 30\nmove 5 6\nwait 20\nkey b\nkey c\n");
        const plat::WindowHandle window = qvtest::makeMainWindow();
        qv::DataFile file;
        ASSERT_TRUE(file.openMemory(bytes));
        std::uint8_t byte = 0;
        // Eighty steps of the game, each one pump after as many reads and work steps.
        for (int step = 0; step < 80; ++step) {
            for (int i = 0; i < reads; ++i) {
                EXPECT_EQ(file.readDataFileAt(i, &byte, 1), 1u);
                qv::pumpOneMessageWhileWorking();
            }
            qv::pumpOneMessage();
        }
        std::vector<Seen> seen;
        for (const qvtest::SeenMessage& m : qvtest::seenInput()) seen.push_back({m.message, m.time});
        // Three keys with three messages each and one move make ten; fewer would mean that eighty
        // steps did not get through the script.
        ASSERT_EQ(seen.size(), 10u) << "a, the move, b and c, each key down, its character and up";
        if (reads == 0) {
            firstRun = seen;
            firstEnd = headless().now();
        } else {
            EXPECT_EQ(seen, firstRun);
            EXPECT_EQ(headless().now(), firstEnd);
        }
        plat::backend().destroyWindow(window);
    }
}

TEST_F(DataFileHeadlessTest, WhatWaitsDuringAReadIsTakenAtTheNextIdleStepAtTheSameTime) {
    installHeadless();
    const plat::WindowHandle window = qvtest::makeMainWindow();
    // Takes whatever making the window left in the queue, so that the single pump at the end can
    // only meet the message posted below.
    qv::pumpAllMessages();
    const std::uint64_t before = headless().now();
    plat::backend().postMessage({window, plat::WM_USER + 1, 0, 0});
    const std::vector<std::uint8_t> bytes(4, 1);
    qv::DataFile file;
    ASSERT_TRUE(file.openMemory(bytes));
    std::uint8_t out[4] = {};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(file.readDataFileAt(0, out, 4), 4u);
    EXPECT_EQ(headless().now(), before);
    // Ten reads have pumped by now, yet the message has not been delivered. The idle step takes
    // it, with the time unchanged since it was posted.
    EXPECT_TRUE(qvtest::seenOf(plat::WM_USER + 1).empty());
    qv::pumpOneMessage();
    ASSERT_EQ(qvtest::seenOf(plat::WM_USER + 1).size(), 1u);
    EXPECT_EQ(qvtest::seenOf(plat::WM_USER + 1)[0].time, before);
    plat::backend().destroyWindow(window);
}

}  // namespace
