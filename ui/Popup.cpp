#include "ui/Popup.h"

#include <algorithm>

#include "engine/Application.h"
#include "engine/GlobalBlocks.h"
#include "engine/MemoryBlock.h"
#include "engine/Screen.h"
#include "ui/InputWaits.h"

namespace qv {
namespace {

// Bytes of WindowMem in use by the pixels saved under the shown popups.
std::uint32_t gSaveTop = 0;

std::uint64_t pixelBytes(int w, int h) {
    if (w <= 0 || h <= 0) return 0;
    return static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h) * 2u;
}

// Room for n more bytes on the stack (an unallocated WindowMem has none).
bool stackHasRoom(std::uint64_t n) {
    return WindowMem.isAllocated() && gSaveTop + n <= std::min<std::uint64_t>(kWindowMemSize, WindowMem.size());
}

Colour* savedPixels(std::int32_t offset) {
    return reinterpret_cast<Colour*>(WindowMem.pointer(static_cast<std::uint32_t>(offset)));
}

void popBytes(std::uint64_t n) {
    gSaveTop = n <= gSaveTop ? static_cast<std::uint32_t>(gSaveTop - n) : 0u;
}

}  // namespace

ModalState modalState;

std::uint32_t popupSaveTop() { return gSaveTop; }
void resetPopupSaveStack() { gSaveTop = 0; }

int fitSpan(int offset, int size, int limit) {
    if (offset == -1) offset = (limit - size) / 2;
    if (offset < 0) return 0;
    if (offset + size > limit) offset = limit - size;
    return offset;
}

PopupWindow::~PopupWindow() {
    if (isWindowOpen()) hidePopup();
}

void PopupWindow::placePopup(plat::WindowHandle screen, std::uint16_t windowId, int x, int y, int w,
                             int h) {
    placeWindow(screen, windowId, kPopupWindowFlags, x, y, w, h);
}

void PopupWindow::placePopupRect(plat::WindowHandle screen, std::uint16_t windowId, const Rect& rect) {
    placePopup(screen, windowId, rect.x, rect.y, rect.w, rect.h);
}

void PopupWindow::showPopup() {
    if (!isWindowOpen()) {
        saveOffset = -1;
        const std::uint64_t n = pixelBytes(area.w, area.h);
        // A popup that does not fit is shown without saving.
        if (savesPixelsUnder && stackHasRoom(n)) {
            if (n != 0) readPixels(0, 0, area.w, area.h, savedPixels(static_cast<std::int32_t>(gSaveTop)));
            saveOffset = static_cast<std::int32_t>(gSaveTop);
            gSaveTop += static_cast<std::uint32_t>(n);
        }
    }
    beginDraw(*this);
    showWindow();
    endDraw(*this);
}

void PopupWindow::hidePopup() {
    if (!isWindowOpen()) return;
    const Rect covered = windowScreenRect();
    hideWindow();
    const std::uint64_t n = pixelBytes(area.w, area.h);
    if (saveOffset != -1 && n != 0) {
        // Once the game is ending its screens are gone: a window closed on the way out (the
        // shared message window at the process's exit) has nothing to give its pixels back to.
        if (!isApplicationExiting()) drawPixels(0, 0, area.w, area.h, kRasterCopy, savedPixels(saveOffset));
        popBytes(n);
    } else if (!savesPixelsUnder && !isApplicationExiting()) {
        if (Screen* screen = screenOfWindow(screenWindow)) screen->repaintScreenRect(covered);
    }
}

void PopupWindow::hidePopupLeavingPicture() {
    if (!isWindowOpen()) return;
    hideWindow();
    const std::uint64_t n = pixelBytes(area.w, area.h);
    if (saveOffset != -1 && n != 0) popBytes(n);
}

bool PopupWindow::restorePixelsUnder() {
    if (!isWindowOpen() || saveOffset == -1 || isApplicationExiting()) return false;
    const std::uint64_t n = pixelBytes(area.w, area.h);
    if (n == 0 || static_cast<std::uint64_t>(saveOffset) + n != gSaveTop) return false;
    const Screen* screen = screenOfWindow(screenWindow);
    if (screen == nullptr || screen->topWindow != this) return false;
    setCanvasFillState(0, 0, 0);
    setTextColour(kRasterTransparent, 0, 0);
    drawPixels(0, 0, area.w, area.h, kRasterCopy, savedPixels(saveOffset));
    return true;
}

