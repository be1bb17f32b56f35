// The newspaper's blood-line dominance ranking: the fifteen leading families of a region with
// their shares and leading stallions; a family's row opens the page of its lines.
#pragma once

#include <cstdint>
#include <vector>

#include "breeding/rules/BloodLineRanking.h"
#include "engine/Geometry.h"
#include "engine/Surface.h"
#include "ui/Button.h"
#include "ui/Popup.h"

namespace qv {

inline constexpr std::uint32_t kRankingOverview = 63;
inline constexpr std::uint32_t kNoRankingRow = 15;
// Results: back to the newspaper, or close it.
inline constexpr int kRankingBackToPaper = 1;
inline constexpr int kRankingClosePaper = 0;

// The overview's row under a point of the window, 15 when none.
std::uint32_t rankingRowAt(Point p);
// RGB555 colours of the overview's rank i text and bar, and of a family page's row i.
Colour rankingTextColour(std::uint32_t rank);
Colour rankingBarColour(std::uint32_t rank);
Colour familyRowColour(std::uint32_t row);
// Bar width for a share in per mille: a share of 50 % or more fills the share column (168
// pixels).
int rankingBarWidth(std::uint32_t share);

class BloodLineRankingWindow : public PopupWindow {
public:
    BloodLineRankingWindow() = default;
    ~BloodLineRankingWindow() override;

    void openBloodLineRanking(BloodLineRankingData* data);
    int closeBloodLineRanking();

    void paint() override;
    void onEvent(EventRecord& event) override;
    void onTick(EventRecord& event) override;
    int onRightButton(EventRecord& event) override;

    std::uint32_t family() const { return family_; }
    std::uint32_t highlightedRow() const { return row_; }
    std::uint32_t region() const { return data_ != nullptr ? data_->region : 0; }
    void showRegion(std::uint32_t region);
    void showFamily(std::uint32_t family);
    // Lights the overview row under the point (window coordinates).
    void hoverAt(Point p);

private:
    void repaintAll();
    void paintOverview(BloodLineRegionRanking& ranking);
    void paintFamily(BloodLineRegionRanking& ranking);
    void removeHighlight();
    void removeBackButton();

    BloodLineRankingData* data_ = nullptr;
    NickFamilyFlags noNick_{};
    std::uint32_t family_ = kRankingOverview;
    std::uint32_t row_ = kNoRankingRow;
    int cursorDepth_ = 0;
    int result_ = kRankingBackToPaper;
    std::vector<Colour> saved_;
    PushButton* close_ = nullptr;
    PushButton* back_ = nullptr;
    CaptionRadioButton* regions_[kRankingRegions] = {};
    CaptionButton* overview_ = nullptr;
};

}  // namespace qv
