#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// A program folder and a user data folder in a fresh temporary folder; the real settings
// are put back afterwards.
class FilesTest : public testing::Test {
protected:
    void SetUp() override {
        savedProgram_ = plat::programFolder();
        savedUser_ = plat::userDataFolder();
        fs::create_directories(root_ / "program");
        plat::setProgramFolder((root_ / "program").string());
        plat::setUserDataFolder((root_ / "user" / "quorvel").string());
    }
    void TearDown() override {
        plat::setProgramFolder(savedProgram_);
        plat::setUserDataFolder(savedUser_);
    }
    fs::path program() const { return root_ / "program"; }
    fs::path user() const { return root_ / "user" / "quorvel"; }

    qvtest::TempFolder root_{"files"};
    std::string savedProgram_;
    std::string savedUser_;
};

TEST(FilesDefaults, ProgramFolderIsTheExecutablesFolder) {
    // The test programs are built into the program folder.
    EXPECT_EQ(fs::canonical(plat::programFolder()), fs::canonical(QV_PROGRAM_DIR));
}

TEST_F(FilesTest, NamesAreMatchedIgnoringCaseComponentByComponent) {
    fs::create_directories(program() / "Wav" / "main");
    writeFile(program() / "Wav" / "main" / "se01.wav", "x");
    writeFile(program() / "horse.qvl", "x");

    EXPECT_EQ(plat::resolveGamePath("HORSE.QVL", false), (program() / "horse.qvl").string());
    EXPECT_EQ(plat::resolveGamePath("WAV\\MAIN\\SE01.WAV", false),
              (program() / "Wav" / "main" / "se01.wav").string());
    EXPECT_EQ(plat::resolveGamePath("wav/Main/SE01.wav", false),
              (program() / "Wav" / "main" / "se01.wav").string());
    // A missing file keeps the game's spelling; opening it then fails.
    EXPECT_EQ(plat::resolveGamePath("WAV\\MAIN\\SE99.WAV", false),
              (program() / "Wav" / "main" / "SE99.WAV").string());
    plat::File file;
    EXPECT_FALSE(file.open(plat::resolveGamePath("WAV\\MAIN\\SE99.WAV", false),
                           plat::FileAccess::Read));
}

TEST_F(FilesTest, ExactSpellingWinsOverOtherCases) {
    writeFile(program() / "Data.QVL", "upper");
    writeFile(program() / "data.qvl", "lower");
    EXPECT_EQ(plat::resolveGamePath("data.qvl", false), (program() / "data.qvl").string());
    EXPECT_EQ(plat::resolveGamePath("Data.QVL", false), (program() / "Data.QVL").string());
    // Without an exact match the choice is fixed, not left to the folder listing order.
    EXPECT_EQ(plat::resolveGamePath("DATA.QVL", false), (program() / "Data.QVL").string());
}

TEST_F(FilesTest, SaveNamesGoToTheUserDataFolderMadeOnCreate) {
    EXPECT_FALSE(fs::exists(user()));
    std::string path = plat::resolveGamePath("SAVEDATA\\SVDATA1A.QVL", true);
    EXPECT_EQ(path, (user() / "SAVEDATA" / "SVDATA1A.QVL").string());
    EXPECT_TRUE(fs::is_directory(user() / "SAVEDATA"));

    plat::File file;
    ASSERT_TRUE(file.create(path));
    file.close();
    // Reading back finds the same file under any spelling; nothing under the program folder.
    EXPECT_EQ(plat::resolveGamePath("savedata\\svdata1a.qvl", false), path);
    EXPECT_FALSE(fs::exists(program() / "SAVEDATA"));
}

TEST_F(FilesTest, MissingFoldersAreMadeOnlyForCreate) {
    std::string read = plat::resolveGamePath("VERSUS\\A.QVL", false);
    EXPECT_FALSE(fs::exists(program() / "VERSUS"));
    std::string made = plat::resolveGamePath("VERSUS\\A.QVL", true);
    EXPECT_EQ(read, made);
    EXPECT_TRUE(fs::is_directory(program() / "VERSUS"));
}

TEST_F(FilesTest, NamesThatCouldLeaveTheirFolderAreRefused) {
    fs::create_directories(program() / "WAV");
    writeFile(root_ / "secret", "x");
    const char* refused[] = {
        "",
        "/etc/passwd",
        "\\etc\\passwd",
        "..\\secret",
        "../secret",
        "WAV\\..\\..\\secret",
        "SAVEDATA\\..\\..\\secret",
        "SAVEDATA\\..",
        "WAV\\\\A.WAV",
        "WAV\\",
        "WAV/./A.WAV",
        ".",
    };
    for (const char* name : refused) {
        EXPECT_EQ(plat::resolveGamePath(name, false), "") << name;
        EXPECT_EQ(plat::resolveGamePath(name, true), "") << name;
    }
    EXPECT_EQ(plat::resolveGamePath(std::string("A.QVL\0/x", 8), false), "");
    // Nothing was made by the refused creates.
    EXPECT_FALSE(fs::exists(user()));
}

