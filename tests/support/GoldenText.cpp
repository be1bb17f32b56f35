/*
 * Texts are compared byte for byte with the stored golden, and split into lines only when they
 * differ, to find the line to report. Files are read and written in binary mode, so line endings
 * count and are kept as they are. In update mode the golden is rewritten only when its content
 * differs; otherwise a mismatch or an unreadable golden leaves the actual text in a file beside
 * the build and fails the test.
 */
#include "tests/support/GoldenText.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "tests/support/Golden.h"

namespace qvtest {
namespace {

// False means the file could not be opened, and text is then left alone; an empty file is a
// success with an empty text.
bool readText(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return true;
}

bool writeText(const std::string& path, const std::string& text) {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

// A final newline adds no empty line: "a\nb\n" gives two lines, just as "a\nb" does.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

testing::AssertionResult matchesGoldenText(const std::string& suite, const std::string& name,
                                           const std::string& text) {
    const std::string golden = goldenFilePath(suite, name + ".txt");
    if (goldenUpdateRequested()) {
        std::string present;
        if (readText(golden, present) && present == text) {
            return testing::AssertionSuccess() << "golden unchanged: " << golden;
        }
        if (!writeText(golden, text)) return testing::AssertionFailure() << "could not write golden " << golden;
        return testing::AssertionSuccess() << "golden written: " << golden;
    }
    const std::string actual = goldenActualPath(suite, name + ".txt");
    std::string expected;
    if (!readText(golden, expected)) {
        writeText(actual, text);
        return testing::AssertionFailure() << "no golden " << golden << " (actual text written to " << actual
                                           << "; run with QV_UPDATE_GOLDEN=1 to make it)";
    }
    if (expected == text) return testing::AssertionSuccess();
    writeText(actual, text);
    const std::vector<std::string> want = linesOf(expected);
    const std::vector<std::string> got = linesOf(text);
    std::size_t line = 0;
    while (line < want.size() && line < got.size() && want[line] == got[line]) ++line;
    testing::AssertionResult failure = testing::AssertionFailure();
    failure << suite << "/" << name << ": line " << line + 1 << " differs\n"
            << "  golden: " << (line < want.size() ? want[line] : "(the golden ends)") << "\n"
            << "  actual: " << (line < got.size() ? got[line] : "(the text ends)") << "\n"
            << "(" << want.size() << " lines in the golden, " << got.size() << " now; diff -u " << golden << " "
            << actual << "; QV_UPDATE_GOLDEN=1 takes the new text)";
    return failure;
}

}  // namespace qvtest
