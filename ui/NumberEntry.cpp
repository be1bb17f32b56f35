/*
 * Runs a modal keypad that builds an unsigned number one digit at a time. onKey turns keys into
 * button codes, so keys and clicks both end in handleNumberCommand, which changes the value and
 * redraws the display or ends the modal loop. The value may leave the allowed range while it is
 * being typed, because the range is tested only on OK. askNumber ties the steps together: set up,
 * run the loop, hide, return the result.
 */
#include "ui/NumberEntry.h"

#include <algorithm>

#include "PictureIds.h"
#include "engine/Application.h"
#include "engine/Fonts.h"
#include "engine/PictureCache.h"
#include "engine/Screen.h"
#include "engine/SurfacePrimitives.h"
#include "platform/SjisLiteral.h"
#include "ui/InputWaits.h"

namespace qv {
namespace {

using namespace plat::literals;

constexpr int kPadWidth = 248;
constexpr int kPadHeight = 104;
constexpr PictureId kPadPicture = pic::NumberPad;
// Eight cells of 24 pixels make the width of 192.
constexpr Rect kDisplay{40, 12, 192, 24};
constexpr int kDisplayFont = 9;  // 24 pixels
constexpr Colour kDisplayColour = 8;
// The smallest number with eight digits; a value that has reached it takes no further digit.
constexpr std::uint32_t kEightDigits = 10'000'000;

constexpr const char* kDigits[10] = {"０"_sj, "１"_sj, "２"_sj, "３"_sj, "４"_sj,
                                     "５"_sj, "６"_sj, "７"_sj, "８"_sj, "９"_sj};
constexpr const char* kErrorText = "ＥＲＲＯＲ"_sj;

constexpr int kNumberEnterKey = 13;
constexpr int kNumberEscKey = 27;
constexpr int kNumberUpKey = 38;
constexpr int kRightKey = 39;
constexpr int kKeyC = 67;
constexpr int kKey0 = 48;
constexpr int kNumPad0 = 96;

// The button is allocated here and owned by the pad, which deletes it in hideNumberEntry.
PushButton* makeButton(std::uint16_t code, int x, int y, int w, PictureId normal, PictureId pressed) {
    return new PushButton(code, x, y, w, 24, normal, pressed, kNoPicture, 1);
}

}  // namespace

// After an earlier hide this does nothing, so the buttons are deleted only once.
NumberEntryWindow::~NumberEntryWindow() { hideNumberEntry(); }

void NumberEntryWindow::setupNumberEntry(std::uint32_t minimumValue, std::uint32_t maximumValue, int cancelFlag,
                                         plat::WindowHandle window) {
    // Setting up again while open would overwrite the button pointers and lose the buttons they
    // own.
    if (isWindowOpen()) return;
    value = 0;
    minimum = minimumValue;
    // The cap keeps "maximum" within the eight digits of the display and within the int that
    // carries the result.
    maximum = std::min(maximumValue, kNumberEntryLimit);
    cancelAllowed = cancelFlag;
    Screen* screen = screenOfWindow(window);
    // Without a Screen the pad is centred as if on 800 x 512, which puts it at (276, 204).
    const Point client = screen != nullptr ? screen->screenClientSize() : Point{800, 512};
    placePopup(window, kNumberEntryWindowId, fitSpan(-1, kPadWidth, client.x), fitSpan(-1, kPadHeight, client.y),
               kPadWidth, kPadHeight);
    for (int d = 0; d < 10; ++d) {
        // Two rows of five keys: digit 7 is column 2 of row 1, so it lies at x 56, y 72.
        digitButtons[d] = makeButton(static_cast<std::uint16_t>(kNumberDigitCode + d), 8 + 24 * (d % 5),
                                     48 + 24 * (d / 5), 24, pic::PadDigitKeys + d, pic::PadDigitKeysPressed + d);
        addChild(digitButtons[d]);
    }
    maximumButton = makeButton(kNumberMaximumCode, 128, 48, 56, pic::PadMaximumKey, pic::PadMaximumKeyPressed);
    clearButton = makeButton(kNumberClearCode, 128, 72, 56, pic::PadClearKey, pic::PadClearKeyPressed);
    okButton = makeButton(kNumberOkCode, 184, 72, 56, pic::PadOkKey, pic::PadOkKeyPressed);
    addChild(maximumButton);
    addChild(clearButton);
    addChild(okButton);
    // When cancelling is not allowed the pointer stays null, which drop in hideNumberEntry
    // accepts.
    if (cancelAllowed != 0) {
        cancelButton = makeButton(kNumberCancelCode, 184, 48, 56, pic::PadCancelKey, pic::PadCancelKeyPressed);
        addChild(cancelButton);
    }
    showPopup();
}

void NumberEntryWindow::hideNumberEntry() {
    if (!isWindowOpen()) return;
    hidePopup();
    // Takes the pointer by reference so that the member itself becomes null. The button leaves the
    // child list before it is deleted, so the window keeps no pointer to a dead child.
    auto drop = [this](PushButton*& button) {
        if (button == nullptr) return;
        removeChild(button);
        delete button;
        button = nullptr;
    };
    for (PushButton*& button : digitButtons) drop(button);
    drop(maximumButton);
    drop(clearButton);
    drop(okButton);
    drop(cancelButton);
}

void NumberEntryWindow::paint() {
    beginDraw(*this);
    drawCachedPicture(mainPictureCache, kPadPicture, 0, 0, kRasterTransparent, *this);
    drawNumberDisplay();
    endDraw(*this);
}

void NumberEntryWindow::drawNumberDisplay() {
    // Has its own drawing pair because the commands call it outside paint; within paint the two
    // pairs nest.
    beginDraw(*this);
    fillRect(kDisplay.x, kDisplay.y, kDisplay.w, kDisplay.h, kFillSolid, kRasterCopy, kDisplayColour);
    setTextColour(kRasterTransparent, kWhite, 0);
    selectFont(kDisplayFont);
    std::uint32_t rest = value;
    // Fills the cells from the right, lowest digit first: 305 puts 5 in cell 7, 0 in cell 6, 3 in
    // cell 5 and zeros in the rest.
    for (int i = 7; i >= 0; --i) {
        printText(kDisplay.x + 24 * i, kDisplay.y, kDigits[rest % 10], kNoTextLimit);
        rest /= 10;
    }
    restoreFont();
    endDraw(*this);
}

void NumberEntryWindow::drawNumberError() {
    beginDraw(*this);
    fillRect(kDisplay.x, kDisplay.y, kDisplay.w, kDisplay.h, kFillSolid, kRasterCopy, 0);
    setTextColour(kRasterTransparent, kWhite, 0);
    selectFont(kDisplayFont);
    // Five 24-pixel letters take 120 of the 192 pixels, leaving 36 on each side: 40 + 36 = 76.
    printText(76, kDisplay.y, kErrorText, kNoTextLimit);
    restoreFont();
    endDraw(*this);
}

int NumberEntryWindow::onRightButton(EventRecord&) {
    if (cancelAllowed != 0) requestModalExit();
    return 1;
}

// Rewrites the event in place: 53 in the top row and 101 on the number pad both become 1541, the
// code of digit 5. A key without a meaning here, or Esc when cancelling is not allowed, leaves the
// event as it was and returns 0.
int NumberEntryWindow::onKey(EventRecord& event) {
    const std::int32_t key = event.code;
    std::int32_t code = -1;
    if (key >= kKey0 && key <= kKey0 + 9) {
        code = kNumberDigitCode + (key - kKey0);
    } else if (key >= kNumPad0 && key <= kNumPad0 + 9) {
        code = kNumberDigitCode + (key - kNumPad0);
    } else if (key == kNumberUpKey || key == kRightKey) {
        code = kNumberMaximumCode;
    } else if (key == kKeyC) {
        code = kNumberClearCode;
    } else if (key == kNumberEnterKey) {
        code = kNumberOkCode;
    } else if (key == kNumberEscKey && cancelAllowed != 0) {
        code = kNumberCancelCode;
    }
    if (code == -1) return 0;
    event.code = code;
    return 1;
}

int NumberEntryWindow::handleNumberCommand(std::int32_t code) {
    switch (code) {
        case kNumberOkCode:
            if (value >= minimum && value <= maximum) {
                // An accepted value is at most 99,999,999, so the cast cannot yield the -1 that
                // stands for no result.
                setModalResult(static_cast<int>(value));
            } else {
                drawNumberError();
                // The value is untouched during the wait, so the redraw brings back what was
                // typed.
                waitFramesPumped(30);
                drawNumberDisplay();
            }
            return 1;
        case kNumberCancelCode:
            // No result is set, so the loop ends with -1.
            requestModalExit();
            return 1;
        case kNumberMaximumCode:
            // Digits typed afterwards are appended to the maximum: 500 followed by 3 gives 5003,
            // which OK then refuses.
            value = maximum;
            drawNumberDisplay();
            return 1;
        case kNumberClearCode:
            value = 0;
            drawNumberDisplay();
            return 1;
        default:
            break;
    }
    if (code >= kNumberDigitCode && code <= kNumberDigitCode + 9) {
        // The display holds eight digits: a ninth is ignored.
        if (value < kEightDigits) {
            // Shifts the number left by one place: 12 and code 1539 give 123. The largest value
            // let in here, 9,999,999, grows to 99,999,999 at most.
            value = 10 * value + static_cast<std::uint32_t>(code - kNumberDigitCode);
            drawNumberDisplay();
        }
        return 1;
    }
    return 0;
}

void NumberEntryWindow::onEvent(EventRecord& event) {
    if (event.type == kEventKey) {
        handleNumberCommand(event.code);
    } else if (event.type == kEventLeftButton) {
        // A press that matches no button code fell on the background, and there it drags the pad.
        if (handleNumberCommand(event.code) == 0) dragWindow();
    }
}

int askNumber(std::uint32_t minimum, std::uint32_t maximum, int cancelAllowed, plat::WindowHandle window) {
    NumberEntryWindow pad;
    pad.setupNumberEntry(minimum, maximum, cancelAllowed, window);
    // Blocks until OK is accepted or the pad is cancelled; the pad must already be set up and
    // shown.
    const int r = runModal(window);
    pad.hide();
    return r;
}

}  // namespace qv
