// The race caller and the walk into the gate, without a window: the director is driven with
// the replay of a simulated race (or a checkpoint store set by hand) and the lines it chose are
// read back by their names.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "MessageIds.h"
#include "RaceKeys.h"
#include "RacePhrases.h"
#include "engine/Random.h"
#include "race/CommentaryWindow.h"
#include "race/RaceCommentary.h"
#include "race/RaceViewer.h"
#include "race/rules/LastRaceResult.h"
#include "race/rules/RaceSimulation.h"
#include "race/rules/RaceSimulator.h"
#include "tests/race/RaceFixture.h"

namespace qv::test {
namespace {

// Each test sets up a race, sends events to one commentary director and checks the phrase, message
// or flag left behind. The director works on the fixture's own replay and window, so a test steers
// it by changing those two between events. It speaks into an idle window and marks a finished step
// with a flag; that is why tests call idle() before an event and reset the director or clear a
// flag before repeating one. Derived fixtures replace the simulated finish with hand-set
// checkpoints or step the walk into the gate. The last test checks the choice of race ending
// without a fixture.
class RaceCommentaryTest : public RaceTest {
protected:
    void SetUp() override {
        RaceTest::SetUp();
        // The tests compare phrase and message numbers, not text, so a null table of length 0 is
        // passed.
        setRaceMessagesForTest(nullptr, 0);
        initCommentaryWindow(window, nullptr, nullptr, {128, 340, 304, 120}, commentator);
        director.reset();
    }

    // A race of its own of n runners, simulated, with the replay at its start.
    void runOwnRace(std::uint32_t metres, std::uint32_t n = 8, std::uint32_t seed = 4321) {
        // The order matters: the conditions come first, then the field that runs under them, then
        // the simulation that produces what the replay shows. Track, surface and going are all 0,
        // so length, field size and seed are what tell one race from another.
        RaceConditions& race = ownRace(0, 0, metres, 0, seed);
        RunnerTable& table = ownField(race, spreadField(n));
        table.prepareRunners();
        raceSimulator().simulateRace(table);
        director.setRunnerTable(&table);
        // Assigning a fresh value clears the replay in place. The director was built on this same
        // object and goes on seeing it.
        replay = RaceReplay{};
        replay.runnerCount = n;
        startReplay(replay);
    }

    // The window is taken to have typed whatever it was given.
    void idle() {
        // A window counts as idle once the typing position has caught up with the length and no
        // pause or hold-off is left. All three are cleared, or the next event would be put off to
        // a later frame.
        window.position = window.length;
        window.pause = 0;
        window.holdOff = 0;
    }

    // Every phrase the running commentary says over the whole replay, with the phase of each frame.
    std::vector<CommentaryPhrase> replayLines() {
        // Plays the race frame by frame in place of the viewer: step the runners, move the phase
        // on, aim the camera, then send one running event. One entry is recorded for each frame in
        // which something was said.
        std::vector<CommentaryPhrase> lines;
        replay.phase = kPhaseBackStretch;
        // The replay ends once the last runner is more than 100 units, or 10 m, past the finish,
        // which leaves frames for the lines after the race. The limit of 20,000 frames stops a
        // replay that does not get there.
        for (int frame = 0; frame < 20'000 && replay.lastPosition() <= replay.raceLength + 100; ++frame) {
            replay.stepRunners();
            // The leader's position moves the phase on, and the phase goes forward only. The next
            // check is a separate if, so a leader already past both marks would take both steps in
            // one frame.
            if (replay.phase == kPhaseBackStretch && replay.leaderPosition() >= replay.homeStraightMark) {
                replay.phase = kPhaseHomeTurn;
            }
            if (replay.phase == kPhaseHomeTurn && replay.leaderPosition() >= replay.lastStretchMark) {
                replay.phase = kPhaseHomeStretch;
            }
            // The camera looks where the commentary turned it.
            const std::uint32_t f = replay.focusRunner < 16 ? replay.focusRunner : replay.order[0];
            // The camera is held 40 units, or 4 m, ahead of the runner it follows.
            replay.cameraPos = replay.runnerPos[f] + 40;
            const CommentaryPhrase before = director.lastPhrase();
            idle();
            director.event(kCallRunning);
            // Two signs show that a line was said. A changed phrase is one; a window that is no
            // longer idle is the other, and it catches the same phrase said twice in a row, which
            // the comparison alone would miss.
            if (director.lastPhrase() != before || !isCommentaryIdle(window)) lines.push_back(director.lastPhrase());
            replay.advanceClock();
        }
        return lines;
    }

