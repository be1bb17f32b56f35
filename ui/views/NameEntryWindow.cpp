/*
 * Runs one shared modal popup in which the player types a name, password or memo straight into the
 * caller's buffer. The enter functions fix the size and layout, and openAndRunNameEntry opens the
 * window, runs the modal loop and hides it again. onKey turns Enter and Esc into the buttons'
 * codes, so that onEvent treats keys and clicks alike. OK ends the loop with result 0 only once
 * validateNameEntry accepts the text; any other result empties the buffer. The caret is hidden and
 * text entry paused around checks and window moves, then both are restored.
 */
#include "ui/views/NameEntryWindow.h"

#include <algorithm>
#include <cstring>

#include "MessageIds.h"
#include "PictureIds.h"
#include "engine/Application.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/ShiftJis.h"
#include "ui/DrawingFunctions.h"
#include "ui/MessageBox.h"
#include "ui/TextEntryField.h"
#include "ui/views/GameMessageReader.h"
#include "ui/views/NameRules.h"
#include "world/HorseNames.h"
#include "world/HorseRecords.h"
#include "world/PlayerRecord.h"

namespace qv {
namespace {

constexpr int kButtonWidth = 56;
constexpr int kButtonHeight = 24;
constexpr int kTextBoxHeight = 24;
constexpr int kToggleSize = 16;
constexpr int kEnterKey = 0x0D;
constexpr int kEscKey = 0x1B;

constexpr PictureId kOkPictures[2] = {pic::DecideButton, pic::DecideButtonPressed};
constexpr PictureId kCancelPictures[2] = {pic::CancelButton, pic::CancelButtonPressed};
constexpr PictureId kSuggestPictures[2] = {pic::SuggestButton, pic::SuggestButtonPressed};
constexpr PictureId kToggleReleased = pic::ToggleBox;
constexpr PictureId kTogglePressed = pic::ToggleBoxPressed;

// One row per layout number, in the order of the kNameLayout constants. The last point is the
// second button's place, which serves Suggest in the horse-name layout and Cancel elsewhere.
constexpr NameEntryGeometry kGeometry[kNameLayoutCount] = {
    {272, 88, {8, 32}, {208, 8}, {208, 32}},    // free text
    {320, 80, {48, 40}, {248, 16}, {248, 40}},  // horse name
    {600, 80, {8, 40}, {472, 8}, {528, 8}},     // horse password
    {152, 96, {16, 64}, {88, 8}, {88, 32}},     // short text
    {184, 88, {16, 48}, {56, 16}, {112, 16}},   // young horse's name
    {392, 88, {16, 48}, {264, 16}, {320, 16}},  // memo
};

// What the layouts 1-5 fix; the free text takes the caller's flags.
struct LayoutFlags {
    int katakana;
    int cancel;
};
// Row 0 is not read, as openNameEntry skips the table for the free text. The horse name is the one
// fixed layout in katakana and the one without cancel.
constexpr LayoutFlags kLayoutFlags[kNameLayoutCount] = {{0, 0}, {1, 0}, {0, 1}, {0, 1}, {0, 1}, {0, 1}};

// The crown-name boxes of the horse-name layout, and their toggles to the left.
int crownBoxX(int i) { return 40 + 112 * i; }
// The second toggle is at x 128 and its box at 152, 80 wide, so it ends at 232, left of the
// buttons at 248.
int crownToggleX(int i) { return 16 + 112 * i; }
constexpr int kCrownY = 16;

// The button leaves the window's children before it is deleted, or the window would keep a pointer
// to freed memory. The pointer is taken by reference and set to null, so a second call does
// nothing.
void deleteButton(Window& window, PushButton*& button) {
    if (button == nullptr) return;
    window.removeChild(button);
    delete button;
    button = nullptr;
}

}  // namespace

const NameEntryGeometry& nameEntryGeometry(int layout) {
    // A layout number out of range uses the nearest row: -1 the first, 9 the last.
    return kGeometry[std::clamp(layout, 0, kNameLayoutCount - 1)];
}

// When the window was already closed, hide returns at once.
NameEntryWindow::~NameEntryWindow() { hide(); }

// The width follows the capacity at 8 pixels a byte. The password's 73 bytes give 584, so its box
// runs from 8 to 592 in a window 600 wide.
Rect NameEntryWindow::textBoxRect() const {
    const NameEntryGeometry& g = nameEntryGeometry(layout);
    return Rect{g.textBox.x, g.textBox.y, capacity * 8, kTextBoxHeight};
}

void NameEntryWindow::openNameEntry(char* text, int size, int kana, int cancel, int x, int y, int layoutNumber,
                                    std::uint16_t horseId, int clear, PasswordCheck check) {
    // A size of 1 would hold the terminator and no text. The refusal is silent, which is why
    // openAndRunNameEntry makes the same test before it starts the loop.
    if (isWindowOpen() || size < 2 || text == nullptr) return;
    setEntryTextPainter(drawOpenNameEntryText);
    layout = static_cast<std::uint8_t>(std::clamp(layoutNumber, 0, kNameLayoutCount - 1));
    horse = horseId;
    passwordCheck = check;
    buffer = text;
    capacity = size;
    katakana = kana;
    cancelAllowed = cancel;
    // Outside the free text, the kana and cancel arguments have no effect.
    if (layout != kNameLayoutFreeText) {
        katakana = kLayoutFlags[layout].katakana;
        cancelAllowed = kLayoutFlags[layout].cancel;
    }

    const NameEntryGeometry& g = nameEntryGeometry(layout);
    const plat::WindowHandle window = mainWindowHandle();
    Screen* screen = screenOfWindow(window);
    const Point client = screen != nullptr ? screen->screenClientSize() : Point{800, 512};
    placePopup(window, 0, fitSpan(x, g.width, client.x), fitSpan(y, g.height, client.y), g.width, g.height);

    okButton = new PushButton(kNameEntryOkCode, g.okButton.x, g.okButton.y, kButtonWidth, kButtonHeight, kOkPictures[0],
                              kOkPictures[1], kNoPicture, 0);
    addChild(okButton);
    if (layout == kNameLayoutHorseName) {
        suggestButton = new PushButton(kNameEntrySuggestCode, g.secondButton.x, g.secondButton.y, kButtonWidth,
                                       kButtonHeight, kSuggestPictures[0], kSuggestPictures[1], kNoPicture, 0);
        addChild(suggestButton);
        createCrownToggles(horseId);
    } else if (cancelAllowed != 0) {
        cancelButton = new PushButton(kNameEntryCancelCode, g.secondButton.x, g.secondButton.y, kButtonWidth,
                                      kButtonHeight, kCancelPictures[0], kCancelPictures[1], kNoPicture, 0);
        addChild(cancelButton);
    }

    resetCaretIndex();
    setEntryBuffer(buffer, capacity, clear);
    beginDraw(*this);
    showPopup();
    endDraw(*this);
    const Rect box = textBoxRect();
    // The origin is the popup's position plus the box plus the 4 pixels drawEntryText insets the
    // text; the two insets must stay equal or the caret parts from the text. A horse-name popup at
    // (100, 50) gives (152, 94).
    setEntryOrigin(position.x + box.x + 4, position.y + box.y + 4);
    activateTextEntry(window, katakana);
}

void NameEntryWindow::createCrownToggles(std::uint16_t horseId) {
    for (int i = 0; i < 2; ++i) {
        // Position 0 means this crown name is not used. Its toggle stays null, so later code tests
        // the pointer first.
        if (playerCrownNamePosition(static_cast<std::uint32_t>(i)) == 0) continue;
        crownToggles[i] =
            new PictureToggleButton(static_cast<std::uint16_t>(kNameEntryCrownCode + i), crownToggleX(i), kCrownY,
                                    kToggleSize, kToggleSize, kToggleReleased, kTogglePressed, kNoPicture, 0);
        // Both start pressed and stay so when no rule applies; suggestHorseName then draws one of
        // them at random.
        crownToggles[i]->setPressed(1);
        addChild(crownToggles[i]);
    }
    // The player's rule says which crown name this horse is meant to carry.
    bool first = true;
    switch (playerCrownNameRule()) {
        case 1: first = horseSex(horseId) == 0; break;
        case 2: first = isHomeBredPlayersHorse(horseId); break;
        default: return;
    }
    // The crown the rule does not choose is released even if it is the only one. Under rule 1, a
    // horse whose sex is not 0 and a player with only the first crown name leave no toggle
    // pressed, so the suggestion starts without a crown.
    if (crownToggles[0] != nullptr) crownToggles[0]->setPressed(first ? 1 : 0);
    if (crownToggles[1] != nullptr) crownToggles[1]->setPressed(first ? 0 : 1);
}

void NameEntryWindow::closeButtons() {
    deleteButton(*this, okButton);
    deleteButton(*this, cancelButton);
    deleteButton(*this, suggestButton);
    for (PictureToggleButton*& toggle : crownToggles) {
        // A PushButton*& cannot bind to a PictureToggleButton*, so a copy is passed and the member
        // is set to null by hand.
        PushButton* button = toggle;
        deleteButton(*this, button);
        toggle = nullptr;
    }
}

// Text entry stops while the window and its buttons still exist; only then is the popup hidden and
// its children deleted.
void NameEntryWindow::hide() {
    if (!isWindowOpen()) return;
    deactivateTextEntry(screenWindow);
    hidePopup();
    closeButtons();
}

void NameEntryWindow::paint() {
    beginDraw(*this);
    drawPanelRect(*this, Rect{0, 0, area.w, area.h}, kStandardPanelTheme);
    if (layout == kNameLayoutHorseName) {
        setTextColour(kRasterTransparent, kNearBlack, 0);
        for (std::uint32_t i = 0; i < 2; ++i) {
            if (playerCrownNamePosition(i) == 0) continue;
            const int x = crownBoxX(static_cast<int>(i));
            fillRect(x, kCrownY, 80, 16, 0, kRasterCopy, kWhite);
            printText(x, kCrownY, playerCrownName(i), kNoTextLimit);
        }
    }
    drawEntryText();
    endDraw(*this);
}

// Also called on its own, as the painter openNameEntry registers, so it checks for an open window
// and brackets its own drawing, nested when paint calls it. The whole box is filled first, which
// wipes characters since deleted.
void NameEntryWindow::drawEntryText() {
    if (!isWindowOpen() || buffer == nullptr) return;
    const Rect box = textBoxRect();
    beginDraw(*this);
    fillRect(box.x, box.y, box.w, box.h, 0, kRasterCopy, kNearBlack);
    setTextColour(kRasterTransparent, kWhite, 0);
    printText(box.x + 4, box.y + 4, buffer, capacity);
    endDraw(*this);
}

void NameEntryWindow::suggestHorseName() {
    if (buffer == nullptr) return;
    // Old text must go first: without a crown name, the suggestion below starts from an empty
    // buffer.
    std::fill_n(buffer, capacity, '\0');
    const bool pressed0 = crownToggles[0] != nullptr && crownToggles[0]->isPressed();
    const bool pressed1 = crownToggles[1] != nullptr && crownToggles[1]->isPressed();
    int crown = -1;
    if (pressed0 && pressed1) {
        crown = randomBelow(2);
    } else if (pressed0) {
        crown = 0;
    } else if (pressed1) {
        crown = 1;
    }
    std::uint32_t crownPosition = 0;
    if (crown >= 0) {
        // The crown name is written first, one byte short of the capacity to keep the terminator.
        // Its position goes along so that the free function can complete the name around it.
        copyStringLimited(buffer, playerCrownName(static_cast<std::uint32_t>(crown)),
                          static_cast<std::uint32_t>(capacity - 1));
        crownPosition = playerCrownNamePosition(static_cast<std::uint32_t>(crown));
    }
    // The qv:: is needed: inside the class, the plain name finds this method instead of the free
    // function.
    qv::suggestHorseName(horse, buffer, static_cast<std::size_t>(capacity), crownPosition);
    hideEntryCaret();
    drawEntryText();
    showEntryCaret();
}

// Entry is paused because message boxes may open here, and there is no early return, so every path
// resumes it. A refusal leaves the text as it is and the window open.
int NameEntryWindow::validateNameEntry() {
    hideEntryCaret();
    redrawEntryText();
    setTextEntryActive(0);
    NameCheck check;
    if (layout == kNameLayoutYoungHorseName) {
        check = checkYoungHorseName(buffer);
    } else if (layout == kNameLayoutMemo) {
        // A memo is accepted whatever it holds.
        check.accepted = true;
    } else if (katakana != 0) {
        check = checkKatakanaName(buffer, layout == kNameLayoutHorseName);
    } else {
        check = checkFullWidthText(buffer);
    }
    if (!check.accepted && check.message != kNoMessage) showMessage(messageText(check.message).c_str(), screenWindow);
    // The password test sees only text that has passed the full-width check, so one attempt shows
    // at most one message.
    if (check.accepted && layout == kNameLayoutPassword && passwordCheck != nullptr && !passwordCheck(buffer)) {
        showMessage(messageText(msg::PasswordRefused).c_str(), screenWindow);
        check.accepted = false;
    }
    setTextEntryActive(1);
    showEntryCaret();
    return check.accepted ? 1 : 0;
}

// Only the code is rewritten; the type stays a key event, which onEvent accepts with the OK or
// Cancel code. Esc on a filled field keeps its own code, and onEvent ignores that. Where cancel is
// not allowed, Esc on an empty field does nothing.
int NameEntryWindow::onKey(EventRecord& event) {
    if (event.code == kEnterKey) {
        event.code = kNameEntryOkCode;
        return 1;
    }
    if (event.code != kEscKey) return 0;
    // Esc empties a field first; only an empty field is cancelled by it.
    if (buffer != nullptr && buffer[0] != 0) {
        clearTextEntry(screenWindow);
    } else if (cancelAllowed != 0) {
        clearTextEntry(screenWindow);
        event.code = kNameEntryCancelCode;
    }
    return 1;
}

// Ends the loop directly, without passing through the Cancel code.
int NameEntryWindow::onRightButton(EventRecord&) {
    if (cancelAllowed == 0) return 0;
    clearTextEntry(screenWindow);
    requestModalExit();
    return 1;
}

// Left clicks with any code but the buttons' and toggles' reach the last branch and drag the
// window. Suggest and the toggles return before the input method is touched.
void NameEntryWindow::onEvent(EventRecord& event) {
    if (event.type == kEventLeftButton) {
        if (event.code == kNameEntrySuggestCode) {
            suggestHorseName();
            return;
        }
        // The crown toggles flip by themselves.
        if (event.code == kNameEntryCrownCode || event.code == kNameEntryCrownCode + 1) return;
    } else if (event.type != kEventKey || (event.code != kNameEntryOkCode && event.code != kNameEntryCancelCode)) {
        return;
    }
    const plat::WindowHandle window = screenWindow;
    // The input method rests while a button is handled or the window moves.
    const int imeWasOpen = isImeOpen(window);
    setImeMode(window, 0, 0);
    if (event.code == kNameEntryOkCode) {
        // 0 is the result openAndRunNameEntry takes as accepted; a refused text sets none and the
        // loop goes on.
        if (validateNameEntry() != 0) setModalResult(0);
    } else if (event.code == kNameEntryCancelCode) {
        clearTextEntry(window);
        requestModalExit();
    } else {
        hideEntryCaret();
        redrawEntryText();
        setTextEntryActive(0);
        dragWindow();
        setTextEntryActive(1);
        const Rect box = textBoxRect();
        // The origin includes the popup's position, so it is worked out again after the move,
        // before the caret is shown.
        setEntryOrigin(position.x + box.x + 4, position.y + box.y + 4);
        showEntryCaret();
        placeCaret(window);
    }
    if (imeWasOpen != 0) setImeMode(window, 1, katakana);
}

// Built on first use and shared by all the entry functions, so only one entry can be open at a
// time.
NameEntryWindow& nameEntryWindow() {
    static NameEntryWindow window;
    return window;
}

void drawOpenNameEntryText() { nameEntryWindow().drawEntryText(); }

int openAndRunNameEntry(char* text, int size, int kana, int cancel, int x, int y, int layout, std::uint16_t horse,
                        int clear, PasswordCheck check) {
    NameEntryWindow& window = nameEntryWindow();
    // A request the window cannot take would leave the modal loop with nothing to end it.
    if (window.isWindowOpen() || size < 2 || text == nullptr) return 0;
    window.openNameEntry(text, size, kana, cancel, x, y, layout, horse, clear, check);
    const int result = runModal(mainWindowHandle());
    window.hide();
    if (result == 0) return 1;
    // Cancelling wipes the text that was there before, too, and writes all size bytes, so the
    // buffer must really be that long. A refused request also returns 0 but leaves the buffer
    // untouched.
    std::fill_n(text, size, '\0');
    return 0;
}

int enterText(char* buffer, int capacity, int katakana, int cancelAllowed, int x, int y) {
    return openAndRunNameEntry(buffer, capacity, katakana, cancelAllowed, x, y, kNameLayoutFreeText, kNoHorse, 1);
}

// 19 bytes hold nine two-byte characters and the terminator. With no cancel in this layout, the
// window closes itself only on an accepted name.
int enterHorseName(std::uint16_t horse, char* buffer, int x, int y) {
    return openAndRunNameEntry(buffer, 19, 1, 0, x, y, kNameLayoutHorseName, horse, 1);
}

// Room for 36 two-byte characters and the terminator. A null isPassword skips the password test
// and leaves only the full-width check.
int enterPasswordText(char* buffer, PasswordCheck isPassword) {
    return openAndRunNameEntry(buffer, 73, 0, 1, -1, -1, kNameLayoutPassword, kNoHorse, 1, isPassword);
}

int enterShortText(char* buffer) {
    return openAndRunNameEntry(buffer, 15, 0, 1, -1, -1, kNameLayoutShortText, kNoHorse, 0);
}

int enterName19(char* buffer) {
    return openAndRunNameEntry(buffer, 19, 0, 1, -1, -1, kNameLayoutYoungHorseName, kNoHorse, 1);
}

int enterMemoText(char* buffer) { return openAndRunNameEntry(buffer, 45, 0, 1, -1, -1, kNameLayoutMemo, kNoHorse, 0); }

}  // namespace qv
