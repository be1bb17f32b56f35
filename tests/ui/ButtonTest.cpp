// Buttons: press tracking with the pointer moving in and out, the guards that refuse a click,
// radio and toggle buttons, the caption's place and colour, the flat and framed faces, and
// the resize grip, driven by the headless script where the player's hand is the behaviour.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PictureIds.h"
#include "engine/PictureCache.h"
#include "engine/SurfacePrimitives.h"
#include "platform/SjisLiteral.h"
#include "tests/ui/BoxesFixture.h"
#include "ui/Button.h"
#include "ui/ButtonFace.h"
#include "ui/InputWaits.h"
#include "ui/ResizeGrip.h"

namespace {

using namespace qv;
using namespace plat::literals;
using qvtest::RecordingPopup;
using qvtest::RecordingWindow;

// Notes the look each paint asked for.
template <class Base>
class Tracing : public Base {
public:
    using Base::Base;
    // The look is noted before the base class draws, so the record holds what was asked for even
    // where something else is drawn, such as the picture of a disabled button.
    void paint(int pressed) override {
        paints.push_back(pressed);
        Base::paint(pressed);
    }
    std::vector<int> paints;
};

using TracingPush = Tracing<PushButton>;
using TracingRadio = Tracing<PictureRadioButton>;
using TracingToggle = Tracing<PictureToggleButton>;

constexpr std::int32_t kHostId = 0xF001;
constexpr std::int32_t kButtonId = 0x123;

// A popup at (100, 100), 300 x 200, whose left-button codes are noted; Esc ends its loop.
// Its button lies at (20, 20), 56 x 24: on the screen (120, 120) - (175, 143).
class ButtonTest : public qvtest::BoxesFixture {
protected:
    // The script has to end with Esc: the handler turns it into requestModalExit(), which lets
    // runModal() return. Otherwise the script runs out first, and the tests see that as an exit
    // from runUntilExit().
    void open(const std::string& script) {
        startBoxes(script);
        host.placePopup(mainWindow(), 1, 100, 100, 300, 200);
        host.show();
        host.handler = [this](EventRecord& e) {
            if (e.type == kEventLeftButton) noteClick(e);
            if (e.type == kEventKey && e.code == 27) requestModalExit();
        };
    }
    // A held button makes an event at every poll until no control takes it: a press on the
    // window itself is noted once, when it is let go.
    void noteClick(const EventRecord& e) {
        codes.push_back(e.code);
        // Keeps one press on the popup at one entry in codes. A click taken by the button needs no
        // wait, as its code comes after the button has followed the pointer to the release.
        if (e.code == kHostId) waitRelease(mainWindowHandle());
    }
    // An empty exit means that Esc ended the loop. The button is a local of the caller, so it is
    // taken off the popup here, before it goes out of scope.
    void run(Control& button) {
        host.addChild(&button);
        host.redraw();
        const auto exit = runUntilExit([] { runModal(mainWindowHandle()); });
        EXPECT_FALSE(exit.has_value());
        host.removeChild(&button);
        host.hide();
    }
    // Gives the next case of a loop a fresh state inside one test body. The popup is a member and
    // lives on, so it has to be hidden before; codes is a member too and is emptied here.
    void restart() {
        codes.clear();
        TearDown();
        SetUp();
    }

