// The outcome of the player's farm's matings at the May and June month ends: one row per mare
// with her name, her new state and her mate, ten rows at a time with a scroll bar when there
// are more. The player closes it with its button or, after confirming, with a right click.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/Geometry.h"
#include "ui/Button.h"
#include "ui/Popup.h"
#include "ui/ScrollBar.h"

namespace qv {

class MatingResultsWindow : public PopupWindow {
public:
    static constexpr std::uint32_t kVisibleRows = 10;

    MatingResultsWindow() = default;
    ~MatingResultsWindow() override { destroyMatingResultsWindow(); }

    // The list (mare ids) must outlive the window.
    void showMatingResults(std::uint32_t count, const std::uint16_t* mares);
    void destroyMatingResultsWindow();

    void paint() override { paintMatingResults(); }
    void onEvent(EventRecord& event) override { onMatingResultsEvent(event); }
    int onRightButton(EventRecord& event) override;
    int onWheel(EventRecord& event) override;

    // Wheel steps (negative: towards the user) with the system's scroll lines (0xFFFFFFFF
    // whole pages); true when the first row moved.
    bool scrollMatingResultsByWheel(int steps, std::uint32_t lines);

    std::uint32_t firstRow() const { return bar_ != nullptr ? static_cast<std::uint32_t>(bar_->scrollBarPosition()) : 0; }
    bool hasScrollBar() const { return bar_ != nullptr; }
    const ScrollBar* scrollBar() const { return bar_.get(); }
    Rect listArea() const { return list_; }
    // The window's width and height for a list of count mares.
    static Point windowSize(std::uint32_t count);

private:
    void paintMatingResults();
    void paintMatingResultRows(bool force);
    void onMatingResultsEvent(EventRecord& event);

    std::unique_ptr<PushButton> close_;
    std::unique_ptr<ScrollBar> bar_;
    std::uint32_t count_ = 0;
    std::int32_t lastFirst_ = 0;
    const std::uint16_t* mares_ = nullptr;
    Rect list_{};
};

}  // namespace qv
