// The modal loop lets its idle turns pass at once where the headless back end can tell that
// nothing comes in them; what a loop does must stay what taking every turn does: the same
// events at the same times, the same ticks, the same draws of the random generator, the same
// log and the same end.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/Instance.h"
#include "tests/ui/ToolkitFixture.h"
#include "ui/InputWaits.h"

namespace {

using namespace qv;
using qvtest::RecordingPopup;
using qvtest::RecordingWindow;

std::intptr_t idleTurnsTicketProc(plat::WindowHandle w, std::uint32_t m, std::uintptr_t wp, std::intptr_t lp) {
    return handleScreenWindowMessage(w, m, wp, lp);
}

// runModal as it was before its idle turns passed at once: every turn pumps and polls.
int modalLoopTurnByTurn(plat::WindowHandle screenWindow) {
    modalState.pushModalState();
    modalState.resetModalState();
    if (Screen* screen = screenOfWindow(screenWindow)) screen->flushInputQueues();
    modalState.waitForRelease = 1;
    while (modalState.exitFlag == 0 && modalState.result == -1) {
        pumpOneMessage();
        dispatchEvents();
    }
    if (modalState.waitForRelease != 0) waitNoInput(screenWindow);
    const int r = modalState.result;
    modalState.popModalState();
    return r;
}

// A window whose tick does nothing, as the ticket window's content: the turns in which it ticks
// may pass with the idle ones.
class IdleTurnsQuietTicker : public Window {
public:
    bool ticksIdly() const override { return true; }
};

// The second Screen: none, one whose window records its ticks, or one whose windows tick idly.
enum class IdleTurnsTicket { kNone, kRecording, kIdle };

class ModalIdleTurnsTest : public qvtest::ToolkitFixture {
protected:
    struct IdleTurnsCase {
        const char* what;
        const char* script;
        bool raise = false;  // a second start asks for the window before the loop
        int tickLimit = 0;   // the dialog ends the loop at its tick of this number (0: never)
    };
    struct IdleTurnsRun {
        std::vector<std::string> seen;  // events and ticks of both windows, with their times
        std::vector<std::string> log;
        std::optional<int> exit;
        int result = 0;
        std::uint32_t seed = 0;
        std::uint64_t end = 0;
    };