    RecordingPopup host;
    std::vector<std::int32_t> codes;
};

// The script holds the player's moves alone; the loop adds a wait before and Esc after. In paints,
// 1 is the pressed look and 0 the released one.
struct TrackCase {
    const char* name;
    std::string script;
    std::vector<std::int32_t> codes;
    std::vector<int> paints;
};

TEST_F(ButtonTest, ThePressedLookFollowsThePointerAndOnlyAReleaseOverTheButtonCounts) {
    // The pointer leaving the button already paints 0, so letting go outside adds no second one.
    // Going out and back in gives 1, 0, 1, 0. For the corners, 120 + 56 - 1 = 175 and 120 + 24 - 1
    // = 143 are the last pixels inside; x = 176 belongs to the popup.
    const TrackCase cases[] = {
        {"a click", "click 148 132\n", {kButtonId}, {1, 0}},
        {"let go outside", "press 148 132\nwait 20\nmove 300 250\nwait 20\nrelease 300 250\n", {kHostId}, {1, 0}},
        {"out and back in",
         "press 148 132\nwait 20\nmove 300 250\nwait 20\nmove 150 130\nwait 20\nrelease 150 130\n",
         {kButtonId},
         {1, 0, 1, 0}},
        {"pressed beside it, let go on it",
         "press 200 200\nwait 20\nmove 148 132\nwait 20\nrelease 148 132\n",
         {kHostId},
         {}},
        {"the corner pixels belong to it",
         "click 120 120\nwait 50\nclick 175 143\nwait 50\nclick 176 143\n",
         {kButtonId, kButtonId, kHostId},
         {1, 0, 1, 0}},
        // A press whose release comes right behind it, in the same step as the move onto it.
        {"a tap right after a move", "move 300 250\nwait 20\ntap 148 132\n", {kButtonId}, {1, 0}},
        {"two taps", "tap 148 132\nwait 20\ntap 150 130\n", {kButtonId, kButtonId}, {1, 0, 1, 0}},
    };
    for (const TrackCase& c : cases) {
        SCOPED_TRACE(c.name);
        open("wait 100\n" + c.script + "wait 50\nkey esc\n");
        TracingPush button(0xF123, 20, 20, 56, 24, pic::OkButton, pic::OkButtonPressed, kNoPicture, 0);
        EXPECT_EQ(button.id, kButtonId) << "ids are kept to 12 bits";
        // Emptied before the button joins the popup, which is not redrawn here as it is in run(),
        // so that paints holds nothing but what the pointer caused.
        button.paints.clear();
        host.addChild(&button);
        const auto exit = runUntilExit([] { runModal(mainWindowHandle()); });
        EXPECT_FALSE(exit.has_value());
        EXPECT_EQ(codes, c.codes);
        EXPECT_EQ(button.paints, c.paints);
        EXPECT_FALSE(button.isPressed());
        host.removeChild(&button);
        host.hide();
        restart();
    }
}

TEST_F(ButtonTest, ADisabledHiddenOrCoveredButtonDoesNotTakeTheClick) {
    // 0 is a disabled button, 1 a hidden one, 2 one partly covered by another window. In all three
    // the click has to fall through to the popup: one kHostId and no paint of the button.
    for (const int variant : {0, 1, 2}) {
        SCOPED_TRACE(variant);
        open("wait 100\nclick 130 132\nwait 50\nkey esc\n");
        TracingPush button(kButtonId, 20, 20, 56, 24, pic::OkButton, pic::OkButtonPressed, pic::PadCancelKey, 0);
        RecordingWindow above(0x7C00);
        if (variant == 0) button.setButtonEnabled(0);
        if (variant == 1) button.setControlVisible(0);
        // The window begins at x = 160, while the click is at x = 130, on a part of the button
        // that can be seen. Being covered in part is enough to refuse it.
        if (variant == 2) {
            // A plain window over the button's right half; the click lands on its left half.
            above.placeWindow(mainWindow(), 2, 0, 160, 110, 100, 100);
            above.show();
            // The window on top takes every key.
            above.handler = [](EventRecord& e) {
                if (e.type == kEventKey && e.code == 27) requestModalExit();
            };
        }
        button.paints.clear();
        host.addChild(&button);
        const auto exit = runUntilExit([] { runModal(mainWindowHandle()); });
        EXPECT_FALSE(exit.has_value());
        EXPECT_EQ(codes, (std::vector<std::int32_t>{kHostId}));
        EXPECT_TRUE(button.paints.empty());
        host.removeChild(&button);
        above.hide();
        host.hide();
        restart();
    }
}

TEST_F(ButtonTest, ADisabledButtonShowsItsDisabledPictureAndAHiddenOneNothing) {
    startBoxes();
    host.placePopup(mainWindow(), 1, 100, 100, 300, 200);
    host.show();
    std::vector<Colour> pictures[3];
    for (int i = 0; i < 3; ++i) {
        pictures[i].resize(56 * 24);
        ASSERT_EQ(copyCachedPicture(mainPictureCache,
                                    i == 0   ? pic::OkButton
                                    : i == 1 ? pic::OkButtonPressed
                                             : pic::PadCancelKey,
                                    pictures[i].data(), pictures[i].size() * 2),
                  1);
    }
    PushButton button(kButtonId, 20, 20, 56, 24, pic::OkButton, pic::OkButtonPressed, pic::PadCancelKey, 0);
    host.addChild(&button);
    const auto at = [&](int x, int y) { return pixel(120 + x, 120 + y); };
    const auto shows = [&](int i) {
        return at(28, 12) == pictures[i][12 * 56 + 28] && at(5, 20) == pictures[i][20 * 56 + 5];
    };
    button.paint(0);
    EXPECT_TRUE(shows(0));
    button.paint(1);
    EXPECT_TRUE(shows(1));
    button.setButtonEnabled(0);
    button.paint(1);
    EXPECT_TRUE(shows(2)) << "disabled wins over pressed";
    // Painting the popup wipes the disabled picture drawn just before. Without it the old pixels
    // would still be there, and a hidden button that draws nothing would fail the check.
    host.paint();
    button.setControlVisible(0);
    button.paint(0);
    EXPECT_EQ(at(28, 12), host.colour());
    host.removeChild(&button);
    host.hide();
}

TEST_F(ButtonTest, ARadioButtonStaysPressedAndIgnoresFurtherClicks) {
    struct Case {
        const char* name;
        // Set through setPressed() before the loop runs. A radio that is already chosen lets the
        // click pass, so the popup reports it: kHostId instead of kButtonId.
        bool pressedBefore;
        std::string script;
        std::vector<std::int32_t> codes;
        bool pressedAfter;
    };
    const Case cases[] = {
        {"chosen", false, "click 148 132\n", {kButtonId}, true},
        {"already chosen", true, "click 148 132\n", {kHostId}, true},
        {"let go outside", false, "press 148 132\nwait 20\nmove 300 250\nwait 20\nrelease 300 250\n", {kHostId}, false},
        {"a tap right after a move", false, "move 300 250\nwait 20\ntap 148 132\n", {kButtonId}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open("wait 100\n" + c.script + "wait 50\nkey esc\n");
        TracingRadio radio(kButtonId, 20, 20, 56, 24, pic::OkButton, pic::OkButtonPressed, kNoPicture, 0);
        radio.setPressed(c.pressedBefore ? 1 : 0);
        run(radio);
        EXPECT_EQ(codes, c.codes);
        EXPECT_EQ(radio.isPressed(), c.pressedAfter);
        restart();
    }
}

TEST_F(ButtonTest, AToggleFlipsOncePerClickReleasedOverIt) {
    // The toggle is 16 x 16: on the screen (120, 120) - (135, 135).
    open("wait 100\nclick 128 128\nwait 50\nclick 128 128\nwait 50\nclick 128 128\nwait 50\n"
         "press 128 128\nwait 20\nmove 300 250\nwait 20\nrelease 300 250\nwait 50\nkey esc\n");
    TracingToggle toggle(kButtonId, 20, 20, 16, 16, pic::ToggleBox, pic::ToggleBoxPressed, kNoPicture, 0);
    // The toggle's state when the code arrives: the flip is done by then, so three clicks read
    // true, false, true. The fourth entry is the press let go outside, which leaves it at true.
    std::vector<bool> states;
    // Replaces the handler set by open(), so it has to end the loop on Esc itself and call
    // noteClick() for the wait.
    host.handler = [&](EventRecord& e) {
        if (e.type == kEventLeftButton) {
            states.push_back(toggle.isPressed());
            noteClick(e);
        }
        if (e.type == kEventKey && e.code == 27) requestModalExit();
    };
    run(toggle);
    EXPECT_EQ(codes, (std::vector<std::int32_t>{kButtonId, kButtonId, kButtonId, kHostId}));
    EXPECT_EQ(states, (std::vector<bool>{true, false, true, true}));
    EXPECT_TRUE(toggle.isPressed()) << "let go outside, it keeps its state";
}

TEST_F(ButtonTest, TheCaptionIsCentredAndAPressedOneMovesOnePixel) {
    struct Case {
        int w, h;
        const char* caption;
        int pressed;
        // The low 16 bits are the released colour and the high 16 bits the pressed one; 0 in the
        // high half means the released colour serves for both.
        std::int32_t colours;
        Point cursor;
        Colour colour;
    };
    // Half-width characters count as 8 x 16, so "OK" in 56 x 24 starts at ((56 - 16) / 2, (24 -
    // 16) / 2) = (20, 4). Five of them need 40, and in a width of 32 x is held at 0 instead of -4.
    // y is not held: a height of 13 gives -3 / 2 = -1. Pressing then adds 1 to both.
    const Case cases[] = {
        {56, 24, "OK", 0, 0, {20, 4}, 0},
        {56, 24, "OK", 1, 0, {21, 5}, 0},
        {32, 24, "ｷｬﾝｾﾙ"_sj, 0, 0, {0, 4}, 0},        // wider than the button: from x = 0
        {32, 24, "ｷｬﾝｾﾙ"_sj, 1, 0, {1, 5}, 0},
        {57, 15, "OK", 0, 0, {20, 0}, 0},              // (15 - 16) / 2 rounds toward zero
        {56, 13, "OK", 0, 0, {20, -1}, 0},
        {56, 24, "OK", 0, 0x5960, {20, 4}, 0x5960},
        {56, 24, "OK", 1, 0x5960, {21, 5}, 0x5960},    // no pressed colour: the same one
        {56, 24, "OK", 0, 0x7FFF | (0x6800 << 16), {20, 4}, 0x7FFF},
        {56, 24, "OK", 1, 0x7FFF | (0x6800 << 16), {21, 5}, 0x6800},
    };
    startBoxes();
    host.placePopup(mainWindow(), 1, 100, 100, 300, 200);
    host.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " pressed " + std::to_string(c.pressed));
        CaptionButton button(kButtonId, 20, 20, c.w, c.h, c.caption);
        button.setCaptionColours(c.colours);
        host.addChild(&button);
        button.paint(c.pressed);
        EXPECT_EQ(button.textState().leftMargin, c.cursor.x);
        EXPECT_EQ(button.textState().cursorY, c.cursor.y);
        EXPECT_EQ(button.textState().colour, c.colour);
        EXPECT_EQ(button.textState().shading, 0) << "shading is switched off again";
        host.removeChild(&button);
    }
    host.hide();
}

