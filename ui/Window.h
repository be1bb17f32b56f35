// The toolkit's class tree: a Control is a rectangle with a command id that a click, key or
// wheel notch can hit; a Window is a Control and a TextCanvas at once (one shared Area), with
// children, flags, a place on its Screen's z-order list and a paint operation. Windows are
// not system windows: they are painted into the Screen's Surface, which blits to the system
// window when the last drawing lock is released.
//
// Handling an event takes two steps: the control-part operation (onLeftButton and its
// siblings) decides who takes the event and writes the taker's id into it, then the
// window's onEvent acts on that id. Children are drawn first to last and offered input last
// to first. A press or a wheel notch reaches the control part in the parent's coordinates
// (client coordinates for a window on the Screen), and the dispatch makes it the window's own
// for its children and its onEvent; a tick reaches onTick already relative to the window.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/EventRecord.h"
#include "engine/Geometry.h"
#include "engine/ScreenWindow.h"
#include "engine/TextCanvas.h"
#include "platform/Platform.h"

namespace qv {

class Window;

// Placing a window sets the top four bits of its id; plain control ids use 12 bits.
constexpr std::uint16_t kWindowIdBits = 0xF000;
constexpr std::uint16_t kControlIdMask = 0x0FFF;
inline bool isWindowId(std::uint16_t id) { return (id & kWindowIdBits) == kWindowIdBits; }

// Flags of every popup (not raised, modal, no repaint under it) and of child windows.
constexpr std::uint16_t kPopupWindowFlags = 0xB000;
constexpr std::uint16_t kChildWindowFlags = 0x8000;

class Control : public virtual Area {
public:
    Control();
    Control(std::uint16_t controlId, const Rect& rect);
    Control(std::uint16_t controlId, int x, int y, int w, int h);
    // Unlinks nothing: the owner removes a control before destroying it.
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    virtual void setParent(Window* window);
    // The defaults hit-test the event's point against the Area (relative to the parent).
    virtual int onLeftButton(EventRecord& event);
    virtual int onRightButton(EventRecord& event);
    virtual int onKey(EventRecord& event);  // takes no key
    virtual int onWheel(EventRecord& event);
    virtual void redraw();                  // draws nothing

    // When the event's point lies in the Area: writes the id into the code and returns 1.
    int hitTest(EventRecord& event);
    // The outermost window of the parent chain; null for a control without a parent.
    Window* topLevelWindow() const;

    std::uint16_t id = 0;
    Control* prev = nullptr;
    Control* next = nullptr;
    Window* parent = nullptr;
};

class Window : public TextCanvas, public Control, public ScreenWindow {
public:
    // The main window as screen window, flags 0, position (0, 0), no
    // redraw clip, no children; id 0 until placed.
    Window();
    // Constructs, then places.
    Window(plat::WindowHandle screenWindow, std::uint16_t windowId, std::uint16_t windowFlags,
           int x, int y, int w, int h);
    // The owner hides the window and deletes its children first; a window destroyed while
    // still open leaves its Screen's list all the same, so that the list never holds it.
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Primary operations.
    virtual void show();  // showWindow
    void hide() override;  // hideWindow
    virtual void onEvent(EventRecord& event);
    void onTick(EventRecord& event) override;
    virtual void paint();

    // The control part.
    int onLeftButton(EventRecord& event) override { return dispatchLeftButton(event); }
    int onRightButton(EventRecord& event) override { return dispatchRightButton(event); }
    int onKey(EventRecord& event) override { return dispatchKey(event); }
    int onWheel(EventRecord& event) override { return dispatchWheel(event); }
    void redraw() override { redrawWindow(); }

    // Placing: id OR 0xF000, the screen window, the flags and the position; the Area becomes
    // (0, 0, w, h) and the canvas is bound to the Screen's Surface.
    void placeWindow(plat::WindowHandle screenWindow, std::uint16_t windowId,
                     std::uint16_t windowFlags, int x, int y, int w, int h);
    void placeWindowRect(plat::WindowHandle screenWindow, std::uint16_t windowId,
                         std::uint16_t windowFlags, const Rect& rect);
    // New position and size; nothing is redrawn.
    void setWindowRect(int x, int y, int w, int h);

    // Not shown when never placed; raised when already open.
    void showWindow();
    void hideWindow();
    bool isWindowOpen() const { return (flags & kWindowOpen) != 0; }
    // Whether the window is on its screen: open itself, or a child of a window that is. A
    // child window is never opened; it shows while it is a child of a shown window.
    bool isWindowShown() const;

    void addChild(Control* control);
    void removeChild(Control* control);

    // The outermost window of the chain: the window itself when it has no parent.
    Window* topLevelWindow();
    Point windowPosition() const { return position; }
    plat::WindowHandle screenHandleOf() const { return screenWindow; }
    Rect windowScreenRect() const override;
    // Replaces the redraw clip by a copy of rect (client coordinates).
    void setRedrawClip(const Rect& rect) override;
    void computeWindowClip() override;
    void redrawWindow();
    void deliverEvent(EventRecord& event) override;

    int dispatchLeftButton(EventRecord& event);
    int dispatchRightButton(EventRecord& event);
    int dispatchWheel(EventRecord& event);
    int dispatchKey(EventRecord& event);

    // The Screen's view of the z-order links (the sibling links of the control part).
    ScreenWindow* windowBelow() const override;
    ScreenWindow* windowAbove() const override;
    void setWindowBelow(ScreenWindow* window) override;
    void setWindowAbove(ScreenWindow* window) override;
    std::uint16_t windowFlags() const override { return flags; }
    void setWindowFlags(std::uint16_t value) override { flags = value; }

    // The canvas's owner chain: a window's place is its position in its parent.
    Point placeInParent() const override { return position; }
    TextCanvas* parentCanvas() const override { return parent; }

    // The window of a z-order link (every window on a Screen's list is one).
    static Window* fromScreenWindow(ScreenWindow* window) { return static_cast<Window*>(window); }

    plat::WindowHandle screenWindow = 0;
    std::uint16_t flags = 0;
    Point position{};
    std::unique_ptr<Rect> redrawClip;  // client coordinates; used and dropped by the next redraw
    Control* firstChild = nullptr;
    Control* lastChild = nullptr;

private:
    int dispatchButton(EventRecord& event, int (Control::*offer)(EventRecord&));
};

}  // namespace qv
