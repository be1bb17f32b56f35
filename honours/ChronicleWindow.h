// The chronicle window: the entries of the chronicle in order, 18 rows a page, each with its
// month and, where the year changes (and at the top of a page), its year.
#pragma once

#include <cstdint>

#include "ui/Button.h"
#include "ui/Popup.h"
#include "ui/ScrollBar.h"

namespace qv {

inline constexpr std::uint32_t kChronicleRows = 18;

// The rows from the first-th entry (in chronological order) over the list rectangle.
void drawChronicleRows(TextCanvas& canvas, std::uint32_t first);
// The rows one wheel event moves: 0 when the system scrolls nothing, else |steps| x lines
// (a page for -1 or 18 and more lines); negative steps move down (a positive result).
std::int32_t chronicleWheelRows(int steps, int lines);

class ChronicleWindow : public PopupWindow {
public:
    ChronicleWindow() = default;
    ~ChronicleWindow() override;

    void show() override;
    void hide() override;
    void paint() override;
    void onEvent(EventRecord& event) override;
    int onRightButton(EventRecord& event) override;
    int onKey(EventRecord& event) override;
    int onWheel(EventRecord& event) override;
    std::uint32_t firstRow() const { return first_; }
    bool hasScrollBar() const { return bar_ != nullptr; }
    // Moves the page to the row (clamped to the entries) and redraws what changed.
    void scrollTo(std::int64_t row);

private:
    void redrawRows();

    std::uint32_t count_ = 0;
    std::uint32_t first_ = 0;
    PushButton* close_ = nullptr;
    ScrollBar* bar_ = nullptr;
};

}  // namespace qv
