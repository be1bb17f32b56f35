// The number pad: its keys and buttons, the eight-digit limit, the range check with its error
// display, and the modal flows of typing, clicking and cancelling driven by the headless
// script.
#include <gtest/gtest.h>

#include <string>

#include "PictureIds.h"
#include "tests/ui/BoxesFixture.h"
#include "ui/NumberEntry.h"

namespace {

using namespace qv;

// The pad is centred: (276, 204), 248 x 104. Button centres on the screen: digit d at
// (296 + 24 (d mod 5), 264 + 24 (d div 5)); maximum (432, 264); clear (432, 288);
// OK (488, 288); cancel (488, 264).
// Scripts start once the pad is up: keys typed before a box opens are dropped, and the first
// box reads its pictures, which takes the virtual clock some milliseconds.
class NumberEntryTest : public qvtest::BoxesFixture {
protected:
    // GoogleTest sets the fixture up once per test, so a test that runs several scripts rebuilds
    // it by hand between them. It ends with SetUp, which leaves the fixture ready for the
    // framework's own final TearDown.
    void restart() {
        TearDown();
        SetUp();
    }
    // Plays the script against a modal pad and returns its answer: the number, or -1 for a cancel.
    // It also checks that the closed pad left nothing on the save stack and no window open.
    int run(const std::string& script, std::uint32_t minimum, std::uint32_t maximum, int cancel) {
        startBoxes("wait 100\n" + script);
        // Neither a number nor the cancel answer -1, so a pad that never returns cannot pass for
        // an answered one.
        int r = -5;
        // An empty optional means askNumber came back by itself; a value means the run ended while
        // the pad was still waiting.
        const auto exit = runUntilExit([&] { r = askNumber(minimum, maximum, cancel, mainWindow()); });
        EXPECT_FALSE(exit.has_value()) << "the pad was never answered";
        EXPECT_EQ(popupSaveTop(), 0u);
        EXPECT_EQ(screen().topWindow, nullptr);
        return r;
    }
};

TEST_F(NumberEntryTest, ThePadIsCentredWithItsKeysInTwoRows) {
    startBoxes();
    for (const int cancel : {0, 1}) {
        SCOPED_TRACE(cancel);
        NumberEntryWindow pad;
        // The maximum is deliberately more than eight digits long and must be cut to 99,999,999.
        // The value starts at 0 even though the minimum is 3, so the range does not bind the
        // starting value.
        pad.setupNumberEntry(3, 200'000'000, cancel, mainWindow());
        EXPECT_EQ(pad.id, 0xFF00);
        // Centred on the 800 x 512 screen: (800 - 248) / 2 = 276 and (512 - 104) / 2 = 204.
        EXPECT_EQ((Rect{pad.position.x, pad.position.y, pad.area.w, pad.area.h}), (Rect{276, 204, 248, 104}));
        EXPECT_EQ(pad.value, 0u);
        EXPECT_EQ(pad.minimum, 3u);
        EXPECT_EQ(pad.maximum, 99'999'999u) << "eight digits at most";
        for (int d = 0; d < 10; ++d) {
            const PushButton* b = pad.digitButtons[d];
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->id, 1536 + d);
            // Digit 7 is in column 2 of row 1, so its corner is (56, 72) in the pad and (332, 276)
            // on the screen; half a key further is (344, 288), the point the click script uses.
            EXPECT_EQ(b->area, (Rect{8 + 24 * (d % 5), 48 + 24 * (d / 5), 24, 24}));
            EXPECT_EQ(b->normalPicture, pic::PadDigitKeys + d);
            EXPECT_EQ(b->pressedPicture, pic::PadDigitKeysPressed + d);
            EXPECT_EQ(b->transparent, 1);
        }
        struct Expected {
            const PushButton* button;
            int id;
            Rect area;
            PictureId normal, pressed;
        };
        // Areas are relative to the pad, not the screen. The command ids are the numbers that
        // handleNumberCommand takes, as 768 for the maximum and 1280 for clear.
        const Expected others[] = {
            {pad.maximumButton, 768, {128, 48, 56, 24}, pic::PadMaximumKey, pic::PadMaximumKeyPressed},
            {pad.clearButton, 1280, {128, 72, 56, 24}, pic::PadClearKey, pic::PadClearKeyPressed},
            {pad.okButton, 256, {184, 72, 56, 24}, pic::PadOkKey, pic::PadOkKeyPressed}};
        for (const Expected& e : others) {
            ASSERT_NE(e.button, nullptr);
            EXPECT_EQ(e.button->id, e.id);
            EXPECT_EQ(e.button->area, e.area);
            EXPECT_EQ(e.button->normalPicture, e.normal);
            EXPECT_EQ(e.button->pressedPicture, e.pressed);
        }
        // The button exists only when cancelling is allowed, directly above OK; otherwise the
        // pointer must be null, so code using it has to test it first.
        if (cancel != 0) {
            ASSERT_NE(pad.cancelButton, nullptr);
            EXPECT_EQ(pad.cancelButton->id, 512);
            EXPECT_EQ(pad.cancelButton->area, (Rect{184, 48, 56, 24}));
            EXPECT_EQ(pad.cancelButton->normalPicture, pic::PadCancelKey);
        } else {
            EXPECT_EQ(pad.cancelButton, nullptr);
        }
        // Hiding must also detach the keys and pop the saved pixels, so that the second round
        // starts with an empty save stack.
        pad.hide();
        EXPECT_EQ(pad.firstChild, nullptr);
        EXPECT_EQ(popupSaveTop(), 0u);
    }
}

