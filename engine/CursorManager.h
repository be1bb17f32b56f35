// The mouse cursor, chosen by where the pointer is. A cursor map lists rectangles of the main
// window's client area with the cursor kind each shows; screens push a map when they open and
// pop it when they close, so the maps form a stack of up to ten saved maps under the current
// one.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/Geometry.h"

namespace qv {

enum CursorKind : std::int32_t {
    kCursorArrow = 0,     // the system arrow
    kCursorPointing = 1,  // CURSOR1.CUR: over items that react to a click
    kCursorWaiting = 2,   // CURSOR2.ANI: while the game waits for a click
    kCursorCarrot = 3,    // CURSOR3.CUR
    kCursorApple = 4,     // CURSOR4.CUR
};
constexpr int kCursorKindCount = 5;
// The file of each kind's cursor in the program folder (none for the arrow).
inline constexpr const char* kCursorFileNames[kCursorKindCount] = {nullptr, "CURSOR1.CUR", "CURSOR2.ANI", "CURSOR3.CUR",
                                                                   "CURSOR4.CUR"};
constexpr int kSavedCursorMapLimit = 10;

struct CursorMap {
    std::int32_t count = 0;
    std::vector<std::int32_t> kinds;
    std::vector<Rect> rects;
};

struct CursorManager {
    // The back end's cursor of each kind; 0 when its file could not be loaded (that kind
    // then hides the pointer).
    std::array<int, kCursorKindCount> handles{};
    std::array<CursorMap, kSavedCursorMapLimit> saved;
    CursorMap current;
    std::int32_t savedCount = 0;
    // Where the pointer was last seen over the main window's client area; (-1, -1) when
    // outside it.
    Point pointer{-1, -1};
};

extern CursorManager cursorManager;

// Loads the four cursor files and shows the arrow over the main screen's client area.
void initCursorManager();
// Kinds above 4 are ignored; else one entry of the kind over the whole client area.
void setCursorKind(int kind);
// Pushes a map of copies of the arrays (refused while ten are saved) and shows its cursor at
// the pointer.
void pushCursorMap(int count, const std::int32_t* kinds, const Rect* rects);
// Pops the current map and shows the cursor of the map now current at the pointer.
void restoreCursorKind();
// The main window's every mouse move: shows the current map's cursor at (x, y).
void cursorAt(int x, int y);
int cursorMapCount();
// Drops the saved maps and shows the arrow (shutdown).
void resetCursor();

// The kind the map gives at a point: the first rectangle that holds it, else the arrow.
int cursorKindAt(const CursorMap& map, Point point);

}  // namespace qv
