// The commentary box through a calendar race replayed pass by pass as the scene does (the
// runners move on every second pass, the box types on every pass) with the kit's own lines:
// the rows of the box followed line by line, and its pixels on a panel of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Palette.h"
#include "game/world/GameState.h"
#include "platform/GlyphSource.h"
#include "programme/world/RaceKey.h"
#include "race/CommentaryWindow.h"
#include "race/RaceCommentary.h"
#include "race/RaceViewer.h"
#include "race/rules/RaceSimulation.h"
#include "race/rules/RaceSimulator.h"
#include "raceday/world/RaceCard.h"
#include "tests/engine/PictureFixtures.h"
#include "tests/race/RaceFixture.h"

namespace qv::test {
namespace {

// What the box showed from 400 m out to the end of the race.
struct WatchedStraight {
    std::vector<std::string> texts;   // each line said, as typed
    std::vector<std::int32_t> boxOf;  // the box (counted by the clearings) each line began in
    // The box's rows after each line was typed: the index of the line on each row, -1 none.
    std::vector<std::vector<std::int32_t>> rows;
};

// The box's pixels through the race on a lower panel of its own: the panel is painted as the
// scene paints its picture, the box white inside a frame of rows in colours that no text
// takes, and painted again over the box at every view change, after which the scene draws
// the commentary window again.
struct WatchedBox {
    static constexpr Rect kBox{128, 340, 304, 120};
    static constexpr Colour kFrameColours[2] = {0x631F, 0x6314};  // light blue, beige
    picturetest::Board board{560, 512};
    std::int32_t scrolls = 0, viewChanges = 0;
    std::uint32_t inkSeen = 0;        // text pixels seen in the box, the most at one look
    std::vector<std::string> faults;  // the first few
    std::uint32_t faultCount = 0;

    void fault(const std::string& what) {
        if (++faultCount <= 8) faults.push_back(what);
    }

    void paintPanel() {
        for (int y = 320; y < 512; ++y) board.canvas.fillRect(0, y, 560, 1, 0, kRasterCopy, kFrameColours[y & 1]);
        board.canvas.fillRectIn(kBox, 0, kRasterCopy, kWhite);
    }
    std::vector<Colour> boxPixels() {
        std::vector<Colour> pixels(static_cast<std::size_t>(kBox.w) * kBox.h);
        board.canvas.readPixelsIn(kBox, pixels.data());
        return pixels;
    }
    // Every pixel of the box is its white or a text colour.
    void lookAtBox(const std::string& when) {
        std::uint32_t strays = 0, ink = 0;
        for (const Colour c : boxPixels()) {
            strays += c != kWhite && c != kCommentaryColour && c != kMarkedRed ? 1 : 0;
            ink += c == kCommentaryColour || c == kMarkedRed ? 1 : 0;
        }
        inkSeen = std::max(inkSeen, ink);
        if (strays > 0) fault(when + ": " + std::to_string(strays) + " pixels neither white nor text");
    }
};

class StretchCommentaryTest : public RaceTest {
protected:
    void SetUp() override {
        RaceTest::SetUp();
        ASSERT_FALSE(runUntilExit([] { loadRaceMessages(); }).has_value()) << "RACEMSG.QVL did not load";
    }

    // The first race of the calendar in the area at that distance.
    static RaceKey raceInArea(std::uint32_t area, std::uint32_t metres) {
        for (std::uint32_t at = 0; at < 48 * 14; ++at) {
            const RaceKey key = makeRaceKey(at / 56, at / 14 % 4, 0, area, at % 14, 0);
            if (isValidRaceId(raceOfKey(key)) && raceDistance(raceOfKey(key)) == metres) return key;
        }
        return kNoRaceKey;
    }

