// Scroll bars: a control that keeps a position inside a range, draws two arrows, a track and
// a thumb into its owner window, runs its own mouse loops while a button is held (auto-repeat
// on the arrows and the track, dragging the thumb) and tells the owner of every step by
// delivering an event with a scroll code to the owner's onEvent. The owner reads the new
// position and scrolls its content; the bar never scrolls anything itself.
//
// The owner's calling order: construct, addChild, placeScrollBar, set minimum, maximum, page
// and position, set the arrow pictures, show the window. After changing the values the owner
// calls redraw. Owners whose content fits hide the bar instead of using it.
#pragma once

#include <cstdint>

#include "engine/EventRecord.h"
#include "engine/Geometry.h"
#include "engine/Palette.h"
#include "engine/Surface.h"
#include "engine/TextCanvas.h"
#include "ui/Window.h"

namespace qv {

// The codes the bar's parts carry as ids and the codes the owner receives.
enum ScrollCode : std::uint16_t {
    kScrollLineUp = 0xE001,
    kScrollLineDown = 0xE002,
    kScrollColumnLeft = 0xE003,
    kScrollColumnRight = 0xE004,
    kScrollThumbPart = 0xE005,  // id of the thumb; never reaches the owner
    kScrollThumbVertical = 0xE006,
    kScrollThumbHorizontal = 0xE007,
    kScrollTrackPart = 0xE008,   // id of the track; never reaches the owner
    kScrollThumbSpare = 0xE009,  // never sent; the screens' lists take it as a thumb move as well
    kScrollPageUp = 0xE00B,
    kScrollPageDown = 0xE00C,
    kScrollPageLeft = 0xE00D,
    kScrollPageRight = 0xE00E,
    kScrollPressEnded = 0xE00F,  // the press on an arrow or the track is over
};

// The code of an event that has been dealt with: an owner that sets it has drawn for itself.
constexpr std::int32_t kEventHandled = 0xFFFF;

// The bars are 16 pixels across; so are their arrows and the smallest thumb.
constexpr int kScrollBarBreadth = 16;

// Auto-repeat of the arrows and the track: the second step after 500 ms, then every 50 ms.
constexpr std::uint32_t kScrollFirstRepeatMs = 500;
constexpr std::uint32_t kScrollRepeatMs = 50;

class ScrollBarBase;

// One arrow of a bar: the bar's first (up or left) or second (down or right) part.
class ScrollArrowButton : public TextCanvas, public Control {
public:
    ScrollArrowButton() = default;

    int onLeftButton(EventRecord& event) override { return repeatArrowPress(event); }
    void redraw() override { paintScrollArrow(); }

    // Steps the bar while the left button is held over the arrow: at the press, after 500 ms,
    // then every 50 ms; ends with code 0xE00F when the button is let go.
    int repeatArrowPress(EventRecord& event);
    // The pressed or the normal picture; a plain bevelled square while either is missing.
    void paintScrollArrow();

    ScrollBarBase* bar = nullptr;
    const Colour* normalPicture = nullptr;   // 16 x 16
    const Colour* pressedPicture = nullptr;  // 16 x 16
    std::uint32_t pressed = 0;
    std::uint16_t repeatCount = 0;
    std::uint8_t plainColour = 11;
};

class ScrollThumb : public TextCanvas, public Control {
public:
    ScrollThumb() = default;

    int onLeftButton(EventRecord& event) override { return dragScrollThumb(event); }
    void redraw() override { paintScrollThumb(); }

    // Follows the pointer along the track while the left button is held, telling the owner
    // of every move through the bar's onThumb.
    int dragScrollThumb(EventRecord& event);
    void paintScrollThumb();

    ScrollBarBase* bar = nullptr;
};

class ScrollTrack : public TextCanvas, public Control {
public:
    ScrollTrack() = default;

    int onLeftButton(EventRecord& event) override { return repeatTrackPress(event); }
    void redraw() override { paintScrollTrack(); }

    // Pages towards the pointer while the left button is held on the track, until the thumb
    // reaches the pointer; ends with code 0xE00F.
    int repeatTrackPress(EventRecord& event);
    void paintScrollTrack();

    ScrollBarBase* bar = nullptr;
    ScrollThumb* thumb = nullptr;
};

class ScrollBarBase : public TextCanvas, public Control {
public:
    explicit ScrollBarBase(bool vertical);

    // Lays out the bar and its parts: (x, y) and the length along the bar, 16 across.
    // Nothing happens while either arrow is unbound.
    virtual void layout(int x, int y, int length);
    // The steps: each moves the position, tells the owner and redraws; the event's code is
    // the scroll code and becomes 0xFFFF.
    virtual int onArrow(EventRecord& event) { return scrollStep(event); }
    virtual int onTrack(EventRecord& event) { return scrollStep(event); }
    virtual int onThumb(EventRecord& event) { return scrollStep(event); }