TEST_F(NumberEntryTest, CommandsChangeTheValueAndANinthDigitIsIgnored) {
    startBoxes();
    NumberEntryWindow pad;
    pad.setupNumberEntry(0, 5000, 0, mainWindow());
    // Each digit is appended as value * 10 + digit. The ninth press leaves 12,345,678 alone but
    // still returns 1, meaning the command was the pad's own. The value may pass the maximum of
    // 5000 while typing.
    for (int d = 1; d <= 9; ++d) EXPECT_EQ(pad.handleNumberCommand(1536 + d), 1);
    EXPECT_EQ(pad.value, 12'345'678u);
    EXPECT_EQ(pad.handleNumberCommand(1280), 1);
    EXPECT_EQ(pad.value, 0u);
    EXPECT_EQ(pad.handleNumberCommand(768), 1);
    EXPECT_EQ(pad.value, 5000u);
    EXPECT_EQ(pad.handleNumberCommand(0xFF00), 0) << "a press on the background";
    // 1546 and 1535 lie just outside the ten digit ids 1536 to 1545, so both must come back as not
    // handled.
    EXPECT_EQ(pad.handleNumberCommand(1546), 0);
    EXPECT_EQ(pad.handleNumberCommand(1535), 0);
    pad.hide();
}

TEST_F(NumberEntryTest, TheDisplayShowsTheValueOrTheErrorOnItsDarkBox) {
    startBoxes();
    NumberEntryWindow pad;
    pad.setupNumberEntry(0, 99, 0, mainWindow());
    // The display box starts at (40, 12) inside the pad and is 192 x 24, so its last pixel is 191
    // and 23 further on. Checking both corners shows that the whole box changes colour.
    const int x = 276 + 40, y = 204 + 12;
    EXPECT_EQ(pixel(x, y), 8) << "the display box";
    EXPECT_EQ(pixel(x + 191, y + 23), 8);
    pad.drawNumberError();
    EXPECT_EQ(pixel(x, y), 0) << "black while the error shows";
    EXPECT_EQ(pixel(x + 191, y + 23), 0);
    pad.drawNumberDisplay();
    EXPECT_EQ(pixel(x, y), 8);
    pad.hide();
}

struct NumberFlowCase {
    const char* name;
    std::string script;
    std::uint32_t minimum, maximum;
    int cancel;
    // The number entered, or -1 when the pad was cancelled.
    int result;
};

