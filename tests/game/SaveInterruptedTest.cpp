// A save stopped at any step of its writing: by the death of its process, or by a power loss
// that may lose whatever was neither flushed nor made durable by a sync of the folder. The slot
// then reads as wholly the older save or wholly the newer one, never a mixture of the two nor
// a damaged part, and nothing of the stopped save is left beside the parts and the commit
// record once the slot has been read. A committed save whose temporary was damaged on the disk
// gives way to the older save while its parts are whole, and is reported damaged with every file
// kept once they are not; marks whose names do not check commit nothing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "game/SaveFile.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/TempFolder.h"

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

std::vector<std::uint8_t> interruptedFileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::vector<std::uint8_t> bytes(in ? static_cast<std::size_t>(in.tellg()) : 0);
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

void writeInterruptedFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// What a slot reads as after a stopped save.
enum class Outcome { Older, Newer, Either };

// Every step of writing a save, in order, with what the slot must read as when the writer
// stops there: killed (what was written stays, flushed or not) or by a power loss (see
// PowerLossModel).
struct InterruptedStep {
    SaveStep step;
    std::uint32_t part;
    Outcome afterKill;
    Outcome afterPowerLoss;
};
constexpr InterruptedStep kInterruptedSteps[] = {
    {SaveStep::TemporaryCreated, 0, Outcome::Older, Outcome::Older},
    {SaveStep::TemporaryWritten, 0, Outcome::Older, Outcome::Older},
    {SaveStep::TemporaryFlushed, 0, Outcome::Older, Outcome::Older},
    {SaveStep::TemporaryCreated, 1, Outcome::Older, Outcome::Older},
    {SaveStep::TemporaryWritten, 1, Outcome::Older, Outcome::Older},
    {SaveStep::TemporaryFlushed, 1, Outcome::Older, Outcome::Older},
    {SaveStep::TemporaryCreated, 2, Outcome::Older, Outcome::Older},
    {SaveStep::TemporaryWritten, 2, Outcome::Older, Outcome::Older},
    {SaveStep::TemporaryFlushed, 2, Outcome::Older, Outcome::Older},
    // The mark moved and the folder not yet synced: the move, and each temporary's name, may
    // each be lost or kept.
    {SaveStep::MarkMoved, 0, Outcome::Newer, Outcome::Either},
    {SaveStep::FolderSynced, 0, Outcome::Newer, Outcome::Newer},
    {SaveStep::PartReplaced, 0, Outcome::Newer, Outcome::Newer},
    {SaveStep::PartReplaced, 1, Outcome::Newer, Outcome::Newer},
    {SaveStep::PartReplaced, 2, Outcome::Newer, Outcome::Newer},
};
constexpr int kInterruptedStepCount = static_cast<int>(std::size(kInterruptedSteps));

std::vector<std::pair<SaveStep, std::uint32_t>> gStepsSeen;
int gStepsBeforeDeath = -1;
int gStepsBeforeStop = -1;

// The writer stopped in the middle by the test, its files left as they are.
struct WriterStopped {};

void countStep(SaveStep step, std::uint32_t part) { gStepsSeen.emplace_back(step, part); }
void dieAtStep(SaveStep, std::uint32_t) {
    if (gStepsBeforeDeath-- == 0) ::kill(::getpid(), SIGKILL);
}
void stopAtStep(SaveStep, std::uint32_t) {
    if (gStepsBeforeStop-- == 0) throw WriterStopped{};
}

