// Word-wrapping text boxes. A TextArea is a canvas and a control at once: text printed into
// it is wrapped at any character (the closing punctuation that may not begin a line stays on
// the full line) and, when the box is full, starts again at its top. The MessageTextArea of
// the dialogue window pages instead: the first overflowing line waits for a click, and from
// then on every new line scrolls the box up without waiting.
#pragma once

#include <cstdint>

#include "engine/Geometry.h"
#include "engine/Surface.h"
#include "engine/TextCanvas.h"
#include "platform/Platform.h"
#include "ui/Window.h"

namespace qv {

// The paper colour of the dialogue window's text and the ink printed on it.
constexpr Colour kMessagePaperColour = 0x73BE;
constexpr Colour kMessageInkColour = kNearBlack;

// The full-width closing punctuation and the half-width voicing marks that never start a
// line.
bool isLineStartForbidden(std::uint16_t code);
// Whole 8-pixel columns of a line (24 pixels stay free at the right for a kept mark).
int textAreaColumns(int width);
// The y at which a new line no longer fits: a last partial line of 16 pixels or more counts.
int textAreaBottomLimit(int height, int lineHeight);

class TextArea : public TextCanvas, public Control {
public:
    TextArea() = default;

    // The control part draws nothing of its own.
    void redraw() override {}
    // Prints with charDelay frames after each character.
    virtual void print(const char* text, int charDelay) { printWrapped(text, charDelay); }
    // What a full plain box does before it starts again at the top: nothing.
    virtual void clear() {}

    // Binds the canvas to the Screen of hwnd with owner as its owner window, sets its area,
    // remembers hwnd for the click waits and puts the cursor at (0, 0).
    void attachTextArea(plat::WindowHandle hwnd, TextCanvas* owner, const Rect& rect);
    // Text colours in the transparent mode.
    void setTextAreaColours(Colour colour, Colour background);
    void printTextArea(const char* text, int charDelay, int lineHeight);

    plat::WindowHandle ownerHandle() const { return ownerHandle_; }

protected:
    void printWrapped(const char* text, int charDelay) { wrapText(text, charDelay, false); }
    void printPaged(const char* text, int charDelay) { wrapText(text, charDelay, true); }
    // Set by the paged print once the player has clicked through a full box.
    std::int32_t continuation_ = 0;

private:
    void wrapText(const char* text, int charDelay, bool paged);
    // One line up in lineHeight one-pixel steps; the freed row takes the paper colour.
    void scrollMessageTextArea();

    plat::WindowHandle ownerHandle_ = 0;
};

class MessageTextArea : public TextArea {
public:
    // The paper over the whole area.
    void redraw() override { fillMessageTextArea(); }
    void print(const char* text, int charDelay) override { printPaged(text, charDelay); }
    void clear() override { clearMessageTextArea(); }

    void fillMessageTextArea();
    // The paper, the cursor to (0, 0) and the continuation forgotten.
    void clearMessageTextArea();
    void clearContinuation() { continuation_ = 0; }
    bool isContinuing() const { return continuation_ != 0; }
};

}  // namespace qv
