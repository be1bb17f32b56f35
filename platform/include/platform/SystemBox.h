// The system's message boxes, drawn by the layer itself as it draws the menu bar (never with
// the X server's fonts): a caption bar, an icon, the text and a row of push buttons in the
// light-grey style, with the IPA Gothic. The box keeps its layout and its state; a back end
// places it over a window (or in a window of its own), hands it the player's mouse and keys,
// draws it into the window's picture and takes its answer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/MenuBar.h"
#include "platform/Platform.h"

namespace plat {

class SystemBox {
public:
    struct Button {
        int answer = 0;     // kIdOk, kIdCancel or kIdRetry
        std::string label;  // UTF-8
    };

    // What an input did to the box.
    struct Outcome {
        int answer = 0;   // the box was answered (0: it is still open)
        PixelRect dirty;  // part to draw again (w == 0: none)
    };

    // caption and text are UTF-8; '\n' breaks the text's lines.
    SystemBox(std::string_view caption, std::string_view text, BoxIcon icon, BoxButtons buttons);
    // The about box of the main window's menu.
    static SystemBox about();

    // Lays the box out and centres it in area (of the picture it is drawn on), inside it as
    // far as it fits; lines too wide for the area are broken.
    void place(const PixelRect& area, bool captionBar);
    // Lays the box out for a window of its own, whose title shows the caption: no caption bar,
    // lines broken as within an area of that width, the box at 0, 0 of its own picture.
    void placeAlone(int areaWidth);

    const std::string& caption() const { return caption_; }
    PixelRect rect() const { return rect_; }
    int buttonCount() const { return static_cast<int>(buttons_.size()); }
    const Button& button(int i) const { return buttons_[static_cast<std::size_t>(i)]; }
    PixelRect buttonRect(int i) const;
    // The close button of the caption bar; empty without one.
    PixelRect closeRect() const;
    // The button that Enter presses (it wears the default frame).
    int focus() const { return focus_; }
    // The answer once given; 0 while the box is open.
    int answer() const { return answer_; }
    // What closing the box without a choice answers: Cancel where there is one, else OK.
    int escapeAnswer() const;

    Outcome mouseMove(int x, int y);
    Outcome mouseDown(int x, int y);
    Outcome mouseUp(int x, int y);
    // Keys the box's window received (virtual-key codes): Enter and Space press the button with
    // the focus, Esc answers as the close button does; Tab and the arrows move the focus
    // forwards (Right, Down) or backwards (Shift+Tab, Left, Up).
    Outcome key(int virtualKey, bool down, bool shift);
    // The close button of the box or of its window.
    Outcome dismiss();

    // Draws the box; only canvas.clip is touched.
    void draw(const PixelCanvas& canvas) const;

private:
    struct Layout;
    // The parts of a press being held on a button (or on the close button, -2).
    static constexpr int kClosePart = -2;

    Layout layoutFor(int areaWidth, bool captionBar) const;
    void placeAt(Layout layout, int x, int y, bool captionBar);
    int partAt(int x, int y) const;
    PixelRect partRect(int part) const;
    Outcome answerWith(int answer);
    void drawButton(const PixelCanvas& canvas, int i) const;
    void drawCloseButton(const PixelCanvas& canvas) const;
    void drawIcon(const PixelCanvas& canvas, int x, int y) const;

    std::string caption_;
    std::vector<std::string> paragraphs_;  // the text's lines as given
    BoxIcon icon_;
    std::vector<Button> buttons_;
    // Placed layout, in the coordinates of the picture.
    PixelRect rect_;
    bool captionBar_ = true;
    std::vector<std::u32string> lines_;  // after breaking
    int textX_ = 0, textY_ = 0;
    int iconX_ = 0, iconY_ = 0;
    std::vector<PixelRect> buttonRects_;
    int focus_ = 0;
    int pressed_ = -1;  // the part a held mouse button went down on (-1: none)
    bool pressedInside_ = false;
    int answer_ = 0;
};

}  // namespace plat
