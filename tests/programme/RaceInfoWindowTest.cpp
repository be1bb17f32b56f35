// The race information window on the game's window: a race abroad lists only the winner's
// prize, and the selected field of a race whose field is chosen by selection is empty, without
// its cut line, until the selection is made.
#include <gtest/gtest.h>

#include <functional>

#include "engine/Fonts.h"
#include "engine/GlobalBlocks.h"
#include "engine/GroupPictureFile.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceKey.h"
#include "programme/world/RaceRightHolders.h"
#include "programme/Services.h"
#include "tests/game/GameUiFixture.h"
#include "tests/support/GoldenPng.h"
#include "world/IdTests.h"

namespace qv::test {
namespace {

class RaceInfoWindowTest : public qvtest::GameUiFixture {
protected:
    void startWindow(const std::string& script) {
        start(script);
        loadCustomGlyphs();  // the grade names' numerals
        mainWindowGroup.openGroupFile("MAINWIN.QVL", PackMem.data(), PackMem.size());
        ASSERT_GT(mainWindowGroup.indexRecordCount(), 0);
    }
    void TearDown() override {
        mainWindowGroup.closeGroupFile();
        GameUiFixture::TearDown();
    }

    // The first race key of the calendar in the area whose race passes the test.
    static RaceKey firstRace(std::uint32_t area, const std::function<bool(std::uint32_t)>& test) {
        for (std::uint32_t month = 0; month < 12; ++month) {
            for (std::uint32_t week = 0; week < 4; ++week) {
                for (std::uint32_t day = 0; day < 2; ++day) {
                    for (std::uint32_t number = 0; number < 14; ++number) {
                        const RaceKey k = makeRaceKey(month, week, day, area, number, 0);
                        if (isValidRaceId(raceOfKey(k)) && test(raceOfKey(k))) return k;
                    }
                }
            }
        }
        return kNoRaceKey;
    }

    qvtest::Rgb555Image frame(const std::string& name) {
        qvtest::Rgb555Image image;
        EXPECT_TRUE(qvtest::readRgb555Png(outDir() + "/" + name + ".png", image)) << name;
        return image;
    }
};

TEST_F(RaceInfoWindowTest, ARaceAbroadShowsOnlyTheWinnersPrize) {
    startWindow("wait 1500\nframe abroad\nrclick 780 500\n");
    const RaceKey key = firstRace(4, [](std::uint32_t) { return true; });
    ASSERT_NE(key, kNoRaceKey);
    ASSERT_TRUE(play([key] { EXPECT_EQ(showRaceInfo(key, 0, kNoHorse), 0u); }));
    EXPECT_TRUE(qvtest::matchesGolden("race_info", "abroad_terms", frame("abroad")));
}

TEST_F(RaceInfoWindowTest, ASelectedFieldIsEmptyWithoutItsCutLineBeforeTheSelection) {
    startWindow("wait 1500\nframe selected\nrclick 780 500\n");
    ASSERT_EQ(hasRaceRightList3(), 0u) << "no field selected in a new world";
    const RaceKey key = firstRace(0, [](std::uint32_t race) { return raceRightKind(race) == 3; });
    ASSERT_NE(key, kNoRaceKey);
    ASSERT_TRUE(play([key] { showRaceInfo(key, 2, kNoHorse); }));
    EXPECT_TRUE(qvtest::matchesGolden("race_info", "selected_field_empty", frame("selected")));
}

}  // namespace
}  // namespace qv::test