    std::int32_t commentator = 0;
    RaceReplay replay;
    CommentaryWindow window;
    // Members are initialised in the order they are declared, so the director has to stay below
    // the replay, window and commentator it is built from.
    RaceCommentary director{replay, window, commentator};
};

// Race numbers count from 0, so 0 to 4 are the five races of a series, and 5 or 7 falls outside it
// and opens as a stand-alone race. The third race, number 2, also looks at the race id: the Autumn
// Mile gets the decider's line, while the July Grand Prix and no race at all share the ordinary
// one.
TEST_F(RaceCommentaryTest, AStandAloneRaceOpensByItsPlaceInTheSeries) {
    struct Case {
        std::uint32_t number;
        RaceId race;
        CommentaryPhrase line;
    };
    namespace rp = race_phrase;
    const Case cases[] = {
        {7, kNoRace, rp::StandAloneOpening},
        {0, kNoRace, rp::SeriesFirstOpening},
        {1, kNoRace, rp::SeriesSecondOpening},
        {2, race_id::AutumnMile, rp::SeriesThirdDeciderOpening},
        {2, race_id::JulyGrandPrix, rp::SeriesThirdOpening},
        {2, kNoRace, rp::SeriesThirdOpening},
        {3, kNoRace, rp::SeriesFourthOpening},
        {4, kNoRace, rp::SeriesLastOpening},
        {5, kNoRace, rp::StandAloneOpening},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "race number " << c.number << ", race " << c.race);
        RaceConditions& race = ownRace(0, 0, 1600);
        ownField(race, spreadField(6));
        race.setRaceNumber(c.number);
        race.setRaceId(c.race);
        // Without the reset the Opening flag of the case before would still be set, and the check
        // of the flag below would prove nothing.
        director.reset();
        idle();
        director.event(kCallOpening);
        EXPECT_EQ(director.lastPhrase(), c.line);
        EXPECT_TRUE(director.flag(CommentaryFlag::Opening));
    }
}

TEST_F(RaceCommentaryTest, ABusyWindowLeavesTheLineToALaterFrame) {
    RaceConditions& race = ownRace(0, 0, 1600);
    ownField(race, spreadField(6));
    // The length is now ahead of the typing position, which is what makes the window busy.
    window.length = 5;  // still typing
    director.event(kCallOpening);
    // The flag is set when the line is said, not when the event arrives. Sending the same event
    // again on a later frame is therefore enough to get the line.
    EXPECT_FALSE(director.flag(CommentaryFlag::Opening));
    EXPECT_EQ(director.lastPhrase(), kNoPhrase);
    idle();
    director.event(kCallOpening);
    EXPECT_TRUE(director.flag(CommentaryFlag::Opening));
}

TEST_F(RaceCommentaryTest, WithoutARestlessRunnerBothGateLinesPassOnceTheFieldIsIn) {
    runOwnRace(1600, 6);
    replay.setUpGateApproach();
    // The low two bits hold the speed class and are kept. The mask clears the restless bit 0x04,
    // the refused bit 0x08 and the count of backing frames in the high four bits.
    for (auto& g : replay.gateState) g = static_cast<std::uint8_t>(g & 0x03);
    director.event(kCallRestless);
    EXPECT_FALSE(director.flag(CommentaryFlag::Restless)) << "the last runner is still behind the gate";
    // Position 0 is the stall, and a runner still walking up has a negative position. This puts
    // the whole field in at once.
    for (std::int32_t& p : replay.runnerPos) p = 0;
    // The positions were written by hand, so the running orders must be rebuilt before the
    // director is asked again.
    replay.sortRunnerOrders(kPhaseGate);
    director.event(kCallRestless);
    // With no restless runner to name, both steps are ticked off in silence, so the flags are set
    // while the last phrase stays empty.
    director.event(kCallGateSecond);
    EXPECT_TRUE(director.flag(CommentaryFlag::Restless));
    EXPECT_TRUE(director.flag(CommentaryFlag::GateSecond));
    EXPECT_EQ(director.lastPhrase(), kNoPhrase) << "neither said a line";
}

TEST_F(RaceCommentaryTest, TheLengthOfTheRaceDecidesPaceTimeAndIntroductions) {
    // A 1400 m race has no pace time, no guest's pace comment and no introductions; a stand-alone
    // race of 2000 m says the pace time, the guest's comment and its introductions.
    namespace rp = race_phrase;
    const auto isPaceTime = [](CommentaryPhrase l) { return l == rp::PaceTimeHalfway || l == rp::PaceTimeThousand; };
    // Introductions lie in two separate runs of phrase numbers, one for programme races and one
    // for stand-alone races. The + 2 takes in the two numbers that follow the last named phrase.
    const auto isIntroduction = [](CommentaryPhrase l) {
        return (l >= rp::IntroFocusLeads && l <= rp::IntroMilestoneRunnerRating + 2) ||
               (l >= rp::StandAloneHighlights && l <= rp::StandAloneRunnerFromBack);
    };
    // The guest's comments: four phrases from each run's first, the first runs from the fastest pace's.
    const auto isGuestPace = [](CommentaryPhrase l) {
        return l >= rp::GuestPaceVeryFast && l <= rp::GuestPaceSettled + 3;
    };
    // The replay is run to its end, so a missing line means that it was left out and not that the
    // race stopped too early.
    runOwnRace(1400);
    for (CommentaryPhrase line : replayLines()) {
        EXPECT_FALSE(isPaceTime(line) || isIntroduction(line) || isGuestPace(line)) << "phrase " << line;
    }
    // The flag stays clear in the short race, so it tells whether the pace time was really given.
    EXPECT_FALSE(director.flag(CommentaryFlag::PaceTime));
    EXPECT_TRUE(director.flag(CommentaryFlag::SixHundredToGo)) << "the 620 m line ends the mid-race cycle";
    EXPECT_TRUE(director.flag(CommentaryFlag::FocusResult)) << "the finish lines were reached";

    // The flags of the first race would silence the same lines in the second, so the director
    // starts afresh.
    director.reset();
    runOwnRace(2000);
    const std::vector<CommentaryPhrase> lines = replayLines();
    const auto has = [&lines](auto test) { return std::any_of(lines.begin(), lines.end(), test); };
    EXPECT_TRUE(has([](CommentaryPhrase l) { return l == rp::PaceTimeThousand; }));
    EXPECT_TRUE(has(isGuestPace));
    EXPECT_TRUE(has([](CommentaryPhrase l) { return l == rp::StandAloneHighlights; }));
    EXPECT_TRUE(
        has([](CommentaryPhrase l) { return l >= rp::StandAloneRunnerLeads && l <= rp::StandAloneRunnerFromBack; }));
}

// Checks the order of the segments by where the first line of each turns up in the recorded list.
// Each segment is a range of phrase numbers, so the test does not depend on which variant is
// chosen.
TEST_F(RaceCommentaryTest, AWatchedRaceSaysItsSegmentsInOrder) {
    namespace rp = race_phrase;
    runOwnRace(1800, 10, 99);
    const std::vector<CommentaryPhrase> lines = replayLines();
    // Both ends of the range belong to it. The result is an index into the recorded lines, or -1
    // when no line of the segment was said.
    const auto firstOf = [&lines](CommentaryPhrase from, CommentaryPhrase to) {
        for (std::size_t k = 0; k < lines.size(); ++k) {
            if (lines[k] >= from && lines[k] <= to) return static_cast<std::int32_t>(k);
        }
        return -1;
    };
    const std::int32_t breakLine = firstOf(rp::GoodStarts, rp::PositionsContested);
    const std::int32_t settle = firstOf(rp::OrderSettles, rp::LongRaceSettles);
    const std::int32_t sixTwenty = firstOf(rp::SixHundredToGo, rp::SixHundredToGo);
    const std::int32_t finish = firstOf(rp::FinishFourAbreast, rp::FinishDominant);
    // A missing segment has to stop the test here: its -1 is smaller than any real index and could
    // pass the comparisons below.
    ASSERT_NE(breakLine, -1);
    ASSERT_NE(settle, -1);
    ASSERT_NE(sixTwenty, -1);
    ASSERT_NE(finish, -1);
    EXPECT_LT(breakLine, settle);
    EXPECT_LT(settle, sixTwenty);
    EXPECT_LT(sixTwenty, finish);
    EXPECT_TRUE(director.flag(CommentaryFlag::FinishLine) && director.flag(CommentaryFlag::Result) &&
                director.flag(CommentaryFlag::WinnerStory) && director.flag(CommentaryFlag::FocusResult));
}

TEST_F(RaceCommentaryTest, AHomeGradeOneOpensWithItsOwnLineAndNamesARestlessRunnerTwice) {
    const RaceKey key = calendarRace(0, 2400, kGradeG1);
    // The calendar may hold no such race, and the field and the simulation below need a real key.
    ASSERT_NE(key, kNoRaceKey);
    calendarField(key, 0);
    raceSimulator().simulateRace(programmeRunnerTable());
    director.setRunnerTable(&programmeRunnerTable());
    replay = RaceReplay{};
    replay.runnerCount = 16;
    replay.setUpGateApproach();
    idle();
    director.event(kCallOpening);
    // The big races have one opening each, in a row from BigRaceOpenings, and the race's index
    // among the big races picks the one.
    EXPECT_EQ(director.lastPhrase(), race_phrase::BigRaceOpenings + bigRaceIndex(currentRaceId()));

    // The bit is set after setUpGateApproach, which fills in the gate states itself. Marking just
    // one runner makes the expected subject certain.
    replay.gateState[5] |= 0x08;  // runner 5 has refused once
    idle();
    director.event(kCallRestless);
    EXPECT_EQ(director.lastPhrase(), race_phrase::GateRefusal);
    EXPECT_EQ(window.subject, 5);
    idle();
    director.event(kCallGateSecond);
    // The second gate line comes back to the runner named in the first, so the subject is 5 both
    // times. The roll subject is a separate value and stays at no runner.
    EXPECT_EQ(director.lastPhrase(), race_phrase::GateRefuserIn);
    EXPECT_EQ(window.subject, 5);
    EXPECT_EQ(director.rollSubject(), kNoRunner);

    // The race itself: the pace time, the guest's comment and the favourite's introduction.
    namespace rp = race_phrase;
    // The replay was left in the walk to the gate, so it must be put at the start of the race
    // before its lines are collected.
    startReplay(replay);
    const std::vector<CommentaryPhrase> lines = replayLines();
    const auto has = [&lines](CommentaryPhrase from, CommentaryPhrase to) {
        return std::any_of(lines.begin(), lines.end(), [=](CommentaryPhrase l) { return l >= from && l <= to; });
    };
    EXPECT_TRUE(has(rp::PaceTimeThousand, rp::PaceTimeThousand));
    EXPECT_TRUE(has(rp::GuestPaceVeryFast, rp::GuestPaceSettled + 3));
    EXPECT_TRUE(has(rp::IntroFocusLeads, rp::IntroFocusMidfield));
    EXPECT_TRUE(director.flag(CommentaryFlag::FocusResult));
}

// The finish store set by hand: the last checkpoint and the one three before it.
class FinishLineTest : public RaceCommentaryTest {
protected:
    void SetUp() override {
        RaceCommentaryTest::SetUp();
        runOwnRace(1600, 6);
        // The finish is compared with the checkpoint three before it, so the race needs at least
        // four checkpoints; with fewer, last - 3 would wrap round, as the index is unsigned.
        last = raceCheckpointCount() - 1;
        for (std::uint32_t k : {last, last - 3}) {
            RaceCheckpoint& c = sim::state.store[k];
            for (std::uint32_t p = 0; p < 6; ++p) {
                // Runner p is put at position p. The two arrays are inverses of each other, so a
                // test that changes the order has to change both.
                c.runnerAtPosition[p] = static_cast<std::uint8_t>(p);
                c.positionOfRunner[p] = static_cast<std::uint8_t>(p);
                // Gaps are tenths of a metre behind the leader: runner 3 gets 300, or 30 m. The
                // field is spread wide, so no finish is close until a test makes it so.
                c.gap[p] = static_cast<std::int32_t>(100 * p);
                c.lane[p] = static_cast<std::uint8_t>(p);
            }
        }
        // The finish lines come after the hundred-metre line. Setting its flag lets the next
        // running event go straight to them.
        director.setFlag(CommentaryFlag::HundredToGo);
    }
    RaceCheckpoint& finish() { return sim::state.store[last]; }
    RaceCheckpoint& earlier() { return sim::state.store[last - 3]; }
    // Sends one running event with the clock moved up to the race length and returns the phrase
    // left afterwards. If the event says nothing, that is still the phrase from before, so callers
    // first clear the flag of the step they test or reset the director.
    CommentaryPhrase said() {
        replay.replayClock = replay.raceLength;
        idle();
        director.event(kCallRunning);
        return director.lastPhrase();
    }
    std::uint32_t last = 0;
};

TEST_F(FinishLineTest, CloseFinishesNameTheWholeBunch) {
    struct Case {
        std::int32_t second, third, fourth;
        CommentaryPhrase line;
    };
    // A gap of 4 units, 0.4 m, still belongs to the bunch and 5 does not. With gaps 0, 4 and 5 the
    // third is in and the fourth is out, which makes three abreast; a second at 5 leaves the
    // winner alone and gives the line for holding off.
    const Case cases[] = {
        {0, 2, 4, race_phrase::FinishFourAbreast},  // a dead heat of two, the fourth 0.4 m back
        {0, 4, 5, race_phrase::FinishThreeAbreast},
        {4, 40, 60, race_phrase::FinishTwoAbreast},
        {5, 40, 60, race_phrase::FinishHoldsOff},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        director.clearFlag(CommentaryFlag::FinishLine);
        // Gaps are stored by runner. Here runner p finished at position p, so the index is also
        // the place.
        finish().gap[1] = c.second;
        finish().gap[2] = c.third;
        finish().gap[3] = c.fourth;
        EXPECT_EQ(said(), c.line);
    }
}

// The earlier checkpoint tells whether the winner came from behind, and the two lanes there choose
// the line. From 19 units back, lane 0 gives the rail line. Against a leader in lane 5, lane 12 is
// far outside, 9 is outside, and 7 is too near for either, so the winner simply draws clear. Lane
// 1 against 6 comes through on the inside, while 2 against 3 is again too near.
TEST_F(FinishLineTest, AWinnerFromBehindIsCalledByItsLane) {
    struct Case {
        std::int32_t behindAtK;
        std::uint8_t winnerLane, leaderLane;
        CommentaryPhrase line;
    };
    namespace rp = race_phrase;
    const Case cases[] = {
        // 1.8 m behind counts as leading: the line by the final margin (7.8 m)
        {18, 9, 0, rp::FinishSafely},        {19, 0, 5, rp::FinishFromTheRail}, {19, 12, 5, rp::FinishFromFarOutside},
        {19, 9, 5, rp::FinishFromOutside},   {19, 7, 5, rp::FinishDrawsClear},  {19, 2, 3, rp::FinishDrawsClear},
        {19, 1, 6, rp::FinishThroughInside},
    };
    // The final margin is the same in all cases, so a different line can come only from the
    // earlier checkpoint.
    finish().gap[1] = 78;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.behindAtK << " behind, lanes " << int(c.winnerLane) << "/"
                                        << int(c.leaderLane));
        director.clearFlag(CommentaryFlag::FinishLine);
        // Runner 0 wins; three checkpoints before, runner 1 led it.
        earlier().runnerAtPosition[0] = 1;
        earlier().runnerAtPosition[1] = 0;
        // The positions are swapped together with the runners above, so that both arrays tell the
        // same order.
        earlier().positionOfRunner[0] = 1;
        earlier().positionOfRunner[1] = 0;
        // Runner 1 leads here and so has gap 0, while the later winner has the distance it still
        // has to make up.
        earlier().gap[1] = 0;
        earlier().gap[0] = c.behindAtK;
        earlier().lane[0] = c.winnerLane;
        earlier().lane[1] = c.leaderLane;
        EXPECT_EQ(said(), c.line);
    }
}

