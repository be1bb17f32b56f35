// No race key is written as a number in the game's code; and the search itself on a small tree
// of one line each.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/layers/IncludeLayers.h"
#include "tests/layers/RaceKeyLiterals.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Puts every find on a line of its own, as file:line: text, after a line break, so the list can
// follow a failure's headline directly. No finds give an empty string.
std::string listedLiterals(const std::vector<qvtest::RaceKeyLiteral>& found) {
    std::string out;
    for (const qvtest::RaceKeyLiteral& f : found) out += "\n  " + f.file + ":" + std::to_string(f.line) + ": " + f.text;
    return out;
}

TEST(RaceKeyLiterals, TheGamesCodeNamesTheKeysItUses) {
    // The table of layers decides which folders are searched, so a problem in it stops the test
    // here, before an empty result could pass for a good one.
    ASSERT_EQ(qvtest::gameLayersProblem(), "");
    const std::vector<qvtest::RaceKeyLiteral> found = qvtest::findRaceKeyLiterals(QV_SOURCE_DIR, qvtest::gameLayers());
    EXPECT_TRUE(found.empty()) << found.size() << " race key(s) written as numbers (name them in data/races/keys.tsv):"
                               << listedLiterals(found);
}

TEST(RaceKeyLiterals, EachLineThatWritesAKeyAsANumberIsFound) {
    struct Case {
        const char* what;
        const char* file;
        const char* line;
        bool found;
    };
    // The two numbers in the fromData cases are one key: 0x5F40 is 24384. The folders matter as
    // much as the lines, since a find needs a folder in the table of layers, and the last two
    // cases hold matching text that is left out by its place alone.
    const Case cases[] = {
        {"a key made of a hex literal", "programme/world/Plan.cpp", "return RaceKey::fromData(0x5F40);", true},
        {"a key made of a decimal literal", "news/rules/Topic.cpp", "f(RaceKey::fromData( 24384), 0);", true},
        {"a key made of a braced literal", "stable/Pasture.cpp", "return RaceKey::fromData(std::uint16_t{0x5F40});",
         true},
        {"a key made of a cast literal", "events/Scenes.cpp",
         "at(RaceKey::fromData(static_cast<std::uint16_t>(24384)));", true},
        {"a key's word compared with a literal", "stable/Pasture.cpp", "if (key.word() == 0x5F40) return;", true},
        {"a literal compared with a key's word", "events/Scenes.cpp", "if (0x6F48u != next.word()) return;", true},
        {"a key read from a record", "world/HorseRecords.h", "return RaceKey::fromData(NextRace::get(id));", false},
        {"a key's word stored", "world/StableSlots.cpp", "storeLittle<std::uint16_t>(at, key.word());", false},
        {"the kit's own tables", "tools/kit/RaceCalendarCheck.cpp", "at(RaceKey::fromData(0x5F40));", false},
        {"the key's own header", "programme/world/RaceKey.h", "kNoRaceKey = RaceKey::fromData(std::uint16_t{0xFFFF});",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made inside the loop, so that a case has a tree of its own and the count below concerns
        // one file.
        const qvtest::TempFolder root("race-key-literals");
        fs::create_directories((root / c.file).parent_path());
        std::ofstream(root / c.file) << "// a file\n" << c.line << "\n";
        const std::vector<qvtest::RaceKeyLiteral> found =
            qvtest::findRaceKeyLiterals(root.path(), qvtest::gameLayers());
        // An ASSERT, since found[0] is read below and must exist.
        ASSERT_EQ(found.size(), c.found ? 1u : 0u) << listedLiterals(found);
        if (c.found) {
            EXPECT_EQ(found[0].file, c.file);
            EXPECT_EQ(found[0].line, 2);
        }
    }
}

}  // namespace
