// Scroll bars: the steps on their values, the mapping between values and thumb pixels, the
// layout of the parts, and the press loops (auto-repeat, track paging, thumb drag) driven by
// the headless back end's script on its virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/Application.h"
#include "tests/ui/ToolkitFixture.h"
#include "ui/ScrollBar.h"

namespace {

using namespace qv;
using qvtest::RecordingWindow;

struct StepCase {
    bool vertical;
    std::uint32_t minimum, maximum, page, position;
    std::uint16_t code;
    std::uint32_t expected;
};

class ScrollStepTable : public testing::TestWithParam<StepCase> {};

// The last position is maximum less page, 12 for 0/30/18, so a full page stays in view at the end.
// Each step must also mark the event as handled, even when the value cannot move.
TEST_P(ScrollStepTable, KeepsThePositionWithinMinimumAndMaximumLessPage) {
    const StepCase& c = GetParam();
    ScrollBarBase bar(c.vertical);
    bar.setScrollMinimum(c.minimum);
    bar.setScrollMaximum(c.maximum);
    bar.setScrollPage(c.page);
    bar.setScrollPosition(c.position);
    EventRecord e;
    e.type = kEventLeftButton;
    e.code = c.code;
    // Page codes are taken to be numbered from kScrollPageUp upwards and line and column codes
    // below it. The order of the codes thus decides which handler a case tests.
    const bool page = c.code >= kScrollPageUp;
    EXPECT_EQ(page ? bar.onTrack(e) : bar.onArrow(e), 1);
    EXPECT_EQ(bar.scrollBarPosition(), c.expected);
    EXPECT_EQ(e.code, kEventHandled);
}

// Targets beyond an end stop there: 85 + 10 would be 95 but the last position is 90, and 10 - 18
// would fall below 0 but the minimum is 3.
INSTANTIATE_TEST_SUITE_P(
    Steps, ScrollStepTable,
    testing::Values(
        // 0/30/18 at 12: the last position; a line down does nothing, a page up goes to 0.
        StepCase{true, 0, 30, 18, 12, kScrollLineDown, 12},
        StepCase{true, 0, 30, 18, 12, kScrollPageUp, 0},
        StepCase{true, 0, 30, 18, 0, kScrollPageDown, 12},
        StepCase{true, 0, 30, 18, 0, kScrollLineUp, 0},
        StepCase{true, 0, 30, 18, 5, kScrollLineUp, 4},
        StepCase{true, 0, 30, 18, 11, kScrollLineDown, 12},
        // Paging never wraps below the minimum nor passes the last position.
        StepCase{true, 0, 30, 18, 5, kScrollPageUp, 0},
        StepCase{true, 3, 30, 18, 10, kScrollPageUp, 3},
        StepCase{true, 0, 100, 10, 85, kScrollPageDown, 90},
        StepCase{true, 0, 100, 10, 40, kScrollPageDown, 50},
        StepCase{true, 2, 30, 18, 2, kScrollLineUp, 2},
        StepCase{false, 0, 30, 18, 12, kScrollColumnRight, 12},
        StepCase{false, 0, 30, 18, 3, kScrollColumnLeft, 2},
        StepCase{false, 0, 30, 18, 12, kScrollPageLeft, 0},
        StepCase{false, 0, 30, 18, 1, kScrollPageRight, 12}));

// The call still returns 1, but a handled code causes no step, so one event cannot move the bar
// twice.
TEST(ScrollStep, AnEventAlreadyHandledIsLeftAlone) {
    ScrollBarBase bar(true);
    bar.setScrollMaximum(30);
    bar.setScrollPage(18);
    bar.setScrollPosition(5);
    EventRecord e;
    e.code = kEventHandled;
    EXPECT_EQ(bar.onArrow(e), 1);
    EXPECT_EQ(bar.scrollBarPosition(), 5u);
}

struct PixelCase {
    std::uint32_t minimum, maximum, value;
    std::int32_t length;
    std::uint32_t pixels;
};

class ValueToPixelsTable : public testing::TestWithParam<PixelCase> {};

// The result is (value - minimum) * length / (maximum - minimum), rounded. One of 3 over 100
// pixels is 33.3 and gives 33, two of 3 is 66.7 and gives 67. A value past the maximum gives the
// full length, and a range or length of 0 gives 0.
TEST_P(ValueToPixelsTable, ScalesRoundingToNearest) {
    const PixelCase& c = GetParam();
    ScrollBarBase bar(true);
    bar.setScrollMinimum(c.minimum);
    bar.setScrollMaximum(c.maximum);
    EXPECT_EQ(bar.valueToPixels(c.value, c.length), c.pixels);
}

INSTANTIATE_TEST_SUITE_P(Pixels, ValueToPixelsTable,
                         testing::Values(PixelCase{0, 30, 12, 100, 40}, PixelCase{0, 30, 0, 100, 0},
                                         PixelCase{0, 30, 30, 100, 100}, PixelCase{0, 30, 45, 100, 100},
                                         PixelCase{0, 3, 1, 100, 33}, PixelCase{0, 3, 2, 100, 67},
                                         PixelCase{5, 5, 7, 100, 0},  // range 0
                                         PixelCase{0, 30, 12, 0, 0},  // length 0
                                         PixelCase{10, 40, 10, 90, 0}, PixelCase{10, 40, 25, 90, 45}));

TEST(ScrollPixels, PixelsToValueAllowsForTheWidenedThumbAndStopsAtTheLastPosition) {
    // The thumb is 16 - 5 = 11 pixels longer than its page, so its top can travel only 100 - 11 =
    // 89 pixels. Scaling by the full 100 would keep a drag from reaching the last position.
    ScrollBar bar;  // a thumb is bound
    bar.setScrollMaximum(100);
    bar.setScrollPage(5);
    // The page maps to 5 of 100 pixels; the thumb is 16, so the travel is 89 pixels.
    EXPECT_EQ(bar.pixelsToValue(0, 100), 0u);
    // The added 44 is half of 89 and serves to round: 4444 / 89 is 49 in whole numbers.
    EXPECT_EQ(bar.pixelsToValue(44, 100), 49u);  // (100 * 44 + 44) / 89
    EXPECT_EQ(bar.pixelsToValue(89, 100), 95u);  // the maximum, capped at 100 - 5
    EXPECT_EQ(bar.pixelsToValue(200, 100), 95u);

    ScrollBarBase plain(true);  // no thumb: the full length
    plain.setScrollMaximum(100);
    plain.setScrollPage(5);
    EXPECT_EQ(plain.pixelsToValue(50, 100), 50u);
    EXPECT_EQ(plain.pixelsToValue(0, 0), 0u);
}

struct ThumbCase {
    std::uint32_t maximum, page, position;
    Rect thumb;  // in the owner window; the track is (200, 16, 16, 100)
};

class ThumbLayoutTable : public testing::TestWithParam<ThumbCase> {};

// Two arrows of 16 leave 132 - 32 = 100 pixels of track, so with a maximum of 100 one unit is one
// pixel and the expected numbers can be read off directly.
TEST_P(ThumbLayoutTable, TheThumbIsAtLeastSixteenAndStaysOnTheTrack) {
    const ThumbCase& c = GetParam();
    ScrollBar bar;
    bar.setScrollMaximum(c.maximum);
    bar.setScrollPage(c.page);
    bar.setScrollPosition(c.position);
    bar.placeScrollBar(Rect{200, 0, 16, 132});
    EXPECT_EQ(bar.area, (Rect{200, 0, 16, 132}));
    EXPECT_EQ(bar.parts.firstArrow.area, (Rect{200, 0, 16, 16}));
    EXPECT_EQ(bar.parts.secondArrow.area, (Rect{200, 116, 16, 16}));
    EXPECT_EQ(bar.parts.track.area, (Rect{200, 16, 16, 100}));
    EXPECT_EQ(bar.parts.thumb.area, c.thumb);
}

// Position 50 with a page of 5 puts a 5 pixel thumb at 16 + 50 = 66. Widening it to 16 adds 11,
// and half of that, 5, moves the top to 61. At 95 the same sum gives 106, which would pass the
// track's end at 116, so the top is held at 100. At 0 it gives 11 and is held at 16.
INSTANTIATE_TEST_SUITE_P(
    Layout, ThumbLayoutTable,
    testing::Values(ThumbCase{100, 50, 25, Rect{200, 41, 16, 50}},   // proportional
                    ThumbCase{100, 5, 50, Rect{200, 61, 16, 16}},    // 5 high: centred, 16 high
                    ThumbCase{100, 5, 95, Rect{200, 100, 16, 16}},   // held inside at the end
                    ThumbCase{100, 5, 0, Rect{200, 16, 16, 16}},     // and at the start
                    ThumbCase{0, 0, 0, Rect{200, 16, 16, 16}}));     // range 0: pixel 0

TEST(ScrollLayout, AHorizontalBarLaysOutAlongItsWidth) {
    HorizontalScrollBar bar;
    bar.setScrollMaximum(40);
    bar.setScrollPage(20);
    bar.setScrollPosition(10);
    // The height of 300 is ignored and becomes 16. The track is 112 - 32 = 80 long, so the thumb
    // starts 10 * 80 / 40 = 20 pixels into it, at 24 + 20 = 44, and is 20 * 80 / 40 = 40 long.
    bar.placeScrollBar(Rect{8, 100, 112, 300});
    EXPECT_EQ(bar.area, (Rect{8, 100, 112, 16}));
    EXPECT_EQ(bar.parts.firstArrow.area, (Rect{8, 100, 16, 16}));
    EXPECT_EQ(bar.parts.secondArrow.area, (Rect{104, 100, 16, 16}));
    EXPECT_EQ(bar.parts.track.area, (Rect{24, 100, 80, 16}));
    EXPECT_EQ(bar.parts.thumb.area, (Rect{44, 100, 40, 16}));
    EXPECT_EQ(bar.parts.firstArrow.id, kScrollColumnLeft);
    EXPECT_EQ(bar.parts.secondArrow.id, kScrollColumnRight);
}

// Without both arrows there is no layout to compute, and even the bar's own area stays empty.
TEST(ScrollLayout, NothingMovesWhileAnArrowIsUnbound) {
    ScrollBar bar;
    bar.setFirstArrow(nullptr, 0);
    bar.placeScrollBar(Rect{10, 10, 16, 100});
    EXPECT_EQ(bar.area, Rect{});
}

TEST(ScrollArrowPictures, PressedIsTheNormalArrowMovedOnePixelInsideADarkFrame) {
    const Colour* up = scrollArrowPicture(ScrollArrowPicture::upNormal);
    const Colour* upPressed = scrollArrowPicture(ScrollArrowPicture::upPressed);
    const Colour* down = scrollArrowPicture(ScrollArrowPicture::downNormal);
    auto at = [](const Colour* p, int x, int y) { return p[y * 16 + x]; };
    const Colour allowed[] = {kScrollFrame, kScrollHighlight, kScrollFace, kScrollDark, kScrollLight};
    // Walks all eight pictures by number and checks that each of their 16 x 16 pixels has one of
    // the five scroll bar colours.
    for (int i = 0; i < 8; ++i) {
        const Colour* p = scrollArrowPicture(static_cast<ScrollArrowPicture>(i));
        for (int k = 0; k < 256; ++k) EXPECT_NE(std::find(std::begin(allowed), std::end(allowed), p[k]), std::end(allowed));
    }
    EXPECT_EQ(at(up, 0, 0), kScrollFrame);
    EXPECT_EQ(at(up, 1, 1), kScrollHighlight);
    EXPECT_EQ(at(upPressed, 1, 1), kScrollDark);
    // The arrow's tip: up points up, down points down; pressed, one pixel lower and right.
    EXPECT_EQ(at(up, 7, 6), kScrollLight);
    EXPECT_EQ(at(up, 7, 5), kScrollFace);
    EXPECT_EQ(at(down, 7, 9), kScrollLight);
    EXPECT_EQ(at(down, 7, 10), kScrollFace);
    EXPECT_EQ(at(upPressed, 8, 7), kScrollLight);
    EXPECT_EQ(at(upPressed, 7, 6), kScrollFace);
}

// ---- On the headless back end ----

// The owner of a bar: notes every step the bar reports with the time it came.
class ScrollBarPressTest : public qvtest::ToolkitFixture {
protected:
    // One report of the bar: its code, the virtual time, the position after the step and the
    // arrow's or track's repeat count.
    struct Step {
        std::int32_t code;
        std::uint32_t tick;
        std::uint32_t position;
        std::uint16_t repeat;
    };

