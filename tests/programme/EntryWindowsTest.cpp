// The player's stable week and its entry windows: races too few horses plan to run are
// cancelled and replanned, horses come home from abroad, the overseas registration with its
// fees, the confirmation's outlook, predicted weights and remarks, the travelling jockeys
// booked in two areas, and the rest proposals.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "MessageIds.h"
#include "engine/GlobalBlocks.h"
#include "engine/PictureCache.h"
#include "events/world/EventFlags.h"
#include "platform/SjisLiteral.h"
#include "programme/EntryConfirmation.h"
#include "programme/EntryList.h"
#include "programme/EntryRegistration.h"
#include "programme/RestProposal.h"
#include "programme/Services.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceKey.h"
#include "programme/world/WeeklyRaceSlots.h"
#include "programme/world/WeightsCarried.h"
#include "tests/programme/PlanningFixture.h"
#include "tests/support/GoldenPng.h"
#include "tests/support/ListScrolling.h"
#include "tests/support/RaceIds.h"
#include "ui/MessageWindow.h"
#include "ui/views/GameMessageReader.h"

namespace qv::test {
namespace {

using namespace plat::literals;

// Enough Enter presses to page every message and answer Yes to every question of a talk.
std::string pressEnter(int times) {
    std::string script;
    // The waits add up: pressEnter(4) spreads its presses over 6000 of the script's time, the
    // first one coming after 1500.
    for (int i = 0; i < times; ++i) script += "wait 1500\nkey enter\n";
    return script;
}

// Tells only whether the message came at all; use among() where order or repetition matters.
bool spoke(const std::vector<MessageNumber>& trace, MessageNumber n) {
    return std::find(trace.begin(), trace.end(), n) != trace.end();
}

// The messages in order, without the ones in between that are not asked about.
std::vector<MessageNumber> among(const std::vector<MessageNumber>& trace, std::initializer_list<MessageNumber> wanted) {
    // Repeated messages are kept, so a message spoken twice shows up twice in the result.
    std::vector<MessageNumber> out;
    for (const MessageNumber n : trace) {
        if (std::find(wanted.begin(), wanted.end(), n) != wanted.end()) out.push_back(n);
    }
    return out;
}

// Common ground of the stable week's tests: a home trainer 0, the date at month 2 week 1 (months
// count from 0, four weeks each), and a trace of the messages spoken. Tests play a script of keys
// and clicks against the real windows, then check the trace together with the state of the horses
// and the player.
class EntryWindowsTest : public SeasonUiFixture<PlanningWorld> {
protected:
    void SetUp() override {
        SeasonUiFixture::SetUp();
        resetPeople();
        scatterExtraJockeys();
        // The reader is global and keeps a pointer to this fixture's trace_, so the tracing has to
        // be ended in TearDown before the fixture is gone.
        gameMessageReader.traceMessages(&trace_);
        makeTrainer(0, 0, 0, 3);
        setCurrentDate(2, 1, 0);
    }
    // Undoes SetUp in reverse: the trace is detached first and the base fixture goes last.
    void TearDown() override {
        gameMessageReader.traceMessages(nullptr);
        releasePeople();
        SeasonUiFixture::TearDown();
    }

    // This week's Saturday 関東 race 5 (weekly slot 5).
    RaceKey homeRaceThisWeek(std::uint32_t grade = kGradeOpen) {
        // Race 100 is opened in area 0 at the fixture's own date, on day 0 with number 5. Only the
        // grade varies between the tests that use it.
        makeRace(100, grade, 2000, 0, 2);
        return openRace(100, 0, 2, 1, 0, 5);
    }
    // An American race four weeks ahead (month 3, week 1).
    RaceKey usaRaceInFourWeeks() {
        // Month 3 week 1 is week 3 * 4 + 1 = 13 of the year and today is 2 * 4 + 1 = 9, which
        // makes the four weeks. Area 3 makes it an overseas race.
        makeRace(200, kGradeG1, 2000, 0, 2);
        return openRace(200, 3, 3, 1, 0, 0);
    }

