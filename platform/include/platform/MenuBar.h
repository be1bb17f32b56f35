// The main window's menu bar, drawn by the platform layer itself above the client area.
// Both back ends use it, so a headless frame shows what a player sees. Coordinates are
// window coordinates: y = 0 is the top of the bar, the client area starts at kHeight.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace plat {

struct MenuItem {
    int command = 0;    // 0: a separator
    const char* label = "";  // UTF-8; '&' marks the access letter
};

struct MenuPopup {
    const char* title;  // UTF-8; '&' marks the access letter
    std::vector<MenuItem> items;
};

// The popups of the main window's menu, in bar order.
const std::vector<MenuPopup>& mainMenu();

// The about box of the main window's menu: its caption and its three lines (UTF-8).
const char* aboutCaption();
const std::vector<std::string>& aboutLines();

// A 32-bit 0x00RRGGBB picture drawn into by the bar.
struct PixelCanvas {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;   // pixels per row
    PixelRect clip;   // only this part is touched
};

class MenuBar {
public:
    static constexpr int kHeight = 20;

    // What an input did to the bar.
    struct Outcome {
        bool taken = false;   // the bar used the input; the client must not see it
        int command = 0;      // a command was chosen (the menu has closed)
        PixelRect dirty;      // window area to draw again (w == 0: none)
    };

    explicit MenuBar(const std::vector<MenuPopup>& popups = mainMenu());

    // The window's width (the bar spans it; popups stay inside it when they can).
    void setWidth(int width);
    int width() const { return width_; }

    Outcome mouseMove(int x, int y);
    Outcome mouseDown(int x, int y);
    Outcome mouseUp(int x, int y);
    // Keys the window received (virtual-key codes). Outside the keyboard mode only F10, a
    // lone Alt tap and Alt with a title's access letter are taken; in it, every key is.
    Outcome key(int virtualKey, bool down, bool alt);
    // Focus went away: everything closes.
    Outcome cancel();

    bool isOpen() const { return open_ >= 0; }
    bool inKeyboardMode() const { return keyboard_; }
    int openPopup() const { return open_; }
    int hotTitle() const { return hotTitle_; }
    int hotItem() const { return hotItem_; }

    // Layout, in window coordinates.
    int popupCount() const { return static_cast<int>(popups_.size()); }
    PixelRect titleRect(int popup) const;
    PixelRect itemRect(int popup, int item) const;
    PixelRect dropdownRect() const;  // of the open popup; w == 0 when none is open
    int titleAt(int x, int y) const;  // -1 when none
    int itemAt(int x, int y) const;   // in the open popup; -1 when none

    // Draws the bar and the open popup over a picture of the whole window (the client
    // area already in place below the bar); only canvas.clip is touched.
    void draw(const PixelCanvas& canvas) const;

private:
    struct Layout {
        int titleX = 0, titleW = 0;
        int dropX = 0, dropW = 0, dropH = 0;
        std::vector<int> itemY, itemH;
    };

    void layout();
    Outcome openAt(int popup, int item, bool keyboard);
    Outcome closeAll();
    Outcome choose(int item);
    PixelRect fullArea() const;
    int firstSelectable(int popup, int from, int step) const;

    std::vector<MenuPopup> popups_;
    std::vector<Layout> layout_;
    int width_ = 800;
    int open_ = -1;
    int hotTitle_ = -1;
    int hotItem_ = -1;
    bool keyboard_ = false;
    bool altTap_ = false;
    bool pressedInBar_ = false;
};

}  // namespace plat
