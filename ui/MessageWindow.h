// The dialogue window: a 560 by 112 popup at the bottom right of the screen that types the
// text of a message character by character, and the speaker's face in a 240 by 240 panel at
// the bottom left. A conversation opens the window with a face, prints one message after
// another (each waiting for a click), may change the face, and closes it; the window and the
// panel put back what they covered. Four lines fit; the fifth waits for a click and from then
// on every new line scrolls in.
//
// One window serves the whole game (gameMessageWindow); the one-shot operations build a
// window of their own for a single message or question. The message scripts reach the game's
// window through MessageWindowHooks, which installMessageWindowHooks registers.
#pragma once

#include <cstdint>

#include "engine/NumberedId.h"
#include "platform/Platform.h"
#include "ui/Panel.h"
#include "ui/Popup.h"
#include "ui/TextArea.h"

namespace qv {

constexpr std::uint16_t kMessageWindowId = 2001;
// Whether a text goes into an emptied box (or after what the box shows), and whether the print
// then waits for a click.
enum class ClearFirst : bool { No, Yes };
enum class WaitClick : bool { No, Yes };
// Where the dialogue window lies, in the client area.
constexpr Rect kMessageWindowPlace{240, 400, 560, 112};

class MessageWindow : public PopupWindow {
public:
    MessageWindow() = default;
    // An open window is closed first.
    ~MessageWindow() override;

    void hide() override { closeMessageWindow(); }
    void onEvent(EventRecord&) override {}
    void onTick(EventRecord&) override {}
    // The panel; under the text area only when nothing can show it before the text area's
    // paper covers it.
    void paint() override;

    // Opens the window and the face panel on hwnd and prints text when one is given; an open
    // window stays as it is.
    void openMessageWindow(FaceKey face, const char* text, plat::WindowHandle hwnd);
    // Hides the face panel and the window, and forgets the text area and the owner.
    void closeMessageWindow();
    // A new face; the next full box waits for a click again.
    void setMessageFace(FaceKey face);
    void clearMessageText();
    // Prints with charDelay frames after each character, clearing the box first when asked.
    void writeMessageText(const char* text, ClearFirst clear, int charDelay);
    void printMessage(const char* text, ClearFirst clear, WaitClick wait);
    // Prints the text (when the window is open) and asks Yes/No under the mouse: 1 for Yes.
    int askInMessageWindow(const char* text, ClearFirst clear);
    // The face, then the text; nothing when neither the window nor the panel is open.
    void sayWithFace(FaceKey face, const char* text, ClearFirst clear, WaitClick wait);
    int askWithFace(FaceKey face, const char* text, ClearFirst clear);

    // The whole panel.
    void paintMessageWindow();

    bool isMessageWindowOpen() const { return isWindowOpen(); }
    bool isFacePanelOpen() const { return facePanel_.isWindowOpen(); }
    MessageTextArea* textArea() const { return textArea_; }
    plat::WindowHandle ownerHandle() const { return owner_; }

private:
    void drawFaceInPanel(FaceKey face);

    PanelWindow facePanel_;
    MessageTextArea* textArea_ = nullptr;
    plat::WindowHandle owner_ = 0;
};

// The game's one dialogue window, made on first use and kept for the whole run.
MessageWindow& gameMessageWindow();

// A window of its own with the face and text that waits for a click and closes.
void showMessageOnce(FaceKey face, const char* text, plat::WindowHandle hwnd);
// A window of its own with the face and text that asks Yes/No: 1 for Yes.
int askYesNoOnce(FaceKey face, const char* text, plat::WindowHandle hwnd);

// The operations on the game's window, as the game's screens and events call them.
inline void openMessageWindow(FaceKey face, const char* text, plat::WindowHandle hwnd) {
    gameMessageWindow().openMessageWindow(face, text, hwnd);
}
inline void closeMessageWindow() { gameMessageWindow().closeMessageWindow(); }
inline void setMessageFace(FaceKey face) { gameMessageWindow().setMessageFace(face); }
inline void clearMessageText() { gameMessageWindow().clearMessageText(); }
inline void printMessage(const char* text, ClearFirst clear, WaitClick wait) {
    gameMessageWindow().printMessage(text, clear, wait);
}
inline int askInMessageWindow(const char* text, ClearFirst clear) {
    return gameMessageWindow().askInMessageWindow(text, clear);
}
inline void sayWithFace(FaceKey face, const char* text, ClearFirst clear, WaitClick wait) {
    gameMessageWindow().sayWithFace(face, text, clear, wait);
}
inline int askWithFace(FaceKey face, const char* text, ClearFirst clear) {
    return gameMessageWindow().askWithFace(face, text, clear);
}

// Gives the message scripts' window commands and questions the game's window on the main
// window.
void installMessageWindowHooks();

}  // namespace qv
