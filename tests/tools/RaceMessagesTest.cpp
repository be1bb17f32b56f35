// The race commentary's compiler: commands become the slot codes and control bytes the
// commentary window expands, every line ends with three 05 bytes, and faults name their place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/kit/RaceMessages.h"

namespace kit {
namespace {

std::vector<std::uint8_t> lineOf(const std::vector<std::uint8_t>& entry, std::uint32_t n) {
    const std::uint32_t at = entry[2 + 2 * n] | static_cast<std::uint32_t>(entry[3 + 2 * n]) << 8;
    std::vector<std::uint8_t> out;
    // A single 05 or a pair belongs to the text; only three in a row end it. The i + 2 bound keeps
    // the look ahead inside the entry.
    for (std::uint32_t i = at; i + 2 < entry.size() && !(entry[i] == 5 && entry[i + 1] == 5 && entry[i + 2] == 5);
         ++i) {
        out.push_back(entry[i]);
    }
    return out;
}

TEST(RaceMessageCompiler, CommandsBecomeCodesAndEveryNumberHasALine) {
    std::string error;
    const std::vector<std::uint8_t> entry =
        raceMessageEntry("@3\nab{runnerA}\nc{clear}{hi}d{/hi}{time1}\n", "t.msg", error);
    ASSERT_FALSE(entry.empty()) << error;
    // The count is stored low byte first: AD 01 is 173 + 256 = 429.
    EXPECT_EQ(entry[0] | entry[1] << 8, 429) << "lines 0-428";
    // {runnerA} gives the pair 2, 4 and {time1} the pair 2, 8, while the line breaks in the source
    // leave no byte.
    EXPECT_EQ(lineOf(entry, 3), (std::vector<std::uint8_t>{'a', 'b', 2, 4, 'c', 0xA2, 0xA3, 'd', 0xA4, 2, 8}));
    EXPECT_TRUE(lineOf(entry, 0).empty());
    EXPECT_TRUE(lineOf(entry, 428).empty());
}

TEST(RaceMessageCompiler, FaultsNameTheirPlace) {
    struct Case {
        const char* source;
        // A part of the message, looked for with find, so the words around it may change.
        const char* says;
    };
    const Case cases[] = {
        {"@429\nx\n", "not a line number"},
        {"@1\nx\n@1\ny\n", "given twice"},
        {"@1\n{nobody}\n", "unknown command {nobody}"},
        {"x\n", "before the first"},
        {"@1\n{runnerA\n", "without its"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        std::string error;
        // An empty entry is the sign of failure.
        EXPECT_TRUE(raceMessageEntry(c.source, "t.msg", error).empty());
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_NE(error.find("t.msg"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace kit
