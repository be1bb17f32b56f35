// The number pad: ten digit keys, "maximum", "clear", OK and (when allowed) cancel under an
// eight-digit display. Digits are typed from the left into the value; OK accepts it only
// within the range, else the display shows "ＥＲＲＯＲ" for half a second and the value stays.
// The keyboard types too: the digits, Up or Right for the maximum, C, Enter and Esc.
#pragma once

#include <cstdint>

#include "engine/EventRecord.h"
#include "platform/Platform.h"
#include "ui/Button.h"
#include "ui/Popup.h"

namespace qv {

constexpr std::uint16_t kNumberEntryWindowId = 0xF00;
// The display holds eight digits.
constexpr std::uint32_t kNumberEntryLimit = 99'999'999;

enum NumberEntryCode : std::uint16_t {
    kNumberOkCode = 256,
    kNumberCancelCode = 512,
    kNumberMaximumCode = 768,
    kNumberClearCode = 1280,
    kNumberDigitCode = 1536,  // + the digit
};

class NumberEntryWindow : public PopupWindow {
public:
    NumberEntryWindow() = default;
    // A pad still open is hidden first.
    ~NumberEntryWindow() override;

    void hide() override { hideNumberEntry(); }
    void onEvent(EventRecord& event) override;
    // The pad picture, then the display.
    void paint() override;
    // Cancels when cancelling is allowed; always taken.
    int onRightButton(EventRecord& event) override;
    // The pad's keys become their buttons' codes.
    int onKey(EventRecord& event) override;

    // Centres the pad on the client area, value 0, and shows it; nothing while it is open.
    void setupNumberEntry(std::uint32_t minimumValue, std::uint32_t maximumValue, int cancelAllowed,
                          plat::WindowHandle window);
    void hideNumberEntry();
    // 1 when the code is one of the pad's, 0 for any other (a press on the background).
    int handleNumberCommand(std::int32_t code);
    // The value as eight full-width digits, leading zeros included.
    void drawNumberDisplay();
    void drawNumberError();

    PushButton* digitButtons[10] = {};
    PushButton* maximumButton = nullptr;
    PushButton* clearButton = nullptr;
    PushButton* okButton = nullptr;
    PushButton* cancelButton = nullptr;
    std::int32_t cancelAllowed = 0;
    std::uint32_t value = 0;
    std::uint32_t maximum = 0;
    std::uint32_t minimum = 0;
};

// The number entered, or -1 when cancelled.
int askNumber(std::uint32_t minimum, std::uint32_t maximum, int cancelAllowed, plat::WindowHandle window);

}  // namespace qv
