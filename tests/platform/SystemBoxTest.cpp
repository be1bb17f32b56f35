// The system boxes drawn by the layer: their layout, and their buttons by keyboard and mouse.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/SystemBox.h"

namespace {

using namespace plat;

// Places message boxes over an 800×512 client area and works them with keys and mouse, checking
// the rectangles, the focus and the answers they give. A box has to be placed before its
// rectangles are read, and the mouse cases take their points from those rectangles, so they follow
// the layout instead of fixed numbers. Input calls return an Outcome: a nonzero answer closes the
// matter, and a dirty rectangle with some width asks for a redraw. Coordinates are those of the
// whole window, so the client area begins below the menu bar.
constexpr PixelRect kClient{0, MenuBar::kHeight, 800, 512};

SystemBox placedBox(BoxButtons buttons, const char* text = "Quorvel を終了します。") {
    SystemBox box("Quorvel の終了", text, BoxIcon::Information, buttons);
    box.place(kClient, true);
    return box;
}

struct BoxPoint {
    int x, y;
};
BoxPoint boxCentreOf(const PixelRect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

// Shared edges count as inside, so a rectangle lies inside itself. An inner rectangle of width 0
// fails, which keeps a button that was not laid out from passing as well placed.
bool inside(const PixelRect& outer, const PixelRect& inner) {
    return inner.w > 0 && inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

TEST(SystemBox, SitsCentredOverTheClientAreaWithItsButtonsInARow) {
    const SystemBox box = placedBox(BoxButtons::OkCancel);
    const PixelRect r = box.rect();
    EXPECT_TRUE(inside(kClient, r));
    // One pixel of play, because halves are cut to whole pixels: a box 301 wide at x 249 has its
    // centre at 249 + 150 = 399, not 400.
    EXPECT_LE(std::abs((r.x + r.w / 2) - 400), 1);
    EXPECT_LE(std::abs((r.y + r.h / 2) - (MenuBar::kHeight + 256)), 1);
    ASSERT_EQ(box.buttonCount(), 2);
    EXPECT_EQ(box.button(0).label, "OK");
    EXPECT_EQ(box.button(1).label, "キャンセル");
    const PixelRect ok = box.buttonRect(0), cancel = box.buttonRect(1);
    EXPECT_TRUE(inside(r, ok));
    EXPECT_TRUE(inside(r, cancel));
    EXPECT_EQ(ok.y, cancel.y);
    EXPECT_LT(ok.x + ok.w, cancel.x) << "side by side, OK first";
    // The middle of the row is taken from the left edge of OK to the right edge of Cancel, gap
    // included.
    EXPECT_LE(std::abs((ok.x + cancel.x + cancel.w) / 2 - (r.x + r.w / 2)), 1) << "the row is centred";
    EXPECT_TRUE(inside(r, box.closeRect()));
    EXPECT_LT(box.closeRect().y + box.closeRect().h, ok.y) << "the close button sits in the caption bar";
}

TEST(SystemBox, ABoxOnItsOwnBreaksItsLinesAsOverAWindow) {
    const char* text = "Quorvelを起動するには\n800×600以上の表示能力が必要です。";
    SystemBox alone("Quorvel 実行エラー", text, BoxIcon::Warning, BoxButtons::Ok);
    // The same 640 as the width of the area below; with different widths the two boxes could break
    // their lines differently and the sizes would not be comparable.
    alone.placeAlone(640);
    SystemBox over("Quorvel 実行エラー", text, BoxIcon::Warning, BoxButtons::Ok);
    over.place(PixelRect{0, 0, 640, 480}, false);
    EXPECT_EQ(alone.rect().x, 0);
    EXPECT_EQ(alone.rect().y, 0);
    EXPECT_EQ(alone.rect().w, over.rect().w);
    EXPECT_EQ(alone.rect().h, over.rect().h) << "its own narrow picture breaks no line further";
    EXPECT_EQ(alone.closeRect().w, 0) << "its window's title and close button stand for the caption bar";
    EXPECT_TRUE(inside(alone.rect(), alone.buttonRect(0)));
}

TEST(SystemBox, LongTextIsBrokenToFitTheWindow) {
    std::string text;
    // One run of 60 kanji without a blank or a newline, so lines can be broken only between
    // characters.
    for (int i = 0; i < 60; ++i) text += "競";
    for (const int width : {800, 400}) {
        SystemBox box("c", text, BoxIcon::Warning, BoxButtons::Ok);
        box.place(PixelRect{0, 0, width, 512}, true);
        EXPECT_TRUE(inside(PixelRect{0, 0, width, 512}, box.rect())) << width;
    }
    SystemBox narrow("c", text, BoxIcon::Warning, BoxButtons::Ok);
    SystemBox wide("c", text, BoxIcon::Warning, BoxButtons::Ok);
    narrow.place(PixelRect{0, 0, 400, 512}, true);
    wide.place(PixelRect{0, 0, 800, 512}, true);
    EXPECT_GT(narrow.rect().h, wide.rect().h) << "more lines in the narrower window";
}

// The focus starts on the first button and goes round: in the case Right, Right, Space it moves
// from OK to Cancel and back to OK, so Space answers kIdOk. Shift+Tab from OK likewise reaches
// Cancel. Escape answers Cancel where there is one and OK in a box with OK alone.
TEST(SystemBox, KeysChooseAndMoveTheFocus) {
    struct Key {
        int vk;
        bool shift;
    };
    struct Case {
        BoxButtons buttons;
        std::vector<Key> keys;
        int answer;
    };
    const Case cases[] = {
        {BoxButtons::OkCancel, {{VK_RETURN, false}}, kIdOk},
        {BoxButtons::OkCancel, {{VK_ESCAPE, false}}, kIdCancel},
        {BoxButtons::OkCancel, {{VK_TAB, false}, {VK_RETURN, false}}, kIdCancel},
        {BoxButtons::OkCancel, {{VK_TAB, true}, {VK_RETURN, false}}, kIdCancel},
        {BoxButtons::OkCancel, {{VK_RIGHT, false}, {VK_RIGHT, false}, {VK_SPACE, false}}, kIdOk},
        {BoxButtons::OkCancel, {{VK_LEFT, false}, {VK_SPACE, false}}, kIdCancel},
        {BoxButtons::OkCancel, {{VK_DOWN, false}, {VK_UP, false}, {VK_RETURN, false}}, kIdOk},
        {BoxButtons::OkCancel, {{'A', false}, {VK_F1, false}, {VK_RETURN, false}}, kIdOk},
        {BoxButtons::RetryCancel, {{VK_RETURN, false}}, kIdRetry},
        {BoxButtons::RetryCancel, {{VK_ESCAPE, false}}, kIdCancel},
        {BoxButtons::RetryCancel, {{VK_RIGHT, false}, {VK_RETURN, false}}, kIdCancel},
        {BoxButtons::Ok, {{VK_ESCAPE, false}}, kIdOk},
        {BoxButtons::Ok, {{VK_TAB, false}, {VK_RETURN, false}}, kIdOk},
    };
    for (const Case& c : cases) {
        SystemBox box = placedBox(c.buttons);
        SystemBox::Outcome last;
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "case of " << c.keys.size() << " keys, key " << i);
            // The release is sent before its press, so that a box acting on releases would be
            // caught before the press can answer.
            EXPECT_EQ(box.key(c.keys[i].vk, false, c.keys[i].shift).answer, 0) << "releases do nothing";
            last = box.key(c.keys[i].vk, true, c.keys[i].shift);
            // Keys before the last may move the focus but must not answer yet.
            if (i + 1 < c.keys.size()) {
                EXPECT_EQ(last.answer, 0);
            }
        }
        EXPECT_EQ(last.answer, c.answer);
        // The answer is given twice, in the outcome of the key and as a state the box keeps.
        EXPECT_EQ(box.answer(), c.answer);
        EXPECT_GT(last.dirty.w, 0) << "the answered box is drawn away";
        EXPECT_EQ(box.key(VK_RETURN, true, false).answer, 0) << "an answered box takes nothing more";
    }
}

TEST(SystemBox, AButtonAnswersWhenReleasedOnIt) {
    // The values index the points array below, so both must keep the same order.
    enum Where { OnOk, OnCancel, OnClose, Outside };
    struct Case {
        const char* name;
        std::vector<std::pair<char, Where>> steps;  // d: press, m: move, u: release
        int answer;
        int focus;  // afterwards, when not answered
    };
    const Case cases[] = {
        {"click on Cancel", {{'d', OnCancel}, {'u', OnCancel}}, kIdCancel, 1},
        {"click on OK", {{'d', OnOk}, {'u', OnOk}}, kIdOk, 0},
        {"the caption's close button", {{'d', OnClose}, {'u', OnClose}}, kIdCancel, 0},
        {"dragged off and let go", {{'d', OnCancel}, {'m', Outside}, {'u', Outside}}, 0, 1},
        {"dragged off and back", {{'d', OnCancel}, {'m', Outside}, {'m', OnCancel}, {'u', OnCancel}}, kIdCancel, 1},
        {"pressed on one, let go on the other", {{'d', OnOk}, {'u', OnCancel}}, 0, 0},
        {"a click beside the buttons", {{'d', Outside}, {'u', Outside}}, 0, 0},
        {"a release without its press", {{'u', OnOk}}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SystemBox box = placedBox(BoxButtons::OkCancel);
        // The last point is 5 pixels in from the lower left corner: outside the buttons, yet still
        // on the box.
        const BoxPoint points[] = {boxCentreOf(box.buttonRect(0)),
                                   boxCentreOf(box.buttonRect(1)),
                                   boxCentreOf(box.closeRect()),
                                   {box.rect().x + 5, box.rect().y + box.rect().h - 5}};
        int answer = 0;
        for (const auto& [what, where] : c.steps) {
            const BoxPoint p = points[where];
            const SystemBox::Outcome o = what == 'd'   ? box.mouseDown(p.x, p.y)
                                         : what == 'm' ? box.mouseMove(p.x, p.y)
                                                       : box.mouseUp(p.x, p.y);
            // Keeps an answer from an earlier step, since later steps return 0 again.
            if (o.answer != 0) answer = o.answer;
        }
        EXPECT_EQ(answer, c.answer);
        if (c.answer == 0) {
            EXPECT_EQ(box.answer(), 0);
            // Pressing OK and letting go on Cancel leaves the focus at 0: the release does not
            // move it. Pressing Cancel and letting go outside leaves it at 1, though nothing was
            // answered.
            EXPECT_EQ(box.focus(), c.focus) << "a press moves the focus to its button";
        }
    }
}

TEST(SystemBox, ThePressedButtonIsDrawnAgainAsItChanges) {
    SystemBox box = placedBox(BoxButtons::OkCancel);
    const BoxPoint cancel = boxCentreOf(box.buttonRect(1));
    SystemBox::Outcome o = box.mouseDown(cancel.x, cancel.y);
    EXPECT_GT(o.dirty.w, 0);
    EXPECT_EQ(box.mouseMove(cancel.x + 1, cancel.y).dirty.w, 0) << "still on it: nothing changes";
    // The point (0, 0) is in the menu bar, above the client area, and so cannot be on the box.
    EXPECT_GT(box.mouseMove(0, 0).dirty.w, 0) << "off it: it rises";

    // What is drawn differs between a raised and a pressed button.
    std::vector<std::uint32_t> raised(800 * 532, 0), pressed(800 * 532, 0);
    // The mouse is off the button here but the press is still held, so Cancel already has the
    // focus in both pictures and the focus mark cannot make the difference. Both buffers start at
    // zero, so pixels the box leaves alone compare equal.
    box.draw(PixelCanvas{raised.data(), 800, 532, 800, PixelRect{0, 0, 800, 532}});
    // Going back onto the button without a new press pushes it in again.
    box.mouseMove(cancel.x, cancel.y);
    box.draw(PixelCanvas{pressed.data(), 800, 532, 800, PixelRect{0, 0, 800, 532}});
    EXPECT_NE(raised, pressed);
}

}  // namespace
