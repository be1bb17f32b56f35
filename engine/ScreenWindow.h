// What a Screen asks of the windows on its z-order list. The window toolkit's Window
// (ui/Window.h) is the one implementation; the engine keeps the list, repaints and polls
// through this interface and never sees the toolkit itself.
#pragma once

#include <cstdint>

#include "engine/Geometry.h"

namespace qv {

struct EventRecord;

// Window flag bits the Screen reads and writes.
enum WindowFlagBits : std::uint16_t {
    kWindowActive = 0x0001,          // the top of its Screen, told so with the activate event
    kWindowOpen = 0x0002,            // on its Screen
    kWindowNoRepaintUnder = 0x1000,  // removing it repaints nothing (popups put pixels back)
    kWindowModal = 0x2000,           // the search for a mouse or key taker stops here
    kWindowTopmost = 0x4000,         // kept above every window without it
    kWindowNotRaised = 0x8000,       // not raised when clicked
};

class ScreenWindow {
public:
    // The z-order links: below is the next window down, above the window over it (none
    // for the top).
    virtual ScreenWindow* windowBelow() const = 0;
    virtual ScreenWindow* windowAbove() const = 0;
    virtual void setWindowBelow(ScreenWindow* window) = 0;
    virtual void setWindowAbove(ScreenWindow* window) = 0;

    virtual std::uint16_t windowFlags() const = 0;
    virtual void setWindowFlags(std::uint16_t flags) = 0;
    // The window's rectangle in client coordinates.
    virtual Rect windowScreenRect() const = 0;
    // The part (client coordinates) that the next redraw paints.
    virtual void setRedrawClip(const Rect& rect) = 0;
    virtual void redraw() = 0;
    // Closes the window as its owner closes it (takes it off its Screen); the end of the
    // application closes so every window still open.
    virtual void hide() = 0;
    // Clips the Surface to the window and makes its corner the mouse origin.
    virtual void computeWindowClip() = 0;
    // The window's onEvent inside a saved drawing state.
    virtual void deliverEvent(EventRecord& event) = 0;

    // Input offered by the poll; non-zero when the window took it.
    virtual int onLeftButton(EventRecord& event) = 0;
    virtual int onRightButton(EventRecord& event) = 0;
    virtual int onWheel(EventRecord& event) = 0;
    virtual int onKey(EventRecord& event) = 0;
    virtual void onTick(EventRecord& event) = 0;

protected:
    ScreenWindow() = default;
    ~ScreenWindow() = default;
    ScreenWindow(const ScreenWindow&) = default;
    ScreenWindow& operator=(const ScreenWindow&) = default;
};

}  // namespace qv
