// The ticket window: owned by the main window and in front of it, no window without a stake
// limit, the greeting once per race, the caption's close box that only hides the window, and
// the list of tickets bought moved by every input of the player.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/Application.h"
#include "engine/ProcessStart.h"
#include "platform/Messages.h"
#include "platform/Platform.h"
#include "raceday/RaceDayViews.h"
#include "raceday/Services.h"
#include "raceday/TicketWindow.h"
#include "raceday/rules/TicketSheet.h"
#include "raceday/world/RaceCard.h"
#include "tests/raceday/AfterRaceFixture.h"
#include "tests/support/ListScrolling.h"
#include "world/PlayerRecord.h"

namespace qv::test {
namespace {

using TicketWindowTest = AfterRaceFixture;

std::size_t ticketLogCount(const std::vector<std::string>& lines, const std::string& what) {
    return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find("window 2 " + what) != std::string::npos;
    }));
}

TEST_F(TicketWindowTest, TheWindowIsOwnedByTheMainWindowAndStaysInFrontOfIt) {
    // The player clicks the game's window while the ticket window is open.
    startWorld("wait 1000\nactivate main\n");
    ASSERT_TRUE(play([&] {
        createTicketWindow();
        plat::HeadlessBackend& backend = headless();
        EXPECT_EQ(backend.ownerOf(ticketWindowHandle), mainWindowHandle());
        EXPECT_FALSE(backend.hasMinimiseBox(ticketWindowHandle)) << "a caption with its close box alone";
        backend.showWindow(ticketWindowHandle, plat::ShowCommand::Show);
        EXPECT_EQ(backend.activeWindow(), ticketWindowHandle);
        while (backend.activeWindow() != mainWindowHandle() && currentTickCount() < 1100) pumpOneMessage();
        EXPECT_EQ(backend.activeWindow(), mainWindowHandle());
        EXPECT_EQ(backend.stackingOrder(), (std::vector<plat::WindowHandle>{ticketWindowHandle, mainWindowHandle()}));
        closeTicketScreen();
        ticketWindowHandle = 0;  // the back end and its windows go with the test
    }));
}

TEST_F(TicketWindowTest, NoLimitNoWindowAndTheGreetingOncePerRace) {
    // Each secretary's line waits for the click that comes a second later.
    startWorld("wait 1000\nclick 400 300\nwait 1000\nclick 400 300\nwait 1000\nclick 400 300\n");
    std::uint32_t refused = 0, greeted = 0, again = 0;
    ASSERT_TRUE(play([&] {
        createTicketWindow();
        resetRaceCard();
        setPlayerMoney(99);
        setBettingLimit();
        std::uint32_t t = currentTickCount();
        showTicketWindowContent();
        refused = currentTickCount() - t;
        EXPECT_EQ(ticketLogCount(log(), "shown"), 0u) << "99 gives no stake limit and no window";
        setPlayerMoney(150);
        setBettingLimit();
        EXPECT_EQ(bettingLimit(), 10u);
        t = currentTickCount();
        showTicketWindowContent();
        greeted = currentTickCount() - t;
        EXPECT_EQ(ticketLogCount(log(), "shown"), 1u);
        // The caption's close box hides the window; the next showing greets no more.
        plat::sendMessage(ticketWindowHandle, plat::WM_CLOSE, 0, 0);
        EXPECT_EQ(ticketLogCount(log(), "hidden"), 1u);
        t = currentTickCount();
        showTicketWindowContent();
        again = currentTickCount() - t;
        EXPECT_EQ(ticketLogCount(log(), "shown"), 2u);
        closeTicketScreen();
        ticketWindowHandle = 0;  // the back end and its windows go with the test
    }));
    EXPECT_GE(refused, 600u) << "the secretary's line 30027 waits for its click";
    EXPECT_GE(greeted, 600u) << "the greeting 30026";
    EXPECT_LT(again, 500u) << "no greeting twice in a race";
}

// The card is not painted while the window is hidden; a race's reset meanwhile shows when the
// window shows next, the same as a card painted in view.
TEST_F(TicketWindowTest, ACardResetWhileHiddenShowsAsOnePaintedInView) {
    startWorld("");
    std::vector<std::uint32_t> marked, shownAfterReset, paintedInView;
    ASSERT_TRUE(play([&] {
        createTicketWindow();
        resetRaceCard();
        setPlayerMoney(150);
        setBettingLimit();
        setTicketWindowShown(1);  // no greeting to wait for
        const auto picture = [&](std::vector<std::uint32_t>& into) {
            int width = 0, height = 0;
            EXPECT_TRUE(headless().windowPicture(ticketWindowHandle, into, width, height));
        };
        presetTicketFromOdds(0, 2, 0);
        picture(marked);
        hideTicketWindow();
        resetTicketWindowForRace();
        setTicketWindowShown(1);
        showTicketWindowContent();
        picture(shownAfterReset);
        resetTicketWindowForRace();  // in view: painted at once
        picture(paintedInView);
        closeTicketScreen();
        ticketWindowHandle = 0;  // the back end and its windows go with the test
    }));
    EXPECT_NE(shownAfterReset, marked) << "the reset card shows, not the marked one";
    EXPECT_EQ(shownAfterReset, paintedInView);
}

TEST_F(TicketWindowTest, TheTicketsBoughtMoveByEveryInputOfThePlayer) {
    // Nine tickets, five in view on the card opened out: rows of 24 from (144, 284), the bar at
    // (464, 280); text in near black. The window is in front: the clicks are its own.
    const std::vector<Colour> ink = {kNearBlack};
    qvtest::ScrolledListLayout list{Rect{144, 284, 320, 120}, 24, 5, Point{464, 280}, 128, Point{300, 180}, ink};
    const std::vector<qvtest::ListStep> steps = qvtest::everyListInput(9, 5, 4);
    constexpr std::uint64_t kStart = 1500;
    // The card opened out by its list button first.
    startWorld("wait 500\nclick 456 84\n" + qvtest::listStepsScript(list, steps, kStart - 500));
    ASSERT_TRUE(play([&] {
        resetRaceCard();
        setPlayerMoney(150);
        setBettingLimit();
        setTicketWindowShown(1);  // no greeting to wait for
        clearTicketSheet();
        for (std::uint32_t runner = 0; runner < 9; ++runner) addWinStake(runner, runner + 1);
        createTicketWindow();
        showTicketWindowContent();
        list.window = ticketWindowHandle;
        qvtest::playInputUntil(headless(), kStart - 100);
        EXPECT_EQ(ticketContentHeight(), 416u) << "opened out";
        qvtest::checkListRound(headless(), list, steps, kStart, 9);
        closeTicketScreen();
        ticketWindowHandle = 0;  // the back end and its windows go with the test
    }));
}

}  // namespace
}  // namespace qv::test