TEST_F(ButtonTest, ADisabledCaptionAndAChosenRadioCaptionAreDrawnWithHalfTheirPixels) {
    if (!fontsAvailable()) GTEST_SKIP() << "IPA fonts are not installed";
    startBoxes();
    host.placePopup(mainWindow(), 1, 100, 100, 300, 200);
    host.show();
    const Rect r{120, 120, 64, 24};
    // Pixels of the caption's colour inside the button.
    const auto count = [&](CaptionButton& b, int pressed) {
        // The buttons share one place, so the count relies on a paint covering the caption before
        // it. Removing the button leaves its pixels on the screen, which is why they can be
        // counted afterwards.
        host.addChild(&b);
        b.setCaptionColours(0x7C00);
        b.paint(pressed);
        host.removeChild(&b);
        int n = 0;
        for (int y = r.y; y < r.y + r.h; ++y) {
            for (int x = r.x; x < r.x + r.w; ++x) n += pixel(x, y) == 0x7C00 ? 1 : 0;
        }
        return n;
    };
    CaptionButton plain(kButtonId, 20, 20, 64, 24, "決定"_sj);
    const int full = count(plain, 0);
    ASSERT_GT(full, 40);
    CaptionButton disabled(kButtonId, 20, 20, 64, 24, "決定"_sj);
    disabled.setButtonEnabled(0);
    const int shaded = count(disabled, 0);
    // How many pixels drop out depends on how the strokes meet the pattern, so a band is checked
    // and not an exact half: with full = 100, from 26 to 74.
    EXPECT_GT(shaded, full / 4);
    EXPECT_LT(shaded, full * 3 / 4);
    // A pressed caption sits one pixel further right and down, which can change the count. So the
    // pressed radio is compared with a pressed disabled button and not with shaded.
    const int shadedPressed = count(disabled, 1);
    CaptionRadioButton radio(kButtonId, 20, 20, 64, 24, "決定"_sj);
    EXPECT_EQ(count(radio, 1), shadedPressed) << "the chosen radio looks disabled";
    EXPECT_EQ(radio.enabled, 1) << "and is enabled again afterwards";
    EXPECT_EQ(count(radio, 0), full);
    host.hide();
}

