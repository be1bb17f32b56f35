// The records window, opened from the home screen (showNationalRecords, Services.h): the whole
// client area with the Japanese records or the course records of one home track (blocks 0-10),
// chosen by the buttons on the right; the close button, a right click or a click outside ends
// it. It always opens on the Japanese records.
#pragma once

#include <array>
#include <cstdint>

#include "ui/Button.h"
#include "ui/Popup.h"

namespace qv {

class NationalRecordWindow : public PopupWindow {
public:
    static constexpr std::uint16_t kWindowId = 251;
    static constexpr std::uint16_t kCloseId = 1792;
    static constexpr std::uint16_t kFirstBlockId = 1793;  // + block 0-10

    NationalRecordWindow() = default;
    ~NationalRecordWindow() override;

    // Builds the buttons and shows the window on block 0; nothing when open.
    void show() override;
    // Hides the window and deletes its buttons; nothing when closed.
    void hide() override;
    void onEvent(EventRecord& event) override;
    void paint() override;
    int onLeftButton(EventRecord& event) override;
    int onRightButton(EventRecord& event) override;

    std::uint32_t shownBlock() const { return shownBlock_; }

private:
    void chooseBlock(std::uint32_t block);

    PushButton* closeButton_ = nullptr;
    std::array<PictureRadioButton*, 11> blockButtons_{};
    std::uint32_t shownBlock_ = 0;
};

// The window's title of a block: "日本レコード", or the track's name and "競馬場  レコード".
const char* nationalRecordTitle(std::uint32_t block);
// A record time in tenths as minutes, seconds and tenths ("1.33.4"); "-.--.-" for none.
const char* recordTimeText(std::uint32_t tenths);

}  // namespace qv
