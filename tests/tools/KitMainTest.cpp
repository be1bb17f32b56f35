/*
 * Runs the built qv-kit program through the shell and judges it from outside, by its exit code,
 * its error text and the files it leaves. runKit() does the running, and the fixture gives each
 * test a temporary folder with an empty data folder in it. Wrong arguments must end with 2 and the
 * usage text, faults in the data with 1. For the data faults setCell() spoils one table cell in a
 * copy of the kit's sources and returns the line that the error has to name.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// exitCode is -1 when the program did not end by itself, for instance when a signal killed it, so
// no expected code can match it.
struct KitRun {
    int exitCode;
    std::string errors;
};

// Runs the kit program of this build with the given arguments (already shell-quoted).
KitRun runKit(const fs::path& scratch, const std::string& arguments) {
    // Each run writes over the same file, so the errors read back are those of the latest run.
    const fs::path errors = scratch / "stderr.txt";
    const std::string command = std::string("'") + QV_PROGRAM_DIR + "/qv-kit' " + arguments +
                                " >/dev/null 2>'" + errors.string() + "'";
    int status = std::system(command.c_str());
    std::ifstream in(errors);
    std::stringstream text;
    text << in.rdbuf();
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

class KitMainTest : public testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so a build without the kit reports
        // skipped tests and not failed ones.
        if (!fs::exists(fs::path(QV_PROGRAM_DIR) / "qv-kit")) GTEST_SKIP() << "qv-kit not built";
        fs::create_directories(root_ / "data");
    }
    // Makes a path one shell word even with spaces in it. A path with a single quote inside would
    // end the word early.
    std::string quoted(const fs::path& path) const { return "'" + path.string() + "'"; }

    qvtest::TempFolder root_{"kitmain"};
};

TEST_F(KitMainTest, BadArgumentsFailWithAMessage) {
    struct Case {
        std::string arguments;
        int exitCode;
        const char* message;
    };
    const std::string data = quoted(root_ / "data");
    const std::string out = quoted(root_ / "out");
    // Code 2 stands for a command line the kit cannot accept, code 1 for a good command line whose
    // data folder is not there. File names are matched by case, so font.qvl is unknown although
    // FONT.QVL is known.
    const Case cases[] = {
        {"", 2, "--data is missing"},
        {"--data " + data, 2, "--out is missing"},
        {"--out " + out, 2, "--data is missing"},
        {"--data", 2, "--data needs a folder"},
        {"--data " + data + " --out " + out + " --fast", 2, "unknown argument '--fast'"},
        {"--data " + data + " --data " + data + " --out " + out, 2, "--data given twice"},
        {"--data " + quoted(root_ / "nowhere") + " --out " + out, 1, "does not exist"},
        {"--data " + data + " --out " + out + " --only NOSUCH.QVL", 2, "unknown file 'NOSUCH.QVL'"},
        // Nothing is written of the names it knows either.
        {"--data " + data + " --out " + out + " --only FONT.QVL,NOSUCH.QVL", 2, "unknown file 'NOSUCH.QVL'"},
        {"--data " + data + " --out " + out + " --only FONT.QVL,font.qvl", 2, "unknown file 'font.qvl'"},
    };
    for (const Case& c : cases) {
        KitRun run = runKit(root_.path(), c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments;
        EXPECT_NE(run.errors.find(c.message), std::string::npos)
            << c.arguments << ": " << run.errors;
        if (c.exitCode == 2) {
            EXPECT_NE(run.errors.find("usage: qv-kit"), std::string::npos) << c.arguments;
        }
    }
    // Looked at once after all the cases: many of them name this folder, and none may have created
    // it before failing.
    EXPECT_FALSE(fs::exists(root_ / "out"));
}

TEST_F(KitMainTest, FillsANewOutputFolderFromTheKitsSources) {
    // The build runs the whole kit; here a few quick writers show the program's plumbing.
    const fs::path data = fs::path(QV_SOURCE_DIR) / "data";
    // Neither build nor bin exists yet, so the kit has to create both levels.
    const fs::path out = root_ / "build" / "bin";
    // The list takes file names as well as help, which stands for a folder and is checked by its
    // index page.
    const std::string only = " --only FONT.QVL,HUNAME.QVL,help";
    // The run after this one gives the two folders in the opposite order, which must not matter.
    KitRun run = runKit(root_.path(), "--data " + quoted(data) + " --out " + quoted(out) + only);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    for (const char* name : {"FONT.QVL", "HUNAME.QVL", "help/index.html"}) {
        EXPECT_TRUE(fs::is_regular_file(out / name)) << name;
    }
    EXPECT_FALSE(fs::exists(out / "MAINGRP.QVL")) << "only the files asked for";
    // Running again over an existing folder is fine.
    EXPECT_EQ(runKit(root_.path(), "--out " + quoted(out) + " --data " + quoted(data) + only).exitCode, 0);
}

// Sets one cell of a table (row counted from 0 below the header) and gives the row's line.
int setCell(const fs::path& path, std::size_t row, const std::string& column, const std::string& value) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    // Every line is kept, comments and blanks too, so the rewritten table has the same line
    // numbers as before.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    in.close();
    std::vector<std::string> header;
    std::size_t rows = 0;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        if (lines[n].empty() || lines[n][0] == '#') continue;
        std::vector<std::string> cells;
        std::stringstream split(lines[n]);
        for (std::string cell; std::getline(split, cell, '\t');) cells.push_back(cell);
        // The first line that is neither blank nor a comment is the header, and it is not counted
        // as a row.
        if (header.empty()) {
            header = cells;
            continue;
        }
        if (rows++ != row) continue;
        const auto at = std::find(header.begin(), header.end(), column);
        // An unknown column or a row past the end gives -1 and leaves the file untouched; the
        // caller asserts on it, so a renamed column shows up as a stale test case.
        if (at == header.end()) return -1;
        cells[static_cast<std::size_t>(at - header.begin())] = value;
        lines[n].clear();
        for (std::size_t c = 0; c < cells.size(); ++c) lines[n] += (c == 0 ? "" : "\t") + cells[c];
        std::ofstream out(path);
        for (const std::string& line : lines) out << line << '\n';
        return static_cast<int>(n + 1);
    }
    return -1;
}

TEST_F(KitMainTest, ABrokenRowStopsTheKitNamingFileLineAndColumn) {
    // The tables are spoiled in a copy, so the source tree is never written to.
    for (const char* folder : {"world", "names", "races", "pictures"}) {
        fs::copy(fs::path(QV_SOURCE_DIR) / "data" / folder, root_ / "data" / folder, fs::copy_options::recursive);
    }
    const struct {
        const char* table;
        std::size_t row;
        const char* column;
        const char* value;
        const char* file;  // the file whose writer reads the table first
    } cases[] = {
        {"world/owners.tsv", 3, "fame", "35000", "OWDATA.QVL"},
        {"world/blood-lines.tsv", 1, "nicks", "1,x", "BLDATA.QVL"},
        {"races/calendar.tsv", 10, "weight", "99", "RCDATA.QVL"},
        {"races/tracks.tsv", 2, "turf", "1200,", "RcTkData.qvl"},
        {"pictures/trackgrp.tsv", 2, "height", "tall", "TRACKGRP.QVL"},
        {"pictures/buttons.tsv", 0, "look", "purple", "BUTTON.QVL"},
        {"pictures/themes.tsv", 5, "face", "300,0,0", "MAINGRP.QVL"},
        {"names/family-names.tsv", 7, "family", "Smith", "HUNAME.QVL"},
    };
    for (const auto& c : cases) {
        const fs::path table = root_ / "data" / c.table;
        const fs::path saved = root_ / "saved.tsv";
        // The good table is set aside and put back at the end of the pass, so each run meets a
        // single broken cell.
        fs::copy_file(table, saved, fs::copy_options::overwrite_existing);
        const int line = setCell(table, c.row, c.column, c.value);
        ASSERT_GT(line, 0) << c.table;
        const fs::path out = root_ / "out";
        const KitRun run =
            runKit(root_.path(), "--data " + quoted(root_ / "data") + " --out " + quoted(out) + " --only " + c.file);
        EXPECT_EQ(run.exitCode, 1) << c.table;
        // The expected text has the table's path below the data folder, for example
        // \"world/owners.tsv:N: column 'fame': \" with N the line setCell() returned.
        const std::string where = std::string(c.table) + ":" + std::to_string(line) + ": column '" + c.column + "': ";
        EXPECT_NE(run.errors.find(where), std::string::npos) << where << " in " << run.errors;
        // The cases share one output folder but each asks for a different file, so a file found
        // here could only come from this run.
        EXPECT_FALSE(fs::exists(out / c.file)) << c.file;
        fs::copy_file(saved, table, fs::copy_options::overwrite_existing);
    }
}

}  // namespace