TEST_F(ButtonTest, AnOutlinedCaptionDropsItsRingWhereItTakesAPressedColourOfItsOwn) {
    if (!fontsAvailable()) GTEST_SKIP() << "IPA fonts are not installed";
    constexpr Colour kLight = 0x7FFF, kChosen = 0x5400, kRing = 0x001F;  // no face has that blue
    struct Case {
        const char* what;
        std::int32_t colours;
        bool radio;
        int pressed;
        Colour ink;
        // Two things must meet for the ring to go: the button is painted pressed, and a pressed
        // colour is set. With one colour for both looks it stays.
        bool ringed;
        bool whole;  // every pixel of the caption, not half of them
    };
    const Case cases[] = {
        {"released", kLight | (kChosen << 16), false, 0, kLight, true, true},
        {"pressed, one colour", kLight, false, 1, kLight, true, true},
        {"pressed, its own colour", kLight | (kChosen << 16), false, 1, kChosen, false, true},
        {"chosen radio, shaded", kLight | (kChosen << 16), true, 1, kChosen, false, false},
        {"chosen radio, kept whole", kLight | (kChosen << 16), false, 1, kChosen, false, true},
    };
    startBoxes();
    host.placePopup(mainWindow(), 1, 100, 100, 300, 200);
    host.show();
    const Rect r{120, 120, 64, 24};
    const auto count = [&](Colour c) {
        int n = 0;
        for (int y = r.y; y < r.y + r.h; ++y) {
            for (int x = r.x; x < r.x + r.w; ++x) n += pixel(x, y) == c ? 1 : 0;
        }
        return n;
    };
    // The caption's pixels drawn plain, without a ring: what a whole caption covers.
    CaptionButton plain(kButtonId, 20, 20, 64, 24, "東京"_sj);
    // The cases counted against full are painted pressed in kChosen, so the reference is too. It
    // gets the same one-pixel shift, and whole captions can be compared for equality.
    plain.setCaptionColours(kChosen);
    host.addChild(&plain);
    plain.paint(1);
    host.removeChild(&plain);
    const int full = count(kChosen);
    ASSERT_GT(full, 40);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CaptionRadioButton button(kButtonId, 20, 20, 64, 24, "東京"_sj);
        // The class is the same in all the cases; this flag alone decides whether the pressed
        // caption is shaded or kept whole.
        button.radioFlag = c.radio ? 1 : 0;
        button.setCaptionColours(c.colours);
        button.setCaptionOutline(kRing);
        host.addChild(&button);
        button.paint(c.pressed);
        host.removeChild(&button);
        EXPECT_EQ(count(kRing) > 0, c.ringed);
        if (c.ringed) continue;  // a ring covers some of the caption's own pixels
        if (c.whole) {
            EXPECT_EQ(count(c.ink), full);
        } else {
            EXPECT_LT(count(c.ink), full * 3 / 4);
        }
    }
    host.hide();
}

