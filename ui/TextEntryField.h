// The one line editor of the game: every typed text (the player's and the farm's names, horse
// names and passwords, race names, memos) is edited in it. It edits a caller's Shift-JIS
// buffer in place, draws through the painter of the open name entry window, keeps the caret
// over the main window and switches the back end's text input (the input method) on while a
// field is open.
// It is no control of the toolkit: the main window's procedure hands it keys and characters
// (engine/MainWindowHooks.h), and only while it is active.
//
// Text rules: editing writes only the bytes up to capacity - 2, so a text holds at most
// capacity - 1 bytes and the last byte of the buffer stays its terminator; a full-width
// character is two bytes, a half-width one one byte, and one byte is 8 pixels wide on screen.
// The caret goes as far as the end of the text, also of a full one (capacity - 1, the
// terminator's place): Backspace right after typing takes the last character typed.
#pragma once

#include <cstdint>

#include "platform/Platform.h"

namespace qv {

struct TextEntryField {
    std::int32_t characterWidth = 8;   // the caret cell
    std::int32_t characterHeight = 16;
    std::int32_t caretIndex = 0;       // a byte index into the text, at most capacity - 1
    std::int32_t originX = 0;          // client coordinates of the first character
    std::int32_t originY = 0;
    char* buffer = nullptr;            // the caller's text, zero-terminated
    std::int32_t capacity = 0;         // bytes of the buffer
    std::int32_t limit = 0;            // capacity - 2
    std::int32_t active = 0;           // keys and characters reach the field only while set
    bool caretCreated = false;
    bool caretShown = false;
};

// The field, for the whole program.
TextEntryField& textEntryField();

// The caret cell from the system's 16-pixel Gothic (8 by 16 on a standard system).
void measureEntryFont();

// Binds the buffer; limit = capacity - 2; with clear, the whole capacity becomes zero bytes.
void setEntryBuffer(char* buffer, int capacity, int clear);
void resetCaretIndex();
void setEntryOrigin(int x, int y);
void setTextEntryActive(int flag);
bool isTextEntryActive();

// Creates the caret at the caret index (two cells wide over a double-byte character), puts the
// composition point there and redraws the text.
void placeCaret(plat::WindowHandle window);
void hideEntryCaret();
void showEntryCaret();
// Hides and destroys the caret.
void destroyEntryCaret();
// The composition point back to its default place.
void resetCompositionWindow(plat::WindowHandle window);
// Switches text input on (katakana turns hiragana into katakana) or off.
void setImeMode(plat::WindowHandle window, int open, int katakana);
bool isImeOpen(plat::WindowHandle window);
// The whole capacity cleared, caret at 0, text redrawn, caret placed.
void clearTextEntry(plat::WindowHandle window);
// Redraws the text where the window that shows it draws it: the name entry window installs its
// painter when it opens (the field itself draws nothing).
void redrawEntryText();
using EntryTextPainter = void (*)();
void setEntryTextPainter(EntryTextPainter painter);

// Editing keys: Backspace, Delete, Home, End, Left and Right; others are ignored.
void entryKeyDown(plat::WindowHandle window, int virtualKey);
// One character byte; a lead byte takes its trail byte from the window's queue.
void entryChar(plat::WindowHandle window, int byte);
void insertSingleByte(std::uint8_t byte);
void insertDoubleByte(std::uint8_t lead, std::uint8_t trail);
void caretRight();
// Whether the position lies between the two bytes of a double-byte character of text.
bool isInsideDoubleByte(const char* text, int position);

// Opening and closing a field: caret, active flag, focus and text input together.
void activateTextEntry(plat::WindowHandle window, int katakana);
void deactivateTextEntry(plat::WindowHandle window);

// Hands the field to the main window's procedure.
void installTextEntryHooks();

}  // namespace qv
