// The Screen of one system window: its back buffer, the recorded input (key and character
// queues, mouse state) and, with the toolkit, the z-ordered list of the game's own windows.
#pragma once

#include <cstdint>

#include "engine/Surface.h"
#include "platform/Platform.h"

namespace qv {

class Window;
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

struct MouseState {
    std::int32_t originX = 0, originY = 0;
    std::int32_t leftDown = 0;
    std::int32_t rightDown = 0;
    std::int32_t wheelPending = 0;
    std::int16_t wheelDelta = 0;
};

// What window handling changes on a Screen, saved and put back around it.
struct DrawingState {
    std::int32_t surfaceOriginX = 0, surfaceOriginY = 0;
    SurfaceCorners surfaceClip{};
    std::int32_t mouseOriginX = 0, mouseOriginY = 0;
};

class Screen {
public:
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
    void clearMouseButtons();
    void setScreenInputEnabled(int flag) { inputEnabled_ = flag; }
    int inputEnabled() const { return inputEnabled_; }
    void flushInputQueues();

    // Window-message services.
    void screenPaint();
    void invalidateScreenWindow();
    void screenOnSize(std::uintptr_t code);
    void screenClose();

    DrawingState* screenSaveDrawingState();
    void screenRestoreDrawingState(DrawingState* state);
    void setMouseOrigin(int x, int y);

    // One poll of the recorded input: at most one event dispatched (1), else 0.
    int pollScreen(EventRecord& event);
    int pollScreenWithState(EventRecord& event);

    int clientWidth() const { return clientWidth_; }
    int clientHeight() const { return clientHeight_; }
    Window* topWindow = nullptr;
    std::uint32_t nextTickTime = 0;

private:
    KeyQueue keys_;
    KeyQueue chars_;
    MouseState mouse_;
    Surface surface_;
    plat::WindowHandle window_ = 0;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    int inputEnabled_ = 1;
};

}  // namespace qv
