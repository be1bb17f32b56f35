// The result board after a race: the odds of the paying tickets by field size and the
// flashing board of a photo finish, on the game's window with its pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Fonts.h"
#include "engine/GlobalBlocks.h"
#include "engine/GroupPictureFile.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceKey.h"
#include "race/rules/LastRaceResult.h"
#include "race/rules/RaceConditions.h"
#include "raceday/RaceRun.h"
#include "raceday/rules/BettingPools.h"
#include "raceday/world/RaceCard.h"
#include "tests/game/GameUiFixture.h"
#include "tests/support/GoldenPng.h"
#include "world/HorseRecords.h"

namespace qv::test {
namespace {

// Shows the result board over races whose finishing order, times and margins are written by hand,
// so that a photo finish occurs only where a test wants one. startBoard begins the window with an
// input script and loads glyphs and pictures, bookHomeRace fills the shared conditions, runner
// table, pools and last result, and showResultBoard then runs inside play. The script's waits,
// frames and clicks act on the board while it is up. The checks afterwards read the log and, in
// the last test, the saved frames.
class ResultBoardTest : public qvtest::GameUiFixture {
protected:
    void startBoard(const std::string& script) {
        start(script);
        loadCustomGlyphs();  // the runner number marks of the payouts
        mainWindowGroup.openGroupFile("MAINWIN.QVL", PackMem.data(), PackMem.size());
        ASSERT_GT(mainWindowGroup.indexRecordCount(), 0);
    }
    void TearDown() override {
        // The group opened by startBoard is closed before the base fixture takes down its own
        // part, the reverse of the order in which they were set up.
        mainWindowGroup.closeGroupFile();
        GameUiFixture::TearDown();
    }

    // A home race of n main-table horses whose result is booked by hand: runner i finishes
    // in place i, the first two by the margin code given.
    static void bookHomeRace(std::uint32_t n, std::uint32_t firstMargin) {
        RaceKey key = kNoRaceKey;
        for (std::uint32_t number = 0; number < 7 && key == kNoRaceKey; ++number) {
            const RaceKey k = makeRaceKey(3, 0, 0, 0, number, 0);
            if (isValidRaceId(raceOfKey(k))) key = k;
        }
        ProgrammeRaceConditions& race = programmeRaceConditions();
        race.setRaceFromKey(key);
        // Weather and going are fixed after the key is loaded, so they are the same for each race
        // booked here.
        race.setRaceWeather(0);
        race.setRaceGoing(0);
        setRaceCardKind(0);
        setRaceCardNumber(key.number());
        ProgrammeRunnerTable& table = programmeRunnerTable();
        setRunnerCount(n, &race);
        // The horse id moves on apart from the runner number: the inner loop skips horses at stud,
        // retired or under four, and the loop header steps past the one just placed. If id 0 is at
        // stud and 1 and 2 qualify, runners 0 and 1 are horses 1 and 2, and no horse runs twice.
        std::uint32_t horse = 0;
        for (std::uint32_t i = 0; i < n; ++i, ++horse) {
            while (isHorseAtStud(horse) != 0 || isHorseRetired(horse) || horseAge(horse) < 4) ++horse;
            table.placeProgrammeRunner(i, horse);
            setRunnerJockey(i, i);
        }
        table.prepareRunners();
        fillBettingPools();
        LastRaceResult& result = lastRaceResult();
        result.initLastRaceResult(&table);
        for (std::uint32_t p = 0; p < n; ++p) {
            result.setResultRunnerAtPlace(p, p);
            // Times rise by 3 from place to place: 960, 963, 966 and so on.
            result.setResultTimeAtPlace(p, 960 + 3 * p);
            // A margin belongs to the later of two horses, so the winner has none. The second gets
            // the code asked for and the rest get 3, which confines the choice of a photo finish
            // to the first two.
            if (p >= 1) result.setResultMarginAtPlace(p, p == 1 ? firstMargin : 3);
        }
        // Called only once every place has its time and margin.
        result.normaliseResultTimes();
        result.setResultShown(1);
    }

