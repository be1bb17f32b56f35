// What every back end shares: the window records with their pictures and menu bars, the
// message queue, activation, and the routing of raw input (in window coordinates, the menu
// bar included) into the game's window messages. A back end derives from it, supplies the
// display, the clock, boxes and the native side through the hooks, and feeds it input.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/MenuBar.h"
#include "platform/Platform.h"

namespace plat {

// Mouse-message wParam flags, as the game has always received them.
constexpr std::uintptr_t MK_LBUTTON = 0x0001;
constexpr std::uintptr_t MK_RBUTTON = 0x0002;
constexpr std::uintptr_t MK_SHIFT = 0x0004;
constexpr std::uintptr_t MK_CONTROL = 0x0008;

struct KeyModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool capsLock = false;
};

// The character a key gives while no text input is on (0: none): printable ASCII on the
// US layout, Enter, Esc, Backspace, Tab, and Ctrl with a letter as control codes.
int characterOfKey(int virtualKey, const KeyModifiers& modifiers);

// The page of the kit's help that a help request opens, relative to the program folder:
// help/index.html (contents), help/search.html (keyword search), help/<context>.html.
std::string helpPageName(HelpCommand command, int context);

class WindowSystem : public Backend {
public:
    WindowHandle createWindow(const WindowSpec& spec) override;
    void destroyWindow(WindowHandle window) override;
    void setClientSize(WindowHandle window, int width, int height, bool centre) override;
    void showWindow(WindowHandle window, ShowCommand command) override;
    bool isWindowVisible(WindowHandle window) override;
    bool isWindowMinimised(WindowHandle window) override;
    void raiseWindow(WindowHandle window) override;
    void postMessage(const Message& message) override;
    void presentPixels(WindowHandle window, const std::uint16_t* pixels, int width, int height,
                       const PixelRect& rect) override;

    // The whole window as a player sees it: menu bar and client area, 0x00RRGGBB rows top
    // down. False when there is no such window.
    bool windowPicture(WindowHandle window, std::vector<std::uint32_t>& pixels, int& width,
                       int& height) const;
    // The window with the menu bar, else the oldest window; 0 when there is none.
    WindowHandle mainWindow() const;
    WindowHandle activeWindow() const { return active_; }
    const MenuBar* menuBarOf(WindowHandle window) const;
    std::size_t queuedMessageCount() const { return queue_.size(); }

protected:
    struct Window {
        WindowHandle handle = 0;
        std::string className;  // CP932
        std::string title;      // CP932
        bool visible = false;
        bool minimised = false;
        bool destroying = false;
        bool needsPaint = false;
        int clientWidth = 0;
        int clientHeight = 0;
        std::vector<std::uint32_t> client;  // 0x00RRGGBB, top down
        std::vector<std::uint32_t> frame;   // bar + client, popup drawn over
        std::unique_ptr<MenuBar> menu;
        void* native = nullptr;  // the back end's own record

        int barHeight() const { return menu ? MenuBar::kHeight : 0; }
        int frameWidth() const { return clientWidth; }
        int frameHeight() const { return clientHeight + barHeight(); }
    };

    Window* findWindow(WindowHandle window);
    const Window* findWindow(WindowHandle window) const;
    const std::map<WindowHandle, std::unique_ptr<Window>>& windows() const { return windows_; }

    // The native side. Frame rectangles are in window coordinates (the bar included).
    virtual void nativeCreated(Window&) {}
    virtual void nativeDestroying(Window&) {}
    virtual void nativeResized(Window&, bool /*centre*/) {}
    virtual void nativeShow(Window&, ShowCommand) {}
    virtual void nativeRaise(Window&) {}
    virtual void nativeFrameChanged(Window&, const PixelRect&) {}
    // Modifiers held now, for the flags of mouse messages.
    virtual KeyModifiers modifiersNow() = 0;

    // Raw input, in window coordinates. button: 0 left, 1 right.
    void inputMouseMove(Window& window, int x, int y);
    void inputMouseButton(Window& window, int button, bool down, int x, int y);
    void inputMouseLeave(Window& window);
    void inputWheel(Window& window, int notches);
    // printable: whether printable characters are made from the key (not while the system's
    // text input delivers them); Enter, Esc, Backspace and Tab always give theirs.
    void inputKey(Window& window, int virtualKey, bool down, bool repeat, const KeyModifiers& mods,
                  bool printable = true);
    void inputChar(Window& window, unsigned char code);
    // The buttons were let go where the windows could not see it (inside a modal box): the
    // next press starts afresh. The game hears nothing of it, as it never did.
    void forgetMouseButtons();

    // Focus moves to window (0: to none of ours); the windows hear of it through WM_ACTIVATE
    // and WM_SETFOCUS / WM_KILLFOCUS.
    void activate(WindowHandle window);
    // Asks the window whether it may be restored from its icon (WM_QUERYOPEN, sent).
    bool queryOpen(Window& window);
    void requestPaint(Window& window);
    void queue(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
    // Removes the next message; paint requests come when nothing else waits.
    bool takeMessage(Message& out);

private:
    enum class MouseOwner { None, Client, Bar };

    void refreshFrame(Window& window, const PixelRect& rect);
    void applyMenuOutcome(Window& window, const MenuBar::Outcome& outcome);
    void queueMouse(Window& window, std::uint32_t message, int x, int y);

    std::map<WindowHandle, std::unique_ptr<Window>> windows_;
    std::deque<Message> queue_;
    WindowHandle nextHandle_ = 1;
    WindowHandle active_ = 0;
    unsigned buttons_ = 0;  // MK_LBUTTON | MK_RBUTTON held
    MouseOwner mouseOwner_ = MouseOwner::None;
    WindowHandle mouseWindow_ = 0;
    WindowHandle lastMoveWindow_ = 0;
    int lastClientX_ = 0, lastClientY_ = 0;
};

}  // namespace plat