TEST_F(NumberEntryTest, ModalFlowsOfTypingClickingAndCancelling) {
    // Click scripts rely on the key centres given above: 7, then 0, then OK makes 70. In the drag
    // case the pad is gripped at (280, 210) and moved by (-100, -100), so OK goes from (488, 288)
    // to (388, 188), and the answer 0 proves the click found it there. The case without cancel
    // types a 4 after Esc and the right click, showing that the pad was still open.
    const NumberFlowCase cases[] = {
        {"digits and Enter", "key 1\nwait 20\nkey 2\nwait 20\nkey 3\nwait 20\nkey enter\n", 0, 999, 0, 123},
        {"the numeric pad", "key num4\nwait 20\nkey num2\nwait 20\nkey enter\n", 0, 999, 0, 42},
        {"nine digits keep eight",
         "key 1\nkey 2\nkey 3\nkey 4\nwait 20\nkey 5\nkey 6\nkey 7\nkey 8\nwait 20\nkey 9\nwait 20\nkey enter\n", 0,
         99'999'999, 0, 12'345'678},
        {"clicked keys", "click 344 288\nwait 50\nclick 296 264\nwait 50\nclick 488 288\n", 0, 999, 0, 70},
        {"Up gives the maximum", "key up\nwait 20\nkey enter\n", 0, 500, 0, 500},
        {"Right gives the maximum", "key right\nwait 20\nkey enter\n", 0, 500, 0, 500},
        {"the maximum button", "click 432 264\nwait 50\nkey enter\n", 0, 777, 0, 777},
        {"the maximum is at most eight digits", "key up\nwait 20\nkey enter\n", 0, 200'000'000, 0, 99'999'999},
        {"C clears", "key 5\nwait 20\nkey c\nwait 20\nkey 3\nwait 20\nkey enter\n", 0, 99, 0, 3},
        {"the clear button", "key 5\nwait 20\nclick 432 288\nwait 50\nkey 3\nwait 20\nkey enter\n", 0, 99, 0, 3},
        {"zero is a number", "key enter\n", 0, 99, 0, 0},
        {"Esc cancels when allowed", "key 5\nwait 20\nkey esc\n", 0, 99, 1, -1},
        {"a right click cancels when allowed", "rclick 10 10\n", 0, 99, 1, -1},
        {"the cancel button", "click 488 264\n", 0, 99, 1, -1},
        {"without cancel Esc and the right click do nothing",
         "key esc\nwait 50\nrclick 400 250\nwait 50\nkey 4\nwait 20\nkey enter\n", 0, 99, 0, 4},
        {"other keys do nothing", "key a\nwait 20\nkey space\nwait 20\nkey 6\nwait 20\nkey enter\n", 0, 99, 0, 6},
        {"dragged by its background",
         "press 280 210\nwait 20\nmove 180 110\nwait 20\nrelease 180 110\nwait 50\nclick 388 188\n", 0, 99, 0, 0},
    };
    for (const NumberFlowCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run(c.script, c.minimum, c.maximum, c.cancel), c.result);
        // Each case needs its own start, since run() begins a new script and expects an empty save
        // stack at the end.
        restart();
    }
}

TEST_F(NumberEntryTest, AValueOutOfRangeShowsTheErrorForHalfASecondAndIsKept) {
    // Below the minimum: 3 stays, and a 5 typed after the error makes 35.
    EXPECT_EQ(run("key 3\nwait 20\nkey enter\nwait 100\nkey 5\nwait 20\nkey enter\n", 5, 99, 0), 35);
    // The script waits 100 and 20 milliseconds before Enter, and thirty frames of 16 add 480, so
    // the clock must read at least 600.
    EXPECT_GE(now(), 120u + 30 * 16) << "the error display waits thirty frames";
    // In the second run 99 is refused against a maximum of 10. The script waits 600 milliseconds,
    // longer than the error shows, then clears the kept value and enters 7.
    restart();
    // Above the maximum.
    EXPECT_EQ(run("key 9\nkey 9\nwait 20\nkey enter\nwait 600\nkey c\nwait 20\nkey 7\nwait 20\nkey enter\n", 0, 10, 0), 7);
}

}  // namespace