    // Counts the log lines that hold the text, a line once however often it occurs there; logHas
    // tells only whether there is one.
    std::uint32_t logCount(const std::string& text) const {
        return static_cast<std::uint32_t>(
            std::count_if(log().begin(), log().end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }
};

TEST_F(ResultBoardTest, PaysTwoPlacesUpToEightRunnersAndThreeWithThePairAbove) {
    const struct {
        std::uint32_t runners;
        const char* payouts;
    } cases[] = {{8, "result board payouts place 2 runner pair no"}, {9, "result board payouts place 3 runner pair yes"}};
    std::string script;
    // One stretch of script per case: the board gets 9000 to play out, is captured, and is then
    // closed by the click, which lets the next case begin.
    for (int i = 0; i < 2; ++i) script += "wait 9000\nframe board" + std::to_string(i) + "\nclick 400 300\n";
    startBoard(script);
    for (const auto& c : cases) {
        bookHomeRace(c.runners, 5);
        ASSERT_TRUE(play([] { showResultBoard(); }));
        EXPECT_TRUE(logHas(c.payouts)) << c.runners << " runners";
    }
    // The log runs on through both cases, so 2 means one finish board for each race.
    EXPECT_EQ(logCount("result board finish"), 2u) << "a home race shows the finish board";
    EXPECT_EQ(logCount("result board flash"), 0u) << "no photo, no flashing";
}

TEST_F(ResultBoardTest, APhotoFinishFlashesTheBoardSixTimes) {
    startBoard("wait 9000\nframe photo\nclick 400 300\n");
    bookHomeRace(10, 0);  // ハナ between the first two
    // Checked first, so that a missing flash below is the board's doing and not that of a result
    // without a photo.
    ASSERT_TRUE(lastRaceResult().isPhotoFinish());
    ASSERT_TRUE(play([] { showResultBoard(); }));
    EXPECT_EQ(logCount("result board photo finish"), 1u);
    // Three showings of the places and three blanks make up the six flashes.
    EXPECT_EQ(logCount("result board flash places"), 3u);
    EXPECT_EQ(logCount("result board flash blank"), 3u);
}

TEST_F(ResultBoardTest, ARaceAbroadShowsThePlainResultTable) {
    startBoard("wait 3000\nframe abroad\nclick 400 300\n");
    bookHomeRace(12, 5);
    RaceKey key = kNoRaceKey;
    for (std::uint32_t number = 0; number < 14 && key == kNoRaceKey; ++number) {
        const RaceKey k = makeRaceKey(5, 0, 0, 4, number, 0);
        if (isValidRaceId(raceOfKey(k))) key = k;
    }
    ASSERT_NE(key, kNoRaceKey);
    // Only the conditions change to the race abroad, in area 4; the twelve runners and their
    // result stay as booked. It has to follow bookHomeRace, which loads a home key itself.
    programmeRaceConditions().setRaceFromKey(key);
    ASSERT_TRUE(play([] { showResultBoard(); }));
    EXPECT_TRUE(logHas("result board table runners 12"));
}

// Closed for the talks that follow at the racecourse the player attends, the board stays on
// the screen as their backdrop; closed otherwise, it gives back the screen it covered.
TEST_F(ResultBoardTest, ClosedForTheTalksTheBoardStaysOnTheScreen) {
    std::string script;
    // The names stand in the order of the loop below: the first stretch of script meets
    // leaveOnScreen false, the second true. Each captures the board while it is up and the screen
    // 1500 after the click.
    for (const char* name : {"given_back", "kept"}) {
        script += std::string("wait 9000\nframe ") + name + "_board\nclick 400 300\nwait 1500\nframe " + name + "\n";
    }
    startBoard(script);
    bookHomeRace(10, 5);
    for (const bool leaveOnScreen : {false, true}) {
        ASSERT_TRUE(play([leaveOnScreen] { showResultBoard(leaveOnScreen); }));
        // The board has closed by now, but the script's last wait and frame are still to come;
        // pumping on for 1500 lets the capture of the screen behind it happen.
        pumpUntil(headless().now() + 1500);
    }
    const auto frame = [this](const std::string& name) {
        qvtest::Rgb555Image image;
        EXPECT_TRUE(qvtest::readRgb555Png(outDir() + "/" + name + ".png", image)) << name;
        return image.pixels;
    };
    // The frames are compared with each other, pixel by pixel, and not with a golden picture: a
    // difference here means that the board has gone, equality below that nothing was drawn over
    // it.
    EXPECT_FALSE(frame("given_back") == frame("given_back_board")) << "the screen before the board";
    EXPECT_TRUE(frame("kept") == frame("kept_board")) << "the board as it stood";
}

}  // namespace
}  // namespace qv::test