// The margins to the second, third and fourth are read together. A first margin of 3 gives the
// close bunch when followed by 1 and 0, but the line for a close fight behind when followed by 0
// and 4.
TEST_F(FinishLineTest, TheResultAndTheFocusLineFollowTheMarginsAndTimes) {
    LastRaceResult& result = lastRaceResult();
    struct Margins {
        std::uint32_t m1, m2, m3;
        CommentaryPhrase line;  // none: the winner's story follows at once
    };
    namespace rp = race_phrase;
    const Margins margins[] = {
        {0, 5, 5, rp::ResultPhoto},      {1, 5, 5, rp::ResultNarrow},
        {3, 1, 0, rp::ResultCloseBunch}, {3, 0, 4, rp::ResultCloseBehind},
        {4, 4, 6, rp::ResultClear},      {6, 5, 6, rp::ResultRunaway},
        {11, 2, 6, kNoPhrase},
    };
    for (const Margins& m : margins) {
        SCOPED_TRACE(m.line);
        director.reset();
        director.setFlag(CommentaryFlag::HundredToGo);
        // With the finish line marked as said, the result is the next step due.
        director.setFlag(CommentaryFlag::FinishLine);
        result.setResultMarginAtPlace(1, m.m1);
        result.setResultMarginAtPlace(2, m.m2);
        result.setResultMarginAtPlace(3, m.m3);
        said();
        EXPECT_TRUE(director.flag(CommentaryFlag::Result));
        // When no result line fits, as with 11, 2 and 6, the Result flag is set all the same and
        // the same event goes on to the winner's story. That is why the expected phrase is then
        // the story and not an empty one.
        EXPECT_EQ(director.lastPhrase(), m.line == kNoPhrase ? race_phrase::WinStandAlone : m.line);
    }
}

