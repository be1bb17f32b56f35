// The race information window on the game's window: a race abroad lists only the winner's
// prize, the selected field of a race whose field is chosen by selection is empty, without its
// cut line, until the selection is made, and a trial's priority right has a line of its own
// below the weight detail.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "RaceKeys.h"
#include "engine/Fonts.h"
#include "engine/GlobalBlocks.h"
#include "engine/GroupPictureFile.h"
#include "programme/Services.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceKey.h"
#include "programme/world/RaceRightHolders.h"
#include "tests/game/GameUiFixture.h"
#include "tests/support/GoldenPng.h"
#include "world/HorseRecords.h"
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
    static RaceKey firstRace(std::uint32_t area, const std::function<bool(RaceId)>& test) {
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
    const RaceKey key = firstRace(4, [](RaceId) { return true; });
    ASSERT_NE(key, kNoRaceKey);
    ASSERT_TRUE(play([key] { EXPECT_EQ(showRaceInfo(key, 0, kNoHorse), 0u); }));
    EXPECT_TRUE(qvtest::matchesGolden("race_info", "abroad_terms", frame("abroad")));
}

TEST_F(RaceInfoWindowTest, ASelectedFieldIsEmptyWithoutItsCutLineBeforeTheSelection) {
    startWindow("wait 1500\nframe selected\nrclick 780 500\n");
    ASSERT_FALSE(hasSelectedField()) << "no field selected in a new world";
    const RaceKey key = firstRace(0, [](RaceId race) { return raceRightKind(race) == 3; });
    ASSERT_NE(key, kNoRaceKey);
    ASSERT_TRUE(play([key] { showRaceInfo(key, 2, kNoHorse); }));
    EXPECT_TRUE(qvtest::matchesGolden("race_info", "selected_field_empty", frame("selected")));
}

// The terms page, from the career record of the horse cards (mode 4) of a race the horse ran
// in an earlier year, stands at (156, 96) of the 800 x 512 client area; its lines are 24 pixels
// apart (格付 at 64, 負担重量 at 136, the weight detail at 160), each 16 pixels of glyphs.
constexpr int kTermsTop = 96;
constexpr int kTermsLineHeight = 24;
constexpr int kTermsGlyphHeight = 16;

// The frame's rows of the glyphs of one line of the terms page (the frame holds the menu bar
// above the client area).
std::vector<std::uint16_t> termsLine(const qvtest::Rgb555Image& frame, int y) {
    const int top = frame.height - 512 + kTermsTop + y;
    return {frame.pixels.begin() + static_cast<std::ptrdiff_t>(top) * frame.width,
            frame.pixels.begin() + static_cast<std::ptrdiff_t>(top + kTermsGlyphHeight) * frame.width};
}

TEST_F(RaceInfoWindowTest, ATrialsPriorityRightHasTheLineBelowItsWeightDetail) {
    startWindow("wait 1500\nframe alone\nrclick 780 500\nwait 1500\nframe trial\nrclick 780 500\n");
    const RaceKey trial = race_key::StLiteKinen;
    const RaceId race = raceOfKey(trial);
    ASSERT_EQ(raceWeightRule(race), 0u) << "a 別定 race";
    ASSERT_NE(raceWeightDetail(race), 0u) << "with a weight detail";
    ASSERT_NE(racePriorityRight(race), 0u) << "and a priority right";
    // A race of the same weight detail without a right prints the detail alone.
    const RaceKey alone = firstRace(0, [race](RaceId r) {
        return raceWeightRule(r) == 0 && raceWeightDetail(r) == raceWeightDetail(race) && racePriorityRight(r) == 0;
    });
    ASSERT_NE(alone, kNoRaceKey);
    std::uint32_t horse = 0;
    while (horse < kMainHorseCount && !(isValidHorseId(horse) && horseAge(horse) > trial.year())) ++horse;
    ASSERT_LT(horse, kMainHorseCount) << "a horse older than the races' year field";
    ASSERT_TRUE(play([=] {
        showRaceInfo(alone, 4, horse);
        showRaceInfo(trial, 4, horse);
    }));
    const qvtest::Rgb555Image aloneFrame = frame("alone");
    const qvtest::Rgb555Image trialFrame = frame("trial");
    ASSERT_EQ(trialFrame.height, aloneFrame.height);
    constexpr int kDetailY = 160;
    EXPECT_TRUE(termsLine(trialFrame, kDetailY) == termsLine(aloneFrame, kDetailY))
        << "the weight detail's line holds the detail alone";
    EXPECT_FALSE(termsLine(trialFrame, kDetailY + kTermsLineHeight) ==
                 termsLine(aloneFrame, kDetailY + kTermsLineHeight))
        << "the right is printed on the line below";
    EXPECT_TRUE(termsLine(trialFrame, kDetailY + 2 * kTermsLineHeight) ==
                termsLine(aloneFrame, kDetailY + 2 * kTermsLineHeight))
        << "and nothing further down";
    EXPECT_TRUE(qvtest::matchesGolden("race_info", "trial_terms", trialFrame));
}

}  // namespace
}  // namespace qv::test
