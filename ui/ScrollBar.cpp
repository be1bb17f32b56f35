/*
 * Turns mouse presses on a bar's parts into position changes and reports them to the owner window.
 * scrollBarLeftButton lays the parts out and offers the press to the arrows, the thumb and the
 * track in turn; the part that takes it polls the mouse in its own loop and calls back through
 * onArrow, onThumb or onTrack. Those set the final scroll code and end in scrollStep, which
 * updates the position, delivers the event and redraws. The parts' rectangles are shared state:
 * layout derives them from the position, while a thumb drag goes the other way, from the rectangle
 * to the position.
 */
#include "ui/ScrollBar.h"

#include <algorithm>
#include <array>

#include "engine/Application.h"
#include "engine/Screen.h"
#include "engine/SurfacePrimitives.h"
#include "ui/DrawingFunctions.h"

namespace qv {
namespace {

// Null when the bar is missing or has no owner yet; the polling helpers then report the button as
// released, so a press loop ends instead of hanging.
Screen* screenOfOwner(const ScrollBarBase* bar) {
    if (bar == nullptr || bar->ownerWindow() == nullptr) return nullptr;
    return screenOfWindow(bar->ownerWindow()->screenHandleOf());
}

// One poll of the owner's Screen: the time first, then the pointer (window-local: the mouse
// origin is the owner's corner while it handles input) and the left button in one query.
struct PressPoll {
    // The defaults describe a released button, which is what a poll returns when no Screen is
    // found.
    std::uint32_t tick = 0;
    Point pointer{-1, -1};
    bool held = false;
};

PressPoll pollPress(const ScrollBarBase* bar) {
    PressPoll poll;
    // Taken before the mouse query so that time spent pumping or in the owner's handler counts
    // towards the repeat interval.
    poll.tick = currentTickCount();
    // Looked up each time: the pump inside may close the Screen.
    if (Screen* screen = screenOfOwner(bar)) {
        const MouseReading m = screen->localMouseState();
        poll.pointer = m.position;
        poll.held = m.left != 0;
    }
    return poll;
}

bool leftHeld(const ScrollBarBase* bar) {
    Screen* screen = screenOfOwner(bar);
    return screen != nullptr && screen->isLeftButtonDown() != 0;
}

// Pumps until ms have passed since start or the left button is let go.
void waitRepeat(const ScrollBarBase* bar, std::uint32_t start, std::uint32_t ms) {
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms. The empty body is intended, since leftHeld does the pumping.
    while (currentTickCount() - start < ms && leftHeld(bar)) {
    }
}

// A bevelled square: light left and top, dark right and bottom, one pixel inside the edge.
void drawBevel(TextCanvas& canvas, int w, int h, Colour topLeft, Colour bottomRight, bool withBottomRight) {
    const int r = w - 2;
    const int b = h - 2;
    canvas.drawLine(1, 1, r, 1, 0xFFFF, kRasterCopy, topLeft);
    canvas.drawLine(1, 1, 1, b, 0xFFFF, kRasterCopy, topLeft);
    if (withBottomRight) {
        canvas.drawLine(r, b, 1, b, 0xFFFF, kRasterCopy, bottomRight);
        canvas.drawLine(r, b, r, 1, 0xFFFF, kRasterCopy, bottomRight);
    }
}

}  // namespace

// ---- Arrow pictures ----

namespace {

constexpr int kArrowSize = 16;
using ArrowPixels = std::array<Colour, kArrowSize * kArrowSize>;

// The arrow's triangle pointing up, in the square's own coordinates: apex row 6, four rows
// widening by one pixel each side.
bool inUpTriangle(int x, int y) {
    // Row 6 covers x 7 to 8 and row 9 covers x 4 to 11; the two-pixel apex centres the shape in an
    // even width of 16.
    const int r = y - 6;
    return r >= 0 && r <= 3 && x >= 7 - r && x <= 8 + r;
}

// Whether (x, y) lies in the triangle pointing the given way (0 up, 1 down, 2 left, 3 right).
bool inTriangle(int direction, int x, int y) {
    // One shape serves four directions: mirroring y turns it down, swapping x and y turns it left,
    // and doing both turns it right. The down arrow thus has its apex in row 9.
    switch (direction) {
        case 0: return inUpTriangle(x, y);
        case 1: return inUpTriangle(x, kArrowSize - 1 - y);
        case 2: return inUpTriangle(y, x);
        default: return inUpTriangle(y, kArrowSize - 1 - x);
    }
}

// Paints in layers: frame and bevel first, then the shadow, then the light triangle. The triangle
// must come last, since it overlaps most of its shadow and leaves just the offset edge showing.
ArrowPixels makeArrow(int direction, bool pressed) {
    ArrowPixels p{};
    auto at = [&](int x, int y) -> Colour& { return p[static_cast<std::size_t>(y * kArrowSize + x)]; };
    const int last = kArrowSize - 1;
    for (int y = 0; y < kArrowSize; ++y) {
        for (int x = 0; x < kArrowSize; ++x) {
            Colour c = kScrollFace;
            if (x == 0 || y == 0 || x == last || y == last) {
                c = kScrollFrame;
            } else if (pressed) {
                // A pressed square gets dark top and left edges and no highlight, so it looks
                // sunken.
                if (x == 1 || y == 1) c = kScrollDark;
            } else if (x == last - 1 || y == last - 1) {
                // Tested before the highlight, so the corners (1, 14) and (14, 1) come out dark.
                c = kScrollDark;
            } else if (x == 1 || y == 1) {
                c = kScrollHighlight;
            }
            at(x, y) = c;
        }
    }
    // The pressed arrow sits one pixel right and down; its shadow falls one more pixel so.
    const int shift = pressed ? 1 : 0;
    // Rows and columns 2 to 13 keep the drawing inside the frame and bevel.
    for (int y = 2; y < last - 1; ++y) {
        for (int x = 2; x < last - 1; ++x) {
            // Subtracting from the coordinates moves the shape right and down: an up arrow's
            // shadow has its apex in row 7, or row 8 when pressed.
            if (inTriangle(direction, x - shift - 1, y - shift - 1)) at(x, y) = kScrollDark;
        }
    }
    for (int y = 2; y < last - 1; ++y) {
        for (int x = 2; x < last - 1; ++x) {
            if (inTriangle(direction, x - shift, y - shift)) at(x, y) = kScrollLight;
        }
    }
    return p;
}

// Built once, on first use, and kept for the life of the program, so pointers handed out by
// scrollArrowPicture stay valid.
const std::array<ArrowPixels, 8>& arrowPictures() {
    static const std::array<ArrowPixels, 8> pictures = [] {
        std::array<ArrowPixels, 8> made{};
        for (int d = 0; d < 4; ++d) {
            // Normal pictures take the even slots and pressed ones the odd slots, in the order of
            // ScrollArrowPicture, whose values are used directly as indexes. Reordering either
            // side alone would mix up the pictures.
            made[static_cast<std::size_t>(2 * d)] = makeArrow(d, false);
            made[static_cast<std::size_t>(2 * d + 1)] = makeArrow(d, true);
        }
        return made;
    }();
    return pictures;
}

}  // namespace

const Colour* scrollArrowPicture(ScrollArrowPicture which) {
    return arrowPictures()[static_cast<std::size_t>(which)].data();
}

// ---- The bar ----

ScrollBarBase::ScrollBarBase(bool vertical)
    : state(static_cast<std::uint8_t>((vertical ? kVerticalBit : 0) | kVisibleBit)) {}

// The id matters beyond lookup: repeatArrowPress sends it as the event's code, so for an arrow it
// must be the scroll code of its direction. Null unbinds the part, and layout then does nothing.
void ScrollBarBase::setFirstArrow(Control* part, std::uint16_t partId) {
    firstArrow = part;
    if (part != nullptr) part->id = partId;
}

void ScrollBarBase::setSecondArrow(Control* part, std::uint16_t partId) {
    secondArrow = part;
    if (part != nullptr) part->id = partId;
}

void ScrollBarBase::setThumbPart(Control* part, std::uint16_t partId) {
    thumb = part;
    if (part != nullptr) part->id = partId;
}

void ScrollBarBase::setTrackPart(Control* part, std::uint16_t partId) {
    track = part;
    if (part != nullptr) part->id = partId;
}

// Changes the bit alone; the owner has to repaint the place where the bar was or will be.
void ScrollBarBase::setControlVisible(int flag) {
    state = static_cast<std::uint8_t>(flag != 0 ? (state | kVisibleBit) : (state & ~kVisibleBit));
}

void ScrollBarBase::placeScrollBar(const Rect& rect) {
    layout(rect.x, rect.y, isVertical() ? rect.h : rect.w);
}

// Scales with rounding to the nearest pixel by adding half the range: with a range of 0 to 30 and
// a length of 100, value 10 gives 1015 / 30 = 33 and value 20 gives 2015 / 30 = 67. The early
// return for values at or below the minimum also keeps the unsigned subtraction from wrapping and
// the division from meeting a zero range.
std::uint32_t ScrollBarBase::valueToPixels(std::uint32_t value, std::int32_t length) const {
    const std::uint32_t range = maximum - minimum;
    if (value <= minimum || range == 0 || length == 0) return 0;
    const auto len = static_cast<std::uint32_t>(length);
    if (value >= maximum) return len;
    // Wide enough that no length and range of the game can overflow.
    const std::uint64_t scaled = static_cast<std::uint64_t>(len) * (value - minimum) + range / 2;
    return static_cast<std::uint32_t>(scaled / range);
}

// Reverses the placement made by layout, including its widened thumb. With a range of 0 to 1000,
// page 20 and a track of 200, the proportional thumb is 4 pixels, so the length shrinks by 12 to
// 188. Offset 94 then gives 94094 / 188 = 500, and layout puts position 500 back at offset 94.
std::uint32_t ScrollBarBase::pixelsToValue(std::int32_t offset, std::int32_t length) const {
    if (thumb != nullptr) {
        // The thumb was widened to 16 pixels; the track it can travel is that much shorter.
        const auto proportional = static_cast<std::int32_t>(valueToPixels(page, length));
        length -= std::max(0, kScrollBarBreadth - proportional);
    }
    std::uint32_t value;
    if (offset <= 0 || length <= 0) {
        value = minimum;
    } else if (offset >= length) {
        value = maximum;
    } else {
        const std::uint64_t scaled = static_cast<std::uint64_t>(maximum - minimum) *
                                         static_cast<std::uint32_t>(offset) +
                                     static_cast<std::uint32_t>(length) / 2;
        value = minimum + static_cast<std::uint32_t>(scaled / static_cast<std::uint32_t>(length));
    }
    // The highest position is the one that still shows a full page: 980 for a maximum of 1000 and
    // a page of 20.
    const std::uint32_t last = maximum - page;
    if (static_cast<std::int32_t>(value) > static_cast<std::int32_t>(last)) value = last;
    return value;
}

// Recomputes the part rectangles from the current values, in owner window coordinates like the
// mouse events. The track is what remains between the two arrows: a vertical bar of length 232 at
// y 0 has its track at y 16 with height 200. Without a track the bar's own area is still set.
void ScrollBarBase::layout(int x, int y, int length) {
    if (firstArrow == nullptr || secondArrow == nullptr) return;
    const int b = kScrollBarBreadth;
    Rect bar;
    Rect t;
    Point start;
    Point end;
    if (isVertical()) {
        bar = Rect{x, y, b, length};
        t = Rect{bar.x, bar.y + b, bar.w, bar.h - 2 * b};
        secondArrow->area = Rect{t.x, t.y + t.h, t.w, b};
        firstArrow->area = Rect{t.x, bar.y, t.w, b};
        start = Point{0, static_cast<std::int32_t>(valueToPixels(position, t.h))};
        // The end is converted separately and the size taken as the difference, so the thumb's far
        // edge falls where position + page lies on the track.
        end = Point{b, static_cast<std::int32_t>(valueToPixels(position + page, t.h))};
    } else {
        bar = Rect{x, y, length, b};
        t = Rect{bar.x + b, bar.y, bar.w - 2 * b, bar.h};
        secondArrow->area = Rect{t.x + t.w, t.y, b, t.h};
        firstArrow->area = Rect{bar.x, t.y, b, t.h};
        start = Point{static_cast<std::int32_t>(valueToPixels(position, t.w)), 0};
        end = Point{static_cast<std::int32_t>(valueToPixels(position + page, t.w)), b};
    }
    setCanvasArea(bar);
    if (track == nullptr) return;
    track->area = t;
    if (thumb == nullptr) return;
    Rect r{t.x + start.x, t.y + start.y, end.x - start.x, end.y - start.y};
    // Never smaller than 16 by 16, centred on its proportional place, never off the track.
    if (r.w < b) {
        r.x -= (b - r.w) / 2;
        r.w = b;
        r.x = std::max(t.x, std::min(r.x, t.x + t.w - b));
    }
    // At position 980 of 1000 with page 20 on a 200 pixel track, the thumb starts at 196 and is 4
    // high; centring moves it to 190 and the clamp to 184, flush with the track's end. On a track
    // shorter than 16 the outer max pins it to the start.
    if (r.h < b) {
        r.y -= (b - r.h) / 2;
        r.h = b;
        r.y = std::max(t.y, std::min(r.y, t.y + t.h - b));
    }
    thumb->area = r;
}

// The common end of the three callbacks. The position changes before the owner is told, because
// the owner reads it while handling the event. An unknown code moves nothing but is still
// delivered and redrawn.
int ScrollBarBase::scrollStep(EventRecord& event) {
    // An event marked as handled is swallowed, so callers that loop must set the code again before
    // each step.
    if (event.code == kEventHandled) return 1;
    // On the code itself: GCC 12 at -O2 drops the thumb case of a switch on a narrowed copy
    // once this step is inlined into a subclass that has just stored the code.
    switch (event.code) {
        case kScrollLineUp:
        case kScrollColumnLeft:
            if (position > minimum) --position;
            break;
        case kScrollLineDown:
        case kScrollColumnRight:
            if (position < maximum - page) ++position;
            break;
        case kScrollPageUp:
        case kScrollPageLeft:
            // Without wrapping below zero.
            position = position > page ? std::max(position - page, minimum) : minimum;
            break;
        case kScrollPageDown:
        case kScrollPageRight: {
            const std::uint32_t last = maximum - page;
            // The sum is made in 64 bits so that it can't wrap. From position 970 with page 20 and
            // maximum 1000, 990 passes the last position and 980 is used.
            const std::uint64_t ahead = static_cast<std::uint64_t>(position) + page;
            position = ahead < last ? static_cast<std::uint32_t>(ahead) : last;
            break;
        }
        case kScrollThumbPart:
        case kScrollThumbVertical:
        case kScrollThumbHorizontal:
            // Reads the position off the thumb's rectangle, so dragScrollThumb has to move the
            // thumb before it reports.
            if (track != nullptr && thumb != nullptr) {
                const bool vertical = isVertical();
                const int offset = vertical ? thumb->area.y - track->area.y : thumb->area.x - track->area.x;
                position = pixelsToValue(offset, vertical ? track->area.h : track->area.w);
            }
            break;
        default: break;
    }
    if (Window* owner = ownerWindow()) owner->deliverEvent(event);
    // An owner that set 0xFFFF has drawn for itself.
    if (event.code != kEventHandled) redrawScrollBar();
    event.code = kEventHandled;
    return 1;
}

int ScrollBarBase::visibleHitTest(EventRecord& event) {
    if (!isControlVisible()) return 0;
    return hitTest(event);
}

// Takes event coordinates in the owner's window. A return of 1 means that a part ran its whole
// press, so control comes back after the button is released.
int ScrollBarBase::scrollBarLeftButton(EventRecord& event) {
    if (!isControlVisible() || !isPointInRect(Point{event.x, event.y}, area)) return 0;
    // The value setters don't lay out, so the parts may be out of date until this is done.
    placeScrollBar(area);
    if (firstArrow != nullptr && firstArrow->onLeftButton(event) != 0) return 1;
    if (secondArrow != nullptr && secondArrow->onLeftButton(event) != 0) return 1;
    if (track != nullptr) {
        // The thumb lies on top of the track and must be asked first, or the track would take the
        // press and page instead.
        if (thumb != nullptr && thumb->onLeftButton(event) != 0) {
            if (onThumb(event) != 0) return 1;
        }
        if (track->onLeftButton(event) != 0) return 1;
    }
    return 0;
}

// Lays out first so that changed values show, then paints the thumb after the track, which fills
// its whole area.
void ScrollBarBase::redrawScrollBar() {
    if (!isControlVisible()) return;
    placeScrollBar(area);
    beginDraw(*this);
    if (firstArrow != nullptr) firstArrow->redraw();
    if (secondArrow != nullptr) secondArrow->redraw();
    if (track != nullptr) {
        track->redraw();
        if (thumb != nullptr) thumb->redraw();
    }
    endDraw(*this);
}

// ---- The parts ----

int ScrollArrowButton::repeatArrowPress(EventRecord& event) {
    // The loop paints the arrow pressed, steps the bar and waits. If the button is already up at
    // the first poll, no step is made, but the code still becomes kScrollPressEnded.
    if (!isPointInRect(Point{event.x, event.y}, area)) return 0;
    std::uint32_t wait = kScrollFirstRepeatMs;
    repeatCount = 0;
    for (PressPoll poll = pollPress(bar); poll.held; poll = pollPress(bar)) {
        // Sliding off the arrow releases it visually and pauses the steps without ending the
        // press; coming back resumes with the repeat count at 0 but keeps the shorter wait if a
        // step was already made.
        if (!isPointInRect(poll.pointer, area)) {
            if (pressed != 0) {
                pressed = 0;
                paintScrollArrow();
                event.code = kEventHandled;
            }
            repeatCount = 0;
            continue;
        }
        if (pressed == 0) {
            pressed = 1;
            paintScrollArrow();
        }
        // Set in every round because scrollStep leaves the code at kEventHandled and would ignore
        // the next step.
        event.type = kEventLeftButton;
        event.code = id;
        if (bar != nullptr) bar->onArrow(event);
        waitRepeat(bar, poll.tick, wait);
        wait = kScrollRepeatMs;
        // Raised after the step, so the first reports 0 and the next 1. It stops at 65535 rather
        // than wrapping to 0, which would look like a new press.
        if (repeatCount < 0xFFFF) ++repeatCount;
    }
    pressed = 0;
    paintScrollArrow();
    repeatCount = 0;
    event.code = kScrollPressEnded;
    return 1;
}

void ScrollArrowButton::paintScrollArrow() {
    if (area.w <= 0 || area.h <= 0) return;
    setCanvasClip(Rect{0, 0, area.w, area.h});
    beginDraw(*this);
    // Both pictures are needed, so that the look doesn't change style halfway through a press.
    if (normalPicture != nullptr && pressedPicture != nullptr) {
        drawPixels(0, 0, area.w, area.h, kRasterCopy, pressed != 0 ? pressedPicture : normalPicture);
    } else {
        fillRect(0, 0, area.w, area.h, kFillSolid, kRasterCopy, plainColour);
        fillRect(0, 0, area.w, area.h, kFillOutline, kRasterCopy, kBlack);
        if (pressed != 0) {
            drawBevel(*this, area.w, area.h, kBlack, kBlack, false);
        } else {
            drawBevel(*this, area.w, area.h, kWhite, kBlack, true);
        }
    }
    endDraw(*this);
}

int ScrollThumb::dragScrollThumb(EventRecord& event) {
    if (!isPointInRect(Point{event.x, event.y}, area)) return 0;
    if (bar == nullptr || bar->track == nullptr) return 0;
    const Rect t = bar->track->area;
    // An empty rectangle means the track has not been laid out, so there is nothing to drag along.
    if (t == Rect{}) return 0;
    // The travel left to the thumb. Across the bar it is 0, which pins the thumb there however far
    // the pointer strays; along a track at y 16 with height 200, a thumb of 16 can start from 16
    // to 200.
    const Point limit{t.w - area.w, t.h - area.h};
    // Where the thumb was seized, kept so that it doesn't jump: pressed at y 115 on a thumb at 110
    // gives 5, and a pointer at 140 puts the thumb at 135.
    const Point grab{event.x - area.x, event.y - area.y};
    Point last{area.x, area.y};
    for (PressPoll poll = pollPress(bar); poll.held; poll = pollPress(bar)) {
        Point now{poll.pointer.x - grab.x, poll.pointer.y - grab.y};
        now.x = std::min(std::max(now.x, t.x), t.x + limit.x);
        now.y = std::min(std::max(now.y, t.y), t.y + limit.y);
        // Compared with the last place asked for, not with area, because the redraw inside onThumb
        // moves area to the position's exact place. Comparing with area could report a still
        // pointer again and again.
        if (now == last) continue;
        last = now;
        area = Rect{now.x, now.y, area.w, area.h};
        event.type = kEventLeftButton;
        event.code = kScrollThumbPart;
        bar->onThumb(event);
    }
    // The bar's click handler reports the last place once more.
    area = Rect{last.x, last.y, area.w, area.h};
    // The last report left the code at kEventHandled; without a fresh one the base class's onThumb
    // would drop the final report.
    event.type = kEventLeftButton;
    event.code = kScrollThumbPart;
    return 1;
}

void ScrollThumb::paintScrollThumb() {
    if (area.w <= 0 || area.h <= 0) return;
    setCanvasClip(Rect{0, 0, area.w, area.h});
    beginDraw(*this);
    // The tile must be set before the kFillTile fill that uses it; the outline and bevel then go
    // over the pattern.
    setCheckerboardTile(*this, kScrollDark, kScrollFace);
    fillRect(0, 0, area.w, area.h, kFillTile, kRasterCopy, 0);
    fillRect(0, 0, area.w, area.h, kFillOutline, kRasterCopy, kBlack);
    drawBevel(*this, area.w, area.h, kWhite, kBlack, true);
    endDraw(*this);
}

// Pages until the thumb meets the pointer. The thumb's place is read anew after each step, since
// the redraw in scrollStep lays it out again.
int ScrollTrack::repeatTrackPress(EventRecord& event) {
    if (!isPointInRect(Point{event.x, event.y}, area)) return 0;
    const bool vertical = bar == nullptr || bar->isVertical();
    auto along = [vertical](Point p) { return vertical ? p.y : p.x; };
    auto thumbStart = [&]() { return thumb != nullptr ? (vertical ? thumb->area.y : thumb->area.x) : 0; };
    auto thumbSize = [&]() { return thumb != nullptr ? (vertical ? thumb->area.h : thumb->area.w) : 0; };
    std::uint32_t wait = kScrollFirstRepeatMs;
    // The side of the thumb on which the press began, fixed for the whole press; it decides which
    // edge of the thumb is compared with the pointer.
    const bool before = thumbStart() > along(Point{event.x, event.y});
    for (PressPoll poll = pollPress(bar); poll.held; poll = pollPress(bar)) {
        if (!isPointInRect(poll.pointer, area)) {
            event.code = kEventHandled;
            continue;
        }
        const int pointer = along(poll.pointer);
        event.type = kEventLeftButton;
        event.code = id;
        // onTrack chooses the direction by comparing these coordinates with the thumb, so they
        // must follow the pointer and not stay at the first click.
        event.x = poll.pointer.x;
        event.y = poll.pointer.y;
        if (bar != nullptr) bar->onTrack(event);
        waitRepeat(bar, poll.tick, wait);
        wait = kScrollRepeatMs;
        const int t = thumbStart();
        const int s = thumbSize();
        // Paging back ends when the thumb's start is at or before the pointer, paging forward when
        // its end is at or past it. With the pointer at 150, a thumb at 120 to 136 pages on and
        // one at 140 to 156 stops.
        if ((before && t <= pointer) || (!before && t + s >= pointer)) {
            // The thumb has reached the pointer: nothing more until the button is let go.
            while (leftHeld(bar)) {
            }
            break;
        }
    }
    event.code = kScrollPressEnded;
    return 1;
}

void ScrollTrack::paintScrollTrack() {
    if (area.w <= 0 || area.h <= 0) return;
    setCanvasClip(Rect{0, 0, area.w, area.h});
    beginDraw(*this);
    setCheckerboardTile(*this, kScrollTrackDark, kScrollLight);
    fillRect(0, 0, area.w, area.h, kFillTile, kRasterCopy, 0);
    endDraw(*this);
}

// ---- The two concrete bars ----

namespace {

// Called from the concrete constructors, when the parts exist. It stores raw pointers into the bar
// itself, so a bar has to stay at its address once constructed.
void initParts(ScrollBarBase& bar, ScrollBarParts& parts, bool vertical) {
    bar.state = static_cast<std::uint8_t>(vertical ? (bar.state | ScrollBarBase::kVerticalBit)
                                                   : (bar.state & ~ScrollBarBase::kVerticalBit));
    parts.firstArrow.bar = &bar;
    parts.secondArrow.bar = &bar;
    parts.thumb.bar = &bar;
    parts.track.bar = &bar;
    parts.track.thumb = &parts.thumb;
    bar.setFirstArrow(&parts.firstArrow, vertical ? kScrollLineUp : kScrollColumnLeft);
    bar.setSecondArrow(&parts.secondArrow, vertical ? kScrollLineDown : kScrollColumnRight);
    bar.setThumbPart(&parts.thumb, kScrollThumbPart);
    bar.setTrackPart(&parts.track, kScrollTrackPart);
    bar.repeatCount = 0;
}

// The bar and its parts draw into the owner window's canvas.
void setScrollBarParent(ScrollBarBase& bar, ScrollBarParts& parts, Window* window) {
    // The parts find their Screen through this pointer. Each part is a canvas of its own, so the
    // owner has to be set on the four of them as well as on the bar.
    bar.parent = window;
    bar.setCanvasOwner(window);
    parts.firstArrow.setCanvasOwner(window);
    parts.secondArrow.setCanvasOwner(window);
    parts.thumb.setCanvasOwner(window);
    parts.track.setCanvasOwner(window);
}

void setArrowImages(ScrollBarParts& parts, const Colour* firstNormal, const Colour* firstPressed,
                    const Colour* secondNormal, const Colour* secondPressed) {
    // Only the pointers are kept, so the pixels must outlive their use by the bar. Null for either
    // picture of an arrow brings back its plain drawing.
    parts.firstArrow.normalPicture = firstNormal;
    parts.firstArrow.pressedPicture = firstPressed;
    parts.secondArrow.normalPicture = secondNormal;
    parts.secondArrow.pressedPicture = secondPressed;
}

}  // namespace

ScrollBar::ScrollBar() : ScrollBarBase(true) { initParts(*this, parts, true); }

void ScrollBar::setParent(Window* window) { setScrollBarParent(*this, parts, window); }

// Uses the code to tell which arrow is pressed and copies its count to the bar before the step, so
// the owner can read it while handling the event.
int ScrollBar::onArrow(EventRecord& event) {
    repeatCount = event.code == kScrollLineUp     ? parts.firstArrow.repeatCount
                  : event.code == kScrollLineDown ? parts.secondArrow.repeatCount
                                                  : 0;
    return scrollStep(event);
}

int ScrollBar::onTrack(EventRecord& event) {
    // Replaces the track's id with a page code. With the thumb at 100, a press at 60 pages up and
    // one at 150 pages down.
    event.code = event.y >= parts.thumb.area.y ? kScrollPageDown : kScrollPageUp;
    return scrollStep(event);
}

int ScrollBar::onThumb(EventRecord& event) {
    // Swaps the thumb's internal id for the code the owner knows; scrollStep treats both alike.
    event.code = kScrollThumbVertical;
    return scrollStep(event);
}

void ScrollBar::setScrollArrowImages(const Colour* firstNormal, const Colour* firstPressed,
                                     const Colour* secondNormal, const Colour* secondPressed) {
    setArrowImages(parts, firstNormal, firstPressed, secondNormal, secondPressed);
}

void ScrollBar::useStandardArrowImages() {
    setScrollArrowImages(scrollArrowPicture(ScrollArrowPicture::upNormal),
                         scrollArrowPicture(ScrollArrowPicture::upPressed),
                         scrollArrowPicture(ScrollArrowPicture::downNormal),
                         scrollArrowPicture(ScrollArrowPicture::downPressed));
}

HorizontalScrollBar::HorizontalScrollBar() : ScrollBarBase(false) { initParts(*this, parts, false); }

void HorizontalScrollBar::setParent(Window* window) { setScrollBarParent(*this, parts, window); }

// Mirrors the vertical bar's callback with the column codes.
int HorizontalScrollBar::onArrow(EventRecord& event) {
    repeatCount = event.code == kScrollColumnLeft    ? parts.firstArrow.repeatCount
                  : event.code == kScrollColumnRight ? parts.secondArrow.repeatCount
                                                     : 0;
    return scrollStep(event);
}

int HorizontalScrollBar::onTrack(EventRecord& event) {
    // As in the vertical bar, but measured along x: at or right of the thumb's left edge pages
    // right.
    event.code = event.x >= parts.thumb.area.x ? kScrollPageRight : kScrollPageLeft;
    return scrollStep(event);
}

int HorizontalScrollBar::onThumb(EventRecord& event) {
    event.code = kScrollThumbHorizontal;
    return scrollStep(event);
}

void HorizontalScrollBar::setHorizontalArrowImages(const Colour* firstNormal, const Colour* firstPressed,
                                                   const Colour* secondNormal, const Colour* secondPressed) {
    setArrowImages(parts, firstNormal, firstPressed, secondNormal, secondPressed);
}

void HorizontalScrollBar::useStandardArrowImages() {
    setHorizontalArrowImages(scrollArrowPicture(ScrollArrowPicture::leftNormal),
                             scrollArrowPicture(ScrollArrowPicture::leftPressed),
                             scrollArrowPicture(ScrollArrowPicture::rightNormal),
                             scrollArrowPicture(ScrollArrowPicture::rightPressed));
}

}  // namespace qv
