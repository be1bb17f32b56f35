// A save stopped at any step of its writing by the death of its process: the slot then reads
// as wholly the older save or wholly the newer one, never a mixture of the two, and nothing of
// the stopped save is left beside the parts once the slot has been read; a committed save
// whose temporary was damaged on the disk leaves the older save.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/SaveFile.h"
#include "tests/support/HeadlessFixture.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Three sound parts, each filled with its own byte after its header.
SaveImage imageFilledWith(std::uint8_t fill) {
    SaveImage image;
    for (std::uint32_t part = 0; part < kSavePartCount; ++part) {
        image.parts[part].assign(savePartSize(part), static_cast<std::uint8_t>(fill + part));
        std::memcpy(image.parts[part].data(), saveHeaderText(part), kSaveHeaderSize);
    }
    return image;
}

int gStepsSeen = 0;
int gStepsBeforeDeath = -1;

void countStep(SaveStep, std::uint32_t) { ++gStepsSeen; }
void dieAtStep(SaveStep, std::uint32_t) {
    if (gStepsBeforeDeath-- == 0) ::kill(::getpid(), SIGKILL);
}

class SaveInterruptedTest : public qvtest::HeadlessFixture {
protected:
    void TearDown() override {
        setSaveStepHook(nullptr);
        HeadlessFixture::TearDown();
    }
    fs::path saveFolder() const { return fs::path(plat::userDataFolder()) / "SAVEDATA"; }
    // The files of the saves' folder other than slot 1's three parts.
    std::vector<std::string> strayFiles() const {
        std::vector<std::string> stray;
        for (const auto& entry : fs::directory_iterator(saveFolder())) {
            const std::string name = entry.path().filename().string();
            if (name != "SVDATA1A.QVL" && name != "SVDATA1B.QVL" && name != "SVDATA1C.QVL") stray.push_back(name);
        }
        return stray;
    }
    // Writes image into slot 0 in a child process that is killed at its step'th step; false
    // when it did not die there.
    static bool writeAndDieAt(int step, const SaveImage& image) {
        const pid_t child = ::fork();
        if (child == 0) {
            gStepsBeforeDeath = step;
            setSaveStepHook(dieAtStep);
            writeSaveImage(0, image);
            ::_exit(0);
        }
        int status = 0;
        return child > 0 && ::waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }
};

TEST_F(SaveInterruptedTest, AWriterKilledAtAnyStepLeavesWhollyTheOlderOrWhollyTheNewerSave) {
    const SaveImage older = imageFilledWith(0x10);
    const SaveImage newer = imageFilledWith(0x20);
    setSaveStepHook(countStep);
    ASSERT_TRUE(writeSaveImage(0, older));
    setSaveStepHook(nullptr);
    // Each part created and written, the commit record, each part replaced, the record removed.
    ASSERT_EQ(gStepsSeen, 11);
    constexpr int kCommitStep = 6;

    for (int step = 0; step < gStepsSeen; ++step) {
        SCOPED_TRACE("killed at step " + std::to_string(step));
        ASSERT_TRUE(writeSaveImage(0, older));
        ASSERT_TRUE(writeAndDieAt(step, newer));
        EXPECT_EQ(slotExists(0), 1);
        SaveImage read;
        ASSERT_TRUE(readSaveImage(0, read));
        const SaveImage& expected = step < kCommitStep ? older : newer;
        EXPECT_TRUE(read.parts == expected.parts)
            << (read.parts == older.parts || read.parts == newer.parts ? "the other save" : "a mixture of two saves");
        EXPECT_EQ(strayFiles(), std::vector<std::string>{});
    }
}

// A save killed after its commit record is finished by the next save into the slot before it
// writes, so the next save too is whole.
TEST_F(SaveInterruptedTest, TheNextSaveFinishesAStoppedOneFirst) {
    const SaveImage older = imageFilledWith(0x10);
    const SaveImage newer = imageFilledWith(0x20);
    const SaveImage third = imageFilledWith(0x30);
    for (int step : {2, 7, 9}) {
        SCOPED_TRACE("killed at step " + std::to_string(step));
        ASSERT_TRUE(writeSaveImage(0, older));
        ASSERT_TRUE(writeAndDieAt(step, newer));
        ASSERT_TRUE(writeSaveImage(0, third));
        EXPECT_EQ(strayFiles(), std::vector<std::string>{});
        SaveImage read;
        ASSERT_TRUE(readSaveImage(0, read));
        EXPECT_TRUE(read.parts == third.parts);
    }
}

// Temporaries are flushed before the commit record is written, so one that a load would refuse
// was damaged on the disk afterwards: the next use of the slot drops that save whole and the
// older one stays, instead of taking a damaged part in place of a sound one.
TEST_F(SaveInterruptedTest, ACommittedSaveWithADamagedTemporaryLeavesTheOlderSave) {
    const SaveImage older = imageFilledWith(0x10);
    constexpr int kCommitWritten = 6;  // the record is on the disk, no part replaced yet
    const struct {
        const char* what;
        const char* temporary;
        std::uintmax_t size;  // 0: the size as written
        bool header;          // the header spoilt
    } cases[] = {
        {"part A cut to half", "SVDATA1A.QVL.tmp", kSavePartASize / 2, false},
        {"part C with another header", "SVDATA1C.QVL.tmp", 0, true},
        {"part B one byte long", "SVDATA1B.QVL.tmp", kSavePartBSize + 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(writeSaveImage(0, older));
        ASSERT_TRUE(writeAndDieAt(kCommitWritten, imageFilledWith(0x20)));
        ASSERT_TRUE(fs::exists(saveFolder() / "SVDATA1.QVL.commit"));
        const fs::path damaged = saveFolder() / c.temporary;
        if (c.size != 0) fs::resize_file(damaged, c.size);
        if (c.header) {
            std::FILE* file = std::fopen(damaged.c_str(), "r+b");
            ASSERT_NE(file, nullptr);
            std::fputs("QVL SAVEDATAX", file);
            std::fclose(file);
        }
        EXPECT_EQ(slotExists(0), 1);
        SaveImage read;
        ASSERT_TRUE(readSaveImage(0, read));
        EXPECT_TRUE(read.parts == older.parts)
            << (read.parts == imageFilledWith(0x20).parts ? "the newer save" : "a mixture");
        EXPECT_EQ(strayFiles(), std::vector<std::string>{}) << "the record and the temporaries are gone";
    }
}

// When the renames of a committed save cannot be finished, the slot is not read at all rather
// than read half old and half new.
TEST_F(SaveInterruptedTest, ACommittedSaveThatCannotBeFinishedIsNotRead) {
    ASSERT_TRUE(writeSaveImage(0, imageFilledWith(0x10)));
    ASSERT_TRUE(writeAndDieAt(7, imageFilledWith(0x20)));  // part A replaced, B and C pending
    // A folder in part B's place makes its rename fail.
    fs::remove(saveFolder() / "SVDATA1B.QVL");
    fs::create_directory(saveFolder() / "SVDATA1B.QVL");
    EXPECT_EQ(slotExists(0), 0);
    SaveImage read;
    EXPECT_FALSE(readSaveImage(0, read));
    EXPECT_FALSE(writeSaveImage(0, imageFilledWith(0x30)));
    EXPECT_TRUE(fs::exists(saveFolder() / "SVDATA1.QVL.commit")) << "kept for a later try";

    fs::remove(saveFolder() / "SVDATA1B.QVL");
    ASSERT_TRUE(readSaveImage(0, read));
    EXPECT_TRUE(read.parts == imageFilledWith(0x20).parts);
}

}  // namespace
}  // namespace qv
