// The month's race results of the player's (or the club's) horses: horse, race, class,
// jockey, place and the money earned, ten rows a page with a scroll bar when there are more.
// The row under the pointer is framed; a click on a row opens the race information of that
// race. The month end gathers and sorts the rows, shows the window, runs it modally and closes
// it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Surface.h"
#include "programme/world/RaceKey.h"
#include "ui/Button.h"
#include "ui/Popup.h"
#include "ui/ScrollBar.h"

namespace qv {

class MonthResultsWindow : public PopupWindow {
public:
    static constexpr std::uint32_t kPageRows = 10;
    static constexpr std::uint32_t kNoRow = 10;

    MonthResultsWindow() = default;
    ~MonthResultsWindow() override { closeMonthResults(); }

    // Shows the list of count runs: horses, race keys and their result words (bits 28-31 15
    // minus the place from 0, 24-27 the grade, 8-23 the money in 10,000 yen). The arrays must
    // outlive the window.
    void showMonthRaceResults(std::uint32_t count, const std::uint16_t* horses, const RaceKey* keys,
                              const std::uint32_t* words);
    // Hides the window and deletes its controls.
    void closeMonthResults();
    void hide() override { closeMonthResults(); }

    void paint() override;
    void onEvent(EventRecord& event) override;
    void onTick(EventRecord& event) override;
    int onRightButton(EventRecord& event) override;
    int onWheel(EventRecord& event) override;

    // The page row (0-9) under a window-local point, kNoRow for none or while another window
    // lies over this one.
    std::uint32_t monthResultRowAt(Point p) const;
    // Wheel steps (negative: towards the user) with the system's scroll lines (0xFFFFFFFF whole
    // pages); true when the top row moved.
    bool scrollMonthResultsByWheel(int steps, std::uint32_t lines);
    // Frames a page row as the pointer does (kNoRow removes the frame).
    void hoverMonthResultRow(std::uint32_t row);

    std::uint32_t topRow() const { return bar_ != nullptr ? static_cast<std::uint32_t>(bar_->scrollBarPosition()) : 0; }
    std::uint32_t hoveredRow() const { return hovered_; }
    bool hasScrollBar() const { return bar_ != nullptr; }
    Rect listArea() const { return list_; }
    // The window's width and height for count rows.
    static Point windowSize(std::uint32_t count);
    // The class printed for a grade: the 特別 forms of 500万下 and 900万下 as their plain class.
    static std::uint32_t shownGrade(std::uint32_t grade);

private:
    void paintMonthResultsFrame();
    void drawMonthResultRows();
    void removeHoverFrame();
    Rect rowBox(std::uint32_t row) const;

    std::unique_ptr<PushButton> close_;
    std::unique_ptr<ScrollBar> bar_;
    std::uint32_t count_ = 0;
    std::int32_t lastTop_ = 0;
    const std::uint16_t* horses_ = nullptr;
    const RaceKey* keys_ = nullptr;
    const std::uint32_t* words_ = nullptr;
    Rect list_{};
    std::vector<Colour> under_;
    std::uint32_t hovered_ = kNoRow;
};

}  // namespace qv