TEST_F(FinishLineTest, AFocusRunnerBeatenOnTheSameTimeIsCalledSo) {
    // A programme race is needed for the focus: the stand-alone story leaves no focus line due.
    // The focus line itself reads only the result and the focus runner.
    LastRaceResult& result = lastRaceResult();
    const std::uint32_t f = director.commentaryFocus();
    // Any runner other than the focus will do as the winner: runner 1 if the focus is 0, otherwise
    // runner 0.
    const std::uint32_t other = f == 0 ? 1 : 0;
    // The focus runner is put second, and the loop adds the other four, so each of the six appears
    // at one place.
    std::vector<std::uint32_t> order = {other, f};
    for (std::uint32_t i = 0; i < 6; ++i) {
        if (i != f && i != other) order.push_back(i);
    }
    for (std::uint32_t p = 0; p < 6; ++p) result.setResultRunnerAtPlace(p, order[p]);
    // The winner's time stays at 960. The second's time is then 960 or 961, so the smallest
    // difference already turns beaten on time into plainly beaten.
    result.setResultTimeAtPlace(0, 960);
    for (const auto& [time, line] :
         {std::pair{960u, race_phrase::FocusBeatenOnTime}, std::pair{961u, race_phrase::FocusBeaten}}) {
        director.reset();
        using enum CommentaryFlag;
        // Each step before the focus line is marked as done, and FocusResultDue makes the line
        // itself due. Without them the event would stop at an earlier step.
        for (CommentaryFlag done : {HundredToGo, FinishLine, Result, WinnerStory, FocusResultDue}) director.setFlag(done);
        result.setResultTimeAtPlace(1, time);
        EXPECT_EQ(said(), line) << "the second place, on the same time or not";
    }
}

