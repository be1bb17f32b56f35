/*
 * Puts up and takes down the window of a visit. Opening makes no more buttons than the caller's
 * array can hold and stores them there; closing must get the same array, because it deletes the
 * buttons through it and sets the entries back to null.
 */
#include "stable/VisitWindow.h"

#include "engine/Application.h"

namespace qv {

namespace {

constexpr std::uint16_t kVisitWindowId = 240;
constexpr int kVisitButtonX = 672;
constexpr int kVisitButtonWidth = 112;
constexpr int kVisitButtonHeight = 24;

}  // namespace

void openVisitWindow(Window& window, std::span<PushButton*> buttons, std::span<const VisitButton> specs) {
    window.placeWindow(mainWindowHandle(), kVisitWindowId, kPopupWindowFlags, 0, 0, 800, 512);
    for (std::size_t i = 0; i < specs.size() && i < buttons.size(); ++i) {
        const VisitButton& b = specs[i];
        buttons[i] = new PushButton(b.id, kVisitButtonX, b.y, kVisitButtonWidth, kVisitButtonHeight, b.normal,
                                    b.pressed, kNoPicture, 0);
        window.addChild(buttons[i]);
    }
    beginDraw(window);
    window.showWindow();
    endDraw(window);
}

void closeVisitWindow(Window& window, std::span<PushButton*> buttons) {
    window.hideWindow();
    for (PushButton*& b : buttons) {
        // Entries without a button are normal, as when specs was empty.
        if (b == nullptr) continue;
        window.removeChild(b);
        delete b;
        b = nullptr;
    }
}

}  // namespace qv