    // The race with runner `players` the player's, from the gate to the last line; its box on
    // the panel of `panel` when one is given.
    WatchedStraight watchRace(RaceKey key, std::uint32_t players, WatchedBox* panel = nullptr,
                              std::int32_t commentator = 3) {
        setCurrentDate(key.month(), key.week(), 0);
        resetRaceCard();
        setRaceCardKind(key.area());
        setRaceCardNumber(key.number());
        calendarField(key, 0);
        ProgrammeRunnerTable& table = programmeRunnerTable();
        const std::uint32_t horse = table.runnerHorse(players);
        const std::uint32_t owner = horseOwner(horse);
        setHorseOwner(horse, kPlayerOwner);
        raceSimulator().simulateRace(table);

        CommentaryWindow window;
        RaceReplay replay;
        RaceCommentary director{replay, window, commentator};
        initCommentaryWindow(window, &table, panel != nullptr ? &panel->board.canvas : nullptr, WatchedBox::kBox,
                             commentator);
        // The scene draws the panel, then the window, before the first pass and after each view change.
        bool panelDue = panel != nullptr;
        director.reset();
        director.setRunnerTable(&table);
        replay.runnerCount = raceRunnerCount();
        startReplay(replay);
        replay.phase = kPhaseBackStretch;

        WatchedStraight watched;
        std::vector<std::int32_t> rows(static_cast<std::size_t>(window.rows), -1);
        std::int32_t box = 0;
        const auto clearRows = [&] {
            std::fill(rows.begin(), rows.end(), -1);
            ++box;
        };
        std::int32_t line = -1;  // the index of the line being typed in watched.texts
        for (std::int32_t pass = 0; pass < 40'000; ++pass) {
            const bool drawn = (pass & 1) == 0;
            if (drawn) {
                replay.stepRunners();
                if (replay.leaderPosition() >= 91 && replay.focusLocked == 0) replay.focusRunner = replay.order[0];
                if (panelDue) {
                    const std::vector<Colour> before = panel->boxPixels();
                    panel->paintPanel();
                    redrawCommentaryWindow(window);
                    panelDue = false;
                    if (pass > 0) {
                        const std::string when = "view change " + std::to_string(++panel->viewChanges) + " at " +
                                                 std::to_string(replay.replayClock / 10) + " m";
                        if (panel->boxPixels() != before) panel->fault(when + ": the box lost what it showed");
                        panel->lookAtBox(when);
                    }
                }
                const std::int32_t phase = replay.phase;
                if (replay.phase == kPhaseBackStretch && replay.leaderPosition() >= replay.homeStraightMark) {
                    replay.phase = kPhaseHomeTurn;
                } else if (replay.phase == kPhaseHomeTurn && replay.leaderPosition() >= replay.lastStretchMark) {
                    replay.phase = kPhaseHomeStretch;
                }
                panelDue = panel != nullptr && replay.phase != phase;
                if (replay.phase != kPhaseHomeTurn) replay.updateCamera();
            }
            const bool watching = replay.raceLength - replay.replayClock <= 4000;
            const bool idle = isCommentaryIdle(window);
            const std::int32_t speaker = window.speaker;
            director.event(kCallRunning);
            if (idle && !isCommentaryIdle(window)) {
                // Another speaker starts on a clean box.
                if (window.speaker != speaker && speaker <= 1) clearRows();
                line = -1;
                if (watching) {
                    line = static_cast<std::int32_t>(watched.texts.size());
                    watched.texts.emplace_back(window.text);
                    watched.boxOf.push_back(-1);
                }
            }
            const std::int32_t pending = window.clearPending, scrolling = window.scrolling;
            const std::int32_t row = window.row, column = window.column, position = window.position;
            commentaryWindowTick(window);
            if (panel != nullptr && scrolling != 0) {
                ++panel->scrolls;
                panel->lookAtBox("scroll step at " + std::to_string(replay.replayClock / 10) + " m");
            }
            if (pending != 0 && window.clearPending == 0) clearRows();
            if (scrolling != 0 && window.scrolling == 0) {
                rows.erase(rows.begin());
                rows.push_back(-1);
            }
            // A character was typed: the row holds the line.
            if (window.column > 0 && (window.column != column || window.row != row)) {
                rows[static_cast<std::size_t>(window.row)] = line;
                if (line >= 0 && watched.boxOf[static_cast<std::size_t>(line)] < 0) {
                    watched.boxOf[static_cast<std::size_t>(line)] = box;
                }
            }
            if (line >= 0 && position < window.length && window.position == window.length) watched.rows.push_back(rows);
            if (drawn) replay.advanceClock();
            if (replay.phase == kPhaseHomeStretch && replay.lastPosition() > replay.raceLength &&
                director.flag(CommentaryFlag::FocusResult) && isCommentaryIdle(window)) {
                break;
            }
        }
        setHorseOwner(horse, owner);
        return watched;
    }
};

// The calls of the straight come round in cycles; in the box they never read twice: no line
// stands on two rows at once, the same two lines never follow each other twice, and a fresh
// box never holds just what the one before it held.
TEST_F(StretchCommentaryTest, TheBoxNeverShowsTheSameCallsOfTheStraightTwice) {
    struct StraightCase {
        std::uint32_t area, metres;
        std::uint32_t players;  // the player's runner, whom the commentary follows abroad
        const char* what;
    };
    const StraightCase cases[] = {
        {3, 1200, 0, "a sprint in America"}, {3, 1600, 5, "a mile in America"},
        {3, 2000, 11, "2000 m in America"},  {4, 1600, 3, "a mile in Europe"},
        {4, 2400, 8, "2400 m in Europe"},    {4, 3200, 14, "a stayers' race in Europe"},
        {0, 1200, 2, "a home sprint"},       {1, 2000, 6, "2000 m at home"},
    };
    for (const StraightCase& c : cases) {
        SCOPED_TRACE(c.what);
        const RaceKey key = raceInArea(c.area, c.metres);
        ASSERT_NE(key, kNoRaceKey);
        const WatchedStraight w = watchRace(key, c.players);
        ASSERT_GE(w.texts.size(), 4u) << "the straight has its calls";
        std::string said;
        for (const std::string& t : w.texts) said += "\n  " + t;
        SCOPED_TRACE("said in the straight:" + said);
        for (const std::vector<std::int32_t>& rows : w.rows) {
            for (std::size_t a = 0; a < rows.size(); ++a) {
                for (std::size_t b = a + 1; b < rows.size(); ++b) {
                    if (rows[a] < 0 || rows[b] < 0 || rows[a] == rows[b]) continue;
                    EXPECT_NE(w.texts[static_cast<std::size_t>(rows[a])], w.texts[static_cast<std::size_t>(rows[b])])
                        << "rows " << a << " and " << b << " of one box";
                }
            }
        }
        for (std::size_t k = 3; k < w.texts.size(); ++k) {
            EXPECT_FALSE(w.texts[k] == w.texts[k - 2] && w.texts[k - 1] == w.texts[k - 3])
                << "two lines twice over: " << w.texts[k - 1] << " / " << w.texts[k];
        }
        std::vector<std::vector<std::string>> boxes;
        for (std::size_t k = 0; k < w.texts.size(); ++k) {
            if (k == 0 || w.boxOf[k] != w.boxOf[k - 1]) boxes.emplace_back();
            boxes.back().push_back(w.texts[k]);
        }
        for (std::size_t b = 1; b < boxes.size(); ++b) {
            EXPECT_NE(boxes[b], boxes[b - 1]) << "box " << b << " holds what box " << b - 1 << " held";
        }
    }
}

// Whole races at home and abroad on the box's own panel: a scroll pulls nothing in from under
// the box, which stays its white and the text's colours, and a view change, which paints the
// panel over the box, leaves it showing just what it showed, the line being typed going on
// where it stood.
TEST_F(StretchCommentaryTest, TheBoxKeepsItsWhiteAndItsLinesThroughEveryScrollAndViewChange) {
    struct BoxCase {
        std::uint32_t area, metres, players;
        std::int32_t commentator;
        const char* what;
    };
    const BoxCase cases[] = {
        {0, 1200, 2, 3, "a home sprint"},
        {1, 2000, 6, 0, "2000 m at home with the guest, who takes the box from the announcer"},
        {3, 1600, 5, 3, "a mile in America"},
        {4, 2400, 8, 3, "2400 m in Europe"},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.what);
        const RaceKey key = raceInArea(c.area, c.metres);
        ASSERT_NE(key, kNoRaceKey);
        WatchedBox box;
        watchRace(key, c.players, &box, c.commentator);
        EXPECT_GT(box.scrolls, 0) << "the box scrolled";
        EXPECT_EQ(box.viewChanges, 2) << "the home turn and the home straight";
        if (plat::typefaceAvailable(plat::Typeface::gothic)) {
            EXPECT_GT(box.inkSeen, 0u) << "the lines were drawn";
        }
        EXPECT_EQ(box.faultCount, 0u);
        for (const std::string& what : box.faults) ADD_FAILURE() << what;
    }
}

}  // namespace
}  // namespace qv::test