TEST_F(RaceCommentaryTest, CeremonyLinesComeInTurnAndTheClipChangesTheLastOne) {
    RaceConditions& race = ownRace(0, 0, 1600);
    ownField(race, spreadField(5));
    const auto run = [this](std::int32_t event, CommentaryFlag stopFlag) {
        std::vector<std::uint32_t> lines;
        // Each event says one line, and the loop stops when the flag of the last line is set.
        // Should that flag stay clear, the loop ends after eight events and the list no longer
        // matches.
        for (int k = 0; k < 8 && !director.flag(stopFlag); ++k) {
            idle();
            director.event(event);
            lines.push_back(director.lastMessage().number());
        }
        return lines;
    };
    // The line flags count from 0, so LegendLines + 4 belongs to the fifth line.
    EXPECT_EQ(run(kCallLegendCeremony, CommentaryFlag::LegendLines + 4),
              (std::vector<std::uint32_t>{51034, 51035, 51036, 51037, 51038}));
    director.reset();
    EXPECT_EQ(run(kCallMemorialCeremony, CommentaryFlag::MemorialLines + 3),
              (std::vector<std::uint32_t>{51054, 51055, 51056, 51058}));
    director.reset();
    // The clip flag is set after the reset, which would clear it. It replaces the last line alone,
    // 51057 for 51058; the three before it are the same.
    director.setFlag(CommentaryFlag::CeremonyClip);
    EXPECT_EQ(run(kCallMemorialCeremony, CommentaryFlag::MemorialLines + 3),
              (std::vector<std::uint32_t>{51054, 51055, 51056, 51057}));
    idle();
    director.event(kCallMemorialCeremony);
    EXPECT_EQ(director.lastMessage().number(), 51057u) << "nothing after the last line";
    EXPECT_EQ(director.lastPhrase(), kNoPhrase) << "a message, not a phrase";
}