// A file opened by the game's name is the one resolveGamePath names, whether the name is spelled
// as on the disk or not, and what resolveGamePath refuses or cannot open is not opened.
TEST_F(FilesTest, AGameFileOpenedByItsNameIsTheOneItsPathNames) {
    fs::create_directories(program() / "Wav" / "main");
    fs::create_directories(program() / "FOLDER.QVL");
    fs::create_directories(user() / "SAVEDATA");
    writeFile(program() / "Wav" / "main" / "se01.wav", "wave");
    writeFile(program() / "HORSE.QVL", "horse");
    writeFile(program() / "Data.QVL", "upper");
    writeFile(program() / "data.qvl", "lower");
    writeFile(user() / "SAVEDATA" / "SVDATA1A.QVL", "save");
    writeFile(root_ / "secret", "secret");
    const char* names[] = {
        "HORSE.QVL",
        "horse.qvl",
        "WAV\\MAIN\\SE01.WAV",
        "Wav/main/se01.wav",
        "data.qvl",
        "Data.QVL",
        "DATA.QVL",
        "SAVEDATA\\SVDATA1A.QVL",
        "savedata\\svdata1a.qvl",
        "MISSING.QVL",
        "FOLDER.QVL",
        "..\\secret",
        "",
    };
    const auto contents = [](plat::File& file) {
        char bytes[16] = {};
        return std::string(bytes, file.read(bytes, sizeof bytes));
    };
    for (const char* name : names) {
        SCOPED_TRACE(name);
        plat::File byName, byPath;
        const bool opened = byName.openGameFile(name, plat::FileAccess::Read);
        ASSERT_EQ(opened, byPath.open(plat::resolveGamePath(name, false), plat::FileAccess::Read));
        if (opened) {
            EXPECT_EQ(contents(byName), contents(byPath));
            EXPECT_EQ(byName.sizeWhenOpened(), byPath.sizeWhenOpened());
        }
    }
}

TEST_F(FilesTest, CreateTruncatesAnExistingFile) {
    fs::path path = program() / "save.bin";
    writeFile(path, std::string(100, 'x'));
    plat::File file;
    ASSERT_TRUE(file.create(path.string()));
    EXPECT_EQ(file.size(), 0);
    EXPECT_EQ(file.write("abc", 3), 3u);
    EXPECT_EQ(file.seek(0, 0), 0);
    char back[8] = {};
    EXPECT_EQ(file.read(back, sizeof back), 3u);
    EXPECT_STREQ(back, "abc");
    // Create and open both refuse an owner that is already open.
    EXPECT_FALSE(file.create(path.string()));
    EXPECT_FALSE(file.open(path.string(), plat::FileAccess::Read));
    file.close();
    EXPECT_EQ(fs::file_size(path), 3u);
}

TEST_F(FilesTest, AccessModesAndSeekOrigins) {
    fs::path path = program() / "ten.bin";
    writeFile(path, "0123456789");

    plat::File reader;
    ASSERT_TRUE(reader.open(path.string(), plat::FileAccess::Read));
    EXPECT_EQ(reader.write("x", 1), 0u);
    EXPECT_EQ(reader.seek(4, 0), 4);
    EXPECT_EQ(reader.seek(2, 1), 6);
    EXPECT_EQ(reader.seek(-3, 2), 7);
    EXPECT_EQ(reader.seek(-1, 0), -1);
    // Any other origin counts from the start.
    EXPECT_EQ(reader.seek(5, 7), 5);
    char c = 0;
    EXPECT_EQ(reader.read(&c, 1), 1u);
    EXPECT_EQ(c, '5');
    EXPECT_EQ(reader.size(), 10);
    // A read at the end gives what is left.
    reader.seek(8, 0);
    char rest[4] = {};
    EXPECT_EQ(reader.read(rest, 4), 2u);

    plat::File writer;
    ASSERT_TRUE(writer.open(path.string(), plat::FileAccess::Write));
    EXPECT_EQ(writer.read(&c, 1), 0u);
    EXPECT_EQ(writer.write("AB", 2), 2u);

    plat::File none;
    ASSERT_TRUE(none.open(path.string(), plat::FileAccess::None));
    EXPECT_EQ(none.read(&c, 1), 0u);
    EXPECT_EQ(none.write("x", 1), 0u);

    plat::File folder;
    EXPECT_FALSE(folder.open(program().string(), plat::FileAccess::Read));

    plat::File closed;
    EXPECT_EQ(closed.read(&c, 1), 0u);
    EXPECT_EQ(closed.seek(0, 0), -1);
}

