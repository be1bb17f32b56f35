// The include edges of the source tree against the table of layers, and the check itself on
// small fixture trees that hold one wrong edge each.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/layers/IncludeLayers.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using qvtest::checkIncludes;
using qvtest::gameLayers;
using qvtest::IncludeViolation;
using qvtest::Layer;

// Runs checkIncludes over the real tree at QV_SOURCE_DIR, where a single violation fails the test,
// and over throwaway trees whose violations are known beforehand. Both take their rules from
// gameLayers(), so the fixture's folders and the reasons it expects have to follow the rows of
// cmake/Layers.txt when those change. A fixture case first writes a base tree that has no
// violations and then adds files to it, so what the check reports comes from the addition. The
// table itself is tested too, for names given twice and for cycles.
std::string listed(const std::vector<IncludeViolation>& violations) {
    std::string out;
    for (const IncludeViolation& v : violations) out += "\n  " + qvtest::describe(v);
    return out;
}

TEST(IncludeLayers, EveryIncludeOfTheTreeIsAnEdgeTheTableAllows) {
    // A table with a row that cannot be read still gives the rows before it, so the problem is
    // asked for first; otherwise the tree would be judged by half a table.
    ASSERT_EQ(qvtest::gameLayersProblem(), "");
    // The roots to walk come from the table's folders, so with no rows the check would visit
    // nothing and pass.
    ASSERT_FALSE(gameLayers().empty());
    const std::vector<IncludeViolation> violations = checkIncludes(QV_SOURCE_DIR, gameLayers());
    EXPECT_TRUE(violations.empty()) << violations.size()
                                    << " include(s) against the layers (cmake/Layers.txt holds the table):"
                                    << listed(violations);
}

TEST(IncludeLayers, TheTableNamesEachFolderOnceAndItsLibrariesPointOneWay) {
    const std::vector<Layer>& layers = gameLayers();
    // The folders set is shared by all the rows, so a folder named by two libraries fails just as
    // one repeated within a row does.
    std::map<std::string, const Layer*> byLibrary;
    std::set<std::string> folders;
    for (const Layer& layer : layers) {
        EXPECT_TRUE(byLibrary.emplace(layer.library, &layer).second) << layer.library << " twice";
        for (const std::string& folder : layer.folders) EXPECT_TRUE(folders.insert(folder).second) << folder;
    }
    // Every library below another exists, and following "below" never comes back (no cycle).
    for (const Layer& layer : layers) {
        // Each library starts a walk of its own down the "below" lists, with its own seen set.
        std::vector<const Layer*> open = {&layer};
        std::set<std::string> seen;
        while (!open.empty()) {
            // The pointer is copied out before the pop, because the push_back below changes open
            // while at->below is still being read.
            const Layer* at = open.back();
            open.pop_back();
            for (const std::string& lower : at->below) {
                auto it = byLibrary.find(lower);
                ASSERT_NE(it, byLibrary.end()) << at->library << " names " << lower << ", which is no library";
                // Only a return to the starting library counts as a cycle. With A above B and B
                // above A, the walk from A meets A again at B. A walk from C that merely runs into
                // that pair is ended by seen, and the cycle is caught when the outer loop starts
                // at A.
                ASSERT_NE(lower, layer.library) << layer.library << " is below itself";
                if (seen.insert(lower).second) open.push_back(it->second);
            }
        }
    }
}

// A fixture tree: a few folders of the real table, each file with the includes it is given.
class IncludeFixture : public testing::Test {
protected:
    void write(const std::string& file, const std::vector<std::string>& includes) {
        fs::create_directories((root_ / file).parent_path());
        std::ofstream out(root_ / file);
        for (const std::string& include : includes) out << "#include \"" << include << "\"\n";
        // An angled include in each file shows that the check passes over those.
        out << "#include <vector>\n";
    }

    // The files every case starts from: each layer's folder with a header, all edges allowed.
    void writeBaseTree() {
        // Included as platform/Platform.h, so it is found only by way of platform/include.
        write("platform/include/platform/Platform.h", {});
        write("engine/Surface.h", {"platform/Platform.h"});
        // RaceKeys.h is not written anywhere in the tree; it is accepted as a generated header of
        // the table.
        write("world/HorseRecords.h", {"engine/Surface.h", "RaceKeys.h"});
        write("game/world/GameState.h", {"world/HorseRecords.h"});
        write("ui/Window.h", {"engine/Surface.h"});
        write("ui/views/Portraits.h", {"ui/Window.h", "world/HorseRecords.h"});
        write("game/rules/TrackConditions.h", {"game/world/GameState.h", "RaceKeys.h"});
        write("game/Services.h", {});
        write("game/Season.h",
              {"game/Services.h", "game/rules/TrackConditions.h", "ui/views/Portraits.h", "MessageIds.h"});
        write("stable/Services.h", {});
        write("stable/HomeScreen.cpp", {"stable/Services.h", "game/Services.h", "ui/Window.h"});
        write("tools/kit/WorldWriter.cpp", {"world/HorseRecords.h", "game/rules/TrackConditions.h"});
    }