// The field has five runners but events are sent for six, as the parade has six pairs of flags.
// The extra pair must pass without reading a runner that is not there.
TEST_F(RaceCommentaryTest, TheParadeIntroducesEveryRunnerTwiceAndNoMore) {
    runOwnRace(1600, 5);
    // The race's line, the featured horse's, the two lines of runners 0-5 (of five), the close.
    std::vector<std::int32_t> events = {kCallParadeRace, kCallParadeFeatured};
    for (std::int32_t i = 0; i < 6; ++i) {
        events.push_back(kCallParadeFirstLine + i);
        events.push_back(kCallParadeSecondLine + i);
    }
    events.push_back(kCallParadeClose);
    for (std::int32_t e : events) {
        idle();
        director.event(e);
    }
    using enum CommentaryFlag;
    std::vector<CommentaryFlag> expected = {ParadeRace, ParadeFeatured, ParadeClose};
    for (std::uint32_t i = 0; i < 6; ++i) expected.push_back(ParadeFirstLines + i);
    for (std::uint32_t i = 0; i < 6; ++i) expected.push_back(ParadeSecondLines + i);
    std::vector<CommentaryFlag> flags;
    // Walks all flags from ParadeRace up to NextInLineSaid, so one set by mistake would show as
    // well. They are collected in the order of the enum and not of the events, which is why
    // ParadeClose is expected third although it was sent last.
    for (std::uint32_t k = 0; ParadeRace + k != NextInLineSaid; ++k) {
        if (director.flag(ParadeRace + k)) flags.push_back(ParadeRace + k);
    }
    EXPECT_EQ(flags, expected) << "a sixth runner's events set their flags without a line";
}

