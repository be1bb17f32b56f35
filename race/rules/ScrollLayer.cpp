/*
 * Turns race positions into screen offsets and draws what belongs there. A background layer scales
 * the position by its rate, wraps it at its period and blits its picture in two wrapped pieces;
 * after a change of speed, a running phase keeps the scroll steady, which ties the result to the
 * number of calls as well as to the position. The course strip walks a linked scenery list from
 * far to near and keeps its place in the list between draws. The final turn interpolates lane
 * points from a table, and the view's scroll follows from the same interpolation, so runners and
 * background stay aligned.
 */
#include "race/rules/ScrollLayer.h"

#include <algorithm>
#include <cstdlib>

namespace qv {

// Clears the speed-up state too, so offsetAt goes back to plain position * rate. The canvas and
// pixels are kept as bare pointers and must outlive the layer's draws.
void ScrollLayer::init(std::int32_t px, std::int32_t py, std::int32_t pw, std::int32_t ph, std::int32_t p,
                       std::int32_t r, std::int32_t m, SpriteCanvas* c, const std::uint8_t* pix) {
    x = px, y = py, w = pw, h = ph;
    period = p;
    rate = r;
    mirror = m;
    canvas = c;
    pixels = pix;
    speedUp = 0;
    step = 0;
    phase = 0;
}

// Only the whole quotient k = a / b counts; if b is zero or k comes out zero, the layer is left as
// it was. The division applies to the current rate, so a further call divides it again.
void ScrollLayer::setScrollRates(std::int32_t a, std::int32_t b) {
    if (b == 0) return;
    const std::int32_t k = a / b;
    if (k == 0) return;
    // Both products need the old rate, so they come before the division. With a 40, b 20 and rate
    // 4: k is 2, step 80, phase 80 and the new rate 2.
    step = b * rate;
    phase = b * rate * (k - 1);
    rate = rate / k;
    speedUp = k;
}

// Once speedUp is set, every call moves phase on by one frame, so call it once a frame even if the
// position stands still.
std::int32_t ScrollLayer::offsetAt(std::int32_t position) {
    if (period <= 0) return 0;
    std::int32_t s = position * rate;
    if (speedUp != 0) {
        s %= period;
        // Multiplying by speedUp restores the full travel, and the phase takes away the surplus.
        // With rate 2, speedUp 2 and step 80, a position moving 40 a frame gives 160 less 80, the
        // 80 a frame it had at 20 * 4.
        const std::int32_t d = (speedUp * s) % period;
        const std::int32_t old = phase;
        phase = (old + (speedUp - 1) * step) % period;
        s = d - old;
        if (s < 0) s += period;
    }
    return s % period;
}

// Goes through offsetAt, so it also advances the phase. The offset is returned even when there is
// no canvas to draw on.
std::int32_t ScrollLayer::layerOffset(std::int32_t position) {
    std::int32_t o = offsetAt(position);
    // Offset 0 mirrors to the full period, not to 0; the o % w below brings the split back under
    // the picture's width.
    if (mirror != 0) o = period - o;
    if (canvas != nullptr && w > 0) blitWrapped(*canvas, x, y, w, h, o % w, pixels);
    return o;
}

// Works from position and rate alone: it neither reads nor advances the phase, so it can be
// repeated within a frame.
void ScrollLayer::drawTransparent(std::int32_t position) {
    if (period <= 0 || w <= 0 || canvas == nullptr) return;
    std::int32_t o = (position * rate) % period;
    if (mirror != 0) o = period - o;
    blitWrappedTransparent(*canvas, x, y, w, h, o % w, pixels);
}

namespace {

constexpr std::uint8_t kFirstTileVariants[80] = {0, 0, 0, 0, 0, 0, 2, 1, 2, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0,
                                                 2, 0, 1, 0, 0, 0, 2, 0, 0, 1, 0, 0, 1, 2, 0, 0, 2, 0, 0, 2,
                                                 0, 0, 0, 2, 0, 0, 1, 0, 0, 0, 1, 0, 0, 2, 0, 0, 0, 2, 0, 0,
                                                 1, 0, 0, 0, 1, 0, 0, 2, 0, 0, 0, 0, 0, 2, 0, 1, 0, 1, 0, 0};

}  // namespace

// One table entry serves 500 units, the length of a tile: 11000 to 11499 all read entry 22.
// Positions outside the table take its first or last entry.
std::uint8_t firstTileVariant(std::int32_t position) { return kFirstTileVariants[std::clamp(position / 500, 0, 79)]; }

// Rate is fixed at 1, so a strip position is already in pixels, ten to the metre.
void CourseStripLayer::initStrip(std::int32_t px, std::int32_t py, std::int32_t pw, std::int32_t ph, std::int32_t p,
                                 std::int32_t m, SpriteCanvas* c, const std::uint8_t* pix, const CourseLayout* l,
                                 std::uint32_t firstItem, std::int32_t start) {
    init(px, py, pw, ph, p, 1, m, c, pix);
    layout = l;
    standsInView = 0;
    item = kCourseListEnd;
    for (std::uint32_t i = firstItem; validItem(i); i = layout->items[i].next) {
        item = i;
        // Stops at the first item not beyond the window's far edge. With start 12000 and period
        // 800 the edge is 12799, so an item at 1300 m is passed and one at 1200 m is taken. If
        // none qualifies, item stays on the last valid one.
        if (start + period - 1 >= static_cast<std::int32_t>(layout->items[i].metres) * 10) break;
    }
}

// The window covers position to position + period - 1. Since item only moves forward along the
// list, successive calls need positions that do not grow; going back takes a new initStrip.
void CourseStripLayer::drawCourseStrip(std::int32_t position) {
    if (!validItem(item)) return;
    standsInView = 0;
    const std::int32_t window = period;
    const std::int32_t tile = w;
    while (static_cast<std::int32_t>(layout->items[item].metres) * 10 > position + window - 1) {
        const std::uint32_t next = layout->items[item].next;
        if (!validItem(next)) return;
        item = next;
    }
    // Counts the columns, measured from position, that farther items have not yet filled.
    std::int32_t remaining = window;
    std::uint32_t shown = item;
    for (;;) {
        const SceneryItem& it = layout->items[shown];
        const std::int32_t kind = static_cast<std::int32_t>(it.kind);
        std::int32_t v = static_cast<std::int32_t>(it.metres) * 10;
        if (kind >= 3 && kind <= 5) standsInView = 1;
        // Skips whole tiles already behind the position. With v 1000, tile 500 and position 2300,
        // v becomes 2000, and the first tile starts at offset -300 and is clipped.
        if (v + tile - 1 < position) v += tile * ((position - v) / tile);
        // Kinds past the six tiles have no picture: they are drawn as plain course.
        const std::int32_t picture = kind <= 5 ? kind : 0;
        for (std::int32_t o = v - position, e = v; o < remaining; o += tile, e += tile) {
            const std::int32_t t = picture == 0 ? firstTileVariant(e) : picture;
            // Tiles lie kStripTileBytes apart while their rows are read w bytes apart, so w must
            // equal kStripTileWidth.
            const std::uint8_t* source = pixels + static_cast<std::int64_t>(t) * kStripTileBytes;
            if (canvas != nullptr) {
                blitOpaque(*canvas, mirror != 0 ? o : window - tile - o, 0, tile, kStripTileHeight, source, tile);
            }
        }
        if (v <= position) return;
        // The next item fills only up to where this one began. Its last tile may reach past that
        // point and, being drawn later, covers the start of the farther item's tiles.
        remaining = v - position;
        std::uint32_t next = it.next;
        // Items lying farther than v are passed over, so the walk never turns back up the course.
        while (validItem(next) && static_cast<std::int32_t>(layout->items[next].metres) * 10 > v) {
            next = layout->items[next].next;
        }
        if (!validItem(next)) return;
        shown = next;
    }
}

namespace {

// The sprite's top-left corner in each of the 16 lanes at turn position start, for the direction
// flag set. Rows must ascend by start, as the search for a bracketing pair relies on it; scale
// indexes kTurnSizes.
struct TurnRow {
    std::int32_t start;
    std::int32_t scale;
    std::int16_t point[16][2];
};

// clang-format off
constexpr TurnRow kTurnViewTable[kTurnRows] = {
    {0, 0, {{844, -11}, {838, -14}, {832, -17}, {825, -20}, {819, -23}, {812, -26}, {806, -29}, {800, -32}, {793, -36}, {787, -39}, {780, -42}, {774, -45}, {768, -48}, {761, -51}, {755, -54}, {748, -58}}},
    {400, 0, {{556, 35}, {544, 33}, {532, 31}, {520, 28}, {508, 26}, {496, 23}, {484, 21}, {472, 19}, {460, 16}, {448, 14}, {436, 11}, {424, 9}, {412, 7}, {400, 4}, {388, 2}, {375, -1}}},
    {490, 1, {{485, 67}, {471, 65}, {457, 63}, {442, 60}, {428, 58}, {413, 56}, {399, 53}, {385, 51}, {370, 49}, {356, 46}, {341, 44}, {327, 42}, {313, 39}, {298, 37}, {284, 35}, {269, 32}}},
    {560, 1, {{440, 95}, {424, 93}, {408, 91}, {392, 89}, {376, 87}, {359, 85}, {343, 83}, {327, 81}, {311, 78}, {295, 76}, {278, 74}, {262, 72}, {246, 70}, {230, 68}, {214, 66}, {197, 63}}},
    {610, 2, {{419, 122}, {401, 121}, {382, 120}, {363, 118}, {344, 117}, {325, 116}, {306, 114}, {287, 113}, {269, 112}, {250, 110}, {231, 109}, {212, 108}, {193, 106}, {174, 105}, {155, 104}, {136, 102}}},
    {640, 2, {{407, 148}, {388, 148}, {368, 148}, {348, 148}, {328, 148}, {308, 148}, {288, 148}, {268, 148}, {249, 148}, {229, 148}, {209, 148}, {189, 148}, {169, 148}, {149, 148}, {129, 148}, {109, 148}}},
    {670, 3, {{419, 175}, {399, 176}, {378, 177}, {358, 179}, {337, 180}, {316, 182}, {296, 183}, {275, 185}, {255, 186}, {234, 188}, {213, 189}, {193, 191}, {172, 192}, {152, 194}, {131, 195}, {110, 197}}},
    {690, 3, {{437, 192}, {416, 194}, {395, 196}, {374, 199}, {352, 201}, {331, 204}, {310, 206}, {289, 208}, {267, 211}, {246, 213}, {225, 216}, {204, 218}, {182, 220}, {161, 223}, {140, 225}, {118, 228}}},
    {710, 4, {{460, 209}, {440, 215}, {419, 221}, {398, 227}, {377, 233}, {356, 240}, {335, 246}, {314, 252}, {293, 258}, {272, 264}, {251, 271}, {230, 277}, {209, 283}, {188, 289}, {167, 295}, {146, 302}}},
    {735, 4, {{498, 227}, {479, 235}, {459, 244}, {440, 253}, {420, 262}, {401, 271}, {381, 280}, {362, 289}, {342, 298}, {323, 307}, {303, 316}, {284, 325}, {264, 334}, {245, 343}, {225, 352}, {205, 361}}},
    {765, 5, {{554, 248}, {537, 258}, {519, 269}, {501, 280}, {483, 290}, {465, 301}, {447, 312}, {429, 323}, {411, 333}, {393, 344}, {375, 355}, {357, 366}, {339, 376}, {321, 387}, {303, 398}, {285, 409}}},
    {800, 5, {{630, 264}, {615, 276}, {600, 289}, {584, 301}, {569, 314}, {553, 326}, {538, 339}, {523, 351}, {507, 364}, {492, 376}, {476, 389}, {461, 401}, {446, 414}, {430, 426}, {415, 439}, {399, 452}}},
};
// clang-format on

constexpr std::int32_t kTurnSizes[6][2] = {{66, 54}, {60, 58}, {56, 58}, {52, 66}, {64, 64}, {72, 64}};

}  // namespace

std::int32_t turnSpriteWidth(std::int32_t scale) { return kTurnSizes[std::clamp(scale, 0, 5)][0]; }
std::int32_t turnSpriteHeight(std::int32_t scale) { return kTurnSizes[std::clamp(scale, 0, 5)][1]; }
// Frames are stored by scale, five to a scale, so the offset is the total size of the smaller
// ones: scale 2 starts at 5 * 66 * 54 + 5 * 60 * 58 = 35220.
std::int32_t turnBodyFrameOffset(std::int32_t scale) {
    std::int32_t offset = 0;
    for (std::int32_t s = 0; s < std::clamp(scale, 0, 5); ++s) offset += 5 * kTurnSizes[s][0] * kTurnSizes[s][1];
    return offset;
}

// Interpolates along the turn for two neighbouring lanes, then between them. laneValue is in
// tenths of a lane: 37 means seven tenths of the way from lane 3 to lane 4.
bool turnViewPosition(std::int32_t t, std::int32_t laneValue, std::int32_t direction, TurnPoint& out) {
    if (t < 0) return false;
    laneValue = std::clamp(laneValue, 0, 150);
    const std::int32_t lane = laneValue / 10;
    const std::int32_t f = laneValue % 10;
    const std::int32_t lane2 = f != 0 ? std::min(lane + 1, 15) : lane;
    std::int32_t scale = 5;
    std::int32_t xs[2], ys[2];
    const std::int32_t lanes[2] = {lane, lane2};
    if (t < 800) {
        std::int32_t r = 1;
        while (r < kTurnRows - 1 && kTurnViewTable[r].start <= t) ++r;
        // At t 445 the rows are 400 and 490, so u is 45 of a span of 90. Lane 0 then gets x = 556
        // - 35 = 521 and y = 35 + 16 = 51, with the size of the earlier row.
        const TurnRow& q = kTurnViewTable[r - 1];
        const TurnRow& n = kTurnViewTable[r];
        scale = q.scale;
        const std::int32_t u = t - q.start;
        const std::int32_t span = n.start - q.start;
        const std::int32_t width = turnSpriteWidth(scale);
        // Mirroring takes off the sprite's width because x is its left edge. Both rows use the
        // width of the earlier one, the size actually drawn.
        const auto at = [&](const TurnRow& row, std::int32_t k) {
            const std::int32_t x = row.point[k][0];
            return direction != 0 ? x : kTurnPictureWidth - width - x;
        };
        for (int k = 0; k < 2; ++k) {
            const std::int32_t l = lanes[k];
            xs[k] = at(q, l) + (at(n, l) - at(q, l)) * u / span;
            ys[k] = q.point[l][1] + (n.point[l][1] - q.point[l][1]) * u / span;
        }
    } else {
        // Past the last row the runners follow a straight line: at t 1008, u is 208, which adds
        // 440 across and 110 down.
        const std::int32_t u = t - 800;
        const std::int32_t dx = 220 * u / 104;
        const std::int32_t dy = 55 * u / 104;
        const TurnRow& last = kTurnViewTable[kTurnRows - 1];
        for (int k = 0; k < 2; ++k) {
            const std::int32_t x = last.point[lanes[k]][0];
            xs[k] = direction != 0 ? x + dx : kTurnPictureWidth - turnSpriteWidth(5) - x - dx;
            ys[k] = last.point[lanes[k]][1] + dy;
        }
    }
    out.x = xs[0];
    out.y = ys[0];
    if (f != 0) {
        out.x += (xs[1] - out.x) * f / 10;
        out.y += (ys[1] - out.y) * f / 10;
    }
    out.scale = scale;
    out.w = turnSpriteWidth(scale);
    out.h = turnSpriteHeight(scale);
    return true;
}

// Worked out for the direction flag set whatever the race's side; drawTurnBackground does the
// mirroring. Clamping a at 0 ensures that p is filled in.
TurnScroll turnViewScroll(std::int32_t a) {
    // The leader's place in a middle lane, a little left of the view's centre so that the
    // field behind it stays in view.
    TurnPoint p;
    turnViewPosition(std::max(a, 0), 40, 1, p);
    // At a 800 the lane 4 point is (569, 314) and the sprite 72 x 64, giving a scroll of (165,
    // 176). The limits are 529 and 278, both reached from a 993 on.
    return {std::clamp(p.x + p.w / 2 - 440, 0, kTurnPictureWidth - kTurnViewWidth),
            std::clamp(p.y + p.h / 2 - 170, 0, kTurnPictureHeight - kTurnViewHeight)};
}

bool turnScrollAtEnd(const TurnScroll& scroll) {
    return scroll.x >= kTurnPictureWidth - kTurnViewWidth && scroll.y >= kTurnPictureHeight - kTurnViewHeight;
}

// The scroll must lie within turnViewScroll's limits, since the picture is read from that place
// without a check.
bool drawTurnBackground(SpriteCanvas& canvas, const std::uint8_t* picture, const std::uint8_t* endPart,
                        const TurnScroll& scroll, std::int32_t direction) {
    const std::int32_t left = direction != 0 ? scroll.x : kTurnPictureWidth - kTurnViewWidth - scroll.x;
    blitOpaque(canvas, 0, 0, kTurnViewWidth, kTurnViewHeight, picture + scroll.y * kTurnPictureWidth + left,
               kTurnPictureWidth);
    if (endPart == nullptr || !turnScrollAtEnd(scroll)) return false;
    // At the end scroll of 529 this gives 260, the right-hand part of the view, or 0 when
    // mirrored. The end part goes on after the background because it covers it.
    const std::int32_t x =
        direction != 0 ? kTurnEndPartX - scroll.x : kTurnViewWidth - kTurnEndPartW - kTurnEndPartX + scroll.x;
    blitOpaque(canvas, x, kTurnEndPartY - scroll.y, kTurnEndPartW, kTurnEndPartH, endPart, kTurnEndPartW);
    return true;
}

}  // namespace qv