    // A 200 x 250 window at (50, 60) with a vertical bar of 0/30/18 at (100, 0), 200 long:
    // up arrow at client (150..165, 60..75), track 76..243, down arrow 244..259.
    void open(std::string_view script, std::uint32_t maximum = 30, std::uint32_t page = 18,
              std::uint32_t position = 12) {
        startScreen(script);
        owner.placeWindow(mainWindow(), 1, 0, 50, 60, 200, 250);
        owner.addChild(&bar);
        bar.placeScrollBar(Rect{100, 0, 16, 200});
        // The values come after the placing, and the thumb follows them without another
        // placeScrollBar; the drag test reads its area right after open().
        bar.setScrollMaximum(maximum);
        bar.setScrollPage(page);
        bar.setScrollPosition(position);
        bar.useStandardArrowImages();
        // Sorts the bar's reports. Codes from 0xE000 to 0xEFFF are steps, except
        // kScrollPressEnded; any other code goes to ends and leaves the modal loop, so runModal
        // returns once the press is over. The code is not changed here, so the bar goes on to
        // redraw itself.
        owner.handler = [this](EventRecord& e) {
            if (e.type != kEventLeftButton) return;
            if ((e.code & 0xF000) == 0xE000 && e.code != kScrollPressEnded) {
                steps.push_back({e.code, currentTickCount(), bar.scrollBarPosition(), bar.scrollRepeatCount()});
            } else {
                ends.push_back(e.code);
                requestModalExit();
            }
        };
        owner.show();
    }