class SaveInterruptedTest : public qvtest::HeadlessFixture {
protected:
    void TearDown() override {
        setSaveStepHook(nullptr);
        HeadlessFixture::TearDown();
    }
    fs::path saveFolder() const { return fs::path(plat::userDataFolder()) / "SAVEDATA"; }
    // The files of the saves' folder other than slot 1's three parts and its one commit mark.
    std::vector<std::string> strayFiles() const {
        std::vector<std::string> stray;
        int marks = 0;
        for (const auto& entry : fs::directory_iterator(saveFolder())) {
            const std::string name = entry.path().filename().string();
            if (name == "SVDATA1A.QVL" || name == "SVDATA1B.QVL" || name == "SVDATA1C.QVL") continue;
            if (isMarkName(name) && ++marks == 1) continue;
            stray.push_back(name);
        }
        return stray;
    }
    static bool isMarkName(const std::string& name) {
        return name.size() > 100 && name.rfind("SVDATA1.QVL.", 0) == 0 &&
               name.compare(name.size() - 5, 5, ".sums") == 0;
    }
    fs::path markPath() const {
        for (const auto& entry : fs::directory_iterator(saveFolder())) {
            if (isMarkName(entry.path().filename().string())) return entry.path();
        }
        return {};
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
    // Writes image into slot 0 and stops the writer at its step'th step; false when it did not
    // stop there.
    static bool writeAndStopAt(int step, const SaveImage& image) {
        gStepsBeforeStop = step;
        setSaveStepHook(stopAtStep);
        bool stopped = false;
        try {
            writeSaveImage(0, image);
        } catch (const WriterStopped&) {
            stopped = true;
        }
        setSaveStepHook(nullptr);
        return stopped;
    }
    static int stepIndex(SaveStep step, std::uint32_t part) {
        for (int i = 0; i < kInterruptedStepCount; ++i) {
            if (kInterruptedSteps[i].step == step && kInterruptedSteps[i].part == part) return i;
        }
        return -1;
    }
    // The slot reads as expected, whole.
    void expectSlotReads(Outcome outcome, const SaveImage& older, const SaveImage& newer) {
        EXPECT_EQ(slotExists(0), 1);
        SaveImage read;
        ASSERT_TRUE(readSaveImage(0, read));
        const bool isOlder = read.parts == older.parts;
        const bool isNewer = read.parts == newer.parts;
        const bool expected = outcome == Outcome::Older   ? isOlder
                              : outcome == Outcome::Newer ? isNewer
                                                          : isOlder || isNewer;
        EXPECT_TRUE(expected) << (isOlder ? "the older save" : isNewer ? "the newer save" : "a mixture of two saves");
    }
};

TEST_F(SaveInterruptedTest, TheWriterTakesTheStepsOfTheTableInOrder) {
    setSaveStepHook(countStep);
    for (std::uint8_t fill : {0x10, 0x20}) {
        SCOPED_TRACE(fill == 0x10 ? "into an empty slot" : "over a save");
        gStepsSeen.clear();
        ASSERT_TRUE(writeSaveImage(0, imageFilledWith(fill)));
        std::vector<std::pair<SaveStep, std::uint32_t>> table;
        for (const InterruptedStep& s : kInterruptedSteps) table.emplace_back(s.step, s.part);
        EXPECT_EQ(gStepsSeen, table);
    }
}

TEST_F(SaveInterruptedTest, AWriterKilledAtAnyStepLeavesWhollyTheOlderOrWhollyTheNewerSave) {
    const SaveImage older = imageFilledWith(0x10);
    const SaveImage newer = imageFilledWith(0x20);
    for (int step = 0; step < kInterruptedStepCount; ++step) {
        SCOPED_TRACE("killed at step " + std::to_string(step));
        ASSERT_TRUE(writeSaveImage(0, older));
        ASSERT_TRUE(writeAndDieAt(step, newer));
        expectSlotReads(kInterruptedSteps[step].afterKill, older, newer);
        EXPECT_EQ(strayFiles(), std::vector<std::string>{});
    }
}

// A save stopped anywhere is settled by the next save into the slot before it writes, so the
// next save too is whole.
TEST_F(SaveInterruptedTest, TheNextSaveSettlesAStoppedOneFirst) {
    const SaveImage older = imageFilledWith(0x10);
    const SaveImage newer = imageFilledWith(0x20);
    const SaveImage third = imageFilledWith(0x30);
    for (int step = 0; step < kInterruptedStepCount; ++step) {
        SCOPED_TRACE("stopped at step " + std::to_string(step));
        ASSERT_TRUE(writeSaveImage(0, older));
        ASSERT_TRUE(writeAndStopAt(step, newer));
        ASSERT_TRUE(writeSaveImage(0, third));
        EXPECT_EQ(strayFiles(), std::vector<std::string>{});
        expectSlotReads(Outcome::Newer, newer, third);
    }
}

// Damage the disk may do to a temporary after it was flushed, each to one part's.
struct TemporaryDamage {
    const char* what;
    std::uint32_t part;
    void (*damage)(std::vector<std::uint8_t>& bytes);
};
const TemporaryDamage kTemporaryDamages[] = {
    {"a byte in the middle of part B changed", 1, [](std::vector<std::uint8_t>& b) { b[b.size() / 2] ^= 0x40; }},
    {"part C cut short", 2, [](std::vector<std::uint8_t>& b) { b.resize(b.size() - 4096); }},
    {"part B's last block zeroed", 1, [](std::vector<std::uint8_t>& b) { std::fill(b.end() - 4096, b.end(), 0); }},
    {"part A's header changed", 0, [](std::vector<std::uint8_t>& b) { b[12] = 'C'; }},
};

// Damages the part's temporary of slot 1; false when there is none.
bool damageTemporary(const fs::path& folder, const TemporaryDamage& d) {
    const std::string prefix = std::string("SVDATA1") + static_cast<char>('A' + d.part) + ".QVL.";
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0 || entry.path().extension() != ".tmp") continue;
        std::vector<std::uint8_t> bytes = interruptedFileBytes(entry.path());
        d.damage(bytes);
        writeInterruptedFile(entry.path(), bytes);
        return true;
    }
    return false;
}

