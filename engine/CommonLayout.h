// The layout rectangles and points that nearly every screen module uses alike: the full
// client area, the standard popup frames with their button places, list boxes with their
// scroll bar and header row, and the 56 by 24 button places. Members are kept in groups in
// the order they were always defined; each screen picks the members it needs.
#pragma once

#include <array>

#include "engine/Geometry.h"

namespace qv {

inline constexpr Rect kClientArea{0, 0, 800, 512};
inline constexpr std::int32_t kButtonWidth = 56;
inline constexpr std::int32_t kButtonHeight = 24;

struct CommonLayout {
    std::array<Rect, 3> group1;    // client area and two button places
    Point group2;
    Point group3;
    Rect group4;                   // the empty rectangle
    std::array<Rect, 2> group5;
    std::array<Rect, 4> group6;    // list box: frame, scroll bar, rows, header row
    std::array<Rect, 4> group7;    // list box
    std::array<Rect, 9> group8;
    std::array<Rect, 12> group9;
    std::array<Rect, 12> group10;
    std::array<Rect, 2> group11;
    std::array<Rect, 14> group12;
    std::array<Rect, 16> group13;
    std::array<Rect, 6> group14;
    std::array<Rect, 6> group15;   // popup frame and button places relative to it
    std::array<Rect, 7> group16;   // popup
    std::array<Rect, 6> group17;   // popup
    std::array<Rect, 8> group18;   // popup
    std::array<Rect, 4> group19;
    std::array<Rect, 7> group20;   // list box
    std::array<Point, 2> group21;
    std::array<Rect, 5> group22;   // popup
};

extern const CommonLayout commonLayout;

}  // namespace qv
