/*
 * Resizes a window by dragging a corner grip. A left click on the grip enters dragResizeGrip,
 * which keeps control in its own polling loop until the button is released. The loop changes a
 * copy of the window's rectangle; the window itself is resized after the event has been delivered,
 * and then if requestedSize differs from the old size. The owner should set minimumSize and
 * maximumSize before a drag, since the loop holds sizes between them.
 */
#include "ui/ResizeGrip.h"

#include <algorithm>

#include "PictureIds.h"
#include "engine/Application.h"
#include "engine/PictureCache.h"
#include "engine/Screen.h"
#include "engine/SurfacePrimitives.h"
#include "ui/Button.h"

namespace qv {
namespace {

constexpr PictureId kGripFace = pic::ResizeGrip;

// Adding 4 before clearing the low three bits rounds to the nearest 8: 99 becomes 96, 100 becomes
// 104. The bounds are applied last and unrounded, so a result may be off the grid; if low exceeds
// high, high wins.
int snapComponent(int v, int low, int high) {
    const int snapped = (v + 4) & ~7;
    return std::min(std::max(snapped, low), high);
}

// The window's outline in XOR on the client area: drawn twice, it is gone.
void xorOutline(TextCanvas& canvas, const Rect& r) {
    canvas.fillRect(r.x, r.y, r.w, r.h, kFillOutline, kRasterXor, kWhite);
}

}  // namespace

Point snapSize(Point size, Point minimum, Point maximum) {
    return Point{snapComponent(size.x, minimum.x, maximum.x), snapComponent(size.y, minimum.y, maximum.y)};
}

ResizeGrip::ResizeGrip(std::uint16_t gripId, int face) : faceFlag(face) {
    id = gripId;
    area = Rect{0, 0, kResizeGripSize, kResizeGripSize};
    setCanvasClip(Rect{0, 0, kResizeGripSize, kResizeGripSize});
}

void ResizeGrip::setParent(Window* window) {
    setCanvasOwner(window);
    parent = window;
}

void ResizeGrip::redrawResizeGrip() {
    if (parent == nullptr) return;
    setCanvasArea(Rect{parent->area.w - kResizeGripSize, parent->area.h - kResizeGripSize, kResizeGripSize,
                       kResizeGripSize});
    if (faceFlag == 0) return;
    beginDraw(*this);
    drawCachedPicture(mainPictureCache, kGripFace, 0, 0, kRasterCopy, *this);
    endDraw(*this);
}

int ResizeGrip::dragResizeGrip(EventRecord& event) {
    Window* top = topLevelWindow();
    if (top == nullptr || !isPointInRect(Point{event.x, event.y}, area)) return 0;
    const plat::WindowHandle handle = top->screenHandleOf();
    Screen* screen = screenOfWindow(handle);
    if (screen == nullptr) return 0;
    const Point origin = canvasOrigin();
    if (screen->isOverlappedAbove(Rect{origin.x, origin.y, area.w, area.h}, top) != 0) return 0;

    Rect r{top->position.x, top->position.y, top->area.w, top->area.h};
    // The outline is drawn over everything, in client coordinates.
    TextCanvas outline;
    outline.attachCanvas(handle, nullptr);
    xorOutline(outline, r);
    MouseReading m = screen->localMouseState();
    // Keeps the grabbed point under the pointer: width 400 with the pointer at 390 gives 10, so
    // moving to 437 asks for 447, which snaps to 448.
    const Point offset{r.w - m.position.x, r.h - m.position.y};
    const Point client = screen->screenClientSize();
    const Point limit{std::min(maximumSize.x, client.x - r.x), std::min(maximumSize.y, client.y - r.y)};
    // Starting from the first reading means a press without movement keeps the present size
    // unsnapped.
    Point last = m.position;
    while (m.left != 0) {
        if (!samePoint(m.position, last)) {
            // XOR erases only over the same rectangle, so this must come before r changes.
            xorOutline(outline, r);
            const Point size = snapSize(Point{m.position.x + offset.x, m.position.y + offset.y}, minimumSize, limit);
            r.w = size.x;
            r.h = size.y;
            xorOutline(outline, r);
            last = m.position;
        }
        m = screen->localMouseState();
    }
    xorOutline(outline, r);
    // Stored before delivery because the window's handler reads it; the comparison below then sees
    // any size the handler has put in its place.
    requestedSize = Point{r.w, r.h};

    event.type = kEventLeftButton;
    event.code = id;
    const Point before{top->area.w, top->area.h};
    beginDraw(*top);
    top->deliverEvent(event);
    if (!samePoint(requestedSize, before)) {
        top->setWindowRect(top->position.x, top->position.y, requestedSize.x, requestedSize.y);
        screen->repaintScreenRect(top->windowScreenRect());
    }
    endDraw(*top);
    event.code = 0xFFFF;
    return 1;
}

}  // namespace qv