// A save killed after its commit and before any part took its place, whose temporary was then
// damaged on the disk, cannot be finished; but every part is still the older save's, whole as
// the mark names it. The slot lists and reads as the older save, the damaged temporary never
// takes a part's place and the temporaries go; a new save over it is whole.
TEST_F(SaveInterruptedTest, ACommittedSaveWithADamagedTemporaryGivesWayToTheWholeOlderSave) {
    const SaveImage older = imageFilledWith(0x10);
    const SaveImage newer = imageFilledWith(0x20);
    const int committed = stepIndex(SaveStep::FolderSynced, 0);  // every part still the older save's
    for (const TemporaryDamage& d : kTemporaryDamages) {
        SCOPED_TRACE(d.what);
        fs::remove_all(saveFolder());
        ASSERT_TRUE(writeSaveImage(0, older));
        ASSERT_TRUE(writeAndDieAt(committed, newer));
        ASSERT_TRUE(damageTemporary(saveFolder(), d));

        EXPECT_EQ(settleSlot(0), SlotSettling::Settled);
        expectSlotReads(Outcome::Older, older, newer);
        EXPECT_EQ(strayFiles(), std::vector<std::string>{});

        const SaveImage third = imageFilledWith(0x30);
        ASSERT_TRUE(writeSaveImage(0, third));
        expectSlotReads(Outcome::Newer, older, third);
        EXPECT_EQ(strayFiles(), std::vector<std::string>{});
    }
}

// Once a part of the save has taken its place, a temporary of it damaged on the disk leaves
// neither save whole: the slot lists as damaged, a read refuses it and every file stays as it
// was; a new save over it is whole.
TEST_F(SaveInterruptedTest, ACommittedTemporaryDamagedOnTheDiskIsReportedAndKept) {
    const SaveImage older = imageFilledWith(0x10);
    const SaveImage newer = imageFilledWith(0x20);
    const int committed = stepIndex(SaveStep::PartReplaced, 0);  // part A new, B and C pending
    for (const TemporaryDamage& d : kTemporaryDamages) {
        if (d.part == 0) continue;  // part A has taken its place
        SCOPED_TRACE(d.what);
        fs::remove_all(saveFolder());
        ASSERT_TRUE(writeSaveImage(0, older));
        ASSERT_TRUE(writeAndStopAt(committed, newer));
        ASSERT_TRUE(damageTemporary(saveFolder(), d));
        std::map<std::string, std::vector<std::uint8_t>> before;
        for (const auto& entry : fs::directory_iterator(saveFolder())) {
            before[entry.path().filename().string()] = interruptedFileBytes(entry.path());
        }

        EXPECT_EQ(settleSlot(0), SlotSettling::Damaged);
        EXPECT_EQ(slotExists(0), 1) << "listed, as a damaged save";
        SaveImage image;
        std::uint8_t head[kSaveHeadBytes];
        EXPECT_EQ(inspectSlot(0, head), SlotContent::Damaged);
        EXPECT_FALSE(readSaveImage(0, image));
        std::map<std::string, std::vector<std::uint8_t>> after;
        for (const auto& entry : fs::directory_iterator(saveFolder())) {
            after[entry.path().filename().string()] = interruptedFileBytes(entry.path());
        }
        EXPECT_TRUE(after == before) << "every file kept as it was";

        const SaveImage third = imageFilledWith(0x30);
        ASSERT_TRUE(writeSaveImage(0, third));
        expectSlotReads(Outcome::Newer, older, third);
        EXPECT_EQ(strayFiles(), std::vector<std::string>{});
    }
}