    std::vector<MessageNumber> trace_;
};

// --- The weekly stable step ----------------------------------------------------------------

struct CancelCase {
    std::uint32_t planned;
    bool cancelled;
};

class CancelUndersubscribedTest : public EntryWindowsTest, public ::testing::WithParamInterface<CancelCase> {};

// The field is entered twice over, as the horses' next race and in the weekly entrant table,
// because a cancellation has to undo both. A cancelled race ends with a planned count of 0, an
// empty first place in its slot, and horses that have been given some other plan.
TEST_P(CancelUndersubscribedTest, FewerThanFivePlannedRunnersCancelTheRace) {
    startScreen();
    const RaceKey race = homeRaceThisWeek();
    const std::uint32_t slot = raceSlotThisWeek(race);
    const CancelCase c = GetParam();
    for (std::uint32_t h = 0; h < c.planned; ++h) {
        makeHorse(h, 4, 0);
        setHorseNextRace(h, race, 1);
        setWeeklyEntrantAt(slot, h, h);
    }
    // setHorseNextRace keeps the planned count by itself. Were the count not raised here, the
    // cases meant to cancel would prove nothing about the limit.
    ASSERT_EQ(plannedEntrantCount(race), c.planned);
    cancelUndersubscribedRaces();
    if (c.cancelled) {
        EXPECT_EQ(plannedEntrantCount(race), 0u);
        EXPECT_EQ(weeklyEntrantAt(slot, 0), kNoHorse);
        for (std::uint32_t h = 0; h < c.planned; ++h) EXPECT_NE(horseNextRace(h).withoutYear(), race) << h;
    } else {
        EXPECT_EQ(plannedEntrantCount(race), c.planned);
        // A race that stands keeps its entrants in their places, not merely their number.
        for (std::uint32_t h = 0; h < c.planned; ++h) EXPECT_EQ(weeklyEntrantAt(slot, h), h);
    }
}

// 4 and 5 stand on either side of the limit, and 1 is the smallest field with a horse left to
// replan.
INSTANTIATE_TEST_SUITE_P(PlannedRunners, CancelUndersubscribedTest,
                         ::testing::Values(CancelCase{4, true}, CancelCase{5, false}, CancelCase{1, true}));

// players tells whose horse it is, overseasNext which race it goes to next. status and announced
// are what the weekly step should leave behind: the return depends on the next race alone, the
// message also on the owner.
struct AbroadCase {
    const char* name;
    bool players;
    bool overseasNext;
    HorseStatus status;
    bool announced;
};

class ReturnFromAbroadTest : public EntryWindowsTest, public ::testing::WithParamInterface<AbroadCase> {};

// A horse abroad whose next race is at home goes back into training, and the player's horse also
// gives up its entry jockey. One still bound for an overseas race stays abroad and keeps jockey 3.
TEST_P(ReturnFromAbroadTest, AHorseAbroadWithoutAnOverseasRaceComesHome) {
    // The messages, then the returning horse's card, closed with right clicks.
    startScreen(pressEnter(4) + "wait 1500\nrclick 400 300\nwait 1500\nrclick 400 300\nwait 1500\nkey esc\n");
    const AbroadCase c = GetParam();
    const RaceKey home = homeRaceThisWeek();
    const RaceKey abroad = usaRaceInFourWeeks();
    makeJockey(3, 0);
    // A value past the last stable slot stands for no slot. Another owner's horse has none, and
    // the slot is read again only when c.players is set.
    std::uint32_t slot = kStableSlotCount;
    if (c.players) {
        slot = makePlayersHorse(7, 4, 0);
        setOwnHorseEntryJockey(slot, 3);
    } else {
        makeHorse(7, 4, 0);
    }
    setHorseStatus(7, HorseStatus::Abroad);
    setHorseNextRace(7, c.overseasNext ? abroad : home, 1);
    // Guards the set-up: the race key itself has to tell home from overseas, or the cases would
    // not differ.
    ASSERT_EQ(isOverseasRaceKey(horseNextRace(7)), c.overseasNext);
    // Nothing else this week: no race to cancel is planned by anyone but this horse.
    setPlannedEntrantCount(home, 5);
    weeklyStableStep();
    EXPECT_EQ(horseStatus(7), c.status);
    EXPECT_EQ(spoke(trace_, msg::HomeFromAbroad), c.announced);
    if (c.players) {
        EXPECT_EQ(ownHorseEntryJockey(slot), c.status == HorseStatus::InTraining ? kNoJockey : 3u);
    }
    // The message window has to be closed again once the step returns, whether or not anything was
    // said.
    EXPECT_FALSE(gameMessageWindow().isMessageWindowOpen());
}

INSTANTIATE_TEST_SUITE_P(Horses, ReturnFromAbroadTest,
                         ::testing::Values(AbroadCase{"PlayersHomeRace", true, false, HorseStatus::InTraining, true},
                                           AbroadCase{"PlayersOverseasRace", true, true, HorseStatus::Abroad, false},
                                           AbroadCase{"OthersHomeRace", false, false, HorseStatus::InTraining, false}),
                         [](const auto& test) { return std::string(test.param.name); });

// The parameter is the number of weeks between today and the race.
class OverseasRegistrationTest : public EntryWindowsTest, public ::testing::WithParamInterface<std::uint32_t> {};

// The weekly step opens the registration at exactly four weeks, not at three or five. Confirming
// the one horse sends it abroad, takes 1000 from the player's 5000 and books jockey 3, the only
// one there is to choose.
TEST_P(OverseasRegistrationTest, TheRegistrationOpensFourWeeksBeforeTheRace) {
    // The secretary's opening words and her comment, then 決定 of the one-horse window.
    startScreen(pressEnter(3) + "wait 3000\nclick 644 284\n");
    const std::uint32_t weeks = GetParam();
    makeRace(200, kGradeG1, 2000, 0, 2);
    // Adds the weeks to week 1 of month 2 and carries into the month. For 3 weeks (1 + 3) / 4 = 1
    // and the remainder is 0, so month 3 week 0; for 5 weeks it is month 3 week 2. The ASSERT
    // below checks the sum against the game's own reckoning.
    const RaceKey race = openRace(200, 3, 2 + (1 + weeks) / 4, (1 + weeks) % 4, 0, 0);
    makePlayersHorse(0, 4, 0);
    makeJockey(3, 0);  // the one jockey who may travel with it
    setHorseNextRace(0, race, 1);
    ASSERT_EQ(weeksFromDate(currentMonth(), currentWeek(), horseAge(0), horseNextRace(0)),
              static_cast<std::int32_t>(weeks));
    setPlayerMoney(5000);
    weeklyStableStep();
    const bool opens = weeks == 4;
    EXPECT_EQ(spoke(trace_, msg::RegistrationOpens), opens);
    EXPECT_EQ(horseStatus(0), opens ? HorseStatus::Abroad : HorseStatus::InTraining);
    EXPECT_EQ(playerMoney(), opens ? 4000u : 5000u);
    if (opens) {
        EXPECT_EQ(ownHorseEntryJockey(findOwnHorse(0)), 3u);
    }
}

// One week too early, the right week and one week too late.
INSTANTIATE_TEST_SUITE_P(WeeksAhead, OverseasRegistrationTest, ::testing::Values(3u, 4u, 5u));

// All three values are set to something first, so that the step can be seen to clear them. There
// are no horses here, and the step has to work without any.
TEST_F(EntryWindowsTest, TheStepClearsTheWeeksFlagsAndTheHorseOfTheWeek) {
    startScreen();
    setEventDone(kFlagBigRaceWinRemark, 1);
    setEventDone(kFlagWeeklyRemarkTried, 1);
    setHorseOfTheWeek(5);
    weeklyStableStep();
    EXPECT_EQ(isEventDone(kFlagBigRaceWinRemark), 0u);
    EXPECT_EQ(isEventDone(kFlagWeeklyRemarkTried), 0u);
    EXPECT_EQ(horseOfTheWeek(), kNoHorse);
}

// --- Jockeys away in December ----------------------------------------------------------------

TEST(DecemberJockeysTest, FourConsecutiveRegularJockeysMoveOnEachYear) {
    // first is the lowest of the four jockeys away in that year.
    struct Case {
        std::uint32_t year;
        std::uint32_t first;
    };
    // The first jockey away is (16 + 4 * year) % 116. Year 24 gives 112, the last block; year 25
    // gives 116, which wraps to 0; year 28 gives 128 - 116 = 12. Since 116 is 29 blocks of four,
    // year 116 is back at 16.
    for (const Case c : {Case{0, 16}, Case{1, 20}, Case{24, 112}, Case{25, 0}, Case{28, 12}, Case{116, 16}}) {
        GameStateLayout::YearCounter::set(gameState().bytes, c.year);
        std::vector<std::uint32_t> away;
        // Goes through all jockeys and not just the expected four, so that one wrongly reported
        // away shows up too.
        for (std::uint32_t j = 0; j < kJockeyCount; ++j) {
            if (isJockeyAwayInDecember(j)) away.push_back(j);
        }
        const std::vector<std::uint32_t> expected = {c.first, (c.first + 1) % 116, (c.first + 2) % 116,
                                                     (c.first + 3) % 116};
        std::vector<std::uint32_t> sortedExpected = expected;
        std::sort(sortedExpected.begin(), sortedExpected.end());
        EXPECT_EQ(away, sortedExpected) << "year " << c.year;
        // The availability question has to give the opposite answer for the same jockey.
        EXPECT_EQ(isJockeyAvailableInDecember(c.first), 0u);
    }
    // The year counter is global and this test has no fixture to restore it, so the last case's
    // 116 would stay for the tests that follow.
    GameStateLayout::YearCounter::set(gameState().bytes, 0);
}

// --- The overseas registration ------------------------------------------------------------

class RegistrationTest : public EntryWindowsTest {
protected:
    // n of the player's horses, each with the American race four weeks ahead.
    std::array<std::uint16_t, 31> playersTravellers(std::uint32_t n) {
        const RaceKey race = usaRaceInFourWeeks();
        // A list ends with kNoHorse, and 31 places leave room for that after 30 horses; n must not
        // go above 30.
        std::array<std::uint16_t, 31> horses{};
        for (std::uint32_t h = 0; h < n; ++h) {
            makePlayersHorse(h, 4, 0);
            setHorseNextRace(h, race, 1);
            horses[h] = static_cast<std::uint16_t>(h);
        }
        horses[n] = static_cast<std::uint16_t>(kNoHorse);
        return horses;
    }
};

// The fee is 1000 a marked horse: three marks cost 3000 and leave 2000 of 5000. Withdrawing row 1
// gives 1000 back to the line, and a second press on the same button marks the horse again.
TEST_F(RegistrationTest, TheMoneyLineFollowsTheMarks) {
    startScreen();
    setPlayerMoney(5000);
    auto horses = playersTravellers(3);
    EntryRegistrationWindow window;
    window.openEntryRegistration(3, horses.data());
    EXPECT_EQ(window.feeTotal(), 3000u);
    EXPECT_EQ(window.moneyLeft(), 2000);
    window.pressRowButton(1);
    EXPECT_FALSE(window.isMarked(1));
    EXPECT_EQ(window.moneyLeft(), 3000);
    EXPECT_STREQ(window.rowButton(1)->caption, "回避"_sj.c_str());
    window.pressRowButton(1);
    EXPECT_EQ(window.moneyLeft(), 2000);
    window.closeEntryWindow();
}

// 999 is one short of a single fee. The registration then does not open at all: the horses stay in
// training and are given other plans, and the money is left whole.
TEST_F(RegistrationTest, WithoutMoneyForOneFeeEveryHorseIsWithdrawnAndNothingIsPaid) {
    startScreen(pressEnter(8));
    setPlayerMoney(999);
    auto horses = playersTravellers(2);
    // The plan is taken down before the registration runs, because withdrawing a horse replaces
    // it.
    const RaceKey before = horseNextRace(0);
    runEntryRegistration(2, horses.data());
    EXPECT_TRUE(spoke(trace_, msg::RegistrationNoMoneyForAny));
    EXPECT_FALSE(spoke(trace_, msg::RegistrationOpens));
    EXPECT_EQ(playerMoney(), 999u);
    for (std::uint32_t h = 0; h < 2; ++h) {
        EXPECT_EQ(horseStatus(h), HorseStatus::InTraining);
        EXPECT_NE(horseNextRace(h), before) << "the plan moved on";
    }
}

// Thirty horses are twice what the window shows, so it needs a scroll bar. Buttons belong to the
// visible rows and not to the horses: 0 to 14 exist, and there is no button 15.
TEST_F(RegistrationTest, ThirtyHorsesScrollFifteenRowsInAWindow448High) {
    startScreen();
    auto horses = playersTravellers(30);
    EntryRegistrationWindow window;
    window.openEntryRegistration(30, horses.data());
    EXPECT_EQ(window.area.h, 448);
    EXPECT_EQ(window.visibleRows(), 15u);
    ASSERT_TRUE(window.hasScrollBar());
    EXPECT_NE(window.rowButton(14), nullptr);
    EXPECT_EQ(window.rowButton(15), nullptr);
    // A mark follows its horse when the rows scroll under the buttons.
    window.pressRowButton(0);
    window.scrollBar()->setScrollPosition(15);
    // Moving the bar does not redraw the rows by itself here; syncScroll takes the new position
    // over into the window. Position 15 is the last one, 30 rows less the 15 in view, and puts
    // horse 15 under button 0.
    window.syncScroll();
    EXPECT_EQ(window.firstRow(), 15u);
    EXPECT_STREQ(window.rowButton(0)->caption, "出走"_sj.c_str());
    window.scrollBar()->setScrollPosition(0);
    window.syncScroll();
    EXPECT_STREQ(window.rowButton(0)->caption, "回避"_sj.c_str());
    window.closeEntryWindow();
}

TEST_F(RegistrationTest, ThirtyHorsesMoveByEveryInputOfThePlayer) {
    // The window 616 x 448 at (72, 32); its rows of 24 from (64, 40) in it, 520 wide, 15 in
    // view; its bar at (600, 40). The marked horses' names are white.
    const std::vector<Colour> ink = {kWhite};
    // Screen positions are the window's corner plus the place inside it: the rows begin at (72 +
    // 64, 32 + 40) = (136, 72), the bar at (72 + 600, 32 + 40) = (672, 72). The height of 360 is
    // 15 rows of 24.
    const qvtest::ScrolledListLayout list{Rect{136, 72, 520, 360}, 24, 15, Point{672, 72}, 360, Point{372, 52}, ink};
    constexpr std::uint64_t kStart = 1000;
    // The same steps and the same start time go into the script and into the check after it. If
    // the two differed, the check would look at the wrong moments.
    const std::vector<qvtest::ListStep> steps = qvtest::everyListInput(30, 15, 7);
    startScreen(qvtest::listStepsScript(list, steps, kStart));
    auto horses = playersTravellers(30);
    // Names of the dictionary's, one each, so that no two rows look alike.
    for (std::uint32_t h = 0; h < 30; ++h) {
        // Ids 37 apart run from 1000 to 2073 without a repeat. The second name part is left empty,
        // so the first alone makes the row.
        setHorseNameId(h, 0, 1000 + 37 * h);
        setHorseNameId(h, 1, kNoNamePart);
    }
    // The panel's pictures, which the rows are drawn over again as they scroll.
    std::vector<std::uint8_t> pictures(kGraphMemSize);
    ASSERT_EQ(initPictureCache(mainPictureCache, pictures.data(), kGraphMemSize), 1);
    EntryRegistrationWindow window;
    window.openEntryRegistration(30, horses.data());
    // runUntilExit gives a value only if the script ends before the check has returned. An empty
    // result means that the check ran through.
    const auto ended = runUntilExit([&] { qvtest::checkListRound(headless(), list, steps, kStart, 30); });
    EXPECT_FALSE(ended.has_value()) << "the script ran out";
    window.closeEntryWindow();
    releasePictureCache(mainPictureCache);
}

// Checks the picture and not the state: the first frame has to show the blue outline of the cell,
// the second, taken while the words are up, must have none of it left.
TEST_F(RegistrationTest, CommentPressedRightAfterTheCellsLeavesNoFrameUnderTheWords) {
    // The window of ThirtyHorsesMoveByEveryInputOfThePlayer: the first row's race cell from
    // (136, 76) down, 16 high. The pointer rests on it until it is framed, then jumps onto
    // コメント at (594, 452) and presses it at once, before a tick finds it off the cells; the
    // frame is written while the secretary's words are up. Without the money for the fees they
    // are one message, which a click at (750, 470), right of the window, ends.
    startScreen(
        "wait 1000\nmove 312 84\nwait 300\nframe framed\nclick 594 452\nwait 1500\nframe words_up\n"
        "wait 200\nclick 750 470\nwait 1000\n",
        true);
    setPlayerMoney(999);
    auto horses = playersTravellers(30);
    EntryRegistrationWindow window;
    window.openEntryRegistration(30, horses.data());
    // The script's waits add up to 4000, so playing until 4500 goes past the last of them.
    const auto ended = runUntilExit([&] { qvtest::playInputUntil(headless(), 4500); });
    EXPECT_FALSE(ended.has_value()) << "the script ran out";
    window.closeEntryWindow();
    // The longest run of the frame's blue along the cell's top edge, below the menu bar.
    auto topEdgeRun = [&](const char* name) {
        qvtest::Rgb555Image frame;
        // A picture that cannot be read fails here. The width test in the loop then keeps at()
        // from being called on an empty image, which would otherwise count as a run of 0.
        EXPECT_TRUE(qvtest::readRgb555Png(outDir() + "/" + name + ".png", frame)) << name;
        int longest = 0;
        int run = 0;
        for (int x = 136; x < 656 && frame.width > 0; ++x) {
            // Frames are 20 rows taller at the top than the screen positions used here, for the
            // menu bar, so row 76 is read at 96. The mask leaves the 15 colour bits of an RGB555
            // pixel and drops the top one.
            run = (frame.at(x, 76 + 20) & 0x7FFF) == (kRoyalBlue & 0x7FFF) ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        return longest;
    };
    // This check carries the next one: without proof that the measurement finds a frame when there
    // is one, the 0 for the second picture would say nothing.
    EXPECT_GE(topEdgeRun("framed"), 40) << "the cell under the pointer is framed";
    EXPECT_EQ(topEdgeRun("words_up"), 0);
}

TEST_F(RegistrationTest, TheCellsAreTheRowsOfMarkedHorsesBetweenTheGaps) {
    startScreen();
    auto horses = playersTravellers(2);
    EntryRegistrationWindow window;
    window.openEntryRegistration(2, horses.data());
    struct Case {
        Point p;
        std::uint32_t column;
        std::uint32_t row;
    };
    // Points are relative to the window. Rows begin at y 40 and are 24 high, with a gap above and
    // below the cell: y 70 is 30 down, so row 1, while 41 and 62 fall into the gaps of row 0. x 30
    // lies left of the rows. Row 2, the number of horses, stands for no cell.
    for (const Case c : {Case{{70, 45}, 0, 0}, Case{{240, 70}, 1, 1}, Case{{530, 50}, 2, 0}, Case{{70, 41}, 0, 2},
                         Case{{70, 62}, 0, 2}, Case{{30, 45}, 2, 2}}) {
        const EntryCell cell = window.cellAt(c.p);
        EXPECT_EQ(cell.row, c.row) << c.p.x << "," << c.p.y;
        // The column has no meaning when no row was hit, so it is compared only for real cells.
        if (c.row < 2) {
            EXPECT_EQ(cell.column, c.column) << c.p.x << "," << c.p.y;
        }
    }
    window.pressRowButton(1);
    EXPECT_EQ(window.cellAt({240, 70}).row, 2u) << "a withdrawn horse has no cells";
    window.closeEntryWindow();
}

// --- The entry confirmation ------------------------------------------------------------------

class ConfirmationTest : public EntryWindowsTest {
protected:
    // The entrant tables of this week: slot 5 holds the given horses with their words.
    void fillSlot(const std::vector<std::uint16_t>& horses, const std::vector<std::uint16_t>& words) {
        // A slot's entrants run from its own start up to the next slot's. With five horses slots 0
        // to 5 start at 0 and the later ones at 5, so slot 5 holds places 0 to 4 and the others
        // are empty. horses and words must be equally long and at most 64.
        for (std::uint32_t s = 0; s < slotStarts_.size(); ++s)
            slotStarts_[s] = static_cast<std::uint16_t>(s <= 5 ? 0 : horses.size());
        for (std::uint32_t p = 0; p < horses.size(); ++p) {
            entrants_[p] = horses[p];
            words_[p] = words[p];
            // Jockeys are cleared on each call, so a test that wants some has to set them after
            // fillSlot.
            jockeys_[p] = static_cast<std::uint16_t>(kNoJockey);
        }
    }
    // The pointers lead into this fixture's arrays and are good only as long as it lives.
    EntrantTables tables() { return {slotStarts_.data(), entrants_.data(), jockeys_.data(), words_.data()}; }

    static std::uint8_t* raceBytes(std::uint32_t race) { return RaceDataMem.data() + race * kRaceRecordSize; }
    // Chooses the base weight and the weight detail of a 別定 race so that the horse carries
    // kg in it; false when no choice gives that weight.
    static bool weighTheRaceAt(std::uint32_t race, std::uint32_t horse, std::uint32_t kg) {
        // Tries the 8 * 16 pairs of base weight and detail until the game's own rule gives the
        // wanted weight, so no weight table is repeated here. The first pair that fits stays
        // written in the race record; after a false the last pair tried is left there.
        race_fields::WeightRule::set(raceBytes(race), 0);
        for (std::uint32_t base = 0; base < 8; ++base) {
            for (std::uint32_t detail = 0; detail < 16; ++detail) {
                race_fields::BaseWeightCode::set(raceBytes(race), base);
                race_fields::WeightDetail::set(raceBytes(race), detail);
                if (weightByRule(qvtest::raceNumbered(race), 0, horse) == kg) return true;
            }
        }
        return false;
    }

    std::array<std::uint16_t, 72> slotStarts_{};
    std::array<std::uint16_t, 64> entrants_{};
    std::array<std::uint16_t, 64> jockeys_{};
    std::array<std::uint16_t, 64> words_{};
};

// A field is described by the entrants ranked before the player's horse and the size of the group
// that shares its word. withdrawn counts within higher and must not exceed it.
struct OutlookCase {
    const char* name;
    std::uint32_t higher;     // entrants of a higher word before the player's group
    std::uint32_t withdrawn;  // of them, the player's own horses marked 回避
    std::uint32_t group;      // the player's horse and the others of its word
    EntryOutlook outlook;
};

class OutlookTest : public ConfirmationTest, public ::testing::WithParamInterface<OutlookCase> {};

// With 16 places, a horse is sure to run if the higher entrants and its whole group fit, is drawn
// by lot if they do not, and is left out once more than 16 stand higher. 14 and 2 make 16, sure;
// 14 and 3 make 17, by lot; 17 higher leave it out.
TEST_P(OutlookTest, TheFieldOfSixteenIsCountedGroupByGroup) {
    startScreen(pressEnter(4));
    const OutlookCase c = GetParam();
    const RaceKey race = homeRaceThisWeek();
    std::vector<std::uint16_t> horses;
    std::vector<std::uint16_t> words;
    std::vector<std::uint16_t> listed;
    for (std::uint32_t i = 0; i < c.higher; ++i) {
        // Ids from 100 for the higher group, from 200 for the horse's own group and from 0 for the
        // player's keep the three apart.
        const auto h = static_cast<std::uint16_t>(100 + i);
        horses.push_back(h);
        words.push_back(9);
    }
    // The player's horse first of its group, then the rest of the group.
    const std::uint16_t own = 0;
    makePlayersHorse(own, 4, 0);
    setHorseNextRace(own, race, 1);
    listed.push_back(own);
    horses.push_back(own);
    words.push_back(5);
    for (std::uint32_t i = 1; i < c.group; ++i) {
        horses.push_back(static_cast<std::uint16_t>(200 + i));
        words.push_back(5);
    }
    // The player's withdrawn horses are among the higher group.
    for (std::uint32_t i = 0; i < c.withdrawn; ++i) {
        const std::uint32_t h = 1 + i;
        makePlayersHorse(h, 4, 0);
        setHorseNextRace(h, race, 1);
        // The withdrawn horses replace the first entries of the higher group, so they carry its
        // word 9 and the size of the field stays the same.
        horses[i] = static_cast<std::uint16_t>(h);
        listed.push_back(static_cast<std::uint16_t>(h));
    }
    fillSlot(horses, words);
    std::vector<std::uint16_t> positions;
    for (const std::uint16_t h : listed) {
        // The window is told where each of the player's horses stands in the entrant table, which
        // is its index in horses.
        positions.push_back(static_cast<std::uint16_t>(std::find(horses.begin(), horses.end(), h) - horses.begin()));
    }
    EntryConfirmWindow window;
    window.prepareEntryConfirmation(static_cast<std::uint32_t>(listed.size()), listed.data(), positions.data(),
                                    tables());
    for (std::uint32_t i = 0; i < listed.size(); ++i) {
        // Rows are looked up by horse, as the window's order need not be the order of the list.
        // Only the player's own horse stays marked.
        if (window.horseAt(i) != own) window.setMarked(i, false);
    }
    EXPECT_EQ(window.entryOutlook(own), c.outlook);
    // The trainer says so: ByLotRemark for a lot, LeftOutRemark for a horse left out, nothing for a sure runner.
    window.trainerRemarks();
    std::vector<MessageNumber> remark;
    if (c.outlook == kDecidedByLot) remark.push_back(msg::ByLotRemark);
    if (c.outlook == kLeftOut) remark.push_back(msg::LeftOutRemark);
    // WeightRemark is among the wanted messages although no case expects it, so an unasked remark
    // on the weight would fail the test.
    EXPECT_EQ(among(trace_, {msg::LeftOutRemark, msg::ByLotRemark, msg::WeightRemark}), remark);
}

// The pairs around the limits matter most: 16 against 17 higher, and a group of 2 against 3 after
// 14. With 17 higher and one of them withdrawn, 16 remain and the horse is back in the lot.
INSTANTIATE_TEST_SUITE_P(Fields, OutlookTest,
                         ::testing::Values(OutlookCase{"SureInASmallField", 3, 0, 2, kSureToRun},
                                           OutlookCase{"SixteenHigherStillByLot", 16, 0, 2, kDecidedByLot},
                                           OutlookCase{"SixteenHigherAloneByLot", 16, 0, 1, kDecidedByLot},
                                           OutlookCase{"SeventeenHigherLeftOut", 17, 0, 2, kLeftOut},
                                           OutlookCase{"AWithdrawnHorseMakesRoom", 17, 1, 1, kDecidedByLot},
                                           OutlookCase{"LastPlaceOfAFullGroupByLot", 14, 0, 3, kDecidedByLot},
                                           OutlookCase{"FillsTheFieldExactly", 14, 0, 2, kSureToRun}),
                         [](const auto& test) { return std::string(test.param.name); });

// A new window is made for each of the two weeks, so what is remembered lies in the game's event
// flag and not in the window. The second week goes straight to EntriesOpen, which is why that
// message closes the expected list twice.
TEST_F(ConfirmationTest, TheExplanationComesOncePerGame) {
    startScreen(pressEnter(30));
    const RaceKey race = homeRaceThisWeek();
    makePlayersHorse(0, 4, 0);
    setHorseNextRace(0, race, 1);
    fillSlot({0, 101, 102, 103, 104}, {5, 5, 5, 5, 5});
    const std::uint16_t horses[] = {0, static_cast<std::uint16_t>(kNoHorse)};
    const std::uint16_t positions[] = {0};
    for (int week = 0; week < 2; ++week) {
        EntryConfirmWindow window;
        window.prepareEntryConfirmation(1, horses, positions, tables());
        EXPECT_TRUE(window.introduceEntries());
    }
    const std::vector<MessageNumber> explanation =
        among(trace_, {msg::ExplanationFirst, msg::ExplanationFirst + 1, msg::ExplanationFirst + 2,
                       msg::ExplanationFirst + 3, msg::ExplanationFirst + 4, msg::ExplanationLast,
                       msg::ExplanationUnderstood, msg::ExplanationDone, msg::EntriesOpen});
    EXPECT_EQ(explanation, (std::vector<MessageNumber>{
                               msg::ExplanationFirst, msg::ExplanationFirst + 1, msg::ExplanationFirst + 2,
                               msg::ExplanationFirst + 3, msg::ExplanationFirst + 4, msg::ExplanationLast,
                               msg::ExplanationUnderstood, msg::ExplanationDone, msg::EntriesOpen, msg::EntriesOpen}));
    EXPECT_NE(isEventDone(kFlagEntryConfirmationExplained), 0u);
}

// Both weights bring WeightRemark, and a second message that depends on the weight: the penalty of
// a G1 winner at 60 kg, the heavy weight at 61.
TEST_F(ConfirmationTest, AHeavyWeightGetsTheTrainersRemark) {
    const RaceKey race = homeRaceThisWeek(kGradeG2);
    makePlayersHorse(0, 5, 0);
    setHorseSex(0, 0);
    setHorseBestGradeOlder(0, 3);
    // The remark at 60 kg needs a G1 winner, so the best grade set above has to count as one.
    ASSERT_TRUE(isG1Winner(0));
    setHorseNextRace(0, race, 1);
    fillSlot({0, 101, 102, 103, 104}, {5, 5, 5, 5, 5});
    const std::uint16_t horses[] = {0, static_cast<std::uint16_t>(kNoHorse)};
    const std::uint16_t positions[] = {0};
    struct Case {
        std::uint32_t kg;
        MessageNumber follow;
    };
    for (const Case c : {Case{60, msg::G1WinnerPenalty}, Case{61, msg::HeavyWeight}}) {
        // Each case needs a fresh script, since the first has used up its key presses, and an
        // empty trace, since the messages would otherwise add up.
        startScreen(pressEnter(6));
        trace_.clear();
        ASSERT_TRUE(weighTheRaceAt(100, 0, c.kg)) << c.kg;
        EntryConfirmWindow window;
        window.prepareEntryConfirmation(1, horses, positions, tables());
        // Makes sure the window predicts the weight that was set up, before its remarks are judged
        // by it.
        ASSERT_EQ(window.predictedWeight(0), c.kg);
        window.trainerRemarks();
        EXPECT_EQ(among(trace_, {msg::LeftOutRemark, msg::ByLotRemark, msg::WeightRemark, msg::G1WinnerPenalty,
                                 msg::HeavyWeight}),
                  (std::vector<MessageNumber>{msg::WeightRemark, c.follow}))
            << c.kg;
    }
}

// Of two entered horses one is withdrawn. Its place in the entrant table and its jockey are
// emptied and it is given another plan, while the other stays entered and is the only one paid
// for.
TEST_F(ConfirmationTest, WithdrawnHorsesLeaveTheEntrantTablesAndPayNoFee) {
    startScreen(pressEnter(12));
    const RaceKey race = homeRaceThisWeek();
    for (std::uint32_t h = 0; h < 2; ++h) {
        makePlayersHorse(h, 4, 0);
        setHorseNextRace(h, race, 1);
    }
    fillSlot({0, 1, 102, 103, 104, 105}, {5, 5, 5, 5, 5, 5});
    // Set after fillSlot, which would clear them, so that the withdrawn horse has a jockey to
    // lose.
    jockeys_[0] = 7;
    jockeys_[1] = 8;
    const std::uint16_t horses[] = {0, 1, static_cast<std::uint16_t>(kNoHorse)};
    const std::uint16_t positions[] = {0, 1};
    setPlayerMoney(100000);
    const std::uint32_t fee = raceEntryFee(qvtest::raceNumbered(100));
    ASSERT_GT(fee, 0u);
    EntryConfirmWindow window;
    window.prepareEntryConfirmation(2, horses, positions, tables());
    // Horses 0 and 1 stand at places 0 and 1, so the id also serves as the index into the tables,
    // and 1 - withdrawn is the horse that stays.
    const std::uint32_t withdrawn = window.horseAt(1);
    window.setMarked(1, false);
    EXPECT_EQ(window.feeTotal(), fee);
    ASSERT_TRUE(window.commitEntries());
    EXPECT_EQ(playerMoney(), 100000 - fee);
    EXPECT_EQ(entrants_[withdrawn], kNoHorse);
    EXPECT_EQ(jockeys_[withdrawn], kNoJockey);
    EXPECT_EQ(entrants_[1 - withdrawn], 1 - withdrawn);
    EXPECT_NE(horseNextRace(withdrawn).withoutYear(), race);
}

// One short of the total is enough to refuse. commitEntries then gives false with the money and
// the entrant table as they were, so nothing is paid in part.
TEST_F(ConfirmationTest, FeesAboveTheMoneyApplyNothing) {
    startScreen(pressEnter(4));
    const RaceKey race = homeRaceThisWeek();
    makePlayersHorse(0, 4, 0);
    setHorseNextRace(0, race, 1);
    fillSlot({0, 101, 102, 103, 104}, {5, 5, 5, 5, 5});
    const std::uint16_t horses[] = {0, static_cast<std::uint16_t>(kNoHorse)};
    const std::uint16_t positions[] = {0};
    EntryConfirmWindow window;
    window.prepareEntryConfirmation(1, horses, positions, tables());
    ASSERT_GT(window.feeTotal(), 0u);
    setPlayerMoney(window.feeTotal() - 1);
    EXPECT_FALSE(window.commitEntries());
    EXPECT_TRUE(spoke(trace_, msg::NoMoneyForAll));
    EXPECT_EQ(playerMoney(), window.feeTotal() - 1);
    EXPECT_EQ(entrants_[0], 0u);
}

// A field of fewer than the five a race is held with: once the fee is paid the secretary warns
// that the race may not be held; a field of five gets no word.
TEST_F(ConfirmationTest, AFieldTooSmallToBeHeldGetsTheSecretarysWarning) {
    struct Case {
        const char* name;
        std::vector<std::uint16_t> field;
        bool warned;
    };
    // One entrant below the five and exactly five.
    const Case cases[] = {{"FourEntrants", {0, 101, 102, 103}, true}, {"FiveEntrants", {0, 101, 102, 103, 104}, false}};
    const RaceKey race = homeRaceThisWeek();
    makePlayersHorse(0, 4, 0);
    setHorseNextRace(0, race, 1);
    const std::uint16_t horses[] = {0, static_cast<std::uint16_t>(kNoHorse)};
    const std::uint16_t positions[] = {0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startScreen(pressEnter(4));
        trace_.clear();
        // Horse and race serve both cases, so the money, the table and the trace are set anew for
        // each.
        setPlayerMoney(100000);
        fillSlot(c.field, std::vector<std::uint16_t>(c.field.size(), 5));
        EntryConfirmWindow window;
        window.prepareEntryConfirmation(1, horses, positions, tables());
        // The warning does not stop the entry: it is committed with four entrants as well.
        ASSERT_TRUE(window.commitEntries());
        EXPECT_EQ(spoke(trace_, msg::FewEntrants), c.warned);
    }
}

// One jockey is asked for in three races: two areas on Saturday and one on Sunday. Only races of
// the same day clash, so both Saturday races count as double booked and the Sunday one does not.
TEST_F(ConfirmationTest, AJockeyAskedForAtTwoVenuesOfOneDayIsPointedOut) {
    startScreen(pressEnter(6));
    makeRace(100, kGradeOpen, 2000, 0, 2);
    makeRace(101, kGradeOpen, 2000, 0, 2);
    makeRace(102, kGradeOpen, 2000, 0, 2);
    const RaceKey kanto = openRace(100, 0, 2, 1, 0, 5);
    const RaceKey kansai = openRace(101, 1, 2, 1, 0, 5);
    const RaceKey sunday = openRace(102, 1, 2, 1, 1, 5);
    makeJockey(4, 0);
    const RaceKey races[] = {kanto, kansai, sunday};
    for (std::uint32_t h = 0; h < 3; ++h) {
        makePlayersHorse(h, 4, 0);
        setHorseNextRace(h, races[h], 1);
    }
    // Slot 5 (Saturday 関東), 12 (Saturday 関西) and 47 (Sunday 関西): one runner each.
    for (std::uint32_t s = 0; s < slotStarts_.size(); ++s) {
        // Three slots with one runner each: starts are 0 up to slot 5, 1 up to slot 12, 2 up to
        // slot 47 and 3 after it. Slot 12 thus runs from place 1 to 2 and slot 47 from 2 to 3.
        slotStarts_[s] = static_cast<std::uint16_t>(s <= 5 ? 0 : s <= 12 ? 1 : s <= 47 ? 2 : 3);
    }
    for (std::uint16_t p = 0; p < 3; ++p) {
        entrants_[p] = p;
        jockeys_[p] = 4;
        words_[p] = 5;
    }
    // Confirms the slot numbers the table above was built on: for the same race number the second
    // area lies 7 slots higher and Sunday another 35.
    ASSERT_EQ(raceSlotThisWeek(kansai), 12u);
    ASSERT_EQ(raceSlotThisWeek(sunday), 47u);
    const std::uint16_t horses[] = {0, 1, 2, static_cast<std::uint16_t>(kNoHorse)};
    const std::uint16_t positions[] = {0, 1, 2};
    EntryConfirmWindow window;
    window.prepareEntryConfirmation(3, horses, positions, tables());
    EXPECT_TRUE(window.isJockeyDoubleBooked(4, kanto));
    EXPECT_TRUE(window.isJockeyDoubleBooked(4, kansai));
    EXPECT_FALSE(window.isJockeyDoubleBooked(4, sunday)) << "alone on Sunday";
    window.jockeyBookingRemarks();
    // The jockey is pointed out once, not once for each race, and by the message about venues.
    EXPECT_EQ(among(trace_, {msg::JockeyOnSeveral, msg::JockeyAtVenues}),
              (std::vector<MessageNumber>{msg::JockeyAtVenues}));
    // Withdrawn, the 関西 horse no longer books him twice.
    for (std::uint32_t i = 0; i < 3; ++i) {
        if (window.horseAt(i) == 1) window.setMarked(i, false);
    }
    EXPECT_FALSE(window.isJockeyDoubleBooked(4, kanto));
}

// --- The travelling jockeys ---------------------------------------------------------------

struct TwoAreasCase {
    const char* name;
    std::uint32_t secondArea;
    std::uint32_t secondJockey;
    bool conflict;
};

class EntryListTest : public EntryWindowsTest, public ::testing::WithParamInterface<TwoAreasCase> {};

// Both races are in the same week. noJockeyConflicts judges the whole list and isJockeyInTwoAreas
// the one jockey, and the two have to agree.
TEST_P(EntryListTest, OneJockeyCannotTravelToBothAreas) {
    startScreen();
    const TwoAreasCase c = GetParam();
    makeRace(200, kGradeG1, 2000, 0, 2);
    makeRace(201, kGradeG1, 2400, 0, 2);
    const RaceKey first = openRace(200, 3, 3, 1, 0, 0);
    const RaceKey second = openRace(201, c.secondArea, 3, 1, 0, 1);
    std::array<std::uint16_t, 3> horses{0, 1, static_cast<std::uint16_t>(kNoHorse)};
    std::array<std::uint32_t, 2> indexes{0, 0};
    for (std::uint32_t h = 0; h < 2; ++h) {
        const std::uint32_t slot = makePlayersHorse(h, 4, 0);
        setHorseNextRace(h, h == 0 ? first : second, 1);
        setOwnHorseEntryJockey(slot, h == 0 ? 3 : c.secondJockey);
    }
    EntryListWindow window;
    window.openEntryList(2, horses.data(), indexes.data());
    EXPECT_EQ(window.noJockeyConflicts(), !c.conflict);
    EXPECT_EQ(window.isJockeyInTwoAreas(3), c.conflict);
    window.closeEntryWindow();
}

// It takes the same jockey and different areas to clash. Two races in one area are allowed, and a
// horse without a jockey does not count.
INSTANTIATE_TEST_SUITE_P(Jockeys, EntryListTest,
                         ::testing::Values(TwoAreasCase{"SameJockeyUsaAndEurope", 4, 3, true},
                                           TwoAreasCase{"SameJockeySameArea", 3, 3, false},
                                           TwoAreasCase{"OtherJockeys", 4, 5, false},
                                           TwoAreasCase{"NoJockeyOnTheOther", 4, kNoJockey, false}),
                         [](const auto& test) { return std::string(test.param.name); });

// --- The rest proposals ------------------------------------------------------------------

TEST_F(EntryWindowsTest, TheRestGoesToTheHorsesMarkedForTheFarm) {
    startScreen();
    makeRace(101, kGradeOpen, 2000, 0, 2);
    makeRace(102, kGradeOpen, 2000, 0, 2);
    // Today is week 9 of the year. Month 3 week 3 is 15, six weeks on, and month 5 week 1 is 21,
    // twelve weeks on; the rest ends between the two.
    const RaceKey inSixWeeks = openRace(101, 0, 3, 3, 0, 5);
    const RaceKey inTwelveWeeks = openRace(102, 0, 5, 1, 0, 5);
    std::array<std::uint16_t, 4> horses{0, 1, 2, static_cast<std::uint16_t>(kNoHorse)};
    for (std::uint32_t h = 0; h < 3; ++h) {
        const std::uint32_t slot = makePlayersHorse(h, 4, 0);
        setHorseNextRace(h, inSixWeeks, 1);
        // The later race is put on the plan beside the next race, so the test can see which of
        // them the rest removes.
        insertPlannedRace(slot, inTwelveWeeks, kNoJockey);
        ASSERT_TRUE(hasPlannedRace(slot, inTwelveWeeks));
    }
    RestProposalWindow window;
    window.openRestProposal(3, horses.data());
    // Rows start out marked for the farm, and a press keeps horse 1 in the stable.
    window.pressRowButton(1);
    EXPECT_STREQ(window.rowButton(1)->caption, "厩舎"_sj.c_str());
    window.applyRest();
    window.closeEntryWindow();
    for (const std::uint32_t h : {0u, 2u}) {
        EXPECT_EQ(horseWeeksAtPasture(h), 4u) << h;
        EXPECT_EQ(horseStatus(h), HorseStatus::Resting) << h;
        EXPECT_LT(horseCondition(h), 10u) << h;
        // The next race now holds a key that stands for the rest and not for a race, so code
        // reading it has to tell the two apart.
        EXPECT_TRUE(isPastureRestKey(horseNextRace(h))) << h;
        // Eight weeks of rest: the race in six weeks goes, the one in twelve stays.
        EXPECT_FALSE(hasPlannedRace(findOwnHorse(h), inSixWeeks)) << h;
        EXPECT_TRUE(hasPlannedRace(findOwnHorse(h), inTwelveWeeks)) << h;
    }
    // The horse kept in the stable is untouched: same status and plans, and a condition of 15,
    // where the resting horses have dropped below 10.
    EXPECT_EQ(horseWeeksAtPasture(1), 0u);
    EXPECT_EQ(horseStatus(1), HorseStatus::InTraining);
    EXPECT_EQ(horseCondition(1), 15u);
    EXPECT_EQ(horseNextRace(1).withoutYear(), inSixWeeks);
    EXPECT_TRUE(hasPlannedRace(findOwnHorse(1), inTwelveWeeks));
}

}  // namespace
}  // namespace qv::test
