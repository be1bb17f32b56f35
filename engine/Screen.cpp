#include "engine/Screen.h"

#include "engine/Application.h"
#include "engine/EventRecord.h"
#include "platform/Messages.h"

namespace qv {

void KeyQueue::push(std::int16_t code) {
    if (count >= 16) return;
    entries[writeIndex] = code;
    writeIndex = (writeIndex + 1) % 16;
    ++count;
}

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

Screen::Screen(plat::WindowHandle window, int width, int height, int centre)
    : window_(window), clientWidth_(width), clientHeight_(height) {
    surface_.bindSurfaceToWindow(window, width, height, centre);
    surface_.createSurfaceBitmap();
}

Screen::~Screen() = default;

void Screen::screenMouseMessage(std::uint32_t message) {
    switch (message) {
        case plat::WM_LBUTTONDOWN: mouse_.leftDown = 1; break;
        case plat::WM_LBUTTONUP: mouse_.leftDown = 0; break;
        case plat::WM_RBUTTONDOWN: mouse_.rightDown = 1; break;
        case plat::WM_RBUTTONUP: mouse_.rightDown = 0; break;
        case plat::WM_MOUSEWHEEL: mouse_.wheelPending = 1; break;
        default: break;
    }
}

void Screen::clearMouseButtons() {
    mouse_.leftDown = 0;
    mouse_.rightDown = 0;
}

void Screen::flushInputQueues() {
    keys_.clear();
    chars_.clear();
}

void Screen::screenPaint() {
    surface_.blitToWindow(0, 0, surface_.width(), surface_.height());
}

void Screen::invalidateScreenWindow() { screenPaint(); }

void Screen::screenOnSize(std::uintptr_t code) {
    if (code == plat::SIZE_MINIMIZED) {
        surface_.setBlitsSuspended(1);
    } else if (code == plat::SIZE_RESTORED && surface_.blitsSuspended()) {
        surface_.setBlitsSuspended(0);
        surface_.refitWindow(0);
        screenPaint();
    }
}

void Screen::screenClose() { surface_.destroySurfaceBitmap(); }

DrawingState* Screen::screenSaveDrawingState() {
    auto* state = new DrawingState;
    state->surfaceOriginX = surface_.originX();
    state->surfaceOriginY = surface_.originY();
    state->surfaceClip = surface_.clip();
    state->mouseOriginX = mouse_.originX;
    state->mouseOriginY = mouse_.originY;
    return state;
}

void Screen::screenRestoreDrawingState(DrawingState* state) {
    if (state == nullptr) return;
    surface_.setSurfaceOrigin(0, 0);
    surface_.setSurfaceClip(state->surfaceClip.x1, state->surfaceClip.y1, state->surfaceClip.x2,
                            state->surfaceClip.y2);
    surface_.setSurfaceOrigin(state->surfaceOriginX, state->surfaceOriginY);
    mouse_.originX = state->mouseOriginX;
    mouse_.originY = state->mouseOriginY;
    delete state;
}

void Screen::setMouseOrigin(int x, int y) {
    mouse_.originX = x;
    mouse_.originY = y;
}

int Screen::pollScreenWithState(EventRecord& event) {
    DrawingState* state = screenSaveDrawingState();
    const int result = pollScreen(event);
    screenRestoreDrawingState(state);
    return result;
}

}  // namespace qv

// Until the toolkit's windows exist there is nothing on a Screen to route input to: the
// poll takes nothing and the recorded state stays for the waits that read it directly.
namespace qv {
int Screen::pollScreen(EventRecord& event) {
    event.type = kEventNone;
    return 0;
}
}  // namespace qv