// A power loss during the sync that commits a save may keep the mark's move and lose a
// temporary's name. No part is replaced before that sync returns, so the save rolls back to the
// parts as they are, and the mark is moved to name them: a next save stopped the same way
// rolls back too, and one that completes is whole.
TEST_F(SaveInterruptedTest, ASaveWhoseCommittingSyncWasCutShortRollsBack) {
    const int marked = stepIndex(SaveStep::MarkMoved, 0);
    const SaveImage older = imageFilledWith(0x10);
    for (bool first : {true, false}) {
        SCOPED_TRACE(first ? "the slot's first save" : "over a save");
        fs::remove_all(saveFolder());
        if (!first) {
            ASSERT_TRUE(writeSaveImage(0, older));
        }
        for (std::uint8_t fill : {0x20, 0x30}) {
            SCOPED_TRACE("stopped save " + std::to_string(fill));
            ASSERT_TRUE(writeAndStopAt(marked, imageFilledWith(fill)));
            for (const auto& entry : fs::directory_iterator(saveFolder())) {
                const std::string name = entry.path().filename().string();
                if (name.rfind("SVDATA1B.QVL.", 0) == 0 && entry.path().extension() == ".tmp") fs::remove(entry.path());
            }
            EXPECT_EQ(settleSlot(0), SlotSettling::Settled);
            if (first) {
                EXPECT_EQ(slotExists(0), 0) << "the slot is empty again";
            } else {
                expectSlotReads(Outcome::Older, older, imageFilledWith(fill));
            }
            EXPECT_EQ(strayFiles(), std::vector<std::string>{});
        }
        ASSERT_TRUE(writeSaveImage(0, imageFilledWith(0x40)));
        expectSlotReads(Outcome::Newer, older, imageFilledWith(0x40));
    }
}

