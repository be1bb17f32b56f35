// The marker picker: a column of the fifteen markers a runner can wear in the race scene
// (none and fourteen colours) under a cancel button, opened beside the pointer.
#include <algorithm>
#include <array>
#include <memory>

#include "engine/Application.h"
#include "engine/Screen.h"
#include "platform/SjisLiteral.h"
#include "raceday/rules/PaddockRules.h"
#include "ui/Button.h"
#include "ui/DrawingFunctions.h"
#include "ui/Popup.h"
#include "versus/Services.h"

namespace qv {

using namespace plat::literals;

namespace {

constexpr std::uint16_t kPickerWindowId = 246;
// Marker buttons use their marker value as id, so this id must stay outside the range below
// kMarkerCount.
constexpr std::uint16_t kMarkerCancelId = 214;
constexpr int kPickerWidth = 80;
constexpr int kPickerHeight = 400;
// It lies outside the marker range, so callers can tell it from marker 0, which is a real choice
// meaning none.
constexpr std::uint32_t kCancelled = 0xFF;

// A button's id travels as event.code into the modal result, which chooseRunnerMarker returns as
// the marker.
class MarkerPicker : public PopupWindow {
public:
    // The window holds raw child pointers, so the buttons are detached before buttons_ destroys
    // them; entries are null if open never ran.
    ~MarkerPicker() override {
        for (auto& b : buttons_) {
            if (b != nullptr) removeChild(b.get());
        }
    }

    void open(plat::WindowHandle window) {
        // The middle of the 800 by 512 area serves when there is no screen or the pointer's x is
        // negative.
        Point at{400, 256};
        if (Screen* screen = screenOfWindow(window)) {
            const Point p = screen->screenMousePosition();
            if (p.x >= 0) at = p;
        }
        // Centred on the pointer but kept wholly inside the area: a pointer at x 10 gives -30,
        // raised to 0, and one at y 500 gives 300, lowered to 112.
        const int x = std::clamp(at.x - kPickerWidth / 2, 0, 800 - kPickerWidth);
        const int y = std::clamp(at.y - kPickerHeight / 2, 0, 512 - kPickerHeight);
        placePopup(window, kPickerWindowId, x, y, kPickerWidth, kPickerHeight);
        for (std::uint32_t i = 0; i < buttons_.size(); ++i) {
            // Entry 0 is cancel, so the markers are shifted by one: entry 1 has id 0 (none) and
            // entry 15 has id 14.
            const std::uint16_t buttonId = i == 0 ? kMarkerCancelId : static_cast<std::uint16_t>(i - 1);
            const char* caption = i == 0 ? "やめる"_sj.c_str() : i == 1 ? "なし"_sj.c_str() : "";
            auto button = std::make_unique<CaptionButton>(buttonId, 8, 8 + 24 * static_cast<int>(i), 64, 24, caption);
            button->setFillColour(i == 0 ? kAmber : kMarkerColours[i - 1]);
            button->setCaptionColours(i == 0 ? kBlack : kWhite);
            addChild(button.get());
            // The window got only a raw pointer; ownership stays in buttons_.
            buttons_[i] = std::move(button);
        }
        showPopup();
    }

    void paint() override { drawPanelRect(*this, Rect{0, 0, kPickerWidth, kPickerHeight}, 0); }

    void onEvent(EventRecord& event) override {
        if (event.type == kEventRightButton) {
            setModalResult(kCancelled);
            return;
        }
        // Left clicks with a code that is neither cancel nor a marker set no result, so the picker
        // stays open.
        if (event.type != kEventLeftButton) return;
        if (event.code == kMarkerCancelId) {
            setModalResult(kCancelled);
        } else if (event.code >= 0 && event.code < static_cast<std::int32_t>(kMarkerCount)) {
            setModalResult(event.code);
        }
    }

private:
    std::array<std::unique_ptr<CaptionButton>, 16> buttons_{};
};

}  // namespace

std::uint32_t chooseRunnerMarker() {
    MarkerPicker picker;
    const plat::WindowHandle window = mainWindowHandle();
    picker.open(window);
    const int result = runModal(window);
    picker.hidePopup();
    // Every result outside the marker range, negative ones included, is folded into the one
    // cancelled value.
    return result >= 0 && result < static_cast<int>(kMarkerCount) ? static_cast<std::uint32_t>(result) : kCancelled;
}

}  // namespace qv