    // The bar leaves the window's list and the window leaves the screen before the base fixture is
    // taken down.
    void TearDown() override {
        owner.removeChild(&bar);
        owner.hide();
        qvtest::ToolkitFixture::TearDown();
    }

    RecordingWindow owner;
    ScrollBar bar;
    std::vector<Step> steps;
    std::vector<std::int32_t> ends;
};

// The arrow is held for 620 ms, which leaves room for steps at 0, 500, 550 and 600, while the
// release comes before a fifth one at 650.
TEST_F(ScrollBarPressTest, AHeldArrowStepsAtTheFirstHalfSecondThenEveryFiftyMilliseconds) {
    open("wait 100\npress 157 250\nwait 620\nrelease 157 250\n", 100, 10, 0);
    EXPECT_EQ(runModal(mainWindow()), -1);
    ASSERT_GE(steps.size(), 4u);
    const std::uint32_t first = steps[0].tick;
    EXPECT_GE(first, 100u);
    EXPECT_LE(first, 105u);
    std::vector<std::uint32_t> at;
    // Times count from the first step, so the delay of the press itself does not matter; a step
    // may come up to 1 ms late.
    for (const Step& s : steps) at.push_back(s.tick - first);
    const std::vector<std::uint32_t> expected = {0, 500, 550, 600};
    ASSERT_EQ(at.size(), expected.size());
    for (std::size_t i = 0; i < at.size(); ++i) {
        EXPECT_GE(at[i], expected[i]) << "step " << i;
        EXPECT_LE(at[i], expected[i] + 1) << "step " << i;
        EXPECT_EQ(steps[i].code, kScrollLineDown);
        EXPECT_EQ(steps[i].repeat, i) << "the repeat count of each step";
        EXPECT_EQ(steps[i].position, i + 1);
    }
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], kScrollPressEnded);
    EXPECT_EQ(bar.parts.secondArrow.pressed, 0u);
    EXPECT_EQ(bar.parts.secondArrow.repeatCount, 0);
}

