// The condition chart of one of the player's horses: weekly columns over the last 24 weeks,
// this week and five weeks ahead, with the body weight, fatigue and condition lines, a bar for
// every week the horse raced (or races this week), and the race's details under the mouse.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/Geometry.h"
#include "engine/TextCanvas.h"
#include "programme/world/RaceKey.h"
#include "ui/Button.h"
#include "ui/Popup.h"
#include "world/IdTests.h"

namespace qv {

inline constexpr std::uint32_t kChartWeeks = 25;  // 24 weeks back and this week

struct ChartSeries {
    std::array<std::int32_t, kChartWeeks> values{};
    std::int32_t scale = 0;
    std::int32_t colour = 0;

    std::int32_t seriesValue(std::uint32_t i) const { return i < kChartWeeks ? values[i] : 0; }
    void setSeriesValue(std::uint32_t i, std::int32_t v) {
        if (i < kChartWeeks) values[i] = v;
    }
    void setupSeries(std::int32_t scaleValue, std::int32_t colourValue, const std::int32_t* from);
};

// The plot area of the chart, a canvas of its own inside the window.
class ChartCanvas : public TextCanvas {
public:
    Rect plot{};
};

// Condition and fatigue history values 0-31 on the chart's scale: three units a step up to 16,
// one above.
std::int32_t chartHistoryValue(std::uint32_t v);

class ConditionChartWindow : public PopupWindow {
public:
    static constexpr std::uint16_t kWindowId = 0x0F00;
    static constexpr std::uint16_t kCloseId = 1;
    static constexpr std::uint16_t kFirstToggleId = 2;  // weight, fatigue, condition

    ConditionChartWindow() = default;
    ~ConditionChartWindow() override;

    void openConditionChart(std::uint32_t horse);
    void hide() override;
    void onEvent(EventRecord& event) override;
    void onTick(EventRecord& event) override;
    void paint() override;
    int onRightButton(EventRecord& event) override;
    int onKey(EventRecord& event) override;

    // The column whose race details are shown (-1 none) after the mouse stood at (x, y) of the
    // client area.
    void hoverAt(int x, int y);

    const ChartSeries& series(std::uint32_t i) const { return series_[i]; }
    RaceKey raceKeyAt(std::uint32_t column) const { return column < kChartWeeks ? raceKeys_[column] : kNoRaceKey; }
    std::int32_t racePlaceAt(std::uint32_t column) const { return column < kChartWeeks ? racePlaces_[column] : -1; }
    std::int32_t hoveredColumn() const { return hoveredColumn_; }
    bool isLineShown(std::uint32_t i) const { return toggles_[i] != nullptr && toggles_[i]->isPressed(); }
    // The details box of a column, in window coordinates.
    static Rect detailsBoxOf(std::uint32_t column);

private:
    void drawChart();
    void drawSeries(const ChartSeries& s);
    void removeDetails();
    void showDetails(std::uint32_t column);
    void flipToggle(std::uint32_t i);

    PushButton* closeButton_ = nullptr;
    ChartCanvas chartCanvas_;
    std::uint32_t horse_ = kNoHorse;
    std::array<ChartSeries, 3> series_{};
    std::array<RaceKey, kChartWeeks> raceKeys_{};
    std::array<std::int32_t, kChartWeeks> racePlaces_{};
    std::array<PictureToggleButton*, 3> toggles_{};
    std::int32_t hoveredColumn_ = -1;
    Rect detailsRect_{};
    std::vector<Colour> detailsSave_;
};

}  // namespace qv
