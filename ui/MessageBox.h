// The game's own message boxes: a text on the standard panel with an OK button, or with Yes
// above No. Each box is built on its run function's stack, laid out, shown, run modally,
// hidden and destroyed; a box is placed so that its answer button lies under the mouse pointer,
// but one that answers a question of the dialogue window never covers that window.
#pragma once

#include <cstdint>

#include "engine/EventRecord.h"
#include "platform/Platform.h"
#include "ui/Button.h"
#include "ui/Popup.h"

namespace qv {

constexpr std::uint16_t kMessageBoxWindowId = 0xF01;

enum MessageBoxMode : std::int32_t { kMessageBoxOk = 1, kMessageBoxYesNo = 2 };

// The codes of the answer buttons (also what Enter and Esc become).
constexpr std::uint16_t kBoxOkCode = 256;
constexpr std::uint16_t kBoxNoCode = 512;

class MessageBoxWindow : public PopupWindow {
public:
    MessageBoxWindow() = default;
    // A box still open is hidden first.
    ~MessageBoxWindow() override;

    void hide() override { hideMessageBox(); }
    void onEvent(EventRecord& event) override;
    // The standard panel over the whole box.
    void paint() override;
    // A right click anywhere, on the box or not, ends the box without an answer.
    int onRightButton(EventRecord& event) override;
    // Enter answers with the first button, Esc with No (Yes/No boxes only).
    int onKey(EventRecord& event) override;

    // Sizes the box to the text (x or y of -1 centres it), adds the buttons, shows it and
    // prints the text; nothing while it is open.
    void layoutMessageBox(int x, int y, const char* text, int boxMode, plat::WindowHandle window);
    // Hides the box and deletes its buttons.
    void hideMessageBox();

    PushButton* okButton = nullptr;
    PushButton* yesButton = nullptr;
    PushButton* noButton = nullptr;
    std::int32_t mode = kMessageBoxOk;
};

// An OK box whose OK button comes under the pointer, run modally. text may be null.
void showMessage(const char* text, plat::WindowHandle window);
// A Yes/No box whose Yes button comes under the pointer: 1 for Yes, 0 for No or a cancel.
// Without a text the box answers the question in the dialogue window: where it would lie over
// that window it stands right above it instead, still under the pointer's x.
int askYesNo(const char* text, int ignored, plat::WindowHandle window);

}  // namespace qv
