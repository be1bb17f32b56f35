/*
 * Records raw input, polls it into events and keeps the z-ordered window list with its repainting.
 * Key codes wait in a ring and mouse presses in counters until pollScreen looks for a mouse event,
 * then a key, then a tick, and offers each from topWindow downwards. Most queries pump a message
 * first, so the recorded state can change between two calls. Adding, removing or raising a window
 * relinks both neighbours, moves the active flag and repaints what the change uncovered. Painting
 * runs the other way, bottom to top, and skips windows whose part is hidden. Handlers move the
 * surface origin, the clip and the mouse origin, which are therefore saved and put back around
 * such work.
 */
#include "engine/Screen.h"

#include "engine/Application.h"
#include "engine/EventRecord.h"
#include "engine/Random.h"
#include "engine/SurfacePrimitives.h"
#include "platform/Messages.h"

namespace qv {

// writeIndex equals readIndex both when the ring is empty and when it is full, so count alone
// tells the two apart. After entry 15 the index wraps to 0.
void KeyQueue::push(std::int16_t code) {
    if (count >= 16) return;
    entries[writeIndex] = code;
    writeIndex = (writeIndex + 1) % 16;
    ++count;
}

// Returns 1 with the oldest code, or 0 with out set to 0. A caller that must tell a stored 0 from
// an empty queue has to look at the return value.
int KeyQueue::pop(std::int16_t& out) {
    if (count <= 0) {
        out = 0;
        return 0;
    }
    out = entries[readIndex];
    readIndex = (readIndex + 1) % 16;
    --count;
    return 1;
}

// The surface has to know its window and size before the bitmap is made, so the two calls keep
// this order.
Screen::Screen(plat::WindowHandle window, int width, int height, int centre)
    : window_(window), clientWidth_(width), clientHeight_(height) {
    surface_.bindSurfaceToWindow(window, width, height, centre);
    surface_.createSurfaceBitmap();
}

Screen::~Screen() = default;

// ---- Recording and queues ----

void Screen::screenMouseMessage(std::uint32_t message) {
    // The down flag follows the button, while came only grows. A press released before the next
    // poll thus leaves came ahead of read and can still be noticed. The wheel case sets only the
    // flag; the distance arrives separately through setWheelDelta.
    switch (message) {
        case plat::WM_LBUTTONDOWN:
            mouse_.leftDown = 1;
            ++mouse_.leftPresses.came;
            mouse_.leftPresses.lastTick = currentTickCount();
            break;
        case plat::WM_LBUTTONUP: mouse_.leftDown = 0; break;
        case plat::WM_RBUTTONDOWN:
            mouse_.rightDown = 1;
            ++mouse_.rightPresses.came;
            mouse_.rightPresses.lastTick = currentTickCount();
            break;
        case plat::WM_RBUTTONUP: mouse_.rightDown = 0; break;
        case plat::WM_MOUSEWHEEL: mouse_.wheelPending = 1; break;
        default: break;
    }
}

int Screen::nextKey() {
    pumpOneMessage();
    std::int16_t code = 0;
    keys_.pop(code);
    // Going through the unsigned type keeps high codes positive: a stored -1 comes back as 65535.
    // An empty queue gives 0, which pollKey takes as no key.
    return static_cast<std::uint16_t>(code);
}

// Takes a key off the queue but reports only whether there was one; the code itself is dropped.
int Screen::screenTakeKey() {
    pumpOneMessage();
    std::int16_t code = 0;
    return keys_.pop(code);
}

void Screen::flushInputQueues() {
    std::int16_t ignored = 0;
    // The short circuit empties keys_ first; chars_ is popped only once keys_ has nothing left.
    // The loop ends when both are empty.
    while (keys_.pop(ignored) != 0 || chars_.pop(ignored) != 0) {
    }
}

// ---- Pointer and buttons ----

namespace {

// The presses up to count have been read.
void markPressesRead(PressCount& presses, std::uint32_t count) {
    // The signed difference keeps read from moving backwards and survives a wrap of the counter.
    // With read 3 and count 4 it becomes 4; with read already 5, the difference is -1 and nothing
    // changes.
    if (static_cast<std::int32_t>(count - presses.read) > 0) presses.read = count;
}

// The unsigned subtraction stays right when the tick count wraps. A press 100 ms old with came 3
// and read 2 counts as unread; at 250 ms it no longer does.
bool hasUnreadPress(const PressCount& presses) {
    return presses.came != presses.read && currentTickCount() - presses.lastTick < kUnreadPressLimitMs;
}

}  // namespace

MouseButtons Screen::recordedButtons() const {
    return {mouse_.leftDown != 0 || hasUnreadPress(mouse_.leftPresses) ? 1 : 0,
            mouse_.rightDown != 0 || hasUnreadPress(mouse_.rightPresses) ? 1 : 0};
}

MouseButtons Screen::takeRecordedButtons() {
    // The buttons must be read before the counters are levelled, or a short press would be marked
    // as seen without being reported.
    const MouseButtons buttons = recordedButtons();
    mouse_.leftPresses.read = mouse_.leftPresses.came;
    mouse_.rightPresses.read = mouse_.rightPresses.came;
    return buttons;
}

// Marks only the left presses as read, so an unread right press stays for whoever asks about that
// button.
int Screen::takeLeft() {
    const int down = recordedButtons().left;
    mouse_.leftPresses.read = mouse_.leftPresses.came;
    return down;
}

int Screen::takeRight() {
    const int down = recordedButtons().right;
    mouse_.rightPresses.read = mouse_.rightPresses.came;
    return down;
}

// The pump comes before the test so that messages are still handled while input is off, including
// one that may turn it on again.
bool Screen::pumpForQuery() {
    pumpOneMessage();
    return inputEnabled_ != 0;
}

// Besides giving the position, this resets state: a pointer outside the client area, or one the
// backend cannot report, clears the buttons and the wheel. With a width of 640, x 639 is inside
// and 640 is out.
Point Screen::cursorPosition() {
    int x = -1, y = -1;
    if (!plat::hasBackend() || !plat::backend().cursorClientPosition(window_, x, y)) x = y = -1;
    if (x < 0 || y < 0 || x >= clientWidth_ || y >= clientHeight_) {
        // A button held while the pointer leaves reads as let go until its next press.
        clearMouseButtons();
        mouse_.wheelPending = 0;
        mouse_.wheelDelta = 0;
        return {-1, -1};
    }
    return {x, y};
}

bool Screen::isLeftButtonDown() {
    if (!pumpForQuery()) return false;
    // Called for its side effect alone: if the pointer has left the client area, the buttons are
    // cleared before takeLeft looks at them.
    cursorPosition();
    return takeLeft() != 0;
}

bool Screen::isRightButtonDown() {
    if (!pumpForQuery()) return false;
    cursorPosition();
    return takeRight() != 0;
}

bool Screen::isWheelPending() {
    if (!pumpForQuery()) return false;
    cursorPosition();
    // Looks without consuming; pollMouse clears the flag once the notch has been offered.
    return mouse_.wheelPending != 0;
}

int Screen::screenIsButtonDown() {
    if (!pumpForQuery()) return 0;
    cursorPosition();
    const MouseButtons buttons = takeRecordedButtons();
    return buttons.left != 0 || buttons.right != 0 ? 1 : 0;
}

Point Screen::rawMousePosition() {
    if (!pumpForQuery()) return {-1, -1};
    return cursorPosition();
}

MouseReading Screen::mouseStateRaw() {
    if (!pumpForQuery()) return {};
    const Point p = cursorPosition();
    // Must follow cursorPosition, which may just have cleared the buttons. Both buttons are marked
    // as read here, so a short press shows up in one reading only.
    const MouseButtons buttons = takeRecordedButtons();
    return {p, buttons.left, buttons.right};
}

Point Screen::localMousePosition() {
    if (!pumpForQuery()) return {-1, -1};
    const Point p = cursorPosition();
    // The origin is the one computeWindowClip or setMouseOrigin set last, so the result is local
    // to a window only after one of them ran for it.
    return {p.x - mouse_.originX, p.y - mouse_.originY};
}

MouseReading Screen::localMouseState() {
    if (!pumpForQuery()) return {};
    const Point p = cursorPosition();
    const MouseButtons buttons = takeRecordedButtons();
    return {{p.x - mouse_.originX, p.y - mouse_.originY}, buttons.left, buttons.right};
}

// Levelling read with came matters as much as clearing the flags: otherwise a recent press would
// still read as down through hasUnreadPress.
void Screen::clearMouseButtons() {
    mouse_.leftDown = 0;
    mouse_.rightDown = 0;
    mouse_.leftPresses.read = mouse_.leftPresses.came;
    mouse_.rightPresses.read = mouse_.rightPresses.came;
}

// ---- The z-order list ----

void Screen::sendActivation(ScreenWindow* window, int type) {
    EventRecord event;
    event.type = type;
    event.tick = currentTickCount();
    window->deliverEvent(event);
}

ScreenWindow* Screen::bottomWindow() const {
    ScreenWindow* w = topWindow;
    while (w != nullptr && w->windowBelow() != nullptr) w = w->windowBelow();
    return w;
}

// Needs a topWindow that is itself topmost, since the walk starts there without testing it. With
// topmost T1 and T2 above a plain A, the new window lands between T2 and A. A window already on
// the list must be unlinked first.
void Screen::insertBelowTopmost(ScreenWindow* window) {
    ScreenWindow* last = topWindow;
    while (last->windowBelow() != nullptr && (last->windowBelow()->windowFlags() & kWindowTopmost) != 0) {
        last = last->windowBelow();
    }
    ScreenWindow* below = last->windowBelow();
    window->setWindowAbove(last);
    window->setWindowBelow(below);
    last->setWindowBelow(window);
    if (below != nullptr) below->setWindowAbove(window);
}

namespace {
bool isTopmost(const ScreenWindow* w) { return (w->windowFlags() & kWindowTopmost) != 0; }
void addFlags(ScreenWindow* w, std::uint16_t bits) {
    w->setWindowFlags(static_cast<std::uint16_t>(w->windowFlags() | bits));
}
void removeFlags(ScreenWindow* w, std::uint16_t bits) {
    w->setWindowFlags(static_cast<std::uint16_t>(w->windowFlags() & ~bits));
}
bool isAllZero(const CornerRect& r) { return r.x1 == 0 && r.y1 == 0 && r.x2 == 0 && r.y2 == 0; }
}  // namespace

void Screen::screenAddWindow(ScreenWindow* window) {
    if (window == nullptr) return;
    // The activation events and redraws below run window code that may move the origins and clip,
    // so each way out from here on restores this state.
    DrawingState* state = screenSaveDrawingState();
    window->setWindowBelow(topWindow);
    window->setWindowAbove(nullptr);
    // A plain window may not go over a topmost one. The links set just above are then overwritten
    // by insertBelowTopmost, and topWindow keeps its active flag.
    if (topWindow != nullptr && isTopmost(topWindow) && !isTopmost(window)) {
        // Under the topmost windows it is not the top: no activation.
        insertBelowTopmost(window);
        repaintScreenRect(window->windowScreenRect());
        screenRestoreDrawingState(state);
        return;
    }
    if (topWindow != nullptr) {
        topWindow->setWindowAbove(window);
        // The old top loses its flag and hears of it before topWindow changes, so at most one
        // window at a time is told it is active.
        removeFlags(topWindow, kWindowActive);
        sendActivation(topWindow, kEventDeactivated);
    }
    topWindow = window;
    addFlags(window, kWindowActive);
    sendActivation(window, kEventActivated);
    window->redraw();
    screenRestoreDrawingState(state);
}

void Screen::closeEveryWindow() {
    // While this is set, screenRemoveWindow only unlinks, and the repaint methods return at once.
    closing_ = true;
    while (ScreenWindow* window = topWindow) {
        window->hide();
        // A window whose hide cleared kWindowOpen counts as already off the list, and the loop
        // takes the new topWindow. Otherwise it is unlinked here, so that the loop moves on.
        if ((window->windowFlags() & kWindowOpen) == 0) continue;
        screenRemoveWindow(window);
        window->setWindowFlags(static_cast<std::uint16_t>(window->windowFlags() & ~kWindowOpen));
    }
    closing_ = false;
}

void Screen::screenRemoveWindow(ScreenWindow* window) {
    if (window == nullptr) return;
    if (closing_) {
        // Everything goes: nothing below is told it is on top, nor painted again.
        ScreenWindow* above = window->windowAbove();
        ScreenWindow* below = window->windowBelow();
        if (window == topWindow) topWindow = below;
        if (above != nullptr) above->setWindowBelow(below);
        if (below != nullptr) below->setWindowAbove(above);
        window->setWindowAbove(nullptr);
        window->setWindowBelow(nullptr);
        return;
    }
    // Read before any event goes out, so a handler that changes the flags does not alter this
    // decision.
    const bool repaint = (window->windowFlags() & kWindowNoRepaintUnder) == 0;
    if (window == topWindow) {
        removeFlags(window, kWindowActive);
        sendActivation(window, kEventDeactivated);
        // The window leaves the list before the repaint, or it would still count as covering the
        // area it gives up. The next window is activated only after that repaint.
        topWindow = window->windowBelow();
        if (topWindow != nullptr) topWindow->setWindowAbove(nullptr);
        window->setWindowBelow(nullptr);
        if (repaint) repaintScreenRect(window->windowScreenRect());
        if (topWindow != nullptr) {
            addFlags(topWindow, kWindowActive);
            sendActivation(topWindow, kEventActivated);
        }
        return;
    }
    // Walks the list to make sure the window is on this Screen before touching its neighbours'
    // links.
    for (ScreenWindow* w = topWindow != nullptr ? topWindow->windowBelow() : nullptr; w != nullptr;
         w = w->windowBelow()) {
        if (w != window) continue;
        ScreenWindow* above = window->windowAbove();
        ScreenWindow* below = window->windowBelow();
        if (above != nullptr) above->setWindowBelow(below);
        if (below != nullptr) below->setWindowAbove(above);
        break;
    }
    if (repaint) repaintScreenRect(window->windowScreenRect());
}

void Screen::screenRaiseWindow(ScreenWindow* window) {
    if (topWindow == nullptr || window == nullptr || window == topWindow) return;
    // Joins the two neighbours to each other. It leaves topWindow alone, which is enough because
    // the top window itself has already been turned away.
    auto unlink = [window] {
        ScreenWindow* above = window->windowAbove();
        ScreenWindow* below = window->windowBelow();
        if (below != nullptr) below->setWindowAbove(above);
        if (above != nullptr) above->setWindowBelow(below);
    };
    // Raising a plain window under a topmost one takes it only to just below the topmost group.
    // The active window stays the same, so no activation is sent.
    if (isTopmost(topWindow) && !isTopmost(window)) {
        unlink();
        insertBelowTopmost(window);
        repaintScreenRect(window->windowScreenRect());
        return;
    }
    DrawingState* state = screenSaveDrawingState();
    // Has to be asked before unlinking, since the test follows the windowAbove links. A window
    // nothing overlapped is already fully visible and needs no redraw.
    const bool overlapped = isWindowOverlapped(window) != 0;
    ScreenWindow* old = topWindow;
    removeFlags(old, kWindowActive);
    sendActivation(old, kEventDeactivated);
    unlink();
    window->setWindowAbove(nullptr);
    // Safe to link after unlink even when old was the direct neighbour above: unlink has by then
    // pointed old at the window below this one.
    window->setWindowBelow(old);
    old->setWindowAbove(window);
    topWindow = window;
    addFlags(window, kWindowActive);
    sendActivation(window, kEventActivated);
    if (overlapped) window->redraw();
    screenRestoreDrawingState(state);
}

// ---- Visibility and repainting ----

bool Screen::isRectCovered(ScreenWindow* window, CornerRect& r) const {
    if (isAllZero(r)) return true;
    ScreenWindow* w = window != nullptr ? window->windowAbove() : bottomWindow();
    for (; w != nullptr; w = w->windowAbove()) {
        const CornerRect c = rectToCorners(w->windowScreenRect());
        if (areCornersInRect(r, c)) return true;
        const CornerRect i = intersectCorners(r, c);
        if (isAllZero(i)) continue;
        // Only an overlap that spans a whole edge of r can shrink it to one rectangle.
        if (i.x1 == r.x1 && i.y1 == r.y1) {
            if (i.x2 == r.x2) {
                // Corners are inclusive, hence the 1. With r from 0,0 to 99,99 and an overlap from
                // 0,0 to 99,39, the top band goes and r.y1 becomes 40. An overlap of only the
                // corner 0,0 to 49,39 leaves r as it is.
                r.y1 = i.y2 + 1;
            } else if (i.y2 == r.y2) {
                r.x1 = i.x2 + 1;
            }
        } else if (i.x2 == r.x2 && i.y2 == r.y2) {
            if (i.x1 == r.x1) {
                r.y2 = i.y1 - 1;
            } else if (i.y1 == r.y1) {
                r.x2 = i.x1 - 1;
            }
        }
    }
    return isAllZero(r);
}

bool Screen::isOverlappedAbove(const Rect& rect, ScreenWindow* window) const {
    if (window == nullptr) return false;
    for (ScreenWindow* w = window->windowAbove(); w != nullptr; w = w->windowAbove()) {
        const Rect i = intersectionOfRects(rect, w->windowScreenRect());
        // Both sides must be positive: windows that merely touch along an edge do not overlap.
        if (i.w > 0 && i.h > 0) return true;
    }
    return false;
}

bool Screen::isWindowOverlapped(ScreenWindow* window) const {
    if (window == nullptr) return false;
    return isOverlappedAbove(window->windowScreenRect(), window);
}

void Screen::repaintScreenRect(const Rect& rect) {
    if (closing_) return;
    if (rect.w <= 0 || rect.h <= 0) return;  // a rectangle without pixels uncovers nothing
    CornerRect r = rectToCorners(rect);
    // Tests against the whole list, so only the part no window hides is filled. The trimming stays
    // in r; the windows below are still given the full rect.
    if (isRectCovered(nullptr, r) == 0) {
        // What no window covers is the black background.
        const SurfaceCorners full = surface_.fullRect();
        surface_.setSurfaceOrigin(0, 0);
        surface_.setSurfaceClip(full.x1, full.y1, full.x2, full.y2);
        surface_.setFillState(kRasterCopy, 0, 0);
        fillSurfaceRect(surface_, r.x1, r.y1, r.x2, r.y2, 0, kFillSolid);
    }
    repaintWindowsAbove(rect, nullptr);
}

// Repaints from the window above the given one, or from the bottom when it is null, up to the top.
// That order lets higher windows paint over lower ones where the trimmed rectangles still overlap.
void Screen::repaintWindowsAbove(const Rect& rect, ScreenWindow* window) {
    if (closing_) return;
    DrawingState* state = screenSaveDrawingState();
    ScreenWindow* w = window != nullptr ? window->windowAbove() : bottomWindow();
    while (w != nullptr) {
        // Fetched before redraw, so the walk does not depend on the links after window code has
        // run.
        ScreenWindow* above = w->windowAbove();
        CornerRect r = rectToCorners(intersectionOfRects(rect, w->windowScreenRect()));
        if (isRectCovered(w, r) == 0) {
            // Turns inclusive corners back into a size: x1 10 and x2 19 give a width of 10. The
            // clip is for the next redraw, so the two calls belong together.
            w->setRedrawClip(Rect{r.x1, r.y1, r.x2 - r.x1 + 1, r.y2 - r.y1 + 1});
            w->redraw();
        }
        w = above;
    }
    screenRestoreDrawingState(state);
}

void Screen::screenRepaintWindowPart(ScreenWindow* window, const Rect& rect) {
    if (closing_) return;
    if (window == nullptr) return;
    const Rect screenRect = window->windowScreenRect();
    // Moves the part from window to client coordinates: x 5 in a window at 100 becomes 105.
    CornerRect r = rectToCorners(Rect{rect.x + screenRect.x, rect.y + screenRect.y, rect.w, rect.h});
    if (isRectCovered(window, r) == 0) {
        window->setRedrawClip(Rect{r.x1, r.y1, r.x2 - r.x1 + 1, r.y2 - r.y1 + 1});
        window->redraw();
    }
    if (window != topWindow) {
        // r may include pixels that belong to windows above, because trimming keeps a rectangle.
        // Those windows paint over it again.
        repaintWindowsAbove(Rect{r.x1, r.y1, r.x2 - r.x1 + 1, r.y2 - r.y1 + 1}, window);
    }
}

// ---- Window-message services ----

void Screen::screenPaint() {
    surface_.blitToWindow(0, 0, surface_.width(), surface_.height());
}

void Screen::invalidateScreenWindow() { screenPaint(); }

void Screen::screenOnSize(std::uintptr_t code) {
    // Blits are suspended while minimized. A restore acts only if they were, and refits the
    // surface before painting, so other size codes change nothing.
    if (code == plat::SIZE_MINIMIZED) {
        surface_.setBlitsSuspended(1);
    } else if (code == plat::SIZE_RESTORED && surface_.blitsSuspended()) {
        surface_.setBlitsSuspended(0);
        surface_.refitWindow(0);
        screenPaint();
    }
}

void Screen::screenClose() { surface_.destroySurfaceBitmap(); }

void Screen::setPalette(const Colour* colours) { surface_.setColourTableEntries(0, 256, colours); }

void Screen::setScreenSize(int width, int height) {
    clientWidth_ = width;
    clientHeight_ = height;
}

DrawingState Screen::drawingState() const {
    DrawingState state;
    state.surfaceOriginX = surface_.originX();
    state.surfaceOriginY = surface_.originY();
    state.surfaceClip = surface_.clip();
    state.mouseOriginX = mouse_.originX;
    state.mouseOriginY = mouse_.originY;
    return state;
}

void Screen::setDrawingState(const DrawingState& state) {
    surface_.setSurfaceOrigin(0, 0);
    surface_.setSurfaceClip(state.surfaceClip.x1, state.surfaceClip.y1, state.surfaceClip.x2, state.surfaceClip.y2);
    // The clip goes in while the origin is 0, 0, and the saved origin follows last; keep this
    // order.
    surface_.setSurfaceOrigin(state.surfaceOriginX, state.surfaceOriginY);
    mouse_.originX = state.mouseOriginX;
    mouse_.originY = state.mouseOriginY;
}

// The caller owns the result and must hand it to screenRestoreDrawingState exactly once, which
// deletes it. The pointer is dead after that.
DrawingState* Screen::screenSaveDrawingState() { return new DrawingState(drawingState()); }

void Screen::screenRestoreDrawingState(DrawingState* state) {
    if (state == nullptr) return;
    setDrawingState(*state);
    delete state;
}

void Screen::setMouseOrigin(int x, int y) {
    mouse_.originX = x;
    mouse_.originY = y;
}

// ---- Polling and routing ----

int Screen::pollScreenWithState(EventRecord& event) {
    // Restored however the poll ends: the end of a headless run unwinds through it. Kept on
    // the stack: the pump polls hundreds of thousands of times a game year.
    struct Restore {
        Screen& screen;
        DrawingState state;
        ~Restore() { screen.setDrawingState(state); }
    } restore{*this, drawingState()};
    return pollScreen(event);
}

int Screen::pollScreen(EventRecord& event) {
    event.type = kEventNone;
    // The player's timing feeds the random generator.
    if (isRandomStir() != 0) nextRandom();
    if (pollMouse(event) != 0) return 1;
    if (pollKey(event) != 0) return 1;
    // Reached only when neither a mouse event nor a key was taken, so a tick can wait behind
    // input. Whatever is still queued stays for the next poll.
    return pollTimer(event);
}

int Screen::pollMouse(EventRecord& event) {
    event.code = 0xFFFF;
    // The buttons are looked at, not read: the window that takes a press reads it as it tracks
    // it, and finds it down once even when it was let go already.
    MouseButtons buttons;
    if (pumpForQuery()) {
        cursorPosition();
        buttons = recordedButtons();
    }
    // Noted before the next two queries, which pump again. A press that arrives during them is not
    // in this count, so it stays unread and is offered at the next poll.
    const std::uint32_t leftOffered = mouse_.leftPresses.came;
    const std::uint32_t rightOffered = mouse_.rightPresses.came;
    const int wheel = isWheelPending();
    if (buttons.left == 0 && buttons.right == 0 && wheel == 0) return 0;
    const Point p = rawMousePosition();
    event.tick = currentTickCount();
    ScreenWindow* taker = nullptr;
    for (ScreenWindow* w = topWindow; w != nullptr; w = w->windowBelow()) {
        // Runs before the handlers because it sets the clip and mouse origin they work with. The
        // position is written anew for each window, as a handler receives the event by reference
        // and may change it.
        w->computeWindowClip();
        event.x = p.x;
        event.y = p.y;
        if (buttons.left != 0) {
            event.type = kEventLeftButton;
            if (w->onLeftButton(event) != 0) {
                taker = w;
                break;
            }
        }
        if (buttons.right != 0) {
            event.type = kEventRightButton;
            if (w->onRightButton(event) != 0) {
                taker = w;
                break;
            }
        }
        if (wheel != 0) {
            event.type = kEventWheel;
            // Whole notches only, with the sign kept: 240 gives 2, -120 gives -1, and 60 gives 0.
            event.wheelSteps = static_cast<std::int16_t>(mouse_.wheelDelta / 120);
            if (w->onWheel(event) != 0) {
                taker = w;
                break;
            }
        }
        // Tested after the window had its chance: a modal window can take the input itself but
        // hides it from those below.
        if ((w->windowFlags() & kWindowModal) != 0) break;
    }
    // The presses offered are not offered again: a button still held is, as a level.
    if (buttons.left != 0) markPressesRead(mouse_.leftPresses, leftOffered);
    if (buttons.right != 0) markPressesRead(mouse_.rightPresses, rightOffered);
    if (taker == nullptr) {
        // A notch nobody took is dropped; a held button is offered again next time.
        mouse_.wheelPending = 0;
        return 0;
    }
    // Delivery waits until the presses are marked, so a handler that polls again does not meet the
    // same press as unread.
    taker->deliverEvent(event);
    mouse_.wheelPending = 0;
    return 1;
}

int Screen::pollKey(EventRecord& event) {
    const int code = nextKey();
    event.code = code;
    if (code == 0) return 0;
    event.type = kEventKey;
    event.tick = currentTickCount();
    for (ScreenWindow* w = topWindow; w != nullptr; w = w->windowBelow()) {
        w->computeWindowClip();
        if (w->onKey(event) != 0) {
            w->deliverEvent(event);
            return 1;
        }
        if ((w->windowFlags() & kWindowModal) != 0) break;
    }
    return 0;  // the key is consumed and lost
}

int Screen::pollTimer(EventRecord& event) {
    const std::uint32_t now = currentTickCount();
    if (now < nextTickTime) return 0;
    // Counted from now, not from the time that was due, so missed ticks are not made up. A tick
    // due at 1000 but polled at 1030 sets the next to 1080.
    nextTickTime = now + 50;
    event.type = kEventTick;
    event.tick = now;
    ScreenWindow* w = topWindow;
    while (w != nullptr) {
        // Taken first: a tick handler may hide its own window.
        ScreenWindow* below = w->windowBelow();
        w->computeWindowClip();
        // Must come after computeWindowClip, which sets the mouse origin this position is relative
        // to. Unlike mouse and key input, ticks go to every window and do not stop at a modal one.
        const Point local = localMousePosition();
        event.x = local.x;
        event.y = local.y;
        w->onTick(event);
        w = below;
    }
    return 1;
}

// ---- Services on a system window ----

void showScreenWindow(plat::WindowHandle window) {
    if (plat::hasBackend()) plat::backend().showWindow(window, plat::ShowCommand::Show);
}

void setPalette(const Colour* colours, plat::WindowHandle window) {
    if (Screen* screen = screenOfWindow(window)) screen->setPalette(colours);
}

void emptyScreenHook(plat::WindowHandle) {}

}  // namespace qv