// Only a mark whose name checks commits its temporaries: one whose checksums or check were
// changed, another slot's, or a name of no mark at all commits nothing, and the older save stays.
TEST_F(SaveInterruptedTest, AMarkWhoseNameDoesNotCheckCommitsNothing) {
    const SaveImage older = imageFilledWith(0x10);
    const SaveImage newer = imageFilledWith(0x20);
    const int committed = stepIndex(SaveStep::FolderSynced, 0);  // durable, no part replaced yet
    const struct {
        const char* what;
        std::function<void(std::string&)> spoil;
    } cases[] = {
        {"a digit of a checksum changed", [](std::string& n) { n[20] = n[20] == '0' ? '1' : '0'; }},
        {"a digit of its check changed", [](std::string& n) { n[n.size() - 6] = n[n.size() - 6] == '0' ? '1' : '0'; }},
        {"the other set", [](std::string& n) { n[12] = n[12] == '0' ? '1' : '0'; }},
        {"lower-case digits",
         [](std::string& n) {
             for (std::size_t i = 12; i < n.size(); ++i) n[i] = static_cast<char>(std::tolower(n[i]));
         }},
        {"slot 2's", [](std::string& n) { n[6] = '2'; }},
        {"a checksum cut short", [](std::string& n) { n.erase(20, 1); }},
        {"no checksums", [](std::string& n) { n = "SVDATA1.QVL.sums"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(saveFolder());
        ASSERT_TRUE(writeSaveImage(0, older));
        ASSERT_TRUE(writeAndStopAt(committed, newer));
        const fs::path mark = markPath();
        ASSERT_FALSE(mark.empty());
        std::string name = mark.filename().string();
        c.spoil(name);
        fs::rename(mark, saveFolder() / name);
        expectSlotReads(Outcome::Older, older, newer);
        for (const auto& entry : fs::directory_iterator(saveFolder())) {
            EXPECT_NE(entry.path().extension(), ".tmp") << entry.path() << ": an uncommitted temporary left";
        }
        EXPECT_TRUE(fs::exists(saveFolder() / name)) << "a file the settling does not know is kept";
    }
}

// When the renames of a committed save cannot be finished, the slot is not read at all rather
// than read half old and half new. A folder in a part's place is no fault of the saves' folder,
// which can be written: the slot lists as damaged, with every file kept, and a save over it
// fails before its commit.
TEST_F(SaveInterruptedTest, ACommittedSaveThatCannotBeFinishedIsNotRead) {
    ASSERT_TRUE(writeSaveImage(0, imageFilledWith(0x10)));
    ASSERT_TRUE(writeAndDieAt(stepIndex(SaveStep::PartReplaced, 0), imageFilledWith(0x20)));  // B and C pending
    // A folder in part B's place makes its rename fail.
    fs::remove(saveFolder() / "SVDATA1B.QVL");
    fs::create_directory(saveFolder() / "SVDATA1B.QVL");
    EXPECT_EQ(slotExists(0), 1) << "listed, as a damaged save";
    std::uint8_t head[kSaveHeadBytes];
    EXPECT_EQ(inspectSlot(0, head), SlotContent::Damaged);
    SaveImage read;
    EXPECT_FALSE(readSaveImage(0, read));
    EXPECT_EQ(writeSave(0, imageFilledWith(0x30)), SaveWrite::Kept);
    EXPECT_TRUE(fs::exists(saveFolder() / "SVDATA1B.QVL.1.tmp")) << "kept for a later try";

    fs::remove(saveFolder() / "SVDATA1B.QVL");
    ASSERT_TRUE(readSaveImage(0, read));
    EXPECT_TRUE(read.parts == imageFilledWith(0x20).parts);
}

// --- Power loss --------------------------------------------------------------------------

// What a power loss may leave of a folder, after what was done in it since its files were all
// durable. A file's bytes are durable once it is flushed; until then a power loss leaves the
// bytes of its last flush (none for a new file), all of the new ones, or the new ones cut at
// half over the old. Each name made, moved or removed since the folder's last sync may be
// lost on its own, whatever their order; a rename is one step. The model learns what was done
// from the folder itself at each step of the writer (which names point at which files, and
// which files' bytes changed); the step says what was flushed or synced.
class PowerLossModel {
public:
    using Files = std::map<std::string, std::size_t>;  // name -> bytes, by their number here
    using FileId = std::size_t;                        // a file, numbered as the model met it

    PowerLossModel(fs::path folder, fs::path store) : folder_(std::move(folder)), store_(std::move(store)) {
        look();
        durableNames_ = names_;
        durable_ = current_;
    }

    // Takes what the step did.
    void observe(SaveStep step) {
        const std::map<std::string, FileId> before = names_;
        const FileId written = look();
        for (const auto& [name, file] : names_) {
            const auto was = before.find(name);
            if (was != before.end() && was->second == file) continue;
            std::string from;
            for (const auto& [oldName, oldFile] : before) {
                if (oldFile == file && names_.count(oldName) == 0) from = oldName;
            }
            pending_.push_back({from, name, file});
        }
        for (const auto& [name, file] : before) {
            bool gone = names_.count(name) == 0;
            for (const auto& [newName, newFile] : names_) gone = gone && newFile != file;
            if (gone) pending_.push_back({name, "", file});
        }
        if (written != 0) lastWritten_ = written;
        if (step == SaveStep::FolderSynced) {
            durableNames_ = names_;
            pending_.clear();
        }
        if (step == SaveStep::TemporaryFlushed && lastWritten_ != 0) durable_[lastWritten_] = current_[lastWritten_];
    }

    // Every folder a power loss now may leave.
    std::vector<Files> losses() {
        std::set<Files> found;
        for (std::size_t kept = 0; kept < (std::size_t{1} << pending_.size()); ++kept) {
            std::map<std::string, FileId> names = durableNames_;
            for (std::size_t i = 0; i < pending_.size(); ++i) {
                if ((kept >> i & 1) == 0) continue;
                const NameChange& change = pending_[i];
                const auto from = names.find(change.from);
                if (from != names.end() && from->second == change.file) names.erase(from);
                if (!change.to.empty()) names[change.to] = change.file;
            }
            // The files whose bytes are not all durable, each in its three ways.
            std::vector<FileId> unsure;
            for (const auto& [name, file] : names) {
                if (durableBytes(file) != current_[file]) unsure.push_back(file);
            }
            std::size_t ways = 1;
            for (std::size_t i = 0; i < unsure.size(); ++i) ways *= 3;
            for (std::size_t way = 0; way < ways; ++way) {
                std::map<FileId, std::size_t> bytes;
                std::size_t w = way;
                for (FileId file : unsure) {
                    const std::size_t kind = w % 3;
                    w /= 3;
                    bytes[file] = kind == 0 ? durableBytes(file) : kind == 1 ? current_[file] : cut(file);
                }
                Files files;
                for (const auto& [name, file] : names) {
                    files[name] = bytes.count(file) != 0 ? bytes[file] : current_[file];
                }
                found.insert(files);
            }
        }
        return {found.begin(), found.end()};
    }

    // The number of bytes as the model keeps them, and of the kept bytes a file links to.
    std::size_t bytesNumber(const std::vector<std::uint8_t>& bytes) { return keep(bytes); }
    std::size_t bytesNumberOfFile(ino_t inode) const {
        for (std::size_t i = 0; i < kept_.size(); ++i) {
            if (kept_[i].inode == inode) return i;
        }
        return kept_.size();
    }

    // Makes the folder hold exactly files (links to the kept bytes).
    void lay(const Files& files, const fs::path& folder) const {
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (const auto& [name, bytes] : files) fs::create_hard_link(kept_[bytes].file, folder / name);
    }

private:
    struct NameChange {
        std::string from;  // empty: made
        std::string to;    // empty: removed
        FileId file;
    };
    struct KeptBytes {
        std::vector<std::uint8_t> bytes;
        fs::path file;
        ino_t inode;
    };

    std::size_t keep(std::vector<std::uint8_t> bytes) {
        const std::size_t hash =
            std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        for (auto [at, end] = keptByHash_.equal_range(hash); at != end; ++at) {
            if (kept_[at->second].bytes == bytes) return at->second;
        }
        const fs::path file = store_ / std::to_string(kept_.size());
        writeInterruptedFile(file, bytes);
        struct stat info {};
        ::stat(file.c_str(), &info);
        kept_.push_back({std::move(bytes), file, info.st_ino});
        keptByHash_.emplace(hash, kept_.size() - 1);
        return kept_.size() - 1;
    }
    std::size_t durableBytes(FileId file) {
        const auto found = durable_.find(file);
        return found != durable_.end() ? found->second : keep({});
    }
    std::size_t cut(FileId file) {
        std::vector<std::uint8_t> bytes = kept_[current_[file]].bytes;
        const std::vector<std::uint8_t>& old = kept_[durableBytes(file)].bytes;
        const std::size_t half = bytes.size() / 2;
        bytes.resize(std::max(half, old.size()));
        for (std::size_t i = half; i < bytes.size(); ++i) bytes[i] = i < old.size() ? old[i] : 0;
        return keep(std::move(bytes));
    }
    // Lists the folder; returns the file whose bytes changed (0 for none). A file not listed
    // before is a new one, even when the system gives it the number of one removed.
    FileId look() {
        std::map<ino_t, FileId> listed;
        for (const auto& [name, file] : names_) listed[inodeOf_[file]] = file;
        names_.clear();
        FileId written = 0;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            struct stat info;
            if (::stat(entry.path().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
            const std::size_t bytes = keep(interruptedFileBytes(entry.path()));
            FileId file = 0;
            if (const auto found = listed.find(info.st_ino); found != listed.end()) {
                file = found->second;
                if (current_[file] != bytes) written = file;
            } else {
                file = ++lastFile_;
                inodeOf_[file] = info.st_ino;
                if (!kept_[bytes].bytes.empty()) written = file;
            }
            names_[entry.path().filename().string()] = file;
            current_[file] = bytes;
        }
        return written;
    }

    fs::path folder_;
    fs::path store_;
    std::vector<KeptBytes> kept_;
    std::multimap<std::size_t, std::size_t> keptByHash_;
    std::map<std::string, FileId> names_;
    std::map<std::string, FileId> durableNames_;
    std::vector<NameChange> pending_;
    std::map<FileId, std::size_t> current_;
    std::map<FileId, std::size_t> durable_;
    std::map<FileId, ino_t> inodeOf_;
    FileId lastFile_ = 0;
    FileId lastWritten_ = 0;
};

// What the model found at one step of one save.
struct PowerLossCase {
    int save;
    int step;
    std::vector<PowerLossModel::Files> losses;
};
PowerLossModel* gPowerLossModel = nullptr;
std::vector<PowerLossCase>* gPowerLossCases = nullptr;
int gPowerLossSave = 0;
int gPowerLossStep = 0;

void observePowerLossStep(SaveStep step, std::uint32_t) {
    gPowerLossModel->observe(step);
    gPowerLossCases->push_back({gPowerLossSave, gPowerLossStep++, gPowerLossModel->losses()});
}

// Three saves one after another, the first into an empty slot, each followed by the model of
// the folder: a power loss at any step of any of them leaves a slot that reads as wholly the save
// before (none before the first) or wholly the one being written, and no temporary once read.
// The model carries what each save left to the next one's sync of the folder: the renames of
// the save before may still be lost while the next writes its temporaries.
TEST_F(SaveInterruptedTest, APowerLossAtAnyStepLeavesWhollyTheOlderOrWhollyTheNewerSave) {
    const SaveImage saves[] = {imageFilledWith(0x10), imageFilledWith(0x20), imageFilledWith(0x30)};
    fs::create_directories(saveFolder());
    qvtest::TempFolder store("power-loss");
    PowerLossModel model(saveFolder(), store.path());
    std::vector<PowerLossCase> cases;
    gPowerLossModel = &model;
    gPowerLossCases = &cases;
    setSaveStepHook(observePowerLossStep);
    for (gPowerLossSave = 0; gPowerLossSave < 3; ++gPowerLossSave) {
        gPowerLossStep = 0;
        ASSERT_TRUE(writeSaveImage(0, saves[gPowerLossSave]));
    }
    setSaveStepHook(nullptr);

    const std::string savedUserData = plat::userDataFolder();
    const qvtest::TempFolder lost("power-lost");
    plat::setUserDataFolder(lost.path().string());
    const fs::path folder = lost / "SAVEDATA";
    // Each part's bytes by their number in the model; a part's file after settling is one of its
    // links, so its bytes are known by the file's number alone.
    std::vector<std::array<std::size_t, kSavePartCount>> saved;
    for (const SaveImage& image : saves) {
        saved.push_back(
            {model.bytesNumber(image.parts[0]), model.bytesNumber(image.parts[1]), model.bytesNumber(image.parts[2])});
    }
    const char* kPartNames[] = {"SVDATA1A.QVL", "SVDATA1B.QVL", "SVDATA1C.QVL"};
    std::set<std::tuple<int, Outcome, PowerLossModel::Files>> tried;
    std::vector<std::string> wrong;
    for (const PowerLossCase& c : cases) {
        ASSERT_LT(c.step, kInterruptedStepCount);
        const Outcome outcome = kInterruptedSteps[c.step].afterPowerLoss;
        for (const PowerLossModel::Files& files : c.losses) {
            if (!tried.insert({c.save, outcome, files}).second) continue;
            model.lay(files, folder);
            const bool settled = settleSlot(0) == SlotSettling::Settled;
            std::vector<std::size_t> parts;
            for (const char* name : kPartNames) {
                struct stat info;
                if (::stat((folder / name).c_str(), &info) == 0) parts.push_back(model.bytesNumberOfFile(info.st_ino));
            }
            const auto isSave = [&](int save) {
                return save < 0 ? parts.empty()
                                : parts == std::vector<std::size_t>(saved[save].begin(), saved[save].end());
            };
            bool leftTemporaries = false;
            for (const auto& entry : fs::directory_iterator(folder)) {
                leftTemporaries = leftTemporaries || entry.path().extension() == ".tmp";
            }
            const bool older = isSave(c.save - 1);
            const bool newer = isSave(c.save);
            const bool right = settled && !leftTemporaries &&
                               (outcome == Outcome::Older   ? older
                                : outcome == Outcome::Newer ? newer
                                                            : older || newer);
            if (!right) {
                std::string names;
                for (const auto& [name, bytes] : files) names += " " + name + "#" + std::to_string(bytes);
                wrong.push_back("save " + std::to_string(c.save + 1) + ", step " + std::to_string(c.step) + ":" +
                                names +
                                (!settled          ? " (not settled)"
                                 : leftTemporaries ? " (temporaries left)"
                                 : older           ? " (older)"
                                 : newer           ? " (newer)"
                                                   : " (neither)"));
            }
        }
    }
    plat::setUserDataFolder(savedUserData);
    EXPECT_EQ(cases.size(), 3u * kInterruptedStepCount);
    EXPECT_GT(tried.size(), cases.size() * 4) << "the model left more than one way at most steps";
    EXPECT_EQ(wrong, std::vector<std::string>{});
}

}  // namespace
}  // namespace qv
