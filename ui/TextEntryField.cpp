/*
 * Edits the bound Shift-JIS buffer in place through one record that the functions here share.
 * setEntryBuffer has to come first, since without a buffer keys and characters change nothing. A
 * key or character changes the bytes or the caret index, and placeCaret then rebuilds the caret
 * cell, the composition point and the drawn text from them. The main window reaches all this
 * through the hooks set at the end.
 */
#include "ui/TextEntryField.h"

#include <algorithm>

#include "engine/Application.h"
#include "engine/MainWindowHooks.h"
#include "engine/ShiftJis.h"
#include "platform/GlyphSource.h"

namespace qv {
namespace {

constexpr int kBackspace = 0x08;
constexpr int kTab = 0x09;
constexpr int kReturn = 0x0D;
constexpr int kEscape = 0x1B;
constexpr int kEnd = 0x23;
constexpr int kHome = 0x24;
constexpr int kLeft = 0x25;
constexpr int kRight = 0x27;
constexpr int kDelete = 0x2E;
// How often a lead byte looks for its trail byte before it is dropped.
constexpr int kTrailPolls = 10;
// The caret cell never outgrows the 24-pixel text box it stands in.
constexpr int kTallestCell = 20;

// The record does not own its buffer: the caller has to keep it alive for as long as it is bound.
TextEntryField field;

// Plain char may be signed; without the cast a byte such as 0x83 could arrive as a negative
// number.
bool isLead(char byte) { return isShiftJisLeadByte(static_cast<std::uint8_t>(byte)) != 0; }

// The text from position at moves left by n bytes (1 or 2); the bytes freed at the limit become
// zero.
void closeUp(int at, int n) {
    // With limit 6 and n = 2 at index 2, bytes 4 to 6 move to 2 to 4, and 5 and 6 become zero. An
    // index past the limit is refused, so Delete behind a full text changes nothing.
    char* data = field.buffer;
    const int L = field.limit;
    if (data == nullptr || at < 0 || at > L) return;
    if (n == 2) {
        for (int i = at; i <= L - 2; ++i) data[i] = data[i + 2];
        if (L >= 1) data[L - 1] = 0;
    } else {
        for (int i = at; i <= L - 1; ++i) data[i] = data[i + 1];
    }
    data[L] = 0;
}

// After a shift right, a double-byte character that now starts exactly at the limit has lost
// its trail byte: it is cut off.
void cutAtLimit(int from) {
    // The walk has to begin at the start of a character, because a trail byte can have the value
    // of a lead byte and data[L] alone does not tell which it is. With limit 6, a pair at 5 and 6
    // shifted by one leaves its lead byte at 6, the walk lands there and the byte is cleared. A
    // pair that fits at 5 and 6 takes the walk to 7 and stays.
    char* data = field.buffer;
    const int L = field.limit;
    int pos = from;
    while (pos < L) pos += isLead(data[pos]) ? 2 : 1;
    if (pos == L && isLead(data[L])) data[L] = 0;
}

bool hasSystem() { return plat::hasBackend(); }

}  // namespace

TextEntryField& textEntryField() { return field; }

void measureEntryFont() {
    plat::GlyphFont font;
    font.open(plat::Typeface::gothic, 16, false);
    const plat::GlyphFontMetrics m = font.metrics();
    // Half the font's height is the width of one byte: 16 pixels give 8. Neither side may become
    // 0, since an empty rectangle is what hides the caret.
    field.characterWidth = std::max(font.pixelHeight() / 2, 1);
    field.characterHeight = std::clamp(m.height, 1, kTallestCell);
}

void setEntryBuffer(char* buffer, int capacity, int clear) {
    field.buffer = buffer;
    field.capacity = capacity;
    // A capacity of 20 gives limit 18, room for 19 bytes of text. Below 2 the limit is negative,
    // and the editing functions and placeCaret then do nothing to the text. The caret index is not
    // touched here; resetCaretIndex is a separate call.
    field.limit = capacity - 2;
    if (clear != 0 && buffer != nullptr && capacity > 0) std::fill_n(buffer, capacity, '\0');
}

void resetCaretIndex() { field.caretIndex = 0; }

void setEntryOrigin(int x, int y) {
    field.originX = x;
    field.originY = y;
}

void setTextEntryActive(int flag) { field.active = flag; }

bool isTextEntryActive() { return field.active != 0; }

void hideEntryCaret() {
    if (!field.caretCreated || !field.caretShown) return;
    field.caretShown = false;
    // The empty rectangle takes the caret off the screen. The flag above changes even without a
    // back end, so showing and hiding stay in step.
    if (hasSystem()) plat::backend().setCaret(mainWindowHandle(), plat::PixelRect{});
}

void showEntryCaret() {
    if (!field.caretCreated || field.caretShown || field.buffer == nullptr) return;
    field.caretShown = true;
    const bool wide = field.caretIndex <= field.limit && isLead(field.buffer[field.caretIndex]);
    // After a full text the caret stands in the text box's margin: half a cell keeps it inside.
    const bool afterFull = field.caretIndex > field.limit;
    const int width = wide        ? 2 * field.characterWidth
                      : afterFull ? std::max(field.characterWidth / 2, 1)
                                  : field.characterWidth;
    // The index counts bytes and a byte is one cell, so index 5 with cells of 8 stands 40 pixels
    // right of the origin, also behind full-width characters.
    const plat::PixelRect cell{field.originX + field.caretIndex * field.characterWidth, field.originY, width,
                               field.characterHeight};
    if (hasSystem()) plat::backend().setCaret(mainWindowHandle(), cell);
}

void destroyEntryCaret() {
    hideEntryCaret();
    field.caretCreated = false;
}

void placeCaret(plat::WindowHandle window) {
    // showEntryCaret returns at once for a caret already shown, so the old one goes first or its
    // cell would stay where it was. Without a usable buffer the caret stays destroyed.
    destroyEntryCaret();
    if (field.buffer == nullptr || field.limit < 0) return;
    field.caretCreated = true;
    showEntryCaret();
    // The composition starts where the caret stands, in the field's own font.
    if (hasSystem()) {
        plat::backend().setCompositionPoint(window, field.originX + field.caretIndex * field.characterWidth,
                                            field.originY);
    }
    // The painter runs with the caret off, and showEntryCaret then works out the cell again.
    hideEntryCaret();
    redrawEntryText();
    showEntryCaret();
}

void resetCompositionWindow(plat::WindowHandle window) {
    if (hasSystem()) plat::backend().setCompositionPoint(window, -1, -1);
}

void setImeMode(plat::WindowHandle window, int open, int katakana) {
    if (!hasSystem()) return;
    if (open != 0) {
        plat::backend().startTextInput(window, katakana != 0);
    } else {
        plat::backend().stopTextInput();
    }
}

bool isImeOpen(plat::WindowHandle) { return hasSystem() && plat::backend().isTextInputOn(); }

void clearTextEntry(plat::WindowHandle window) {
    if (field.buffer != nullptr && field.capacity > 0) std::fill_n(field.buffer, field.capacity, '\0');
    field.caretIndex = 0;
    hideEntryCaret();
    redrawEntryText();
    placeCaret(window);
}

namespace {
// While this is null, editing still changes the buffer but no text is drawn.
EntryTextPainter gEntryTextPainter = nullptr;
}  // namespace

void setEntryTextPainter(EntryTextPainter painter) { gEntryTextPainter = painter; }

void redrawEntryText() {
    if (gEntryTextPainter != nullptr) gEntryTextPainter();
}

// Counts the run of lead-valued bytes just before the position. The byte before that run ends a
// character, so the run starts on a boundary and its bytes pair up: an odd count leaves one
// waiting for its trail byte. In 83 83 41 (hex), position 1 has one such byte before it and is
// inside a pair; position 2 has two and is not.
bool isInsideDoubleByte(const char* text, int position) {
    int leads = 0;
    for (int i = position - 1; i >= 0 && isLead(text[i]); --i) ++leads;
    return (leads & 1) != 0;
}

void caretRight() {
    const char* data = field.buffer;
    const int c = field.caretIndex;
    // With limit 6, a pair at 5 takes the caret to 7, the terminator's place. A lead byte at 6 has
    // no room for its trail byte, and the caret stays.
    if (data == nullptr || c > field.limit || data[c] == 0) return;
    // As far as the terminator's place after a full text: the last character typed stands
    // before the caret, where Backspace takes it.
    if (!isLead(data[c])) {
        field.caretIndex = c + 1;
    } else if (c + 1 <= field.limit) {
        field.caretIndex = c + 2;
    }
}

void entryKeyDown(plat::WindowHandle window, int virtualKey) {
    char* data = field.buffer;
    if (data == nullptr || field.limit < 0) return;
    // A reference into the field: changing c moves the caret that placeCaret reads below.
    int& c = field.caretIndex;
    switch (virtualKey) {
        case kBackspace:
            if (c > 0) {
                // One byte back may land inside a pair. With a pair at 4 and 5 and the caret at 6,
                // c goes to 5, then to 4, and two bytes are closed up.
                --c;
                if (isInsideDoubleByte(data, c)) {
                    --c;
                    closeUp(c, 2);
                } else {
                    closeUp(c, 1);
                }
                hideEntryCaret();
                redrawEntryText();
            }
            break;
        case kDelete:
            closeUp(c, isLead(data[c]) ? 2 : 1);
            break;
        case kHome: c = 0; break;
        case kEnd: {
            int end = 0;
            while (end <= field.limit && data[end] != 0) ++end;
            c = end;
            // If the text ends in a lead byte without its trail byte, the caret goes in front of
            // that byte.
            if (isInsideDoubleByte(data, c)) --c;
            break;
        }
        case kLeft:
            c = std::max(c - 1, 0);
            if (isInsideDoubleByte(data, c)) --c;
            break;
        case kRight: caretRight(); break;
        default: return;
    }
    placeCaret(window);
}

void insertSingleByte(std::uint8_t byte) {
    char* data = field.buffer;
    const int L = field.limit;
    const int c = field.caretIndex;
    if (data == nullptr || L < 0 || c > L) return;
    // In these two cases the character under the caret would itself be pushed out, so the byte is
    // refused. Otherwise the end of the text gives way: with limit 4, X typed at index 1 of ABCDE
    // gives AXBCD.
    if ((c == L && data[c] != 0) || (c == L - 1 && isLead(data[c]))) return;
    for (int i = L; i >= c + 1; --i) data[i] = data[i - 1];
    cutAtLimit(c + 1);
    data[c] = static_cast<char>(byte);
    hideEntryCaret();
    redrawEntryText();
    showEntryCaret();
    // This moves only the index; the caret on screen follows when entryChar calls placeCaret.
    caretRight();
}

void insertDoubleByte(std::uint8_t lead, std::uint8_t trail) {
    char* data = field.buffer;
    const int L = field.limit;
    const int c = field.caretIndex;
    if (data == nullptr || L < 1 || c > L) return;
    // Both bytes must lie within the limit: the last place cannot take a pair, and the one before
    // it takes a pair only while it is empty.
    if (c == L || (c == L - 1 && data[c] != 0)) return;
    for (int i = L; i >= c + 2; --i) data[i] = data[i - 2];
    cutAtLimit(c + 2);
    data[c] = static_cast<char>(lead);
    data[c + 1] = static_cast<char>(trail);
    hideEntryCaret();
    redrawEntryText();
    showEntryCaret();
    caretRight();
}

void entryChar(plat::WindowHandle window, int byte) {
    const auto b = static_cast<std::uint8_t>(byte & 0xFF);
    if (isShiftJisLeadByte(b) != 0) {
        // The input method sends a character as two messages: the trail byte is already queued.
        plat::Message trail;
        for (int i = 0; i < kTrailPolls; ++i) {
            if (hasSystem() && plat::backend().peekMessageOf(window, plat::WM_CHAR, trail)) {
                insertDoubleByte(b, static_cast<std::uint8_t>(trail.wParam & 0xFF));
                placeCaret(window);
                return;
            }
        }
        // No trail byte came, so the lead byte is dropped: stored alone, it would claim the next
        // byte of the text as its trail.
        return;
    }
    // Backspace is carried out as a key in entryKeyDown; its character must not enter the text as
    // well.
    if (b == kBackspace || b == kTab || b == kReturn || b == kEscape) return;
    insertSingleByte(b);
    placeCaret(window);
}

void activateTextEntry(plat::WindowHandle window, int katakana) {
    placeCaret(window);
    field.active = 1;
    setImeMode(window, 1, katakana);
}

void deactivateTextEntry(plat::WindowHandle window) {
    // The buffer, its text and the caret index stay as they are, so the caller can still read what
    // was typed.
    field.active = 0;
    destroyEntryCaret();
    resetCompositionWindow(window);
    setImeMode(window, 0, 0);
}

void installTextEntryHooks() {
    TextEntryHooks hooks;
    hooks.measureFont = measureEntryFont;
    // The lambdas ask for the main window at each call, so its handle need not exist yet when the
    // hooks are installed.
    hooks.resetCompositionWindow = [] { resetCompositionWindow(mainWindowHandle()); };
    hooks.isTextEntryActive = isTextEntryActive;
    hooks.placeCaret = [] { placeCaret(mainWindowHandle()); };
    hooks.destroyCaret = destroyEntryCaret;
    hooks.onKey = [](int virtualKey) { entryKeyDown(mainWindowHandle(), virtualKey); };
    hooks.onChar = [](int character) { entryChar(mainWindowHandle(), character); };
    setTextEntryHooks(hooks);
}

}  // namespace qv