TEST_F(RaceCommentaryTest, OutsideTheBigRacesTheFirstLinesGoByRunnerIndex) {
    runOwnRace(1600, 16);
    struct Case {
        std::uint32_t runner;
        std::uint32_t line;
    };
    // Jockeys of the world: runner i is ridden by jockey i, whose wins decide the index-1 lines.
    for (std::uint32_t i = 0; i < 16; ++i) setRunnerPopularityRank(i, (i + 2) % 16);
    const Case cases[] = {{0, 39141}, {3, 39149}, {5, 39153}, {8, 39161}, {10, 39165}, {13, 39173}, {15, 39177}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.runner);
        EXPECT_EQ(director.paradeFirstLine(c.runner).number(), c.line);
    }
    // Popularity 0-based rank of runner 2 is 4: the middle group's line.
    EXPECT_EQ(director.paradeFirstLine(2), msg::ParadeRunnerMidFancied);
    EXPECT_EQ(director.paradeFirstLine(7).number(), 39159u) << "rank 9 is an outsider";
    EXPECT_EQ(director.paradeFirstLine(12).number(), 39172u) << "rank 14 is a long shot";
}

// Twenty races with two favourites each must give forty different lines within the story range.
TEST_F(RaceCommentaryTest, EveryBigRaceHasAStoryForBothFavourites) {
    runOwnRace(1600, 6);
    std::set<std::uint32_t> seen;
    for (std::uint32_t b = 0; b < 20; ++b) {
        for (std::uint32_t p : {0u, 1u}) {
            // The story is asked for by runner, so the popularity has to be turned into a runner
            // first.
            const std::uint32_t runner = runnerAtPopularity(p);
            const MessageNumber line = paradeStoryLine(b, runner, &standAloneRunnerTable());
            SCOPED_TRACE(testing::Message() << "race " << kBigRaceTable[b] << ", popularity " << p);
            EXPECT_GE(line, msg::ParadeStories);
            EXPECT_LE(line.number(), 39134u);
            // insert reports false for a number already in the set, so a line shared by two races
            // or by both favourites fails here.
            EXPECT_TRUE(seen.insert(line.number()).second) << "each race's lines are its own";
        }
    }
    // Race 20 is one past the last index, and popularity 2 is the third favourite. Both give no
    // message instead of a line from a neighbouring story.
    EXPECT_EQ(paradeStoryLine(20, runnerAtPopularity(0), &standAloneRunnerTable()), kNoMessage);
    EXPECT_EQ(paradeStoryLine(0, runnerAtPopularity(2), &standAloneRunnerTable()), kNoMessage);
}

// --- The walk into the gate ------------------------------------------------------------------

class GateApproachTest : public RaceCommentaryTest {};

TEST_F(GateApproachTest, ThePaddockMoodSetsTheWalkingSpeed) {
    runOwnRace(1600, 6);
    setRunnerPaddockMood(0, kMoodOverKeen);
    setRunnerPaddockMood(1, kMoodDull);
    // The start has a random part, so many seeds are tried. The speed class of these two moods
    // must come out the same for each seed.
    for (std::uint32_t seed = 1; seed < 40; ++seed) {
        setRandomSeed(seed);
        replay.setUpGateApproach();
        EXPECT_EQ(replay.gateState[0] & 3, 0);
        EXPECT_EQ(replay.gateState[1] & 3, 1);
        for (std::uint32_t i = 0; i < 6; ++i) {
            // Runners start 130 units back, 5 more for each index, 50 more for odd ones, and then
            // 0 to 9 at random. Runner 3 has a nearest point of -130 - 15 - 50 = -195, so it must
            // stand between -204 and -195.
            EXPECT_LE(replay.runnerPos[i], -130 - 5 * static_cast<std::int32_t>(i) - 50 * static_cast<std::int32_t>(i & 1) + 0);
            EXPECT_GT(replay.runnerPos[i], -130 - 5 * static_cast<std::int32_t>(i) - 50 * static_cast<std::int32_t>(i & 1) - 10);
        }
    }
}

TEST_F(GateApproachTest, TheFieldWalksIntoItsStallsAndNeverPastThem) {
    runOwnRace(1600, 8);
    replay.setUpGateApproach();
    for (auto& g : replay.gateState) g = static_cast<std::uint8_t>(g | 0x04);  // all restless
    int frames = 0;
    // The walk is over when the last runner stands at 0. The frame limit ends the loop if one
    // keeps refusing.
    while (replay.lastPosition() < 0 && frames < 5000) {
        replay.stepGateApproach();
        for (std::uint32_t i = 0; i < 8; ++i) ASSERT_LE(replay.runnerPos[i], 0);
        ++frames;
    }
    EXPECT_LT(frames, 5000) << "every runner reaches its stall";
    // Bit 0x08 stays set after a refusal, so it can be checked once the field is in. A restless
    // runner has to cross the refusal zone, and its first refusal there is certain.
    for (std::uint32_t i = 0; i < 8; ++i) EXPECT_NE(replay.gateState[i] & 0x08, 0) << "runner " << i << " refused once";
}