TEST_F(ButtonTest, AFlatFaceIsLitAtTheTopLeftWhenReleasedAndDarkWhenPressed) {
    startBoxes();
    TextCanvas canvas;
    canvas.attachCanvas(mainWindow(), nullptr);
    const Rect r{10, 10, 40, 20};
    const int right = r.x + r.w - 1, bottom = r.y + r.h - 1;
    // Released: a black line round the outside, then a white one along the top and left, here at y
    // = 11 and x = 11, with the given colour from (12, 12) on.
    drawButtonFace(canvas, r.x, r.y, r.w, r.h, 0x730C, 0, 1);
    EXPECT_EQ(pixel(20, 20), 0x730C);
    EXPECT_EQ(pixel(r.x, r.y), 0) << "black outline";
    EXPECT_EQ(pixel(right, bottom), 0);
    EXPECT_EQ(pixel(r.x + 1, r.y + 1), 0x7FFF);
    EXPECT_EQ(pixel(right - 1, r.y + 1), 0x7FFF);
    EXPECT_EQ(pixel(r.x + 1, bottom - 1), 0x7FFF);
    EXPECT_EQ(pixel(r.x + 2, r.y + 2), 0x730C);
    // Pressed: the inner line along the top and left turns black. There is no such line at the
    // bottom and right, so (48, 28) has the fill colour.
    drawButtonFace(canvas, r.x, r.y, r.w, r.h, 0x2108, 1, 1);
    EXPECT_EQ(pixel(r.x + 1, r.y + 1), 0);
    EXPECT_EQ(pixel(r.x + 1, bottom - 1), 0);
    EXPECT_EQ(pixel(r.x + 2, r.y + 2), 0x2108);
    EXPECT_EQ(pixel(right - 1, bottom - 1), 0x2108);
}

