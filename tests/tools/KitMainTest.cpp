#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct KitRun {
    int exitCode;
    std::string errors;
};

// Runs the kit program of this build with the given arguments (already shell-quoted).
KitRun runKit(const fs::path& scratch, const std::string& arguments) {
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
        if (!fs::exists(fs::path(QV_PROGRAM_DIR) / "qv-kit")) GTEST_SKIP() << "qv-kit not built";
        char pattern[] = "/tmp/qv-kitmain-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        fs::create_directories(root_ / "data");
    }
    void TearDown() override {
        if (!root_.empty()) fs::remove_all(root_);
    }
    std::string quoted(const fs::path& path) const { return "'" + path.string() + "'"; }

    fs::path root_;
};

TEST_F(KitMainTest, BadArgumentsFailWithAMessage) {
    struct Case {
        std::string arguments;
        int exitCode;
        const char* message;
    };
    const std::string data = quoted(root_ / "data");
    const std::string out = quoted(root_ / "out");
    const Case cases[] = {
        {"", 2, "--data is missing"},
        {"--data " + data, 2, "--out is missing"},
        {"--out " + out, 2, "--data is missing"},
        {"--data", 2, "--data needs a folder"},
        {"--data " + data + " --out " + out + " --fast", 2, "unknown argument '--fast'"},
        {"--data " + data + " --data " + data + " --out " + out, 2, "--data given twice"},
        {"--data " + quoted(root_ / "nowhere") + " --out " + out, 1, "does not exist"},
    };
    for (const Case& c : cases) {
        KitRun run = runKit(root_, c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments;
        EXPECT_NE(run.errors.find(c.message), std::string::npos)
            << c.arguments << ": " << run.errors;
        if (c.exitCode == 2) {
            EXPECT_NE(run.errors.find("usage: qv-kit"), std::string::npos) << c.arguments;
        }
    }
    EXPECT_FALSE(fs::exists(root_ / "out"));
}

TEST_F(KitMainTest, FillsANewOutputFolderFromTheKitsSources) {
    // The build runs the whole kit; here a few quick writers show the program's plumbing.
    const fs::path data = fs::path(QV_SOURCE_DIR) / "data";
    const fs::path out = root_ / "build" / "bin";
    const std::string only = " --only FONT.QVL,HUNAME.QVL,help";
    KitRun run = runKit(root_, "--data " + quoted(data) + " --out " + quoted(out) + only);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    for (const char* name : {"FONT.QVL", "HUNAME.QVL", "help/index.html"}) {
        EXPECT_TRUE(fs::is_regular_file(out / name)) << name;
    }
    EXPECT_FALSE(fs::exists(out / "MAINGRP.QVL")) << "only the files asked for";
    // Running again over an existing folder is fine.
    EXPECT_EQ(runKit(root_, "--out " + quoted(out) + " --data " + quoted(data) + only).exitCode, 0);
}

}  // namespace