// The default position 12 is already 30 - 18. The owner is still told of the step, so it cannot
// take a report as proof that the value has changed.
TEST_F(ScrollBarPressTest, AtTheLastPositionTheDownArrowStepsButTheValueStays) {
    open("press 157 250\nwait 40\nrelease 157 250\n");
    runModal(mainWindow());
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].position, 12u);
    EXPECT_EQ(ends, std::vector<std::int32_t>{kScrollPressEnded});
}

// The pointer is away from about 100 to 700 ms, well past the first half second, and no step may
// come in that time. On its return the long first delay is not repeated.
TEST_F(ScrollBarPressTest, LeavingTheArrowStopsTheStepsAndComingBackResumesThemAtFiftyMilliseconds) {
    open("press 157 70\nwait 100\nmove 300 70\nwait 600\nmove 157 70\nwait 120\nrelease 157 70\n", 100, 10, 50);
    runModal(mainWindow());
    ASSERT_GE(steps.size(), 3u);
    EXPECT_EQ(steps[0].repeat, 0);
    // Back over the arrow: a step at once (count 0 again), the next 50 ms later.
    EXPECT_GE(steps[1].tick - steps[0].tick, 400u);
    EXPECT_EQ(steps[1].repeat, 0);
    EXPECT_GE(steps[2].tick - steps[1].tick, 50u);
    EXPECT_LE(steps[2].tick - steps[1].tick, 53u);
    EXPECT_EQ(steps[2].repeat, 1);
    for (const Step& s : steps) EXPECT_EQ(s.code, kScrollLineUp);
}

