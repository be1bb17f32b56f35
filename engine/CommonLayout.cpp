/*
 * Holds one constant table of screen positions: rectangles, points and plain numbers sorted into
 * numbered groups. Entries of the shared button size go through a small helper that takes only a
 * corner, while other rectangles spell out all four values. The table is built at compile time and
 * never changes afterwards, so code can read it at any moment, even while other globals are still
 * being initialised.
 */
#include "engine/CommonLayout.h"

namespace qv {

namespace {

// Being constexpr lets the constinit table below call it; an ordinary function here would stop
// that table from compiling. Changing the two size constants resizes every entry made through it
// but moves none of their corners.
constexpr Rect button(std::int32_t x, std::int32_t y) {
    return Rect{x, y, kButtonWidth, kButtonHeight};
}

}  // namespace

// Values inside a group are matched by position, so inserting or removing one shifts those after
// it. Equal neighbours, such as the four button(672, 16) closing group9, are separate entries and
// can't be merged. Rectangles are x, y, width, height: in group6 the third starts at y 24 and is
// 96 high, ending at 120, the height of the group's first. The designators must keep the order in
// which the members are declared.
constinit const CommonLayout commonLayout = {
    .group1 = {kClientArea, button(728, 16), button(728, 96)},
    .group2 = {24, 80},
    .group3 = {48, 104},
    .group4 = {0, 0, 0, 0},
    .group5 = {Rect{328, 336, 456, 160}, Rect{172, 172, 612, 324}},
    .group6 = {Rect{312, 200, 472, 120}, Rect{449, 0, 24, 120}, Rect{0, 24, 448, 96},
               Rect{0, 24, 448, 24}},
    .group7 = {Rect{112, 352, 672, 144}, Rect{649, 0, 24, 144}, Rect{0, 24, 648, 120},
               Rect{0, 24, 648, 24}},
    .group8 = {button(16, 400), button(16, 424), button(728, 16), button(728, 16),
               button(672, 136), button(728, 136), button(672, 16), button(728, 88),
               button(728, 40)},
    .group9 = {button(672, 40), button(672, 64), button(728, 40), button(728, 64),
               button(672, 88), button(16, 448), button(16, 472), button(728, 64),
               button(672, 16), button(672, 16), button(672, 16), button(672, 16)},
    .group10 = {kClientArea, button(728, 16), button(728, 16), button(672, 88),
                button(728, 88), button(672, 16), button(728, 40), button(672, 40),
                button(672, 40), button(672, 40), button(672, 40), button(728, 40)},
    .group11 = {button(16, 400), button(16, 424)},
    .group12 = {kClientArea, button(728, 16), button(728, 16), button(672, 88),
                button(728, 88), button(672, 16), button(728, 40), button(672, 40),
                button(672, 40), button(672, 40), button(672, 40), button(672, 40),
                button(672, 40), button(728, 40)},
    .group13 = {kClientArea, button(728, 16), button(728, 16), button(672, 112),
                button(728, 112), button(672, 16), button(728, 40), button(672, 40),
                button(672, 40), button(672, 40), button(728, 40), button(728, 64),
                button(16, 472), button(728, 64), button(672, 40), button(672, 40)},
    .group14 = {kClientArea, button(728, 16), button(728, 16), button(728, 40),
                button(672, 88), button(728, 88)},
    .group15 = {Rect{24, 76, 752, 360}, button(680, 16), button(680, 16), button(624, 64),
                button(680, 64), button(624, 16)},
    .group16 = {Rect{192, 136, 416, 240}, button(344, 16), button(344, 16), button(288, 88),
                button(344, 88), button(288, 16), button(344, 40)},
    .group17 = {Rect{112, 68, 576, 376}, button(504, 16), button(504, 16), button(448, 64),
                button(504, 64), button(448, 16)},
    .group18 = {Rect{80, 80, 640, 352}, button(568, 16), button(568, 16), button(512, 88),
                button(568, 88), button(512, 16), button(568, 40), button(568, 40)},
    .group19 = {kClientArea, button(728, 16), button(672, 64), button(728, 64)},
    .group20 = {Rect{112, 208, 672, 289}, Rect{649, 0, 24, 288}, Rect{0, 24, 648, 264},
                Rect{0, 24, 648, 24}, Rect{0, 264, 648, 24}, Rect{0, 48, 648, 264},
                Rect{0, 24, 648, 264}},
    .group21 = {Point{0, 24}, Point{0, 48}},
    .group22 = {Rect{176, 152, 448, 208}, button(376, 16), button(376, 16), button(262, 16),
                button(318, 16)},
};

}  // namespace qv