    IdleTurnsRun play(const IdleTurnsCase& c, IdleTurnsTicket second, bool turnByTurn) {
        const bool secondScreen = second != IdleTurnsTicket::kNone;
        plat::releaseInstanceLock();
        startScreen(c.script);
        EXPECT_FALSE(plat::anotherInstanceRuns("QuorvelModalTurns"));
        plat::WindowHandle ticket = 0;
        if (secondScreen) {
            plat::WindowSpec spec;
            spec.className = "Ticket";
            spec.title = "Ticket";
            spec.proc = idleTurnsTicketProc;
            ticket = plat::backend().createWindow(spec);
            plat::backend().showWindow(ticket, plat::ShowCommand::Show);
            plat::backend().showWindow(mainWindow(), plat::ShowCommand::Show);
            createScreen(ticket, 200, 100, 0);
        }
        IdleTurnsRun run;
        RecordingPopup dialog;
        dialog.placePopup(mainWindow(), 1, 100, 100, 300, 200);
        dialog.show();
        RecordingWindow onTicket;
        IdleTurnsQuietTicker quietTicket[2];
        if (second == IdleTurnsTicket::kRecording) {
            onTicket.placeWindow(ticket, 2, 0, 0, 0, 200, 100);
            onTicket.show();
        }
        if (second == IdleTurnsTicket::kIdle) {
            quietTicket[0].placeWindow(ticket, 3, 0, 0, 0, 200, 100);
            quietTicket[0].show();
            quietTicket[1].placeWindow(ticket, 4, 0, 10, 10, 50, 50);
            quietTicket[1].show();
        }
        const auto note = [&run](const char* who, const EventRecord& e) {
            run.seen.push_back(std::string(who) + " type " + std::to_string(e.type) + " code " +
                               std::to_string(e.code) + " at " + std::to_string(e.x) + "," + std::to_string(e.y) +
                               " wheel " + std::to_string(e.wheelSteps) + " tick " + std::to_string(e.tick) +
                               " clock " + std::to_string(currentTickCount()) + " seed " +
                               std::to_string(randomSeed()));
        };
        int ticks = 0;
        dialog.handler = [&](EventRecord& e) {
            note("dialog", e);
            if (e.type == kEventKey && e.code == 27) requestModalExit();
            if (e.type == kEventLeftButton && e.y > 150) setModalResult(e.x);
        };
        dialog.tickHandler = [&](EventRecord& e) {
            note("dialog tick", e);
            // A tick that draws, as the home screen's ambient sounds do.
            nextRandom();
            if (c.tickLimit != 0 && ++ticks == c.tickLimit) setModalResult(1000 + ticks);
        };
        onTicket.handler = [&](EventRecord& e) { note("ticket", e); };
        onTicket.tickHandler = [&](EventRecord& e) { note("ticket tick", e); };
        setRandomSeed(12345);
        setRandomStir(1);
        run.exit = runUntilExit([&] {
            // Past the first look at the socket (the first idle step), which finds nothing.
            while (currentTickCount() < 2) pumpOneMessage();
            if (c.raise) {
                EXPECT_TRUE(plat::anotherInstanceRuns("QuorvelModalTurns"));
            }
            run.result = turnByTurn ? modalLoopTurnByTurn(mainWindow()) : runModal(mainWindow());
        });
        run.log = log();
        run.seed = randomSeed();
        run.end = headless().now();
        dialog.hide();
        if (second == IdleTurnsTicket::kRecording) onTicket.hide();
        if (second == IdleTurnsTicket::kIdle) {
            quietTicket[1].hide();
            quietTicket[0].hide();
        }
        if (ticket != 0) closeScreen(ticket);
        return run;
    }
};

TEST_F(ModalIdleTurnsTest, IdleTurnsPassedAtOnceDoWhatTakingEachTurnDoes) {
    const IdleTurnsCase cases[] = {
        {"keys, a wheel notch, a right click and a click that ends the loop",
         "move 150 150\nwait 230\nkey a\nwait 7\nwheel 1\nwait 301\nrclick 150 150\nwait 97\nkey b\n"
         "wait 413\nclick 180 260\n"},
        {"a held press, let go late, then Esc",
         "wait 120\npress 150 150\nwait 333\nrelease 150 150\nwait 250\nkey esc\n"},
        {"no input: the tick handler ends the loop at its 23rd tick", "wait 5000\nkey esc\n", false, 23},
        {"the input goes to the other window and comes back",
         "wait 90\nactivate Ticket\nwait 130\nkey a\nwait 70\n"
         "click 20 20\nwait 150\nactivate main\nwait 61\nkey esc\n"},
        {"a raise request found on the socket's schedule restores the window", "minimise\nwait 900\nkey esc\n", true},
        {"an ended script ends the run after its idle limit", "wait 20\nkey a\n"},
        {"an until that fails at its time", "wait 10\nuntil \"never logged\" within 300\nkey esc\n"},
    };
    for (const IdleTurnsCase& c : cases) {
        for (const IdleTurnsTicket second :
             {IdleTurnsTicket::kNone, IdleTurnsTicket::kRecording, IdleTurnsTicket::kIdle}) {
            static constexpr const char* kSecondNames[] = {", one Screen", ", with a second Screen",
                                                           ", with a second Screen whose windows tick idly"};
            SCOPED_TRACE(std::string(c.what) + kSecondNames[static_cast<int>(second)]);
            const IdleTurnsRun taken = play(c, second, true);
            const IdleTurnsRun passed = play(c, second, false);
            EXPECT_EQ(passed.seen, taken.seen);
            EXPECT_EQ(passed.log, taken.log);
            EXPECT_EQ(passed.exit, taken.exit);
            EXPECT_EQ(passed.result, taken.result);
            EXPECT_EQ(passed.seed, taken.seed);
            EXPECT_EQ(passed.end, taken.end);
            EXPECT_GT(taken.seen.size(), 3u) << "the loop saw its ticks and input";
        }
    }
}

}  // namespace
