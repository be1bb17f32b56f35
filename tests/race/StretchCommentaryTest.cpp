// The home straight as the commentary box shows it: a calendar race replayed pass by pass as
// the scene does (the runners move on every second pass, the box types on every pass) with the
// kit's own lines, and the rows of the box followed line by line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "game/world/GameState.h"
#include "programme/world/RaceKey.h"
#include "race/CommentaryWindow.h"
#include "race/RaceCommentary.h"
#include "race/RaceViewer.h"
#include "race/rules/RaceSimulation.h"
#include "race/rules/RaceSimulator.h"
#include "raceday/world/RaceCard.h"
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

    // The race with runner `players` the player's, from the gate to the last line.
    WatchedStraight watchRace(RaceKey key, std::uint32_t players) {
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

        const std::int32_t commentator = 3;
        CommentaryWindow window;
        RaceReplay replay;
        RaceCommentary director{replay, window, commentator};
        initCommentaryWindow(window, &table, nullptr, {128, 340, 304, 120}, commentator);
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
                if (replay.phase == kPhaseBackStretch && replay.leaderPosition() >= replay.homeStraightMark) {
                    replay.phase = kPhaseHomeTurn;
                } else if (replay.phase == kPhaseHomeTurn && replay.leaderPosition() >= replay.lastStretchMark) {
                    replay.phase = kPhaseHomeStretch;
                }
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
            if (replay.phase == kPhaseHomeStretch && replay.lastPosition() > replay.raceLength && director.flag(44) &&
                isCommentaryIdle(window)) {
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

}  // namespace
}  // namespace qv::test