TEST_F(ButtonTest, AFramedBoxPutsItsCornersEdgesAndFillFromItsTheme) {
    startBoxes();
    TextCanvas canvas;
    canvas.attachCanvas(mainWindow(), nullptr);
    // The frame pieces by their numbers in the packs.
    const auto picturePixel = [](std::int32_t number, int x, int y) {
        // Answers one pixel of a frame piece. x and y wrap at the piece's size, so screen
        // coordinates can be passed for a piece laid as tiles.
        const auto id = PictureId::fromData(number);
        std::int32_t w = 0, h = 0;
        mainPictureSize(id, w, h);
        std::vector<Colour> p(static_cast<std::size_t>(w * h));
        copyCachedPicture(mainPictureCache, id, p.data(), p.size() * 2);
        return p[static_cast<std::size_t>((y % h) * w + (x % w))];
    };
    struct Case {
        int theme;
        int raised;
        std::int32_t fill, top, topLeft, bottomRight;
        int s;
    };
    // 27 x 2 + 132 = 186. In theme 3 a sunk piece has the number after its raised one. In theme 0
    // the fill is the same for both, and the sunk edge and corners are eight higher, as 121 is to
    // 113.
    const int p3 = 27 * 2 + 132;  // theme 3
    const Case cases[] = {{3, 1, p3, p3 + 2, p3 + 12, p3 + 14, 2},
                          {3, 0, p3 + 1, p3 + 3, p3 + 13, p3 + 15, 2},
                          {0, 1, 687, 113, 118, 119, 4},
                          {0, 0, 687, 121, 126, 127, 4}};
    const Rect r{40, 30, 48, 20};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.theme) + (c.raised ? " raised" : " sunk"));
        drawFramedBox(canvas, r.x, r.y, r.w, r.h, c.theme, c.raised);
        EXPECT_EQ(pixel(r.x, r.y), picturePixel(c.topLeft, 0, 0));
        EXPECT_EQ(pixel(r.x + r.w - 1, r.y + r.h - 1), picturePixel(c.bottomRight, c.s - 1, c.s - 1));
        EXPECT_EQ(pixel(r.x + c.s, r.y), picturePixel(c.top, 0, 0));
        // The fill lies on the grid of the canvas origin.
        EXPECT_EQ(pixel(r.x + 10, r.y + 9), picturePixel(c.fill, r.x + 10, r.y + 9));
    }
}

