// The Screen of one system window: its back buffer, the recorded input (key and character
// queues, mouse state) and the z-ordered list of the game's own windows drawn into it. The
// window procedure only records input here; the game polls it, and one poll turns what was
// recorded into at most one event that travels down the windows until one takes it.
#pragma once

#include <cstdint>

#include "engine/Geometry.h"
#include "engine/ScreenWindow.h"
#include "engine/Surface.h"
#include "platform/Platform.h"

namespace qv {

struct EventRecord;

// A small ring of 16 codes; a push onto a full queue is dropped.
struct KeyQueue {
    std::int32_t count = 0;
    std::int32_t writeIndex = 0;
    std::int32_t readIndex = 0;
    std::int16_t entries[16] = {};

    void push(std::int16_t code);
    int pop(std::int16_t& out);
    void clear() { *this = KeyQueue{}; }
};

// How long a press let go before anyone looked at the buttons still reads down: longer than an
// attentive reader takes between two looks (a frame, a tick), short enough that a click made
// while nothing listened is not taken up later by something else.
constexpr std::uint32_t kUnreadPressLimitMs = 250;

// The presses of one button as they come, how many of them a reading has found, and when the
// last came.
struct PressCount {
    std::uint32_t came = 0;
    std::uint32_t read = 0;
    std::uint32_t lastTick = 0;
};

// Level states: a button reads down from its down message to its up message. Besides, a press
// whose release came before anyone looked (a touchpad's tap, a quick click right after a move)
// still reads down once, so that a click counts however short it was.
struct MouseState {
    std::int32_t originX = 0, originY = 0;  // corner of the window being handled
    std::int32_t leftDown = 0;
    std::int32_t rightDown = 0;
    std::int32_t wheelPending = 0;
    std::int16_t wheelDelta = 0;  // 120 a notch, signed
    PressCount leftPresses;
    PressCount rightPresses;
};

struct MouseButtons {
    int left = 0;
    int right = 0;
};

struct MouseReading {
    Point position{-1, -1};
    int left = 0;
    int right = 0;
};

// What window handling changes on a Screen, saved and put back around it.
struct DrawingState {
    std::int32_t surfaceOriginX = 0, surfaceOriginY = 0;
    SurfaceCorners surfaceClip{};
    std::int32_t mouseOriginX = 0, mouseOriginY = 0;
};

class Screen {
public:
    // Queues and mouse state cleared, no windows, next tick 0; the Surface
    // sizes (and with centre 1 centres) the window and makes its bitmap.
    Screen(plat::WindowHandle window, int width, int height, int centre);
    ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    plat::WindowHandle window() const { return window_; }
    Surface& surface() { return surface_; }
    KeyQueue& keyQueue() { return keys_; }
    KeyQueue& charQueue() { return chars_; }
    MouseState& mouse() { return mouse_; }
    Screen* next = nullptr;

    // Recording, from the Application's window procedure.
    void pushKey(std::uint16_t code) { keys_.push(static_cast<std::int16_t>(code)); }
    void pushChar(std::uint8_t character) { chars_.push(character); }
    void setWheelDelta(std::int16_t delta) { mouse_.wheelDelta = delta; }
    void screenMouseMessage(std::uint32_t message);
    void setScreenInputEnabled(int flag) { inputEnabled_ = flag; }
    int inputEnabled() const { return inputEnabled_; }

    // Queue access. nextKey and screenTakeKey pump one message first.
    int popKey(std::int16_t& out) { return keys_.pop(out); }
    int nextKey();
    int screenTakeKey();
    void flushInputQueues();

    // Pointer and button queries. Each pumps one message first; while input is disabled
    // there is no pointer (-1, -1) and no button. A pointer outside the client area reads
    // as (-1, -1) and lets go of the buttons and the wheel.
    Point cursorPosition();
    bool isLeftButtonDown();
    bool isRightButtonDown();
    bool isWheelPending();
    int screenIsButtonDown();
    Point rawMousePosition();
    Point screenMousePosition() { return rawMousePosition(); }
    MouseReading mouseStateRaw();
    // Relative to the mouse origin: window-local while a window is being handled.
    Point localMousePosition();
    MouseReading localMouseState();
    // The buttons on record, without pumping: down, or pressed since the last reading.
    // recordedButtons only looks; takeRecordedButtons is a reading (the press has been seen).
    MouseButtons recordedButtons() const;
    MouseButtons takeRecordedButtons();
    void clearMouseButtons();

    // The z-order list.
    ScreenWindow* topWindow = nullptr;
    void screenAddWindow(ScreenWindow* window);
    void screenRemoveWindow(ScreenWindow* window);
    void screenRaiseWindow(ScreenWindow* window);
    ScreenWindow* bottomWindow() const;
    // Closes every window on the list, the top first, each as its owner closes it; one that
    // stays on the list all the same is taken off. Meanwhile nothing is painted again and no
    // window is told it came on top.
    void closeEveryWindow();

    // Visibility. rect is trimmed in place to what the considered windows leave showing
    // (a superset); 1 when it is wholly covered.
    bool isRectCovered(ScreenWindow* window, CornerRect& rect) const;
    bool isOverlappedAbove(const Rect& rect, ScreenWindow* window) const;
    bool isWindowOverlapped(ScreenWindow* window) const;

    // Repainting.
    void repaintScreenRect(const Rect& rect);
    void repaintWindowsAbove(const Rect& rect, ScreenWindow* window);
    // rect in the window's own coordinates.
    void screenRepaintWindowPart(ScreenWindow* window, const Rect& rect);

    // Window-message services.
    void screenPaint();
    void invalidateScreenWindow();
    void screenOnSize(std::uintptr_t code);
    void screenClose();
    void setPalette(const Colour* colours);

    DrawingState* screenSaveDrawingState();
    void screenRestoreDrawingState(DrawingState* state);
    // The same by value: the origins and clip now, and setting them back.
    DrawingState drawingState() const;
    void setDrawingState(const DrawingState& state);
    void setMouseOrigin(int x, int y);

    // One poll of the recorded input: at most one event made and routed (1), else 0.
    int pollScreen(EventRecord& event);
    int pollScreenWithState(EventRecord& event);

    Point screenClientSize() const { return {clientWidth_, clientHeight_}; }
    void setScreenSize(int width, int height);
    int clientWidth() const { return clientWidth_; }
    int clientHeight() const { return clientHeight_; }
    std::uint32_t nextTickTime = 0;

private:
    int pollMouse(EventRecord& event);
    int pollKey(EventRecord& event);
    int pollTimer(EventRecord& event);
    // Pumps one message; false (with no pointer and no button to report) while input is off.
    bool pumpForQuery();
    int takeLeft();
    int takeRight();
    void sendActivation(ScreenWindow* window, int type);
    // Links window in right below the last topmost window.
    void insertBelowTopmost(ScreenWindow* window);

    KeyQueue keys_;
    KeyQueue chars_;
    MouseState mouse_;
    Surface surface_;
    plat::WindowHandle window_ = 0;
    bool closing_ = false;  // closeEveryWindow under way
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    // Input counts as enabled until the window is first deactivated: the system activates
    // the main window as it is shown, and nothing before that polls.
    int inputEnabled_ = 1;
};

// Shows the Screen's system window.
void showScreenWindow(plat::WindowHandle window);
// Copies 256 RGB555 colours into the colour table of the window's Screen.
void setPalette(const Colour* colours, plat::WindowHandle window);
// Does nothing; the game calls it at the end of many sequences.
void emptyScreenHook(plat::WindowHandle window);

}  // namespace qv