    // Hands left clicks to its parts; a hidden bar or a point outside takes nothing.
    int onLeftButton(EventRecord& event) override { return scrollBarLeftButton(event); }
    int onRightButton(EventRecord& event) override { return visibleHitTest(event); }
    int onWheel(EventRecord& event) override { return visibleHitTest(event); }
    void redraw() override { redrawScrollBar(); }

    int scrollBarLeftButton(EventRecord& event);
    // Nothing while hidden; else lays out again and draws the arrows, the track and the thumb.
    void redrawScrollBar();

    // Binds a part with its id.
    void setFirstArrow(Control* part, std::uint16_t partId);
    void setSecondArrow(Control* part, std::uint16_t partId);
    void setThumbPart(Control* part, std::uint16_t partId);
    void setTrackPart(Control* part, std::uint16_t partId);

    // Plain stores: nothing is clamped or redrawn.
    void setScrollMinimum(std::uint32_t n) { minimum = n; }
    void setScrollMaximum(std::uint32_t n) { maximum = n; }
    void setScrollPage(std::uint32_t n) { page = n; }
    void setScrollPosition(std::uint32_t n) { position = n; }
    std::uint32_t scrollBarPosition() const { return position; }
    std::uint32_t scrollBarPageSize() const { return page; }
    std::uint32_t scrollBarRange() const { return maximum; }
    std::uint16_t scrollRepeatCount() const { return repeatCount; }

    void setControlVisible(int flag);
    bool isControlVisible() const { return (state & kVisibleBit) != 0; }
    bool isVertical() const { return (state & kVerticalBit) != 0; }

    // The bar's rectangle (in its owner window): laid out along its height when vertical,
    // along its width when horizontal; the other dimension is always 16.
    void placeScrollBar(const Rect& rect);

    // Value and pixel offset along a track of the given length.
    std::uint32_t valueToPixels(std::uint32_t value, std::int32_t length) const;
    std::uint32_t pixelsToValue(std::int32_t offset, std::int32_t length) const;

    // The owner window (the bar's parent).
    Window* ownerWindow() const { return parent; }

    static constexpr std::uint8_t kVerticalBit = 0x01;
    static constexpr std::uint8_t kVisibleBit = 0x02;

    std::uint8_t state = 0;
    Control* firstArrow = nullptr;
    Control* secondArrow = nullptr;
    Control* thumb = nullptr;
    Control* track = nullptr;
    std::uint32_t position = 0;
    std::uint32_t page = 0;
    std::uint32_t minimum = 0;
    std::uint32_t maximum = 0;
    // The repeat count of the arrow press being reported, 0 otherwise.
    std::uint16_t repeatCount = 0;

protected:
    // The bar's own step, after a subclass has set the code.
    int scrollStep(EventRecord& event);
    int visibleHitTest(EventRecord& event);
};

// The four parts every concrete bar owns, destroyed track first.
struct ScrollBarParts {
    ScrollArrowButton firstArrow;
    ScrollArrowButton secondArrow;
    ScrollThumb thumb;
    ScrollTrack track;
};

// The vertical bar used everywhere.
class ScrollBar : public ScrollBarBase {
public:
    // Vertical, visible, all values 0, the parts bound.
    ScrollBar();
    ~ScrollBar() override = default;

    void setParent(Window* window) override;  // setScrollBarParent
    int onArrow(EventRecord& event) override;
    int onTrack(EventRecord& event) override;
    int onThumb(EventRecord& event) override;
    // Both arrows' pictures: up normal and pressed, down normal and pressed.
    void setScrollArrowImages(const Colour* firstNormal, const Colour* firstPressed,
                              const Colour* secondNormal, const Colour* secondPressed);
    // The program's own up and down pictures.
    void useStandardArrowImages();

    ScrollBarParts parts;
};

// The horizontal bar of the list window's columns.
class HorizontalScrollBar : public ScrollBarBase {
public:
    HorizontalScrollBar();
    ~HorizontalScrollBar() override = default;

    void setParent(Window* window) override;  // setScrollBarParent
    int onArrow(EventRecord& event) override;
    int onTrack(EventRecord& event) override;
    int onThumb(EventRecord& event) override;
    // Left normal and pressed, right normal and pressed.
    void setHorizontalArrowImages(const Colour* firstNormal, const Colour* firstPressed,
                                  const Colour* secondNormal, const Colour* secondPressed);
    void useStandardArrowImages();

    ScrollBarParts parts;
};

// The eight 16 x 16 arrow pictures that every bar uses, part of the program itself.
enum class ScrollArrowPicture {
    upNormal, upPressed, downNormal, downPressed,
    leftNormal, leftPressed, rightNormal, rightPressed,
};
const Colour* scrollArrowPicture(ScrollArrowPicture which);

// Colours of the arrows, the thumb and the track.
constexpr Colour kScrollFrame = 0x0020;
constexpr Colour kScrollHighlight = kWhite;
constexpr Colour kScrollFace = 0x2E8B;
constexpr Colour kScrollDark = 0x0947;
constexpr Colour kScrollLight = 0x5B52;
constexpr Colour kScrollTrackDark = 0x1A26;

}  // namespace qv