void PopupWindow::movePopup(int x, int y, int w, int h) {
    setWindowRect(x, y, w, h);
    showPopup();
}

void PopupWindow::moveSavedPopup(Point p) {
    if (!isWindowOpen()) return;
    beginDraw(*this);
    if (saveOffset != -1 && pixelBytes(area.w, area.h) != 0) {
        // The background comes back and the entry takes the image; then the image goes to
        // the new place and the entry takes the background there.
        Colour* entry = savedPixels(saveOffset);
        exchangePixels(0, 0, area.w, area.h, entry);
        position = p;
        exchangePixels(0, 0, area.w, area.h, entry);
    } else if (Screen* screen = screenOfWindow(screenWindow)) {
        // Nothing was saved (the stack was full): the windows below repaint the old place
        // and the popup redraws itself at the new one.
        const Rect old = windowScreenRect();
        const Rect size = area;
        area = Rect{0, 0, 0, 0};  // out of the way while what it covered repaints
        screen->repaintScreenRect(old);
        area = size;
        position = p;
        screen->screenRepaintWindowPart(this, Rect{0, 0, area.w, area.h});
    } else {
        position = p;
    }
    endDraw(*this);
}

void PopupWindow::resizeSavedPopup(const Rect& rect) {
    const std::uint64_t n = pixelBytes(area.w, area.h);
    if (saveOffset != -1) {
        if (n != 0) drawPixels(0, 0, area.w, area.h, kRasterCopy, savedPixels(saveOffset));
        popBytes(n);
    } else if (Screen* screen = screenOfWindow(screenWindow); screen != nullptr && isWindowOpen()) {
        // Nothing was saved: the old place is repainted from the windows below instead, and
        // nothing is popped that was never pushed.
        const Rect old = windowScreenRect();
        area = Rect{0, 0, 0, 0};
        screen->repaintScreenRect(old);
    }
    setWindowRect(rect.x, rect.y, rect.w, rect.h);
    saveOffset = -1;
    const std::uint64_t m = pixelBytes(rect.w, rect.h);
    if (stackHasRoom(m)) {
        if (m != 0) readPixels(0, 0, rect.w, rect.h, savedPixels(static_cast<std::int32_t>(gSaveTop)));
        saveOffset = static_cast<std::int32_t>(gSaveTop);
        gSaveTop += static_cast<std::uint32_t>(m);
    }
}

void PopupWindow::dragWindow() {
    Screen* screen = screenOfWindow(screenWindow);
    if (screen == nullptr) return;
    const Point grab = screen->localMousePosition();
    const int w = area.w;
    const int h = area.h;
    const Point client = screen->screenClientSize();
    for (;;) {
        // Looked up again each step: the pump inside may close the Screen.
        screen = screenOfWindow(screenWindow);
        if (screen == nullptr) return;
        const MouseReading m = screen->mouseStateRaw();
        if (m.left == 0) break;  // also once the pointer leaves the client area
        Point corner{m.position.x - grab.x, m.position.y - grab.y};
        corner.x = std::min(std::max(corner.x, 0), client.x - w);
        corner.y = std::min(std::max(corner.y, 0), client.y - h);
        if (!(corner == position)) moveSavedPopup(corner);
    }
}

// ---- The modal loop ----

void ModalState::pushModalState() {
    if (depth >= kModalNestingLimit) return;
    savedExitFlags[depth] = exitFlag;
    savedResults[depth] = result;
    ++depth;
}

void ModalState::popModalState() {
    if (depth <= 0) return;
    --depth;
    exitFlag = savedExitFlags[depth];
    result = savedResults[depth];
}

int ModalState::runModal(plat::WindowHandle screenWindow) {
    pushModalState();
    resetModalState();
    if (Screen* screen = screenOfWindow(screenWindow)) screen->flushInputQueues();
    waitForRelease = 1;
    while (exitFlag == 0 && result == -1) {
        pumpOneMessage();
        dispatchEvents();
    }
    // The click or key that ended the loop must not reach whatever comes next.
    if (waitForRelease != 0) waitNoInput(screenWindow);
    const int r = result;
    popModalState();
    return r;
}

}  // namespace qv