// The press is 235 - 76 = 159 pixels down the track of 168. At position 80 the thumb covers pixels
// 134 to 150, at 90 it covers 151 to 167 and so reaches the pointer. That takes nine pages from 0,
// the last about 500 + 7 * 50 = 850 ms after the first.
TEST_F(ScrollBarPressTest, PressingTheTrackBelowTheThumbPagesUntilTheThumbCoversThePointer) {
    // 0/100/10: the thumb is 17 high; a press at the track's foot pages down repeatedly.
    open("press 157 235\nwait 2000\nrelease 157 235\n", 100, 10, 0);
    runModal(mainWindow());
    ASSERT_FALSE(steps.empty());
    for (const Step& s : steps) EXPECT_EQ(s.code, kScrollPageDown);
    EXPECT_EQ(steps.back().position, 90u);
    // Pages at 0, 500, 550, ... until the thumb reached the pointer; then nothing until release.
    EXPECT_EQ(steps.size(), 9u);
    EXPECT_LT(steps.back().tick, 1000u);
    EXPECT_EQ(ends, std::vector<std::int32_t>{kScrollPressEnded});
}

// The thumb is 18 * 168 / 30 = 100.8, rounded to 101 high, and starts at 12 * 168 / 30 = 67.2,
// rounded to 67. Below the 16 pixel arrow that is y = 83 in the owner and 143 on the client, so
// the press at 150 hits it.
TEST_F(ScrollBarPressTest, DraggingTheThumbReportsPositionsAndEndsWithTheFinalThumbCode) {
    // 0/30/18: the track is 168 high, the thumb 101 high at 67.
    open("press 157 150\nwait 50\nmove 157 100\nwait 50\nmove 157 20\nwait 50\nrelease 157 20\n", 30, 18, 12);
    const Rect thumb = bar.parts.thumb.area;
    EXPECT_EQ(thumb, (Rect{100, 83, 16, 101}));
    runModal(mainWindow());
    ASSERT_GE(steps.size(), 3u);
    for (const Step& s : steps) EXPECT_EQ(s.code, kScrollThumbVertical);
    EXPECT_EQ(steps.back().position, 0u);
    // kEventHandled lies outside the 0xE000 block, so the handler of open() puts it in ends and
    // leaves the loop.
    EXPECT_EQ(ends, std::vector<std::int32_t>{kEventHandled}) << "the drag ends with the code taken";
    EXPECT_EQ(bar.parts.thumb.area.y, 16) << "snapped to position 0";
}