TEST_F(GateApproachTest, ARestlessRunnerRefusesOnlyNearTheGateAndAgainByItsSpeed) {
    runOwnRace(1600, 5);
    // Where it may refuse: from 11.2 m to 9.8 m before its stall, after its step.
    for (const auto& [from, refuses] : {std::pair{-116, true}, std::pair{-102, true}, std::pair{-99, false},
                                        std::pair{-120, false}}) {
        // The zone is tested after the step of 4 units. From -116 the runner reaches -112 and from
        // -102 it reaches -98, the two ends of the zone, while -99 gives -95 and -120 gives -116,
        // both outside.
        replay.runnerPos[0] = from;
        replay.gateState[0] = 0x04 | 2;  // restless, speed class 2: 4 units a frame
        replay.stepGateApproach();
        // The high four bits count the frames of backing still to come, so a value other than 0
        // means that the runner has just refused.
        EXPECT_EQ((replay.gateState[0] >> 4) != 0, refuses) << "from " << from;
    }
    // After the first refusal: 1 in 24, 18, 12 and 6 for speed classes 0-3.
    const int chances[4] = {24, 18, 12, 6};
    for (int speed = 0; speed < 4; ++speed) {
        int refusals = 0;
        const int trials = 12'000;
        for (int t = 0; t < trials; ++t) {
            // A runner steps 2 units plus its speed class, so each starts far enough back to stand
            // at -105 after the step, inside the zone for every class.
            replay.runnerPos[0] = -105 - (2 + speed);
            // 0x0C is the restless and refused bits together, which leads to the chance for a
            // repeated refusal instead of the certain first one.
            replay.gateState[0] = static_cast<std::uint8_t>(0x0C | speed);
            replay.stepGateApproach();
            refusals += (replay.gateState[0] >> 4) != 0 ? 1 : 0;
        }
        const double expected = static_cast<double>(trials) / chances[speed];
        // Speed class 0 is expected to refuse 12,000 / 24 = 500 times, and 400 to 600 is accepted.
        // The margin has to be wide because the count is random.
        EXPECT_NEAR(refusals, expected, expected * 0.2) << "speed class " << speed;
    }
}

TEST_F(GateApproachTest, ABackingRunnerWalksBackTwoUnitsAFrame) {
    runOwnRace(1600, 5);
    replay.runnerPos[0] = -100;
    // The 3 in the high four bits orders three frames of backing.
    replay.gateState[0] = static_cast<std::uint8_t>(0x0C | 3 << 4);
    for (int k = 0; k < 3; ++k) replay.stepGateApproach();
    // Three frames of 2 units take the runner from -100 to -106, and the count reaches 0 in the
    // same frames.
    EXPECT_EQ(replay.runnerPos[0], -106);
    EXPECT_EQ(replay.gateState[0] >> 4, 0);
    EXPECT_EQ(replay.sprites[0].moved, 0u) << "its frames run backwards";
}

}  // namespace
}  // namespace qv::test

namespace qv::test {
namespace {

// A margin of 0 or 1 gives the photo finish before anything else is looked at. At 2 the winner's
// close-up needs all four conditions: a programme race, grade one, neither abroad nor local, and
// the player's runner. Each of the last four cases changes one of them and gets no ending.
TEST(RaceEndingTest, TheClosestMarginsGiveThePhotoFinishEvenForThePlayersGradeOneWin) {
    struct Case {
        std::uint32_t margin;
        bool programme, grade1, abroadOrLocal, players;
        RaceEnding ending;
    };
    const Case cases[] = {
        {0, true, true, false, true, RaceEnding::PhotoFinish},
        {1, true, true, false, true, RaceEnding::PhotoFinish},
        {1, false, false, false, false, RaceEnding::PhotoFinish},
        {2, true, true, false, true, RaceEnding::WinnerCloseUp},
        {2, true, true, true, true, RaceEnding::None},
        {2, true, false, false, true, RaceEnding::None},
        {2, false, true, false, true, RaceEnding::None},
        {2, true, true, false, false, RaceEnding::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "margin " << c.margin << " programme " << c.programme << " G1 " << c.grade1
                                        << " abroad " << c.abroadOrLocal << " player's " << c.players);
        EXPECT_EQ(raceEndingOf(c.margin, c.programme, c.grade1, c.abroadOrLocal, c.players), c.ending);
    }
}

}  // namespace
}  // namespace qv::test
