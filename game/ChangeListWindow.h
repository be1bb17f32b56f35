// The new year's list of the player's stud fees or broodmare values before and after the
// revaluation: each horse's name, age, old and new figure and a mark of the trend. Read-only;
// the player closes it (button, Escape or a right click) and confirms.
#pragma once

#include <cstdint>
#include <memory>

#include "ui/Button.h"
#include "ui/Popup.h"
#include "ui/ScrollBar.h"

namespace qv {

class ChangeListWindow : public PopupWindow {
public:
    static constexpr std::uint32_t kStudFees = 0;
    static constexpr std::uint32_t kValuations = 1;
    static constexpr std::uint32_t kVisibleRows = 10;

    ChangeListWindow() = default;
    ~ChangeListWindow() override { closeChangeList(); }

    // ids: sire ids (stud fees) or mare ids (valuations); oldValues: their fee or value units
    // before the revaluation. Both must outlive the window.
    void openChangeList(std::uint32_t kind, std::uint32_t count, const std::uint16_t* ids,
                        const std::uint8_t* oldValues);
    void closeChangeList();

    void hide() override { closeChangeList(); }
    void paint() override { paintChangeList(); }
    void onEvent(EventRecord& event) override { onChangeListCommand(event); }
    int onRightButton(EventRecord& event) override;
    int onKey(EventRecord& event) override { return onChangeListKey(event); }
    int onWheel(EventRecord& event) override { return onChangeListWheel(event); }

    // Scrolls by a wheel of `steps` (negative: towards the user) with the system's lines.
    bool scrollByWheel(int steps, unsigned lines);

    std::uint32_t firstRow() const { return first_; }
    bool hasScrollBar() const { return bar_ != nullptr; }
    std::uint32_t rowCount() const { return count_; }

    // The trend mark and colour of a row: "－", "↑" or "↓".
    struct Trend {
        const char* mark;
        std::uint16_t colour;
    };
    static Trend trendOf(std::uint32_t oldUnits, std::uint32_t newUnits);

private:
    void paintChangeList();
    void drawChangeRows();
    void drawRow(std::uint32_t row);
    void onChangeListCommand(EventRecord& event);
    int onChangeListKey(EventRecord& event);
    int onChangeListWheel(EventRecord& event);
    void showFirstRow(std::uint32_t row);

    std::uint32_t kind_ = kStudFees;
    std::uint32_t count_ = 0;
    std::uint32_t first_ = 0;
    const std::uint16_t* ids_ = nullptr;
    const std::uint8_t* old_ = nullptr;
    std::unique_ptr<PushButton> close_;
    std::unique_ptr<ScrollBar> bar_;
};

// The farm manager introduces the list (stud fees or valuations), the player reads it and the
// secretary asks whether he is done, until he answers Yes.
void showStudFeeChanges(std::uint32_t count, const std::uint16_t* sires, const std::uint8_t* oldFeeUnits);
void showValuationChanges(std::uint32_t count, const std::uint16_t* mares, const std::uint8_t* oldValues);

}  // namespace qv
