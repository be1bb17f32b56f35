/*
 * Chooses the mouse cursor from a map of rectangles in the main window's client area. cursorAt
 * records the pointer and looks it up in the current map, while pushCursorMap and
 * restoreCursorKind exchange the current map with the top of the saved stack and look up the
 * recorded pointer again. They all share the global cursorManager, whose handles initCursorManager
 * fills, so it has to run before the other functions can show a loaded cursor.
 */
#include "engine/CursorManager.h"

#include "engine/Application.h"
#include "engine/CommonLayout.h"
#include "engine/Screen.h"
#include "platform/Platform.h"

namespace qv {

CursorManager cursorManager;

namespace {

Screen* mainScreen() {
    const plat::WindowHandle window = mainWindowHandle();
    return window != 0 ? screenOfWindow(window) : nullptr;
}

Rect clientRect() {
    const Screen* screen = mainScreen();
    if (screen == nullptr) return kClientArea;
    return {0, 0, screen->clientWidth(), screen->clientHeight()};
}

// The pointer as the main Screen reports it: nowhere while its input is disabled.
Point pointerPosition() {
    const Screen* screen = mainScreen();
    if (screen != nullptr && screen->inputEnabled() == 0) return {-1, -1};
    return cursorManager.pointer;
}

void showKind(int kind) {
    if (!plat::hasBackend() || kind < 0 || kind >= kCursorKindCount) return;
    plat::backend().setCursor(cursorManager.handles[static_cast<std::size_t>(kind)]);
}

void showCursorOfMapAt(const CursorMap& map, Point point) { showKind(cursorKindAt(map, point)); }

CursorMap makeMap(int count, const std::int32_t* kinds, const Rect* rects) {
    CursorMap map;
    // Bad input yields a map with count 0, for which cursorKindAt answers the arrow.
    if (count <= 0 || kinds == nullptr || rects == nullptr) return map;
    map.count = count;
    map.kinds.assign(kinds, kinds + count);
    map.rects.assign(rects, rects + count);
    return map;
}

}  // namespace

int cursorKindAt(const CursorMap& map, Point point) {
    // The first hit wins, so where rectangles overlap the one listed earlier decides.
    for (std::int32_t i = 0; i < map.count; ++i) {
        if (isPointInRect(point, map.rects[static_cast<std::size_t>(i)])) {
            return map.kinds[static_cast<std::size_t>(i)];
        }
    }
    return kCursorArrow;
}

void initCursorManager() {
    cursorManager.savedCount = 0;
    cursorManager.handles[kCursorArrow] = plat::kArrowCursor;
    // Starts at 1 because the arrow has no file name to load.
    for (int kind = 1; kind < kCursorKindCount; ++kind) {
        cursorManager.handles[static_cast<std::size_t>(kind)] =
            plat::hasBackend() ? plat::backend().loadCursor(kCursorFileNames[kind]) : 0;
    }
    const std::int32_t arrow = kCursorArrow;
    const Rect client = clientRect();
    cursorManager.current = makeMap(1, &arrow, &client);
    showKind(kCursorArrow);
}

void setCursorKind(int kind) {
    if (kind < 0 || kind >= kCursorKindCount) return;
    const std::int32_t k = kind;
    const Rect client = clientRect();
    pushCursorMap(1, &k, &client);
}

void pushCursorMap(int count, const std::int32_t* kinds, const Rect* rects) {
    CursorMap map = makeMap(count, kinds, rects);
    // A refused push still shows its map's cursor until the pointer next moves.
    showCursorOfMapAt(map, pointerPosition());
    if (cursorManager.savedCount >= kSavedCursorMapLimit) return;
    // With two maps saved, the current one goes to saved[2] and the count becomes 3;
    // restoreCursorKind counts back to 2 and takes saved[2].
    cursorManager.saved[static_cast<std::size_t>(cursorManager.savedCount)] =
        std::move(cursorManager.current);
    ++cursorManager.savedCount;
    cursorManager.current = std::move(map);
}

void restoreCursorKind() {
    if (cursorManager.savedCount == 0) return;
    --cursorManager.savedCount;
    cursorManager.current =
        std::move(cursorManager.saved[static_cast<std::size_t>(cursorManager.savedCount)]);
    // Moving empties the vectors but only copies count, so the slot is reset to keep the two in
    // step.
    cursorManager.saved[static_cast<std::size_t>(cursorManager.savedCount)] = {};
    showCursorOfMapAt(cursorManager.current, pointerPosition());
}

void cursorAt(int x, int y) {
    const Point point{x, y};
    // Only the recorded position turns into (-1, -1) outside the client area; the lookup below
    // uses the real point.
    cursorManager.pointer = isPointInRect(point, clientRect()) ? point : Point{-1, -1};
    showCursorOfMapAt(cursorManager.current, point);
}

int cursorMapCount() { return cursorManager.savedCount; }

void resetCursor() {
    cursorManager.savedCount = 0;
    showKind(kCursorArrow);
}

}  // namespace qv
