// The chooser of versus and replay files as the player meets it: it opens with no file chosen
// and shows none chosen, 決定 takes only a file the player chose, and a chosen row looks chosen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/SjisLiteral.h"
#include "platform/VersusFolder.h"
#include "tests/game/GameUiFixture.h"
#include "tests/support/GoldenPng.h"
#include "versus/VersusWindow.h"

namespace qv {
namespace {

using namespace plat::literals;

// The chooser stands at (200, 40), 400 x 432; its rows from (212, 112), 24 high; 決定 and
// キャンセル at its foot.
constexpr Rect kChooserPlace{200, 40, 400, 432};
constexpr const char* kChooserDecide = "click 500 448\n";
constexpr const char* kChooserCancel = "click 560 448\n";
constexpr const char* kChooserSecondRow = "click 400 148\n";

class VersusFileChooserTest : public qvtest::GameUiFixture {
protected:
    void restart() {
        TearDown();
        SetUp();
    }
    // Two horse files in the versus folder.
    static void writeTwoFiles() {
        const std::filesystem::path folder = plat::versusFolder();
        for (const char* name : {"A.VS", "B.VS"}) std::ofstream(folder / name) << std::string(122, 'x');
    }
    // The chooser's part of a frame (the frame has the menu bar above the client area).
    qvtest::Rgb555Image chooserIn(const std::string& frame) {
        qvtest::Rgb555Image whole;
        EXPECT_TRUE(qvtest::readRgb555Png(outDir() + "/" + frame + ".png", whole)) << frame;
        qvtest::Rgb555Image part(kChooserPlace.w, kChooserPlace.h);
        for (int y = 0; y < kChooserPlace.h && whole.height > 0; ++y) {
            for (int x = 0; x < kChooserPlace.w; ++x) {
                part.pixels[static_cast<std::size_t>(y * kChooserPlace.w + x)] =
                    whole.at(kChooserPlace.x + x, 20 + kChooserPlace.y + y);
            }
        }
        return part;
    }
};

TEST_F(VersusFileChooserTest, ItOpensWithNothingChosenAndDecideTakesOnlyAChosenFile) {
    const struct {
        const char* name;
        std::string script;
        std::vector<std::string> chosen;
    } cases[] = {
        {"決定 as opened leaves the chooser open",
         "wait 500\nframe opened\n" + std::string(kChooserDecide) + "wait 500\nframe decided\n" + kChooserCancel,
         {}},
        {"a row clicked, then 決定",
         "wait 500\n" + std::string(kChooserSecondRow) + "wait 500\nframe chosen\n" + kChooserDecide,
         {"B.VS"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.script);
        writeTwoFiles();
        std::vector<std::string> paths;
        ASSERT_TRUE(play([&] { paths = chooseVersusFilesToOpen("対戦ファイルの選択"_sj, ".VS", true); }));
        std::vector<std::string> names;
        for (const std::string& path : paths) names.push_back(std::filesystem::path(path).filename().string());
        EXPECT_EQ(names, c.chosen);
        if (c.chosen.empty()) {
            EXPECT_GE(headless().now(), 1000u) << "決定 closed the chooser";
            const qvtest::Rgb555Image opened = chooserIn("opened");
            EXPECT_TRUE(qvtest::matchesGolden("versus_chooser", "opened", opened));
            EXPECT_EQ(chooserIn("decided").pixels, opened.pixels) << "決定 changed what the chooser shows";
        } else {
            EXPECT_TRUE(qvtest::matchesGolden("versus_chooser", "chosen", chooserIn("chosen")));
        }
        restart();
    }
}

}  // namespace
}  // namespace qv
