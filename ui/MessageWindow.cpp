/*
 * Runs the dialogue window by pairing a popup with a child text area and a separate face panel.
 * Opening builds the text area first, then shows the window and the face inside one drawing
 * bracket, and only then types the text. Later prints and face changes work on those same objects
 * until closing takes them down in reverse. The free functions either build a short-lived window
 * for one message or question, or register hooks that lead scripts to the game's shared window.
 */
#include "ui/MessageWindow.h"

#include "PictureIds.h"
#include "engine/Application.h"
#include "engine/PictureCache.h"
#include "ui/InputWaits.h"
#include "ui/MessageBox.h"
#include "ui/MessageWindowHooks.h"
#include "ui/Portraits.h"

namespace qv {
namespace {

// Leaves a 16-pixel margin on each side of the 560 by 112 window (560 - 32 = 528, 112 - 32 = 80).
// The 80 pixels hold four lines of kWindowLineHeight, so these values change together.
constexpr Rect kTextAreaRect{16, 16, 528, 80};
constexpr int kWindowLineHeight = 20;
constexpr std::uint32_t kLongestWait = 86'400;

}  // namespace

MessageWindow::~MessageWindow() { closeMessageWindow(); }

void MessageWindow::paintMessageWindow() {
    beginDraw(*this);
    drawCachedPicture(mainPictureCache, pic::MessageWindowPanel, 0, 0, kRasterTransparent, *this);
    endDraw(*this);
}

void MessageWindow::paint() {
    // The window's redraw fills the text area, a child, with the paper right after this paint,
    // over its whole area whatever the clip. Inside a drawing bracket nothing of the panel under
    // it can be shown or read before then, so only the frame around it is drawn: two thirds of
    // the panel's pixels, each opening of the window.
    const bool paperFollows = textArea_ != nullptr && textArea_->parent == this && surface() != nullptr &&
                              surface()->lockCount() > 0 && textArea_->area == kTextAreaRect &&
                              textArea_->localClip() == Rect{0, 0, kTextAreaRect.w, kTextAreaRect.h};
    // A repaint outside a drawing bracket, or one whose text area is partly clipped, takes the
    // full panel, as the shortcut relies on the paper covering the whole area before anything is
    // seen.
    if (!paperFollows) {
        paintMessageWindow();
        return;
    }
    const Rect clip = localClip();
    // Top, bottom, left and right strips around the text area, without overlap. For a 560 by 112
    // window they are 560 by 16 at y 0 and y 96, and 16 by 80 at x 0 and x 544.
    const Rect frame[4] = {
        {0, 0, area.w, kTextAreaRect.y},
        {0, kTextAreaRect.y + kTextAreaRect.h, area.w, area.h - kTextAreaRect.y - kTextAreaRect.h},
        {0, kTextAreaRect.y, kTextAreaRect.x, kTextAreaRect.h},
        {kTextAreaRect.x + kTextAreaRect.w, kTextAreaRect.y, area.w - kTextAreaRect.x - kTextAreaRect.w,
         kTextAreaRect.h},
    };
    beginDraw(*this);
    for (const Rect& part : frame) {
        const Rect drawn = intersectionOfRects(clip, part);
        if (drawn.w <= 0 || drawn.h <= 0) continue;
        // The picture is drawn from 0, 0 each time and the clip picks out the strip, which keeps
        // the strips aligned with each other.
        setCanvasClip(drawn);
        drawCachedPicture(mainPictureCache, pic::MessageWindowPanel, 0, 0, kRasterTransparent, *this);
    }
    // Puts back the window's own clip, which the loop narrowed to the last strip drawn.
    setCanvasClip(clip);
    endDraw(*this);
}

void MessageWindow::drawFaceInPanel(FaceKey face) {
    // A new face on the open panel goes over what the panel saved, put back in its place: the
    // panel closed and opened again there would save the very pixels it had just put back.
    if (facePanel_.isWindowOpen()) {
        beginDraw(facePanel_);
        const bool restored = facePanel_.restorePixelsUnder();
        if (restored) drawFace(facePanel_, 0, 0, face);
        endDraw(facePanel_);
        if (restored) return;
    }
    // Reached when the panel is closed or its saved pixels could not be put back. The new place
    // ends at 272 + 240 = 512, level with the bottom of the dialogue window (400 + 112).
    facePanel_.hidePopup();
    facePanel_.openPanel(0, 272, 240, 240, 0, 0, mainWindowHandle());
    drawFace(facePanel_, 0, 0, face);
}

// On an open window nothing changes: the new face, text and owner are all ignored. The text area
// must be attached before show(), because paint() looks at it to decide whether the frame alone is
// enough.
void MessageWindow::openMessageWindow(FaceKey face, const char* text, plat::WindowHandle hwnd) {
    if (isWindowOpen()) return;
    owner_ = hwnd;
    placePopupRect(hwnd, kMessageWindowId, kMessageWindowPlace);
    textArea_ = new MessageTextArea;
    textArea_->attachTextArea(hwnd, this, kTextAreaRect);
    textArea_->clearContinuation();
    addChild(textArea_);

    beginDraw(*this);
    show();
    drawFaceInPanel(face);
    endDraw(*this);

    textArea_->setTextCursor(0, 0);
    if (text != nullptr) writeMessageText(text, ClearFirst::No, 1);
}

void MessageWindow::closeMessageWindow() {
    if (!isWindowOpen()) return;
    // The panel opened last, so it gives its pixels back first.
    facePanel_.hidePopup();
    hidePopup();
    // The child leaves the window's list before it is deleted, so the list never holds a dead
    // pointer. The null pointer afterwards is what makes writeMessageText do nothing on a closed
    // window.
    if (textArea_ != nullptr) {
        removeChild(textArea_);
        delete textArea_;
        textArea_ = nullptr;
    }
    owner_ = 0;
}

void MessageWindow::setMessageFace(FaceKey face) {
    if (!facePanel_.isWindowOpen()) return;
    if (textArea_ != nullptr) textArea_->clearContinuation();
    drawFaceInPanel(face);
}

void MessageWindow::clearMessageText() {
    if (isWindowOpen() && textArea_ != nullptr) textArea_->clear();
}

void MessageWindow::writeMessageText(const char* text, ClearFirst clear, int charDelay) {
    if (textArea_ == nullptr) return;
    if (clear == ClearFirst::Yes) textArea_->clear();
    textArea_->setTextAreaColours(kMessageInkColour, kMessagePaperColour);
    textArea_->printTextArea(text, charDelay, kWindowLineHeight);
}

void MessageWindow::printMessage(const char* text, ClearFirst clear, WaitClick wait) {
    if (!isWindowOpen()) return;
    writeMessageText(text, clear, 1);
    if (wait == WaitClick::Yes) waitForClick(owner_);
}

// The question is asked even when the window is closed; only the text is then dropped. Without an
// owner it falls back to the main window.
int MessageWindow::askInMessageWindow(const char* text, ClearFirst clear) {
    if (isWindowOpen()) writeMessageText(text, clear, 1);
    const plat::WindowHandle window = owner_ != 0 ? owner_ : mainWindowHandle();
    return askYesNo(nullptr, 0, window) != 0 ? 1 : 0;
}

// Either part being open is enough to go on: a closed panel skips the face, and a missing text
// area skips the text, but the wait for a click still happens.
void MessageWindow::sayWithFace(FaceKey face, const char* text, ClearFirst clear, WaitClick wait) {
    if (!isWindowOpen() && !facePanel_.isWindowOpen()) return;
    if (facePanel_.isWindowOpen()) drawFaceInPanel(face);
    writeMessageText(text, clear, 1);
    if (wait == WaitClick::Yes) waitForClick(owner_ != 0 ? owner_ : mainWindowHandle());
}

// With both parts closed it returns 0, the same as a No, without asking, unlike
// askInMessageWindow.
int MessageWindow::askWithFace(FaceKey face, const char* text, ClearFirst clear) {
    if (!isWindowOpen() && !facePanel_.isWindowOpen()) return 0;
    sayWithFace(face, text, clear, WaitClick::No);
    const plat::WindowHandle window = owner_ != 0 ? owner_ : mainWindowHandle();
    return askYesNo(nullptr, 0, window) != 0 ? 1 : 0;
}

MessageWindow& gameMessageWindow() {
    static MessageWindow window;
    return window;
}

void showMessageOnce(FaceKey face, const char* text, plat::WindowHandle hwnd) {
    MessageWindow window;
    window.openMessageWindow(face, text, hwnd);
    waitForClick(hwnd);
    window.closeMessageWindow();
}

int askYesNoOnce(FaceKey face, const char* text, plat::WindowHandle hwnd) {
    MessageWindow window;
    waitRelease(mainWindowHandle());
    window.openMessageWindow(face, text, hwnd);
    // The answer is held so that the window can be closed before the caller acts on it.
    const int yes = askYesNo(nullptr, 0, hwnd) != 0 ? 1 : 0;
    window.closeMessageWindow();
    return yes;
}

void installMessageWindowHooks() {
    MessageWindowHooks hooks;
    hooks.openMessageWindow = [](FaceKey face) { openMessageWindow(face, nullptr, mainWindowHandle()); };
    hooks.closeMessageWindow = [] { closeMessageWindow(); };
    hooks.printMessage = [](const char* text) { printMessage(text, ClearFirst::Yes, WaitClick::Yes); };
    hooks.clearMessageText = [] { clearMessageText(); };
    hooks.showMessageOnce = [](FaceKey face, const char* text) { showMessageOnce(face, text, mainWindowHandle()); };
    // The limit is applied while the number is still unsigned, so 100000 becomes 86400 and
    // 4294967295 does too, instead of turning negative in the cast to int.
    hooks.waitSecondsOrInput = [](std::uint32_t seconds) {
        // A script's number is outside input: a day is more than any scene waits.
        waitSecondsOrInput(static_cast<int>(seconds < kLongestWait ? seconds : kLongestWait), mainWindowHandle());
    };
    hooks.askInMessageWindow = [](const char* text) { return askInMessageWindow(text, ClearFirst::Yes); };
    hooks.askYesNoOnce = [](FaceKey face, const char* text) { return askYesNoOnce(face, text, mainWindowHandle()); };
    setMessageWindowHooks(hooks);
}

}  // namespace qv