TEST_F(FilesTest, AReadAtAnOffsetLeavesThePositionWhereItWas) {
    const fs::path path = program() / "ten.bin";
    writeFile(path, "0123456789");
    plat::File reader;
    ASSERT_TRUE(reader.open(path.string(), plat::FileAccess::Read));
    ASSERT_EQ(reader.seek(2, 0), 2);
    struct Case {
        std::int64_t offset;
        std::uint32_t n;
        const char* read;
        const char* what;
    } const cases[] = {
        {0, 3, "012", "from the start"},
        {7, 3, "789", "up to the end"},
        {8, 4, "89", "past the end: what is there"},
        {10, 2, "", "at the end: nothing"},
        {-1, 2, "", "before the start: nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        char bytes[8] = {};
        EXPECT_EQ(reader.readAt(c.offset, bytes, c.n), std::strlen(c.read));
        EXPECT_STREQ(bytes, c.read);
        char next = 0;
        ASSERT_EQ(reader.read(&next, 1), 1u);
        EXPECT_EQ(next, '2') << "the position stays";
        reader.seek(2, 0);
    }
    plat::File closed;
    char byte = 0;
    EXPECT_EQ(closed.readAt(0, &byte, 1), 0u);
}

TEST_F(FilesTest, WholeReadsCrossPipeChunks) {
    // A pipe hands data over in pieces; read must keep going until n bytes or the end.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::string pipePath = "/proc/self/fd/" + std::to_string(fds[0]);
    plat::File file;
    ASSERT_TRUE(file.open(pipePath, plat::FileAccess::Read));
    close(fds[0]);
    const std::string payload(3000, 'q');
    ASSERT_EQ(write(fds[1], payload.data(), 1000), 1000);
    pid_t child = fork();
    if (child == 0) {
        usleep(20000);
        ssize_t put = write(fds[1], payload.data(), 2000);
        _exit(put == 2000 ? 0 : 1);
    }
    close(fds[1]);
    std::string back(3000, '\0');
    EXPECT_EQ(file.read(back.data(), 3000), 3000u);
    EXPECT_EQ(back, payload);
    int status = 0;
    waitpid(child, &status, 0);
}

// A scattered read fills its pieces one after another from the file's bytes: a few pieces, more
// pieces than one call of the system takes on the stack, and a file that ends inside a piece
// (its count short, the pieces past the end untouched).
TEST_F(FilesTest, ScatteredReadsFillEachPieceInTurn) {
    struct ScatterCase {
        const char* what;
        std::size_t pieces;
        std::uint32_t pieceSize;
        std::size_t fileSize;
    };
    static constexpr ScatterCase kScatterCases[] = {
        {"three pieces, the file whole", 3, 1000, 3000},
        {"a hundred pieces", 100, 7, 700},
        {"the file ends inside the second piece", 3, 1000, 1500},
    };
    for (const ScatterCase& c : kScatterCases) {
        SCOPED_TRACE(c.what);
        std::string payload(c.fileSize, '\0');
        for (std::size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<char>('a' + i % 23);
        const fs::path path = program() / "SCATTER.BIN";
        writeFile(path, payload);
        std::vector<std::string> buffers(c.pieces, std::string(c.pieceSize, '#'));
        std::vector<plat::FilePiece> pieces;
        for (std::string& b : buffers) pieces.push_back({b.data(), c.pieceSize});
        plat::File file;
        ASSERT_TRUE(file.open(path.string(), plat::FileAccess::Read));
        const std::size_t asked = c.pieces * c.pieceSize;
        EXPECT_EQ(file.readPieces(pieces.data(), pieces.size()), std::min(asked, c.fileSize));
        std::string joined;
        for (const std::string& b : buffers) joined += b;
        EXPECT_EQ(joined.substr(0, c.fileSize), payload.substr(0, asked));
        if (asked > c.fileSize) {
            EXPECT_EQ(joined.substr(c.fileSize), std::string(asked - c.fileSize, '#'));
        }
    }
}

// A pipe hands its bytes over in chunks: the scattered read goes on inside the piece the first
// chunk ended in, for the rest of that piece only (the bytes after the last piece stay unread).
TEST_F(FilesTest, ScatteredReadsGoOnInsideAPieceAcrossPipeChunks) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    plat::File file;
    ASSERT_TRUE(file.open("/proc/self/fd/" + std::to_string(fds[0]), plat::FileAccess::Read));
    close(fds[0]);
    std::string payload(3500, '\0');
    for (std::size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<char>('A' + i % 19);
    ASSERT_EQ(write(fds[1], payload.data(), 1500), 1500);
    pid_t child = fork();
    if (child == 0) {
        usleep(20000);
        ssize_t put = write(fds[1], payload.data() + 1500, 2000);
        _exit(put == 2000 ? 0 : 1);
    }
    close(fds[1]);
    // The two pieces side by side in one buffer, with room after them that must stay as it is.
    std::string buffer(3500, '#');
    const plat::FilePiece pieces[] = {{buffer.data(), 1000}, {buffer.data() + 1000, 2000}};
    EXPECT_EQ(file.readPieces(pieces, 2), 3000u);
    EXPECT_EQ(buffer.substr(0, 3000), payload.substr(0, 3000));
    EXPECT_EQ(buffer.substr(3000), std::string(500, '#'));
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// A read given enough stops at the first call that brings them, without waiting for the rest of
// its pieces: here the pipe's first chunk. The second is written only once the read has
// returned (or, should the read wait for it, after five seconds, which the test then sees in
// the buffer), so that a busy machine cannot bring it early.
TEST_F(FilesTest, AScatteredReadStopsOnceItHasEnough) {
    int fds[2];
    int go[2];
    ASSERT_EQ(pipe(fds), 0);
    ASSERT_EQ(pipe(go), 0);
    plat::File file;
    ASSERT_TRUE(file.open("/proc/self/fd/" + std::to_string(fds[0]), plat::FileAccess::Read));
    close(fds[0]);
    const std::string payload(3000, 'q');
    ASSERT_EQ(write(fds[1], payload.data(), 1500), 1500);
    pid_t child = fork();
    if (child == 0) {
        close(go[1]);
        pollfd wait{go[0], POLLIN, 0};
        poll(&wait, 1, 5000);
        ssize_t put = write(fds[1], payload.data() + 1500, 1500);
        _exit(put == 1500 ? 0 : 1);
    }
    close(fds[1]);
    close(go[0]);
    std::string buffer(3000, '#');
    const plat::FilePiece pieces[] = {{buffer.data(), 1000}, {buffer.data() + 1000, 2000}};
    EXPECT_EQ(file.readPieces(pieces, 2, 1500), 1500u);
    EXPECT_EQ(buffer.substr(1500), std::string(1500, '#'));
    close(go[1]);
    int status = 0;
    waitpid(child, &status, 0);
}

// A folder lists every name it holds (the same again when listed twice) and opens its files by
// those names; a missing folder, a file taken for a folder, a missing name and a folder's own
// folder are refused or read nothing.
TEST_F(FilesTest, AFolderListsItsNamesAndOpensItsFilesByName) {
    const fs::path folder = program() / "Listed";
    fs::create_directories(folder / "Inner");
    writeFile(folder / "one.bin", "first");
    writeFile(folder / "TWO.BIN", "second");
    plat::Folder listed;
    ASSERT_TRUE(listed.open(folder.string()));
    const auto names = [&] {
        std::vector<std::string> found;
        EXPECT_TRUE(listed.listNames(
            [](const char* name, void* to) { static_cast<std::vector<std::string>*>(to)->push_back(name); }, &found));
        std::sort(found.begin(), found.end());
        return found;
    };
    const std::vector<std::string> expected = {"Inner", "TWO.BIN", "one.bin"};
    EXPECT_EQ(names(), expected);
    EXPECT_EQ(names(), expected) << "a second listing starts over";

    plat::File file;
    ASSERT_TRUE(file.openToRead(listed, "TWO.BIN"));
    EXPECT_EQ(file.sizeWhenOpened(), -1);
    std::string back(6, '#');
    const plat::FilePiece piece{back.data(), 6};
    EXPECT_EQ(file.readPieces(&piece, 1), 6u);
    EXPECT_EQ(back, "second");
    plat::File missing;
    EXPECT_FALSE(missing.openToRead(listed, "three.bin"));
    plat::File inner;
    if (inner.openToRead(listed, "Inner")) {
        EXPECT_EQ(inner.readPieces(&piece, 1), 0u) << "a folder reads as nothing";
    }

    plat::Folder none;
    EXPECT_FALSE(none.open((folder / "missing").string()));
    EXPECT_FALSE(none.open((folder / "one.bin").string())) << "a file is no folder";
    EXPECT_FALSE(none.listNames([](const char*, void*) {}, nullptr));
}

}  // namespace
