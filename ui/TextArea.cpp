/*
 * Prints Shift-JIS text into a box in 8-pixel columns, settling line breaks and a full box before
 * the character that needs the room goes out. wrapText keeps its own column and y beside the
 * canvas cursor, so a change to one has to be matched in the other. A plain box that fills up goes
 * through clear and restarts at the top, while a paged one waits for a click and scrolls.
 * continuation_ outlives the call: once set, a wrapped line of paged text scrolls the box instead
 * of moving down.
 */
#include "ui/TextArea.h"

#include <algorithm>

#include "engine/Application.h"
#include "engine/ShiftJis.h"
#include "ui/InputWaits.h"

namespace qv {

bool isLineStartForbidden(std::uint16_t code) {
    switch (code) {
        case 0x8141: case 0x8142: case 0x8143: case 0x8144:  // 、。，．
        case 0x8148: case 0x8149:                            // ？！
        case 0x816A: case 0x816C: case 0x816E: case 0x8170:  // ）〕］｝
        case 0x8172: case 0x8174: case 0x8176: case 0x8178:  // 〉》」』
        case 0x817A:                                         // 】
        case 0xDE: case 0xDF:                                // ﾞ ﾟ
            return true;
        default:
            return false;
    }
}

// A width of 200 gives 176 / 8 = 22 columns; below 32 pixels there are none.
int textAreaColumns(int width) { return std::max(width - 24, 0) / 8; }

// With lines of 28, a height of 100 leaves 16 over and counts 4 lines (112), while 99 leaves 15
// and counts 3 (84).
int textAreaBottomLimit(int height, int lineHeight) {
    if (lineHeight <= 0) return 0;
    const int lines = height / lineHeight + (height % lineHeight >= 16 ? 1 : 0);
    return lineHeight * lines;
}

void TextArea::attachTextArea(plat::WindowHandle hwnd, TextCanvas* owner, const Rect& rect) {
    attachCanvas(hwnd, owner);
    setCanvasArea(rect);
    ownerHandle_ = hwnd;
    setTextCursor(0, 0);
}

void TextArea::setTextAreaColours(Colour colour, Colour background) {
    setTextColour(kRasterTransparent, colour, background);
}

void TextArea::printTextArea(const char* text, int charDelay, int lineHeight) {
    setLineHeight(lineHeight);
    print(text, charDelay);
}

void TextArea::wrapText(const char* text, int charDelay, bool paged) {
    if (text == nullptr) return;
    setCurrentCanvas(this);
    const int h = textState().lineHeight;
    const int columns = textAreaColumns(area.w);
    const int bottom = textAreaBottomLimit(area.h, h);
    int column = textState().cursorX / 8;
    int y = textState().cursorY;
    // After a line feed the next character starts a line whatever it is: the printer has
    // already moved on, and a mark kept on the full line would land on the wrong row.
    bool lineFed = false;

    const auto* p = reinterpret_cast<const std::uint8_t*>(text);
    while (*p != 0) {
        // Printer escapes take no room: they pass straight through, letter and digit too.
        if (*p == 27) {
            putChar(*p++);
            while (*p != 0 && textState().putState != kPutIdle) putChar(*p++);
            continue;
        }
        // A lead byte right before the terminator counts as single, so that p does not step past
        // the end.
        const bool pair = isShiftJisLeadByte(*p) != 0 && p[1] != 0;
        const std::uint16_t code = pair ? static_cast<std::uint16_t>(p[0] << 8 | p[1]) : *p;

        // With 22 columns, a character due at column 22 wraps, but a closing mark is printed
        // there. A line feed that follows a full line wraps here and is then dropped at column 0,
        // so the line is not broken twice.
        if (column >= columns && (lineFed || !isLineStartForbidden(code))) {
            if (paged && continuation_ != 0) {
                scrollMessageTextArea();
            } else {
                y += h;
            }
            setTextCursor(0, y);
            column = 0;
            lineFed = false;
        }
        if (y >= bottom) {
            if (paged) {
                waitRelease(mainWindowHandle());
                waitForClick(ownerHandle_);
                continuation_ = 1;
                // With bottom 84 and lines of 28, y goes from 84 back to 56, the row the scroll
                // frees.
                y -= h;
                scrollMessageTextArea();
            } else {
                clear();
                y = 0;
            }
            setTextCursor(0, y);
            column = 0;
        }
        if (*p == 10) {
            ++p;
            if (column == 0) continue;
            putChar(10);
            // y moves on only when another byte comes, so a line feed at the end of the text does
            // not call for a click by itself. Of several feeds in a row only the first is printed,
            // which leaves no blank lines.
            column = columns;
            lineFed = true;
            continue;
        }

        beginDraw(*this);
        putChar(*p++);
        if (pair) putChar(*p++);
        endDraw(*this);
        column += pair ? 2 : 1;

        if (charDelay != 0) {
            // Holding a button shows a paged text at once.
            if (!(paged && isMouseButtonDown(mainWindowHandle()) != 0)) waitFramesPumped(charDelay);
        }
    }
}

void TextArea::scrollMessageTextArea() {
    const int h = textState().lineHeight;
    const int w = area.w;
    const int last = area.h - 1;
    for (int step = 0; step < h; ++step) {
        beginDraw(*this);
        copyCanvasArea(0, 1, w, last, 0, 0);
        drawLine(0, last, w, last, 0xFFFF, kRasterCopy, kMessagePaperColour);
        endDraw(*this);
        if (step % 2 == 1 && isMouseButtonDown(mainWindowHandle()) == 0) waitFrames(1);
    }
}

void MessageTextArea::fillMessageTextArea() {
    beginDraw(*this);
    fillRect(0, 0, area.w, area.h, 0, kRasterCopy, kMessagePaperColour);
    endDraw(*this);
}

void MessageTextArea::clearMessageTextArea() {
    fillMessageTextArea();
    setTextCursor(0, 0);
    // Left set, it would make the first wrap on the clean page scroll.
    continuation_ = 0;
}

}  // namespace qv
