// Replacing a file in one step and removing one: what a save relies on to put its parts in
// place only once they are whole on the disk.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/Files.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Binary mode brings the bytes back unchanged. A file that cannot be opened gives an empty string,
// just as an empty file does.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class FileReplaceTest : public testing::Test {
protected:
    // Goes through plat::File and checks each step in turn: create, write, flush, then a checked
    // close. The checks are non-fatal, so the path comes back even after a failed step.
    fs::path write(const char* name, const std::string& text) {
        plat::File file;
        EXPECT_TRUE(file.create((root_ / name).string()));
        EXPECT_EQ(file.write(text.data(), static_cast<std::uint32_t>(text.size())), text.size());
        EXPECT_TRUE(file.flush());
        EXPECT_TRUE(file.closeChecked());
        EXPECT_FALSE(file.isOpen());
        return root_ / name;
    }

    // GoogleTest builds a new fixture for each test, so the tests can reuse names such as PART.QVL
    // without meeting each other's files.
    qvtest::TempFolder root_{"replace"};
};

TEST_F(FileReplaceTest, TheNewFileTakesTheOldOnesPlaceWhole) {
    const fs::path old = write("PART.QVL", "old contents");
    const fs::path fresh = write("PART.QVL.tmp", "new");
    // The source comes first and the target second. The source name must be gone afterwards: the
    // file is moved, not copied.
    EXPECT_TRUE(plat::replaceFile(fresh.string(), old.string()));
    EXPECT_EQ(readText(old), "new");
    EXPECT_FALSE(fs::exists(fresh));

    const fs::path another = write("OTHER.tmp", "made anew");
    EXPECT_TRUE(plat::replaceFile(another.string(), (root_ / "NEW.QVL").string())) << "no file to replace";
    EXPECT_EQ(readText(root_ / "NEW.QVL"), "made anew");
}

TEST_F(FileReplaceTest, AMissingSourceReplacesNothing) {
    const fs::path old = write("PART.QVL", "kept");
    EXPECT_FALSE(plat::replaceFile((root_ / "absent.tmp").string(), old.string()));
    EXPECT_FALSE(plat::replaceFile("", old.string()));
    EXPECT_EQ(readText(old), "kept");
}

TEST_F(FileReplaceTest, RemovingTakesFilesAndLinksButNeverFolders) {
    const fs::path file = write("a.tmp", "x");
    EXPECT_TRUE(plat::removeFile(file.string()));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(plat::removeFile(file.string())) << "nothing left to remove";

    const fs::path target = write("target", "y");
    // The link points at a file that exists, so removing through the link would show as a missing
    // target.
    fs::create_symlink(target, root_ / "link.tmp");
    EXPECT_TRUE(plat::removeFile((root_ / "link.tmp").string()));
    EXPECT_TRUE(fs::exists(target)) << "the link went, not what it pointed at";

    fs::create_directory(root_ / "folder.tmp");
    EXPECT_FALSE(plat::removeFile((root_ / "folder.tmp").string()));
    EXPECT_TRUE(fs::is_directory(root_ / "folder.tmp"));
}

// A record rewritten in place is opened without being cut: a file that is there keeps its bytes
// until they are written over, one that is not is made empty, and a folder is no file.
TEST_F(FileReplaceTest, OpeningForUpdateMakesAMissingFileAndKeepsAnExistingOne) {
    write("RECORD", "old contents");
    fs::create_directory(root_ / "FOLDER");
    const struct {
        const char* what;
        const char* name;
        bool opens;
        // Also gives the tail expected to survive the three-byte write.
        const char* before;  // the bytes found
    } cases[] = {
        {"missing", "NEW", true, ""},
        {"there", "RECORD", true, "old contents"},
        {"a folder", "FOLDER", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        plat::File file;
        ASSERT_EQ(file.openOrCreate((root_ / c.name).string()), c.opens);
        if (!c.opens) continue;
        // Read through a separate stream while the file is still open and before anything is
        // written, so a cut made by the opening itself would show here.
        EXPECT_EQ(readText(root_ / c.name), c.before);
        EXPECT_EQ(file.write("new", 3), 3u);
        EXPECT_TRUE(file.flushData());
        EXPECT_TRUE(file.closeChecked());
        // The write starts at the first byte and leaves the rest: "old contents" becomes "new
        // contents", still 12 bytes. The length test keeps the pointer inside a shorter string, so
        // an empty start gives just "new".
        EXPECT_EQ(readText(root_ / c.name), std::string("new") + (std::strlen(c.before) > 3 ? c.before + 3 : ""));
    }
}

TEST_F(FileReplaceTest, FlushingAndClosingAClosedFileFail) {
    // Never opened, so each call must report failure rather than count as having nothing to do.
    plat::File file;
    EXPECT_FALSE(file.flush());
    EXPECT_FALSE(file.flushData());
    EXPECT_FALSE(file.closeChecked());
}

}  // namespace
