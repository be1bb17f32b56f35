/*
 * Gives controls and windows their default behaviour: hit tests, the list of children, opening and
 * closing, redrawing and the passing on of events. Children are drawn from first to last and
 * offered events from last to first, so the one drawn on top is asked first. A window's area
 * starts at (0, 0) and its position holds its place in the parent, which is why points and clips
 * are shifted on the way down. Work done for a window is bracketed by saving and restoring the
 * drawing state, and an early return has to keep that pairing.
 */
#include "ui/Window.h"

#include "engine/Application.h"
#include "engine/Screen.h"

namespace qv {

// ---- Control ----

Control::Control() = default;

Control::Control(std::uint16_t controlId, const Rect& rect) : id(controlId) { area = rect; }

Control::Control(std::uint16_t controlId, int x, int y, int w, int h) : id(controlId) {
    area = Rect{x, y, w, h};
}

Control::~Control() = default;

void Control::setParent(Window* window) { parent = window; }

// The id left in event.code is how the receiver learns which control was hit. A miss leaves the
// event unchanged, so it can be offered to the next control.
int Control::hitTest(EventRecord& event) {
    if (!isPointInRect(Point{event.x, event.y}, area)) return 0;
    event.code = id;
    return 1;
}

// The result steers the dispatchers: 0 passes the event to the next child, anything else ends the
// search. By default a control takes mouse events by place and refuses keys.
int Control::onLeftButton(EventRecord& event) { return hitTest(event); }
int Control::onRightButton(EventRecord& event) { return hitTest(event); }
int Control::onKey(EventRecord&) { return 0; }
int Control::onWheel(EventRecord& event) { return hitTest(event); }
void Control::redraw() {}

Window* Control::topLevelWindow() const {
    Window* w = parent;
    while (w != nullptr && w->parent != nullptr) w = w->parent;
    return w;
}

// ---- Window ----

Window::Window() : screenWindow(mainWindowHandle()) {}

Window::Window(plat::WindowHandle screen, std::uint16_t windowId, std::uint16_t windowFlags, int x,
               int y, int w, int h)
    : Window() {
    placeWindow(screen, windowId, windowFlags, x, y, w, h);
}

Window::~Window() {
    // The Screen must not keep a pointer to a window that is gone.
    if (isWindowOpen()) hideWindow();
}

void Window::show() { showWindow(); }
void Window::hide() { hideWindow(); }
void Window::onEvent(EventRecord&) {}
void Window::onTick(EventRecord&) {}
void Window::paint() {}

void Window::placeWindow(plat::WindowHandle screen, std::uint16_t windowId, std::uint16_t windowFlags,
                         int x, int y, int w, int h) {
    // These bits are what isWindowId looks for before a Control is cast to Window, so an id set
    // without them would cut a child window off from delivered events and redraw clips.
    id = static_cast<std::uint16_t>(windowId | kWindowIdBits);
    screenWindow = screen;
    // The flags are replaced as a whole, kWindowOpen included, so a window is placed before it is
    // shown.
    flags = windowFlags;
    position = Point{x, y};
    area = Rect{0, 0, w, h};
    attachCanvas(screen, this);
}

void Window::placeWindowRect(plat::WindowHandle screen, std::uint16_t windowId,
                             std::uint16_t windowFlags, const Rect& rect) {
    placeWindow(screen, windowId, windowFlags, rect.x, rect.y, rect.w, rect.h);
}

void Window::setWindowRect(int x, int y, int w, int h) {
    position = Point{x, y};
    area = Rect{0, 0, w, h};
    // The canvas may draw over the whole new size.
    setCanvasClip(Rect{0, 0, w, h});
}

void Window::showWindow() {
    if (id == 0) return;  // never placed
    if (isWindowOpen()) {
        raiseWindowOnScreen(screenWindow, this);
        return;
    }
    // The flag is set before the Screen gets the window, and hideWindow clears it only after the
    // Screen has let go: the window counts as open for the whole time it is listed.
    flags = static_cast<std::uint16_t>(flags | kWindowOpen);
    addWindowToScreen(screenWindow, this);
}

void Window::hideWindow() {
    if (!isWindowOpen()) return;
    removeWindowFromScreen(screenWindow, this);
    flags = static_cast<std::uint16_t>(flags & ~kWindowOpen);
}

// Appends at the end, which puts the control on top of its siblings. One that is still in a list
// has to be removed first, because its links are overwritten here without telling its neighbours.
void Window::addChild(Control* control) {
    if (control == nullptr) return;
    control->setParent(this);
    control->next = nullptr;
    if (firstChild == nullptr) {
        control->prev = nullptr;
        firstChild = control;
    } else {
        Control* end = firstChild;
        while (end->next != nullptr) end = end->next;
        end->next = control;
        control->prev = end;
    }
    lastChild = control;
}

void Window::removeChild(Control* control) {
    if (control == nullptr) return;
    if (firstChild != nullptr) {
        // Both neighbours lose their link to it, so that no walk of the list reaches a
        // control that has left it (and may be deleted).
        if (control == lastChild || control == firstChild) {
            // An only child passes both tests, and firstChild and lastChild both become null.
            if (control == lastChild) {
                lastChild = control->prev;
                if (lastChild != nullptr) lastChild->next = nullptr;
            }
            if (control == firstChild) {
                firstChild = control->next;
                if (firstChild != nullptr) firstChild->prev = nullptr;
            }
        } else {
            for (Control* c = firstChild->next; c != nullptr; c = c->next) {
                if (c != control) continue;
                if (c->prev != nullptr) c->prev->next = c->next;
                if (c->next != nullptr) c->next->prev = c->prev;
                break;
            }
        }
    }
    // Cleared last, because the relinking above still reads them.
    control->parent = nullptr;
    control->prev = nullptr;
    control->next = nullptr;
}

// Only the outermost window's open flag counts; a child window's own flag is not looked at.
bool Window::isWindowShown() const {
    const Window* w = this;
    while (w->parent != nullptr) w = w->parent;
    return w->isWindowOpen();
}

Window* Window::topLevelWindow() {
    Window* w = Control::topLevelWindow();
    // A window without a parent is its own top level, where a plain control would get null.
    return w != nullptr ? w : this;
}

Rect Window::windowScreenRect() const {
    const Point origin = canvasOrigin();
    return Rect{origin.x, origin.y, area.w, area.h};
}

// The rectangle is in screen coordinates and serves one redraw: redrawWindow drops it at its end.
void Window::setRedrawClip(const Rect& rect) { redrawClip = std::make_unique<Rect>(rect); }

void Window::computeWindowClip() {
    // A window at (10, 20) in a parent at (100, 50) has its corner at (110, 70).
    Rect r{area.x + position.x, area.y + position.y, area.w, area.h};
    for (const Window* w = parent; w != nullptr; w = w->parent) {
        r.x += w->position.x;
        r.y += w->position.y;
    }
    // Mouse queries made while this window is handled are relative to its corner.
    setMouseOrigin(screenWindow, Point{r.x, r.y});
    // Narrowed only after the mouse origin is set, so a partial redraw does not shift the mouse
    // coordinates.
    if (redrawClip != nullptr) intersectRect(r, *redrawClip);
    setScreenClip(screenWindow, r);
}

void Window::redrawWindow() {
    DrawingState* state = saveDrawingState(screenWindow);
    computeWindowClip();
    // The canvas clips every drawing operation to itself, not to the Surface clip: while a
    // part is redrawn, its own clip narrows to that part too, so that a window repainted
    // under others never draws over them outside the part.
    const Rect ownClip = localClip();
    if (redrawClip != nullptr) {
        const Rect place = windowScreenRect();
        // From screen to window coordinates: for a window at (100, 50), a part at (120, 60)
        // becomes (20, 10) with its size kept.
        setCanvasClip(intersectionOfRects(
            ownClip, Rect{redrawClip->x - place.x, redrawClip->y - place.y, redrawClip->w, redrawClip->h}));
    }
    paint();
    // The children's drawing reaches the system window in one copy.
    lockScreen(screenWindow);
    for (Control* c = firstChild; c != nullptr; c = c->next) {
        // Child windows have clips of their own and need the part handed on, or they would repaint
        // in full.
        if (redrawClip != nullptr && isWindowId(c->id)) static_cast<Window*>(c)->setRedrawClip(*redrawClip);
        c->redraw();
    }
    unlockScreen(screenWindow);
    EventRecord event;
    event.type = kEventRedrawn;
    // Sent while the narrowed clip still holds, so what onEvent adds to the picture stays within
    // the part too.
    deliverEvent(event);
    if (redrawClip != nullptr) setCanvasClip(ownClip);
    // Dropped only now, since the test above and the clip computed in deliverEvent still depend on
    // it; the next redraw covers the whole window again.
    redrawClip.reset();
    restoreDrawingState(state, screenWindow);
}

// onEvent runs with this window's own clip and mouse origin, whatever window was being handled
// before; afterwards the caller gets its drawing state back.
void Window::deliverEvent(EventRecord& event) {
    DrawingState* state = saveDrawingState(screenWindow);
    computeWindowClip();
    onEvent(event);
    restoreDrawingState(state, screenWindow);
}

// One routine serves both buttons and the wheel; the call through offer is still virtual, so a
// child's override is used.
int Window::dispatchButton(EventRecord& event, int (Control::*offer)(EventRecord&)) {
    DrawingState* state = saveDrawingState(screenWindow);
    computeWindowClip();
    event.x -= position.x;
    event.y -= position.y;
    if (!isPointInRect(Point{event.x, event.y}, Rect{0, 0, area.w, area.h})) {
        restoreDrawingState(state, screenWindow);
        // A refused event must leave with the point it came with, since the next window tests the
        // same record.
        event.x += position.x;
        event.y += position.y;
        return 0;
    }
    // The point stays in this window's coordinates: whoever takes it sees it so.
    bool taken = false;
    for (Control* c = lastChild; c != nullptr; c = c->prev) {
        if ((c->*offer)(event) == 0) continue;
        // A child window handles the event itself; a plain control that uses hitTest only leaves
        // its id in event.code for the caller.
        if (isWindowId(c->id)) static_cast<Window*>(c)->deliverEvent(event);
        taken = true;
        break;
    }
    // A click on bare window area carries the window's own id and still counts as taken, so it
    // does not fall through to what lies behind.
    if (!taken) event.code = id;
    restoreDrawingState(state, screenWindow);
    return 1;
}

int Window::dispatchLeftButton(EventRecord& event) { return dispatchButton(event, &Control::onLeftButton); }
int Window::dispatchRightButton(EventRecord& event) { return dispatchButton(event, &Control::onRightButton); }
int Window::dispatchWheel(EventRecord& event) { return dispatchButton(event, &Control::onWheel); }

int Window::dispatchKey(EventRecord& event) {
    // No rectangle test: the top window takes every key, so none reaches a window below.
    for (Control* c = lastChild; c != nullptr; c = c->prev) {
        if (c->onKey(event) == 0) continue;
        if (isWindowId(c->id)) static_cast<Window*>(c)->deliverEvent(event);
        break;
    }
    // Taken even if no child wanted the key; unlike a button event, the record then does not get
    // the window's id.
    return 1;
}

// Windows on the Screen reuse the sibling links of Control, with next pointing to the one below.
// Among children next is the one drawn later, on top, so the two orders run in opposite directions
// and a window can be in only one such list at a time.
ScreenWindow* Window::windowBelow() const {
    return next != nullptr ? static_cast<Window*>(next) : nullptr;
}

ScreenWindow* Window::windowAbove() const {
    return prev != nullptr ? static_cast<Window*>(prev) : nullptr;
}

void Window::setWindowBelow(ScreenWindow* window) {
    next = window != nullptr ? fromScreenWindow(window) : nullptr;
}

void Window::setWindowAbove(ScreenWindow* window) {
    prev = window != nullptr ? fromScreenWindow(window) : nullptr;
}

}  // namespace qv
