// Numbers in the texts the player reads as sentences are full width: a half-width digit beside
// full-width text reads as a fault. The kit's message and commentary sources are scanned for
// literal ASCII digits, for the conversions that print some or all digits half width (%d, %i,
// %u, %y, the amount %k) and for an integer slot printed alone, half width from 10 up; counts
// take %w, amounts %K, and a slot's number is printed by the helpers of section 0. An amount
// printed as a count of 万 ("２０００００万円") is found too: money reads in 億 and 万 (%K).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace kit {
namespace {

// What in one line of text prints a half-width digit, or an amount as a count of 万; empty when
// nothing does. Commands in braces print their values themselves, and a "#" standing as a word
// starts a comment.
std::string halfWidthNumberIn(const std::string& line) {
    static const std::regex comment(R"((^|\s)#(\s|$))");
    static const std::regex token(R"(\{\{|\}\}|\{[^{}]*\}|%%|%[-+0 #=]*[0-9]*(\.[0-9]*)?[A-Za-z])");
    static const std::regex halfWidth(R"(%[-+0 #=]*[0-9]*(\.[0-9]*)?[diuyk]|\{(print )?N[0-5]\})");
    // A number followed by 万円 is an amount counted in 万, which never reads 億.
    static const std::regex countOfTenThousands(
        R"((%[-+0 #=]*[0-9]*(\.[0-9]*)?[diuwy]|\{print [^{}]*\}|\{N[0-5]\})万円)");
    std::smatch m;
    const std::string text = std::regex_search(line, m, comment) ? line.substr(0, m.position(0)) : line;
    if (std::regex_search(text, m, countOfTenThousands)) return m.str(0);
    std::string::size_type at = 0;
    auto plainDigit = [&](std::string::size_type from, std::string::size_type to) {
        for (std::string::size_type i = from; i < to; ++i) {
            if (text[i] >= '0' && text[i] <= '9') return text.substr(i, 1);
        }
        return std::string();
    };
    for (std::sregex_iterator it(text.begin(), text.end(), token), end; it != end; ++it) {
        const std::string found = plainDigit(at, static_cast<std::string::size_type>(it->position(0)));
        if (!found.empty()) return found;
        if (std::regex_match(it->str(0), halfWidth)) return it->str(0);
        at = static_cast<std::string::size_type>(it->position(0) + it->length(0));
    }
    return plainDigit(at, text.size());
}

TEST(MessageNumbers, TheScanFindsEveryHalfWidthNumber) {
    struct Case {
        const char* line;
        const char* finds;
    };
    const Case cases[] = {
        {"２歳馬は1頭です。", "1"},
        {"通算%d戦%w勝", "%d"},
        {"%y着でした。", "%y"},
        {"%2u頭", "%2u"},
        {"%-3i位", "%-3i"},
        {"今の資金は%k円です。", "%k"},
        {"%K円で落札", ""},
        {"所持金は%w万円です。", "%w万円"},
        {"%8w万円", "%8w万円"},
        {"{print N0}万円", "{print N0}万円"},
        {"%w万人の観衆", ""},
        {"残り100ｍ！{longpause}", "1"},
        {"%w番人気の{horse 0}は{call 40}着。", ""},
        {"{jockey 1 family}騎手{color 3}、%s%%の確率", ""},
        {"１００億円 # a comment may say 100", ""},
        {"{{1}}", "1"},
        {"通算{N0}勝", "{N0}"},
        {"{print N1}番人気", "{print N1}"},
        {"{print N0 / 10 % 10}{call 40}着", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(halfWidthNumberIn(c.line), c.finds);
    }
}

struct Exception {
    const char* file;
    int message;
    const char* why;
};

// Texts the game does not show as sentences.
const Exception kExceptions[] = {
    {"section29.msg", 29056, "a row of the save slot list, numbered as the list's other rows"},
    {"section29.msg", 29057, "a row of the save slot list, numbered as the list's other rows"},
    {"section29.msg", 29060, "a row of the save slot list, numbered as the list's other rows"},
    {"section29.msg", 29063, "a row of the save slot list, numbered as the list's other rows"},
};

bool excepted(const std::string& file, int message) {
    for (const Exception& e : kExceptions) {
        if (file == e.file && message == e.message) return true;
    }
    return false;
}

TEST(MessageNumbers, TheKitsSentencesPrintEveryNumberFullWidth) {
    namespace fs = std::filesystem;
    const fs::path data = fs::path(QV_SOURCE_DIR) / "data";
    std::vector<fs::path> sources{data / "race" / "commentary.msg"};
    for (const auto& entry : fs::directory_iterator(data / "messages")) {
        if (entry.path().extension() == ".msg") sources.push_back(entry.path());
    }
    ASSERT_GT(sources.size(), 50u);
    std::set<std::pair<std::string, int>> exceptionsUsed;
    for (const fs::path& source : sources) {
        const std::string file = source.filename().string();
        std::ifstream in(source);
        ASSERT_TRUE(in) << source;
        std::string line;
        int lineNumber = 0;
        int message = -1;
        while (std::getline(in, line)) {
            ++lineNumber;
            const auto first = line.find_first_not_of(" \t\r");
            if (first == std::string::npos || line[first] == '#') continue;
            if (line[first] == '@') {
                message = std::stoi(line.substr(first + 1));
                continue;
            }
            const std::string found = halfWidthNumberIn(line);
            if (found.empty()) continue;
            if (excepted(file, message)) {
                exceptionsUsed.emplace(file, message);
                continue;
            }
            ADD_FAILURE() << file << ":" << lineNumber << " (@" << message << ") prints " << found
                          << " (half width, or money as a count of 万): " << line;
        }
    }
    // An exception no text needs any more goes from the list.
    EXPECT_EQ(exceptionsUsed.size(), std::size(kExceptions));
}

}  // namespace
}  // namespace kit
