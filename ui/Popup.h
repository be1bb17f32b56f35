// Popup windows and the modal loop. A popup copies the pixels it is about to cover onto a
// stack in WindowMem when it is shown and puts them back when it is hidden, so closing one
// never repaints the screen below. Popups run modally: the opener shows one, calls runModal
// (which polls input until a handler sets a result or asks the loop to end), then hides and
// destroys it. Modal loops nest; each restores on return the state of the loop it
// interrupted.
#pragma once

#include <cstdint>

#include "engine/Geometry.h"
#include "platform/Platform.h"
#include "ui/Window.h"

namespace qv {

class PopupWindow : public Window {
public:
    PopupWindow() = default;
    // Hidden first when still open, so its saved pixels come back off the stack.
    ~PopupWindow() override;
    PopupWindow(const PopupWindow&) = delete;
    PopupWindow& operator=(const PopupWindow&) = delete;

    // placeWindow with the popup flags (not raised, modal, no repaint under it).
    void placePopup(plat::WindowHandle screenWindow, std::uint16_t windowId, int x, int y, int w,
                    int h);
    void placePopupRect(plat::WindowHandle screenWindow, std::uint16_t windowId, const Rect& rect);

    void show() override { showPopup(); }
    void hide() override { hidePopup(); }
    // A new place and size, then shown there.
    virtual void moveTo(int x, int y, int w, int h) { movePopup(x, y, w, h); }

    // Saves what it covers (when the stack has room) and shows itself; an open popup is only
    // raised.
    void showPopup();
    // Hides itself and puts the saved pixels back.
    void hidePopup();
    // Hides itself and lets the saved pixels go: its picture stays on the screen as the
    // backdrop of what comes next.
    void hidePopupLeavingPicture();
    void movePopup(int x, int y, int w, int h);
    // For a shown popup that draws itself anew where it stands: puts the pixels it saved back
    // under it, as hiding and showing it again at once would (the surface's fill and glyph
    // state set as placing does), without the pixels saved a second time. Nothing, and false,
    // unless it is the top window of its screen and its pixels the top of the save stack.
    bool restorePixelsUnder();
    // Moves a shown popup to p: with saved pixels by two exchanges, else by redrawing the
    // windows under the old place and the popup at the new one.
    void moveSavedPopup(Point p);
    // Moves and resizes a shown popup, saving what the new rectangle covers; the caller
    // redraws it.
    void resizeSavedPopup(const Rect& rect);
    // Follows the pointer while the left button is held, keeping the popup inside the
    // client area.
    void dragWindow();

    // Offset of the saved pixels in WindowMem, -1 when nothing was saved.
    std::int32_t saveOffset = -1;
    // Cleared by a popup whose owner fills WindowMem while it is shown (the race scene keeps
    // its runners there): nothing is saved under it, and when it hides, the windows below
    // repaint the place it covered.
    bool savesPixelsUnder = true;
};

// The place of a span of length size inside 0 .. limit: offset -1 centres it; a negative
// offset then gives 0; a span that would end past limit starts at limit - size.
int fitSpan(int offset, int size, int limit);

// The top of the save-under stack in WindowMem (bytes in use).
std::uint32_t popupSaveTop();
// Tests and start-up: an empty stack.
void resetPopupSaveStack();

constexpr int kModalNestingLimit = 10;

struct ModalState {
    std::int32_t waitForRelease = 0;
    std::int32_t exitFlag = 0;
    std::int32_t result = -1;
    std::int32_t depth = 0;
    std::int32_t savedExitFlags[kModalNestingLimit] = {};
    std::int32_t savedResults[kModalNestingLimit] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

    // Polls input until a handler sets a result or asks the loop to end; returns the result,
    // -1 after requestModalExit.
    int runModal(plat::WindowHandle screenWindow);
    // Ends the loop with value, unless value is -1.
    void setModalResult(int value) { result = value; }
    // Ends the loop with -1 unless a result was set.
    void requestModalExit() { exitFlag = 1; }
    void resetModalState() {
        exitFlag = 0;
        result = -1;
    }
    // The running loop ends without waiting for the buttons and keys to be let go.
    void keepInputAfterModal() { waitForRelease = 0; }
    void pushModalState();
    void popModalState();
};

extern ModalState modalState;

inline int runModal(plat::WindowHandle screenWindow) { return modalState.runModal(screenWindow); }
inline void setModalResult(int value) { modalState.setModalResult(value); }
inline void requestModalExit() { modalState.requestModalExit(); }
inline void resetModalState() { modalState.resetModalState(); }
inline void keepInputAfterModal() { modalState.keepInputAfterModal(); }

}  // namespace qv