TEST_F(ScrollBarPressTest, AHiddenBarTakesNoClick) {
    open("click 157 250\n");
    bar.setControlVisible(0);
    // Replaces the handler only now, after open() has shown the window, so the activation and
    // redraw events of showing are not noted.
    owner.handler = [this](EventRecord& e) {
        ends.push_back(e.code);
        requestModalExit();
    };
    runModal(mainWindow());
    EXPECT_EQ(ends, std::vector<std::int32_t>{0xF001}) << "the window's own id";
    EXPECT_EQ(bar.scrollBarPosition(), 12u);
}

// An owner that sets the code to kEventHandled takes over the drawing. The bar has already changed
// its value by then, and only its own redraw is left out.
TEST_F(ScrollBarPressTest, AnOwnerThatTakesTheCodeDrawsForItself) {
    open("press 157 250\nwait 10\nrelease 157 250\n", 100, 10, 0);
    int bevelRedraws = 0;
    owner.handler = [&](EventRecord& e) {
        if (e.code == kScrollLineDown) {
            e.code = kEventHandled;
            ++bevelRedraws;
        } else if (e.code == kScrollPressEnded) {
            requestModalExit();
        }
    };
    // Paint the thumb's place over: a redraw by the bar would show it again.
    owner.fillRect(100, 16, 16, 16, 0, kRasterCopy, 0x001F);
    runModal(mainWindow());
    EXPECT_EQ(bevelRedraws, 1);
    EXPECT_EQ(bar.scrollBarPosition(), 1u);
    EXPECT_EQ(pixel(155, 81), 0x001F) << "the bar did not redraw";
}

// With no pictures set, the arrows are drawn by lines alone. The button covers 150 to 165 across,
// so 151 and 164 are the columns just inside its outline, where the bevel shows.
TEST_F(ScrollBarPressTest, ABarWithoutPicturesDrawsPlainBevelledSquares) {
    open("");
    bar.setScrollArrowImages(nullptr, nullptr, nullptr, nullptr);
    bar.redraw();
    // The up arrow at client (150, 60): black outline, white top-left, black bottom-right
    // inside it, colour 11 within.
    EXPECT_EQ(pixel(150, 60), 0x0000);
    EXPECT_EQ(pixel(151, 61), kWhite);
    EXPECT_EQ(pixel(164, 70), 0x0000);
    EXPECT_EQ(pixel(157, 67), 0x000B);
    EXPECT_EQ(pixel(157, 64), 0x000B) << "no arrow symbol";
    // The pressed state is set by hand and only this arrow is redrawn, so no press loop is needed.
    // The top-left line turns from white to black.
    bar.parts.firstArrow.pressed = 1;
    bar.parts.firstArrow.redraw();
    EXPECT_EQ(pixel(151, 61), 0x0000);
    EXPECT_EQ(pixel(164, 70), 0x000B) << "pressed: no bottom-right line";
}

}  // namespace