    // The tree emptied again, for the next case.
    void clearTree() {
        // Removes what is in the folder but keeps the folder, which root_ still holds. The loop
        // over wrong edges needs this because its cases share one fixture object.
        for (const fs::directory_entry& entry : fs::directory_iterator(root_.path())) fs::remove_all(entry.path());
    }

    qvtest::TempFolder root_{"layers"};
};

TEST_F(IncludeFixture, ATreeOfAllowedEdgesPasses) {
    writeBaseTree();
    const std::vector<IncludeViolation> violations = checkIncludes(root_.path(), gameLayers());
    EXPECT_TRUE(violations.empty()) << listed(violations);
}

struct WrongEdge {
    const char* what;
    const char* file;
    const char* include;
    const char* reason;  // a part of the violation's reason
};

TEST_F(IncludeFixture, EachWrongEdgeIsReportedWithItsFileAndLine) {
    // Except for the include of no file, the targets are in the base tree or generated, so the
    // reason is the forbidden edge and not a missing file. The added files have names the base
    // tree does not use.
    const WrongEdge cases[] = {
        {"the world includes the game's flows", "world/Finders.cpp", "game/Season.h",
         "world -> game: qv_world may not include qv_game"},
        {"the world includes a rules library", "world/Finders.cpp", "game/rules/TrackConditions.h",
         "qv_world may not include qv_game_rules"},
        {"the engine includes the world", "engine/Screen.cpp", "world/HorseRecords.h",
         "qv_engine may not include qv_world"},
        {"the toolkit includes the world", "ui/ListWindow.cpp", "world/HorseRecords.h",
         "qv_ui may not include qv_world"},
        {"the toolkit includes its views", "ui/TextEntryField.cpp", "ui/views/Portraits.h",
         "qv_ui may not include qv_views"},
        {"a rules library includes the views", "game/rules/Campaigns.cpp", "ui/views/Portraits.h",
         "qv_game_rules may not include qv_views"},
        {"the kit includes a screen", "tools/kit/WorldWriter2.cpp", "stable/Services.h",
         "qv_kit_lib may not include qv_game"},
        {"a subsystem reaches past another's services", "stable/Pasture.cpp", "game/Season.h",
         "only through game/Services.h"},
        {"an include of no file", "world/Mares.cpp", "world/Nothing.h", "resolves to no file"},
        {"a generated header below a library that does not link it", "engine/Screen.cpp", "MessageIds.h",
         "engine -> generated MessageIds.h: qv_engine may not include qv_ids"},
        {"the toolkit includes the world's generated header", "ui/ListWindow.cpp", "RaceKeys.h",
         "ui -> generated RaceKeys.h: qv_ui may not include qv_world"},
    };
    for (const WrongEdge& c : cases) {
        SCOPED_TRACE(c.what);
        clearTree();
        writeBaseTree();
        // The first include is an allowed edge for each of these folders, so the check has to go
        // on past a good line and count to 2.
        write(c.file, {"engine/Surface.h", c.include});
        const std::vector<IncludeViolation> violations = checkIncludes(root_.path(), gameLayers());
        // Stops here on another count, since violations[0] is read next.
        ASSERT_EQ(violations.size(), 1u) << listed(violations);
        EXPECT_EQ(violations[0].file, c.file);
        EXPECT_EQ(violations[0].line, 2) << "the second include is the wrong one";
        EXPECT_EQ(violations[0].include, c.include);
        EXPECT_NE(violations[0].reason.find(c.reason), std::string::npos) << violations[0].reason;
    }
}

TEST_F(IncludeFixture, AFolderOutsideTheTableIsReportedOnce) {
    writeBaseTree();
    // Folders match exactly, so the row that holds game does not cover game/sales. Two files there
    // still give one violation, for the folder and not for a line.
    write("game/sales/Auction.cpp", {"game/Services.h"});
    write("game/sales/Bids.cpp", {});
    const std::vector<IncludeViolation> violations = checkIncludes(root_.path(), gameLayers());
    ASSERT_EQ(violations.size(), 1u) << listed(violations);
    EXPECT_EQ(violations[0].line, 0);
    EXPECT_NE(violations[0].reason.find("folder game/sales is in no library"), std::string::npos);
}

TEST_F(IncludeFixture, IncludesWithinAFolderAndRelativeOnesResolveToTheirFolder) {
    writeBaseTree();
    write("stable/HomeScreen.h", {});
    // The same header is named from the root and from the file's own folder, and the third path
    // climbs out of stable. HomeScreen.h needs no Services.h because it is in the same folder.
    write("stable/Pasture.cpp", {"stable/HomeScreen.h", "HomeScreen.h", "../engine/Surface.h"});
    const std::vector<IncludeViolation> violations = checkIncludes(root_.path(), gameLayers());
    EXPECT_TRUE(violations.empty()) << listed(violations);
}

}  // namespace
