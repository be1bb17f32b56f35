/*
 * Runs small modal boxes and hands the answer back as a plain return value. showMessage and
 * askYesNo measure the text, derive a position from the mouse pointer, lay the box out and then
 * block in runModal. onKey rewrites Enter and Esc to button codes, and onEvent turns those codes,
 * from keys or clicks alike, into the end of the modal run. The placement and the layout use the
 * same spacing figures separately, so a change to one must be matched in the other.
 */
#include "ui/MessageBox.h"

#include <algorithm>

#include "PictureIds.h"
#include "engine/Screen.h"
#include "engine/ShiftJis.h"
#include "engine/SoundManager.h"
#include "ui/DrawingFunctions.h"
#include "ui/MessageWindow.h"

namespace qv {

namespace {

constexpr int kBoxLineHeight = 20;
constexpr int kMessageBoxEnterKey = 13;
constexpr int kMessageBoxEscKey = 27;

// Text extent on a grid of 8 pixels per byte and kBoxLineHeight per line; the zero default stands
// for a null text.
struct TextBlock {
    int lines = 0;
    int widest = 0;  // bytes
};

TextBlock measure(const char* text) {
    TextBlock b;
    if (text == nullptr) return b;
    std::int32_t lines = 0;
    b.widest = measureTextBlock(&lines, text);
    b.lines = lines;
    return b;
}

Point pointerPosition(plat::WindowHandle window) {
    Screen* screen = screenOfWindow(window);
    // Without a screen, underPointer clamps this (-1, -1) to the top left corner.
    return screen != nullptr ? screen->screenMousePosition() : Point{-1, -1};
}

// Places the box so that a button of the given width, centred on a box of the text's width,
// comes with its centre under the pointer.
Point underPointer(const TextBlock& b, int buttonWidth, plat::WindowHandle window) {
    const int a = std::max(8 * b.widest, buttonWidth);
    const int offset = fitSpan(-1, buttonWidth, a + 16);
    const Point p = pointerPosition(window);
    // The 24 is the button's distance of 12 below the text lines plus half its height. With 20
    // bytes of text and a 56 pixel button the box is 176 wide, so its left edge goes 60 + 28 = 88
    // pixels left of the pointer.
    return Point{std::max(p.x - (offset + buttonWidth / 2), 0), std::max(p.y - (kBoxLineHeight * b.lines + 24), 0)};
}

Point boxSize(const TextBlock& b, int boxMode) {
    // Two lines make an OK box 36 + 16 + 32 = 84 high: its button spans 52 to 76 and leaves 8
    // below. Yes/No adds 24 for the second button.
    return Point{8 * b.widest < 48 ? 64 : 8 * b.widest + 16,
                 std::max(kBoxLineHeight * b.lines - 4, 0) + 16 + (boxMode == kMessageBoxYesNo ? 56 : 32)};
}

// A box with no text of its own answers the question the dialogue window shows. The player
// often points into that window, having clicked through the text, and a box under the
// pointer would hide the question's end: the box then stands right above the window.
Point clearOfDialogueWindow(Point at, Point size) {
    const Rect box = intersectionOfRects(Rect{at.x, at.y, size.x, size.y}, kMessageWindowPlace);
    if (box.w <= 0 || box.h <= 0) return at;
    return Point{at.x, std::max(kMessageWindowPlace.y - size.y, 0)};
}

}  // namespace

MessageBoxWindow::~MessageBoxWindow() { hideMessageBox(); }

void MessageBoxWindow::layoutMessageBox(int x, int y, const char* text, int boxMode, plat::WindowHandle window) {
    // Laying out an open box again would overwrite the button pointers that hideMessageBox needs
    // to delete the old buttons.
    if (isWindowOpen()) return;
    mode = boxMode;
    const TextBlock b = measure(text);
    const Point size = boxSize(b, mode);
    const int w = size.x;
    const int h = size.y;
    Screen* screen = screenOfWindow(window);
    const Point client = screen != nullptr ? screen->screenClientSize() : Point{800, 512};
    placePopup(window, kMessageBoxWindowId, fitSpan(x, w, client.x), fitSpan(y, h, client.y), w, h);

    const int buttonY = kBoxLineHeight * b.lines + 12;
    if (mode == kMessageBoxYesNo) {
        yesButton = new PushButton(kBoxOkCode, (w - 48) / 2, buttonY, 48, 24, pic::YesButton, pic::YesButtonPressed,
                                   kNoPicture, 0);
        noButton = new PushButton(kBoxNoCode, (w - 48) / 2, buttonY + 24, 48, 24, pic::NoButton, pic::NoButtonPressed,
                                  kNoPicture, 0);
        addChild(yesButton);
        addChild(noButton);
    } else {
        okButton = new PushButton(kBoxOkCode, (w - 56) / 2, buttonY, 56, 24, pic::OkButton, pic::OkButtonPressed,
                                  kNoPicture, 0);
        addChild(okButton);
    }

    beginDraw(*this);
    showPopup();
    // paint draws just the panel, so the text is printed separately, after the popup is shown.
    if (text != nullptr) {
        setTextColour(kRasterTransparent, kWhite, 0);
        printText(8, 8, text, kNoTextLimit);
    }
    endDraw(*this);
}

void MessageBoxWindow::hideMessageBox() {
    if (!isWindowOpen()) return;
    hidePopup();
    // Going through the members' addresses lets each pointer be reset to null; buttons this mode
    // did not create are skipped.
    for (PushButton** button : {&okButton, &yesButton, &noButton}) {
        if (*button == nullptr) continue;
        removeChild(*button);
        delete *button;
        *button = nullptr;
    }
}

void MessageBoxWindow::paint() { drawPanelRect(*this, Rect{0, 0, area.w, area.h}, kStandardPanelTheme); }

int MessageBoxWindow::onRightButton(EventRecord&) {
    requestModalExit();
    return 1;
}

int MessageBoxWindow::onKey(EventRecord& event) {
    if (event.code == kMessageBoxEnterKey) {
        event.code = kBoxOkCode;
        return 1;
    }
    // In an OK box Esc keeps its own code, which matches no answer in onEvent.
    if (event.code == kMessageBoxEscKey && mode == kMessageBoxYesNo) {
        event.code = kBoxNoCode;
        return 1;
    }
    return 0;
}

void MessageBoxWindow::onEvent(EventRecord& event) {
    if (event.type != kEventLeftButton && event.type != kEventKey) return;
    if (event.code == kBoxOkCode) {
        setModalResult(0);
    } else if (event.code == kBoxNoCode) {
        requestModalExit();
    } else if (event.type == kEventLeftButton) {
        // A press on the box away from its buttons moves it.
        dragWindow();
    }
}

void showMessage(const char* text, plat::WindowHandle window) {
    const TextBlock b = measure(text);
    const Point at = underPointer(b, 56, window);
    MessageBoxWindow box;
    box.layoutMessageBox(at.x, at.y, text, kMessageBoxOk, window);
    runModal(window);
    box.hide();
}

int askYesNo(const char* text, int, plat::WindowHandle window) {
    const TextBlock b = measure(text);
    Point at = underPointer(b, 48, window);
    if (text == nullptr) at = clearOfDialogueWindow(at, boxSize(b, kMessageBoxYesNo));
    MessageBoxWindow box;
    box.layoutMessageBox(at.x, at.y, text, kMessageBoxYesNo, window);
    const int r = runModal(window);
    // No, Esc and a right click all go through requestModalExit and count as -1; Yes gives the 0
    // set in onEvent.
    if (r == -1) {
        playCancelSound();
    } else {
        playConfirmSound();
    }
    box.hide();
    return r != -1 ? 1 : 0;
}

}  // namespace qv