// The grip of a 200 x 144 popup at (100, 100): on the screen (276, 220) - (299, 243).
class GripTest : public ButtonTest {
protected:
    // Plays the whole flow before it returns, so the tests check what is left afterwards. The
    // limits are set before the loop, as the drag is held to them.
    void openGrip(const std::string& script, Point minimum, Point maximum) {
        startBoxes("wait 100\n" + script + "wait 50\nkey esc\n");
        host.placePopup(mainWindow(), 1, 100, 100, 200, 144);
        host.show();
        grip = std::make_unique<ResizeGrip>();
        grip->minimumSize = minimum;
        grip->maximumSize = maximum;
        host.addChild(grip.get());
        host.redraw();
        host.handler = [this](EventRecord& e) {
            if (e.type == kEventLeftButton) {
                if (e.code == kResizeGripId) requested.push_back(grip->requestedSize);
                noteClick(e);
            }
            if (e.type == kEventKey && e.code == 27) requestModalExit();
        };
        const auto exit = runUntilExit([] { runModal(mainWindowHandle()); });
        EXPECT_FALSE(exit.has_value());
    }
    void TearDown() override {
        // A test that loops calls TearDown() itself, so after its last SetUp() there is no grip
        // when the framework calls this again. The grip leaves the popup before reset() destroys
        // it.
        if (grip) host.removeChild(grip.get());
        host.hide();
        grip.reset();
        ButtonTest::TearDown();
    }
    std::unique_ptr<ResizeGrip> grip;
    std::vector<Point> requested;
};

TEST_F(GripTest, TheGripSitsInTheCornerAndDrawsItsFace) {
    openGrip("", {96, 64}, {400, 400});
    EXPECT_EQ(grip->area, (Rect{176, 120, 24, 24}));
    std::vector<Colour> face(24 * 24);
    ASSERT_EQ(copyCachedPicture(mainPictureCache, pic::ResizeGrip, face.data(), face.size() * 2), 1);
    EXPECT_EQ(pixel(276 + 12, 220 + 12), face[12 * 24 + 12]);
}

TEST_F(GripTest, DraggingResizesInStepsOfEightWithinTheLimits) {
    struct Case {
        const char* name;
        Point to;
        Point size;
    };
    // The size follows the distance from the press at (288, 232), taken to the nearest multiple of
    // eight. Moving to (420, 300) adds 132 and 68: 332 x 212 becomes 336 x 216. Moving by 3 gives
    // 203 x 147, which goes back to 200 x 144. At (150, 150) it would be 62 x 62, so the minimum
    // holds.
    const Case cases[] = {
        {"a little: no change", {291, 235}, {200, 144}},
        {"larger", {420, 300}, {336, 216}},
        {"smaller, held at the minimum", {150, 150}, {96, 64}},
        {"held at the maximum", {700, 500}, {400, 400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string to = std::to_string(c.to.x) + " " + std::to_string(c.to.y);
        openGrip("press 288 232\nwait 20\nmove 350 260\nwait 20\nmove " + to + "\nwait 20\nrelease " + to + "\n",
                 {96, 64}, {400, 400});
        EXPECT_EQ(codes, (std::vector<std::int32_t>{kResizeGripId, 0xFFFF}));
        ASSERT_EQ(requested.size(), 1u);
        EXPECT_EQ(requested[0], c.size);
        EXPECT_EQ((Point{host.area.w, host.area.h}), c.size) << "the window takes the requested size";
        EXPECT_EQ(grip->area, (Rect{c.size.x - 24, c.size.y - 24, 24, 24}));
        // The outline drawn on the way (264 x 176) leaves nothing behind.
        if (100 + c.size.x <= 363) {
            // The stop at (350, 260) adds 62 and 28, so the outline's right edge was at 100 + 264
            // - 1 = 363. The pixel is checked if the final window does not cover it, as with
            // widths 200 and 96.
            EXPECT_EQ(pixel(363, 200), qvtest::kBackdrop);
        }
        requested.clear();
        codes.clear();
        TearDown();
        SetUp();
    }
}

TEST_F(GripTest, AGripDraggedToTheEdgeStopsAtTheClientArea) {
    openGrip("press 288 232\nwait 20\nmove 799 511\nwait 20\nrelease 799 511\n", {96, 64}, {1000, 1000});
    ASSERT_EQ(requested.size(), 1u);
    // From the corner at (100, 100) this size ends at (800, 512), the edge of the client area.
    // Neither number is a multiple of eight: the edge overrides the steps, and the maximum of 1000
    // is not reached.
    EXPECT_EQ(requested[0], (Point{700, 412}));
}

}  // namespace
