// Every fuzz target's seed corpus runs through its entry in the ordinary test run, so the
// readers of outside files meet damaged inputs (and the sanitizer build checks them) even
// where no fuzzer is run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/registry.h"
#include "tests/support/BlocksAsFound.h"

namespace {

namespace fs = std::filesystem;

class CorpusReplay : public testing::TestWithParam<qvfuzz::Target> {};

TEST_P(CorpusReplay, EverySeedRunsThroughTheTarget) {
    const qvfuzz::Target& target = GetParam();
    // A target keeps the blocks it allocates for its next input; the replay gives them back.
    const qvtest::BlocksAsFound blocksAsFound;
    const fs::path folder = fs::path(QV_FUZZ_CORPUS_DIR) / target.name;
    ASSERT_TRUE(fs::is_directory(folder)) << "no seed corpus at " << folder;

    std::vector<fs::path> seeds;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file()) seeds.push_back(entry.path());
    }
    std::sort(seeds.begin(), seeds.end());
    ASSERT_FALSE(seeds.empty()) << "empty seed corpus at " << folder;

    for (const fs::path& seed : seeds) {
        std::ifstream in(seed, std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
        EXPECT_EQ(target.entry(bytes.data(), bytes.size()), 0) << seed;
    }
}

TEST(FuzzRegistry, EveryTargetFileIsRegistered) {
    // A fuzz_<name>.cpp missing from the registry would never have its seeds replayed.
    for (const auto& entry : fs::directory_iterator(fs::path(QV_SOURCE_DIR) / "fuzz")) {
        const std::string file = entry.path().filename().string();
        if (file.rfind("fuzz_", 0) != 0 || entry.path().extension() != ".cpp") continue;
        const std::string name = entry.path().stem().string();
        const auto& all = qvfuzz::targets();
        EXPECT_TRUE(std::any_of(all.begin(), all.end(),
                                [&](const qvfuzz::Target& t) { return name == t.name; }))
            << name << " is not in fuzz/registry.cpp";
    }
}

TEST(FuzzRegistry, TheReadmeNamesEveryTarget) {
    std::ifstream in(fs::path(QV_SOURCE_DIR) / "fuzz" / "README.md");
    const std::string readme((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(readme.empty());
    for (const qvfuzz::Target& target : qvfuzz::targets()) {
        EXPECT_NE(readme.find("`" + std::string(target.name) + "`"), std::string::npos)
            << target.name << " is not listed in fuzz/README.md";
    }
}

}  // namespace

// Shown in the test's listing instead of the target's raw bytes.
namespace qvfuzz {
void PrintTo(const Target& target, std::ostream* out) { *out << target.name; }
}  // namespace qvfuzz

namespace {

INSTANTIATE_TEST_SUITE_P(Targets, CorpusReplay, testing::ValuesIn(qvfuzz::targets()),
                         [](const testing::TestParamInfo<qvfuzz::Target>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
